// The "Solution Progress" view: its texts, its three states after the data
// check, the log, and what a run leaves behind.
#include "platform/gui/core/BusyGuard.h"
#include "common/Patience.h"
#include "shell/AnalysisProgressText.h"
#include "shell/KvdcalView.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"

#include "AnalysisTestFixtures.h"
#include "common/Screenshot.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using shelltest::ExampleDoc;

namespace {

// The view in a frame, as the view registry shows it.
struct ProgressWindow
{
    QWidget frame;
    KvdcalView* view;

    explicit ProgressWindow(CKervDoc& doc) : view(new KvdcalView(&doc, &frame))
    {
        frame.show();
        view->OnInitialUpdate();
    }
};

bool WaitForRun(const KvdcalView& view)
{
    return QTest::qWaitFor([&] { return view.StatusText() == QStringLiteral("Analysis complete"); }, kPatientWaitMs);
}

QString Separator() { return QString(73, '=') + "\r\n"; }

// Where, across the view, each tab-separated cell of a line of a text box starts.
QList<int> CellStarts(const KvdcalView& view, const QPlainTextEdit& box, const QTextBlock& line)
{
    QList<int> starts;
    const QString text = line.text();
    for (int i = 0; i <= text.size(); ++i) {
        if (i > 0 && text[i - 1] != '\t')
            continue;
        QTextCursor at(line);
        at.setPosition(line.position() + i);
        starts << box.viewport()->mapTo(&view, box.cursorRect(at).topLeft()).x();
    }
    return starts;
}

// Each cell starts one column further than the one before.
bool OneCellPerColumn(const QList<int>& starts, int column)
{
    for (qsizetype k = 1; k < starts.size(); ++k)
        if (starts[k] - starts[k - 1] != column)
            return false;
    return true;
}

} // namespace

TEST(KvdcalView, TextsAreWrittenByteForByte)
{
    Pelix::Data::CUnit metric;
    metric.SetSystem(Pelix::Data::CUnit::System::Metric);
    const QString header = AnalysisProgressText::ColumnHeader(metric);
    EXPECT_EQ(header, "Iteration\tInc. Max.\tNode\tDisplacement\tNode\tPressure\tNode\n"
                      "number\tdisplacement\tnumber\terror\tnumber\terror\tnumber\n"
                      "\t[mm]\t\t[mm]\t\t[kPa]");
    EXPECT_EQ(AnalysisProgressText::StageBanner(3),
              "\r\n" + Separator() + QString(68, ' ') + "Stage 3\r\n" + Separator() + "\r\n");
    EXPECT_EQ(AnalysisProgressText::IntegralBridgeBanner("SUMMER EXPANSION\r\n"),
              "\r\n" + Separator() + "        Integral bridge analysis - SUMMER EXPANSION\r\n" + Separator() + "\r\n");
}

