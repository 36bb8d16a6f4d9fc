#include "platform/util/LimitText.h"

#include <algorithm>
#include <cmath>

namespace Pelix::Util {

namespace {

constexpr int kExactFigures = 6;   // the most figures of a usual bound written as it is
constexpr int kRoundedFigures = 3; // the figures of a usual bound rounded to the nearest
constexpr int kMostFigures = 17;   // the figures that write any double
constexpr int kValueFigures = 6;   // the figures of a refused value, unless it would read as its limit
constexpr double kHeld = 1e-7;     // more than half a float's relative step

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

// value at those decimal places, rounded that way; the noise of a unit
// conversion is not rounded up or down.
double RoundTo(double value, int decimals, Rounding rounding)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (HasDecimals(value, decimals))
        return std::round(scaled) / scale;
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

// A usual bound as a message writes it: as it is when a few figures write it
// exactly, else rounded to the nearest three significant figures.
double WrittenBound(double bound)
{
    if (!std::isfinite(bound) || bound == 0 || ExactFigures(bound) > 0)
        return bound;
    return RoundTo(bound, Decimals(bound, kRoundedFigures), Rounding::Nearest);
}

QString BoundText(double bound)
{
    if (!std::isfinite(bound) || bound == 0)
        return QString::number(bound);
    if (const int figures = ExactFigures(bound); figures > 0)
        return Written(bound, Decimals(bound, figures), figures);
    return Written(WrittenBound(bound), Decimals(bound, kRoundedFigures), kRoundedFigures);
}

// Whether value lies within low..high, held in single precision: a value
// typed at a limit (0.6, held as 0.6000000238) lies at it.
// With lowExcluded a value held at low lies outside.
bool WithinHeld(double value, double low, double high, bool lowExcluded = false)
{
    const bool aboveLow = lowExcluded ? value > low + std::abs(low) * kHeld : value >= low - std::abs(low) * kHeld;
    return aboveLow && value <= high + std::abs(high) * kHeld;
}

} // namespace

QString LimitText(double limit, bool lower)
{
    if (!std::isfinite(limit) || limit == 0)
        return QString::number(limit);
    // Rounded outwards to the fewest figures whose number is held at the limit.
    for (int figures = 1; figures < kMostFigures; ++figures) {
        const double written = RoundTo(limit, Decimals(limit, figures), lower ? Rounding::Down : Rounding::Up);
        if (std::abs(written - limit) <= std::abs(limit) * kHeld / 2)
            return Written(written, Decimals(limit, figures), figures);
    }
    return QString::number(limit, 'g', kMostFigures);
}

QString UsualBoundText(double bound)
{
    return BoundText(bound);
}

QString RefusedValueText(double value, double min, double max, bool minExcluded)
{
    // The limits as the refusal writes them; an overflowing one reads as infinite.
    const double low = LimitText(min, true).toDouble();
    const double high = LimitText(max, false).toDouble();
    for (int figures = kValueFigures; figures < kMostFigures; ++figures) {
        const QString text = QString::number(value, 'g', figures);
        const double written = text.toDouble();
        if (written > high || (minExcluded ? written <= low : written < low))
            return text;
    }
    return QString::number(value, 'g', kMostFigures);
}

bool WithinLimits(double value, double low, double high, bool lowExcluded)
{
    return WithinHeld(value, low, high, lowExcluded);
}

bool WithinUsualRange(double value, double lowWarn, double highWarn)
{
    return WithinHeld(value, WrittenBound(lowWarn), WrittenBound(highWarn));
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
