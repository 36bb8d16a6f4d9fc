// Saving a model from the program's window as the user does it: the save
// dialogs (typed names, the chosen type, the replace question), the names the
// window shows afterwards, the recent list, backups, Send To and the notice
// after a crash.
#include "ModalScript.h"
#include "ShellFixture.h"

#include "common/FileBytes.h"
#include "common/FileDialogTyping.h"

#include "graphics/GraphicsFrame.h"
#include "graphics/GraphicsView.h"
#include "input/Gateway.h"
#include "platform/gui/PropertyGrid.h"
#include "platform/gui/TreeControlEx.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/util/Dimension.h"
#include "shell/CrashNotice.h"
#include "shell/PropertyPanes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

QStringList TabTitles(ShellFixture& f)
{
    QStringList titles;
    for (QMdiSubWindow* window : f.Frame().Views().Area().subWindowList())
        titles << window->windowTitle();
    return titles;
}

} // namespace

// A bare name in any save dialog over an existing file: the question names the
// file that will be written; No goes back to the dialog and leaves the file,
// Yes replaces it.
TEST(FileSavingInWindow, ABareNameOverAnExistingFileAsksFirst)
{
    const struct
    {
        const char* what;
        int command;
        const char* typed;
        const char* filter;
        const char* existing;
    } cases[] = {
        {"Save As", ID_FILE_SAVE_AS, "wall2", "Kerv Data File (*.kvd)", "wall2.kvd"},
        {"Save As JSON", ID_FILE_SAVE_AS, "wall2", "Json Data File (*.json)", "wall2.json"},
        {"Save in old format", ID_FILE_SAVE_OLD_FORMAT, "wall2", "Kerv data files (*.kvd)", "wall2.kvd"},
        {"Save Templates", ID_SAVE_TEMPLATES, "views", "", "views.kvt"},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        f.Doc().m_vTemplates.resize(1); // Save Templates saves the model's view templates
        const QString existing = f.dir.filePath(QLatin1String(c.existing));
        WriteFileBytes(existing, "the engineer's earlier file");
        QString question;
        RunScripted(f, c.command,
                    {TypeName(f.dir.path(), c.typed, c.filter), Answer(QMessageBox::No, &question), CancelFileDialog()});
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(existing))) << c.what << ": " << qPrintable(question);
        EXPECT_EQ(FileBytes(existing), "the engineer's earlier file") << c.what;
        EXPECT_EQ(f.Doc().GetPathName(), f.model) << c.what;

        RunScripted(f, c.command, {TypeName(f.dir.path(), c.typed, c.filter), Answer(QMessageBox::Yes)});
        EXPECT_NE(FileBytes(existing), "the engineer's earlier file") << c.what;
        EXPECT_FALSE(QFileInfo::exists(f.dir.filePath(QLatin1String(c.typed)))) << c.what;
    }
}

// Every question whether to replace a file has No as its default: Enter
// keeps the file and goes back to the save dialog. The model's saves, the
// templates, a table's, the report's and the plot's exports and the plot's
// Save.
TEST(FileSavingInWindow, EnterOnAReplaceQuestionKeepsTheFile)
{
    ShellFixture f;
    ASSERT_TRUE(f.Analyse());
    f.Doc().m_vTemplates.resize(1); // Save Templates saves the model's view templates
    const struct
    {
        const char* what;
        const char* view; // shown first; none: the Materials table
        int command;
        const char* typed;
        const char* filter;
    } cases[] = {
        {"Save As", nullptr, ID_FILE_SAVE_AS, "wall2.kvd", "Kerv Data File (*.kvd)"},
        {"Save in old format", nullptr, ID_FILE_SAVE_OLD_FORMAT, "wall2.kvd", ""},
        {"Save Templates", nullptr, ID_SAVE_TEMPLATES, "views.kvt", ""},
        {"table export", nullptr, ID_FILE_EXPORT, "materials.pdf", ""},
        {"report export", "Output", ID_FILE_EXPORT, "report.txt", "Text (*.txt)"},
        {"plot export", "Graphical Output", ID_FILE_EXPORT, "plot.svg", "SVG drawing (*.svg)"},
        {"plot Save", "Graphical Output", ID_SAVE_VIEW, "plot.png", "PNG image (*.png)"},
    };
    for (const auto& c : cases) {
        if (c.view)
            ASSERT_NE(f.Frame().Views().OpenView(f.Doc(), QLatin1String(c.view)), nullptr) << c.what;
        else
            f.Frame().ShowDocument(f.Doc());
        const QString existing = f.dir.filePath(QLatin1String(c.typed));
        WriteFileBytes(existing, "the engineer's earlier file");
        QString question;
        RunScripted(f, c.command, {TypeName(f.dir.path(), c.typed, c.filter), PressEnter(&question), CancelFileDialog()});
        EXPECT_TRUE(question.contains(QDir::toNativeSeparators(existing))) << c.what << ": " << qPrintable(question);
        EXPECT_EQ(FileBytes(existing), "the engineer's earlier file") << c.what;
    }
    EXPECT_EQ(f.Doc().GetPathName(), f.model);
}

