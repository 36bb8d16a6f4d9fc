#include "calc/KervData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Pelix::Data;

// Nodes at 10, 8, 6, 4, 2 with the given zones and EI values.
VekKervStage MakeStage(std::vector<int> leftZones, std::vector<int> rightZones, std::vector<double> ei = {})
{
    VekKervStage stage;
    for (size_t i = 0; i < leftZones.size(); ++i)
        stage.m_vNodes.emplace_back(10.0 - 2.0 * static_cast<double>(i), ei.empty() ? 1e5 : ei[i], leftZones[i],
                                    rightZones[i]);
    return stage;
}

VekGroundWater Water(std::vector<std::pair<double, double>> points, double unitWeight = 10000.0)
{
    VekGroundWater water;
    water.SetUnitWeight(unitWeight);
    for (auto [level, pressure] : points)
        water.m_vPoints.emplace_back(0.0, level, pressure);
    return water;
}

TEST(KervData, NewModelDefaults)
{
    const KervData model;
    EXPECT_EQ(model.m_version.GetDataVersion(), 17);
    EXPECT_EQ(model.m_version.GetFileVersion(), 1);
    EXPECT_TRUE(model.IsStripCalcModeLegacy());
    EXPECT_EQ(model.m_nIBLeftExcavNode, -1);
    EXPECT_EQ(model.m_nIBRightExcavNode, -1);
    EXPECT_EQ(model.m_nIBLeftDensifiedNode, -1);
    EXPECT_EQ(model.m_nIBRightDensifiedNode, -1);
    EXPECT_TRUE(model.m_stages.empty());
    EXPECT_EQ(model.m_dLowestStabilityToeLevel, 9.999999933815813e36);

    const std::pair<double, double> lumo[] = {{1e-6, 70}, {5e-6, 68}, {1e-5, 65}, {5e-5, 51}, {1e-4, 43},
                                              {5e-4, 23}, {0.001, 15}, {0.003, 7}, {0.005, 5}, {0.01, 4}};
    ASSERT_EQ(model.m_integralBridgeData.m_vStiffnessCurves.size(), 1u);
    const VekCurve& curve = model.m_integralBridgeData.m_vStiffnessCurves[0];
    EXPECT_EQ(curve.Name(), "Lumo 90% Densification");
    ASSERT_EQ(curve.m_vPoints.size(), std::size(lumo));
    for (size_t i = 0; i < std::size(lumo); ++i) {
        EXPECT_EQ(curve.m_vPoints[i].m_dX, lumo[i].first) << i;
        EXPECT_EQ(curve.m_vPoints[i].m_dY, lumo[i].second) << i;
        EXPECT_TRUE(std::isnan(curve.m_vPoints[i].m_dZ)) << i;
        EXPECT_EQ(curve.m_vPoints[i].m_dW, 0.0) << i;
    }
}

TEST(KervData, CopyAndAssignCarryEveryList)
{
    KervData model;
    model.m_stages.push_back(MakeStage({0, 1}, {1, 1}));
    model.m_materials.resize(2);
    model.m_resultSetToPFSetMap[0] = 3;
    model.ToggleStripCalcMode(false);
    KervData copy(model);
    EXPECT_EQ(copy.m_stages.size(), 1u);
    EXPECT_EQ(copy.m_materials.size(), 2u);
    EXPECT_EQ(copy.m_resultSetToPFSetMap.at(0), 3);
    EXPECT_FALSE(copy.IsStripCalcModeLegacy());
    KervData assigned;
    assigned = model;
    EXPECT_EQ(assigned.m_factorSets.size(), 20u);
    EXPECT_EQ(assigned.m_stages[0].m_vNodes.size(), 2u);
    assigned = static_cast<const KervData&>(assigned);
    EXPECT_EQ(assigned.m_materials.size(), 2u);
}

