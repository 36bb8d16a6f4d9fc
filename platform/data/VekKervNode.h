#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// One node of a stage: its level, the wall EI below it and the soil on
// each side (material numbers from 1, 0 for no soil).
class VekKervNode : public Cloneable<VekKervNode>
{
public:
    VekKervNode() = default;
    VekKervNode(double level, double ei, int leftZone, int rightZone)
        : m_dLevel(level), m_dEIVal(ei), m_nLeftZone(leftZone), m_nRightZone(rightZone)
    {
    }

    double GetLevel() const { return m_dLevel; }
    void SetLevel(double level) { m_dLevel = level; }
    double GetEIVal() const { return m_dEIVal; }
    void SetEIVal(double ei) { m_dEIVal = ei; }
    int GetLeftZone() const { return m_nLeftZone; }
    void SetLeftZone(int zone) { m_nLeftZone = zone; }
    int GetRightZone() const { return m_nRightZone; }
    void SetRightZone(int zone) { m_nRightZone = zone; }
    // Zone of side 0 (left) or 1 (right).
    int GetZone(int side) const { return side == 0 ? m_nLeftZone : m_nRightZone; }
    double GetLeftSpringLength() const { return m_dLeftSpringLength; }
    void SetLeftSpringLength(double length) { m_dLeftSpringLength = length; }
    double GetRightSpringLength() const { return m_dRightSpringLength; }
    void SetRightSpringLength(double length) { m_dRightSpringLength = length; }
    double GetWallRelax() const { return m_dWallRelax; }
    void SetWallRelax(double percent) { m_dWallRelax = percent; }

    // Multiplies the force-bearing values (the EI) by f.
    void ScaleForceValues(double f) { m_dEIVal *= f; }

    double m_dLevel = 0.0;              // m
    double m_dEIVal = 0.0;              // wall EI below the node, N·m²/m
    int m_nLeftZone = 0;                // material number, 0 none
    int m_nRightZone = 0;
    double m_dLeftSpringLength = 0.0;   // m, spring soil model
    double m_dRightSpringLength = 0.0;
    double m_dWallRelax = 0.0;          // wall relaxation, percent

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        if (io.Version() >= 2)
            io.Double("Level", s.m_dLevel, "m");
        io.Double("EIVal", s.m_dEIVal, "N·m²/m");
        io.Int("LeftZone", s.m_nLeftZone);
        io.Int("RightZone", s.m_nRightZone);
        io.Double("LeftSpringLength", s.m_dLeftSpringLength, "m");
        io.Double("RightSpringLength", s.m_dRightSpringLength, "m");
        io.Double("WallRelax", s.m_dWallRelax);
    }
    PELIX_DATA_RECORD(VekKervNode)
};

} // namespace Pelix::Data
