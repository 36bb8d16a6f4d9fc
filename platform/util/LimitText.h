#pragma once

#include <QString>

namespace Pelix::Util {

// A limit of an accepted range as a message writes it, in the unit shown:
// rounded outwards (a lower limit down, an upper limit up) to the fewest
// significant figures whose number WithinLimits holds at the limit: the
// limit itself when a few figures write it exactly (20, 0.0001, 99999), and
// 10 km in feet (32808.3990 ft) 32808.4. The number written is accepted, and
// a value refused lies beyond it. Exponent form only below 0.0001 and from 1e15.
QString LimitText(double limit, bool lower);
// A bound of a usual range, which refuses nothing: the bound itself when a
// few figures write it exactly, else rounded to the nearest three
// significant figures (24 kN/m³ is 152.78 pcf, written 153).
QString UsualBoundText(double bound);
// A value refused for lying outside the limits min..max (shown values), as the
// refusal writes it beside them: to six significant figures, or to as many
// more as keep it from reading as the limit it passes (9.990001e+07
// against 99900000, not 9.99e+07).
QString RefusedValueText(double value, double min, double max, bool minExcluded = false);

// Whether value lies within the limits low..high themselves, whatever
// figures a message writes them with (LimitText), so that a range holds
// alike in every unit set. The value is held in single precision: one typed
// at a limit (0.6, held as 0.6000000238) lies at it. With lowExcluded the
// low limit itself is refused as well.
bool WithinLimits(double value, double low, double high, bool lowExcluded = false);
// The same for a usual range, as UsualBoundText writes it.
bool WithinUsualRange(double value, double lowWarn, double highWarn);

// The accepted range min..max (shown values) in words: "between 0 and 50",
// or with minExcluded "greater than 0 and at most 9.99".
QString RangeWords(double min, double max, bool minExcluded = false);
// The request that refuses a value outside the range ("Please enter a value
// between 0 and 50.").
QString RangeRequest(double min, double max, bool minExcluded = false);
// The request for a value left empty ("Please enter a value.").
QString ValueRequest();
// The question that asks before a value outside lowWarn..highWarn is kept.
QString UsualRangeQuestion(double value, double lowWarn, double highWarn);

} // namespace Pelix::Util
