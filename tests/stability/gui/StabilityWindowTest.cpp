// The stability check's windows: the dialog on its grid, the results frame
// with its factor-set list over the report and the graphics, the graphics'
// stage stepping and the printing of a selection to PDF.
#include "app/KervDoc.h"
#include "common/PdfText.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/RecordTableView.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/core/ReportRender.h"
#include "stability/StabilityCheckRunner.h"
#include "stability/StabilityTestModel.h"
#include "stability/TolvanSetResults.h"
#include "stability/gui/CTolvanResFrame.h"
#include "stability/gui/StabilityCheckDialog.h"
#include "stability/gui/TolvanGraphicsView.h"
#include "stability/gui/TolvanResultsView.h"
#include "stability/gui/core/StabilityCheckChoices.h"
#include "stability/gui/core/StabilityFactorSetChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Table = CMultipleStageStabilityDataTable;

// Stage 1 dug 3 m succeeds; stage 2 (4 m, a heavy prop at the top) fails;
// stage 3 (5 m, the prop gone) succeeds. Free earth about a prop at -1 m in
// a fourth stage dug 6 m.
StabilityTestModel Staged()
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -3.0);
    m.AddStage(0.0, -4.0);
    m.AddStage(0.0, -5.0);
    m.AddStage(0.0, -6.0);
    for (int s = 1; s < 5; ++s)
        m.model.m_stages[s].SetName(QStringLiteral("Dig %1").arg(s));
    const int heavy = m.AddStrut(0.0, 2, 1.0e6);
    m.model.m_struts[heavy].SetStageOut(3);
    m.UseFreeEarth(4, m.AddStrut(-1.0, 4));
    m.model.m_factorSets.push_back(m.model.m_factorSets[0]);
    m.model.m_factorSets.back().SetName(QStringLiteral("Second"));
    return m;
}

struct Checked
{
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
    QList<long> hints;

    explicit Checked(const StabilityTestModel& m)
    {
        doc.ModelData() = m.model;
        SilentStabilityUiServices silent;
        StabilityCheckRunner(doc.ModelData(), silent).RunChecks(StabilityCheckRunner(doc.ModelData(), silent).DefaultSettings());
        QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                         [this](QObject*, long hint, QObject*) { hints << hint; });
    }
    int Code(int stage) { return doc.ModelData().m_stages[stage].m_StabilityParams.m_nResultCode; }
};

} // namespace

// An entry that is not a number is refused with a message naming it and its
// unit as its label does, in metres and in feet.
TEST(StabilityCheckDialogWindow, NamesTheEntryThatIsNotANumber)
{
    const struct
    {
        Pelix::Data::CUnit::System system;
        bool interval; // else the iteration limit
        const char* told;
    } cases[] = {
        {Pelix::Data::CUnit::System::Metric, true, "Default calculation interval [m]: Please enter a number."},
        {Pelix::Data::CUnit::System::USCustomary, true, "Default calculation interval [ft]: Please enter a number."},
        {Pelix::Data::CUnit::System::USCustomary, false, "Iteration limit: Please enter a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        StabilityTestModel m = Staged();
        m.model.Units().SetSystem(c.system);
        StabilityCheckChoices choices(m.model, StabilityCheckSettings());
        StabilityCheckDialog dialog(choices);
        dialog.show();
        PromptLog log;
        QLineEdit& field = c.interval ? dialog.IntervalEdit() : dialog.IterationLimitEdit();
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, QStringLiteral("abc"));
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(log.Messages().join('|').toStdString(), c.told);
    }
}

