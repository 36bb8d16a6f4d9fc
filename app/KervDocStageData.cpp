// CKervDoc: comparing stage data with the stage before and copying it forward.
#include "app/KervDoc.h"
#include "calc/StageDataComparison.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Pelix::Data;

namespace {

bool IsSearchedKind(int kind)
{
    switch (kind) {
    case StageDataKind::WallData:
    case StageDataKind::SoilZones:
    case StageDataKind::WaterData:
    case StageDataKind::AnalysisMethod:
    case StageDataKind::ConvergenceControl:
    case StageDataKind::SpringLengths:
        return true;
    default:
        return false;
    }
}

// Copies a value of each node of source into the same node of target, over
// the nodes both have.
template <class Copy> void CopyNodeValues(const VekKervStage& source, VekKervStage& target, Copy copy)
{
    const int count = std::min(source.NumNodes(), target.NumNodes());
    for (int m = 0; m < count; ++m)
        copy(source.m_vNodes[m], target.m_vNodes[m]);
}

void CopyNodeLevels(const VekKervStage& source, VekKervStage& target)
{
    CopyNodeValues(source, target, [](const VekKervNode& s, VekKervNode& t) { t.SetLevel(s.GetLevel()); });
}

// Gives every stage the node levels of stage from, each stage copying from
// its neighbour nearer to it.
void AlignNodeLevels(std::vector<VekKervStage>& stages, int from)
{
    for (int k = from - 1; k >= 0; --k)
        CopyNodeLevels(stages[k + 1], stages[k]);
    for (int k = from + 1; k < static_cast<int>(stages.size()); ++k)
        CopyNodeLevels(stages[k - 1], stages[k]);
}

// Wall data travels with the EI profile and soil zones with the layers;
// neither carries the other, so a later stage's excavation survives a copy of
// the wall and a later stage's wall a copy of the soil.
void CopyWallOrZones(int kind, const VekKervStage& source, VekKervStage& target)
{
    if (kind == StageDataKind::WallData) {
        target.m_vWallEIProfile = source.m_vWallEIProfile;
        CopyNodeValues(source, target, [](const VekKervNode& s, VekKervNode& t) { t.SetEIVal(s.GetEIVal()); });
    } else {
        target.m_vLeftLayers = source.m_vLeftLayers;
        target.m_vRightLayers = source.m_vRightLayers;
        CopyNodeValues(source, target, [](const VekKervNode& s, VekKervNode& t) {
            t.SetLeftZone(s.GetLeftZone());
            t.SetRightZone(s.GetRightZone());
        });
    }
}

// The target keeps its own MEFP switch (as 0 or 1) and its integral-bridge
// switches, which belong to the stage rather than to its analysis settings;
// its wall relaxation is cleared.
void CopyAnalysisSettings(const VekKervStage& source, VekKervStage& target)
{
    const VekKervAnalysis own = target.m_Analysis;
    target.m_Analysis = source.m_Analysis;
    target.m_Analysis.m_nMefp = own.m_nMefp == 1 ? 1 : 0;
    target.m_Analysis.m_cIntegralBridgeCalcs = own.m_cIntegralBridgeCalcs;
    target.m_Analysis.m_cPeakWinter = own.m_cPeakWinter;
    target.m_Analysis.m_dWallRelaxation = 0.0;
}

void CopySpringLengths(const VekKervStage& source, VekKervStage& target)
{
    CopyNodeValues(source, target, [](const VekKervNode& s, VekKervNode& t) {
        t.SetLeftSpringLength(s.GetLeftSpringLength());
        t.SetRightSpringLength(s.GetRightSpringLength());
    });
}

void CopyStageData(int kind, const VekKervStage& source, VekKervStage& target)
{
    switch (kind) {
    case StageDataKind::WallData:
    case StageDataKind::SoilZones:
        CopyWallOrZones(kind, source, target);
        break;
    case StageDataKind::WaterData:
        target.m_LeftWater = source.m_LeftWater;
        target.m_RightWater = source.m_RightWater;
        break;
    case StageDataKind::AnalysisMethod:
        CopyAnalysisSettings(source, target);
        break;
    case StageDataKind::ConvergenceControl:
        target.m_Converge = source.m_Converge;
        break;
    case StageDataKind::SpringLengths:
        CopySpringLengths(source, target);
        break;
    default:
        break;
    }
}

// Node EI below the top node becomes the stage's relaxation factor times
// that of the stage before; the factor is formed in single precision.
void RelaxWall(const VekKervStage& previous, VekKervStage& stage)
{
    const float factor = 1.0f - static_cast<float>(stage.m_Analysis.m_dWallRelaxation) * 0.01f;
    const int count = std::min(previous.NumNodes(), stage.NumNodes());
    for (int m = 1; m < count; ++m)
        stage.m_vNodes[m].SetEIVal(static_cast<double>(factor) * previous.m_vNodes[m].GetEIVal());
}

} // namespace

