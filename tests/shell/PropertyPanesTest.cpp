// The Titles, Units and Preferences panes: what each edits, that a model's
// titles and units are locked while it has results (and unlock when they
// are deleted), and the hint each broadcasts after a change.
#include "common/Patience.h"
#include "common/PromptLog.h"
#include "common/CellTyping.h"
#include "common/FieldTyping.h"
#include "common/Screenshot.h"
#include "input/InputTableView.h"
#include "input/core/MaterialTable.h"
#include "platform/gui/core/RecordTableModel.h"
#include "platform/gui/PropertyGrid.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/util/Dimension.h"
#include "shell/PropertyPanes.h"
#include "ShellFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

enum Pane { Titles = 1, Units = 2, Preferences = 3 };
constexpr int kJobTitle = 1;

// Types a title into the pane's line as the user does: focus, keys, Return.
void TypeTitle(Pelix::PropertyGrid& grid, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(grid.Editor(kJobTitle));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Chooses a unit in the pane's list as the user does (the combo's activation).
void ChooseUnit(Pelix::PropertyGrid& grid, int dimension, int choice)
{
    auto* combo = qobject_cast<QComboBox*>(grid.Editor(dimension));
    ASSERT_NE(combo, nullptr);
    if (!combo->isEnabled())
        return; // a locked list takes no choice
    combo->setCurrentIndex(choice);
    emit combo->activated(choice);
}

// The window with the Units pane shown and the table of that title open, as
// a user lays them out to choose units and read the table.
InputTableView* ShowTableBesideUnits(QuietShellFixture& f, const QString& title)
{
    CMainFrame& frame = f.Frame();
    frame.resize(1100, 650);
    frame.show();
    frame.ShowPropertyPane(Units);
    return qobject_cast<InputTableView*>(frame.Views().OpenView(f.Doc(), title));
}

QString HeaderOf(InputTableView& view, int field)
{
    return view.Model().headerData(field, Qt::Horizontal, Qt::DisplayRole).toString();
}

// Types into the view's cell as the user does, the window active.
void TypeIntoActiveView(CMainFrame& frame, InputTableView& view, int rec, int field, const QString& text)
{
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    view.Grid().setFocus();
    TypeIntoCell(view, rec, field, text);
}

} // namespace

TEST(PropertyPanes, TitlesAndUnitsLockWhileResultsExistAndUnlockWhenDeleted)
{
    PromptLog log;
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    CKervDoc& doc = f.Doc();
    frame.show();
    QList<long> hints;
    QObject::connect(&doc.Notifier(), &KervDocNotifier::ViewsUpdated,
                     [&](QObject*, long hint, QObject*) { hints << hint; });
    for (int pane : {Titles, Units, Preferences})
        frame.ShowPropertyPane(pane);
    Pelix::PropertyGrid& titles = frame.PropertyPane(Titles)->Grid();
    Pelix::PropertyGrid& units = frame.PropertyPane(Units)->Grid();
    Pelix::PropertyGrid& prefs = frame.PropertyPane(Preferences)->Grid();

    // Without results a typed title is the model's, broadcast as the titles hint.
    TypeTitle(titles, "Quay wall");
    EXPECT_EQ(doc.ModelData().Titles().m_sJobTitle, "Quay wall");
    EXPECT_TRUE(hints.contains(UpdateHint::TitlesChanged));
    EXPECT_TRUE(doc.IsModified());

    // Analysing locks the open titles and units panes at once; preferences stay open.
    ASSERT_TRUE(f.Analyse());
    EXPECT_TRUE(titles.IsReadOnly());
    EXPECT_TRUE(units.IsReadOnly());
    EXPECT_FALSE(prefs.IsReadOnly());
    TypeTitle(titles, "Changed after the analysis");
    EXPECT_EQ(doc.ModelData().Titles().m_sJobTitle, "Quay wall");
    EXPECT_EQ(titles.Value(kJobTitle).toString(), "Quay wall");
    const int length = doc.ModelData().Units().GetCurSel(Pelix::Dimension::Length);
    ChooseUnit(units, Pelix::Dimension::Length, length == 0 ? 1 : 0);
    EXPECT_EQ(doc.ModelData().Units().GetCurSel(Pelix::Dimension::Length), length);
    // An edit that reaches a locked pane anyway is refused and the grid shows the stored value again.
    titles.SetValue(kJobTitle, "Forced");
    emit titles.PropertyChanged(kJobTitle);
    EXPECT_EQ(doc.ModelData().Titles().m_sJobTitle, "Quay wall");
    EXPECT_TRUE(QTest::qWaitFor([&] { return titles.Value(kJobTitle).toString() == "Quay wall"; }, kPatientWaitMs));

    // "Nodes Included  in Results" changes the preferences object at once, results or not.
    auto* nodes = qobject_cast<QCheckBox*>(prefs.Editor(CPreferencesPaneModifyProperties::kIncludeNodeDataId));
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(prefs.Description(CPreferencesPaneModifyProperties::kIncludeNodeDataId), "Include node data in results json");
    const bool included = f.app.GetPrefData()->GetIncludeNodeDataInResults();
    nodes->click();
    EXPECT_EQ(f.app.GetPrefData()->GetIncludeNodeDataInResults(), !included);
    EXPECT_TRUE(hints.contains(UpdateHint::PreferencesChanged));
    frame.resize(1100, 650);
    QTest::qWait(20);
    SaveScreenshot(frame, "shell_property_panes_locked");

    // Deleting the results unlocks both; a unit chosen then is the model's and the program's.
    ASSERT_TRUE(frame.Commands().Execute(ID_DELETE_RESULTS));
    EXPECT_FALSE(titles.IsReadOnly());
    EXPECT_FALSE(units.IsReadOnly());
    hints.clear();
    ChooseUnit(units, Pelix::Dimension::Length, length == 0 ? 1 : 0);
    EXPECT_EQ(doc.ModelData().Units().GetCurSel(Pelix::Dimension::Length), length == 0 ? 1 : 0);
    EXPECT_EQ(f.app.m_Units.GetCurSel(Pelix::Dimension::Length), length == 0 ? 1 : 0);
    EXPECT_EQ(hints, QList<long>{UpdateHint::UnitsChanged});
    TypeTitle(titles, "Quay wall, second scheme");
    EXPECT_EQ(doc.ModelData().Titles().m_sJobTitle, "Quay wall, second scheme");
    f.app.GetPrefData()->SetIncludeNodeDataInResults(included);
    f.app.GetPrefData()->SaveToRegistry();
    doc.SetModifiedFlag(false);
}

