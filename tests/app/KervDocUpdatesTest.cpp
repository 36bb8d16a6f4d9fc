// The document's services around an edit: the results question, deleting
// results and generated nodes, clearing a result set (also after an
// integral-bridge run) and the broadcast of update hints.
#include "DataFileTestSupport.h"
#include "calc/IntegralBridgeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Pelix::Data;
using UI = IKervDocUIServices;

namespace {

// The tests compare these texts whole, so a changed word or space in a question fails them.
// ConfirmAndDeleteResults picks among the first three by node mode, flags and results; the fourth
// belongs to DeleteNodes.
const QString kDeleteNodesAndResults =
    QStringLiteral("This change will delete nodes and existing results. Do you want to continue?");
const QString kInvalidateResults = QStringLiteral("This change will invalidate your results and they will be deleted.");
const QString kDeleteNodes = QStringLiteral("This change will delete nodes. Do you want to continue?");
const QString kDeleteMesh =
    QStringLiteral("This change will delete the mesh and any existing results. Do you want to continue?");

// A document with scripted UI services that records every hint it broadcasts.
class EditedDoc : public ::testing::Test
{
protected:
    EditedDoc()
    {
        // The connection has no context object and lasts as long as the notifier. The sender is
        // dropped; the hints are kept in order of arrival so that a test can compare the whole
        // sequence.
        QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                         [this](QObject*, long hint, QObject*) { hints << hint; });
    }

    KervData& model() { return doc.ModelData(); }

    // Two stages of four nodes with soil zones, a strut at node 2, a seismic
    // load and (when wanted) one result set holding stage results.
    void BuildModel(int automaticNodes, bool withResults)
    {
        // Starting from default data keeps one table case from seeing what the case before it
        // deleted or rebuilt.
        model() = KervData();
        model().m_nodeGenParams.m_nNodeGeneration = automaticNodes;
        VekKervStage stage;
        // The nodes lie at 0, -1, -2 and -3. Their left zones are 1, 1, 2, 2 and their right zones
        // 0, 0, 0, 1, so each side changes zone once.
        for (int i = 0; i < 4; ++i)
            stage.m_vNodes.emplace_back(-1.0 * i, 1e8, i < 2 ? 1 : 2, i < 3 ? 0 : 1);
        // The single left layer and the missing right layers disagree with the nodes' zones on
        // purpose; otherwise a rebuild of the layers could not be told from leaving them alone.
        stage.m_vLeftLayers = {VekLayer(0.0, 7)};
        model().m_stages = {stage, stage};
        VekKervStrut strut;
        // Strut node numbers count from 1, so node 2 is the one at index 1, whose level of -1.0
        // the strut shares. The number 0 stands for no node.
        strut.m_nNodeStrut = 2;
        strut.m_dLevelStrut = -1.0;
        model().m_struts = {strut};
        VekKervWallLoad seismic;
        seismic.m_bGenerated = true;
        model().m_wallLoads = {seismic};
        if (withResults) {
            model().m_setResults.resize(1);
            model().m_setResults[0].m_vResults.resize(2);
        }
    }

    // Declared before doc, whose initializer takes its address; members are built in the order of
    // declaration and destroyed in reverse.
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
    QList<long> hints;
};

// ------------------------------------------------------------ ResultsExist

TEST_F(EditedDoc, ResultsExistWhenAnySetHoldsStageOrStabilityResults)
{
    EXPECT_FALSE(doc.ResultsExist());
    model().m_setResults.resize(2);
    EXPECT_FALSE(doc.ResultsExist());
    model().m_setResults[1].m_vStabResults.resize(1);
    EXPECT_TRUE(doc.ResultsExist());
    model().m_setResults[1].m_vStabResults.clear();
    model().m_setResults[1].m_vResults.resize(1);
    // The answer covers the whole list of sets, so a current index that is out of range must
    // neither change it nor be used to reach into the list.
    doc.m_nCurrentResultSet = 5; // outside the list
    EXPECT_TRUE(doc.ResultsExist());
}

// ------------------------------------------------------------ ConfirmAndDeleteResults