TEST(StabilityCheckDialogWindow, OkTakesTheEntriesAndBadNumbersKeepItOpen)
{
    Pelix::Prompter::SetQuiet(true);
    StabilityTestModel m = Staged();
    StabilityCheckSettings settings;
    settings.m_bGenerateNodes = true;
    StabilityCheckChoices choices(m.model, settings);
    StabilityCheckDialog dialog(choices);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stability check"));
    EXPECT_EQ(dialog.Grid().Grid().model()->rowCount() >= 4, true);
    EXPECT_TRUE(dialog.GenerateNodesBox().isEnabled());
    dialog.show();
    ASSERT_TRUE(choices.Table().SetCellText(2, Table::FieldMechanism, QStringLiteral("Free Earth")));
    ASSERT_TRUE(choices.Table().SetCellText(3, Table::FieldBalance, QStringLiteral("Yes")));
    QTest::qWait(20);
    SaveScreenshot(dialog, "stability_dialog");

    dialog.IntervalEdit().setText(QStringLiteral("abc"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.isVisible());
    // Values outside the accepted range keep it open too, the bad field focused.
    for (const auto& [interval, limit] : {std::pair{"0.0001", "200"}, std::pair{"-1", "200"}, std::pair{"0.25", "0"}}) {
        dialog.IntervalEdit().setText(QLatin1String(interval));
        dialog.IterationLimitEdit().setText(QLatin1String(limit));
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << interval << " " << limit;
        EXPECT_TRUE(dialog.isVisible()) << interval << " " << limit;
    }
    StabilityCheckSettings untouched;
    choices.Commit(m.model, untouched);
    EXPECT_FLOAT_EQ(untouched.m_fInterval, settings.m_fInterval);
    dialog.IntervalEdit().setText(QStringLiteral("0.25"));
    dialog.IterationLimitEdit().setText(QStringLiteral("200"));
    dialog.GenerateNodesBox().setChecked(false);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    StabilityCheckSettings taken;
    choices.Commit(m.model, taken);
    EXPECT_FLOAT_EQ(taken.m_fInterval, 0.25f);
    EXPECT_EQ(taken.m_nIterationLimit, 200);
    EXPECT_FALSE(taken.m_bGenerateNodes);
    EXPECT_FALSE(m.model.m_stages[2].m_StabilityParams.m_bFixedEarth);
    EXPECT_TRUE(m.model.m_stages[3].m_StabilityParams.m_bBalancePorePressure);
    Pelix::Prompter::SetQuiet(false);
}

// In a model in feet the interval is shown, typed and checked in feet, and
// stored in metres; left as shown it keeps its stored value exactly.
TEST(StabilityCheckDialogWindow, IntervalInTheModelsLengthUnit)
{
    Pelix::Prompter::SetQuiet(true);
    StabilityTestModel m = Staged();
    m.model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
    StabilityCheckSettings settings;
    settings.m_fInterval = 0.1f;
    StabilityCheckChoices choices(m.model, settings);
    StabilityCheckDialog dialog(choices);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Default calculation interval [ft] :"))) << qPrintable(labels.join('|'));
    EXPECT_EQ(dialog.IntervalEdit().text(), QStringLiteral("0.328084"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    StabilityCheckSettings taken;
    choices.Commit(m.model, taken);
    EXPECT_EQ(taken.m_fInterval, 0.1f);

    // 0.02 ft is 0.006096 m, finer than the finest interval accepted.
    StabilityCheckDialog again(choices);
    again.show();
    again.IntervalEdit().setText(QStringLiteral("0.02"));
    again.accept();
    EXPECT_EQ(again.result(), QDialog::Rejected);
    again.IntervalEdit().setText(QStringLiteral("1"));
    again.accept();
    ASSERT_EQ(again.result(), QDialog::Accepted);
    choices.Commit(m.model, taken);
    EXPECT_FLOAT_EQ(taken.m_fInterval, 0.3048f);
    settings.m_fInterval = 0.001f;
    EXPECT_EQ(settings.IntervalProblem(3.280839895, QStringLiteral("ft")),
              QStringLiteral("The calculation interval must be between %1 ft and %2 ft.")
                  .arg(static_cast<double>(StabilityCheckSettings::c_fMinInterval) * 3.280839895)
                  .arg(static_cast<double>(StabilityCheckSettings::c_fMaxInterval) * 3.280839895));
    Pelix::Prompter::SetQuiet(false);
}

// The list holds exactly the analysed sets; choosing one shows it everywhere
// (hint 21), and the report follows.
// Free earth about a strut below the dig keeps the dialog open with the
// message that names the strut (in the model's unit) and the remedy; fixed
// earth for that stage is accepted.
TEST(StabilityCheckDialogWindow, FreeEarthAboutAStrutBelowTheDigKeepsItOpen)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -5.0);
    m.UseFreeEarth(1, m.AddStrut(-8.0, 1));
    m.model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
    StabilityCheckChoices choices(m.model, StabilityCheckSettings());
    StabilityCheckDialog dialog(choices);
    dialog.show();
    ASSERT_TRUE(choices.Table().SetCellText(1, Table::FieldMechanism, QStringLiteral("Free Earth")));
    {
        PromptLog log;
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(log.Messages().join('|'),
                  QStringLiteral("Stage 1 : Strut 1 at -26.247 ft is below the dig level of the stage (-16.404 ft). "
                                 "Free earth needs a support above the dig; choose fixed earth for this stage."));
    }
    Pelix::Prompter::SetQuiet(true);
    ASSERT_TRUE(choices.Table().SetCellText(1, Table::FieldMechanism, QStringLiteral("Fixed Earth")));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    Pelix::Prompter::SetQuiet(false);
}

// A stability-check-only problem's dialog lists every stage it checks from
// stage 0, so a stage refused for free earth below its dig can be set to
// fixed earth there.
TEST(StabilityCheckDialogWindow, CheckOnlyListsEveryStageChecked)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -5.0);
    m.UseFreeEarth(1, m.AddStrut(-20.0, 1));
    m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
    StabilityCheckChoices choices(m.model, StabilityCheckSettings());
    StabilityCheckDialog dialog(choices);
    dialog.show();
    auto* grid = dialog.findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    ASSERT_TRUE(choices.Table().SetCellText(2, Table::FieldMechanism, QStringLiteral("Fixed Earth")));
    SaveScreenshot(dialog, QStringLiteral("stability-check-only-dialog"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CTolvanResFrame, FactorSetListFollowsTheAnalysedSets)
{
    Checked c(Staged());
    auto* view = new TolvanResultsView(c.doc);
    CTolvanResFrame frame(c.doc, view);
    view->SetFrame(&frame);
    view->CreateOutputView();
    QComboBox& combo = *frame.FactorSetCombo();
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Second"));
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(combo.currentIndex(), 0);

    frame.OnFactorSetChanged(1);
    EXPECT_EQ(c.doc.m_nCurrentResultSet, 1);
    EXPECT_TRUE(c.hints.contains(UpdateHint::ResultSetShown));

    // A set not selected for analysis has no result set: not listed.
    KervData& model = c.doc.ModelData();
    model.m_factorSets[1].m_bUseInAnalysis = false;
    model.m_setResults.resize(1);
    frame.FillFactorSetCombo();
    EXPECT_EQ(combo.count(), 1);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(combo.currentIndex(), -1);   // the document's set 1 no longer exists
    // A design code without the unfactored sets lists none of them.
    model.m_nodeGenParams.m_nFactorSetType = Pelix::VekGlobal::FactorSetEurocode7;
    EXPECT_TRUE(StabilityFactorSetChoices(model).isEmpty());
    // ... and every view copes with the current set past the end.
    view->RecreateOutputView();
    EXPECT_FALSE(Pelix::ReportToPlainText(view->Report()).contains(QStringLiteral("Toe depths")));
}

TEST(TolvanResultsView, ReportInItsFrame)
{
    Checked c(Staged());
    auto* view = new TolvanResultsView(c.doc);
    CTolvanResFrame frame(c.doc, view);
    view->SetFrame(&frame);
    view->CreateOutputView();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Stability Check Results"));
    const QString text = Pelix::ReportToPlainText(view->Report());
    EXPECT_TRUE(text.contains(QStringLiteral("Toe depths from stability analysis")));
    EXPECT_TRUE(text.contains(QStringLiteral("Stage 4: Dig 4")));
    frame.resize(1000, 700);
    frame.show();
    QTest::qWait(20);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    QTest::qWait(20);
    SaveScreenshot(frame, "stability_report");
    // Stage navigation leaves the report alone; other hints rebuild it.
    c.doc.UpdateAllViews(nullptr, UpdateHint::StageNext);
    EXPECT_FALSE(view->IsRecreatePending());
    c.doc.UpdateAllViews(nullptr, UpdateHint::ResultSetShown);
    EXPECT_TRUE(view->IsRecreatePending());
}

// The report on paper: every page headed by the job titles, as the Output report's.
TEST(TolvanResultsView, PrintedPagesCarryTheJobTitles)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    Checked c(Staged());
    Pelix::Data::CTitles titles = c.doc.ModelData().Titles();
    titles.m_sJobTitle = QStringLiteral("Quay wall, berth 4");
    titles.m_sJobNumber = QStringLiteral("J4711");
    titles.m_sInitials = QStringLiteral("ABC");
    c.doc.ModelData().SetTitle(titles);
    auto* view = new TolvanResultsView(c.doc);
    CTolvanResFrame frame(c.doc, view);
    view->SetFrame(&frame);
    view->CreateOutputView();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stability-report.pdf"));
    ASSERT_TRUE(view->Export(pdf, true));
    const QString text = PdfText(pdf);
    const int pages = static_cast<int>(text.count(QChar('\f')));
    ASSERT_GT(pages, 0);
    EXPECT_EQ(static_cast<int>(text.count(QStringLiteral("Quay wall, berth 4"))), pages) << text.left(300).toStdString();
    EXPECT_EQ(static_cast<int>(text.count(QStringLiteral("J4711"))), pages);
}

