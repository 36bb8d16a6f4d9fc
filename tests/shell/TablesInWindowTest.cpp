// Input tables in the program window, typed into as a user types: every key
// goes to whatever widget has the keyboard at that moment.
#include "ModalScript.h"
#include "ShellFixture.h"

#include "common/CellTyping.h"
#include "common/Screenshot.h"
#include "input/Gateway.h"
#include "input/InputTableView.h"
#include "input/StageTreeDlg.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/TreeControlEx.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/KvdcalView.h"
#include "platform/util/Dimension.h"
#include "shell/PropertyPanes.h"
#include "shell/MainFrame.h"
#include "platform/gui/PropertyGrid.h"
#include "platform/util/CUnit.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/core/RecordTableModel.h"
#include "input/core/MaterialTable.h"

#include <QApplication>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "KervTestPaths.h"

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

        QString asked;
        {
            ModalScript script({Answer(QMessageBox::Cancel, &asked)});
            way.change(f);
        }
        EXPECT_TRUE(asked.endsWith("Discard it?")) << way.way << ": " << asked.toStdString();
        EXPECT_EQ(doc.m_nCurrentStage, 1) << way.way;
        EXPECT_TRUE(view->Table().IsPending(rec)) << way.way;
        EXPECT_EQ(view->Grid().model()->index(rec - 1, 1).data().toString(), "-10.00") << way.way;
        SaveScreenshot(*view, QStringLiteral("shell_layer_typed_kept_%1").arg(QString(way.way).replace(' ', '_')));

        asked.clear();
        {
            ModalScript script({Answer(QMessageBox::Ok, &asked)});
            way.change(f);
        }
        EXPECT_TRUE(asked.endsWith("Discard it?")) << way.way << ": " << asked.toStdString();
        EXPECT_EQ(doc.m_nCurrentStage, way.shown) << way.way;
        EXPECT_EQ(view->Table().PendingRecord(), 0) << way.way;
        EXPECT_EQ(doc.ModelData().m_stages[1].m_vLeftLayers.size(), layers) << way.way;
        doc.SetModifiedFlag(false);
    }
}

// Ctrl+S pressed in the table, its window active again once a message box
// has closed (as the desktop's window manager makes it).
void PressCtrlS(InputTableView& view)
{
    ASSERT_TRUE(ShowActive(*view.window()));
    view.Grid().setFocus();
    QTest::keyClick(&view.Grid(), Qt::Key_S, Qt::ControlModifier);
}

// A layer typed without its material is not dropped by a save: Ctrl+S asks
// first; Cancel saves nothing and keeps the layer as typed, OK gives it up
// and saves.
TEST(TablesInWindow, ASaveAsksBeforeALayerTypedIsGivenUp)
{
    ShellFixture f;
    CKervDoc& doc = f.Doc();
    InputTableView* view = ShowTableOfStage(f, 1, "Material layers");
    ASSERT_NE(view, nullptr);
    const int rec = view->Table().RowCount();
    view->SetCurrentCell(rec, 1);
    TypeText("-10");
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Table().IsPending(rec); }, kPatientWaitMs));
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(QFile::remove(f.model));

    QString asked;
    {
        ModalScript script({Answer(QMessageBox::Cancel, &asked)});
        PressCtrlS(*view);
    }
    EXPECT_TRUE(asked.endsWith("Discard it?")) << asked.toStdString();
    EXPECT_FALSE(QFile::exists(f.model)) << "nothing saved";
    EXPECT_TRUE(view->Table().IsPending(rec));
    EXPECT_EQ(view->Grid().model()->index(rec - 1, 1).data().toString(), "-10.00");

    asked.clear();
    {
        ModalScript script({Answer(QMessageBox::Ok, &asked)});
        PressCtrlS(*view);
    }
    EXPECT_TRUE(asked.endsWith("Discard it?")) << asked.toStdString();
    EXPECT_TRUE(QFile::exists(f.model));
    EXPECT_EQ(view->Table().PendingRecord(), 0);
    EXPECT_FALSE(doc.IsModified());
}

// Generate Nodes and Delete Nodes on the ribbon reload every table: with a
// layer typed without its material they ask first, as Save and Analyse do.
// Cancel keeps the layer and stops the command; OK gives the layer up and the
// command runs (Delete Nodes then asks its own question). Tab opens the
// material's combo on no entry, and the command takes no material from it.
TEST(TablesInWindow, NodeCommandsAskBeforeALayerTypedIsGivenUp)
{
    using System = Pelix::Data::CUnit::System;
    const struct
    {
        int command;
        System units;
        int questionsAfterOk;
        Qt::Key key;  // the key after the level
    } cases[] = {{ID_GENERATE_NODES, System::Metric, 1, Qt::Key_Return},
                 {ID_GENERATE_NODES, System::Metric, 1, Qt::Key_Tab},
                 {ID_DELETE_NODES, System::USCustomary, 2, Qt::Key_Tab}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + (c.key == Qt::Key_Tab ? " Tab" : " Return"));
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        doc.ModelData().Units().SetSystem(c.units);
        InputTableView* view = ShowTableOfStage(f, 1, "Material layers");
        ASSERT_NE(view, nullptr);
        const auto nodes = [&doc] { return doc.ModelData().m_stages[0].m_vNodes.size(); };
        const size_t nodeCount = nodes();
        ASSERT_GT(nodeCount, 0u);
        doc.SetModifiedFlag(false);
        const int rec = view->Table().RowCount();
        view->SetCurrentCell(rec, 1);
        TypeText("-12");
        PressKey(c.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->Table().IsPending(rec); }, kPatientWaitMs));

        QString asked;
        RunScripted(f, c.command, {Answer(QMessageBox::Cancel, &asked)});
        EXPECT_TRUE(asked.startsWith(QString("Record %1 is not stored: ").arg(rec))) << asked.toStdString();
        EXPECT_TRUE(asked.endsWith("Discard it?")) << asked.toStdString();
        EXPECT_TRUE(view->Table().IsPending(rec));
        EXPECT_EQ(view->Grid().model()->index(rec - 1, 1).data().toString(), "-12.00");
        EXPECT_EQ(view->Grid().model()->index(rec - 1, 2).data().toString(), "") << "no material given";
        EXPECT_EQ(nodes(), nodeCount) << "the command stopped";
        EXPECT_FALSE(doc.IsModified()) << "the command stopped";

        std::vector<ModalScript::Step> answers(c.questionsAfterOk, Answer(QMessageBox::Ok));
        RunScripted(f, c.command, answers);
        EXPECT_EQ(view->Table().PendingRecord(), 0);
        if (c.command == ID_DELETE_NODES) {
            EXPECT_EQ(nodes(), 0u);
        }
        doc.SetModifiedFlag(false);
    }
}

// A layer's level typed and Tab: the material's combo opens with no entry
// chosen, and leaving it stores nothing. The layer is stored once a material
// is chosen in the combo (Sand, typed as its first letter), at the level typed.
TEST(TablesInWindow, ALayerTabbedThroughTakesOnlyTheMaterialChosen)
{
    ShellFixture f;
    const std::vector<Pelix::Data::VekLayer>& layers = f.Doc().ModelData().m_stages[1].m_vLeftLayers;
    const size_t before = layers.size();
    InputTableView* view = ShowTableOfStage(f, 1, "Material layers");
    ASSERT_NE(view, nullptr);
    const int rec = view->Table().RowCount();
    view->SetCurrentCell(rec, 1);
    TypeText("-12");
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }, kPatientWaitMs));
    EXPECT_EQ(qobject_cast<QComboBox*>(QApplication::focusWidget())->currentText(), "") << "no entry chosen";
    // Tab leaves the combo for the next cell's editor (the first record's level).
    PressKey(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }, kPatientWaitMs));
    EXPECT_TRUE(view->Table().IsPending(rec));
    EXPECT_EQ(layers.size(), before) << "nothing stored without a material";

    PressKey(Qt::Key_Escape);
    view->SetCurrentCell(rec, 2);
    PressKey(Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }, kPatientWaitMs));
    TypeText("S");
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return layers.size() == before + 1; }, kPatientWaitMs));
    EXPECT_FALSE(view->Table().IsPending(rec));
    EXPECT_EQ(view->Table().CellText(rec, 1), "-12.00");
    EXPECT_EQ(view->Table().CellText(rec, 2), "Sand");
    EXPECT_NEAR(layers.back().GetTopLevel(), -12.0, 1e-6);
}

// Chooses in the open material combo the entry that starts with the letter
// and presses Return.
void ChooseMaterial(const QString& letter)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<QComboBox*>(QApplication::focusWidget()); }, kPatientWaitMs));
    TypeText(letter);
    PressKey(Qt::Key_Return);
}

// A new layer typed in part stays the table's new row, as typed, when an
// edit of another layer in the same table merges two layers of one material
// (the table then has a record fewer, and says why).
TEST(TablesInWindow, ALayerTypedInPartOutlivesAnEditThatMergesLayers)
{
    const struct
    {
        const char* typed;
        int field;
        QString text;
    } cases[] = {{"a level", 1, "-12"}, {"a material", 2, "S"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ShellFixture f;
        const std::vector<Pelix::Data::VekLayer>& layers = f.Doc().ModelData().m_stages[1].m_vLeftLayers;
        InputTableView* view = ShowTableOfStage(f, 1, "Material layers");
        ASSERT_NE(view, nullptr);
        ASSERT_GE(layers.size(), 2u);
        ASSERT_NE(layers[0].GetMaterial(), layers[1].GetMaterial());
        const size_t before = layers.size();
        const QString secondMaterial = view->Table().CellText(2, 2);
        const int rec = view->Table().RowCount();
        view->SetCurrentCell(rec, c.field);
        if (c.field == 1) {
            TypeText(c.text);
            PressKey(Qt::Key_Return);
        } else {
            PressKey(Qt::Key_F2);
            ChooseMaterial(c.text);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->Table().IsPending(rec); }, kPatientWaitMs));
        const QString typed = view->Table().CellText(rec, c.field);
        ASSERT_FALSE(typed.isEmpty());

        // The first layer takes the second's material: the two are one layer.
        QString told;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told)});
            view->SetCurrentCell(1, 2);
            PressKey(Qt::Key_F2);
            ChooseMaterial(secondMaterial.left(1));
            ASSERT_TRUE(QTest::qWaitFor([&] { return layers.size() == before - 1; }, kPatientWaitMs));
            QTest::qWait(50);
        }
        // The merge is told; the row typed is not given up, so that is not.
        EXPECT_EQ(told, QString("The layers at 0.00 m and -6.00 m have the same material (%1) and are merged into one "
                                "layer from 0.00 m.")
                            .arg(secondMaterial));
        EXPECT_EQ(view->Table().CellText(1, 2), secondMaterial);
        const int moved = view->Table().RowCount();
        EXPECT_EQ(moved, rec - 1);
        EXPECT_TRUE(view->Table().IsPending(moved));
        EXPECT_EQ(view->Table().CellText(moved, c.field).toStdString(), typed.toStdString());
        EXPECT_EQ(view->Grid().model()->index(moved - 1, c.field).data().toString().toStdString(), typed.toStdString());
        EXPECT_EQ(layers.size(), before - 1) << "the row typed is not stored";
        SaveScreenshot(*view, QStringLiteral("shell_layer_typed_kept_over_merge_%1").arg(c.field));
    }
}

} // namespace tables_in_window

