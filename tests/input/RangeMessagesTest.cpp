// The range a refused value must lie in, as the tables, the forms and the
// new-model wizard say it, in metres and in feet.
#include "InputTestModel.h"

#include "input/NewModelWizard.h"
#include "input/core/AnalysisDataForm.h"
#include "input/core/MaterialTable.h"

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
        {F::E0, "0", "Please enter a value between 0.1 and 99900000.", "Please enter a value between 0.00209 and 2080000."},
        {F::UnitWeight, "7000", "Please enter a value between 0 and 999.", "Please enter a value between 0 and 6350."},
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

// E at the rigid boundary: 0 to 99.9 GPa.
TEST(RangeMessages, TheAnalysisDataFormAsksForARangeItShows)
{
    for (const UnitSet& units : kUnitSets) {
        InputTestModel m;
        m.Model().Units().SetSystem(units.system);
        AnalysisDataForm form(m.doc);
        form.Load();
        AnalysisDataValues v = form.Values();
        v.m_dELeft = -1000;
        form.Edit(v);
        EXPECT_FALSE(form.Apply()) << units.name;
        const QString expected = units.system == CUnit::System::Metric
                                     ? "E at the rigid boundary -1000 kPa is out of range (0 to 99900000 kPa)."
                                     : "E at the rigid boundary -1000 ksf is out of range (0 to 2080000 ksf).";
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
        wizard.next();
        EXPECT_EQ(wizard.currentId(), NewModelWizardForm::StagePage) << units.name;
        EXPECT_EQ(ui.m_messages.value(0).toStdString(),
                  units.system == CUnit::System::Metric
                      ? "The boundary distances must be at least 0.0001 m on both sides."
                      : "The boundary distances must be at least 0.000329 ft on both sides.")
            << units.name;
    }
}
