// The range a refused value must lie in, as the tables, the forms and the
// new-model wizard say it, in metres and in feet.
#include "InputTestModel.h"

#include "app/FieldRules.h"
#include "input/NewModelWizard.h"
#include "input/core/MaterialWizardForm.h"
#include "input/core/AnalysisDataForm.h"
#include "input/core/MaterialTable.h"
#include "input/core/SurchargeTables.h"
#include "input/core/EIProfileTable.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using Pelix::Data::CUnit;

namespace {

struct UnitSet
{
    CUnit::System system;
    const char* name;
};
const UnitSet kUnitSets[] = {{CUnit::System::Metric, "metric"}, {CUnit::System::USCustomary, "US"}};

} // namespace

// E0 from 100 Pa (0.1 kPa, 0.0020885 ksf) to 99.9 GPa (2086454.9 ksf); unit
// weight up to 999 kN/m³ (6359.5 pcf).
TEST(RangeMessages, TheMaterialsTableAsksForARangeItShows)
{
    using F = MaterialTable::MaterialField;
    const struct
    {
        int field;
        const char* text;
        const char* metric;
        const char* us;
    } cases[] = {
        {F::E0, "0", "E0 [kPa]: Please enter a value between 0.1 and 99900000.",
         "E0 [ksf]: Please enter a value between 0.0020885434 and 2086454.9."},
        {F::UnitWeight, "7000", "Unit weight [kN/m³]: Please enter a value between 0 and 999.",
         "Unit weight [pcf]: Please enter a value between 0 and 6359.5145."},
    };
    for (const UnitSet& units : kUnitSets)
        for (const auto& c : cases) {
            InputTestModel m;
            m.Model().Units().SetSystem(units.system);
            auto table = OpenTable<MaterialTable>(m.doc);
            EXPECT_FALSE(table->SetCellText(2, c.field, c.text)) << units.name << " " << c.text;
            const char* expected = units.system == CUnit::System::Metric ? c.metric : c.us;
            EXPECT_EQ(m.ui.m_messages.value(0).toStdString(), expected) << units.name;
        }
}

// A refusal or a "Keep it?" question names the column as its header shows
// it, unit and all; a converted bound is written rounded. Unit weight usual
// range 12 to 24 kN/m³ = 76.39 to 152.78 pcf (1 kN/m³ = 6.3659 pcf); levels
// and lever arms within 10 km = 32808.399 ft, written 32808.4 (outwards). A rule
// of the table's own names its column too.
TEST(RangeMessages, EveryTableNamesTheColumnItRefusesOrAsksAbout)
{
    using F = MaterialTable::MaterialField;
    using Answer = IKervDocUIServices::Answer;
    enum class Table { Materials, Surcharges, Struts, SpringLengths };
    const int kStrutLeverArm = 7;
    const struct
    {
        Table table;
        int field;
        const char* text;
        const char* metric;
        const char* us;
    } cases[] = {
        {Table::Materials, F::DeltaPhi, "5", "Delta / phi ratio: Please enter a value between -1 and 1.",
         "Delta / phi ratio: Please enter a value between -1 and 1."},
        {Table::Materials, F::K0, "19", "K0: Please enter a value greater than 0 and at most 9.99.",
         "K0: Please enter a value greater than 0 and at most 9.99."},
        {Table::Materials, F::UnitWeight, "0", "Unit weight [kN/m³]: The value 0 lies outside the usual range 12 to 24.\nKeep it?",
         "Unit weight [pcf]: The value 0 lies outside the usual range 76.4 to 153.\nKeep it?"},
        {Table::Materials, F::Phi, "", "Phi (φ) [°]: Please enter a value.", "Phi (φ) [°]: Please enter a value."},
        {Table::Surcharges, LoadTable::Level, "1e12", "Level [m]: Please enter a value between -10000 and 10000.",
         "Level [ft]: Please enter a value between -32808.4 and 32808.4."},
        {Table::Surcharges, LoadTable::Pressure, "x", "Pressure [kPa]: Please enter a number.",
         "Pressure [ksf]: Please enter a number."},
        {Table::Struts, kStrutLeverArm, "-4e4", "Lever arm [m]: Please enter a value between -10000 and 10000.",
         "Lever arm [ft]: Please enter a value between -32808.4 and 32808.4."},
        {Table::SpringLengths, 2, "0", "Spring lengths [m] Right: Please enter a non-zero value",
         "Spring lengths [ft] Right: Please enter a non-zero value"},
    };
    for (const UnitSet& units : kUnitSets)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(units.name) + " " + c.text);
            InputTestModel m;
            m.Model().Units().SetSystem(units.system);
            m.Model().m_surcharges.resize(1);
            m.Model().m_surcharges[0].m_nStageIn = 1;
            m.OneStrut();
            for (auto& stage : m.Model().m_stages)
                for (auto& node : stage.m_vNodes)
                    node.m_dLeftSpringLength = node.m_dRightSpringLength = 2.0;
            // A "Keep it?" question answered Cancel: the value is not kept.
            m.ui.m_queuedAnswers = {Answer::Cancel};
            std::unique_ptr<KervInputTable> table;
            if (c.table == Table::Materials)
                table = OpenTable<MaterialTable>(m.doc);
            else if (c.table == Table::Surcharges)
                table = OpenTable<LoadTable>(m.doc);
            else if (c.table == Table::Struts)
                table = OpenTable<StrutTable>(m.doc);
            else
                table = OpenTable<SpringLengthsTable>(m.doc);
            const QString before = table->CellText(1, c.field);
            EXPECT_FALSE(table->SetCellText(1, c.field, c.text));
            EXPECT_EQ(table->CellText(1, c.field), before);
            EXPECT_EQ(m.ui.m_messages.value(0).toStdString(), units.system == CUnit::System::Metric ? c.metric : c.us);
        }
}

