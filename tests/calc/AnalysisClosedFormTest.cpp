// The spring-model engine against closed forms and hand calculations.
#include "AnalysisTestSupport.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>

using namespace analysistest;
using wallmodel::ElasticSoil;
using wallmodel::Soil;
using wallmodel::WallModel;

namespace {

// A wall over the full node list in elastic soil on both sides: stage 0
// balanced, stage 1 as the caller loads it.
WallModel LongWall(int nodes, double spacing, double EI, double E, double springLength)
{
    WallModel w(0.0, spacing, nodes, springLength);
    const int soil = w.AddMaterial(ElasticSoil(E));
    w.SetSoil(0, 0, 0, nodes - 1, soil);
    w.SetSoil(0, 1, 0, nodes - 1, soil);
    const int s1 = w.AddStage();
    w.SetWall(s1, nodes, EI);
    return w;
}

struct HetenyiCase
{
    const char* name;
    double P;  // head load, N/m
    double M0; // head moment, N·m/m
};

// Beam on elastic foundation, semi-infinite, loaded at its end (Hetényi):
// lambda = (k / 4EI)^(1/4); end load P: y0 = 2 P lambda / k,
// theta0 = 2 P lambda^2 / k, |M|max = 0.3224 P / lambda; end moment M0:
// y0 = 2 M0 lambda^2 / k, theta0 = 4 M0 lambda^3 / k.
TEST(AnalysisClosedForm, HetenyiSemiInfiniteBeamLoadedAtItsHead)
{
    const double EI = 1e8, E = 2e7, springLength = 10.0, spacing = 0.1;
    const int nodes = 301; // 30 m: lambda L = 9.5
    const double k = 2.0 * E / springLength;
    const double lambda = std::pow(k / (4.0 * EI), 0.25);
    const HetenyiCase cases[] = {{"head load", 1e5, 0.0}, {"head moment", 0.0, 1e5}};
    for (const HetenyiCase& c : cases) {
        SCOPED_TRACE(c.name);
        WallModel w = LongWall(nodes, spacing, EI, E, springLength);
        if (c.P != 0.0)
            w.AddPointLoad(1, 0, c.P);
        if (c.M0 != 0.0)
            w.AddStrut(1, 0, 0.0, c.M0, 90.0, 1.0); // a vertical strut: a pure moment of prestress x lever arm
        ASSERT_TRUE(Analyse(w.model));
        const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
        ASSERT_EQ(r.m_nError, 0);
        const double y0 = 2.0 * c.P * lambda / k + 2.0 * c.M0 * lambda * lambda / k;
        const double theta0 = 2.0 * c.P * lambda * lambda / k + 4.0 * c.M0 * std::pow(lambda, 3) / k;
        EXPECT_NEAR(std::abs(r.m_vNodeResults[0].m_fDisplacement), y0, 0.015 * y0);
        EXPECT_NEAR(std::abs(r.m_vNodeResults[0].m_fRotation), theta0, 0.015 * theta0);
        double maxMoment = 0.0;
        for (const Pelix::Data::VekKervNodeResult& n : r.m_vNodeResults)
            maxMoment = std::max(maxMoment, std::abs(static_cast<double>(n.m_fBendingMoment)));
        const double expectedMax = c.P != 0.0 ? 0.3224 * c.P / lambda : c.M0;
        EXPECT_NEAR(maxMoment, expectedMax, 0.015 * expectedMax);
    }
}

// Infinite beam on elastic foundation under a central load P (Hetényi):
// y = P lambda / (2k) and M = P / (4 lambda) under the load. A 40 m wall
// loaded at its middle node: lambda L / 2 = 6.3.
TEST(AnalysisClosedForm, HetenyiInfiniteBeamLoadedAtItsMiddle)
{
    const double EI = 1e8, E = 2e7, springLength = 10.0, spacing = 0.1, P = 1e5;
    const int nodes = 401, middle = 200;
    const double k = 2.0 * E / springLength;
    const double lambda = std::pow(k / (4.0 * EI), 0.25);
    WallModel w = LongWall(nodes, spacing, EI, E, springLength);
    w.AddPointLoad(1, middle, P);
    ASSERT_TRUE(Analyse(w.model));
    const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
    ASSERT_EQ(r.m_nError, 0);
    const double y = P * lambda / (2.0 * k), M = P / (4.0 * lambda);
    EXPECT_NEAR(std::abs(r.m_vNodeResults[middle].m_fDisplacement), y, 0.01 * y);
    EXPECT_NEAR(std::abs(r.m_vNodeResults[middle].m_fBendingMoment), M, 0.01 * M);
    // The beam is symmetric about the load.
    for (int d : {10, 50, 100})
        EXPECT_NEAR(r.m_vNodeResults[middle - d].m_fDisplacement, r.m_vNodeResults[middle + d].m_fDisplacement,
                    1e-3 * y)
            << d;
}

// A propped wall of five nodes solved by hand with the direct stiffness
// method: beam elements with a displacement and a rotation per node, the
// soil springs and the prop on the displacements, a point load at node 2.
// Each wall node's springs act over half of each wall element beside it, so
// the top and the toe take half an element; soil nodes below the toe, when
// the mesh goes on to a deeper rigid boundary, add nothing to the wall.
TEST(AnalysisClosedForm, ProppedWallMatchesDirectStiffnessSolution)
{
    const double EI = 2e6, E = 1e7, springLength = 4.0, h = 1.0, prop = 5e6, P = 8e4;
    const int n = 5, toe = n - 1;
    for (const int soilNodesBelowToe : {0, 4}) {
        SCOPED_TRACE(soilNodesBelowToe);
        WallModel w = LongWall(n + soilNodesBelowToe, h, EI, E, springLength);
        w.SetWall(1, toe, EI);
        const int strut = w.AddStrut(1, 0, prop);
        w.AddPointLoad(1, 2, P);
        ASSERT_TRUE(Analyse(w.model));
        const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
        ASSERT_EQ(r.m_nError, 0);

        // Degrees of freedom (u_i, theta_i); a positive wall load acts towards -u.
        Eigen::MatrixXd K = Eigen::MatrixXd::Zero(2 * n, 2 * n);
        Eigen::VectorXd f = Eigen::VectorXd::Zero(2 * n);
        const double a = EI / (h * h * h);
        Eigen::Matrix4d ke;
        ke << 12, 6 * h, -12, 6 * h, 6 * h, 4 * h * h, -6 * h, 2 * h * h, -12, -6 * h, 12, -6 * h, 6 * h,
            2 * h * h, -6 * h, 4 * h * h;
        for (int e = 0; e + 1 < n; ++e)
            K.block<4, 4>(2 * e, 2 * e) += a * ke;
        const auto spring = [&](int i) { return 2.0 * E * (i == 0 || i == toe ? h / 2.0 : h) / springLength; };
        for (int i = 0; i < n; ++i)
            K(2 * i, 2 * i) += spring(i);
        K(0, 0) += prop;
        f(2 * 2) = -P;
        const Eigen::VectorXd x = K.fullPivLu().solve(f);

        EXPECT_NEAR(r.m_vStrutResults[strut].m_dStrutForce, prop * x(0), 1e-4 * std::abs(prop * x(0)));
        // Bending moment at each node by statics of the forces above it.
        for (int c = 0; c < n; ++c) {
            double moment = 0.0;
            for (int j = 0; j < c; ++j) {
                double force = -spring(j) * x(2 * j);
                if (j == 0)
                    force -= prop * x(0);
                if (j == 2)
                    force -= P;
                moment -= force * (w.Level(j) - w.Level(c));
            }
            if (c < toe) {
                EXPECT_NEAR(r.m_vNodeResults[c].m_fBendingMoment, moment, 1e-4 * P * h) << "node " << c;
            }
            // The toe too, also where it is the mesh's last node: its springs hold it.
            EXPECT_NEAR(r.m_vNodeResults[c].m_fDisplacement, x(2 * c), 1e-6 * std::abs(x(0)) + 1e-9) << "node " << c;
        }
    }
}

// A wall in stiff sand on springs, nodes every 0.25 m from level 0, with its
// toe at node `toe`, dug on the right down to node `digNode` in stage 1.
WallModel DugSandCantilever(int nodes, int toe, double ei, int digNode)
{
    WallModel w(0.0, 0.25, nodes, 5.0);
    const int soil = w.AddMaterial(wallmodel::StiffSand());
    w.SetSoil(0, 0, 0, nodes - 1, soil);
    w.SetSoil(0, 1, 0, nodes - 1, soil);
    const int dig = w.AddStage();
    w.SetWall(dig, toe, ei);
    w.SetSoil(dig, 1, 0, digNode, 0);
    return w;
}

// After every converged stage the soil, strut and load forces on the wall
// balance in force and in moment: a cantilever whose retained soil reaches
// its active limit, then propped and loaded, then dug deeper.
TEST(AnalysisClosedForm, WallIsInEquilibriumAfterEveryStage)
{
    const int nodes = 81, toe = 60;
    WallModel w = DugSandCantilever(nodes, toe, 8e7, 11); // 3 m
    const int propped = w.AddStage();
    w.AddStrut(propped, 2, 2e7, 5e4);
    w.AddPointLoad(propped, 5, 2e4);
    const int deeper = w.AddStage();
    w.SetSoil(deeper, 1, 0, 23, 0); // 6 m

    ASSERT_TRUE(Analyse(w.model));
    bool anyLimit = false;
    for (int s = 1; s <= deeper; ++s) {
        SCOPED_TRACE(s);
        const Pelix::Data::VekKervResult& r = StageResult(w.model, s);
        ASSERT_EQ(r.m_nError, 0);
        const Balance b = WallBalance(w, s, toe);
        EXPECT_LT(std::abs(b.force), 1e-6 * b.scale);
        EXPECT_LT(std::abs(b.moment), 1e-6 * b.scale * 15.0);
        for (const Pelix::Data::VekKervNodeResult& n : r.m_vNodeResults)
            anyLimit = anyLimit || (n.m_nStatusLeft & 1) || (n.m_nStatusRight & 4);
    }
    EXPECT_TRUE(anyLimit) << "the case should reach a limit somewhere";
    // Stage 0 and the nodes below the toe: each node balances on its own.
    for (int s = 0; s <= deeper; ++s)
        for (int i = s == 0 ? 0 : toe + 1; i < nodes; ++i) {
            const Pelix::Data::VekKervNodeResult& n = StageResult(w.model, s).m_vNodeResults[i];
            EXPECT_NEAR(n.m_dHorizStressLeft + n.m_dPorePressureLeft, n.m_dHorizStressRight + n.m_dPorePressureRight,
                        1e-6 * (std::abs(n.m_dHorizStressLeft) + 1.0))
                << "stage " << s << " node " << i;
        }
}


// A cantilever in sand on springs dug to 2 m (stage 1), then a strut at
// -0.5 m put in with a prestress of 50 kN/m (stage 2).
WallModel PrestressedWall()
{
    WallModel w = DugSandCantilever(81, 40, 1e8, 7); // 2 m
    w.AddStage();
    return w;
}

constexpr int kStrutNode = 2; // -0.5 m
constexpr double kPrestress = 5e4;

// Rounding of the single-precision displacements, times a stiffness.
double StoredMovementRounding(double k, double u1, double u2)
{
    return 1.0 + k * 1.2e-7 * (std::abs(u1) + std::abs(u2));
}

// In its install stage the strut's stiffness acts against its prestress,
// from where the wall was at the end of the stage before:
// F = P + k (u2 - u1) at the strut's node, u positive towards the dig. The
// prestress pushes the wall back, so the stiffer the strut the less of P it keeps.
TEST(AnalysisClosedForm, StrutInItsInstallStageCarriesPrestressLessStiffnessTimesMovement)
{
    double before = kPrestress;
    for (const double k : {0.0, 1e5, 1e6, 1e7, 1e8, 1e9}) {
        SCOPED_TRACE(testing::Message() << "stiffness " << k << " N/m/m");
        WallModel w = PrestressedWall();
        w.AddStrut(2, kStrutNode, k, kPrestress);
        ASSERT_TRUE(Analyse(w.model));
        const double u1 = StageResult(w.model, 1).m_vNodeResults[kStrutNode].m_fDisplacement;
        const double u2 = StageResult(w.model, 2).m_vNodeResults[kStrutNode].m_fDisplacement;
        const double F = StageResult(w.model, 2).m_vStrutResults[0].m_dStrutForce;
        EXPECT_LT(u2, u1) << "the prestress pushes the wall back";
        EXPECT_NEAR(F, kPrestress + k * (u2 - u1), StoredMovementRounding(k, u1, u2));
        if (k == 0.0)
            EXPECT_DOUBLE_EQ(F, kPrestress);
        else
            EXPECT_LT(F, before);
        EXPECT_GT(F, 0.0);
        before = F;
    }
}

// A preload locked in at installation: the preload on a strut without
// stiffness (stage 2), the strut's stiffness on a second strut at the same
// node put in one stage later (stage 3, dug to 4 m). The first keeps the
// preload; the second takes up the movement from the preloaded position.
TEST(AnalysisClosedForm, PreloadLockedInByAStiffStrutPutInTheStageAfter)
{
    constexpr double k = 1e8;
    WallModel w = PrestressedWall();
    const int preload = w.AddStrut(2, kStrutNode, 0.0, kPrestress);
    const int deeper = w.AddStage();
    w.SetSoil(deeper, 1, 0, 15, 0); // 4 m
    const int stiff = w.AddStrut(deeper, kStrutNode, k);
    ASSERT_TRUE(Analyse(w.model));
    const double u2 = StageResult(w.model, 2).m_vNodeResults[kStrutNode].m_fDisplacement;
    const double u3 = StageResult(w.model, deeper).m_vNodeResults[kStrutNode].m_fDisplacement;
    EXPECT_DOUBLE_EQ(StageResult(w.model, 2).m_vStrutResults[preload].m_dStrutForce, kPrestress);
    EXPECT_DOUBLE_EQ(StageResult(w.model, deeper).m_vStrutResults[preload].m_dStrutForce, kPrestress);
    EXPECT_GT(u3, u2) << "digging deeper pushes the wall towards the dig";
    EXPECT_NEAR(StageResult(w.model, deeper).m_vStrutResults[stiff].m_dStrutForce, k * (u3 - u2),
                StoredMovementRounding(k, u2, u3));
}

} // namespace