namespace tables_in_window {

// The strut's lever arm, field 7 of the Struts table.
constexpr int kLeverArm = 7;

// The first strut's lever arm in the model a file holds.
double SavedLeverArm(const QString& path)
{
    SilentDocUIServices ui;
    CKervDoc saved(&ui);
    EXPECT_TRUE(saved.OnOpenDocument(path)) << path.toStdString();
    return saved.ModelData().m_struts.empty() ? -1.0 : saved.ModelData().m_struts[0].m_dLeverArm;
}

// The Struts table in the units, with text typed into the first strut's
// lever arm and its editor still open.
InputTableView* TypeLeverArmWithoutEnter(ShellFixture& f, Pelix::Data::CUnit::System units, const QString& text)
{
    f.Doc().ModelData().Units().SetSystem(units);
    InputTableView* view = ShowTableOfStage(f, 0, "Struts");
    if (!view)
        return nullptr;
    view->SetCurrentCell(1, kLeverArm);
    TypeText(text);
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), view->Grid().viewport()) << "the cell's editor is open";
    return view;
}

// A value typed into a cell whose editor is still open belongs to what is
// saved, closed or analysed: Save (Ctrl+S or the ribbon), Save As, Close and
// Analyse take it first, as Enter would, and a save leaves nothing modified.
TEST(TablesInWindow, SaveCloseAndAnalyseTakeTheValueInTheOpenCellEditor)
{
    using System = Pelix::Data::CUnit::System;
    // 0.5 typed: 0.5 m, or 0.5 ft = 0.5 x 0.3048 m = 0.1524 m.
    const struct
    {
        System units;
        double stored;
    } systems[] = {{System::Metric, 0.5}, {System::USCustomary, 0.1524}};
    const struct
    {
        const char* way;
        int command;     // 0: Ctrl+S on the keyboard
        const char* file; // the file written (none: Analyse)
    } ways[] = {
        {"Ctrl+S", 0, "ProppedWall.kvd"},
        {"ribbon Save", ID_FILE_SAVE, "ProppedWall.kvd"},
        {"Save As", ID_FILE_SAVE_AS, "SavedAs.kvd"},
        {"Close", ID_FILE_CLOSE, "ProppedWall.kvd"},
        {"Analyse", ID_ANALYSIS_ANALYSE, nullptr},
    };
    for (const auto& system : systems) {
        for (const auto& way : ways) {
            SCOPED_TRACE(way.way);
            ShellFixture f;
            ASSERT_NE(TypeLeverArmWithoutEnter(f, system.units, "0.5"), nullptr);
            std::vector<ModalScript::Step> steps;
            if (way.command == ID_FILE_SAVE_AS)
                steps.push_back(TypeName(f.dir.path(), "SavedAs", "Kerv Data File (*.kvd)"));
            if (way.command == ID_FILE_CLOSE)
                steps.push_back(Answer(QMessageBox::Yes));
            ModalScript script(std::move(steps));
            if (way.command == 0) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            } else {
                ASSERT_TRUE(f.Frame().Commands().Execute(way.command));
            }
            EXPECT_TRUE(script.Done());
            EXPECT_FALSE(script.Failed());
            if (!way.file) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return f.Doc().ResultsExist(); }, kPatientWaitMs));
                EXPECT_NEAR(f.Doc().ModelData().m_struts[0].m_dLeverArm, system.stored, 1e-7);
                f.Doc().SetModifiedFlag(false);
                continue;
            }
            EXPECT_NEAR(SavedLeverArm(f.dir.filePath(way.file)), system.stored, 1e-7);
            if (way.command != ID_FILE_CLOSE) {
                EXPECT_FALSE(f.Doc().IsModified());
            }
        }
    }
}

// A value the open editor holds that Enter would refuse stops the save, the
// close and the analysis: the refusal names its column, nothing else happens,
// and the editor stays open with the text as typed, to be corrected or given
// up with Esc.
TEST(TablesInWindow, ARefusedValueInTheOpenCellEditorStopsSaveCloseAndAnalyse)
{
    using F = MaterialTable::MaterialField;
    const struct
    {
        const char* table;
        int rec, field;
        const char* typed;
        const char* refusal;
    } typings[] = {
        {"Struts", 1, kLeverArm, "x", "Lever arm [m]: Please enter a number."},
        {"Materials", 1, F::DeltaPhi, "5", "Delta / phi ratio: Please enter a value between -1 and 1."},
    };
    for (const auto& typing : typings)
        for (const int command : {0, ID_FILE_CLOSE, ID_ANALYSIS_ANALYSE}) {
            SCOPED_TRACE(std::string(typing.table) + " " + std::to_string(command));
            ShellFixture f;
            const KervData& model = f.Doc().ModelData();
            const double leverArm = model.m_struts[0].m_dLeverArm;
            const double deltaPhi = model.m_materials[0].m_dWallSoilfric_Ratio;
            InputTableView* view = ShowTableOfStage(f, 0, typing.table);
            ASSERT_NE(view, nullptr);
            const QString shown = view->Table().CellText(typing.rec, typing.field);
            view->SetCurrentCell(typing.rec, typing.field);
            TypeText(typing.typed);
            ASSERT_EQ(QApplication::focusWidget()->parentWidget(), view->Grid().viewport()) << "the cell's editor is open";
            ASSERT_TRUE(QFile::remove(f.model));
            QString told;
            QString notSaved;
            {
                // A save also says that the file was not saved.
                std::vector<ModalScript::Step> answers{Answer(QMessageBox::Ok, &told)};
                if (command == 0)
                    answers.push_back(Answer(QMessageBox::Ok, &notSaved));
                ModalScript script(answers);
                if (command == 0) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
                } else {
                    ASSERT_TRUE(f.Frame().Commands().Execute(command));
                }
                EXPECT_TRUE(script.Done());
                EXPECT_FALSE(script.Failed());
            }
            EXPECT_EQ(told, typing.refusal);
            if (command == 0) {
                EXPECT_TRUE(notSaved.startsWith(f.Doc().GetTitle() + " was not saved: the value typed in the table was "
                                                                     "refused."))
                    << notSaved.toStdString();
            }
            EXPECT_FALSE(QFile::exists(f.model));
            ASSERT_FALSE(f.app.Documents().empty()) << "the document stays open";
            EXPECT_FALSE(f.Frame().Views().IsViewOpen(f.Doc(), KvdcalView::Title())) << "no analysis ran";
            EXPECT_EQ(model.m_struts[0].m_dLeverArm, leverArm);
            EXPECT_EQ(model.m_materials[0].m_dWallSoilfric_Ratio, deltaPhi);
            EXPECT_FALSE(f.Doc().IsModified());

            auto* editor = qobject_cast<QLineEdit*>(view->Grid().indexWidget(view->Grid().currentIndex()));
            ASSERT_NE(editor, nullptr) << "the cell's editor stays open";
            EXPECT_EQ(editor->text(), typing.typed) << "the typed text is kept";
            ASSERT_TRUE(ShowActive(f.Frame()));
            EXPECT_EQ(QApplication::focusWidget(), editor) << "the keyboard is in the editor";
            QTest::keyClick(editor, Qt::Key_Escape);
            EXPECT_EQ(view->Grid().indexWidget(view->Grid().currentIndex()), nullptr) << "Esc gives the typed text up";
            EXPECT_EQ(view->Table().CellText(typing.rec, typing.field), shown);
        }
}

} // namespace tables_in_window

namespace tables_in_window {

// Clicks the button or radio button of that text in widget.
template <class Button> void ClickButton(QWidget& widget, const QString& text)
{
    for (Button* button : widget.findChildren<Button*>())
        if (button->text() == text)
            QTest::mouseClick(button, Qt::LeftButton);
}

// The node-generation form's "Manual override" chosen and applied; false where the form does not open.
bool ApplyManualNodes(ShellFixture& f)
{
    QWidget* nodeForm = f.Frame().Views().OpenView(f.Doc(), QStringLiteral("Specification"));
    if (!nodeForm)
        return false;
    ClickButton<QRadioButton>(*nodeForm, "&Manual override");
    ClickButton<QPushButton>(*nodeForm, "&Apply");
    return true;
}

// Node Data as the user reaches an editable EI column: the node-generation
// form's "Manual override" applied, Next to stage 1, then the explorer's
// "Wall data" of that stage (the stage's wall command).
InputTableView* OpenNodeDataOfStage1WithManualNodes(ShellFixture& f)
{
    if (!ApplyManualNodes(f) || f.Doc().ModelData().m_nodeGenParams.m_nNodeGeneration != 0 ||
        !f.Frame().Commands().Execute(ID_STAGE_NEXT) || !f.Frame().Commands().Execute(ID_STAGE_WALL))
        return nullptr;
    auto* view = qobject_cast<InputTableView*>(f.Frame().Views().GetView(f.Doc(), QStringLiteral("Node Data")));
    if (view)
        view->Grid().setFocus();
    return view;
}

// The program window shown in the units, with Node Data as OpenNodeDataOfStage1WithManualNodes opens it.
InputTableView* ShowNodeDataOfStage1WithManualNodes(ShellFixture& f, Pelix::Data::CUnit::System units)
{
    f.Doc().ModelData().Units().SetSystem(units);
    return ShowActive(f.Frame()) ? OpenNodeDataOfStage1WithManualNodes(f) : nullptr;
}

// Chooses the unit of that label in the Units pane as the user does (the combo's activation).
void ChooseUnitInPane(ShellFixture& f, int dimension, const QString& label)
{
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_GLOBAL_UNITS));
    auto* combo = qobject_cast<QComboBox*>(f.Frame().PropertyPane(2)->Grid().Editor(dimension));
    ASSERT_NE(combo, nullptr);
    const int choice = combo->findText(label);
    ASSERT_GE(choice, 0) << label.toStdString();
    combo->setCurrentIndex(choice);
    emit combo->activated(choice);
}