struct QuestionCase
{
    int automaticNodes;
    bool rebuildZones;
    bool deleteNodes;
    bool results;
    QString question; // empty: no question
};

TEST_F(EditedDoc, ConfirmAndDeleteResultsAsksByNodeModeAndCancelChangesNothing)
{
    // With results, mode 0 speaks of nodes as soon as one flag is set, mode 1 only for deleteNodes
    // without rebuildZones, and mode 2 even with neither flag. Without results, mode 0 asks
    // nothing, while modes 1 and 2 ask about the nodes when deleteNodes is set.
    const std::vector<QuestionCase> cases = {
        {0, false, false, true, kInvalidateResults},
        {0, true, false, true, kDeleteNodesAndResults},
        {0, false, true, true, kDeleteNodesAndResults},
        {0, true, true, true, kDeleteNodesAndResults},
        {1, false, false, true, kInvalidateResults},
        {1, true, false, true, kInvalidateResults},
        {1, false, true, true, kDeleteNodesAndResults},
        {1, true, true, true, kInvalidateResults},
        {2, false, false, true, kDeleteNodesAndResults},
        {2, true, true, true, kDeleteNodesAndResults},
        {0, false, true, false, {}},
        {1, false, false, false, {}},
        {1, true, true, false, kDeleteNodes},
        {1, false, true, false, kDeleteNodes},
        {2, false, true, false, kDeleteNodes},
    };
    for (const QuestionCase& c : cases) {
        const auto label = ::testing::Message() << "auto " << c.automaticNodes << " rebuild " << c.rebuildZones
                                                << " delete " << c.deleteNodes << " results " << c.results;
        BuildModel(c.automaticNodes, c.results);
        const KervData before = model();
        ui.m_messages.clear();
        hints.clear();
        // Cancel is queued even where no question is expected: if such a case did ask, the call
        // would return false and the case would fail.
        ui.m_queuedAnswers = {UI::Answer::Cancel};
        const bool asked = !c.question.isEmpty();
        EXPECT_EQ(doc.ConfirmAndDeleteResults(true, c.rebuildZones, c.deleteNodes, false), !asked) << label;
        EXPECT_EQ(ui.m_messages, asked ? QStringList{c.question} : QStringList{}) << label;
        // Just the cancelled cases are compared with the copy, because without a question the call
        // goes through and may change the model, for example by dropping the seismic load.
        if (asked) {
            DataFileTest::ExpectSameModelData(model(), before);
            EXPECT_EQ(model().m_wallLoads.size(), 1u) << label;
            EXPECT_TRUE(hints.isEmpty()) << label;
        }
        ui.m_queuedAnswers.clear();
    }
}

TEST_F(EditedDoc, ConfirmAndDeleteResultsDeletesResultsSeismicLoadsAndByModeNodesOrZones)
{
    struct Case
    {
        int automaticNodes;
        bool rebuildZones;
        bool deleteNodes;
        bool nodesGo;
        bool zonesRebuilt;
    };
    // Nodes go in one case here, mode 1 with deleteNodes and without rebuildZones; with both flags
    // they stay. Layers are rebuilt in mode 0 when rebuildZones is set, and nodes entered by hand
    // survive deleteNodes.
    const std::vector<Case> cases = {
        {0, false, false, false, false}, {0, true, false, false, true}, {0, true, true, false, true},
        {1, false, true, true, false},   {1, true, true, false, false}, {2, false, true, false, false},
    };
    for (const Case& c : cases) {
        const auto label = ::testing::Message() << "auto " << c.automaticNodes << " rebuild " << c.rebuildZones
                                                << " delete " << c.deleteNodes;
        BuildModel(c.automaticNodes, true);
        ui.m_messages.clear();
        hints.clear();
        // No answer is queued, so SilentDocUIServices gives its default one, which lets the
        // deletion go ahead.
        EXPECT_TRUE(doc.ConfirmAndDeleteResults(true, c.rebuildZones, c.deleteNodes, false)) << label;
        EXPECT_EQ(ui.m_messages.size(), 1) << label; // an answered question asks nothing more
        EXPECT_TRUE(model().m_setResults.empty()) << label;
        EXPECT_TRUE(model().m_wallLoads.empty()) << label;
        EXPECT_EQ(model().m_stages[1].m_vNodes.empty(), c.nodesGo) << label;
        // The zones of the nodes give two left layers and two right ones in place of the one left layer.
        EXPECT_EQ(model().m_stages[0].m_vRightLayers.size(), c.zonesRebuilt ? 2u : 0u) << label;
        // Calling back() on an empty list is not allowed, hence the ASSERT before the last hint is
        // read.
        ASSERT_FALSE(hints.isEmpty()) << label;
        EXPECT_EQ(hints.back(), UpdateHint::ResultsInvalidated) << label;
        EXPECT_EQ(ui.m_explorerHints.back(), UpdateHint::ResultsInvalidated) << label;
    }
}