TEST(KervData, ToeNode)
{
    struct Case
    {
        std::vector<double> ei;
        int stage;
        int toe;
    };
    const Case cases[] = {
        {{0.0, 1e5, 1e5}, 0, 0},     // top node without wall
        {{1e5, 1e5, 5e-5}, 0, 2},    // first EI below 1e-4
        {{1e5, 1e5, 1e5}, 0, 2},     // wall to the bottom: the last node
        {{1e5, 1e5, 1e5}, -1, -1},
        {{1e5, 1e5, 1e5}, 1, -1},    // index equal to the stage count
        {{}, 0, -1},                 // no nodes
    };
    for (const Case& c : cases) {
        KervData model;
        std::vector<int> zones(c.ei.size(), 1);
        model.m_stages.push_back(MakeStage(zones, zones, c.ei));
        EXPECT_EQ(model.GetToeNode(c.stage), c.toe) << c.stage << " " << c.ei.size();
    }
}

TEST(KervData, NodesAboveAndBelowALevel)
{
    KervData model;
    model.m_stages.push_back(MakeStage({0, 0, 1, 1, 1}, {1, 1, 1, 1, 1})); // 10 8 6 4 2
    const std::tuple<double, int, int> cases[] = {
        // level, FindNodeBelow, FindLowestNodeAboveLevel
        {11.0, 0, -1}, {10.0, 0, 0}, {7.0, 2, 1}, {6.0, 2, 2}, {2.0, 4, 4}, {1.0, 5, 4},
    };
    for (auto [level, below, above] : cases) {
        EXPECT_EQ(model.FindNodeBelow(level), below) << level;
        EXPECT_EQ(model.FindLowestNodeAboveLevel(level), above) << level;
    }
}

TEST(KervData, FormationLevel)
{
    KervData model;
    model.m_stages.push_back(MakeStage({0, 0, 1, 1, 1}, {1, 1, 1, 1, 1}));
    model.m_stages[0].m_vLeftLayers = {VekLayer(9.0, 0), VekLayer(7.0, 2)};
    model.m_stages[0].m_vRightLayers = {VekLayer(10.0, 0)};

    model.m_nodeGenParams.m_nNodeGeneration = 1; // from the layers
    EXPECT_EQ(model.GetExcavLevel(0, true), 7.0);
    EXPECT_EQ(model.GetExcavLevel(0, false), 0.0); // no layer with a material

    model.m_nodeGenParams.m_nNodeGeneration = 0; // from the node zones
    EXPECT_EQ(model.GetExcavLevel(0, true), 7.0);   // between nodes 1 (8) and 2 (6)
    EXPECT_EQ(model.GetExcavLevel(0, false), 10.0); // no zone change: the top node
}

TEST(KervData, ExcavationOrFill)
{
    KervData model;
    model.m_nodeGenParams.m_nNodeGeneration = 0;
    model.m_stages.push_back(MakeStage({1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}));
    model.m_stages[0].m_vLeftLayers = {VekLayer(10.0, 1)};
    model.m_stages[0].m_vRightLayers = {VekLayer(10.0, 1)};
    model.m_stages.push_back(MakeStage({1, 1, 1, 1, 1}, {0, 0, 1, 1, 1})); // dig the right to 7
    model.m_stages.push_back(model.m_stages[1]);                            // no change

    EXPECT_FALSE(model.IsExcavationorFillinStage(0)); // same top level both sides
    EXPECT_TRUE(model.IsExcavationorFillinStage(1));
    EXPECT_FALSE(model.IsExcavationorFillinStage(2));
    EXPECT_FALSE(model.IsExcavationorFillinStage(-1));
    EXPECT_FALSE(model.IsExcavationorFillinStage(3));
    model.m_stages[0].m_vRightLayers[0].SetTopLevel(9.0);
    EXPECT_TRUE(model.IsExcavationorFillinStage(0));
    model.m_nodeGenParams.m_bStabilityCheckOnly = 1; // every stage compares the stage-0 layers
    EXPECT_TRUE(model.IsExcavationorFillinStage(2));

    EXPECT_EQ(model.GetHighestGroundLevel(), 10.0);
    EXPECT_EQ(KervData().GetHighestGroundLevel(), -1e30);
}

