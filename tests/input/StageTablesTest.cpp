/*
 * Tests the stage tables for wall EI profiles, spring lengths and soil layers by editing them as a
 * user would, through typed, inserted, deleted and pasted cells. Table records and fields count
 * from 1 while the model's lists count from 0, so record 2 is element 1. Tables from OpenTable
 * work on stage 1 of the model here, and an accepted edit also reaches stage 2, which shares its
 * data, but not stage 0. The initial soil levels table is set up by hand on stage 0 with a
 * prompter of its own, so its messages do not go through m.ui.
 */
#include "InputTestModel.h"

#include "input/core/EIProfileTable.h"
#include "input/core/LayerTable.h"

#include <gtest/gtest.h>

#include <cmath>

using Answer = IKervDocUIServices::Answer;

namespace {

// Reduces each layer to its top level and material number, so that one comparison covers values,
// count and order. Side 0 is the left, 1 the right.
std::vector<std::pair<double, int>> LayersOf(const Pelix::Data::VekKervStage& stage, int side)
{
    std::vector<std::pair<double, int>> layers;
    for (const auto& layer : stage.Layers(side))
        layers.emplace_back(layer.GetTopLevel(), layer.GetMaterial());
    return layers;
}

} // namespace

TEST(EIProfileTable, NewPointsStayUnsetUntilBothValuesAreValid)
{
    InputTestModel m;
    auto table = OpenTable<EIProfileTable>(m.doc);
    ASSERT_TRUE(table->OnEditInsert(2, 1));
    // Taken after the insertion, since growing the list could invalidate an earlier reference. The
    // points are now 10, the unset one, and 0.
    auto& profile = m.Model().m_stages[1].m_vWallEIProfile;
    ASSERT_EQ(profile.size(), 3u);
    // NaN marks a point whose values are still missing, and the table shows such cells as blank.
    EXPECT_TRUE(std::isnan(profile[1].m_dLevel));
    EXPECT_TRUE(table->IsBlankCell(2, 1));
    EXPECT_TRUE(table->IsBlankCell(2, 2));

    // The entry is accepted but the table holds it back. The level reaches the model together with
    // the EI, so no half-filled point is stored as a valid one.
    ASSERT_TRUE(table->SetCellText(2, 1, "5"));
    EXPECT_TRUE(std::isnan(profile[1].m_dLevel)) << "no EI yet: nothing stored";
    EXPECT_FALSE(table->SetCellText(2, 2, "0")) << "EI below 1e-6";
    EXPECT_TRUE(std::isnan(profile[1].m_dValue));
    // The first valid EI completes the pair, and the waiting level 5 is stored with it.
    ASSERT_TRUE(table->SetCellText(2, 2, "150"));
    EXPECT_DOUBLE_EQ(profile[1].m_dLevel, 5.0);
    // The conversion factor leads from stored to shown units, so a typed value is divided by it.
    EXPECT_DOUBLE_EQ(profile[1].m_dValue, 150 / m.Model().Units().Conversion(Pelix::Dimension::ProfileEI));
    // Stage 2 shared stage 1's wall: it follows, as it does for water; stage 0 keeps its own.
    ASSERT_EQ(m.Model().m_stages[2].m_vWallEIProfile.size(), 3u);
    EXPECT_DOUBLE_EQ(m.Model().m_stages[2].m_vWallEIProfile[1].m_dValue, profile[1].m_dValue);
    EXPECT_DOUBLE_EQ(m.Model().m_stages[2].m_vWallEIProfile[1].m_dLevel, 5.0);
    EXPECT_EQ(m.Model().m_stages[0].m_vWallEIProfile.size(), 2u);
    EXPECT_EQ(m.Model().m_stages[2].m_vLeftLayers.size(), 3u) << "a wall change leaves the soil alone";
    EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::EIProfileChanged));
}

