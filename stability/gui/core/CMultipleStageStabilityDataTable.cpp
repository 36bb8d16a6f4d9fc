/*
 * Edits the stability parameters of the analysed stages in a grid, working on copies of the
 * stages' blocks. LoadRec fills a record's cells from its copy, SaveRec reads them back, and
 * Commit saves all records and writes them to the model. The rotation strut is not typed in but
 * derived from the struts active in the stage.
 */
#include "stability/gui/core/CMultipleStageStabilityDataTable.h"

#include "calc/KervData.h"
#include "stability/TolvanRotationStrut.h"

using Pelix::Data::VekKervStabilityCheckParams;

CMultipleStageStabilityDataTable::CMultipleStageStabilityDataTable(const KervData& model,
                                                                   Pelix::ITablePrompter* prompter)
    : RecordTable(prompter), m_model(model)
{
    // Every stage is copied, including a stage 0 without a record, so that m_blocks is indexed by
    // stage number. The copies must exist before Rebuild, since LoadRec skips records without a
    // block.
    for (const auto& stage : model.m_stages)
        m_blocks.push_back(stage.m_StabilityParams);
    Rebuild();
}

void CMultipleStageStabilityDataTable::DefineTable()
{
    const char* headings[] = {"", "Stage", "Failure mechanism", "Rotation strut index", "Balance water pressure"};
    for (int k = 0; k < 5; ++k)
        Header(1, 1, k, k, QString::fromLatin1(headings[k]));
    m_MechanismNames = {QStringLiteral("Fixed Earth"), QStringLiteral("Free Earth")};
    m_YesNoNames = {QStringLiteral("Yes"), QStringLiteral("No")};
    AddStringField(8, QString());
    AddComboField(9, m_MechanismNames, QString());
    AddStringField(8, QString());
    AddComboField(12, m_YesNoNames, QString());

    // A stability-check-only problem checks every stage from stage 0, a
    // staged one every stage after it: one record for each.
    const bool checkOnly = m_model.m_nodeGenParams.m_bStabilityCheckOnly != 0;
    // Four stages give a staged problem records 1 to 3 for stages 1 to 3, and a check-only problem
    // records 1 to 4 for stages 0 to 3. Without stages the staged count would be -1, hence the
    // limit at 0.
    const int stages = static_cast<int>(m_model.m_stages.size());
    m_nFirstStage = checkOnly ? 0 : 1;
    const int records = std::max(0, stages - m_nFirstStage);
    SetUp(QStringLiteral("Stability check parameters"), records, true, true);
}

int CMultipleStageStabilityDataTable::ActiveStrut(int stage) const
{
    int strut = -1;
    return m_model.GetActiveStrutsinCurrentStage(stage, strut) >= 1 ? strut : -1;
}

QString CMultipleStageStabilityDataTable::StrutText(int strut)
{
    // Struts are indexed from 0 but shown from 1: index 0 reads "Strut 1".
    return strut < 0 ? QStringLiteral("N.A.") : QStringLiteral("Strut %1").arg(strut + 1);
}

bool CMultipleStageStabilityDataTable::ValidRecord(int rec) const
{
    return rec >= 1 && rec <= RecordCount() && StageOf(rec) < static_cast<int>(m_blocks.size());
}

void CMultipleStageStabilityDataTable::LoadRec(int rec)
{
    if (!ValidRecord(rec))
        return;
    const int stage = StageOf(rec);
    VekKervStabilityCheckParams& block = m_blocks[stage];
    // Loading replaces the strut index copied from the model, so the cell shows the strut active
    // now, even for fixed earth, where it is marked not applicable.
    block.m_nRotationStrutIndex = ActiveStrut(stage);
    SetFieldValue(FieldStage, QStringLiteral("Stage %1").arg(stage));
    SetFieldInt(FieldMechanism, block.m_bFixedEarth ? ChoiceFixedEarth : ChoiceFreeEarth);
    SetFieldValue(FieldStrut, StrutText(block.m_nRotationStrutIndex));
    SetFieldInt(FieldBalance, block.m_bBalancePorePressure ? ChoiceYes : ChoiceNo);
    SetDisplayFlag(rec, FieldStage, Pelix::CellReadOnly);
    SetDisplayFlag(rec, FieldStrut, block.m_bFixedEarth ? Pelix::CellNotApplicable : Pelix::CellReadOnly);
}

int CMultipleStageStabilityDataTable::Choice(int rec, int field) const
{
    // Turns the cell's text into its position in the combo list: "Free Earth" is entry 1 and gives
    // 2. Text that is not in the list gives 0.
    return static_cast<int>(Field(field).m_entries.indexOf(CellText(rec, field))) + 1;
}

// The choices of the record's cells into its stage's block; the grid shows
// the strut text and its flag when the records are loaded again.
void CMultipleStageStabilityDataTable::SaveRec(int rec)
{
    if (!ValidRecord(rec))
        return;
    const int stage = StageOf(rec);
    VekKervStabilityCheckParams& block = m_blocks[stage];
    // Comparing against the second entry makes an unknown text (0) count as fixed earth, and as
    // balanced water pressure below.
    block.m_bFixedEarth = Choice(rec, FieldMechanism) != ChoiceFreeEarth;
    block.m_bBalancePorePressure = Choice(rec, FieldBalance) != ChoiceNo;
    // Free earth rotates about the stage's lowest active strut; none is -1.
    if (!block.m_bFixedEarth)
        block.m_nRotationStrutIndex = ActiveStrut(stage);
}

int CMultipleStageStabilityDataTable::ValidateField(int rec, int)
{
    // Only the balance goes into the copy at once; mechanism and strut wait for SaveRec. Every
    // value is accepted.
    if (ValidRecord(rec))
        m_blocks[StageOf(rec)].m_bBalancePorePressure = Choice(rec, FieldBalance) != ChoiceNo;
    return 1;
}

void CMultipleStageStabilityDataTable::Commit(KervData& model)
{
    for (int rec = 1; rec <= RecordCount(); ++rec) {
        SaveRec(rec);
        const int stage = StageOf(rec);
        // The model passed in may have fewer stages than the one the grid was built from.
        if (stage < 0 || stage >= static_cast<int>(model.m_stages.size()))
            continue;
        const VekKervStabilityCheckParams& edited = m_blocks[stage];
        VekKervStabilityCheckParams& block = model.m_stages[stage].m_StabilityParams;
        // Just these three fields are written, so anything else in the model's block is kept.
        block.m_bFixedEarth = edited.m_bFixedEarth;
        block.m_bBalancePorePressure = edited.m_bBalancePorePressure;
        block.m_nRotationStrutIndex = edited.m_nRotationStrutIndex;
    }
}

QString CMultipleStageStabilityDataTable::ChoiceProblem() const
{
    for (int rec = 1; rec <= RecordCount(); ++rec) {
        if (!ValidRecord(rec))
            continue;
        const int stage = StageOf(rec);
        // Judges the edited copy, not the model's own block, so a problem shows before Commit.
        if (const QString problem = TolvanRotationStrutProblem(m_model, stage, m_blocks[stage]); !problem.isEmpty())
            return problem;
    }
    return QString();
}
