// Nodes, soil zones, wall EI profiles and strut nodes brought into agreement,
// and the node checks of the seismic struts.
#include "app/KervDoc.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Pelix::Data;

namespace {

// Each test starts with its own fresh document, writes its input straight into the model data and
// then calls the one method under test. A new document already holds one stage, so stage(0) can be
// used without adding it; further stages must be added first.
class ConsistentDoc : public ::testing::Test
{
protected:
    KervData& model() { return doc.ModelData(); }
    // The index is not checked, and the reference points into m_stages, so fetch it again after
    // that list has been resized or appended to.
    VekKervStage& stage(int s) { return model().m_stages[s]; }

    // One stage of nodes at the given levels, no soil.
    void SetNodes(const std::vector<double>& levels)
    {
        stage(0).m_vNodes.clear();
        for (double level : levels)
            stage(0).m_vNodes.emplace_back(level, 0.0, 0, 0);
    }

    VekKervStrut& AddStrut(double level, int node)
    {
        VekKervStrut strut;
        strut.m_dLevelStrut = level;
        strut.m_nNodeStrut = node;
        model().m_struts.push_back(strut);
        return model().m_struts.back();
    }

    // Reducing layers to their material numbers lets one comparison cover both count and order;
    // tests that care about the tops check those separately.
    static std::vector<int> Materials(const std::vector<VekLayer>& layers)
    {
        std::vector<int> materials;
        for (const VekLayer& layer : layers)
            materials.push_back(layer.GetMaterial());
        return materials;
    }

    CKervDoc doc;
};

// ------------------------------------------------------------ SyncStrutNodes

TEST_F(ConsistentDoc, StrutsSnapToANodeWithinAMillimetre)
{
    // Strut nodes count from 1: the third level here, -3.0, is node 3.
    SetNodes({0.0, -1.5, -3.0, -4.5});
    struct Case
    {
        double level;
        int node;
    };
    // An offset of 0.0009 still finds the node on either side, while 0.001 is already too far and
    // gives -1, as does 5.0, which is near no node.
    const std::vector<Case> cases = {
        {-3.0, 3}, {-3.0009, 3}, {-2.9991, 3}, {-3.001, -1}, {-2.999, -1}, {0.0, 1}, {-4.5009, 4}, {5.0, -1},
    };
    // Node 7 does not exist, so a strut that the sync failed to write would show up as a leftover
    // 7.
    for (const Case& c : cases)
        AddStrut(c.level, 7);
    doc.SyncStrutNodes(true);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(model().m_struts[i].m_nNodeStrut, cases[i].node) << cases[i].level;
        // Only the node number changes; the level entered for the strut is not pulled onto the
        // node, even when the two differ by 0.0009.
        EXPECT_EQ(model().m_struts[i].m_dLevelStrut, cases[i].level);
    }
}

TEST_F(ConsistentDoc, StrutLevelsFollowNodesInRangeAndOtherNodesBecomeNone)
{
    // Three nodes make 1 to 3 the valid range. Numbers 4, 0 and -1 all end as 0 and keep their
    // level of 9.0. In this direction "no node" is 0, whereas the search by level writes -1.
    SetNodes({0.0, -1.5, -3.0});
    AddStrut(9.0, 2);
    AddStrut(9.0, 3);
    AddStrut(9.0, 4);
    AddStrut(9.0, 0);
    AddStrut(9.0, -1);
    doc.SyncStrutNodes(false);
    const std::vector<int> nodes = {2, 3, 0, 0, 0};
    const std::vector<double> levels = {-1.5, -3.0, 9.0, 9.0, 9.0};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(model().m_struts[i].m_nNodeStrut, nodes[i]) << i;
        EXPECT_EQ(model().m_struts[i].m_dLevelStrut, levels[i]) << i;
    }
}

// ------------------------------------------------------------ ApplyGeneratedNodes

