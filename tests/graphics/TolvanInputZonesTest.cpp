// The soil-zone arithmetic of the graphical input: snapping, where a new
// zone goes, the zone a level falls in, dig and fill.
#include "graphics/core/TolvanInputZones.h"

#include <gtest/gtest.h>

#include <vector>

using Pelix::Data::VekLayer;
using namespace TolvanInputZones;

namespace {

std::vector<VekLayer> Zones(std::initializer_list<double> tops)
{
    std::vector<VekLayer> zones;
    int material = 0;
    for (double top : tops)
        zones.emplace_back(top, ++material);
    return zones;
}

std::vector<double> Tops(const std::vector<VekLayer>& zones)
{
    std::vector<double> tops;
    for (const VekLayer& zone : zones)
        tops.push_back(zone.GetTopLevel());
    return tops;
}

} // namespace

TEST(TolvanInputZones, SnapsToTheIntervalHalvesAwayFromZeroInSinglePrecision)
{
    const struct
    {
        float value;
        float interval;
        float snapped;
    } cases[] = {
        {0.25f, 0.1f, 0.3f}, {-0.25f, 0.1f, -0.3f}, {2.37f, 0.1f, 2.4f}, {0.04f, 0.1f, 0.0f},
        {2.35f, 0.1f, 2.3f},   // 2.35 in single precision lies below 2.35
        {5.15f, 0.1f, 5.2f},  {7.0f, 0.5f, 7.0f},   {1.3f, 0.0f, 1.3f},  // no interval: unchanged
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(SnapToInterval(c.value, c.interval), c.snapped) << c.value << " by " << c.interval;
}

TEST(TolvanInputZones, NewZoneGoesBeforeTheFirstLowerTop)
{
    const std::vector<VekLayer> zones = Zones({10.0, 5.0, 0.0});
    EXPECT_EQ(InsertPosition(zones, 3.0), 2);
    EXPECT_EQ(InsertPosition(zones, 5.0), 2);    // after the zone topped 5
    EXPECT_EQ(InsertPosition(zones, 12.0), 0);
    EXPECT_EQ(InsertPosition(zones, -4.0), 3);   // at the end
    EXPECT_EQ(InsertPosition({}, 1.0), 0);
}

TEST(TolvanInputZones, ZoneOfALevelIsTheLowestToppedAtOrAboveIt)
{
    const std::vector<VekLayer> zones = Zones({10.0, 5.0, 0.0});
    EXPECT_EQ(ZoneAtOrAbove(zones, 7.0, 1.0), 0);
    EXPECT_EQ(ZoneAtOrAbove(zones, 5.0, 1.0), 1);
    EXPECT_EQ(ZoneAtOrAbove(zones, -3.0, 1.0), 2);
    EXPECT_EQ(ZoneAtOrAbove(zones, 12.0, 1.0), -1);   // above the ground
    EXPECT_EQ(ZoneAtOrAbove({}, 1.0, 1.0), -1);        // no zones
    // Levels shown in feet: 7 m is 22.97 ft, inside the zone topped 10 m.
    EXPECT_EQ(ZoneAtOrAbove(zones, 22.97, 1.0 / 0.3048), 0);
}

TEST(TolvanInputZones, DigFillTable)
{
    const struct
    {
        double level;
        std::vector<double> tops;
        std::vector<int> materials;
    } cases[] = {
        {4.0, {4.0, 0.0}, {2, 3}},            // dig into the zone topped 5
        {12.0, {12.0, 5.0, 0.0}, {1, 2, 3}},  // fill above the ground
        {-3.0, {-3.0}, {3}},                  // below every zone top
        {5.0, {5.0, 0.0}, {2, 3}},            // to a zone's top
        {0.0, {0.0}, {3}},
    };
    for (const auto& c : cases) {
        std::vector<VekLayer> zones = Zones({10.0, 5.0, 0.0});
        EXPECT_TRUE(DigFill(zones, c.level)) << c.level;
        EXPECT_EQ(Tops(zones), c.tops) << c.level;
        std::vector<int> materials;
        for (const VekLayer& zone : zones)
            materials.push_back(zone.GetMaterial());
        EXPECT_EQ(materials, c.materials) << c.level;
    }
}

TEST(TolvanInputZones, DigFillLeavesASideWithoutZonesOrAtItsLevelAlone)
{
    std::vector<VekLayer> none;
    EXPECT_FALSE(DigFill(none, 3.0));
    EXPECT_TRUE(none.empty());
    std::vector<VekLayer> zones = Zones({10.0, 5.0});
    EXPECT_FALSE(DigFill(zones, 10.0));   // already there
    EXPECT_EQ(Tops(zones), (std::vector<double>{10.0, 5.0}));
}
