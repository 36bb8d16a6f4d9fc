// Editing in the data-entry view: what presses at world positions do to
// the model, and that Cancel, a refused value or an edit that changes
// nothing leaves model and results alone.
#include "DataEntryFixture.h"
#include "common/PromptLog.h"

#include "input/InputDialogs.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using Mode = CKervDoc::GraphicalInputMode;
using Answer = IKervDocUIServices::Answer;
using namespace Pelix::Data;

namespace {

// The exact wording matters: tests look for this string among the recorded messages, and one
// compares the whole message list with it.
const QString c_question = QStringLiteral("This change will invalidate your results and they will be deleted.");

// The model's nodes, zones, EI and water of every stage, to compare before and after.
QString Dump(DataEntryModel& m)
{
    QString text;
    for (const VekKervStage& stage : m.Model().m_stages) {
        // Each node contributes level, EI and both soil zones. Other node values, such as wall
        // relaxation, are not part of the text and need their own check.
        for (const VekKervNode& n : stage.m_vNodes)
            text += QString("%1/%2/%3/%4 ").arg(n.GetLevel()).arg(n.GetEIVal()).arg(n.GetLeftZone()).arg(n.GetRightZone());
        for (int side = 0; side < 2; ++side)
            for (const auto& p : stage.Water(side).m_vPoints)
                text += QString("w%1:%2:%3 ").arg(side).arg(p.m_dLevel).arg(p.m_dPressure);
        // The change marks are part of the text, so an edit that marks a stage as changed without
        // altering a value still counts as a difference.
        text += QString("u%1 c%2|").arg(stage.m_LeftWater.m_dUnitWeight).arg(stage.m_nChangeMarks);
    }
    return text;
}

// A model with results where every edit below is answered with Cancel at the results question.
void ExpectUnchangedAfterCancel(DataEntryModel& m, const std::function<void()>& press)
{
    // Called again on the same model, this leaves exactly one result set in place, so the helper
    // can be used several times in one test.
    m.AddResults();
    const QString before = Dump(m);
    m.ui.m_queuedAnswers = {Answer::Cancel};
    press();
    EXPECT_EQ(Dump(m), before);
    EXPECT_TRUE(m.HasResults());
    // Holds only if the document was unmodified when the helper was called, as the fixture leaves
    // it.
    EXPECT_FALSE(m.doc.IsModified());
    EXPECT_TRUE(m.ui.m_messages.contains(c_question));
}

} // namespace

TEST(DataEntryEdit, InsertsNodesAtSnappedLevelsInEveryStage)
{
    // Each case gives the level pressed, the level expected after snapping to 0.1 and the index of
    // the new node. With nodes at 10, 8, 5 and 0, a press at 4.37 snaps to 4.4 and lands between 5
    // and 0, at index 3; -4.37 goes to -4.4, the nearest step and not the one towards zero.
    const struct
    {
        double pressed, inserted;
        int at;
    } cases[] = {{-3.21, -3.2, 4}, {4.37, 4.4, 3}, {-4.37, -4.4, 4}, {9.04, 9.0, 1}};
    for (const auto& c : cases) {
        // A new model per case, so that every press starts from four nodes and the count of five
        // holds.
        DataEntryModel m;
        m.Press(1.0, c.pressed);
        for (int s = 0; s < 3; ++s) {
            // Stops the test before the next line indexes a level list that is too short.
            ASSERT_EQ(m.Stage(s).NumNodes(), 5) << c.pressed;
            EXPECT_NEAR(m.Levels(s)[static_cast<std::size_t>(c.at)], c.inserted, 1e-6) << c.pressed;
        }
        EXPECT_TRUE(m.doc.IsModified());
        EXPECT_TRUE(m.ui.m_messages.isEmpty()) << "no results: nothing to ask";
        EXPECT_TRUE(m.TakeHints().contains(UpdateHint::NodeDataChanged));
        EXPECT_TRUE(m.Stage(1).IsChanged(StageDataKind::WallData));
        EXPECT_TRUE(m.Stage(1).IsChanged(StageDataKind::SoilZones));
        // The selection holds one flag per node, so it has to grow together with the node list.
        EXPECT_EQ(m.plot.m_aNodeSelected.size(), 5u);
    }
}