TEST_F(EditedDoc, WithoutResultSetsConfirmStillDeletesSeismicLoadsAndBroadcasts)
{
    BuildModel(0, false);
    EXPECT_TRUE(doc.ConfirmAndDeleteResults(false, false, false, true));
    EXPECT_TRUE(ui.m_messages.isEmpty());
    EXPECT_TRUE(model().m_wallLoads.empty());
    // Exactly one hint, the deletion's own. With a set to clear there is a second one from
    // ClearResultSet, as DeleteNodesAsksOnceThenDeletesNodesAndResults shows.
    EXPECT_EQ(hints, QList<long>{UpdateHint::ResultsInvalidated});
    EXPECT_TRUE(ui.m_viewsClosed.isEmpty()); // no set was cleared
}

TEST_F(EditedDoc, UnderAutomationNothingIsAskedAndResultsGo)
{
    BuildModel(1, true);
    doc.SetAutomationMode(true);
    // Outside automation this mode and these flags ask about nodes and results. Were the queued
    // Cancel taken, the call would return false and the results would stay.
    ui.m_queuedAnswers = {UI::Answer::Cancel};
    EXPECT_TRUE(doc.ConfirmAndDeleteResults(true, false, true, false));
    EXPECT_TRUE(ui.m_messages.isEmpty());
    EXPECT_TRUE(model().m_setResults.empty());
}

// ------------------------------------------------------------ ClearResultSet

