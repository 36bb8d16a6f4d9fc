/*
 * Runs a dialog on the view's levels and snap interval and stores what it returns.
 */
#include "graphics/core/ProblemRange.h"

#include "input/core/InputDialogs.h"

#include <cmath>

bool ProblemRange::Edit(IInputDialogs& dialogs, float lowest, float highest, float& snapInterval)
{
    ParamsValues values;
    values.m_fSnapInterval = snapInterval;
    values.m_fMaxLevel = highest;
    values.m_fMinLevel = lowest;
    if (!dialogs.RunParams(values))
        return false;
    snapInterval = values.m_fSnapInterval;
    m_fProblemBottom = values.m_fMinLevel;
    m_fProblemTop = values.m_fMaxLevel;
    // Nothing here clears the flag: OK with both levels unchanged leaves an earlier 1 standing.
    if (std::fabs(values.m_fMinLevel - lowest) > 1e-4f || std::fabs(values.m_fMaxLevel - highest) > 1e-4f)
        m_bProblemRangeSet = 1;
    return true;
}