TEST(KervData, InputPorePressure)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> points; // level, pressure
        double level;
        double expected;
    };
    const Case cases[] = {
        {"no points", {}, 3.0, 0.0},
        {"one point, above it", {{5.0, 7000.0}}, 6.0, 0.0},
        {"one point, at it", {{5.0, 7000.0}}, 5.0, 0.0},
        {"one point, below: hydrostatic, its pressure unused", {{5.0, 7000.0}}, 2.0, 30000.0},
        {"above the top point", {{5.0, 0.0}, {1.0, 20000.0}}, 6.0, 0.0},
        {"at the top point", {{5.0, 1000.0}, {1.0, 20000.0}}, 5.0, 1000.0},
        {"between points", {{5.0, 0.0}, {1.0, 20000.0}}, 4.0, 5000.0},
        {"below the last point", {{5.0, 0.0}, {1.0, 20000.0}}, -1.0, 40000.0},
    };
    for (const Case& c : cases) {
        KervData model;
        model.m_stages.resize(1);
        model.m_stages[0].m_LeftWater = Water(c.points);
        EXPECT_DOUBLE_EQ(model.GetDataPWP(c.level, 0, 1), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(model.GetDataPWP(c.level, 0, 2), 0.0) << c.what; // right side: no water
        model.m_stages[0].m_RightWater = model.m_stages[0].m_LeftWater;
        EXPECT_DOUBLE_EQ(model.GetDataPWP(c.level, model.m_stages[0], 0), c.expected) << c.what;
    }
}

TEST(KervData, CalculatedPorePressure)
{
    KervData model;
    model.m_stages.push_back(MakeStage({1, 1, 1, 1, 1}, {1, 1, 1, 1, 1})); // 10 8 6 4 2
    model.m_setResults.resize(1);
    VekKervResult result;
    for (int k = 0; k < 5; ++k) {
        VekKervNodeResult node;
        node.m_dPorePressureLeft = 1000.0 * k;
        node.m_dPorePressureRight = 2000.0 * k;
        result.m_vNodeResults.push_back(node);
    }
    model.m_setResults[0].m_vResults.push_back(result);
    const std::tuple<double, int, double> cases[] = {
        {7.0, 1, 1500.0}, {7.0, 0, 3000.0}, {8.0, 1, 1000.0}, {10.0, 1, 0.0},
        {11.0, 1, 0.0}, // above the top node: no upper bracket
        {2.0, 1, 0.0},  // no node below
    };
    for (auto [level, side, expected] : cases)
        EXPECT_DOUBLE_EQ(model.GetCalcPWP(level, 0, 0, side), expected) << level << " side " << side;
    EXPECT_EQ(model.GetCalcPWP(7.0, model.m_stages[0], VekKervResult(), 1), 0.0);
}

TEST(KervData, StrutsAndSurchargesInAStage)
{
    KervData model;
    model.m_struts.resize(3);
    model.m_struts[0].m_nStageIn = 1;
    model.m_struts[0].m_nStageOut = 3;
    model.m_struts[0].m_dLevelStrut = 5.0;
    model.m_struts[1].m_nStageIn = 2;
    model.m_struts[1].m_dLevelStrut = 4.0;
    model.m_struts[2].m_nStageIn = -1;
    const std::tuple<int, int, bool> active[] = {{0, 0, false}, {1, 0, true}, {2, 0, true}, {3, 0, false},
                                                {9, 1, true}, {1, 1, false}, {5, 2, false}};
    for (auto [stage, strut, expected] : active)
        EXPECT_EQ(model.StrutActive(stage, strut), expected) << stage << " " << strut;
    int lowest = -1;
    EXPECT_EQ(model.GetActiveStrutsinCurrentStage(2, lowest), 2);
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(model.GetActiveStrutsinCurrentStage(1, lowest), 1);
    EXPECT_EQ(lowest, 0);
    KervData none;
    EXPECT_EQ(none.GetActiveStrutsinCurrentStage(1, lowest), 0);
    EXPECT_EQ(lowest, 0);

    model.m_surcharges.resize(3);
    model.m_surcharges[0].m_nStageIn = 1;
    model.m_surcharges[0].m_nStageOut = 3;
    model.m_surcharges[0].m_dOffsetLoad = 0.0;
    model.m_surcharges[0].m_nIsUniformLoad = 0; // a strip, still present in its removal stage
    model.m_surcharges[1] = model.m_surcharges[0];
    model.m_surcharges[1].m_dOffsetLoad = -1.0;
    model.m_surcharges[1].m_nIsUniformLoad = 1; // uniform, gone in its removal stage
    model.m_surcharges[2].m_nStageIn = 2;
    model.m_surcharges[2].m_nStageOut = -1;
    const std::tuple<int, int, bool> surcharged[] = {{0, 0, false}, {3, 0, true}, {4, 0, false},
                                                    {2, 1, true}, {3, 1, false}, {1, 2, false}, {7, 2, true}};
    for (auto [stage, s, expected] : surcharged)
        EXPECT_EQ(model.SurchargeActive(stage, s), expected) << stage << " " << s;

    model.m_struts[2] = model.m_struts[1];
    model.m_struts[1].m_nNodeStrut = model.m_struts[2].m_nNodeStrut = 3;
    model.m_struts[2].m_dAngle = 5e-7;
    EXPECT_TRUE(model.StrutsCoincide(1, 2));
    model.m_struts[2].m_dLeverArm = 1e-5;
    EXPECT_FALSE(model.StrutsCoincide(1, 2));
}

