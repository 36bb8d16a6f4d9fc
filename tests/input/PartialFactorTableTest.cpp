/*
 * Drives the partial factor set table through its edit calls (typing, pasting, deleting,
 * inserting) and checks what reaches the model. Each test builds a FactorModel, edits by record
 * and field number, then reads the result from m_factorSets, the refusal text or the collected
 * messages. Records and fields count from 1 but vectors from 0, so record n is Family()[n - 1]. An
 * answer must be queued before the edit that asks for it.
 */
#include "InputTestModel.h"

#include "input/core/PartialFactorTable.h"
#include "platform/data/FactorParam.h"

#include <gtest/gtest.h>

#include <algorithm>

using Answer = IKervDocUIServices::Answer;

namespace {

// The two user sets share the name "Twin", so they can be told apart only by position or by their
// factors, 1.0 and 1.5.
struct FactorModel : InputTestModel
{
    FactorModel()
    {
        // Emptied first, because the record numbers in the tests rest on the model holding the
        // default sets followed by the twins.
        Model().m_factorSets.clear();
        Model().CreateDefaultPartialFactorSets();
        doc.m_factorViewCode = 1;
        standard = Model().NumStandardPartialFactorSets(Pelix::VekGlobal::FactorSetType(1));
        Pelix::Data::VekPartialFactorSet twin;
        twin.m_nType = Pelix::VekGlobal::FactorSetType(1);
        twin.m_bUserDefined = true;
        twin.m_dFactors.fill(1.0);
        twin.SetName("Twin");
        Model().m_factorSets.push_back(twin);
        // The list holds its own copy of the first twin, so refilling this object changes only the
        // second.
        twin.m_dFactors.fill(1.5);
        Model().m_factorSets.push_back(twin);
    }
    // Keeps model order, which the tests take as record order. The pointers lead into m_factorSets
    // and can dangle once an edit adds or removes a set, so call this again after such an edit.
    std::vector<const Pelix::Data::VekPartialFactorSet*> Family() const
    {
        std::vector<const Pelix::Data::VekPartialFactorSet*> sets;
        for (const auto& set : doc.ModelData().m_factorSets)
            if (set.m_nType == 1)
                sets.push_back(&set);
        return sets;
    }
    // As a record number this is the last standard set; as an index into Family() it is the first
    // twin.
    int standard = 0;
};

// The field whose heading in header row 2 is text; 0 for none.
int FieldHeaded(const PartialFactorTable& table, const QString& text)
{
    // Row 1 is left out because it holds group headings such as "Factor Application", not the
    // names of single fields.
    for (const auto& cell : table.HeaderCells())
        if (cell.m_nFirstRow == 2 && cell.m_sText == text)
            return cell.m_nFirstCol;
    // Fields count from 1, so 0 never clashes with a real one.
    return 0;
}

QString FactorHeading(int type)
{
    return Pelix::VekGlobal::FactorParam::Description(Pelix::VekGlobal::FactorType(type));
}

} // namespace

TEST(PartialFactorTable, DeletesByPositionAndKeepsStandardSets)
{
    FactorModel m;
    // Record 1 is used below as a standard set, which needs at least one to exist.
    ASSERT_GT(m.standard, 0);
    auto table = OpenTable<PartialFactorTable>(m.doc);
    EXPECT_EQ(table->Title(), "Eurocode 7 Partial factor sets");
    ASSERT_EQ(table->RecordCount(), m.standard + 2);
    EXPECT_EQ(table->CellStateOf(1, 1), Pelix::CellReadOnly);
    EXPECT_EQ(table->CellStateOf(1, 2), Pelix::CellEditable) << "use in analysis stays editable";

    // A delete that searched by name could take the wrong twin. Record standard + 1 is the one
    // filled with 1.0, so the twin left over must show 1.5.
    ASSERT_TRUE(table->OnEditDelete(m.standard + 1, m.standard + 1));
    const auto sets = m.Family();
    ASSERT_EQ(static_cast<int>(sets.size()), m.standard + 1) << "only the deleted record's set goes";
    EXPECT_EQ(sets.back()->Name(), "Twin");
    EXPECT_DOUBLE_EQ(sets.back()->m_dFactors[6], 1.5);
    EXPECT_TRUE(m.doc.IsModified());

    m.ui.m_messages.clear();
    EXPECT_FALSE(table->OnEditDelete(1, 1));
    EXPECT_EQ(m.ui.m_messages.value(0), "Standard partial factor sets cannot be moved or deleted.");
    EXPECT_FALSE(table->OnEditInsert(m.standard + 1, 1)) << "an insert adds no set";
    EXPECT_EQ(static_cast<int>(m.Family().size()), m.standard + 1);
}

