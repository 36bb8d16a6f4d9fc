#include "platform/util/LimitText.h"

#include <algorithm>
#include <cmath>

namespace Pelix::Util {

namespace {

constexpr int kExactFigures = 6;   // the most figures of a limit written as it is
constexpr int kRoundedFigures = 3; // the figures of a limit rounded inwards

// Decimal places of value written to that many significant figures.
int Decimals(double value, int figures)
{
    return figures - 1 - static_cast<int>(std::floor(std::log10(std::abs(value))));
}

// Whether value has no more decimal places than that, within the noise of a
// unit conversion.
bool HasDecimals(double value, int decimals)
{
    const double scaled = value * std::pow(10.0, decimals);
    return std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::abs(scaled));
}

enum class Rounding { Up, Down, Nearest };

// value at those decimal places, rounded that way.
double RoundTo(double value, int decimals, Rounding rounding)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    switch (rounding) {
    case Rounding::Up:
        return std::ceil(scaled) / scale;
    case Rounding::Down:
        return std::floor(scaled) / scale;
    case Rounding::Nearest:
        break;
    }
    return std::round(scaled) / scale;
}

// value at those decimal places (figures significant figures); in exponent
// form only when very small or very large.
QString Written(double value, int decimals, int figures)
{
    const double size = std::abs(value);
    if (size >= 1e-4 && size < 1e15)
        return QString::number(value, 'f', std::max(decimals, 0));
    return QString::number(value, 'g', figures);
}

// The bound as it is when a few figures write it exactly, else rounded that
// way to three significant figures.
QString BoundText(double bound, Rounding rounding)
{
    if (!std::isfinite(bound) || bound == 0)
        return QString::number(bound);
    for (int figures = 1; figures <= kExactFigures; ++figures)
        if (const int decimals = Decimals(bound, figures); HasDecimals(bound, decimals))
            return Written(bound, decimals, figures);
    const int decimals = Decimals(bound, kRoundedFigures);
    return Written(RoundTo(bound, decimals, rounding), decimals, kRoundedFigures);
}

} // namespace

QString LimitText(double limit, bool lower)
{
    return BoundText(limit, lower ? Rounding::Up : Rounding::Down);
}

QString UsualBoundText(double bound)
{
    return BoundText(bound, Rounding::Nearest);
}

bool WithinLimits(double value, double low, double high)
{
    constexpr double rounding = 1e-7; // more than half a float's relative step
    return value >= low - std::abs(low) * rounding && value <= high + std::abs(high) * rounding;
}

QString RangeRequest(double min, double max)
{
    return QStringLiteral("Please enter a value between %1 and %2.").arg(LimitText(min, true), LimitText(max, false));
}

QString UsualRangeQuestion(double value, double lowWarn, double highWarn)
{
    return QStringLiteral("The value %1 lies outside the usual range %2 to %3.\nKeep it?")
        .arg(QString::number(value, 'g', 6), UsualBoundText(lowWarn), UsualBoundText(highWarn));
}

} // namespace Pelix::Util
