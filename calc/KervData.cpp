#include "calc/KervData.h"

#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Pelix::Data;

namespace {

const std::vector<VekKervNode> kNoNodes;

// The stiffness curve of 90 % densified backfill (strain d'/H', RF,G).
const std::pair<double, double> kLumoCurve[] = {
    {1e-6, 70}, {5e-6, 68}, {1e-5, 65}, {5e-5, 51}, {1e-4, 43},
    {5e-4, 23}, {0.001, 15}, {0.003, 7}, {0.005, 5}, {0.01, 4},
};

VekCurve LumoDensificationCurve()
{
    VekCurve curve;
    curve.SetName(QStringLiteral("Lumo 90% Densification"));
    for (auto [x, y] : kLumoCurve)
        curve.m_vPoints.emplace_back(x, y);
    return curve;
}

int SideOf(bool leftSide)
{
    return leftSide ? 0 : 1;
}

// Pore-pressure queries take 1 for left and any other value for right.
int PWPSide(int side)
{
    return side == 1 ? 0 : 1;
}

double TopLayerLevel(const std::vector<VekLayer>& layers)
{
    return layers.empty() ? -std::numeric_limits<double>::infinity() : layers.front().GetTopLevel();
}

} // namespace

KervData::KervData()
{
    m_version.SetDataVersion(17);
    m_version.SetFileVersion(1);
    m_integralBridgeData.m_vStiffnessCurves.clear();
    m_integralBridgeData.m_vStiffnessCurves.push_back(LumoDensificationCurve());
    CreateDefaultPartialFactorSets();
}

KervData::KervData(const KervData& other) = default;

KervData& KervData::operator=(const KervData& other) = default;

KervData::~KervData() = default;

void KervData::AdjustUnits(bool toCurrent)
{
    const double f = toCurrent ? 1000.0 : 0.001;
    for (VekKervMaterial& material : m_materials)
        material.ScaleForceValues(f);
    for (VekKervStrut& strut : m_struts)
        strut.ScaleForceValues(f);
    for (VekKervWallLoad& load : m_wallLoads)
        load.ScaleForceValues(f);
    for (VekSurcharge& surcharge : m_surcharges)
        surcharge.ScaleForceValues(f);
    for (VekKervStage& stage : m_stages)
        stage.ScaleForceValues(f);
    // Both stage-result lists: the second one would otherwise stay in the old basis.
    for (VekKervSetResult& set : m_setResults)
        set.ScaleForceValues(f);
}

void KervData::GenerateNewMaterialsAndUpdateData(int stage, bool /*unused*/)
{
    VekKervStage& s = m_stages[stage];
    const int last = std::min(m_nIBLeftDensifiedNode, s.NumNodes());
    for (int k = s.TopNode(0); k < last; ++k) {
        VekKervNode& node = s.m_vNodes[k];
        if (node.GetLeftZone() <= 0)
            continue;
        m_materials.push_back(m_materials[node.GetLeftZone() - 1]);
        node.SetLeftZone(static_cast<int>(m_materials.size()));
    }
}

bool KervData::StrutsCoincide(int strutA, int strutB) const
{
    const double tolerance = static_cast<double>(1e-6f);
    const VekKervStrut& a = m_struts[strutA];
    const VekKervStrut& b = m_struts[strutB];
    return a.GetNodeStrut() == b.GetNodeStrut() && std::abs(a.m_dAngle - b.m_dAngle) < tolerance &&
           std::abs(a.m_dLeverArm - b.m_dLeverArm) < tolerance;
}

int KervData::GetToeNode(int stage) const
{
    if (stage < 0 || stage >= static_cast<int>(m_stages.size()))
        return -1;
    return m_stages[stage].ToeNode();
}

int KervData::WallNodeCount(int stage) const
{
    if (stage < 0 || m_stages.empty())
        return 0;
    // A stage result past the model's stages (a generated integral-bridge
    // stage) has the wall of the last stage.
    stage = std::min(stage, static_cast<int>(m_stages.size()) - 1);
    return stage == 0 ? 0 : GetToeNode(stage) + 1;
}