TEST(PartialFactorTable, NewSetsGetUniqueNamesAndTheirApplication)
{
    FactorModel m;
    auto table = OpenTable<PartialFactorTable>(m.doc);
    const QString standardName = m.Family().front()->Name();
    // One past the last record is the append row, where typing a name creates a set. The new set
    // then becomes record append, so the later edits of column 3 reach it.
    const int append = table->RecordCount() + 1;
    ASSERT_TRUE(table->SetCellText(append, 1, standardName));
    auto sets = m.Family();
    ASSERT_EQ(static_cast<int>(sets.size()), m.standard + 3);
    EXPECT_EQ(sets.back()->Name(), "Copy of " + standardName);
    EXPECT_TRUE(sets.back()->m_bUserDefined);
    // The standard name and its first copy are both taken now, so this twin gets the prefix twice.
    // The second twin finds three names taken and gets it three times.
    ASSERT_TRUE(table->SetCellText(m.standard + 1, 1, standardName));
    EXPECT_EQ(m.Family()[static_cast<size_t>(m.standard)]->Name(), "Copy of Copy of " + standardName);
    // Made unique until no other set has the name, however many times that takes.
    ASSERT_TRUE(table->SetCellText(m.standard + 2, 1, standardName));
    EXPECT_EQ(m.Family()[static_cast<size_t>(m.standard) + 1]->Name(), "Copy of Copy of Copy of " + standardName);
    // Application columns: "Divide" 2, "Multiply" 1.
    ASSERT_TRUE(table->SetCellText(append, 3, "Multiply"));
    EXPECT_EQ(m.Family().back()->m_nLoadApplication, 1);
    ASSERT_TRUE(table->SetCellText(append, 3, "Divide"));
    EXPECT_EQ(m.Family().back()->m_nLoadApplication, 2);
}

