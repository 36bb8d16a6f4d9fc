// What the program does around its views: preferences that act and stick,
// the start-up dialog, dropped and template files, the recent list, Save in
// old format, Print Setup's paper and the notice after a crash.
#include "common/ExampleCopy.h"
#include "common/FileDialogTyping.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "input/Gateway.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/PropertyGrid.h"
#include "platform/gui/RecordTableView.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/PageSetup.h"
#include "shell/CrashNotice.h"
#include "shell/PropertyPanes.h"
#include "shell/WelcomeDialog.h"
#include "ModalScript.h"
#include "ShellFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include "KervTestPaths.h"

#include <unistd.h>

namespace {

// The preferences pane's properties, as the pane numbers them.
enum Preference { Welcome = 1, TimedSave = 2, SaveMinutes = 3, SaveAfterAnalysis = 4, OpenNewInstance = 5 };

// Sets a property as the user's edit in the pane does.
void EditPreference(CMainFrame& frame, int id, const QVariant& value)
{
    frame.ShowPropertyPane(3);
    Pelix::PropertyGrid& grid = frame.PropertyPane(3)->Grid();
    grid.SetValue(id, value);
    emit grid.PropertyChanged(id);
}

// Accepts the next file dialog with the path, as the user's choice and Open.
void AnswerFileDialog(QTimer& answer, const QString& path)
{
    QObject::connect(&answer, &QTimer::timeout, [&answer, path] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            TypeFileNameAndAccept(*dialog, QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
        }
    });
    answer.start(10);
}

} // namespace

TEST(ProgramAroundViews, AutosaveFollowsThePreferencesAtOnceAndAfterARestart)
{
    ShellFixture::ClearSettings();
    {
        ShellFixture f(true, false);
        ASSERT_TRUE(f.Frame().IsAutosaveRunning());
        EditPreference(f.Frame(), SaveMinutes, 30);
        EXPECT_EQ(f.Frame().AutosaveIntervalMs(), 30 * 60000);
        EditPreference(f.Frame(), TimedSave, false);
        EXPECT_FALSE(f.Frame().IsAutosaveRunning());
    }
    {
        ShellFixture restarted(true, false);
        EXPECT_FALSE(restarted.app.m_bTimedBackup);
        EXPECT_FALSE(restarted.Frame().IsAutosaveRunning());
        EditPreference(restarted.Frame(), TimedSave, true);
        ASSERT_TRUE(restarted.Frame().IsAutosaveRunning());
        EXPECT_EQ(restarted.Frame().AutosaveIntervalMs(), 30 * 60000); // the chosen interval survived
    }
    ShellFixture again(true, false);
    EXPECT_TRUE(again.Frame().IsAutosaveRunning());
    EXPECT_EQ(again.Frame().AutosaveIntervalMs(), 30 * 60000);
}

TEST(ProgramAroundViews, SaveFileAfterAnalysisKeepsTheResultsInTheFile)
{
    PromptLog log;
    for (const bool save : {false, true}) {
        ShellFixture f;
        EditPreference(f.Frame(), SaveAfterAnalysis, save);
        const QDateTime before = QFileInfo(f.model).lastModified();
        QTest::qWait(20);
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Doc().ModelData().m_setResults.empty(); }, kPatientWaitMs));
        QTest::qWait(50);
        EXPECT_EQ(f.Doc().IsModified(), !save) << "save after analysis " << save;
        EXPECT_EQ(QFileInfo(f.model).lastModified() != before, save) << "save after analysis " << save;
    }
}

