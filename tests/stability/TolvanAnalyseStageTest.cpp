#include "StabilityTestModel.h"

#include "stability/TolvanResultCode.h"
#include "stability/TolvanStageCalculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Pelix::Data::VekGroundWater;
using Pelix::Data::VekSurcharge;

namespace {

float MaxAbsMoment(const Pelix::Data::VekKervStabilityResult& result)
{
    double m = 0.0;
    for (const auto& row : result.m_vRows)
        m = std::max(m, std::fabs(row.m_dBendingMoment));
    return static_cast<float>(m);
}

double Toe(const Pelix::Data::VekKervStabilityResult& result) { return result.m_vRows.back().m_dElevation; }

bool SameRows(const Pelix::Data::VekKervStabilityResult& a, const Pelix::Data::VekKervStabilityResult& b)
{
    return std::equal(a.m_vRows.begin(), a.m_vRows.end(), b.m_vRows.begin(), b.m_vRows.end(),
                      [](const auto& x, const auto& y) {
                          return x.m_dElevation == y.m_dElevation && x.m_dBendingMoment == y.m_dBendingMoment
                                 && x.m_dBackPoreWaterPressure == y.m_dBackPoreWaterPressure;
                      });
}

// Stage 0 level, stage 1 dug to -3 on the right: the cantilever of the solver tests.
struct Cantilever : StabilityTestModel
{
    Cantilever()
    {
        AddStage(0.0, 0.0);
        AddStage(0.0, -3.0);
    }
    TolvanStageResult Run(float h = 0.5f, int stage = 1)
    {
        const Pelix::Data::VekPartialFactorSet set = model.m_factorSets[0];
        return TolvanAnalyseStage(model, stage, h, set, 0);
    }
};

VekSurcharge Surcharge(int side, double level, double q, int stageIn, int stageOut)
{
    VekSurcharge s;
    s.SetLoadSide(side);
    s.SetLevelLoad(level);
    s.SetVertLoadIntensity(q);
    s.SetStageIn(stageIn);
    s.SetStageOut(stageOut);
    return s;
}

} // namespace

// Toe -5.9443 and maximum moment 67500 N m/m as worked by hand in TolvanSolversTest.
TEST(TolvanAnalyseStage, CantileverStoresBothLists)
{
    Cantilever c;
    const TolvanStageResult r = c.Run();
    ASSERT_EQ(r.m_nResultCode, 0);
    EXPECT_EQ(r.m_nLevelCount, 200);
    EXPECT_NEAR(Toe(c.Final(1)), -5.9443, 0.01);
    EXPECT_NEAR(MaxAbsMoment(c.Final(1)), 67500.0f, 10.0f);
    // Without balance of pore pressure both lists hold the same rows; fixed earth stores no strut.
    EXPECT_TRUE(SameRows(c.Final(1), c.FirstPass(1)));
    EXPECT_EQ(c.Final(1).m_dStrutForce, 0.0);
    EXPECT_EQ(c.Final(1).m_dStrutLevel, 0.0);
    EXPECT_EQ(c.Final(1).m_vRows.front().m_nBackMaterial, 1);
    EXPECT_EQ(c.model.m_setResults[0].m_vStabCalcData.size(), 2u);
    EXPECT_EQ(c.model.m_setResults[0].m_vStabResults.size(), 2u);

    // A second run on the stage replaces its rows rather than adding to them.
    const size_t rows = c.Final(1).m_vRows.size();
    c.Run();
    EXPECT_EQ(c.Final(1).m_vRows.size(), rows);
    EXPECT_EQ(c.FirstPass(1).m_vRows.size(), rows);
}

TEST(TolvanAnalyseStage, LevelCountFollowsTheInterval)
{
    const struct { float h; int n; } cases[] = {{0.1f, 1000}, {0.25f, 400}, {0.3f, 334}};
    for (const auto& c : cases) {
        Cantilever model;
        EXPECT_EQ(model.Run(c.h).m_nLevelCount, c.n) << c.h;
    }
}