TEST(PropertyPanes, WithoutADocumentUnitsEditTheProgramsSetAndTitlesAreLocked)
{
    ShellFixture f(false);
    CMainFrame& frame = f.Frame();
    for (int pane : {Titles, Units})
        frame.ShowPropertyPane(pane);
    EXPECT_TRUE(frame.PropertyPane(Titles)->Grid().IsReadOnly());
    Pelix::PropertyGrid& units = frame.PropertyPane(Units)->Grid();
    ASSERT_FALSE(units.IsReadOnly());
    const int force = f.app.m_Units.GetCurSel(Pelix::Dimension::Force);
    ChooseUnit(units, Pelix::Dimension::Force, force == 0 ? 1 : 0);
    EXPECT_EQ(f.app.m_Units.GetCurSel(Pelix::Dimension::Force), force == 0 ? 1 : 0);
    ChooseUnit(units, Pelix::Dimension::Force, force);
}

// Opened in a laptop-sized window, each pane shows every name whole and
// every value control at its full size beside it.
TEST(PropertyPanes, EachPaneOpensWideEnoughForItsNamesAndValues)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.showNormal();
    frame.resize(1280, 800);
    for (int pane : {Preferences, Titles, Units}) {
        frame.ShowPropertyPane(pane);
        QTest::qWait(20);
        Pelix::PropertyGrid& grid = frame.PropertyPane(pane)->Grid();
        ASSERT_GT(grid.topLevelItemCount(), 0);
        const QTreeWidgetItem* group = grid.topLevelItem(0);
        for (int row = 0; row < group->childCount(); ++row) {
            const QString name = group->child(row)->text(0);
            QWidget* editor = grid.itemWidget(group->child(row), 1);
            ASSERT_NE(editor, nullptr) << name.toStdString();
            const int nameEnd = grid.visualItemRect(group->child(row)).left() + grid.fontMetrics().horizontalAdvance(name);
            EXPECT_LT(nameEnd, grid.columnWidth(0)) << name.toStdString();
            EXPECT_GE(editor->x(), grid.columnWidth(0)) << name.toStdString();
            EXPECT_GE(editor->width(), editor->sizeHint().width()) << name.toStdString();
            EXPECT_LE(editor->geometry().right(), grid.viewport()->width()) << name.toStdString();
        }
        SaveScreenshot(frame, QStringLiteral("shell_property_pane_%1").arg(pane));
        frame.PropertyPane(pane)->parentWidget()->hide();
    }
}

