// Input the analysis cannot stand on is refused by the data check before
// any result is made, through the files a user analyses: kerv_run_model
// exits 1 and names the item, the values in the model's units.
#include "DataFileTestSupport.h"

#include "app/FieldRules.h"
#include "platform/util/CUnit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

const QString kRefusedBase = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");

// Analysis with Eurocode 7 sets, one of them the user's own, "Mine", applying
// its factor on effects of actions: returned for the case to spoil.
VekPartialFactorSet& UseOwnFactorSet(KervData& m)
{
    m.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    VekPartialFactorSet set;
    set.SetName(QStringLiteral("Mine"));
    set.m_nType = Pelix::VekGlobal::FactorSetEurocode7;
    set.m_bUserDefined = true;
    set.m_bEffectsFactorAvailable = true;
    set.m_bEffectsFactorUsed = true;
    set.m_dEffectsFactor = 1.35;
    m.m_factorSets.push_back(set);
    m.RecreateResultSetToPFSetMap();
    return m.m_factorSets.back();
}

// A strip of 50 kPa from stage 1, as a record that a file leaving Ks out reads (Ks -1).
VekSurcharge& AddStripLeavingKs(KervData& m)
{
    VekSurcharge strip;
    strip.m_nStageIn = 1;
    strip.m_dVertLoadIntensity = 50e3;
    strip.m_nIsUniformLoad = 0;
    strip.m_dOffsetLoad = 1.0;
    strip.m_dWidthLoad = 2.0;
    m.m_surcharges.push_back(strip);
    return m.m_surcharges.back();
}

// The minimal cantilever (wall 0 to -7 m, right side dug to -2 m in stage 1)
// with its nodes generated once and then kept as nodes by hand.
class DataCheckRefusals : public ::testing::Test
{
protected:
    void SetUp() override { UseHandNodesOf(kRefusedBase, 0.0); }

    // The model of the file with its nodes generated once and then kept as
    // nodes by hand, its levels at a site datum.
    void UseHandNodesOf(const QString& path, double datum)
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        // The coarse mesh of element ratio 2 alone (a maximum element length
        // longer than the wall), whose nodes the cases name.
        doc.ModelData().m_nodeGenParams.m_dElementRatio = 2.0;
        doc.ModelData().m_nodeGenParams.m_dMaxElementLength = 1000.0;
        ASSERT_TRUE(doc.GenerateNodes());
        generatedNodes = doc.ModelData();
        doc.ModelData().m_nodeGenParams.m_nNodeGeneration = 0;
        handNodes = doc.ModelData();
        // The nodes the cases below name: the toe (EI 0 from there down) is node 5.
        const std::vector<VekKervNode>& nodes = handNodes.m_stages[1].m_vNodes;
        ASSERT_EQ(nodes.size(), 8u);
        const double levels[] = {0.0, -4.0 / 3.0, -8.0 / 3.0, -29.0 / 6.0, -7.0, -29.0 / 3.0};
        for (std::size_t k = 0; k < std::size(levels); ++k)
            ASSERT_NEAR(nodes[k].m_dLevel, datum + levels[k], 1e-4) << "node " << k + 1;
        ASSERT_GT(nodes[3].m_dEIVal, 0.0);
        ASSERT_EQ(nodes[4].m_dEIVal, 0.0);
    }

    // The hand-node model (or the generated one) edited, saved in a unit system, as a data file.
    QString SaveEdited(const std::function<void(KervData&)>& edit, CUnit::System system, const QString& name,
                       bool generated = false)
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.ModelData() = generated ? generatedNodes : handNodes;
        doc.ModelData().Units().SetSystem(system);
        edit(doc.ModelData());
        const QString path = dir.filePath(name);
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }

    QTemporaryDir dir;
    KervData handNodes;
    KervData generatedNodes;
};

