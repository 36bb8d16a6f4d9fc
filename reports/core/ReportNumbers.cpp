/*
 * Turns model values into report text, with a dash for values that mean nothing. The overloads
 * taking a stored value convert it to the shown unit and pass it to the overload for plain values,
 * which formats it.
 */
#include "reports/core/ReportNumbers.h"

#include "platform/data/CPrefData.h"
#include "platform/util/CUnit.h"
#include "platform/util/StringFrom.h"

#include <algorithm>
#include <cmath>

using Pelix::Util::CNumFormat;
using Pelix::Util::NumFormat;

bool IsNoValue(double value)
{
    // Real report values stay far below 1e15 in any unit; the markers are
    // 3.4028235e38, 1e20 and 9.9e50.
    return !std::isfinite(value) || std::fabs(value) >= 1e15;
}

double WithoutRoundOff(double value, double largest)
{
    constexpr double roundOff = 1e-6;
    // With a largest value of 250 the limit is 0.00025, so 0.0001 becomes 0 and 0.001 stays. A
    // largest value of 0 changes nothing. Both arguments must be in the same unit.
    return std::fabs(value) < roundOff * std::fabs(largest) ? 0.0 : value;
}

QString FormatNumberForReport(double x, const Pelix::Data::CPrefData& prefs)
{
    if (IsNoValue(x))
        return QStringLiteral("-");
    const CNumFormat figures = prefs.NumFormat(NumFormat::Engineering);
    const CNumFormat whole(NumFormat::Decimal, 0, 0.001, false);
    QString text = Brenn::StringFrom(x, x < std::pow(10.0, prefs.EngSigFig()) ? figures : whole);
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString ReportNumber(double stored, int dimension, const Pelix::Data::CUnit& units, const CNumFormat& format)
{
    // Tested before converting, because a small factor could hide a marker: 1e20 times 1e-6 is
    // 1e14, which would pass as a real value.
    if (IsNoValue(stored))
        return QStringLiteral("-");
    return ReportNumber(stored * units.Conversion(dimension), format);
}

QString ReportNumber(double value, const CNumFormat& format)
{
    return IsNoValue(value) ? QStringLiteral("-") : Brenn::StringFrom(value, format);
}

QString ReportNumberShowing(double value, const CNumFormat& format)
{
    // Zero must leave here, since its logarithm below is not finite.
    if (IsNoValue(value) || value == 0.0 || format.Format() != NumFormat::Decimal)
        return ReportNumber(value, format);
    // Decimals that show three significant figures of the value.
    const int enough = 2 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
    CNumFormat wider = format;
    wider.SetZero(0.0);
    // Adds one decimal at a time and stops when the text equals the value or enough places are
    // shown. For 0.0005 at two places enough is 6, but four places are already exact; 0.0123456
    // stops at its limit of 4 as 0.0123.
    for (int places = std::max(format.DecDecPla(), 0);; ++places) {
        wider.SetDecDecPla(places, format.KeepTrailingZeros());
        const QString text = Brenn::StringFrom(value, wider);
        if (places >= enough || std::fabs(text.toDouble() - value) <= 1e-9 * std::fabs(value))
            return text;
    }
}

QString ReportNumberShowing(double stored, int dimension, const Pelix::Data::CUnit& units, const CNumFormat& format)
{
    if (IsNoValue(stored))
        return QStringLiteral("-");
    return ReportNumberShowing(stored * units.Conversion(dimension), format);
}