TEST(KervData, RecordCountsByModule)
{
    KervData model;
    model.m_stages.push_back(MakeStage({1, 1, 1}, {1, 1, 1}));
    model.m_stages.push_back(MakeStage({1, 1}, {1, 1}));
    model.m_stages[0].m_vLeftLayers.resize(2);
    model.m_stages[0].m_vRightLayers.resize(3);
    model.m_stages[0].m_LeftWater = Water({{1, 0}});
    model.m_stages[0].m_RightWater = Water({{1, 0}, {0, 1e4}});
    model.m_materials.resize(4);
    model.m_struts.resize(5);
    model.m_surcharges.resize(6);
    model.m_wallLoads.resize(7);
    const std::pair<EModuleID, int> counts[] = {
        {ModuleMaterials, 4}, {ModuleLayersLeft, 2}, {ModuleLayersRight, 3}, {ModuleNodes, 2},
        {ModuleStruts, 5}, {ModuleSurcharges, 6}, {ModuleWallLoads, 7}, {ModuleWaterLeft, 1}, {ModuleWaterRight, 2}};
    for (auto [module, count] : counts)
        EXPECT_EQ(model.NumRecord(module, 1), count) << module;
    for (int module : {1, 2, 3, 13, 14, 15, 16, 17, 18, 19, 20})
        EXPECT_EQ(model.NumRecord(static_cast<EModuleID>(module), 1), 0) << module;
}

