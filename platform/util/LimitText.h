#pragma once

#include <QString>

namespace Pelix::Util {

// A limit of an accepted range as a message writes it, in the unit shown:
// the limit itself when a few significant figures write it exactly (20,
// 0.0001, 99999), else the limit rounded to three significant figures
// towards the inside of the range (a lower limit up, an upper limit down).
// Exponent form only below 0.0001 and from 1e15.
QString LimitText(double limit, bool lower);
// A bound of a usual range, which refuses nothing: as LimitText, but a
// converted bound is rounded to the nearest three significant figures
// (24 kN/m³ is 152.78 pcf, written 153).
QString UsualBoundText(double bound);

// Whether value lies within low..high as the messages write them
// (LimitText): a value a message puts outside the range is refused in every
// unit set, however the limit converts, and one it puts inside is accepted.
// The value is held in single precision: one typed at a limit (0.6, held as
// 0.6000000238) lies at it. With lowExcluded the low limit itself is
// refused as well.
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
