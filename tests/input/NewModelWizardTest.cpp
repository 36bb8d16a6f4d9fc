/*
 * Drives the new-model wizard at two levels: the form classes, which hold the entered values,
 * decide the page order and convert units, and the Qt windows, worked through clicks and typed
 * text. A test starts from a fresh document whose UI service records messages and hands out queued
 * answers, edits through a form or a page, and then reads the outcome from the model or the
 * recorded messages. Forms and pages show display units while the model holds stored ones, so
 * expected figures are often a shown number times a conversion factor. A modal dialog is worked
 * from a callback queued before it opens, because the call that opens it returns after the dialog
 * has closed. Going past the basic page needs a material and a rigid boundary below the top node,
 * and the stage page needs both boundary distances, so tests supply these first.
 */
#include "InputTestModel.h"

#include "common/FieldTyping.h"
#include "common/Screenshot.h"
#include "input/DlgMaterialWizard.h"
#include "input/NewModelWizard.h"
#include "input/core/MaterialWizardForm.h"
#include "input/core/NewModelWizardForm.h"
#include "platform/gui/RecordTableView.h"
#include "platform/gui/core/RecordTableModel.h"
#include "platform/util/Dimension.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using namespace Pelix::Data;

namespace {

// A new document as File New leaves it before the wizard.
struct NewDocument
{
    explicit NewDocument(CUnit::System system = CUnit::System::Metric)
    {
        doc.OnNewDocument();
        // The unit system is set after OnNewDocument, so whatever that call sets up, the system
        // the test asked for is the one in force.
        doc.ModelData().Units().SetSystem(system);
    }
    KervData& Model() { return doc.ModelData(); }

    // Declared before doc because doc's initializer takes its address. Members are built in
    // declaration order and destroyed in reverse, so the services exist for the whole life of the
    // document.
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};

// The figures are in metric display units: 19 kN/m³ and 30000 kPa. A form in US customary units
// reads the same numbers as 19 pcf and 30000 ksf, so tests in that system replace them where the
// size matters. With calculated coefficients the four entries are phi, delta/phi, beta and the
// Cw/c ratio, in that order.
MaterialWizardValues Sand()
{
    MaterialWizardValues v;
    v.m_sDescription = "Sand";
    v.m_fUnitWeight = 19.0f;
    v.m_fK0 = 0.45f;
    v.m_fE0 = 30000.0f;
    v.m_fC0 = 0.0f;
    v.m_coefficients = {32.0f, 0.5f, 0.0f, 0.0f};
    v.m_dKr = 0.45;
    return v;
}

// Opens the wizard on its basic page, as shown with one material, "Sand", added.
void ShowBasicPageWithSand(CNewModelWizard& wizard)
{
    wizard.show();
    wizard.next();
    VekKervMaterial sand;
    sand.SetName("Sand");
    wizard.Form().Basic().AddMaterial(sand);
    // The material went in through the form, behind the page's back, so the page is initialized
    // again to bring its widgets up to date with it.
    wizard.currentPage()->initializePage();
}

// Opens the wizard on its basic page, presses Add material and runs act on the
// Material Data dialog it opens.
void AddMaterialOnTheBasicPage(CNewModelWizard& wizard, const std::function<void(CDlgMaterialWizard&)>& act)
{
    wizard.show();
    wizard.next();
    // The cast is unchecked and relies on one step from the first page having landed on the basic
    // page.
    auto* basic = static_cast<CWizardBasic*>(wizard.currentPage());
    // The callback must be queued before OnAddMaterial, which does not return until the dialog
    // closes; the dialog's own event loop then runs it. For the same reason capturing act by
    // reference holds, and act has to end with the dialog closed, or control never comes back to
    // the test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CDlgMaterialWizard*>(QApplication::activeModalWidget());
        // A fatal assertion leaves just this lambda, not the test, so callers check the model or a
        // flag afterwards as well.
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    basic->OnAddMaterial();
}

} // namespace

// The page order is worked out from the form's current values on every call, so the same question
// about the basic page gets another answer once the problem type changes from 1 to 0.
TEST(NewModelWizardForm, SkipsTheStageDefaultsForAStabilityCheckOnly)
{
    NewDocument d;
    NewModelWizardForm form(d.doc);
    using F = NewModelWizardForm;
    EXPECT_EQ(form.NextPage(F::TitlesPage), F::BasicPage);
    EXPECT_EQ(form.NextPage(F::BasicPage), F::StagePage);
    EXPECT_EQ(form.NextPage(F::StagePage), F::LevelsPage);
    // QWizard takes -1 as "no next page", which makes the levels page the last one and the place
    // where Finish appears.
    EXPECT_EQ(form.NextPage(F::LevelsPage), -1);
    WizardBasicValues v = form.Basic().Values();
    v.m_nProblemType = 0;
    form.Basic().Edit(v);
    EXPECT_EQ(form.NextPage(F::BasicPage), F::LevelsPage);
}

TEST(NewModelWizardForm, BasicPageEnablesAndTheForcedToeChoice)
{
    struct Case
    {
        // Problem 1 includes the analysis and 0 is the stability check alone; generation 0 is
        // automatic and 1 manual; toe 0 comes from the stability check and 1 is entered.
        int problem, generation, toe;
        bool generationOn, fromStability, enterManually, toeLevel;
        int toeAfter;
    };
    const Case cases[] = {
        {1, 0, 0, true, true, true, false, 0},    // automatic, toe from the stability check
        {1, 0, 1, true, true, true, true, 1},     // automatic, toe entered
        {1, 1, 0, true, false, true, true, 1},    // manual forces an entered toe
        {0, 0, 1, false, false, false, false, 1}, // stability check only: all off
        {0, 1, 0, false, false, false, false, 1},
    };
    for (const Case& c : cases) {
        NewDocument d;
        WizardBasicForm form(d.doc);
        form.Load();
        // The values go in by position: top level, rigid boundary level, node generation, toe
        // choice, toe level, problem type. Reordering the members of the struct would silently
        // change what these tests enter.
        form.Edit({0.0f, -10.0f, c.generation, c.toe, -5.0f, c.problem});
        const WizardBasicEnables e = form.Enables();
        const std::string name = std::to_string(c.problem) + std::to_string(c.generation) + std::to_string(c.toe);
        EXPECT_EQ(e.m_bGeneration, c.generationOn) << name;
        EXPECT_EQ(e.m_bFromStability, c.fromStability) << name;
        EXPECT_EQ(e.m_bEnterManually, c.enterManually) << name;
        EXPECT_EQ(e.m_bToeLevel, c.toeLevel) << name;
        // Edit itself corrects the toe choice, so it is read back from the form. Manual generation
        // turns a 0 into 1 even when the problem is a stability check only, as the last row {0, 1,
        // 0} shows: the correction depends on generation, not on whether the choice is enabled.
        EXPECT_EQ(form.Values().m_nToeChoice, c.toeAfter) << name;
    }
}

// The method decides between two groups of fields: 0 enables the interface, 1 enables Poisson's
// ratio with the plan length. The modulus values need young 0 under either method, while the
// gradients need both method 0 and young 0, so {1, 0} has values on and gradients off.
TEST(NewModelWizardForm, StagePageEnables)
{
    struct Case
    {
        int method, young;
        bool poisson, interface, values, gradients;
    };
    const Case cases[] = {
        {0, 0, false, true, true, true},
        {0, 1, false, true, false, false},
        {1, 0, true, false, true, false},
        {1, 1, true, false, false, false},
    };
    for (const Case& c : cases) {
        NewDocument d;
        WizardStageForm form(d.doc);
        // Starting from the form's own values keeps the other fields as the model gave them, so
        // the two choices are all that differ between cases.
        WizardStageValues v = form.Values();
        v.m_nMethod = c.method;
        v.m_nYoung = c.young;
        form.Edit(v);
        const WizardStageEnables e = form.Enables();
        EXPECT_EQ(e.m_bPoissonAndPlanLength, c.poisson) << c.method << c.young;
        EXPECT_EQ(e.m_bInterface, c.interface) << c.method << c.young;
        EXPECT_EQ(e.m_bEValues, c.values) << c.method << c.young;
        EXPECT_EQ(e.m_bEGradients, c.gradients) << c.method << c.young;
    }
}

