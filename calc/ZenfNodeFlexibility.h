#pragma once

#include <Eigen/Core>

#include <utility>
#include <vector>

// Flexibility of the soil nodes of one side from the flexibility on the
// 101-point ZENF grid (formation level at grid point 0, bottom node at 100).
class ZenfNodeFlexibility
{
public:
    // Compact (n - top) square matrix over the nodes from `top` (the side's
    // top soil node) to the bottom node, symmetric and positive definite on
    // any mesh: the interpolation along the grid's diagonals where the nodes
    // are at least a grid step apart, the projection where the closest two
    // are half a grid step apart or less, and between the two in proportion
    // to that smallest spacing, so that answers change smoothly as a mesh is
    // refined. The bottom node keeps only its own grid value.
    static Eigen::MatrixXd Build(const Eigen::MatrixXd& grid, const std::vector<double>& level, int top,
                                 double formationLevel);

    // Each node's flexibility is the mean over sub-points of its tributary
    // length of the grid flexibility between the sub-point and the other
    // node, interpolated bilinearly along the grid's diagonals. Positive
    // definite while the nodes are more than about half a grid step apart.
    static Eigen::MatrixXd Interpolation(const Eigen::MatrixXd& grid, const std::vector<double>& p);

    // Each node's load is spread evenly over sub-points of its tributary
    // length and each sub-point's share goes to the two grid points around
    // it (the grid's own linear shape along the wall), so the node
    // flexibility is the grid flexibility seen through those shares; to it
    // is added the local compliance that the grid's loads smear over a grid
    // step, so nodes closer together than the grid stay apart. Positive
    // definite on any mesh.
    static Eigen::MatrixXd Projection(const Eigen::MatrixXd& grid, const std::vector<double>& p);

    // Share of the projection in Build for nodes at grid positions p: 0 when
    // the closest two are a grid step apart or more, 1 at half a grid step
    // or less, linear between.
    static double ProjectionWeight(const std::vector<double>& p);

    // Grid position (0..100) of every node from `top` down.
    static std::vector<double> GridPositions(const std::vector<double>& level, int top, double formationLevel);

    // Local compliance of every grid point: how far its own flexibility
    // stands above the mean of its neighbours' (never below 0).
    static Eigen::VectorXd LocalCompliance(const Eigen::MatrixXd& grid);

    // Grid points (index, share) carrying a node's unit load, node g of the
    // positions p (not the last).
    static std::vector<std::pair<int, double>> LoadShares(const std::vector<double>& p, int g);
};
