// The integral-bridge stage operations on hand-made results: d' and H' of a
// side, the nodal rotational strains, the working-state snapshot, and the
// earth pressures of the densified backfill in a generated stage.
#include "IntegralBridgeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace analysistest;
using namespace ibtest;
using Pelix::Data::VekKervNodeResult;
using Pelix::Data::VekKervResult;

namespace {

// The two results of a side: previous with no movement, current with the
// given movement, effective and at-rest pressures per depth (left side).
struct Profiles
{
    std::function<double(double)> movement = [](double d) { return 0.01 - 0.002 * d; };
    std::function<double(double)> pe = [](double) { return 0.0; };
    std::function<double(double)> k0 = [](double d) { return 10000.0 * d; };
    std::function<double(double)> strain = [](double) { return 0.0; };
};

void Fill(const Profiles& p, VekKervResult& current, VekKervResult& previous)
{
    current.m_vNodeResults.assign(Nodes, VekKervNodeResult());
    previous.m_vNodeResults.assign(Nodes, VekKervNodeResult());
    for (int i = 0; i < Nodes; ++i) {
        VekKervNodeResult& r = current.m_vNodeResults[i];
        r.m_fDisplacement = static_cast<float>(p.movement(Depth(i)));
        r.m_dHorizStressLeft = p.pe(Depth(i));
        r.m_dK0HeffLeft = p.k0(Depth(i));
        r.m_dCalculatedRotationalStrain = p.strain(Depth(i));
    }
}

class DandH : public testing::Test
{
protected:
    DandH() : w(Abutment(true)), analysis(nullptr, &w.model, 0, 0, false), access(analysis)
    {
        access.NodeStrains().assign(Nodes, 0.123);
    }

    // d' and H' of the left side.
    std::pair<float, float> Measure(const Profiles& p, bool leftSide = true)
    {
        Fill(p, current, previous);
        float d = -1.0f, H = -1.0f;
        access.CalculateDandH(current, previous, leftSide, d, H);
        return {d, H};
    }