TEST(TolvanGraphicsView, StepsThroughTheSucceededStages)
{
    Checked c(Staged());
    ASSERT_EQ(c.Code(1), 0);
    ASSERT_NE(c.Code(2), 0);
    ASSERT_EQ(c.Code(3), 0);
    ASSERT_EQ(c.Code(4), 0);
    auto* view = new TolvanGraphicsView(c.doc);
    CTolvanResFrame frame(c.doc, view);
    view->SetFrame(&frame);
    view->OnInitialUpdate();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Stability Graphical Output"));
    EXPECT_EQ(view->Plot().Stage(), 4);   // the last succeeded stage
    frame.resize(1000, 760);
    frame.show();
    QTest::qWait(20);
    SaveScreenshot(frame, "stability_graphics_view");
    // The title stays the view's own after drawing a stage.
    EXPECT_EQ(view->GetTitle(), QStringLiteral("Stability Graphical Output"));
    EXPECT_EQ(view->Plot().m_strTitle, QStringLiteral("STAGE 4 : Dig 4 - Factor set Unfactored"));

    view->OnPreviousStage();   // over the failed stage 2
    EXPECT_EQ(c.doc.m_nCurrentStage, 3);
    view->OnPreviousStage();
    EXPECT_EQ(c.doc.m_nCurrentStage, 1);
    EXPECT_EQ(view->Plot().Stage(), 1);
    EXPECT_FALSE(view->Plot().CanStagePrevious());
    view->OnPreviousStage();   // never to stage 0
    EXPECT_EQ(c.doc.m_nCurrentStage, 1);
    EXPECT_EQ(c.ui.m_messages.last(), QStringLiteral("No previous stages have stability check results"));
    view->OnNextStage();
    EXPECT_EQ(c.doc.m_nCurrentStage, 3);
    EXPECT_EQ(c.ui.m_statusStages, (QList<int>{4, 3, 1, 3}));

    // A result set past the sets draws the soil only.
    c.doc.m_nCurrentResultSet = 9;
    c.doc.UpdateAllViews(nullptr, UpdateHint::ResultSetShown);
    EXPECT_EQ(view->Plot().StagesWithResults(), 0);
    view->grab();
}

