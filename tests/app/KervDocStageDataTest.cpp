// Stage data compared with the stage before, the search for the next
// change, copying forward and the wall relaxation of later stages.
#include "app/KervDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Pelix::Data;

namespace {

using Change = std::function<void(VekKervStage&)>;

// Gathers the EI values in node order, so that one EXPECT_EQ compares two whole stages. The
// comparison is exact, and a different number of nodes also fails it.
std::vector<double> NodeEIs(const VekKervStage& stage)
{
    std::vector<double> values;
    for (const VekKervNode& node : stage.m_vNodes)
        values.push_back(node.m_dEIVal);
    return values;
}

// Builds the stage that the tests start from. Its values are what the cases below are measured
// against, so changing one can turn a within-tolerance case into a change, or an edit into no edit
// at all.
VekKervStage BaseStage(int nodes)
{
    VekKervStage stage;
    for (int i = 0; i < nodes; ++i) {
        // With five nodes the levels run 10, 8, 6, 4, 2 and the EI values 1.00e8 to 1.04e8. The EI
        // differs from node to node, so a value taken from the wrong node shows up. Node 0 has no
        // soil on the left, in line with the left layers, which start at 8.
        VekKervNode node(10.0 - 2.0 * i, 1.0e8 + 1.0e6 * i, i > 0 ? 1 : 0, 1);
        node.SetLeftSpringLength(2.0);
        node.SetRightSpringLength(3.0);
        stage.m_vNodes.push_back(node);
    }
    stage.m_vLeftLayers = {VekLayer(8.0, 1), VekLayer(2.0, 2)};
    stage.m_vRightLayers = {VekLayer(10.0, 1)};
    stage.m_vWallEIProfile = {VekLevelRelatedParameter(1.0e8, 10.0), VekLevelRelatedParameter(5.0e7, 0.0)};
    // Points are set on the left side alone, so a test can tell the two sides apart. The pressure
    // rises from 0 at level 6 to 100000 at level -4.
    stage.m_LeftWater.m_vPoints = {VekGroundWater::Point(0.0, 6.0, 0.0), VekGroundWater::Point(0.0, -4.0, 100000.0)};
    // Two records, because a case below changes the one at index 1.
    stage.m_vMefp.resize(2);
    // Both distances are non-zero, because the first stage reports analysis settings of its own
    // when both are set and stops doing so when one is cleared.
    stage.m_Analysis.m_dBoundaryDistLeft = 20.0;
    stage.m_Analysis.m_dBoundaryDistRight = 20.0;
    return stage;
}

// A document of identical stages; nodes manual unless automatic.
struct StagedDoc
{
    // The stages are separate copies of one base stage, so no stage differs from the one before
    // until a test changes it. The node generation switch decides whether comparisons and copies
    // use the node values (0) or the EI profile and the soil layers (1).
    StagedDoc(int stages, bool automatic = false, int nodes = 5)
    {
        KervData& model = doc.ModelData();
        model.m_stages.assign(static_cast<size_t>(stages), BaseStage(nodes));
        model.m_nodeGenParams.m_nNodeGeneration = automatic ? 1 : 0;
    }
    // Returns a reference into the model's stage vector, so an edit through it changes the
    // document directly. An index out of range throws instead of reading past the end.
    VekKervStage& Stage(int i) { return doc.ModelData().m_stages.at(static_cast<size_t>(i)); }
    CKervDoc doc;
};

// One row of the comparison table: a change to make in a single stage, and whether the document
// should report it for the given kind of data.
struct KindChange
{
    const char* what;
    int kind;
    bool automatic;
    Change change;
    // The expected answer both for the changed stage and for the one after it.
    bool changed;
};

// Changes of one kind's data, with the tolerances of the comparison.
const std::vector<KindChange>& KindChanges()
{
    // Static, so that the lambdas in the table can use it without a capture and still convert to
    // the plain function type.
    static const double nan = std::numeric_limits<double>::quiet_NaN();
    // Tolerances are tested in pairs on either side of the limit: a profile level moved by 0.0009
    // is no change, one moved by 0.0011 is. Other rows alter data that the kind must ignore, such
    // as the EI of a node while nodes are automatic. NaN equals nothing, so it counts as a change.
    static const std::vector<KindChange> cases = {
        {"node EI, exact", StageDataKind::WallData, false, [](VekKervStage& s) { s.m_vNodes[2].m_dEIVal += 1e-6; }, true},
        {"node EI NaN", StageDataKind::WallData, false, [](VekKervStage& s) { s.m_vNodes[2].m_dEIVal = nan; }, true},
        {"one node fewer", StageDataKind::WallData, false, [](VekKervStage& s) { s.m_vNodes.pop_back(); }, true},
        {"node zones ignored for wall data", StageDataKind::WallData, false, [](VekKervStage& s) { s.m_vNodes[2].m_nLeftZone = 2; }, false},
        {"profile level within 0.001", StageDataKind::WallData, true, [](VekKervStage& s) { s.m_vWallEIProfile[1].m_dLevel += 0.0009; }, false},
        {"profile level beyond 0.001", StageDataKind::WallData, true, [](VekKervStage& s) { s.m_vWallEIProfile[1].m_dLevel += 0.0011; }, true},
        {"profile EI within 0.01", StageDataKind::WallData, true, [](VekKervStage& s) { s.m_vWallEIProfile[0].m_dValue += 0.009; }, false},
        {"profile EI beyond 0.01", StageDataKind::WallData, true, [](VekKervStage& s) { s.m_vWallEIProfile[0].m_dValue += 0.011; }, true},
        {"profile pair added", StageDataKind::WallData, true, [](VekKervStage& s) { s.m_vWallEIProfile.emplace_back(1.0, -5.0); }, true},
        {"node EI ignored with automatic nodes", StageDataKind::WallData, true, [](VekKervStage& s) { s.m_vNodes[2].m_dEIVal = 1.0; }, false},
        {"right zone of a node", StageDataKind::SoilZones, false, [](VekKervStage& s) { s.m_vNodes[4].m_nRightZone = 2; }, true},
        {"layers ignored with manual nodes", StageDataKind::SoilZones, false, [](VekKervStage& s) { s.m_vLeftLayers.clear(); }, false},
        {"layer top within 0.001", StageDataKind::SoilZones, true, [](VekKervStage& s) { s.m_vLeftLayers[1].m_dTopLevel -= 0.0009; }, false},
        {"layer top beyond 0.001", StageDataKind::SoilZones, true, [](VekKervStage& s) { s.m_vLeftLayers[1].m_dTopLevel -= 0.0011; }, true},
        {"layer material", StageDataKind::SoilZones, true, [](VekKervStage& s) { s.m_vRightLayers[0].SetMaterial(2); }, true},
        {"right layer added", StageDataKind::SoilZones, true, [](VekKervStage& s) { s.m_vRightLayers.emplace_back(0.0, 2); }, true},
        {"water weight within 1e-6", StageDataKind::WaterData, false, [](VekKervStage& s) { s.m_RightWater.m_dUnitWeight += 9e-7; }, false},
        {"water weight beyond 1e-6", StageDataKind::WaterData, false, [](VekKervStage& s) { s.m_RightWater.m_dUnitWeight += 2e-6; }, true},
        {"water point level beyond 1e-6", StageDataKind::WaterData, false, [](VekKervStage& s) { s.m_LeftWater.m_vPoints[1].m_dLevel += 2e-6; }, true},
        {"water pressure within 1e-6", StageDataKind::WaterData, false, [](VekKervStage& s) { s.m_LeftWater.m_vPoints[1].m_dPressure += 5e-7; }, false},
        {"water point added", StageDataKind::WaterData, false, [](VekKervStage& s) { s.m_RightWater.m_vPoints.emplace_back(0.0, 1.0, 0.0); }, true},
        {"soil model", StageDataKind::AnalysisMethod, false, [](VekKervStage& s) { s.m_Analysis.m_nAnalysisMethod = 2; }, true},
        {"modulus at the bottom", StageDataKind::AnalysisMethod, false, [](VekKervStage& s) { s.m_Analysis.m_dELeft = 1.0; }, true},
        {"strength retention", StageDataKind::AnalysisMethod, false, [](VekKervStage& s) { s.m_Analysis.m_dStrengthRetentionRight = 50.0; }, true},
        {"integral-bridge switch", StageDataKind::AnalysisMethod, false, [](VekKervStage& s) { s.m_Analysis.m_cIntegralBridgeCalcs = 1; }, false},
        {"damping", StageDataKind::ConvergenceControl, false, [](VekKervStage& s) { s.m_Converge.m_dDamping = 0.5; }, true},
        {"iteration limit", StageDataKind::ConvergenceControl, false, [](VekKervStage& s) { s.m_Converge.m_nMaxIterations = 9; }, true},
        {"MEFP switch", StageDataKind::MinimumFluidPressure, false, [](VekKervStage& s) { s.m_Analysis.m_nMefp = 1; }, true},
        {"MEFP record", StageDataKind::MinimumFluidPressure, false, [](VekKervStage& s) { s.m_vMefp[1].m_dYoRight = -1.0; }, true},
        {"left spring length", StageDataKind::SpringLengths, false, [](VekKervStage& s) { s.m_vNodes[0].m_dLeftSpringLength = 2.5; }, true},
        {"never compared: node levels", StageDataKind::NodeLevels, false, [](VekKervStage& s) { s.m_vNodes[1].m_dLevel = 0.0; }, false},
        {"never compared: curves", StageDataKind::KdCurves, false, [](VekKervStage& s) { s.m_Converge.m_dDamping = 0.5; }, false},
        {"never compared: unknown kind", 99, false, [](VekKervStage& s) { s.m_Converge.m_dDamping = 0.5; }, false},
    };
    return cases;
}

// Only stage 2 of four is changed. Stage 1 must stay unaffected, as the comparison looks back and
// not ahead, while stage 3 still holds the base data and so differs from stage 2 by the same
// amount.
TEST(StageData, ChangesAreFoundWithTheTolerancesOfTheirKind)
{
    for (const KindChange& c : KindChanges()) {
        StagedDoc d(4, c.automatic);
        c.change(d.Stage(2));
        EXPECT_FALSE(d.doc.StageDataChanged(1, c.kind)) << c.what;
        EXPECT_EQ(d.doc.StageDataChanged(2, c.kind), c.changed) << c.what;
        // The next stage compares with the changed one.
        EXPECT_EQ(d.doc.StageDataChanged(3, c.kind), c.changed) << c.what;
    }
}

// Stage 0 has no stage before it, so the answer depends on whether it holds data of that kind.
// Struts and surcharges belong to the model and not to a stage, so for them the stage numbers
// stored in each record decide.
TEST(StageData, FirstStageAndStrutAndSurchargeStages)
{
    StagedDoc d(3);
    // A const reference to the same document, so the edits made through d below are visible in the
    // later checks.
    const CKervDoc& doc = d.doc;
    EXPECT_TRUE(doc.StageDataChanged(0, StageDataKind::SoilZones)) << "nodes with soil";
    EXPECT_TRUE(doc.StageDataChanged(0, StageDataKind::WaterData));
    EXPECT_TRUE(doc.StageDataChanged(0, StageDataKind::AnalysisMethod)) << "both boundary distances set";
    EXPECT_TRUE(doc.StageDataChanged(0, StageDataKind::ConvergenceControl));
    EXPECT_FALSE(doc.StageDataChanged(0, StageDataKind::Struts));
    // Takes away what made the first stage count: one of the two boundary distances, the left
    // water points and the zones of the nodes. Clearing a single distance is enough to turn the
    // analysis answer to false.
    d.Stage(0).m_Analysis.m_dBoundaryDistRight = 0.0;
    d.Stage(0).m_LeftWater.m_vPoints.clear();
    for (VekKervNode& node : d.Stage(0).m_vNodes)
        node.m_nLeftZone = node.m_nRightZone = 0;
    EXPECT_FALSE(doc.StageDataChanged(0, StageDataKind::AnalysisMethod));
    EXPECT_FALSE(doc.StageDataChanged(0, StageDataKind::WaterData));
    EXPECT_FALSE(doc.StageDataChanged(0, StageDataKind::SoilZones));
    EXPECT_FALSE(doc.GroundWaterChanged(0, true));

    // The node zones were zeroed above, so a true answer can now come only from the layers. Both
    // sides need layers: without the right ones the answer is false again.
    d.doc.ModelData().m_nodeGenParams.m_nNodeGeneration = 1;
    EXPECT_TRUE(doc.StageDataChanged(0, StageDataKind::SoilZones)) << "layers on both sides";
    d.Stage(0).m_vRightLayers.clear();
    EXPECT_FALSE(doc.StageDataChanged(0, StageDataKind::SoilZones));

    VekKervStrut strut;
    // The strut goes in at stage 1 and out at stage 2, and both count as changes. The surcharge
    // goes in at stage 2, so stage 1 reports none.
    strut.m_nStageIn = 1;
    strut.m_nStageOut = 2;
    d.doc.ModelData().m_struts = {strut};
    VekSurcharge load;
    load.m_nStageIn = 2;
    d.doc.ModelData().m_surcharges = {load};
    EXPECT_TRUE(doc.StageDataChanged(1, StageDataKind::Struts));
    EXPECT_TRUE(doc.StageDataChanged(2, StageDataKind::Struts));
    EXPECT_FALSE(doc.StageDataChanged(1, StageDataKind::Surcharges));
    EXPECT_TRUE(doc.StageDataChanged(2, StageDataKind::Surcharges));
    EXPECT_FALSE(doc.StageDataChanged(3, StageDataKind::Struts)) << "no such stage";
}

// StageDataChanged and NextStageWithChange treat a seismic stage differently. Stage 2 has the same
// analysis settings as stage 1, yet the first reports a change because of the seismic flag. The
// second returns 3, the number of stages, which means that no change was found.
TEST(StageData, SeismicLastStageAlwaysHasItsOwnAnalysisSettings)
{
    StagedDoc d(3);
    d.Stage(2).m_Seismic.SetDoSeismic(true);
    EXPECT_TRUE(d.doc.StageDataChanged(2, StageDataKind::AnalysisMethod));
    EXPECT_EQ(d.doc.NextStageWithChange(StageDataKind::AnalysisMethod), 3) << "the search ignores it";
}

// The flag picks the side, true for left and false for right. Stage 0 is asked whether the side
// has water, stage 1 whether that side differs from stage 0, so the new right-hand point must not
// show up on the left.
TEST(StageData, GroundWaterOfEachSide)
{
    StagedDoc d(2);
    d.Stage(1).m_RightWater.m_vPoints = {VekGroundWater::Point(0.0, 3.0, 0.0)};
    EXPECT_TRUE(d.doc.GroundWaterChanged(0, true));
    EXPECT_FALSE(d.doc.GroundWaterChanged(0, false));
    EXPECT_FALSE(d.doc.GroundWaterChanged(1, true));
    EXPECT_TRUE(d.doc.GroundWaterChanged(1, false));
    // The base pressure at this point is 0, so the difference is 1e-7, inside the tolerance of
    // 1e-6.
    d.Stage(1).m_LeftWater.m_vPoints[0].m_dPressure = 1e-7;
    EXPECT_FALSE(d.doc.GroundWaterChanged(1, true));
}

// The damping is 0.7 in stage 1, 0.5 in stage 3 and the default elsewhere. From stage 1 the search
// stops at 2, from stage 2 at 3, and from the last stage it returns 5, the number of stages.
// Callers can therefore use the result as an exclusive end without a special case.
TEST(StageData, NextStageWithChangeSearchesAfterTheCurrentStage)
{
    StagedDoc d(5);
    d.Stage(3).m_Converge.m_dDamping = 0.5;
    d.Stage(1).m_Converge.m_dDamping = 0.7;
    d.doc.m_nCurrentStage = 1;
    EXPECT_EQ(d.doc.NextStageWithChange(StageDataKind::ConvergenceControl), 2) << "stage 2 returns to stage 0's";
    d.doc.m_nCurrentStage = 2;
    EXPECT_EQ(d.doc.NextStageWithChange(StageDataKind::ConvergenceControl), 3);
    d.doc.m_nCurrentStage = 4;
    EXPECT_EQ(d.doc.NextStageWithChange(StageDataKind::ConvergenceControl), 5) << "at the last stage";

    // The search's analysis settings leave out the moduli, the MEFP switch and softening.
    d.doc.m_nCurrentStage = 0;
    // StageDataChanged does count a different modulus as an analysis change, so the two functions
    // must not be swapped for each other. The wall relaxation set further down is part of the
    // search, which then stops at stage 4.
    d.Stage(2).m_Analysis.m_dELeft = 3.0e7;
    d.Stage(2).m_Analysis.m_nMefp = 1;
    d.Stage(2).m_Analysis.m_dSofteningDepthLeft = 1.0;
    EXPECT_EQ(d.doc.NextStageWithChange(StageDataKind::AnalysisMethod), 5);
    d.Stage(4).m_Analysis.m_dWallRelaxation = 10.0;
    EXPECT_EQ(d.doc.NextStageWithChange(StageDataKind::AnalysisMethod), 4);

    // Kinds that are only compared are never searched.
    d.Stage(2).m_Analysis.m_nMefp = 1;
    // The comparison would report a strut that goes in at stage 1, but the search still runs
    // through to 5.
    VekKervStrut strut;
    strut.m_nStageIn = 1;
    d.doc.ModelData().m_struts = {strut};
    EXPECT_EQ(d.doc.NextStageWithChange(StageDataKind::MinimumFluidPressure), 5);
    EXPECT_EQ(d.doc.NextStageWithChange(StageDataKind::Struts), 5);
}

// The editor's pattern: the limit before the change, the change, then propagation.
TEST(StageData, PropagationStopsAtTheNextStageThatDiffers)
{
    // One kind of data with the three edits that set up the scene and a check of the outcome. The
    // check compares exactly, so it also shows whether a small difference within the tolerance was
    // overwritten by the copy.
    struct Case
    {
        const char* what;
        int kind;
        bool automatic;
        Change edit;         // the change made in stage 1
        Change ownData;      // stage 4's own data, which stops the copy
        Change withinTolerance; // made in stage 2 and 3: no stop, overwritten
        std::function<bool(const VekKervStage&, const VekKervStage&)> same;
    };
    const auto eiOf = [](const VekKervStage& a, const VekKervStage& b) {
        return a.m_vNodes[3].m_dEIVal == b.m_vNodes[3].m_dEIVal;
    };
    // In each row the own data must be large enough to stop the search and the third edit must not
    // be. For the EI profile, 0.005 lies under the tolerance of 0.01. The analysis row uses a
    // modulus instead, which the search leaves out but the copy carries along.
    const Case cases[] = {
        {"node EI", StageDataKind::WallData, false, [](VekKervStage& s) { s.m_vNodes[3].m_dEIVal = 7.0e7; },
         [](VekKervStage& s) { s.m_vNodes[1].m_dEIVal = 1.0; }, [](VekKervStage&) {}, eiOf},
        {"EI profile", StageDataKind::WallData, true, [](VekKervStage& s) { s.m_vWallEIProfile[1].m_dValue = 2.0e7; },
         [](VekKervStage& s) { s.m_vWallEIProfile[1].m_dLevel = -1.0; },
         [](VekKervStage& s) { s.m_vWallEIProfile[0].m_dValue += 0.005; },
         [](const VekKervStage& a, const VekKervStage& b) { return a.m_vWallEIProfile == b.m_vWallEIProfile; }},
        {"node zones", StageDataKind::SoilZones, false, [](VekKervStage& s) { s.m_vNodes[2].m_nLeftZone = 2; },
         [](VekKervStage& s) { s.m_vNodes[4].m_nRightZone = 0; }, [](VekKervStage&) {},
         [](const VekKervStage& a, const VekKervStage& b) { return a.m_vNodes[2].m_nLeftZone == b.m_vNodes[2].m_nLeftZone; }},
        {"soil layers", StageDataKind::SoilZones, true, [](VekKervStage& s) { s.m_vLeftLayers[1].m_dTopLevel = 1.0; },
         [](VekKervStage& s) { s.m_vRightLayers[0].SetMaterial(2); },
         [](VekKervStage& s) { s.m_vLeftLayers[0].m_dTopLevel += 0.0005; },
         [](const VekKervStage& a, const VekKervStage& b) { return a.m_vLeftLayers[1].m_dTopLevel == b.m_vLeftLayers[1].m_dTopLevel; }},
        {"water", StageDataKind::WaterData, false, [](VekKervStage& s) { s.m_LeftWater.m_vPoints[0].m_dLevel = 5.0; },
         [](VekKervStage& s) { s.m_RightWater.m_dUnitWeight = 9810.0; },
         [](VekKervStage& s) { s.m_LeftWater.m_vPoints[1].m_dPressure += 5e-7; },
         [](const VekKervStage& a, const VekKervStage& b) { return a.m_LeftWater.m_vPoints[1].m_dPressure == b.m_LeftWater.m_vPoints[1].m_dPressure && a.m_LeftWater.m_vPoints[0].m_dLevel == b.m_LeftWater.m_vPoints[0].m_dLevel; }},
        {"analysis", StageDataKind::AnalysisMethod, false, [](VekKervStage& s) { s.m_Analysis.m_dPoissonRatio = 0.2; },
         [](VekKervStage& s) { s.m_Analysis.m_nWallSoilInterface = 1; },
         [](VekKervStage& s) { s.m_Analysis.m_dERight = 4.0e7; },
         [](const VekKervStage& a, const VekKervStage& b) { return a.m_Analysis.m_dPoissonRatio == b.m_Analysis.m_dPoissonRatio && a.m_Analysis.m_dERight == b.m_Analysis.m_dERight; }},
        {"convergence", StageDataKind::ConvergenceControl, false, [](VekKervStage& s) { s.m_Converge.m_nMaxIterations = 50; },
         [](VekKervStage& s) { s.m_Converge.m_dMaxIncDisplacement = 0.01; }, [](VekKervStage&) {},
         [](const VekKervStage& a, const VekKervStage& b) { return a.m_Converge.m_nMaxIterations == b.m_Converge.m_nMaxIterations; }},
        {"spring lengths", StageDataKind::SpringLengths, false, [](VekKervStage& s) { s.m_vNodes[1].m_dRightSpringLength = 9.0; },
         [](VekKervStage& s) { s.m_vNodes[0].m_dLeftSpringLength = 1.0; }, [](VekKervStage&) {},
         [](const VekKervStage& a, const VekKervStage& b) { return a.m_vNodes[1].m_dRightSpringLength == b.m_vNodes[1].m_dRightSpringLength; }},
    };
    for (const Case& c : cases) {
        StagedDoc d(6, c.automatic);
        // Stages 4 and 5 receive the same data, so the sequence changes once, at stage 4.
        c.ownData(d.Stage(4));
        c.ownData(d.Stage(5));
        c.withinTolerance(d.Stage(2));
        c.withinTolerance(d.Stage(3));
        d.doc.m_nCurrentStage = 1;
        // The limit has to be found before the edit. Afterwards stage 2 would already differ from
        // stage 1, the search would return 2, and nothing would be copied.
        const int limit = d.doc.NextStageWithChange(c.kind);
        EXPECT_EQ(limit, 4) << c.what;
        c.edit(d.Stage(1));
        // The limit is exclusive: with source 1 and limit 4 the targets are stages 2 and 3.
        d.doc.PropagateStageData(c.kind, 1, limit);
        EXPECT_TRUE(c.same(d.Stage(2), d.Stage(1))) << c.what;
        EXPECT_TRUE(c.same(d.Stage(3), d.Stage(1))) << c.what;
        EXPECT_FALSE(c.same(d.Stage(4), d.Stage(1))) << c.what << ": stage 4 keeps its own data";
        EXPECT_FALSE(c.same(d.Stage(0), d.Stage(1))) << c.what << ": earlier stages are never targets";
    }
}

// Stage 1 gets its own levels, layers, profile, EI and zone, and is copied with limit 3, so stage
// 2 is the one target. Which fields arrive there depends on the kind, but the node levels are
// written to the stages outside that range too, including stage 0.
TEST(StageData, WallCopiesTakeTheProfileAndZoneCopiesTheLayersAndBothAlignNodeLevels)
{
    for (int kind : {StageDataKind::WallData, StageDataKind::SoilZones}) {
        StagedDoc d(4);
        d.Stage(1).m_vNodes[2].m_dLevel = 5.5;
        d.Stage(1).m_vLeftLayers = {VekLayer(9.0, 2)};
        d.Stage(1).m_vWallEIProfile = {VekLevelRelatedParameter(3.0, 9.0)};
        d.Stage(1).m_vNodes[2].m_dEIVal = 4.0;
        d.Stage(1).m_vNodes[2].m_nRightZone = 0;
        d.doc.PropagateStageData(kind, 1, 3);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(d.Stage(s).m_vNodes[2].m_dLevel, 5.5) << kind << " node levels reach every stage";
        // A wall copy keeps a later stage's own excavation; a zone copy its own wall.
        EXPECT_EQ(d.Stage(2).m_vLeftLayers.size() == 1u, kind == StageDataKind::SoilZones) << kind;
        // Both sides of these checks are booleans: the field must have arrived for the one kind
        // and must have stayed as it was for the other.
        EXPECT_EQ(d.Stage(2).m_vWallEIProfile.size() == 1u, kind == StageDataKind::WallData) << kind;
        EXPECT_EQ(d.Stage(2).m_vNodes[2].m_dEIVal == 4.0, kind == StageDataKind::WallData) << kind;
        EXPECT_EQ(d.Stage(2).m_vNodes[2].m_nRightZone == 0, kind == StageDataKind::SoilZones) << kind;
        EXPECT_EQ(d.Stage(3).m_vLeftLayers.size(), 2u) << kind << " beyond the limit";
    }
    // The source is the last stage, so there is no later stage to copy to. The levels still travel
    // back to stage 0, while its EI stays.
    StagedDoc d(3);
    d.Stage(2).m_vNodes[1].m_dLevel = 7.0;
    d.Stage(2).m_vNodes[1].m_dEIVal = 5.0;
    d.doc.PropagateStageData(StageDataKind::NodeLevels, 2, 3);
    EXPECT_EQ(d.Stage(0).m_vNodes[1].m_dLevel, 7.0);
    EXPECT_NE(d.Stage(0).m_vNodes[1].m_dEIVal, 5.0) << "levels only";
}

// Stages may hold different numbers of nodes. A copy from six nodes into three must fill those
// three and neither write past them nor lengthen the list.
TEST(StageData, CopiesIntoStagesWithFewerNodesStopAtTheirLastNode)
{
    for (int kind : {StageDataKind::NodeLevels, StageDataKind::WallData, StageDataKind::SoilZones,
                     StageDataKind::SpringLengths}) {
        StagedDoc d(3, false, 6);
        // Exactly three nodes allocated, so that a write past them is caught.
        d.Stage(2).m_vNodes = std::vector<VekKervNode>(d.Stage(2).m_vNodes.begin(), d.Stage(2).m_vNodes.begin() + 3);
        // Each value differs from the base stage, so the target shows which fields were copied.
        // For node 2 the level goes from 6 to 5.5, the right zone from 1 to 2 and the right spring
        // length from 3 to 8.
        for (VekKervNode& node : d.Stage(0).m_vNodes) {
            node.m_dLevel -= 0.5;
            node.m_dEIVal = 1.0;
            node.m_nRightZone = 2;
            node.m_dRightSpringLength = 8.0;
        }
        d.doc.PropagateStageData(kind, 0, 3);
        // An assertion and not an expectation, because the lines below index node 2.
        ASSERT_EQ(d.Stage(2).NumNodes(), 3) << kind;
        const VekKervNode& last = d.Stage(2).m_vNodes[2];
        const VekKervNode& source = d.Stage(0).m_vNodes[2];
        // The wall and zone copies align the levels as well; the spring length copy leaves them
        // alone.
        EXPECT_EQ(last.m_dLevel == source.m_dLevel, kind != StageDataKind::SpringLengths) << kind;
        EXPECT_EQ(last.m_dEIVal == 1.0, kind == StageDataKind::WallData) << kind;
        EXPECT_EQ(last.m_nRightZone == 2, kind == StageDataKind::SoilZones) << kind;
        EXPECT_EQ(last.m_dRightSpringLength == 8.0, kind == StageDataKind::SpringLengths) << kind;
    }
}

// An analysis copy is not a plain assignment of the settings. The soil model is taken from the
// source, the MEFP and integral-bridge switches stay those of the target, and the target's
// relaxation is set to 0, so that neither the 15 of the source nor the 10 of stage 3 remains.
TEST(StageData, AnalysisCopiesKeepEachStagesOwnSwitchesAndClearRelaxation)
{
    StagedDoc d(4);
    d.Stage(1).m_Analysis.m_nAnalysisMethod = 0;
    d.Stage(1).m_Analysis.m_nMefp = 1;
    d.Stage(1).m_Analysis.m_dWallRelaxation = 15.0;
    // The value 3 shows that the switch is normalised on the way: the target ends with 0, neither
    // its own 3 nor the 1 of the source.
    d.Stage(2).m_Analysis.m_nMefp = 3;
    d.Stage(3).m_Analysis.m_nMefp = 1;
    d.Stage(3).m_Analysis.m_cIntegralBridgeCalcs = 1;
    d.Stage(3).m_Analysis.m_dWallRelaxation = 10.0;
    d.doc.PropagateStageData(StageDataKind::AnalysisMethod, 1, 4);
    for (int s : {2, 3}) {
        EXPECT_EQ(d.Stage(s).m_Analysis.m_nAnalysisMethod, 0) << s;
        EXPECT_EQ(d.Stage(s).m_Analysis.m_dWallRelaxation, 0.0) << s;
    }
    EXPECT_EQ(d.Stage(2).m_Analysis.m_nMefp, 0) << "a switch other than 1 is stored as 0";
    EXPECT_EQ(d.Stage(3).m_Analysis.m_nMefp, 1);
    EXPECT_TRUE(d.Stage(3).m_Analysis.GetIntegralBridgeCalcs());
    EXPECT_EQ(d.Stage(1).m_Analysis.m_dWallRelaxation, 15.0) << "the source keeps its relaxation";
}

// With source 2 and limit 3 the range of targets is empty, but the call must still apply the
// relaxation of the source stage itself. At 50 percent the EI of node 1 falls from 1.01e8 to
// 5.05e7.
TEST(StageData, AnalysisPropagationWithoutTargetsStillRelaxesTheWall)
{
    StagedDoc d(3);
    d.Stage(2).m_Analysis.m_dWallRelaxation = 50.0;
    const double before = d.Stage(1).m_vNodes[1].m_dEIVal;
    d.doc.PropagateStageData(StageDataKind::AnalysisMethod, 2, 3);
    EXPECT_EQ(d.Stage(2).m_vNodes[1].m_dEIVal, 0.5 * before);
}

// The factor is worked out in float and then widened to double, and the checks are exact. For 10
// percent it is 0.8999999761581421 and not 0.9; on an EI of 1.01e8 that is a difference of about
// 2.4, enough to fail them.
TEST(StageData, WallRelaxationUsesTheSinglePrecisionFactor)
{
    const auto relaxed = [](StagedDoc& d) {
        d.Stage(2).m_Analysis.m_dWallRelaxation = 10.0;
        d.Stage(3).m_Analysis.m_dWallRelaxation = 20.0;
        d.Stage(1).m_Analysis.m_dWallRelaxation = 30.0; // stages 0 and 1 are never relaxed
        d.doc.ApplyWallRelaxation();
    };
    StagedDoc d(4);
    // Left untouched, as the reference for stages that must keep their EI.
    const StagedDoc original(4);
    relaxed(d);
    const auto& s1 = d.Stage(1).m_vNodes;
    const auto& s2 = d.Stage(2).m_vNodes;
    const auto& s3 = d.Stage(3).m_vNodes;
    EXPECT_EQ(NodeEIs(d.Stage(1)), NodeEIs(original.doc.ModelData().m_stages[1]));
    EXPECT_EQ(s2[0].m_dEIVal, s1[0].m_dEIVal) << "node 0 keeps its value";
    const double factor3 = static_cast<double>(1.0f - 20.0f * 0.01f);
    // The relaxation builds up from stage to stage, so stage 2 must be done before stage 3. Node 1
    // goes from 1.01e8 to about 9.09e7 at 10 percent, and then to about 7.27e7 at a further 20
    // percent.
    for (size_t m = 1; m < s2.size(); ++m) {
        EXPECT_EQ(s2[m].m_dEIVal, 0.8999999761581421 * s1[m].m_dEIVal) << m;
        EXPECT_EQ(s3[m].m_dEIVal, factor3 * s2[m].m_dEIVal) << m;
    }

    StagedDoc marked(4);
    // The mark says that stage 2 has wall data of its own, so its 10 percent is not applied. Stage
    // 3 then takes its 20 percent from the unreduced EI of stage 2, about 8.08e7 for node 1.
    marked.Stage(2).SetChange(true, StageDataKind::WallData);
    relaxed(marked);
    EXPECT_EQ(NodeEIs(marked.Stage(2)), NodeEIs(original.doc.ModelData().m_stages[2])) << "a wall-data mark stops it";
    EXPECT_EQ(marked.Stage(3).m_vNodes[1].m_dEIVal, factor3 * marked.Stage(2).m_vNodes[1].m_dEIVal)
        << "stage 3 starts a relaxation of its own";
}

// Applying generated nodes must also apply the relaxation, with the same rules: node 0 is left out
// and the factor is the single-precision one.
TEST(StageData, GeneratedNodesAreRelaxedLikeEnteredOnes)
{
    StagedDoc d(3, true);
    // Three levels against the five nodes that the stages start with, so the node count checked
    // below proves that the nodes were replaced.
    d.doc.ModelData().m_nodeLevels = {10.0f, 5.0f, 0.0f};
    d.doc.ModelData().m_nodeGenParams.m_bOverrideToeLevel = 1;
    d.doc.ModelData().m_nodeGenParams.m_dUserToeLevel = -10.0;
    d.Stage(2).m_Analysis.m_dWallRelaxation = 10.0;
    d.doc.ApplyGeneratedNodes(0);
    ASSERT_EQ(d.Stage(2).NumNodes(), 3);
    EXPECT_EQ(d.Stage(2).m_vNodes[0].m_dEIVal, d.Stage(1).m_vNodes[0].m_dEIVal);
    EXPECT_EQ(d.Stage(2).m_vNodes[1].m_dEIVal, 0.8999999761581421 * d.Stage(1).m_vNodes[1].m_dEIVal);
}

} // namespace
