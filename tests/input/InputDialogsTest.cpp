#include "InputTestModel.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"

#include "input/AxesScaleDlg.h"
#include "input/InputDialogs.h"
#include "input/InputTableView.h"
#include "input/core/ViewTemplateTable.h"
#include "platform/gui/Prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Looks for a line edit of that object name first and a label second, so one helper serves both
// fields and prompts. A name that matches neither gives a marker text, which makes the comparison
// fail readably instead of dereferencing null.
template <class Dialog> QString Text(Dialog& dialog, const char* name)
{
    if (auto* edit = dialog.template findChild<QLineEdit*>(QString::fromLatin1(name)))
        return edit->text();
    if (auto* label = dialog.template findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text();
    return QStringLiteral("<missing>");
}

template <class Dialog> void Type(Dialog& dialog, const char* name, const QString& text)
{
    auto* edit = dialog.template findChild<QLineEdit*>(QString::fromLatin1(name));
    // A fatal assertion leaves only this function, so the calling test runs on after a wrong field
    // name. It also requires the function to return void.
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

// Finds the OK button by its default flag rather than its caption, since the caption is what the
// tests compare. Without a default button the result is an empty string.
QString OkText(QDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->isDefault())
            return button->text();
    return {};
}

// Quiet message boxes while a test runs (the refusal of a non-number).
struct QuietPrompts
{
    QuietPrompts() { Pelix::Prompter::SetQuiet(true); }
    // Switches quiet mode off outright instead of restoring the earlier state, so guards must not
    // be nested: the inner one's end would bring the boxes back for the outer one.
    ~QuietPrompts() { Pelix::Prompter::SetQuiet(false); }
};

} // namespace

// The two dialogs read their flag differently. Flag 2 is still "Node level" for the level dialog,
// where just 1 of the tested flags means dig/fill, while the water dialog shows its "Add" caption
// for both 1 and 2.
TEST(InputDialogs, CaptionsFollowTheirFlags)
{
    const struct
    {
        int flag;
        const char* level;
        const char* piezo;
    } cases[] = {{0, "Node level", "Edit water table data"},
                 {1, "Dig/Fill level", "Add water table data"},
                 {2, "Node level", "Add water table data"}};
    for (const auto& c : cases) {
        LevelValues level;
        level.m_nDigFill = c.flag;
        PiezoValues piezo;
        piezo.m_nAdd = c.flag;
        EXPECT_EQ(LevelDlg(level).windowTitle(), c.level) << c.flag;
        EXPECT_EQ(PiezoDlg(piezo).windowTitle(), c.piezo) << c.flag;
    }
}

TEST(InputDialogs, LevelDialogShowsPromptAndReturnsTheTypedLevel)
{
    LevelValues values;
    values.m_sPrompt = "Level of node 3 [m]";
    // Levels such as -2.5 and -3.25 are exact in single precision, so the text shown has no
    // rounding digits.
    values.m_fLevel = -2.5f;
    LevelDlg dialog(values);
    EXPECT_EQ(Text(dialog, "prompt"), "Level of node 3 [m]");
    EXPECT_EQ(Text(dialog, "level"), "-2.5");
    Type(dialog, "level", "-3.25");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(dialog.Values().m_fLevel, -3.25f);
    SaveScreenshot(dialog, "input_level_dialog");
}

TEST(InputDialogs, NonNumberIsRefusedAndTheDialogStaysOpen)
{
    QuietPrompts quiet;
    PiezoValues values;
    // OK refuses a water unit weight of 0, so this field needs a positive value; otherwise the
    // second accept() could not be relied on to test the pressure alone.
    values.m_fUnitWeight = 9.81f;
    PiezoDlg dialog(values);
    // The dialog has to be shown first, because staying open is checked with isVisible().
    dialog.show();
    Type(dialog, "pressure", "ten");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    Type(dialog, "pressure", "10");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FLOAT_EQ(dialog.Values().m_fPressure, 10.0f);
    // The field nobody typed in must come back unchanged after its trip through text.
    EXPECT_FLOAT_EQ(dialog.Values().m_fUnitWeight, 9.81f);
}

