#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// A strut or anchor, installed in one stage and removed in a later one.
class VekKervStrut : public Cloneable<VekKervStrut>
{
public:
    static constexpr int c_iVers = 2;

    int GetStageIn() const { return m_nStageIn; }
    void SetStageIn(int stage) { m_nStageIn = stage; }
    int GetStageOut() const { return m_nStageOut; }
    void SetStageOut(int stage) { m_nStageOut = stage; }
    int GetNodeStrut() const { return m_nNodeStrut; }
    void SetNodeStrut(int node) { m_nNodeStrut = node; }
    double GetLevelStrut() const { return m_dLevelStrut; }
    void SetLevelStrut(double level) { m_dLevelStrut = level; }
    double GetPrestress() const { return m_dPrestress; }
    double GetHorizontalForce() const { return m_dHorizontalForce; }
    void SetHorizontalForce(double force) { m_dHorizontalForce = force; }
    bool IsIBAGneratedStrut() const { return m_bIBAGenerated; }

    // Installed at or before the stage and not removed by it.
    bool IsActive(int stage) const;
    // sin(angle) x lever arm: the strut's lever for wall rotation.
    double StrSinLA() const;
    // cos(angle).
    double StrCos() const;

    // Multiplies the force-bearing values (prestress, stiffness) by f.
    void ScaleForceValues(double f)
    {
        m_dPrestress *= f;
        m_dStiffness *= f;
    }

    int m_nStageIn = -1;            // stage of installation, -1 none
    int m_nStageOut = -1;           // stage of removal, negative never
    int m_nNodeStrut = 0;           // stage-0 node from 1, 0 none (nodes entered by hand)
    double m_dLevelStrut = 0.0;     // m (generated nodes)
    double m_dPrestress = 0.0;      // N/m
    double m_dStiffness = 0.0;      // N/m per m of displacement
    double m_dAngle = 0.0;          // to the horizontal, degrees, anticlockwise positive
    double m_dLeverArm = 0.0;       // from the wall's neutral axis, m, positive to the right
    double m_dHorizontalForce = 0.0;  // N/m, shown by the stability check
    bool m_bIBAGenerated = false;   // thermal strut of an integral-bridge analysis

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Int("StageIn", s.m_nStageIn);
        io.Int("StageOut", s.m_nStageOut);
        io.Int("NodeStrut", s.m_nNodeStrut);
        io.Double("LevelStrut", s.m_dLevelStrut, "m");
        io.Double("Prestress", s.m_dPrestress, "N/m");
        io.Double("Stiffness", s.m_dStiffness, "N/m/m");
        io.Double("Angle", s.m_dAngle, "°");
        io.Double("LeverArm", s.m_dLeverArm, "m");
        if (io.Version() >= 2) {
            io.Double("HorizontalForce", s.m_dHorizontalForce, "N/m");
            io.Bool("IBAGenerated", s.m_bIBAGenerated);
        }
    }
    PELIX_DATA_RECORD(VekKervStrut)
};

} // namespace Pelix::Data