// A title typed longer than the pane widens it: the whole title shows, from
// its start, without the user widening the pane.
TEST(PropertyPanes, ATypedTitleShowsWhole)
{
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.showNormal();
    frame.resize(1280, 800);
    ASSERT_TRUE(frame.Commands().Execute(ID_DATA_TITLES));
    QTest::qWait(20);
    Pelix::PropertyGrid& grid = frame.PropertyPane(Titles)->Grid();
    const QString title = QStringLiteral("Quay wall, berth 4 north: temporary works with two levels of props");
    TypeTitle(grid, title);
    auto* edit = qobject_cast<QLineEdit*>(grid.Editor(kJobTitle));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(f.Doc().ModelData().Titles().m_sJobTitle, title);
    // The dock widens through the window's layout, which a busy machine may
    // run a little later.
    const int whole = edit->fontMetrics().horizontalAdvance(title);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->width() >= whole; }, kPatientWaitMs));
    EXPECT_GE(edit->width(), whole);
    EXPECT_LE(edit->geometry().right(), grid.viewport()->width());
    EXPECT_EQ(edit->cursorPosition(), 0);
    SaveScreenshot(frame, QStringLiteral("shell_titles_pane_long_title"));
}

// The Materials table shows E0 and the unit weight each in the unit its header
// names, to the same resolution in every unit (E0 to 1 kPa or finer, the unit
// weight to 0.1 kN/m³ or finer) and never in scientific notation, whatever
// the other units (the modulus, the force) are. The example's sand: E0
// 30 MPa, 19 kN/m³. 1 psf = 47.880259 Pa, 1 psi = 6894.757 Pa, 1 pcf =
// 157.08746 N/m³: 30 MPa = 626563 psf = 626.563 ksf = 4351.13 psi; 19 kN/m³ =
// 120.952 pcf = 0.120952 kcf.
TEST(PropertyPanes, MaterialsShowEachValueInTheUnitItsHeaderNames)
{
    namespace D = Pelix::Dimension;
    using F = MaterialTable::MaterialField;
    enum Stress { Pa, kPa, MPa, psf, ksf, psi };
    enum Weight { Nm3, kNm3, pcf, kcf };
    enum Force { N, kN, MN, lbf, kip };
    const struct
    {
        int stress, modulus, weight, force;
        const char* e0Header;
        const char* e0;
        const char* weightHeader;
        const char* unitWeight;
    } cases[] = {
        {kPa, kPa, kNm3, kN, "[kPa]", "30000", "[kN/m³]", "19.0"},
        {kPa, ksf, kNm3, N, "[kPa]", "30000", "[kN/m³]", "19.0"},
        {ksf, ksf, pcf, kip, "[ksf]", "626.56", "[pcf]", "121.0"},
        {ksf, kPa, kcf, kN, "[ksf]", "626.56", "[kcf]", "0.1210"},
        {Pa, MPa, Nm3, kN, "[Pa]", "30000000", "[N/m³]", "19000"},
        {MPa, kPa, kNm3, MN, "[MPa]", "30.000", "[kN/m³]", "19.0"},
        {psf, ksf, pcf, lbf, "[psf]", "626563", "[pcf]", "121.0"},
        {psi, psf, pcf, kip, "[psi]", "4351.1", "[pcf]", "121.0"},
    };
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    InputTableView* view = ShowTableBesideUnits(f, "Materials");
    ASSERT_NE(view, nullptr);
    Pelix::PropertyGrid& units = frame.PropertyPane(Units)->Grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.e0Header) + " " + c.weightHeader);
        ChooseUnit(units, D::Stress, c.stress);
        ChooseUnit(units, D::Modulus, c.modulus);
        ChooseUnit(units, D::UnitWeight, c.weight);
        ChooseUnit(units, D::Force, c.force);
        EXPECT_TRUE(HeaderOf(*view, F::E0).endsWith(QString::fromUtf8(c.e0Header)))
            << HeaderOf(*view, F::E0).toStdString();
        EXPECT_EQ(view->Table().CellText(1, F::E0), c.e0);
        EXPECT_TRUE(HeaderOf(*view, F::UnitWeight).endsWith(QString::fromUtf8(c.weightHeader)))
            << HeaderOf(*view, F::UnitWeight).toStdString();
        EXPECT_EQ(view->Table().CellText(1, F::UnitWeight), QString::fromUtf8(c.unitWeight));
    }
    // The largest E0 the table takes, typed in ksf, shows as typed.
    ChooseUnit(units, D::Stress, ksf);
    TypeIntoActiveView(frame, *view, 1, F::E0, "2080000");
    EXPECT_EQ(view->Table().CellText(1, F::E0), "2080000.00");
    EXPECT_NEAR(f.Doc().ModelData().m_materials[0].m_dEref, 2080000 * 47880.259, 2080000 * 47880.259 * 1e-7);
    SaveScreenshot(*view, "shell_materials_e0_ksf");
    f.Doc().SetModifiedFlag(false);
}

