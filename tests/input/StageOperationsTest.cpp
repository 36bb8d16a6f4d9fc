/*
 * Tests the operations behind the stage tree: listing, deleting, adding, renaming, resetting and
 * opening stages. Each test builds an InputTestModel, which starts with three stages, shapes its
 * data and drives a StageOperations made on m.doc. Outcomes are read back from the model, from the
 * document's current stage and modified flag, and from m.ui, which logs messages, status stages
 * and explorer hints. Questions take their answers in order from m.ui.m_queuedAnswers; with none
 * queued, the questions met here count as accepted. The queue must therefore be filled before the
 * call it is meant for.
 */
#include "InputTestModel.h"

#include "input/core/StageOperations.h"
#include "platform/gui/core/CommandIds.h"

#include <gtest/gtest.h>

using Answer = IKervDocUIServices::Answer;
using Pelix::Data::VekKervStrut;
using Pelix::Data::VekKervWallLoad;
using Pelix::Data::VekSurcharge;
namespace Item = StageTreeItem;

namespace {

// A strut, a surcharge and a wall load with the same stages.
void AddItems(KervData& model, int in, int out)
{
    // Each call appends one item to all three lists, so the n-th call fills index n-1 in each of
    // them. ExpectStages relies on this to check one case with a single index.
    VekKervStrut strut;
    strut.SetStageIn(in);
    strut.SetStageOut(out);
    model.m_struts.push_back(strut);
    VekSurcharge surcharge;
    surcharge.SetStageIn(in);
    surcharge.SetStageOut(out);
    model.m_surcharges.push_back(surcharge);
    VekKervWallLoad load;
    load.SetStageIn(in);
    load.SetStageOut(out);
    model.m_wallLoads.push_back(load);
}

// The stages of item k of each list must be (in, out).
void ExpectStages(const KervData& model, std::size_t k, int in, int out)
{
    // The indexing is unchecked, so k must be below the length of all three lists. EXPECT rather
    // than ASSERT lets one failure still report the other five values.
    EXPECT_EQ(model.m_struts[k].GetStageIn(), in) << "strut " << k;
    EXPECT_EQ(model.m_struts[k].GetStageOut(), out) << "strut " << k;
    EXPECT_EQ(model.m_surcharges[k].GetStageIn(), in) << "surcharge " << k;
    EXPECT_EQ(model.m_surcharges[k].GetStageOut(), out) << "surcharge " << k;
    EXPECT_EQ(model.m_wallLoads[k].GetStageIn(), in) << "wall load " << k;
    EXPECT_EQ(model.m_wallLoads[k].GetStageOut(), out) << "wall load " << k;
}

// Stages named "S0".."S<n-1>", told apart by their convergence limit.
void MakeStages(KervData& model, int count)
{
    // Existing stages are kept and the missing ones become copies of stage 1, so the model needs
    // at least two stages beforehand.
    model.m_stages.resize(static_cast<std::size_t>(count), model.m_stages[1]);
    for (int i = 0; i < count; ++i) {
        model.m_stages[static_cast<std::size_t>(i)].SetName(QString("S%1").arg(i));
        // Stage i gets the limit 100 + i. A copy keeps its source's limit, so 101 later proves
        // that a new stage came from stage 1.
        model.m_stages[static_cast<std::size_t>(i)].m_Converge.m_nMaxIterations = 100 + i;
    }
}

QStringList Names(const KervData& model)
{
    QStringList names;
    for (const auto& stage : model.m_stages)
        names << stage.Name();
    return names;
}

// Looks at direct children only and returns nullptr when the kind is not listed for the stage. The
// pointer leads into the tree passed in, so that tree must outlive it.
const StageTreeNode* Child(const StageTreeNode& stage, int code)
{
    for (const StageTreeNode& child : stage.m_children)
        if (child.m_nData == code)
            return &child;
    return nullptr;
}

} // namespace