    wallmodel::WallModel w;
    CKervAnalysis analysis;
    CKervAnalysisIBTestAccess access;
    VekKervResult current, previous;
};

TEST_F(DandH, HEndsWhereTheEffectivePressureFallsBackToTheAtRestProfile)
{
    struct Case
    {
        const char* what;
        std::function<double(double)> pe;
        double H;
    };
    const auto k0 = [](double d) { return 10000.0 * d; };
    const Case cases[] = {
        {"falls back at 2.1 m", [&](double d) { return k0(d) + 10000.0 * (2.1 - d); }, 2.1},
        // Rising through the at-rest profile at 1.1 m does not count; falling back at 3.6 m does.
        {"rises through first",
         [&](double d) { return k0(d) + 10000.0 * (d < 2.35 ? d - 1.1 : 3.6 - d); }, 3.6},
        // Within 1 % of the effective pressure from 3 m down, without crossing.
        {"within the tolerance", [&](double d) { return d < 3.0 ? 2.0 * k0(d) + 1000.0 : 1.005 * k0(d); }, 3.0},
        // Falling back above the least H' (the first node below the formation level) does not count.
        {"only above the least H'", [&](double d) { return k0(d) + 10000.0 * (0.1 - d); }, 10.0},
        {"never meets it", [&](double d) { return 2.0 * k0(d) + 5000.0; }, 10.0},
    };
    for (const Case& c : cases) {
        Profiles p;
        p.pe = c.pe;
        const auto [d, H] = Measure(p);
        EXPECT_NEAR(H, c.H, 1e-5) << c.what;
        // d' is the movement at mid-depth of H', interpolated between the nodes.
        EXPECT_NEAR(d, 0.01 - 0.002 * 0.5 * c.H, 1e-6) << c.what;
    }
}

TEST_F(DandH, HFromTheThresholdStrain)
{
    constexpr double t = 1.0 / 1024.0; // exact in single precision
    w.model.m_integralBridgeData.m_bUseThresholdStrainForH = true;
    w.model.m_integralBridgeData.m_dThresholdRotationalStrain = t;
    struct Case
    {
        const char* what;
        std::function<double(double)> strain;
        double H;
    };
    const Case cases[] = {
        {"equal at a node", [](double d) { return d <= 2.0 ? t * (1.0 + 2.0 - d) : 0.5 * t; }, 2.0},
        // Between 2.0 m (2t) and 2.25 m (t/2): a third of the way down.
        {"straddled by a pair", [](double d) { return d <= 2.0 ? 2.0 * t : 0.5 * t; }, 2.0 + 0.25 * 2.0 / 3.0},
        {"never reached", [](double) { return 2.0 * t; }, 10.0},
    };
    for (const Case& c : cases) {
        Profiles p;
        p.strain = c.strain;
        EXPECT_NEAR(Measure(p).second, c.H, 1e-5) << c.what;
    }
}

TEST_F(DandH, NodalRotationalStrainsAverageTheElementsAroundANode)
{
    w.model.m_integralBridgeData.m_cUseNodalRotationalStrain = 1;
    Profiles p;
    p.movement = [](double d) { return 0.001 * d * d; };
    p.pe = [](double d) { return 20000.0 * d + 1.0; };
    struct Case
    {
        bool pd6694;
        bool leftSide;
        int firstNode; // the first node given a strain
    };
    // Legacy: only the elements below the formation level (right: 2.875 m).
    for (const Case& c : {Case{true, true, 0}, Case{false, false, 11}}) {
        w.model.m_integralBridgeData.m_cFullPD6694 = c.pd6694 ? 1 : 0;
        access.NodeStrains().assign(Nodes, 0.123);
        Measure(p, c.leftSide);
        // Element strain 0.001 (d_k + d_k+1) on the right side; the left side takes the opposite sign.
        const double sign = c.leftSide ? -1.0 : 1.0;
        const auto element = [&](int k) { return -sign * 0.001 * (Depth(k) + Depth(k + 1)); };
        for (int k = 0; k < Nodes; ++k) {
            const VekKervNodeResult& r = current.m_vNodeResults[k];
            double expected = 0.0;
            if (k == c.firstNode)
                expected = element(k);
            else if (k == Nodes - 1)
                expected = element(k - 1);
            else if (k > c.firstNode)
                expected = 0.5 * (element(k) + element(k - 1));
            const bool given = k >= c.firstNode;
            EXPECT_NEAR(r.m_dCalculatedRotationalStrain, expected, 1e-6) << k;
            EXPECT_EQ(r.m_dAssumedRotationalStrain, given ? 0.123 : 0.0) << k;
            EXPECT_NEAR(access.NodeStrains()[k], given ? expected : 0.123, 1e-6) << k;
        }
    }
}

TEST(IntegralBridgeSnapshot, RestoresTheWorkingStateBitForBit)
{
    wallmodel::WallModel w = Abutment(true);
    CKervAnalysis analysis(nullptr, &w.model, 0, 0, false);
    ASSERT_TRUE(analysis.Do());
    CKervAnalysisIBTestAccess access(analysis);
    access.Cache();
    const std::vector<double> before = access.WorkingState();
    ASSERT_FALSE(before.empty());
    access.Scramble(std::nan(""));
    access.Restore();
    const std::vector<double> after = access.WorkingState();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), before.size() * sizeof(double)), 0);
}

// OCR = the largest vertical stress carried over the present one, never below 1;
// soil that now carries none has no ratio rather than an infinite one.
TEST(IntegralBridgeSoilState, OverconsolidationRatio)
{
    wallmodel::WallModel w = Abutment(true);
    CKervAnalysis analysis(nullptr, &w.model, 0, 0, false);
    ASSERT_TRUE(analysis.Do());
    CKervAnalysisIBTestAccess access(analysis);
    const struct
    {
        double largest, now, ocr;
    } cases[] = {{40000.0, 10000.0, 4.0}, {10000.0, 40000.0, 1.0}, {0.0, 10000.0, 1.0}, {40000.0, 0.0, 1.0},
                 {40000.0, -5.0, 1.0}};
    for (const auto& c : cases)
        EXPECT_EQ(access.OverconsolidationRatio(c.largest, c.now), c.ocr) << c.largest << " over " << c.now;
}

