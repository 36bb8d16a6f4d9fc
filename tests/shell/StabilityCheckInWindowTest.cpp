// "Stability Check" from the command registry on the bundled example, as a
// cantilever (its struts taken out) and as the propped wall it is: the
// report and the graphics open and the toe level reaches node generation.
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/PlotRecorder.h"
#include "platform/gui/core/CommandIds.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "input/Gateway.h"
#include "platform/gui/Ribbon.h"
#include "graphics/GraphicsFrame.h"
#include "graphics/GraphicsView.h"
#include "reports/PageSetup.h"
#include "platform/gui/TreeControlEx.h"
#include "stability/gui/CTolvanResFrame.h"
#include "stability/gui/TolvanGraphicsView.h"
#include "stability/gui/TolvanResultsView.h"
#include "stability/TolvanResultCode.h"
#include "stability/TolvanSetResults.h"
#include "app/KervDocUIServices.h"
#include "shell/KvdcalView.h"
#include "ShellFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPrinter>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

TEST(StabilityCheckInWindow, CantileverAndProppedExamples)
{
    struct Case
    {
        const char* name;
        std::function<void(KervData&)> build;
    };
    const Case cases[] = {
        {"cantilever", [](KervData& model) { model.m_struts.clear(); }},
        {"propped", [](KervData&) {}},
    };
    for (const Case& c : cases) {
        ShellFixture f;
        // The dialog and any message are answered with OK.
        QStringList dialogs;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogs << dialog->windowTitle();
                dialog->accept();
            }
        });
        answer.start(20);
        CMainFrame& frame = f.Frame();
        CKervDoc& doc = f.Doc();
        KervData& model = doc.ModelData();
        c.build(model);
        model.m_nodeGenParams.m_nNodeGeneration = 1;
        model.m_nodeGenParams.m_bOverrideToeLevel = 0;
        model.m_nodeGenParams.m_nStabilityToeFlag = 0;
        Pelix::CommandRegistry& commands = frame.Commands();
        commands.UpdateAll();
        ASSERT_TRUE(commands.Query(ID_ANALYSIS_STABILITYCHECK).m_bEnabled) << c.name;
        ASSERT_TRUE(commands.Execute(ID_ANALYSIS_STABILITYCHECK)) << c.name;
        EXPECT_TRUE(dialogs.contains(QStringLiteral("Stability check"))) << c.name;

        ASSERT_FALSE(model.m_setResults.empty()) << c.name;
        int succeeded = 0;
        for (const auto& stage : model.m_stages)
            succeeded += stage.m_StabilityParams.m_nResultCode == 0 ? 1 : 0;
        EXPECT_GT(succeeded, 0) << c.name;
        // The toe level for node generation is the lowest found.
        EXPECT_EQ(model.m_nodeGenParams.m_nStabilityToeFlag, 1) << c.name;
        EXPECT_DOUBLE_EQ(model.m_nodeGenParams.m_dCalculatedToeLevel, model.m_dLowestStabilityToeLevel) << c.name;
        EXPECT_LT(model.m_dLowestStabilityToeLevel, 0.0) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;

        auto* report = qobject_cast<CTolvanResFrame*>(frame.Views().GetView(doc, QStringLiteral("Stability Check Results")));
        ASSERT_NE(report, nullptr) << c.name;
        EXPECT_NE(qobject_cast<TolvanResultsView*>(report->View()), nullptr) << c.name;
        frame.Views().OpenView(doc, QStringLiteral("Stability Graphical Output"));
        auto* graphics = qobject_cast<CTolvanResFrame*>(frame.Views().GetView(doc, IDS_STABILITY_GRAPHICAL_OUTPUT));
        ASSERT_NE(graphics, nullptr) << c.name;
        auto* plot = qobject_cast<TolvanGraphicsView*>(graphics->View());
        ASSERT_NE(plot, nullptr) << c.name;
        EXPECT_EQ(model.m_stages[plot->Plot().Stage()].m_StabilityParams.m_nResultCode, 0) << c.name;
        frame.resize(1200, 800);
        QTest::qWait(50);
        SaveScreenshot(frame, QStringLiteral("shell_stability_%1").arg(QLatin1String(c.name)));

        // Deleting the results (the question answered yes) closes both views.
        {
            PromptLog prompts;
            ASSERT_TRUE(commands.Execute(ID_DELETE_RESULTS)) << c.name;
        }
        EXPECT_FALSE(frame.Views().IsViewOpen(doc, QStringLiteral("Stability Check Results"))) << c.name;
        EXPECT_FALSE(frame.Views().IsViewOpen(doc, QStringLiteral("Stability Graphical Output"))) << c.name;
        doc.SetModifiedFlag(false);
    }
}

