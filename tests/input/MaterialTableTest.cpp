/*
 * Drives the material table through cell edits, record inserts and deletes, and pastes, then
 * checks what reached the model. A test builds an InputTestModel, opens a MaterialTable on its
 * document, makes an edit, and reads back the stored materials, the messages caught by m.ui and
 * the document's modified flag. Table rows and fields count from 1 while m_materials counts from
 * 0, so row 2 is m_materials[1]. References to materials count from 1 as well, with 0 for none.
 */
#include "InputTestModel.h"

#include "app/FieldRules.h"
#include "input/core/MaterialTable.h"

#include <gtest/gtest.h>

#include <cmath>

using F = MaterialTable::MaterialField;
using Pelix::Dimension::Id;

namespace {

// Every material reference of the model, stage by stage: node zones, layer
// materials (left then right), then each material's effective-stress material.
std::vector<int> References(const KervData& model)
{
    std::vector<int> refs;
    for (const auto& stage : model.m_stages) {
        for (const auto& node : stage.m_vNodes) {
            refs.push_back(node.m_nLeftZone);
            refs.push_back(node.m_nRightZone);
        }
        for (int side = 0; side < 2; ++side)
            for (const auto& layer : stage.Layers(side))
                refs.push_back(layer.GetMaterial());
    }
    // The materials' own references go last, so a caller can cut them off the end by the number of
    // materials: with 5 materials they are the last 5 entries.
    for (const auto& material : model.m_materials)
        refs.push_back(material.m_nEffParamRef);
    return refs;
}

} // namespace

// The references are read before the edit and translated through the case's map, then compared
// with what the table leaves behind. The model is built anew for a case, so the insertion starts
// from five materials and not from the three the deletion left.
TEST(MaterialTable, RecordChangesRenumberEveryReferenceAndKeepMefpListsInStep)
{
    struct Case
    {
        const char* name;
        bool insert;
        int first, last;
        std::vector<int> map;  // new number of old material 0..5
        std::vector<QString> names;
    };
    // Entry 0 means no material and stays 0. Deleting 2 and 3 also sends references to them to 0,
    // while 4 and 5 close up to 2 and 3. Inserting two records before 2 leaves 1 alone and moves 2
    // to 5 up by two.
    const Case cases[] = {
        {"delete 2-3 of 5", false, 2, 3, {0, 1, 0, 0, 2, 3}, {"M1", "M4", "M5"}},
        {"insert two before 2", true, 2, 3, {0, 1, 4, 5, 6, 7}, {"M1", "", "", "M2", "M3", "M4", "M5"}},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        std::vector<int> expected;
        // Has to run before the table edits the model, since the old numbers serve as indexes into
        // the map.
        for (int ref : References(m.Model()))
            expected.push_back(c.map[static_cast<size_t>(ref)]);
        auto table = OpenTable<MaterialTable>(m.doc);
        // OnEditInsert takes a first record and a count, OnEditDelete a first and a last record.
        // For 2 and 3 the count is 3 - 2 + 1 = 2.
        const bool done = c.insert ? table->OnEditInsert(c.first, c.last - c.first + 1)
                                   : table->OnEditDelete(c.first, c.last);
        ASSERT_TRUE(done) << c.name;
        // Stops on a wrong count, because the loop below indexes m_materials by the expected
        // names.
        ASSERT_EQ(m.Model().m_materials.size(), c.names.size()) << c.name;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(m.Model().m_materials[i].Name(), c.names[i]) << c.name;
        // The materials that moved keep their effective-stress references.
        std::vector<int> refs = References(m.Model());
        // The materials' own references are split off and compared with written-out lists, since
        // here the edit shifts the positions as well as the numbers, and the map covers just the
        // numbers.
        std::vector<int> moved(refs.end() - static_cast<long>(c.names.size()), refs.end());
        refs.resize(refs.size() - c.names.size());
        // Drops the old materials' tail from expected. A change of materials adds or removes no
        // node or layer, so both lists are now the stage references in the same order.
        expected.resize(refs.size());
        EXPECT_EQ(refs, expected) << c.name;
        if (c.insert) {
            // Old material 4 refers to 5 and old 5 refers to 2. After the insertion they are
            // records 6 and 7, and their references read 7 and 4.
            EXPECT_EQ(moved, (std::vector<int>{0, 0, 0, 0, 0, 7, 4})) << c.name;
        } else {
            // Old 4 is now record 2 and its reference to 5 has become 3. Old 5 is record 3, and
            // its reference to the deleted 2 is cleared to 0.
            EXPECT_EQ(moved, (std::vector<int>{0, 3, 0})) << c.name;
        }
        // Every stage's MEFP list, the option on or off, has one record per material.
        for (const auto& stage : m.Model().m_stages)
            EXPECT_EQ(stage.m_vMefp.size(), c.names.size()) << c.name;
        EXPECT_TRUE(m.doc.IsModified()) << c.name;
        EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::MaterialsChanged)) << c.name;
    }
}

