#include "InputTestModel.h"

#include "input/core/LayerTable.h"
#include "input/core/NodeTables.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both node tables of a document.
std::unique_ptr<NodeTableBase> OpenNodeTable(CKervDoc& doc, bool levelsOnly)
{
    if (levelsOnly)
        return OpenTable<NodesTable>(doc);
    return OpenTable<DataTable>(doc);
}

QStringList ShownLevels(const NodeTableBase& table)
{
    QStringList levels;
    for (int rec = 1; rec <= table.RecordCount(); ++rec)
        levels << table.CellText(rec, 1);
    return levels;
}

QStringList AsShown(const std::vector<double>& levels)
{
    QStringList shown;
    for (double level : levels)
        shown << QString::number(level, 'f', 2);
    return shown;
}

} // namespace

// A typed level takes its place among the others in every stage; the node
// keeps what the row shows, and the strut at node 2 (level 8) stays on its node.
// A level another node stands at is refused, naming that node; a node's own
// level typed again is no repeat.
TEST(NodeTables, ATypedLevelTakesItsPlaceInOrder)
{
    struct Case
    {
        const char* name;
        int rec;
        const char* text;
        std::vector<double> levels;  // empty: refused
        double strutLevel;
        const char* refusal = nullptr;
    };
    const char* const repeatsNode1 = "Level [m]: Node 1 is already at this level (10.00 m): please enter another level.";
    // Nodes at 10, 8, 5 and 0.
    const Case cases[] = {
        {"between its neighbours", 2, "9", {10, 9, 5, 0}, 9},
        {"equal to the node above", 2, "10", {}, 8, repeatsNode1},
        {"within the shown digits of the node above", 5, "10.004", {}, 8, repeatsNode1},
        {"its own level again", 2, "8.000", {10, 8, 5, 0}, 8},
        {"above the node above", 2, "10.5", {10.5, 10, 5, 0}, 10.5},
        {"below the node below", 2, "4", {10, 5, 4, 0}, 4},
        {"appended below the rest", 5, "-3", {10, 8, 5, 0, -3}, 8},
        {"appended between others", 5, "2.5", {10, 8, 5, 2.5, 0}, 8},
        {"appended over half a shown digit above a node", 5, "0.0078125", {10, 8, 5, 0.0078125, 0}, 8},
        {"blank", 2, "", {}, 8, "Please enter a value for Level."},
    };
    for (const Case& c : cases) {
        for (bool levelsOnly : {false, true}) {
            SCOPED_TRACE(std::string(levelsOnly ? "Node Levels: " : "Node Data: ") + c.name);
            InputTestModel m;
            m.OneStrut();
            m.doc.SyncStrutNodes(false);
            const auto before = Levels(m.Model().m_stages[1]);
            auto table = OpenNodeTable(m.doc, levelsOnly);
            EXPECT_EQ(table->SetCellText(c.rec, 1, c.text), !c.levels.empty());
            if (c.levels.empty()) {
                EXPECT_EQ(Levels(m.Model().m_stages[1]), before);
                EXPECT_FALSE(m.doc.IsModified());
                EXPECT_EQ(m.ui.m_messages.value(0), c.refusal);
                continue;
            }
            EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.value(0).toStdString();
            for (const auto& stage : m.Model().m_stages)
                EXPECT_EQ(Levels(stage), c.levels);
            EXPECT_EQ(ShownLevels(*table), AsShown(c.levels));
            EXPECT_DOUBLE_EQ(m.Model().m_struts[0].GetLevelStrut(), c.strutLevel);
            EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::NodeDataChanged));
        }
    }
    // The node moved below node 3 keeps, in the stage edited, the materials its row shows.
    InputTestModel m;
    auto table = OpenTable<DataTable>(m.doc);
    ASSERT_TRUE(table->SetCellText(2, 1, "4"));
    EXPECT_EQ(m.Model().m_stages[1].m_vNodes[2].m_nLeftZone, 2);
    EXPECT_EQ(table->CellText(3, 3), "M2");
}