// A clean check starts the run by itself once; the run leaves every result
// set with a full plot list, the report open with every section, the
// program's backup copy gone (a file of the engineer's named as the copies
// once were stays) and the document modified.
TEST(KvdcalView, CleanCheckRunsOnceByItselfAndFinishes)
{
    ExampleDoc example;
    CKervDoc& doc = example.doc;
    ASSERT_TRUE(doc.SaveBackup());
    const QString backup = doc.BackupPath();
    ASSERT_TRUE(QFile::exists(backup));
    // A file of the engineer's named as the copies once were, beside the model.
    const QString mine = doc.CopyPathWithSuffix("bak");
    {
        QFile file(mine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the engineer's own file");
    }
    QList<long> hints;
    QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                     [&](QObject*, long hint, QObject*) { hints << hint; });
    doc.SetModifiedFlag(false);

    ProgressWindow window(doc);
    KvdcalView& view = *window.view;
    ASSERT_EQ(view.CheckStatus(), 0) << view.LogText().toStdString();
    EXPECT_EQ(window.frame.windowTitle(), doc.GetTitle() + " : Solution Progress");
    EXPECT_EQ(view.CheckResultText(), "OK");
    EXPECT_FALSE(view.ProceedEnabled());
    EXPECT_TRUE(view.StartPending());
    EXPECT_EQ(view.ColumnHeaderText(), AnalysisProgressText::ColumnHeader(doc.ModelData().Units()));
    EXPECT_TRUE(doc.ModelData().m_setResults.empty());

    ASSERT_TRUE(WaitForRun(view));
    EXPECT_FALSE(view.StartPending());
    const KervData& model = doc.ModelData();
    ASSERT_EQ(model.m_setResults.size(), 2u);
    for (const auto& set : model.m_setResults)
        EXPECT_EQ(set.m_vPlotList, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(view.LogText().contains(AnalysisProgressText::StageBanner(3)));
    EXPECT_EQ(view.StageFieldText(), "");
    EXPECT_EQ(example.ui.m_viewsOpened, QStringList{"Output"});
    for (int flag : {doc.m_bSelNotes, doc.m_bSelGeometry, doc.m_bSelSoilProperties, doc.m_bSelSurcharges,
                     doc.m_bSelWallLoads, doc.m_bSelStruts, doc.m_bSelStageChanges, doc.m_bSelFullResults})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(doc.m_bSelMaterialLayers + doc.m_bSelWallEIProfile, 0); // the exports' sections only
    EXPECT_EQ(hints.last(), UpdateHint::AnalysisDone);
    EXPECT_EQ(example.ui.m_explorerHints.mid(example.ui.m_explorerHints.size() - 2),
              (QList<long>{UpdateHint::AnalysisDone, 5}));
    EXPECT_FALSE(QFile::exists(backup));
    QFile engineers(mine);
    ASSERT_TRUE(engineers.open(QIODevice::ReadOnly));
    EXPECT_EQ(engineers.readAll(), "the engineer's own file");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.m_bFullGraphicalOutput);
    EXPECT_TRUE(example.ui.m_messages.isEmpty()) << example.ui.m_messages.join("|").toStdString();

    // The timer fired once: no second run follows.
    const QString log = view.LogText();
    QTest::qWait(250);
    EXPECT_EQ(view.LogText(), log);
    SaveScreenshot(window.frame, "solution-progress");
}

namespace {

// The iteration rows among lines: seven tab-separated numbers.
QList<QStringList> IterationRows(const QStringList& lines)
{
    QList<QStringList> rows;
    for (const QString& line : lines) {
        const QStringList cells = line.split('\t');
        bool numbers = cells.size() == AnalysisProgressText::kColumnCount;
        for (const QString& cell : cells) {
            bool number = false;
            cell.toDouble(&number);
            numbers = numbers && number;
        }
        if (numbers)
            rows << cells;
    }
    return rows;
}

} // namespace

