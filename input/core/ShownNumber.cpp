#include "input/core/ShownNumber.h"

#include <algorithm>
#include <cmath>

QString ShownNumber(double value) { return QString::number(value, 'g', 7); }

bool SameAsShown(double formValue, double storedValue) { return ShownNumber(formValue) == ShownNumber(storedValue); }

double StoredValue(double formValue, double storedValue, double factor)
{
    return SameAsShown(formValue, storedValue * factor) ? storedValue : formValue / factor;
}

int DecimalsFor(double resolution, double conversion)
{
    return std::max(0, static_cast<int>(std::ceil(-std::log10(resolution * conversion) - 1e-9)));
}
