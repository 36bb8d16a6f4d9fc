// Keeping the nodes of every stage, the soil zones and layers, the wall EI
// profile, the struts' nodes and the nodes of the seismic struts in agreement.
#include "app/KervDoc.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>

using Pelix::Data::VekGroundWater;
using Pelix::Data::VekKervNode;
using Pelix::Data::VekKervStage;
using Pelix::Data::VekKervStrut;
using Pelix::Data::VekKervWallLoad;
using Pelix::Data::VekLayer;
using Pelix::Data::VekLevelRelatedParameter;

namespace {

// EI values closer than this belong to one entry of the wall EI profile.
constexpr double kEIProfileTolerance = 0.001;
// A seismic strut needs a node this close to its level.
constexpr double kSeismicNodeTolerance = 0.01;

// The entry of a list (top first) that holds a level: an entry holds from its
// level down to the next entry's, so a level within kLevelTolerance of an
// entry's is that entry's; -1 above the first entry (or for an empty list).
template <class Entry, class LevelOf>
int EntryHolding(const std::vector<Entry>& entries, double level, LevelOf levelOf)
{
    int holding = -1;
    for (std::size_t k = 0; k < entries.size() && Pelix::AtOrAboveLevel(levelOf(entries[k]), level); ++k)
        holding = static_cast<int>(k);
    return holding;
}

// EI at a level from a wall EI profile (top first); 0 above the profile.
double ProfileEI(const std::vector<VekLevelRelatedParameter>& profile, double level)
{
    const int k = EntryHolding(profile, level, [](const VekLevelRelatedParameter& p) { return p.GetLevel(); });
    return k < 0 ? 0.0 : profile[static_cast<std::size_t>(k)].GetValue();
}

// Material of the layer (top first) that holds a level; 0 above the layers.
int ZoneAt(const std::vector<VekLayer>& layers, double level)
{
    const int k = EntryHolding(layers, level, [](const VekLayer& layer) { return layer.GetTopLevel(); });
    return k < 0 ? 0 : layers[static_cast<std::size_t>(k)].GetMaterial();
}

// Layers of one side from the nodes' zones: a new layer wherever the zone
// changes, its top midway between the two nodes.
void RebuildLayers(VekKervStage& stage, int side)
{
    std::vector<VekLayer>& layers = stage.Layers(side);
    layers.clear();
    const std::vector<VekKervNode>& nodes = stage.m_vNodes;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const int zone = nodes[k].GetZone(side);
        if (!layers.empty() && zone == layers.back().GetMaterial())
            continue;
        const double top = layers.empty() ? nodes[k].GetLevel() : (nodes[k - 1].GetLevel() + nodes[k].GetLevel()) / 2.0;
        layers.emplace_back(top, zone);
    }
}

// The wall EI profile from the nodes: an entry at each node whose EI differs
// from the last entry's.
void RebuildEIProfile(VekKervStage& stage)
{
    std::vector<VekLevelRelatedParameter>& profile = stage.m_vWallEIProfile;
    profile.clear();
    for (const VekKervNode& node : stage.m_vNodes)
        if (profile.empty() || std::abs(node.GetEIVal() - profile.back().GetValue()) >= kEIProfileTolerance)
            profile.emplace_back(node.GetEIVal(), node.GetLevel());
}

// The node nearest to a level (the first of two equally near); nodes not empty.
const VekKervNode& NearestNode(const std::vector<VekKervNode>& nodes, double level)
{
    return *std::min_element(nodes.begin(), nodes.end(), [&](const VekKervNode& a, const VekKervNode& b) {
        return std::abs(a.GetLevel() - level) < std::abs(b.GetLevel() - level);
    });
}

// Per-node values a user types (the spring lengths) carried from a stage's
// earlier nodes to a node made at level: those of the earlier node nearest to it.
void CarryTypedValues(const std::vector<VekKervNode>& before, VekKervNode& node)
{
    if (before.empty())
        return;
    const VekKervNode& nearest = NearestNode(before, node.GetLevel());
    node.SetLeftSpringLength(nearest.GetLeftSpringLength());
    node.SetRightSpringLength(nearest.GetRightSpringLength());
}

// The wall EI nodes (top first) give a level: a node's EI holds below it, so
// that of the lowest node at or above the level (the top node's above them all).
double NodeEIAt(const std::vector<VekKervNode>& nodes, double level)
{
    const int k = EntryHolding(nodes, level, [](const VekKervNode& node) { return node.GetLevel(); });
    return nodes[static_cast<std::size_t>(std::max(k, 0))].GetEIVal();
}

bool HasNodeNear(const VekKervStage& stage, double level, double tolerance)
{
    return std::any_of(stage.m_vNodes.begin(), stage.m_vNodes.end(), [&](const VekKervNode& node) {
        return std::abs(node.GetLevel() - level) <= tolerance;
    });
}

