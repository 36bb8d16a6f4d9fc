#pragma once

#include <cmath>

// Arithmetic the model drawings of the plot views share.
namespace ModelDrawing {

inline constexpr double c_pi = 3.14159265358979323846;
inline const double c_cos30 = std::cos(c_pi / 6.0);
inline const double c_sin30 = std::sin(c_pi / 6.0);
// Soil zones cycle through this many palette colours.
inline constexpr int c_materialColours = 8;

// A drawn co-ordinate: the integer part.
inline int Trunc(double v) { return static_cast<int>(v); }

// Whether an item installed in stageIn (-1 never) and removed in stageOut
// (below 0 never) is present in the stage.
inline bool Active(int stageIn, int stageOut, int stage)
{
    return stageIn >= 0 && stageIn <= stage && (stageOut > stage || stageOut < 0);
}

} // namespace ModelDrawing
