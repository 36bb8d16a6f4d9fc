#include "InputTestModel.h"

#include "input/core/LayerTable.h"
#include "input/core/NodeTables.h"

#include <gtest/gtest.h>

namespace {

std::vector<double> Levels(const Pelix::Data::VekKervStage& stage)
{
    std::vector<double> levels;
    for (const auto& node : stage.m_vNodes)
        levels.push_back(node.m_dLevel);
    return levels;
}

} // namespace

TEST(NodeTables, LevelsMustRunDownwards)
{
    struct Case
    {
        const char* name;
        int rec;
        const char* text;
        bool accepted;
    };
    // Nodes at 10, 8, 5 and 0.
    const Case cases[] = {
        {"between its neighbours", 2, "9", true},
        {"equal to the node above", 2, "10", true},
        {"equal to the node below", 2, "5", true},
        {"above the node above", 2, "10.5", false},
        {"below the node below", 2, "4", false},
        {"the top node above the rest", 1, "20", true},
        {"the bottom node below the rest", 4, "-3", true},
        {"blank", 2, "", false},
    };
    for (const Case& c : cases) {
        for (bool levelsOnly : {false, true}) {
            InputTestModel m;
            const auto before = Levels(m.Model().m_stages[1]);
            std::unique_ptr<NodeTableBase> table;
            if (levelsOnly)
                table = OpenTable<NodesTable>(m.doc);
            else
                table = OpenTable<DataTable>(m.doc);
            EXPECT_EQ(table->SetCellText(c.rec, 1, c.text), c.accepted) << c.name;
            if (c.accepted) {
                EXPECT_DOUBLE_EQ(m.Model().m_stages[1].m_vNodes[c.rec - 1].m_dLevel, QString(c.text).toDouble()) << c.name;
                EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::NodeDataChanged)) << c.name;
            } else {
                EXPECT_EQ(Levels(m.Model().m_stages[1]), before) << c.name;
                EXPECT_FALSE(m.doc.IsModified()) << c.name;
                const QString message = QString(c.text).isEmpty() ? "Please enter a value for Level." : "Enter nodes in descending order.";
                EXPECT_EQ(m.ui.m_messages.value(0), message) << c.name;
            }
        }
    }
}

TEST(NodeTables, InsertAndAppendCopyNodesInEveryStage)
{
    InputTestModel m;
    auto table = OpenTable<DataTable>(m.doc);
    ASSERT_TRUE(table->OnEditInsert(3, 1));
    ASSERT_TRUE(table->OnEditInsert(1, 1));
    for (const auto& stage : m.Model().m_stages)
        EXPECT_EQ(Levels(stage), (std::vector<double>{10, 10, 8, 8, 5, 0}));
    EXPECT_EQ(m.Model().m_stages[2].m_vNodes[3].m_nLeftZone, 2) << "a copy of node 2, zones too";

    for (auto& stage : m.Model().m_stages)
        stage.m_vNodes.clear();
    table->Rebuild();
    ASSERT_TRUE(table->SetCellText(1, 1, "3"));
    for (const auto& stage : m.Model().m_stages)
        EXPECT_EQ(stage.m_vNodes.size(), 1u) << "a default node appended to every stage";
    EXPECT_DOUBLE_EQ(m.Model().m_stages[1].m_vNodes[0].m_dLevel, 3.0);
}

TEST(NodeTables, RecordChangesNeverCopyTheAnalysisSettingsForward)
{
    for (auto mode : {CKervDoc::GraphicalInputMode::Water, CKervDoc::GraphicalInputMode::None}) {
        InputTestModel m;
        m.Model().m_stages[2].m_Analysis.m_dWallRelaxation = 40.0;
        m.Model().m_stages[2].m_Analysis.m_nMefp = 0;
        m.doc.m_graphicalInputMode = mode;
        auto table = OpenTable<DataTable>(m.doc);
        ASSERT_TRUE(table->OnEditDelete(2, 2));
        EXPECT_DOUBLE_EQ(m.Model().m_stages[2].m_Analysis.m_dWallRelaxation, 40.0);
        EXPECT_EQ(m.Model().m_stages[2].m_Analysis.m_nMefp, 0);
        EXPECT_EQ(m.Model().m_stages[2].NumNodes(), 3);
    }
}

