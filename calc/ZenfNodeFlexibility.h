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
    // top soil node) to the bottom node. Each node's load is spread evenly
    // over sub-points of its tributary length and each sub-point's share
    // goes to the two grid points around it (the grid's own linear shape
    // along the wall), so the node flexibility is the grid flexibility seen
    // through those shares; to it is added the local compliance that the
    // grid's loads smear over a grid step, so nodes closer together than the
    // grid stay apart. The result is symmetric and positive definite on any
    // mesh. The bottom node keeps only its own grid value.
    static Eigen::MatrixXd Build(const Eigen::MatrixXd& grid, const std::vector<double>& level, int top,
                                 double formationLevel);

    // Grid position (0..100) of every node from `top` down.
    static std::vector<double> GridPositions(const std::vector<double>& level, int top, double formationLevel);

    // Local compliance of every grid point: how far its own flexibility
    // stands above the mean of its neighbours' (never below 0).
    static Eigen::VectorXd LocalCompliance(const Eigen::MatrixXd& grid);

    // Grid points (index, share) carrying a node's unit load, node g of the
    // positions p (not the last).
    static std::vector<std::pair<int, double>> LoadShares(const std::vector<double>& p, int g);
};