// Levels convert by length, moduli by stress and modulus gradients by
// stress per length, in both unit systems.
TEST(NewModelWizardForm, FinishStoresTheValuesInStoredUnits)
{
    struct Case
    {
        const char* name;
        CUnit::System system;
        // Factors from a shown figure to the stored one: a shown foot is 0.3048 m and a shown ksf
        // is 47880.26 Pa, while metric shows metres and kPa. The test carries its own factors
        // instead of asking CUnit, so a wrong conversion there cannot cancel itself out.
        double metresPerShownLength;
        double pascalsPerShownStress;
        const char* lengthLabel;
    };
    const Case cases[] = {
        {"metric", CUnit::System::Metric, 1.0, 1000.0, "[m]"},
        {"US customary", CUnit::System::USCustomary, 0.3048, 47880.26, "[ft]"},
    };
    for (const Case& c : cases) {
        NewDocument d(c.system);
        NewModelWizardForm form(d.doc);
        form.Titles().m_sJobTitle = "Quay wall";
        EXPECT_EQ(form.Basic().LevelLabel("Level of top node "), QString("Level of top node ") + c.lengthLabel);
        // Top 10, rigid boundary -40, manual generation, toe entered at -25, analysis included.
        // Manual generation is what makes Finish create the three nodes checked at the end.
        form.Basic().Edit({10.0f, -40.0f, 1, 1, -25.0f, 1});
        WizardStageValues s = form.Stage().Values();
        s.m_nMethod = 0;
        s.m_nYoung = 0;
        s.m_fBoundaryLeft = 50.0f;
        s.m_fPlanLength = 200.0f;
        s.m_fELeft = 3.0f;
        s.m_fEGradientLeft = 2.0f;
        form.Stage().Edit(s);
        form.Stage().StoreDefaults();
        form.Finish();

        const KervData& m = d.Model();
        const auto& p = m.m_nodeGenParams;
        const double length = c.metresPerShownLength;
        const double stress = c.pascalsPerShownStress;
        EXPECT_EQ(m.Titles().m_sJobTitle, "Quay wall") << c.name;
        EXPECT_NEAR(p.m_dTopLevel, 10.0 * length, 1e-5) << c.name;
        EXPECT_NEAR(p.m_dRigidBoundaryLevel, -40.0 * length, 1e-5) << c.name;
        EXPECT_NEAR(p.m_dUserToeLevel, -25.0 * length, 1e-5) << c.name;
        // An entered toe also sets the toe range level, to exactly the same stored number.
        EXPECT_EQ(p.m_dToeRangeLevel, p.m_dUserToeLevel) << c.name;
        // The stored flag does not use the form's numbering: manual is 1 in the form and 0 here.
        // The problem type differs likewise, 1 in the form giving m_bStabilityCheckOnly 0.
        EXPECT_EQ(p.m_nNodeGeneration, 0) << c.name;
        EXPECT_EQ(p.m_bOverrideToeLevel, 1) << c.name;
        EXPECT_EQ(p.m_bStabilityCheckOnly, 0) << c.name;
        EXPECT_FLOAT_EQ(d.doc.m_fProblemTop, static_cast<float>(10.0 * length)) << c.name;
        const VekKervAnalysis& a = m.m_stages[0].m_Analysis;
        EXPECT_EQ(a.m_nAnalysisMethod, 0) << c.name;
        EXPECT_EQ(a.m_nGenerate, 0) << c.name;
        EXPECT_NEAR(a.m_dBoundaryDistLeft, 50.0 * length, 1e-4) << c.name;
        EXPECT_NEAR(a.m_dPlanLength, 200.0 * length, 1e-4) << c.name;
        // Moduli are compared as a ratio to 1 because their stored size is large: 3 ksf is
        // 143640.78 Pa, and the entered value passes through a float, so a fixed tolerance of 1e-5
        // Pa could not be met.
        EXPECT_NEAR(a.m_dELeft / (3.0 * stress), 1.0, 1e-5) << c.name;
        // A gradient divides by the length factor: 2 ksf/ft is 2 x 47880.26 / 0.3048, about 314175
        // Pa/m, against 2000 Pa/m for 2 kPa/m.
        EXPECT_NEAR(a.m_dEGradientLeft / (2.0 * stress / length), 1.0, 1e-5) << c.name;
        // Compared exactly: the stage defaults and the first stage must hold the same stored
        // number, not two conversions that agree roughly.
        EXPECT_EQ(p.m_StageDefaults.m_dEGradientLeft, a.m_dEGradientLeft) << c.name;
        // Manual nodes from the top down: top, toe, rigid boundary.
        ASSERT_EQ(m.m_stages[0].m_vNodes.size(), 3u) << c.name;
        // In feet, the toe at -25 is stored as -7.62 m and the rigid boundary at -40 as -12.192 m.
        EXPECT_NEAR(m.m_stages[0].m_vNodes[1].GetLevel(), -25.0 * length, 1e-5) << c.name;
        EXPECT_NEAR(m.m_stages[0].m_vNodes[2].GetLevel(), -40.0 * length, 1e-5) << c.name;
        EXPECT_TRUE(d.doc.IsModified()) << c.name;
    }
}

TEST(NewModelWizardForm, ShowsTheModelsDefaultsInDisplayUnits)
{
    NewDocument d(CUnit::System::USCustomary);
    // The model is changed before the form is built, since the form picks up its shown values from
    // the model. 3.048 m / 0.3048 gives 10 ft, and 157087.5 Pa/m x 0.3048 / 47880.26 gives 1
    // ksf/ft.
    d.Model().m_nodeGenParams.m_dTopLevel = 3.048;
    d.Model().m_nodeGenParams.m_StageDefaults.m_dEGradientLeft = 157087.5;
    NewModelWizardForm form(d.doc);
    EXPECT_NEAR(form.Basic().Values().m_fTopLevel, 10.0, 1e-5);
    EXPECT_NEAR(form.Stage().Values().m_fEGradientLeft, 1.0, 1e-5) << "1 ksf/ft";
    // Switching units must convert the numbers already shown, not just the labels: 10 ft becomes
    // 3.048 m, and 1 ksf/ft becomes 157.0875 kPa/m.
    form.SetUnits(NewModelWizardForm::MetricUnits);
    EXPECT_EQ(form.Units(), NewModelWizardForm::MetricUnits);
    EXPECT_NEAR(form.Basic().Values().m_fTopLevel, 3.048, 1e-5);
    EXPECT_NEAR(form.Stage().Values().m_fEGradientLeft, 157.0875, 1e-3) << "kPa/m";
}

TEST(NewModelWizardForm, MaterialsAreDeletedFromTheModelAtOnce)
{
    NewDocument d;
    WizardBasicForm form(d.doc);
    form.Load();
    for (const char* name : {"A", "B", "C"}) {
        VekKervMaterial material;
        material.SetName(name);
        form.AddMaterial(material);
    }
    // Layers refer to materials by number counted from 1, with 0 for none, while DeleteMaterials
    // takes list positions counted from 0. Position 0 is therefore the material that layers call
    // 1.
    d.Model().m_stages[0].m_vLeftLayers = {VekLayer(0.0, 1), VekLayer(-2.0, 2), VekLayer(-4.0, 3)};
    EXPECT_FALSE(form.DeleteMaterials({}));
    // value(0) yields an empty string when no message was recorded, so a missing message shows up
    // as a failed comparison and not as an index out of range.
    EXPECT_EQ(d.ui.m_messages.value(0), "Select material(s) to delete first");
    // Deleting A and B must also mend the layers: those using 1 and 2 drop to 0, and the one using
    // 3 moves down by the two materials removed before it, 3 - 2 = 1. Without the renumbering it
    // would point past the end of the list.
    EXPECT_TRUE(form.DeleteMaterials({0, 1}));
    EXPECT_EQ(form.MaterialNames(), QStringList{"C"});
    EXPECT_TRUE(form.Enables().m_bDeleteMaterial);
    const auto& layers = d.Model().m_stages[0].m_vLeftLayers;
    EXPECT_EQ(layers[0].GetMaterial(), 0);
    EXPECT_EQ(layers[1].GetMaterial(), 0);
    EXPECT_EQ(layers[2].GetMaterial(), 1) << "the third material is now the first";
    EXPECT_TRUE(form.DeleteMaterials({0}));
    EXPECT_FALSE(form.Enables().m_bDeleteMaterial) << "deleting the only material";
}