TEST(NodeTables, EditsAndMovesAreRefusedWhereTheRulesSay)
{
    InputTestModel m;
    m.doc.m_graphicalInputMode = CKervDoc::GraphicalInputMode::Water;
    auto table = OpenTable<DataTable>(m.doc);
    EXPECT_FALSE(table->OnEditDelete(1, 1));
    EXPECT_EQ(m.ui.m_messages.value(0), "Cannot delete first point");
    EXPECT_EQ(m.Model().m_stages[0].NumNodes(), 4);
    // Only in water mode: in any other the first node goes.
    for (auto mode : {CKervDoc::GraphicalInputMode::NodeLevels, CKervDoc::GraphicalInputMode::WallEI,
                      CKervDoc::GraphicalInputMode::SoilZones}) {
        InputTestModel other;
        other.doc.m_graphicalInputMode = mode;
        auto otherTable = OpenTable<DataTable>(other.doc);
        EXPECT_TRUE(otherTable->OnEditDelete(1, 1));
        EXPECT_TRUE(other.ui.m_messages.isEmpty());
        EXPECT_EQ(other.Model().m_stages[0].NumNodes(), 3);
    }

    // EI below a node: read-only while the stage relaxes the wall, not applicable in stage 0.
    m.Model().m_stages[1].m_Analysis.m_dWallRelaxation = 20.0;
    table->Rebuild();
    EXPECT_EQ(table->CellStateOf(1, 2), Pelix::CellReadOnly);
    EXPECT_FALSE(table->SetCellText(1, 2, "5"));
    m.doc.m_nCurrentStage = 0;
    table->Rebuild();
    EXPECT_EQ(table->CellStateOf(1, 2), Pelix::CellNotApplicable);
    EXPECT_EQ(table->CellText(1, 2), "");

    // Automatic node generation: nothing is editable.
    m.Model().m_nodeGenParams.m_nNodeGeneration = 1;
    table->Rebuild();
    EXPECT_FALSE(table->IsTableEditable());
    EXPECT_FALSE(table->SetCellText(2, 1, "9"));
}

TEST(NodeTables, EIAndMaterialsPropagateToLaterStages)
{
    InputTestModel m;
    auto table = OpenTable<DataTable>(m.doc);
    ASSERT_TRUE(table->SetCellText(2, 2, "250"));
    ASSERT_TRUE(table->SetCellText(2, 3, "M3"));
    for (int stage : {1, 2}) {
        EXPECT_DOUBLE_EQ(m.Model().m_stages[stage].m_vNodes[1].m_dEIVal,
                         250 / m.Model().Units().Conversion(Pelix::Dimension::NodeEI));
        EXPECT_EQ(m.Model().m_stages[stage].m_vNodes[1].m_nLeftZone, 3);
    }
    EXPECT_EQ(m.Model().m_stages[0].m_vNodes[1].m_nLeftZone, 2) << "the stage before keeps its zones";
}

// A node moved in one stage takes, in every other stage, the data that stage
// had at the new level: a later stage's dig and wall toe stay where they were.
TEST(NodeTables, MovedNodeTakesEachStagesDataAtItsNewLevel)
{
    for (bool levelsOnly : {false, true}) {
        SCOPED_TRACE(levelsOnly ? "Node Levels" : "Node Data");
        InputTestModel m;
        using Pelix::Data::VekKervNode;
        // Wall from 10 down to the toe at 2, soil right from 10; stage 2 digs the right side to 5.
        for (auto& stage : m.Model().m_stages)
            stage.m_vNodes = {VekKervNode(10.0, 1e5, 1, 1), VekKervNode(8.0, 1e5, 1, 1), VekKervNode(5.0, 1e5, 1, 1),
                              VekKervNode(2.0, 0.0, 1, 1), VekKervNode(0.0, 0.0, 1, 1)};
        auto& dug = m.Model().m_stages[2].m_vNodes;
        dug[0].m_nRightZone = dug[1].m_nRightZone = 0;
        dug[1].m_dRightSpringLength = 3.0;
        std::unique_ptr<NodeTableBase> table;
        if (levelsOnly)
            table = OpenTable<NodesTable>(m.doc);
        else
            table = OpenTable<DataTable>(m.doc);
        ASSERT_TRUE(table->SetCellText(3, 1, "7.5")) << "the node at 5 moves up to 7.5";
        ASSERT_TRUE(table->SetCellText(4, 1, "1")) << "the toe at 2 moves down to 1";
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(Levels(m.Model().m_stages[static_cast<size_t>(s)]), (std::vector<double>{10, 8, 7.5, 1, 0}));
        EXPECT_EQ(dug[2].m_nRightZone, 0) << "the dig is not carried up to 7.5";
        EXPECT_EQ(dug[2].m_dRightSpringLength, 3.0);
        EXPECT_EQ(dug[2].m_dEIVal, 1e5);
        EXPECT_EQ(dug[3].m_dEIVal, 0.0) << "the toe node keeps no wall below it";
        EXPECT_EQ(dug[3].m_nRightZone, 1);
    }
}

