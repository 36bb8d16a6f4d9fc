// The output, print-selection and node commands, and the stage-list grammar.
#include "shell/NodeCommands.h"
#include "shell/OutputCommands.h"
#include "reports/core/ReportContext.h"
#include "shell/ParseStageList.h"

#include "AnalysisTestFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using shelltest::ExampleDoc;
using shelltest::ScriptedFrame;

namespace {

// A model with two result sets of four stage results each, as after an analysis.
void GiveResults(KervData& model)
{
    // Sizes follow the loaded model, so it must already have at least one stage. Each stage result
    // gets as many node results as stage 0 has nodes, whatever the node count of its own stage,
    // and the values stay at their defaults.
    model.m_setResults.resize(2);
    for (auto& set : model.m_setResults) {
        set.m_vResults.resize(model.m_stages.size());
        for (auto& result : set.m_vResults)
            result.m_vNodeResults.resize(model.m_stages[0].m_vNodes.size());
    }
}

// Returns a copy, so a comparison cannot alter the model. The set index is not checked, so
// GiveResults must have run first.
std::vector<int> PlotList(const KervData& model, int set) { return model.m_setResults[set].m_vPlotList; }

} // namespace

TEST(ParseStageList, ReadsNumbersRangesAndNone)
{
    struct Case
    {
        const char* text;
        bool ok;
        std::vector<int> stages;
        // The parser takes the text by reference and changes it, so each row also states what must
        // be left in it afterwards.
        const char* rewritten;
    };
    // A range with equal ends gives its number twice. A failure need not leave the outputs empty:
    // "1 x" keeps the 1 it read before the bad word, in both the list and the text, while "5 to 2"
    // gives no stages and leaves the text as it was.
    const Case cases[] = {
        {"1 3 to 6 9", true, {1, 3, 4, 5, 6, 9}, "1 3 4 5 6 9"},
        {"2 to 2", true, {2, 2}, "2 2"},
        {"  3  to   5 ", true, {3, 4, 5}, "3 4 5"},
        {"None", true, {}, "None"},
        {"", true, {}, ""},
        {"to 3", false, {}, "to 3"},
        {"3 to", false, {}, "3 to"},
        {"5 to 2", false, {}, "5 to 2"},
        {"1 x", false, {1}, "1 "},
        {"all stages", false, {}, ""},
    };
    for (const Case& c : cases) {
        // The 99 stands for an earlier call's contents. No row expects it, so the parser must
        // clear the list even when it fails or reads "None".
        QList<int> stages{99};
        QString text = c.text;
        EXPECT_EQ(ParseStageList(stages, text), c.ok) << c.text;
        // Copied into a std::vector only so that it compares with the table's type.
        EXPECT_EQ(std::vector<int>(stages.begin(), stages.end()), c.stages) << c.text;
        EXPECT_EQ(text, c.rewritten) << c.text;
    }
}

// The stage list chooses every result set's plot list; a list that does not
// parse, or names no stage of the model, is reported, never printed silently
// as nothing.
TEST(PrintSelection, StageListFillsThePlotListsAndBadListsAreReported)
{
    struct Case
    {
        const char* list;
        std::vector<int> plotted;
        bool reported;
    };
    // Stage 0 is dropped when other stages are named with it, so "0 1 2" gives 1 and 2, but "0"
    // alone keeps it. Order is normalised, so "3 1" becomes 1, 3. A stage beyond the model is
    // ignored quietly as long as another one is valid: "3 9" gives 3, whereas "9" is reported.
    // "none" is a deliberate empty choice and not an error, and "1 2 x" is reported yet still
    // plots the stages read before the x.
    const Case cases[] = {
        {"All", {0, 1, 2, 3}, false},
        {"ALL", {0, 1, 2, 3}, false},
        {"0 1 2", {1, 2}, false},
        {"0 to 3", {1, 2, 3}, false},
        {"10 20", {}, true},
        {"9", {}, true},
        {"3 9", {3}, false},
        {"3 1", {1, 3}, false},
        {"0", {0}, false},
        {"none", {}, false},
        {"all stages", {}, true},
        {"1 2 x", {1, 2}, true},
    };
    for (const Case& c : cases) {
        // A new document for each row keeps messages, plot lists and selection flags from carrying
        // over to the next.
        ExampleDoc example;
        GiveResults(example.model());
        ScriptedFrame frame;
        PrintSelectionValues values;
        values.m_sStageList = c.list;
        values.m_nNotes = 1;
        values.m_nStabilityResults = 1;
        // The values go in directly, without the dialog, so only the applying step is under test
        // here.
        OutputCommands(example.doc, frame).ApplyPrintSelection(values);
        EXPECT_EQ(PlotList(example.model(), 0), c.plotted) << c.list;
        EXPECT_EQ(PlotList(example.model(), 1), c.plotted) << c.list;
        EXPECT_EQ(example.ui.m_messages.size(), c.reported ? 1 : 0) << c.list;
        EXPECT_EQ(example.doc.m_bSelNotes, 1);
        // Geometry was left at its default in the values, so this shows that unset boxes are
        // stored as 0 beside the two that are set.
        EXPECT_EQ(example.doc.m_bSelGeometry, 0);
        EXPECT_EQ(example.doc.m_bSelStabilityResults, 1);
        // Holds for the reported lists as well: a message does not stop the selection from
        // becoming pending.
        EXPECT_EQ(example.doc.m_bPrintSelectionPending, 1);
    }
}

