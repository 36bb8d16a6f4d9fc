#pragma once

#include "platform/util/CNumFormat.h"

#include <QString>

namespace Brenn {

// A number as text in a number format: magnitudes below the format's zero
// threshold are "0"; decimals and significant figures are rounded to the
// nearest, and trailing zeros of the fraction (and a bare point) dropped
// unless the format keeps them. A value that is not finite is "-".
QString StringFrom(double value, const Pelix::Util::CNumFormat& format);
// The single-precision value written through its shortest decimal form.
QString StringFrom(float value, const Pelix::Util::CNumFormat& format);

// A number in fixed notation without the zeros that end its decimals, nor a
// bare decimal point ("2.50" reads "2.5", "3.0" reads "3").
QString DropTrailingZeros(QString text);

} // namespace Brenn
