#pragma once

#include "platform/data/VekGlobal.h"
#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// A surcharge on the ground surface of one side: uniform (UDL) or a strip,
// applied in one stage and removed in a later one.
class VekSurcharge : public Cloneable<VekSurcharge>
{
public:
    static constexpr int c_iVers = 2;

    int GetStageIn() const { return m_nStageIn; }
    void SetStageIn(int stage) { m_nStageIn = stage; }
    int GetStageOut() const { return m_nStageOut; }
    void SetStageOut(int stage) { m_nStageOut = stage; }
    double GetLevelLoad() const { return m_dLevelLoad; }
    void SetLevelLoad(double level) { m_dLevelLoad = level; }
    double GetVertLoadIntensity() const { return m_dVertLoadIntensity; }
    void SetVertLoadIntensity(double pressure) { m_dVertLoadIntensity = pressure; }
    int GetLoadSide() const { return m_nLoadSide; }
    void SetLoadSide(int side) { m_nLoadSide = side; }
    double GetOffsetLoad() const { return m_dOffsetLoad; }
    void SetOffsetLoad(double offset) { m_dOffsetLoad = offset; }
    double GetWidthLoad() const { return m_dWidthLoad; }
    void SetWidthLoad(double width) { m_dWidthLoad = width; }
    int GetIsUniformLoad() const { return m_nIsUniformLoad; }
    void SetIsUniformLoad(int uniform) { m_nIsUniformLoad = uniform; }
    int GetLoadFactoring() const { return m_nLoadFactoring; }
    void SetLoadFactoring(int factoring) { m_nLoadFactoring = factoring; }
    double GetLoadFactor() const { return m_dLoadFactor; }
    void SetLoadFactor(double factor) { m_dLoadFactor = factor; }
    int GetFactorType() const { return m_nFactorType; }
    void SetFactorType(int type) { m_nFactorType = type; }

    // The intensity times the surcharge's own load factor when factored
    // values are asked for; else the intensity.
    double UserSpecFactoredIntensity(bool factored) const
    {
        return factored ? m_dVertLoadIntensity * m_dLoadFactor : m_dVertLoadIntensity;
    }

    // Multiplies the force-bearing value (the intensity) by f.
    void ScaleForceValues(double f) { m_dVertLoadIntensity *= f; }

    int m_nStageIn = -1;              // stage applied, -1 none
    int m_nStageOut = -1;             // stage removed, -1 never
    int m_nLoadSide = 0;              // 0 left, other right
    double m_dLevelLoad = 0.0;        // m
    double m_dVertLoadIntensity = 0.0;  // Pa, positive downwards
    double m_dOffsetLoad = -1.0;      // from the wall to the near edge of a strip, m; -1 uniform
    double m_dWidthLoad = -1.0;       // strip width, m; -1 uniform
    double m_dKs = -1.0;              // Ks of a strip; -1 uniform
    int m_nIsUniformLoad = 1;         // 1 uniform, 0 strip
    double m_dLoadFactor = 1.0;       // the user's partial factor
    int m_nLoadFactoring = 1;         // SurchargeFactoring: 1 none, 2 own factor, 3 factor of m_nFactorType
    int m_nFactorType = 40;           // FactorType of the load

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Int("StageIn", s.m_nStageIn);
        io.Int("StageOut", s.m_nStageOut);
        io.Int("LoadSide", s.m_nLoadSide);
        io.Double("LevelLoad", s.m_dLevelLoad, "m");
        io.Double("VertLoadIntensity", s.m_dVertLoadIntensity, "Pa");
        io.Double("OffsetLoad", s.m_dOffsetLoad, "m");
        io.Double("WidthLoad", s.m_dWidthLoad, "m");
        io.Double("Ks", s.m_dKs);
        io.Int("IsUniformLoad", s.m_nIsUniformLoad);
        // A record that states its kind keeps it. One that leaves it out, and
        // one of version 1 (older programs, which kept the kind in the offset
        // alone), take it from the offset: a negative one marks a load over
        // the whole side.
        if constexpr (Io::Reading)
            if (!io.Present("IsUniformLoad") || io.Version() < 2)
                s.m_nIsUniformLoad = s.m_dOffsetLoad < 0.0 ? 1 : 0;
        if (io.Version() >= 2) {
            io.Double("LoadFactor", s.m_dLoadFactor);
            io.Int("LoadFactoring", s.m_nLoadFactoring);
            FileIO::TransferEnum(io, "FactorType", s.m_nFactorType, VekGlobal::NumFactorTypes);
        }
    }
    PELIX_DATA_RECORD(VekSurcharge)
};

} // namespace Pelix::Data
