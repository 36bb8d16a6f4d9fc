#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// The force of one strut in one stage, with the factor on effects of
// actions that the factored values take.
class VekKervStrutResult : public Cloneable<VekKervStrutResult>
{
public:
    double GetStrutForce() const { return m_dStrutForce; }
    double GetHorizForce() const { return m_dHorizForce; }
    double GetMoment() const { return m_dMoment; }
    double GetMaxForce() const { return m_dMaxForce; }
    double GetFactor() const { return m_dFactor; }
    double GetFactStrutForce() const { return m_dStrutForce * m_dFactor; }
    double GetFactHorizForce() const { return m_dHorizForce * m_dFactor; }
    double GetFactMoment() const { return m_dMoment * m_dFactor; }
    double GetFactMaxForce() const { return m_dMaxForce * m_dFactor; }

    // Multiplies the four forces by f.
    void ScaleForceValues(double f)
    {
        m_dStrutForce *= f;
        m_dHorizForce *= f;
        m_dMoment *= f;
        m_dMaxForce *= f;
    }

    double m_dStrutForce = 0.0;   // axial force per run, N/m
    double m_dHorizForce = 0.0;   // N/m
    double m_dMoment = 0.0;       // N·m/m
    double m_dMaxForce = 0.0;     // force of largest size since installation, signed as the strut force, N/m
    double m_dFactor = 1.0;       // factor on effects of actions

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Double("StrutForce", s.m_dStrutForce);
        io.Double("HorizForce", s.m_dHorizForce);
        io.Double("Moment", s.m_dMoment);
        io.Double("MaxForce", s.m_dMaxForce);
        io.Double("Factor", s.m_dFactor);
    }
    PELIX_DATA_RECORD(VekKervStrutResult)
};

} // namespace Pelix::Data