// Every save dialog of a saved model opens in the model's folder, whatever the
// program's working folder. A name typed for another folder over a file there:
// after No the dialog comes back in that folder with the name, and Save asks
// again before writing; nothing is written anywhere without the question.
TEST(FileSavingInWindow, SaveDialogsOpenBesideTheModelAndComeBackWhereTheNameWasTyped)
{
    ShellFixture f;
    ASSERT_TRUE(f.Analyse());
    const QString model = QFileInfo(f.model).absolutePath();
    QTemporaryDir elsewhere;
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QString run = QDir(model).filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(run));
    const struct
    {
        const char* what;
        const char* view; // shown first; none: the Materials table
        int command;
        const char* typed;
        const char* filter;
        const char* written;
    } cases[] = {
        {"Save As", nullptr, ID_FILE_SAVE_AS, "wall2", "Kerv Data File (*.kvd)", "wall2.kvd"},
        {"Save in old format", nullptr, ID_FILE_SAVE_OLD_FORMAT, "old", "", "old.kvd"},
        {"table export", nullptr, ID_FILE_EXPORT, "materials", "", "materials.pdf"},
        {"report export", "Output", ID_FILE_EXPORT, "report", "Text (*.txt)", "report.txt"},
        {"plot export", "Graphical Output", ID_FILE_EXPORT, "plot3", "SVG drawing (*.svg)", "plot3.svg"},
        {"plot Save", "Graphical Output", ID_SAVE_VIEW, "plot4", "SVG drawing (*.svg)", "plot4.svg"},
    };
    for (const auto& c : cases) {
        if (c.view)
            ASSERT_NE(f.Frame().Views().OpenView(f.Doc(), QLatin1String(c.view)), nullptr) << c.what;
        else
            f.Frame().ShowDocument(f.Doc());
        QString folder, name;
        RunScripted(f, c.command, {SeeFileDialog(&folder, &name, false)});
        EXPECT_EQ(folder.toStdString(), model.toStdString()) << c.what;

        const QString existing = QDir(run).filePath(QLatin1String(c.written));
        WriteFileBytes(existing, "the engineer's earlier file");
        QString again;
        RunScripted(f, c.command,
                    {TypeName(model, QStringLiteral("run/") + QLatin1String(c.typed), QLatin1String(c.filter)),
                     Answer(QMessageBox::No), SeeFileDialog(&folder, &name, true), Answer(QMessageBox::No, &again),
                     CancelFileDialog()});
        EXPECT_EQ(folder.toStdString(), run.toStdString()) << c.what;
        EXPECT_EQ(name.toStdString(), c.written) << c.what;
        EXPECT_TRUE(again.contains(QDir::toNativeSeparators(existing))) << c.what << ": " << qPrintable(again);
        EXPECT_EQ(FileBytes(existing), "the engineer's earlier file") << c.what;
        EXPECT_FALSE(QFileInfo::exists(QDir(model).filePath(QLatin1String(c.written)))) << c.what;
    }
    EXPECT_EQ(f.Doc().GetPathName(), f.model);
    QDir::setCurrent(workingFolder);
}

