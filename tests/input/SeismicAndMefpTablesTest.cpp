/*
 * Opens the Mefp table and the seismic materials table on a test model, types into cells as a user
 * would and checks what reaches the model. Rows and columns count from 1 while the model's vectors
 * count from 0, so row 2 is material index 1. The model has to be prepared before a table is
 * opened, because opening can already change it. Questions a table asks are answered from a queue
 * filled beforehand, and their texts are collected for comparison.
 */
#include "InputTestModel.h"

#include "input/core/MaterialTable.h"

#include <gtest/gtest.h>

namespace {
// Numbering starts at 1 and runs on, so KhDerivation is column 5 and Ess column 9. A column
// inserted in the table shifts those after it, and this order has to follow.
enum Column : int { Name = 1, Dry, Saturated, Pervious, KhDerivation, R, Kh, Fp, Ess, EssGradient };
}

// Opening the table fits the shown stage's records to the materials in both directions: with three
// materials, five records are cut to 3 and one record grows to 3.
TEST(MefpTable, FollowsTheMaterialsAndTheStage)
{
    struct Case
    {
        const char* name;
        size_t records;
    };
    for (const Case& c : {Case{"five records for three materials", 5}, Case{"one record", 1}}) {
        InputTestModel m;
        m.Model().m_materials.resize(3);
        m.Model().m_stages[1].m_vMefp.resize(c.records);
        auto table = OpenTable<MefpTable>(m.doc);
        EXPECT_EQ(m.Model().m_stages[1].m_vMefp.size(), 3u) << c.name;
        EXPECT_EQ(table->RecordCount(), 3) << c.name;
        EXPECT_TRUE(m.doc.IsModified()) << c.name << ": the resize is a change";
    }

    InputTestModel m;
    auto table = OpenTable<MefpTable>(m.doc);
    EXPECT_FALSE(table->IsCellEditable(1, 1)) << "material names are shown only";
    ASSERT_TRUE(table->SetCellText(2, 2, "7.5"));
    // The column is a stress per length, so the shown number is multiplied by the length factor
    // and divided by the stress factor to reach base units.
    EXPECT_DOUBLE_EQ(m.Model().m_stages[1].m_vMefp[1].m_dALeft,
                     7.5 * m.Model().Units().Conversion(Pelix::Dimension::Length) /
                         m.Model().Units().Conversion(Pelix::Dimension::Stress));
    EXPECT_TRUE(m.Model().m_stages[2].m_vMefp.empty()) << "other stages keep theirs";
    EXPECT_FALSE(table->OnEditDelete(1, 1));
    EXPECT_EQ(table->DoUpdateTableView(UpdateHint::StageNext), KervInputTable::UpdateAction::Rebuild);
    // The answer to the same hint depends on the stage now current: stage 1 has records and
    // rebuilds the table, stage 2 has none and closes it.
    m.doc.m_nCurrentStage = 2;
    EXPECT_EQ(table->DoUpdateTableView(UpdateHint::StageNext), KervInputTable::UpdateAction::Close);
    EXPECT_EQ(table->DoUpdateTableView(UpdateHint::NodeDataChanged), KervInputTable::UpdateAction::Ignore);
}

TEST(SeismicMaterialsTable, StoresRorKhByTheDerivationChosenNow)
{
    InputTestModel m;
    auto& seismic = m.Model().m_materials[0].m_Seismic;
    // 1 means Kh is calculated and its cell read only; 0 means the user gives it.
    seismic.m_cKhCalculated = 1;
    seismic.m_dR = 2.0;
    seismic.m_dKh = 0.1;
    auto table = OpenTable<CSeismicMatsTable>(m.doc);
    EXPECT_EQ(table->CellStateOf(1, Kh), Pelix::CellReadOnly);
    EXPECT_EQ(table->CellStateOf(1, Fp), Pelix::CellDimmed) << "Mononobe-Okabe: Fp is not used";

    ASSERT_TRUE(table->SetCellText(1, KhDerivation, "User Specified"));
    EXPECT_EQ(table->CellStateOf(1, Kh), Pelix::CellEditable) << "Kh editable at once";
    ASSERT_TRUE(table->SetCellText(1, Kh, "0.25"));
    EXPECT_EQ(seismic.m_cKhCalculated, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(seismic.m_dKh), 0.25f);
    EXPECT_DOUBLE_EQ(seismic.m_dR, 2.0);
    EXPECT_TRUE(m.doc.IsModified());

    // Switching back leaves the typed Kh of 0.25 in the model; only R takes a new value.
    ASSERT_TRUE(table->SetCellText(1, KhDerivation, "Calculated"));
    ASSERT_TRUE(table->SetCellText(1, R, "1.5"));
    EXPECT_EQ(seismic.m_cKhCalculated, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(seismic.m_dR), 1.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(seismic.m_dKh), 0.25f);
}

TEST(SeismicMaterialsTable, ChecksUnitWeightsAndRefusesRecordChanges)
{
    using Answer = IKervDocUIServices::Answer;
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<Answer> answers;
        bool accepted;
        // Null leaves the message unchecked.
        const char* message;
    };
    // Shown in kN/m3: limits 0 and 999, warning above 24.
    const Case cases[] = {
        {"in range", "18", {}, true, nullptr},
        {"above the maximum", "1000", {}, false, "Dry unit weight [kN/m³]: Please enter a value between 0 and 999."},
        {"warned and kept", "30", {Answer::Ok}, true, "Dry unit weight [kN/m³]: The value 30 lies outside the usual range 0 to 24.\nKeep it?"},
        {"warned and cancelled", "30", {Answer::Cancel}, false, nullptr},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        // No case types 17, so a refused value cannot be mistaken for the old one.
        m.Model().m_materials[1].m_Seismic.m_dDryDensity = 17000.0;
        m.ui.m_queuedAnswers = QList<Answer>(c.answers.begin(), c.answers.end());
        auto table = OpenTable<CSeismicMatsTable>(m.doc);
        EXPECT_EQ(table->SetCellText(2, Dry, c.text), c.accepted) << c.name;
        // Typed kN/m³ are stored as N/m³: 18 becomes 18000, while a refusal leaves 17000.
        EXPECT_NEAR(m.Model().m_materials[1].m_Seismic.m_dDryDensity, c.accepted ? QString(c.text).toDouble() * 1000 : 17000.0,
                    1e-6) << c.name;
        if (c.message) {
            EXPECT_EQ(m.ui.m_messages.value(0), c.message) << c.name;
        }
    }
    InputTestModel m;
    auto table = OpenTable<CSeismicMatsTable>(m.doc);
    EXPECT_FALSE(table->OnEditDelete(2, 2));
    EXPECT_EQ(m.ui.m_messages.value(0), "Materials may only be added or removed using the material properties table");
    EXPECT_EQ(m.Model().m_materials.size(), 5u);
    EXPECT_EQ(table->RowCount(), 5) << "no append row";
}
