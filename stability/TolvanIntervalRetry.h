#pragma once

#include "stability/StabilityCheckSettings.h"

// The interval rule of the stability check: a stage is run up to three times,
// the interval doubled after a toe below the base (codes 1, 4) and halved after
// a toe above the passive ground or a missed moment sign change (2, 5, 8).
// After a change of direction the previous interval is tried again. No run
// goes below the finest interval the check accepts: a stage that needs a
// finer one keeps the code of its run at that interval.
class TolvanIntervalRetry
{
public:
    static const int MaxRuns = 3;

    // floor: the finest interval a run may use; halving stops there.
    explicit TolvanIntervalRetry(float interval, float floor = StabilityCheckSettings::c_fMinInterval)
        : m_fInterval(interval), m_fFloor(floor)
    {
    }

    // The interval for the next run.
    float Interval() const { return m_fInterval; }

    // Adjusts the interval after a run that ended with the code; returns
    // whether another run follows. The adjustment after the last run is still
    // made, so Interval() is then what a further run would have used.
    bool AfterRun(int code);

private:
    float m_fInterval;
    float m_fFloor;
    bool m_bUp = true;
    int m_nRuns = 0;
};
