#include "input/core/ShownNumber.h"

#include "platform/util/StringFrom.h"

#include <algorithm>
#include <cmath>

namespace {
// The magnitudes a form shows in fixed notation.
constexpr double kSmallestFixed = 1e-6;
constexpr double kLargestFixed = 1e12;
constexpr int kSignificantDigits = 7;
} // namespace

QString ShownNumber(double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= kSmallestFixed && magnitude < kLargestFixed))
        return QString::number(value, 'g', kSignificantDigits); // zero, or no ordinary value
    // The decimal exponent of the value rounded to its significant digits.
    const QString rounded = QString::number(value, 'e', kSignificantDigits - 1);
    const int exponent = rounded.mid(rounded.indexOf(QLatin1Char('e')) + 1).toInt();
    // The resolution of the last significant digit, shown in fixed notation.
    const double resolution = std::pow(10.0, exponent - (kSignificantDigits - 1));
    return Brenn::DropTrailingZeros(QString::number(value, 'f', DecimalsFor(resolution, 1.0)));
}

QString ShownLength(double value)
{
    constexpr int kLevelDecimals = 2;
    const QString text = Brenn::DropTrailingZeros(QString::number(value, 'f', kLevelDecimals));
    return text == "-0" ? QStringLiteral("0") : text;
}

bool SameAsShown(double formValue, double storedValue) { return ShownNumber(formValue) == ShownNumber(storedValue); }

double StoredValue(double formValue, double storedValue, double factor)
{
    return SameAsShown(formValue, storedValue * factor) ? storedValue : formValue / factor;
}

int DecimalsFor(double resolution, double conversion, int fewest)
{
    // 0 where the resolution is a whole shown unit or more.
    return std::max({fewest, 0, static_cast<int>(std::ceil(-std::log10(resolution * conversion) - 1e-9))});
}