TEST(DataEntryEdit, NewNodeCopiesTheNodeBelowOrTheLastNode)
{
    DataEntryModel m;
    // Marks the node at 5 m with a value its neighbours lack, so that the copy shows which node it
    // came from.
    m.Stage(1).m_vNodes[2].SetWallRelax(25.0);
    m.Press(0.0, 6.0);  // between 8 (zones 1/1) and 5 (zones 1/2)
    // Taken after the press, because inserting into the node vector can move its elements; for the
    // same reason it is not used after the next press.
    const VekKervNode& between = m.Stage(1).m_vNodes[2];
    // The node above has right zone 1 and the node below has 2, so a 2 here means the lower one
    // was copied.
    EXPECT_EQ(between.GetRightZone(), 2);
    EXPECT_DOUBLE_EQ(between.GetWallRelax(), 25.0);
    m.Press(0.0, -2.0);  // below the last node (EI 0, zones 2/2)
    const VekKervNode& last = m.Stage(1).m_vNodes.back();
    EXPECT_DOUBLE_EQ(last.GetLevel(), -2.0);
    EXPECT_EQ(last.GetLeftZone(), 2);
    EXPECT_DOUBLE_EQ(last.GetEIVal(), 0.0);
}

TEST(DataEntryEdit, PressOnAnExistingLevelChangesAndAsksNothing)
{
    DataEntryModel m;
    m.AddResults();
    const QString before = Dump(m);
    // 8.004 snaps to 8.0, where a node already stands. The results question must not appear
    // either, so the duplicate has to be noticed before asking.
    m.Press(0.0, 8.004);
    EXPECT_EQ(Dump(m), before);
    EXPECT_TRUE(m.ui.m_messages.isEmpty());
    EXPECT_TRUE(m.HasResults());
    EXPECT_FALSE(m.doc.IsModified());
}

TEST(DataEntryEdit, ResultsGoOnlyAfterTheQuestionIsAnsweredOk)
{
    DataEntryModel m;
    // A plain press inserts a node, while Shift in the next call deletes the one nearest to 5.1.
    // Both can share one model because a cancelled edit leaves it as it was.
    ExpectUnchangedAfterCancel(m, [&] { m.Press(0.0, 3.0); });
    ExpectUnchangedAfterCancel(m, [&] { m.Press(0.0, 5.1, true); });
    m.ui.m_queuedAnswers = {Answer::Ok};
    m.Press(0.0, 5.1, true);
    EXPECT_FALSE(m.HasResults());
    EXPECT_EQ(m.Levels(0), (std::vector<double>{10.0, 8.0, 0.0}));
    // Node numbers shown to the user count from one at the top, so the deleted node at index 2
    // reads as 3.
    EXPECT_EQ(m.editor.SelectionFromText(), "3");
    // Kept in a local because TakeHints empties the list, and both checks below need the same
    // hints.
    const QList<long> hints = m.TakeHints();
    ASSERT_TRUE(hints.contains(UpdateHint::ResultsInvalidated));
    // Views have to hear that the results are gone before they hear about the new nodes.
    EXPECT_LT(hints.indexOf(UpdateHint::ResultsInvalidated), hints.indexOf(UpdateHint::NodeDataChanged));
}

TEST(DataEntryEdit, AutomaticNodesRefuseEveryPress)
{
    DataEntryModel m;
    // The fixture sets 0 for nodes entered by hand; with 1, neither the insertion nor the level
    // dialog may go ahead.
    m.Model().m_nodeGenParams.m_nNodeGeneration = 1;
    const QString before = Dump(m);
    m.Press(0.0, 3.0);
    m.RightPress(0.0, 8.0);
    EXPECT_EQ(Dump(m), before);
    EXPECT_EQ(m.dialogs.RunCount(), 0);
}