// Whether OK closes the dialog once the text is typed into its field.
template <class Dialog, class Values> bool AcceptsTyped(const Values& values, const char* field, const char* text)
{
    // A new dialog for each call keeps the result of an earlier accept() from being mistaken for
    // this one.
    Dialog dialog(values);
    dialog.show();
    Type(dialog, field, text);
    dialog.accept();
    return dialog.result() == QDialog::Accepted;
}

TEST(InputDialogs, WaterUnitWeightAboveZeroAndEINotNegative)
{
    QuietPrompts quiet;
    PiezoValues water;
    water.m_fUnitWeight = 9.81f;
    EIValues wall;
    wall.m_fEIValue = 1000.0f;
    struct Case
    {
        bool water;  // else the EI dialog
        const char* text;
        bool accepted;
    };
    // The two limits differ at zero: a unit weight of 0 is refused and 0.01 taken, while an EI of
    // 0 is taken and -1 refused.
    const Case cases[] = {{true, "0", false}, {true, "-9.81", false}, {true, "0.01", true},
                          {false, "-1", false}, {false, "0", true}, {false, "250000", true}};
    for (const Case& c : cases) {
        const bool accepted = c.water ? AcceptsTyped<PiezoDlg>(water, "unitWeight", c.text)
                                      : AcceptsTyped<EIDlg>(wall, "ei", c.text);
        EXPECT_EQ(accepted, c.accepted) << c.text;
    }
}

TEST(InputDialogs, SoilDialogReturnsTheLastChosenPositionAndClampsItsIndex)
{
    SoilValues values;
    values.m_sPrompt = "LEFT soil zone for selected node(s):";
    values.m_entries = {"None", "Clay", "Sand", "Gravel"};
    values.m_nIndex = 2;
    {
        SoilDlg dialog(values);
        EXPECT_EQ(dialog.Combo().currentText(), "Sand");
        EXPECT_EQ(Text(dialog, "index"), "2");
        dialog.accept();
        EXPECT_EQ(dialog.Values().m_nIndex, 2) << "OK without a choice returns the index given";
        SaveScreenshot(dialog, "input_soil_dialog");
    }
    {
        SoilDlg dialog(values);
        // Emitting the signal by hand does not move the combo box, which still stands at 2. The 0
        // read back therefore comes from the signal's argument.
        emit dialog.Combo().activated(0);
        EXPECT_EQ(Text(dialog, "index"), "0");
        EXPECT_EQ(dialog.Values().m_nIndex, 0);
    }
    const struct
    {
        // With four entries the valid indices are 0 to 3: 9 and 4, the first one past the end,
        // both open on 3, and -1 opens on 0.
        int given, opened;
    } clamps[] = {{9, 3}, {-1, 0}, {4, 3}};
    for (const auto& c : clamps) {
        values.m_nIndex = c.given;
        SoilDlg dialog(values);
        EXPECT_EQ(dialog.Values().m_nIndex, c.opened) << c.given;
        EXPECT_EQ(dialog.Combo().currentIndex(), c.opened) << c.given;
    }
    values.m_entries.clear();
    values.m_nIndex = 5;
    EXPECT_EQ(SoilDlg(values).Values().m_nIndex, 0) << "an empty list";
}

TEST(InputDialogs, PopupsOpenWithTheirValueAndAddToData)
{
    StrutValues strut;
    strut.m_sPrompt = "Strut force [kN/m]:";
    StrutPopup strutDialog(strut);
    EXPECT_EQ(strutDialog.windowTitle(), "Strut");
    EXPECT_EQ(Text(strutDialog, "force"), "0");
    EXPECT_EQ(OkText(strutDialog), "Add to data");
    Type(strutDialog, "force", "125.5");
    EXPECT_FLOAT_EQ(strutDialog.Values().m_fForce, 125.5f);
    SaveScreenshot(strutDialog, "input_strut_popup");

    // The braces matter: with LoadValues() in their place this line would declare a function
    // instead of a dialog.
    LoadPopup loadDialog(LoadValues{});
    EXPECT_EQ(loadDialog.windowTitle(), "Surcharge");
    EXPECT_EQ(Text(loadDialog, "prompt"), "Load magnitude ");
    EXPECT_EQ(Text(loadDialog, "load"), "0");
    EXPECT_EQ(OkText(loadDialog), "Add to data");

    EIDlg eiDialog(EIValues{});
    EXPECT_EQ(eiDialog.windowTitle(), "Wall EI values");
    EXPECT_EQ(Text(eiDialog, "prompt"), "EI value for selected nodes ");
    EXPECT_EQ(OkText(eiDialog), "OK");
}

