#include "calc/ZenfNodeFlexibility.h"

#include "calc/ZenfMatrixFile.h"

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include "KervTestPaths.h"

namespace {

TEST(ZenfNodeFlexibility, InterpolatesALinearGridExactlyAndKeepsTheBottomApart)
{
    // Nodes 1 m apart from the formation level (0) to the base (-10): every
    // tenth grid point, so the interpolation along the diagonals applies. On
    // Z(i, j) = 1 + 0.01 (i + j) the node pair (K, g), K at or below g,
    // takes the value between node K and the mean position of g's
    // sub-points: the node itself, but 0.4 of the way to the midpoint below
    // for the top node (3 sub-points only).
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
    const auto mean = [](int g) { return g == 0 ? 2.0 : 10.0 * g; };
    for (int g = 0; g < 10; ++g) {
        for (int K = g; K < 10; ++K) {
            EXPECT_NEAR(W(K, g), 1.0 + 0.01 * (mean(g) + 10.0 * K), 1e-12) << K << "," << g;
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

// Nodes from the formation level (0) down 20 m: a grid step of 0.2 m.
std::vector<double> Levels(const std::vector<double>& depths)
{
    std::vector<double> level;
    for (const double d : depths)
        level.push_back(-d);
    return level;
}

Eigen::MatrixXd ShippedGridFlexibility(const char* file, bool withGradient)
{
    Eigen::MatrixXd m0, m1;
    EXPECT_EQ(ZenfMatrixFile::Read(QString::fromLatin1(KERV_SOURCE_DIR "/res/zenf/") + file, true, m0, m1),
              ZenfMatrixFile::ReadResult::Ok);
    // A modulus of 30 MPa at the formation, 60 MPa at the base when rising.
    Eigen::MatrixXd s = 30e6 * m0;
    if (withGradient)
        s += 30e6 * m1;
    return Eigen::FullPivLU<Eigen::MatrixXd>(s).inverse();
}

TEST(ZenfNodeFlexibility, ShippedGridGivesAPositiveFlexibilityOnAnyMesh)
{
    // Uniform meshes from twice the grid step to a tenth of it (through the
    // spacings where the interpolation gives way to the projection, and 0.2
    // grid steps, where the interpolation alone has negative eigenvalues),
    // and nodes scattered at random (some a few millimetres apart): the
    // flexibility stays symmetric positive definite, so its inverse is a
    // soil stiffness.
    std::vector<std::vector<double>> meshes;
    for (const int nodes : {51, 101, 134, 181, 201, 401, 501, 1001}) {
        std::vector<double> d;
        for (int k = 0; k < nodes; ++k)
            d.push_back(20.0 * k / (nodes - 1));
        meshes.push_back(d);
    }
    std::srand(7);
    std::vector<double> scattered{0.0, 20.0};
    for (int k = 0; k < 300; ++k)
        scattered.push_back(20.0 * std::rand() / RAND_MAX);
    std::sort(scattered.begin(), scattered.end());
    scattered.erase(std::unique(scattered.begin(), scattered.end()), scattered.end());
    meshes.push_back(scattered);
    for (const char* file : {"kervsf.ssm", "kervsx.ssm"})
        for (const bool rising : {false, true}) {
            const Eigen::MatrixXd Z = ShippedGridFlexibility(file, rising);
            for (const std::vector<double>& d : meshes) {
                const Eigen::MatrixXd W = ZenfNodeFlexibility::Build(Z, Levels(d), 0, 0.0);
                EXPECT_EQ(Eigen::LLT<Eigen::MatrixXd>(W).info(), Eigen::Success) << file << ", " << d.size() << " nodes";
                EXPECT_TRUE(W.isApprox(W.transpose(), 0.0));
            }
        }
}

TEST(ZenfNodeFlexibility, FinerMeshesGiveTheSameSoilUnderASmoothLoad)
{
    // A pressure falling linearly from the formation to the base, as forces
    // on the nodes' tributary lengths: the displacement it gives at the
    // formation and a quarter of the way down is the same, within 2 %, on
    // nodes at the grid step (the interpolation), at three quarters of it
    // (half way to the projection), at half of it and at a fifth (the
    // projection): answers pass smoothly from one to the other.
    const Eigen::MatrixXd Z = ShippedGridFlexibility("kervsx.ssm", true);
    std::vector<double> top, quarter;
    for (const int nodes : {101, 134, 201, 501}) {
        std::vector<double> d;
        for (int k = 0; k < nodes; ++k)
            d.push_back(20.0 * k / (nodes - 1));
        const double h = 20.0 / (nodes - 1);
        Eigen::VectorXd f(nodes);
        for (int k = 0; k < nodes; ++k)
            f[k] = 1e3 * (1.0 - d[k] / 20.0) * (k == 0 || k == nodes - 1 ? h / 2.0 : h);
        const Eigen::VectorXd u = ZenfNodeFlexibility::Build(Z, Levels(d), 0, 0.0) * f;
        top.push_back(u[0]);
        quarter.push_back(u[(nodes - 1) / 4]);
    }
    for (size_t k = 1; k < top.size(); ++k) {
        EXPECT_NEAR(top[k], top[0], 0.02 * top[0]) << k;
        EXPECT_NEAR(quarter[k], quarter[0], 0.02 * quarter[0]) << k;
    }
}

} // namespace