// A model in feet and pounds follows its iterations in its own units: the
// header says inches and ksf, and each row is the engine's row (millimetres
// and kilopascals, kept with the results) at 25.4 mm to the inch and
// 47.88 kPa to the ksf.
TEST(KvdcalView, AModelInUSUnitsFollowsItsIterationsInItsUnits)
{
    ExampleDoc example;
    CKervDoc& doc = example.doc;
    doc.ModelData().Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
    ProgressWindow window(doc);
    KvdcalView& view = *window.view;
    ASSERT_TRUE(WaitForRun(view));
    const QString displacement = doc.ModelData().Units().Label(Pelix::Dimension::Displacement);
    const QString stress = doc.ModelData().Units().Label(Pelix::Dimension::Stress);
    ASSERT_EQ(displacement, "in");
    ASSERT_EQ(stress, "ksf");
    EXPECT_TRUE(view.ColumnHeaderText().endsWith("\t[in]\t\t[in]\t\t[ksf]")) << view.ColumnHeaderText().toStdString();

    QStringList engineLines;
    for (const auto& set : doc.ModelData().m_setResults)
        for (const auto& stage : set.m_vResults)
            for (const QString& line : stage.m_vIterLog)
                engineLines << line;
    const QList<QStringList> engine = IterationRows(engineLines);
    const QList<QStringList> shown = IterationRows(view.LogText().split(QRegularExpression("\r?\n")));
    ASSERT_FALSE(engine.isEmpty());
    ASSERT_EQ(shown.size(), engine.size());
    constexpr double kMmPerInch = 25.4;
    constexpr double kKpaPerKsf = 47.88026;
    for (qsizetype r = 0; r < engine.size(); ++r) {
        const std::string where = "row " + std::to_string(r) + ": " + shown[r].join(' ').toStdString();
        for (int column : {0, 2, 4, 6})
            EXPECT_EQ(shown[r][column], engine[r][column]) << where;
        // Within half the last shown decimal and half the engine's.
        const auto near = [&](int column, double toEngine) {
            const double decimals = shown[r][column].section('.', 1).size();
            const double engineDecimals = engine[r][column].section('.', 1).size();
            const double tolerance = 0.5 * std::pow(10.0, -decimals) * toEngine + 0.5 * std::pow(10.0, -engineDecimals);
            EXPECT_NEAR(shown[r][column].toDouble() * toEngine, engine[r][column].toDouble(), tolerance)
                << where << " column " << column;
        };
        near(1, kMmPerInch);
        near(3, kMmPerInch);
        near(5, kKpaPerKsf);
    }
}

// The header's cells stand over the columns of the engine's iteration rows,
// also with the log scrolled sideways.
TEST(KvdcalView, TheHeaderStandsOverTheColumnsOfTheIterationRows)
{
    ExampleDoc example;
    ProgressWindow window(example.doc);
    KvdcalView& view = *window.view;
    ASSERT_TRUE(WaitForRun(view));
    auto* header = view.findChild<QPlainTextEdit*>("columnHeader");
    auto* log = view.findChild<QPlainTextEdit*>("log");
    ASSERT_TRUE(header && log);
    const int column = qRound(log->tabStopDistance());
    EXPECT_EQ(header->tabStopDistance(), log->tabStopDistance());
    EXPECT_EQ(header->font(), log->font());

    QTextBlock row = log->document()->begin();
    while (row.isValid() && row.text().count('\t') != AnalysisProgressText::kColumnCount - 1)
        row = row.next();
    ASSERT_TRUE(row.isValid()) << view.LogText().toStdString();
    const QList<int> rowStarts = CellStarts(view, *log, row);
    EXPECT_TRUE(OneCellPerColumn(rowStarts, column)) << row.text().toStdString();
    for (QTextBlock line = header->document()->begin(); line.isValid(); line = line.next()) {
        const QList<int> headerStarts = CellStarts(view, *header, line);
        EXPECT_EQ(headerStarts, rowStarts.mid(0, headerStarts.size())) << line.text().toStdString();
        EXPECT_TRUE(OneCellPerColumn(headerStarts, column)) << line.text().toStdString();
    }
    // The whole header is in sight without scrolling.
    EXPECT_GE(header->viewport()->width(), AnalysisProgressText::kColumnCount * column);
    SaveScreenshot(window.frame, "solution-progress-columns");

    // A message longer than the box: scrolled to its end, the header moves along.
    view.AddMessage(QString(300, 'x'));
    QTest::qWait(20);
    QScrollBar* sideways = log->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    sideways->setValue(sideways->maximum());
    EXPECT_EQ(CellStarts(view, *header, header->document()->begin()).at(3), CellStarts(view, *log, row).at(3));
    EXPECT_LT(CellStarts(view, *log, row).at(3), rowStarts.at(3));
}