TEST(PrintSelection, DialogStartsClearedAndTheOutputTypeChoosesTheView)
{
    ExampleDoc example;
    example.doc.m_bFullGraphicalOutput = true;
    ScriptedFrame frame;
    OutputCommands commands(example.doc, frame);
    // No dialogAnswer has been set yet, which the scripted frame treats as Cancel, though it still
    // records in seen what the dialog was given.
    commands.OnPrintSelection(); // cancelled
    EXPECT_FALSE(frame.seen.m_bFullGraphics); // no results: the stability graphics are current
    EXPECT_EQ(frame.seen.m_sStageList, "");
    EXPECT_EQ(frame.seen.m_nNotes + frame.seen.m_nOutputType + frame.seen.m_nFullResults, 0);
    EXPECT_EQ(example.doc.m_bPrintSelectionPending, 0);

    PrintSelectionValues graphical;
    graphical.m_nOutputType = 1;
    graphical.m_sStageList = "All";
    frame.dialogAnswer = graphical;
    commands.OnPrintSelection();
    // Graphical output was asked for while the model has no results, so the command ends in a
    // message.
    EXPECT_EQ(example.ui.m_messages, QStringList{"No results!"});

    GiveResults(example.model());
    // Set again so that output type 1 means the Graphical Output view and not the stability
    // graphics.
    example.doc.m_bFullGraphicalOutput = true;
    commands.OnPrintSelection();
    EXPECT_EQ(example.ui.m_viewsOpened, QStringList{"Graphical Output"});
    commands.OnPrintSelection(); // open: printed through the hint
    EXPECT_EQ(example.ui.m_explorerHints.last(), UpdateHint::PrintTemplates);

    // The output type is left at its default, which selects the tabular Output report.
    PrintSelectionValues tabular;
    tabular.m_sStageList = "All";
    frame.dialogAnswer = tabular;
    commands.OnPrintSelection();
    EXPECT_EQ(example.ui.m_viewsOpened.last(), "Output");
    commands.OnPrintSelection();
    EXPECT_EQ(frame.calls.last(), "RecreateReport Output");
    // The second call rebuilt the open report through the frame, so the view was opened just once.
    EXPECT_EQ(example.ui.m_viewsOpened.count("Output"), 1);
}

TEST(OutputCommands, GraphicalOutputNeedsResultsAtTheCurrentStage)
{
    ExampleDoc example;
    GiveResults(example.model());
    ScriptedFrame frame;
    OutputCommands commands(example.doc, frame);
    example.doc.m_bFullGraphicalOutput = true;
    example.doc.m_nCurrentStage = 3;
    // Leaves results for stages 0 and 1 only, so the current stage 3 has none.
    example.model().m_setResults[0].m_vResults.resize(2);
    commands.OnGraphicalOutput();
    EXPECT_EQ(example.ui.m_messages,
              QStringList{"Results do not exist for the current stage for the current partial factor set. Please "
                          "navigate to any previous stage which has results in order to view graphical output."});
    EXPECT_TRUE(example.ui.m_viewsOpened.isEmpty());

    // A fresh recorder drops the first call's message, so the expectations below see the second
    // call alone.
    example.ui = SilentDocUIServices();
    example.doc.m_nCurrentStage = 1;
    example.doc.m_bComparisonOn = true;
    // Set 5 does not exist, as GiveResults makes two. The command reports this, switches the
    // comparison off and still opens the view, because the current set has results at stage 1.
    example.doc.m_nComparisonResultSet = 5;
    commands.OnGraphicalOutput();
    EXPECT_EQ(example.ui.m_messages, QStringList{"The comparison partial factor set does not have results to "
                                                 "compare against for the current stage."});
    EXPECT_FALSE(example.doc.m_bComparisonOn);
    EXPECT_EQ(example.ui.m_viewsOpened, QStringList{"Graphical Output"});
}

