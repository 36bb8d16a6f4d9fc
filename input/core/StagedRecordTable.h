#pragma once

#include "input/core/KervInputTable.h"

// A table whose records are applied in one stage and removed in a later one
// (surcharges, struts, wall loads): fields 1 and 2 are the stages in and out
// under a "Stage" header; blank in is -1 (none), blank out -1 (never).
class StagedRecordTable : public KervInputTable
{
public:
    using KervInputTable::KervInputTable;

protected:
    // The record column heading and "Stage" over "In" and "Out"; the two int fields.
    void DefineStageFields(const QString& recordHeading, const QString& inTooltip, const QString& outTooltip);
    void LoadStages(int in, int out);
    int StageIn() const;
    int StageOut() const;
    // The stage-in rule: a stage of the model from first on.
    bool StageInAccepted(int first, bool show);
    // The stage-out rule: never 0 (asked Retry/Cancel when shown; either
    // answer refuses), never the stage in ("Cannot apply and remove <what> in
    // same stage"), never before it and never past the last stage.
    bool StageOutAccepted(const QString& what, bool show);
};
