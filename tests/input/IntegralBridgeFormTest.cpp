/*
 * Exercises the integral-bridge form at three levels: the form object, the material table that
 * edits the form's material list, and the window that shows both. The usual path is to load the
 * form from a model, change a copy of its values, hand the copy back with Edit and then look at
 * what Apply stored or refused. Three states are kept apart throughout: the values in the form,
 * the values in the model and the calculation results. Edits have to stay in the form until Apply
 * succeeds, and Apply may have to delete results. Load comes before Values or Materials are read,
 * because it fills them from the model.
 */
#include "InputTestModel.h"

#include "common/Screenshot.h"
#include "input/IntegralBridgeView.h"
#include "input/core/IntBridgeMaterialParams.h"
#include "input/core/IntegralBridgeForm.h"
#include "platform/gui/RecordTableView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Pelix::Data;

namespace {

// The test model with two struts, stored integral-bridge values and one
// K*d and one stiffness curve; material 2 is cohesive.
struct BridgeModel : InputTestModel
{
    // Indexes materials 0 and 1 without resizing, so the base model must already hold at least
    // two. The modified flag is cleared last, because the tests ask the document whether it was
    // changed.
    BridgeModel()
    {
        Model().m_struts.resize(2);
        auto& ib = Model().m_integralBridgeData;
        ib.m_dInitialDback = 0.002;
        ib.m_dInitialHback = 4.0;
        ib.m_vKpCurves.resize(1);
        ib.m_vKpCurves[0].SetName("Kd1");
        ib.m_vStiffnessCurves.resize(1);
        ib.m_vStiffnessCurves[0].SetName("RFG1");
        VekKervMaterial& granular = Model().m_materials[0];
        granular.m_dIBPhiMaxTriaxial = 38.0;
        granular.m_dIBUnitWeight = 20000.0;
        // Curve references are not plain indices: 0 reads "None", 1 "Automatic", and from 2 on
        // they name a curve, so 2 means entry 0 of the curve list, here "RFG1".
        granular.m_nIBKdCurve = 1;
        granular.m_nIBStiffnessCurve = 2;
        VekKervMaterial& cohesive = Model().m_materials[1];
        cohesive.m_cIBCohesive = 1;
        // A cohesive material still carries granular values. The table hides them, and the
        // material table test expects this 41.0 to come back as "41.00" once the soil type is
        // switched.
        cohesive.m_dIBPhiMaxTriaxial = 41.0;
        cohesive.m_dIBUnitWeight = 21000.0;
        doc.SetModifiedFlag(false);
    }
};

} // namespace

TEST(IntegralBridgeForm, EnablesFollowTheAnalysisTypeMethodAndEdits)
{
    BridgeModel m;
    IntegralBridgeForm form(m.doc);
    form.Load();
    EXPECT_FALSE(form.Enables().m_bApplyUndo);
    EXPECT_FALSE(form.Enables().m_bLocation) << "Full";
    // Values is copied here, so changing v does nothing to the form until Edit hands the whole set
    // back. The later steps reuse the same v, which keeps analysis type 1 while the method
    // changes.
    IntegralBridgeValues v = form.Values();
    v.m_nAnalysisType = 1;
    form.Edit(v);
    EXPECT_TRUE(form.Enables().m_bLocation) << "Legacy has a location";
    EXPECT_TRUE(form.Enables().m_bApplyUndo);
    EXPECT_FALSE(form.Enables().m_bRetainStages);
    v.m_nMethod = 1;
    form.Edit(v);
    EXPECT_TRUE(form.Enables().m_bRetainStages) << "simplified solution";
    EXPECT_EQ(form.LengthLabel(), "[m]");
    EXPECT_EQ(form.DisplacementLabel(), "[mm]");
}

TEST(IntegralBridgeForm, LoadRoundsDisplacementsToAMillionthButNotLengths)
{
    struct Case
    {
        double stored;
        double shown;
    };
    // Displacements in mm: stored m x 1000.
    const Case cases[] = {{1.23456789e-3, 1.234568}, {-1.2345675e-3, -1.234568}, {2e-3, 2.0}};
    for (const Case& c : cases) {
        BridgeModel m;
        m.Model().m_integralBridgeData.m_dInitialDfront = c.stored;
        m.Model().m_integralBridgeData.m_dInitialHfront = 1.23456789;
        IntegralBridgeForm form(m.doc);
        form.Load();
        EXPECT_DOUBLE_EQ(form.Values().m_dDRight, c.shown) << c.stored;
        EXPECT_DOUBLE_EQ(form.Values().m_dHRight, 1.23456789);
    }
}