TEST(ProgramAroundViews, StartupDialogShowsByThePreferenceAndActsOnItsChoice)
{
    ShellFixture::ClearSettings();
    PromptLog log;
    {
        // Shown at a normal start; unticking "show" and closing keeps the choice.
        bool shown = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            // A crash of an earlier test run is told of first: No.
            if (auto* notice = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                notice->reject();
            if (auto* dialog = qobject_cast<CWelcomeDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->findChild<QCheckBox*>()->setChecked(false);
                dialog->reject();
                answer.stop();
            }
        });
        answer.start(10);
        CKervApp app;
        CKervApp::CommandLine line = CKervApp::ParseCommandLine({"kerv"});
        app.InitInstance(line);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(app.m_steps.contains("start-up dialog"));
        EXPECT_TRUE(app.Documents().empty());
        EXPECT_FALSE(app.GetPrefData()->GetWelcome());
        app.ExitInstance();
    }
    {
        CKervApp app;
        app.InitInstance(CKervApp::ParseCommandLine({"kerv"}));
        Pelix::Prompter::SetQuiet(true); // the program's start sets the prompter for its mode
        EXPECT_FALSE(app.m_steps.contains("start-up dialog")); // the preference is off now
        // A recent file that is gone is named; one that exists opens.
        app.ActOnWelcomeChoice(CWelcomeDialog::RecentFile, "/no/such/wall.kvd");
        EXPECT_TRUE(log.Messages().contains("File /no/such/wall.kvd no longer exists"));
        EXPECT_TRUE(app.Documents().empty());
        const ExampleCopy example;
        app.ActOnWelcomeChoice(CWelcomeDialog::RecentFile, example.path);
        EXPECT_EQ(app.Documents().size(), 1u);
        app.ExitInstance();
    }
    CWelcomeDialog dialog({"/a/one.kvd", "/b/two.kvd"}, true);
    auto* list = dialog.findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 2);
    dialog.show();
    QTest::qWait(20);
    SaveScreenshot(dialog, "shell_welcome_dialog");
    // Select and Open, as double-clicking does.
    list->setCurrentRow(1);
    QPushButton* open = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == "Open the selected file")
            open = button;
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    open->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetChoice(), CWelcomeDialog::RecentFile);
    EXPECT_EQ(dialog.ChosenPath(), "/b/two.kvd");
    // Without recent files the list says so and offers nothing to open.
    CWelcomeDialog empty({}, true);
    auto* none = empty.findChild<QListWidget*>();
    ASSERT_EQ(none->count(), 1);
    EXPECT_FALSE(none->item(0)->flags() & Qt::ItemIsEnabled);
    emit none->itemActivated(none->item(0));
    EXPECT_NE(empty.result(), QDialog::Accepted);
}

TEST(ProgramAroundViews, TemplateFilesAreReadIntoTheModelNeverOpenedAsOne)
{
    PromptLog log;
    ShellFixture f;
    CKervDoc& doc = f.Doc();
    doc.m_vTemplates.resize(1);
    doc.m_vTemplates[0].SetName("Envelope view");
    const QString kvt = f.dir.filePath("views.kvt");
    ASSERT_TRUE(CMainFrame::WriteTemplateFile(kvt, doc));
    doc.m_vTemplates.clear();

    EXPECT_EQ(f.app.OpenDocumentFile(kvt), nullptr);
    EXPECT_EQ(f.app.Documents().size(), 1u);
    ASSERT_EQ(doc.m_vTemplates.size(), 1u);
    EXPECT_EQ(doc.m_vTemplates[0].Name(), "Envelope view");

    // Without a model the file is explained, not read as one.
    CKervApp bare;
    bare.InitInstance({});
    Pelix::Prompter::SetQuiet(true);
    EXPECT_EQ(bare.OpenDocumentFile(kvt), nullptr);
    EXPECT_TRUE(bare.Documents().empty());
    ASSERT_FALSE(log.Messages().isEmpty());
    EXPECT_TRUE(log.Messages().last().contains("holds graphics view templates, not a model")) << qPrintable(log.Messages().last());
    EXPECT_FALSE(log.Messages().join('\n').contains("Not a Pelix file"));
    bare.ExitInstance();
}

TEST(ProgramAroundViews, DroppedFilesOpenAndEnterTheRecentList)
{
    PromptLog log;
    ShellFixture f(false);
    const QString other = f.dir.filePath("Second.kvd");
    QFile::copy(f.model, other);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(f.model), QUrl::fromLocalFile(other)});
    EXPECT_TRUE(f.Frame().acceptDrops());
    ASSERT_TRUE(f.Frame().OpenDroppedFiles(&data));
    ASSERT_EQ(f.app.Documents().size(), 2u);
    EXPECT_EQ(f.app.RecentFiles().value(0), QFileInfo(other).absoluteFilePath());
    EXPECT_EQ(f.app.RecentFiles().value(1), QFileInfo(f.model).absoluteFilePath());
    // The File menu's list is the application's at once.
    QMenu* recent = nullptr;
    for (QAction* action : f.Frame().Ribbon().FileMenu().actions())
        if (action->menu() && action->menu()->title() == "Recent Documents")
            recent = action->menu();
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions().at(0)->text(), "&1 Second.kvd");
}