// Kr takes the materials table's range: refused outside 0 to 9.99, asked
// about outside 0.1 to 1.01.
TEST(MaterialWizardForm, KrRangeAndTheMaterialInStoredUnits)
{
    struct Case
    {
        // The hard limit comes before the question: 10 and -0.1 are refused although an Ok is
        // waiting. 0 lies within the hard limit but below the usual range, so it is asked about
        // and the Ok keeps it; 2 is asked about too, and Cancel refuses it.
        double kr;
        IKervDocUIServices::Answer answer;
        bool accepted;
        const char* message;
    };
    const Case cases[] = {
        {0.45, IKervDocUIServices::Answer::Ok, true, nullptr},
        {10.0, IKervDocUIServices::Answer::Ok, false, "Kr: Please enter a value between 0 and 9.99."},
        {-0.1, IKervDocUIServices::Answer::Ok, false, "Kr: Please enter a value between 0 and 9.99."},
        {0.0, IKervDocUIServices::Answer::Ok, true,
         "Kr: The value 0 lies outside the usual range 0.1 to 1.01.\nKeep it?"},
        {2.0, IKervDocUIServices::Answer::Cancel, false,
         "Kr: The value 2 lies outside the usual range 0.1 to 1.01.\nKeep it?"},
    };
    for (const Case& c : cases) {
        SilentDocUIServices ui;
        // The services get one answer per case, used if a question is asked; for 0.45 none is, and
        // it stays in the queue.
        ui.m_queuedAnswers = {c.answer};
        CUnit units;
        MaterialWizardForm form(units, ui);
        MaterialWizardValues v = Sand();
        v.m_dKr = c.kr;
        EXPECT_EQ(form.Accept(v), c.accepted) << c.kr;
        EXPECT_EQ(ui.m_messages.value(0), c.message ? QString(c.message) : QString()) << c.kr;
    }

    SilentDocUIServices ui;
    CUnit units;
    units.SetSystem(CUnit::System::USCustomary);
    MaterialWizardForm form(units, ui);
    EXPECT_EQ(form.UnitWeightLabel(), "Unit weight [pcf]");
    EXPECT_EQ(form.GradientLabel("Gradient of E "), "Gradient of E [ksf/ft]");
    MaterialWizardValues v = Sand();
    v.m_fUnitWeight = 120.0f;    // pcf
    v.m_fE0 = 600.0f;            // ksf
    v.m_nStiffness = 1;
    // The reference level converts by length, 10 ft to 3.048 m, and the gradient by stress per
    // length, 47880.26 / 0.3048 = 157087.5 Pa/m. Mixing up the two factors would show in one of
    // the checks below.
    v.m_fY0 = 10.0f;             // ft
    v.m_fEGradient = 1.0f;       // ksf/ft
    ASSERT_TRUE(form.Accept(v));
    const VekKervMaterial& m = form.Material();
    EXPECT_EQ(m.Name(), "Sand");
    EXPECT_NEAR(m.m_dUnitWeight, 18850.8, 0.5);
    EXPECT_NEAR(m.m_dEref, 600.0 * 47880.26, 1.0);
    EXPECT_NEAR(m.m_dRefLevel, 3.048, 1e-5);
    EXPECT_NEAR(m.m_dEGradient, 157087.5, 0.5);
    EXPECT_EQ(m.m_nIEpc, 1);
    // Ka is not among the entered values. It must equal what the material computes from its own
    // stored properties, which shows that Accept ran the calculation and did not leave an old
    // coefficient in place.
    EXPECT_NEAR(m.m_dKa, m.CalculateKh(true, 1.0), 1e-12);
    EXPECT_DOUBLE_EQ(m.m_dKratio, 0.45);
}

// What File New gives: the wizard's model, with the groundwater and the
// excavation stage the wizard reminds of, passes the data check and analyses.
// A wizard material can be edited: the dialog shows its values in the
// model's units, and OK changes them and keeps everything else.
TEST(NewModelWizardForm, AMaterialIsEditedInPlace)
{
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        NewDocument d(system);
        NewModelWizardForm form(d.doc);
        MaterialWizardForm added(d.Model().Units(), d.ui);
        ASSERT_TRUE(added.Accept(Sand()));
        form.Basic().AddMaterial(added.Material());
        d.Model().m_materials[0].m_nDrain_Undrain = 2;  // set elsewhere: kept
        // This points at the material inside the model, so it is used before ReplaceMaterial and
        // not after. An index past the end gives a null pointer, as the next check shows with one
        // material present.
        const VekKervMaterial* sand = form.Basic().MaterialAt(0);
        ASSERT_NE(sand, nullptr);
        EXPECT_EQ(form.Basic().MaterialAt(1), nullptr);
        MaterialWizardForm edit(d.Model().Units(), d.ui);
        // SetEdited gives the form the existing material as its base, and Accept lays the entered
        // values over it. Without that step the material would start anew, and the drainage
        // setting of 2, which the wizard does not show, would be lost.
        edit.SetEdited(*sand);
        MaterialWizardValues v = edit.ValuesOf(*sand);
        // Both checks use a relative tolerance: the unit weight goes from stored to shown as a
        // float and back again, and each pass may round the last digits. Phi has no unit and 32
        // and 35 are exact in a float, so those are compared exactly.
        EXPECT_NEAR(v.m_fUnitWeight, Sand().m_fUnitWeight, 1e-4 * Sand().m_fUnitWeight);
        EXPECT_EQ(v.m_coefficients[0], 32.0f);
        v.m_coefficients[0] = 35.0f;
        ASSERT_TRUE(edit.Accept(v));
        form.Basic().ReplaceMaterial(0, edit.Material());
        // Editing must replace the entry; a second material here would mean the edit had been
        // added as a new one.
        ASSERT_EQ(d.Model().m_materials.size(), 1u);
        EXPECT_EQ(d.Model().m_materials[0].m_dPhi, 35.0);
        EXPECT_EQ(d.Model().m_materials[0].Name(), "Sand");
        EXPECT_EQ(d.Model().m_materials[0].m_nDrain_Undrain, 2);
        EXPECT_NEAR(d.Model().m_materials[0].m_dUnitWeight, added.Material().m_dUnitWeight,
                    1e-6 * added.Material().m_dUnitWeight);
    }
}