int KervData::FindNodeBelow(double level) const
{
    const std::vector<VekKervNode>& nodes = m_stages.empty() ? kNoNodes : m_stages[0].m_vNodes;
    const auto it = std::find_if(nodes.begin(), nodes.end(),
                                 [level](const VekKervNode& n) { return Pelix::AtOrBelowLevel(n.GetLevel(), level); });
    return static_cast<int>(it - nodes.begin());
}

int KervData::FindLowestNodeAboveLevel(double level) const
{
    const std::vector<VekKervNode>& nodes = m_stages.empty() ? kNoNodes : m_stages[0].m_vNodes;
    int found = -1;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (Pelix::AtOrAboveLevel(nodes[i].GetLevel(), level))
            found = static_cast<int>(i);
    }
    return found;
}

double KervData::GetExcavLevel(int stage, bool leftSide) const
{
    const VekKervStage& s = m_stages[stage];
    const int side = SideOf(leftSide);
    if (m_nodeGenParams.IsNodeGenerationAutomatic() != 0) {
        for (const VekLayer& layer : s.Layers(side)) {
            if (layer.GetMaterial() != 0)
                return layer.GetTopLevel();
        }
        return 0.0;
    }
    return s.ExcavLevel(side);
}

double KervData::GetHighestGroundLevel() const
{
    double highest = -1e30;
    for (const VekKervStage& stage : m_stages) {
        highest = std::max({highest, TopLayerLevel(stage.m_vLeftLayers), TopLayerLevel(stage.m_vRightLayers)});
    }
    return highest;
}

bool KervData::IsExcavationorFillinStage(int stage) const
{
    if (stage < 0 || stage >= static_cast<int>(m_stages.size()))
        return false;
    if (stage == 0 || m_nodeGenParams.m_bStabilityCheckOnly != 0) {
        const VekKervStage& first = m_stages[0];
        if (first.m_vLeftLayers.empty() || first.m_vRightLayers.empty())
            return false;
        return !Pelix::SameLevel(TopLayerLevel(first.m_vLeftLayers), TopLayerLevel(first.m_vRightLayers));
    }
    for (bool left : {true, false}) {
        if (!Pelix::SameLevel(GetExcavLevel(stage, left), GetExcavLevel(stage - 1, left)))
            return true;
    }
    return false;
}

bool KervData::WallLoadsInStage(int stage) const
{
    return std::any_of(m_wallLoads.begin(), m_wallLoads.end(),
                       [stage](const VekKervWallLoad& load) { return load.LoadInStage(stage); });
}

bool KervData::StrutActive(int stage, int strut) const
{
    return m_struts[strut].IsActive(stage);
}

int KervData::GetActiveStrutsinCurrentStage(int stage, int& strut) const
{
    int count = 0;
    double lowest = 1e37;
    strut = 0;
    for (size_t i = 0; i < m_struts.size(); ++i) {
        const VekKervStrut& s = m_struts[i];
        const bool installedNow = s.GetStageIn() == stage;
        if (!installedNow && !s.IsActive(stage))
            continue;
        ++count;
        if (s.GetLevelStrut() < lowest) {
            lowest = s.GetLevelStrut();
            strut = static_cast<int>(i);
        }
    }
    return count;
}

bool KervData::SurchargeActive(int stage, int surcharge) const
{
    const VekSurcharge& s = m_surcharges[surcharge];
    if (s.GetStageIn() < 0 || s.GetStageIn() > stage)
        return false;
    if (s.GetStageOut() == -1)
        return true;
    // A strip is still present in its removal stage.
    return s.GetIsUniformLoad() != 0 ? s.GetStageOut() > stage : s.GetStageOut() >= stage;
}