TEST(ProgramAroundViews, SaveInOldFormatIsACommandAndPrintSetupChoosesThePaper)
{
    ShellFixture f;
    EXPECT_TRUE(f.Frame().Commands().Query(ID_FILE_SAVE_OLD_FORMAT).m_bEnabled);
    EXPECT_EQ(f.Frame().Commands().Action(ID_FILE_SAVE_OLD_FORMAT)->text(), "Save in old format");

    EXPECT_EQ(Pelix::PageSetup::Paper().id(), QPageSize::A4);
    Pelix::PageSetup::SetPaper(QPageSize(QPageSize::Letter));
    const QPageLayout page = Pelix::PageSetup::Layout(QPageLayout::Landscape, Pelix::PageSetup::kReportMarginsMm);
    EXPECT_EQ(page.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(page.orientation(), QPageLayout::Landscape);
    Pelix::PageSetup::SetPaper(QPageSize(QPageSize::A4));
}

TEST(ProgramAroundViews, ACrashDumpIsToldOfOnceAtTheNextStart)
{
    PromptLog log;
    Pelix::Util::OpenPelixProfile("Diagnostics")->remove(QString());
    QTemporaryDir dir;
    const QString dump = dir.filePath("20.0.0.1_Kerv.dmp");
    EXPECT_TRUE(CrashNotice::DumpToTell(dump).isEmpty()); // no dump, nothing to tell
    QFile file(dump);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Crash report of Kerv\n");
    file.close();

    EXPECT_EQ(CrashNotice::DumpToTell(dump), dump);
    EXPECT_TRUE(CrashNotice::DumpToTell(dump).isEmpty()); // told once
    QString opened;
    CrashNotice::Tell(dump, nullptr, [&](const QString& folder) {
        opened = folder;
        return true;
    });
    ASSERT_FALSE(log.Messages().isEmpty());
    EXPECT_TRUE(log.Messages().last().contains("a diagnostic file has been saved to")) << qPrintable(log.Messages().last());
    EXPECT_TRUE(opened.isEmpty()); // quiet answers No: nothing opens

    // A later crash writes the dump again: told again.
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(CrashNotice::DumpToTell(dump), dump);
}

// Starts the program as a user does and answers its start-up windows, giving
// the texts of the message boxes it showed.
QStringList MessagesOfAStart()
{
    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->reject();
        }
        if (auto* welcome = qobject_cast<CWelcomeDialog*>(QApplication::activeModalWidget()))
            welcome->reject();
    });
    answer.start(10);
    CKervApp app;
    app.InitInstance(CKervApp::ParseCommandLine({"kerv"}));
    app.ExitInstance();
    return shown;
}

// A diagnostics folder that cannot hold a crash dump (a file stands in its
// place) is told of at the start, once; once usable again it is forgotten,
// and a later failure is told again.
TEST(ProgramAroundViews, AnUnusableDumpFolderIsToldOfOnce)
{
    ShellFixture::ClearSettings();
    QTemporaryDir temp;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString folder = temp.path() + QStringLiteral("/Pelix Diagnostics-%1").arg(::geteuid());
    const auto blockFolder = [&] {
        QFile file(folder);
        return file.open(QIODevice::WriteOnly);
    };
    const auto noticesIn = [&](const QStringList& shown) {
        return shown.filter(QStringLiteral("cannot save crash reports in the diagnostic folder\n\"%1/\"").arg(folder))
            .size();
    };
    ASSERT_TRUE(blockFolder());
    EXPECT_EQ(noticesIn(MessagesOfAStart()), 1);
    EXPECT_EQ(noticesIn(MessagesOfAStart()), 0); // told once

    ASSERT_TRUE(QFile::remove(folder));
    EXPECT_EQ(noticesIn(MessagesOfAStart()), 0); // usable: nothing to tell
    ASSERT_TRUE(QFileInfo(folder).isDir());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(blockFolder());
    EXPECT_EQ(noticesIn(MessagesOfAStart()), 1);
    ASSERT_TRUE(QFile::remove(folder));
    qputenv("TMPDIR", previousTemp);
}