TEST(NewModelWizardForm, TheWizardsModelPassesTheDataCheckAndAnalyses)
{
    NewDocument d;
    NewModelWizardForm form(d.doc);
    // Automatic nodes with an entered toe at -7.5, halfway down to the rigid boundary at -15. No
    // nodes come from the form in this mode, so GenerateNodes is called further down.
    form.Basic().Edit({0.0f, -15.0f, 0, 1, -7.5f, 1});
    WizardStageValues s = form.Stage().Values();
    s.m_nMethod = 1;
    s.m_fBoundaryLeft = s.m_fBoundaryRight = 20.0f;
    FinishOneLayerWizard(form, d.ui, Sand(), s);
    // A fatal assertion inside a helper returns from the helper alone, so the test has to look for
    // it here before it relies on a finished model.
    if (HasFatalFailure())
        return;

    KervData& m = d.Model();
    // A reference into m_stages. Adding the second stage below may move the vector's storage, so
    // this must not be used after that push_back.
    VekKervStage& initial = m.m_stages[0];
    for (int side = 0; side < 2; ++side)
        initial.Water(side).m_vPoints.push_back(VekGroundWater::Point(0.0, -2.0, 0.0));
    // Copied after the water points were added, so both stages have the same groundwater and
    // differ just in the changes made to the copy.
    VekKervStage dug = initial;
    dug.SetName("Excavate right");
    dug.m_vWallEIProfile = {{5e7, 0.0}};
    // The right side gets no soil (material 0) from level 0 down to -2 and the sand (material 1)
    // below it: a cut two metres deep on one side.
    dug.m_vRightLayers = {VekLayer(0.0, 0), VekLayer(-2.0, 1)};
    m.m_stages.push_back(dug);

    // Nodes are generated once both stages and their layers are in place, and the data check and
    // the analysis then work on those nodes.
    ASSERT_TRUE(d.doc.GenerateNodes());
    int status = 99;
    QString report;
    d.doc.CheckData(status, report);
    // Any outcome other than errors is accepted here, and the report is printed if the check does
    // find errors.
    EXPECT_NE(status, CheckDataErrors) << report.toStdString();
    d.doc.RunAnalysis(nullptr, false);
    ASSERT_FALSE(m.m_setResults.empty());
    const VekKervSetResult& set = m.m_setResults.front();
    ASSERT_EQ(set.m_vResults.size(), 2u);
    EXPECT_EQ(set.m_vResults[1].m_nError, 0);
    // A displacement other than zero at the first node shows that the second stage was really
    // solved, which an error code of 0 alone would not prove.
    EXPECT_NE(set.m_vResults[1].m_vNodeResults[0].m_fDisplacement, 0.0f);
}

// --- The window ---------------------------------------------------------------------------

TEST(NewModelWizard, WalksThePagesAndSkipsTheStageDefaultsForAStabilityCheck)
{
    NewDocument d;
    CNewModelWizard wizard(d.doc);
    wizard.resize(760, 520);
    wizard.show();
    // show() starts the wizard, so the current page has a meaning from here on; before that
    // QWizard has no page open.
    EXPECT_EQ(wizard.currentId(), NewModelWizardForm::TitlesPage);
    EXPECT_FALSE(SaveScreenshot(wizard, "new-model-wizard-titles").isEmpty());
    wizard.next();
    ASSERT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage);
    VekKervMaterial sand;
    sand.SetName("Sand");
    wizard.Form().Basic().AddMaterial(sand);
    // Initializing the page again makes it take in the material just added through the form. The
    // form needs that material before Next will leave this page.
    wizard.currentPage()->initializePage();
    auto* manual = wizard.currentPage()->findChild<QButtonGroup*>();
    ASSERT_NE(manual, nullptr);
    EXPECT_FALSE(SaveScreenshot(wizard, "new-model-wizard-basic").isEmpty());
    wizard.next();
    ASSERT_EQ(wizard.currentId(), NewModelWizardForm::StagePage);
    EXPECT_FALSE(SaveScreenshot(wizard, "new-model-wizard-stage").isEmpty());
    QStringList titles;
    for (const QGroupBox* box : wizard.currentPage()->findChildren<QGroupBox*>())
        titles << box->title();
    EXPECT_TRUE(titles.contains("Boundary distances [m]")) << titles.join('|').toStdString();
    // The analysis needs both boundary distances: so does the page.
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewModelWizardForm::StagePage);
    EXPECT_EQ(d.ui.m_messages.value(0), "LEFT and RIGHT boundary distances [m]: Please enter a value.");
    // The fields are found by their position among the page's line edits. The count is asserted
    // first, so a field added or removed stops the test before text lands in the wrong one.
    const auto edits = wizard.currentPage()->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 8);
    edits[2]->setText("20");  // boundary distances, left and right
    edits[3]->setText("20");
    wizard.next();
    ASSERT_EQ(wizard.currentId(), NewModelWizardForm::LevelsPage);
    EXPECT_EQ(wizard.Form().Stage().Analysis().m_dBoundaryDistRight, 20.0);
    auto* levels = static_cast<CWizardLevels*>(wizard.currentPage());
    ASSERT_NE(levels->Grid(0), nullptr);
    // Table records and columns count from 1: column 1 is the level and column 2 the material. The
    // layer counts as complete, and goes into the model, once both are given.
    EXPECT_TRUE(levels->Grid(0)->Table().SetCellText(1, 1, "-1"));
    EXPECT_TRUE(levels->Grid(0)->Table().SetCellText(1, 2, "Sand"));
    EXPECT_EQ(d.Model().m_stages[0].m_vLeftLayers.size(), 1u) << "layers reach the model at once";
    EXPECT_FALSE(SaveScreenshot(wizard, "new-model-wizard-levels").isEmpty());

    // Two steps back, through the stage page to the basic page, as the wizard follows the pages it
    // has visited.
    wizard.back();
    wizard.back();
    ASSERT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage);
    auto groups = wizard.currentPage()->findChildren<QButtonGroup*>();
    // The groups come in page order: problem type, node generation, toe choice. Button ids match
    // the form's numbers, so id 0 of the first group is problem type 0.
    ASSERT_EQ(groups.size(), 3);
    groups[0]->button(0)->click();  // "Stability check only"
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewModelWizardForm::LevelsPage);
    // Until now the choice has lived in the form; accept() is what writes it to the node
    // generation parameters.
    wizard.accept();
    EXPECT_EQ(d.Model().m_nodeGenParams.m_bStabilityCheckOnly, 1);
}

TEST(NewModelWizard, BasicPageKeepsTheWizardOnATextThatIsNotANumber)
{
    NewDocument d;
    CNewModelWizard wizard(d.doc);
    wizard.show();
    wizard.next();
    QLineEdit* top = wizard.currentPage()->findChildren<QLineEdit*>().front();
    // setText puts the text in without the filtering that a validator applies to typed keys, so
    // the page's own check on Next is what gets tested. No material has been added either, so the
    // first message also shows that the number is checked before the missing material.
    top->setText("abc");
    wizard.next();
    EXPECT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage);
    EXPECT_EQ(d.ui.m_messages.value(0), "Level of top node [m]: Please enter a number.");
}

// The basic page keeps the wizard on a rigid boundary at or above the top
// node, or on a model without a material, saying why; in metres and in feet.
TEST(NewModelWizard, BasicPageRefusesARigidBoundaryAboveTheTopAndNoMaterial)
{
    const struct
    {
        const char* name;
        const char* top;
        const char* rigid;
        // The boundary cases do have a material and the material case has a good boundary, so each
        // refusal can have just one cause.
        bool material;
        const char* told;  // nothing: the wizard goes on
    } cases[] = {
        {"boundary above the top", "0", "5", true,
         "The level of the rigid boundary must be below the level of the top node."},
        {"boundary at the top", "-2", "-2", true,
         "The level of the rigid boundary must be below the level of the top node."},
        {"no material", "0", "-20", false, "Add a material first: the model needs at least one."},
        {"boundary below the top, a material", "0", "-20", true, nullptr},
    };
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            NewDocument d(system);
            CNewModelWizard wizard(d.doc);
            wizard.show();
            wizard.next();
            ASSERT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage);
            if (c.material) {
                VekKervMaterial sand;
                sand.SetName("Sand");
                wizard.Form().Basic().AddMaterial(sand);
                wizard.currentPage()->initializePage();
            }
            const auto edits = wizard.currentPage()->findChildren<QLineEdit*>();
            // Levels are typed as shown, and both go through the same conversion, so the
            // comparison comes out alike in metres and feet. Equal levels are refused as well: -2
            // against -2 leaves no depth below the top node.
            edits[0]->setText(c.top);
            edits[1]->setText(c.rigid);
            // Clicking the button takes the user's route, including whether the button is enabled,
            // which a direct call to next() would pass by.
            wizard.button(QWizard::NextButton)->click();
            if (!c.told) {
                EXPECT_EQ(wizard.currentId(), NewModelWizardForm::StagePage);
                EXPECT_TRUE(d.ui.m_messages.isEmpty());
                continue;
            }
            EXPECT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage);
            EXPECT_EQ(d.ui.m_messages.value(0), c.told);
        }
}