TEST_F(DataCheckRefusals, TheRunnerRefusesWhatTheAnalysisCannotStandOn)
{
    struct Case
    {
        const char* what;
        std::function<void(KervData&)> edit;
        const char* metric; // the finding, in metric and in US customary units
        const char* customary;
    };
    const Case cases[] = {
        {"a stage's node level differs from stage 0's", [](KervData& m) { m.m_stages[1].m_vNodes[3].m_dLevel = -5.5; },
         "ERROR : Node 4 of stage 1 is at -5.500 m but at -4.833 m in stage 0",
         "ERROR : Node 4 of stage 1 is at -18.045 ft but at -15.857 ft in stage 0"},
        {"node levels out of order",
         [](KervData& m) {
             for (VekKervStage& stage : m.m_stages)
                 std::swap(stage.m_vNodes[1].m_dLevel, stage.m_vNodes[2].m_dLevel);
         },
         "ERROR : Node levels are not in order from the top of the wall down (Stage 0): node 3 (at -1.333 m) is above "
         "node 2 (at -2.667 m)",
         "ERROR : Node levels are not in order from the top of the wall down (Stage 0): node 3 (at -4.374 ft) is above "
         "node 2 (at -8.749 ft)"},
        {"a dig below the toe",
         [](KervData& m) {
             for (int k = 0; k <= 4; ++k)
                 m.m_stages[1].m_vNodes[k].m_nRightZone = 0;
         },
         "ERROR : Stage 1 digs the right side to -8.333 m, below the wall's toe at node 5 (at -7.000 m)",
         "ERROR : Stage 1 digs the right side to -27.340 ft, below the wall's toe at node 5 (at -22.966 ft)"},
        {"a strut below the toe",
         [](KervData& m) {
             VekKervStrut strut;
             strut.m_nStageIn = 1;
             strut.m_nNodeStrut = 6;
             strut.m_dStiffness = 1e8;
             m.m_struts.push_back(strut);
         },
         "ERROR : Strut 1 at -9.667 m is below the wall's toe at node 5 (at -7.000 m) in stage 1",
         "ERROR : Strut 1 at -31.715 ft is below the wall's toe at node 5 (at -22.966 ft) in stage 1"},
        {"a Mindlin wall down to the mesh's last node, on the rigid base",
         [](KervData& m) {
             for (VekKervStage& stage : m.m_stages) {
                 stage.m_Analysis.m_nAnalysisMethod = 1;
                 for (VekKervNode& node : stage.m_vNodes)
                     node.m_dEIVal = stage.m_vNodes.front().m_dEIVal;
             }
         },
         "ERROR : Stage 1 (Mindlin soil) ends the wall at the mesh's last node, node 8 (at -15.000 m)",
         "ERROR : Stage 1 (Mindlin soil) ends the wall at the mesh's last node, node 8 (at -49.213 ft)"},
        {"EI 0 along the wall",
         [](KervData& m) {
             for (VekKervNode& node : m.m_stages[1].m_vNodes)
                 node.m_dEIVal = 0.0;
         },
         "ERROR : Wall doesn't extend to top node (Stage 1): node 1 (at 0.000 m) has EI 0 kN·m²/m",
         "ERROR : Wall doesn't extend to top node (Stage 1): node 1 (at 0.000 ft) has EI 0 kip·ft²/ft"},
        {"EI 0 at one node of the wall", [](KervData& m) { m.m_stages[1].m_vNodes[2].m_dEIVal = 0.0; },
         "ERROR : Wall is not continuous (Stage 1): node 3 (at -2.667 m) has EI 0 kN·m²/m and node 4 (at -4.833 m) "
         "has EI 100000 kN·m²/m",
         "ERROR : Wall is not continuous (Stage 1): node 3 (at -8.749 ft) has EI 0 kip·ft²/ft and node 4 (at -15.857 "
         "ft) has EI 73756.2 kip·ft²/ft"},
        {"the wall in two elements (nodes 2 and 3 taken out)",
         [](KervData& m) {
             for (VekKervStage& stage : m.m_stages)
                 stage.m_vNodes.erase(stage.m_vNodes.begin() + 1, stage.m_vNodes.begin() + 3);
         },
         "ERROR : The wall is meshed too coarsely to be analysed (Stage 1): 2 elements from node 1 (at 0.000 m) down "
         "to its toe, node 3 (at -7.000 m), cannot follow its bending; it needs at least 3 elements. Add nodes between "
         "the wall top and the toe.",
         "ERROR : The wall is meshed too coarsely to be analysed (Stage 1): 2 elements from node 1 (at 0.000 ft) down "
         "to its toe, node 3 (at -22.966 ft), cannot follow its bending; it needs at least 3 elements. Add nodes "
         "between the wall top and the toe."},
        {"a strip that leaves Ks at the record's -1, which would turn its elastic stress round",
         [](KervData& m) { AddStripLeavingKs(m); },
         "ERROR : Surcharge 1 (a strip): Ks -1 is out of range (0 to 99.9)",
         "ERROR : Surcharge 1 (a strip): Ks -1 is out of range (0 to 99.9)"},
        {"a strip's Ks beyond the Surcharges table's range", [](KervData& m) { AddStripLeavingKs(m).m_dKs = 100.0; },
         "ERROR : Surcharge 1 (a strip): Ks 100 is out of range (0 to 99.9)",
         "ERROR : Surcharge 1 (a strip): Ks 100 is out of range (0 to 99.9)"},
        // Levels less than 1 mm apart are one level: two nodes there are one node typed twice.
        {"typed nodes 0.5 mm apart",
         [](KervData& m) {
             for (VekKervStage& stage : m.m_stages)
                 stage.m_vNodes[2].m_dLevel = stage.m_vNodes[1].m_dLevel - 0.0005;
         },
         "ERROR : Duplicate nodes at same level: in stage 0, node 2 (at -1.3333 m) and node 3 (at -1.3338 m) are less "
         "than 1 mm apart, and levels that close are one level",
         "ERROR : Duplicate nodes at same level: in stage 0, node 2 (at -4.3745 ft) and node 3 (at -4.3761 ft) are "
         "less than 1 mm apart, and levels that close are one level"},
        {"a specified modulus of 0 on one side",
         [](KervData& m) {
             m.m_stages[1].m_Analysis.m_nGenerate = 0;
             m.m_stages[1].m_Analysis.m_dELeft = 4e7;
             m.m_stages[1].m_Analysis.m_dERight = 0.0;
         },
         "ERROR : Zero E value(s) (Stage 1)", "ERROR : Zero E value(s) (Stage 1)"},
        {"an effective-stress material numbered below 0", [](KervData& m) { m.m_materials[0].m_nEffParamRef = -1; },
         "ERROR : Material 1: EffParamRef -1 is out of range (0 for none, or a material from 1 to 1)",
         "ERROR : Material 1: EffParamRef -1 is out of range (0 for none, or a material from 1 to 1)"},
        {"a stability toe flag that is no code", [](KervData& m) { m.m_nodeGenParams.m_nStabilityToeFlag = 2; },
         "ERROR : Node generation data: StabilityToeFlag is 2, which is not one of its codes 0 (the toe as given), 1 "
         "(the stability check's lowest toe)",
         "ERROR : Node generation data: StabilityToeFlag is 2, which is not one of its codes 0 (the toe as given), 1 "
         "(the stability check's lowest toe)"},
        // Named once for both stages it lies under water in, by its column as the Materials table heads it.
        {"a soil without weight under water (its effective stress negative)",
         [](KervData& m) { m.m_materials[0].m_dUnitWeight = 0.0; },
         "ERROR : Material 1: Unit weight [kN/m³] 0 below the water table in stages 0 and 1 (in stage 0: left side, "
         "node 4 (at -4.833 m)): its effective stress would be negative. Enter the soil's unit weight in the "
         "Materials table",
         "ERROR : Material 1: Unit weight [pcf] 0 below the water table in stages 0 and 1 (in stage 0: left side, "
         "node 4 (at -15.857 ft)): its effective stress would be negative. Enter the soil's unit weight in the "
         "Materials table"},
        {"a negative unit weight", [](KervData& m) { m.m_materials[0].m_dUnitWeight = -19000.0; },
         "ERROR : Material 1: Unit weight [kN/m³] -19 is out of range: it must lie between 0 and 999",
         "ERROR : Material 1: Unit weight [pcf] -120.952 is out of range: it must lie between 0 and 6359.5145"},
        // Iteration controls that would keep a stage running for hours, or never let it converge.
        {"iterations without end (both tolerances 0 as well)",
         [](KervData& m) {
             m.m_stages[1].m_Converge.m_nMaxIterations = 2147483647;
             m.m_stages[1].m_Converge.m_dDisplacementTolerance = 0.0;
             m.m_stages[1].m_Converge.m_dPressureTolerance = 0.0;
         },
         "ERROR : Stage 1, convergence control (MaxIterations): Maximum number of iterations 2147483647 is out of range "
         "(1 to 100000)",
         "ERROR : Stage 1, convergence control (MaxIterations): Maximum number of iterations 2147483647 is out of range "
         "(1 to 100000)"},
        {"a displacement tolerance of 0", [](KervData& m) { m.m_stages[1].m_Converge.m_dDisplacementTolerance = 0.0; },
         "ERROR : Stage 1, convergence control (DisplacementTolerance): Tolerance for displacement convergence 0 mm is "
         "out of range (greater than 0 and at most 1000 mm)",
         "ERROR : Stage 1, convergence control (DisplacementTolerance): Tolerance for displacement convergence 0 in is "
         "out of range (greater than 0 and at most 39.37008 in)"},
        {"a negative pressure tolerance in stage 0", [](KervData& m) { m.m_stages[0].m_Converge.m_dPressureTolerance = -100.0; },
         "ERROR : Stage 0, convergence control (PressureTolerance): Tolerance for pressure convergence -0.1 kPa is out "
         "of range (greater than 0 and at most 1000 kPa)",
         "ERROR : Stage 0, convergence control (PressureTolerance): Tolerance for pressure convergence -0.00208854342332 ksf "
         "is out of range (greater than 0 and at most 20.885435 ksf)"},
        {"a damping whose corrections overshoot past any number", [](KervData& m) { m.m_stages[1].m_Converge.m_dDamping = 1e12; },
         "ERROR : Stage 1, convergence control (Damping): Damping coefficient 1e+12 is out of range (greater than 0 and "
         "at most 2)",
         "ERROR : Stage 1, convergence control (Damping): Damping coefficient 1e+12 is out of range (greater than 0 and "
         "at most 2)"},
        // Each d'/H' iteration analyses the integral-bridge stage again.
        {"an integral-bridge analysis of 2147483647 d'/H' iterations",
         [](KervData& m) {
             m.m_stages.back().m_Analysis.SetIntegralBridgeCalcs(true);
             m.m_integralBridgeData.m_nMaxIter = 2147483647;
         },
         "ERROR : Integral bridge data (MaxIter): Maximum number of d'/H' iterations 2147483647 is out of range (1 to "
         "100000)",
         "ERROR : Integral bridge data (MaxIter): Maximum number of d'/H' iterations 2147483647 is out of range (1 to "
         "100000)"},
        {"an integral-bridge analysis of no d'/H' iteration",
         [](KervData& m) {
             m.m_stages.back().m_Analysis.SetIntegralBridgeCalcs(true);
             m.m_integralBridgeData.m_nMaxIter = 0;
         },
         "ERROR : Integral bridge data (MaxIter): Maximum number of d'/H' iterations 0 is out of range (1 to 100000)",
         "ERROR : Integral bridge data (MaxIter): Maximum number of d'/H' iterations 0 is out of range (1 to 100000)"},
        // Stage 0's water sets the soil's starting stresses as every later stage's does.
        {"stage 0 water rising from -8 m to -3 m",
         [](KervData& m) { m.m_stages[0].m_LeftWater.m_vPoints = {{0.0, -8.0, 50000.0}, {0.0, -3.0, 0.0}}; },
         "ERROR: Left piezometric data levels are not entered in descending order-(Stage 0)",
         "ERROR: Left piezometric data levels are not entered in descending order-(Stage 0)"},
        {"stage 0 without soil on the right",
         [](KervData& m) {
             for (VekKervNode& node : m.m_stages[0].m_vNodes)
                 node.m_nRightZone = 0;
         },
         "ERROR : No soil zones defined on right side of wall in stage 0: every node's RightZone is 0",
         "ERROR : No soil zones defined on right side of wall in stage 0: every node's RightZone is 0"},
        // A removal stage that does not follow the installation stage: the item would act in no stage, or never go.
        {"a wall load installed and removed in stage 0",
         [](KervData& m) {
             VekKervWallLoad load;
             load.m_nStageIn = 0;
             load.m_nStageOut = 0;
             load.m_nLoadDistribution = VekKervWallLoad::PointLoad;
             load.m_dLoad = 50e3;
             m.m_wallLoads.push_back(load);
         },
         "ERROR : Wall load 1 is removed in stage 0 (StageOut), which does not follow its installation stage 0 (StageIn)",
         "ERROR : Wall load 1 is removed in stage 0 (StageOut), which does not follow its installation stage 0 (StageIn)"},
        {"a strut removed in stage -2",
         [](KervData& m) {
             VekKervStrut strut;
             strut.m_nStageIn = 1;
             strut.m_nStageOut = -2;
             strut.m_nNodeStrut = 1;
             strut.m_dStiffness = 1e8;
             m.m_struts.push_back(strut);
         },
         "ERROR : Strut 1 is removed in stage -2 (StageOut), which does not follow its installation stage 1 (StageIn)",
         "ERROR : Strut 1 is removed in stage -2 (StageOut), which does not follow its installation stage 1 (StageIn)"},
        {"a surcharge applied and removed in stage 1",
         [](KervData& m) {
             VekSurcharge load;
             load.m_nStageIn = 1;
             load.m_nStageOut = 1;
             load.m_dVertLoadIntensity = 10e3;
             load.m_nIsUniformLoad = 1;
             m.m_surcharges.push_back(load);
         },
         "ERROR : Surcharge 1 is removed in stage 1 (StageOut), which does not follow its installation stage 1 (StageIn)",
         "ERROR : Surcharge 1 is removed in stage 1 (StageOut), which does not follow its installation stage 1 (StageIn)"},
        // A factor set the analysis runs: a factor it divides by, or the factor on every moment, of nothing.
        {"a set's factor on effects of actions of 0",
         [](KervData& m) { UseOwnFactorSet(m).m_dEffectsFactor = 0.0; },
         "ERROR : Partial factor set Mine: Factor on effects of actions 0 is out of range (0.01 to 100)",
         "ERROR : Partial factor set Mine: Factor on effects of actions 0 is out of range (0.01 to 100)"},
        {"a set's factor on effects of actions of -1",
         [](KervData& m) { UseOwnFactorSet(m).m_dEffectsFactor = -1.0; },
         "ERROR : Partial factor set Mine: Factor on effects of actions -1 is out of range (0.01 to 100)",
         "ERROR : Partial factor set Mine: Factor on effects of actions -1 is out of range (0.01 to 100)"},
        {"a set dividing tan phi' by a denormal",
         [](KervData& m) { UseOwnFactorSet(m).SetFactor(Pelix::VekGlobal::FactorTanPhi, 5e-324); },
         "ERROR : Partial factor set Mine: Soil: tan phi' (divides) 4.94065645841e-324 is out of range (0.01 to 100)",
         "ERROR : Partial factor set Mine: Soil: tan phi' (divides) 4.94065645841e-324 is out of range (0.01 to 100)"},
        {"a set multiplying a favourable action by -1",
         [](KervData& m) { UseOwnFactorSet(m).SetFactor(Pelix::VekGlobal::FactorType(36), -1.0); },
         "ERROR : Partial factor set Mine: Variable action: favourable (multiplies) -1 is out of range (0 to 100)",
         "ERROR : Partial factor set Mine: Variable action: favourable (multiplies) -1 is out of range (0 to 100)"},
        // 0 leaves out only a load: a soil property or an earth pressure coefficient factored by 0 is no soil.
        {"a set multiplying K0 by 0",
         [](KervData& m) { UseOwnFactorSet(m).SetFactor(Pelix::VekGlobal::FactorK0, 0.0); },
         "ERROR : Partial factor set Mine: K: at rest (K0) (multiplies) 0 is out of range (0.01 to 100)",
         "ERROR : Partial factor set Mine: K: at rest (K0) (multiplies) 0 is out of range (0.01 to 100)"},
        {"a set multiplying Direct Kp by a denormal",
         [](KervData& m) { UseOwnFactorSet(m).SetFactor(Pelix::VekGlobal::FactorDirectKpLeft, 5e-324); },
         "ERROR : Partial factor set Mine: Direct Kp: left (multiplies) 4.94065645841e-324 is out of range (0.01 to 100)",
         "ERROR : Partial factor set Mine: Direct Kp: left (multiplies) 4.94065645841e-324 is out of range (0.01 to 100)"},
        // More nodes than node generation may make keep the analysis running for hours.
        {"1001 nodes by hand",
         [](KervData& m) {
             for (VekKervStage& stage : m.m_stages)
                 while (stage.m_vNodes.size() < 1001) {
                     VekKervNode below = stage.m_vNodes.back();
                     below.m_dLevel -= 0.01;
                     stage.m_vNodes.push_back(below);
                 }
         },
         "ERROR : Stages 0 and 1 each have 1001 nodes entered by hand: a stage takes at most 1000 nodes, the limit of "
         "node generation (MaxNodes 0 to 1000)",
         "ERROR : Stages 0 and 1 each have 1001 nodes entered by hand: a stage takes at most 1000 nodes, the limit of "
         "node generation (MaxNodes 0 to 1000)"},
        // Stage 0 is the ground before the wall: a load on the wall there loads nothing that stands.
        {"a wall load installed in stage 0",
         [](KervData& m) {
             VekKervWallLoad load;
             load.m_nStageIn = 0;
             load.m_nNode = 1;
             load.m_nLoadDistribution = VekKervWallLoad::PointLoad;
             load.m_dLoad = 50e3;
             m.m_wallLoads.push_back(load);
         },
         "ERROR : Wall load 1 is installed in stage 0 (StageIn 0): stage 0 is the ground before the wall is built, "
         "with no wall to load; a wall load is installed in stage 1 to 1, or never (-1)",
         "ERROR : Wall load 1 is installed in stage 0 (StageIn 0): stage 0 is the ground before the wall is built, "
         "with no wall to load; a wall load is installed in stage 1 to 1, or never (-1)"},
        // Stage 0 is the ground at rest the analysis starts from: a surcharge there is never in equilibrium.
        {"a surcharge applied in stage 0",
         [](KervData& m) {
             VekSurcharge surcharge;
             surcharge.m_nStageIn = 0;
             surcharge.m_dVertLoadIntensity = 10e3;
             m.m_surcharges.push_back(surcharge);
         },
         "ERROR : Surcharge 1 is applied in stage 0 (StageIn 0): stage 0 is the ground at rest before the wall is "
         "built, which no surcharge loads; a surcharge is applied in stage 1 to 1, or never (-1)",
         "ERROR : Surcharge 1 is applied in stage 0 (StageIn 0): stage 0 is the ground at rest before the wall is "
         "built, which no surcharge loads; a surcharge is applied in stage 1 to 1, or never (-1)"},
        {"water of negative weight", [](KervData& m) { m.m_stages[0].m_LeftWater.m_dUnitWeight = -10000.0; },
         "ERROR : Water data, left side of stage 0: the unit weight of water (UnitWeight) -10 kN/m³ is out of range: "
         "it must be 0 or more",
         "ERROR : Water data, left side of stage 0: the unit weight of water (UnitWeight) -63.6588 pcf is out of range: "
         "it must be 0 or more"},
        {"a strength retention of -50 %", [](KervData& m) { m.m_stages[1].m_Analysis.m_dStrengthRetentionLeft = -50.0; },
         "ERROR : Stage 1, analysis data (StrengthRetentionLeft): Strength retention (%) -50 is out of range (0 to 100)",
         "ERROR : Stage 1, analysis data (StrengthRetentionLeft): Strength retention (%) -50 is out of range (0 to 100)"},
        {"a strength retention of 150 %", [](KervData& m) { m.m_stages[1].m_Analysis.m_dStrengthRetentionRight = 150.0; },
         "ERROR : Stage 1, analysis data (StrengthRetentionRight): Strength retention (%) 150 is out of range (0 to 100)",
         "ERROR : Stage 1, analysis data (StrengthRetentionRight): Strength retention (%) 150 is out of range (0 to 100)"},
        {"a softening depth of -1 m", [](KervData& m) { m.m_stages[1].m_Analysis.m_dSofteningDepthRight = -1.0; },
         "ERROR : Stage 1, analysis data (SofteningDepthRight): Softening depth -1 m is out of range (at least 0 m)",
         "ERROR : Stage 1, analysis data (SofteningDepthRight): Softening depth -3.28083989501 ft is out of range (at "
         "least 0 ft)"},
        {"a wall relaxation of -1 %", [](KervData& m) { m.m_stages[1].m_Analysis.m_dWallRelaxation = -1.0; },
         "ERROR : Stage 1, analysis data (WallRelaxation): Wall relaxation (%) -1 is out of range (0 to 100)",
         "ERROR : Stage 1, analysis data (WallRelaxation): Wall relaxation (%) -1 is out of range (0 to 100)"},
        {"a wall relaxation of -1e-6 %", [](KervData& m) { m.m_stages[1].m_Analysis.m_dWallRelaxation = -1e-6; },
         "ERROR : Stage 1, analysis data (WallRelaxation): Wall relaxation (%) -1e-06 is out of range (0 to 100)",
         "ERROR : Stage 1, analysis data (WallRelaxation): Wall relaxation (%) -1e-06 is out of range (0 to 100)"},
        {"a largest displacement increment of -1 m", [](KervData& m) { m.m_stages[1].m_Converge.m_dMaxIncDisplacement = -1.0; },
         "ERROR : Stage 1, convergence control (MaxIncDisplacement): Maximum incremental displacement -1 m is out of "
         "range (greater than 0 and at most 10 m)",
         "ERROR : Stage 1, convergence control (MaxIncDisplacement): Maximum incremental displacement -3.28083989501 ft "
         "is out of range (greater than 0 and at most 32.8084 ft)"},
        // Names from a file are one line, as on entry (the report and the runner print each within a line).
        {"a stage name with a line break", [](KervData& m) { m.m_stages[1].SetName(QStringLiteral("Dig\nnow")); },
         "ERROR : Stage 1: \"Dig\\nnow\" has a line break: a name is one line",
         "ERROR : Stage 1: \"Dig\\nnow\" has a line break: a name is one line"},
        {"a material name with a line break", [](KervData& m) { m.m_materials[0].SetName(QStringLiteral("Gra\r\nvel")); },
         "ERROR : Material 1: \"Gra\\r\\nvel\" has a line break: a name is one line",
         "ERROR : Material 1: \"Gra\\r\\nvel\" has a line break: a name is one line"},
    };
    // Unedited, the model analyses: each refusal below is its edit's.
    const ModelRun clean = RunModel({SaveEdited([](KervData&) {}, CUnit::System::Metric, QStringLiteral("clean.kvd"))});
    EXPECT_EQ(clean.exitCode, 0) << qPrintable(clean.output);
    const ModelRun ownSet =
        RunModel({SaveEdited([](KervData& m) { UseOwnFactorSet(m); }, CUnit::System::Metric, QStringLiteral("own.kvd"))});
    EXPECT_EQ(ownSet.exitCode, 0) << qPrintable(ownSet.output);
    EXPECT_TRUE(ownSet.output.contains(QLatin1String("Factor set Mine"))) << qPrintable(ownSet.output);
    // The d'/H' iterations are read by an integral-bridge analysis alone.
    const ModelRun noBridge = RunModel({SaveEdited([](KervData& m) { m.m_integralBridgeData.m_nMaxIter = 2147483647; },
                                                   CUnit::System::Metric, QStringLiteral("nobridge.kvd"))});
    EXPECT_EQ(noBridge.exitCode, 0) << qPrintable(noBridge.output);
    const QString results = dir.filePath(QStringLiteral("results.json"));
    for (const Case& c : cases)
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            const bool metric = system == CUnit::System::Metric;
            SCOPED_TRACE(std::string(c.what) + (metric ? ", metric" : ", US customary"));
            const QString path = SaveEdited(c.edit, system, QStringLiteral("refused.kvd"));
            const ModelRun run = RunModel({path, results});
            EXPECT_FALSE(QFile::exists(results)) << "no results written";
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.output.count(QString::fromUtf8(metric ? c.metric : c.customary)), 1) << qPrintable(run.output);
            EXPECT_TRUE(run.output.contains(QLatin1String("Must correct errors before proceeding")));
            EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << "nothing analysed";
        }
}