// New MEFP records must come filled in, with a level and a modulus-like value other than zero, and
// must go in at the same place as the new materials.
TEST(MaterialTable, InsertedMefpRecordsStartAtTheFirstNodeLevel)
{
    InputTestModel m;
    // Marks the old second record so that it can be recognised after the shift: index 1 plus the
    // two inserted records gives index 3.
    m.Model().m_stages[1].m_vMefp[1].m_dALeft = 123.0;
    auto table = OpenTable<MaterialTable>(m.doc);
    ASSERT_TRUE(table->OnEditInsert(2, 2));
    const auto& mefp = m.Model().m_stages[1].m_vMefp;
    EXPECT_DOUBLE_EQ(mefp[1].m_dYoLeft, 10.0);
    EXPECT_DOUBLE_EQ(mefp[2].m_dARight, 5000.0);
    EXPECT_DOUBLE_EQ(mefp[3].m_dALeft, 123.0) << "the old second record moves to the fourth";
}

// Typing an angle must update Ka, Kp and Kpc in the same step. The expected values come from the
// material's own Calculate methods, so the test checks that the table triggers the calculation,
// not that the formulas are right.
TEST(MaterialTable, TypedAnglesRecomputeTheCoefficients)
{
    InputTestModel m;
    auto table = OpenTable<MaterialTable>(m.doc);
    ASSERT_TRUE(table->SetCellText(1, F::Phi, "35"));
    // A copy, so the expected coefficients are worked out for phi = 35 without touching the stored
    // record.
    Pelix::Data::VekKervMaterial expected = m.Model().m_materials[0];
    expected.m_dPhi = 35.0;
    const auto& stored = m.Model().m_materials[0];
    EXPECT_DOUBLE_EQ(stored.m_dPhi, 35.0);
    // Compared as floats, which lets differences in the last digits of a double pass.
    EXPECT_FLOAT_EQ(static_cast<float>(stored.m_dKa), static_cast<float>(expected.CalculateKh(true, 1.0)));
    EXPECT_FLOAT_EQ(static_cast<float>(stored.m_dKp), static_cast<float>(expected.CalculateKh(false, 1.0)));
    EXPECT_FLOAT_EQ(static_cast<float>(stored.m_dKpc), static_cast<float>(expected.CalculateKpc(1, 1.0)));
    // The cell shows three decimals, while the model keeps the unrounded value.
    EXPECT_EQ(table->CellText(1, F::Ka), QString::number(expected.CalculateKh(true, 1.0), 'f', 3));
    EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.join('|').toStdString();
    EXPECT_TRUE(m.doc.IsModified());

    // A user-specified material: a blank Kac becomes 2 sqrt(Ka).
    ASSERT_TRUE(table->SetCellText(1, F::Mode, "User Specified"));
    ASSERT_TRUE(table->SetCellText(1, F::Ka, "0.25"));
    // Ka has to be in place before the blank Kac is entered, as the fill-in depends on it: 2 *
    // sqrt(0.25) = 1.
    ASSERT_TRUE(table->SetCellText(1, F::Kac, ""));
    EXPECT_FLOAT_EQ(static_cast<float>(m.Model().m_materials[0].m_dKac), 1.0f);
    EXPECT_EQ(table->CellStateOf(1, F::Phi), Pelix::CellNotApplicable);
    EXPECT_EQ(table->CellStateOf(1, F::Ka), Pelix::CellEditable);
}