// A layer typed in stage 0 without its material (Tab, then Esc from the
// material's list) is not dropped by the Specification view's Apply or by a
// unit chosen in the Units pane, both of which reload every table: each asks
// first; Cancel keeps the layer as typed and changes nothing, OK gives the
// layer up and the change is made.
TEST(TablesInWindow, ApplyAndAUnitChangeAskBeforeALayerTypedIsGivenUp)
{
    const int length = Pelix::Dimension::Length;
    const struct
    {
        const char* way;
        std::function<void(ShellFixture&)> change;
        std::function<bool(CKervDoc&)> changed;
    } ways[] = {
        {"Manual override, Apply",
         [](ShellFixture& f) { ASSERT_TRUE(ApplyManualNodes(f)); },
         [](CKervDoc& doc) { return doc.ModelData().m_nodeGenParams.m_nNodeGeneration == 0; }},
        {"Length m to ft", [](ShellFixture& f) { ChooseUnitInPane(f, Pelix::Dimension::Length, "ft"); },
         [length](CKervDoc& doc) { return doc.ModelData().Units().Label(length) == "ft"; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowTableOfStage(f, 0, "Material layers");
        ASSERT_NE(view, nullptr);
        ASSERT_FALSE(way.changed(doc));
        const size_t layers = doc.ModelData().m_stages[0].m_vLeftLayers.size();
        const int rec = view->Table().RowCount();
        view->SetCurrentCell(rec, 1);
        TypeText("-8");
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->Table().IsPending(rec); }, kPatientWaitMs));

        QString asked;
        {
            ModalScript script({Answer(QMessageBox::Cancel, &asked)});
            way.change(f);
        }
        EXPECT_TRUE(asked.startsWith(QString("Record %1 is not stored: ").arg(rec))) << asked.toStdString();
        EXPECT_TRUE(asked.endsWith("Discard it?")) << asked.toStdString();
        QTest::qWait(10); // a refused pane change reloads the pane once the edit has ended
        EXPECT_FALSE(way.changed(doc)) << "Cancel stops the change";
        EXPECT_TRUE(view->Table().IsPending(rec));
        EXPECT_EQ(view->Grid().model()->index(rec - 1, 1).data().toString(), "-8.00");

        asked.clear();
        {
            ModalScript script({Answer(QMessageBox::Ok, &asked)});
            way.change(f);
        }
        EXPECT_TRUE(asked.endsWith("Discard it?")) << asked.toStdString();
        EXPECT_TRUE(way.changed(doc)) << "OK makes the change";
        EXPECT_EQ(view->Table().PendingRecord(), 0);
        EXPECT_EQ(doc.ModelData().m_stages[0].m_vLeftLayers.size(), layers);
        doc.SetModifiedFlag(false);
    }
}

// Clicks the record column of record first, then shift-clicks that of last.
void SelectRecordsByMouse(InputTableView& view, int first, int last)
{
    QTableView& grid = view.Grid();
    const auto centre = [&](int rec) { return grid.visualRect(grid.model()->index(rec - 1, 0)).center(); };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(first));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(last));
}

// Edits are not kept for undoing: after a typed value Undo, Redo and the
// quick-access Undo stay disabled, and their tips promise nothing.
TEST(TablesInWindow, UndoAndRedoStayDisabledAndPromiseNothing)
{
    ShellFixture f;
    ASSERT_TRUE(ShowActive(f.Frame()));
    InputTableView* view = OpenNodeDataOfStage1WithManualNodes(f);
    ASSERT_NE(view, nullptr);
    TypeIntoCell(*view, 5, 2, "100000");
    ASSERT_EQ(f.Doc().ModelData().m_stages[1].m_vNodes[4].m_dEIVal, 1e8);
    Pelix::CommandRegistry& commands = f.Frame().Commands();
    commands.UpdateAll();
    for (int id : {ID_UNDO, ID_REDO, ID_EDIT_UNDO}) {
        const QAction* action = commands.Action(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_FALSE(action->isEnabled()) << id;
        EXPECT_TRUE(action->toolTip().contains("not available")) << id << ": " << qPrintable(action->toolTip());
    }
    f.Doc().SetModifiedFlag(false);
}

// Nodes entered by hand, stage 1: a level typed for the bottom node, then
// two rows inserted above node 3 (held blank: nothing is stored until each
// has a level), then the EI of node 5, shown in row 7, cleared. The blank is
// refused by the field's name and the EI stays in this and every later
// stage: an EI of 0 would end the wall at that node (-4.5 m).
TEST(TablesInWindow, ABlankEIIsRefusedAfterAnInsert)
{
    using System = Pelix::Data::CUnit::System;
    // EI 1.2e8 N·m²/m = 120000 kN·m²/m = 1.2e8 / (4448.2216 N x 0.3048 m) = 88507.46 kip·ft²/ft.
    const struct
    {
        System units;
        const char* bottomLevel;  // typed for node 15, below node 14 (-18.2 m = -59.71 ft)
        const char* shownLevel;
        const char* shownEI;
    } cases[] = {{System::Metric, "-20.5", "-20.50", "120000.00"}, {System::USCustomary, "-70", "-70.00", "88507.46"}};
    for (const auto& c : cases) {
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowNodeDataOfStage1WithManualNodes(f, c.units);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->Table().CellStateOf(5, 2), Pelix::CellEditable);
        const auto& stages = doc.ModelData().m_stages;
        const double ei = stages[1].m_vNodes[4].m_dEIVal;
        ASSERT_EQ(ei, 1.2e8);

        view->SetCurrentCell(15, 1);
        TypeText(c.bottomLevel);
        PressKey(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->Table().CellText(15, 1) == c.shownLevel; }, kPatientWaitMs));
        SelectRecordsByMouse(*view, 3, 4);
        PressKey(Qt::Key_Insert);
        EXPECT_EQ(stages[1].m_vNodes.size(), 15u) << "nothing stored";
        EXPECT_TRUE(view->Table().IsPending(3) && view->Table().IsPending(4));
        EXPECT_EQ(view->Table().CellText(3, 1), "");

        QString told;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told)});
            TypeIntoCell(*view, 7, 2, {});
        }
        EXPECT_EQ(told, "Please enter a value for EI below node.");
        for (size_t stage = 1; stage < stages.size(); ++stage)
            EXPECT_EQ(stages[stage].m_vNodes[4].m_dEIVal, ei) << "stage " << stage;
        EXPECT_EQ(view->Table().CellText(7, 2), c.shownEI);
        SaveScreenshot(*view, QStringLiteral("shell_node_data_blank_ei_refused_%1").arg(static_cast<int>(c.units)));
        doc.SetModifiedFlag(false);
    }
}

// Pastes text into the table at the cell with Ctrl+V, as from another program.
void PasteWithCtrlV(InputTableView& view, int rec, int field, const QString& text)
{
    QApplication::clipboard()->setText(text);
    ASSERT_TRUE(ShowActive(*view.window()));
    view.Grid().setFocus();
    view.SetCurrentCell(rec, field);
    QTest::keyClick(&view.Grid(), Qt::Key_V, Qt::ControlModifier);
}

// The node levels of every stage.
std::vector<std::vector<double>> NodeLevels(const KervData& model)
{
    std::vector<std::vector<double>> levels;
    for (const auto& stage : model.m_stages) {
        levels.emplace_back();
        for (const auto& node : stage.m_vNodes)
            levels.back().push_back(node.m_dLevel);
    }
    return levels;
}

// Nodes entered by hand, stage 1 (node 8 at -8 m = -26.25 ft): a level another
// node stands at is refused where it is typed, and a pasted block that
// repeats one is refused whole, each naming the column as its header shows
// it and the node repeated; nothing is stored. In feet the level typed as the
// table shows it (-26.25 ft = -8.001 m) is that node's.
TEST(TablesInWindow, ALevelAnotherNodeStandsAtIsRefusedWhereItIsTyped)
{
    using System = Pelix::Data::CUnit::System;
    const struct
    {
        System units;
        const char* repeated;
        const char* below;  // a level below every node
        const char* refusal;
    } cases[] = {
        {System::Metric, "-8", "-30", "Level [m]: Node 8 is already at this level (-8.00 m): please enter another level."},
        {System::USCustomary, "-26.25", "-100",
         "Level [ft]: Node 8 is already at this level (-26.25 ft): please enter another level."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeated);
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowNodeDataOfStage1WithManualNodes(f, c.units);
        ASSERT_NE(view, nullptr);
        ASSERT_DOUBLE_EQ(doc.ModelData().m_stages[1].m_vNodes[7].m_dLevel, -8.0);
        const auto before = NodeLevels(doc.ModelData());
        const int append = view->Table().RowCount();

        QString told;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told)});
            TypeIntoCell(*view, append, 1, c.repeated);
        }
        EXPECT_EQ(told, c.refusal);
        EXPECT_EQ(NodeLevels(doc.ModelData()), before);
        EXPECT_EQ(view->Table().PendingRecord(), 0);
        EXPECT_EQ(view->Table().CellText(append, 1), "");

        told.clear();
        {
            ModalScript script({Answer(QMessageBox::Ok, &told)});
            PasteWithCtrlV(*view, append, 1, QString("%1\n%2\n").arg(c.below, c.repeated));
        }
        EXPECT_EQ(told, QString("Record %1 was refused, so nothing was pasted: %2").arg(append + 1).arg(c.refusal));
        EXPECT_EQ(NodeLevels(doc.ModelData()), before) << "the paste is refused whole";
        EXPECT_EQ(view->Table().RowCount(), append);
        SaveScreenshot(*view, QStringLiteral("shell_node_data_repeated_level_%1").arg(static_cast<int>(c.units)));
        doc.SetModifiedFlag(false);
    }
}

