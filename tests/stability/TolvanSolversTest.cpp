#include "TolvanTestWall.h"

#include "stability/TolvanResultCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

float MaxAbsMoment(const TolvanStageResult& r)
{
    float m = 0.0f;
    for (int i = 0; i < r.m_nResultLevelCount; ++i)
        m = std::max(m, std::fabs(r.m_BendingMoments[i]));
    return m;
}

float ToeLevel(const TolvanStageResult& r) { return r.m_LevelElevations[r.m_nResultLevelCount - 1]; }

} // namespace

TEST(TolvanSolvers, LevelCountReachesHundredMetres)
{
    EXPECT_EQ(TolvanStageResult::LevelCountFor(0.3f), 334);
    EXPECT_EQ(TolvanStageResult::LevelCountFor(0.5f), 200);
    EXPECT_EQ(TolvanStageResult::LevelCountFor(0.25f), 400);
    EXPECT_EQ(TolvanStageResult::LevelCountFor(0.1f), 1000); // 1000 exactly in single precision
    EXPECT_EQ(TolvanStageResult::LevelCountFor(1.0f), 100);
    EXPECT_EQ(TolvanStageResult::LevelCountFor(2.0f), 50);
    EXPECT_EQ(TolvanStageResult::LevelCountFor(0.0f), 0); // no interval, no levels
}

// Cantilever, fixed earth. Dry sand gamma = 20 kN/m3, Ka = 1/3, Kp = 3, back
// ground 0, front ground -3 (H = 3). D = depth below the back ground.
// Maximum moment at zero shear: gKa D^2/2 = gKp (D-H)^2/2 -> D = H/(1-sqrt(Ka/Kp)) = 4.5;
//   M = gKa D^3/6 - gKp (D-H)^3/6 = 101250 - 33750 = 67500 N m/m.
// Pivot Dp and toe Dt (active and passive swap sides below the pivot):
//   F = g[Ka Dp^2/2 - Kp (Dp-H)^2/2 + Kp (Dt^2-Dp^2)/2 - Ka ((Dt-H)^2-(Dp-H)^2)/2] = 0
//   M about the toe = g[Ka (Dt Dp^2/2 - Dp^3/3) - Kp (T a^2/2 - a^3/3)
//       + Kp (Dt^3/6 - (Dt Dp^2/2 - Dp^3/3)) - Ka (T^3/6 - (T a^2/2 - a^3/3))] = 0,
//   a = Dp - H, T = Dt - H. Solved: Dp = 5.6333, Dt = 5.9443.
TEST(TolvanSolvers, CantileverByFixedEarth)
{
    DrySandWall wall;
    TolvanStageResult r = wall.Record();
    r.FixedEarthSolve();
    ASSERT_EQ(r.m_nResultCode, 0);
    EXPECT_NEAR(ToeLevel(r), -5.9443f, 0.01f);
    EXPECT_NEAR(r.m_fSolverToeLevel, -5.9443f, 0.01f);
    EXPECT_NEAR(MaxAbsMoment(r), 67500.0f, 10.0f);
    // Level -4.5 is calculation level 9.
    EXPECT_FLOAT_EQ(r.m_LevelElevations[9], -4.5f);
    EXPECT_NEAR(r.m_BendingMoments[9], 67500.0f, 10.0f);

    // The refined levels start at the pivot and end at the toe, evenly spaced.
    int first = r.m_nResultLevelCount - 1;
    while (first > 0 && r.m_LevelElevations[first - 1] < -5.6f)
        --first;
    EXPECT_NEAR(r.m_LevelElevations[first], -5.6333f, 0.01f);
    const float dz = r.m_LevelElevations[first] - r.m_LevelElevations[first + 1];
    for (int i = first; i + 1 < r.m_nResultLevelCount; ++i)
        EXPECT_NEAR(r.m_LevelElevations[i] - r.m_LevelElevations[i + 1], dz, 1e-4f);
    // At the toe the wall is in equilibrium.
    EXPECT_NEAR(r.m_BendingMoments[r.m_nResultLevelCount - 1], 0.0f, 1000.0f * wall.interval);
    EXPECT_NEAR(r.m_ShearForces[r.m_nResultLevelCount - 1], 0.0f, 1000.0f * wall.interval);
}