// The bundled propped example opened as it ships, Stability Check, OK with
// the presets: stage 1 (the prop put in, nothing dug) is skipped and the
// dialog closes at the first OK without a message, in metres and in feet.
// The presets never offer what the check refuses: ProppedWallLevelsMeet.json,
// whose stage 2 puts a prop in 1.8 m below its dig, set up for the stability
// check only, is accepted at the first OK too, its stage 2 checked by fixed
// earth.
TEST(StabilityCheckInWindow, ProppedExampleIsCheckedWithItsPresets)
{
    const struct { const char* file; bool checkOnly; } models[] = {
        {"examples/models/ProppedWall.json", false}, {"tests/app/models/ProppedWallLevelsMeet.json", true}};
    for (const auto& model : models)
    for (const auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        const bool us = system == Pelix::Data::CUnit::System::USCustomary;
        SCOPED_TRACE(us ? "feet" : "metres");
        SCOPED_TRACE(model.file);
        ShellFixture f(false);
        const QString name = QFileInfo(QLatin1String(model.file)).fileName();
        const QString path = f.dir.filePath(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/") + QLatin1String(model.file), path));
        CKervDoc* doc = nullptr;
        {
            PromptLog quiet;
            doc = f.app.OpenDocumentFile(path);
        }
        ASSERT_NE(doc, nullptr);
        doc->ModelData().Units().SetSystem(system);
        doc->ModelData().m_nodeGenParams.m_bStabilityCheckOnly = model.checkOnly ? 1 : 0;
        // Every message is read and answered OK; the dialog gets OK once, and
        // is cancelled should it still be open at the next look.
        QStringList messages;
        int oks = 0;
        bool keptOpen = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                messages << box->text();
                QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
            } else if (dialog->windowTitle() != QStringLiteral("Stability check")) {
                return;
            } else if (oks == 0) {
                dialog->show();
                QTest::qWait(50);
                if (!model.checkOnly)
                    SaveScreenshot(*dialog, QStringLiteral("shell_stability_dialog_propped_json%1").arg(us ? "_us" : ""));
                ++oks;
                // Queued: a message the OK shows is answered by this timer's next look.
                QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            } else {
                keptOpen = true;
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
            }
        });
        answer.start(20);
        CMainFrame& frame = f.Frame();
        ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_STABILITYCHECK));
        answer.stop();
        EXPECT_EQ(oks, 1);
        EXPECT_FALSE(keptOpen);
        EXPECT_FALSE(messages.join('\n').contains(QStringLiteral("the dig level"))) << messages.join('\n').toStdString();
        const auto& stages = doc->ModelData().m_stages;
        if (model.checkOnly) {
            ASSERT_EQ(stages.size(), 4u);
            EXPECT_TRUE(stages[2].m_StabilityParams.IsFixedEarth());
            EXPECT_NE(stages[2].m_StabilityParams.m_nResultCode, static_cast<int>(TolvanResultCode::FreeStrutBelowDig));
            EXPECT_TRUE(frame.Views().IsViewOpen(*doc, QStringLiteral("Stability Check Results")));
            doc->SetModifiedFlag(false);
            continue;
        }
        ASSERT_EQ(stages.size(), 3u);
        EXPECT_EQ(stages[1].m_StabilityParams.m_nResultCode, static_cast<int>(TolvanResultCode::SkippedNoDigOrFill));
        EXPECT_EQ(stages[2].m_StabilityParams.m_nResultCode, static_cast<int>(TolvanResultCode::Success));
        EXPECT_TRUE(frame.Views().IsViewOpen(*doc, QStringLiteral("Stability Check Results")));
        frame.resize(1200, 800);
        QTest::qWait(50);
        SaveScreenshot(frame, QStringLiteral("shell_stability_propped_json%1").arg(us ? "_us" : ""));
    }
}

