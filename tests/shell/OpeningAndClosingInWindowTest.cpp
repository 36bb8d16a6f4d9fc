// Opening and closing models in the program's window as the user does it: a
// model edited in its table, then closed with the question answered; a file
// opened again while it is open; the recent list after opens and saves.
#include "ModalScript.h"
#include "ShellFixture.h"

#include "common/CellTyping.h"
#include "common/FileBytes.h"
#include "input/InputTableView.h"
#include "input/core/MaterialTable.h"
#include "platform/gui/core/RecordTableModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

const QString kTypedE0 = QStringLiteral("12345");

InputTableView* MaterialsTable(ShellFixture& f, CKervDoc& doc)
{
    return qobject_cast<InputTableView*>(f.Frame().Views().OpenView(doc, QStringLiteral("Materials")));
}

// Types a new E0 for the first material in the model's Materials table, in
// the active window with the table's grid holding the keyboard.
void EditMaterial(ShellFixture& f, CKervDoc& doc)
{
    f.Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.Frame()));
    InputTableView* table = MaterialsTable(f, doc);
    ASSERT_NE(table, nullptr);
    table->Grid().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &table->Grid(); }, kPatientWaitMs));
    TypeIntoCell(*table, 1, MaterialTable::E0, kTypedE0);
    ASSERT_TRUE(doc.IsModified()) << "the typed value is an edit of the model";
}

QString ShownE0(ShellFixture& f, CKervDoc& doc)
{
    InputTableView* table = MaterialsTable(f, doc);
    return table ? table->Model().index(0, MaterialTable::E0).data().toString() : QString();
}

// Waits until the document count is count.
bool DocumentsBecome(ShellFixture& f, std::size_t count)
{
    return QTest::qWaitFor([&] { return f.app.Documents().size() == count; }, kPatientWaitMs);
}

} // namespace

// An edited model closed with "Save changes to ...?" answered: No leaves its
// file byte for byte as it was on disk, Yes writes the edit; the same from
// File > Close and from closing the main window.
TEST(ClosingInWindow, NoLeavesTheFileAsItWasOnDiskAndYesWritesTheEdit)
{
    enum class Road { FileClose, WindowClose };
    const struct
    {
        const char* what;
        Road road;
        QMessageBox::StandardButton answer;
        bool written;
    } cases[] = {
        {"File > Close, No", Road::FileClose, QMessageBox::No, false},
        {"the window closed, No", Road::WindowClose, QMessageBox::No, false},
        {"File > Close, Yes", Road::FileClose, QMessageBox::Yes, true},
        {"the window closed, Yes", Road::WindowClose, QMessageBox::Yes, true},
    };
    for (const auto& c : cases) {
        ShellFixture f;
        const QByteArray onDisk = FileBytes(f.model);
        ASSERT_FALSE(onDisk.isEmpty());
        EditMaterial(f, f.Doc());
        QString question;
        ModalScript script({Answer(c.answer, &question)});
        if (c.road == Road::FileClose)
            ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE)) << c.what;
        else
            EXPECT_TRUE(f.Frame().close()) << c.what;
        EXPECT_TRUE(script.Done()) << c.what << ": the question was not asked";
        EXPECT_FALSE(script.Failed()) << c.what;
        EXPECT_EQ(question, "Save changes to ProppedWall?") << c.what;
        EXPECT_EQ(FileBytes(f.model) != onDisk, c.written) << c.what;
    }
}

// Cancel when the main window is closed (its close button, File > Exit)
// keeps the window, the model and its edit, and writes nothing.
TEST(ClosingInWindow, CancelWhenTheWindowClosesKeepsTheWindowAndTheEdits)
{
    const struct
    {
        const char* what;
        bool exitCommand;
    } roads[] = {{"the window's close", false}, {"File > Exit", true}};
    for (const auto& road : roads) {
        ShellFixture f;
        const QByteArray onDisk = FileBytes(f.model);
        EditMaterial(f, f.Doc());
        ModalScript script({Answer(QMessageBox::Cancel)});
        if (road.exitCommand)
            ASSERT_TRUE(f.Frame().Commands().Execute(ID_APP_EXIT)) << road.what;
        else
            EXPECT_FALSE(f.Frame().close()) << road.what;
        EXPECT_TRUE(script.Done()) << road.what << ": the question was not asked";
        EXPECT_TRUE(f.Frame().isVisible()) << road.what << ": the window stays";
        ASSERT_EQ(f.app.Documents().size(), 1u) << road.what;
        EXPECT_TRUE(f.Doc().IsModified()) << road.what;
        EXPECT_EQ(ShownE0(f, f.Doc()), kTypedE0) << road.what << ": the edit stays";
        EXPECT_EQ(FileBytes(f.model), onDisk) << road.what;
    }
}

