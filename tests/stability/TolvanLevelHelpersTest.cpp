#include "StabilityTestModel.h"
#include "TolvanTestWall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

TEST(TolvanLevelHelpers, TrapezoidForceAndMoment)
{
    float moment, force;
    // Whole trapezoid 10 kPa at 0 to 30 kPa at -2, reference at the top:
    // force (10 + 30)/2 x 2 = 40000; moment 10000 x 2 x 1 + 20000/2 x 2 x 4/3 = 46667.
    TolvanStageResult::TrapezoidForceAndMoment(0.0f, -2.0f, 10000.0f, 30000.0f, -5.0f, 0.0f, moment, force);
    EXPECT_NEAR(force, 40000.0f, 0.1f);
    EXPECT_NEAR(moment, 46666.67f, 0.1f);
    // Constant p over L = 3 cut at its bottom, ending at the reference level: p L and p L^2 / 2.
    TolvanStageResult::TrapezoidForceAndMoment(-1.0f, -4.0f, 5000.0f, 5000.0f, -4.0f, -1.0f, moment, force);
    EXPECT_NEAR(force, 15000.0f, 0.01f);
    EXPECT_NEAR(moment, 22500.0f, 0.01f);
    // Top above the reference and bottom below the cut: only -1 to -2 of a 0..-4 ramp 0..40 kPa counts,
    // pressures 10 and 20 kPa; about -1: 10000 x 1 x 0.5 + 10000/2 x 1 x 2/3 = 8333.
    TolvanStageResult::TrapezoidForceAndMoment(0.0f, -4.0f, 0.0f, 40000.0f, -2.0f, -1.0f, moment, force);
    EXPECT_NEAR(force, 15000.0f, 0.01f);
    EXPECT_NEAR(moment, 8333.33f, 0.01f);
}

TEST(TolvanLevelHelpers, PointForcesAbove)
{
    const std::vector<float> levels = {-1.0f, -3.0f, -6.0f};
    const std::vector<float> forces = {100.0f, 200.0f, 400.0f};
    float moment, force;
    // Cut at -5, limits -2 (upper) and -10 (lower): only the force at -3 counts, lever 2 up.
    TolvanStageResult::PointForcesAbove(1, -5.0f, moment, force, -2.0f, -10.0f, 3, levels, forces, 1000.0f, 0.0f);
    EXPECT_FLOAT_EQ(force, 200.0f);
    EXPECT_FLOAT_EQ(moment, 400.0f);
    // Free earth adds the rotation strut whatever the limits.
    TolvanStageResult::PointForcesAbove(2, -5.0f, moment, force, -2.0f, -10.0f, 3, levels, forces, 1000.0f, 0.0f);
    EXPECT_FLOAT_EQ(force, 1200.0f);
    EXPECT_FLOAT_EQ(moment, 5400.0f);
}

namespace {

void UseWallLoad(TolvanStageResult& r, const Pelix::Data::VekKervWallLoad& load, float factoredForce)
{
    r.m_WallLoads = {&load};
    r.m_WallLoadForces = {factoredForce};
    r.m_WallLoadLevels = {static_cast<float>(load.m_dTopLevel)};
}

} // namespace