namespace {

// A timer that accepts every modal dialog as it opens, for as long as it lives.
std::unique_ptr<QTimer> AcceptEveryDialog()
{
    auto answer = std::make_unique<QTimer>();
    QObject::connect(answer.get(), &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer->start(20);
    return answer;
}

// The graphics frame of the document open under the title, if any.
CTolvanResFrame* StabilityGraphics(CMainFrame& frame, CKervDoc& doc)
{
    return qobject_cast<CTolvanResFrame*>(frame.Views().GetView(doc, IDS_STABILITY_GRAPHICAL_OUTPUT));
}

// Brings a view of the main window forward as a click on its tab does.
void ClickTab(CMainFrame& frame, const QString& title)
{
    QTabBar* tabs = frame.findChild<QMdiArea*>()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).endsWith(QStringLiteral(" : ") + title)) {
            tabs->setCurrentIndex(i);
            QTest::qWait(20);
            return;
        }
    FAIL() << "no tab " << title.toStdString();
}

} // namespace

// After a full analysis and a stability check of the example, "View
// Data/Results" opens the results plot until the ribbon's (or the
// explorer's) switch chooses the stability graphics; each factor set's
// graphics then show that set.
TEST(StabilityCheckInWindow, StabilityGraphicsReachableAfterAFullAnalysis)
{
    ShellFixture f;
    const std::unique_ptr<QTimer> answer = AcceptEveryDialog();
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    Pelix::CommandRegistry& commands = frame.Commands();
    commands.UpdateAll();
    ASSERT_TRUE(commands.Execute(ID_ANALYSIS_ANALYSE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.ModelData().FullAnalysisDone(false); }, kPatientWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.m_bFullGraphicalOutput; }, kPatientWaitMs));
    commands.UpdateAll();
    ASSERT_TRUE(commands.Execute(ID_ANALYSIS_STABILITYCHECK));
    ASSERT_EQ(doc.ModelData().m_setResults.size(), 2u);

    // The full analysis's graphics first.
    commands.UpdateAll();
    ASSERT_TRUE(commands.Execute(ID_VIEW_DATAANDRESULTS));
    EXPECT_TRUE(frame.Views().IsViewOpen(doc, QStringLiteral("Graphical Output")));
    EXPECT_EQ(StabilityGraphics(frame, doc), nullptr);

    // The switch is on the ribbon, and in the explorer's menu of "Graphical output".
    const auto& inventory = frame.Ribbon().Inventory();
    for (int id : {ID_FULL_GRAPHICAL_OUTPUT, ID_STABILITY_GRAPHICAL_OUTPUT})
        EXPECT_TRUE(std::any_of(inventory.begin(), inventory.end(), [&](const auto& e) { return e.m_nID == id; }));
    frame.Explorer().Refresh(UpdateHint::StabilityResults);
    QTreeWidgetItem* output = nullptr;
    for (QTreeWidgetItem* item : frame.Explorer().Tree().findItems(QStringLiteral("Graphical output"),
                                                                    Qt::MatchExactly | Qt::MatchRecursive))
        output = item;
    ASSERT_NE(output, nullptr);
    std::unique_ptr<QMenu> menu(frame.Explorer().ContextMenuFor(output));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    menu->actions()[1]->trigger();
    EXPECT_FALSE(doc.m_bFullGraphicalOutput);

    commands.UpdateAll();
    ASSERT_TRUE(commands.Execute(ID_VIEW_DATAANDRESULTS));
    CTolvanResFrame* graphics = StabilityGraphics(frame, doc);
    ASSERT_NE(graphics, nullptr);
    auto* plot = qobject_cast<TolvanGraphicsView*>(graphics->View());
    ASSERT_NE(plot, nullptr);
    frame.resize(1400, 900);
    for (int set = 0; set < 2; ++set) {
        graphics->FactorSetCombo()->setCurrentIndex(set);
        graphics->OnFactorSetChanged(set);
        QTest::qWait(50);
        EXPECT_EQ(plot->Plot().ResultSet(), set);
        SaveScreenshot(frame, QStringLiteral("shell_stability_graphics_set%1").arg(set));
    }
    doc.SetModifiedFlag(false);
}

