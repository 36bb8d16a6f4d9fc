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

double Depth(int node)
{
    return 0.25 * node; // below the left formation level, 0 m
}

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
    ASSERT_TRUE(stage.Name().startsWith("SUMMER EXPANSION- d'/H' ITERATION (LEFT)"));
    const double ratio = static_cast<float>(stage.GetDBack()) / static_cast<float>(stage.GetHBack());
    ASSERT_GT(ratio, 0.0);
    const double K0 = 0.5;
    const double kStar = K0 + std::pow(20.0 * ratio, 0.6) * 4.288;
    const VekKervResult& r = StageResult(w.model, summer);
    for (int node = 1; node < Nodes - 1; ++node) {
        const VekKervNodeResult& n = r.m_vNodeResults[node];
        const double pressure = n.m_dPassiveLeft / 0.25; // tributary length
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
        // Every node of a generated stage keeps the modulus of its soil state.
        EXPECT_DOUBLE_EQ(n.m_dIBELeft, 40e6) << node;
    }
}

} // namespace
