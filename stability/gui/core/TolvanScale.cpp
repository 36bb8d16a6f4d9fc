#include "stability/gui/core/TolvanScale.h"

#include <cmath>

float RoundedScale(double v, double xmax)
{
    if (!(v > 0.0) || !(xmax > 0.0) || !std::isfinite(v / xmax))
        return 1.0f;
    const float x = static_cast<float>(v / xmax);
    // The power of ten at or below x (floored, so that a value below one
    // still reaches at least half the plot's half-width).
    const double a = std::pow(10.0, std::floor(std::log10(x)));
    const double r = x / a;
    const double b = r > 5.0 ? 10.0 : r > 2.5 ? 5.0 : r > 2.0 ? 2.5 : r > 1.25 ? 2.0 : 1.25;
    return static_cast<float>(1.0 / (a * b));
}
