// Generate Nodes in the program window on a model with a range of toe
// levels whose toe-level files are partly there already: the window asks
// before replacing them, and on No writes nothing.
#include "app/KervDoc.h"
#include "common/FileBytes.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/KervApp.h"
#include "shell/MainFrame.h"

#include "KervTestPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kReplaceQuestion = QStringLiteral("Replace them?");

// Answers the program's message box on screen as a user would: the given
// button to the replace question (after a picture of it), OK to the others.
void AnswerBox(QMessageBox::StandardButton replace, bool& asked)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    if (box->text().contains(kReplaceQuestion)) {
        asked = true;
        SaveScreenshot(*box, QStringLiteral("shell_toe_files_replace_question"));
        box->button(replace)->click();
        return;
    }
    box->button(QMessageBox::Ok)->click();
}

} // namespace

TEST(ToeRangeInWindow, AsksBeforeReplacingToeFilesThatAreThere)
{
    QTemporaryDir dir;
    QByteArray json = FileBytes(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    const QByteArray toe = R"("UserToeLevel": -6)";
    ASSERT_EQ(json.count(toe), 1);
    json.replace(toe, toe + R"(, "VaryingToeLevel": 1, "ToeRangeLevel": -8, "ToeIntervals": 2)");
    const QString model = dir.filePath(QStringLiteral("wall.json"));
    const QString there = dir.filePath(QStringLiteral("wall_Toe2.json"));
    WriteFileBytes(model, json);
    const QByteArray own = "the user's own file";
    WriteFileBytes(there, own);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    CKervApp app;
    CKervApp::CommandLine line;
    line.m_sFileName = model;
    ASSERT_TRUE(app.InitInstance(line));
    CMainFrame& frame = *app.MainFrame();
    Pelix::CommandRegistry& commands = frame.Commands();
    {
        // Quiet, the replace question takes its safe answer: No.
        Pelix::Prompter::SetQuiet(true);
        PromptLog prompts;
        commands.Execute(ID_GENERATE_NODES);
        EXPECT_TRUE(prompts.Messages().contains(QStringLiteral("These toe-level files are there already:\n%1\n\n%2")
                                                    .arg(QDir::toNativeSeparators(there), kReplaceQuestion)))
            << qPrintable(prompts.Messages().join('|'));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_EQ(FileBytes(there), own);

    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        Pelix::Prompter::SetQuiet(false);
        bool asked = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [answer, &asked] { AnswerBox(answer, asked); });
        user.start(50);
        commands.Execute(ID_GENERATE_NODES);
        user.stop();
        Pelix::Prompter::SetQuiet(true);
        EXPECT_TRUE(asked);
        if (answer == QMessageBox::No) {
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
            EXPECT_EQ(FileBytes(there), own);
            continue;
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  (QStringList{"wall.json", "wall_Toe1.json", "wall_Toe2.json", "wall_Toe3.json"}));
        CKervDoc copy;
        ASSERT_TRUE(copy.OnOpenDocument(there));
        EXPECT_EQ(copy.ModelData().m_nodeGenParams.m_dUserToeLevel, -7.0);
    }
    app.Documents().front()->SetModifiedFlag(false);
    frame.close();
    app.ExitInstance();
    Pelix::Prompter::SetQuiet(false);
}