bool HasNodeStrictlyNear(const VekKervStage& stage, double level)
{
    return std::any_of(stage.m_vNodes.begin(), stage.m_vNodes.end(), [&](const VekKervNode& node) {
        return level - kSeismicNodeTolerance < node.GetLevel() && node.GetLevel() < level + kSeismicNodeTolerance;
    });
}

// Top of the soil of a side: the first layer's top with generated nodes,
// else (and for a side without layers) the top node with soil.
double SoilTop(const VekKervStage& stage, int side, bool generatedNodes)
{
    const std::vector<VekLayer>& layers = stage.Layers(side);
    return generatedNodes && !layers.empty() ? layers.front().GetTopLevel() : stage.TopLevel(side);
}

double TopWaterPointLevel(const VekGroundWater& water) { return water.m_vPoints.front().m_dLevel; }

} // namespace

void CKervDoc::SyncStrutNodes(bool fromLevels)
{
    static const std::vector<VekKervNode> none;
    const std::vector<VekKervNode>& nodes = m_model.m_stages.empty() ? none : m_model.m_stages[0].m_vNodes;
    const int count = static_cast<int>(nodes.size());
    for (VekKervStrut& strut : m_model.m_struts) {
        if (fromLevels) {
            strut.SetNodeStrut(-1);
            for (int m = 0; m < count; ++m) {
                if (Pelix::SameLevel(nodes[m].GetLevel(), strut.GetLevelStrut())) {
                    strut.SetNodeStrut(m + 1);
                    break;
                }
            }
        } else if (strut.GetNodeStrut() >= 1 && strut.GetNodeStrut() <= count) {
            strut.SetLevelStrut(nodes[strut.GetNodeStrut() - 1].GetLevel());
        } else {
            strut.SetNodeStrut(0);
        }
    }
}

void CKervDoc::ApplyGeneratedNodes(int toeStep)
{
    const double toe = m_model.m_nodeGenParams.ToeLevel(toeStep);
    for (VekKervStage& stage : m_model.m_stages) {
        const std::vector<VekKervNode> before = std::move(stage.m_vNodes);
        stage.m_vNodes.clear();
        for (const float generated : m_model.m_nodeLevels) {
            const double level = generated;
            // No wall below the toe.
            const double ei = Pelix::AtOrBelowLevel(level, toe)
                                  ? 0.0
                                  : static_cast<float>(ProfileEI(stage.m_vWallEIProfile, level));
            stage.m_vNodes.emplace_back(level, ei, ZoneAt(stage.m_vLeftLayers, level),
                                        ZoneAt(stage.m_vRightLayers, level));
            CarryTypedValues(before, stage.m_vNodes.back());
        }
    }
    SyncStrutNodes(true);
    ApplyWallRelaxation();
}

void CKervDoc::MoveNode(int node, double level, int ownStage)
{
    for (int s = 0; s < static_cast<int>(m_model.m_stages.size()); ++s) {
        std::vector<VekKervNode>& nodes = m_model.m_stages[s].m_vNodes;
        if (node < 0 || node >= static_cast<int>(nodes.size()))
            continue;
        const std::vector<VekKervNode> before = nodes;
        VekKervNode& moved = nodes[node];
        moved.SetLevel(level);
        if (s == ownStage)
            continue;
        moved.SetEIVal(NodeEIAt(before, level));
        // Zones end midway between nodes: the nearest node's zones hold at the level.
        const VekKervNode& nearest = NearestNode(before, level);
        moved.SetLeftZone(nearest.GetLeftZone());
        moved.SetRightZone(nearest.GetRightZone());
        CarryTypedValues(before, moved);
    }
}

void CKervDoc::RenumberNodeReferences(const std::vector<int>& newNumber)
{
    const auto renumbered = [&](int node) {
        return node >= 1 && node <= static_cast<int>(newNumber.size()) ? newNumber[static_cast<size_t>(node - 1)] : node;
    };
    for (VekKervStrut& strut : m_model.m_struts)
        strut.SetNodeStrut(renumbered(strut.GetNodeStrut()));
    for (VekKervWallLoad& load : m_model.m_wallLoads)
        load.m_nNode = renumbered(load.m_nNode);
}

