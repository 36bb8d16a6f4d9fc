#pragma once
// Textbook earth-pressure coefficients the calculation tests compare with.
#include <cmath>
#include <numbers>

inline double Rad(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Rankine's active coefficient for a smooth vertical wall and level ground.
inline double RankineKa(double phi)
{
    return (1.0 - std::sin(phi)) / (1.0 + std::sin(phi));
}

// Rankine's passive coefficient, the reciprocal of the active one.
inline double RankineKp(double phi)
{
    return (1.0 + std::sin(phi)) / (1.0 - std::sin(phi));
}
