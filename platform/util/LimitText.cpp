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

// The fewest significant figures (up to a few) that write bound exactly; 0 for none.
int ExactFigures(double bound)
{
    for (int figures = 1; figures <= kExactFigures; ++figures)
        if (HasDecimals(bound, Decimals(bound, figures)))
            return figures;
    return 0;
}

// The bound as a message writes it: as it is when a few figures write it
// exactly, else rounded that way to three significant figures.
double WrittenBound(double bound, Rounding rounding)
{
    if (!std::isfinite(bound) || bound == 0 || ExactFigures(bound) > 0)
        return bound;
    return RoundTo(bound, Decimals(bound, kRoundedFigures), rounding);
}

QString BoundText(double bound, Rounding rounding)
{
    if (!std::isfinite(bound) || bound == 0)
        return QString::number(bound);
    if (const int figures = ExactFigures(bound); figures > 0)
        return Written(bound, Decimals(bound, figures), figures);
    return Written(WrittenBound(bound, rounding), Decimals(bound, kRoundedFigures), kRoundedFigures);
}

// Whether value lies within low..high, held in single precision: a value
// typed at a limit (0.6, held as 0.6000000238) lies at it.
// With lowExcluded a value held at low lies outside.
bool WithinHeld(double value, double low, double high, bool lowExcluded = false)
{
    constexpr double rounding = 1e-7; // more than half a float's relative step
    const bool aboveLow = lowExcluded ? value > low + std::abs(low) * rounding : value >= low - std::abs(low) * rounding;
    return aboveLow && value <= high + std::abs(high) * rounding;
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

bool WithinLimits(double value, double low, double high, bool lowExcluded)
{
    return WithinHeld(value, WrittenBound(low, Rounding::Up), WrittenBound(high, Rounding::Down), lowExcluded);
}

bool WithinUsualRange(double value, double lowWarn, double highWarn)
{
    return WithinHeld(value, WrittenBound(lowWarn, Rounding::Nearest), WrittenBound(highWarn, Rounding::Nearest));
}

QString RangeWords(double min, double max, bool minExcluded)
{
    return (minExcluded ? QStringLiteral("greater than %1 and at most %2") : QStringLiteral("between %1 and %2"))
        .arg(LimitText(min, true), LimitText(max, false));
}

QString RangeRequest(double min, double max, bool minExcluded)
{
    return QStringLiteral("Please enter a value %1.").arg(RangeWords(min, max, minExcluded));
}

QString ValueRequest() { return QStringLiteral("Please enter a value."); }

QString UsualRangeQuestion(double value, double lowWarn, double highWarn)
{
    return QStringLiteral("The value %1 lies outside the usual range %2 to %3.\nKeep it?")
        .arg(QString::number(value, 'g', 6), UsualBoundText(lowWarn), UsualBoundText(highWarn));
}

} // namespace Pelix::Util
