#include "calc/ZenfNodeFlexibility.h"

#include "calc/ZenfMatrixFile.h"

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <gtest/gtest.h>

namespace {

TEST(ZenfNodeFlexibility, InterpolatesALinearGridExactlyAndKeepsTheBottomApart)
{
    // Nodes 1 m apart from the formation level (0) to the base (-10): every
    // tenth grid point. On Z(i, j) = 1 + 0.01 (i + j) a node's value is that
    // at its sub-points' mean position: the node itself, but 0.4 of the way
    // to the midpoint below for the top node (3 sub-points only).
    std::vector<double> level;
    for (int i = 0; i <= 10; ++i)
        level.push_back(-i);
    Eigen::MatrixXd Z(101, 101);
    for (int i = 0; i <= 100; ++i)
        for (int j = 0; j <= 100; ++j)
            Z(i, j) = 1.0 + 0.01 * (i + j);
    Z(100, 100) = 7.0;

    const Eigen::MatrixXd W = ZenfNodeFlexibility::Build(Z, level, 0, 0.0);
    ASSERT_EQ(W.rows(), 11);
    for (int g = 0; g < 10; ++g) {
        const double pg = g == 0 ? 2.0 : 10.0 * g;
        for (int K = g; K < 10; ++K) {
            EXPECT_NEAR(W(K, g), 1.0 + 0.01 * (pg + 10.0 * K), 1e-12) << K << "," << g;
            EXPECT_EQ(W(g, K), W(K, g));
        }
        EXPECT_EQ(W(10, g), 0.0);
        EXPECT_EQ(W(g, 10), 0.0);
    }
    EXPECT_EQ(W(10, 10), 7.0);
}

TEST(ZenfNodeFlexibility, PositionsRunFromTheFormationToTheBottomNode)
{
    const std::vector<double> level{5.0, 4.0, 2.0, 1.5, -6.0};
    const std::vector<double> p = ZenfNodeFlexibility::GridPositions(level, 1, 4.0);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[0], 0.0);
    EXPECT_DOUBLE_EQ(p[1], 20.0);
    EXPECT_DOUBLE_EQ(p[2], 25.0);
    EXPECT_EQ(p[3], 100.0);
}

TEST(ZenfNodeFlexibility, ShippedGridGivesAPositiveFlexibilityDownToAboutItsSpacing)
{
    // 20 m of soil, a grid step of 0.2 m: nodes 0.4, 0.2 and 0.11 m apart.
    // (Closer than about half a step the interpolation near the surface and
    // the base turns indefinite; the analysis then tells the user so.)
    Eigen::MatrixXd m0, m1;
    ASSERT_EQ(ZenfMatrixFile::Read(QStringLiteral(KERV_SOURCE_DIR "/res/zenf/kervsf.ssm"), false, m0, m1),
              ZenfMatrixFile::ReadResult::Ok);
    const Eigen::MatrixXd Z = Eigen::FullPivLU<Eigen::MatrixXd>(30e6 * m0).inverse();
    for (const int nodes : {51, 101, 181}) {
        std::vector<double> level;
        for (int k = 0; k < nodes; ++k)
            level.push_back(-20.0 * k / (nodes - 1));
        const Eigen::MatrixXd W = ZenfNodeFlexibility::Build(Z, level, 0, 0.0);
        EXPECT_EQ(Eigen::LLT<Eigen::MatrixXd>(W).info(), Eigen::Success) << nodes << " nodes";
    }
}

} // namespace