// The walk that found the stability graphics coming back: analyse, check,
// show the stability graphics, and all of that again. "Full graphical
// output" then brings the results plot forward at once, as the stability
// switch brings its own plot, and View Data/Results (the explorer's
// "Graphical output" runs the same command) keeps showing the results plot
// after the stability tab is closed with its x.
TEST(StabilityCheckInWindow, FullGraphicalOutputShowsTheResultsPlotAfterTheStabilityGraphics)
{
    ShellFixture f;
    const std::unique_ptr<QTimer> answer = AcceptEveryDialog();
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    Pelix::CommandRegistry& commands = frame.Commands();
    const auto run = [&](int id) {
        commands.UpdateAll();
        ASSERT_TRUE(commands.Query(id).m_bEnabled) << id;
        ASSERT_TRUE(commands.Execute(id)) << id;
        QTest::qWait(20);
    };
    const QString results = QStringLiteral("Graphical Output");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(f.Analyse());
        // The analysis has run (while it waits, the check's plot is not offered).
        ASSERT_TRUE(QTest::qWaitFor([&] { return doc.ModelData().FullAnalysisDone(false) && doc.m_bFullGraphicalOutput; },
                                    kPatientWaitMs));
        run(ID_ANALYSIS_STABILITYCHECK);
        run(ID_STABILITY_GRAPHICAL_OUTPUT);
        ASSERT_NE(StabilityGraphics(frame, doc), nullptr);
        EXPECT_EQ(frame.Views().ActiveView(), StabilityGraphics(frame, doc));
    }

    run(ID_FULL_GRAPHICAL_OUTPUT);
    EXPECT_TRUE(doc.m_bFullGraphicalOutput);
    QWidget* plot = frame.Views().GetView(doc, results);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(frame.Views().ActiveView(), plot);

    // The stability tab closed by its x; the results plot stays the graphical output.
    StabilityGraphics(frame, doc)->parentWidget()->close();
    frame.Views().CloseView(doc, results);
    QTest::qWait(20);
    ASSERT_EQ(StabilityGraphics(frame, doc), nullptr);
    run(ID_VIEW_DATAANDRESULTS);
    EXPECT_EQ(StabilityGraphics(frame, doc), nullptr);
    ASSERT_NE(frame.Views().GetView(doc, results), nullptr);
    EXPECT_EQ(frame.Views().ActiveView(), frame.Views().GetView(doc, results));
    doc.SetModifiedFlag(false);
}