TEST(StageOperations, TreeListsStagesWithTheirChangedData)
{
    InputTestModel m;
    // Installed in stage 2 and never removed (-1), so the item kinds count as changed in stage 2
    // and not in stage 1.
    AddItems(m.Model(), 2, -1);
    m.Model().m_stages[2].m_LeftWater.m_vPoints = {{0.0, 5.0, 0.0}};
    StageOperations operations(m.doc);
    const std::vector<StageTreeNode> tree = operations.Tree();
    ASSERT_EQ(tree.size(), 3u);
    // The label is a "Stage 0:" prefix followed by the stage's own name, which here is also "Stage
    // 0".
    EXPECT_EQ(tree[0].m_sText, "Stage 0:Stage 0");
    EXPECT_EQ(tree[2].m_nData, 2);
    EXPECT_EQ(Child(tree[0], Item::Wall), nullptr) << "stage 0 has no wall data";
    // ASSERT stops the test here, because the next line dereferences the same pointer.
    ASSERT_NE(Child(tree[1], Item::Wall), nullptr);
    EXPECT_FALSE(Child(tree[1], Item::Wall)->m_bChanged);
    EXPECT_NE(Child(tree[1], Item::Mefp), nullptr) << "MEFP is on in stage 1 only";
    EXPECT_EQ(Child(tree[2], Item::Mefp), nullptr);
    EXPECT_TRUE(Child(tree[2], Item::Struts)->m_bChanged);
    EXPECT_TRUE(Child(tree[2], Item::Surcharges)->m_bChanged);
    EXPECT_FALSE(Child(tree[1], Item::Struts)->m_bChanged);
    EXPECT_TRUE(Child(tree[2], Item::Water)->m_bChanged);
    EXPECT_FALSE(Child(tree[1], Item::Water)->m_bChanged);
    EXPECT_EQ(Child(tree[2], Item::SeismicMaterials), nullptr);
    // The tree already built is a snapshot and does not follow these edits, so Tree() is called
    // again below.
    m.Model().m_stages[2].m_Seismic.SetDoSeismic(true);
    m.Model().m_stages[2].m_Analysis.m_nAnalysisMethod = 2;
    // Copied into a value because the vector returned by Tree() is gone at the end of this
    // statement, and Child() hands out pointers into the node.
    const StageTreeNode last = operations.Tree()[2];
    ASSERT_NE(Child(last, Item::SeismicMaterials), nullptr);
    EXPECT_TRUE(Child(last, Item::SeismicMaterials)->m_bChanged);
    EXPECT_NE(Child(last, Item::SpringLengths), nullptr);

    // A stage row carries its number in m_nData and a child row its item code. So 2 reads as a
    // stage and -1 as no row, and neither enables the buttons.
    EXPECT_FALSE(StageOperations::ItemButtonsEnabled(-1));
    EXPECT_FALSE(StageOperations::ItemButtonsEnabled(2));
    EXPECT_TRUE(StageOperations::ItemButtonsEnabled(Item::Water));
}

// Deleting stage 1 lowers later stage numbers by one. An installation in stage 1 becomes -1, while
// a removal in stage 1 keeps its number, which now belongs to the following stage. For example (2,
// 3) becomes (1, 2), and (0, 1) stays as it is.
TEST(StageOperations, DeletingAStageRenumbersStrutsSurchargesAndWallLoads)
{
    // (in, out) before and after deleting stage 1 of four.
    const struct
    {
        int in, out, inAfter, outAfter;
    } cases[] = {
        {0, -1, 0, -1},
        {1, 3, -1, 2},   // installed in the deleted stage: never installed
        {0, 2, 0, 1},
        {0, 1, 0, 1},    // removed in the deleted stage: removed in the stage now there
        {2, 3, 1, 2},
        {3, -1, 2, -1},
    };
    InputTestModel m;
    MakeStages(m.Model(), 4);
    for (const auto& c : cases)
        AddItems(m.Model(), c.in, c.out);
    // The current stage lies after the deleted one, so it has to move from 2 to 1 to stay on S2.
    m.doc.m_nCurrentStage = 2;
    StageOperations operations(m.doc);
    ASSERT_TRUE(operations.DeleteStage(1));
    EXPECT_EQ(Names(m.Model()), (QStringList{"S0", "S2", "S3"}));
    EXPECT_EQ(m.doc.m_nCurrentStage, 1);
    EXPECT_EQ(m.ui.m_statusStages.back(), 1);
    // The message counts items from one, so the case at index 1, installed in stage 1, appears as
    // number 2. The question is logged even though nobody answers it by hand.
    EXPECT_EQ(m.ui.m_messages.front(), "Delete stage 1?\n\nInstalled in this stage, these lose their stage and are "
                                       "never installed unless given another: Strut 2, Surcharge 2, Wall load 2.");
    // The items were added in the order of the cases, so k is the index of both.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        ExpectStages(m.Model(), k, cases[k].inAfter, cases[k].outAfter);
    }
    EXPECT_TRUE(m.doc.IsModified());
    EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::StageListChanged));
    // The check then warns of each item never installed, and of none other.
    int status = 0;
    QString report;
    m.doc.CheckData(status, report);
    EXPECT_NE(status, 0);
    for (const char* item : {"Strut", "Surcharge", "Wall load"}) {
        EXPECT_TRUE(report.contains(QString("%1 2 has no installation stage: it is never installed").arg(item)))
            << report.toStdString();
        // Item 1 is installed in stage 0, before the deleted stage, so it must not be reported.
        EXPECT_FALSE(report.contains(QString("%1 1 has no installation stage").arg(item))) << report.toStdString();
    }
}

