#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/BaseEntity.h"

namespace Pelix::Data {

// Wall EI at a node with the soil zones on both sides.
class VekNodeRelatedParameter : public Cloneable<VekNodeRelatedParameter>
{
public:
    float GetEIVal() const { return m_fEIVal; }
    void SetEIVal(float ei) { m_fEIVal = ei; }
    int GetNode() const { return m_nNode; }
    void SetNode(int node) { m_nNode = node; }
    int GetLeftZone() const { return m_nLeftZone; }
    void SetLeftZone(int zone) { m_nLeftZone = zone; }
    int GetRightZone() const { return m_nRightZone; }
    void SetRightZone(int zone) { m_nRightZone = zone; }

    // Back to the values of a new object; the id stays.
    void Empty()
    {
        m_fEIVal = 0.0f;
        m_nNode = 0;
        m_nLeftZone = -1;
        m_nRightZone = -1;
    }

    float m_fEIVal = 0.0f;
    int m_nNode = 0;
    int m_nLeftZone = -1;   // material number, -1 unset
    int m_nRightZone = -1;

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Float("EIVal", s.m_fEIVal, "N·m²/m");
        io.Int("Node", s.m_nNode);
        io.Int("LeftZone", s.m_nLeftZone);
        io.Int("RightZone", s.m_nRightZone);
    }
    PELIX_DATA_RECORD(VekNodeRelatedParameter)
};

} // namespace Pelix::Data