// The Seismic material properties table shows both unit weights in the unit
// its headers name, to 0.01 kN/m³ or finer in every unit and whatever the
// force unit, so that a value typed in kcf keeps its digits. A saturated
// unit weight of 19 kN/m³; 1 pcf = 157.08746 N/m³, so 19 kN/m³ = 120.952 pcf =
// 0.120952 kcf, and 0.01 kN/m³ = 0.064 pcf = 0.000064 kcf.
TEST(PropertyPanes, SeismicMaterialsShowUnitWeightsInTheUnitTheirHeadersName)
{
    namespace D = Pelix::Dimension;
    enum Weight { Nm3, kNm3, pcf, kcf };
    enum Force { N, kN, MN, lbf, kip };
    enum Column { Dry = 2, Saturated = 3, Ess = 9 };
    constexpr double kPcf = 157.087464;  // N/m³
    const struct
    {
        int weight, force;
        const char* header;
        const char* saturated;  // 19 kN/m³
        const char* typed;      // as dry unit weight
        double stored;          // N/m³
    } cases[] = {
        {kNm3, kN, "[kN/m³]", "19.00", "18.75", 18750.0},
        {Nm3, kip, "[N/m³]", "19000", "18750", 18750.0},
        {pcf, kN, "[pcf]", "120.95", "119.37", 119.37 * kPcf},
        {kcf, kip, "[kcf]", "0.12095", "0.11937", 0.11937 * 1000 * kPcf},
        {kcf, N, "[kcf]", "0.12095", "0.12095", 0.12095 * 1000 * kPcf},
    };
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    InputTableView* view = ShowTableBesideUnits(f, "Seismic material properties");
    ASSERT_NE(view, nullptr);
    Pelix::PropertyGrid& units = frame.PropertyPane(Units)->Grid();
    const auto& seismic = f.Doc().ModelData().m_materials[0].m_Seismic;
    // The sand's seismic record, typed in kN/m³ and kPa.
    TypeIntoActiveView(frame, *view, 1, Saturated, "19");
    TypeIntoActiveView(frame, *view, 1, Ess, "50000");
    ASSERT_NEAR(seismic.m_dSatDensity, 19000.0, 1e-3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        ChooseUnit(units, D::UnitWeight, c.weight);
        ChooseUnit(units, D::Force, c.force);
        for (int field : {Dry, Saturated})
            EXPECT_TRUE(HeaderOf(*view, field).endsWith(QString::fromUtf8(c.header)))
                << HeaderOf(*view, field).toStdString();
        EXPECT_EQ(view->Table().CellText(1, Saturated).toStdString(), c.saturated);
        TypeIntoActiveView(frame, *view, 1, Dry, c.typed);
        EXPECT_EQ(view->Table().CellText(1, Dry).toStdString(), c.typed);
        EXPECT_NEAR(seismic.m_dDryDensity, c.stored, c.stored * 1e-6);
    }
    SaveScreenshot(*view, "shell_seismic_materials_kcf");
    f.Doc().SetModifiedFlag(false);
}