TEST(OutputCommands, GraphicalOutputSwitchesFollowTheResults)
{
    EXPECT_FALSE(OutputCommands::UpdateFullGraphicalOutput(nullptr).m_bEnabled);
    ExampleDoc example;
    CKervDoc& doc = example.doc;
    doc.m_bFullGraphicalOutput = true;
    // The update functions do more than report a state: without results of its own kind, each one
    // turns the document's flag to the other kind of graphics. The order of these calls therefore
    // matters, the flag going from true to false here and back to true below.
    CommandState full = OutputCommands::UpdateFullGraphicalOutput(&doc);
    EXPECT_FALSE(full.m_bEnabled);
    EXPECT_FALSE(doc.m_bFullGraphicalOutput);
    CommandState stability = OutputCommands::UpdateStabilityGraphicalOutput(&doc);
    EXPECT_FALSE(stability.m_bEnabled);
    EXPECT_TRUE(doc.m_bFullGraphicalOutput);

    GiveResults(example.model());
    // Stability results are needed as well as stage results, or the stability switch would stay
    // disabled.
    example.model().m_setResults[0].m_vStabResults.resize(1);
    ScriptedFrame frame;
    OutputCommands(doc, frame).OnStabilityGraphicalOutput();
    EXPECT_EQ(example.ui.m_viewsOpened, QStringList{"Stability Graphical Output"});   // from any view
    full = OutputCommands::UpdateFullGraphicalOutput(&doc);
    stability = OutputCommands::UpdateStabilityGraphicalOutput(&doc);
    EXPECT_TRUE(full.m_bEnabled && stability.m_bEnabled);
    // The two switches share one flag, so choosing the stability graphics unchecks the full ones.
    EXPECT_FALSE(full.m_bChecked);
    EXPECT_TRUE(stability.m_bChecked);
}

TEST(OutputCommands, ReportSelectsItsSectionsAndOpensTheReports)
{
    ExampleDoc example;
    example.model().m_nodeGenParams.m_bStabilityCheckOnly = 1;
    ScriptedFrame frame;
    OutputCommands commands(example.doc, frame);
    commands.OnReport();
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // separate macro arguments.
    EXPECT_EQ(example.ui.m_viewsOpened, (QStringList{"Stability Check Results", "Output"}));
    EXPECT_EQ(example.doc.m_bSelWallLoads, 1);
    EXPECT_EQ(example.doc.m_bSelMaterialLayers, 0);
    // Again with the report open: it is refreshed and comes forward.
    commands.OnReport();
    EXPECT_EQ(example.ui.m_explorerHints.last(), UpdateHint::Refresh);
    EXPECT_EQ(example.ui.m_viewsOpened.count("Output"), 2);

    for (int code : {1, 2, 3, 4, 0})
        EXPECT_FALSE(OutputCommands::PartialFactorsTitle(code).isEmpty());
    EXPECT_EQ(OutputCommands::PartialFactorsTitle(4), "Ciria C580 Partial factor sets");
    // A code without a title of its own falls back to the general one.
    EXPECT_EQ(OutputCommands::PartialFactorsTitle(7), "Partial factor sets");
}