// A new model has no boundary distances and the analysis needs both: the
// stage-defaults page offers none its own Next would refuse. Both fields
// wait empty, saying why; every other value the page offers is taken; Next
// asks for each distance left empty by its side, not as a number missing;
// typed in, they go on and are kept over Back. In metres and in feet.
TEST(NewModelWizard, StageDefaultsOfferNoBoundaryDistanceTheirNextRefuses)
{
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        const bool metric = system == CUnit::System::Metric;
        SCOPED_TRACE(metric ? "metric" : "US");
        NewDocument d(system);
        CNewModelWizard wizard(d.doc);
        ShowBasicPageWithSand(wizard);
        wizard.button(QWizard::NextButton)->click();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::StagePage);
        const auto edits = wizard.currentPage()->findChildren<QLineEdit*>();
        // Positions 2 and 3 hold the left and right boundary distances. The two pointers are used
        // again after Back, so the page's widgets have to outlive a trip to the next page.
        ASSERT_EQ(edits.size(), 8);
        QLineEdit* left = edits[2];
        QLineEdit* right = edits[3];
        for (QLineEdit* distance : {left, right}) {
            EXPECT_TRUE(distance->text().isEmpty()) << distance->text().toStdString();
            EXPECT_EQ(distance->placeholderText(), "required");
        }
        QStringList labels;
        for (const QLabel* label : wizard.currentPage()->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.join('|').contains("No default: give the distance from the wall to the far boundary"))
            << labels.join('|').toStdString();
        SaveScreenshot(wizard, metric ? "new-model-wizard-stage-metric" : "new-model-wizard-stage-us");

        // Next names the distance not given, whichever side; one typed too short is refused by the rule.
        const QString unit = metric ? "[m]" : "[ft]";
        const struct
        {
            // In the last row both distances are given, so the missing-value check passes and the
            // minimum refuses the 0. That minimum is stored as 0.0001 m: 0.0001 / 0.3048 =
            // 0.000328083989 ft, cut down to eight figures as 0.00032808398.
            const char *left, *right;
            QString message;
        } refused[] = {
            {"", "", "LEFT and RIGHT boundary distances " + unit + ": Please enter a value."},
            {"20", "", "RIGHT boundary distance " + unit + ": Please enter a value."},
            {"", "30", "LEFT boundary distance " + unit + ": Please enter a value."},
            {"0", "30", metric ? "The boundary distances must be at least 0.0001 m on both sides."
                               : "The boundary distances must be at least 0.00032808398 ft on both sides."},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(std::string("left '") + c.left + "', right '" + c.right + "'");
            left->setText(c.left);
            right->setText(c.right);
            // Cleared for every row so that the whole list can be compared: one click, exactly one
            // message.
            d.ui.m_messages.clear();
            wizard.button(QWizard::NextButton)->click();
            EXPECT_EQ(wizard.currentId(), NewModelWizardForm::StagePage);
            EXPECT_EQ(d.ui.m_messages, QStringList{c.message});
        }
        left->setText("20");
        right->setText("30");
        wizard.button(QWizard::NextButton)->click();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::LevelsPage) << d.ui.m_messages.join('|').toStdString();
        // Conversion gives shown units per stored unit, so a typed figure is divided by it: with
        // about 3.28084 ft per metre, 20 ft is stored as 6.096 m.
        const double length = d.Model().Units().Conversion(Pelix::Dimension::Length);
        EXPECT_NEAR(wizard.Form().Stage().Analysis().m_dBoundaryDistLeft, 20.0 / length, 1e-5);
        EXPECT_NEAR(wizard.Form().Stage().Analysis().m_dBoundaryDistRight, 30.0 / length, 1e-5);
        wizard.back();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::StagePage);
        // Compared as numbers, so the page is free to format the text anew, for instance with
        // decimals, when it comes back.
        EXPECT_EQ(left->text().toDouble(), 20.0);
        EXPECT_EQ(right->text().toDouble(), 30.0);
    }
}

TEST(NewModelWizard, MaterialDialogAddsAMaterialOnlyWithAnAcceptedKr)
{
    NewDocument d;
    CNewModelWizard wizard(d.doc);
    // Stays false if the callback stops early, so the check after the dialog also catches a dialog
    // that was never found.
    bool shot = false;
    AddMaterialOnTheBasicPage(wizard, [&](CDlgMaterialWizard& dialog) {
        MaterialWizardValues v = Sand();
        // 12 exceeds the hard limit of 9.99, so accept() refuses it without a question and no
        // answer needs to be queued. 0.5 lies within the usual range and goes straight through.
        v.m_dKr = 12.0;
        dialog.SetValues(v);
        shot = !SaveScreenshot(dialog, "new-model-wizard-material").isEmpty();
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << "a refused Kr keeps the dialog open";
        v.m_dKr = 0.5;
        dialog.SetValues(v);
        dialog.accept();
    });
    EXPECT_TRUE(shot);
    ASSERT_EQ(d.Model().m_materials.size(), 1u);
    EXPECT_EQ(d.Model().m_materials[0].Name(), "Sand");
    // One entry in the page's list, matching the model: the refused first attempt added nothing,
    // and the page was refreshed after the accepted one.
    EXPECT_EQ(wizard.currentPage()->findChild<QListWidget*>()->count(), 1);
}

