#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// Seismic properties of a material.
class VekKervSeisMat : public Cloneable<VekKervSeisMat>
{
public:
    double GetDryDensity() const { return m_dDryDensity; }
    double GetSatDensity() const { return m_dSatDensity; }
    double GetSmallStrainE() const { return m_dSmallStrainE; }
    double GetSmallStrainEGradient() const { return m_dSmallStrainEGradient; }

    // Multiplies the force-bearing values (unit weights, stiffness and its
    // gradient) by f.
    void ScaleForceValues(double f)
    {
        m_dDryDensity *= f;
        m_dSatDensity *= f;
        m_dSmallStrainE *= f;
        m_dSmallStrainEGradient *= f;
    }

    double m_dDryDensity = 0.0;            // dry unit weight, N/m³
    double m_dSatDensity = 0.0;            // saturated unit weight, N/m³
    unsigned char m_cPervious = 0;         // highly pervious to water
    unsigned char m_cKhCalculated = 1;     // kh = ag / g x S / r, else the user's kh
    double m_dR = 1.0;                     // r of EN 1998-5
    double m_dKh = 0.0;                    // user kh
    double m_dFp = 1.0;                    // Wood's factor Fp
    double m_dSmallStrainE = 0.0;          // small-strain stiffness Ess, Pa
    double m_dSmallStrainEGradient = 0.0;  // Pa/m

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Double("DryDensity", s.m_dDryDensity, "N/m³");
        io.Double("SatDensity", s.m_dSatDensity, "N/m³");
        io.Byte("Pervious", s.m_cPervious);
        io.Byte("KhCalculated", s.m_cKhCalculated);
        io.Double("R", s.m_dR);
        io.Double("Kh", s.m_dKh);
        io.Double("Fp", s.m_dFp);
        io.Double("SmallStrainE", s.m_dSmallStrainE, "Pa");
        io.Double("SmallStrainEGradient", s.m_dSmallStrainEGradient, "Pa/m");
    }
    PELIX_DATA_RECORD(VekKervSeisMat)
};

} // namespace Pelix::Data
