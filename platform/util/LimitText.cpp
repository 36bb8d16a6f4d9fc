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

// value at those decimal places, rounded up or down.
double RoundTo(double value, int decimals, bool up)
{
    const double scale = std::pow(10.0, decimals);
    return (up ? std::ceil(value * scale) : std::floor(value * scale)) / scale;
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

} // namespace

QString LimitText(double limit, bool lower)
{
    if (!std::isfinite(limit) || limit == 0)
        return QString::number(limit);
    for (int figures = 1; figures <= kExactFigures; ++figures)
        if (const int decimals = Decimals(limit, figures); HasDecimals(limit, decimals))
            return Written(limit, decimals, figures);
    const int decimals = Decimals(limit, kRoundedFigures);
    return Written(RoundTo(limit, decimals, lower), decimals, kRoundedFigures);
}

QString RangeRequest(double min, double max)
{
    return QStringLiteral("Please enter a value between %1 and %2.").arg(LimitText(min, true), LimitText(max, false));
}

QString UsualRangeQuestion(double value, double lowWarn, double highWarn)
{
    return QStringLiteral("The value %1 lies outside the usual range %2 to %3.\nKeep it?")
        .arg(QString::number(value, 'g', 6), LimitText(lowWarn, true), LimitText(highWarn, false));
}

} // namespace Pelix::Util