// Warnings: "OK", and nothing runs until "Proceed". Errors: no "OK", and
// "Proceed" only says so, every time.
TEST(KvdcalView, WarningsWaitForProceedAndErrorsRefuseIt)
{
    ExampleDoc warned;
    warned.model().m_materials[0].m_dUnitWeight = 25000.0; // above the usual range: a warning
    ProgressWindow waiting(warned.doc);
    EXPECT_EQ(waiting.view->CheckStatus(), -1);
    EXPECT_TRUE(waiting.view->LogText().contains(
        "WARNING : Material 1 (Sand): Unit weight [kN/m³] 25 lies outside the usual range 12 to 24"))
        << qPrintable(waiting.view->LogText());
    EXPECT_EQ(waiting.view->CheckResultText(), "OK");
    EXPECT_TRUE(waiting.view->ProceedEnabled());
    EXPECT_FALSE(waiting.view->StartPending());
    QTest::qWait(150);
    EXPECT_TRUE(warned.model().m_setResults.empty());
    waiting.view->OnProceed();
    EXPECT_EQ(waiting.view->StatusText(), "Analysis complete");
    EXPECT_EQ(warned.model().m_setResults.size(), 2u);
    EXPECT_FALSE(waiting.view->ProceedEnabled());

    ExampleDoc broken;
    for (auto& stage : broken.model().m_stages)
        stage.m_vNodes.clear();
    broken.model().m_nodeGenParams.m_nNodeGeneration = 0;
    ProgressWindow refusing(broken.doc);
    EXPECT_EQ(refusing.view->CheckStatus(), 1);
    EXPECT_TRUE(refusing.view->LogText().contains("ERROR : Nodes have not been generated or specified."));
    EXPECT_EQ(refusing.view->CheckResultText(), "");
    EXPECT_TRUE(refusing.view->ProceedEnabled());
    refusing.view->OnProceed();
    refusing.view->OnProceed();
    EXPECT_EQ(broken.ui.m_messages, QStringList(2, "Must correct errors before proceeding"));
    EXPECT_TRUE(broken.model().m_setResults.empty());
    EXPECT_TRUE(broken.ui.m_viewsOpened.isEmpty());
}