TEST_F(ConsistentDoc, GeneratedNodesTakeEIZonesAndStrutNodesFromProfilesAndLayers)
{
    model().m_stages.resize(2);
    stage(0).m_vLeftLayers = {VekLayer(0.0, 1), VekLayer(-2.0, 2)};
    stage(0).m_vRightLayers = {VekLayer(-1.0, 3)};
    // The EI value comes first and the level where it starts second, the reverse of a node's
    // arguments. Here 2e8 holds from 0.0 down to -3.0, and 1.5e8 from there to the toe.
    stage(0).m_vWallEIProfile = {VekLevelRelatedParameter(2e8, 0.0), VekLevelRelatedParameter(1.5e8, -3.0)};
    stage(1).m_vWallEIProfile = {VekLevelRelatedParameter(7e7 + 0.1, -0.5)}; // one entry; not a float value
    model().m_nodeLevels = {0.5f, 0.0f, -1.0f, -2.0f, -2.5f, -3.0f, -4.0f, -5.0f, -6.0f};
    model().m_nodeGenParams.m_bOverrideToeLevel = 1;
    model().m_nodeGenParams.m_dUserToeLevel = -5.0;
    // This strut lies 0.0005 from the fifth node at -2.5 and gets node 5; the next one, at -2.7,
    // is 0.2 from its nearest node and gets -1.
    AddStrut(-2.5005, 0);
    AddStrut(-2.7, 1);
    stage(1).m_vNodes = {VekKervNode(9.0, 1.0, 4, 4)}; // replaced

    doc.ApplyGeneratedNodes(0);
    const std::vector<double> levels = {0.5, 0.0, -1.0, -2.0, -2.5, -3.0, -4.0, -5.0, -6.0};
    // The node at 0.5 is above the wall and has no EI. A node exactly on a change takes the lower
    // section, so -3.0 already has 1.5e8, and the node on the toe at -5.0 has 0.
    const std::vector<double> ei0 = {0, 2e8, 2e8, 2e8, 2e8, 1.5e8, 1.5e8, 0, 0};
    // Near 7e7 neighbouring float values are 8 apart, so 70000000.1 becomes 70000000. The node
    // must hold that rounded value, not the profile's double.
    const double ei1 = static_cast<float>(7e7 + 0.1);
    const std::vector<double> ei1s = {0, 0, ei1, ei1, ei1, ei1, ei1, 0, 0};
    // Zone 0 stands above the first layer, and a node on a layer's top belongs to that layer: -2.0
    // is zone 2. Unlike EI, the zones carry on below the toe.
    const std::vector<int> left = {0, 1, 1, 2, 2, 2, 2, 2, 2};
    const std::vector<int> right = {0, 0, 3, 3, 3, 3, 3, 3, 3};
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(stage(s).m_vNodes.size(), levels.size());
        for (std::size_t k = 0; k < levels.size(); ++k) {
            const VekKervNode& node = stage(s).m_vNodes[k];
            EXPECT_EQ(node.m_dLevel, levels[k]);
            EXPECT_EQ(node.m_dEIVal, s == 0 ? ei0[k] : ei1s[k]) << s << " " << k;
            // Stage 1 has no layers.
            EXPECT_EQ(node.m_nLeftZone, s == 0 ? left[k] : 0) << s << " " << k;
            EXPECT_EQ(node.m_nRightZone, s == 0 ? right[k] : 0) << s << " " << k;
        }
    }
    EXPECT_EQ(model().m_struts[0].m_nNodeStrut, 5);
    EXPECT_EQ(model().m_struts[1].m_nNodeStrut, -1);
}

TEST_F(ConsistentDoc, ToeStepsWalkUpTheUserRangeInSinglePrecision)
{
    VekKervNodeGenParam& p = model().m_nodeGenParams;
    // Without the override, step 0 takes the calculated toe of -7.0. The later steps still run
    // from the user level of -10.0 up to -6.0, in three intervals.
    p.m_bOverrideToeLevel = 0;
    p.m_dCalculatedToeLevel = -7.0;
    p.m_dUserToeLevel = -10.0;
    p.m_dToeRangeLevel = -6.0;
    p.m_nToeIntervals = 3;
    stage(0).m_vWallEIProfile = {VekLevelRelatedParameter(1e8, 0.0)};
    // Step 1 of 3: toe = float(4 x float(1/3)) + (-10) = -8.666666...
    model().m_nodeLevels = {-6.9f, -7.0005f, -8.665f, -8.666f};
    struct Case
    {
        int step;
        std::vector<double> ei;
    };
    // In step 1 the toe is about -8.6667. The node at -8.665 is 0.0017 above it and keeps its EI,
    // but the one at -8.666 is only 0.0007 above and counts as the toe, so it gets 0.
    const std::vector<Case> cases = {
        {0, {1e8, 0, 0, 0}},   // the stability check's toe
        {1, {1e8, 1e8, 1e8, 0}},
        {3, {0, 0, 0, 0}},     // the top of the range
    };
    for (const Case& c : cases) {
        doc.ApplyGeneratedNodes(c.step);
        for (std::size_t k = 0; k < c.ei.size(); ++k)
            EXPECT_EQ(stage(0).m_vNodes[k].m_dEIVal, c.ei[k]) << "step " << c.step << " node " << k;
    }
}