TEST(InputDialogs, ParamsExchangesItsThreeLevels)
{
    ParamsValues values;
    values.m_fSnapInterval = 0.1f;
    values.m_fMaxLevel = 10.0f;
    values.m_fMinLevel = -15.0f;
    Params dialog(values);
    EXPECT_EQ(dialog.windowTitle(), "Problem range & snap interval");
    EXPECT_EQ(Text(dialog, "minimum"), "-15");
    Type(dialog, "snap", "0.25");
    Type(dialog, "maximum", "12");
    // Values() is read without accept(), so it reflects the current field texts: the two typed
    // levels and the untouched minimum of -15.
    const ParamsValues read = dialog.Values();
    EXPECT_FLOAT_EQ(read.m_fSnapInterval, 0.25f);
    EXPECT_FLOAT_EQ(read.m_fMaxLevel, 12.0f);
    EXPECT_FLOAT_EQ(read.m_fMinLevel, -15.0f);
    SaveScreenshot(dialog, "input_params_dialog");
}

TEST(InputDialogs, AxesScaleReturnsItsCheckBoxAsABool)
{
    AxesScaleDlg dialog;
    dialog.Set(100.0f, 0.05f, 250.0f, 80.0f, true);
    auto* check = dialog.findChild<QCheckBox*>();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isChecked());
    check->setChecked(false);
    float p = 0, d = 0, m = 0, s = 0;
    // Starts as true, the opposite of the expected value, so the check below proves that Read()
    // wrote it.
    bool noAdjustment = true;
    ASSERT_TRUE(dialog.Read(p, d, m, s, noAdjustment));
    EXPECT_FALSE(noAdjustment);
    EXPECT_FLOAT_EQ(p, 100.0f);
    EXPECT_FLOAT_EQ(d, 0.05f);
    EXPECT_FLOAT_EQ(m, 250.0f);
    EXPECT_FLOAT_EQ(s, 80.0f);
    Type(dialog, "moment", "x");
    EXPECT_FALSE(dialog.Read(p, d, m, s, noAdjustment));
    SaveScreenshot(dialog, "input_axes_scale_dialog");
}

// A text that is not a number is refused with a message naming the field by
// its label, without the label's closing colon.
TEST(InputDialogs, NonNumberIsNamedByItsLabel)
{
    PiezoValues water;
    water.m_fUnitWeight = 9.81f;
    // The cases hold factories because a dialog cannot be copied and each case needs its own. The
    // third one captures the water values by reference, so they must outlive the loop.
    const auto params = [] { return std::make_unique<Params>(ParamsValues()); };
    const auto axes = [] {
        auto dialog = std::make_unique<AxesScaleDlg>();
        dialog->Set(100.0f, 0.05f, 250.0f, 80.0f, false);
        return dialog;
    };
    const auto piezo = [&water] { return std::make_unique<PiezoDlg>(water); };
    const struct
    {
        std::function<std::unique_ptr<SmallInputDialog>()> open;
        const char* field;
        const char* told;
    } cases[] = {
        {params, "snap", "Snap interval: Please enter a number."},
        {params, "minimum", "Minimum node level: Please enter a number."},
        {axes, "moment", "Bending Moment: Please enter a number."},
        {piezo, "unitWeight", "Unit weight of water: Please enter a number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const std::unique_ptr<SmallInputDialog> dialog = c.open();
        dialog->show();
        PromptLog log;
        Type(*dialog, c.field, QStringLiteral("abc"));
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible());
        // Joining all messages and comparing the whole text also proves that nothing else was
        // reported.
        EXPECT_EQ(log.Messages().join('|').toStdString(), c.told);
    }
}

