// Input tables in the program window, typed into as a user types: every key
// goes to whatever widget has the keyboard at that moment.
#include "ShellFixture.h"

#include "common/Screenshot.h"
#include "input/InputTableView.h"
#include "input/StageTreeDlg.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/KvdcalView.h"

#include <QApplication>
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

// The program window shown and the table of that title opened at the stage.
InputTableView* ShowTableOfStage(ShellFixture& f, int stage, const QString& title)
{
    if (!ShowActive(f.Frame()))
        return nullptr;
    f.Doc().m_nCurrentStage = stage;
    return OpenTable(f, title);
}

TEST(TablesInWindow, KeysTypedAfterEachCommitReachTheNextCells)
{
    QuietShellFixture f;
    CKervDoc& doc = f.Doc();
    InputTableView* view = ShowTableOfStage(f, 1, "Spring Lengths");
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

namespace tables_in_window {

// Types text key by key into whatever widget has the keyboard at each key,
// as a user types (the first key opens the cell's editor, the rest go to it).
void TypeText(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "the keyboard went nowhere";
        QTest::keyClick(target, c.toLatin1());
    }
}

// Answers the next message box once it shows, with button (a box without
// it, with its own first button), and keeps its text.
class BoxAnswerer
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton button)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_poll.stop();
            m_sText = box->text();
            QAbstractButton* answer = box->button(button) ? box->button(button) : box->buttons().value(0);
            if (answer)
                answer->click();
        });
        m_poll.start(10);
    }
    const QString& Text() const { return m_sText; }

private:
    QTimer m_poll;
    QString m_sText;
};

// Double-clicks the stage's item in the Stage Operations view.
void DoubleClickStageItem(ShellFixture& f, int stage)
{
    auto* view = qobject_cast<StageTreeDlg*>(f.Frame().Views().OpenView(f.Doc(), QStringLiteral("Stage Operations")));
    ASSERT_NE(view, nullptr);
    QTreeWidget& tree = view->Tree();
    ASSERT_LT(stage, tree.topLevelItemCount());
    QTreeWidgetItem* item = tree.topLevelItem(stage);
    tree.scrollToItem(item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.isVisible() && !tree.visualItemRect(item).isEmpty(); },
                                kPatientWaitMs));
    // A double click is a click, then the second press.
    const QPoint at = tree.visualItemRect(item).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
}

// Clicks "Add stage" in the Stage Operations view; the new stage follows the shown one.
void AddStageAfterTheShownOne(ShellFixture& f)
{
    auto* view = qobject_cast<StageTreeDlg*>(f.Frame().Views().OpenView(f.Doc(), QStringLiteral("Stage Operations")));
    ASSERT_NE(view, nullptr);
    view->SetTitleAsker([](QString& title, int&) {
        title = QStringLiteral("Added");
        return true;
    });
    for (QPushButton* button : view->findChildren<QPushButton*>())
        if (button->text() == "Add stage")
            QTest::mouseClick(button, Qt::LeftButton);
}

// A new layer typed without its material keeps its stage: every way of
// showing another stage asks first; Cancel keeps the stage and the layer as
// typed, OK gives the layer up and shows the other stage.
TEST(TablesInWindow, AStageChangeAsksBeforeALayerTypedIsGivenUp)
{
    const struct
    {
        const char* way;
        std::function<void(ShellFixture&)> change;
        int shown;
    } ways[] = {
        {"Next", [](ShellFixture& f) { f.Frame().Commands().Execute(ID_STAGE_NEXT); }, 2},
        {"Previous", [](ShellFixture& f) { f.Frame().Commands().Execute(ID_STAGE_PREVIOUS); }, 0},
        {"Stage Operations", [](ShellFixture& f) { DoubleClickStageItem(f, 2); }, 2},
        {"Add stage", AddStageAfterTheShownOne, 2},
    };
    for (const auto& way : ways) {
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowTableOfStage(f, 1, "Material layers");
        ASSERT_NE(view, nullptr);
        const int rec = view->Table().RowCount();
        const size_t layers = doc.ModelData().m_stages[1].m_vLeftLayers.size();
        view->SetCurrentCell(rec, 1);
        TypeText("-10");
        // Return commits the cell once the key is handled (a queued call).
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->Table().IsPending(rec); }, kPatientWaitMs)) << way.way;

        {
            BoxAnswerer cancel(QMessageBox::Cancel);
            way.change(f);
            EXPECT_TRUE(cancel.Text().endsWith("Discard it?")) << way.way << ": " << cancel.Text().toStdString();
        }
        EXPECT_EQ(doc.m_nCurrentStage, 1) << way.way;
        EXPECT_TRUE(view->Table().IsPending(rec)) << way.way;
        EXPECT_EQ(view->Grid().model()->index(rec - 1, 1).data().toString(), "-10.00") << way.way;
        SaveScreenshot(*view, QStringLiteral("shell_layer_typed_kept_%1").arg(QString(way.way).replace(' ', '_')));

        {
            BoxAnswerer ok(QMessageBox::Ok);
            way.change(f);
            EXPECT_TRUE(ok.Text().endsWith("Discard it?")) << way.way << ": " << ok.Text().toStdString();
        }
        EXPECT_EQ(doc.m_nCurrentStage, way.shown) << way.way;
        EXPECT_EQ(view->Table().PendingRecord(), 0) << way.way;
        EXPECT_EQ(doc.ModelData().m_stages[1].m_vLeftLayers.size(), layers) << way.way;
        doc.SetModifiedFlag(false);
    }
}

} // namespace tables_in_window