namespace {

// A surcharge of 10 kPa from stage in to stage out, on the right.
VekSurcharge& AddSurcharge(KervData& m, int in, int out)
{
    VekSurcharge surcharge;
    surcharge.m_nStageIn = in;
    surcharge.m_nStageOut = out;
    surcharge.m_nLoadSide = 1;
    surcharge.m_dVertLoadIntensity = 10e3;
    m.m_surcharges.push_back(surcharge);
    return m.m_surcharges.back();
}

} // namespace

// A field a table ranges is ranged alike when a file brings it, by the rule
// the table uses: taken at the ends of its range, refused just beyond, in SI
// and in US units. The refusal names the item, the field and the range.
TEST_F(DataCheckRefusals, EveryFieldATableRangesIsRangedFromAFile)
{
    const auto ownFactor = [](double factor) {
        return [factor](KervData& m) {
            VekSurcharge& s = AddSurcharge(m, 1, -1);
            s.m_nLoadFactoring = 2;
            s.m_dLoadFactor = factor;
        };
    };
    const auto pointLoadAt = [](int node) {
        return [node](KervData& m) {
            VekKervWallLoad load;
            load.m_nStageIn = 1;
            load.m_nNode = node;
            load.m_nLoadDistribution = VekKervWallLoad::PointLoad;
            load.m_dLoad = 10e3;
            m.m_wallLoads.push_back(load);
        };
    };
    const auto maxNodes = [](int limit) { return [limit](KervData& m) { m.m_nodeGenParams.m_nMaxNodes = limit; }; };
    const auto stages = [](int in, int out) { return [in, out](KervData& m) { AddSurcharge(m, in, out); }; };
    const struct
    {
        const char* what;
        std::function<void(KervData&)> edit;
        const char* refusal; // nullptr: taken
    } cases[] = {
        {"own load factor 0.01", ownFactor(0.01), nullptr},
        {"own load factor 100", ownFactor(100.0), nullptr},
        {"own load factor 100.5", ownFactor(100.5),
         "ERROR : Surcharge 1 (its own load factor, LoadFactor): Factor 100.5 is out of range (0.01 to 100)"},
        {"own load factor 0", ownFactor(0.0),
         "ERROR : Surcharge 1 (its own load factor, LoadFactor): Factor 0 is out of range (0.01 to 100)"},
        {"own load factor -1", ownFactor(-1.0),
         "ERROR : Surcharge 1 (its own load factor, LoadFactor): Factor -1 is out of range (0.01 to 100)"},
        {"own load factor 1e308", ownFactor(1e308),
         "ERROR : Surcharge 1 (its own load factor, LoadFactor): Factor 1e+308 is out of range (0.01 to 100)"},
        {"a point load at node 1", pointLoadAt(1), nullptr},
        {"a point load at node 5, the toe", pointLoadAt(5), nullptr},
        // Below the toe there is no wall to load.
        {"a point load at node 8, the last", pointLoadAt(8),
         "ERROR : Wall load 1 (stages 1 to -1) is a point load at a node (Node): Node 8 (at -"},
        {"a point load at node 0, at its level", pointLoadAt(0), nullptr},
        {"a point load at node -1", pointLoadAt(-1),
         "ERROR : Wall load 1 (stages 1 to -1) is a point load at a node (Node): Node -1 is out of range (1 to 8, the "
         "nodes of the wall, or 0: at its level)"},
        {"a point load at node 9", pointLoadAt(9),
         "ERROR : Wall load 1 (stages 1 to -1) is a point load at a node (Node): Node 9 is out of range (1 to 8, the "
         "nodes of the wall, or 0: at its level)"},
        {"MaxNodes 0 with nodes by hand", maxNodes(0), nullptr},
        {"MaxNodes 1000 with nodes by hand", maxNodes(1000), nullptr},
        {"MaxNodes 1001 with nodes by hand", maxNodes(1001),
         "ERROR : Node generation data (MaxNodes): Maximum number of nodes to generate 1001 is out of range (0 to 1000)"},
        {"MaxNodes 30000 with nodes by hand", maxNodes(30000),
         "ERROR : Node generation data (MaxNodes): Maximum number of nodes to generate 30000 is out of range (0 to 1000)"},
        {"MaxNodes -1 with nodes by hand", maxNodes(-1),
         "ERROR : Node generation data (MaxNodes): Maximum number of nodes to generate -1 is out of range (0 to 1000)"},
        {"a surcharge in stage 1, removed never", stages(1, -1), nullptr},
        {"a surcharge never applied nor removed", stages(-1, -1), nullptr},
    };
    for (const auto& c : cases)
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            SCOPED_TRACE(std::string(c.what) + (system == CUnit::System::Metric ? ", metric" : ", US customary"));
            SilentDocUIServices ui;
            CKervDoc doc(&ui);
            ASSERT_TRUE(doc.OnOpenDocument(SaveEdited(c.edit, system, QStringLiteral("ranged.json"))));
            int status = 0;
            QString report;
            doc.CheckData(status, report);
            EXPECT_EQ(status == 1, c.refusal != nullptr) << qPrintable(report);
            EXPECT_EQ(report.count(QString::fromUtf8(c.refusal ? c.refusal : "ERROR")), c.refusal ? 1 : 0)
                << qPrintable(report);
        }
}

