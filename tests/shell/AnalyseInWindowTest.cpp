// "Analyse" in the program window: the command runs the bundled example
// through the "Solution Progress" view.
#include "ModalScript.h"

#include "app/KervDoc.h"
#include "input/core/StageOperations.h"
#include "common/ExampleCopy.h"
#include "common/Patience.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/KervApp.h"
#include "shell/KvdcalView.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(AnalyseInWindow, RunsTheExampleWithProgressAndMessages)
{
    ExampleCopy example; // the analysis and the timed backup write beside the model's file
    CKervApp app;
    CKervApp::CommandLine line;
    line.m_sFileName = example.path;
    ASSERT_TRUE(app.InitInstance(line));
    // The program's start sets the prompter for its mode: questions are answered silently from here.
    Pelix::Prompter::SetQuiet(true);
    CMainFrame& frame = *app.MainFrame();
    CKervDoc& doc = *app.Documents().front();
    Pelix::CommandRegistry& commands = frame.Commands();
    EXPECT_TRUE(commands.Query(ID_ANALYSIS_ANALYSE).m_bEnabled);
    EXPECT_FALSE(commands.Query(ID_DELETE_RESULTS).m_bEnabled);

    ASSERT_TRUE(commands.Execute(ID_ANALYSIS_ANALYSE));
    auto* view = qobject_cast<KvdcalView*>(frame.Views().GetView(doc, KvdcalView::Title()));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->StatusText() == "Analysis complete"; }, kPatientWaitMs));
    EXPECT_EQ(view->CheckStatus(), 0);
    EXPECT_EQ(doc.ModelData().m_setResults.size(), 2u);
    EXPECT_TRUE(view->LogText().contains("Stage 3"));
    EXPECT_TRUE(commands.Query(ID_DELETE_RESULTS).m_bEnabled);
    // The progress view stays open (the "Output" report opens after it where the reports are built).
    EXPECT_TRUE(frame.Views().IsViewOpen(doc, KvdcalView::Title()));
    frame.resize(1100, 600);
    QTest::qWait(50);
    SaveScreenshot(frame, "shell_analyse_in_window");

    // Print selection: the dialog's defaults ("All", tabular) choose every stage.
    doc.ModelData().m_setResults[0].m_vPlotList.clear();
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    ASSERT_TRUE(commands.Execute(ID_FILE_FILTER_OUTPUT));
    EXPECT_EQ(doc.m_bPrintSelectionPending, 1);
    EXPECT_EQ(doc.ModelData().m_setResults[0].m_vPlotList, (std::vector<int>{0, 1, 2, 3}));

    {
        PromptLog prompts;
        ASSERT_TRUE(commands.Execute(ID_DELETE_RESULTS));
        EXPECT_TRUE(prompts.Messages().contains("Delete all the results of this model?"));
    }
    EXPECT_TRUE(doc.ModelData().m_setResults.empty());
    EXPECT_FALSE(frame.Views().IsViewOpen(doc, KvdcalView::Title()));

    // Alt+B belongs to the batch test's key in every build.
    bool batchKey = false;
    for (const QShortcut* key : frame.findChildren<QShortcut*>())
        batchKey = batchKey || key->key() == QKeySequence(Qt::ALT | Qt::Key_B);
    EXPECT_TRUE(batchKey);

    doc.SetModifiedFlag(false);
    frame.close();
    app.ExitInstance();
    Pelix::Prompter::SetQuiet(false);
}

