#pragma once

class IInputDialogs;

// The problem range chosen in a data frame: the lowest and highest level the
// data-entry view shows (display units) once the user changed them.
struct ProblemRange
{
    int m_bProblemRangeSet = 0;
    float m_fProblemBottom = 0.0f;
    float m_fProblemTop = 0.0f;

    // "Problem range & snap interval" opened with the view's lowest and
    // highest levels and its snap interval. On OK the snap interval and both
    // levels are taken; the range counts as set once a level moved by more
    // than 1e-4. False, with nothing changed, on Cancel.
    bool Edit(IInputDialogs& dialogs, float lowest, float highest, float& snapInterval);
};
