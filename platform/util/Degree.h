#pragma once

#include <numbers>

namespace Pelix {

// One degree in radians: angles are stored in degrees.
inline constexpr double kDegree = std::numbers::pi / 180.0;

} // namespace Pelix