TEST(IntegralBridgeForm, ApplyStoresInStoredUnitsAndOnlyTheIntegralBridgeFields)
{
    BridgeModel m;
    m.UseUSCustomaryUnits();
    IntegralBridgeForm form(m.doc);
    form.Load();
    IntegralBridgeValues v = form.Values();
    v.m_dHLeft = 10.0;     // ft
    v.m_dDLeft = 1.2;      // in
    // The stored flags run the other way round from the form's choices: analysis type 1 is stored
    // as m_cFullPD6694 = 0, and location 1 as m_cAnalysisAtWallBack = 0.
    v.m_nAnalysisType = 1;
    v.m_nLocation = 1;
    v.m_nDeckStrut = 2;
    v.m_dTolerance = 2.5;
    v.m_bUseOcrInK0 = true;
    form.Edit(v);
    form.Materials()[0].m_dIBRelativeDensity = 0.7;
    // The form holds whole material records, so a field it does not own can be changed in its
    // copy. Apply must copy back just the integral-bridge fields, and the model's 1e7 has to
    // survive.
    form.Materials()[0].m_dEref = 1.0;  // not the form's to write
    // Meanwhile the materials change elsewhere without a broadcast.
    m.Model().m_materials[0].SetName("Renamed");
    // The form's copy still has the old name and angle. If Apply wrote back whole records, this
    // stale copy would overwrite both changes.
    m.Model().m_materials[0].m_dPhi = 33.0;

    ASSERT_TRUE(form.Apply());
    const VekKervIntegralBridgeData& ib = m.Model().m_integralBridgeData;
    // 10 ft x 0.3048 = 3.048 m, and 1.2 in x 0.0254 = 0.03048 m.
    EXPECT_NEAR(ib.m_dInitialHback, 3.048, 1e-9);
    EXPECT_NEAR(ib.m_dInitialDback, 0.03048, 1e-9);
    EXPECT_EQ(ib.m_cFullPD6694, 0);
    EXPECT_EQ(ib.m_cAnalysisAtWallBack, 0);
    EXPECT_EQ(ib.m_nDeckStrutIndex, 2);
    EXPECT_DOUBLE_EQ(ib.m_dDbyHTol, 2.5);
    EXPECT_EQ(ib.m_cUseOCRInK0, 1);
    const VekKervMaterial& material = m.Model().m_materials[0];
    EXPECT_DOUBLE_EQ(material.m_dIBRelativeDensity, 0.7);
    EXPECT_EQ(material.Name(), "Renamed");
    EXPECT_DOUBLE_EQ(material.m_dPhi, 33.0);
    EXPECT_DOUBLE_EQ(material.m_dEref, 1e7);
    EXPECT_FALSE(form.IsModified());
    EXPECT_TRUE(m.doc.IsModified());
}

// A refused value or a cancelled question stores nothing and keeps the results.
TEST(IntegralBridgeForm, ApplyRefusesOutOfRangeValuesBeforeTouchingResults)
{
    struct Case
    {
        const char* name;
        // Sets the upper bound for the deck strut: the number of struts, but not less than 1. Two
        // struts give "between 1 and 2", and no struts give "between 1 and 1".
        int struts;
        void (*edit)(IntegralBridgeValues&);
        const char* message;
    };
    const Case cases[] = {
        {"zero tolerance", 2, [](IntegralBridgeValues& v) { v.m_dTolerance = 0.0; },
         "Please enter a number between 1e-08 and 100."},
        {"negative H'", 2, [](IntegralBridgeValues& v) { v.m_dHLeft = -1.0; },
         "Please enter a number between 0 and 1e+10."},
        {"no iterations", 2, [](IntegralBridgeValues& v) { v.m_nMaxIterations = 0; },
         "Please enter an integer between 1 and 100000."},
        {"deck strut past the struts", 2, [](IntegralBridgeValues& v) { v.m_nDeckStrut = 3; },
         "Please enter an integer between 1 and 2."},
        {"deck strut 0", 2, [](IntegralBridgeValues& v) { v.m_nDeckStrut = 0; },
         "Please enter an integer between 1 and 2."},
        {"deck strut 2 without struts", 0, [](IntegralBridgeValues& v) { v.m_nDeckStrut = 2; },
         "Please enter an integer between 1 and 1."},
    };
    for (const Case& c : cases) {
        BridgeModel m;
        m.Model().m_struts.resize(static_cast<size_t>(c.struts));
        // With results present a valid Apply would ask before deleting them. Finding just the
        // range message proves that the values are checked before that question comes up.
        m.AddResults();
        const VekKervIntegralBridgeData before = m.Model().m_integralBridgeData;
        IntegralBridgeForm form(m.doc);
        form.Load();
        IntegralBridgeValues v = form.Values();
        c.edit(v);
        // A second, valid edit goes along with the bad one. If Apply stored fields one at a time
        // while checking, this 9.0 could reach the model although the call fails.
        v.m_dHRight = 9.0;
        form.Edit(v);
        EXPECT_FALSE(form.Apply()) << c.name;
        EXPECT_EQ(m.ui.m_messages, QStringList{c.message}) << c.name;
        EXPECT_EQ(m.Model().m_setResults.size(), 1u) << c.name;
        EXPECT_EQ(m.Model().m_integralBridgeData.m_dInitialHfront, before.m_dInitialHfront) << c.name;
        EXPECT_TRUE(form.IsModified()) << c.name << ": the edits stay to be corrected";
    }
}