// The data check names a material value by its field rule's heading: each
// is the column header of the table the value is typed in, unit and all, so
// a file's value is named as the table names it.
TEST(RangeMessages, AMaterialRuleHeadsItsColumnAsTheTableDoes)
{
    using F = MaterialTable::MaterialField;
    namespace R = FieldRules;
    const struct
    {
        int field;
        const FieldRule& rule;
    } materials[] = {
        {F::E0, R::MaterialE},      {F::UnitWeight, R::MaterialUnitWeight}, {F::K0, R::MaterialK0},
        {F::Phi, R::MaterialPhi},   {F::DeltaPhi, R::MaterialDeltaPhi},     {F::Beta, R::MaterialBeta},
        {F::CwC, R::MaterialCwC},   {F::Kr, R::MaterialKr},                 {F::C0, R::MaterialCohesion},
        {F::Y0, R::MaterialReferenceLevel},
    };
    // The seismic table's dry and saturated unit weights and Ess.
    const struct
    {
        int field;
        const FieldRule& rule;
    } seismic[] = {{2, R::SeismicDryDensity}, {3, R::SeismicSaturatedDensity}, {9, R::SmallStrainE}};
    for (const UnitSet& units : kUnitSets) {
        const auto refusedColumn = [&](KervInputTable& table, InputTestModel& m, int field) {
            m.ui.m_messages.clear();
            EXPECT_FALSE(table.SetCellText(1, field, QStringLiteral("1e30")));
            return m.ui.m_messages.value(0).section(QStringLiteral(": "), 0, 0);
        };
        InputTestModel m;
        m.Model().Units().SetSystem(units.system);
        auto table = OpenTable<MaterialTable>(m.doc);
        for (const auto& c : materials)
            EXPECT_EQ(refusedColumn(*table, m, c.field), c.rule.Heading(m.Model().Units())) << units.name;
        auto seismicTable = OpenTable<CSeismicMatsTable>(m.doc);
        for (const auto& c : seismic)
            EXPECT_EQ(refusedColumn(*seismicTable, m, c.field), c.rule.Heading(m.Model().Units())) << units.name;
    }
}