// Print Selection > Graphical with the results plot and the stability
// graphics both open prints from the graphical output that Home > Report
// chose, and from it alone: the stability graphics (the dialog greying
// Displacement and Envelope and saying why), then, after Full graphical
// output, the results plot with its displacements; and from the plot
// brought forward by its tab.
TEST(StabilityCheckInWindow, PrintSelectionPrintsTheChosenGraphicalOutput)
{
    ShellFixture f;
    struct Seen
    {
        bool displacementEnabled = false;
        QString note;
    } seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* selection = qobject_cast<PageSetup*>(modal)) {
            selection->GraphicalButton()->click();
            seen.displacementEnabled = selection->findChildren<QCheckBox*>().first()->isEnabled();
            seen.note = selection->Note()->isVisible() ? selection->Note()->text() : QString();
            QApplication::processEvents();   // the layout takes in the note
            if (!seen.note.isEmpty())
                SaveScreenshot(*selection, QStringLiteral("shell_print_selection_stability_graphics"));
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
    });
    answer.start(20);
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    Pelix::CommandRegistry& commands = frame.Commands();
    const auto run = [&](int id) {
        commands.UpdateAll();
        ASSERT_TRUE(commands.Execute(id)) << id;
        QTest::qWait(20);
    };
    ASSERT_TRUE(f.Analyse());
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.m_bFullGraphicalOutput; }, kPatientWaitMs));
    run(ID_ANALYSIS_STABILITYCHECK);
    run(ID_VIEW_DATAANDRESULTS);
    auto* results = qobject_cast<GraphicsFrame*>(frame.Views().GetView(doc, QStringLiteral("Graphical Output")));
    ASSERT_NE(results, nullptr);
    run(ID_STABILITY_GRAPHICAL_OUTPUT);
    ASSERT_NE(StabilityGraphics(frame, doc), nullptr);
    auto* stability = qobject_cast<TolvanGraphicsView*>(StabilityGraphics(frame, doc)->View());
    ASSERT_NE(stability, nullptr);

    QTemporaryDir dir;
    const auto printTo = [&](QPrinter& printer, const char* name) {
        const QString pdf = dir.filePath(QString::fromLatin1(name));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return pdf;
    };
    const QString resultsPdf = printTo(results->View().SelectionPrinter(), "results.pdf");
    const QString stabilityPdf = printTo(stability->SelectionPrinter(), "stability.pdf");
    run(ID_PRINT_SELECTION);
    EXPECT_EQ(doc.m_bPrintSelectionPending, 0);
    EXPECT_TRUE(QFileInfo::exists(stabilityPdf));
    EXPECT_FALSE(QFileInfo::exists(resultsPdf));
    EXPECT_FALSE(seen.displacementEnabled);
    EXPECT_TRUE(seen.note.contains(QStringLiteral("no displacement"))) << seen.note.toStdString();
    EXPECT_TRUE(seen.note.contains(QStringLiteral("Full graphical output"))) << seen.note.toStdString();

    QFile::remove(stabilityPdf);
    run(ID_FULL_GRAPHICAL_OUTPUT);
    printTo(results->View().SelectionPrinter(), "results.pdf");
    run(ID_PRINT_SELECTION);
    EXPECT_EQ(doc.m_bPrintSelectionPending, 0);
    EXPECT_TRUE(QFileInfo::exists(resultsPdf));
    EXPECT_FALSE(QFileInfo::exists(stabilityPdf));
    EXPECT_TRUE(seen.displacementEnabled);
    EXPECT_TRUE(seen.note.isEmpty()) << seen.note.toStdString();
    EXPECT_EQ(doc.m_bSelNotes, 1);   // the displacement printed

    // The plot brought forward by its tab is the one printed, the other
    // staying open behind it.
    for (const auto& [title, printed, other] :
         {std::tuple("Stability Graphical Output", stabilityPdf, resultsPdf),
          std::tuple("Graphical Output", resultsPdf, stabilityPdf)}) {
        QFile::remove(resultsPdf);
        QFile::remove(stabilityPdf);
        ClickTab(frame, QString::fromLatin1(title));
        printTo(results->View().SelectionPrinter(), "results.pdf");
        printTo(stability->SelectionPrinter(), "stability.pdf");
        run(ID_PRINT_SELECTION);
        EXPECT_EQ(doc.m_bPrintSelectionPending, 0) << title;
        EXPECT_TRUE(QFileInfo::exists(printed)) << title;
        EXPECT_FALSE(QFileInfo::exists(other)) << title;
    }
    doc.SetModifiedFlag(false);
}