TEST(ProgramAroundViews, SaveAsGivesABareNameTheChosenTypesExtension)
{
    ShellFixture f;
    const std::pair<const char*, const char*> types[] = {{"Json Data File (*.json)", "json"},
                                                        {"Kerv Data File (*.kvd)", "kvd"}};
    for (const auto& [filter, extension] : types) {
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&, filter = filter] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                answer.stop();
                TypeFileNameAndAccept(*dialog, f.dir.path(), QStringLiteral("wall2"), QString::fromLatin1(filter));
            }
        });
        answer.start(10);
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE_AS));
        const QString saved = f.dir.filePath(QStringLiteral("wall2.") + QLatin1String(extension));
        EXPECT_TRUE(QFileInfo::exists(saved)) << qPrintable(saved);
        EXPECT_EQ(QFileInfo(f.Doc().GetPathName()).fileName(), QFileInfo(saved).fileName());
        EXPECT_EQ(f.app.RecentFiles().value(0), QFileInfo(saved).absoluteFilePath()); // Save As enters the list
    }
    EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("wall2")));
}

// Save As starts at the document's own file: its folder, its name, its type.
TEST(ProgramAroundViews, SaveAsProposesTheDocumentsOwnFile)
{
    ShellFixture f;
    const QString json = f.dir.filePath(QStringLiteral("Cantilever.json"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"), json));
    Pelix::Prompter::SetQuiet(true);   // the hand-written file's note on its earth-pressure coefficients
    ASSERT_TRUE(f.app.OpenDocumentFile(json));
    Pelix::Prompter::SetQuiet(false);
    const struct
    {
        CKervDoc* doc;
        QString file;
        const char* filter;
    } cases[] = {{f.app.Documents().front().get(), f.model, "Kerv Data File (*.kvd)"},
                 {f.app.Documents().back().get(), json, "Json Data File (*.json)"}};
    for (const auto& c : cases) {
        QString directory, selected, filter;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                answer.stop();
                directory = dialog->directory().absolutePath();
                selected = dialog->selectedFiles().value(0);
                filter = dialog->selectedNameFilter();
                dialog->reject();
            }
        });
        answer.start(10);
        f.Frame().ShowDocument(*c.doc);
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE_AS));
        EXPECT_EQ(directory.toStdString(), QFileInfo(c.file).absolutePath().toStdString());
        EXPECT_EQ(QFileInfo(selected).fileName().toStdString(), QFileInfo(c.file).fileName().toStdString());
        EXPECT_EQ(filter.toStdString(), c.filter);
    }
}

TEST(ProgramAroundViews, WithTheNewInstancePreferenceAFurtherFileOpensInAnotherProgram)
{
    PromptLog log;
    QuietShellFixture f(false);
    const QString program = f.dir.filePath("kerv-started");
    f.app.SetProgramPath(program);
    EditPreference(f.Frame(), OpenNewInstance, true);
    ASSERT_TRUE(f.app.GetPrefData()->GetOpenFileNewInstance());
    const QString second = f.dir.filePath("Second wall.kvd");
    QFile::copy(f.model, second);

    // With no document open the file opens here.
    Launches().clear();
    ASSERT_NE(f.app.OpenDocumentFile(f.model), nullptr);
    EXPECT_TRUE(Launches().empty());
    // With one open, File Open starts the program on the chosen file (one
    // argument, blanks and all) and opens nothing here.
    QTimer answer;
    AnswerFileDialog(answer, second);
    f.app.OnFileOpen();
    EXPECT_EQ(f.app.Documents().size(), 1u);
    ASSERT_EQ(Launches().size(), 1);
    EXPECT_EQ(Launches().front().m_sProgram, program);
    EXPECT_EQ(Launches().front().m_arguments, QStringList{QFileInfo(second).absoluteFilePath()});

    // A program that does not start is named in a message.
    const DesktopLauncher::Launcher recording =
        DesktopLauncher::Replace([](const QString&, const QStringList&) { return false; });
    EXPECT_EQ(f.app.OpenDocumentFile(second), nullptr);
    DesktopLauncher::Replace(recording);
    EXPECT_TRUE(log.Messages().contains("Error opening " + QFileInfo(second).absoluteFilePath()));
    EXPECT_EQ(f.app.Documents().size(), 1u);

    // Switched off, the file opens in this program beside the first.
    EditPreference(f.Frame(), OpenNewInstance, false);
    EXPECT_NE(f.app.OpenDocumentFile(second), nullptr);
    EXPECT_EQ(f.app.Documents().size(), 2u);
}