// A refusal shows in three ways: SetCellText returns false, the first message names the field with
// its reason, and the document stays unmodified.
TEST(MaterialTable, RefusedValuesAreNotStored)
{
    struct Case
    {
        const char* name;
        int field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"unit weight above the maximum", F::UnitWeight, "1000", "Unit weight [kN/m³]: Please enter a value between 0 and 999."},
        {"blank E0", F::E0, "", "E0 [kPa]: Please enter a value."},
        {"phi above 50", F::Phi, "51", "Phi (φ) [°]: Please enter a value between 0 and 50."},
        {"negative phi", F::Phi, "-5", "Phi (φ) [°]: Please enter a value between 0 and 50."},
        {"Cw/c above 0.6", F::CwC, "0.7", "Cw / c ratio: Please enter a value between 0 and 0.6."},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        // A full copy and not a reference, as it has to keep the values from before the edit.
        const auto before = m.Model().m_materials;
        auto table = OpenTable<MaterialTable>(m.doc);
        EXPECT_FALSE(table->SetCellText(2, c.field, c.text)) << c.name;
        // value(0) yields an empty string when the list is empty, so a missing message fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(m.ui.m_messages.value(0), c.message) << c.name;
        EXPECT_EQ(m.Model().m_materials[1].m_dUnitWeight, before[1].m_dUnitWeight) << c.name;
        EXPECT_EQ(m.Model().m_materials[1].m_dPhi, before[1].m_dPhi) << c.name;
        EXPECT_FALSE(m.doc.IsModified()) << c.name;
    }
}

TEST(MaterialTable, PasteChecksRecordsAndNamesTheRecomputedOnes)
{
    InputTestModel m;
    auto table = OpenTable<MaterialTable>(m.doc);
    // Records 1 and 2 with Ka edited, pasted over records 2 and 3.
    QStringList lines = table->CopyText(1, 1, 2, 21).split('\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
        QStringList cells = line.split('\t');
        // Field numbers start at 1 and list positions at 0, hence the minus one. The 0.999
        // deliberately disagrees with the angles, and the paste has to replace it.
        cells[F::Ka - 1] = "0.999";
        line = cells.join('\t');
    }
    ASSERT_TRUE(table->OnEditPaste(lines.join('\n'), 2, 1));
    EXPECT_EQ(m.ui.m_messages.value(0),
              "Ka, Kp, Kac and Kpc are dependent upon Phi, Delta/phi, Beta and Cw/c. Their values have therefore\n"
              "been recalculated appropriately for record(s):\n2, 3.");
    // Record 1 still holds the name M1, so the pasted copy is renamed.
    EXPECT_EQ(m.Model().m_materials[1].Name(), "Copy of M1");
    EXPECT_DOUBLE_EQ(m.Model().m_materials[2].m_dPhi, 27.0);
    // Record 2 now has the angles of record 1, so its recalculated Ka equals record 1's and the
    // 0.999 is gone.
    EXPECT_NEAR(m.Model().m_materials[1].m_dKa, m.Model().m_materials[0].m_dKa, 1e-6);

    // Out-of-range values never get in by paste: the paste stops at that record, told as when typed, with the record.
    struct Case
    {
        const char* name;
        int field;
        const char* text;
        const char* message;
    };
    // A tab steps on to the next field: in the second case five tabs put 12 five fields after
    // Mode, which is Ka. In the first case the name X comes before the refused cell, so a paste
    // that stored cells as it went would be caught by the name check below.
    const Case cases[] = {
        {"unit weight", F::Description, "X\t1e4\t2000", "Record 4 was refused, so nothing was pasted: Unit weight [kN/m³]: Please enter a value between 0 and 999."},
        {"user-specified Ka", F::Mode, "User Specified\t\t\t\t\t12", "Record 4 was refused, so nothing was pasted: Ka: Please enter a value between 0 and 9.99."},
        {"K0", F::K0, "12", "Record 4 was refused, so nothing was pasted: K0: Please enter a value greater than 0 and at most 9.99."},
    };
    for (const Case& c : cases) {
        InputTestModel fresh;
        const auto before = fresh.Model().m_materials;
        auto pasted = OpenTable<MaterialTable>(fresh.doc);
        EXPECT_FALSE(pasted->OnEditPaste(c.text, 4, c.field)) << c.name;
        EXPECT_EQ(fresh.ui.m_messages.value(0), c.message) << c.name;
        EXPECT_EQ(fresh.Model().m_materials[3].Name(), before[3].Name()) << c.name;
        EXPECT_EQ(fresh.Model().m_materials[3].m_dKa, before[3].m_dKa) << c.name;
        EXPECT_EQ(fresh.Model().m_materials[3].m_nIEpc, before[3].m_nIEpc) << c.name;
    }
}