// A point load placed by its level (node 0 by hand, or any with generated
// nodes) acts at the node nearest it, which must be one of the wall's: its
// level lies from the wall's top down to its toe, in each stage it acts in.
// At a site datum of +100 m (wall 100 m to its toe at 93 m, nodes to the rigid
// boundary at 85 m) a level above the top, below the toe, or the 0 m an
// automation call leaves is refused by the runner's data check, naming the
// load, its level and the wall in the model's units; the top and the toe
// themselves are taken, to the levels' tolerance (1 mm off is at them: a
// generated mesh then puts the load on the top or toe node).
TEST_F(DataCheckRefusals, APointLoadPlacedByItsLevelStandsOnTheWall)
{
    const QString shifted = dir.filePath(QStringLiteral("datum.json"));
    WriteJson(shifted, Shifted(ReadJson(kRefusedBase), 100.0));
    UseHandNodesOf(shifted, 100.0);
    const auto pointLoadAt = [](double level) {
        return [level](KervData& m) {
            VekKervWallLoad load;
            load.m_nStageIn = 1;
            load.m_nNode = 0;
            load.m_dTopLevel = level;
            load.m_nLoadDistribution = VekKervWallLoad::PointLoad;
            load.m_dLoad = 10e3;
            m.m_wallLoads.push_back(load);
        };
    };
    const char* const offWall = " is not on the wall, which stands from %1 down to its toe at %2 in stage 1: a point "
                                "load placed by its level acts on the wall, from its top to its toe";
    const struct
    {
        double level;
        const char* metric;    // nullptr: taken
        const char* customary;
    } cases[] = {
        {150.0, "150.000 m", "492.126 ft"},
        {105.0, "105.000 m", "344.488 ft"},
        {90.0, "90.000 m", "295.276 ft"},
        {0.0, "0.000 m", "0.000 ft"},
        // Less than 1 mm from the top or the toe is at it; 1 mm from it is off the wall.
        {100.001, "100.001 m", "328.087 ft"},
        {92.999, "92.999 m", "305.115 ft"},
        {100.0, nullptr, nullptr},
        {100.0005, nullptr, nullptr},
        {100.0009, nullptr, nullptr},
        {93.0, nullptr, nullptr},
        {92.9995, nullptr, nullptr},
        {92.9991, nullptr, nullptr},
    };
    const QString results = dir.filePath(QStringLiteral("results.json"));
    for (const bool generated : {false, true})
        for (const auto& c : cases)
            for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
                const bool metric = system == CUnit::System::Metric;
                SCOPED_TRACE(std::to_string(c.level) + (generated ? " m, generated nodes" : " m, node 0") +
                             (metric ? ", metric" : ", US customary"));
                const ModelRun run =
                    RunModel({SaveEdited(pointLoadAt(c.level), system, QStringLiteral("placed.json"), generated), results});
                if (!c.metric) {
                    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
                    QFile::remove(results);
                    continue;
                }
                const QString refusal =
                    QStringLiteral("ERROR : Wall load 1 (stages 1 to -1) is a point load at its level (TopLevel): Level "
                                   "Top %1")
                        .arg(QLatin1String(metric ? c.metric : c.customary)) +
                    QString::fromLatin1(offWall).arg(metric ? "100.000 m" : "328.084 ft", metric ? "93.000 m" : "305.118 ft");
                EXPECT_EQ(run.exitCode, 1);
                EXPECT_EQ(run.output.count(refusal), 1) << qPrintable(run.output);
                EXPECT_FALSE(run.output.contains(QLatin1String("Wall doesn't extend"))) << qPrintable(run.output);
                EXPECT_TRUE(run.output.contains(QLatin1String("Must correct errors before proceeding")));
                EXPECT_FALSE(QFile::exists(results)) << "no results written";
            }
}

