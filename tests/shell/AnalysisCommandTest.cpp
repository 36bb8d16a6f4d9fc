// The "Analyse" and "Delete Results" commands: their order against the
// document, and a second analysis equal to the first.
#include "shell/AnalysisCommand.h"
#include "shell/KvdcalView.h"

#include "AnalysisTestFixtures.h"
#include "tests/calc/IntegralBridgeTestSupport.h"

#include <gtest/gtest.h>

using shelltest::ExampleDoc;
using shelltest::ScriptedFrame;

namespace {

// What the view registry does when the command opens "Solution Progress":
// the view, its initial update, then the run (the timer's or "Proceed").
void RunProgressView(CKervDoc& doc)
{
    QWidget frame;
    auto* view = new KvdcalView(&doc, &frame);
    view->OnInitialUpdate();
    ASSERT_LE(view->CheckStatus(), 0) << view->LogText().toStdString();
    view->OnProceed();
}

void Analyse(CKervDoc& doc)
{
    ScriptedFrame frame;
    AnalysisCommand(doc, frame).OnAnalyse();
    RunProgressView(doc);
}

} // namespace

TEST(AnalysisCommand, PreparesTheModelInOrderAndOpensTheProgressView)
{
    ExampleDoc example;
    Analyse(example.doc);
    example.ui = SilentDocUIServices();
    example.doc.m_nCurrentResultSet = 1;
    QList<long> hints;
    QObject::connect(&example.doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                     [&](QObject*, long hint, QObject*) { hints << hint; });

    ScriptedFrame frame;
    AnalysisCommand(example.doc, frame).OnAnalyse();
    const QStringList resultViews{"Output", "Graphical Output", "Stability Check Results",
                                  "Stability Graphical Output"};
    EXPECT_EQ(example.ui.m_viewsClosed.mid(0, 4), resultViews);
    EXPECT_EQ(example.doc.m_nCurrentResultSet, 0);
    for (const auto& set : example.model().m_setResults)
        EXPECT_TRUE(set.m_vResults.empty());
    // Automatic nodes: generated again, with no question about results: Analyse has deleted them already.
    EXPECT_EQ(example.ui.m_messages, QStringList{});
    EXPECT_EQ(example.ui.m_events, QStringList{"feature::auto_nodes"});
    EXPECT_EQ(frame.calls, QStringList{"OpenNodeInputViews"});
    EXPECT_FALSE(example.model().m_stages[0].m_vNodes.empty());
    EXPECT_TRUE(hints.contains(UpdateHint::NodesGenerated));
    EXPECT_EQ(hints.last(), UpdateHint::ResultsInvalidated);
    EXPECT_EQ(example.ui.m_explorerHints.last(), UpdateHint::ResultsInvalidated);
    EXPECT_EQ(example.ui.m_viewsOpened.last(), "Solution Progress");
}

TEST(AnalysisCommand, MissingNodesAreReportedAndTheViewOpensAllTheSame)
{
    ExampleDoc example;
    example.model().m_nodeGenParams.m_nNodeGeneration = 0;
    for (auto& stage : example.model().m_stages)
        stage.m_vNodes.clear();
    ScriptedFrame frame;
    AnalysisCommand(example.doc, frame).OnAnalyse();
    EXPECT_EQ(example.ui.m_messages, QStringList{"Nodes have not been generated or specified."});
    EXPECT_TRUE(frame.calls.isEmpty());
    EXPECT_EQ(example.ui.m_viewsOpened, QStringList{"Solution Progress"});
}

// The integral-bridge run appends generated stages; analysing again must
// start from the model as the user made it.
TEST(AnalysisCommand, ASecondAnalysisGivesTheResultsOfTheFirst)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.ModelData() = ibtest::Abutment(true).model;
    for (auto& stage : doc.ModelData().m_stages)
        for (int side : {0, 1})
            stage.Water(side).m_vPoints.emplace_back(0.0, -20.0, 0.0); // below the model: dry
    Analyse(doc);
    const std::size_t stages = doc.ModelData().m_stages.size();
    const auto first = doc.ModelData().m_setResults;
    ASSERT_EQ(stages, 5u);

    Analyse(doc);
    ASSERT_EQ(doc.ModelData().m_stages.size(), stages);
    const auto& second = doc.ModelData().m_setResults;
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t s = 0; s < first.size(); ++s) {
        ASSERT_EQ(second[s].m_vResults.size(), first[s].m_vResults.size());
        for (std::size_t k = 0; k < first[s].m_vResults.size(); ++k) {
            const auto& a = first[s].m_vResults[k].m_vNodeResults;
            const auto& b = second[s].m_vResults[k].m_vNodeResults;
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t n = 0; n < a.size(); ++n)
                EXPECT_EQ(a[n].m_fDisplacement, b[n].m_fDisplacement) << s << " " << k << " " << n;
        }
    }
}

TEST(AnalysisCommand, EnablingRulesAndDeleteResultsAsksFirst)
{
    EXPECT_FALSE(AnalysisCommand::CanAnalyse(nullptr));
    EXPECT_FALSE(AnalysisCommand::CanDeleteResults(nullptr));
    ExampleDoc example;
    EXPECT_TRUE(AnalysisCommand::CanAnalyse(&example.doc));
    EXPECT_FALSE(AnalysisCommand::CanDeleteResults(&example.doc));
    Analyse(example.doc);
    ASSERT_TRUE(AnalysisCommand::CanDeleteResults(&example.doc));
    example.ui = SilentDocUIServices();

    ScriptedFrame frame;
    example.ui.m_queuedAnswers = {IKervDocUIServices::Answer::Cancel};
    AnalysisCommand(example.doc, frame).OnDeleteResults();
    EXPECT_EQ(example.ui.m_messages, QStringList{"Delete all the results of this model?"});
    EXPECT_FALSE(example.model().m_setResults.empty()) << "Cancel keeps the results";
    AnalysisCommand(example.doc, frame).OnDeleteResults();
    EXPECT_TRUE(example.model().m_setResults.empty());
    EXPECT_FALSE(AnalysisCommand::CanDeleteResults(&example.doc));
    EXPECT_EQ(example.ui.m_explorerHints.last(), UpdateHint::ResultsInvalidated);

    example.model().m_stages.resize(1);
    EXPECT_FALSE(AnalysisCommand::CanAnalyse(&example.doc));
}

// A progress view left open by an earlier run (one the data check refused
// leaves no results to clear) is closed, so that the new run starts afresh.
TEST(AnalysisCommand, AnOpenProgressViewGivesWayToTheNewRun)
{
    ExampleDoc example;
    example.model().m_setResults.clear();
    ScriptedFrame frame;
    AnalysisCommand(example.doc, frame).OnAnalyse();
    EXPECT_TRUE(example.ui.m_viewsClosed.contains("Solution Progress"));
    EXPECT_EQ(example.ui.m_viewsOpened.last(), "Solution Progress");
}