TEST(TolvanAnalyseStage, LowerLeftGroundMakesTheRightSideTheBack)
{
    Cantilever c;
    c.model.m_stages[1].m_vLeftLayers = {Pelix::Data::VekLayer(-3.0, 1)};
    c.model.m_stages[1].m_vRightLayers = {Pelix::Data::VekLayer(0.0, 1)};
    ASSERT_EQ(c.Run().m_nResultCode, 0);
    EXPECT_NEAR(Toe(c.Final(1)), -5.9443, 0.01);
    const auto& copy = c.model.m_setResults[0].m_vStabCalcData[1];
    EXPECT_EQ(copy.m_vBackLayers.front().GetTopLevel(), 0.0);

    c.model.m_surcharges.push_back(Surcharge(0, -3.0, 1000.0, 1, -1));
    c.Run();
    ASSERT_EQ(copy.m_vSurcharges.size(), 1u);
    EXPECT_EQ(copy.m_vSurcharges[0].GetLoadSide(), 1); // the left surcharge acts on the front

    // Equal grounds keep the left side as back.
    c.model.m_stages[1].m_vLeftLayers = {Pelix::Data::VekLayer(0.0, 1)};
    c.Run();
    EXPECT_EQ(c.model.m_setResults[0].m_vStabCalcData[1].m_vSurcharges[0].GetLoadSide(), 0);
}

TEST(TolvanAnalyseStage, SurchargesActOnlyWhileInstalled)
{
    Cantilever c;
    c.AddStage(0.0, -3.0);
    c.model.m_surcharges = {Surcharge(0, 0.0, 1000.0, 1, 2),   // removed in stage 2
                            Surcharge(0, 0.0, 2000.0, 3, -1),  // installed later
                            Surcharge(0, 0.0, 3000.0, -1, -1), // never installed
                            Surcharge(0, 0.0, 4000.0, 0, -1)}; // acting
    c.Run(0.5f, 2);
    const auto& copied = c.model.m_setResults[0].m_vStabCalcData[2].m_vSurcharges;
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].GetVertLoadIntensity(), 4000.0);
    EXPECT_EQ(copied[0].GetStageIn(), 2);
    EXPECT_EQ(copied[0].GetStageOut(), 3);
}

// A single prop at the top, front ground -6: toe -8.4052 and prop force
// 61943 N/m as worked by hand in TolvanSolversTest.
TEST(TolvanAnalyseStage, ProppedWallStoresStrutInFinalListOnly)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -6.0);
    m.UseFreeEarth(1, m.AddStrut(0.0, 1));
    const TolvanStageResult r = TolvanAnalyseStage(m.model, 1, 0.5f, m.model.m_factorSets[0], 0);
    ASSERT_EQ(r.m_nResultCode, 0);
    EXPECT_NEAR(Toe(m.Final(1)), -8.4052, 0.005);
    EXPECT_NEAR(m.Final(1).m_dStrutForce, 61943.0, 200.0);
    EXPECT_EQ(m.Final(1).m_dStrutLevel, 0.0);
    EXPECT_EQ(m.FirstPass(1).m_dStrutForce, 0.0);
    EXPECT_FALSE(m.model.m_stages[1].m_StabilityParams.IsMultiPropFreeEarth());
}

TEST(TolvanAnalyseStage, StagesThatCannotBeRunFail)
{
    struct Case { const char* name; int strut; float h; int frontMaterial; TolvanResultCode code; };
    const Case cases[] = {
        {"free earth without a rotation strut", -1, 0.5f, 1, TolvanResultCode::FreeNoSolution},
        {"free earth about a strut that does not exist", 7, 0.5f, 1, TolvanResultCode::FreeNoSolution},
        {"no interval", 0, 0.0f, 1, TolvanResultCode::FixedNoSolution},
        {"no soil in front", 0, 0.5f, 0, TolvanResultCode::FixedNoSolution},
    };
    for (const Case& c : cases) {
        StabilityTestModel m;
        m.AddStage(0.0, 0.0);
        m.AddStage(0.0, -6.0, c.frontMaterial);
        m.model.m_stages[1].m_vLeftLayers[0].SetMaterial(1);
        if (c.strut != 0)
            m.UseFreeEarth(1, c.strut);
        const TolvanStageResult r = TolvanAnalyseStage(m.model, 1, c.h, m.model.m_factorSets[0], 0);
        EXPECT_EQ(r.m_nResultCode, static_cast<int>(c.code)) << c.name;
        EXPECT_TRUE(m.Final(1).m_vRows.empty()) << c.name;
    }
}