namespace {

// The dialog's edit labelled text (the label without its unit).
QLineEdit* EditLabelled(QWidget& dialog, const QString& text)
{
    // A label matches when it equals the text or goes on with " [" and a unit. Matching a bare
    // prefix would confuse "Ka" with "Kac"; this way "E0" still finds "E0 [kPa]". The edit is
    // reached through the label's buddy, and the result is null when no label matches or the buddy
    // is not a line edit.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text() == text || label->text().startsWith(text + " ["))
            return qobject_cast<QLineEdit*>(label->buddy());
    return nullptr;
}

// The sand in a unit system (120 pcf, 600 ksf in US customary units), with
// specified coefficients or a stiffness varying with depth.
MaterialWizardValues SandIn(CUnit::System system, bool specified, bool varying = false)
{
    MaterialWizardValues v = Sand();
    if (system == CUnit::System::USCustomary) {
        v.m_fUnitWeight = 120.0f;  // pcf
        v.m_fE0 = 600.0f;          // ksf
    }
    // The same four entries change meaning with this choice: specified, they are Ka, Kp, Kac and
    // Kpc, so 0.3, 3, 1 and 2 replace the soil angles and ratios.
    v.m_nCoefficients = specified ? 1 : 0;
    if (specified)
        v.m_coefficients = {0.3f, 3.0f, 1.0f, 2.0f};
    v.m_nStiffness = varying ? 1 : 0;
    return v;
}

// Types text into the dialog's edit labelled label as a user does.
void TypeInto(QWidget& dialog, const QString& label, const QString& text)
{
    QLineEdit* edit = EditLabelled(dialog, label);
    ASSERT_NE(edit, nullptr) << qPrintable(label);
    // Selecting the old text makes the first key replace it. Key events, unlike setText, pass
    // through any validator and send the signals of a user's edit.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// OK refuses every value the Materials table refuses, with the table's range
// in the units shown, naming the field; the dialog stays open and a corrected
// value is accepted.
TEST(DlgMaterialWizard, RefusesWhatTheMaterialsTableRefuses)
{
    using S = CUnit::System;
    struct Case
    {
        // The limits are stored once and shown converted for unit weight, E0 and the reference
        // level, so their figures differ between the systems. For c0 the messages give 0 to 99999
        // in whichever unit is shown.
        S system;
        // These choose which fields are in use: specified coefficients for Ka, Kp, Kac and Kpc,
        // and a stiffness varying with depth for the reference level y0.
        bool specified, varying;
        const char* label;
        const char* typed;
        const char* corrected;
        const char* message;
    };
    // 1 pcf = 157.087 N/m³, 1 ksf = 47880.26 Pa: 999000 N/m³ = 6359.51447 pcf,
    // 100 Pa = 0.00208854342 ksf, 9.99e10 Pa = 2086454.88 ksf (limits rounded
    // outwards to the figures that hold them).
    const Case cases[] = {
        {S::USCustomary, false, false, "Unit weight", "999999999", "120",
         "Unit weight [pcf]: Please enter a value between 0 and 6359.5145."},
        {S::USCustomary, false, false, "E0", "1e12", "600", "E0 [ksf]: Please enter a value between 0.0020885434 and 2086454.9."},
        {S::Metric, false, false, "E0", "1e12", "30000", "E0 [kPa]: Please enter a value between 0.1 and 99900000."},
        {S::Metric, false, false, "E0", "0.01", "30000", "E0 [kPa]: Please enter a value between 0.1 and 99900000."},
        {S::Metric, false, false, "Unit weight", "1000", "19", "Unit weight [kN/m³]: Please enter a value between 0 and 999."},
        {S::Metric, false, false, "K0", "10", "0.5", "K0: Please enter a value greater than 0 and at most 9.99."},
        // A K0 of 0 leaves the soil no starting stress: refused as the table refuses it.
        {S::Metric, false, false, "K0", "0", "0.5", "K0: Please enter a value greater than 0 and at most 9.99."},
        {S::USCustomary, true, false, "K0", "0", "0.45", "K0: Please enter a value greater than 0 and at most 9.99."},
        {S::Metric, false, false, "c0", "100000", "5", "c0 [kPa]: Please enter a value between 0 and 99999."},
        {S::USCustomary, false, false, "c0", "-1", "0.1", "c0 [ksf]: Please enter a value between 0 and 99999."},
        {S::Metric, false, false, "Phi", "51", "30", "Phi: Please enter a value between 0 and 50."},
        {S::USCustomary, false, false, "Delta/phi", "1.5", "0.5", "Delta/phi: Please enter a value between -1 and 1."},
        {S::Metric, false, false, "Beta", "-91", "0", "Beta: Please enter a value between -90 and 90."},
        {S::USCustomary, false, false, "Cw/c ratio", "0.7", "0.5", "Cw/c ratio: Please enter a value between 0 and 0.6."},
        {S::Metric, true, false, "Ka", "10", "0.3", "Ka: Please enter a value between 0 and 9.99."},
        {S::USCustomary, true, false, "Kp", "100", "3", "Kp: Please enter a value between 0 and 99."},
        {S::Metric, true, false, "Kac", "-1", "1", "Kac: Please enter a value between 0 and 9.99."},
        {S::USCustomary, true, false, "Kpc", "10", "2", "Kpc: Please enter a value between 0 and 9.99."},
        {S::Metric, false, false, "Kr", "10", "0.5", "Kr: Please enter a value between 0 and 9.99."},
        {S::Metric, false, true, "Reference level y0", "20000", "-5",
         "Reference level y0 [m]: Please enter a value between -10000 and 10000."},
        // 1e4 m = 32808.4 ft.
        {S::USCustomary, false, true, "Reference level y0", "40000", "-5",
         "Reference level y0 [ft]: Please enter a value between -32808.4 and 32808.4."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.typed);
        NewDocument d(c.system);
        CDlgMaterialWizard dialog(d.doc);
        // The dialog starts with values that raise neither refusal nor question, so whatever
        // message follows comes from the one field typed over.
        dialog.SetValues(SandIn(c.system, c.specified, c.varying));
        dialog.show();
        TypeInto(dialog, c.label, c.typed);
        ClickEnabledButton(dialog, "OK");
        EXPECT_TRUE(dialog.isVisible()) << "a refused value keeps the dialog open";
        EXPECT_EQ(d.ui.m_messages.value(0), QString::fromUtf8(c.message));
        // Exactly one message: a refused value must not also be asked about as unusual, and the
        // check does not go on to complain of other fields.
        EXPECT_EQ(d.ui.m_messages.size(), 1);
        TypeInto(dialog, c.label, c.corrected);
        ClickEnabledButton(dialog, "OK");
        EXPECT_FALSE(dialog.isVisible()) << "the corrected value is accepted";
    }
}

// A value outside its usual range is asked about as the Materials table asks
// ("Keep it?"): Cancel (No) keeps the dialog open with the value it showed
// back in the field and the focus there; kept, the value reaches the model.
// 1 pcf = 157.0875 N/m³: 12 and 24 kN/m³ = 76.39 and 152.78 pcf.
TEST(NewModelWizard, MaterialDialogAsksAboutAUnitWeightOutsideItsUsualRange)
{
    using Answer = IKervDocUIServices::Answer;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        const bool metric = system == CUnit::System::Metric;
        SCOPED_TRACE(metric ? "metric" : "US customary");
        NewDocument d(system);
        CNewModelWizard wizard(d.doc);
        const MaterialWizardValues sand = SandIn(system, false);
        // The findings are kept outside the callback and checked after the dialog has closed,
        // together with the messages of both attempts.
        QString shownAfterNo;
        bool focusedAfterNo = false;
        bool openAfterNo = false;
        AddMaterialOnTheBasicPage(wizard, [&](CDlgMaterialWizard& dialog) {
            dialog.SetValues(sand);
            // 0 is allowed by the hard limit of 0 to 999 but lies below the usual 12 to 24, so it
            // raises the question and not a refusal.
            TypeInto(dialog, "Unit weight", "0");
            // Queued before the click, because the question is asked and answered while the click
            // is being handled.
            d.ui.m_queuedAnswers = {Answer::Cancel};
            ClickEnabledButton(dialog, "OK");
            openAfterNo = dialog.isVisible();
            QLineEdit* unitWeight = EditLabelled(dialog, "Unit weight");
            shownAfterNo = unitWeight->text();
            // The field the dialog gives the focus to (the offscreen window may be inactive).
            focusedAfterNo = dialog.focusWidget() == unitWeight;
            // The value has to be typed again: Cancel put the earlier 19 or 120 back into the
            // field, and OK would now accept that without asking.
            TypeInto(dialog, "Unit weight", "0");
            d.ui.m_queuedAnswers = {Answer::Ok};
            ClickEnabledButton(dialog, "OK");
        });
        const QString question = metric
                                     ? "Unit weight [kN/m³]: The value 0 lies outside the usual range 12 to 24.\nKeep it?"
                                     : "Unit weight [pcf]: The value 0 lies outside the usual range 76.4 to 153.\nKeep it?";
        // The same question twice, once per click, and nothing else. The limits appear to three
        // figures, so 76.39 pcf reads 76.4 and 152.78 pcf reads 153.
        EXPECT_EQ(d.ui.m_messages, QStringList(2, question));
        EXPECT_TRUE(openAfterNo);
        EXPECT_EQ(shownAfterNo, metric ? "19" : "120") << "the value the dialog showed";
        EXPECT_TRUE(focusedAfterNo);
        ASSERT_EQ(d.Model().m_materials.size(), 1u) << "kept, the value is taken";
        EXPECT_EQ(d.Model().m_materials[0].m_dUnitWeight, 0.0);
    }
}

// Every field of the dialog with a usual range asks through its field's rule,
// in the units shown; No keeps the dialog open on that field.
TEST(DlgMaterialWizard, AsksAboutEachValueOutsideItsUsualRange)
{
    using S = CUnit::System;
    struct Case
    {
        S system;
        bool specified;
        const char* label;
        const char* typed;
        // This is the figure SetValues put in before typing, so it follows SandIn: 30000 in metric
        // but 600 in US customary units for E0.
        const char* shown; // the field after No
        const char* question;
    };
    // 1 ksf = 47880.26 Pa: 1 MPa = 20.885 ksf, 99.9 GPa = 2086455 ksf.
    const Case cases[] = {
        {S::Metric, false, "K0", "5", "0.45", "K0: The value 5 lies outside the usual range 0.3 to 4.\nKeep it?"},
        {S::Metric, false, "E0", "500", "30000",
         "E0 [kPa]: The value 500 lies outside the usual range 1000 to 99900000.\nKeep it?"},
        {S::USCustomary, false, "E0", "10", "600",
         "E0 [ksf]: The value 10 lies outside the usual range 20.9 to 2090000.\nKeep it?"},
        {S::USCustomary, false, "Cw/c ratio", "0.55", "0",
         "Cw/c ratio: The value 0.55 lies outside the usual range 0 to 0.5.\nKeep it?"},
        {S::Metric, true, "Ka", "0.05", "0.3", "Ka: The value 0.05 lies outside the usual range 0.1 to 1.01.\nKeep it?"},
        {S::Metric, false, "Kr", "2", "0.45", "Kr: The value 2 lies outside the usual range 0.1 to 1.01.\nKeep it?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.typed);
        NewDocument d(c.system);
        CDlgMaterialWizard dialog(d.doc);
        dialog.SetValues(SandIn(c.system, c.specified));
        dialog.show();
        TypeInto(dialog, c.label, c.typed);
        // One Cancel for the first click. The second click finds the queue empty, and the services
        // then answer so that the value is kept, which closes the dialog.
        d.ui.m_queuedAnswers = {IKervDocUIServices::Answer::Cancel};
        ClickEnabledButton(dialog, "OK");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(d.ui.m_messages, QStringList{QString::fromUtf8(c.question)});
        EXPECT_EQ(EditLabelled(dialog, c.label)->text(), c.shown);
        EXPECT_EQ(dialog.focusWidget(), EditLabelled(dialog, c.label));
        TypeInto(dialog, c.label, c.typed);
        ClickEnabledButton(dialog, "OK");
        EXPECT_FALSE(dialog.isVisible()) << "kept when asked again";
    }
}

// The wizard's Add material refuses an E0 the Materials table would refuse,
// so no material is created that the table cannot save.
TEST(NewModelWizard, AddMaterialRefusesAnE0TheMaterialsTableRefuses)
{
    NewDocument d(CUnit::System::USCustomary);
    CNewModelWizard wizard(d.doc);
    AddMaterialOnTheBasicPage(wizard, [](CDlgMaterialWizard& dialog) {
        dialog.SetValues(Sand());
        // Sand's 19 would mean 19 pcf here, outside the usual 76.4 to 153. Typing 120 keeps a
        // question about it from coming before the E0 message that the test looks for.
        TypeInto(dialog, "Unit weight", "120");
        TypeInto(dialog, "E0", "1e12");
        ClickEnabledButton(dialog, "OK");
        EXPECT_TRUE(dialog.isVisible());
        TypeInto(dialog, "E0", "600");
        ClickEnabledButton(dialog, "OK");
    });
    EXPECT_EQ(d.ui.m_messages.value(0), "E0 [ksf]: Please enter a value between 0.0020885434 and 2086454.9.");
    ASSERT_EQ(d.Model().m_materials.size(), 1u);
    EXPECT_NEAR(d.Model().m_materials[0].m_dEref, 600.0 * 47880.26, 1.0);
}

// Add material opens the Material Data dialog as a new row of the Materials
// table starts: it offers no value its own OK refuses or questions. Each
// value with no default waits empty, saying "required"; OK names the first
// one left empty and the dialog stays; typed in one by one, they make the
// material, its coefficients calculated and the soil drained as in a new
// row. In metric and US customary units.
TEST(NewModelWizard, MaterialDialogOffersNoValueItsOkRefuses)
{
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        const bool metric = system == CUnit::System::Metric;
        SCOPED_TRACE(metric ? "metric" : "US customary");
        NewDocument d(system);
        CNewModelWizard wizard(d.doc);
        const QString stress = metric ? "[kPa]" : "[ksf]";
        // The order of the steps is part of the test: it is the order in which OK reports the
        // empty fields. The message part carries the unit, while the label leaves it out for the
        // lookup.
        const struct
        {
            const char* label;
            const char* typed;
            QString message;
        } steps[] = {
            {"Unit weight", metric ? "19" : "120", QString::fromUtf8(metric ? "Unit weight [kN/m³]" : "Unit weight [pcf]")},
            {"K0", "0.45", "K0"},
            {"Kr", "0.45", "Kr"},
            {"E0", metric ? "30000" : "600", "E0 " + stress},
            {"c0", "0", "c0 " + stress},
            {"Phi", "32", "Phi"},
            {"Delta/phi", "0.5", "Delta/phi"},
            {"Beta", "0", "Beta"},
            {"Cw/c ratio", "0", "Cw/c ratio"},
        };
        AddMaterialOnTheBasicPage(wizard, [&](CDlgMaterialWizard& dialog) {
            for (const auto& step : steps) {
                QLineEdit* edit = EditLabelled(dialog, step.label);
                ASSERT_NE(edit, nullptr) << step.label;
                EXPECT_EQ(edit->text(), "") << step.label;
                EXPECT_EQ(edit->placeholderText(), "required") << step.label;
            }
            SaveScreenshot(dialog, metric ? "new-model-wizard-new-material" : "new-model-wizard-new-material-us");
            TypeInto(dialog, "Description", "Sand");
            // Each round presses OK before filling its own field, with the earlier ones already
            // filled. The first press names the unit weight; once that is typed, the next names
            // K0, and so on down to the Cw/c ratio.
            for (const auto& step : steps) {
                d.ui.m_messages.clear();
                ClickEnabledButton(dialog, "OK");
                EXPECT_TRUE(dialog.isVisible()) << step.label << " empty";
                EXPECT_EQ(d.ui.m_messages, QStringList{step.message + ": Please enter a value."});
                TypeInto(dialog, step.label, step.typed);
            }
            // Cleared so that, if the last OK is refused, the failure output shows just the
            // messages of that press.
            d.ui.m_messages.clear();
            ClickEnabledButton(dialog, "OK");
            EXPECT_FALSE(dialog.isVisible()) << qPrintable(d.ui.m_messages.join('|'));
        });
        ASSERT_EQ(d.Model().m_materials.size(), 1u);
        const VekKervMaterial& sand = d.Model().m_materials[0];
        EXPECT_EQ(sand.Name(), "Sand");
        EXPECT_EQ(sand.m_nIEpc, 1) << "calculated";
        EXPECT_EQ(sand.m_nDrain_Undrain, 1) << "drained";
        // Compared as floats: 0.45 has no exact binary form, and the entered value passes through
        // narrower types than the stored double.
        EXPECT_FLOAT_EQ(static_cast<float>(sand.m_dKref), 0.45f);
        EXPECT_FLOAT_EQ(static_cast<float>(sand.m_dPhi), 32.0f);
        // 120 pcf = 120 x 157.0875 N/m³; 600 ksf = 600 x 47880.26 Pa.
        EXPECT_NEAR(sand.m_dUnitWeight, metric ? 19000.0 : 18850.5, 0.5);
        EXPECT_NEAR(sand.m_dEref, metric ? 30e6 : 28728156.0, 10.0);
    }
}

// Specified coefficients: Kac and Kpc left empty take the default the
// Materials table gives them, 2 sqrt(Ka) and 2 sqrt(Kp) (no wall adhesion),
// and say so while they wait; Ka and Kp are required.
// 2 sqrt(0.3) = 1.0954451, 2 sqrt(3) = 3.4641016.
TEST(NewModelWizard, MaterialDialogGivesSpecifiedKacAndKpcTheTablesDefault)
{
    NewDocument d;
    CNewModelWizard wizard(d.doc);
    AddMaterialOnTheBasicPage(wizard, [&](CDlgMaterialWizard& dialog) {
        // The choice is found by its caption and clicked before any field is looked up, since the
        // placeholders checked next belong to specified coefficients.
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->text() == "Specified")
                button->click();
        const std::pair<const char*, const char*> placeholders[] = {
            {"Ka", "required"}, {"Kp", "required"}, {"Kac", "2√Ka"}, {"Kpc", "2√Kp"}};
        for (const auto& [label, placeholder] : placeholders)
            EXPECT_EQ(EditLabelled(dialog, label)->placeholderText(), QString::fromUtf8(placeholder)) << label;
        // Kac and Kpc are left out on purpose: their fields stay empty, and OK must fill in the
        // defaults where it refuses other empty fields.
        const std::pair<const char*, const char*> typed[] = {
            {"Description", "Clay"}, {"Unit weight", "19"}, {"K0", "0.45"}, {"Kr", "0.45"},
            {"E0", "30000"},         {"c0", "5"},           {"Ka", "0.3"},  {"Kp", "3"}};
        for (const auto& [label, text] : typed)
            TypeInto(dialog, label, text);
        ClickEnabledButton(dialog, "OK");
        EXPECT_FALSE(dialog.isVisible()) << qPrintable(d.ui.m_messages.join('|'));
    });
    ASSERT_EQ(d.Model().m_materials.size(), 1u);
    const VekKervMaterial& clay = d.Model().m_materials[0];
    // 2 marks specified coefficients, where calculated ones are stored as 1.
    EXPECT_EQ(clay.m_nIEpc, 2);
    EXPECT_NEAR(clay.m_dKac, 1.0954451, 1e-6);
    EXPECT_NEAR(clay.m_dKpc, 3.4641016, 1e-6);
}

