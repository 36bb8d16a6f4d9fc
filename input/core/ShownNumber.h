#pragma once

#include <QString>

#include <initializer_list>
#include <type_traits>

// How the input forms show a number in a field: seven significant digits in
// fixed notation, trailing zeros dropped ("30000000", "0.00005"); scientific
// notation only for magnitudes no field holds (below 1e-6, from 1e12 on).
QString ShownNumber(double value);
// How the forms of a new model show a length or level: to the hundredth of
// the unit, as the input tables show levels, without trailing zeros (-20 m
// shows "-20", in feet "-65.62").
QString ShownLength(double value);
// The decimals that show a value to resolution (stored units) or finer in a
// unit of that conversion factor (shown per stored), and never fewer than
// fewest: how a table column shows its values in the unit its header names,
// in fixed notation.
int DecimalsFor(double resolution, double conversion, int fewest = 0);
// Whether a form's value and the stored one (both in the shown unit) show
// the same text: a shown value typed back is no change, although its
// conversion back to base units may differ in the last digits.
bool SameAsShown(double formValue, double storedValue);
// The value to store for a form's value in the shown unit: the stored one
// itself while the form shows it unchanged, else the form's value over the
// unit's conversion factor.
double StoredValue(double formValue, double storedValue, double factor);

// Whether a form's copy differs from the stored values in any of these
// fields: a number as the form shows it, anything else exactly.
template <class Values, class Field>
bool AnyFieldChanged(const Values& form, const Values& stored, std::initializer_list<Field Values::*> fields)
{
    for (Field Values::*field : fields) {
        if constexpr (std::is_same_v<Field, double>) {
            if (!SameAsShown(form.*field, stored.*field))
                return true;
        } else if (form.*field != stored.*field) {
            return true;
        }
    }
    return false;
}
