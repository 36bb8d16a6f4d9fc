// Generate Nodes and Analyse in the program window on a model with a range
// of toe levels: the window asks before replacing toe-level files that are
// there already, and on No writes nothing; Analyse writes the files and says
// which to analyse next in place of an analysis.
#include "app/KervDoc.h"
#include "common/FileBytes.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/KervApp.h"
#include "shell/KvdcalView.h"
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

// The example cantilever with toe levels -6, -7 and -8 m, as wall.json in dir.
QString WriteToeRangeModel(const QTemporaryDir& dir)
{
    QByteArray json = FileBytes(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    const QByteArray toe = R"("UserToeLevel": -6)";
    EXPECT_EQ(json.count(toe), 1);
    json.replace(toe, toe + R"(, "VaryingToeLevel": 1, "ToeRangeLevel": -8, "ToeIntervals": 2)");
    const QString model = dir.filePath(QStringLiteral("wall.json"));
    WriteFileBytes(model, json);
    return model;
}

} // namespace

TEST(ToeRangeInWindow, AsksBeforeReplacingToeFilesThatAreThere)
{
    QTemporaryDir dir;
    const QString model = WriteToeRangeModel(dir);
    const QString there = dir.filePath(QStringLiteral("wall_Toe2.json"));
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

// Analyse writes one model per toe level once the user says OK to it, then
// says what it wrote and what to analyse next; it analyses nothing itself, so
// no progress view opens and no "nodes" error is shown. Cancel writes and
// tells nothing more.
TEST(ToeRangeInWindow, AnalyseWritesOneModelPerToeAndSaysWhichToAnalyseNext)
{
    const QString written = QStringLiteral("The model has a range of toe levels, so it is not analysed itself");
    const struct
    {
        QMessageBox::StandardButton answer; // to the question whether to write the files
        QStringList files;
    } cases[] = {
        {QMessageBox::Ok, {"wall.json", "wall_Toe1.json", "wall_Toe2.json", "wall_Toe3.json"}},
        {QMessageBox::Cancel, {"wall.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == QMessageBox::Ok ? "OK" : "Cancel");
        QTemporaryDir dir;
        const QString model = WriteToeRangeModel(dir);
        CKervApp app;
        CKervApp::CommandLine line;
        line.m_sFileName = model;
        ASSERT_TRUE(app.InitInstance(line));
        CMainFrame& frame = *app.MainFrame();
        CKervDoc& doc = *app.Documents().front();

        Pelix::Prompter::SetQuiet(false);
        QStringList told;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            told << box->text();
            if (box->text().startsWith(written))
                SaveScreenshot(*box, QStringLiteral("shell_toe_range_analyse_told"));
            box->button(box->button(QMessageBox::Cancel) ? c.answer : QMessageBox::Ok)->click();
        });
        user.start(50);
        ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_ANALYSE));
        user.stop();
        Pelix::Prompter::SetQuiet(true);

        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), c.files);
        QStringList expected{QStringLiteral("The program will generate a set of")};
        if (c.answer == QMessageBox::Ok) {
            QString copies = written + ": one model per toe level was written beside it. Open and analyse each of them:";
            for (const QString& file : c.files.mid(1))
                copies += '\n' + QDir::toNativeSeparators(dir.filePath(file));
            expected << QStringLiteral("Finished file generation.  3 files were created.") << copies;
        }
        ASSERT_EQ(told.size(), expected.size()) << qPrintable(told.join('|'));
        EXPECT_TRUE(told[0].startsWith(expected[0])) << qPrintable(told[0]);
        EXPECT_EQ(told.mid(1).join('|').toStdString(), expected.mid(1).join('|').toStdString());
        EXPECT_FALSE(frame.Views().IsViewOpen(doc, KvdcalView::Title()));
        EXPECT_FALSE(doc.ResultsExist());
        doc.SetModifiedFlag(false);
        frame.close();
        app.ExitInstance();
        Pelix::Prompter::SetQuiet(false);
    }
}