// ------------------------------------------------------------ RebuildSoilZones

TEST_F(ConsistentDoc, ZonesAndEIProfileAreRebuiltFromTheNodes)
{
    // The second node's EI differs by only 0.0005, too little to start a new section in the
    // rebuilt profile.
    stage(0).m_vNodes = {VekKervNode(0.0, 3e8, 0, 1), VekKervNode(-1.0, 3e8 + 0.0005, 1, 1),
                         VekKervNode(-2.0, 1e8, 1, 2), VekKervNode(-4.0, 1e8, 2, 2),
                         VekKervNode(-5.0, 0.0, 2, 2)};
    // This stale layer must vanish, as the layers are replaced by what the nodes say.
    stage(0).m_vLeftLayers = {VekLayer(9.0, 9)};
    // The copy is taken once stage 0 is complete, so both stages share nodes and differ only in
    // the left zone of the first node. That shows each stage is rebuilt from its own nodes.
    model().m_stages.push_back(stage(0));
    stage(1).m_vNodes[0].m_nLeftZone = 3;
    AddStrut(7.0, 4);
    AddStrut(7.0, 6);

    doc.RebuildSoilZones();
    EXPECT_EQ(Materials(stage(0).m_vLeftLayers), (std::vector<int>{0, 1, 2}));
    // A layer starts halfway between the two nodes where the zone changes: 0.0 and -1.0 give -0.5,
    // and -2.0 and -4.0 give -3.0. The first layer starts at the top node itself.
    EXPECT_EQ(stage(0).m_vLeftLayers[1].m_dTopLevel, -0.5);
    EXPECT_EQ(stage(0).m_vLeftLayers[2].m_dTopLevel, -3.0);
    EXPECT_EQ(Materials(stage(0).m_vRightLayers), (std::vector<int>{1, 2}));
    EXPECT_EQ(stage(0).m_vRightLayers[0].m_dTopLevel, 0.0);
    EXPECT_EQ(stage(0).m_vRightLayers[1].m_dTopLevel, -1.5);
    EXPECT_EQ(Materials(stage(1).m_vLeftLayers), (std::vector<int>{3, 1, 2}));
    // EI sections start at the node where the value changes, not halfway: 1e8 begins at -2.0.
    const std::vector<VekLevelRelatedParameter> profile = {
        VekLevelRelatedParameter(3e8, 0.0), VekLevelRelatedParameter(1e8, -2.0), VekLevelRelatedParameter(0.0, -5.0)};
    EXPECT_EQ(stage(0).m_vWallEIProfile, profile);
    EXPECT_EQ(stage(1).m_vWallEIProfile, profile);
    EXPECT_EQ(model().m_nodeGenParams.m_dRigidBoundaryLevel, -5.0);
    EXPECT_EQ(model().m_struts[0].m_dLevelStrut, -4.0);
    // Node 6 is beyond the five nodes, so this strut keeps its level.
    EXPECT_EQ(model().m_struts[1].m_dLevelStrut, 7.0);
}

TEST_F(ConsistentDoc, RebuildWithoutNodesChangesNothing)
{
    // The stage has no nodes, and a rebuild from nothing must not wipe the layers already entered.
    stage(0).m_vLeftLayers = {VekLayer(0.0, 1)};
    doc.RebuildSoilZones();
    EXPECT_EQ(stage(0).m_vLeftLayers.size(), 1u);
}