// Nodes entered by hand, stage 1: Insert with node 3 selected shows a blank
// row 3 that stores nothing until it has a level of its own. Save, Analyse
// and the next stage ask before giving it up (Generate and Delete Nodes are
// off while nodes are entered by hand): Cancel keeps the row and stops the
// command. A level typed into the row then takes its place among the
// nodes; OK gives the row up and the command runs.
TEST(TablesInWindow, AnInsertedNodeWaitsForItsLevelAndIsNotGivenUpUnasked)
{
    const struct
    {
        const char* way;
        std::function<void(ShellFixture&, InputTableView&)> command;
    } ways[] = {
        {"Ctrl+S", [](ShellFixture&, InputTableView& view) { PressCtrlS(view); }},
        {"Analyse", [](ShellFixture& f, InputTableView&) { EXPECT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE)); }},
        {"Next stage", [](ShellFixture& f, InputTableView&) { EXPECT_TRUE(f.Frame().Commands().Execute(ID_STAGE_NEXT)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        ASSERT_TRUE(ShowActive(f.Frame()));
        InputTableView* view = OpenNodeDataOfStage1WithManualNodes(f);
        ASSERT_NE(view, nullptr);
        const auto before = NodeLevels(doc.ModelData());
        SelectRecordsByMouse(*view, 3, 3);
        PressKey(Qt::Key_Insert);
        ASSERT_TRUE(view->Table().IsPending(3));
        EXPECT_EQ(NodeLevels(doc.ModelData()), before) << "nothing stored";
        ASSERT_TRUE(QFile::remove(f.model));

        QString asked;
        {
            ModalScript script({Answer(QMessageBox::Cancel, &asked)});
            way.command(f, *view);
        }
        EXPECT_EQ(asked, "Record 3 is not stored: Level [m]: Please enter a value.\nDiscard it?");
        EXPECT_TRUE(view->Table().IsPending(3));
        EXPECT_EQ(view->Table().CellText(3, 1), "");
        EXPECT_EQ(NodeLevels(doc.ModelData()), before) << "the command stopped";
        EXPECT_FALSE(QFile::exists(f.model)) << "nothing saved";
        EXPECT_FALSE(f.Frame().Views().IsViewOpen(doc, KvdcalView::Title())) << "no analysis ran";
        EXPECT_EQ(doc.m_nCurrentStage, 1);

        // Midway between nodes 2 and 3, typed once the window is active again.
        const double level = (before[1][1] + before[1][2]) / 2.0;
        ASSERT_TRUE(ShowActive(*view->window()));
        view->Grid().setFocus();
        TypeIntoCell(*view, 3, 1, QString::number(level, 'f', 2));
        EXPECT_FALSE(view->Table().IsPending(3));
        for (size_t stage = 0; stage < before.size(); ++stage) {
            ASSERT_EQ(doc.ModelData().m_stages[stage].m_vNodes.size(), before[stage].size() + 1) << stage;
            EXPECT_NEAR(doc.ModelData().m_stages[stage].m_vNodes[2].m_dLevel, level, 0.006) << stage;
        }
        doc.SetModifiedFlag(false);
    }

    // OK gives an inserted row up and the save goes on.
    ShellFixture f;
    ASSERT_TRUE(ShowActive(f.Frame()));
    InputTableView* view = OpenNodeDataOfStage1WithManualNodes(f);
    ASSERT_NE(view, nullptr);
    const auto before = NodeLevels(f.Doc().ModelData());
    SelectRecordsByMouse(*view, 3, 3);
    PressKey(Qt::Key_Insert);
    ASSERT_TRUE(view->Table().IsPending(3));
    ASSERT_TRUE(QFile::remove(f.model));
    {
        ModalScript script({Answer(QMessageBox::Ok)});
        PressCtrlS(*view);
    }
    EXPECT_TRUE(QFile::exists(f.model));
    EXPECT_EQ(view->Table().PendingRecord(), 0);
    EXPECT_EQ(NodeLevels(f.Doc().ModelData()), before);
    EXPECT_FALSE(f.Doc().IsModified());
}

} // namespace tables_in_window

namespace tables_in_window {

// The explorer's item that starts with text, as the pane shows it ("" for none).
QString ExplorerText(ShellFixture& f, const QString& text)
{
    const auto found = f.Frame().Explorer().Tree().findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
    return found.isEmpty() ? QString() : found.front()->text(0);
}

// The material of the layer a level lies in (a level at a layer's top is in that layer).
int MaterialAt(const std::vector<Pelix::Data::VekLayer>& layers, double level)
{
    int material = 0;
    for (const Pelix::Data::VekLayer& layer : layers)
        if (layer.GetTopLevel() >= level - 1e-6)
            material = layer.GetMaterial();
    return material;
}

// Every node whose material on a side is not that of the layer it stands in
// on that side of its stage, as "stage s, node n (level): left m, layer k".
QStringList NodesOutsideTheirLayers(const KervData& model)
{
    QStringList wrong;
    for (size_t s = 0; s < model.m_stages.size(); ++s) {
        const Pelix::Data::VekKervStage& stage = model.m_stages[s];
        for (size_t n = 0; n < stage.m_vNodes.size(); ++n) {
            const Pelix::Data::VekKervNode& node = stage.m_vNodes[n];
            const int zones[] = {node.m_nLeftZone, node.m_nRightZone};
            for (int side = 0; side < 2; ++side) {
                const int layer = MaterialAt(stage.Layers(side), node.m_dLevel);
                if (zones[side] != layer)
                    wrong << QString("stage %1, node %2 (%3 m): %4 material %5, layer's %6")
                                 .arg(s).arg(n + 1).arg(node.m_dLevel).arg(side == 0 ? "left" : "right")
                                 .arg(zones[side]).arg(layer);
            }
        }
    }
    return wrong;
}

// Answers the message boxes a run shows, keeping their texts: Cancel to the
// question on levels in close proximity (node generation stops), OK to the rest.
struct RunAnswers
{
    RunAnswers()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts << box->text();
            const bool stop = box->text().contains("close proximity") && box->button(QMessageBox::Cancel);
            box->button(stop ? QMessageBox::Cancel : QMessageBox::Ok)->click();
        });
        timer.start(10);
    }
    QTimer timer;
    QStringList texts;
};

// The ground of stage 0 (left and right: Sand from 0 m, Gravel from -6 m,
// 15 generated nodes) changed in the Material layers table: by a level
// typed, a row pasted or a row deleted. The generated mesh goes at once (the
// explorer no longer counts 15 nodes, and the node tables open beside the
// layers list none of them), and Analyse as the ribbon runs it
// meshes the ground as it now is: every node of every stage takes the
// material of the layer it stands in. Where the new level stops node
// generation (close to the toe, at -11 m, and the user cancels), nothing
// is analysed: the old mesh, with Gravel from -6 m, never is.
TEST(TablesInWindow, ALayerChangedDeletesTheMeshAndAnalyseMeshesTheGroundAsChanged)
{
    const struct
    {
        const char* way;
        std::function<void(InputTableView&)> edit;
        std::vector<std::pair<double, int>> left;  // stage 0's left layers after the edit: top level, material
        bool analysed;
    } ways[] = {
        {"level typed", [](InputTableView& view) { TypeIntoCell(view, 2, 1, "-7"); }, {{0.0, 1}, {-7.0, 2}}, true},
        {"row pasted", [](InputTableView& view) { PasteWithCtrlV(view, 3, 1, "-12\tSand\n"); },
         {{0.0, 1}, {-6.0, 2}, {-12.0, 1}}, true},
        {"row deleted",
         [](InputTableView& view) {
             SelectRecordsByMouse(view, 2, 2);
             QTest::keyClick(&view.Grid(), Qt::Key_Delete, Qt::ControlModifier);
         },
         {{0.0, 1}}, true},
        {"level typed near the toe", [](InputTableView& view) { TypeIntoCell(view, 2, 1, "-10.95"); },
         {{0.0, 1}, {-10.95, 2}}, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        const KervData& model = doc.ModelData();
        InputTableView* view = ShowTableOfStage(f, 0, "Material layers");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(model.m_stages[0].m_vNodes.size(), 15u);
        ASSERT_EQ(ExplorerText(f, "Node levels").toStdString(), "Node levels (15)");
        ASSERT_TRUE(NodesOutsideTheirLayers(model).isEmpty());
        QList<InputTableView*> nodeTables;
        for (const QString& title : {QStringLiteral("Node Data"), QStringLiteral("Node Levels")}) {
            nodeTables << OpenTable(f, title);
            ASSERT_NE(nodeTables.back(), nullptr) << title.toStdString();
            ASSERT_EQ(nodeTables.back()->Table().RecordCount(), 15) << title.toStdString();
        }
        view = OpenTable(f, "Material layers");
        ASSERT_NE(view, nullptr);

        way.edit(*view);
        std::vector<std::pair<double, int>> left;
        for (const auto& layer : model.m_stages[0].m_vLeftLayers)
            left.emplace_back(std::round(layer.GetTopLevel() * 100.0) / 100.0, layer.GetMaterial());
        ASSERT_EQ(left, way.left);
        for (size_t s = 0; s < model.m_stages.size(); ++s)
            EXPECT_EQ(model.m_stages[s].m_vNodes.size(), 0u) << "stage " << s << ": the old mesh is gone";
        EXPECT_EQ(ExplorerText(f, "Node levels").toStdString(), "Node levels");
        for (InputTableView* nodeTable : nodeTables)
            EXPECT_EQ(nodeTable->Table().RecordCount(), 0) << "no row of the old mesh is left to edit";

        RunAnswers answers;
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
        auto* progress = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(doc, KvdcalView::Title()));
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return doc.ResultsExist() || progress->CheckStatus() > 0; }, kPatientWaitMs));
        EXPECT_EQ(doc.ResultsExist(), way.analysed) << answers.texts.join('|').toStdString();
        EXPECT_EQ(NodesOutsideTheirLayers(model).join('\n').toStdString(), "");
        if (way.analysed) {
            EXPECT_EQ(ExplorerText(f, "Node levels").toStdString(),
                      QString("Node levels (%1)").arg(model.m_stages[0].m_vNodes.size()).toStdString());
        } else {
            EXPECT_TRUE(answers.texts.contains("Nodes have not been generated or specified."))
                << answers.texts.join('|').toStdString();
            EXPECT_TRUE(model.m_stages[0].m_vNodes.empty());
        }
        doc.SetModifiedFlag(false);
    }
}

// Material layers of stage 0, left side Sand from 0 m and Gravel from -6 m:
// Sand typed from -12 m, then Gravel from -3 m. The table then reads Sand,
// Gravel from -3 m, Sand from -12 m: the Gravel from -6 m lies under the
// Gravel typed and is merged into it, and the user is told so. A pasted row
// that merges is told too.
TEST(TablesInWindow, ALayerMergedIntoTheOneAboveItIsTold)
{
    const QString merged =
        "The layers at -3.00 m and -6.00 m have the same material (Gravel) and are merged into one layer from -3.00 m.";
    for (const bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "pasted" : "typed");
        ShellFixture f;
        const std::vector<Pelix::Data::VekLayer>& layers = f.Doc().ModelData().m_stages[0].m_vLeftLayers;
        InputTableView* view = ShowTableOfStage(f, 0, "Material layers");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(layers.size(), 2u);
        const auto typeLayer = [&](const QString& level, const QString& material) {
            const int rec = view->Table().RowCount();
            view->SetCurrentCell(rec, 1);
            TypeText(level);
            PressKey(Qt::Key_Tab);
            ChooseMaterial(material);
        };
        typeLayer("-12", "S");
        ASSERT_TRUE(QTest::qWaitFor([&] { return layers.size() == 3u; }, kPatientWaitMs));

        QString told;
        {
            const QString shot = QStringLiteral("shell_layer_merged_told_box_%1").arg(paste ? "pasted" : "typed");
            ModalScript script({[&](QWidget& box) {
                SaveScreenshot(box, shot);
                return Answer(QMessageBox::Ok, &told)(box);
            }});
            if (paste)
                PasteWithCtrlV(*view, 4, 1, "-3\tGravel\n");
            else
                typeLayer("-3", "G");
            ASSERT_TRUE(QTest::qWaitFor([&] { return script.Done(); }, kPatientWaitMs)) << "nothing told";
        }
        EXPECT_EQ(told, merged);
        const QStringList rows = {"0.00 Sand", "-3.00 Gravel", "-12.00 Sand"};
        ASSERT_EQ(view->Table().RecordCount(), rows.size());
        for (int rec = 1; rec <= rows.size(); ++rec)
            EXPECT_EQ(view->Table().CellText(rec, 1) + ' ' + view->Table().CellText(rec, 2), rows[rec - 1]) << rec;
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_NEAR(layers[1].GetTopLevel(), -3.0, 1e-6);
        SaveScreenshot(*view, QStringLiteral("shell_layer_merged_told_%1").arg(paste ? "pasted" : "typed"));
        f.Doc().SetModifiedFlag(false);
    }
}