// A design code that selects no factor set would analyse nothing: the check
// refuses it saying why, and Proceed analyses nothing. Analysing the
// unfactored set as well, it runs.
TEST(KvdcalView, NoFactorSetToAnalyseIsRefused)
{
    const struct
    {
        int code;
        bool includeUnfactored;
        QString finding; // empty: the check passes
    } cases[] = {
        {1, false,
         "ERROR : No factor set to analyse: no partial factor set of design code 1 (Eurocode 7, FactorSetType) is used "
         "in analysis (DA1-1, DA1-2: UseInAnalysis off), and no unfactored set is analysed as well (IncludeUnfactored "
         "off)."},
        {3, false,
         "ERROR : No factor set to analyse: the model has no partial factor set of design code 3 (Direct Kp, "
         "FactorSetType), and no unfactored set is analysed as well (IncludeUnfactored off)."},
        {1, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ExampleDoc example;
        KervData& model = example.model();
        // As the partial factor sets form leaves them: the code chosen, its sets not used in analysis.
        model.m_nodeGenParams.SetFactorSetType(static_cast<Pelix::VekGlobal::FactorSetType>(c.code));
        model.m_nodeGenParams.m_bIncludeUnfactored = c.includeUnfactored;
        for (auto& set : model.m_factorSets)
            set.m_bUseInAnalysis = set.m_nType != c.code;
        ProgressWindow window(example.doc);
        if (c.finding.isEmpty()) {
            EXPECT_LE(window.view->CheckStatus(), 0) << qPrintable(window.view->LogText());
            EXPECT_FALSE(window.view->LogText().contains("No factor set")) << qPrintable(window.view->LogText());
            EXPECT_TRUE(WaitForRun(*window.view));
            EXPECT_EQ(model.m_setResults.size(), 1u) << "the unfactored set";
            continue;
        }
        EXPECT_EQ(window.view->CheckStatus(), 1);
        EXPECT_TRUE(window.view->LogText().contains(c.finding)) << qPrintable(window.view->LogText());
        if (c.code == 3) {
            window.frame.resize(1000, 500);
            SaveScreenshot(window.frame, QStringLiteral("shell_no_factor_set_refused"));
        }
        window.view->OnProceed();
        EXPECT_EQ(example.ui.m_messages, QStringList{"Must correct errors before proceeding"});
        EXPECT_TRUE(model.m_setResults.empty());
    }
}

TEST(KvdcalView, CallbacksSetTheStatusAndTheLogKeepsItsLastEightLinesInView)
{
    ExampleDoc example;
    example.model().m_materials[0].m_dUnitWeight = 25000.0; // warnings: no run starts
    ProgressWindow window(example.doc);
    KvdcalView& view = *window.view;

    view.OnStageStart(2);
    EXPECT_EQ(view.StatusText(), "Analysing for stage: 2");
    view.OnIntegralBridgeProgress("WINTER CONTRACTION\r\n");
    EXPECT_EQ(view.StatusText(), "Performing integral bridge analysis...");
    EXPECT_TRUE(view.LogText().endsWith(AnalysisProgressText::IntegralBridgeBanner("WINTER CONTRACTION\r\n")));
    view.AddMessage("    1      0.1234");
    EXPECT_TRUE(view.LogText().endsWith("    1      0.1234\r\n"));
    view.LogFeature("feature::test");
    EXPECT_EQ(example.ui.m_events.last(), "feature::test");
    view.ShowError("Failed to converge\r\nCalculation terminating");
    EXPECT_EQ(example.ui.m_messages.last(), "Failed to converge\r\nCalculation terminating");
    view.OnAnalysisComplete();
    EXPECT_EQ(view.StatusText(), "Analysis complete");

    for (int i = 0; i < 30; ++i) {
        view.AddMessage(QString("line %1").arg(i));
        const int lines = view.LogText().count("\r\n") + 1;
        ASSERT_EQ(view.FirstVisibleLogLine(), lines - 8) << i;
        ASSERT_EQ(view.LastVisibleLogLine(), lines - 1) << i;
    }
}

// An "Output" view that is open keeps the user's selection.
TEST(KvdcalView, AnOpenOutputKeepsItsSelection)
{
    ExampleDoc example;
    example.ui.m_openViews << "Output";
    example.doc.m_bSelNotes = 0;
    example.model().m_materials[0].m_dUnitWeight = 25000.0;
    ProgressWindow window(example.doc);
    window.view->OnProceed();
    EXPECT_EQ(example.doc.m_bSelNotes, 0);
    EXPECT_TRUE(example.ui.m_viewsOpened.isEmpty());
}

// While the engine runs, the busy guard holds autosave, edits and automation.
TEST(KvdcalView, TheRunHoldsTheBusyGuard)
{
    struct BusyProbe : SilentDocUIServices
    {
        void LogEvent(const QString& tag) override
        {
            busyDuringRun = busyDuringRun || Pelix::BusyGuard::IsBusy();
            SilentDocUIServices::LogEvent(tag);
        }
        bool busyDuringRun = false;
    } ui;
    ExampleCopy example;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(example.path));
    doc.GenerateNodes();
    doc.ModelData().m_materials[0].m_dUnitWeight = 25000.0;
    ProgressWindow window(doc);
    window.view->OnProceed();
    ASSERT_FALSE(doc.ModelData().m_setResults.empty());
    EXPECT_TRUE(ui.busyDuringRun);
    EXPECT_FALSE(Pelix::BusyGuard::IsBusy());
}

