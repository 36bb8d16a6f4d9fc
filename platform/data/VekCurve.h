#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/NamedEntity.h"

#include <limits>
#include <vector>

namespace Pelix::Data {

// A named curve of points (x, y); each point carries two further values.
class VekCurve : public Cloneable<VekCurve, NamedEntity>
{
public:
    struct Point
    {
        Point() = default;
        Point(double x, double y) : m_dX(x), m_dY(y) {}

        double m_dX = 0.0;
        double m_dY = 0.0;
        double m_dZ = std::numeric_limits<double>::quiet_NaN();
        double m_dW = 0.0;
    };

    int NumPoints() const { return static_cast<int>(m_vPoints.size()); }

    std::vector<Point> m_vPoints;

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        FileIO::TransferName(io, s);
        io.List("Points", s.m_vPoints, 32, [&](auto& p) {
            io.Double("X", p.m_dX);
            io.Double("Y", p.m_dY);
            io.OptionalDouble("Z", p.m_dZ);
            io.Double("W", p.m_dW);
        });
    }
    PELIX_DATA_RECORD(VekCurve)
};

} // namespace Pelix::Data