// The headings of the factor columns (row 2 of the header, over a number column), in order.
QStringList FactorHeadings(InputTableView& view)
{
    QStringList headings;
    for (int field = 1; field <= view.Table().FieldCount(); ++field)
        for (const auto& cell : view.Table().HeaderCells())
            if (cell.m_nFirstRow == 2 && cell.m_nFirstCol == field &&
                view.Table().Field(field).m_kind == Pelix::FieldKind::Float)
                headings << cell.m_sText;
    return headings;
}

// A second Eurocode 7 factor set typed in the table ("Mine", used in the
// analysis by default) is analysed with the two built-in ones. Deleting it
// (Ctrl+Delete on its row) asks first; after OK the results go with it, none
// left tied to the sets as they were. The table shows the factors of
// Eurocode 7 alone.
TEST(TablesInWindow, DeletingAnAnalysedFactorSetDeletesTheResults)
{
    ShellFixture f;
    CKervDoc& doc = f.Doc();
    ASSERT_TRUE(ShowActive(f.Frame()));
    InputTableView* view = OpenTable(f, "Eurocode 7 Partial factor sets");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(FactorHeadings(*view).join(" | ").toStdString(),
              "Variable action: favourable | Variable action: unfavourable | Permanent action: favourable | "
              "Permanent action: unfavourable | Unfactored | Soil: tan phi' | Soil: c' | Soil: cu | Soil: unit weight | "
              "Soil: E");
    const int rec = view->Table().RowCount();
    TypeIntoCell(*view, rec, 1, "Mine");
    ASSERT_EQ(view->Table().RecordCount(), rec);
    ASSERT_TRUE(f.Analyse());
    ASSERT_EQ(doc.ModelData().m_setResults.size(), 3u);

    QString asked;
    {
        ModalScript script({Answer(QMessageBox::Ok, &asked)});
        ASSERT_TRUE(ShowActive(*view->window()));
        SelectRecordsByMouse(*view, rec, rec);
        QTest::keyClick(&view->Grid(), Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_EQ(asked, "This change will invalidate your results and they will be deleted.");
    EXPECT_EQ(view->Table().RecordCount(), rec - 1);
    EXPECT_FALSE(doc.ResultsExist());
    EXPECT_TRUE(doc.ModelData().m_setResults.empty());
    doc.SetModifiedFlag(false);
}

// Nodes entered by hand: records deleted from Node Data or Node Levels
// (Ctrl+Delete on a row chosen by mouse) are counted off in the explorer at once.
TEST(TablesInWindow, NodesDeletedAreCountedOffInTheExplorer)
{
    for (const char* title : {"Node Data", "Node Levels"}) {
        SCOPED_TRACE(title);
        ShellFixture f;
        ASSERT_TRUE(ShowActive(f.Frame()));
        ASSERT_NE(OpenNodeDataOfStage1WithManualNodes(f), nullptr);
        InputTableView* view = OpenTable(f, title);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(ExplorerText(f, "Node levels").toStdString(), "Node levels (15)");
        SelectRecordsByMouse(*view, 3, 4);
        QTest::keyClick(&view->Grid(), Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(f.Doc().ModelData().m_stages[0].m_vNodes.size(), 13u);
        EXPECT_EQ(ExplorerText(f, "Node levels").toStdString(), "Node levels (13)");
        f.Doc().SetModifiedFlag(false);
    }
}

} // namespace tables_in_window

namespace tables_in_window {

// The width the grid's delegate needs to draw the cell's text whole, unelided.
int WidthToShowWhole(QTableView& grid, const QModelIndex& index)
{
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.font = grid.font();
    return grid.itemDelegateForIndex(index)->sizeHint(option, index).width();
}

// The words of the PDF's text, as pdftotext lays it out.
QStringList PdfWords(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    return QString::fromUtf8(text.readAllStandardOutput()).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

// Moduli typed into the Materials table show whole in the grid and print
// whole: on the page set by Print Setup (landscape, 30 mm top margin) the
// table's PDF never breaks a number over two lines.
TEST(TablesInWindow, TypedModuliShowAndPrintWhole)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    using System = Pelix::Data::CUnit::System;
    const struct
    {
        System units;
        QStringList typed;  // E0 of the first records: kPa, or ksf
    } cases[] = {{System::Metric, {"33000", "80000"}}, {System::USCustomary, {"2080000", "80000"}}};
    for (const auto& c : cases) {
        QuietShellFixture f;
        Pelix::PageSetup::SetPage(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                              QMarginsF(12, 30, 12, 12), QPageLayout::Millimeter));
        f.Doc().ModelData().Units().SetSystem(c.units);
        f.Doc().UpdateAllViews(nullptr, UpdateHint::UnitsChanged);
        InputTableView* view = ShowTableOfStage(f, 0, "Materials");
        ASSERT_NE(view, nullptr);
        ASSERT_GE(view->Table().RecordCount(), c.typed.size());
        for (int rec = 1; rec <= c.typed.size(); ++rec)
            TypeIntoCell(*view, rec, MaterialTable::E0, c.typed[rec - 1]);
        for (int rec = 1; rec <= c.typed.size(); ++rec) {
            const QModelIndex cell = view->Model().index(rec - 1, MaterialTable::E0);
            EXPECT_EQ(cell.data().toDouble(), c.typed[rec - 1].toDouble());
            EXPECT_GE(view->Grid().columnWidth(MaterialTable::E0), WidthToShowWhole(view->Grid(), cell))
                << qPrintable(cell.data().toString()) << " is elided";
        }
        SaveScreenshot(*view, QStringLiteral("shell_materials_typed_moduli_%1").arg(static_cast<int>(c.units)));

        QTemporaryDir dir;
        const QString pdf = dir.filePath("Materials.pdf");
        ASSERT_TRUE(view->ExportPdf(pdf));
        const QString kept =
            QDir(KERV_BINARY_DIR).filePath(QStringLiteral("screenshots/shell_materials_%1.pdf").arg(int(c.units)));
        QFile::remove(kept);
        QFile::copy(pdf, kept);
        const QStringList words = PdfWords(pdf);
        const Pelix::RecordTable& table = view->Table();
        for (int rec = 1; rec <= table.RecordCount(); ++rec)
            for (int field = 1; field <= table.FieldCount(); ++field) {
                bool number = false;
                table.CellText(rec, field).toDouble(&number);
                EXPECT_TRUE(!number || words.contains(table.CellText(rec, field)))
                    << qPrintable(table.CellText(rec, field)) << " of record " << rec << ", field " << field
                    << " is not printed whole";
            }
        f.Doc().SetModifiedFlag(false);
    }
    Pelix::PageSetup::Reset();
    Pelix::Prompter::SetQuiet(false);
}

} // namespace tables_in_window

namespace tables_in_window {

// The program window shown, the model in that unit system and the table of that title opened at the stage.
InputTableView* ShowTableInUnits(ShellFixture& f, Pelix::Data::CUnit::System units, int stage, const QString& title)
{
    f.Doc().ModelData().Units().SetSystem(units);
    f.Doc().UpdateAllViews(nullptr, UpdateHint::UnitsChanged);
    return ShowTableOfStage(f, stage, title);
}

// A new material typed along its row, Tab after each value and Tab over the
// cells that take none (the mode, the computed Ka to Kpc), as a user types:
// the row starts Calculated and Drained (shape factor 1), the keyboard stays
// in the table and every value typed is stored; in metres and in feet.
TEST(TablesInWindow, ANewMaterialTypedThroughWithTabKeepsEveryValue)
{
    using System = Pelix::Data::CUnit::System;
    using F = MaterialTable::MaterialField;
    const struct
    {
        System units;
        const char* e0;
        double e0Stored;  // Pa
        const char* weight;
        double weightStored;  // N/m³
    } cases[] = {{System::Metric, "30000", 30e6, "19", 19000.0},
                 {System::USCustomary, "600", 600.0 * 47880.26, "120", 120.0 * 157.087464}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.units));
        QuietShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowTableInUnits(f, c.units, 0, "Materials");
        ASSERT_NE(view, nullptr);
        const int rec = view->Table().RecordCount() + 1;
        view->SetCurrentCell(rec, F::Description);
        // Value (nothing: a cell passed over) for each field from the description on.
        const QStringList typed = {"Clay", c.e0, c.weight, "0.5", {}, "35", "0.5", "0", "0", {}, {}, {}, {}, "0.6", "5"};
        for (const QString& value : typed) {
            TypeText(value);
            PressKey(Qt::Key_Tab);
            ASSERT_TRUE(QApplication::focusWidget() && view->Grid().isAncestorOf(QApplication::focusWidget()))
                << "after " << value.toStdString() << " the keyboard left the table";
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Table().IsPending(rec); }, kPatientWaitMs));
        const auto& materials = doc.ModelData().m_materials;
        ASSERT_EQ(static_cast<int>(materials.size()), rec);
        const Pelix::Data::VekKervMaterial& m = materials.back();
        EXPECT_EQ(m.Name(), "Clay");
        EXPECT_NEAR(m.m_dEref, c.e0Stored, c.e0Stored * 1e-6);
        EXPECT_NEAR(m.m_dUnitWeight, c.weightStored, c.weightStored * 1e-6);
        EXPECT_EQ(m.GetIEpc(), 1) << "Calculated";
        EXPECT_EQ(m.GetDrain_Undrain(), 1) << "Drained";
        // A shape factor passed over is a new material's: Mohr-Coulomb, should the soil be made undrained.
        EXPECT_EQ(m.m_dShapeFac, 1.0);
        EXPECT_FLOAT_EQ(static_cast<float>(m.m_dPhi), 35.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(m.m_dWallSoilfric_Ratio), 0.5f);
        EXPECT_FLOAT_EQ(static_cast<float>(m.m_dKratio), 0.6f);
        // Ka from phi 35° and delta/phi 0.5 is well below 1.
        EXPECT_LT(m.m_dKa, 0.3);
        EXPECT_GT(m.m_dKp, 3.0);
        SaveScreenshot(*view, QStringLiteral("shell_materials_new_row_%1").arg(static_cast<int>(c.units)));
        doc.SetModifiedFlag(false);
    }
}