int KervData::NumRecord(EModuleID module, int stage) const
{
    const auto count = [](const auto& list) { return static_cast<int>(list.size()); };
    switch (module) {
    case ModuleMaterials:
        return count(m_materials);
    case ModuleLayersLeft:
        return m_stages.empty() ? 0 : count(m_stages[0].m_vLeftLayers);
    case ModuleLayersRight:
        return m_stages.empty() ? 0 : count(m_stages[0].m_vRightLayers);
    case ModuleNodes:
        return stage >= 0 && stage < count(m_stages) ? m_stages[stage].NumNodes() : 0;
    case ModuleStruts:
        return count(m_struts);
    case ModuleSurcharges:
        return count(m_surcharges);
    case ModuleWallLoads:
        return count(m_wallLoads);
    case ModuleWaterLeft:
        return m_stages.empty() ? 0 : m_stages[0].m_LeftWater.NumPoints();
    case ModuleWaterRight:
        return m_stages.empty() ? 0 : m_stages[0].m_RightWater.NumPoints();
    default:
        return 0;
    }
}

bool KervData::IsIntegralBridgeAnalysisSelected() const
{
    if (!m_stages.empty() && m_stages.back().m_Analysis.GetIntegralBridgeCalcs())
        return true;
    return !m_setResults.empty() && m_setResults.front().GetIBResultCount() > 0;
}

bool KervData::IsIntegralBridgeAnalysisStage(int stage, int resultSet) const
{
    const int count = static_cast<int>(m_stages.size());
    if (count > 0 && m_stages.back().m_Analysis.GetIntegralBridgeCalcs())
        return stage == count - 1;
    if (!m_setResults.empty() && m_setResults.front().GetIBResultCount() > 0 &&
        m_setResults[resultSet].GetIBResultCount() > 0)
        return stage >= count - 2;
    return false;
}

double KervData::GetDataPWP(double level, int stage, int side) const
{
    return GetDataPWP(level, m_stages[stage], side);
}

double KervData::GetDataPWP(double level, const VekKervStage& stage, int side) const
{
    return stage.Water(PWPSide(side)).Pressure(level);
}

double KervData::AnalysedPorePressure(int stage, int node, int side, double stored) const
{
    if (stage < 0 || stage >= static_cast<int>(m_stages.size()))
        return stored;
    const VekKervStage& s = m_stages[static_cast<size_t>(stage)];
    if (node != s.TopWaterNode(side))
        return stored;
    for (int k = 0; stage > 0 && k <= node; ++k) {
        const int material = s.m_vNodes[static_cast<size_t>(k)].GetZone(side);
        if (material >= 1 && material <= static_cast<int>(m_materials.size()) &&
            m_materials[static_cast<size_t>(material - 1)].IsFrozenPorePressure())
            return stored;
    }
    return s.TopWaterNodePressure(side);
}

double KervData::GetCalcPWP(double level, int resultSet, int stage, int side) const
{
    return GetCalcPWP(level, m_stages[stage], m_setResults[resultSet].m_vResults[stage], side);
}

double KervData::GetCalcPWP(double level, const VekKervStage& stage, const VekKervResult& result,
                            int side) const
{
    const std::vector<VekKervNodeResult>& values = result.m_vNodeResults;
    const size_t n = std::min(values.size(), stage.m_vNodes.size());
    const auto value = [&](size_t k) {
        return PWPSide(side) == 0 ? values[k].m_dPorePressureLeft : values[k].m_dPorePressureRight;
    };
    size_t i = 0;
    while (i < n && !(stage.m_vNodes[i].GetLevel() < level))
        ++i;
    // No node below the level, or none above it (the level lies above the
    // top node): no bracket to interpolate in.
    if (i == n || i == 0)
        return 0.0;
    const size_t j = i - 1;
    const double zj = stage.m_vNodes[j].GetLevel();
    const double zi = stage.m_vNodes[i].GetLevel();
    return value(j) + (value(i) - value(j)) * (zj - level) / (zj - zi);
}