TEST(DataEntryEdit, SelectionStartsWithAPressAndExtendsWithShift)
{
    // Ten nodes one metre apart put node n at level 11 - n, so a press at 7 means node 4 and a
    // press at 2 means node 9.
    DataEntryModel m({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    m.doc.m_graphicalInputMode = Mode::WallEI;
    // Writes the selection as one digit per node, top node first.
    const auto selected = [&] {
        QString s;
        for (int f : m.plot.m_aNodeSelected)
            s += QString::number(f);
        return s;
    };
    // 7.1 is not on a node; the press takes the nearest one, at 7 m.
    m.Press(0.0, 7.1);
    EXPECT_EQ(selected(), "0001000000");
    EXPECT_EQ(m.editor.SelectionFromText(), "4");
    m.Press(0.0, 5.0, true);
    EXPECT_EQ(selected(), "0001110000");
    // The range runs from the node of the plain press, not from the last Shift press: 4 to 9, not
    // 6 to 9.
    m.Press(0.0, 2.0, true);
    EXPECT_EQ(selected(), "0001111110");
    EXPECT_EQ(m.editor.SelectionFromText(), "4");
    EXPECT_EQ(m.editor.SelectionToText(), "9");

    m.Press(0.0, 7.0);
    m.Press(0.0, 5.0, true);
    // Extends upwards from node 4 to node 2 and adds to the flags already set. Indices 3 to 5 were
    // selected and 1 to 3 join them, giving 1 to 5, while the from and to texts show just the
    // latest range, 2 to 4.
    m.Press(0.0, 9.0, true);
    EXPECT_EQ(selected(), "0111110000") << "nodes 4 and 5 stay selected";
    EXPECT_EQ(m.editor.SelectionFromText(), "2");
    EXPECT_EQ(m.editor.SelectionToText(), "4");
    EXPECT_FALSE(m.doc.IsModified());
}

TEST(DataEntryEdit, WallEIOfTheSelectedNodes)
{
    DataEntryModel m;
    m.doc.m_graphicalInputMode = Mode::WallEI;
    // Factor from stored to displayed units: the dialog shows the stored EI times this, and a
    // typed value is divided by it.
    const double conv = m.Model().Units().Conversion(Pelix::Dimension::ProfileEI);
    m.Press(0.0, 10.0);
    m.Press(0.0, 8.0, true);
    // Scripts the next EI dialog: the lambda changes the values it was opened with, then it closes
    // with OK.
    m.dialogs.m_ei.Ok([](EIValues& v) { v.m_fEIValue = 250.0f; });
    m.RightPress(0.0, 8.0);
    ASSERT_EQ(m.dialogs.m_ei.m_shown.size(), 1u);
    EXPECT_TRUE(m.dialogs.m_ei.m_shown[0].m_sPrompt.startsWith("EI value for selected nodes ["));
    EXPECT_FLOAT_EQ(m.dialogs.m_ei.m_shown[0].m_fEIValue, static_cast<float>(1e5 * conv));
    // The current stage is 1, so the edit reaches stages 1 and 2, and stage 0 before it keeps its
    // EI.
    for (int s = 1; s < 3; ++s) {
        EXPECT_DOUBLE_EQ(m.Stage(s).m_vNodes[0].GetEIVal(), 250.0f / conv) << "copied forward to stage " << s;
        EXPECT_DOUBLE_EQ(m.Stage(s).m_vNodes[1].GetEIVal(), 250.0f / conv);
        EXPECT_DOUBLE_EQ(m.Stage(s).m_vNodes[2].GetEIVal(), 1e5);
    }
    EXPECT_DOUBLE_EQ(m.Stage(0).m_vNodes[0].GetEIVal(), 1e5);
    EXPECT_TRUE(m.Stage(1).IsChanged(StageDataKind::WallData));
    EXPECT_EQ(m.plot.m_aNodeSelected, (std::vector<int>{0, 0, 0, 0})) << "the selection is used up";
    // A single space, not an empty string, is the text for no selection.
    EXPECT_EQ(m.editor.SelectionFromText(), " ");

    // Cancel, or OK with the value unchanged, keeps model and results.
    m.doc.SetModifiedFlag(false);
    m.AddResults();
    const QString before = Dump(m);
    for (bool ok : {false, true}) {
        // Each round selects again, because a right press with nothing selected opens no dialog
        // and would test nothing.
        m.Press(0.0, 10.0);
        ok ? m.dialogs.m_ei.Ok() : m.dialogs.m_ei.Cancel();
        m.RightPress(0.0, 10.0);
        EXPECT_EQ(Dump(m), before);
        EXPECT_TRUE(m.HasResults());
        EXPECT_TRUE(m.ui.m_messages.isEmpty());
    }
    EXPECT_FALSE(m.doc.IsModified());
}

TEST(DataEntryEdit, WallEINotInTheFirstStageNorUnderRelaxation)
{
    DataEntryModel m;
    m.doc.m_graphicalInputMode = Mode::WallEI;
    m.RightPress(0.0, 10.0);
    EXPECT_EQ(m.dialogs.RunCount(), 0) << "nothing selected";
    m.doc.m_nCurrentStage = 0;
    m.Press(0.0, 10.0);
    m.RightPress(0.0, 10.0);
    EXPECT_EQ(m.dialogs.RunCount(), 0) << "first stage";
    m.doc.m_nCurrentStage = 2;
    // A relaxation in the stage determines its EI values, so the edit is refused even with a node
    // selected.
    m.Stage(2).m_Analysis.m_dWallRelaxation = 20.0;
    m.Press(0.0, 10.0);
    m.RightPress(0.0, 10.0);
    EXPECT_EQ(m.dialogs.RunCount(), 0);
    // Being the first message, it also shows that the two refusals above were silent. value(0)
    // gives an empty string if the list is empty, so the check fails without indexing past the
    // end.
    EXPECT_EQ(m.ui.m_messages.value(0), "Wall relaxation in this stage has set the EI values -\nediting not available");
}

TEST(DataEntryEdit, SoilZoneOfTheSelectedNodesOnTheSidePressed)
{
    DataEntryModel m;
    m.doc.m_graphicalInputMode = Mode::SoilZones;
    // The sign of x picks the side: negative is left of the wall, positive right.
    m.Press(-2.0, 5.0);
    // The list index is the zone number itself, with 0 for "None", 1 for Clay and 2 for Silt.
    m.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 0; });
    m.RightPress(-2.0, 5.0);
    ASSERT_EQ(m.dialogs.m_soil.m_shown.size(), 1u);
    const SoilValues& shown = m.dialogs.m_soil.m_shown[0];
    EXPECT_EQ(shown.m_sPrompt, "LEFT soil zone for selected node(s):");
    EXPECT_EQ(shown.m_entries, (QStringList{"None", "Clay", "Silt"}));
    EXPECT_EQ(shown.m_nIndex, 1);
    EXPECT_EQ(m.Stage(1).m_vNodes[2].GetLeftZone(), 0) << "None";
    EXPECT_EQ(m.Stage(2).m_vNodes[2].GetLeftZone(), 0);
    // The right zone of the same node must survive an edit of its left zone.
    EXPECT_EQ(m.Stage(1).m_vNodes[2].GetRightZone(), 2);

    m.Press(2.0, 0.0);
    m.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 1; });
    m.RightPress(2.0, 0.0);
    EXPECT_EQ(m.dialogs.m_soil.m_shown[1].m_sPrompt, "RIGHT soil zone for selected node(s):");
    EXPECT_EQ(m.Stage(1).m_vNodes[3].GetRightZone(), 1);
}

