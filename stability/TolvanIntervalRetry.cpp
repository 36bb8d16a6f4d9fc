#include "stability/TolvanIntervalRetry.h"

#include "stability/TolvanResultCode.h"

#include <algorithm>

namespace {

bool ToeTooLow(int code)
{
    return code == static_cast<int>(TolvanResultCode::FixedToeBelowBase)
           || code == static_cast<int>(TolvanResultCode::FreeToeBelowBase);
}

bool ToeTooHigh(int code)
{
    return code == static_cast<int>(TolvanResultCode::FixedToeAbovePassive)
           || code == static_cast<int>(TolvanResultCode::FreeToeAbovePassive)
           || code == static_cast<int>(TolvanResultCode::NoMomentSignChange);
}

} // namespace

bool TolvanIntervalRetry::AfterRun(int code)
{
    const bool firstRun = m_nRuns == 0;
    ++m_nRuns;
    if (ToeTooLow(code)) {
        // Longer intervals reach deeper; after halving, go back to the previous interval.
        if (firstRun || m_bUp)
            m_fInterval = 2.0f * m_fInterval;
        m_bUp = true;
    } else if (ToeTooHigh(code)) {
        // Shorter intervals resolve the top; after doubling, go back to the previous interval.
        if (firstRun || !m_bUp) {
            // At the floor another run would repeat the last one.
            const float halved = std::max(m_fInterval / 2.0f, m_fFloor);
            if (halved >= m_fInterval)
                return false;
            m_fInterval = halved;
        } else {
            m_bUp = false;
        }
    } else {
        return false;
    }
    return m_nRuns < MaxRuns;
}