bool CKervDoc::OrderNodesByLevel()
{
    if (m_nCurrentStage < 0 || m_nCurrentStage >= static_cast<int>(m_model.m_stages.size()))
        return false;
    const std::vector<VekKervNode>& levels = m_model.m_stages[static_cast<size_t>(m_nCurrentStage)].m_vNodes;
    const auto above = [&](size_t a, size_t b) { return levels[a].GetLevel() > levels[b].GetLevel(); };
    std::vector<size_t> order(levels.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), above);
    if (std::is_sorted(order.begin(), order.end()))
        return false;
    for (VekKervStage& stage : m_model.m_stages) {
        if (stage.m_vNodes.size() != order.size())
            continue;
        std::vector<VekKervNode> ordered;
        ordered.reserve(order.size());
        for (size_t old : order)
            ordered.push_back(stage.m_vNodes[old]);
        stage.m_vNodes = std::move(ordered);
    }
    std::vector<int> newNumber(order.size());
    for (size_t k = 0; k < order.size(); ++k)
        newNumber[order[k]] = static_cast<int>(k) + 1;
    RenumberNodeReferences(newNumber);
    return true;
}

void CKervDoc::RebuildSoilZones()
{
    if (m_model.m_stages.empty() || m_model.m_stages[0].m_vNodes.empty())
        return;
    for (VekKervStage& stage : m_model.m_stages) {
        RebuildLayers(stage, 0);
        RebuildLayers(stage, 1);
    }
    for (VekKervStage& stage : m_model.m_stages)
        RebuildEIProfile(stage);
    const std::vector<VekKervNode>& nodes = m_model.m_stages[0].m_vNodes;
    m_model.m_nodeGenParams.m_dRigidBoundaryLevel = nodes.back().GetLevel();
    const int count = static_cast<int>(nodes.size());
    for (VekKervStrut& strut : m_model.m_struts)
        if (strut.GetNodeStrut() >= 1 && strut.GetNodeStrut() <= count)
            strut.SetLevelStrut(nodes[strut.GetNodeStrut() - 1].GetLevel());
}

int CKervDoc::MergeRepeatedSoilZones(int stage, bool left)
{
    std::vector<VekLayer>& layers = m_model.m_stages[stage].Layers(left ? 0 : 1);
    const auto repeated =
        std::unique(layers.begin(), layers.end(),
                    [](const VekLayer& above, const VekLayer& below) { return above.GetMaterial() == below.GetMaterial(); });
    layers.erase(repeated, layers.end());
    return static_cast<int>(layers.size()) - 1;
}

bool CKervDoc::CheckSeismicFinalStage() const
{
    const int last = static_cast<int>(m_model.m_stages.size()) - 1;
    if (!m_model.IsStageSeismic(last))
        return true;
    const VekKervStage& stage = m_model.m_stages[last];
    const bool anyPervious =
        std::any_of(m_model.m_materials.begin(), m_model.m_materials.end(),
                    [](const Pelix::Data::VekKervMaterial& m) { return m.m_Seismic.m_cPervious != 0; });
    // Only a point load of the soil needs a node for the water strut.
    if (!anyPervious || stage.m_Seismic.m_nSoilLoadMethod != 1)
        return true;
    const bool generatedNodes = m_model.m_nodeGenParams.IsNodeGenerationAutomatic() == 1;
    const double a = SoilTop(stage, 1, generatedNodes);
    const double b = SoilTop(stage, 0, generatedNodes);
    const VekGroundWater& water = stage.Water(a >= b ? 1 : 0);
    const double g = std::min(a, b);
    if (water.NumPoints() == 0 || g >= TopWaterPointLevel(water))
        return true;
    const double third = static_cast<float>(1.0 / 3.0);
    return HasNodeNear(stage, g + (TopWaterPointLevel(water) - g) * third, kSeismicNodeTolerance);
}

bool CKervDoc::CheckSeismicStrutNodes() const
{
    if (m_nCurrentStage < 0 || m_nCurrentStage >= static_cast<int>(m_model.m_stages.size()))
        return false;
    const VekKervStage& stage = m_model.m_stages[m_nCurrentStage];
    if (stage.m_vNodes.empty())
        return false;
    const bool generatedNodes = m_model.m_nodeGenParams.IsNodeGenerationAutomatic() == 1;
    const double left = SoilTop(stage, 0, generatedNodes);
    const double right = SoilTop(stage, 1, generatedNodes);
    const double lo = std::min(left, right);
    const double hi = std::max(left, right);
    // The soil strut acts at f x H above the lower soil top.
    const bool soilNode = HasNodeStrictlyNear(stage, (hi - lo) * stage.m_Seismic.m_dSoilFraction + lo);
    const VekGroundWater& water = stage.Water(stage.TopNode(1) < stage.TopNode(0) ? 1 : 0);
    if (water.NumPoints() == 0 || TopWaterPointLevel(water) <= lo)
        return soilNode;
    // The water strut acts at f' x H' above the lower soil top.
    const double w = TopWaterPointLevel(water);
    return soilNode && HasNodeStrictlyNear(stage, (w - lo) * stage.m_Seismic.m_dWaterFraction + lo);
}