// ------------------------------------------------------------ MergeRepeatedSoilZones

TEST_F(ConsistentDoc, RepeatedZonesMergeIntoTheLayerAbove)
{
    struct Case
    {
        std::vector<int> materials;
        std::vector<int> merged;
        int result;
    };
    // The result is the index of the last layer left, hence -1 for an empty list. Only neighbours
    // merge: 1, 2, 1 stays as it is.
    const std::vector<Case> cases = {
        {{1, 1, 2, 2, 2, 3}, {1, 2, 3}, 2}, {{1, 2, 1}, {1, 2, 1}, 2}, {{4}, {4}, 0}, {{}, {}, -1}};
    for (const Case& c : cases) {
        std::vector<VekLayer>& layers = stage(0).m_vRightLayers;
        layers.clear();
        for (std::size_t i = 0; i < c.materials.size(); ++i)
            layers.emplace_back(-1.0 * i, c.materials[i]);
        // The left side also holds a repeated material, so a merge applied to the wrong side would
        // change its size.
        stage(0).m_vLeftLayers = {VekLayer(0.0, 5), VekLayer(-1.0, 5)};
        EXPECT_EQ(doc.MergeRepeatedSoilZones(0, false), c.result);
        EXPECT_EQ(Materials(layers), c.merged);
        EXPECT_EQ(stage(0).m_vLeftLayers.size(), 2u); // the other side stays
    }
    // The layer kept is the upper one, with its own top.
    EXPECT_EQ(doc.MergeRepeatedSoilZones(0, true), 0);
    EXPECT_EQ(stage(0).m_vLeftLayers[0].m_dTopLevel, 0.0);
}

// ------------------------------------------------------------ Seismic checks

class SeismicDoc : public ConsistentDoc
{
protected:
    // Last (and only) stage seismic with a soil point load; right side dug to
    // -2, left (retained) soil to 0 with water from -1; nodes every metre
    // from 0 to -10.
    void SetUp() override
    {
        std::vector<double> levels;
        for (int i = 0; i <= 10; ++i)
            levels.push_back(-1.0 * i);
        SetNodes(levels);
        for (VekKervNode& node : stage(0).m_vNodes) {
            node.m_nLeftZone = 1;
            // The zones repeat what the layers below say, so the soil tops are 0 and -2 whichever
            // of the two a check reads.
            node.m_nRightZone = node.m_dLevel <= -2.0 ? 1 : 0;
        }
        stage(0).m_vLeftLayers = {VekLayer(0.0, 1)};
        stage(0).m_vRightLayers = {VekLayer(-2.0, 1)};
        stage(0).m_LeftWater.m_vPoints = {VekGroundWater::Point(0.0, -1.0, 0.0)};
        stage(0).m_Seismic.SetDoSeismic(true);
        stage(0).m_Seismic.m_nSoilLoadMethod = 1;
        stage(0).m_Seismic.m_dSoilFraction = 0.5;
        stage(0).m_Seismic.m_dWaterFraction = 0.5;
        model().m_materials.resize(1);
        model().m_materials[0].m_Seismic.m_cPervious = 1;
    }

    // The node is an index from 0, unlike a strut's node number. Only the level moves; the zones
    // stay with the node.
    void MoveNode(int node, double level) { stage(0).m_vNodes[node].m_dLevel = level; }
};