// The window's own stage deletion leaves a wall load installed in the deleted
// stage never installed, with its removal stage: the model saved so opens and
// "Analyse" analyses it, the log warning of the load.
TEST(AnalyseInWindow, AnItemLeftNeverInstalledByAStageDeletionIsAnalysedWithAWarning)
{
    ExampleCopy example;
    CKervApp app;
    CKervApp::CommandLine line;
    line.m_sFileName = example.path;
    ASSERT_TRUE(app.InitInstance(line));
    Pelix::Prompter::SetQuiet(true); // the deletion's question is answered Ok
    CMainFrame& frame = *app.MainFrame();
    CKervDoc* doc = app.Documents().front().get();
    KervData& model = doc->ModelData();
    const int stages = static_cast<int>(model.m_stages.size());
    ASSERT_GE(stages, 4);
    StageOperations operations(*doc);
    const int copy = operations.InsertStageCopy(model, stages - 2, QStringLiteral("To delete"));
    Pelix::Data::VekKervWallLoad load;
    load.m_nStageIn = copy;
    load.m_nStageOut = copy + 1;
    load.m_nLoadDistribution = Pelix::Data::VekKervWallLoad::UniformPressure;
    load.m_dTopLevel = 0.0;
    load.m_dBaseLevel = -1.0;
    load.m_dTopPressure = 1000.0;
    model.m_wallLoads.push_back(load);
    ASSERT_TRUE(operations.DeleteStage(copy));
    ASSERT_EQ(model.m_wallLoads.back().m_nStageIn, -1);
    ASSERT_EQ(model.m_wallLoads.back().m_nStageOut, copy);
    ASSERT_TRUE(doc->OnSaveDocument(example.path));
    doc->SetModifiedFlag(false);
    frame.close();
    app.ExitInstance();

    CKervApp reopened;
    ASSERT_TRUE(reopened.InitInstance(line));
    Pelix::Prompter::SetQuiet(true);
    CMainFrame& window = *reopened.MainFrame();
    CKervDoc& opened = *reopened.Documents().front();
    EXPECT_EQ(opened.ModelData().m_wallLoads.back().m_nStageIn, -1);
    ASSERT_TRUE(window.Commands().Execute(ID_ANALYSIS_ANALYSE));
    auto* view = qobject_cast<KvdcalView*>(window.Views().GetView(opened, KvdcalView::Title()));
    ASSERT_NE(view, nullptr);
    // The check's warning waits for "Proceed".
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->CheckResultText().isEmpty() && view->ProceedEnabled(); },
                                kPatientWaitMs));
    EXPECT_EQ(view->CheckStatus(), CheckDataWarnings);
    QPushButton* proceed = nullptr;
    for (QPushButton* button : view->findChildren<QPushButton*>())
        proceed = button->text() == "Proceed" ? button : proceed;
    ASSERT_NE(proceed, nullptr);
    proceed->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->StatusText() == "Analysis complete"; }, kPatientWaitMs));
    EXPECT_TRUE(view->LogText().contains(QStringLiteral("WARNING : Wall load %1 has no installation stage")
                                             .arg(opened.ModelData().m_wallLoads.size())))
        << qPrintable(view->LogText());
    EXPECT_EQ(opened.ModelData().m_setResults.size(), 2u);
    opened.SetModifiedFlag(false);
    window.close();
    reopened.ExitInstance();
    Pelix::Prompter::SetQuiet(false);
}

// An integral-bridge model whose analysis in the window fails before its
// integral-bridge stage, saved with Save As as either type, is the model the
// user left: opened again it has its own stages and analyses to the same failure.
TEST(AnalyseInWindow, AModelSavedAfterAFailedIntegralBridgeAnalysisFailsAgainAlike)
{
    for (const char* filter : {"Kerv Data File (*.kvd)", "Json Data File (*.json)"}) {
        SCOPED_TRACE(filter);
        QuietShellFixture f(false);
        const QString model = f.dir.filePath(QStringLiteral("abutment.json"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/integral-bridge/ib_springs_stiff.json"),
                                model));
        ASSERT_NE(f.app.OpenDocumentFile(model), nullptr);
        CKervDoc& doc = f.Doc();
        const std::size_t stages = doc.ModelData().m_stages.size();
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
        auto* view = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(doc, KvdcalView::Title()));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->StatusText().startsWith("Analysis failed"); }, kPatientWaitMs))
            << qPrintable(view->StatusText());
        EXPECT_EQ(view->StatusText(), "Analysis failed: factor set SLS, stage 1");
        EXPECT_EQ(doc.ModelData().m_stages.size(), stages) << "nothing replaced the integral-bridge stage";

        Pelix::Prompter::SetQuiet(false); // the save dialog is shown
        RunScripted(f, ID_FILE_SAVE_AS, {TypeName(f.dir.path(), "saved", QLatin1String(filter))});
        SilentDocUIServices ui;
        CKervDoc saved(&ui);
        saved.SetAutomationMode(true);
        ASSERT_TRUE(saved.OnOpenDocument(doc.GetPathName())) << qPrintable(doc.GetPathName());
        EXPECT_EQ(saved.ModelData().m_stages.size(), stages);
        QString report;
        EXPECT_NE(saved.AnalyseChecked(nullptr, report), CheckDataErrors) << qPrintable(report);
        const auto& results = saved.ModelData().m_setResults.at(0).m_vResults;
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[1].GetError(), doc.ModelData().m_setResults.at(0).m_vResults.at(1).GetError());
        EXPECT_NE(results[1].GetError(), 0);
        doc.SetModifiedFlag(false);
    }
}
