#include "platform/util/StringFrom.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Brenn {

namespace {

using Pelix::Util::CNumFormat;
using Pelix::Util::NumFormat;

// "-0" and "-0.00" read as zero.
QString WithoutNegativeZero(const QString& text)
{
    for (QChar c : text)
        if (c != QLatin1Char('-') && c != QLatin1Char('0') && c != QLatin1Char('.'))
            return text;
    return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
}

QString Fixed(double value, int places, bool keepZeros)
{
    const QString text = QString::number(value, 'f', places);
    return keepZeros ? text : DropTrailingZeros(text);
}

QString SignificantFigures(double value, int figures, bool keepZeros)
{
    figures = std::max(figures, 1);
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int places = figures - 1 - exponent;
    if (places >= 0)
        return Fixed(value, places, keepZeros);
    // More integer digits than figures: round them away.
    const double scale = std::pow(10.0, -places);
    return QString::number(std::round(value / scale) * scale, 'f', 0);
}

} // namespace

QString DropTrailingZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString StringFrom(double value, const CNumFormat& format)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    if (std::fabs(value) < format.Zero() || value == 0.0)
        return QStringLiteral("0");
    QString text;
    switch (format.Format()) {
    case NumFormat::General:
        text = QString::number(value, 'g', QLocale::FloatingPointShortest);
        break;
    case NumFormat::Engineering:
        text = SignificantFigures(value, format.EngSigFig(), format.KeepTrailingZeros());
        break;
    case NumFormat::Decimal:
        text = Fixed(value, std::max(format.DecDecPla(), 0), format.KeepTrailingZeros());
        break;
    case NumFormat::Scientific:
        text = QString::number(value, 'e', std::max(format.SciSigFig() - 1, 0));
        break;
    }
    return WithoutNegativeZero(text);
}

QString StringFrom(float value, const CNumFormat& format)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return StringFrom(std::strtod(std::string(text, end).c_str(), nullptr), format);
}

} // namespace Brenn
