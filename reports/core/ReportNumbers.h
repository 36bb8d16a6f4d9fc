#pragma once

#include "platform/util/CNumFormat.h"

#include <QString>

namespace Pelix::Data {
class CPrefData;
class CUnit;
} // namespace Pelix::Data

// Numbers as the reports write them. A value that marks "no value" in the
// model (not finite, the largest single-precision value, the 1e20 start
// values of extremes and larger) is written "-".
bool IsNoValue(double value);

// A value with the round-off of the arithmetic taken away: 0 where its
// magnitude is below a millionth of the largest magnitude of its kind that
// it is shown with (a stage's largest bending moment, say), else the value.
// A real value is never that small beside its peers; round-off left where a
// value should be nothing is, and it must read 0 in every unit system.
double WithoutRoundOff(double value, double largest);

// x with the preferences' significant-figures format while it is below
// 10 to the power of their significant figures (every negative number),
// else with no decimals; trailing points removed.
QString FormatNumberForReport(double x, const Pelix::Data::CPrefData& prefs);

// A stored value shown in a unit set: converted by its dimension and
// written with a format; "-" for no value.
QString ReportNumber(double stored, int dimension, const Pelix::Data::CUnit& units,
                     const Pelix::Util::CNumFormat& format);
// A value written as it is (already converted or without a dimension).
QString ReportNumber(double value, const Pelix::Util::CNumFormat& format);
// A value written with a decimal format, with more decimals where the
// format would hide it: a value that is not 0 keeps the decimals it needs,
// up to three significant figures (0.0005 at two places reads 0.0005).
QString ReportNumberShowing(double value, const Pelix::Util::CNumFormat& format);
// The same for a stored value shown in a unit set.
QString ReportNumberShowing(double stored, int dimension, const Pelix::Data::CUnit& units,
                            const Pelix::Util::CNumFormat& format);