TEST(DataEntryEdit, RefusedOrCancelledZoneKeepsModelAndResults)
{
    DataEntryModel m;
    m.doc.m_graphicalInputMode = Mode::SoilZones;
    m.AddResults();
    const QString before = Dump(m);
    m.Press(2.0, 8.0);
    // The list has three entries, so valid indices run from 0 to 2.
    m.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 7; });
    m.RightPress(2.0, 8.0);
    EXPECT_EQ(m.ui.m_messages, QStringList{"Invalid soil zone:changes ignored"});
    m.Press(2.0, 8.0);
    m.dialogs.m_soil.Cancel();
    m.RightPress(2.0, 8.0);
    m.Press(2.0, 8.0);
    m.dialogs.m_soil.Ok();  // the zone it has
    m.RightPress(2.0, 8.0);
    EXPECT_EQ(Dump(m), before);
    EXPECT_TRUE(m.HasResults());
    EXPECT_FALSE(m.doc.IsModified());
    // The refused, the cancelled and the unchanged edit each opened the dialog; none may get as
    // far as the results question.
    EXPECT_EQ(m.dialogs.m_soil.m_shown.size(), 3u);

    m.Press(2.0, 8.0);
    // Zone 1 becomes 2, a real change this time, so the question is asked and its Cancel has to
    // hold the edit back.
    m.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 2; });
    m.ui.m_queuedAnswers = {Answer::Cancel};
    m.RightPress(2.0, 8.0);
    EXPECT_EQ(Dump(m), before) << "Cancel at the results question";
    EXPECT_TRUE(m.HasResults());
}