TEST(InputDialogs, ModalRunnerReadsBackOnOkOnly)
{
    QtInputDialogs dialogs(nullptr);
    LevelValues values;
    values.m_fLevel = 1.0f;
    // RunLevelDlg() blocks until its dialog closes, so the typing is queued beforehand and runs
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<LevelDlg*>(QApplication::activeModalWidget())) {
            dialog->findChild<QLineEdit*>("level")->setText("4.5");
            dialog->accept();
        }
    });
    ASSERT_TRUE(dialogs.RunLevelDlg(values));
    EXPECT_FLOAT_EQ(values.m_fLevel, 4.5f);

    // The dialog is given 7 and then rejected, so a runner that copied values back regardless
    // would leave 7 instead of 4.5.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<LevelDlg*>(QApplication::activeModalWidget())) {
            dialog->findChild<QLineEdit*>("level")->setText("7");
            dialog->reject();
        }
    });
    EXPECT_FALSE(dialogs.RunLevelDlg(values));
    EXPECT_FLOAT_EQ(values.m_fLevel, 4.5f) << "Cancel leaves the caller's values";
}

TEST(InputDialogs, ScriptedDialogsRecordAndCancelWhenNothingIsQueued)
{
    ScriptedInputDialogs dialogs;
    // Queues one answer: the first run consumes it and succeeds, the second finds the queue empty
    // and counts as cancelled.
    dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 1; });
    SoilValues soil;
    soil.m_entries = {"None", "Clay"};
    soil.m_nIndex = 6;
    ASSERT_TRUE(dialogs.RunSoilDlg(soil));
    EXPECT_EQ(dialogs.m_soil.m_shown.at(0).m_nIndex, 1) << "opened on the clamped index";
    EXPECT_EQ(soil.m_nIndex, 1);
    // Set out of range again, so that an untouched 6 can be told from the clamped index 1.
    soil.m_nIndex = 6;
    EXPECT_FALSE(dialogs.RunSoilDlg(soil));
    EXPECT_EQ(soil.m_nIndex, 6) << "a cancelled run leaves the values";
    EXPECT_EQ(dialogs.RunCount(), 2);
}

// --- The view-template table ---------------------------------------------------

namespace {

// Fills the document with count templates whose values follow from their position: the second is
// "Template 2" with a maximum pressure of 200, so a test can tell which record a cell came from.
struct TemplateModel : InputTestModel
{
    explicit TemplateModel(int count)
    {
        for (int i = 0; i < count; ++i) {
            Pelix::Data::VekKervTemplate t;
            t.SetName(QString("Template %1").arg(i + 1));
            t.m_bShowTotalPressure = 1;
            t.m_bShowDisplacement = 0;
            t.m_dMaxPressure = 100.0 * (i + 1);
            doc.m_vTemplates.push_back(t);
        }
    }
};

} // namespace

TEST(ViewTemplateTable, ShowsHeadingsSwitchesAndMaxima)
{
    TemplateModel m(3);
    auto table = OpenTable<ViewTemplateTable>(m.doc);
    EXPECT_EQ(table->Title(), "View Templates");
    ASSERT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(table->RowCount(), 3) << "no append row";
    // Ten fields fit one description, a switch and a maximum for each of four quantities, and the
    // envelope switch: 1 + 4 * 2 + 1.
    EXPECT_EQ(table->FieldCount(), 10);
    EXPECT_EQ(table->HeaderRowCount(), 2);
    EXPECT_EQ(table->CellText(2, 1), "Template 2");
    EXPECT_EQ(table->CellText(2, 2), "Yes");
    EXPECT_EQ(table->CellText(2, 3), "200");
    EXPECT_EQ(table->CellText(2, 4), "No");
    EXPECT_EQ(table->CellText(2, 10), "No");
    QStringList headings;
    for (const auto& cell : table->HeaderCells())
        headings << cell.m_sText;
    for (const char* h : {"No. ", "Description", "Pressures", "Displacement", "Moments", "Shears", "Envelope", "On?",
                          "Max"})
        EXPECT_TRUE(headings.contains(h)) << h;
}