TEST(NodeTables, PastedLevelsPassTheOrderTestAsABlock)
{
    struct Case
    {
        const char* name;
        int rec;
        const char* text;
        bool ok;
        std::vector<double> levels;
    };
    const Case cases[] = {
        {"a block replacing nodes 2 and 3", 2, "9\n6\n", true, {10, 9, 6, 0}},
        {"a block that rises", 2, "6\n9\n", false, {10, 6, 5, 0}},
        {"a block above the node before it", 2, "11\n", false, {10, 8, 5, 0}},
        {"a block below the node after it", 2, "9\n-1\n", false, {10, 9, 5, 0}},
        {"a block that appends", 4, "-1\n-2\n", true, {10, 8, 5, -1, -2}},
        // Checked against the node after the block (node 4 at 0), not one it replaces.
        {"a block below the nodes it replaces", 2, "4\n3\n", true, {10, 4, 3, 0}},
    };
    for (const Case& c : cases) {
        {
            InputTestModel m;
            auto table = OpenTable<NodesTable>(m.doc);
            EXPECT_EQ(table->OnEditPaste(c.text, c.rec, 1), c.ok) << c.name;
            EXPECT_EQ(Levels(m.Model().m_stages[1]), c.levels) << c.name;
        }
        InputTestModel m;
        auto table = OpenTable<DataTable>(m.doc);
        EXPECT_EQ(table->OnEditPaste(c.text, c.rec, 1), c.ok) << "Node Data: " << c.name;
        EXPECT_EQ(Levels(m.Model().m_stages[1]), c.levels) << "Node Data: " << c.name;
    }
}

// Nodes by hand and soil layers take edits only while the model has no
// results: with results every cell is refused, the model unchanged.
TEST(NodeTables, NodeAndLayerTablesAreReadOnlyWhileResultsExist)
{
    const auto check = [](auto table, InputTestModel& m, const char* name) {
        const std::vector<double> before = Levels(m.Model().m_stages[1]);
        const auto layers = m.Model().m_stages[1].m_vLeftLayers.size();
        EXPECT_FALSE(table->IsTableEditable()) << name;
        EXPECT_FALSE(table->SetCellText(2, 1, "9")) << name;
        EXPECT_FALSE(table->OnEditPaste("9\n", 2, 1)) << name;
        EXPECT_FALSE(table->OnEditDelete(2, 2)) << name;
        EXPECT_EQ(Levels(m.Model().m_stages[1]), before) << name;
        EXPECT_EQ(m.Model().m_stages[1].m_vLeftLayers.size(), layers) << name;
        // Once the results are deleted the table takes edits again.
        m.Model().m_setResults.clear();
        table->Rebuild();
        EXPECT_TRUE(table->IsTableEditable()) << name;
    };
    {
        InputTestModel m;
        m.AddResults();
        check(OpenTable<DataTable>(m.doc), m, "Node Data");
    }
    {
        InputTestModel m;
        m.AddResults();
        check(OpenTable<NodesTable>(m.doc), m, "Node Levels");
    }
    {
        InputTestModel m;
        m.AddResults();
        check(OpenTable<LayerTable>(m.doc), m, "Material layers");
    }
}
