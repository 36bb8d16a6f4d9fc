/*
 * Checks that pasted text is held to the rules of typed text and that new rows are not stored with
 * a blank material. The first test runs a list of cases, each on a fresh model: prepare, copy the
 * model, paste, then check against the copy. A read-only or not applicable cell is passed over and
 * the paste still succeeds, while a refused value in an editable cell stops the whole paste. The
 * second test fills append rows, where an incomplete record may wait in the table before it
 * reaches the model.
 */
#include "InputTestModel.h"

#include "input/core/LayerTable.h"
#include "input/core/MaterialTable.h"
#include "input/core/NodeTables.h"
#include "input/core/PartialFactorTable.h"
#include "input/core/SurchargeTables.h"

#include <gtest/gtest.h>

#include <functional>

using Answer = IKervDocUIServices::Answer;
using Pelix::Data::VekPartialFactorSet;

namespace {

// A pasted block goes through the rules of typing: each case pastes text
// into a cell of the given state and looks at the model afterwards.
struct PasteCase
{
    const char* name;
    int state;  // the state of the cell the paste reaches
    // May be null when the model needs no setup; the loop tests for that, since calling an empty
    // std::function throws.
    std::function<void(InputTestModel&)> prepare;
    std::function<bool(InputTestModel&)> paste;  // returns the paste's result
    bool pasted;
    std::function<void(InputTestModel&, const KervData& before)> check;
};

const VekPartialFactorSet& SetNamed(const KervData& model, const QString& name)
{
    // The first match wins. The reference leads into the model, so it can go stale once sets are
    // added or removed.
    for (const auto& set : model.m_factorSets)
        if (set.Name() == name)
            return set;
    // Static, because the function returns a reference and a plain local would be gone by the time
    // the caller reads it.
    static const VekPartialFactorSet none;
    return none;
}

// Record of the set named in the Eurocode 7 table.
int RecordOf(const KervData& model, const QString& name)
{
    int rec = 0;
    // The comma expression counts a set of type 1 before comparing its name; other types stop at
    // the && and are not counted. With types 2, 1, 1 and the name on the third set, rec goes 0, 1,
    // 2 and the result is 2.
    for (const auto& set : model.m_factorSets)
        if (set.m_nType == 1 && (++rec, set.Name() == name))
            return rec;
    return 0;
}

void UseFactorSets(InputTestModel& m)
{
    // Has to run before the table is opened. View code 1 matches the type 1 that RecordOf counts,
    // so its result is valid as a record number there.
    m.Model().m_factorSets.clear();
    m.Model().CreateDefaultPartialFactorSets();
    m.doc.m_factorViewCode = 1;
}

template <class Table> bool Paste(InputTestModel& m, const QString& text, int rec, int field, int state)
{
    auto table = OpenTable<Table>(m.doc);
    // This is the state of the first cell only; a longer row can run on into cells of another
    // state, as the stage 0 case does from the level into EI.
    EXPECT_EQ(table->CellStateOf(rec, field), state) << text.toStdString();
    return table->OnEditPaste(text, rec, field);
}

// The built-in set pasted over with another set's row: only its use in analysis changes.
bool PasteOverDA11(InputTestModel& m, int field, int state)
{
    auto table = OpenTable<PartialFactorTable>(m.doc);
    const int rec = RecordOf(m.Model(), "DA1-1");
    // The new set goes in behind the existing ones, so rec still points at DA1-1 afterwards.
    const int user = table->RecordCount() + 1;
    EXPECT_TRUE(table->SetCellText(user, 1, "Mine"));
    EXPECT_TRUE(table->SetCellText(user, 2, "No"));
    // Trimmed so that a line end does not stick to the last cell when the row is split.
    QString row = table->CopyText(user, 1, user, table->FieldCount()).trimmed();
    QStringList cells = row.split('\t');
    // Fields count from 1 and cells from 0, hence f - 1. The factors are changed in the text
    // alone, so "Mine" keeps its 1.0 in the model while a 2.50 stored in the built-in set would
    // show.
    for (int f = 3; f <= cells.size(); ++f)
        if (table->Field(f).m_kind == Pelix::FieldKind::Float)
            cells[f - 1] = "2.50";
    // Drops the cells ahead of the target field: field 1 gives mid(0), the whole row, and field 3
    // would give mid(2), starting at the third cell.
    row = cells.mid(field - 1).join('\t');
    EXPECT_EQ(table->CellStateOf(rec, field), state);
    return table->OnEditPaste(row, rec, field);
}

} // namespace