TEST_F(SeismicDoc, FinalStageNeedsANodeAThirdUpTheWaterAboveTheLowerSoilTop)
{
    // g = -2 (right side), w = -1: the water strut at -2 + 1 x float(1/3).
    const double target = -2.0 + static_cast<float>(1.0 / 3.0);
    EXPECT_FALSE(doc.CheckSeismicFinalStage());
    // The target is about -1.667, between the nodes at -1 and -2. A node 0.0099 away is accepted
    // and one 0.011 away is not.
    MoveNode(1, target + 0.0099);
    EXPECT_TRUE(doc.CheckSeismicFinalStage());
    MoveNode(1, target - 0.011);
    EXPECT_FALSE(doc.CheckSeismicFinalStage());

    struct Case
    {
        const char* name;
        std::function<void(KervData&)> change;
    };
    const std::vector<Case> noObjection = {
        {"not seismic", [](KervData& m) { m.m_stages[0].m_Seismic.SetDoSeismic(false); }},
        {"not the last stage", [](KervData& m) { m.m_stages.push_back(m.m_stages[0]); m.m_stages[1].m_Seismic.SetDoSeismic(false); }},
        {"no pervious material", [](KervData& m) { m.m_materials[0].m_Seismic.m_cPervious = 0; }},
        {"distributed soil load", [](KervData& m) { m.m_stages[0].m_Seismic.m_nSoilLoadMethod = 0; }},
        {"water below the soil", [](KervData& m) { m.m_stages[0].m_LeftWater.m_vPoints[0].m_dLevel = -3.0; }},
        {"no water", [](KervData& m) { m.m_stages[0].m_LeftWater.m_vPoints.clear(); }},
    };
    // The node was left 0.011 off target, so the check fails until a change removes the need for
    // it. Restoring the model each time keeps the changes from adding up.
    for (const Case& c : noObjection) {
        const KervData kept = model();
        c.change(model());
        EXPECT_TRUE(doc.CheckSeismicFinalStage()) << c.name;
        model() = kept;
    }
}

TEST_F(SeismicDoc, SoilTopsComeFromLayersWithGeneratedNodesAndFromZonesOtherwise)
{
    // Generated nodes: the right layer's top says -4, the zones say -2; the
    // retained side's water is at -1.
    stage(0).m_vRightLayers[0].m_dTopLevel = -4.0;
    const double third = static_cast<float>(1.0 / 3.0);
    MoveNode(1, -4.0 + 3.0 * third);
    model().m_nodeGenParams.m_nNodeGeneration = 1;
    EXPECT_TRUE(doc.CheckSeismicFinalStage());
    // With the layer's top the target was -4 + 3/3 = -3; with the zones it is about -1.667, where
    // no node lies.
    model().m_nodeGenParams.m_nNodeGeneration = 0;
    EXPECT_FALSE(doc.CheckSeismicFinalStage());
    // A side without layers falls back to its zones instead of reading past the list.
    model().m_nodeGenParams.m_nNodeGeneration = 1;
    stage(0).m_vRightLayers.clear();
    EXPECT_FALSE(doc.CheckSeismicFinalStage());
    MoveNode(1, -2.0 + third);
    EXPECT_TRUE(doc.CheckSeismicFinalStage());
}

TEST_F(SeismicDoc, StrutNodesAreNeededStrictlyWithinACentimetreOfBothStruts)
{
    // lo = -2, hi = 0: the soil strut at -1 (a node); the water strut at -1.5.
    EXPECT_FALSE(doc.CheckSeismicStrutNodes());
    // Index 2 is moved because index 1, at -1, already serves the soil strut.
    MoveNode(2, -1.5 + 0.0099);
    EXPECT_TRUE(doc.CheckSeismicStrutNodes());
    MoveNode(2, -1.5 + 0.0101);
    EXPECT_FALSE(doc.CheckSeismicStrutNodes());
    stage(0).m_LeftWater.m_vPoints[0].m_dLevel = -2.0; // water at the lower soil top: no water strut
    EXPECT_TRUE(doc.CheckSeismicStrutNodes());
    MoveNode(1, -0.9);
    EXPECT_FALSE(doc.CheckSeismicStrutNodes());
    // With generated nodes and no layers on a side, its zones give the top.
    stage(0).m_vLeftLayers.clear();
    stage(0).m_vRightLayers.clear();
    MoveNode(1, -1.0);
    // The zones now set the lower soil top, so this node must be back at -2 for the soil strut to
    // fall on -1.
    MoveNode(2, -2.0);
    EXPECT_TRUE(doc.CheckSeismicStrutNodes());
    // This check goes by the current stage, counted from 0, so 1 is out of range with a single
    // stage and must give false.
    doc.m_nCurrentStage = 1; // no such stage
    EXPECT_FALSE(doc.CheckSeismicStrutNodes());
    // The valid stage is restored first, so the last failure can only come from the missing nodes.
    doc.m_nCurrentStage = 0;
    stage(0).m_vNodes.clear();
    EXPECT_FALSE(doc.CheckSeismicStrutNodes());
}

} // namespace