TEST_F(EditedDoc, ClearResultSetEmptiesTheNamedSetOnly)
{
    BuildModel(0, false);
    model().m_setResults.resize(2);
    model().m_setResults[1].m_vResults.resize(2);
    model().m_setResults[1].m_vStabResults.resize(1);

    doc.ClearResultSet(0, true); // no stage results in set 0: nothing at all
    EXPECT_EQ(model().m_setResults[1].m_vResults.size(), 2u);
    EXPECT_TRUE(hints.isEmpty());
    EXPECT_FALSE(doc.IsModified());

    // With false as the second argument the stability results of the set survive while its stage
    // results go.
    doc.ClearResultSet(1, false);
    EXPECT_TRUE(model().m_setResults[1].m_vResults.empty());
    EXPECT_EQ(model().m_setResults[1].m_vStabResults.size(), 1u);
    EXPECT_EQ(ui.m_viewsClosed,
              (QStringList{"Output", "Graphical Output", "Solution Progress", "Wall loads"}));
    EXPECT_EQ(hints, QList<long>{UpdateHint::ResultsInvalidated});
    EXPECT_EQ(ui.m_statusStages, QList<int>{0});
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(EditedDoc, ClearResultSetWithStabilityClosesItsViewsAndForgetsTheCheckedToe)
{
    BuildModel(1, true);
    model().m_setResults[0].m_vStabResults.resize(2);
    model().m_setResults[0].m_vStabResults2.resize(2);
    model().m_nodeGenParams.m_nStabilityToeFlag = 1;
    ui.m_openViews = {"Node generation data"};
    doc.ClearResultSet(0, true);
    EXPECT_TRUE(model().m_setResults[0].m_vStabResults.empty());
    EXPECT_TRUE(model().m_setResults[0].m_vStabResults2.empty());
    EXPECT_EQ(model().m_nodeGenParams.m_nStabilityToeFlag, 0);
    // The stability views head the list; mid(0, 4) cuts off what the clearing of the stage results
    // closes after them.
    EXPECT_EQ(ui.m_viewsClosed.mid(0, 4), (QStringList{"Stability Check Results", "Graphical Output",
                                                       "Stability Graphical Output", "Summary Output"}));
    EXPECT_EQ(ui.m_fieldTexts, QStringList{"Node generation data|1181|Not calculated."});
}

class IntegralBridgeDoc : public EditedDoc
{
protected:
    // The user's stages and struts are copied before the run because the analysis adds its own to
    // the model. The outcome is stored, not asserted here: a fatal assertion in a helper ends just
    // the helper, and the test would run on.
    void Analyse(bool pd6694 = true)
    {
        model() = ibtest::Abutment(pd6694).model;
        userStages = model().m_stages;
        userStruts = model().m_struts;
        analysistest::RecordingCallback cb;
        analysisSucceeded = analysistest::Analyse(model(), &cb);
    }

    std::vector<VekKervStage> userStages;
    std::vector<VekKervStrut> userStruts;
    bool analysisSucceeded = false;
};

TEST_F(IntegralBridgeDoc, ClearingRestoresTheUserStagesAndDeckStrut)
{
    for (const bool pd6694 : {true, false}) {
        Analyse(pd6694);
        ASSERT_TRUE(analysisSucceeded) << pd6694;
        // Without added stages and struts the comparisons after clearing would pass with nothing
        // to restore.
        ASSERT_GT(model().m_stages.size(), 3u) << pd6694;
        ASSERT_GT(model().m_struts.size(), userStruts.size()) << pd6694;
        // This index lies past the three user stages once the generated ones are gone, so clearing
        // must bring the current stage back to 2, the last that exists, and report it to the
        // status display.
        doc.m_nCurrentStage = static_cast<int>(model().m_stages.size()) - 1;
        ui.m_statusStages.clear();

        doc.ClearResultSet(0, false);
        DataFileTest::ExpectSameRecords(model().m_stages, userStages, "stages");
        DataFileTest::ExpectSameRecords(model().m_struts, userStruts, "struts");
        EXPECT_EQ(doc.m_nCurrentStage, 2) << pd6694;
        EXPECT_EQ(ui.m_statusStages, QList<int>{2}) << pd6694;
        const VekKervSetResult& set = model().m_setResults[0];
        EXPECT_TRUE(set.m_vResults.empty()) << pd6694;
        EXPECT_EQ(set.m_vPlotList, (std::vector<int>{0, 1})) << pd6694;
        EXPECT_TRUE(set.m_IBResults.GetOriginalIBStage().m_vNodes.empty()) << pd6694;
    }
}

// An earlier version's file loses its results on opening; its integral-bridge
// stages and struts go with them and the user's come back.
TEST_F(IntegralBridgeDoc, OpeningAnEarlierVersionsFileRestoresTheUserStages)
{
    Analyse();
    ASSERT_TRUE(analysisSucceeded);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abutment.kvd"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const QByteArray running(Pelix::Data::CProgTitles::c_szProgramVersion);
    const qsizetype at = bytes.indexOf(running);
    ASSERT_GE(at, 0);
    // The replacement is padded with NUL bytes, or cut, to the length of the text it replaces, so
    // that no later byte moves. The changed bytes no longer match the stored checksums, which are
    // therefore renewed next.
    bytes.replace(at, running.size(), QByteArray("20.0.0.9").leftJustified(running.size(), '\0', true));
    DataFileTest::ResealChecksums(bytes);
    // Reading left the position at the end, where a write would append a second copy. The length
    // is unchanged, so the old content is overwritten completely.
    file.seek(0);
    file.write(bytes);
    file.close();

    CKervDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    const KervData& read = reopened.ModelData();
    // Opening marks each stage's changes afresh.
    ASSERT_EQ(read.m_stages.size(), userStages.size());
    for (std::size_t k = 0; k < userStages.size(); ++k)
        userStages[k].m_nChangeMarks = read.m_stages[k].m_nChangeMarks;
    DataFileTest::ExpectSameRecords(read.m_stages, userStages, "stages");
    DataFileTest::ExpectSameRecords(read.m_struts, userStruts, "struts");
    ASSERT_FALSE(read.m_setResults.empty());
    EXPECT_TRUE(read.m_setResults[0].m_vResults.empty());
    EXPECT_TRUE(reopened.IsModified());
}

TEST_F(IntegralBridgeDoc, ADeckStrutIndexPastTheStrutsIsNotRestored)
{
    Analyse();
    ASSERT_TRUE(analysisSucceeded);
    model().m_integralBridgeData.m_nDeckStrutIndex = 2; // only one strut is left once the generated go
    doc.ClearResultSet(0, false);
    // Index 2 is past the end of a list of one strut, so the saved deck strut has no place to
    // return to. The stages are restored all the same.
    DataFileTest::ExpectSameRecords(model().m_stages, userStages, "stages");
    ASSERT_EQ(model().m_struts.size(), 1u);
    EXPECT_FALSE(model().m_struts[0].IsIBAGneratedStrut());
}

// Only a stage that the analysis replaced comes back from the set's copy:
// never stage 0, nor a stage whose integral-bridge phase failed before it
// was saved (the user's stage would become an empty one).
TEST_F(IntegralBridgeDoc, AStageTheAnalysisDidNotReplaceStays)
{
    struct Case
    {
        const char* name;
        std::function<void(KervData&)> beforeRun;
        std::function<void(KervData&)> afterRun;
    };
    const auto none = [](KervData&) {};
    const std::vector<Case> cases = {
        {"flag on stage 0",
         [](KervData& m) {
             // The flag moves from stage 2 to stage 0, and afterRun marks the result of stage 0 as
             // an integral-bridge one, so clearing meets a mark on the one stage that must not be
             // replaced.
             m.m_stages[0].m_Analysis.SetIntegralBridgeCalcs(true);
             m.m_stages[2].m_Analysis.SetIntegralBridgeCalcs(false);
         },
         [](KervData& m) { m.m_setResults[0].m_vResults[0].SetIsIBAStage(true); }},
        {"deck strut missing", [](KervData& m) { m.m_integralBridgeData.m_nDeckStrutIndex = 3; }, none},
    };
    for (const Case& c : cases) {
        model() = ibtest::Abutment(true).model;
        c.beforeRun(model());
        // Taken after beforeRun, since the case's own changes to the stages belong to what must
        // survive.
        const std::vector<VekKervStage> before = model().m_stages;
        // The outcome is not checked because a case may make the run fail. The count of three
        // results below ensures that there is still something to clear.
        analysistest::Analyse(model());
        c.afterRun(model());
        ASSERT_EQ(model().m_setResults[0].m_vResults.size(), 3u) << c.name;
        doc.ClearResultSet(0, false);
        DataFileTest::ExpectSameRecords(model().m_stages, before, c.name);
        EXPECT_TRUE(model().m_setResults[0].m_vResults.empty()) << c.name;
    }
}

// ------------------------------------------------------------ DeleteNodes

TEST_F(EditedDoc, DeleteNodesRefusesManualAndStabilityOnlyModelsWithoutAsking)
{
    BuildModel(0, true);
    EXPECT_FALSE(doc.DeleteNodes(true, true));
    BuildModel(1, true);
    // Mode 1 alone would allow the deletion, so it is this flag that makes the second call refuse.
    model().m_nodeGenParams.m_bStabilityCheckOnly = 1;
    EXPECT_FALSE(doc.DeleteNodes(true, true));
    EXPECT_TRUE(ui.m_messages.isEmpty());
    EXPECT_EQ(model().m_stages[0].m_vNodes.size(), 4u);
    EXPECT_TRUE(hints.isEmpty());
}

TEST_F(EditedDoc, DeleteNodesAsksOnceThenDeletesNodesAndResults)
{
    BuildModel(1, true);
    ui.m_queuedAnswers = {UI::Answer::Cancel};
    EXPECT_FALSE(doc.DeleteNodes(true, true));
    EXPECT_EQ(model().m_stages[1].m_vNodes.size(), 4u);
    EXPECT_EQ(model().m_struts[0].m_nNodeStrut, 2);

    // Emptying the list leaves the second call's question to be compared alone; deleting the
    // results within that call must not ask again.
    ui.m_messages.clear();
    EXPECT_TRUE(doc.DeleteNodes(true, true));
    EXPECT_EQ(ui.m_messages, QStringList{kDeleteMesh});
    for (const VekKervStage& stage : model().m_stages)
        EXPECT_TRUE(stage.m_vNodes.empty());
    EXPECT_EQ(model().m_struts[0].m_nNodeStrut, 0);
    EXPECT_TRUE(model().m_setResults.empty());
    // Clearing the set and deleting the results each broadcast.
    EXPECT_EQ(hints, (QList<long>{UpdateHint::ResultsInvalidated, UpdateHint::ResultsInvalidated,
                                  UpdateHint::NodesDeleted}));
    EXPECT_EQ(ui.m_explorerHints.back(), UpdateHint::NodesDeleted);
    EXPECT_TRUE(doc.IsModified());
}

// ------------------------------------------------------------ UpdateViewsAndGateway

TEST_F(EditedDoc, BroadcastReachesViewsWithItsSenderThenTheExplorer)
{
    QObject view;
    QObject* seenSender = nullptr;
    // A second listener is needed because the fixture's own drops the sender.
    QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                     [&](QObject* sender, long, QObject*) { seenSender = sender; });
    doc.UpdateViewsAndGateway(&view, UpdateHint::StrutsChanged);
    EXPECT_EQ(seenSender, &view);
    EXPECT_EQ(hints, QList<long>{UpdateHint::StrutsChanged});
    EXPECT_EQ(ui.m_explorerHints, QList<long>{UpdateHint::StrutsChanged});
}