TEST(PasteRules, APastedCellObeysTheRulesOfATypedOne)
{
    using F = MaterialTable::MaterialField;
    const PasteCase cases[] = {
        {"built-in factor set: name and factors read-only, use in analysis editable", Pelix::CellReadOnly,
         UseFactorSets, [](InputTestModel& m) { return PasteOverDA11(m, 1, Pelix::CellReadOnly); }, true,
         [](InputTestModel& m, const KervData& before) {
             // Finding the set under this name already depends on the pasted name "Mine" having
             // been ignored.
             const VekPartialFactorSet& set = SetNamed(m.Model(), "DA1-1");
             const VekPartialFactorSet& old = SetNamed(before, "DA1-1");
             EXPECT_EQ(set.m_dFactors, old.m_dFactors);
             EXPECT_FALSE(set.m_bUserDefined);
             EXPECT_FALSE(set.m_bUseInAnalysis) << "the editable switch takes the pasted No";
             EXPECT_EQ(SetNamed(m.Model(), "Mine").m_dFactors[6], 1.0) << "the copied set is untouched";
         }},
        {"Node Data stage 0: EI not applicable", Pelix::CellNotApplicable,
         [](InputTestModel& m) { m.doc.m_nCurrentStage = 0; },
         [](InputTestModel& m) { return Paste<DataTable>(m, "9\t5000\tM1\tM1", 2, 1, Pelix::CellEditable); }, true,
         [](InputTestModel& m, const KervData& before) {
             // Record 2 is index 1. The 5000 for EI is dropped but keeps its place in the row, so
             // the M1 after it still lands in the left material.
             const auto& node = m.Model().m_stages[0].m_vNodes[1];
             EXPECT_DOUBLE_EQ(node.m_dLevel, 9.0);
             EXPECT_EQ(node.m_dEIVal, before.m_stages[0].m_vNodes[1].m_dEIVal);
             EXPECT_EQ(node.m_nLeftZone, 1);
         }},
        {"Node Data: stage with wall relaxation, EI read-only and nothing asked", Pelix::CellReadOnly,
         [](InputTestModel& m) {
             m.doc.m_nCurrentStage = 2;
             m.Model().m_stages[2].m_Analysis.m_dWallRelaxation = 50.0;
         },
         [](InputTestModel& m) { return Paste<DataTable>(m, "5000", 2, 2, Pelix::CellReadOnly); }, true,
         [](InputTestModel& m, const KervData& before) {
             // The paste reports success although its single cell was passed over, and the
             // relaxation must not be reset to make room for the new EI.
             EXPECT_EQ(m.Model().m_stages[2].m_vNodes[1].m_dEIVal, before.m_stages[2].m_vNodes[1].m_dEIVal);
             EXPECT_EQ(m.Model().m_stages[2].m_Analysis.m_dWallRelaxation, 50.0);
             EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.join('|').toStdString();
         }},
        {"Node Data: a blank EI is refused as when typed", Pelix::CellEditable, nullptr,
         [](InputTestModel& m) { return Paste<DataTable>(m, "9\t\tM1\tM1", 2, 1, Pelix::CellEditable); }, false,
         [](InputTestModel& m, const KervData& before) {
             // One blank cell refuses the row as a whole: the level stays at 8.0 although the 9
             // ahead of it was valid.
             EXPECT_EQ(m.Model().m_stages[1].m_vNodes[1].m_dEIVal, before.m_stages[1].m_vNodes[1].m_dEIVal);
             EXPECT_EQ(m.Model().m_stages[1].m_vNodes[1].m_dLevel, 8.0);
             EXPECT_EQ(m.ui.m_messages.value(0), "Record 2 was refused, so nothing was pasted: Please enter a value for EI below node.");
         }},
        {"materials: a computed Ka keeps the computed value", Pelix::CellReadOnly, nullptr,
         [](InputTestModel& m) { return Paste<MaterialTable>(m, "0.999", 2, F::Ka, Pelix::CellReadOnly); }, true,
         [](InputTestModel& m, const KervData& before) {
             // The pasted 0.999 is far outside this tolerance, so it would be noticed if it were
             // stored.
             EXPECT_NEAR(m.Model().m_materials[1].m_dKa, before.m_materials[1].m_dKa, 1e-6);
         }},
        {"materials: drained, the shape factor is not applicable", Pelix::CellNotApplicable, nullptr,
         [](InputTestModel& m) { return Paste<MaterialTable>(m, "0.3", 1, F::ShapeFactor, Pelix::CellNotApplicable); },
         true,
         [](InputTestModel& m, const KervData& before) {
             EXPECT_EQ(m.Model().m_materials[0].m_dShapeFac, before.m_materials[0].m_dShapeFac);
         }},
        {"materials: an unusual unit weight asks, Cancel refuses", Pelix::CellEditable,
         [](InputTestModel& m) { m.ui.m_queuedAnswers = {Answer::Cancel}; },
         [](InputTestModel& m) { return Paste<MaterialTable>(m, "30", 1, F::UnitWeight, Pelix::CellEditable); }, false,
         [](InputTestModel& m, const KervData& before) {
             // Cancel turns the question into a refusal, so the paste returns false and the old
             // weight stays.
             EXPECT_EQ(m.Model().m_materials[0].m_dUnitWeight, before.m_materials[0].m_dUnitWeight);
             EXPECT_TRUE(m.ui.m_messages.value(0).startsWith("Record 1: Unit weight [kN/m³]: The value 30 lies outside the usual range"));
         }},
        {"surcharges: a UDL's offset is not applicable", Pelix::CellNotApplicable,
         [](InputTestModel& m) {
             // The paste goes to record 1 and the check reads index 0, so the list must be empty
             // before this load is added.
             Pelix::Data::VekSurcharge udl;
             udl.m_nStageIn = 1;
             m.Model().m_surcharges.push_back(udl);
         },
         [](InputTestModel& m) { return Paste<LoadTable>(m, "3\t4\t5", 1, LoadTable::Offset, Pelix::CellNotApplicable); },
         true,
         [](InputTestModel& m, const KervData&) {
             // The 3 and 4 were aimed at offset and width; both keep the -1.0 that a new
             // VekSurcharge starts with.
             EXPECT_EQ(m.Model().m_surcharges[0].m_dOffsetLoad, -1.0);
             EXPECT_EQ(m.Model().m_surcharges[0].m_dWidthLoad, -1.0);
         }},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        if (c.prepare)
            c.prepare(m);
        // Copied after prepare, so the setup is not mistaken for an effect of the paste.
        const KervData before = m.Model();
        EXPECT_EQ(c.paste(m), c.pasted);
        c.check(m, before);
    }
}

