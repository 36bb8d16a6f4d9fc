#pragma once

#include "platform/data/VekGlobal.h"
#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// The Eurocode 8 seismic settings of a stage (only the last stage of a
// model can be seismic).
class VekKervSeismic : public Cloneable<VekKervSeismic>
{
public:
    bool GetDoSeismic() const { return m_cDoSeismic != 0; }
    void SetDoSeismic(bool on) { m_cDoSeismic = on ? 1 : 0; }
    int GetMethod() const { return m_nMethod; }
    bool GetUseMOPassive() const { return m_cUseMOPassive != 0; }

    unsigned char m_cDoSeismic = 0;      // the stage is seismic
    int m_nMethod = 0;                   // 0 Mononobe-Okabe, 1 Wood
    unsigned char m_cUseMOPassive = 0;   // Mononobe-Okabe Kp as passive limit
    double m_dAg = 0.0;                  // design ground acceleration, m/s²
    double m_dG = 9.81;                  // gravity acceleration, m/s²
    double m_dKvKhRatio = 0.0;           // kv = ratio x kh
    double m_dSoilS = 1.0;               // soil factor S
    int m_nSoilLoadMethod = 0;           // 0 distributed, 1 point load at f x H above the base
    double m_dSoilBasePercent = 100.0;   // distributed soil load at the base, percent of its mean
    double m_dSoilFraction = 0.5;        // f
    int m_nWaterLoadMethod = 0;          // 0 distributed, 1 point load at f' x H' above the base
    double m_dWaterFraction = 0.333;     // f'
    int m_nLoadFactorType = 40;          // FactorType of the generated loads

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Byte("DoSeismic", s.m_cDoSeismic);
        io.Int("Method", s.m_nMethod);
        io.Byte("UseMOPassive", s.m_cUseMOPassive);
        io.Double("Ag", s.m_dAg, "m/s²");
        io.Double("G", s.m_dG, "m/s²");
        io.Double("KvKhRatio", s.m_dKvKhRatio);
        io.Double("SoilS", s.m_dSoilS);
        io.Int("SoilLoadMethod", s.m_nSoilLoadMethod);
        io.Double("SoilBasePercent", s.m_dSoilBasePercent);
        io.Double("SoilFraction", s.m_dSoilFraction);
        io.Int("WaterLoadMethod", s.m_nWaterLoadMethod);
        io.Double("WaterFraction", s.m_dWaterFraction);
        FileIO::TransferEnum(io, "LoadFactorType", s.m_nLoadFactorType, VekGlobal::NumFactorTypes);
    }
    PELIX_DATA_RECORD(VekKervSeismic)
};

} // namespace Pelix::Data
