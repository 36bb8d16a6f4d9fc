#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// Minimum-equivalent-fluid-pressure parameters of one material in a stage:
// per side the pressure p = b + a x (yo - level) below level yo.
class VekKervMefp : public Cloneable<VekKervMefp>
{
public:
    // Multiplies the force-bearing values (a and b of both sides) by f.
    void ScaleForceValues(double f)
    {
        m_dALeft *= f;
        m_dBLeft *= f;
        m_dARight *= f;
        m_dBRight *= f;
    }

    double m_dALeft = 5000.0;  // pressure gradient, Pa/m
    double m_dBLeft = 0.0;     // pressure at yo, Pa
    double m_dYoLeft = 0.0;    // level, m
    double m_dARight = 5000.0;
    double m_dBRight = 0.0;
    double m_dYoRight = 0.0;

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Double("ALeft", s.m_dALeft, "Pa/m");
        io.Double("BLeft", s.m_dBLeft, "Pa");
        io.Double("YoLeft", s.m_dYoLeft, "m");
        io.Double("ARight", s.m_dARight, "Pa/m");
        io.Double("BRight", s.m_dBRight, "Pa");
        io.Double("YoRight", s.m_dYoRight, "m");
    }
    PELIX_DATA_RECORD(VekKervMefp)
};

} // namespace Pelix::Data