// The chosen type decides the format and the extension, whatever dots the name holds.
TEST(FileSavingInWindow, ANameWithADotTakesTheChosenTypesExtensionAndFormat)
{
    const struct
    {
        const char* filter;
        const char* written;
        QByteArray start;
    } cases[] = {
        {"Json Data File (*.json)", "Section 2.1.json", "{"},
        {"Kerv Data File (*.kvd)", "Section 2.1.kvd", "PELIXKVD"},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        RunScripted(f, ID_FILE_SAVE_AS, {TypeName(f.dir.path(), "Section 2.1", c.filter)});
        const QString written = f.dir.filePath(QLatin1String(c.written));
        EXPECT_TRUE(FileBytes(written).startsWith(c.start)) << c.written;
        EXPECT_EQ(f.Doc().GetPathName(), written);
        EXPECT_EQ(f.Doc().GetTitle(), "Section 2.1");
        EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("Section 2.1")));
    }
}

// After Save As every place that names the model names its new file.
TEST(FileSavingInWindow, SaveAsRenamesTheTabsTheCaptionAndTheClosePrompt)
{
    ShellFixture f;
    RunScripted(f, ID_FILE_SAVE_AS, {TypeName(f.dir.path(), "A_metric_r3", "Kerv Data File (*.kvd)")});
    ASSERT_EQ(f.Doc().GetPathName(), f.dir.filePath("A_metric_r3.kvd"));
    EXPECT_EQ(f.Doc().GetTitle(), "A_metric_r3");
    const QStringList tabs = TabTitles(f);
    ASSERT_FALSE(tabs.isEmpty());
    for (const QString& tab : tabs)
        EXPECT_TRUE(tab.startsWith("A_metric_r3 : ")) << qPrintable(tab);
    EXPECT_TRUE(f.Frame().windowTitle().startsWith("A_metric_r3 : ")) << qPrintable(f.Frame().windowTitle());

    f.Doc().SetModifiedFlag();
    QString prompt;
    RunScripted(f, ID_FILE_CLOSE, {Answer(QMessageBox::Cancel, &prompt)});
    EXPECT_EQ(prompt, "Save changes to A_metric_r3?");
    EXPECT_EQ(f.app.Documents().size(), 1u);
}

// With the last model closed, the explorer, the Units pane and the caption show no model.
TEST(FileSavingInWindow, ClosingTheLastModelLeavesNothingShowingIt)
{
    ShellFixture f(false);
    f.app.m_Units.SetSystem(Pelix::Data::CUnit::System::USCustomary); // the program's units differ from the model's
    ASSERT_NE(f.app.OpenDocumentFile(f.model), nullptr);
    QTest::qWait(10);
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_GLOBAL_UNITS));
    Pelix::PropertyGrid& units = f.Frame().PropertyPane(2)->Grid();
    const int length = Pelix::Dimension::Length;
    ASSERT_EQ(units.Value(length).toInt(), f.Doc().ModelData().Units().GetCurSel(length));
    ASSERT_NE(units.Value(length).toInt(), f.app.m_Units.GetCurSel(length));
    ASSERT_GT(f.Frame().Explorer().Tree().topLevelItemCount(), 0);

    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.app.Documents().empty(); }, kPatientWaitMs));
    EXPECT_EQ(f.Frame().windowTitle(), "Kerv");
    EXPECT_EQ(f.Frame().Explorer().Tree().topLevelItemCount(), 0);
    EXPECT_EQ(units.Value(length).toInt(), f.app.m_Units.GetCurSel(length)) << "the program's units, not the closed model's";
}

