#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/VekID.h"

namespace Pelix::Data {

// A soil zone of one side of a stage: its top level and its material.
class VekLayer : public Cloneable<VekLayer>
{
public:
    VekLayer() = default;
    VekLayer(double topLevel, int material) : m_dTopLevel(topLevel), m_Material(material) {}

    double GetTopLevel() const { return m_dTopLevel; }
    void SetTopLevel(double level) { m_dTopLevel = level; }
    // Material number from 1; 0 for no material.
    int GetMaterial() const { return m_Material.GetRef(); }
    void SetMaterial(int material) { m_Material.SetRef(material); }

    double m_dTopLevel = 0.0;  // m
    VekID m_Material;          // material reference

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        io.Double("TopLevel", s.m_dTopLevel, "m");
        FileIO::TransferNested(io, "Material", s.m_Material);
    }
    PELIX_DATA_RECORD(VekLayer)
};

} // namespace Pelix::Data