// Record 1 already holds M1, so record 3 gets "Copy of M1". When record 4 asks for M1 as well,
// that name is taken too and the prefix is put on twice.
TEST(MaterialTable, NamesAreMadeUnique)
{
    InputTestModel m;
    auto table = OpenTable<MaterialTable>(m.doc);
    ASSERT_TRUE(table->SetCellText(3, F::Description, "M1"));
    ASSERT_TRUE(table->SetCellText(4, F::Description, "M1"));
    EXPECT_EQ(m.Model().m_materials[2].Name(), "Copy of M1");
    EXPECT_EQ(m.Model().m_materials[3].Name(), "Copy of Copy of M1");
}

TEST(MaterialTable, AppendRowAddsAMaterialWithItsMefpRecords)
{
    InputTestModel m;
    auto table = OpenTable<MaterialTable>(m.doc);
    // Five materials plus the empty row at the end, where typing adds a material.
    ASSERT_EQ(table->RowCount(), 6);
    ASSERT_TRUE(table->SetCellText(6, F::E0, "20000"));
    ASSERT_TRUE(table->SetCellText(6, F::UnitWeight, "19"));
    ASSERT_TRUE(table->SetCellText(6, F::K0, "0.5"));
    // Three cells typed in the new row make one material, not three.
    ASSERT_EQ(m.Model().m_materials.size(), 6u);
    EXPECT_EQ(m.Model().m_materials[5].Name(), "Material 6");
    // 20000 kPa is stored as 20000 * 1000 = 2e7.
    EXPECT_DOUBLE_EQ(m.Model().m_materials[5].m_dEref, 2e7);
    EXPECT_EQ(m.Model().m_stages[1].m_vMefp.size(), 6u);
}