TEST(PartialFactorTable, ZeroIsAFactorWhereItMultiplies)
{
    FactorModel m;
    auto table = OpenTable<PartialFactorTable>(m.doc);
    // A new set multiplies its loads and divides its soil strengths, as a default set does.
    const int rec = table->RecordCount() + 1;
    // Only the name is typed, so the applications checked next are the defaults of a new set: 1
    // (multiply) for loads, 2 (divide) for soils.
    ASSERT_TRUE(table->SetCellText(rec, 1, "Favourable"));
    EXPECT_EQ(table->CellText(rec, 3), "Multiply");
    EXPECT_EQ(m.Family().back()->m_nLoadApplication, 1);
    EXPECT_EQ(m.Family().back()->m_nSoilApplication, 2);
    // Factor 36 follows the loads application and factor 0 the soils one, so the same entry "0" is
    // accepted for the first and refused for the second.
    const int load = FieldHeaded(*table, FactorHeading(36));
    const int soil = FieldHeaded(*table, FactorHeading(0));
    ASSERT_GT(load, 0);
    ASSERT_GT(soil, 0);
    ASSERT_TRUE(table->SetCellText(rec, load, "0"));
    EXPECT_EQ(m.Family().back()->GetFactor(Pelix::VekGlobal::FactorType(36), false), 0.0);
    EXPECT_FALSE(table->SetCellText(rec, load, "-0.5")) << "negative factors stay refused";
    EXPECT_FALSE(table->SetCellText(rec, load, "abc"));
    EXPECT_FALSE(table->SetCellText(rec, soil, "0")) << "a divisor cannot be 0";
    EXPECT_FALSE(table->SetCellText(rec, soil, "0.005")) << "nor below the least factor shown, 0.01";
    EXPECT_EQ(table->LastRefusal(), "Please enter a value between 0.01 and 100.");
    // Still the starting value of a new set: the refused 0 and 0.005 left no trace.
    EXPECT_EQ(m.Family().back()->GetFactor(Pelix::VekGlobal::FactorType(0), false), 1.0);
    // Multiplied, a soil property or an earth pressure coefficient still cannot be 0: 0 leaves out only a load.
    ASSERT_TRUE(table->SetCellText(rec, FieldHeaded(*table, "Soils"), "Multiply"));
    EXPECT_FALSE(table->SetCellText(rec, soil, "0")) << "tan phi' multiplied by 0";
    EXPECT_EQ(table->LastRefusal(), "Please enter a value between 0.01 and 100.");
    // The lower limit belongs to the range, so 0.01 itself is accepted.
    EXPECT_TRUE(table->SetCellText(rec, soil, "0.01"));
    EXPECT_FLOAT_EQ(static_cast<float>(m.Family().back()->GetFactor(Pelix::VekGlobal::FactorType(0), false)), 0.01f);

    // The built-in sets of every family hold zeros: their use-in-analysis switch saves, and nothing else changes.
    for (int family = 1; family <= 4; ++family) {
        // Copied anew for each family, so switches flipped in an earlier round do not count as
        // changes.
        const KervData before = m.Model();
        PartialFactorTable sets(m.doc, family);
        sets.Rebuild();
        const int standard = m.Model().NumStandardPartialFactorSets(Pelix::VekGlobal::FactorSetType(family));
        for (int r = 1; r <= standard; ++r) {
            // Takes the opposite of what is shown, so the switch must end up different whichever
            // way it stood.
            const QString answer = sets.CellText(r, 2) == "Yes" ? "No" : "Yes";
            EXPECT_TRUE(sets.SetCellText(r, 2, answer)) << family << "/" << r << " " << sets.LastRefusal().toStdString();
        }
        // Old and new are paired by index, which works because flipping a switch neither adds nor
        // moves a set. User sets are skipped: they were not flipped and would fail the EXPECT_NE.
        for (size_t i = 0; i < before.m_factorSets.size(); ++i) {
            const auto& now = m.Model().m_factorSets[i];
            const auto& old = before.m_factorSets[i];
            if (now.m_nType != family || !m.Model().IsStandardPartialFactorSet(now.Name()))
                continue;
            EXPECT_NE(now.m_bUseInAnalysis, old.m_bUseInAnalysis) << now.Name().toStdString();
            EXPECT_EQ(now.m_dFactors, old.m_dFactors) << now.Name().toStdString();
            EXPECT_EQ(now.m_nKApplication, old.m_nKApplication) << now.Name().toStdString();
        }
    }
    // ... and a copy of one pastes in as a new set, zeros included.
    const QString row = table->CopyText(1, 1, 1, table->FieldCount());
    // The pasted name belongs to record 1, so the new set is renamed just as if the name had been
    // typed.
    ASSERT_TRUE(table->OnEditPaste(row, table->RecordCount() + 1, 1)) << table->LastRefusal().toStdString();
    const auto* copy = m.Family().back();
    EXPECT_EQ(copy->Name(), "Copy of " + m.Family().front()->Name());
    // Shown with two decimals, each factor is copied to within 0.005.
    for (size_t i = 0; i < copy->m_dFactors.size(); ++i)
        EXPECT_NEAR(copy->m_dFactors[i], m.Family().front()->m_dFactors[i], 0.005) << i;
    // Compared exactly, because a small value such as 0.004 would still pass the tolerance above.
    EXPECT_EQ(copy->GetFactor(Pelix::VekGlobal::FactorType(36), false), 0.0);
    EXPECT_TRUE(copy->m_bUserDefined);
}

TEST(PartialFactorTable, ResultsGoOnlyAfterTheUserAgreesAndTheRecordIsValid)
{
    // The same edit runs under both answers: Cancel must refuse it and keep the results, Ok must
    // store "No" and drop them.
    for (Answer answer : {Answer::Cancel, Answer::Ok}) {
        FactorModel m;
        m.AddResults();
        m.ui.m_queuedAnswers = {answer};
        auto table = OpenTable<PartialFactorTable>(m.doc);
        const bool ok = table->SetCellText(m.standard + 1, 2, "No");
        EXPECT_EQ(m.ui.m_messages.value(0), "This change will invalidate your results and they will be deleted.");
        EXPECT_EQ(ok, answer == Answer::Ok);
        EXPECT_EQ(m.doc.ResultsExist(), answer == Answer::Cancel);
        // The fixture never sets this switch, so expecting true after Cancel relies on a new set
        // starting with it on.
        EXPECT_EQ(m.Family()[static_cast<size_t>(m.standard)]->m_bUseInAnalysis, answer == Answer::Cancel);
    }
}