void CKervDoc::MarkStageChanges(int stage)
{
    // The kinds in their fixed order.
    static constexpr int kinds[] = {StageDataKind::AnalysisMethod, StageDataKind::ConvergenceControl,
                                    StageDataKind::WallData,       StageDataKind::WaterData,
                                    StageDataKind::SoilZones,      StageDataKind::SpringLengths};
    VekKervStage& marked = m_model.m_stages[static_cast<std::size_t>(stage)];
    for (int kind : kinds)
        if (kind != StageDataKind::WallData || stage > 0)
            marked.SetChange(StageDataChanged(stage, kind), kind);
}

bool CKervDoc::StageDataChanged(int stage, int kind) const
{
    if (stage < 0 || stage >= static_cast<int>(m_model.m_stages.size()))
        return false;
    if (stage == 0)
        return FirstStageHasData(m_model, kind);
    return StageDiffersFromPrevious(m_model, stage, kind, false);
}

int CKervDoc::NextStageWithChange(int kind) const { return NextStageWithChangeAfter(kind, m_nCurrentStage); }

int CKervDoc::NextStageWithChangeAfter(int kind, int stage) const
{
    const int count = static_cast<int>(m_model.m_stages.size());
    if (!IsSearchedKind(kind))
        return count;
    for (int j = std::max(stage + 1, 1); j < count; ++j) {
        if (StageDiffersFromPrevious(m_model, j, kind, true))
            return j;
    }
    return count;
}

void CKervDoc::PropagateStageData(int kind, int from, int limit)
{
    std::vector<VekKervStage>& stages = m_model.m_stages;
    if (from < 0 || from >= static_cast<int>(stages.size()))
        return;
    if (kind == StageDataKind::NodeLevels || kind == StageDataKind::WallData || kind == StageDataKind::SoilZones)
        AlignNodeLevels(stages, from);
    const int end = std::min(limit, static_cast<int>(stages.size()));
    for (int target = from + 1; target < end; ++target)
        CopyStageData(kind, stages[from], stages[target]);
    if (kind == StageDataKind::AnalysisMethod)
        ApplyWallRelaxation();
}

void CKervDoc::ApplyWallRelaxation()
{
    std::vector<VekKervStage>& stages = m_model.m_stages;
    const int count = static_cast<int>(stages.size());
    for (int i = 2; i < count; ++i) {
        if (!(stages[i].m_Analysis.m_dWallRelaxation > 0.0))
            continue;
        for (int k = i; k < count && !stages[k].IsChanged(StageDataKind::WallData); ++k)
            RelaxWall(stages[k - 1], stages[k]);
    }
}

bool CKervDoc::GroundWaterChanged(int stage, bool left) const
{
    if (stage < 0 || stage >= static_cast<int>(m_model.m_stages.size()))
        return false;
    const int side = left ? 0 : 1;
    const VekGroundWater& water = m_model.m_stages[stage].Water(side);
    if (stage == 0)
        return water.NumPoints() > 0;
    return WaterDiffers(water, m_model.m_stages[stage - 1].Water(side));
}