// Single-propped wall, free earth, prop at the top (level 0). Dry sand as above,
// front ground -6 (H = 6), embedment d below it.
// Moment about the prop: gKa (H+d)^3/3 = gKp d^2/2 (H + 2d/3) -> d = 2.4052, toe -8.4052.
// Prop force T = gKa (H+d)^2/2 - gKp d^2/2 = 61943 N/m.
// Moment at level -4.5: gKa 4.5^3/6 - T 4.5 = 101250 - 278743 = -177493 N m/m;
// peak at zero shear D = sqrt(2T/(gKa)) = 4.311: |M| = T D - gKa D^3/6 = 178015 N m/m.
TEST(TolvanSolvers, ProppedWallByFreeEarth)
{
    DrySandWall wall;
    wall.frontGround = -6.0f;
    wall.mechanism = 2;
    wall.strutLevel = 0.0f;
    TolvanStageResult r = wall.Record();
    r.FreeEarthSolve();
    ASSERT_EQ(r.m_nResultCode, 0);
    EXPECT_NEAR(ToeLevel(r), -8.4052f, 0.005f);
    EXPECT_NEAR(r.m_fStrutForce, 61943.0f, 200.0f);
    EXPECT_FLOAT_EQ(r.m_LevelElevations[9], -4.5f);
    EXPECT_NEAR(r.m_BendingMoments[9], -177493.0f, 1000.0f);
    EXPECT_LE(MaxAbsMoment(r), 178015.0f);
    EXPECT_GT(MaxAbsMoment(r), 177000.0f);
    // Calculation levels above the toe, then the toe; shear closes at the toe.
    for (int j = 0; j + 1 < r.m_nResultLevelCount; ++j)
        EXPECT_FLOAT_EQ(r.m_LevelElevations[j], -0.5f * static_cast<float>(j));
    EXPECT_NEAR(r.m_ShearForces[r.m_nResultLevelCount - 1], 0.0f, 200.0f);
}

TEST(TolvanSolvers, FixedEarthFailureCodes)
{
    struct Case { const char* name; float kp; float strutLevel; float strutForce; int limit; TolvanResultCode code; };
    const Case cases[] = {
        // Passive no stronger than active: the net pressure below the dig, g Kp H, turns the wall towards the
        // dig at every depth, so no toe balances it.
        {"no passive resistance", 1.0f / 3.0f, 0.0f, 0.0f, 1000, TolvanResultCode::NoToeBalances},
        // Kp = Ka / 0.93: the net pressure g (Ka z - Kp (z - 3)) holds the wall back below z = 3 / 0.07 = 43 m,
        // but the moment turns only at Ka z^3 = Kp (z - 3)^3, z = 3 / (1 - 0.93^(1/3)) = 125 m: below the base.
        {"toe below the base", 1.0f / 3.0f / 0.93f, 0.0f, 0.0f, 1000, TolvanResultCode::FixedToeBelowBase},
        // A strong prop at -1 turns the moment negative above the front ground.
        {"rotation above front ground", 3.0f, -1.0f, 100000.0f, 1000, TolvanResultCode::FixedToeAbovePassive},
        {"one iteration only", 3.0f, 0.0f, 0.0f, 1, TolvanResultCode::FixedNoSolution},
        // A prop at the top holds the moment negative all the way down: the
        // rotation level is the top of the wall, above the front ground (no
        // embedment needed), not a change of sign a finer interval could find.
        {"no positive moment", 3.0f, 0.0f, 1.0e6f, 1000, TolvanResultCode::FixedToeAbovePassive},
    };
    for (const Case& c : cases) {
        DrySandWall wall;
        wall.kp = c.kp;
        wall.iterationLimit = c.limit;
        TolvanStageResult r = wall.Record();
        if (c.strutForce != 0.0f)
            AddStrut(r, c.strutLevel, c.strutForce);
        r.FixedEarthSolve();
        EXPECT_EQ(r.m_nResultCode, static_cast<int>(c.code)) << c.name;
    }
    // The finest and the coarsest intervals tell the two apart as well: the moments near the base, some
    // 1e8 N m/m, do not hide the net pressure there.
    for (float interval : {0.01f, 5.0f})
        for (const auto& [kp, code] : {std::pair{1.0f / 3.0f, TolvanResultCode::NoToeBalances},
                                       std::pair{1.0f / 3.0f / 0.93f, TolvanResultCode::FixedToeBelowBase}}) {
            DrySandWall wall;
            wall.kp = kp;
            wall.interval = interval;
            TolvanStageResult r = wall.Record();
            r.FixedEarthSolve();
            EXPECT_EQ(r.m_nResultCode, static_cast<int>(code)) << interval << " " << kp;
        }
}

