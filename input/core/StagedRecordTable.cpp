/*
 * Gives tables of staged records their stage columns and the checks on them. A derived table
 * defines these fields before its own, so that they become fields 1 and 2, which the other methods
 * read and write by number.
 */
#include "input/core/StagedRecordTable.h"

using namespace Pelix;

void StagedRecordTable::DefineStageFields(const QString& recordHeading, const QString& inTooltip,
                                          const QString& outTooltip)
{
    Header(1, 2, 0, 0, recordHeading);
    Header(1, 1, 1, 2, "Stage");
    Header(2, 2, 1, 1, "In");
    Header(2, 2, 2, 2, "Out");
    AddIntField(10, inTooltip);
    AddIntField(10, outTooltip);
}

void StagedRecordTable::LoadStages(int in, int out)
{
    // Stage 0 is a valid stage in, but as a stage out it is left blank just like -1.
    if (in >= 0)
        SetFieldInt(1, in);
    if (out > 0)
        SetFieldInt(2, out);
}

int StagedRecordTable::StageIn() const
{
    return IsBlank(1) ? -1 : FieldInt(1);
}

int StagedRecordTable::StageOut() const
{
    return IsBlank(2) ? -1 : FieldInt(2);
}

bool StagedRecordTable::StageInAccepted(int first, bool show)
{
    return StageAccepted(1, first, show);
}

bool StagedRecordTable::StageOutAccepted(const QString& what, bool show)
{
    if (IsBlank(2))
        return true;
    const int out = FieldInt(2);
    if (out == 0) {
        const QString text = "Cannot remove in Stage 0";
        if (show)
            Ask(text, ITablePrompter::Buttons::RetryCancel);
        // Passes false because the question above has already told the user.
        return Refuse(text, false) != 0;
    }
    // With stage in 3, outs 3 and 2 are refused and 4 goes on to the range check. A blank stage in
    // skips both comparisons.
    if (!IsBlank(1) && out == FieldInt(1))
        return Refuse(QString("Cannot apply and remove %1 in same stage").arg(what), show) != 0;
    if (!IsBlank(1) && out < FieldInt(1))
        return Refuse(QString("Cannot remove %1 before the stage it is applied in").arg(what), show) != 0;
    return StageAccepted(2, 1, show);
}