// Props at -1 and -2, free earth: the wall is cut at the lower prop and
// starts there. The 2 m of sand above it become a uniform surcharge of
// 2 x 20 = 40 kPa; a 10 kPa strip 2 m wide at 1 m from the wall, 2 m above
// the cut, becomes a 4 m strip of 5 kPa at offset 0 (the same 20 kN/m); the
// back water table at 0 gives the cut 2 x 10 = 20 kPa, no water above it, so
// the sand just below the cut has s'v = 40 - 20 kPa, its active pressure
// 20 / 3 kPa.
TEST(TolvanAnalyseStage, SeveralPropsCutTheWallAtTheLowest)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -6.0);
    m.AddStrut(-1.0, 1);
    m.UseFreeEarth(1, m.AddStrut(-2.0, 1));
    VekSurcharge strip = Surcharge(0, 0.0, 10000.0, 1, -1);
    strip.SetIsUniformLoad(0);
    strip.SetOffsetLoad(1.0);
    strip.SetWidthLoad(2.0);
    m.model.m_surcharges.push_back(strip);
    StabilityTestModel::SetWaterTable(m.model.m_stages[1].m_LeftWater, 0.0);
    StabilityTestModel::SetWaterTable(m.model.m_stages[1].m_RightWater, -6.0);

    const TolvanStageResult r = TolvanAnalyseStage(m.model, 1, 0.5f, m.model.m_factorSets[0], 0);
    ASSERT_EQ(r.m_nResultCode, 0);
    EXPECT_TRUE(m.model.m_stages[1].m_StabilityParams.IsMultiPropFreeEarth());
    // The rows start at the prop, where the shear just below it is the prop's
    // force (besides the strip's pressure over the half interval above the
    // row, about 0.2 kN/m of 253 kN/m).
    const auto& top = m.Final(1).m_vRows.front();
    const double force = m.Final(1).m_dStrutForce;
    EXPECT_NEAR(top.m_dElevation, -2.0, 1e-6);
    EXPECT_NEAR(top.m_dShearForce, -force, 0.01 * force);
    EXPECT_DOUBLE_EQ(m.model.m_tolvanOptions.GetLevelStrut(), -2.0);
    const auto& copy = m.model.m_setResults[0].m_vStabCalcData[1];
    EXPECT_NEAR(copy.m_vBackLayers.front().GetTopLevel(), -2.0, 1e-6);
    ASSERT_EQ(copy.m_vSurcharges.size(), 2u);
    const VekSurcharge& spread = copy.m_vSurcharges[0];
    EXPECT_EQ(spread.GetIsUniformLoad(), 0);
    EXPECT_NEAR(spread.GetLevelLoad(), -2.0, 1e-6);
    EXPECT_NEAR(spread.GetWidthLoad(), 4.0, 1e-6);
    EXPECT_NEAR(spread.GetOffsetLoad(), 0.0, 1e-6);
    EXPECT_NEAR(spread.GetVertLoadIntensity(), 5000.0, 1e-3);
    const VekSurcharge& soil = copy.m_vSurcharges[1];
    EXPECT_NE(soil.GetIsUniformLoad(), 0);
    EXPECT_EQ(soil.GetLoadSide(), 0);
    EXPECT_NEAR(soil.GetLevelLoad(), -2.0, 1e-6);
    EXPECT_NEAR(soil.GetVertLoadIntensity(), 40000.0, 0.1);
    EXPECT_EQ(soil.GetLoadFactor(), 1.0);
    EXPECT_NEAR(r.m_EntryLevels[0], -2.0, 1e-6);
    EXPECT_NEAR(r.m_EntryPorePressures[0], 20000.0, 0.1);
    EXPECT_NEAR(r.m_ActivePressures[0], 20000.0 / 3.0, 0.1);
    EXPECT_NEAR(r.m_EntryLevels[1], -6.0, 1e-6);

    // As fixed earth the wall is not cut.
    m.model.m_stages[1].m_StabilityParams.m_bFixedEarth = true;
    TolvanAnalyseStage(m.model, 1, 0.5f, m.model.m_factorSets[0], 0);
    EXPECT_FALSE(m.model.m_stages[1].m_StabilityParams.IsMultiPropFreeEarth());
}