// Every file written by Save, Save As and Save in old format enters the
// recent list; the old-format copy leaves the model with its own file.
TEST(FileSavingInWindow, EveryWrittenFileEntersTheRecentListAndTheOldFormatIsACopy)
{
    ShellFixture f(false);
    const QString second = f.dir.filePath("Second.kvd");
    ASSERT_TRUE(QFile::copy(f.model, second));
    ASSERT_NE(f.app.OpenDocumentFile(f.model), nullptr);
    ASSERT_NE(f.app.OpenDocumentFile(second), nullptr);
    ASSERT_EQ(f.app.RecentFiles().value(0), QFileInfo(second).absoluteFilePath());

    CKervDoc& first = f.Doc();
    f.Frame().ShowDocument(first);
    first.SetModifiedFlag();
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
    EXPECT_FALSE(first.IsModified());
    EXPECT_EQ(f.app.RecentFiles().value(0), QFileInfo(f.model).absoluteFilePath());

    first.SetModifiedFlag();
    RunScripted(f, ID_FILE_SAVE_OLD_FORMAT, {TypeName(f.dir.path(), "for 18.2")});
    const QString old = f.dir.filePath("for 18.2.kvd");
    EXPECT_EQ(f.app.RecentFiles().value(0), QFileInfo(old).absoluteFilePath());
    EXPECT_EQ(first.GetPathName(), f.model) << "the model stays with its own file";
    EXPECT_EQ(first.GetTitle(), "ProppedWall");
    EXPECT_TRUE(first.IsModified());
    const QByteArray oldFormat = FileBytes(old);
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
    EXPECT_EQ(FileBytes(old), oldFormat) << "the next Save writes the model's file, not the old-format copy";
}

// A timed backup says where it went: on the status bar and on standard output.
TEST(FileSavingInWindow, AWrittenBackupIsShown)
{
    ShellFixture f;
    const QString backup = f.Doc().BackupPath();
    f.Doc().SetModifiedFlag(true); // an edit not yet saved
    testing::internal::CaptureStdout();
    f.Frame().OnAutosave(); // the autosave timer's tick
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(QFileInfo::exists(backup));
    const QString told = "Written backup file to " + QDir::toNativeSeparators(backup);
    EXPECT_EQ(f.Frame().statusBar()->currentMessage(), told);
    EXPECT_NE(out.find(told.toStdString()), std::string::npos) << out;
}

// A file of the engineer's beside the model, named as the backup copies once
// were, is never the program's copy: the timed backup, Analyse and a
// stability check leave it as it was. The program's own copy goes after an
// analysis and when the model is saved, and a normal close leaves none.
TEST(FileSavingInWindow, TheBackupCopyReplacesNothingOfTheUsersAndGoesWhenNotNeeded)
{
    ShellFixture f;
    const QString mine = f.dir.filePath("ProppedWallbak.kvd");
    WriteFileBytes(mine, "the engineer's own file");
    const QString copy = f.Doc().BackupPath();
    EXPECT_NE(QFileInfo(copy).absolutePath(), f.dir.path());
    // The stability check's settings, and any message, are accepted.
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    accept.start(20);
    const auto exists = [&copy] { return QFileInfo::exists(copy); };

    f.Doc().SetModifiedFlag(true);
    f.Frame().OnAutosave();
    EXPECT_TRUE(exists());
    ASSERT_TRUE(f.Analyse());
    EXPECT_FALSE(exists()) << "after the analysis";
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_STABILITYCHECK));
    EXPECT_TRUE(exists()) << "written by the stability check";
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
    EXPECT_FALSE(exists()) << "after Save";
    f.Doc().SetModifiedFlag(true);
    f.Frame().OnAutosave();
    ASSERT_TRUE(exists());
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.app.Documents().empty(); }, kPatientWaitMs));
    EXPECT_FALSE(exists()) << "after Close";
    EXPECT_TRUE(QDir(QFileInfo(copy).path()).isEmpty());
    EXPECT_EQ(FileBytes(mine), "the engineer's own file");
}