// A value refused as its cell is left (Tab, Return, a click on another cell,
// a cursor key) stays in the open editor as typed, with the keyboard there,
// the cursor and the selection on its cell, the refusal told once; in metres
// and in feet. Corrected, it is stored and the cell is left as any accepted
// value leaves it; Esc gives it up and the cell shows its stored value again.
TEST(TablesInWindow, AValueRefusedAsItsCellIsLeftStaysInItsEditor)
{
    using System = Pelix::Data::CUnit::System;
    using F = MaterialTable::MaterialField;
    enum class Leave { Tab, Return, Click, Down };
    enum class Then { Correct, Escape };
    const struct
    {
        System units;
        int field;
        const char* refused;
        const char* corrected;
        Leave leave;
        Then then;
        int nextRecord;  // where an accepted value moves the cursor
        int nextField;
    } cases[] = {{System::USCustomary, F::E0, "2086456", "2080000", Leave::Tab, Then::Correct, 1, F::UnitWeight},
                 {System::Metric, F::UnitWeight, "25000", "21", Leave::Tab, Then::Escape, 1, F::K0},
                 {System::Metric, F::UnitWeight, "25000", "21", Leave::Return, Then::Correct, 1, F::UnitWeight},
                 {System::USCustomary, F::E0, "2086456", "2080000", Leave::Return, Then::Escape, 1, F::E0},
                 {System::USCustomary, F::E0, "2086456", "2080000", Leave::Click, Then::Correct, 2, F::Description},
                 {System::Metric, F::UnitWeight, "25000", "21", Leave::Click, Then::Escape, 2, F::Description},
                 {System::Metric, F::UnitWeight, "25000", "21", Leave::Down, Then::Correct, 2, F::UnitWeight},
                 {System::USCustomary, F::E0, "2086456", "2080000", Leave::Down, Then::Escape, 2, F::E0}};
    const auto leaveCell = [](InputTableView& view, Leave leave) {
        if (leave == Leave::Click) {
            QTableView& grid = view.Grid();
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualRect(view.Model().index(1, F::Description)).center());
            return;
        }
        PressKey(leave == Leave::Tab ? Qt::Key_Tab : leave == Leave::Return ? Qt::Key_Return : Qt::Key_Down);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.units)) + " field " + std::to_string(c.field) + " leave " +
                     std::to_string(static_cast<int>(c.leave)));
        ShellFixture f;
        InputTableView* view = ShowTableInUnits(f, c.units, 0, "Materials");
        ASSERT_NE(view, nullptr);
        const QString shown = view->Table().CellText(1, c.field);
        const QModelIndex cell = view->Model().index(0, c.field);
        view->SetCurrentCell(1, c.field);
        TypeText(c.refused);
        QString told;
        QString toldAgain;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told), Answer(QMessageBox::Ok, &toldAgain)});
            leaveCell(*view, c.leave);
            // Return gives the value to its cell once the key is handled (a queued call).
            EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, kPatientWaitMs)) << "the value is refused";
        }
        EXPECT_TRUE(toldAgain.isEmpty()) << "told twice: " << toldAgain.toStdString();
        EXPECT_EQ(view->Table().CellText(1, c.field), shown) << "nothing stored";
        ASSERT_TRUE(ShowActive(f.Frame()));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "the keyboard is in an editor";
        EXPECT_EQ(editor, view->Grid().indexWidget(cell)) << "the refused cell's editor";
        EXPECT_EQ(editor->text(), c.refused) << "the typed text is kept";
        EXPECT_EQ(view->CurrentRecord(), 1);
        EXPECT_EQ(view->CurrentField(), c.field);
        EXPECT_EQ(view->Grid().selectionModel()->selectedIndexes(), QModelIndexList{cell});
        SaveScreenshot(*view, QStringLiteral("shell_refused_value_kept_%1_%2")
                                  .arg(static_cast<int>(c.units))
                                  .arg(static_cast<int>(c.leave)));

        if (c.then == Then::Escape) {
            PressKey(Qt::Key_Escape);
            EXPECT_EQ(view->Grid().indexWidget(cell), nullptr) << "the editor is closed";
            EXPECT_EQ(QApplication::focusWidget(), &view->Grid());
            EXPECT_EQ(cell.data().toString(), shown) << "the stored value shown";
            EXPECT_EQ(view->Table().CellText(1, c.field), shown) << "nothing stored";
        } else {
            editor->selectAll();
            TypeText(c.corrected);
            leaveCell(*view, c.leave);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return view->Table().CellText(1, c.field).toDouble() == QString(c.corrected).toDouble(); },
                kPatientWaitMs))
                << "the correction is stored";
            EXPECT_EQ(view->CurrentRecord(), c.nextRecord) << "the cursor moves on";
            EXPECT_EQ(view->CurrentField(), c.nextField) << "the cursor moves on";
        }
        f.Doc().SetModifiedFlag(false);
    }
}

// A key as the window system delivers it: to the program window, which hands
// it to the widget it keeps the keyboard in, active or not (a display without
// a window manager gives the window no focus back after a message).
void PressKeyInWindow(QWidget& frame, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(frame.windowHandle(), key, modifiers);
}

void TypeInWindow(QWidget& frame, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(frame.windowHandle(), c.toLatin1());
}

// A value in the open cell editor when another page's tab is clicked goes to
// its cell as Enter gives it, and the page changes; refused, it is told once
// by its column, and the page and the editor with the typed text stay. The
// same for a value corrected after a refusal, the window not active again
// (no focus change offers it). Material layers of stage 1 (Left, then
// Right), in metres and in feet.
TEST(TablesInWindow, APageTabTakesTheValueInTheOpenCellEditor)
{
    using System = Pelix::Data::CUnit::System;
    const struct
    {
        System units;
        const char* refusedFirst;  // refused as Tab leaves the cell, then corrected
        const char* typed;
        double stored;  // m
        const char* told;  // none: the typed value is taken
    } cases[] = {{System::Metric, nullptr, "-7", -7.0, nullptr},
                 {System::USCustomary, nullptr, "-22", -22 * 0.3048, nullptr},
                 {System::Metric, "x", "-7", -7.0, nullptr},
                 {System::USCustomary, "x", "-22", -22 * 0.3048, nullptr},
                 {System::Metric, nullptr, "x", 0.0, "Level at top [m]: Please enter a number."},
                 {System::USCustomary, nullptr, "x", 0.0, "Level at top [ft]: Please enter a number."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.units)) + " " + c.typed);
        ShellFixture f;
        const std::vector<Pelix::Data::VekLayer>& left = f.Doc().ModelData().m_stages[1].m_vLeftLayers;
        InputTableView* view = ShowTableInUnits(f, c.units, 1, "Material layers");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->Table().GetPage(), 0) << "Left";
        ASSERT_GE(left.size(), 2u);
        const double level = left[1].GetTopLevel();
        view->SetCurrentCell(2, 1);
        if (c.refusedFirst) {
            TypeText(c.refusedFirst);
            QString refused;
            ModalScript script({Answer(QMessageBox::Ok, &refused)});
            PressKey(Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, kPatientWaitMs));
            ASSERT_FALSE(f.Frame().isActiveWindow()) << "the case needs a window not active again";
            PressKeyInWindow(f.Frame(), Qt::Key_A, Qt::ControlModifier);
            TypeInWindow(f.Frame(), c.typed);
        } else {
            TypeText(c.typed);
        }
        auto* tabs = view->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QString told;
        QString toldAgain;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told), Answer(QMessageBox::Ok, &toldAgain)});
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QTest::qWait(50);
        }
        EXPECT_TRUE(toldAgain.isEmpty()) << "told again: " << toldAgain.toStdString();
        QTableView& grid = view->Grid();
        if (!c.told) {
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            EXPECT_NEAR(left[1].GetTopLevel(), c.stored, 1e-4) << "the typed level is stored";
            EXPECT_EQ(view->Table().GetPage(), 1) << "Right is shown";
            EXPECT_EQ(tabs->currentIndex(), 1);
        } else {
            EXPECT_EQ(told.toStdString(), c.told);
            EXPECT_EQ(left[1].GetTopLevel(), level) << "nothing stored";
            EXPECT_EQ(view->Table().GetPage(), 0) << "Left stays";
            EXPECT_EQ(tabs->currentIndex(), 0);
            const auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
            EXPECT_TRUE(editor && editor->text() == c.typed) << "the editor keeps the typed text";
        }
        f.Doc().SetModifiedFlag(false);
    }
}

// After a refusal's message closed with OK the keyboard stays with the table
// whichever key then closes the cell's editor: Esc giving the value up, or
// Return, Down or Tab storing its correction (Tab opens the next cell's
// editor, closed with Return). Left then moves the cursor and a digit opens
// the cell's editor with it; the refusal is told once. Keys go to the window
// as the window system sends them; metric unit weight and US E0.
TEST(TablesInWindow, TheKeyboardStaysWithTheTableAfterARefusal)
{
    using System = Pelix::Data::CUnit::System;
    using F = MaterialTable::MaterialField;
    const struct
    {
        System units;
        int field;
        const char* refused;
        const char* corrected;  // none: given up with Esc
        Qt::Key leave;          // the key that stores the correction
        int record;             // the cursor's record once the editor has closed
        int column;             // and its field
    } cases[] = {{System::Metric, F::UnitWeight, "25000", nullptr, Qt::Key_Escape, 1, F::UnitWeight},
                 {System::USCustomary, F::E0, "2086456", nullptr, Qt::Key_Escape, 1, F::E0},
                 {System::Metric, F::UnitWeight, "25000", "22", Qt::Key_Return, 1, F::UnitWeight},
                 {System::USCustomary, F::E0, "2086456", "2080000", Qt::Key_Return, 1, F::E0},
                 {System::Metric, F::UnitWeight, "25000", "20", Qt::Key_Down, 2, F::UnitWeight},
                 {System::USCustomary, F::E0, "2086456", "2080000", Qt::Key_Down, 2, F::E0},
                 {System::Metric, F::UnitWeight, "25000", "21", Qt::Key_Tab, 1, F::K0},
                 {System::USCustomary, F::E0, "2086456", "2080000", Qt::Key_Tab, 1, F::UnitWeight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.units)) + " " + c.refused + " then " +
                     (c.corrected ? c.corrected : "Esc") + " key " + std::to_string(static_cast<int>(c.leave)));
        ShellFixture f;
        QWidget& frame = f.Frame();
        InputTableView* view = ShowTableInUnits(f, c.units, 0, "Materials");
        ASSERT_NE(view, nullptr);
        QTableView& grid = view->Grid();
        const QString shown = view->Table().CellText(1, c.field);
        view->SetCurrentCell(1, c.field);
        TypeInWindow(frame, c.refused);
        QString told;
        QString toldAgain;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told), Answer(QMessageBox::Ok, &toldAgain)});
            PressKeyInWindow(frame, Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, kPatientWaitMs)) << "the value is refused";

            if (c.corrected) {
                PressKeyInWindow(frame, Qt::Key_A, Qt::ControlModifier);
                TypeInWindow(frame, c.corrected);
            }
            PressKeyInWindow(frame, c.leave);
            if (c.leave == Qt::Key_Tab)
                PressKeyInWindow(frame, Qt::Key_Return);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            QTest::qWait(50);
        }
        EXPECT_TRUE(toldAgain.isEmpty()) << "told again: " << toldAgain.toStdString();
        EXPECT_EQ(view->Table().CellText(1, c.field).toDouble(),
                  c.corrected ? QString(c.corrected).toDouble() : shown.toDouble());
        EXPECT_EQ(grid.indexWidget(grid.currentIndex()), nullptr) << "the editor is closed";
        EXPECT_EQ(view->CurrentRecord(), c.record);
        EXPECT_EQ(view->CurrentField(), c.column);

        PressKeyInWindow(frame, Qt::Key_Left);
        EXPECT_EQ(view->CurrentField(), c.column - 1) << "Left moves the cursor";
        TypeInWindow(frame, "7");
        const auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        EXPECT_TRUE(editor && editor->text() == "7") << "a digit opens the cell's editor with it";
        PressKeyInWindow(frame, Qt::Key_Escape);
        f.Doc().SetModifiedFlag(false);
    }
}