TEST(KervData, AdjustUnitsConvertsBothResultListsAndRoundTrips)
{
    KervData model;
    model.m_stages.push_back(MakeStage({1, 1}, {1, 1}, {2.5e5, 0.0}));
    model.m_stages[0].m_LeftWater = Water({{1.0, 0.0}, {0.0, 10.0}}, 10.0);
    model.m_stages[0].m_Converge.m_dDisplacementTolerance = 1e-2;
    model.m_materials.resize(1);
    model.m_materials[0].m_dUnitWeight = 20.0;
    model.m_struts.resize(1);
    model.m_struts[0].m_dStiffness = 3.5;
    model.m_surcharges.resize(1);
    model.m_surcharges[0].m_dVertLoadIntensity = 12.5;
    model.m_wallLoads.resize(1);
    model.m_wallLoads[0].m_dLoad = 7.25;
    VekKervResult result;
    result.m_vNodeResults.resize(1);
    result.m_vNodeResults[0].m_fBendingMoment = 40.0f;
    result.m_vNodeResults[0].m_fDisplacement = 0.5f;
    model.m_setResults.resize(1);
    model.m_setResults[0].m_vResults.push_back(result);
    model.m_setResults[0].m_vResults2.push_back(result);

    const KervData before = model;
    model.AdjustUnits(true);
    EXPECT_DOUBLE_EQ(model.m_materials[0].m_dUnitWeight, 20000.0);
    EXPECT_DOUBLE_EQ(model.m_stages[0].m_vNodes[0].m_dEIVal, 2.5e8);
    EXPECT_DOUBLE_EQ(model.m_stages[0].m_LeftWater.m_dUnitWeight, 10000.0);
    EXPECT_DOUBLE_EQ(model.m_stages[0].m_Converge.m_dDisplacementTolerance, 1e-5);
    for (const auto* list : {&model.m_setResults[0].m_vResults, &model.m_setResults[0].m_vResults2}) {
        EXPECT_FLOAT_EQ((*list)[0].m_vNodeResults[0].m_fBendingMoment, 40000.0f);
        EXPECT_FLOAT_EQ((*list)[0].m_vNodeResults[0].m_fDisplacement, 0.0005f);
    }

    model.AdjustUnits(false);
    EXPECT_DOUBLE_EQ(model.m_materials[0].m_dUnitWeight, before.m_materials[0].m_dUnitWeight);
    EXPECT_DOUBLE_EQ(model.m_struts[0].m_dStiffness, before.m_struts[0].m_dStiffness);
    EXPECT_DOUBLE_EQ(model.m_surcharges[0].m_dVertLoadIntensity, before.m_surcharges[0].m_dVertLoadIntensity);
    EXPECT_DOUBLE_EQ(model.m_wallLoads[0].m_dLoad, before.m_wallLoads[0].m_dLoad);
    EXPECT_DOUBLE_EQ(model.m_stages[0].m_vNodes[0].m_dEIVal, 2.5e5);
    EXPECT_DOUBLE_EQ(model.m_stages[0].m_LeftWater.m_vPoints[1].m_dPressure, 10.0);
    EXPECT_DOUBLE_EQ(model.m_stages[0].m_Converge.m_dDisplacementTolerance, 1e-2);
    for (const auto* list : {&model.m_setResults[0].m_vResults, &model.m_setResults[0].m_vResults2}) {
        EXPECT_FLOAT_EQ((*list)[0].m_vNodeResults[0].m_fBendingMoment, 40.0f);
        EXPECT_FLOAT_EQ((*list)[0].m_vNodeResults[0].m_fDisplacement, 0.5f);
    }
}

TEST(KervData, DensifiedZoneGetsItsOwnMaterials)
{
    KervData model;
    model.m_stages.push_back(MakeStage({0, 1, 1, 2, 2}, {1, 1, 1, 1, 1}));
    model.m_materials.resize(2);
    model.m_materials[1].m_dUnitWeight = 19000.0;
    model.m_nIBLeftDensifiedNode = 4;
    model.GenerateNewMaterialsAndUpdateData(0, false);
    ASSERT_EQ(model.m_materials.size(), 5u); // nodes 1, 2 and 3
    const std::vector<int> zones = {0, 3, 4, 5, 2};
    for (size_t k = 0; k < zones.size(); ++k)
        EXPECT_EQ(model.m_stages[0].m_vNodes[k].GetLeftZone(), zones[k]) << k;
    EXPECT_EQ(model.m_materials[4].m_dUnitWeight, 19000.0);

    model.m_nIBLeftDensifiedNode = 1; // at or above the top soil node: nothing
    model.GenerateNewMaterialsAndUpdateData(0, false);
    EXPECT_EQ(model.m_materials.size(), 5u);
}

TEST(KervData, IntegralBridgeSelection)
{
    KervData model;
    model.m_stages.resize(4);
    EXPECT_FALSE(model.IsIntegralBridgeAnalysisSelected());
    model.m_stages.back().m_Analysis.SetIntegralBridgeCalcs(true);
    EXPECT_TRUE(model.IsIntegralBridgeAnalysisSelected());
    EXPECT_TRUE(model.IsIntegralBridgeAnalysisStage(3, 0));
    EXPECT_FALSE(model.IsIntegralBridgeAnalysisStage(2, 0));

    model.m_stages.back().m_Analysis.SetIntegralBridgeCalcs(false);
    model.m_setResults.resize(2);
    EXPECT_FALSE(model.IsIntegralBridgeAnalysisStage(2, 1));
    model.m_setResults[0].m_vIBIterLeft.resize(1);
    model.m_setResults[1].m_vIBIterRight.resize(1);
    EXPECT_TRUE(model.IsIntegralBridgeAnalysisSelected());
    EXPECT_TRUE(model.IsIntegralBridgeAnalysisStage(2, 1));
    EXPECT_FALSE(model.IsIntegralBridgeAnalysisStage(1, 1));
}

} // namespace