// A factor set and a stage named with placeholders (%1, %2, %L1, %%) are
// named as written in the status line, the log and the message.
TEST(KvdcalView, AFailedStageNamesASetAndStageHoldingPlaceholdersAsWritten)
{
    ExampleDoc example;
    example.model().m_stages[2].m_Converge.m_nMaxIterations = 2;
    example.model().m_stages[2].SetName(QStringLiteral("Dig %1 then %2 %L1 %%"));
    for (auto& set : example.model().m_factorSets)
        set.SetName(QStringLiteral("Set %1 %2 %L1 %% ") + set.Name());
    ProgressWindow window(example.doc);
    KvdcalView& view = *window.view;
    ASSERT_LE(view.CheckStatus(), 0) << view.LogText().toStdString();
    view.OnProceed();
    ASSERT_FALSE(example.model().m_setResults.empty());
    const QString set = example.model().m_setResults.front().m_FactorSet.Name();
    ASSERT_TRUE(set.startsWith(QStringLiteral("Set %1 %2 %L1 %% "))) << set.toStdString();
    EXPECT_EQ(view.StatusText(), QStringLiteral("Analysis failed: factor set ") + set + QStringLiteral(", stage 2"));
    const QString failure = QStringLiteral("Factor set ") + set + QStringLiteral(", stage 2 (Dig %1 then %2 %L1 %%) failed");
    EXPECT_TRUE(view.LogText().contains(failure)) << view.LogText().toStdString();
}

// A stage that fails is said in the status line, the log and a message:
// which factor set, which stage, why, and advice for the soil model in use.
TEST(KvdcalView, AFailedStageIsReportedWithItsSetStageAndReason)
{
    for (const int soilModel : {1, 2}) {
        SCOPED_TRACE(soilModel == 2 ? "springs" : "Mindlin");
        ExampleDoc example;
        for (auto& stage : example.model().m_stages)
            stage.m_Analysis.m_nAnalysisMethod = soilModel;
        example.model().m_stages[2].m_Converge.m_nMaxIterations = 2;
        ProgressWindow window(example.doc);
        KvdcalView& view = *window.view;
        ASSERT_LE(view.CheckStatus(), 0) << view.LogText().toStdString();
        view.OnProceed();
        const QString set = example.model().m_setResults.front().m_FactorSet.Name();
        EXPECT_EQ(view.StatusText(), QString("Analysis failed: factor set %1, stage 2").arg(set));
        EXPECT_TRUE(view.LogText().contains("ANALYSIS FAILED")) << view.LogText().toStdString();
        ASSERT_FALSE(example.ui.m_messages.isEmpty());
        const QString message = example.ui.m_messages.last();
        EXPECT_TRUE(message.startsWith("The analysis failed.")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString("Factor set %1, stage 2").arg(set))) << message.toStdString();
        EXPECT_TRUE(message.contains("Convergence incomplete at end of 2 iterations")) << message.toStdString();
        // Advice that fits every soil model: nothing of ZENF and Mindlin for springs.
        EXPECT_TRUE(message.contains("Raise the maximum number of iterations")) << message.toStdString();
        if (soilModel == 2) {
            EXPECT_FALSE(message.contains("ZENF") || message.contains("Mindlin")) << message.toStdString();
        }
    }
}

// The window names damping above 1 as the cause of a stage that diverges,
// with the increment in the model's own units.
TEST(KvdcalView, DampingThatMakesAStageDivergeIsNamedInTheModelsUnits)
{
    for (const auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        const bool customary = system == Pelix::Data::CUnit::System::USCustomary;
        SCOPED_TRACE(customary ? "US" : "metric");
        ExampleDoc example;
        example.model().Units().SetSystem(system);
        for (auto& stage : example.model().m_stages)
            stage.m_Converge.m_dDamping = 1.3;
        ProgressWindow window(example.doc);
        KvdcalView& view = *window.view;
        ASSERT_LE(view.CheckStatus(), 0) << view.LogText().toStdString();
        view.OnProceed();
        ASSERT_FALSE(example.ui.m_messages.isEmpty());
        const QString message = example.ui.m_messages.last();
        EXPECT_TRUE(message.contains("Displacement excessive at iteration")) << message.toStdString();
        EXPECT_TRUE(message.contains(customary ? QRegularExpression("increment, [0-9.]+ ft at node")
                                               : QRegularExpression("increment, [0-9.]+ m at node")))
            << message.toStdString();
        EXPECT_TRUE(message.contains("The damping coefficient of 1.3 made the iteration diverge")) << message.toStdString();
        EXPECT_TRUE(message.contains("Use a damping coefficient of 1 or below")) << message.toStdString();
    }
}