// Finish or < Back with a layer typed without its material asks first:
// Cancel keeps the wizard on the layer, to be completed; completed, it reaches
// the model and the button does its work.
TEST(NewModelWizard, FinishAndBackKeepALayerTypedWithoutItsMaterial)
{
    for (QWizard::WizardButton pressed : {QWizard::FinishButton, QWizard::BackButton}) {
        const char* name = pressed == QWizard::FinishButton ? "Finish" : "< Back";
        NewDocument d(CUnit::System::USCustomary);
        CNewModelWizard wizard(d.doc);
        ShowBasicPageWithSand(wizard);
        // The stability check skips the stage page, so the test reaches the levels page without
        // giving boundary distances, and Back from there leads to the basic page.
        wizard.currentPage()->findChildren<QButtonGroup*>()[0]->button(0)->click();  // "Stability check only"
        wizard.next();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::LevelsPage) << name;
        auto* levels = static_cast<CWizardLevels*>(wizard.currentPage());
        Pelix::RecordTableView& grid = *levels->Grid(1);
        // One past the last record is the row for a new layer. The table counts records from 1 and
        // the Qt model counts rows from 0, hence layer - 1 in the index calls; the column numbers
        // are the same in both.
        const int layer = grid.Table().RecordCount() + 1;
        ASSERT_TRUE(grid.Model().setData(grid.Model().index(layer - 1, 1), "-3", Qt::EditRole)) << name;
        ASSERT_TRUE(grid.Table().IsPending(layer)) << name;

        // Needed before the click: with the queue empty the services would agree to discarding the
        // layer.
        d.ui.m_queuedAnswers = {IKervDocUIServices::Answer::Cancel};
        wizard.button(pressed)->click();
        EXPECT_TRUE(wizard.isVisible()) << name;
        EXPECT_EQ(wizard.currentId(), NewModelWizardForm::LevelsPage) << name;
        EXPECT_EQ(d.ui.m_messages.value(0), QString("Record %1 is not stored: Choose the layer's material (column "
                                                    "\"Material\"); \"None\" for no soil.\nDiscard it?")
                                                .arg(layer))
            << name;
        ASSERT_EQ(d.ui.m_messages.size(), 1) << name;
        // Cancel must not only stop the button but also leave the unfinished layer in its row.
        // Choosing the material then completes it, and the second click has nothing left to ask
        // about.
        ASSERT_TRUE(grid.Table().IsPending(layer)) << name;
        ASSERT_TRUE(grid.Model().setData(grid.Model().index(layer - 1, 2), "Sand", Qt::EditRole)) << name;
        wizard.button(pressed)->click();
        if (pressed == QWizard::FinishButton)
            EXPECT_FALSE(wizard.isVisible()) << name;
        else
            EXPECT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage) << name;
        const auto& layers = d.Model().m_stages[0].m_vRightLayers;
        // The layer was the new last record, so its number counted from 1 equals the size of the
        // list once it has been stored.
        ASSERT_EQ(static_cast<int>(layers.size()), layer) << name;
        // Stored metres times the conversion give the shown figure back: -0.9144 m is the -3 ft
        // that was typed.
        EXPECT_FLOAT_EQ(static_cast<float>(layers.back().GetTopLevel() * d.Model().Units().Conversion(
                                               Pelix::Dimension::Length)),
                        -3.0f)
            << name;
    }
}

