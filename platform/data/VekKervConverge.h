#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// The convergence controls of a stage's iteration.
class VekKervConverge : public Cloneable<VekKervConverge>
{
public:
    int GetMaxIterations() const { return m_nMaxIterations; }

    // Force-bearing values: the pressure tolerance takes f, the displacement
    // tolerance 1/f.
    void ScaleForceValues(double f)
    {
        m_dPressureTolerance *= f;
        m_dDisplacementTolerance /= f;
    }

    // The most iterations a stage can be given (the data check and the
    // Convergence control refuse more).
    static constexpr int MostIterations = 100000;
    // Damping above this overshoots each correction of the soil forces.
    static constexpr double UndampedCorrection = 1.0;

    // A new model's stages start with this many iterations; a data file
    // without MaxIterations reads as m_nMaxIterations' 200, as it always has.
    static constexpr int NewModelIterations = 500;

    int m_nMaxIterations = 200;
    double m_dDisplacementTolerance = 1e-5;  // m
    double m_dPressureTolerance = 100.0;     // Pa
    double m_dDamping = 1.0;                 // damping coefficient
    double m_dMaxIncDisplacement = 0.1;      // largest displacement increment, m

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Int("MaxIterations", s.m_nMaxIterations);
        io.Double("DisplacementTolerance", s.m_dDisplacementTolerance, "m");
        io.Double("PressureTolerance", s.m_dPressureTolerance, "Pa");
        io.Double("Damping", s.m_dDamping);
        io.Double("MaxIncDisplacement", s.m_dMaxIncDisplacement, "m");
    }
    PELIX_DATA_RECORD(VekKervConverge)
};

} // namespace Pelix::Data