TEST(TolvanSolvers, TooFewLevelsGiveToeBelowBase)
{
    DrySandWall wall;
    wall.interval = 40.0f; // 3 calculation levels
    TolvanStageResult r = wall.Record();
    r.FixedEarthSolve();
    EXPECT_EQ(r.m_nResultCode, static_cast<int>(TolvanResultCode::FixedToeBelowBase));
    EXPECT_EQ(r.m_nResultLevelCount, 0);
}

// Dry sand (Ka 1/3, Kp 3, 20 kN/m3) retained from 0. Moments about the prop
// at z_s (positive turning the wall's toe towards the dig): above it
// M_a = Ka g z_s^3 / 6; below it, down to a toe, M_b = the back's active
// pressure less the front's passive one less the forces that hold the wall.
TEST(TolvanSolvers, FreeEarthFailureCodes)
{
    struct Case
    {
        const char* name;
        float kp, frontGround, strutLevel;
        int limit;
        TolvanResultCode code;
        float forceLevel = 0.0f, force = 0.0f; // a point force holding the wall (towards the back)
    };
    const Case cases[] = {
        // Passive weaker than active: a deeper toe only adds to the moment below the prop.
        {"no passive resistance", 0.2f, -6.0f, 0.0f, 1000, TolvanResultCode::NoToeBalances},
        // Kp = Ka / 0.925: the net pressure g (Ka z - Kp (z - 6)) holds the wall back below z = 6 / 0.075 = 80 m,
        // but about the prop at the top M_b = g (Ka D^3 / 3 - Kp (D^3 / 3 - 3 D^2)) is 0 only at
        // D = 9 / 0.075 = 120 m: below the base.
        {"toe below the base", 1.0f / 3.0f / 0.925f, -6.0f, 0.0f, 1000, TolvanResultCode::FreeToeBelowBase},
        // Prop at -4 under 4 m of retained soil, front ground at -4.5: M_a = 71.1 kN.m/m, while M_b
        // peaks where the net pressure 20 z / 3 - 60 (z - 4.5) is 0 (z = 5.0625) at
        // 20/3 [z^3/3 - 2 z^2]_4^5.0625 - 60 [d^3/3 + d^2/4]_0^0.5625 = 17.72 - 8.30 = 9.41:
        // no toe balances the wall.
        {"prop too low", 3.0f, -4.5f, -4.0f, 1000, TolvanResultCode::FreeNoEquilibrium},
        // Prop at -1 over a 4 m dig, 200 kN/m pushing the wall into the retained
        // ground at -2.5: M_a = 1.11; with the toe at the dig M_b = 90 - 300 =
        // -210, with the toe at -2 (above the force) M_b = 5.56 > M_a. The wall
        // is balanced above the front ground: it needs no embedment.
        {"held into the retained ground", 3.0f, -4.0f, -1.0f, 1000, TolvanResultCode::FreeToeAbovePassive, -2.5f,
         200000.0f},
        {"no secant steps", 3.0f, -6.0f, 0.0f, 0, TolvanResultCode::FreeNoSolution},
    };
    for (const Case& c : cases) {
        DrySandWall wall;
        wall.kp = c.kp;
        wall.frontGround = c.frontGround;
        wall.mechanism = 2;
        wall.strutLevel = c.strutLevel;
        wall.iterationLimit = c.limit;
        TolvanStageResult r = wall.Record();
        if (c.force != 0.0f)
            AddStrut(r, c.forceLevel, c.force);
        r.FreeEarthSolve();
        EXPECT_EQ(r.m_nResultCode, static_cast<int>(c.code)) << c.name;
        EXPECT_EQ(r.m_nResultLevelCount, 0) << c.name;
    }
}