// A file already open, opened again however its path is spelled (as given,
// relative, through "..", through a symbolic link, or chosen in File Open),
// shows the document that holds it with its edits: a second document of the
// same file would save over the first one's edits.
TEST(OpeningInWindow, AFileAlreadyOpenShowsItsDocumentHoweverItsPathIsSpelled)
{
    ShellFixture f;
    CKervDoc& edited = f.Doc();
    EditMaterial(f, edited);
    const QString other = f.dir.filePath("Second.kvd");
    ASSERT_TRUE(QFile::copy(f.model, other));
    const QString link = f.dir.filePath("link to the wall.kvd");
    ASSERT_TRUE(QFile::link(f.model, link));
    ASSERT_TRUE(QDir(f.dir.path()).mkdir("sub"));
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(f.dir.path()));

    const struct
    {
        const char* what;
        QString path;
        bool fileOpen; // chosen in File Open's dialog, else given (command line, drop, recent list)
    } spellings[] = {
        {"the same path", f.model, false},
        {"relative", "ProppedWall.kvd", false},
        {"through ..", f.dir.filePath("sub/../ProppedWall.kvd"), false},
        {"through a link", link, false},
        {"File Open", "ProppedWall.kvd", true},
    };
    for (const auto& s : spellings) {
        ASSERT_NE(f.app.OpenDocumentFile(other), nullptr) << s.what; // another model is shown
        ASSERT_NE(f.Frame().ActiveDoc(), &edited) << s.what;
        if (s.fileOpen)
            RunScripted(f, ID_FILE_OPEN, {TypeName(f.dir.path(), s.path)});
        else
            EXPECT_EQ(f.app.OpenDocumentFile(s.path), &edited) << s.what;
        EXPECT_EQ(f.app.Documents().size(), 2u) << s.what << ": one document per file";
        EXPECT_EQ(f.Frame().ActiveDoc(), &edited) << s.what << ": the open document is shown";
        EXPECT_TRUE(edited.IsModified()) << s.what;
        EXPECT_EQ(ShownE0(f, edited), kTypedE0) << s.what << ": its edit stays";
    }
    QDir::setCurrent(current);
    edited.SetModifiedFlag(false);
}

// The recent list names each file once, newest first, whatever opened or
// saved it and however its path was spelled.
TEST(RecentFilesInWindow, EachFileIsListedOnceAfterOpensAndSaves)
{
    ShellFixture f;
    const QString model = QFileInfo(f.model).absoluteFilePath();
    ASSERT_EQ(f.app.RecentFiles(), QStringList{model});
    EditMaterial(f, f.Doc());
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
    EXPECT_EQ(f.app.RecentFiles(), QStringList{model}) << "opened, then saved";

    const QString other = f.dir.filePath("Second.kvd");
    ASSERT_TRUE(QFile::copy(f.model, other));
    CKervDoc* second = f.app.OpenDocumentFile(other);
    ASSERT_NE(second, nullptr);
    f.Frame().ShowDocument(f.Doc());
    f.Doc().SetModifiedFlag();
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
    EXPECT_EQ(f.app.RecentFiles(), (QStringList{model, other})) << "the saved file moves to the top";

    // The model closed and opened again through a link: the link's name, once.
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_CLOSE));
    ASSERT_TRUE(DocumentsBecome(f, 1));
    const QString link = f.dir.filePath("link to the wall.kvd");
    ASSERT_TRUE(QFile::link(f.model, link));
    ASSERT_NE(f.app.OpenDocumentFile(link), nullptr);
    EXPECT_EQ(f.app.RecentFiles(), (QStringList{link, other})) << "one file, one entry";
}
