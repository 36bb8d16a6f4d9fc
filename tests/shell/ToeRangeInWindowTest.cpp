// Generate Nodes and Analyse in the program window on a model with a range
// of toe levels: the window asks before replacing toe-level files that are
// there already, No its default button, and on No writes nothing; a range
// that cannot be written whole is refused before any file is written;
// Analyse writes the files and says which to analyse next in place of an
// analysis.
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
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QString kReplaceQuestion = QStringLiteral("Replace them?");

// Answers the program's message box on screen as a user would: the given
// button to the replace question (after a picture of it; NoButton: the
// Return key, which takes the default), OK to the others.
void AnswerBox(QMessageBox::StandardButton replace, bool& asked)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    if (box->text().contains(kReplaceQuestion)) {
        asked = true;
        SaveScreenshot(*box, QStringLiteral("shell_toe_files_replace_question"));
        if (replace == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(replace)->click();
        return;
    }
    box->button(QMessageBox::Ok)->click();
}

// The example cantilever (wall top 0, rigid boundary -15 m, toe -6 m) with
// the range's fields given, as wall.json in the folder.
QString WriteToeRangeModel(const QTemporaryDir& dir, const QByteArray& range)
{
    QByteArray json = FileBytes(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    const QByteArray toe = R"("UserToeLevel": -6)";
    EXPECT_EQ(json.count(toe), 1);
    json.replace(toe, toe + ", " + range);
    const QString model = dir.filePath(QStringLiteral("wall.json"));
    WriteFileBytes(model, json);
    return model;
}

} // namespace

TEST(ToeRangeInWindow, AsksBeforeReplacingToeFilesThatAreThere)
{
    QTemporaryDir dir;
    const QString model = WriteToeRangeModel(dir, R"("VaryingToeLevel": 1, "ToeRangeLevel": -8, "ToeIntervals": 2)");
    const QString there = dir.filePath(QStringLiteral("wall_Toe2.json"));
    const QByteArray own = "the user's own file";
    WriteFileBytes(there, own);
    // A link that points at nothing is there too; replacing it never writes through it.
    const QString link = dir.filePath(QStringLiteral("wall_Toe3.json"));
    const QString nowhere = dir.filePath(QStringLiteral("none.json"));
    ASSERT_TRUE(QFile::link(nowhere, link));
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
        EXPECT_TRUE(prompts.Messages().contains(QStringLiteral("These toe-level files are there already:\n%1\n%2\n\n%3")
                                                    .arg(QDir::toNativeSeparators(there), QDir::toNativeSeparators(link),
                                                         kReplaceQuestion)))
            << qPrintable(prompts.Messages().join('|'));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    EXPECT_EQ(FileBytes(there), own);

    for (const auto answer : {QMessageBox::No, QMessageBox::NoButton, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : answer == QMessageBox::No ? "No" : "the Return key");
        Pelix::Prompter::SetQuiet(false);
        bool asked = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [answer, &asked] { AnswerBox(answer, asked); });
        user.start(50);
        commands.Execute(ID_GENERATE_NODES);
        user.stop();
        Pelix::Prompter::SetQuiet(true);
        EXPECT_TRUE(asked);
        if (answer != QMessageBox::Yes) {
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
            EXPECT_EQ(FileBytes(there), own);
            continue;
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  (QStringList{"wall.json", "wall_Toe1.json", "wall_Toe2.json", "wall_Toe3.json"}));
        CKervDoc copy;
        ASSERT_TRUE(copy.OnOpenDocument(there));
        EXPECT_EQ(copy.ModelData().m_nodeGenParams.m_dUserToeLevel, -7.0);
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(nowhere));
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
        const QString model = WriteToeRangeModel(dir, R"("VaryingToeLevel": 1, "ToeRangeLevel": -8, "ToeIntervals": 2)");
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
        // The question says what the user can do with the files the program writes: what the window
        // offers, no program that an install lacks.
        QStringList expected{QStringLiteral("The program will generate a set of\ndata files with different wall toe "
                                            "levels.  Open each of them\nand Analyse it.\n\nThe files will have "
                                            "_Toe1, _Toe2 etc. appended to this filename.")};
        if (c.answer == QMessageBox::Ok) {
            QString copies = written + ": one model per toe level was written beside it. Open and analyse each of them:";
            for (const QString& file : c.files.mid(1))
                copies += '\n' + QDir::toNativeSeparators(dir.filePath(file));
            expected << QStringLiteral("Finished file generation.  3 files were created.") << copies;
        }
        ASSERT_EQ(told.size(), expected.size()) << qPrintable(told.join('|'));
        EXPECT_EQ(told.join('|').toStdString(), expected.join('|').toStdString());
        EXPECT_FALSE(frame.Views().IsViewOpen(doc, KvdcalView::Title()));
        EXPECT_FALSE(doc.ResultsExist());
        doc.SetModifiedFlag(false);
        frame.close();
        app.ExitInstance();
        Pelix::Prompter::SetQuiet(false);
    }
}

// Generate Nodes on a range that cannot be written whole says why, naming
// the field and its value, and writes no file.
TEST(ToeRangeInWindow, ARangeThatCannotBeWrittenWholeIsRefusedBeforeAnyFileIsWritten)
{
    const struct
    {
        QByteArray range;
        QString refusal;
    } cases[] = {
        {R"("VaryingToeLevel": 1, "ToeRangeLevel": 5, "ToeIntervals": 2)",
         "Node generation error: ToeRangeLevel 5 m is not below the top of the wall (level 0 m"},
        {R"("VaryingToeLevel": 1, "ToeRangeLevel": -30, "ToeIntervals": 2)",
         "Node generation error: ToeRangeLevel -30 m is below the rigid boundary (RigidBoundaryLevel -15 m)"},
        {R"("VaryingToeLevel": 2, "ToeRangeLevel": -8, "ToeIntervals": 2)",
         "Node generation error: VaryingToeLevel is 2, which is not one of its codes 0 (no), 1 (yes)."},
        {R"("VaryingToeLevel": 1, "ToeRangeLevel": -15, "ToeIntervals": 3)",
         "Node generation error: ToeRangeLevel -15 m is on the rigid boundary (RigidBoundaryLevel): stage 1 (Mindlin "
         "soil) would end the wall at the mesh's last node"},
    };
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QStringList models;
    for (const auto& c : cases) {
        dirs.push_back(std::make_unique<QTemporaryDir>());
        models << WriteToeRangeModel(*dirs.back(), c.range);
    }
    CKervApp app;
    CKervApp::CommandLine line;
    line.m_sFileName = models.first();
    ASSERT_TRUE(app.InitInstance(line));
    Pelix::Prompter::SetQuiet(true);
    CMainFrame& frame = *app.MainFrame();
    for (int i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(cases[i].refusal.toStdString());
        const QString folder = dirs[i]->path();
        const QStringList before = QDir(folder).entryList(QDir::Files);
        CKervDoc* doc = i == 0 ? app.Documents().front().get() : app.OpenDocumentFile(models[i]);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(frame.ActiveDoc(), doc);
        PromptLog prompts;
        frame.Commands().Execute(ID_GENERATE_NODES);
        const QStringList said = prompts.Messages();
        EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                                [&](const QString& text) { return text.startsWith(cases[i].refusal); }))
            << qPrintable(said.join('|'));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
        doc->SetModifiedFlag(false);
    }
    frame.close();
    app.ExitInstance();
    Pelix::Prompter::SetQuiet(false);
}