TEST(IntegralBridgeForm, ApplyAsksBeforeDeletingResultsAndCancelRestoresTheForm)
{
    BridgeModel m;
    m.AddResults();
    // The single queued Cancel is used up by the first Apply. The second Apply finds no queued
    // answer and goes ahead as if OK had been pressed.
    m.ui.m_queuedAnswers = {IKervDocUIServices::Answer::Cancel};
    IntegralBridgeForm form(m.doc);
    form.Load();
    IntegralBridgeValues v = form.Values();
    v.m_dHLeft = 7.0;
    form.Edit(v);
    form.Materials()[0].m_dIBRelativeDensity = 0.9;
    EXPECT_FALSE(form.Apply());
    EXPECT_EQ(m.ui.m_messages, QStringList{"This change will invalidate your results and they will be deleted."});
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);
    EXPECT_DOUBLE_EQ(m.Model().m_integralBridgeData.m_dInitialHback, 4.0);
    // Cancel differs from a refused value: a refusal keeps the edits for correction, while Cancel
    // drops them and loads the form again, materials included.
    EXPECT_DOUBLE_EQ(form.Values().m_dHLeft, 4.0) << "reloaded from the model";
    EXPECT_DOUBLE_EQ(form.Materials()[0].m_dIBRelativeDensity, 0.0);
    EXPECT_FALSE(form.IsModified());

    form.Edit(v);
    EXPECT_TRUE(form.Apply()) << "OK deletes the results";
    EXPECT_TRUE(m.Model().m_setResults.empty());
    EXPECT_DOUBLE_EQ(m.Model().m_integralBridgeData.m_dInitialHback, 7.0);
}

TEST(IntegralBridgeForm, ApplyWithoutResultsStillClearsTheResultSets)
{
    BridgeModel m;
    // The sets are added directly instead of through AddResults. No question is asked although the
    // list is not empty, so the question depends on more than the size of this list, but the list
    // must be emptied all the same.
    m.Model().m_setResults.resize(2);
    IntegralBridgeForm form(m.doc);
    form.Load();
    form.Edit(form.Values());
    EXPECT_TRUE(form.Apply());
    EXPECT_TRUE(m.ui.m_messages.isEmpty());
    EXPECT_TRUE(m.Model().m_setResults.empty());
}