TEST(DataEntryEdit, NodeLevelMovesWithinItsNeighbours)
{
    DataEntryModel m;
    m.AddResults();
    const QString before = Dump(m);
    // Scripts the level dialog to return the given level, then right-presses at 5.2, which is
    // nearest to the node at 5 m.
    const auto move = [&](float to) {
        m.dialogs.m_level.Ok([to](LevelValues& v) { v.m_fLevel = to; });
        m.RightPress(0.0, 5.2);
    };
    move(10.5);  // above the node above
    EXPECT_EQ(m.ui.m_messages, QStringList{"Nodes should be in descending order."});
    EXPECT_EQ(Dump(m), before);
    EXPECT_TRUE(m.HasResults()) << "a refused level deletes nothing";
    ASSERT_EQ(m.dialogs.m_level.m_shown.size(), 1u);
    EXPECT_EQ(m.dialogs.m_level.m_shown[0].m_sPrompt, "Level of node 3 [m]");
    EXPECT_EQ(m.dialogs.m_level.m_shown[0].Caption(), "Node level");
    EXPECT_FLOAT_EQ(m.dialogs.m_level.m_shown[0].m_fLevel, 5.0f);

    m.dialogs.m_level.Cancel();
    m.RightPress(0.0, 5.2);
    EXPECT_EQ(Dump(m), before);

    // Drops the refusal message so that the comparison below sees the results question alone.
    m.ui.m_messages.clear();
    m.ui.m_queuedAnswers = {Answer::Ok};
    // The limits are inclusive: 8.0 matches the node above and passes, where 10.5 was refused.
    move(8.0);  // equal to the node above: accepted
    EXPECT_EQ(m.ui.m_messages, QStringList{c_question});
    EXPECT_FALSE(m.HasResults());
    EXPECT_DOUBLE_EQ(m.Stage(1).m_vNodes[2].GetLevel(), 8.0);
    EXPECT_DOUBLE_EQ(m.Stage(2).m_vNodes[2].GetLevel(), 8.0);
    // Stage 0 lies before the current stage and still moves, unlike EI and soil zones, which are
    // copied forward.
    EXPECT_DOUBLE_EQ(m.Stage(0).m_vNodes[2].GetLevel(), 8.0) << "every stage has the same levels";
    EXPECT_TRUE(m.TakeHints().contains(UpdateHint::NodeDataChanged));
}