// A value typed at a limit is held in single precision (0.6 as 0.6000000238)
// and lies at that limit: the table and the wizard's material dialog keep the
// Cw/c of 0.6 their refusal names as allowed, asking only because it lies
// above the usual 0.5.
TEST(RangeMessages, AValueTypedAtItsLimitIsNotRefused)
{
    const QString question = "The value 0.6 lies outside the usual range 0 to 0.5.\nKeep it?";
    {
        InputTestModel m;
        auto table = OpenTable<MaterialTable>(m.doc);
        m.ui.m_queuedAnswers = {IKervDocUIServices::Answer::Ok};
        EXPECT_TRUE(table->SetCellText(1, MaterialTable::MaterialField::CwC, "0.6"));
        EXPECT_EQ(m.ui.m_messages, QStringList{"Cw / c ratio: " + question});
    }
    InputTestModel m;
    MaterialWizardForm form(m.Model().Units(), m.ui);
    MaterialWizardValues v;
    v.m_fUnitWeight = 19.0f;
    v.m_fK0 = 0.5f;
    v.m_fE0 = 30000.0f;
    v.m_fC0 = 0.0f;
    v.m_dKr = 0.5;
    v.m_coefficients = {30.0f, 0.5f, 0.0f, 0.6f};
    EXPECT_TRUE(form.Accept(v));
    EXPECT_EQ(m.ui.m_messages, QStringList{"Cw/c ratio: " + question});
    EXPECT_FLOAT_EQ(static_cast<float>(form.Material().m_dCw_C_Ratio), 0.6f);
}

// E at the rigid boundary: more than 0, at most 99.9 GPa.
TEST(RangeMessages, TheAnalysisDataFormAsksForARangeItShows)
{
    for (const UnitSet& units : kUnitSets) {
        InputTestModel m;
        m.Model().Units().SetSystem(units.system);
        AnalysisDataForm form(m.doc);
        form.Load();
        AnalysisDataValues v = form.Values();
        v.m_nYoungGenerated = 0; // the moduli are read only where the stage specifies them
        v.m_dELeft = -1000;
        form.Edit(v);
        EXPECT_FALSE(form.Apply()) << units.name;
        const QString expected =
            units.system == CUnit::System::Metric
                ? "E at the rigid boundary -1000 kPa is out of range (greater than 0 and at most 99900000 kPa)."
                : "E at the rigid boundary -1000 ksf is out of range (greater than 0 and at most 2086454.9 ksf).";
        EXPECT_EQ(m.ui.m_messages.value(0).toStdString(), expected.toStdString()) << units.name;
    }
}

// The wizard refuses zero boundary distances: at least 0.1 mm, 0.00032808 ft.
TEST(RangeMessages, TheNewModelWizardAsksForABoundaryDistanceItShows)
{
    for (const UnitSet& units : kUnitSets) {
        SilentDocUIServices ui;
        CKervDoc doc{&ui};
        doc.OnNewDocument();
        doc.ModelData().Units().SetSystem(units.system);
        CNewModelWizard wizard(doc);
        wizard.show();
        Pelix::Data::VekKervMaterial sand;
        sand.SetName("Sand");
        wizard.next();
        wizard.Form().Basic().AddMaterial(sand);
        wizard.currentPage()->initializePage();
        wizard.next();
        ASSERT_EQ(wizard.currentId(), NewModelWizardForm::StagePage) << units.name;
        const auto edits = wizard.currentPage()->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 8);
        edits[2]->setText("0");  // boundary distances, left and right
        edits[3]->setText("0");
        wizard.next();
        EXPECT_EQ(wizard.currentId(), NewModelWizardForm::StagePage) << units.name;
        EXPECT_EQ(ui.m_messages.value(0).toStdString(),
                  units.system == CUnit::System::Metric
                      ? "The boundary distances must be at least 0.0001 m on both sides."
                      : "The boundary distances must be at least 0.00032808398 ft on both sides.")
            << units.name;
    }
}
