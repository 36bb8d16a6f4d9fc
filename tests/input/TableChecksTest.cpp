// Unit factors that only matter outside metres, and the checks of the
// materials, strut and partial factor tables, through typed values.
#include "InputTestModel.h"

#include "input/core/MaterialTable.h"
#include "input/core/NodeTables.h"
#include "input/core/PartialFactorTable.h"
#include "input/core/SurchargeTables.h"
#include "input/core/WallLoadTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using Answer = IKervDocUIServices::Answer;
using F = MaterialTable::MaterialField;
using W = WallLoadsTab::WallLoadField;

namespace {

// Customary units in SI (public definitions).
constexpr double kPoundForce = 4.4482216152605;  // N
// A kip is 1000 pounds-force, about 4448.22 N.
constexpr double kKip = 1000.0 * kPoundForce;
constexpr double kFoot = 0.3048;  // m

// Opens a new table for a single entry and returns whether it was accepted. A caller that opens
// another table afterwards sees what the model stored, not text left over in the first one.
template <class Table> bool Type(InputTestModel& m, int rec, int field, const char* text)
{
    auto table = OpenTable<Table>(m.doc);
    return table->SetCellText(rec, field, text);
}

} // namespace

// Each case types a number in US units and compares the stored SI value with one worked out from
// the constants above, independently of the program's own factors.
TEST(TableUnits, TypedValuesInUSUnitsAreStoredInSI)
{
    struct Case
    {
        const char* name;
        // May be empty when the model needs no extra item; the loop tests it before calling.
        std::function<void(InputTestModel&)> prepare;
        std::function<bool(InputTestModel&)> type;
        std::function<double(const KervData&)> stored;
        double expected;
    };
    const auto strut = [](InputTestModel& m) { m.OneStrut(); };
    const auto wallLoad = [](InputTestModel& m) {
        auto& load = m.OneWallLoad();
        // The levels are set directly in metres. They leave room for both entries: 20 ft is 6.096
        // m, above the bottom at 2 m, and 5 ft is 1.524 m, below the top at 6 m and above the toe
        // at 0 m.
        load.m_nLoadDistribution = 1;
        load.m_dTopLevel = 6.0;
        load.m_dBaseLevel = 2.0;
    };
    // For example 1000 kip·ft²/ft is 1000 * 4448.22 * 0.3048, about 1.356e6 N·m²/m. The expected
    // wall-load levels are rounded to float to match the precision of the stored ones.
    const Case cases[] = {
        {"node EI per run, kip.ft2/ft", nullptr, [](InputTestModel& m) { return Type<DataTable>(m, 2, 2, "1000"); },
         [](const KervData& d) { return d.m_stages[1].m_vNodes[1].m_dEIVal; }, 1000 * kKip * kFoot * kFoot / kFoot},
        {"strut stiffness, kip/ft/ft", strut, [](InputTestModel& m) { return Type<StrutTable>(m, 1, 5, "50"); },
         [](const KervData& d) { return d.m_struts[0].m_dStiffness; }, 50 * kKip / (kFoot * kFoot)},
        {"strut prestress, kip/ft", strut, [](InputTestModel& m) { return Type<StrutTable>(m, 1, 4, "10"); },
         [](const KervData& d) { return d.m_struts[0].m_dPrestress; }, 10 * kKip / kFoot},
        {"wall-load top level, ft", wallLoad,
         [](InputTestModel& m) { return Type<WallLoadsTab>(m, 1, W::TopLevel, "20"); },
         [](const KervData& d) { return d.m_wallLoads[0].m_dTopLevel; }, static_cast<float>(20 * kFoot)},
        // On the wall, which stands from 10 m (32.8 ft) down to its toe at 0 m.
        {"wall-load bottom level, ft", wallLoad,
         [](InputTestModel& m) { return Type<WallLoadsTab>(m, 1, W::BottomLevel, "5"); },
         [](const KervData& d) { return d.m_wallLoads[0].m_dBaseLevel; }, static_cast<float>(5 * kFoot)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        m.UseUSCustomaryUnits();
        if (c.prepare)
            c.prepare(m);
        // On a refusal the logged messages are printed, since they tell which check stopped the
        // entry.
        ASSERT_TRUE(c.type(m)) << m.ui.m_messages.join('|').toStdString();
        // The tolerance is relative because the expected values run from about 1.5 to over two
        // million.
        EXPECT_NEAR(c.stored(m.Model()), c.expected, std::abs(c.expected) * 1e-6);
    }
}

// What a table shows in US units: a value as it was typed, the EI unit as
// everywhere else, and fresh water at 62.4 pcf.
TEST(TableUnits, USUnitsShowAsTypedAndProposeTheirOwnWater)
{
    InputTestModel m;
    m.UseUSCustomaryUnits();
    m.OneStrut();
    for (int field : {4, 5})
        for (const char* typed : {"100000", "12345.67", "0.5"}) {
            // The entry goes to SI on storing and back to US units on showing. Reading it through
            // a second table proves that 12345.67 survives both conversions to two decimals.
            ASSERT_TRUE(Type<StrutTable>(m, 1, field, typed)) << typed;
            EXPECT_EQ(OpenTable<StrutTable>(m.doc)->CellText(1, field), QString::number(std::atof(typed), 'f', 2))
                << "field " << field;
        }

    const auto nodeData = OpenTable<DataTable>(m.doc);
    // The reference leads into nodeData, which has to stay alive while the header is searched.
    const auto& header = nodeData->HeaderCells();
    // Searches all header cells, so the test does not depend on where the EI column stands.
    EXPECT_TRUE(std::any_of(header.begin(), header.end(),
                            [](const Pelix::HeaderCell& cell) { return cell.m_sText.endsWith("[kip·ft²/ft]"); }));

    // One pound-force per cubic foot is about 157.09 N/m³, which makes 62.4 pcf about 9802 N/m³.
    const double pcf = kPoundForce / (kFoot * kFoot * kFoot);
    // The unit weight is proposed for an empty profile, so existing points have to go first.
    for (auto& stage : m.Model().m_stages)
        stage.m_LeftWater.m_vPoints.clear();
    m.doc.m_nCurrentStage = 0;
    // A level typed into the new row of an empty profile takes the proposed unit weight.
    ASSERT_TRUE(Type<WaterDataTable>(m, 1, 1, "-2"));
    EXPECT_NEAR(m.Model().m_stages[0].m_LeftWater.GetUnitWeight(), 62.4 * pcf, 1e-3);
    // Shown through a new table, so the text comes from the stored SI value converted back.
    EXPECT_EQ(OpenTable<WaterDataTable>(m.doc)->CellText(1, 3), "62.40");
    // So does a point inserted into an empty profile.
    m.Model().m_stages[0].m_RightWater = {};
    auto right = OpenTable<WaterDataTable>(m.doc);
    // The table opens on the left side, so the page must be switched before the insertion for the
    // point to land in the right profile.
    right->SetPage(1);
    ASSERT_TRUE(right->OnEditInsert(1, 1));
    EXPECT_NEAR(m.Model().m_stages[0].m_RightWater.GetUnitWeight(), 62.4 * pcf, 1e-3);
}

// The limits of 0 and 9.9e8 apply to the number as shown, whatever the unit system, and both ends
// are accepted. The same four texts must therefore give the same verdicts in SI and in US units.
TEST(StrutTable, StiffnessRangeInShownUnits)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    for (bool us : {false, true}) {
        for (const Case& c : {Case{"-1", false}, Case{"0", true}, Case{"9.9e8", true}, Case{"9.91e8", false}}) {
            InputTestModel m;
            if (us)
                m.UseUSCustomaryUnits();
            // A known starting value, so a refused entry can be seen to leave the stored one
            // untouched.
            m.OneStrut().m_dStiffness = 1234.0;
            EXPECT_EQ(Type<StrutTable>(m, 1, 5, c.text), c.accepted) << c.text << (us ? " US" : "");
            if (!c.accepted) {
                EXPECT_EQ(m.Model().m_struts[0].m_dStiffness, 1234.0) << c.text;
            }
        }
    }
}