// With the last stage deleted, no stage moves into its number. A removal there becomes -1 instead
// of staying at 2, which would point past the two stages left.
TEST(StageOperations, DeletingTheLastStageLeavesNoRemovalBeyondTheStages)
{
    InputTestModel m;
    AddItems(m.Model(), 1, 2);
    m.doc.m_nCurrentStage = 2;
    StageOperations operations(m.doc);
    ASSERT_TRUE(operations.DeleteStage(2));
    // The current stage was the deleted one, so the selection falls back to the last stage that
    // remains.
    EXPECT_EQ(m.doc.m_nCurrentStage, 1);
    // Nothing follows stage 1 any more: the item stays in to the end, as it did.
    ExpectStages(m.Model(), 0, 1, -1);
    int status = 0;
    QString report;
    m.doc.CheckData(status, report);
    EXPECT_FALSE(report.contains("refers to a stage that does not exist")) << report.toStdString();
}

TEST(StageOperations, DeleteRefusalsAndCancelsChangeNothing)
{
    {
        InputTestModel m;
        m.Model().m_stages.resize(1);
        StageOperations operations(m.doc);
        EXPECT_FALSE(operations.DeleteStage(0));
        // The whole list is compared, so the refusal must come without a confirmation question
        // before it.
        EXPECT_EQ(m.ui.m_messages, QStringList{"Can't delete the only stage!"});
        EXPECT_EQ(m.Model().m_stages.size(), 1u);
    }
    // Both questions come before any change, so cancelling either must leave stages, results and
    // item numbers as they were.
    for (int cancelled : {0, 1}) {
        SCOPED_TRACE(cancelled);
        InputTestModel m;
        // The second question is about results, so it needs results to exist.
        m.AddResults();
        AddItems(m.Model(), 1, -1);
        // The first question, or the results question after it.
        m.ui.m_queuedAnswers = cancelled == 0 ? QList<Answer>{Answer::Cancel} : QList<Answer>{Answer::Ok, Answer::Cancel};
        StageOperations operations(m.doc);
        EXPECT_FALSE(operations.DeleteStage(1));
        EXPECT_EQ(m.Model().m_stages.size(), 3u);
        EXPECT_EQ(m.Model().m_setResults.size(), 1u) << "results kept";
        // Stage 1 is the installation stage. Had renumbering run before the last answer, the first
        // number would already be -1.
        ExpectStages(m.Model(), 0, 1, -1);
        // value(0) gives an empty string when nothing was logged, so a missing message fails the
        // check instead of reading out of range.
        EXPECT_TRUE(m.ui.m_messages.value(0).endsWith("never installed unless given another: Strut 1, Surcharge 1, "
                                                      "Wall load 1."));
        EXPECT_FALSE(m.doc.IsModified());
    }
}

