#include "platform/data/VekKervStage.h"
#include "platform/util/Level.h"

namespace Pelix::Data {

namespace {

constexpr int kSpringsSoilModel = 2;

} // namespace

int VekKervStage::ToeNode() const
{
    for (int i = 0; i < NumNodes(); ++i) {
        if (m_vNodes[i].GetEIVal() < 1e-4)
            return i;
    }
    return NumNodes() - 1;
}

double VekKervStage::HalfElementBelow(int node, bool firstStage) const
{
    if (node < 0 || node + 1 >= NumNodes())
        return 0.0;
    const bool springsToe = !firstStage && m_Analysis.m_nAnalysisMethod == kSpringsSoilModel && node == ToeNode();
    return springsToe ? 0.0 : 0.5 * (m_vNodes[node].m_dLevel - m_vNodes[node + 1].m_dLevel);
}

double VekKervStage::TributaryLength(int node, bool firstStage) const
{
    if (node < 0 || node >= NumNodes())
        return 0.0;
    const double above = node > 0 ? 0.5 * (m_vNodes[node - 1].m_dLevel - m_vNodes[node].m_dLevel) : 0.0;
    return above + HalfElementBelow(node, firstStage);
}

int VekKervStage::TopNode(int side) const
{
    for (int i = 0; i < NumNodes(); ++i) {
        if (m_vNodes[i].GetZone(side) != 0)
            return i;
    }
    return NumNodes();
}

double VekKervStage::TopLevel(int side) const
{
    if (m_vNodes.empty())
        return 0.0;
    const int top = TopNode(side);
    return top < NumNodes() ? m_vNodes[top].GetLevel() : m_vNodes.back().GetLevel();
}

double VekKervStage::ExcavLevel(int side) const
{
    if (m_vNodes.empty())
        return 0.0;
    for (int i = 0; i + 1 < NumNodes(); ++i) {
        if (m_vNodes[i].GetZone(side) == 0 && m_vNodes[i + 1].GetZone(side) != 0)
            return 0.5 * (m_vNodes[i].GetLevel() + m_vNodes[i + 1].GetLevel());
    }
    return m_vNodes.front().GetLevel();
}

int VekKervStage::TopWaterNode(int side) const
{
    const double waterLevel = TopWaterLevel(side);
    for (int i = 0; i < NumNodes(); ++i) {
        if (AtOrBelowLevel(m_vNodes[i].GetLevel(), waterLevel))
            return i;
    }
    return NumNodes();
}

double VekKervStage::TopWaterNodePressure(int side) const
{
    const int k = TopWaterNode(side);
    if (k >= NumNodes())
        return 0.0;
    const auto elementBelow = [this](int i) {
        return i + 1 < NumNodes() ? m_vNodes[i].GetLevel() - m_vNodes[i + 1].GetLevel() : 0.0;
    };
    const double tributary = k == 0 ? 0.5 * elementBelow(0) : 0.5 * (elementBelow(k - 1) + elementBelow(k));
    return WaterForce(side, m_vNodes[k].GetLevel() - 0.5 * elementBelow(k), false, 0) / tributary;
}

double VekKervStage::WaterForce(int side, double level, bool fromTopLevel, double topLevel) const
{
    const VekGroundWater& water = Water(side);
    return water.Force(fromTopLevel ? topLevel : water.TopLevel(), level);
}

bool VekKervStage::IsChanged(int kind) const
{
    return kind >= 0 && kind < 32 && (m_nChangeMarks >> kind & 1u) != 0;
}

void VekKervStage::SetChange(bool changed, int kind)
{
    if (kind < 0 || kind >= 32)
        return;
    if (changed)
        m_nChangeMarks |= 1u << kind;
    else
        m_nChangeMarks &= ~(1u << kind);
}

void VekKervStage::ScaleForceValues(double f)
{
    m_LeftWater.ScaleForceValues(f);
    m_RightWater.ScaleForceValues(f);
    for (VekKervNode& node : m_vNodes)
        node.ScaleForceValues(f);
    for (VekLevelRelatedParameter& entry : m_vWallEIProfile)
        entry.m_dValue *= f;
    for (VekKervMefp& mefp : m_vMefp)
        mefp.ScaleForceValues(f);
    for (VekKervSeisMat& seisMat : m_vSeisMat)
        seisMat.ScaleForceValues(f);
    m_Analysis.ScaleForceValues(f);
    m_Converge.ScaleForceValues(f);
}

} // namespace Pelix::Data
