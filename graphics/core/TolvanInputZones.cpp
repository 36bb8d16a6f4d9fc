/*
 * Does the level arithmetic behind the mouse edits and keeps no state of its own. Lists must be in
 * falling order of top level, a zone reaching down to the next one's top; InsertPosition and
 * DigFill preserve that order.
 */
#include "graphics/core/TolvanInputZones.h"

#include <cmath>

using Pelix::Data::VekLayer;

namespace {

bool SameZones(const std::vector<VekLayer>& a, const std::vector<VekLayer>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].GetTopLevel() != b[i].GetTopLevel() || a[i].GetMaterial() != b[i].GetMaterial())
            return false;
    return true;
}

} // namespace

namespace TolvanInputZones {

float SnapToInterval(float value, float interval)
{
    // Written as a negation so that an interval of NaN also returns the value.
    if (!(interval > 0.0f))
        return value;
    const float steps = value / interval;
    // With an interval of 0.5, 1.3 gives 1.5 and -1.3 gives -1.5.
    return value >= 0.0f ? std::floor(steps + 0.5f) * interval : std::ceil(steps - 0.5f) * interval;
}

int InsertPosition(const std::vector<VekLayer>& zones, double top)
{
    const int n = static_cast<int>(zones.size());
    for (int i = 0; i < n; ++i)
        if (zones[static_cast<std::size_t>(i)].GetTopLevel() < top)
            return i;
    return n;
}

int ZoneAtOrAbove(const std::vector<VekLayer>& zones, double level, double conv)
{
    // Searched from the bottom: tops 10, 6 and 2 with level 5 give index 1.
    for (int i = static_cast<int>(zones.size()) - 1; i >= 0; --i)
        if (zones[static_cast<std::size_t>(i)].GetTopLevel() * conv >= level)
            return i;
    return -1;
}

bool DigFill(std::vector<VekLayer>& zones, double level)
{
    if (zones.empty())
        return false;
    const std::vector<VekLayer> before = zones;
    const auto n = zones.size();
    if (level > zones.front().GetTopLevel()) {
        zones.front().SetTopLevel(level);   // fill above the ground
    } else if (zones.back().GetTopLevel() >= level) {
        zones.erase(zones.begin(), zones.end() - 1);   // dig below every zone top
        zones.front().SetTopLevel(level);
    } else {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // With tops 10, 6 and 2, level 5 removes the first zone and leaves 5 and 2. The loop
            // must stop there, as its index no longer fits the shortened list.
            if (zones[i].GetTopLevel() >= level && level > zones[i + 1].GetTopLevel()) {
                zones.erase(zones.begin(), zones.begin() + static_cast<std::ptrdiff_t>(i));
                zones.front().SetTopLevel(level);
                break;
            }
        }
    }
    return !SameZones(before, zones);
}

} // namespace TolvanInputZones