// Node generation stops at the first check that fails, with its message.
TEST(NodeCommands, GenerationChecksInOrder)
{
    struct Case
    {
        const char* name;
        // Spoils a freshly loaded example in one respect, so that the named check is the one that
        // answers.
        std::function<void(KervData&)> setup;
        QStringList messages;
    };
    const QString order = "Wall EI profile data records in Stage 2 should have levels in decreasing order.";
    const Case cases[] = {
        {"profile", [](KervData& m) {
             auto& profile = m.m_stages[2].m_vWallEIProfile;
             profile.resize(2);
             // Equal levels are enough to fail: the order must be strictly decreasing.
             profile[0].SetLevel(5.0);
             profile[1].SetLevel(5.0);
         }, {order}},
        {"no toe", [](KervData& m) { m.m_nodeGenParams.m_bOverrideToeLevel = 0; },
         {"Toe level has not been calculated using stability check.\nPlease run stability check for toe level or "
          "specify toe-level directly."}},
        {"rigid above user toe", [](KervData& m) {
             m.m_nodeGenParams.m_dRigidBoundaryLevel = m.m_nodeGenParams.m_dUserToeLevel + 1.0;
         }, {"Rigid boundary level cannot be above user specified toe level.\nTo allow node generation, please set "
             "a suitable rigid boundary level in the Specification dialog.\n"}},
        {"rigid boundary beyond the range, above the user toe",
         [](KervData& m) { m.m_nodeGenParams.m_dRigidBoundaryLevel = 10001.0; },
         {"Node generation error: RigidBoundaryLevel 10001 m is out of range (-10000 to 10000 m)."}},
        {"user toe beyond the range, below the rigid boundary",
         [](KervData& m) { m.m_nodeGenParams.m_dUserToeLevel = -1e100; },
         {"Node generation error: UserToeLevel -1e+100 m is out of range (-10000 to 10000 m)."}},
        {"results", [](KervData& m) { GiveResults(m); },
         {"This change will invalidate your results and they will be deleted."}},
        // Sets whose stage results Analyse has just emptied: nothing left to delete, nothing asked.
        {"emptied result sets", [](KervData& m) { m.m_setResults.resize(2); }, {}},
    };
    for (const Case& c : cases) {
        ExampleDoc example;
        // The rows that compare the rigid boundary with the user's toe level rely on this override
        // being on in the example file.
        ASSERT_EQ(example.model().m_nodeGenParams.m_bOverrideToeLevel, 1);
        c.setup(example.model());
        ScriptedFrame frame;
        const bool generated = NodeCommands(example.doc, frame).OnGenerateNodes();
        EXPECT_EQ(example.ui.m_messages, c.messages) << c.name;
        // The "results" row is the exception: its message is a warning, after which generation
        // goes on and succeeds.
        EXPECT_EQ(generated, c.messages.isEmpty() || QString(c.name) == "results") << c.name;
    }

    ExampleDoc manual;
    // With this setting nothing is generated: the command opens the levels at nodes instead and
    // returns false.
    manual.model().m_nodeGenParams.m_nNodeGeneration = 0;
    ScriptedFrame frame;
    EXPECT_FALSE(NodeCommands(manual.doc, frame).OnGenerateNodes());
    EXPECT_EQ(frame.calls, QStringList{"LevelsAtNodes"});
}

// A toe range writes one model per toe level beside the model and leaves the
// model itself without nodes.
TEST(NodeCommands, VaryingToeWritesOneCopyPerLevel)
{
    QTemporaryDir dir;
    // The copies are written beside the model, so it is opened from a temporary folder that is
    // removed afterwards.
    const QString path = dir.filePath("Wall.kvd");
    ASSERT_TRUE(QFile::copy(shelltest::ExampleModelPath(), path));
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    auto& params = doc.ModelData().m_nodeGenParams;
    params.m_nVaryingToeLevel = 1;
    // Two intervals have three ends, hence three toe levels and three files, from the user's toe
    // level to 1.0 below it.
    params.m_nToeIntervals = 2;
    params.m_dToeRangeLevel = params.m_dUserToeLevel - 1.0;
    // The document holds a pointer to this object, so assigning over it clears what opening
    // recorded while the pointer stays valid.
    ui = SilentDocUIServices();
    ScriptedFrame frame;
    EXPECT_TRUE(NodeCommands(doc, frame).OnGenerateNodes());
    EXPECT_EQ(ui.m_events, QStringList{"feature::vary_toe_level"});
    EXPECT_EQ(ui.m_messages.last(), "Finished file generation.  3 files were created.");
    for (int i : {1, 2, 3})
        EXPECT_TRUE(QFile::exists(dir.filePath(QString("Wall_Toe%1.kvd").arg(i)))) << i;
    EXPECT_TRUE(doc.ModelData().m_stages[0].m_vNodes.empty());
    EXPECT_TRUE(frame.calls.isEmpty());
}

// The "Wall loads" box of the dialog reaches the document's selection, which
// the Output report reads.
TEST(PrintSelection, WallLoadsChoiceIsStoredAndPrinted)
{
    for (int wallLoads : {1, 0}) {
        ExampleDoc example;
        GiveResults(example.model());
        // Starts from the opposite value, so the check passes only if the dialog's choice is
        // really written, for 0 as well as for 1.
        example.doc.m_bSelWallLoads = 1 - wallLoads;
        ScriptedFrame frame;
        PrintSelectionValues tabular;
        tabular.m_sStageList = "All";
        tabular.m_nWallLoads = wallLoads;
        frame.dialogAnswer = tabular;
        OutputCommands(example.doc, frame).OnPrintSelection();
        EXPECT_EQ(example.doc.m_bSelWallLoads, wallLoads);
        const CKervPrefData prefs;
        EXPECT_EQ(ReportContext::Of(example.doc, prefs, nullptr).selection.m_bSelWallLoads, wallLoads);
    }
}