TEST(DataEntryEdit, WaterPointsAddedInLevelOrder)
{
    DataEntryModel m;
    m.doc.m_graphicalInputMode = Mode::Water;
    // Leaves the level alone, so the point is stored at the snapped level of the press, 4.0 for
    // 4.04.
    m.dialogs.m_piezo.Ok([](PiezoValues& v) { v.m_fPressure = 20.0f; });
    m.Press(-3.0, 4.04);
    ASSERT_EQ(m.dialogs.m_piezo.m_shown.size(), 1u);
    const PiezoValues& shown = m.dialogs.m_piezo.m_shown[0];
    EXPECT_EQ(shown.Caption(), "Add water table data");
    EXPECT_FLOAT_EQ(shown.m_fLevel, 4.0f);
    EXPECT_FLOAT_EQ(shown.m_fPressure, 0.0f);
    // Refers to the stage's own vector, so the checks further down see the later additions and the
    // deletion.
    const auto& points = m.Stage(1).m_LeftWater.m_vPoints;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[1].m_dLevel, 4.0);
    EXPECT_NEAR(points[1].m_dPressure, 20.0 / m.Model().Units().Conversion(Pelix::Dimension::Stress), 1e-6);
    EXPECT_TRUE(m.Stage(1).IsChanged(StageDataKind::WaterData));
    EXPECT_EQ(m.Stage(2).m_LeftWater.m_vPoints.size(), 3u) << "copied forward";

    // A level typed in the dialog out of order still lands in order.
    m.dialogs.m_piezo.Ok([](PiezoValues& v) { v.m_fLevel = 1.0f; });
    // Pressed at 7 but typed as 1, the point must sort by the typed level: 6, 4, 2, 1.
    m.Press(-3.0, 7.0);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_DOUBLE_EQ(points[0].m_dLevel, 6.0);
    EXPECT_DOUBLE_EQ(points[3].m_dLevel, 1.0);

    // Shift deletes the point nearest to 4.2, leaving 6, 2 and 1.
    m.Press(-3.0, 4.2, true);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[1].m_dLevel, 2.0);
    EXPECT_TRUE(m.Stage(1).m_RightWater.m_vPoints.empty());
}

TEST(DataEntryEdit, WaterCancelOrNoChangeKeepsResults)
{
    DataEntryModel m;
    m.doc.m_graphicalInputMode = Mode::Water;
    m.AddResults();
    const QString before = Dump(m);
    m.dialogs.m_piezo.Cancel();
    m.Press(-3.0, 4.0);                 // add, cancelled
    m.Press(-3.0, 6.0);                 // a point already there
    m.Press(3.0, 4.0, true);            // no point on the right
    m.RightPress(3.0, 4.0);             // nothing to edit on the right
    m.dialogs.m_piezo.Ok();
    m.RightPress(-3.0, 2.2);            // edit, nothing changed
    EXPECT_EQ(Dump(m), before);
    EXPECT_TRUE(m.HasResults());
    EXPECT_FALSE(m.doc.IsModified());
    EXPECT_TRUE(m.ui.m_messages.isEmpty());
    // Only the cancelled addition and the unchanged edit open a dialog; the three presses between
    // them have to end before that.
    EXPECT_EQ(m.dialogs.m_piezo.m_shown.size(), 2u);
    EXPECT_EQ(m.dialogs.m_piezo.m_shown[1].Caption(), "Edit water table data");
}

TEST(DataEntryEdit, EditedWaterPointIsReorderedAndUnitWeightKept)
{
    DataEntryModel m;
    m.doc.m_graphicalInputMode = Mode::Water;
    // Moves the point at 2 m above the one at 6 m, so it has to become the first while keeping its
    // pressure of 40000.
    m.dialogs.m_piezo.Ok([](PiezoValues& v) {
        v.m_fLevel = 8.0f;
        v.m_fUnitWeight = 9.81f;
    });
    m.RightPress(-3.0, 2.1);
    const VekGroundWater& water = m.Stage(1).m_LeftWater;
    ASSERT_EQ(water.m_vPoints.size(), 2u);
    EXPECT_DOUBLE_EQ(water.m_vPoints[0].m_dLevel, 8.0) << "kept in level order";
    // The tolerance allows for the pressure passing through a float in display units and back.
    EXPECT_NEAR(water.m_vPoints[0].m_dPressure, 40000.0, 1e-2);
    EXPECT_NEAR(water.GetUnitWeight(), 9.81 / m.Model().Units().Conversion(Pelix::Dimension::UnitWeight), 1e-3);
}