TEST_F(EditedDoc, RelayoutWithManualNodesSwapsOpenGeneratedNodeViewsForTheNodeTable)
{
    struct Case
    {
        int automaticNodes;
        QStringList open;
        int height;
        QStringList openAfter;
        // A client height of 700 gives 520 and one of 500 gives 430. The value 0 marks the cases
        // that open no views, whose rectangles are not checked.
        int bottom; // of the opened views' rectangles
    };
    const QStringList nodeViews = {"Node Data", "Data Entry View"};
    // In mode 0 the open views of generated nodes are closed and the two node views opened, while
    // Output stays. Output alone triggers no swap, and in mode 1 Material Layers stays open.
    const std::vector<Case> cases = {
        {0, {"Material Layers", "Output"}, 700, QStringList{"Output"} + nodeViews, 520},
        {0, {"Wall EI profile", "Graphical input"}, 500, nodeViews, 430},
        {0, {"Output"}, 700, {"Output"}, 0},
        {1, {"Material Layers"}, 700, {"Material Layers"}, 0},
    };
    for (const Case& c : cases) {
        model().m_nodeGenParams.m_nNodeGeneration = c.automaticNodes;
        ui.m_openViews = c.open;
        ui.m_clientHeight = c.height;
        ui.m_viewsOpened.clear();
        ui.m_viewRects.clear();
        doc.UpdateViewsAndGateway(nullptr, UpdateHint::Relayout);
        EXPECT_EQ(ui.m_openViews, c.openAfter);
        if (c.bottom != 0) {
            // A QRect made from two points includes the lower right one, so bottom is the last row
            // of the view and not the row after it.
            EXPECT_EQ(ui.m_viewRects, (QList<QRect>{QRect(QPoint(300, 20), QPoint(825, c.bottom)),
                                                    QRect(QPoint(20, 20), QPoint(300, c.bottom))}));
        }
        EXPECT_EQ(ui.m_explorerHints.back(), UpdateHint::Relayout);
    }
}

} // namespace
