// Input tables in the program window, typed into as a user types: every key
// goes to whatever widget has the keyboard at that moment.
#include "ShellFixture.h"

#include "common/Screenshot.h"
#include "input/InputTableView.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/KvdcalView.h"

#include <QApplication>
#include <QAction>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace tables_in_window {

// Sends one key to the focused widget, as the keyboard does.
void PressKey(Qt::Key key, const QString& text = {})
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "the keyboard went nowhere";
    if (text.isEmpty())
        QTest::keyClick(target, key);
    else
        QTest::keyClicks(target, text);
}

// The program window shown and active, at a size that shows a table whole.
bool ShowActive(QWidget& frame)
{
    frame.resize(1100, 650);
    frame.show();
    frame.activateWindow();
    return QTest::qWaitForWindowActive(&frame);
}

InputTableView* OpenTable(ShellFixture& f, const QString& title)
{
    auto* view = qobject_cast<InputTableView*>(f.Frame().Views().OpenView(f.Doc(), title));
    if (view) {
        view->Grid().setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &view->Grid(); }, kPatientWaitMs));
    }
    return view;
}


TEST(TablesInWindow, KeysTypedAfterEachCommitReachTheNextCells)
{
    QuietShellFixture f;
    ASSERT_TRUE(ShowActive(f.Frame()));
    CKervDoc& doc = f.Doc();
    doc.m_nCurrentStage = 1;
    InputTableView* view = OpenTable(f, "Spring Lengths");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Table().IsTableEditable());
    ASSERT_GE(view->Table().RecordCount(), 3);

    // "5 Tab 6 Tab 7 Tab ..." along the first three nodes, with no pause.
    view->SetCurrentCell(1, 1);
    const QStringList typed = {"5", "6", "7", "8", "9", "4"};
    for (const QString& value : typed) {
        PressKey(Qt::Key_unknown, value);
        PressKey(Qt::Key_Tab);
    }
    const auto& nodes = doc.ModelData().m_stages[1].m_vNodes;
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(nodes[i].m_dLeftSpringLength, typed[2 * i].toDouble()) << "node " << i + 1;
        EXPECT_DOUBLE_EQ(nodes[i].m_dRightSpringLength, typed[2 * i + 1].toDouble()) << "node " << i + 1;
    }
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), view->Grid().viewport()) << "still typing in the table";
    EXPECT_TRUE(view->Note().isEmpty());
    doc.SetModifiedFlag(false);
    Pelix::Prompter::SetQuiet(false);
}

TEST(TablesInWindow, AReadOnlyTableSaysWhyAndHowToUnlockIt)
{
    QuietShellFixture f;
    f.Frame().resize(1100, 650);
    f.Frame().show();
    CKervDoc& doc = f.Doc();
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
    auto* progress = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(doc, KvdcalView::Title()));
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->StatusText() == "Analysis complete"; }, kPatientWaitMs));
    ASSERT_TRUE(doc.ResultsExist());
    InputTableView* view = OpenTable(f, "Struts");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Table().IsTableEditable());
    EXPECT_TRUE(view->Note().contains("Read-only")) << view->Note().toStdString();
    EXPECT_TRUE(view->Note().contains("Delete Results"));
    const double prestress = doc.ModelData().m_struts[0].m_dPrestress;
    view->SetCurrentCell(1, 4);
    PressKey(Qt::Key_unknown, "77");
    PressKey(Qt::Key_Return);
    EXPECT_EQ(doc.ModelData().m_struts[0].m_dPrestress, prestress);
    SaveScreenshot(*view, "shell_table_read_only");

    // Deleting the results unlocks the table and the note goes.
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_DELETE_RESULTS));
    EXPECT_TRUE(view->Table().IsTableEditable());
    EXPECT_TRUE(view->Note().isEmpty());
    doc.SetModifiedFlag(false);
    Pelix::Prompter::SetQuiet(false);
}

} // namespace tables_in_window

namespace tables_in_window {

// Ctrl+S saves the document whatever view has the keyboard: a table, the
// graphical input or a form.
TEST(TablesInWindow, CtrlSSavesWhateverViewHasTheFocus)
{
    QuietShellFixture f;
    ASSERT_TRUE(ShowActive(f.Frame()));
    CKervDoc& doc = f.Doc();
    for (const char* title : {"Materials", "Data Entry View", "Analysis data"}) {
        QWidget* view = f.Frame().Views().OpenView(doc, QString::fromLatin1(title));
        ASSERT_NE(view, nullptr) << title;
        if (auto* table = qobject_cast<InputTableView*>(view))
            table->Grid().setFocus();
        else
            view->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isAncestorOf(QApplication::focusWidget()) ||
                                                 view == QApplication::focusWidget(); }, kPatientWaitMs)) << title;
        doc.SetModifiedFlag(true);
        ASSERT_TRUE(QFile::remove(f.model)) << title;
        // The command's state follows the document once the window is idle.
        const QAction* save = f.Frame().Commands().Action(ID_FILE_SAVE);
        ASSERT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }, kPatientWaitMs)) << title;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(QFile::exists(f.model)) << title;
        EXPECT_FALSE(doc.IsModified()) << title;
    }
    Pelix::Prompter::SetQuiet(false);
}

} // namespace tables_in_window