// UndrainedStressPathFails.json checked as it ships, metric and US: below
// its 2 m dig the undrained clay (cu 5 kPa, 19 kN/m3) pushes the wall
// towards the dig by 19 x 2 - 4 x 5 = 18 kPa at every depth, so no toe
// balances stage 2. The report and the plot say so and what to check; they
// do not advise another interval, which cannot help.
TEST(StabilityCheckInWindow, NoToeBalancesTheWallWhereNoIntervalHelps)
{
    for (const auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        const bool us = system == Pelix::Data::CUnit::System::USCustomary;
        SCOPED_TRACE(us ? "feet" : "metres");
        ShellFixture f(false);
        const QString path = f.dir.filePath(QStringLiteral("UndrainedStressPathFails.json"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/UndrainedStressPathFails.json"), path));
        CKervDoc* doc = nullptr;
        {
            PromptLog quiet;
            doc = f.app.OpenDocumentFile(path);
        }
        ASSERT_NE(doc, nullptr);
        doc->ModelData().Units().SetSystem(system);
        const auto answer = AcceptEveryDialog();
        CMainFrame& frame = f.Frame();
        ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_STABILITYCHECK));
        EXPECT_EQ(doc->ModelData().m_stages.at(2).m_StabilityParams.m_nResultCode,
                  static_cast<int>(TolvanResultCode::NoToeBalances));
        const QString reason = QStringLiteral(
            "No toe level balances the wall: below the dig the ground pushes the wall towards the dig more than it "
            "holds it back, down to the base of problem and deeper. Check the soil strengths, factors, water and loads");

        auto* report = qobject_cast<CTolvanResFrame*>(frame.Views().GetView(*doc, QStringLiteral("Stability Check Results")));
        ASSERT_NE(report, nullptr);
        auto* results = qobject_cast<TolvanResultsView*>(report->View());
        ASSERT_NE(results, nullptr);
        const QString text = results->toPlainText().simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("Stage 2 : ") + reason)) << qPrintable(text);
        EXPECT_FALSE(text.contains(QStringLiteral("output interval"))) << qPrintable(text);

        frame.Views().OpenView(*doc, QStringLiteral("Stability Graphical Output"));
        auto* graphics = StabilityGraphics(frame, *doc);
        ASSERT_NE(graphics, nullptr);
        auto* plot = qobject_cast<TolvanGraphicsView*>(graphics->View());
        ASSERT_NE(plot, nullptr);
        plot->Plot().SetStage(2);
        Pelix::PlotRecorder rec(plot->logicalDpiX());
        plot->Plot().Draw(rec, QRectF(plot->rect()), plot->logicalDpiX());
        const QString drawn = rec.Texts().join(' ');
        EXPECT_TRUE(drawn.contains(QStringLiteral("Stability check failed: ") + reason)) << qPrintable(drawn);
        plot->repaint();
        SaveScreenshot(*graphics, QStringLiteral("shell_stability_no_toe_balances%1").arg(us ? "_us" : ""));
        doc->SetModifiedFlag(false);
    }
}

namespace {

// "Analyse" from the ribbon, run to its end: at once after a clean data
// check, or, after warnings, first whatever waitingAtProceed does while the
// progress view waits, then "Proceed".
void AnalyseInWindow(CMainFrame& frame, CKervDoc& doc, const std::function<void()>& waitingAtProceed = {})
{
    ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_ANALYSE));
    auto* view = qobject_cast<KvdcalView*>(frame.Views().GetView(doc, KvdcalView::Title()));
    ASSERT_NE(view, nullptr);
    if (waitingAtProceed) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->CheckStatus() == CheckDataWarnings && view->ProceedEnabled(); },
                                    kPatientWaitMs));
        waitingAtProceed();
        QPushButton* proceed = nullptr;
        for (QPushButton* button : view->findChildren<QPushButton*>())
            proceed = button->text() == QStringLiteral("Proceed") ? button : proceed;
        ASSERT_NE(proceed, nullptr);
        proceed->click();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->StatusText() == QStringLiteral("Analysis complete"); }, kPatientWaitMs));
}