// The new stage goes in right after the preceding one. With stage 1 preceding, it becomes stage 2
// and item stages from 2 up rise by one: (1, 2) becomes (1, 3) and (2, 3) becomes (3, 4), while 0,
// 1 and -1 stay.
TEST(StageOperations, AddingAStageCopiesThePrecedingOneAndRenumbers)
{
    InputTestModel m;
    MakeStages(m.Model(), 4);
    auto& source = m.Model().m_stages[1];
    // Relaxation is set both on the stage and on its nodes, because a new stage must start from
    // zero in both places although the rest is copied.
    source.m_Analysis.m_dWallRelaxation = 20.0;
    for (auto& node : source.m_vNodes)
        node.SetWallRelax(20.0);
    AddItems(m.Model(), 1, 2);
    AddItems(m.Model(), 2, 3);
    AddItems(m.Model(), 0, -1);
    m.AddResults();
    m.doc.m_nCurrentStage = 1;
    StageOperations operations(m.doc);
    // Starts at a value that is no stage, so the check below also fails if the callback is never
    // run.
    int asked = -1;
    // The callback stands in for the dialog. Both arguments are references: preceding arrives
    // filled with the proposed stage, and what is left in them is used when it returns true.
    ASSERT_TRUE(operations.AddStage([&asked](QString& title, int& preceding) {
        asked = preceding;
        title = "Dig";
        return true;
    }));
    EXPECT_EQ(asked, 1) << "the current stage is offered";
    EXPECT_EQ(Names(m.Model()), (QStringList{"S0", "S1", "Dig", "S2", "S3"}));
    const auto& added = m.Model().m_stages[2];
    EXPECT_EQ(added.m_Converge.m_nMaxIterations, 101) << "a copy of stage 1";
    EXPECT_EQ(added.m_Analysis.m_dWallRelaxation, 0.0);
    for (const auto& node : added.m_vNodes)
        EXPECT_EQ(node.GetWallRelax(), 0.0);
    // Read through the model again, since inserting a stage can move the list's elements and leave
    // the reference source dangling.
    EXPECT_EQ(m.Model().m_stages[1].m_Analysis.m_dWallRelaxation, 20.0) << "the source keeps its own";
    EXPECT_EQ(m.doc.m_nCurrentStage, 2);
    EXPECT_EQ(m.ui.m_statusStages.back(), 2);
    ExpectStages(m.Model(), 0, 1, 3);
    ExpectStages(m.Model(), 1, 3, 4);
    ExpectStages(m.Model(), 2, 0, -1);
    EXPECT_TRUE(m.Model().m_setResults.empty()) << "results deleted after the confirmation";
    EXPECT_TRUE(m.doc.IsModified());
    EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::StageListChanged));

    // After the last stage nothing is renumbered.
    ASSERT_TRUE(operations.AddStage([](QString& title, int& preceding) {
        // There are now five stages, 0 to 4, so 4 puts the new one at the end.
        title = "End";
        preceding = 4;
        return true;
    }));
    EXPECT_EQ(Names(m.Model()).back(), "End");
    ExpectStages(m.Model(), 1, 3, 4);
}