// With manual nodes the soil layers typed in the wizard reach the nodes: a
// node at each soil boundary, and each node's zones are the layers' materials.
TEST(NewModelWizard, ManualNodesTakeTheLayersTyped)
{
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        const char* name = system == CUnit::System::Metric ? "metric" : "US";
        NewDocument d(system);
        CNewModelWizard wizard(d.doc);
        wizard.show();
        wizard.next();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::BasicPage) << name;
        VekKervMaterial sand;
        sand.SetName("Sand");
        wizard.Form().Basic().AddMaterial(sand);
        wizard.currentPage()->initializePage();
        const auto groups = wizard.currentPage()->findChildren<QButtonGroup*>();
        ASSERT_EQ(groups.size(), 3) << name;
        groups[1]->button(1)->click();  // node generation "Manual"
        // Read after the click on "Manual", so it holds the values the wizard goes on with; the
        // expected node levels are taken from these and not from fixed numbers.
        const WizardBasicValues basic = wizard.Form().Basic().Values();
        wizard.next();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::StagePage) << name;
        const auto edits = wizard.currentPage()->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 8) << name;
        edits[2]->setText("30");
        edits[3]->setText("30");
        wizard.next();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::LevelsPage) << name;
        auto* levels = static_cast<CWizardLevels*>(wizard.currentPage());
        // Left: sand from the top; right: no soil down to a level halfway to the toe, sand below.
        const QString top = QString::number(basic.m_fTopLevel, 'f', 2);
        const QString typedHalfway = QString::number((basic.m_fTopLevel + basic.m_fToeLevel) / 2.0, 'f', 2);
        // Read back from the typed text, because rounding to two decimals may move the level away
        // from the exact middle, and the node has to sit where the layer was typed.
        const double halfway = typedHalfway.toDouble();
        // The first entry is spelled as a tuple to settle the element type for the other two. Side
        // 0 is left and 1 is right, and the right side gets its two layers from the top down.
        for (const auto& [side, level, material] :
             {std::tuple{0, top, "Sand"}, {1, top, "None"}, {1, typedHalfway, "Sand"}}) {
            Pelix::RecordTable& table = levels->Grid(side)->Table();
            const int rec = table.RecordCount() + 1;
            ASSERT_TRUE(table.SetCellText(rec, 1, level)) << name;
            ASSERT_TRUE(table.SetCellText(rec, 2, material)) << name;
        }
        wizard.button(QWizard::FinishButton)->click();
        ASSERT_FALSE(wizard.isVisible()) << name;

        const double length = d.Model().Units().Conversion(Pelix::Dimension::Length);
        const auto& nodes = d.Model().m_stages[0].m_vNodes;
        std::vector<double> shown;
        for (const VekKervNode& node : nodes)
            shown.push_back(node.GetLevel() * length);
        // Three nodes from the entered levels and one from the soil boundary on the right. The
        // sand on the left starts at the top node and adds none of its own.
        ASSERT_EQ(shown.size(), 4u) << name;
        EXPECT_NEAR(shown[0], basic.m_fTopLevel, 1e-3) << name;
        EXPECT_NEAR(shown[1], halfway, 1e-3) << name;
        EXPECT_NEAR(shown[2], basic.m_fToeLevel, 1e-3) << name;
        EXPECT_NEAR(shown[3], basic.m_fRigidBoundaryLevel, 1e-3) << name;
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].GetLeftZone(), 1) << name << ", node " << i + 1;
            // The top node lies beside the layer without soil on the right and gets zone 0. The
            // node exactly on the boundary takes the layer below it, so it and the two under it
            // get zone 1, the sand.
            EXPECT_EQ(nodes[i].GetRightZone(), i == 0 ? 0 : 1) << name << ", node " << i + 1;
        }
    }
}