// With the sides swapped the pore pressure at the cut uses the back side's
// own water: 9.81 kN/m3 x 2 m.
TEST(TolvanAnalyseStage, CutWaterUsesTheBackSideUnitWeight)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(-6.0, 0.0);
    m.AddStrut(-1.0, 1);
    m.UseFreeEarth(1, m.AddStrut(-2.0, 1));
    auto& stage = m.model.m_stages[1];
    StabilityTestModel::SetWaterTable(stage.m_LeftWater, -6.0);
    StabilityTestModel::SetWaterTable(stage.m_RightWater, 0.0);
    stage.m_LeftWater.SetUnitWeight(10000.0);
    stage.m_RightWater.SetUnitWeight(9810.0);
    const TolvanStageResult r = TolvanAnalyseStage(m.model, 1, 0.5f, m.model.m_factorSets[0], 0);
    EXPECT_NEAR(r.m_EntryLevels[0], -2.0, 1e-6);
    EXPECT_NEAR(r.m_EntryPorePressures[0], 19620.0, 0.1);
}

TEST(TolvanAnalyseStage, PointWallLoadsUseTheCheckedSetAndTheirStages)
{
    Cantilever c;
    Pelix::Data::VekKervWallLoad load;
    load.m_nLoadDistribution = Pelix::Data::VekKervWallLoad::PointLoad;
    load.m_dTopLevel = -1.0;
    load.m_dLoad = -5000.0;
    load.m_nLoadType = 40;
    load.m_nStageIn = 1;
    c.model.m_wallLoads.push_back(load);
    load.m_nStageIn = 2; // not yet installed in stage 1
    c.model.m_wallLoads.push_back(load);

    Pelix::Data::VekPartialFactorSet set = c.model.m_factorSets[0];
    set.SetFactor(static_cast<Pelix::VekGlobal::FactorType>(40), 1.5);
    const TolvanStageResult r = TolvanAnalyseStage(c.model, 1, 0.5f, set, 0);
    ASSERT_EQ(r.m_WallLoadForces.size(), 1u);
    EXPECT_FLOAT_EQ(r.m_WallLoadForces[0], 7500.0f); // -P x 1.5
}

// A prop at the top, front ground -6 and Kp chosen so that the toe falls on
// a calculation level: gKa (H+d)^3/3 = gKp d^2/2 (H + 2d/3) with d = 2.5 gives
// Kp = (1/3) 8.5^3 / 3 / (3.125 x 7.6667) = 2.848116. The solver then needs no
// secant step, the second pass repeats the first, and a limit of one pass
// more than the first is no failure.
TEST(TolvanAnalyseStage, IterationLimitOfOneAcceptsASettledSecondPass)
{
    StabilityTestModel m;
    m.model.m_materials[0].m_dKp = 2.8481159420289845;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -6.0);
    m.UseFreeEarth(1, m.AddStrut(0.0, 1));
    m.model.m_tolvanOptions.m_nIterationLimit = 1;
    const TolvanStageResult r = TolvanAnalyseStage(m.model, 1, 0.5f, m.model.m_factorSets[0], 0);
    EXPECT_EQ(r.m_nResultCode, 0);
    EXPECT_NEAR(Toe(m.Final(1)), -8.5, 1e-4);
    EXPECT_EQ(m.model.m_id.GetRef(), 0);
}

// Water tables at both ground levels (0 behind, -3 in front), balanced at
// the toe z: u = gw 2 hb hf / (hb + hf), hb = 0 - z, hf = -3 - z.
TEST(TolvanAnalyseStage, BalancedWaterAtTheToe)
{
    Cantilever c;
    auto& stage = c.model.m_stages[1];
    StabilityTestModel::SetWaterTable(stage.m_LeftWater, 0.0);
    StabilityTestModel::SetWaterTable(stage.m_RightWater, -3.0);
    stage.m_StabilityParams.m_bBalancePorePressure = true;
    const TolvanStageResult r = c.Run();
    ASSERT_EQ(r.m_nResultCode, 0);

    const double z = Toe(c.Final(1));
    const double hb = 0.0 - z, hf = -3.0 - z;
    const double balanced = 10000.0 * 2.0 * hb * hf / (hb + hf);
    const auto& toeRow = c.Final(1).m_vRows.back();
    EXPECT_NEAR(toeRow.m_dBackPoreWaterPressure, balanced, 50.0);
    EXPECT_NEAR(toeRow.m_dFrontPoreWaterPressure, balanced, 50.0);
    EXPECT_NEAR(r.m_fToePorePressure, balanced, 50.0);

    // The first pass ran hydrostatic: at its own toe the back pore pressure is gw x depth.
    const double z1 = Toe(c.FirstPass(1));
    EXPECT_NE(z1, z);
    EXPECT_NEAR(c.FirstPass(1).m_vRows.back().m_dBackPoreWaterPressure, 10000.0 * (0.0 - z1), 1.0);
    // The copy's water profiles are left as the set-up made them.
    EXPECT_EQ(c.model.m_setResults[0].m_vStabCalcData[1].m_BackWater.m_vPoints.size(), 1u);
    EXPECT_EQ(c.model.m_setResults[0].m_vStabCalcData[1].m_FrontWater.m_vPoints.size(), 1u);
}

