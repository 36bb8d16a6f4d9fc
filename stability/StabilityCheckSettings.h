#pragma once

#include <QString>

// The stability check's settings that the user confirms before a run, and
// the range each may take.
struct StabilityCheckSettings
{
    // The finest interval, also the floor of the retries, completes the
    // bundled example within 2 s per factor set (measured in
    // bench/StabilityBench.cpp): the work of a run grows with the square of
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
    // The range is given in the unit named (lengthFactor: that unit per metre).
    QString IntervalProblem(double lengthFactor = 1.0, const QString& lengthUnit = QStringLiteral("m")) const;
    QString IterationLimitProblem() const;
    // The first of the two problems; empty when the settings can be used.
    QString RangeProblem() const;
};