// The drainage entry decides at once, in the same open table, whether the shape factor and
// effective material cells can be edited.
TEST(MaterialTable, DrainageDecidesWhichCellsApply)
{
    InputTestModel m;
    auto table = OpenTable<MaterialTable>(m.doc);
    // M1 drained, M4 undrained (effective-stress parameters of M5).
    EXPECT_EQ(table->CellStateOf(1, F::ShapeFactor), Pelix::CellNotApplicable);
    EXPECT_EQ(table->CellStateOf(1, F::EffectiveMaterial), Pelix::CellNotApplicable);
    EXPECT_EQ(table->CellStateOf(4, F::ShapeFactor), Pelix::CellEditable);
    // The cell shows the number of the referenced material, not its name.
    EXPECT_EQ(table->CellText(4, F::EffectiveMaterial), "5");
    ASSERT_TRUE(table->SetCellText(1, F::Drainage, "Undrained"));
    // The table shows a word but the model stores a number: 2 for undrained and 1 for drained.
    EXPECT_EQ(m.Model().m_materials[0].m_nDrain_Undrain, 2);
    EXPECT_EQ(table->CellStateOf(1, F::ShapeFactor), Pelix::CellEditable);
    ASSERT_TRUE(table->SetCellText(4, F::Drainage, "Drained"));
    EXPECT_EQ(table->CellStateOf(4, F::EffectiveMaterial), Pelix::CellNotApplicable);
    EXPECT_EQ(m.Model().m_materials[3].m_nEffParamRef, 5) << "a drained material keeps the stored number";
}

