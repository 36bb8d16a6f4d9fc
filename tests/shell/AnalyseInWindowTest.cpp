// "Analyse" in the program window: the command runs the bundled example
// through the "Solution Progress" view.
#include "app/KervDoc.h"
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
