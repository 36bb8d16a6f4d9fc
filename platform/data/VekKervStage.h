#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/VekGroundWater.h"
#include "platform/data/VekKervAnalysis.h"
#include "platform/data/VekKervConverge.h"
#include "platform/data/VekKervMefp.h"
#include "platform/data/VekKervNode.h"
#include "platform/data/VekKervSeisMat.h"
#include "platform/data/VekKervSeismic.h"
#include "platform/data/VekKervStabilityCheckParams.h"
#include "platform/data/VekLayer.h"
#include "platform/data/VekLevelRelatedParameter.h"
#include "platform/util/NamedEntity.h"

#include <vector>

namespace Pelix::Data {

// One construction stage: its nodes (top first), the soil zones, water and
// wall stiffness of both sides, and its analysis, convergence, seismic and
// stability settings. Sides are 0 left and 1 right.
class VekKervStage : public Cloneable<VekKervStage, NamedEntity>
{
public:
    static constexpr int c_iVers = 3;

    int NumNodes() const { return static_cast<int>(m_vNodes.size()); }
    // Index of the last node; -1 without nodes.
    int GetBottomNode() const { return NumNodes() - 1; }
    // The wall's toe: the first node without bending stiffness, else the
    // last node; -1 without nodes.
    int ToeNode() const;
    // The length of wall a node's soil forces (its limit and water forces)
    // act over, as the analysis takes it: half the element above plus the
    // half below (HalfElementBelow). firstStage: the stage is stage 0.
    double TributaryLength(int node, bool firstStage) const;
    // Half the element below a node that its soil forces act over: none at
    // the toe on springs after stage 0, where the wall ends and the nodes
    // below hold soil only; none at the last node.
    double HalfElementBelow(int node, bool firstStage) const;

    VekGroundWater& Water(int side) { return side == 0 ? m_LeftWater : m_RightWater; }
    const VekGroundWater& Water(int side) const { return side == 0 ? m_LeftWater : m_RightWater; }
    std::vector<VekLayer>& Layers(int side) { return side == 0 ? m_vLeftLayers : m_vRightLayers; }
    const std::vector<VekLayer>& Layers(int side) const { return side == 0 ? m_vLeftLayers : m_vRightLayers; }

    // First node from the top with soil on the side; the node count when the
    // side has no soil.
    int TopNode(int side) const;
    // Level of TopNode; the bottom node's level when the side has no soil,
    // 0 without nodes.
    double TopLevel(int side) const;
    // Formation level of the side from the soil zones of the nodes: midway
    // between the first node without soil followed by a node with soil; the
    // top node's level when there is no such pair (0 without nodes).
    double ExcavLevel(int side) const;
    // Level of the top water point of the side (VekGroundWater::NoWaterLevel
    // without water).
    double TopWaterLevel(int side) const { return Water(side).TopLevel(); }
    // First node at or below the side's top water level; the node count when
    // no node is.
    int TopWaterNode(int side) const;
    // Pore pressure that stands for the side's top water node in the soil
    // state: the water force from the top of the water down to half the
    // element below the node, spread over the node's tributary length
    // (half the element above plus half the element below); 0 when no node is
    // below the water.
    double TopWaterNodePressure(int side) const;
    // Pore pressure of the side's water profile at a level.
    double WaterPressure(int side, double level) const { return Water(side).Pressure(level); }
    // Resultant per run of the side's pore pressure from the top of the water
    // (or from topLevel when fromTopLevel) down to the level.
    double WaterForce(int side, double level, bool fromTopLevel, double topLevel) const;

    // Change marks by StageDataKind (0 to 31; other kinds are never marked).
    bool IsChanged(int kind) const;
    void SetChange(bool changed, int kind);

    bool IsSeismic() const { return m_Seismic.GetDoSeismic(); }

    // Integral bridge: affected depth H' and wall movement d' of each side.
    double GetHBack() const { return m_dHBack; }
    void SetHBack(double h) { m_dHBack = h; }
    double GetDBack() const { return m_dDBack; }
    void SetDBack(double d) { m_dDBack = d; }
    double GetHFront() const { return m_dHFront; }
    void SetHFront(double h) { m_dHFront = h; }
    double GetDFront() const { return m_dDFront; }
    void SetDFront(double d) { m_dDFront = d; }

    // Multiplies the force-bearing values by f (water pressures and unit
    // weights, node EI, moduli, MEFP pressures, seismic material records; the
    // pressure tolerance) and the displacement tolerance by 1/f.
    void ScaleForceValues(double f);

    std::vector<VekKervNode> m_vNodes;
    std::vector<VekLayer> m_vLeftLayers;            // top first
    std::vector<VekLayer> m_vRightLayers;
    VekGroundWater m_LeftWater;
    VekGroundWater m_RightWater;
    std::vector<VekLevelRelatedParameter> m_vWallEIProfile;  // EI value (N·m²/m) at a level, top first
    std::vector<VekKervMefp> m_vMefp;               // one per material
    VekKervAnalysis m_Analysis;
    VekKervConverge m_Converge;
    VekKervSeismic m_Seismic;
    std::vector<VekKervSeisMat> m_vSeisMat;         // the stage's seismic record of each material
    VekKervStabilityCheckParams m_StabilityParams;
    double m_dHBack = 0.0;                          // m
    double m_dDBack = 0.0;
    double m_dHFront = 0.0;
    double m_dDFront = 0.0;
    unsigned int m_nChangeMarks = 0;                // bit k: kind k changed in this stage

    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        FileIO::TransferName(io, s);
        FileIO::TransferList(io, "Nodes", s.m_vNodes);
        FileIO::TransferList(io, "LeftLayers", s.m_vLeftLayers);
        FileIO::TransferList(io, "RightLayers", s.m_vRightLayers);
        FileIO::TransferNested(io, "LeftWater", s.m_LeftWater);
        FileIO::TransferNested(io, "RightWater", s.m_RightWater);
        FileIO::TransferList(io, "WallEIProfile", s.m_vWallEIProfile);
        FileIO::TransferList(io, "Mefp", s.m_vMefp);
        FileIO::TransferNested(io, "Analysis", s.m_Analysis);
        FileIO::TransferNested(io, "Converge", s.m_Converge);
        FileIO::TransferNested(io, "Seismic", s.m_Seismic);
        FileIO::TransferList(io, "SeisMat", s.m_vSeisMat);
        FileIO::TransferNested(io, "StabilityParams", s.m_StabilityParams);
        if (io.Version() >= 3) {
            io.Double("HBack", s.m_dHBack, "m");
            io.Double("DBack", s.m_dDBack, "m");
            io.Double("HFront", s.m_dHFront, "m");
            io.Double("DFront", s.m_dDFront, "m");
        }
        io.Unsigned("ChangeMarks", s.m_nChangeMarks);
    }
    PELIX_DATA_RECORD(VekKervStage)
};

} // namespace Pelix::Data