TEST(DataEntryEdit, FeetUnitsConvertLevels)
{
    DataEntryModel m;
    m.Model().Units().SetSystem(CUnit::System::USCustomary);
    const double conv = m.Model().Units().Conversion(Pelix::Dimension::Length);
    // Makes sure the unit system really changed before levels in feet are used.
    ASSERT_GT(conv, 3.0);
    m.Press(0.0, 20.0);  // 20 ft
    // 20 ft is about 6.1 m, between the nodes at 8 and 5 m, hence index 2. The model stays in
    // metres.
    EXPECT_NEAR(m.Levels(1)[2], 20.0 / conv, 1e-9);
    m.dialogs.m_level.Ok([](LevelValues& v) { v.m_fLevel = 30.0f; });
    // 27 ft is about 8.2 m, nearest to the node at 8 m. The new level, 30 ft or about 9.1 m, stays
    // below the top node at 10 m and is accepted.
    m.RightPress(0.0, 27.0);
    EXPECT_EQ(m.dialogs.m_level.m_shown.at(0).m_sPrompt, "Level of node 2 [ft]");
    EXPECT_NEAR(m.Levels(1)[1], 30.0f / conv, 1e-6);
}

// A text that is not a number, typed into the level or EI dialog the view
// opens, is refused with a message that names the value and its unit as the
// dialog's prompt line does, in metres and in feet.
TEST(DataEntryEdit, DialogsNameTheValueThatIsNotANumber)
{
    // Types "abc" into the named field of a real dialog and accepts it. Returns the messages if
    // the dialog stays open, or a marker text that matches no expected message if the field is
    // missing or the dialog closed.
    const auto typed = [](SmallInputDialog& dialog, const char* field) {
        // Shown first, because isVisible() below is how a refusal is told from an accepted entry.
        dialog.show();
        PromptLog log;
        auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
        if (!edit)
            return std::string("<no field>");
        edit->setFocus();
        // Selects the old number so that the typed text replaces it and is not added to it.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        dialog.accept();
        return (dialog.isVisible() ? log.Messages().join('|') : QStringLiteral("<closed>")).toStdString();
    };
    const struct
    {
        CUnit::System system;
        const char* level;
        const char* ei;
    } cases[] = {
        {CUnit::System::Metric, "Level of node 2 [m]: Please enter a number.",
         "EI value for selected nodes [kNm ²/m]: Please enter a number."},
        {CUnit::System::USCustomary, "Level of node 2 [ft]: Please enter a number.",
         "EI value for selected nodes [kipft ²/ft]: Please enter a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        DataEntryModel m;
        m.Model().Units().SetSystem(c.system);
        const double conv = m.Model().Units().Conversion(Pelix::Dimension::Length);
        m.doc.m_graphicalInputMode = Mode::NodeLevels;
        // Positions are in display units, so the 8 m node is pressed at 8 in metres and at about
        // 26.2 in feet.
        m.RightPress(0.0, 8.0 * conv);
        ASSERT_EQ(m.dialogs.m_level.m_shown.size(), 1u);
        // The scripted dialog just recorded the values the editor passed; the real dialog is built
        // from them, so its message uses the prompt the view would show.
        LevelDlg level(m.dialogs.m_level.m_shown.back());
        EXPECT_EQ(typed(level, "level"), c.level);
        m.doc.m_graphicalInputMode = Mode::WallEI;
        // The EI dialog needs a selected node, which the level dialog did not.
        m.Press(0.0, 8.0 * conv);
        m.RightPress(0.0, 8.0 * conv);
        ASSERT_EQ(m.dialogs.m_ei.m_shown.size(), 1u);
        EIDlg ei(m.dialogs.m_ei.m_shown.back());
        EXPECT_EQ(typed(ei, "ei"), c.ei);
    }
}