// The stage the view moves the document to is the one the explorer names
// and the stage editors show: each move is broadcast as a stage selection.
TEST(TolvanGraphicsView, ExplorerAndEditorsFollowTheShownStage)
{
    Checked c(Staged());
    ASSERT_EQ(c.doc.m_nCurrentStage, 0);
    auto* view = new TolvanGraphicsView(c.doc);
    CTolvanResFrame frame(c.doc, view);
    view->SetFrame(&frame);
    view->OnInitialUpdate();
    ASSERT_EQ(c.doc.m_nCurrentStage, 4);
    EXPECT_EQ(c.hints.count(UpdateHint::StageSelected), 1);
    EXPECT_EQ(c.ui.m_explorerHints.count(UpdateHint::StageSelected), 1);

    view->OnPreviousStage();
    ASSERT_EQ(c.doc.m_nCurrentStage, 3);
    EXPECT_EQ(c.hints.count(UpdateHint::StageSelected), 2);
    EXPECT_EQ(c.ui.m_explorerHints.count(UpdateHint::StageSelected), 2);

    view->OnNextStage();
    view->OnNextStage();   // no later stage: nothing moves, nothing is sent
    ASSERT_EQ(c.doc.m_nCurrentStage, 4);
    EXPECT_EQ(c.hints.count(UpdateHint::StageSelected), 3);
    EXPECT_EQ(c.ui.m_explorerHints.count(UpdateHint::StageSelected), 3);
}