// A model saved has no timed copy until it is changed again. A copy of the
// model left by another run (a crash, or a second program on the same file)
// is told of once when the model is opened and is never deleted: not by
// Analyse, Save, Close or this program's own copy coming and going.
TEST(FileSavingInWindow, TheTimedCopyIsOfUnsavedWorkAndCopiesOfOtherRunsAreKept)
{
    ShellFixture f;
    const QString copy = f.Doc().BackupPath();
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
    f.Frame().OnAutosave();
    EXPECT_FALSE(QFileInfo::exists(copy)) << "nothing changed since the save";
    f.Doc().SetModifiedFlag(true);
    f.Frame().OnAutosave();
    EXPECT_TRUE(QFileInfo::exists(copy)) << "changed since the save";

    const QString pid = QStringLiteral("_%1bak.").arg(QCoreApplication::applicationPid());
    const QString crashed = QString(copy).replace(pid, QStringLiteral("_1bak."));
    WriteFileBytes(crashed, "the edit of a run that ended");
    // Closed without its changes (no question to answer): the copy goes with it.
    f.Doc().SetModifiedFlag(false);
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.app.Documents().empty(); }, kPatientWaitMs));
    QStringList told;
    QTimer accept;
    QObject::connect(&accept, &QTimer::timeout, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told << box->text();
            box->accept();
        }
    });
    accept.start(20);
    ASSERT_NE(f.app.OpenDocumentFile(f.model), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, kPatientWaitMs));
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(told.join("|").contains(QDir::toNativeSeparators(crashed))) << qPrintable(told.join("|"));
    EXPECT_FALSE(told.join("|").contains(QDir::toNativeSeparators(copy))) << "this run's own copy was deleted on Close";
    f.Doc().SetModifiedFlag(true);
    f.Frame().OnAutosave();
    ASSERT_TRUE(f.Analyse());
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.app.Documents().empty(); }, kPatientWaitMs));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(FileBytes(crashed), "the edit of a run that ended");
    QFile::remove(crashed);
}

// A stored interval of 0 is no backup: the pane says so, and switching
// backups on starts them at the interval it shows.
TEST(FileSavingInWindow, PreferencesShowTheBackupInForce)
{
    ShellFixture::ClearSettings();
    Pelix::Util::OpenPelixProfile("Preferences")->setValue("Timed Backup Interval", 0);
    ShellFixture f(true, false);
    ASSERT_FALSE(f.Frame().IsAutosaveRunning());
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_TOOLS_PREFERENCES));
    Pelix::PropertyGrid& grid = f.Frame().PropertyPane(3)->Grid();
    enum { TimedSave = 2, SaveMinutes = 3 };
    EXPECT_FALSE(grid.Value(TimedSave).toBool());
    EXPECT_EQ(grid.Value(SaveMinutes).toInt(), 10);

    grid.SetValue(TimedSave, true);
    emit grid.PropertyChanged(TimedSave);
    ASSERT_TRUE(f.Frame().IsAutosaveRunning());
    EXPECT_EQ(f.Frame().AutosaveIntervalMs(), 10 * 60000);
}

// Send To starts the desktop's mail client with the saved file attached (an
// argument list: the name reaches no shell); without one, choosing it says why.
TEST(FileSavingInWindow, SendToAttachesTheSavedFileOrSaysWhyItCannot)
{
    ShellFixture f(false);
    const QString model = f.dir.filePath("wall; rm -rf ~ $(x).kvd");
    ASSERT_TRUE(QFile::copy(f.model, model));
    ASSERT_NE(f.app.OpenDocumentFile(model), nullptr);
    Launches().clear();
    f.Frame().SetMailClient(QStringLiteral("/usr/bin/mail-client"));
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SEND_MAIL));
    ASSERT_EQ(Launches().size(), 1);
    EXPECT_EQ(Launches().front().m_sProgram, QStringLiteral("/usr/bin/mail-client"));
    EXPECT_EQ(Launches().front().m_arguments,
              (QStringList{"--subject", "wall; rm -rf ~ $(x)", "--attach", model}));

    f.Frame().SetMailClient(QString());
    f.Frame().Commands().UpdateAll();
    ASSERT_TRUE(f.Frame().Commands().Query(ID_FILE_SEND_MAIL).m_bEnabled) << "chosen, it says why it cannot send";
    QString shown;
    ModalScript script({Answer(QMessageBox::Ok, &shown)});
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SEND_MAIL));
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(shown.contains("mail client")) << qPrintable(shown);
    EXPECT_EQ(Launches().size(), 1);
}

// "Yes" to the crash notice where no file manager can be started shows the folder's path.
TEST(FileSavingInWindow, TheCrashNoticeShowsTheFolderItCannotOpen)
{
    QTemporaryDir dir;
    const QString dump = dir.filePath("20.0.0.1_Kerv.dmp");
    QString shown;
    ModalScript script({Answer(QMessageBox::Yes), Answer(QMessageBox::Ok, &shown)});
    CrashNotice::Tell(dump, nullptr, [](const QString&) { return false; });
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(dir.path()))) << qPrintable(shown);
}

