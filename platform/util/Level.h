#pragma once

#include <cmath>

namespace Pelix {

// Levels are typed and stored in double precision, generated node levels in
// single precision, so a node placed at a stored level may sit a few
// micrometres above or below it (more at a site datum of 100 m than at 0 m).
// Every comparison of one level with another goes through these, so that a
// wall gives the same answer at whatever datum its levels are typed: two
// levels closer than kLevelTolerance are one level; levels kLevelTolerance
// apart are two.
inline constexpr double kLevelTolerance = 0.001; // m

// The round-off of the difference of two levels: a level typed in feet and
// held in metres, or a node level held in single precision at a datum of a
// few hundred metres, lies within this of its value, so that levels typed
// 1 mm apart may differ by 1 mm less this.
inline constexpr double kLevelRoundOff = 1e-5; // m

// a and b are one level.
inline bool SameLevel(double a, double b)
{
    return std::abs(a - b) < kLevelTolerance - kLevelRoundOff;
}

// a stands clearly above b.
inline bool AboveLevel(double a, double b)
{
    return a > b && !SameLevel(a, b);
}

// a stands clearly below b.
inline bool BelowLevel(double a, double b)
{
    return a < b && !SameLevel(a, b);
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