// Tables show a value with a unit to the same resolution in every unit the
// Units pane offers (a pressure to 0.01 kPa, a unit weight to 0.01 kN/m³, a
// strut stiffness to 1 kN/m/m), never fewer than two decimals, so that a
// value typed in a coarse unit shows as typed. The example's surcharge of
// 10 kPa = 0.01 MPa = 0.208854 ksf = 1.450377 psi (1 psf = 47.880259 Pa,
// 1 psi = 6894.757 Pa); its strut's 50000 kN/m/m = 0.05 kN/mm/mm = 50 MN/m/m,
// and 12500 kN/m/m = 261.07 kip/ft/ft (1 kip/ft² = 47880.259 N/m²);
// water at 10 kN/m³ = 0.0636588 kcf (1 pcf = 157.08746 N/m³).
TEST(PropertyPanes, TablesShowValuesToOneResolutionInEveryUnit)
{
    namespace D = Pelix::Dimension;
    enum Force { N, kN, MN, lbf, kip };
    enum Length { m, mm, ft, in };
    enum Stress { Pa, kPa, MPa, psf, ksf, psi };
    enum Weight { Nm3, kNm3, pcf, kcf };
    enum SurchargeField { Pressure = 6 };
    enum StrutField { Stiffness = 5 };
    enum WaterField { WaterWeight = 3 };
    const struct
    {
        const char* view;
        std::vector<std::pair<int, int>> units;  // dimension, choice in the pane
        int field;
        const char* shown;  // record 1
        const char* typed;  // then typed into the cell, or null
        const char* typedShown;
    } cases[] = {
        {"Surcharges", {{D::Stress, MPa}}, Pressure, "0.01000", "0.0125", "0.01250"},
        {"Surcharges", {{D::Stress, ksf}}, Pressure, "0.2611", nullptr, nullptr},
        {"Surcharges", {{D::Stress, psi}}, Pressure, "1.813", nullptr, nullptr},
        {"Struts", {{D::Force, MN}}, Stiffness, "50.000", nullptr, nullptr},
        {"Struts", {{D::Force, kN}, {D::Length, mm}}, Stiffness, "0.050000", "0.0125", "0.012500"},
        {"Struts", {{D::Force, kip}, {D::Length, ft}}, Stiffness, "261.07", nullptr, nullptr},
        {"Water data", {{D::UnitWeight, kcf}}, WaterWeight, "0.06366", "0.0624", "0.06240"},
    };
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.ShowPropertyPane(Units);
    Pelix::PropertyGrid& units = frame.PropertyPane(Units)->Grid();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.shown);
        InputTableView* view = ShowTableBesideUnits(f, c.view);
        ASSERT_NE(view, nullptr);
        for (const auto& [dimension, choice] : c.units)
            ChooseUnit(units, dimension, choice);
        EXPECT_EQ(view->Table().CellText(1, c.field).toStdString(), c.shown);
        if (c.typed) {
            TypeIntoActiveView(frame, *view, 1, c.field, c.typed);
            EXPECT_EQ(view->Table().CellText(1, c.field).toStdString(), c.typedShown);
        }
        SaveScreenshot(*view, QStringLiteral("shell_units_%1").arg(QString::fromLatin1(c.view).replace(' ', '_')));
    }
    // What was typed is stored: 0.0125 MPa, 0.0125 kN/mm/mm, 0.0624 kcf.
    const KervData& model = f.Doc().ModelData();
    EXPECT_NEAR(model.m_surcharges[0].m_dVertLoadIntensity, 12500.0, 1e-3);
    EXPECT_NEAR(model.m_struts[0].m_dStiffness, 1.25e7, 1.0);
    EXPECT_NEAR(model.m_stages[0].m_LeftWater.GetUnitWeight(), 0.0624 * 1000 * 157.087464, 1e-2);
    f.Doc().SetModifiedFlag(false);
}

// The Analysis data form shows Young's modulus in the unit its label names
// to seven significant digits in fixed notation: 500 MPa typed in Pa shows
// as typed, never "5e+08", and reads 10442717 psf (1 psf = 47.880259 Pa) and
// 500 MPa when those units are chosen.
TEST(PropertyPanes, AnalysisDataShowsYoungsModulusWithoutAnExponent)
{
    namespace D = Pelix::Dimension;
    enum Stress { Pa, kPa, MPa, psf, ksf, psi };
    enum Edit { ELeft = 2, ERight };  // after the two boundary distances
    QuietShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.resize(1100, 650);
    frame.show();
    frame.ShowPropertyPane(Units);
    Pelix::PropertyGrid& units = frame.PropertyPane(Units)->Grid();
    ChooseUnit(units, D::Stress, Pa);
    QWidget* form = frame.Views().OpenView(f.Doc(), "Analysis data");
    ASSERT_NE(form, nullptr);
    for (QRadioButton* radio : form->findChildren<QRadioButton*>())
        if (radio->text() == "Specified")
            radio->click();
    const auto eLeft = [&] { return form->findChildren<QLineEdit*>().at(ELeft); };
    eLeft()->selectAll();
    QTest::keyClicks(eLeft(), "500000000");
    // A specified modulus is more than 0 on both sides.
    form->findChildren<QLineEdit*>().at(ERight)->selectAll();
    QTest::keyClicks(form->findChildren<QLineEdit*>().at(ERight), "400000000");
    ClickEnabledButton(*form, "Apply");
    EXPECT_EQ(f.Doc().ModelData().m_stages[0].m_Analysis.m_dELeft, 5e8);
    const struct
    {
        int stress;
        const char* shown;
    } cases[] = {{Pa, "500000000"}, {psf, "10442717"}, {MPa, "500"}, {ksf, "10442.72"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ChooseUnit(units, D::Stress, c.stress);
        EXPECT_EQ(eLeft()->text().toStdString(), c.shown);
    }
    // Pictured once the labels' new units are laid out, as the window shows them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    SaveScreenshot(*form, "shell_analysis_data_e_ksf");
    f.Doc().SetModifiedFlag(false);
}