// AddStage first asks about the results, then runs the dialog, then checks the preceding stage.
// Results may go only after all three have passed, so a failure at any of them keeps them.
TEST(StageOperations, AddingKeepsResultsUntilTheNewStageIsValid)
{
    // Four stages allow 0 to 3 as the preceding one, and 7 and -1 miss that range on either side.
    // The cancelled case gives a valid 1, so only the dialog's result can stop it.
    const struct
    {
        const char* name;
        bool dialogOk;
        int preceding;
        QStringList messages;
    } cases[] = {
        {"cancelled title", false, 1, {"This change will invalidate your results and they will be deleted."}},
        {"invalid preceding stage",
         true,
         7,
         {"This change will invalidate your results and they will be deleted.",
          "Stage not added as invalid stage number has been specified for the preceding stage."}},
        {"negative preceding stage",
         true,
         -1,
         {"This change will invalidate your results and they will be deleted.",
          "Stage not added as invalid stage number has been specified for the preceding stage."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        MakeStages(m.Model(), 4);
        m.AddResults();
        StageOperations operations(m.doc);
        EXPECT_FALSE(operations.AddStage([&c](QString& title, int& preceding) {
            title = "X";
            preceding = c.preceding;
            return c.dialogOk;
        }));
        EXPECT_EQ(m.Model().m_stages.size(), 4u);
        EXPECT_EQ(m.Model().m_setResults.size(), 1u) << "results kept";
        EXPECT_EQ(m.ui.m_messages, c.messages);
        EXPECT_FALSE(m.doc.IsModified());
    }
    // A cancelled results question stops before the dialog.
    InputTestModel m;
    m.AddResults();
    m.ui.m_queuedAnswers = {Answer::Cancel};
    StageOperations operations(m.doc);
    bool asked = false;
    // The assignment is also the return value, so had the dialog run, it would have been accepted
    // and recorded.
    EXPECT_FALSE(operations.AddStage([&asked](QString&, int&) { return asked = true; }));
    EXPECT_FALSE(asked);
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);
}

TEST(StageOperations, GeneratedNodesNeedStageZeroSoilZonesBeforeAStageIsAdded)
{
    InputTestModel m;
    m.Model().m_nodeGenParams.m_nNodeGeneration = 1;
    // Emptying one side is enough for the refusal; the left layers stay.
    m.Model().m_stages[0].m_vRightLayers.clear();
    m.doc.m_nCurrentStage = 0;
    StageOperations operations(m.doc);
    EXPECT_FALSE(operations.AddStage([](QString&, int&) { return true; }));
    EXPECT_EQ(m.ui.m_messages, QStringList{"Enter soil zones for Stage 0 first"});
    // Stage 0 still lacks its right layers. The lambda leaves preceding alone, so the new stage
    // follows stage 1, and there the gap is no obstacle.
    m.doc.m_nCurrentStage = 1;
    EXPECT_TRUE(operations.AddStage([](QString&, int&) { return true; }));
}

// RenameStage returns the new tree label, or nullopt when it refuses. A typed "Stage 2:" is
// dropped before the name is stored, otherwise the label would read "Stage 2:Stage 2:Prop".
TEST(StageOperations, RenamingKeepsOnePrefix)
{
    InputTestModel m;
    StageOperations operations(m.doc);
    const struct
    {
        QString text;
        std::optional<QString> label;
        QString name;
    } cases[] = {
        {"Excavate", QString("Stage 2:Excavate"), "Excavate"},
        {"Stage 2:Prop", QString("Stage 2:Prop"), "Prop"},
        {"", std::nullopt, "Prop"},
    };
    // The cases share one model and their order matters: the empty text is refused and has to
    // leave "Prop" from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(operations.RenameStage(2, c.text), c.label);
        EXPECT_EQ(m.Model().m_stages[2].Name(), c.name);
    }
    EXPECT_TRUE(m.doc.IsModified());
    EXPECT_EQ(operations.RenameStage(5, "Beyond"), std::nullopt);
}

// Resetting a stage takes over the previous stage's data of that kind, clears its change mark, and
// leaves a later stage that is marked as changed alone.
TEST(StageOperations, NoChangeResetsAKindToThePreviousStage)
{
    InputTestModel m;
    MakeStages(m.Model(), 5);
    auto& stages = m.Model().m_stages;
    // Stages 2 and 3 have water of their own; stage 3 is marked as changed, so it keeps its own.
    for (int s : {2, 3})
        stages[static_cast<std::size_t>(s)].m_LeftWater.m_vPoints = {{0.0, 9.0 - s, 0.0}};
    // The data alone is not enough for this test, as the mark is what protects stage 3 from the
    // reset of stage 2.
    stages[2].SetChange(true, StageDataKind::WaterData);
    stages[3].SetChange(true, StageDataKind::WaterData);
    StageOperations operations(m.doc);

    operations.NoChange(1, Item::Water);   // unchanged: nothing asked
    EXPECT_TRUE(m.ui.m_messages.isEmpty());
    operations.NoChange(1, Item::Surcharges);
    EXPECT_TRUE(m.ui.m_messages.isEmpty());
    for (int code : {Item::Struts, Item::Mefp, Item::IntegralBridge, Item::SeismicMaterials}) {
        // Cleared for each code, so the comparison proves exactly one message per call.
        m.ui.m_messages.clear();
        operations.NoChange(1, code);
        EXPECT_EQ(m.ui.m_messages, QStringList{"Not available for this item!"}) << code;
    }

    m.ui.m_messages.clear();
    m.ui.m_queuedAnswers = {Answer::Cancel};
    operations.NoChange(2, Item::Water);
    EXPECT_EQ(m.ui.m_messages, QStringList{"Set item data to same as\nprevious stage?"});
    EXPECT_EQ(stages[2].m_LeftWater.NumPoints(), 1) << "cancelled";

    // The queued Cancel is used up, so this time the question is accepted and stage 2 takes the
    // empty left water profile of stage 1.
    operations.NoChange(2, Item::Water);
    EXPECT_EQ(stages[2].m_LeftWater.NumPoints(), 0);
    EXPECT_FALSE(stages[2].IsChanged(StageDataKind::WaterData));
    EXPECT_EQ(stages[3].m_LeftWater.NumPoints(), 1) << "the next marked stage keeps its own";
    EXPECT_TRUE(m.ui.m_explorerHints.contains(StageDataKind::WaterData));
    EXPECT_TRUE(m.doc.IsModified());
}