TEST(TolvanLevelHelpers, WallLoadsAboveCutAndBelowStrut)
{
    using Pelix::Data::VekKervWallLoad;
    DrySandWall wall;
    wall.ka = 0.0f;
    wall.kp = 0.0f; // no soil pressure: the wall loads alone
    TolvanStageResult r = wall.Record();

    // Uniform 10 kPa from -1 to -3, cut at -2: the part above the cut, 10 kN towards the back, lever 0.5 up.
    const VekKervWallLoad uniform =
        StabilityTestModel::WallPressure(VekKervWallLoad::UniformPressure, -1.0, -3.0, 10000.0, 10000.0);
    UseWallLoad(r, uniform, 0.0f);
    float moment, force;
    r.NetMomentAndForce(1, 0, 1.0e20f, r.m_fBaseLevel, -2.0f, CalculationDirection::Normal, moment, force);
    EXPECT_NEAR(force, -10000.0f, 0.01f);
    EXPECT_NEAR(moment, -5000.0f, 0.01f);

    // A point force of 5 kN towards the front at -4: above cut -6 it gives lever 2 up;
    // below a strut at -1 it gives lever 3 down, both in the same sense.
    VekKervWallLoad point;
    point.m_nLoadDistribution = VekKervWallLoad::PointLoad;
    point.m_dTopLevel = -4.0;
    point.m_dLoad = -5000.0;
    UseWallLoad(r, point, 5000.0f);
    r.NetMomentAndForce(1, 0, 1.0e20f, r.m_fBaseLevel, -6.0f, CalculationDirection::Normal, moment, force);
    EXPECT_NEAR(force, 5000.0f, 0.01f);
    EXPECT_NEAR(moment, 10000.0f, 0.01f);
    r.MomentBelowStrut(-6.0f, -1.0f, moment);
    EXPECT_NEAR(moment, 15000.0f, 0.01f);

    // Linear 0 to 12 kPa from -1 to -4 below a strut at -1: 18 kN towards the back at 2 m down.
    const VekKervWallLoad linear = StabilityTestModel::WallPressure(VekKervWallLoad::LinearPressure, -1.0, -4.0, 0.0, 12000.0);
    UseWallLoad(r, linear, 0.0f);
    r.MomentBelowStrut(-10.0f, -1.0f, moment);
    EXPECT_NEAR(moment, -36000.0f, 0.1f);
}

namespace {

// A back soil of Ka 0.25 with one strip load at the ground level.
TolvanStageResult StripRecord(float offset, float width, float intensity)
{
    DrySandWall wall;
    wall.ka = 0.25f;
    TolvanStageResult r = wall.Record();
    r.m_SurchargeOffsets = {offset};
    r.m_SurchargeWidths = {width};
    r.m_SurchargeLevels = {0.0f};
    r.m_SurchargeIntensities = {intensity};
    r.m_nSurchargeCount = 1;
    r.StripSurchargePressures(1, 1, wall.interval);
    return r;
}

float TotalStripForce(const TolvanStageResult& r)
{
    return std::accumulate(r.m_LevelSurchargeForces.begin(), r.m_LevelSurchargeForces.end(), 0.0f);
}

} // namespace

// The total lateral force of a strip load of intensity q and width b on a wall
// retaining soil of active coefficient Ka is q b sqrt(Ka); no level gets more
// than a uniform load of the same intensity would give it, q x h x Ka.
TEST(TolvanLevelHelpers, StripSurchargeTotalForce)
{
    const struct { float offset, width, q; } cases[] = {
        {1.0f, 2.0f, 10000.0f},  // wide strip: 10000 x 2 x 0.5 = 10000
        {2.0f, 0.5f, 10000.0f},  // narrow strip: 2500
        {0.0f, 1.0f, 20000.0f},  // strip at the wall: 10000
        {1.0f, 2.0f, -10000.0f}, // a negative load pulls: -10000
    };
    for (const auto& c : cases) {
        const TolvanStageResult r = StripRecord(c.offset, c.width, c.q);
        EXPECT_NEAR(TotalStripForce(r), c.q * c.width * 0.5f, std::fabs(c.q) * 1e-4f) << c.offset << " " << c.width;
        for (float f : r.m_LevelSurchargeForces)
            EXPECT_LE(std::fabs(f), std::fabs(c.q) * 0.5f * 0.25f * 1.0001f);
    }
}

TEST(TolvanLevelHelpers, NoStripPressureFromUniformOrTinyLoads)
{
    EXPECT_EQ(TotalStripForce(StripRecord(1.0e20f, 0.0f, 10000.0f)), 0.0f);   // uniform load
    EXPECT_EQ(TotalStripForce(StripRecord(0.001f, 0.004f, 10000.0f)), 0.0f);  // narrower than 0.01 h at the wall
}