// The refusal's message closed and the window not yet active again (as on a
// desktop whose window manager has not given it back its focus): a click on
// another cell then moves no focus out of the editor, so no focus change
// offers its value. A value corrected since its refusal is offered by the
// click, stored, and the cursor goes to the clicked cell; a value left as
// refused keeps its editor, which keeps the keyboard once the window is
// active, and is not told again. Metric unit weight and US E0.
TEST(TablesInWindow, AClickBeforeTheWindowIsActiveAgainTakesTheCorrection)
{
    using System = Pelix::Data::CUnit::System;
    using F = MaterialTable::MaterialField;
    const struct
    {
        System units;
        int field;
        const char* refused;
        const char* corrected;  // none: clicked as refused
    } cases[] = {{System::Metric, F::UnitWeight, "25000", "21"},
                 {System::USCustomary, F::E0, "2086456", "2080000"},
                 {System::Metric, F::UnitWeight, "25000", nullptr},
                 {System::USCustomary, F::E0, "2086456", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.refused) + " then " + (c.corrected ? c.corrected : "as refused"));
        ShellFixture f;
        InputTableView* view = ShowTableInUnits(f, c.units, 0, "Materials");
        ASSERT_NE(view, nullptr);
        QTableView& grid = view->Grid();
        const QModelIndex cell = view->Model().index(1, c.field);
        const auto clickPhi = [&] {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                              grid.visualRect(view->Model().index(1, F::Phi)).center());
        };
        view->SetCurrentCell(2, c.field);
        TypeText(c.refused);
        QString told;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told)});
            PressKey(Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, kPatientWaitMs)) << "the value is refused";
        }
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(f.Frame().isActiveWindow()) << "the case needs a window not active again";

        if (c.corrected) {
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, c.corrected);
            clickPhi();
            EXPECT_EQ(view->Table().CellText(2, c.field).toDouble(), QString(c.corrected).toDouble())
                << "the correction is stored";
            EXPECT_EQ(grid.indexWidget(cell), nullptr) << "its editor is closed";
            EXPECT_EQ(view->CurrentRecord(), 2) << "the cursor goes to the clicked cell";
            EXPECT_EQ(view->CurrentField(), F::Phi) << "the cursor goes to the clicked cell";
        } else {
            QString toldAgain;
            {
                ModalScript script({Answer(QMessageBox::Ok, &toldAgain)});
                clickPhi();
                QTest::qWait(50);
            }
            EXPECT_TRUE(toldAgain.isEmpty()) << "told again: " << toldAgain.toStdString();
            EXPECT_EQ(grid.indexWidget(cell), editor) << "the refused value keeps its editor";
            EXPECT_EQ(view->CurrentField(), c.field);
            ASSERT_TRUE(ShowActive(f.Frame()));
            EXPECT_EQ(QApplication::focusWidget(), editor) << "the keyboard is in the editor";
            PressKey(Qt::Key_Escape);
            EXPECT_EQ(grid.indexWidget(cell), nullptr) << "Esc gives it up";
        }
        f.Doc().SetModifiedFlag(false);
    }
}

// A new material typed name, Tab, E0, Tab is not stored with the unit weight
// and K0 it has not been given (0 each, which the analysis refuses): it waits
// as a row not stored, marked so, and says below the table and in its tips
// every value it lacks. Analyse and Ctrl+S ask before giving it up, naming
// them all; Cancel keeps it as typed and stops the command. A K0 of 0 is refused
// where it is typed; the row is stored once it has a unit weight (a typed 0
// kept at its "Keep it?") and a K0 above 0; in metres and in feet.
TEST(TablesInWindow, ANewMaterialWaitsForItsUnitWeightAndK0)
{
    using System = Pelix::Data::CUnit::System;
    using F = MaterialTable::MaterialField;
    const struct
    {
        System units;
        const char* e0;
        const char* e0Shown;  // to 1 kPa or finer: ksf to 2 decimals
        const char* weight;
        double weightStored;  // N/m³
        const char* weightColumn;
        bool asked;  // the weight lies outside the usual range: "Keep it?" answered OK
    } cases[] = {
        {System::Metric, "30000", "30000", "19", 19000.0, "Unit weight [kN/m³]", false},
        {System::USCustomary, "600", "600.00", "120", 120.0 * 157.087464, "Unit weight [pcf]", false},
        {System::Metric, "30000", "30000", "0", 0.0, "Unit weight [kN/m³]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.weightColumn) + " " + c.weight);
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowTableInUnits(f, c.units, 0, "Materials");
        ASSERT_NE(view, nullptr);
        const size_t materials = doc.ModelData().m_materials.size();
        const int rec = view->Table().RecordCount() + 1;
        view->SetCurrentCell(rec, F::Description);
        for (const char* value : {"Clay", c.e0}) {
            TypeText(QString::fromUtf8(value));
            PressKey(Qt::Key_Tab);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->Table().IsPending(rec); }, kPatientWaitMs));
        EXPECT_EQ(doc.ModelData().m_materials.size(), materials) << "nothing stored";
        ASSERT_TRUE(QFile::remove(f.model));
        // The row says that it waits and for what, every value it lacks.
        const QString lacks = QStringLiteral("%1: Please enter a value.\nK0: Please enter a value greater than 0 and "
                                             "at most 9.99.")
                                  .arg(QString::fromUtf8(c.weightColumn));
        const QModelIndex header = view->Model().index(rec - 1, 0);
        EXPECT_EQ(header.data().toString(), QStringLiteral("%1 \u270E").arg(rec)) << "marked as being typed";
        const QString waits = QStringLiteral("Record %1 is not stored yet:\n").arg(rec) + lacks;
        EXPECT_EQ(view->WaitingNote(), waits);
        EXPECT_EQ(header.data(Qt::ToolTipRole).toString(), waits);
        EXPECT_TRUE(view->Model().index(rec - 1, F::K0).data(Qt::ToolTipRole).toString().startsWith(waits));
        SaveScreenshot(*view, QStringLiteral("shell_materials_new_row_says_why_%1").arg(static_cast<int>(c.units)));

        QString asked;
        {
            ModalScript script({Answer(QMessageBox::Cancel, &asked)});
            EXPECT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
        }
        EXPECT_EQ(asked, QStringLiteral("Record %1 is not stored:\n%2\nDiscard it?").arg(rec).arg(lacks));
        EXPECT_FALSE(f.Frame().Views().IsViewOpen(doc, KvdcalView::Title())) << "no analysis ran";
        EXPECT_TRUE(view->Table().IsPending(rec));
        EXPECT_EQ(view->Table().CellText(rec, F::Description), "Clay");
        EXPECT_EQ(view->Table().CellText(rec, F::E0), c.e0Shown);

        ASSERT_TRUE(ShowActive(*view->window()));
        view->Grid().setFocus();
        QString question;
        {
            ModalScript script({Answer(QMessageBox::Ok, &question)});
            TypeIntoCell(*view, rec, F::UnitWeight, QString::fromUtf8(c.weight));
        }
        EXPECT_EQ(question.endsWith("Keep it?"), c.asked) << question.toStdString();
        EXPECT_TRUE(view->Table().IsPending(rec));
        EXPECT_EQ(doc.ModelData().m_materials.size(), materials) << "no K0 yet";
        EXPECT_EQ(view->WaitingNote(),
                  QStringLiteral("Record %1 is not stored yet: K0: Please enter a value greater than 0 and at most 9.99.")
                      .arg(rec));

        asked.clear();
        {
            ModalScript script({Answer(QMessageBox::Cancel, &asked)});
            PressCtrlS(*view);
        }
        EXPECT_EQ(asked, QStringLiteral("Record %1 is not stored: K0: Please enter a value greater than 0 and at most 9.99.\nDiscard it?")
                             .arg(rec));
        EXPECT_FALSE(QFile::exists(f.model)) << "nothing saved";
        EXPECT_TRUE(view->Table().IsPending(rec));

        ASSERT_TRUE(ShowActive(*view->window()));
        view->Grid().setFocus();
        QString told;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told)});
            TypeIntoCell(*view, rec, F::K0, "0");
        }
        EXPECT_EQ(told, "K0: Please enter a value greater than 0 and at most 9.99.");
        EXPECT_TRUE(view->Table().IsPending(rec));
        EXPECT_EQ(doc.ModelData().m_materials.size(), materials);

        EXPECT_EQ(view->Table().CellText(rec, F::K0), "");

        ASSERT_TRUE(ShowActive(*view->window()));
        view->Grid().setFocus();
        TypeIntoCell(*view, rec, F::K0, "0.5");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->Table().IsPending(rec); }, kPatientWaitMs));
        const auto& stored = doc.ModelData().m_materials;
        ASSERT_EQ(stored.size(), materials + 1);
        EXPECT_EQ(stored.back().Name(), "Clay");
        EXPECT_NEAR(stored.back().m_dUnitWeight, c.weightStored, 1e-6 * c.weightStored);
        EXPECT_FLOAT_EQ(static_cast<float>(stored.back().m_dKref), 0.5f);
        EXPECT_EQ(view->WaitingNote(), "") << "nothing waits";
        EXPECT_EQ(view->Model().index(rec - 1, 0).data().toString(), QString::number(rec));
        SaveScreenshot(*view, QStringLiteral("shell_materials_new_row_waits_%1_%2")
                                  .arg(static_cast<int>(c.units))
                                  .arg(QString::fromUtf8(c.weight)));
        doc.SetModifiedFlag(false);
    }
}

} // namespace tables_in_window