// A print selection of stages 1 to 4 prints each of them, one page each,
// into one PDF on the page Print Setup chose; the failed one says why.
TEST(TolvanGraphicsView, PrintsOnePagePerListedStage)
{
    Checked c(Staged());
    c.doc.SetAutomationMode(true);
    c.doc.ModelData().m_setResults[0].m_vPlotList = {1, 2, 3, 4};
    c.doc.m_bSelGeometry = c.doc.m_bSelSoilProperties = c.doc.m_bSelSurcharges = 1;
    TolvanGraphicsView view(c.doc);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stability.pdf"));
    view.SelectionPrinter().setOutputFormat(QPrinter::PdfFormat);
    view.SelectionPrinter().setOutputFileName(pdf);
    Pelix::PageSetup::SetPage(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Millimeter));
    c.doc.m_bPrintSelectionPending = 1;
    c.doc.UpdateAllViews(nullptr, UpdateHint::PrintTemplates);
    Pelix::PageSetup::Reset();
    EXPECT_EQ(c.doc.m_bPrintSelectionPending, 0);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // A5 upright: 148 x 210 mm, 419.53 x 595.28 points.
    for (const QSizeF& page : PdfLines(pdf).m_pages) {
        EXPECT_NEAR(page.width(), 419.53, 1.0);
        EXPECT_NEAR(page.height(), 595.28, 1.0);
    }

    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), pdf,
                                               dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(render.waitForFinished(30000));
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    // Stage 2 failed: its page says so.
    ASSERT_EQ(pages.size(), 4) << pages.join(' ').toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                            QStringLiteral("2"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Stability check failed")));
    QDir().mkpath(QStringLiteral("screenshots"));
    QFile::remove(QStringLiteral("screenshots/stability_print_page2.png"));
    QFile::copy(dir.filePath(pages[1]), QStringLiteral("screenshots/stability_print_page2.png"));

    // An empty plot list prints nothing and stays pending.
    c.doc.ModelData().m_setResults[0].m_vPlotList.clear();
    c.doc.m_bPrintSelectionPending = 1;
    view.PrintStabilityStages();
    EXPECT_EQ(c.doc.m_bPrintSelectionPending, 1);
}

// The plot commands every plot view carries: auto scale returns to the
// window's fit after a set scale, the text grows and shrinks, the colours.
TEST(TolvanGraphicsView, CarriesThePlotCommandsOfEveryPlotView)
{
    Checked c(Staged());
    TolvanGraphicsView view(c.doc);
    for (int id : {ID_SHOW_GRID, 49701, ID_SET_SCALE, ID_UNZOOM, ID_SAVE_VIEW, ID_EDIT_COPY, ID_FILE_PRINT,
                   ID_FILE_PRINT_PREVIEW, ID_EXPAND_TEXT, ID_SHRINK_TEXT, ID_QUICK_FONT, ID_CUSTOM_FONT, ID_COLOURS})
        EXPECT_NE(view.Commands().Find(id), nullptr) << id;
    ASSERT_TRUE(view.Plot().SetDrawingScale(500.0));
    view.Commands().Find(49701)->m_handler(49701);
    EXPECT_EQ(view.Plot().m_nScaleMode, 0);
    const int size = view.Plot().m_nFontSize;
    view.Commands().Find(ID_EXPAND_TEXT)->m_handler(ID_EXPAND_TEXT);
    EXPECT_EQ(view.Plot().m_nFontSize, size + 10);
    view.Commands().Find(ID_SHRINK_TEXT)->m_handler(ID_SHRINK_TEXT);
    EXPECT_EQ(view.Plot().m_nFontSize, size);
}

// A saved file keeps each set's own interval and code; a file that kept one
// interval per stage (before sets had their own) gives it to every set.
TEST(TolvanSetResults, SavedAndOlderFiles)
{
    TwoFactorSets m;
    Checked checked(m);
    KervData& model = checked.doc.ModelData();
    ASSERT_EQ(model.m_setResults.size(), 2u);
    ASSERT_NE(model.m_setResults[0].m_vStabResults[2].m_dFinalInterval,
              model.m_setResults[1].m_vStabResults[2].m_dFinalInterval);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sets.kvd"));
    ASSERT_TRUE(checked.doc.OnSaveDocument(path));
    SilentDocUIServices ui;
    CKervDoc reopened(&ui);
    ASSERT_TRUE(reopened.OnOpenDocument(path)) << qPrintable(ui.m_messages.join('\n'));
    for (int set = 0; set < 2; ++set) {
        const TolvanSetResults saved(model, set), read(reopened.ModelData(), set);
        for (int stage = 1; stage < 3; ++stage) { // the checked stages
            EXPECT_EQ(read.Succeeded(stage), saved.Succeeded(stage)) << set << stage;
            EXPECT_DOUBLE_EQ(read.FinalInterval(stage), saved.FinalInterval(stage)) << set << stage;
        }
    }

    // An older file: no interval of its own in the sets, the stage's for all.
    for (auto& set : model.m_setResults)
        for (auto& result : set.m_vStabResults)
            result.m_dFinalInterval = 0.0;
    model.m_stages[2].m_StabilityParams.m_dFinalInterval = 0.75;
    for (int set = 0; set < 2; ++set)
        EXPECT_DOUBLE_EQ(TolvanSetResults(model, set).FinalInterval(2), 0.75) << set;
}