TEST(MaterialTable, USCustomaryValuesRoundTrip)
{
    InputTestModel m;
    m.UseUSCustomaryUnits();
    const Pelix::Data::CUnit& units = m.Model().Units();
    auto table = OpenTable<MaterialTable>(m.doc);
    ASSERT_TRUE(table->SetCellText(1, F::E0, "2000"));
    ASSERT_TRUE(table->SetCellText(1, F::UnitWeight, "120"));
    ASSERT_TRUE(table->SetCellText(1, F::Y0, "-30"));
    ASSERT_TRUE(table->SetCellText(1, F::CGradient, "50"));
    const auto& stored = m.Model().m_materials[0];
    // Conversion gives the factor from stored to shown units, so a typed value is divided by it.
    // The tolerance is relative here because the stored numbers are large.
    EXPECT_NEAR(stored.m_dEref, 2000 / units.Conversion(Pelix::Dimension::Stress), 1e-3 * stored.m_dEref);
    EXPECT_NEAR(stored.m_dUnitWeight, 120 / units.Conversion(Pelix::Dimension::UnitWeight), 1e-4 * stored.m_dUnitWeight);
    EXPECT_NEAR(stored.m_dRefLevel, -30 / units.Conversion(Pelix::Dimension::Length), 1e-5);
    // A gradient is stress per length, so the stress factor divides and the length factor
    // multiplies.
    EXPECT_NEAR(stored.m_dCohesionGradient,
                50 * units.Conversion(Pelix::Dimension::Length) / units.Conversion(Pelix::Dimension::Stress), 1e-2);
    // E0 to 0.01 ksf (1 kPa = 0.0209 ksf), the unit weight to 0.1 pcf.
    EXPECT_EQ(table->CellText(1, F::E0), "2000.00");
    EXPECT_EQ(table->CellText(1, F::Y0), "-30.00");
    EXPECT_EQ(table->CellText(1, F::UnitWeight), "120.0");
}

// Typing, deleting and pasting are tried in turn. They must fail without discarding the results,
// which the last line checks.
TEST(MaterialTable, NothingIsEditableWhileResultsExist)
{
    InputTestModel m;
    m.AddResults();
    auto table = OpenTable<MaterialTable>(m.doc);
    EXPECT_FALSE(table->IsTableEditable());
    EXPECT_FALSE(table->SetCellText(1, F::Phi, "30"));
    EXPECT_FALSE(table->OnEditDelete(1, 1));
    EXPECT_FALSE(table->OnEditPaste("X\t1e4", 1, 1));
    EXPECT_EQ(m.Model().m_materials.size(), 5u);
    EXPECT_TRUE(m.doc.ResultsExist());
}

// The table takes its ranges from the field rules that automation and the
// files check too: a value inside a rule's range is stored, one beyond it is
// refused by the table and the rule alike.
TEST(MaterialTable, RangesAreTheFieldRules)
{
    const std::pair<int, const FieldRule*> fields[] = {
        {F::E0, &FieldRules::MaterialE},     {F::UnitWeight, &FieldRules::MaterialUnitWeight},
        {F::K0, &FieldRules::MaterialK0},    {F::Phi, &FieldRules::MaterialPhi},
        {F::DeltaPhi, &FieldRules::MaterialDeltaPhi}, {F::Kr, &FieldRules::MaterialKr},
        {F::C0, &FieldRules::MaterialCohesion}, {F::Y0, &FieldRules::MaterialReferenceLevel},
    };
    for (const auto& [field, rule] : fields) {
        InputTestModel m;
        const auto& units = m.Model().Units();
        // Limits in the units the table shows, so one number can be both typed as text and passed
        // to Refusal.
        const FieldRule::Limits shown = rule->Shown(units);
        const double inside = (shown.lowWarn + shown.highWarn) / 2.0;
        // One percent of the maximum plus 1: for phi's 50 this is 50 + 0.5 + 1 = 51.5. fabs keeps
        // the step upward for a negative maximum, and the 1.0 still gives a step when the maximum
        // is 0.
        const double beyond = shown.max + std::fabs(shown.max) * 0.01 + 1.0;
        auto table = OpenTable<MaterialTable>(m.doc);
        EXPECT_TRUE(table->SetCellText(2, field, QString::number(inside, 'g', 12))) << rule->name;
        EXPECT_TRUE(rule->Refusal(inside, units).isEmpty()) << rule->name;
        EXPECT_FALSE(table->SetCellText(2, field, QString::number(beyond, 'g', 12))) << rule->name;
        EXPECT_FALSE(rule->Refusal(beyond, units).isEmpty()) << rule->name;
    }
}