TEST(EIProfileTable, TypedAndPastedLevelsPassTheSameOrderTest)
{
    struct Case
    {
        const char* name;
        bool paste;
        int rec;
        const char* text;
        bool ok;
        // The levels stage 1 must hold afterwards. A paste is not undone when it fails part way:
        // in the rising case -4 is stored, then -2 is refused for lying above it, which leaves 10
        // and -4.
        std::vector<double> levels;
    };
    // Points at 10 and 0.
    const Case cases[] = {
        {"typed below the point above", false, 2, "-2", true, {10, -2}},
        {"typed above the point above", false, 2, "12", false, {10, 0}},
        {"pasted in order, appending", true, 2, "-2\t1\n-4\t1\n", true, {10, -2, -4}},
        {"pasted rising", true, 2, "-4\t1\n-2\t1\n", false, {10, -4}},
        {"pasted above the point above", true, 2, "12\t1\n", false, {10, 0}},
        {"pasted with a blank EI", true, 3, "-4\t\n", false, {10, 0}},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        auto table = OpenTable<EIProfileTable>(m.doc);
        // Pasted text has tabs between cells and a newline after each row, and goes in from the
        // given record and field onwards.
        const bool ok = c.paste ? table->OnEditPaste(c.text, c.rec, 1) : table->SetCellText(c.rec, 1, c.text);
        EXPECT_EQ(ok, c.ok) << c.name;
        std::vector<double> levels;
        for (const auto& point : m.Model().m_stages[1].m_vWallEIProfile)
            levels.push_back(point.m_dLevel);
        EXPECT_EQ(levels, c.levels) << c.name;
        if (!c.ok && !c.paste) {
            EXPECT_EQ(m.ui.m_messages.value(0), "Level [m]: Enter levels in descending order.") << c.name;
        }
    }
}

TEST(SpringLengthsTable, LengthsAreNonZeroAndCopiedForward)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<Answer> answers;
        bool accepted;
        // nullptr means that no message is compared.
        const char* message;
    };
    const Case cases[] = {
        {"zero", "0", {}, false, "Spring lengths [m] Left: Please enter a non-zero value"},
        {"smallest", "0.000001", {}, true, nullptr},
        {"blank, retried", "", {Answer::Ok}, false, "Spring lengths [m] Left: A blank entry is not acceptable"},
        {"blank, cancelled", "", {Answer::Cancel}, false, "Spring lengths [m] Left: A blank entry is not acceptable"},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        // All stages start from the same length, so a new value in stage 2 can only come from the
        // edit in stage 1.
        for (auto& stage : m.Model().m_stages)
            for (auto& node : stage.m_vNodes)
                node.m_dLeftSpringLength = node.m_dRightSpringLength = 2.0;
        // Retry or cancel after a blank entry makes no difference to the outcome: the old length
        // of 2.0 stays.
        m.ui.m_queuedAnswers = QList<Answer>(c.answers.begin(), c.answers.end());
        auto table = OpenTable<SpringLengthsTable>(m.doc);
        EXPECT_EQ(table->SetCellText(2, 1, c.text), c.accepted) << c.name;
        const double expected = c.accepted ? QString(c.text).toFloat() : 2.0;
        // The tolerance of 1e-9 is far below the smallest accepted length of 1e-6, so a value lost
        // to zero would still fail.
        for (int stage : {1, 2})
            EXPECT_NEAR(m.Model().m_stages[stage].m_vNodes[1].m_dLeftSpringLength, expected, 1e-9) << c.name;
        EXPECT_DOUBLE_EQ(m.Model().m_stages[0].m_vNodes[1].m_dLeftSpringLength, 2.0) << c.name;
        if (c.message) {
            EXPECT_EQ(m.ui.m_messages.value(0), c.message) << c.name;
        }
    }
    InputTestModel m;
    auto table = OpenTable<SpringLengthsTable>(m.doc);
    EXPECT_EQ(table->RowCount(), 4) << "one fixed row per node";
    // Rows belong to nodes, so this table must not add or remove any; the node count is checked
    // again below.
    EXPECT_FALSE(table->OnEditInsert(1, 1));
    EXPECT_FALSE(table->OnEditDelete(1, 1));
    EXPECT_EQ(m.Model().m_stages[1].NumNodes(), 4);
}

TEST(LayerTable, SavedLayersAreSortedAndMerged)
{
    InputTestModel m;
    auto table = OpenTable<LayerTable>(m.doc);
    // Left: 8 (M2), 5 (M3), 2 (M5). Layer 3 moved above layer 1.
    ASSERT_TRUE(table->SetCellText(3, 1, "9"));
    // Raising the third layer from 2 to 9 puts it first, and its material 5 moves with it.
    EXPECT_EQ(LayersOf(m.Model().m_stages[1], 0), (std::vector<std::pair<double, int>>{{9, 5}, {8, 2}, {5, 3}}));
    EXPECT_EQ(table->CellText(1, 1), "9.00") << "the table shows the new order";
    // The same material as the layer above: the two merge.
    ASSERT_TRUE(table->SetCellText(3, 2, "M2"));
    // The layer at 5 now has the same material as the one at 8, so it disappears and the upper top
    // level stays.
    EXPECT_EQ(LayersOf(m.Model().m_stages[1], 0), (std::vector<std::pair<double, int>>{{9, 5}, {8, 2}}));
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::Refresh));
    // The right page never touches the left layers.
    table->SetPage(1);
    ASSERT_TRUE(table->SetCellText(2, 1, "4"));
    EXPECT_EQ(LayersOf(m.Model().m_stages[1], 0), (std::vector<std::pair<double, int>>{{9, 5}, {8, 2}}));
    EXPECT_EQ(LayersOf(m.Model().m_stages[1], 1), (std::vector<std::pair<double, int>>{{10, 1}, {4, 4}}));
    // Stage 2 shared stage 1's soil and follows it; stage 0 keeps its own.
    EXPECT_EQ(LayersOf(m.Model().m_stages[2], 0), LayersOf(m.Model().m_stages[1], 0));
    EXPECT_EQ(LayersOf(m.Model().m_stages[2], 1), LayersOf(m.Model().m_stages[1], 1));
    EXPECT_EQ(LayersOf(m.Model().m_stages[0], 0).size(), 3u);
}