// A user set keeps its own name through edits of its other cells, typed or
// pasted: only another set's name makes it "Copy of ...".
TEST(PartialFactorTable, AUserSetKeepsItsNameThroughItsEdits)
{
    FactorModel m;
    auto table = OpenTable<PartialFactorTable>(m.doc);
    const int rec = m.standard + 1;
    const int soil = FieldHeaded(*table, FactorHeading(0));
    ASSERT_GT(soil, 0);
    ASSERT_TRUE(table->SetCellText(rec, 1, "Mine"));
    ASSERT_TRUE(table->SetCellText(rec, soil, "1.3"));
    // Goes over the 1.3 typed just before, so the final 1.5 shows that the paste took effect. If
    // the set's own name counted as taken, an edit like this would turn "Mine" into "Copy of
    // Mine".
    ASSERT_TRUE(table->OnEditPaste("1.5\n", rec, soil));
    ASSERT_TRUE(table->SetCellText(rec, 2, "No"));
    const auto* set = m.Family()[static_cast<size_t>(m.standard)];
    EXPECT_EQ(set->Name(), "Mine");
    EXPECT_EQ(table->CellText(rec, 1), "Mine");
    EXPECT_DOUBLE_EQ(set->GetFactor(Pelix::VekGlobal::FactorType(0), false), 1.5);
}

// A Direct Kp view of a model without Direct Kp sets: its one application
// column ("K") is headed "Factor Application" too.
TEST(PartialFactorTable, OneApplicationColumnIsHeadedFactorApplication)
{
    FactorModel m;
    auto& sets = m.Model().m_factorSets;
    // Type 3 is the family opened below, so the headings are checked on a table without stored
    // sets.
    sets.erase(std::remove_if(sets.begin(), sets.end(), [](const auto& set) { return set.m_nType == 3; }), sets.end());
    PartialFactorTable table(m.doc, 3);
    table.Rebuild();
    const int k = FieldHeaded(table, "K");
    ASSERT_EQ(k, 3);
    EXPECT_EQ(FieldHeaded(table, "Loads"), 0);
    int headed = 0;
    // FieldHeaded searches row 2 only, so the group heading in row 1 is sought here. Its first and
    // last column must both be k, meaning that it covers this one column.
    for (const auto& cell : table.HeaderCells())
        if (cell.m_sText == "Factor Application" && cell.m_nFirstRow == 1 && cell.m_nFirstCol == k && cell.m_nLastCol == k)
            ++headed;
    EXPECT_EQ(headed, 1);
}

// The agreement that results go ends with the edit it was given for, on the
// paste and delete paths too: a later paste or delete asks again (Cancel
// keeps the results and the sets).
TEST(PartialFactorTable, ALaterPasteOrDeleteAsksAgainBeforeResultsGo)
{
    const QString question = "This change will invalidate your results and they will be deleted.";
    for (bool paste : {true, false}) {
        SCOPED_TRACE(paste ? "paste" : "delete");
        FactorModel m;
        auto table = OpenTable<PartialFactorTable>(m.doc);
        const int rec = m.standard + 1;
        const int loads = FieldHeaded(*table, "Loads");
        const int load = FieldHeaded(*table, FactorHeading(36));
        ASSERT_GT(loads, 0);
        ASSERT_GT(load, 0);
        // Loads must multiply before a 0 is accepted. Both edits come before AddResults, so there
        // are no results yet to ask about.
        ASSERT_TRUE(table->SetCellText(rec, loads, "Multiply"));
        ASSERT_TRUE(table->SetCellText(rec, load, "0"));
        m.AddResults();
        // Dividing by that 0 is no valid set: agreed to, the record waits and the results stay.
        m.ui.m_queuedAnswers = {Answer::Ok};
        ASSERT_TRUE(table->SetCellText(rec, loads, "Divide"));
        ASSERT_TRUE(table->IsPending(rec));
        ASSERT_TRUE(m.doc.ResultsExist());
        // Cleared so that value(0) is the question raised by the paste or delete, not the one
        // already answered with Ok.
        m.ui.m_messages.clear();
        m.ui.m_queuedAnswers = {Answer::Cancel};
        // The delete aims at rec + 1, the other twin, which is stored and not waiting; an
        // unchanged count shows that it was kept.
        const size_t count = m.Model().m_factorSets.size();
        if (paste)
            EXPECT_FALSE(table->OnEditPaste("1.2\n", rec, load));
        else
            EXPECT_FALSE(table->OnEditDelete(rec + 1, rec + 1));
        EXPECT_EQ(m.ui.m_messages.value(0), question);
        EXPECT_TRUE(m.doc.ResultsExist());
        EXPECT_EQ(m.Model().m_factorSets.size(), count);
    }
}
