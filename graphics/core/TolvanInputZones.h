#pragma once

#include "platform/data/VekLayer.h"

#include <vector>

// The soil-zone arithmetic of the graphical input: snapping of entered
// values, where a new zone goes, which zone a level falls in, and dig/fill.
// Zone lists are top first; levels stored unless said otherwise.
namespace TolvanInputZones {

// The nearest multiple of the interval, halves away from zero, in single
// precision; the value itself for an interval that is not positive.
float SnapToInterval(float value, float interval);

// Where a new zone topped at top goes: before the first zone whose top lies
// strictly below it, else at the end.
int InsertPosition(const std::vector<Pelix::Data::VekLayer>& zones, double top);

// The lowest zone whose top (times conv) lies at or above the displayed
// level; -1 when none does.
int ZoneAtOrAbove(const std::vector<Pelix::Data::VekLayer>& zones, double level, double conv);

// Excavates or fills the side to a level: a level above the top zone lifts
// it; below every zone top only the last zone stays, starting there; else
// the zones above the one the level falls in go and that zone starts at the
// level. False, with nothing changed, for a side without zones or when the
// zones stay as they were.
bool DigFill(std::vector<Pelix::Data::VekLayer>& zones, double level);

} // namespace TolvanInputZones