// PD 6694-1 9.4.3: K* = K0 + (C d'/H')^0.6 Kp;t, Kp;t of the maximum triaxial
// angle with delta = phi/2 (EN 1997-1 Annex C: 4.288 for 30 degrees), C = 20
// for soil of 40 MPa below the toe.
TEST(IntegralBridgeSoilState, PassiveLimitInTheDensifiedZoneIsKStarTimesTheVerticalStress)
{
    wallmodel::WallModel w = Abutment(true, true);
    w.model.m_integralBridgeData.m_dInitialHfront = 3.0; // the front zone above the toe
    RecordingCallback cb;
    // Only the left pass matters here, whether or not the right side settles.
    Analyse(w.model, &cb);
    ASSERT_GE(w.model.m_stages.size(), 4u) << cb.messages.join("\n").toStdString();
    // The summer expansion of the converged left pass, and the d'/H' it was given.
    constexpr int summer = 3;
    const Pelix::Data::VekKervStage& stage = w.model.m_stages[summer];
    ASSERT_TRUE(stage.Name().startsWith("SUMMER EXPANSION - d'/H' ITERATION (LEFT)"));
    const double ratio = static_cast<float>(stage.GetDBack()) / static_cast<float>(stage.GetHBack());
    ASSERT_GT(ratio, 0.0);
    const double K0 = 0.5;
    const double kStar = K0 + std::pow(20.0 * ratio, 0.6) * 4.288;
    const VekKervResult& r = StageResult(w.model, summer);
    for (int node = 1; node < Nodes - 1; ++node) {
        const VekKervNodeResult& n = r.m_vNodeResults[node];
        // Tributary length: 0.25 m, half of it at the toe of a wall on springs (the wall ends there).
        const double pressure = n.m_dPassiveLeft / (node == ibtest::Toe ? 0.125 : 0.25);
        if (Depth(node) <= stage.GetHBack()) {
            EXPECT_NEAR(n.m_dIBKpLeft, kStar, 2e-4 * kStar) << node;
            EXPECT_DOUBLE_EQ(pressure, n.m_dIBKpLeft * n.m_dVertEffStressLeft) << node;
            EXPECT_DOUBLE_EQ(n.m_dIBK0Left, K0) << node;
            EXPECT_DOUBLE_EQ(n.m_dIBDensityLeft, 18000.0) << node;
        } else {
            // Below the zone the sand keeps its own passive coefficient.
            EXPECT_DOUBLE_EQ(pressure, 3.0 * n.m_dVertEffStressLeft) << node;
            EXPECT_DOUBLE_EQ(n.m_dIBKpLeft, 3.0) << node;
        }
        // A backfill without a stiffness curve keeps its own modulus, in the zone too.
        EXPECT_DOUBLE_EQ(n.m_dIBELeft, 40e6) << node;
    }
}

// A flat stiffness-reduction curve (R = 0.8) for the backfill sand, which may
// be excluded from the enhanced stiffness.
void GiveTheSandAStiffnessCurve(wallmodel::WallModel& w, bool excluded)
{
    Pelix::Data::VekCurve curve;
    curve.m_vPoints = {{1e-5, 0.8}, {1e-1, 0.8}};
    w.model.m_integralBridgeData.m_vStiffnessCurves = {curve};
    w.model.m_materials[0].m_nIBStiffnessCurve = 2;
    w.model.m_materials[0].m_cIBExcludeStiffness = excluded ? 1 : 0;
}

