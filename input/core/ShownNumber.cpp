#include "input/core/ShownNumber.h"

#include <algorithm>
#include <cmath>

QString ShownNumber(double value) { return QString::number(value, 'g', 7); }

QString ShownLength(double value)
{
    constexpr int kLevelDecimals = 2;
    QString text = QString::number(value, 'f', kLevelDecimals);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QStringLiteral("0") : text;
}

bool SameAsShown(double formValue, double storedValue) { return ShownNumber(formValue) == ShownNumber(storedValue); }

double StoredValue(double formValue, double storedValue, double factor)
{
    return SameAsShown(formValue, storedValue * factor) ? storedValue : formValue / factor;
}

int DecimalsFor(double resolution, double conversion)
{
    return std::max(0, static_cast<int>(std::ceil(-std::log10(resolution * conversion) - 1e-9)));
}
