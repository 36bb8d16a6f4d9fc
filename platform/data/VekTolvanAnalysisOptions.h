#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// Options of the limit-equilibrium stability check.
class VekTolvanAnalysisOptions : public Cloneable<VekTolvanAnalysisOptions>
{
public:
    static constexpr int c_iVers = 1;

    int GetCollapseMechanism() const { return m_nCollapseMechanism; }
    double GetLevelStrut() const { return m_dStrutLevel; }
    void SetLevelStrut(double level) { m_dStrutLevel = level; }
    double GetInterval() const { return m_dInterval; }
    int GetIterationLimit() const { return m_nIterationLimit; }

    int m_nCollapseMechanism = 0;       // 1: store strut level and force per stage; -1 none chosen (no options in the report)
    double m_dStrutLevel = 0.0;         // strut level of the multi-prop free-earth case, m
    double m_dInterval = 0.1;           // calculation interval, m
    int m_nIterationLimit = 20;         // largest number of passes of one run
    int m_bFirstWaterPointOnly = 0;     // not 0: a water profile counts as the water table of its first point

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Double("Interval", s.m_dInterval, "m");
        io.Int("IterationLimit", s.m_nIterationLimit);
        FileIO::TransferCode(io, "CollapseMechanism", s.m_nCollapseMechanism, {-1, 0, 1});
        io.Double("StrutLevel", s.m_dStrutLevel, "m");
        FileIO::TransferCode(io, "FirstWaterPointOnly", s.m_bFirstWaterPointOnly, {0, 1});
    }
    PELIX_DATA_RECORD(VekTolvanAnalysisOptions)
};

} // namespace Pelix::Data