// File Open shows the opened document: its view is the active tab and the
// explorer shows its data, once the file dialog has closed.
TEST(ProgramAroundViews, FileOpenActivatesTheOpenedDocument)
{
    QuietShellFixture f;
    f.Frame().show();
    f.Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Frame()));
    // The user was typing in the first document's table.
    auto* table = qobject_cast<Pelix::RecordTableView*>(f.Frame().Views().GetView(f.Doc(), QStringLiteral("Materials")));
    ASSERT_NE(table, nullptr);
    table->Grid().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &table->Grid(); }, kPatientWaitMs));
    const QString second = f.dir.filePath("Second wall.kvd");
    QFile::copy(f.model, second);
    QTimer answer;
    AnswerFileDialog(answer, second);
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_OPEN));
    ASSERT_EQ(f.app.Documents().size(), 2u);
    CKervDoc* opened = f.app.Documents().back().get();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Frame()));
    QTest::qWait(0);
    EXPECT_EQ(f.Frame().ActiveDoc(), opened);
    EXPECT_EQ(f.Frame().Explorer().Model().Document(), opened);
    Pelix::Prompter::SetQuiet(false);
}

// A file named on the command line that cannot be opened leaves a start as
// one without a file: the window shows, and so does the start-up dialog.
TEST(ProgramAroundViews, AStartWithAFileThatFailsToOpenShowsTheWindowAndTheStartUpDialog)
{
    ShellFixture::ClearSettings();
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.kvd");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a model");
    }
    bool welcomed = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<CWelcomeDialog*>(modal)) {
            welcomed = true;
            dialog->reject();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->reject(); // why the file did not open, or a crash of an earlier test run
        }
    });
    answer.start(10);
    CKervApp app;
    app.InitInstance(CKervApp::ParseCommandLine({"kerv", broken}));
    EXPECT_TRUE(app.Documents().empty());
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_TRUE(welcomed);
    app.ExitInstance();
}

// The example cut short inside its stages (its first 3000 bytes) and opened
// with File Open: the message says first that the file is damaged or cut
// short, then where the data ran out. Nothing opens.
TEST(ProgramAroundViews, AFileCutShortIsToldDamagedOrCutShortFirst)
{
    ShellFixture f(false);
    const QString cut = f.dir.filePath("Cut.kvd");
    {
        QFile whole(f.model);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(cut);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.read(3000));
    }
    QString told;
    {
        ModalScript script({TypeName(f.dir.path(), "Cut.kvd"), Answer(QMessageBox::Ok, &told)});
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_OPEN));
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(told.toStdString(), ("The file is damaged or cut short: it cannot be opened.\n" + cut +
                                   ": module \"Stages\": the module claims 5406 bytes, 1761 remain")
                                      .toStdString());
    EXPECT_TRUE(f.app.Documents().empty());
}

