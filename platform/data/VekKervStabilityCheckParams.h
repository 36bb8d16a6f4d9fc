#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

#include <array>

namespace Pelix::Data {

// The limit-equilibrium stability block of a stage.
class VekKervStabilityCheckParams : public Cloneable<VekKervStabilityCheckParams>
{
public:
    bool IsFixedEarth() const { return m_bFixedEarth; }
    bool IsBalancePorePressure() const { return m_bBalancePorePressure; }
    bool IsMultiPropFreeEarth() const { return m_bMultiPropFreeEarth; }
    void SetMultiPropFreeEarth(bool on) { m_bMultiPropFreeEarth = on; }
    int GetRotationStrutIndex() const { return m_nRotationStrutIndex; }

    bool m_bFixedEarth = false;            // analysed as fixed earth (no strut active)
    bool m_bBalancePorePressure = false;   // balance the pore pressure at the toe
    bool m_bMultiPropFreeEarth = false;
    bool m_bExcavationOrFill = false;      // the stage digs or fills
    std::array<bool, 4> m_bChangeFlags{};  // soil zones, water and two further kinds changed
    int m_nRotationStrutIndex = -1;        // strut a free-earth wall rotates about, -1 none
    double m_dLowestToeLevel = 0.0;        // m
    int m_nResultCode = 0;                 // TolvanResultCode
    double m_dFinalInterval = 0.0;         // interval of the last run, m

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Bool("FixedEarth", s.m_bFixedEarth);
        io.Bool("BalancePorePressure", s.m_bBalancePorePressure);
        io.Bool("MultiPropFreeEarth", s.m_bMultiPropFreeEarth);
        io.Bool("ExcavationOrFill", s.m_bExcavationOrFill);
        io.Values("ChangeFlags", s.m_bChangeFlags);
        io.Int("RotationStrutIndex", s.m_nRotationStrutIndex);
        io.Double("LowestToeLevel", s.m_dLowestToeLevel, "m");
        io.Int("ResultCode", s.m_nResultCode);
        io.Double("FinalInterval", s.m_dFinalInterval, "m");
    }
    PELIX_DATA_RECORD(VekKervStabilityCheckParams)
};

} // namespace Pelix::Data
