#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/VekNodeParamProfile.h"

namespace Pelix::Data {

// A wall with its EI type, a single EI value, an EI profile and a bottom node.
class VekKervWall : public Cloneable<VekKervWall>
{
public:
    VekKervWall() = default;
    // A copy (and a clone) starts with id 0.
    VekKervWall(const VekKervWall& other);
    VekKervWall& operator=(const VekKervWall& other) = default;

    int GetEIType() const { return m_nEIType; }
    void SetEIType(int type) { m_nEIType = type; }
    float GetEIValue() const { return m_fEIValue; }
    void SetEIValue(float ei) { m_fEIValue = ei; }
    void SetBottomNode(int node) { m_nBottomNode = node; }
    VekNodeParamProfile GetEIProfile() const { return m_EIProfile; }
    void SetEIProfile(VekNodeParamProfile profile) { m_EIProfile = std::move(profile); }

    // Index of the first profile entry whose EI is below 1e-6 in magnitude,
    // else the last index; -1 for an empty profile. m_nBottomNode is not used.
    int GetBottomNode() const;

    // Back to the values of a new object; the id stays.
    void Empty();

    int m_nEIType = 1;
    float m_fEIValue = 0.0f;
    int m_nBottomNode = 0;
    VekNodeParamProfile m_EIProfile;

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Int("EIType", s.m_nEIType);
        if constexpr (Io::Reading)
            s.m_nEIType = s.m_nEIType != 0 ? 1 : 0;
        io.Float("EIValue", s.m_fEIValue, "N·m²/m");
        io.Int("BottomNode", s.m_nBottomNode);
        FileIO::TransferNested(io, "EIProfile", s.m_EIProfile);
    }
    PELIX_DATA_RECORD(VekKervWall)
};

} // namespace Pelix::Data
