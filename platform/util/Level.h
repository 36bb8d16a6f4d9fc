#pragma once

#include <cmath>

namespace Pelix {

// Levels are typed and stored in double precision, generated node levels in
// single precision, so a node placed at a stored level may sit a few
// micrometres above or below it (more at a site datum of 100 m than at 0 m).
// Every comparison of one level with another goes through these, so that a
// wall gives the same answer at whatever datum its levels are typed: two
// levels closer than kLevelTolerance are one level.
inline constexpr double kLevelTolerance = 0.001; // m

// a and b are one level.
inline bool SameLevel(double a, double b)
{
    return std::abs(a - b) <= kLevelTolerance;
}

// a stands clearly above b.
inline bool AboveLevel(double a, double b)
{
    return a > b + kLevelTolerance;
}

// a stands clearly below b.
inline bool BelowLevel(double a, double b)
{
    return a < b - kLevelTolerance;
}

// a is at b or above it.
inline bool AtOrAboveLevel(double a, double b)
{
    return !BelowLevel(a, b);
}

// a is at b or below it.
inline bool AtOrBelowLevel(double a, double b)
{
    return !AboveLevel(a, b);
}

} // namespace Pelix