// What the check's results show in the window and hold in the model: its
// report, its plot and the command that offers the plot, its results and
// the toe it gave node generation.
void ExpectStabilityResultsShown(CMainFrame& frame, CKervDoc& doc, bool shown, bool viewsOpen)
{
    frame.Commands().UpdateAll();
    const KervData& model = doc.ModelData();
    EXPECT_EQ(frame.Commands().Query(ID_STABILITY_GRAPHICAL_OUTPUT).m_bEnabled, shown);
    EXPECT_EQ(model.TolvanAnalysisDone(false), shown);
    EXPECT_EQ(model.m_nodeGenParams.m_nStabilityToeFlag, shown ? 1 : 0);
    bool toeKept = false;
    for (const auto& stage : model.m_stages)
        toeKept = toeKept || stage.m_StabilityParams.m_dLowestToeLevel < -1.0;
    EXPECT_EQ(toeKept, shown);
    EXPECT_EQ(frame.Views().IsViewOpen(doc, QStringLiteral("Stability Check Results")), viewsOpen);
    EXPECT_EQ(StabilityGraphics(frame, doc) != nullptr, viewsOpen);
}

} // namespace

// An analysis deletes the stability check's results, and every view agrees:
// the check run on the analysed example, then "Analyse" with no change,
// closes the report and the plot, and the plot is no longer offered; the
// file saved then opens without them. A check run while the analysis waits
// at "Proceed" goes the same way once it proceeds. A file saved with the
// check's results opens with its plot offered, and the plot shows them.
TEST(StabilityCheckInWindow, AnAnalysisDeletesTheChecksResultsInEveryView)
{
    ShellFixture f;
    const std::unique_ptr<QTimer> answer = AcceptEveryDialog();
    CMainFrame& frame = f.Frame();
    frame.resize(1200, 800);
    CKervDoc& doc = f.Doc();
    const QString path = f.dir.filePath(QStringLiteral("checked-then-analysed.json"));
    const auto check = [&] {
        ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_STABILITYCHECK));
        frame.Commands().UpdateAll();
        ASSERT_TRUE(frame.Commands().Execute(ID_STABILITY_GRAPHICAL_OUTPUT));
        ExpectStabilityResultsShown(frame, doc, true, true);
    };

    AnalyseInWindow(frame, doc);
    check();
    SaveScreenshot(frame, QStringLiteral("shell_stability_before_analysis"));
    AnalyseInWindow(frame, doc);
    ExpectStabilityResultsShown(frame, doc, false, false);
    EXPECT_TRUE(doc.ModelData().FullAnalysisDone(false));
    SaveScreenshot(frame, QStringLiteral("shell_stability_after_analysis"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    {
        SilentDocUIServices ui;
        CKervDoc saved(&ui);
        saved.SetAutomationMode(true);
        ASSERT_TRUE(saved.OnOpenDocument(path));
        const KervData& model = saved.ModelData();
        EXPECT_FALSE(model.TolvanAnalysisDone(false)) << "the file keeps no result of the check";
        EXPECT_EQ(model.m_nodeGenParams.m_nStabilityToeFlag, 0);
        for (const auto& stage : model.m_stages)
            EXPECT_EQ(stage.m_StabilityParams.m_dLowestToeLevel, 0.0);
    }

    // A check while the analysis waits: a wall load never put in warns.
    Pelix::Data::VekKervWallLoad load;
    load.m_nStageIn = -1;
    load.m_nStageOut = 1;
    load.m_nLoadDistribution = Pelix::Data::VekKervWallLoad::UniformPressure;
    load.m_dTopLevel = 0.0;
    load.m_dBaseLevel = -1.0;
    load.m_dTopPressure = 1000.0;
    doc.ModelData().m_wallLoads.push_back(load);
    // While it waits, the check's results are still in the model, and a file
    // saved then keeps them; no command offers their plot, neither the old
    // check's nor that of a check run while it waits.
    check();
    const QString waiting = f.dir.filePath(QStringLiteral("saved-while-waiting.json"));
    const auto expectPlotNotOffered = [&] {
        frame.Commands().UpdateAll();
        EXPECT_FALSE(frame.Commands().Query(ID_FULL_GRAPHICAL_OUTPUT).m_bEnabled);
        EXPECT_FALSE(frame.Commands().Query(ID_STABILITY_GRAPHICAL_OUTPUT).m_bEnabled);
        EXPECT_FALSE(frame.Commands().Execute(ID_STABILITY_GRAPHICAL_OUTPUT));
        frame.Commands().Execute(ID_VIEW_DATAANDRESULTS);
        EXPECT_EQ(StabilityGraphics(frame, doc), nullptr);
        EXPECT_TRUE(doc.ModelData().TolvanAnalysisDone(false));
    };
    AnalyseInWindow(frame, doc, [&] {
        expectPlotNotOffered();
        ASSERT_TRUE(doc.OnSaveDocument(waiting));
        ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_STABILITYCHECK));
        EXPECT_TRUE(frame.Views().IsViewOpen(doc, QStringLiteral("Stability Check Results")));
        expectPlotNotOffered();
        SaveScreenshot(frame, QStringLiteral("shell_stability_checked_at_proceed"));
    });
    ExpectStabilityResultsShown(frame, doc, false, false);
    SaveScreenshot(frame, QStringLiteral("shell_stability_after_proceed"));
    {
        SilentDocUIServices ui;
        CKervDoc saved(&ui);
        saved.SetAutomationMode(true);
        ASSERT_TRUE(saved.OnOpenDocument(waiting));
        EXPECT_TRUE(saved.ModelData().TolvanAnalysisDone(false)) << "saved before Proceed, the file keeps the check";
    }

    // The progress view closed instead of "Proceed": the analysis never runs,
    // the check's results stay and their plot is offered again.
    check();
    ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_ANALYSE));
    auto* progress = qobject_cast<KvdcalView*>(frame.Views().GetView(doc, KvdcalView::Title()));
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->CheckStatus() == CheckDataWarnings && progress->ProceedEnabled(); },
                                kPatientWaitMs));
    expectPlotNotOffered();
    frame.Views().CloseView(doc, KvdcalView::Title());
    QTest::qWait(20);
    frame.Commands().UpdateAll();
    EXPECT_TRUE(frame.Commands().Query(ID_STABILITY_GRAPHICAL_OUTPUT).m_bEnabled);
    ASSERT_TRUE(frame.Commands().Execute(ID_STABILITY_GRAPHICAL_OUTPUT));
    EXPECT_NE(StabilityGraphics(frame, doc), nullptr);

    // Saved with the check's results, opened again: they are there to see.
    check();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    doc.SetModifiedFlag(false);
    const QString copy = f.dir.filePath(QStringLiteral("checked.json"));
    ASSERT_TRUE(QFile::copy(path, copy));
    CKervDoc* opened = nullptr;
    {
        PromptLog quiet;
        opened = f.app.OpenDocumentFile(copy);
    }
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened, &doc);
    ExpectStabilityResultsShown(frame, *opened, true, false);
    ASSERT_TRUE(frame.Commands().Execute(ID_STABILITY_GRAPHICAL_OUTPUT));
    auto* graphics = StabilityGraphics(frame, *opened);
    ASSERT_NE(graphics, nullptr);
    auto* plot = qobject_cast<TolvanGraphicsView*>(graphics->View());
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(TolvanSetResults(opened->ModelData(), 0).Succeeded(plot->Plot().Stage()));
    QTest::qWait(50);
    SaveScreenshot(frame, QStringLiteral("shell_stability_reopened"));
    opened->SetModifiedFlag(false);
}
