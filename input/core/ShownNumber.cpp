#include "input/core/ShownNumber.h"

QString ShownNumber(double value) { return QString::number(value, 'g', 7); }

bool SameAsShown(double formValue, double storedValue) { return ShownNumber(formValue) == ShownNumber(storedValue); }

double StoredValue(double formValue, double storedValue, double factor)
{
    return SameAsShown(formValue, storedValue * factor) ? storedValue : formValue / factor;
}
