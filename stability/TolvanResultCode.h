#pragma once

#include <QString>

// Outcome of the limit-equilibrium check of one stage. Negative codes: the
// stage was not analysed; 0 is the only success.
enum class TolvanResultCode : int
{
    SkippedNoChange = -3,
    SkippedNoDigOrFill = -2,
    SkippedInitialStage = -1,
    Success = 0,
    FixedToeBelowBase = 1,
    FixedToeAbovePassive = 2,
    FixedNoSolution = 3,
    FreeToeBelowBase = 4,
    FreeToeAbovePassive = 5,
    FreeNoSolution = 6,
    ZeroMomentAtTop = 7,
    NoMomentSignChange = 8,
    FreeStrutBelowDig = 9,
    FreeNoEquilibrium = 10,
    // Either mechanism: at the base the ground below the dig still turns the
    // wall towards the dig, so no deeper toe (and no other interval) helps.
    NoToeBalances = 11,
};

// The reason text shown for the result code of a stage; empty for an unknown
// code. A first checked stage without dig or fill is named: stage 1 of a
// staged model, stage 0 of a stability-check-only one.
QString GetFailureReason(int code, int stage);