// A soil lighter than the water it lies under (5 kN/m³ under water of 10 kN/m³) is no error: a thin light
// layer under heavy ones stands. The check warns of it, naming the material and both weights in the model's
// units, and the stage where its effective stress turns negative names the node's level and the material.
// By hand, left side of stage 0, water table at -3 m: sigma'v = 5 z - 10 (z - 3) kPa, 5.8 kPa at node 4
// (-4.833 m), -5 kPa at node 5 (-7 m).
TEST_F(DataCheckRefusals, SoilLighterThanWaterIsWarnedOfAndItsFailureNamesWhere)
{
    const auto light = [](KervData& m) {
        m.m_materials[0].SetName(QStringLiteral("Light fill"));
        m.m_materials[0].m_dUnitWeight = 5000.0;
    };
    struct Expected
    {
        CUnit::System system;
        const char* warning;
        const char* failure;
    };
    const Expected cases[] = {
        {CUnit::System::Metric,
         "WARNING : Material 1 (Light fill) has a unit weight of 5 kN/m³, less than the unit weight of water (10 "
         "kN/m³), and lies below the water table (stage 0, left side, node 4 (at -4.833 m))",
         "Negative effective stress on the LEFT side, node 5 at -7.000 m in Material 1 (Light fill)"},
        {CUnit::System::USCustomary,
         "WARNING : Material 1 (Light fill) has a unit weight of 31.8294 pcf, less than the unit weight of water "
         "(63.6588 pcf), and lies below the water table (stage 0, left side, node 4 (at -15.857 ft))",
         "Negative effective stress on the LEFT side, node 5 at -22.966 ft in Material 1 (Light fill)"},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(c.system == CUnit::System::Metric ? "metric" : "US customary");
        const ModelRun run = RunModel({SaveEdited(light, c.system, QStringLiteral("light.kvd"))});
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.warning))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Must correct errors"))) << "a warning, not an error";
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.failure))) << qPrintable(run.output);
        EXPECT_EQ(run.exitCode, 1);
    }
    const ModelRun heavy = RunModel({SaveEdited([](KervData&) {}, CUnit::System::Metric, QStringLiteral("heavy.kvd"))});
    EXPECT_FALSE(heavy.output.contains(QLatin1String("unit weight of water"))) << qPrintable(heavy.output);
}

} // namespace

namespace {

void NameTheMaterial(KervData& m) { m.m_materials[0].SetName(QStringLiteral("Sand")); }

} // namespace

