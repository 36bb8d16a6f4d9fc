#pragma once

#include <QString>

#include <vector>

namespace Pelix {

// One horizontal axis of a plot: shown or not, its title and the axis value
// of one world length unit (a world x shows the value x * m_dValuePerWorld).
struct PlotAxisSlot
{
    int m_bShown = 0;
    QString m_sTitle;
    double m_dValuePerWorld = 1.0;
};

// Axis tick arithmetic.
namespace PlotTicks {
// A step of 1, 2, 2.5 or 5 times a power of ten that divides range into at
// most maxTicks intervals; 0 for a range or count that gives none.
double NiceStep(double range, int maxTicks);
// The next step below a step of 1, 2, 2.5, 4 or 5 times a power of ten
// (5 -> 4 -> 2.5 -> 2 -> 1 -> 0.5 ...); 0 for none.
double FinerStep(double step);
// The multiples of step within [lo, hi], each rounded to the step's precision.
std::vector<double> Values(double lo, double hi, double step);
// A tick value written with the decimals its step needs.
QString Label(double value, double step);
} // namespace PlotTicks

} // namespace Pelix