// Young's modulus of the densified backfill: E = (r/(r + 1) + 1) 2 x 330 R
// sqrt(p') kPa, p' = sigma'v (1 + 2 K0) / 3, r = Kr, R from the stiffness
// curve at d'/H'; below the zone, or for an excluded material, the sand's own.
TEST(IntegralBridgeSoilState, DensifiedBackfillModulusFollowsItsStiffnessCurve)
{
    for (const bool excluded : {false, true}) {
        wallmodel::WallModel w = Abutment(true, true);
        w.model.m_integralBridgeData.m_dInitialHfront = 3.0;
        GiveTheSandAStiffnessCurve(w, excluded);
        Analyse(w.model);
        ASSERT_GE(w.model.m_stages.size(), 4u);
        constexpr int summer = 3;
        const double H = w.model.m_stages[summer].GetHBack();
        const VekKervResult& r = StageResult(w.model, summer);
        for (int node = 1; node < Nodes - 1; ++node) {
            const VekKervNodeResult& n = r.m_vNodeResults[node];
            const double sv = n.m_dVertEffStressLeft;
            const double enhanced = (0.5 / 1.5 + 1.0) * 2.0 * 330.0 * 0.8 * std::sqrt(sv * 2.0 / 3.0 / 1000.0) * 1000.0;
            const bool inZone = Depth(node) <= H && !excluded;
            EXPECT_NEAR(n.m_dIBELeft, inZone ? enhanced : 40e6, 1e-9 * n.m_dIBELeft) << node << excluded;
            EXPECT_DOUBLE_EQ(n.m_dRfgLeft, excluded ? 0.0 : 0.8) << node;
        }
    }
}

// Design Approach 1 combination 1: the densified backfill weighs 1.35 times
// its unit weight on the side the deck movement loads, 0.95 on the other.
TEST(IntegralBridgeSoilState, DA11DensifiedUnitWeightFollowsTheMovement)
{
    wallmodel::WallModel w = Abutment(true, true);
    w.model.m_integralBridgeData.m_dInitialHfront = 3.0;
    constexpr int da11 = 15;
    ASSERT_EQ(w.model.m_factorSets[da11].Name(), QStringLiteral("DA1-1"));
    CKervAnalysis analysis(nullptr, &w.model, da11, 0, false);
    analysis.Do();
    ASSERT_GE(w.model.m_stages.size(), 5u);
    struct Case
    {
        int stage; // 2 winter contraction and 3 summer expansion of the back pair, 4 the front's winter contraction
        int node;  // in the left zone, or in the right one
        bool left;
        double multiplier;
    };
    // The back pair has no zone in front: the sand's own unit weight there.
    for (const Case& c : {Case{2, 4, true, 0.95}, Case{2, 16, false, 1.0}, Case{3, 4, true, 1.35},
                          Case{3, 16, false, 1.0}, Case{4, 4, true, 0.95}, Case{4, 16, false, 1.35}}) {
        const VekKervNodeResult& n = StageResult(w.model, c.stage).m_vNodeResults[c.node];
        EXPECT_DOUBLE_EQ(c.left ? n.m_dIBDensityLeft : n.m_dIBDensityRight, c.multiplier * 18000.0)
            << c.stage << " " << c.node;
    }
    // Outside the zone the unit weight is the sand's.
    EXPECT_DOUBLE_EQ(StageResult(w.model, 3).m_vNodeResults[36].m_dIBDensityLeft, 18000.0);
}

// The continuum models take the densified backfill's modulus into their
// modulus line: a soft zone near the top bends the best fit below the sand's.
TEST(IntegralBridgeSoilState, MindlinModulusLineSeesTheDensifiedBackfill)
{
    for (const bool excluded : {true, false}) {
        wallmodel::WallModel w = Abutment(true, true);
        w.model.m_integralBridgeData.m_dInitialHfront = 3.0;
        w.Stage(2).m_Analysis.m_nAnalysisMethod = CKervAnalysis::SoilModelMindlin;
        w.Stage(2).m_Converge.m_nMaxIterations = 5000;
        w.Stage(2).m_Analysis.m_dBoundaryDistLeft = w.Stage(2).m_Analysis.m_dBoundaryDistRight = 20.0;
        GiveTheSandAStiffnessCurve(w, excluded);
        Analyse(w.model);
        ASSERT_GE(w.model.m_stages.size(), 4u) << excluded;
        const Pelix::Data::VekKervCalcDetail& fit = StageResult(w.model, 3).m_CalcDetail;
        if (excluded) {
            EXPECT_NEAR(fit.m_dEGLeft, 40e6, 1.0);
            EXPECT_NEAR(fit.m_dEBLeft, 40e6, 1.0);
        } else {
            EXPECT_LT(fit.m_dEGLeft, 0.9 * 40e6);
        }
    }
}

} // namespace
