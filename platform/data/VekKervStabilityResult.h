#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/TolvanLevelResult.h"

#include <vector>

namespace Pelix::Data {

// The limit-equilibrium result of one stage: result code and the rows from
// the top of the wall down to the toe.
class VekKervStabilityResult : public Cloneable<VekKervStabilityResult>
{
public:
    // Elevation of the last row; 0 without rows.
    double GetToeLevel() const { return m_vRows.empty() ? 0.0 : m_vRows.back().m_dElevation; }

    // Multiplies the force-bearing values (rows, strut force) by f.
    void ScaleForceValues(double f)
    {
        for (TolvanLevelResult& row : m_vRows)
            row.ScaleForceValues(f);
        m_dStrutForce *= f;
    }

    int m_nResultCode = 0;                 // TolvanResultCode
    std::vector<TolvanLevelResult> m_vRows;
    double m_dStrutForce = 0.0;            // rotation strut at equilibrium, N/m (free earth)
    double m_dStrutLevel = 0.0;            // its level, m
    double m_dFinalInterval = 0.0;         // interval of the stage's last run for this set, m; 0 not stored

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Int("ResultCode", s.m_nResultCode);
        FileIO::TransferList(io, "Rows", s.m_vRows);
        if (io.Version() >= 2) {
            io.Double("StrutForce", s.m_dStrutForce);
            io.Double("StrutLevel", s.m_dStrutLevel);
        }
        if (io.Version() >= 3)
            io.Double("FinalInterval", s.m_dFinalInterval, "m");
    }
    PELIX_DATA_RECORD(VekKervStabilityResult)
};

} // namespace Pelix::Data
