/*
 * Starts the application on an example model named in its command line, checks the resulting
 * document and window, then takes a screenshot and shuts down.
 */
#include "app/KervDoc.h"
#include "common/ExampleCopy.h"
#include "common/Screenshot.h"
#include "platform/gui/ViewRegistry.h"
#include "shell/KervApp.h"
#include "shell/MainFrame.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(MainWindow, OpensTheBundledExampleInAWindow)
{
    // Declared before the app, so it is destroyed after it.
    ExampleCopy example;
    CKervApp app;
    CKervApp::CommandLine line;
    line.m_sFileName = example.path;
    ASSERT_TRUE(app.InitInstance(line));
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    // Fatal on failure, since front() on an empty list is undefined.
    ASSERT_EQ(app.Documents().size(), 1u);
    CKervDoc& doc = *app.Documents().front();
    EXPECT_GE(doc.ModelData().m_stages.size(), 2u);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_GE(frame->width(), 800);
    EXPECT_GE(frame->height(), 500);
    EXPECT_EQ(frame->ActiveDoc(), &doc);
    EXPECT_FALSE(frame->Views().Views(doc).isEmpty());
    EXPECT_EQ(frame->StatusPaneText(48913), "Stage 0");
    // Runs the event loop for 50 ms so pending paint events are handled before the screenshot.
    QTest::qWait(50);
    EXPECT_FALSE(SaveScreenshot(*frame, "shell_main_window").isEmpty());
    frame->close();
    EXPECT_EQ(app.ExitInstance(), 0);
}