// A material value a file brings is ranged as the Materials table ranges it:
// outside the limits the table refuses, the analysis is refused; outside the
// usual range it asks about, the check warns and the analysis runs. Either
// way the file opens with the value as written. The findings name the
// material and the column as the table shows them, in the model's units.
TEST_F(DataCheckRefusals, MaterialValuesAreRangedAsTheMaterialsTableRangesThem)
{
    struct Case
    {
        const char* what;
        std::function<void(VekKervMaterial&)> edit;
        double VekKervMaterial::*field;
        const char* metric; // the finding in metric and US customary units; nullptr: none
        const char* customary;
        bool refused;
    };
    const Case cases[] = {
        {"K0 of 19", [](VekKervMaterial& m) { m.m_dKref = 19.0; }, &VekKervMaterial::m_dKref,
         "ERROR : Material 1 (Sand): K0 19 is out of range: it must be greater than 0 and at most 9.99",
         "ERROR : Material 1 (Sand): K0 19 is out of range: it must be greater than 0 and at most 9.99", true},
        {"delta/phi of 5", [](VekKervMaterial& m) { m.m_dWallSoilfric_Ratio = 5.0; },
         &VekKervMaterial::m_dWallSoilfric_Ratio,
         "ERROR : Material 1 (Sand): Delta / phi ratio 5 is out of range: it must lie between -1 and 1",
         "ERROR : Material 1 (Sand): Delta / phi ratio 5 is out of range: it must lie between -1 and 1", true},
        // 1 ksf = 47880.26 Pa: 50 Pa = 0.00104427 ksf, 100 Pa = 0.00208854342 ksf, 99.9 GPa = 2086454.88 ksf
        // (rounded outwards to the figures that hold them).
        {"E0 of 50 Pa", [](VekKervMaterial& m) { m.m_dEref = 50.0; }, &VekKervMaterial::m_dEref,
         "ERROR : Material 1 (Sand): E0 [kPa] 0.05 is out of range: it must lie between 0.1 and 99900000",
         "ERROR : Material 1 (Sand): E0 [ksf] 0.00104427 is out of range: it must lie between 0.0020885434 and 2086454.9",
         true},
        // Just past a limit, a value is written with the figures that keep it
        // from reading as the limit (six would write 9.99e+07 and 999; 1 ksf =
        // 47880.26 Pa, 1 pcf = 157.0875 N/m³: six figures pass those limits).
        {"E0 just above 99.9 GPa", [](VekKervMaterial& m) { m.m_dEref = 99900010000.0; }, &VekKervMaterial::m_dEref,
         "ERROR : Material 1 (Sand): E0 [kPa] 9.990001e+07 is out of range: it must lie between 0.1 and 99900000",
         "ERROR : Material 1 (Sand): E0 [ksf] 2.08646e+06 is out of range: it must lie between 0.0020885434 and 2086454.9",
         true},
        {"unit weight just above 999 kN/m³", [](VekKervMaterial& m) { m.m_dUnitWeight = 999000.5; },
         &VekKervMaterial::m_dUnitWeight,
         "ERROR : Material 1 (Sand): Unit weight [kN/m³] 999.0005 is out of range: it must lie between 0 and 999",
         "ERROR : Material 1 (Sand): Unit weight [pcf] 6359.52 is out of range: it must lie between 0 and 6359.5145", true},
        {"delta/phi just below -1", [](VekKervMaterial& m) { m.m_dWallSoilfric_Ratio = -1.000002; },
         &VekKervMaterial::m_dWallSoilfric_Ratio,
         "ERROR : Material 1 (Sand): Delta / phi ratio -1.000002 is out of range: it must lie between -1 and 1",
         "ERROR : Material 1 (Sand): Delta / phi ratio -1.000002 is out of range: it must lie between -1 and 1", true},
        // 1 pcf = 157.0875 N/m³: 25 kN/m³ = 159.147 pcf; 12 and 24 kN/m³ = 76.39 and 152.78 pcf.
        {"unit weight of 25 kN/m³", [](VekKervMaterial& m) { m.m_dUnitWeight = 25000.0; },
         &VekKervMaterial::m_dUnitWeight,
         "WARNING : Material 1 (Sand): Unit weight [kN/m³] 25 lies outside the usual range 12 to 24",
         "WARNING : Material 1 (Sand): Unit weight [pcf] 159.147 lies outside the usual range 76.4 to 153", false},
        {"Cw/c of 0.6 as the table keeps it", [](VekKervMaterial& m) { m.m_dCw_C_Ratio = 0.6f; },
         &VekKervMaterial::m_dCw_C_Ratio, "WARNING : Material 1 (Sand): Cw / c ratio 0.6 lies outside the usual range 0 to 0.5",
         "WARNING : Material 1 (Sand): Cw / c ratio 0.6 lies outside the usual range 0 to 0.5", false},
        // Phi 50 and delta/phi 1 are both accepted; Kpc = 2 sqrt(Kp) follows from them and is only warned of.
        {"Kpc calculated from phi 50 and delta/phi 1",
         [](VekKervMaterial& m) {
             m.m_dPhi = 50.0;
             m.m_dWallSoilfric_Ratio = 1.0;
         },
         &VekKervMaterial::m_dWallSoilfric_Ratio, "WARNING : Material 1 (Sand): Kpc ", "WARNING : Material 1 (Sand): Kpc ",
         false},
        {"delta/phi of 1, at its limit", [](VekKervMaterial& m) { m.m_dWallSoilfric_Ratio = 1.0; },
         &VekKervMaterial::m_dWallSoilfric_Ratio, nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            const bool metric = system == CUnit::System::Metric;
            SCOPED_TRACE(std::string(c.what) + (metric ? ", metric" : ", US customary"));
            const QString path = SaveEdited(
                [&](KervData& m) {
                    NameTheMaterial(m);
                    c.edit(m.m_materials[0]);
                },
                system, QStringLiteral("material.json"));
            VekKervMaterial edited;
            c.edit(edited);

            SilentDocUIServices ui;
            CKervDoc doc(&ui);
            ASSERT_TRUE(doc.OnOpenDocument(path)) << "the file opens";
            EXPECT_EQ(doc.ModelData().m_materials[0].*c.field, edited.*c.field) << "the value is kept as written";
            int status = 99;
            QString report;
            doc.CheckData(status, report);
            // The hand-made mesh of this model is warned of in every case.
            EXPECT_EQ(status, c.refused ? CheckDataErrors : CheckDataWarnings) << qPrintable(report);

            const ModelRun run = RunModel({path});
            const char* finding = metric ? c.metric : c.customary;
            if (finding)
                EXPECT_TRUE(run.output.contains(QString::fromUtf8(finding))) << qPrintable(run.output);
            else
                EXPECT_FALSE(run.output.contains(QLatin1String("Material 1 (Sand)"))) << qPrintable(run.output);
            EXPECT_EQ(run.exitCode, c.refused ? 1 : 0) << qPrintable(run.output);
            EXPECT_EQ(run.output.contains(QLatin1String("Must correct errors before proceeding")), c.refused);
            EXPECT_EQ(run.output.contains(QLatin1String("Factor set")), !c.refused) << "analysed unless refused";
        }
}

namespace {

// Where a value of a field is placed in the model (stored units), with what
// the check needs to read it there.
struct Placement
{
    std::function<void(KervData&, double)> place;
    bool integral = false;         // a whole number
    bool generatedNodes = false;   // on the model whose nodes are generated
    // The words the refusal names the field with, when not its rule's name or column.
    const char* words = nullptr;
    // Only the values the rule takes are tried: a file may hold others (see the rule's place).
    bool takenOnly = false;
};

VekKervMaterial& Soil(KervData& m) { return m.m_materials.at(0); }

// The last stage seismic, and every material's seismic data set up, for the seismic values.
VekKervSeisMat& Seismic(KervData& m)
{
    m.m_stages.back().m_Seismic.SetDoSeismic(true);
    for (VekKervMaterial& material : m.m_materials)
        material.InitialiseSeismic();
    return Soil(m).m_Seismic;
}

VekKervStrut& AddStrut(KervData& m)
{
    VekKervStrut strut;
    strut.m_nStageIn = 1;
    strut.m_nNodeStrut = 1;
    strut.m_dStiffness = 1e8;
    m.m_struts.push_back(strut);
    return m.m_struts.back();
}

VekSurcharge& AddStrip(KervData& m)
{
    VekSurcharge& s = AddSurcharge(m, 1, -1);
    s.m_nIsUniformLoad = 0;
    s.m_dOffsetLoad = 1.0;
    s.m_dWidthLoad = 1.0;
    s.m_dKs = 1.0;
    return s;
}

VekKervWallLoad& AddUniformWallLoad(KervData& m)
{
    VekKervWallLoad load;
    load.m_nStageIn = 1;
    load.m_nLoadDistribution = VekKervWallLoad::UniformPressure;
    load.m_dTopLevel = -1.0;
    load.m_dBaseLevel = -2.0;
    load.m_dTopPressure = 1e3;
    m.m_wallLoads.push_back(load);
    return m.m_wallLoads.back();
}

Pelix::Data::VekKervIntegralBridgeData& Bridge(KervData& m)
{
    m.m_stages.back().m_Analysis.m_cIntegralBridgeCalcs = 1;
    return m.m_integralBridgeData;
}

// A factor of the kind that multiplies a load, in a factor set the analysis runs.
void SetMultiplyingLoadFactor(KervData& m, double factor)
{
    VekPartialFactorSet& set = UseOwnFactorSet(m);
    for (int id = 0; id < Pelix::VekGlobal::NumFactorTypes; ++id) {
        const auto type = static_cast<Pelix::VekGlobal::FactorType>(id);
        if (Pelix::VekGlobal::FactorParam::Category(type) == Pelix::VekGlobal::FactorCategory::Load && !set.Divides(type)) {
            set.SetFactor(type, factor);
            return;
        }
    }
    ADD_FAILURE() << "no factor multiplies a load";
}

// Each rule's field, placed where a form or table of the window puts it.
std::map<const FieldRule*, Placement> Placements()
{
    namespace R = FieldRules;
    using M = KervData&;
    std::map<const FieldRule*, Placement> p;
    const auto userCoefficient = [](double VekKervMaterial::*field) {
        return Placement{[field](M m, double v) {
            Soil(m).m_nIEpc = 2;
            Soil(m).*field = v;
        }};
    };
    p[&R::MaterialE] = {[](M m, double v) { Soil(m).m_dEref = v; }};
    p[&R::MaterialUnitWeight] = {[](M m, double v) { Soil(m).m_dUnitWeight = v; }};
    p[&R::MaterialK0] = {[](M m, double v) { Soil(m).m_dKref = v; }};
    p[&R::MaterialPhi] = {[](M m, double v) { Soil(m).m_dPhi = v; }};
    p[&R::MaterialDeltaPhi] = {[](M m, double v) { Soil(m).m_dWallSoilfric_Ratio = v; }};
    p[&R::MaterialBeta] = {[](M m, double v) { Soil(m).m_dBeta = v; }};
    p[&R::MaterialCwC] = {[](M m, double v) { Soil(m).m_dCw_C_Ratio = v; }};
    p[&R::MaterialKa] = userCoefficient(&VekKervMaterial::m_dKa);
    p[&R::MaterialKp] = userCoefficient(&VekKervMaterial::m_dKp);
    p[&R::MaterialKac] = userCoefficient(&VekKervMaterial::m_dKac);
    p[&R::MaterialKpc] = userCoefficient(&VekKervMaterial::m_dKpc);
    p[&R::MaterialKr] = {[](M m, double v) { Soil(m).m_dKratio = v; }};
    p[&R::MaterialCohesion] = {[](M m, double v) { Soil(m).m_dRefCohesion = v; }};
    p[&R::MaterialReferenceLevel] = {[](M m, double v) { Soil(m).m_dRefLevel = v; }};
    p[&R::MaterialCohesionGradient] = {[](M m, double v) { Soil(m).m_dCohesionGradient = v; }};
    p[&R::MaterialEGradient] = {[](M m, double v) { Soil(m).m_dEGradient = v; }};
    // The table's entry 0 or 1 is the file's code 1 (drained) or 2 (undrained).
    p[&R::MaterialDrainage] = {[](M m, double v) { Soil(m).m_nDrain_Undrain = static_cast<int>(v) + 1; }, true, false,
                               "Drained/undrained"};
    p[&R::MaterialShapeFactor] = {[](M m, double v) { Soil(m).m_dShapeFac = v; }};
    p[&R::SeismicDryDensity] = {[](M m, double v) { Seismic(m).m_dDryDensity = v; }};
    p[&R::SeismicSaturatedDensity] = {[](M m, double v) { Seismic(m).m_dSatDensity = v; }};
    p[&R::SeismicR] = {[](M m, double v) {
        Seismic(m).m_cKhCalculated = 1;
        Seismic(m).m_dR = v;
    }};
    p[&R::SeismicKh] = {[](M m, double v) {
        Seismic(m).m_cKhCalculated = 0;
        Seismic(m).m_dKh = v;
    }};
    p[&R::SeismicFp] = {[](M m, double v) { Seismic(m).m_dFp = v; }};
    p[&R::SmallStrainE] = {[](M m, double v) { Seismic(m).m_dSmallStrainE = v; }};
    p[&R::SmallStrainEGradient] = {[](M m, double v) { Seismic(m).m_dSmallStrainEGradient = v; }};
    // At the toe node. A negative EI is refused in words of its own ("Wall EI of ... is negative").
    p[&R::NodeEI] = {[](M m, double v) { m.m_stages[1].m_vNodes[4].m_dEIVal = v; }, false, false, "EI"};
    // A stage-0 spring length of 0 is what a node holds until the Spring lengths table sets one, and models on
    // springs analyse with it: the check takes it from a file.
    p[&R::SpringLength] = {[](M m, double v) {
        m.m_stages[0].m_Analysis.m_nAnalysisMethod = 2;
        for (VekKervNode& node : m.m_stages[0].m_vNodes) {
            node.SetLeftSpringLength(1.0);
            node.SetRightSpringLength(1.0);
        }
        m.m_stages[0].m_vNodes[2].SetRightSpringLength(v);
    }, false, false, nullptr, true};
    p[&R::WallProfileEI] = {[](M m, double v) { m.m_stages[1].m_vWallEIProfile.at(0).SetValue(v); }, false, true, "EI"};
    p[&R::ElementRatio] = {[](M m, double v) { m.m_nodeGenParams.m_dElementRatio = v; }};
    p[&R::MaxElementLength] = {[](M m, double v) { m.m_nodeGenParams.m_dMaxElementLength = v; }};
    p[&R::MaxNodes] = {[](M m, double v) { m.m_nodeGenParams.m_nMaxNodes = static_cast<int>(v); }, true};
    p[&R::ToeIntervals] = {[](M m, double v) {
        m.m_nodeGenParams.m_nVaryingToeLevel = 1;
        m.m_nodeGenParams.m_nToeIntervals = static_cast<int>(v);
    }, true};
    p[&R::MaxIterations] = {[](M m, double v) { m.m_stages[1].m_Converge.m_nMaxIterations = static_cast<int>(v); }, true};
    p[&R::DisplacementTolerance] = {[](M m, double v) { m.m_stages[1].m_Converge.m_dDisplacementTolerance = v; }};
    p[&R::PressureTolerance] = {[](M m, double v) { m.m_stages[1].m_Converge.m_dPressureTolerance = v; }};
    p[&R::Damping] = {[](M m, double v) { m.m_stages[1].m_Converge.m_dDamping = v; }};
    p[&R::MaxIncDisplacement] = {[](M m, double v) { m.m_stages[1].m_Converge.m_dMaxIncDisplacement = v; }};
    p[&R::IntegralBridgeMaxIter] = {[](M m, double v) { Bridge(m).m_nMaxIter = static_cast<int>(v); }, true};
    p[&R::IntegralBridgeInitialH] = {[](M m, double v) { Bridge(m).m_dInitialHfront = v; }};
    p[&R::IntegralBridgeInitialD] = {[](M m, double v) { Bridge(m).m_dInitialDback = v; }};
    p[&R::IntegralBridgeTolerance] = {[](M m, double v) { Bridge(m).m_dDbyHTol = v; }};
    // Read only where the stage specifies its moduli (Generate 0).
    p[&R::StageERigidBoundary] = {[](M m, double v) {
        VekKervAnalysis& a = m.m_stages[1].m_Analysis;
        a.m_nGenerate = 0;
        a.m_dELeft = 4e7;
        a.m_dERight = v;
    }};
    p[&R::StageEGradient] = {[](M m, double v) { m.m_stages[1].m_Analysis.m_dEGradientLeft = v; }};
    p[&R::BoundaryDistance] = {[](M m, double v) { m.m_stages[1].m_Analysis.m_dBoundaryDistLeft = v; }, false, false,
                               "boundary distance"};
    p[&R::WallRelaxation] = {[](M m, double v) { m.m_stages[1].m_Analysis.m_dWallRelaxation = v; }};
    p[&R::SofteningDepth] = {[](M m, double v) { m.m_stages[1].m_Analysis.m_dSofteningDepthLeft = v; }};
    p[&R::StrengthRetention] = {[](M m, double v) { m.m_stages[1].m_Analysis.m_dStrengthRetentionRight = v; }};
    p[&R::WaterLevel] = {[](M m, double v) { m.m_stages[0].m_RightWater.m_vPoints.at(0).m_dLevel = v; }};
    p[&R::Level] = {[](M m, double v) { AddSurcharge(m, 1, -1).m_dLevelLoad = v; }};
    p[&R::WaterPressure] = {[](M m, double v) { m.m_stages[1].m_LeftWater.m_vPoints.at(0).m_dPressure = v; }};
    p[&R::StrutPrestress] = {[](M m, double v) { AddStrut(m).m_dPrestress = v; }};
    p[&R::StrutStiffness] = {[](M m, double v) { AddStrut(m).m_dStiffness = v; }};
    p[&R::StrutAngle] = {[](M m, double v) { AddStrut(m).m_dAngle = v; }};
    p[&R::StrutLeverArm] = {[](M m, double v) { AddStrut(m).m_dLeverArm = v; }};
    p[&R::PartialFactor] = {[](M m, double v) {
        VekSurcharge& s = AddSurcharge(m, 1, -1);
        s.m_nLoadFactoring = 2;
        s.m_dLoadFactor = v;
    }};
    p[&R::MultiplyingFactor] = {SetMultiplyingLoadFactor, false, false, "(multiplies)"};
    p[&R::SurchargeOffset] = {[](M m, double v) { AddStrip(m).m_dOffsetLoad = v; }};
    p[&R::SurchargeWidth] = {[](M m, double v) { AddStrip(m).m_dWidthLoad = v; }};
    p[&R::SurchargeKs] = {[](M m, double v) { AddStrip(m).m_dKs = v; }};
    p[&R::WallLoadLevel] = {[](M m, double v) { AddUniformWallLoad(m).m_dBaseLevel = v; }};
    p[&R::WallLoadForce] = {[](M m, double v) {
        VekKervWallLoad& load = AddUniformWallLoad(m);
        load.m_nLoadDistribution = VekKervWallLoad::PointLoad;
        load.m_dLoad = v;
    }};
    p[&R::WallLoadPressure] = {[](M m, double v) { AddUniformWallLoad(m).m_dTopPressure = v; }};
    return p;
}

// The shown values to try of a rule in a unit set, each with whether it is taken:
// its limits themselves, one inside and one just beyond each finite limit.
std::vector<std::pair<double, bool>> TrialValues(const FieldRule& rule, const CUnit& units, bool integral)
{
    const FieldRule::Limits l = rule.Shown(units);
    const bool hasMin = std::isfinite(rule.limits.min);
    const bool hasMax = std::isfinite(rule.limits.max);
    const auto beyond = [integral](double limit, double sign) {
        return integral ? limit + sign : limit + sign * std::max(std::abs(limit) * 0.01, 0.01);
    };
    std::vector<std::pair<double, bool>> values;
    const double low = integral ? std::ceil(l.min) : l.min;
    const double high = integral ? std::floor(l.max) : l.max;
    if (hasMin)
        values.push_back({low, !l.minExcluded});
    if (hasMax)
        values.push_back({high, true});
    const double inside = hasMin && hasMax ? (low + high) / 2.0
                          : hasMin         ? beyond(low, 1.0)
                          : hasMax         ? beyond(high, -1.0)
                                           : 1.0;
    values.push_back({integral ? std::round(inside) : inside, true});
    if (hasMin)
        values.push_back({beyond(low, -1.0), false});
    if (hasMax)
        values.push_back({beyond(high, 1.0), false});
    return values;
}

} // namespace

// Every rule of the forms and tables (FieldRules::All) holds from a data file:
// for each, in SI and US units, from JSON and binary files, the data check
// takes the values at its limits and inside them and refuses, naming the
// field, each just beyond a limit. A rule without a finite limit takes any
// finite value (a file holds no other); a stage-0 spring length is taken as a
// file holds it (see its place).
TEST_F(DataCheckRefusals, EveryRuleOfTheFormsAndTablesHoldsFromAFile)
{
    const std::map<const FieldRule*, Placement> placements = Placements();
    for (const FieldRule* rule : FieldRules::All()) {
        const auto found = placements.find(rule);
        if (found == placements.end()) {
            ADD_FAILURE() << "no place in the model for the rule " << rule->name;
            continue;
        }
        const Placement& where = found->second;
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            CUnit units;
            units.SetSystem(system);
            for (const auto& [shown, taken] : TrialValues(*rule, units, where.integral))
                for (const char* file : {"ranged.json", "ranged.kvd"}) {
                    if (!taken && where.takenOnly)
                        continue;
                    const double stored = shown / rule->Conversion(units);
                    SCOPED_TRACE(std::string(rule->name) + " " + std::to_string(shown) + " " + file +
                                 (system == CUnit::System::Metric ? ", metric" : ", US customary"));
                    SilentDocUIServices ui;
                    CKervDoc doc(&ui);
                    const auto edit = [&](KervData& m) { where.place(m, stored); };
                    ASSERT_TRUE(doc.OnOpenDocument(SaveEdited(edit, system, QString::fromLatin1(file), where.generatedNodes)));
                    int status = 0;
                    QString report;
                    doc.CheckData(status, report);
                    const QString words = QString::fromUtf8(where.words ? where.words : rule->column ? rule->column : rule->name);
                    const auto refusal = [&](const QString& line) {
                        return line.startsWith(QLatin1String("ERROR")) &&
                               (where.words ? line.contains(words)
                                            : line.contains(words) && line.contains(QLatin1String("out of range")));
                    };
                    const QStringList lines = report.split(QStringLiteral("\r\n"));
                    const bool refused = std::any_of(lines.begin(), lines.end(), refusal);
                    EXPECT_EQ(refused, !taken) << qPrintable(report);
                    if (taken) {
                        EXPECT_FALSE(report.contains(QLatin1String("out of range"))) << qPrintable(report);
                    }
                }
        }
    }
}

