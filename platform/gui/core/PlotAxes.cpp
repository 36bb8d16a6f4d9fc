/*
 * Picks round tick steps, lists the multiples of a step inside a range and writes them as labels.
 * Small tolerances throughout keep floating-point error from dropping or shifting a tick.
 */
#include "platform/gui/core/PlotAxes.h"

#include <algorithm>
#include <cmath>

namespace Pelix::PlotTicks {

namespace {
// Decimals needed to write multiples of step exactly (at most 9).
int Decimals(double step)
{
    // For 0.25, neither 0.25 nor 2.5 is whole but 25 is, which gives 2.
    int decimals = 0;
    while (decimals < 9 && std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    return decimals;
}
} // namespace

double NiceStep(double range, int maxTicks)
{
    if (!std::isfinite(range) || range <= 0.0 || maxTicks < 1)
        return 0.0;
    const double raw = range / maxTicks;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    // A range of 37 with 10 ticks gives raw 3.7 and p 1, so 5 is the first step large enough.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * p >= raw * (1.0 - 1e-9))
            return m * p;
    return 10.0 * p;
}

double FinerStep(double step)
{
    if (!std::isfinite(step) || step <= 0.0)
        return 0.0;
    const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    // The step's mantissa (1, 2, 2.5, 4 or 5, or near one) and the one below it.
    const double m = step / p;
    if (m > 4.5)
        return 4.0 * p;
    if (m > 3.25)
        return 2.5 * p;
    if (m > 2.25)
        return 2.0 * p;
    if (m > 1.5)
        return p;
    return 0.5 * p;
}

std::vector<double> Values(double lo, double hi, double step)
{
    std::vector<double> out;
    if (!(step > 0.0) || !std::isfinite(lo) || !std::isfinite(hi) || hi < lo)
        return out;
    const double first = std::ceil(lo / step - 1e-9);
    // With hi 0.3 and step 0.1 the quotient falls just under 3; the tolerance keeps that last
    // tick.
    const double last = std::floor(hi / step + 1e-9);
    if (last - first > 1000.0)
        return out;
    for (double k = first; k <= last; k += 1.0) {
        const double v = k * step;
        // A value next to zero becomes plain 0, so no label reads as minus zero.
        out.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return out;
}

QString Label(double value, double step) { return QString::number(value, 'f', Decimals(step)); }

} // namespace Pelix::PlotTicks
