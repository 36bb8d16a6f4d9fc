#include "InputTestModel.h"

#include "input/core/PartialFactorTable.h"

#include <gtest/gtest.h>

using Answer = IKervDocUIServices::Answer;

namespace {

struct FactorModel : InputTestModel
{
    FactorModel()
    {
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
        twin.m_dFactors.fill(1.5);
        Model().m_factorSets.push_back(twin);
    }
    std::vector<const Pelix::Data::VekPartialFactorSet*> Family() const
    {
        std::vector<const Pelix::Data::VekPartialFactorSet*> sets;
        for (const auto& set : doc.ModelData().m_factorSets)
            if (set.m_nType == 1)
                sets.push_back(&set);
        return sets;
    }
    int standard = 0;
};

} // namespace

TEST(PartialFactorTable, DeletesByPositionAndKeepsStandardSets)
{
    FactorModel m;
    ASSERT_GT(m.standard, 0);
    auto table = OpenTable<PartialFactorTable>(m.doc);
    EXPECT_EQ(table->Title(), "Eurocode 7 Partial factor sets");
    ASSERT_EQ(table->RecordCount(), m.standard + 2);
    EXPECT_EQ(table->CellStateOf(1, 1), Pelix::CellReadOnly);
    EXPECT_EQ(table->CellStateOf(1, 2), Pelix::CellEditable) << "use in analysis stays editable";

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
    const int append = table->RecordCount() + 1;
    ASSERT_TRUE(table->SetCellText(append, 1, standardName));
    auto sets = m.Family();
    ASSERT_EQ(static_cast<int>(sets.size()), m.standard + 3);
    EXPECT_EQ(sets.back()->Name(), "Copy of " + standardName);
    EXPECT_TRUE(sets.back()->m_bUserDefined);
    ASSERT_TRUE(table->SetCellText(m.standard + 1, 1, standardName));
    EXPECT_EQ(m.Family()[static_cast<size_t>(m.standard)]->Name(), "Copy of Copy of " + standardName);
    // Application columns: "Divide" 2, "Multiply" 1; factors are never zero.
    ASSERT_TRUE(table->SetCellText(append, 3, "Multiply"));
    EXPECT_EQ(m.Family().back()->m_nLoadApplication, 1);
    ASSERT_TRUE(table->SetCellText(append, 3, "Divide"));
    EXPECT_EQ(m.Family().back()->m_nLoadApplication, 2);
    const int factorField = 2 + 1 + (table->Field(4).m_kind == Pelix::FieldKind::Combo ? 2 : 0) + 1;
    EXPECT_FALSE(table->SetCellText(append, factorField, "0"));
}

TEST(PartialFactorTable, ResultsGoOnlyAfterTheUserAgreesAndTheRecordIsValid)
{
    for (Answer answer : {Answer::Cancel, Answer::Ok}) {
        FactorModel m;
        m.AddResults();
        m.ui.m_queuedAnswers = {answer};
        auto table = OpenTable<PartialFactorTable>(m.doc);
        const bool ok = table->SetCellText(m.standard + 1, 2, "No");
        EXPECT_EQ(m.ui.m_messages.value(0), "This change will invalidate your results and they will be deleted.");
        EXPECT_EQ(ok, answer == Answer::Ok);
        EXPECT_EQ(m.doc.ResultsExist(), answer == Answer::Cancel);
        EXPECT_EQ(m.Family()[static_cast<size_t>(m.standard)]->m_bUseInAnalysis, answer == Answer::Cancel);
    }
}