// Legal nodes far closer together than the nodes beside them are named in
// the node-spacing warning, which says the answer may move with that gap;
// from 20 mm apart they are not singled out.
TEST_F(DataCheckRefusals, FinelySpacedNodesAreNamedInTheSpacingWarning)
{
    struct Case
    {
        double gap; // m, below node 2
        const char* metric; // the line naming them; none: no line
        const char* customary;
    };
    const Case cases[] = {
        {0.002, "Nodes 2 and 3 (at -1.3333 m and -1.3353 m) are 2 mm apart",
         "Nodes 2 and 3 (at -4.3745 ft and -4.3810 ft) are 0.0787402 in apart"},
        {0.0199, "Nodes 2 and 3 (at -1.3333 m and -1.3532 m) are 19.9 mm apart",
         "Nodes 2 and 3 (at -4.3745 ft and -4.4397 ft) are 0.783465 in apart"},
        {0.02, nullptr, nullptr},
    };
    for (const Case& c : cases)
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            const bool metric = system == CUnit::System::Metric;
            SCOPED_TRACE(std::to_string(c.gap) + (metric ? ", metric" : ", US customary"));
            const auto edit = [&c](KervData& m) {
                for (VekKervStage& stage : m.m_stages)
                    stage.m_vNodes[2].m_dLevel = stage.m_vNodes[1].m_dLevel - c.gap;
            };
            for (const char* file : {"fine.json", "fine.kvd"}) {
                const ModelRun run = RunModel({SaveEdited(edit, system, QString::fromLatin1(file))});
                EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
                EXPECT_TRUE(run.output.contains(QLatin1String("WARNING : Node spacing varies more than recommended")));
                const char* line = metric ? c.metric : c.customary;
                EXPECT_EQ(run.output.contains(QLatin1String(line ? line : "Nodes 2 and 3")), line != nullptr)
                    << qPrintable(run.output);
                if (line) {
                    // A warning of its own: in the window's progress it reads as no part of the line above.
                    EXPECT_TRUE(run.output.contains(QStringLiteral("WARNING : %1, far closer than the nodes beside "
                                                                   "them: the results may move as that gap changes.")
                                                        .arg(QLatin1String(line))))
                        << qPrintable(run.output);
                }
            }
        }
}