TEST(MaterialTable, UserKpRange)
{
    struct Case
    {
        const char* text;
        Answer answer;
        bool accepted;
    };
    // Kp: refused outside 0..99, asked below 0.8.
    for (const Case& c : {Case{"100", Answer::Ok, false}, Case{"-0.1", Answer::Ok, false},
                          Case{"0.5", Answer::Cancel, false}, Case{"0.5", Answer::Ok, true}, Case{"99", Answer::Ok, true}}) {
        InputTestModel m;
        m.Model().m_materials[0].m_nIEpc = 2;
        // For 100 and -0.1 the queued Ok must not help, as these are refused outright. For 0.5 the
        // answer decides, and 99 shows that the upper limit is included.
        m.ui.m_queuedAnswers = {c.answer};
        auto table = OpenTable<MaterialTable>(m.doc);
        // Read before the entry, because a refused one must leave exactly this value.
        const double before = m.Model().m_materials[0].m_dKp;
        EXPECT_EQ(table->SetCellText(1, F::Kp, c.text), c.accepted) << c.text;
        EXPECT_EQ(m.Model().m_materials[0].m_dKp, c.accepted ? QString(c.text).toDouble() : before) << c.text;
    }
}

// The last two columns belong together: the switch comes first and the factor after it. The factor
// can be edited only while the switch says Yes.
TEST(PartialFactorTable, EffectsFactorCellFollowsItsUseSwitch)
{
    InputTestModel m;
    // The defaults are rebuilt from an empty list, so the sets in the table are those created by
    // the next call and nothing else.
    m.Model().m_factorSets.clear();
    m.Model().CreateDefaultPartialFactorSets();
    m.doc.m_factorViewCode = 1;
    auto table = OpenTable<PartialFactorTable>(m.doc);
    const int use = table->FieldCount() - 1;
    const int factor = table->FieldCount();
    // One past the last record is the empty new row, and typing a name there creates the set.
    const int rec = table->RecordCount() + 1;
    ASSERT_TRUE(table->SetCellText(rec, 1, "Mine"));
    EXPECT_EQ(table->CellText(rec, use), "No");
    EXPECT_EQ(table->CellStateOf(rec, factor), Pelix::CellNotApplicable);
    ASSERT_TRUE(table->SetCellText(rec, use, "Yes"));
    EXPECT_EQ(table->CellStateOf(rec, factor), Pelix::CellEditable);
    EXPECT_FALSE(table->SetCellText(rec, factor, "0")) << "a factor on effects of 0 is no factor";
    EXPECT_FALSE(table->SetCellText(rec, factor, "-1"));
    ASSERT_TRUE(table->SetCellText(rec, factor, "1.35"));
    // The new set was appended, so it is the last one in the model.
    const auto& set = m.Model().m_factorSets.back();
    EXPECT_TRUE(set.m_bEffectsFactorUsed);
    EXPECT_NEAR(set.m_dEffectsFactor, 1.35, 1e-6);
    ASSERT_TRUE(table->SetCellText(rec, use, "No"));
    EXPECT_EQ(table->CellStateOf(rec, factor), Pelix::CellNotApplicable);
    EXPECT_FALSE(m.Model().m_factorSets.back().m_bEffectsFactorUsed);
}