TEST(LayerTable, BlankLevelsAreNeverStoredAndLayerCountChangesAreBroadcast)
{
    // Whichever answer follows the blank entry, the edit is refused and both the model and the
    // cell go back to 5.
    for (Answer answer : {Answer::Ok, Answer::Cancel}) {
        InputTestModel m;
        m.ui.m_queuedAnswers = {answer};
        auto table = OpenTable<LayerTable>(m.doc);
        EXPECT_FALSE(table->SetCellText(2, 1, ""));
        EXPECT_EQ(m.ui.m_messages.value(0), "Level at top [m]: A blank entry is not acceptable");
        EXPECT_DOUBLE_EQ(m.Model().m_stages[1].m_vLeftLayers[1].GetTopLevel(), 5.0);
        EXPECT_EQ(table->CellText(2, 1), "5.00");
    }
    InputTestModel m;
    auto table = OpenTable<LayerTable>(m.doc);
    ASSERT_TRUE(table->OnEditInsert(2, 1));
    EXPECT_EQ(m.Model().m_stages[1].m_vLeftLayers.size(), 4u);
    EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::Refresh));
    // A pasted block is merged once it is in.
    ASSERT_TRUE(table->OnEditDelete(2, 2));
    // Both rows carry M2, as does the layer at 8 above them, so the three end up as one layer with
    // its top at 8.
    ASSERT_TRUE(table->OnEditPaste("7\tM2\n6\tM2\n", 2, 1));
    EXPECT_EQ(LayersOf(m.Model().m_stages[1], 0), (std::vector<std::pair<double, int>>{{8, 2}}));
    EXPECT_EQ(table->RecordCount(), 1);
}

// A level must be lower than that of the layer above, equality being refused, while the limits
// themselves are allowed: 10 passes and 11 does not.
TEST(InitialSoilLevelsTable, LevelsFallStrictlyWithinTheLimits)
{
    struct Case
    {
        const char* name;
        int rec;
        const char* text;
        bool accepted;
        const char* message;
    };
    // Stage 0 left layers: 8, 5, 2; limits -20 to 10.
    const Case cases[] = {
        {"below the layer above", 2, "7", true, nullptr},
        {"equal to the layer above", 2, "8", false, "Level: Coordinates must be entered in \norder of decreasing x"},
        {"above the maximum", 1, "11", false, "Level: Please enter a value between -20 and 10."},
        {"the top layer at the maximum", 1, "10", true, nullptr},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        Pelix::SilentTablePrompter prompter;
        CInitialSoilLevelsTable table(0, -20.0f, 10.0f);
        // The prompter and the model are set before Rebuild, so the rows are built from the model
        // and refusals have somewhere to go.
        table.SetPrompter(&prompter);
        table.SetModel(&m.Model());
        table.Rebuild();
        EXPECT_EQ(table.SetCellText(c.rec, 1, c.text), c.accepted) << c.name;
        if (c.message) {
            EXPECT_EQ(prompter.m_messages.value(0), c.message) << c.name;
        }
        // A refused entry leaves the starting level, which is 8 for the first record and 5 for the
        // second.
        const double expected = c.accepted ? QString(c.text).toDouble() : (c.rec == 1 ? 8.0 : 5.0);
        EXPECT_DOUBLE_EQ(m.Model().m_stages[0].m_vLeftLayers[static_cast<size_t>(c.rec - 1)].GetTopLevel(), expected)
            << c.name;
        EXPECT_TRUE(m.ui.m_explorerHints.isEmpty()) << "the wizard's grid broadcasts nothing";
    }
}
