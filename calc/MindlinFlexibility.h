#pragma once

#include "calc/MindlinInfluence.h"

#include <Eigen/Core>

#include <vector>

// Lateral flexibility of the soil nodes of one side of the wall in an elastic
// half-space of unit Young's modulus: Mindlin panels for the soil nodes, with
// the rigid base (points B1..B5 below the bottom node) and the far boundary
// (points F1..F4 at the boundary distance) held by auxiliary loads, mirrored
// about the wall plane, and condensed out. The storage of the system is kept
// from build to build, so building again allocates nothing.
class MindlinFlexibility
{
public:
    static constexpr int AuxiliaryCount = 29;

    // depths: of the side's soil nodes below the formation level, top first;
    // boundaryDistance: of the top soil node. Writes the m x m flexibility
    // (m = depths.size()) before the bottom node is stiffened into the
    // top-left corner of `flexibility`.
    void Build(const MindlinInfluence& influence, const std::vector<double>& depths, double boundaryDistance,
               Eigen::Ref<Eigen::MatrixXd> flexibility);

    // Holds the bottom node all but fixed: its diagonal becomes 0.001 times
    // that of the node above, its coupling to the other nodes 0.
    static void StiffenBottomNode(Eigen::Ref<Eigen::MatrixXd> flexibility);

    // Removes the last `count` variables of a symmetric system in place by
    // Gaussian elimination, last first, working on the lower triangle; the
    // kept top-left corner is then made symmetric. `row` is work storage.
    static void Condense(Eigen::Ref<Eigen::MatrixXd> a, int count, std::vector<double>& row);

private:
    std::vector<double> m_system;
    std::vector<double> m_row;
};