TEST(ViewTemplateTable, EditsStoreAsTypedAndMarkTheDocumentModified)
{
    TemplateModel m(2);
    // US units are set so that any conversion on storing would show up in the displacement checked
    // below.
    m.UseUSCustomaryUnits();
    auto table = OpenTable<ViewTemplateTable>(m.doc);
    ASSERT_TRUE(table->SetCellText(1, 2, "No"));
    EXPECT_EQ(m.doc.m_vTemplates[0].m_bShowTotalPressure, 0);
    EXPECT_TRUE(m.doc.IsModified());
    ASSERT_TRUE(table->SetCellText(1, 5, "12.345"));
    // The typed number passes through single precision before it is stored as a double, so
    // comparing with the plain double 12.345 would fail.
    EXPECT_EQ(m.doc.m_vTemplates[0].m_dMaxDisplacement, static_cast<double>(12.345f)) << "no unit conversion";
    ASSERT_TRUE(table->SetCellText(2, 10, "Yes"));
    EXPECT_EQ(m.doc.m_vTemplates[1].m_bShowEnvelope, 1);
    ASSERT_TRUE(table->SetCellText(2, 1, "Piles"));
    EXPECT_EQ(m.doc.m_vTemplates[1].Name(), "Piles");

    // A change of units rebuilds the table although its numbers are not converted; a change of
    // node data does not concern it.
    EXPECT_EQ(table->DoUpdateTableView(UpdateHint::UnitsChanged), KervInputTable::UpdateAction::Rebuild);
    EXPECT_EQ(table->DoUpdateTableView(UpdateHint::ViewTemplatesChanged), KervInputTable::UpdateAction::Rebuild);
    EXPECT_EQ(table->DoUpdateTableView(UpdateHint::PrintTemplates), KervInputTable::UpdateAction::Rebuild);
    EXPECT_EQ(table->DoUpdateTableView(UpdateHint::NodeDataChanged), KervInputTable::UpdateAction::Ignore);
    table->Rebuild();
    EXPECT_EQ(table->CellText(1, 5), "12.345") << "a rebuild converts nothing";
}

TEST(ViewTemplateTable, DeletesRowsButAddsNone)
{
    TemplateModel m(3);
    auto table = OpenTable<ViewTemplateTable>(m.doc);
    // Deleting the first record moves the others up, so record 1 afterwards shows "Template 2".
    ASSERT_TRUE(table->OnEditDelete(1, 1));
    ASSERT_EQ(m.doc.m_vTemplates.size(), 2u);
    EXPECT_EQ(m.doc.m_vTemplates[0].Name(), "Template 2");
    EXPECT_EQ(m.doc.m_vTemplates[1].Name(), "Template 3");
    EXPECT_TRUE(m.doc.IsModified());
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(table->CellText(1, 1), "Template 2");
    EXPECT_FALSE(table->OnEditInsert(1, 1));
    EXPECT_EQ(m.doc.m_vTemplates.size(), 2u);

    // With no templates and no append row there is no record 1, so both inserting and typing there
    // must fail and leave the list empty.
    TemplateModel empty(0);
    auto none = OpenTable<ViewTemplateTable>(empty.doc);
    EXPECT_EQ(none->RowCount(), 0);
    EXPECT_FALSE(none->OnEditInsert(1, 1));
    EXPECT_FALSE(none->SetCellText(1, 1, "New"));
    EXPECT_TRUE(empty.doc.m_vTemplates.empty());
}

TEST(ViewTemplateTable, OpensAsTheViewTemplatesView)
{
    TemplateModel m(3);
    // The factory picks the table by its title and returns a raw pointer, which the unique_ptr
    // takes over and deletes.
    std::unique_ptr<InputTableView> view(CreateInputTableView(m.doc, "View Templates"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->HelpTopic(), 166);
    view->resize(760, 200);
    SaveScreenshot(*view, "input_view_templates");
}
