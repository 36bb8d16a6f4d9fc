/*
 * Tests the settings against their inclusive limits and returns a message naming the range, or an
 * empty string when the value can be used.
 */
#include "stability/StabilityCheckSettings.h"

// Each test is written so that a value that is not a number is refused too.
QString StabilityCheckSettings::IntervalProblem(double lengthFactor, const QString& lengthUnit) const
{
    if (m_fInterval >= c_fMinInterval && m_fInterval <= c_fMaxInterval)
        return {};
    // The limits are held in metres and converted only for the text: with a factor of 1000 and
    // "mm" it names 10 mm and 5000 mm.
    return QStringLiteral("The calculation interval must be between %1 %3 and %2 %3.")
        .arg(static_cast<double>(c_fMinInterval) * lengthFactor)
        .arg(static_cast<double>(c_fMaxInterval) * lengthFactor)
        .arg(lengthUnit);
}

QString StabilityCheckSettings::IterationLimitProblem() const
{
    if (m_nIterationLimit >= c_nMinIterationLimit && m_nIterationLimit <= c_nMaxIterationLimit)
        return {};
    return QStringLiteral("The iteration limit must be between %1 and %2.")
        .arg(c_nMinIterationLimit)
        .arg(c_nMaxIterationLimit);
}

QString StabilityCheckSettings::RangeProblem() const
{
    const QString interval = IntervalProblem();
    return interval.isEmpty() ? IterationLimitProblem() : interval;
}
