#include "calc/MindlinFlexibility.h"

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <gtest/gtest.h>

namespace {

TEST(MindlinFlexibility, CondensingIsTheSchurComplement)
{
    const int n = 9, kept = 4;
    const Eigen::MatrixXd r = Eigen::MatrixXd::Random(n, n);
    const Eigen::MatrixXd a = r * r.transpose() + n * Eigen::MatrixXd::Identity(n, n);
    const Eigen::MatrixXd schur = a.topLeftCorner(kept, kept)
        - a.topRightCorner(kept, n - kept) * a.bottomRightCorner(n - kept, n - kept).inverse()
            * a.bottomLeftCorner(n - kept, kept);
    Eigen::MatrixXd condensed = a;
    std::vector<double> row;
    MindlinFlexibility::Condense(condensed, n - kept, row);
    EXPECT_TRUE(condensed.topLeftCorner(kept, kept).isApprox(schur, 1e-12));
}

std::vector<double> Depths(int count, double spacing)
{
    std::vector<double> z;
    for (int i = 0; i < count; ++i)
        z.push_back(i * spacing);
    return z;
}

Eigen::MatrixXd Built(MindlinFlexibility& builder, int nodes, double boundaryDistance)
{
    Eigen::MatrixXd f(nodes, nodes);
    builder.Build(MindlinInfluence(0.3, 1.0), Depths(nodes, 1.0), boundaryDistance, f);
    return f;
}

TEST(MindlinFlexibility, SoilNodeFlexibilityIsSymmetricPositiveAndFallsAwayFromTheLoad)
{
    MindlinFlexibility builder;
    Eigen::MatrixXd f = Built(builder, 12, 20.0);
    MindlinFlexibility::StiffenBottomNode(f);
    ASSERT_EQ(f.rows(), 12);
    EXPECT_TRUE(f.isApprox(f.transpose(), 1e-12));
    EXPECT_EQ(Eigen::LLT<Eigen::MatrixXd>(f).info(), Eigen::Success);
    EXPECT_DOUBLE_EQ(f(11, 11), 0.001 * f(10, 10));
    EXPECT_EQ(f.row(11).head(11).cwiseAbs().maxCoeff(), 0.0);
    for (int k = 0; k < 11; ++k) {
        for (int r = k + 1; r < 11; ++r)
            EXPECT_LT(f(r, k), f(r - 1, k)) << "load " << k << " row " << r;
    }
}

TEST(MindlinFlexibility, NearerBoundariesStiffenTheSoil)
{
    // One builder for both: its kept storage carries nothing over.
    MindlinFlexibility builder;
    const Eigen::MatrixXd far = Built(builder, 10, 40.0);
    const Eigen::MatrixXd near = Built(builder, 10, 5.0);
    EXPECT_EQ(Built(builder, 10, 40.0), far);
    for (int k = 0; k < 9; ++k)
        EXPECT_LT(near(k, k), far(k, k)) << k;
}

} // namespace