TEST(IntBridgeMaterialParams, GranularAndCohesiveRecordsAndTheirEdits)
{
    BridgeModel m;
    m.UseUSCustomaryUnits();
    IntegralBridgeForm form(m.doc);
    form.Load();
    int changes = 0;
    // The table edits the form's own material list, as the checks on form.Materials() show, so the
    // form has to outlive the table. The callback is how the owner learns of an edit.
    CIntBridgeMaterialParams table(m.doc, form.Materials(), [&] { ++changes; });
    table.Rebuild();
    using F = CIntBridgeMaterialParams;
    // One row for each material and no blank row at the end, since materials cannot be added here.
    ASSERT_EQ(table.RecordCount(), 5);
    EXPECT_FALSE(table.IsGrowing());
    EXPECT_EQ(table.CellText(1, F::Name), "M1");
    EXPECT_EQ(table.CellText(1, F::SoilType), "Granular");
    EXPECT_EQ(table.CellText(1, F::KdCurve), "Automatic") << "reference 1";
    EXPECT_EQ(table.CellText(1, F::StiffnessCurve), "RFG1") << "reference 2: the first curve";
    EXPECT_EQ(table.CellText(3, F::StiffnessCurve), "None") << "reference 0";
    // 1 pcf is about 157.0875 N/m³, so 20000 N/m³ shows as 127.32. The other way, the 100 typed
    // further down is stored as 15708.75.
    EXPECT_EQ(table.CellText(1, F::UnitWeight), "127.32") << "pcf";
    EXPECT_EQ(table.CellStateOf(2, F::Phi), Pelix::CellNotApplicable);
    EXPECT_FALSE(table.IsCellEditable(1, F::Name));

    // Cohesive back to granular: the stored granular values show again.
    ASSERT_TRUE(table.SetCellText(2, F::SoilType, "Granular"));
    EXPECT_EQ(table.CellStateOf(2, F::Phi), Pelix::CellEditable);
    EXPECT_EQ(table.CellText(2, F::Phi), "41.00");
    EXPECT_EQ(form.Materials()[1].m_cIBCohesive, 0);
    EXPECT_GT(changes, 0);

    ASSERT_TRUE(table.SetCellText(1, F::UnitWeight, "100"));
    EXPECT_NEAR(form.Materials()[0].m_dIBUnitWeight, 15708.75, 0.05);
    ASSERT_TRUE(table.SetCellText(1, F::SoilType, "Cohesive"));
    EXPECT_EQ(table.CellStateOf(1, F::UnitWeight), Pelix::CellNotApplicable);
    EXPECT_EQ(form.Materials()[0].m_cIBCohesive, 1);
    EXPECT_NEAR(form.Materials()[0].m_dIBUnitWeight, 15708.75, 0.05) << "a cohesive material keeps its values";
    EXPECT_DOUBLE_EQ(m.Model().m_materials[0].m_dIBUnitWeight, 20000.0) << "nothing reaches the model before Apply";
    // Curve names appear in the cells, so a change to the curves needs a rebuild. The table shows
    // nothing taken from the results and can ignore their loss.
    EXPECT_EQ(table.DoUpdateTableView(UpdateHint::KdCurvesChanged), KervInputTable::UpdateAction::Rebuild);
    EXPECT_EQ(table.DoUpdateTableView(UpdateHint::ResultsInvalidated), KervInputTable::UpdateAction::Ignore);
}

// --- The window ---------------------------------------------------------------------------

TEST(IntegralBridgeView, ShowsTheFormAndReloadsOnAMaterialsChange)
{
    BridgeModel m;
    m.doc.SetTitle("Bridge");
    CIntegralBridgeData view(m.doc);
    view.resize(900, 640);
    view.show();
    EXPECT_EQ(view.windowTitle(), "Bridge : Integral bridge analysis data");
    EXPECT_FALSE(SaveScreenshot(view, "integral-bridge-form").isEmpty());

    auto buttons = view.findChildren<QPushButton*>();
    // Finds a button by its exact text and gives null if there is none, which is why the test
    // asserts on "Apply" before it uses the pointer.
    auto button = [&](const char* text) {
        for (QPushButton* b : buttons)
            if (b->text() == text)
                return b;
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(button("Apply"), nullptr);
    EXPECT_FALSE(button("Apply")->isEnabled());
    // Groups are picked by position: 0 is the analysis type, 1 the location. Adding another button
    // group ahead of them in the window would shift these indices.
    auto groups = view.findChildren<QButtonGroup*>();
    ASSERT_GE(groups.size(), 2);
    EXPECT_FALSE(groups[1]->button(0)->isEnabled()) << "Full: no location";
    groups[0]->button(1)->click();
    EXPECT_TRUE(groups[1]->button(0)->isEnabled()) << "Legacy";
    EXPECT_TRUE(button("Apply")->isEnabled());

    // A non-number is refused before anything changes.
    QLineEdit* hLeft = view.findChildren<QLineEdit*>().front();
    hLeft->setText("abc");
    // In Qt, setText does not emit textEdited, so the signal is sent by hand to make the change
    // count as typing.
    emit hLeft->textEdited("abc");
    m.AddResults();
    view.Apply();
    EXPECT_EQ(m.ui.m_messages.value(0), "H' at left of wall [m]: Please enter a number.");
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);

    // An edit of the materials elsewhere drops the unapplied edits.
    m.Model().m_materials.pop_back();
    // The model was changed behind the window's back, and this broadcast is what makes it reload:
    // five rows become four, "abc" gives way to the stored 4, and Apply is disabled again.
    m.doc.UpdateAllViews(nullptr, UpdateHint::MaterialsChanged);
    EXPECT_EQ(view.Grid().Table().RecordCount(), 4);
    EXPECT_FALSE(button("Apply")->isEnabled());
    EXPECT_EQ(hLeft->text(), "4");
}
