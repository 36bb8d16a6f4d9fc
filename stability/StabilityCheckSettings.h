#pragma once

#include <QString>

// The stability check's settings that the user confirms before a run, and
// the range each may take.
struct StabilityCheckSettings
{
    // The finest interval keeps a check of a model of some ten stages and
    // two sets within seconds: the work of a run grows with the square of
    // its number of levels. The coarsest still finds a toe to a few metres.
    static constexpr float c_fMinInterval = 0.01f;  // m
    static constexpr float c_fMaxInterval = 5.0f;   // m
    static constexpr int c_nMinIterationLimit = 1;
    static constexpr int c_nMaxIterationLimit = 10000;

    float m_fInterval = 1.0f;      // calculation interval h, m
    int m_nIterationLimit = 1000;  // largest number of passes and solver iterations
    bool m_bGenerateNodes = false; // generate nodes from the lowest toe level afterwards

    // Why the interval, or the iteration limit, cannot be used, naming the
    // range it must lie in; empty when it can.
    QString IntervalProblem() const;
    QString IterationLimitProblem() const;
    // The first of the two problems; empty when the settings can be used.
    QString RangeProblem() const;
};