TEST(PasteRules, NewRowsNeverStoreABlankMaterial)
{
    // Node Data: a node typed into the append row keeps the materials of the node it copies.
    {
        InputTestModel m;
        auto table = OpenTable<DataTable>(m.doc);
        // Only the level is typed, so both materials must come from an existing node. Zone 5 is
        // shown as "M5", which checks the stored number and the displayed text together.
        ASSERT_TRUE(table->SetCellText(5, 1, "-2"));
        const auto& node = m.Model().m_stages[1].m_vNodes.back();
        EXPECT_EQ(node.m_nLeftZone, 5);
        EXPECT_EQ(node.m_nRightZone, 5);
        EXPECT_EQ(table->CellText(5, 3), "M5");
    }
    // ... and the first node of a stage without nodes takes the first material.
    {
        InputTestModel m;
        // Emptied in every stage, so no node is left anywhere to copy materials from.
        for (auto& stage : m.Model().m_stages)
            stage.m_vNodes.clear();
        auto table = OpenTable<DataTable>(m.doc);
        ASSERT_TRUE(table->SetCellText(1, 1, "10"));
        // An ASSERT, because indexing an empty vector in the next lines would be undefined.
        ASSERT_EQ(m.Model().m_stages[1].m_vNodes.size(), 1u);
        EXPECT_EQ(m.Model().m_stages[1].m_vNodes[0].m_nLeftZone, 1);
        EXPECT_EQ(m.Model().m_stages[1].m_vNodes[0].m_nRightZone, 1);
    }
    // Material layers and the wizard's grid: a layer waits for its material.
    {
        InputTestModel m;
        auto table = OpenTable<LayerTable>(m.doc);
        const size_t layers = m.Model().m_stages[1].m_vLeftLayers.size();
        // A typed level alone is accepted but not stored: the record stays pending in the table
        // until its material follows.
        ASSERT_TRUE(table->SetCellText(4, 1, "1"));
        EXPECT_EQ(m.Model().m_stages[1].m_vLeftLayers.size(), layers) << "not stored without its material";
        EXPECT_TRUE(table->IsPending(4));
        ASSERT_TRUE(table->SetCellText(4, 2, "M1"));
        ASSERT_EQ(m.Model().m_stages[1].m_vLeftLayers.size(), layers + 1);
        EXPECT_EQ(m.Model().m_stages[1].m_vLeftLayers.back().GetMaterial(), 1);
        // The blank second cell refuses a pasted row at once, where typing the level alone left
        // the record pending.
        EXPECT_FALSE(table->OnEditPaste("0.5\t", 5, 1));
        EXPECT_EQ(m.ui.m_messages.value(0),
                  "Record 5 was refused, so nothing was pasted: Choose the layer's material (column \"Material\"); \"None\" for no soil.");
        for (const auto& layer : m.Model().m_stages[1].m_vLeftLayers)
            EXPECT_GE(layer.GetMaterial(), 0);
    }
    {
        InputTestModel m;
        CInitialSoilLevelsTable grid(0, -20.0f, 20.0f);
        // The grid is given its model directly, and this must come before Rebuild and the first
        // use of its records.
        grid.SetModel(&m.Model());
        grid.Rebuild();
        const size_t layers = m.Model().m_stages[0].m_vLeftLayers.size();
        ASSERT_TRUE(grid.SetCellText(grid.RecordCount() + 1, 1, "-5"));
        EXPECT_EQ(m.Model().m_stages[0].m_vLeftLayers.size(), layers);
        // The waiting record is not included in RecordCount(), so the same expression leads back
        // to the row holding -5. If it were counted, M2 would go to another row and the layer
        // would stay incomplete.
        ASSERT_TRUE(grid.SetCellText(grid.RecordCount() + 1, 2, "M2"));
        ASSERT_EQ(m.Model().m_stages[0].m_vLeftLayers.size(), layers + 1);
        EXPECT_EQ(m.Model().m_stages[0].m_vLeftLayers.back().GetMaterial(), 2);
    }
}