TEST(TolvanAnalyseStage, BalanceWithADrySideChangesNothing)
{
    Cantilever plain;
    plain.Run();
    Cantilever c;
    StabilityTestModel::SetWaterTable(c.model.m_stages[1].m_LeftWater, -20.0);
    c.model.m_stages[1].m_StabilityParams.m_bBalancePorePressure = true;
    ASSERT_EQ(c.Run().m_nResultCode, 0); // water table below the toe: nothing to balance
    EXPECT_NEAR(Toe(c.Final(1)), Toe(plain.Final(1)), 1e-6);
}

// A clay layer 0 to -5 over sand behind the wall: two entries so far, one
// cohesive layer 5 m thick: step 5 / (51 - 2 + 1) = 0.1, raised to 0.5; the
// entries at -0.5 ... -4.5 are added, -5.0 is the sand's own.
TEST(TolvanAnalyseStage, CohesiveLayersAreSubdivided)
{
    Cantilever c;
    Pelix::Data::VekKervMaterial clay = StabilityTestModel::Sand(1.0, 1.0);
    clay.m_dRefCohesion = 20000.0;
    clay.m_dKac = 2.0;
    clay.m_dKpc = 2.0;
    c.model.m_materials.push_back(clay);
    c.model.m_stages[1].m_vLeftLayers = {Pelix::Data::VekLayer(0.0, 2), Pelix::Data::VekLayer(-5.0, 1)};
    const TolvanStageResult r = c.Run();
    EXPECT_EQ(r.m_EntryCounts[0], 11);
    EXPECT_EQ(r.m_EntryCounts[1], 1);
}

// EN 1997-1 DA1-C2: tan phi'd = tan 30 / 1.25, phi'd = 24.791 degrees; level
// ground, smooth wall (Rankine): Ka = (1 - sin phi'd) / (1 + sin phi'd) = 0.4092.
TEST(TolvanAnalyseStage, FactoredRunsReduceTheStrength)
{
    Cantilever c;
    auto& sand = c.model.m_materials[0];
    sand.m_nIEpc = 1;
    sand.m_dPhi = 30.0;
    Pelix::Data::VekPartialFactorSet set = c.model.m_factorSets[0];
    set.m_nType = Pelix::VekGlobal::FactorSetEurocode7;
    set.SetFactor(Pelix::VekGlobal::FactorTanPhi, 1.25);
    c.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    const TolvanStageResult r = TolvanAnalyseStage(c.model, 1, 0.5f, set, 0);
    EXPECT_TRUE(r.m_bFactored);
    ASSERT_EQ(r.m_MaterialKa.size(), 1u);
    EXPECT_NEAR(r.m_MaterialKa[0], 0.4092f, 0.0005f);
    // The back active pressure 10 m down: 20 kN/m3 x 10 m x Ka.
    EXPECT_NEAR(r.m_ActivePressures[1] * 10.0f / (r.m_EntryLevels[0] - r.m_EntryLevels[2]), 200000.0f * 0.4092f, 200.0f);
}

namespace {

// The cantilever with water tables at both ground levels and balance at the
// toe, everything raised by the given height.
struct RaisedWaterCantilever : Cantilever
{
    explicit RaisedWaterCantilever(double raise)
    {
        auto& stage = model.m_stages[1];
        stage.m_vLeftLayers = {Pelix::Data::VekLayer(raise, 1)};
        stage.m_vRightLayers = {Pelix::Data::VekLayer(raise - 3.0, 1)};
        StabilityTestModel::SetWaterTable(stage.m_LeftWater, raise);
        StabilityTestModel::SetWaterTable(stage.m_RightWater, raise - 3.0);
        stage.m_StabilityParams.m_bBalancePorePressure = true;
    }
};

} // namespace