// An inserted row is a blank pending row: nothing is stored until it has a
// level of its own, which then takes its place in every stage (a repeated
// level is refused as when typed). Given up, it was never stored: asked
// first, or deleted as a row. An appended level makes a node in every stage.
TEST(NodeTables, AnInsertedRowIsStoredOnceItHasALevelOfItsOwn)
{
    using Answer = IKervDocUIServices::Answer;
    for (bool levelsOnly : {false, true}) {
        SCOPED_TRACE(levelsOnly ? "Node Levels" : "Node Data");
        InputTestModel m;
        m.OneStrut();
        m.doc.SyncStrutNodes(false);
        auto table = OpenNodeTable(m.doc, levelsOnly);
        ASSERT_TRUE(table->OnEditInsert(3, 1));
        for (const auto& stage : m.Model().m_stages)
            EXPECT_EQ(Levels(stage), (std::vector<double>{10, 8, 5, 0})) << "nothing stored";
        EXPECT_FALSE(m.doc.IsModified());
        EXPECT_EQ(table->RecordCount(), 5);
        EXPECT_EQ(table->PendingRecord(), 3);
        EXPECT_EQ(ShownLevels(*table), (QStringList{"10.00", "8.00", "", "5.00", "0.00"}));

        EXPECT_FALSE(table->SetCellText(3, 1, "8"));
        EXPECT_EQ(m.ui.m_messages.value(0),
                  "Level [m]: Node 2 is already at this level (8.00 m): please enter another level.");
        EXPECT_TRUE(table->IsPending(3));
        ASSERT_TRUE(table->SetCellText(3, 1, "7"));
        for (const auto& stage : m.Model().m_stages)
            EXPECT_EQ(Levels(stage), (std::vector<double>{10, 8, 7, 5, 0}));
        EXPECT_EQ(table->PendingRecord(), 0);
        EXPECT_EQ(m.Model().m_stages[2].m_vNodes[2].m_nLeftZone, 2) << "the zones of the nearest node, 8";
        EXPECT_EQ(m.Model().m_struts[0].GetNodeStrut(), 2) << "the strut keeps its node";

        // Two rows inserted above node 1 and given up: asked first (Cancel keeps them), or deleted.
        m.ui.m_messages.clear();
        ASSERT_TRUE(table->OnEditInsert(1, 2));
        m.ui.m_queuedAnswers = {Answer::Cancel};
        EXPECT_FALSE(table->ConfirmDiscardPending());
        EXPECT_EQ(m.ui.m_messages.value(0), "Record 1 is not stored: Level [m]: Please enter a value.\nDiscard it?");
        EXPECT_EQ(table->RecordCount(), 7);
        ASSERT_TRUE(table->OnEditDelete(1, 2));
        EXPECT_EQ(ShownLevels(*table), AsShown({10, 8, 7, 5, 0}));
        EXPECT_EQ(Levels(m.Model().m_stages[1]), (std::vector<double>{10, 8, 7, 5, 0}));

        // A block pasted from an inserted row: its first level is the new node's, the next replaces node 4.
        ASSERT_TRUE(table->OnEditInsert(4, 1));
        ASSERT_TRUE(table->OnEditPaste("6\n4\n", 4, 1));
        for (const auto& stage : m.Model().m_stages)
            EXPECT_EQ(Levels(stage), (std::vector<double>{10, 8, 7, 6, 4, 0}));
        EXPECT_EQ(table->PendingRecord(), 0);
    }

    InputTestModel m;
    auto table = OpenTable<DataTable>(m.doc);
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
        auto table = OpenNodeTable(m.doc, levelsOnly);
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

// A pasted block takes its place in order as a whole, or is refused whole:
// a refusal at any record leaves the model as it was.
TEST(NodeTables, APastedBlockIsOrderedAndTakenWholeOrNotAtAll)
{
    struct Case
    {
        const char* name;
        int rec;
        const char* text;
        bool ok;
        std::vector<double> levels;
        bool nodeDataRefuses = false; // it takes a node of the wall below the last
    };
    const Case cases[] = {
        {"a block replacing nodes 2 and 3", 2, "9\n6\n", true, {10, 9, 6, 0}},
        {"a block that rises", 2, "6\n9\n", true, {10, 9, 6, 0}},
        {"a block above the node before it", 2, "11\n", true, {11, 10, 5, 0}},
        // Node Data moves node 3's EI with it, and no wall may lie below the last node.
        {"a block below the node after it", 2, "9\n-1\n", true, {10, 9, 0, -1}, true},
        {"a block that appends", 4, "-1\n-2\n", true, {10, 8, 5, -1, -2}},
        {"a block below the nodes it replaces", 2, "4\n3\n", true, {10, 4, 3, 0}},
        {"an appended block in odd order", 5, "-25\n-21\n-23\n", true, {10, 8, 5, 0, -21, -23, -25}},
        {"a block with a blank level last", 5, "-25\n-21\n\n", false, {10, 8, 5, 0}},
        {"a block with a word", 2, "9\nsix\n", false, {10, 8, 5, 0}},
    };
    for (const Case& c : cases) {
        for (bool levelsOnly : {false, true}) {
            SCOPED_TRACE(std::string(levelsOnly ? "Node Levels: " : "Node Data: ") + c.name);
            InputTestModel m;
            auto table = OpenNodeTable(m.doc, levelsOnly);
            const bool ok = c.ok && (levelsOnly || !c.nodeDataRefuses);
            const std::vector<double> levels = ok ? c.levels : Levels(m.Model().m_stages[0]);
            EXPECT_EQ(table->OnEditPaste(c.text, c.rec, 1), ok);
            for (const auto& stage : m.Model().m_stages)
                EXPECT_EQ(Levels(stage), levels);
            EXPECT_EQ(ShownLevels(*table), AsShown(levels));
            EXPECT_EQ(m.doc.IsModified(), ok);
        }
    }
    // A block of Node Data refused by its second record's EI.
    InputTestModel m;
    auto table = OpenTable<DataTable>(m.doc);
    EXPECT_FALSE(table->OnEditPaste("9\t250\n7\t-5\n", 2, 1));
    EXPECT_EQ(Levels(m.Model().m_stages[1]), (std::vector<double>{10, 8, 5, 0}));
    EXPECT_DOUBLE_EQ(m.Model().m_stages[1].m_vNodes[1].m_dEIVal, 1e5);
}

// Struts and point wall loads stay on their nodes (so at their levels) when
// nodes are inserted, deleted or placed in order above them; one whose node
// is deleted is left without a node for the data check to refuse.
TEST(NodeTables, StrutsAndWallLoadsKeepTheirNodes)
{
    struct Case
    {
        const char* name;
        std::function<bool(NodeTableBase&)> edit;
        int strutNode;  // the strut starts at node 3 (level 5)
        int loadNode;   // the wall load at node 4 (level 0)
    };
    const Case cases[] = {
        {"a node inserted before node 3",
         [](NodeTableBase& t) { return t.OnEditInsert(3, 1) && t.SetCellText(3, 1, "6"); }, 4, 5},
        {"two nodes inserted before node 1",
         [](NodeTableBase& t) { return t.OnEditInsert(1, 2) && t.SetCellText(1, 1, "12") && t.SetCellText(2, 1, "11"); },
         5, 6},
        {"node 2 deleted", [](NodeTableBase& t) { return t.OnEditDelete(2, 2); }, 2, 3},
        {"the strut's node deleted", [](NodeTableBase& t) { return t.OnEditDelete(3, 3); }, 0, 3},
        {"a level typed between nodes 3 and 4", [](NodeTableBase& t) { return t.SetCellText(5, 1, "2"); }, 3, 5},
        {"a block pasted above node 3", [](NodeTableBase& t) { return t.OnEditPaste("7\n6\n", 5, 1); }, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        m.OneStrut().m_nNodeStrut = 3;
        m.OneWallLoad().m_nNode = 4;
        m.doc.SyncStrutNodes(false);
        auto table = OpenTable<DataTable>(m.doc);
        ASSERT_TRUE(c.edit(*table));
        EXPECT_EQ(m.Model().m_struts[0].GetNodeStrut(), c.strutNode);
        EXPECT_DOUBLE_EQ(m.Model().m_struts[0].GetLevelStrut(), 5.0);
        EXPECT_EQ(m.Model().m_wallLoads[0].m_nNode, c.loadNode);
        EXPECT_DOUBLE_EQ(m.Model().m_stages[1].m_vNodes[static_cast<size_t>(c.loadNode - 1)].m_dLevel, 0.0);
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

// A level typed in the new row of a wall with layers from a file lands inside
// a layer: in every stage the node takes that layer's materials (and the wall
// EI there), never those of the bottom row it was made from. ProppedWall has
// sand down to the toe and gravel below it.
TEST(NodeTables, ANewNodeTakesTheLayerItFallsIn)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool us;
    };
    const Case cases[] = {
        {"just above a node, metric", "-4", false},
        {"near the top, metric", "-0.5", false},
        {"US customary", "-13", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        m.doc.SetAutomationMode(true);
        ASSERT_TRUE(m.doc.OnOpenDocument(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../examples/models/ProppedWall.kvd")));
        if (c.us)
            m.UseUSCustomaryUnits();
        m.Model().m_nodeGenParams.m_nNodeGeneration = 0;
        const auto before = m.Model().m_stages;
        auto table = OpenTable<DataTable>(m.doc);
        const int added = table->RecordCount() + 1;
        ASSERT_TRUE(table->SetCellText(added, 1, c.text));
        for (size_t s = 0; s < before.size(); ++s) {
            SCOPED_TRACE(s);
            const auto& nodes = m.Model().m_stages[s].m_vNodes;
            ASSERT_EQ(nodes.size(), before[s].m_vNodes.size() + 1);
            // The new node is the first whose level differs from the stage's before.
            size_t made = 0;
            for (size_t k = 0; k < nodes.size(); ++k)
                if (k >= before[s].m_vNodes.size() || nodes[k].m_dLevel != before[s].m_vNodes[k].m_dLevel) {
                    made = k;
                    break;
                }
            ASSERT_GT(made, 0u);
            const auto& above = nodes[made - 1];
            EXPECT_EQ(nodes[made].m_nLeftZone, above.m_nLeftZone);
            EXPECT_EQ(nodes[made].m_nRightZone, above.m_nRightZone);
            EXPECT_EQ(nodes[made].m_dEIVal, above.m_dEIVal);
        }
    }
}
