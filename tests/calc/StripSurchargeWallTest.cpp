// A strip surcharge on a cantilever on springs pushes the wall towards the
// dig while it acts and lets it come back when it is removed, on either side
// of the wall. The wall: sand (phi' 35 deg, gamma 18 kN/m3, K0 = Kr = 0.5,
// E 30 MPa), springs over 20 m, EI 100 MN.m2/m, toe -10 m, nodes every
// 0.2 m to -20 m; stage 1 digs one side to -2 m, stage 2 puts a strip of
// 50 kPa from 1 m to 3 m behind the wall on the other side, stage 3 takes it
// away.
#include "AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace analysistest;

namespace {

constexpr double kPressure = 50e3;   // Pa
constexpr double kOffset = 1.0;      // m, wall to the strip's near edge
constexpr double kWidth = 2.0;       // m
constexpr double kSpringLength = 20.0;
constexpr double kModulus = 30e6;    // Pa
constexpr int kDug = 1, kApplied = 2, kRemoved = 3;

// Horizontal stress at depth z on the line of the wall under a strip load q
// from a to b behind it: the Boussinesq strip solution for an elastic
// half-space (Poulos and Davis 1974, Elastic Solutions for Soil and Rock
// Mechanics, 3.4.1), sigma_x = q/pi (alpha - sin alpha cos(alpha + 2 delta)),
// delta the angle to the near edge and alpha the angle the strip subtends,
// doubled for an unyielding wall (the image of the load across the wall).
double DoubledStripStress(double q, double a, double b, double z)
{
    const double delta = std::atan(a / z);
    const double alpha = std::atan(b / z) - delta;
    return 2.0 * q / std::numbers::pi * (alpha - std::sin(alpha) * std::cos(alpha + 2.0 * delta));
}

// Rankine coefficients of a smooth wall for phi' 35 deg: (1 -+ sin phi) / (1 +- sin phi).
wallmodel::Soil Sand()
{
    const double s = std::sin(35.0 * std::numbers::pi / 180.0);
    wallmodel::Soil sand;
    sand.unitWeight = 18000.0;
    sand.E = kModulus;
    sand.K0 = 0.5;
    sand.Kr = 0.5;
    sand.Ka = (1.0 - s) / (1.0 + s);
    sand.Kp = (1.0 + s) / (1.0 - s);
    return sand;
}

// The wall with the strip on `loaded` (0 left, 1 right) and the dig on the other side.
wallmodel::WallModel StripWall(int loaded)
{
    constexpr int nodes = 101; // 0 to -20 m
    wallmodel::WallModel w(0.0, 0.2, nodes, kSpringLength);
    const int sand = w.AddMaterial(Sand());
    w.SetSoil(0, 0, 0, nodes - 1, sand);
    w.SetSoil(0, 1, 0, nodes - 1, sand);
    const int dug = w.AddStage();
    w.SetWall(dug, 50, 1e8); // toe node 50, at -10 m
    w.SetSoil(dug, 1 - loaded, 0, 9, 0); // formation -2 m (node 10)
    w.AddStage();
    w.AddStage();
    Pelix::Data::VekSurcharge strip;
    strip.m_nStageIn = kApplied;
    strip.m_nStageOut = kRemoved;
    strip.m_nLoadSide = loaded;
    strip.m_dLevelLoad = 0.0;
    strip.m_dVertLoadIntensity = kPressure;
    strip.m_nIsUniformLoad = 0;
    strip.m_dOffsetLoad = kOffset;
    strip.m_dWidthLoad = kWidth;
    strip.m_dKs = 1.0;
    w.model.m_surcharges.push_back(strip);
    return w;
}

const Pelix::Data::VekKervNodeResult& Node(const KervData& model, int stage, int node)
{
    return StageResult(model, stage).m_vNodeResults.at(node);
}

double TopDisplacement(const KervData& model, int stage) { return Node(model, stage, 0).m_fDisplacement; }

// The change of the loaded side's horizontal effective stress from stage
// `from` to stage `to` at a node, less the change its spring makes as the
// wall moves (a wall moving right, positive, unloads the left and loads the
// right by E / spring length per metre).
double ElasticIncrement(const KervData& model, int loaded, int from, int to, int node)
{
    const auto stress = [&](int stage) {
        const Pelix::Data::VekKervNodeResult& r = Node(model, stage, node);
        return loaded == 0 ? r.m_dHorizStressLeft : r.m_dHorizStressRight;
    };
    const double move = Node(model, to, node).m_fDisplacement - Node(model, from, node).m_fDisplacement;
    const double spring = (loaded == 0 ? -1.0 : 1.0) * kModulus / kSpringLength * move;
    return stress(to) - stress(from) - spring;
}

TEST(StripSurchargeWall, PushesTowardsTheDigWhileItActsOnEitherSide)
{
    for (const int loaded : {0, 1}) {
        SCOPED_TRACE(loaded == 0 ? "strip on the left, dig on the right" : "strip on the right, dig on the left");
        wallmodel::WallModel w = StripWall(loaded);
        ASSERT_TRUE(Analyse(w.model));
        for (int stage = 0; stage <= kRemoved; ++stage)
            ASSERT_EQ(StageResult(w.model, stage).m_nError, 0) << "stage " << stage;
        // Towards the dig is positive (to the right) for a strip on the left.
        const double towardsDig = loaded == 0 ? 1.0 : -1.0;
        const double dug = towardsDig * TopDisplacement(w.model, kDug);
        const double applied = towardsDig * TopDisplacement(w.model, kApplied);
        const double removed = towardsDig * TopDisplacement(w.model, kRemoved);
        EXPECT_GT(dug, 0.005);
        EXPECT_GT(applied - dug, 0.005) << "applying the strip moves the wall towards the dig";
        EXPECT_LT(removed, applied - 0.005) << "removing it lets the wall come back";
        EXPECT_GT(removed, dug) << "not beyond where it was (the yielded soil keeps part of the move)";

        // Deep nodes whose loaded-side soil stays elastic take the doubled
        // elastic strip stress when it is applied and give it back when it is removed.
        for (const int node : {29, 39, 48}) { // -5.8, -7.8, -9.6 m
            const double z = -w.Level(node);
            SCOPED_TRACE("node at " + std::to_string(-z) + " m");
            for (int stage = kDug; stage <= kRemoved; ++stage) {
                const Pelix::Data::VekKervNodeResult& r = Node(w.model, stage, node);
                ASSERT_EQ(loaded == 0 ? r.m_nStatusLeft : r.m_nStatusRight, 0) << "elastic in stage " << stage;
            }
            const double hand = DoubledStripStress(kPressure, kOffset, kOffset + kWidth, z);
            EXPECT_GT(hand, 500.0);
            EXPECT_NEAR(ElasticIncrement(w.model, loaded, kDug, kApplied, node), hand, 1e-3 * hand);
            EXPECT_NEAR(ElasticIncrement(w.model, loaded, kApplied, kRemoved, node), -hand, 1e-3 * hand);
        }
    }
}

} // namespace