// A first toe at datum 0 is balanced like any other.
TEST(TolvanAnalyseStage, FirstToeAtDatumZeroIsStillBalanced)
{
    RaisedWaterCantilever atZero(0.0);
    ASSERT_EQ(atZero.Run().m_nResultCode, 0);
    RaisedWaterCantilever raised(-Toe(atZero.FirstPass(1)));
    ASSERT_EQ(raised.Run().m_nResultCode, 0);
    EXPECT_NEAR(Toe(raised.FirstPass(1)), 0.0, 0.001);
    EXPECT_GT(std::fabs(Toe(raised.Final(1)) - Toe(raised.FirstPass(1))), 0.01);
}

// Retained height 3.12 with the back ground at 6: the moment changes sign at
// 6 - 3.12 x 1.92585 = -0.0087, just below calculation level 12 at datum 0.
// The toe is that of the 3 m cantilever scaled: 6 - 3.12 / 3 x 5.9443 = -0.1821.
TEST(TolvanAnalyseStage, RotationJustBelowDatumZeroIsFound)
{
    Cantilever c;
    c.model.m_stages[1].m_vLeftLayers = {Pelix::Data::VekLayer(6.0, 1)};
    c.model.m_stages[1].m_vRightLayers = {Pelix::Data::VekLayer(6.0 - 3.12, 1)};
    ASSERT_EQ(c.Run().m_nResultCode, 0);
    EXPECT_NEAR(Toe(c.Final(1)), -0.1821, 0.01);
}

// Anchored sheet piling in sand by the free-earth support method, the
// textbook example of Das (Principles of Foundation Engineering, anchored
// sheet pile walls in granular soil): ground and wall top at 0, anchor at
// -1.53, water table at -3.05 on both sides, dredge line at -9.15; phi' 30
// (Ka 1/3, Kp 3), gamma 16 kN/m3 above the water table and 19.5 below,
// gamma_w 9.81. Net pressure zero at L3 = 1.392 below the dredge line,
// P = 209.16 kN/m above it; moments about the anchor give L4 = 2.682, so the
// theoretical toe is at -13.224; anchor force P - gamma' (Kp - Ka) L4^2 / 2
// = 116.20 kN/m; zero shear at -7.067 with the maximum moment 352.38 kN m/m
// (the 0.5 m calculation levels miss that peak by 0.02%).
TEST(TolvanAnalyseStage, AnchoredWallInSandBelowWaterByFreeEarth)
{
    StabilityTestModel m;
    m.model.m_materials = {StabilityTestModel::Sand(1.0 / 3.0, 3.0), StabilityTestModel::Sand(1.0 / 3.0, 3.0)};
    m.model.m_materials[0].m_dUnitWeight = 16000.0;
    m.model.m_materials[1].m_dUnitWeight = 19500.0;
    m.AddStage(0.0, 0.0);
    const int dug = m.AddStage(0.0, -9.15, 2);
    auto& stage = m.model.m_stages[dug];
    stage.m_vLeftLayers = {Pelix::Data::VekLayer(0.0, 1), Pelix::Data::VekLayer(-3.05, 2)};
    for (VekGroundWater* water : {&stage.m_LeftWater, &stage.m_RightWater}) {
        StabilityTestModel::SetWaterTable(*water, -3.05);
        water->SetUnitWeight(9810.0);
    }
    m.UseFreeEarth(dug, m.AddStrut(-1.53, dug));
    const TolvanStageResult r = TolvanAnalyseStage(m.model, dug, 0.5f, m.model.m_factorSets[0], 0);
    ASSERT_EQ(r.m_nResultCode, 0);
    EXPECT_NEAR(Toe(m.Final(dug)), -13.2245, 0.005);
    EXPECT_NEAR(m.Final(dug).m_dStrutForce, 116197.0, 120.0);
    EXPECT_NEAR(MaxAbsMoment(m.Final(dug)), 352376.0f, 360.0f);
}