TEST(TableQuestions, RetryCancelQuestionsShowRetryAndCancelAndBothRefuseAStageOutOfZero)
{
    // The buttons each question was asked with.
    struct ButtonsLog : SilentDocUIServices
    {
        // Notes the buttons and then passes the call on to the base class, which keeps the message
        // log and the queued answers working as in the other tests.
        Answer MessageBox(const QString& text, Buttons buttons, Icon icon, Answer silentAnswer) override
        {
            asked << buttons;
            return SilentDocUIServices::MessageBox(text, buttons, icon, silentAnswer);
        }
        QList<Buttons> asked;
    };
    for (Answer answer : {Answer::Retry, Answer::Cancel}) {
        // Declared before the document, which holds a pointer to it, so that it is destroyed after
        // the document.
        ButtonsLog ui;
        CKervDoc doc{&ui};
        doc.ModelData().m_stages.resize(3);
        Pelix::Data::VekSurcharge surcharge;
        // The surcharge gets an installation stage but no removal stage, so its removal number
        // starts at -1.
        surcharge.m_nStageIn = 1;
        doc.ModelData().m_surcharges = {surcharge};
        ui.m_queuedAnswers = {answer};
        auto table = OpenTable<LoadTable>(doc);
        EXPECT_FALSE(table->SetCellText(1, LoadTable::Out, "0"));
        EXPECT_EQ(ui.m_messages.value(0), "Cannot remove in Stage 0");
        EXPECT_EQ(ui.asked.value(0), IKervDocUIServices::Buttons::RetryCancel);
        // Retry and Cancel alike leave the surcharge without a removal stage.
        EXPECT_EQ(doc.ModelData().m_surcharges[0].m_nStageOut, -1);
    }
}

// "==" takes the value of the same column one record above and then passes through the usual
// checks, so it can be refused like a typed entry.
TEST(TableEntries, DittoCopiesTheValueAboveThroughTheSameChecks)
{
    InputTestModel m;
    auto table = OpenTable<MaterialTable>(m.doc);
    // Record 3 takes its unit weight from record 2, that is element 1 of the materials.
    ASSERT_TRUE(table->SetCellText(3, F::UnitWeight, "=="));
    EXPECT_NEAR(m.Model().m_materials[2].m_dUnitWeight, m.Model().m_materials[1].m_dUnitWeight, 1e-3);
    ASSERT_TRUE(table->SetCellText(4, F::Drainage, "=="));
    EXPECT_EQ(m.Model().m_materials[3].m_nDrain_Undrain, 1) << "M4 takes M3's drainage";
    // The value above is checked as if typed: a blank (not applicable) one is refused.
    EXPECT_FALSE(table->SetCellText(2, F::ShapeFactor, "==")) << "drained: not editable";
    auto nodes = OpenTable<DataTable>(m.doc);
    ASSERT_TRUE(nodes->SetCellText(3, 2, "=="));
    EXPECT_EQ(m.Model().m_stages[1].m_vNodes[2].m_dEIVal, m.Model().m_stages[1].m_vNodes[1].m_dEIVal);
    // The level above is another node's: refused as if typed.
    EXPECT_FALSE(nodes->SetCellText(2, 1, "=="));
    // This is the first message logged, so the earlier refusal of a cell that cannot be edited
    // came without one.
    EXPECT_EQ(m.ui.m_messages.value(0), "Level [m]: Node 1 is already at this level (10.00 m): please enter another level.");
    // The second node keeps its own level of 8 and does not take the 10 of the node above.
    EXPECT_EQ(m.Model().m_stages[1].m_vNodes[1].m_dLevel, 8.0);
}