namespace tables_in_window {

// The text of every cell of the table, row by row.
QString AllCells(InputTableView& view)
{
    const Pelix::RecordTable& table = view.Table();
    return table.CopyText(1, 1, table.RowCount(), table.FieldCount());
}

// The levels of the left water points of every stage.
std::vector<std::vector<double>> LeftWaterLevels(const KervData& model)
{
    std::vector<std::vector<double>> levels;
    for (const auto& stage : model.m_stages) {
        levels.emplace_back();
        for (const auto& point : stage.m_LeftWater.m_vPoints)
            levels.back().push_back(point.m_dLevel);
    }
    return levels;
}

// What the table's grid shows, row by row.
QString GridText(InputTableView& view)
{
    const QAbstractItemModel& grid = *view.Grid().model();
    QStringList rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.columnCount(); ++column)
            cells << grid.index(row, column).data().toString();
        rows << cells.join('\t');
    }
    return rows.join('\n');
}

// A block of three rows pasted with Ctrl+V over the first record and the
// append row, its last row refused: the Materials table (a unit weight above
// 999 kN/m³ = 6359.5 pcf, or a new material with no K0) and the Water table of stage 1 (a level above the
// point pasted before it) keep neither the rows before it nor anything else.
// The table and the model are as before, nothing is modified, and the
// refusal names the record and the column refused; in metres and in feet. While the refusal
// is on screen the grid already shows the rows as they stay, and the model
// is already as before.
TEST(TablesInWindow, APasteWithARefusedLastRowChangesNothing)
{
    using System = Pelix::Data::CUnit::System;
    const struct
    {
        const char* table;
        int stage;
        System units;
        const char* block;
        const char* refusal;
    } cases[] = {
        {"Materials", 0, System::Metric, "Clay A\t30000\t19\nClay B\t40000\t20\nClay C\t50000\t7000\n",
         "Record 3 was refused, so nothing was pasted: Unit weight [kN/m³]: Please enter a value between 0 and 999."},
        {"Materials", 0, System::USCustomary, "Clay A\t600\t120\nClay B\t800\t125\nClay C\t900\t7000\n",
         "Record 3 was refused, so nothing was pasted: Unit weight [pcf]: Please enter a value between 0 and 6359.5145."},
        // A new material without its K0 (the records pasted over keep theirs).
        {"Materials", 0, System::Metric, "Clay A\t30000\t19\nClay B\t40000\t20\nClay C\t50000\t19\n",
         "Record 3 was refused, so nothing was pasted: K0: Please enter a value greater than 0 and at most 9.99."},
        {"Water data", 1, System::Metric, "-1\t\n-5\t40\n-3\t60\n",
         "Record 3 was refused, so nothing was pasted: Level [m]: Water points run downwards: please enter a level at or below -5.00 m."},
        {"Water data", 1, System::USCustomary, "-3\t\n-15\t0.8\n-10\t1.2\n",
         "Record 3 was refused, so nothing was pasted: Level [ft]: Water points run downwards: please enter a level at or below -15.00 "
         "ft."},
        // A unit weight of water below 0, in the data check's words.
        {"Water data", 1, System::Metric, "-1\t\t-10\n",
         "Record 1 was refused, so nothing was pasted: Unit weight [kN/m³]: The unit weight of water -10 kN/m³ is out of "
         "range: it must be 0 or more"},
        {"Water data", 1, System::USCustomary, "-3\t\t-62.4\n",
         "Record 1 was refused, so nothing was pasted: Unit weight [pcf]: The unit weight of water -62.4 pcf is out of "
         "range: it must be 0 or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.units == System::Metric ? " metric" : " US"));
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowTableInUnits(f, c.units, c.stage, c.table);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->Table().RecordCount(), c.stage == 0 ? 2 : 1);
        doc.SetModifiedFlag(false);
        const QString shown = AllCells(*view);
        const QString grid = GridText(*view);
        const KervData before = doc.ModelData();

        QString told;
        QString gridWhileTold;
        std::vector<std::vector<double>> waterWhileTold;
        size_t materialsWhileTold = 0;
        const auto noteWhatIsShown = [&](QWidget& box) {
            gridWhileTold = GridText(*view);
            waterWhileTold = LeftWaterLevels(doc.ModelData());
            materialsWhileTold = doc.ModelData().m_materials.size();
            return Answer(QMessageBox::Ok, &told)(box);
        };
        {
            ModalScript script({noteWhatIsShown});
            PasteWithCtrlV(*view, 1, 1, QString::fromUtf8(c.block));
            EXPECT_TRUE(script.Done());
        }
        EXPECT_EQ(told, QString::fromUtf8(c.refusal));
        EXPECT_EQ(gridWhileTold, grid);
        EXPECT_EQ(waterWhileTold, LeftWaterLevels(before));
        EXPECT_EQ(materialsWhileTold, before.m_materials.size());
        EXPECT_EQ(AllCells(*view), shown);
        EXPECT_EQ(GridText(*view), grid);
        const KervData& model = doc.ModelData();
        EXPECT_EQ(model.m_materials.size(), before.m_materials.size());
        for (size_t i = 0; i < std::min(model.m_materials.size(), before.m_materials.size()); ++i) {
            EXPECT_EQ(model.m_materials[i].Name(), before.m_materials[i].Name());
            EXPECT_EQ(model.m_materials[i].m_dEref, before.m_materials[i].m_dEref);
            EXPECT_EQ(model.m_materials[i].m_dUnitWeight, before.m_materials[i].m_dUnitWeight);
        }
        EXPECT_EQ(LeftWaterLevels(model), LeftWaterLevels(before));
        EXPECT_FALSE(doc.IsModified());
        SaveScreenshot(*view, QStringLiteral("shell_paste_refused_whole_%1_%2_%3")
                                  .arg(QString(c.table).replace(' ', '_'))
                                  .arg(static_cast<int>(c.units))
                                  .arg(static_cast<int>(&c - cases)));
    }
}

} // namespace tables_in_window

namespace tables_in_window {

// Clicks a cell of the grid, as the mouse does (Shift held: the selection runs on to it).
void ClickCell(InputTableView& view, int rec, int column, Qt::KeyboardModifiers keys = {})
{
    QTableView& grid = view.Grid();
    const QRect cell = grid.visualRect(grid.model()->index(rec - 1, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, cell.center());
}

// Records chosen by their numbers (a click on "1", a Shift-click on "2") are
// copied whole with Ctrl+C and paste on the new row as copied cells do, in
// metres and in feet; a clipboard of empty lines is refused in words about
// the paste.
TEST(TablesInWindow, RecordsChosenByTheirNumbersCopyWhole)
{
    using System = Pelix::Data::CUnit::System;
    for (const System units : {System::Metric, System::USCustomary}) {
        SCOPED_TRACE(units == System::Metric ? "metric" : "US");
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowTableInUnits(f, units, 0, "Materials");
        ASSERT_NE(view, nullptr);
        const Pelix::RecordTable& table = view->Table();
        ASSERT_EQ(table.RecordCount(), 2);
        ClickCell(*view, 1, 0);
        ClickCell(*view, 2, 0, Qt::ShiftModifier);
        QTest::keyClick(&view->Grid(), Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        EXPECT_EQ(copied, table.CopyText(1, 1, 2, table.FieldCount()));
        EXPECT_TRUE(copied.startsWith(doc.ModelData().m_materials[0].Name() + '\t')) << copied.toStdString();

        ClickCell(*view, 3, 0);
        QTest::keyClick(&view->Grid(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(doc.ModelData().m_materials.size(), 4u);
        // Every value pasted as copied; a name taken already becomes "Copy of" it.
        const QString pasted = table.CopyText(3, 1, 4, table.FieldCount());
        const QStringList copiedLines = copied.split('\n'), pastedLines = pasted.split('\n');
        ASSERT_EQ(pastedLines.size(), copiedLines.size()) << pasted.toStdString();
        for (qsizetype i = 0; i < copiedLines.size(); ++i) {
            const QString name = copiedLines[i].section('\t', 0, 0);
            EXPECT_EQ(pastedLines[i].section('\t', 1).toStdString(), copiedLines[i].section('\t', 1).toStdString());
            EXPECT_EQ(pastedLines[i].section('\t', 0, 0), name.isEmpty() ? name : "Copy of " + name);
        }

        QString told;
        {
            ModalScript script({Answer(QMessageBox::Ok, &told)});
            PasteWithCtrlV(*view, 5, 1, QStringLiteral("\n\n"));
            EXPECT_TRUE(script.Done());
        }
        EXPECT_EQ(told, "The clipboard holds only empty cells: there is nothing to paste.");
        EXPECT_EQ(doc.ModelData().m_materials.size(), 4u);
    }
}

// A new row typed but not stored (marked as being typed) is given up with
// Escape, or with Delete records (Ctrl+Delete) alone or with the records
// above it; the records stay as they were.
TEST(TablesInWindow, ANewRowTypedButNotStoredIsDroppedWithEscapeOrDeleteRecords)
{
    using F = MaterialTable::MaterialField;
    const struct
    {
        const char* what;
        int firstChosen;  // 0: the new row alone
        Qt::Key key;
        Qt::KeyboardModifiers keys;
        size_t materialsLeft;
    } cases[] = {
        {"Escape", 0, Qt::Key_Escape, Qt::NoModifier, 2},
        {"Delete records", 0, Qt::Key_Delete, Qt::ControlModifier, 2},
        {"Delete records with record 2", 2, Qt::Key_Delete, Qt::ControlModifier, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellFixture f;
        CKervDoc& doc = f.Doc();
        InputTableView* view = ShowTableOfStage(f, 0, "Materials");
        ASSERT_NE(view, nullptr);
        const int rec = view->Table().RecordCount() + 1;
        const QString first = doc.ModelData().m_materials[0].Name();
        view->SetCurrentCell(rec, F::Description);
        TypeText("Clay");
        PressKey(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->Table().IsPending(rec); }, kPatientWaitMs));
        if (QApplication::focusWidget() != &view->Grid())
            PressKey(Qt::Key_Escape); // closes the cell editor Tab opened, as it always does
        view->Grid().setFocus();
        if (c.firstChosen) {
            ClickCell(*view, c.firstChosen, 0);
            ClickCell(*view, rec, 0, Qt::ShiftModifier);
        } else {
            ClickCell(*view, rec, F::Description);
        }
        {
            // Deleting a material in use is asked first (OK).
            ModalScript script(c.firstChosen ? std::vector<ModalScript::Step>{Answer(QMessageBox::Ok)}
                                             : std::vector<ModalScript::Step>{});
            QTest::keyClick(&view->Grid(), c.key, c.keys);
            EXPECT_TRUE(script.Done());
        }
        EXPECT_FALSE(view->Table().IsPending(rec));
        EXPECT_EQ(view->Table().PendingRecord(), 0);
        EXPECT_EQ(doc.ModelData().m_materials.size(), c.materialsLeft);
        EXPECT_EQ(doc.ModelData().m_materials[0].Name(), first);
        EXPECT_TRUE(view->WaitingNote().isEmpty()) << view->WaitingNote().toStdString();
        const int newRow = view->Table().RecordCount() + 1;
        EXPECT_TRUE(view->Table().CellText(newRow, F::Description).isEmpty());
    }
}

} // namespace tables_in_window