TEST(StageOperations, NoChangeWithResultsAsksBeforeDeletingThem)
{
    InputTestModel m;
    m.AddResults();
    m.Model().m_stages[2].m_Converge.m_nMaxIterations = 5;
    StageOperations operations(m.doc);
    // The first answer accepts the reset and the second refuses to delete the results, so the
    // limit of 5 must survive.
    m.ui.m_queuedAnswers = {Answer::Ok, Answer::Cancel};
    operations.NoChange(2, Item::Convergence);
    EXPECT_EQ(m.Model().m_stages[2].m_Converge.m_nMaxIterations, 5);
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);
    operations.NoChange(2, Item::Convergence);
    EXPECT_EQ(m.Model().m_stages[2].m_Converge.m_nMaxIterations, m.Model().m_stages[1].m_Converge.m_nMaxIterations);
    EXPECT_TRUE(m.Model().m_setResults.empty());
}

TEST(StageOperations, ChangingStageSelectsItAndOpensTheEditor)
{
    InputTestModel m;
    StageOperations operations(m.doc);
    std::vector<StageEditor> opened;
    // The opener records what would be opened, so the test needs no real editor windows.
    operations.SetEditorOpener([&opened](const StageEditor& editor) { opened.push_back(editor); });

    operations.ChangeStage(2, Item::Water);
    EXPECT_EQ(m.doc.m_nCurrentStage, 2);
    EXPECT_EQ(m.ui.m_statusStages.back(), 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back().m_nCommand, ID_STAGE_WATER);
    EXPECT_EQ(m.ui.m_explorerHints.back(), UpdateHint::StageSelected);

    // Kept so that the next two calls can be told apart: no broadcast for a selected stage, one
    // more for no selection.
    const int hints = m.ui.m_explorerHints.size();
    operations.ChangeStage(0, 0);   // a selected stage does nothing
    EXPECT_EQ(m.doc.m_nCurrentStage, 2);
    EXPECT_EQ(m.ui.m_explorerHints.size(), hints);
    operations.ChangeStage(std::nullopt, 0);   // no selection: only the broadcast
    EXPECT_EQ(m.ui.m_explorerHints.size(), hints + 1);

    operations.OpenStage(1, 0);   // a double click on a stage
    EXPECT_EQ(m.doc.m_nCurrentStage, 1);
    // Code 0 names no item, so the stage becomes current but the count of opened editors stays at
    // one.
    EXPECT_EQ(opened.size(), 1u);
    operations.OpenStage(0, Item::SeismicMaterials);
    EXPECT_EQ(m.doc.m_nCurrentStage, 0);
    // This editor is identified by a view name, not a command, which is why it is missing from the
    // command table below.
    EXPECT_EQ(opened.back().m_sView, "Seismic material properties");

    const struct
    {
        int code;
        int command;
    } editors[] = {{Item::Surcharges, ID_STAGE_SURCHARGES}, {Item::Struts, ID_STAGE_STRUTS},
                   {Item::SoilZones, ID_STAGE_SOIL_ZONES},  {Item::Wall, ID_STAGE_WALL},
                   {Item::AnalysisMethod, ID_ANALYSIS_DATA}, {Item::Convergence, ID_CONVERGENCE_CONTROL},
                   {Item::Mefp, ID_MEFP_PARAMETERS},        {Item::SpringLengths, ID_SPRING_LENGTHS},
                   {Item::IntegralBridge, ID_INTEGRAL_BRIDGE_DATA}};
    // EditorFor is static and needs no document, so the mapping is checked without opening
    // anything.
    for (const auto& e : editors)
        EXPECT_EQ(StageOperations::EditorFor(e.code).m_nCommand, e.command) << e.code;
}