namespace {

// Sets A3, landscape and top margin 20 in Print Setup's dialog and presses OK.
ModalScript::Step SetA3LandscapeTopMargin20()
{
    return [](QWidget& window) {
        auto* dialog = qobject_cast<QPageSetupDialog*>(&window);
        if (!dialog)
            return false;
        auto* paper = dialog->findChild<QComboBox*>("pageSizeCombo");
        auto* landscape = dialog->findChild<QRadioButton*>("landscape");
        auto* top = dialog->findChild<QDoubleSpinBox*>("topMargin");
        if (!paper || !landscape || !top)
            return false;
        paper->setCurrentIndex(paper->findText("A3", Qt::MatchStartsWith));
        landscape->click();
        top->setValue(20);
        dialog->accept();
        return true;
    };
}

// pdfinfo's "Page size" line of a PDF; empty without poppler-utils.
QString PdfPageSize(const QString& pdf)
{
    QProcess info;
    info.start("pdfinfo", {pdf});
    if (!info.waitForFinished())
        return {};
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([^\\n]+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    return size.captured(1);
}

} // namespace

// The page set in Print Setup (paper, orientation and margins) is the page of
// a table's and a plot's PDF export and of a graphics print selection.
TEST(FileSavingInWindow, PrintSetupsPageHoldsForEveryPrintAndPdf)
{
    ShellFixture f;
    ASSERT_TRUE(f.Analyse());
    RunScripted(f, ID_FILE_PRINT_SETUP, {SetA3LandscapeTopMargin20()});

    f.Frame().ShowDocument(f.Doc()); // the Materials table
    RunScripted(f, ID_FILE_EXPORT, {TypeName(f.dir.path(), "materials")});
    auto* graphics = qobject_cast<GraphicsFrame*>(f.Frame().Views().OpenView(f.Doc(), "Graphical Output"));
    ASSERT_NE(graphics, nullptr);
    RunScripted(f, ID_FILE_EXPORT, {TypeName(f.dir.path(), "plot", "PDF document (*.pdf)")});
    for (const char* written : {"materials.pdf", "plot.pdf"}) {
        const QString pdf = f.dir.filePath(written);
        ASSERT_TRUE(QFileInfo::exists(pdf)) << written;
        const QString size = PdfPageSize(pdf);
        if (size.isEmpty())
            GTEST_SKIP() << "poppler-utils missing";
        // A3 across the page: 420 x 297 mm, 1190.55 x 841.89 points.
        const QRegularExpressionMatch points = QRegularExpression("^([0-9.]+) x ([0-9.]+) pts").match(size);
        ASSERT_TRUE(points.hasMatch()) << written << ": " << qPrintable(size);
        EXPECT_NEAR(points.captured(1).toDouble(), 1190.55, 1.0) << written << ": " << qPrintable(size);
        EXPECT_NEAR(points.captured(2).toDouble(), 841.89, 1.0) << written << ": " << qPrintable(size);
    }

    const QPageLayout page = graphics->View().SelectionPrinter().pageLayout();
    EXPECT_EQ(page.pageSize().id(), QPageSize::A3);
    EXPECT_EQ(page.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(page.margins(QPageLayout::Millimeter).top(), 20.0, 0.01);
}

// The page set in Print Setup lasts as long as the program: the next one
// starts again on A4 with each output's own orientation.
TEST(FileSavingInWindow, PrintSetupsPageLastsAsLongAsTheProgram)
{
    {
        ShellFixture f;
        RunScripted(f, ID_FILE_PRINT_SETUP, {SetA3LandscapeTopMargin20()});
        ASSERT_EQ(Pelix::PageSetup::Paper().id(), QPageSize::A3);
    }
    ShellFixture next;
    const QPageLayout page = Pelix::PageSetup::Layout(QPageLayout::Portrait, Pelix::PageSetup::kReportMarginsMm);
    EXPECT_EQ(page.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(page.orientation(), QPageLayout::Portrait);
}