// File Open starts in the folder of the file last opened; a recent file that
// has become a folder leads to File Open there, not to opening the folder.
TEST(ProgramAroundViews, FileOpenStartsInTheLastFolderAndARecentFolderLeadsToIt)
{
    QuietShellFixture f(false);
    const QString folder = f.dir.filePath("walls");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString wall = folder + "/wall.kvd";
    ASSERT_TRUE(QFile::copy(f.model, wall));
    {
        QTimer answer;
        AnswerFileDialog(answer, wall);
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_OPEN));
    }
    ASSERT_EQ(f.app.Documents().size(), 1u);
    QString startedIn;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            startedIn = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    look.start(10);
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_OPEN));
    EXPECT_EQ(startedIn, folder);
    startedIn.clear();
    f.app.ActOnWelcomeChoice(CWelcomeDialog::RecentFile, f.dir.path());
    EXPECT_EQ(startedIn, folder) << "a folder in the recent list leads to File Open";
    EXPECT_EQ(f.app.Documents().size(), 1u);
    Pelix::Prompter::SetQuiet(false);
}

// Closing the window stores it maximised for the next start, which shows it
// so, and stops the timed backup.
TEST(ProgramAroundViews, ClosingTheWindowStoresItMaximisedAndStopsTheTimedBackup)
{
    {
        ShellFixture f;
        f.Frame().showMaximized();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Frame().isMaximized(); }, kPatientWaitMs));
        ASSERT_TRUE(f.Frame().IsAutosaveRunning());
        ASSERT_TRUE(f.Frame().close());
        EXPECT_FALSE(f.Frame().IsAutosaveRunning());
    }
    ShellFixture next(true, false);
    EXPECT_TRUE(next.Frame().isMaximized());
}

namespace {

// What a file dialog showed the user: its title, folder, chosen type and the
// names it listed there.
struct SeenDialog
{
    QString title, folder, filter;
    QStringList listed;
};

// Runs the command and reads the file dialog it shows (waiting for its list
// of the folder's files when listing), then cancels it.
SeenDialog SeeFileDialogOf(ShellFixture& f, int command, bool listing = false)
{
    SeenDialog seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        answer.stop();
        seen.title = dialog->windowTitle();
        seen.folder = dialog->directory().absolutePath();
        seen.filter = dialog->selectedNameFilter();
        auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        const auto names = [&] {
            QStringList shown;
            for (int row = 0; list && row < list->model()->rowCount(list->rootIndex()); ++row)
                shown << list->model()->index(row, 0, list->rootIndex()).data().toString();
            return shown;
        };
        if (listing) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !names().isEmpty(); }, 5000)) << "the dialog lists no file";
            QTest::qWait(200); // the folder's other files, listed as they are read
            seen.listed = names();
        }
        SaveScreenshot(*dialog, QStringLiteral("shell_file_dialog_%1").arg(command));
        seen.listed.sort();
        dialog->reject();
    });
    answer.start(10);
    EXPECT_TRUE(f.Frame().Commands().Execute(command));
    return seen;
}

} // namespace

// After "kerv MODEL" every file dialog opens beside the model, not in the
// program's working folder; Open's first type shows both forms of model, so
// a JSON model there is listed; each dialog says what it is for.
TEST(ProgramAroundViews, FileDialogsStartBesideTheModelAndOpenShowsEveryModelForm)
{
    ShellFixture f;
    ASSERT_NE(QDir::currentPath(), f.dir.path());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"),
                            f.dir.filePath(QStringLiteral("Cantilever.json"))));
    const QString folder = QFileInfo(f.model).absolutePath();
    f.Doc().m_vTemplates.emplace_back(); // a template to save

    const SeenDialog open = SeeFileDialogOf(f, ID_FILE_OPEN, true);
    EXPECT_EQ(open.folder, folder);
    EXPECT_EQ(open.filter, QStringLiteral("Kerv models (*.kvd *.json)"));
    EXPECT_EQ(open.listed, (QStringList{"Cantilever.json", "ProppedWall.kvd"}));

    const struct
    {
        int command;
        const char* title;
    } others[] = {{ID_FILE_SAVE_AS, "Save As"},
                 {ID_FILE_SAVE_OLD_FORMAT, "Save in old format"},
                 {ID_SAVE_TEMPLATES, "Save Templates"},
                 {ID_READ_TEMPLATES, nullptr}};
    for (const auto& c : others) {
        SCOPED_TRACE(c.command);
        const SeenDialog seen = SeeFileDialogOf(f, c.command);
        EXPECT_EQ(seen.folder, folder);
        if (c.title) {
            EXPECT_EQ(seen.title, QString::fromLatin1(c.title));
        }
    }
}
