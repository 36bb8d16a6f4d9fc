#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

#include <limits>
#include <vector>

namespace Pelix::Data {

// The ground-water (piezometric) profile of one side of a stage: points of
// level and pore pressure, top first, and the unit weight of water.
class VekGroundWater : public Cloneable<VekGroundWater>
{
public:
    struct Point
    {
        // A new point: the first three values not set, the fourth 0.
        Point() = default;
        Point(double x, double level, double pressure) : m_dX(x), m_dLevel(level), m_dPressure(pressure) {}

        double m_dX = std::numeric_limits<double>::quiet_NaN();
        double m_dLevel = std::numeric_limits<double>::quiet_NaN();     // m
        double m_dPressure = std::numeric_limits<double>::quiet_NaN();  // Pa
        double m_dValue4 = 0.0;
    };

    // No water: the level below every other level.
    static constexpr double NoWaterLevel = -1e30;

    double GetUnitWeight() const { return m_dUnitWeight; }
    void SetUnitWeight(double unitWeight) { m_dUnitWeight = unitWeight; }
    int NumPoints() const { return static_cast<int>(m_vPoints.size()); }

    // Pore pressure at a level: 0 above the top point; linear between points;
    // hydrostatic below the last point (below a single point, hydrostatic
    // from its level whatever its pressure).
    double Pressure(double level) const;
    // Resultant per run of the pore pressure between two levels.
    double Force(double top, double bottom) const;
    // Level of the top point; NoWaterLevel without points.
    double TopLevel() const;

    // Orders the points by level, top first; points without a level last.
    void Sort();
    // Multiplies every pressure by the factor.
    void ApplyWaterFactor(double factor);
    // Multiplies the force-bearing values (pressures, unit weight) by f.
    void ScaleForceValues(double f);

    double m_dUnitWeight = 10000.0;  // N/m³
    std::vector<Point> m_vPoints;

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Double("UnitWeight", s.m_dUnitWeight, "N/m³");
        io.List("Points", s.m_vPoints, 32, [&](auto& p) {
            io.OptionalDouble("X", p.m_dX, "m");
            io.Double("Level", p.m_dLevel, "m");
            io.Double("Pressure", p.m_dPressure, "Pa");
            io.Double("Value4", p.m_dValue4);
        });
    }
    PELIX_DATA_RECORD(VekGroundWater)
};

} // namespace Pelix::Data
