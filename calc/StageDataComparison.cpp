// Comparing a stage's data with the stage before, within the tolerances
// that the editors and the stability check share.
#include "calc/StageDataComparison.h"

#include "calc/StageDataKind.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Pelix::Data;

namespace {

constexpr double c_dEITolerance = 0.01;    // EI value of an EI-profile pair
constexpr double c_dWaterTolerance = 1e-6; // water: unit weight, point levels and pressures (an edit of any)

// Apart by more than the tolerance; a NaN is apart from every number. A value
// not yet set (NaN) in both stages is the same unset value, so that a record
// appended in one stage and copied on is still followed by the stages that
// share it when its values are typed.
bool Differs(double a, double b, double tolerance)
{
    return !(std::abs(a - b) <= tolerance) && !(std::isnan(a) && std::isnan(b));
}

// Two levels differ unless they are one level (or both not yet set).
bool LevelsDiffer(double a, double b)
{
    return Differs(a, b, Pelix::kLevelTolerance);
}

bool AutomaticNodes(const KervData& model) { return model.m_nodeGenParams.IsNodeGenerationAutomatic() != 0; }

// A node value (compared exactly) differs between two stages; nodes that
// only one of them has count as a change.
template <class Value> bool NodesDiffer(const VekKervStage& a, const VekKervStage& b, Value value)
{
    if (a.NumNodes() != b.NumNodes())
        return true;
    for (int m = 0; m < a.NumNodes(); ++m) {
        if (!(value(a.m_vNodes[m]) == value(b.m_vNodes[m])))
            return true;
    }
    return false;
}

bool NodeEIDiffers(const VekKervStage& a, const VekKervStage& b)
{
    return NodesDiffer(a, b, [](const VekKervNode& n) { return n.GetEIVal(); });
}

bool NodeZonesDiffer(const VekKervStage& a, const VekKervStage& b)
{
    return NodesDiffer(a, b, [](const VekKervNode& n) { return std::pair(n.GetLeftZone(), n.GetRightZone()); });
}

bool SpringLengthsDiffer(const VekKervStage& a, const VekKervStage& b)
{
    return NodesDiffer(a, b, [](const VekKervNode& n) {
        return std::pair(n.GetLeftSpringLength(), n.GetRightSpringLength());
    });
}

bool LayersDiffer(const std::vector<VekLayer>& a, const std::vector<VekLayer>& b)
{
    if (a.size() != b.size())
        return true;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LevelsDiffer(a[i].GetTopLevel(), b[i].GetTopLevel()) ||
            a[i].GetMaterial() != b[i].GetMaterial())
            return true;
    }
    return false;
}

bool EIProfilesDiffer(const VekKervStage& a, const VekKervStage& b)
{
    const auto& pa = a.m_vWallEIProfile;
    const auto& pb = b.m_vWallEIProfile;
    if (pa.size() != pb.size())
        return true;
    for (size_t i = 0; i < pa.size(); ++i) {
        if (LevelsDiffer(pa[i].GetLevel(), pb[i].GetLevel()) ||
            Differs(pa[i].GetValue(), pb[i].GetValue(), c_dEITolerance))
            return true;
    }
    return false;
}

// The analysis settings that the search for the next change compares.
bool MainAnalysisSettingsDiffer(const VekKervAnalysis& a, const VekKervAnalysis& b)
{
    return a.m_nRedistribute != b.m_nRedistribute || a.m_nAnalysisMethod != b.m_nAnalysisMethod ||
           a.m_nWallSoilInterface != b.m_nWallSoilInterface || !(a.m_dPoissonRatio == b.m_dPoissonRatio) ||
           !(a.m_dPlanLength == b.m_dPlanLength) || a.m_nGenerate != b.m_nGenerate ||
           !(a.m_dBoundaryDistLeft == b.m_dBoundaryDistLeft) || !(a.m_dBoundaryDistRight == b.m_dBoundaryDistRight) ||
           !(a.m_dWallRelaxation == b.m_dWallRelaxation);
}

// The MEFP switch, the moduli and their gradients and the softening parameters.
bool OtherAnalysisSettingsDiffer(const VekKervAnalysis& a, const VekKervAnalysis& b)
{
    return a.m_nMefp != b.m_nMefp || !(a.m_dELeft == b.m_dELeft) || !(a.m_dERight == b.m_dERight) ||
           !(a.m_dEGradientLeft == b.m_dEGradientLeft) || !(a.m_dEGradientRight == b.m_dEGradientRight) ||
           !(a.m_dSofteningDepthLeft == b.m_dSofteningDepthLeft) ||
           !(a.m_dSofteningDepthRight == b.m_dSofteningDepthRight) ||
           !(a.m_dStrengthRetentionLeft == b.m_dStrengthRetentionLeft) ||
           !(a.m_dStrengthRetentionRight == b.m_dStrengthRetentionRight);
}

bool ConvergenceDiffers(const VekKervConverge& a, const VekKervConverge& b)
{
    return a.m_nMaxIterations != b.m_nMaxIterations || !(a.m_dDisplacementTolerance == b.m_dDisplacementTolerance) ||
           !(a.m_dPressureTolerance == b.m_dPressureTolerance) || !(a.m_dDamping == b.m_dDamping) ||
           !(a.m_dMaxIncDisplacement == b.m_dMaxIncDisplacement);
}

bool MefpDiffers(const VekKervStage& a, const VekKervStage& b)
{
    if (a.m_Analysis.m_nMefp != b.m_Analysis.m_nMefp || a.m_vMefp.size() != b.m_vMefp.size())
        return true;
    for (size_t i = 0; i < a.m_vMefp.size(); ++i) {
        const VekKervMefp& x = a.m_vMefp[i];
        const VekKervMefp& y = b.m_vMefp[i];
        if (!(x.m_dALeft == y.m_dALeft) || !(x.m_dBLeft == y.m_dBLeft) || !(x.m_dYoLeft == y.m_dYoLeft) ||
            !(x.m_dARight == y.m_dARight) || !(x.m_dBRight == y.m_dBRight) || !(x.m_dYoRight == y.m_dYoRight))
            return true;
    }
    return false;
}

// Some item (strut or surcharge) is installed or removed in the stage.
template <class Items> bool InstalledOrRemovedIn(const Items& items, int stage)
{
    return std::any_of(items.begin(), items.end(), [stage](const auto& item) {
        return item.GetStageIn() == stage || item.GetStageOut() == stage;
    });
}

} // namespace

bool WaterDiffers(const VekGroundWater& a, const VekGroundWater& b)
{
    if (Differs(a.GetUnitWeight(), b.GetUnitWeight(), c_dWaterTolerance) || a.NumPoints() != b.NumPoints())
        return true;
    for (int i = 0; i < a.NumPoints(); ++i) {
        if (Differs(a.m_vPoints[i].m_dLevel, b.m_vPoints[i].m_dLevel, c_dWaterTolerance) ||
            Differs(a.m_vPoints[i].m_dPressure, b.m_vPoints[i].m_dPressure, c_dWaterTolerance))
            return true;
    }
    return false;
}

// Whether the first stage counts as holding its own data of the kind.
bool FirstStageHasData(const KervData& model, int kind)
{
    const VekKervStage& stage = model.m_stages.front();
    switch (kind) {
    case StageDataKind::WallData:
        return true;
    case StageDataKind::SoilZones:
        if (AutomaticNodes(model))
            return !stage.m_vLeftLayers.empty() && !stage.m_vRightLayers.empty();
        return std::any_of(stage.m_vNodes.begin(), stage.m_vNodes.end(), [](const VekKervNode& n) {
            return n.GetLeftZone() != 0 || n.GetRightZone() != 0;
        });
    case StageDataKind::WaterData:
        return stage.m_LeftWater.NumPoints() > 0 || stage.m_RightWater.NumPoints() > 0;
    case StageDataKind::AnalysisMethod:
        return stage.m_Analysis.m_dBoundaryDistLeft > 0.0 && stage.m_Analysis.m_dBoundaryDistRight > 0.0;
    case StageDataKind::ConvergenceControl:
    case StageDataKind::MinimumFluidPressure:
    case StageDataKind::SpringLengths:
        return true;
    default:
        return false;
    }
}

// Whether stage n (from 1) differs from stage n - 1 in the kind. The search
// for the next change compares fewer analysis settings and ignores the
// seismic stage.
bool StageDiffersFromPrevious(const KervData& model, int n, int kind, bool searching)
{
    const VekKervStage& stage = model.m_stages[n];
    const VekKervStage& previous = model.m_stages[n - 1];
    switch (kind) {
    case StageDataKind::WallData:
        return AutomaticNodes(model) ? EIProfilesDiffer(stage, previous) : NodeEIDiffers(stage, previous);
    case StageDataKind::SoilZones:
        if (AutomaticNodes(model))
            return LayersDiffer(stage.m_vLeftLayers, previous.m_vLeftLayers) ||
                   LayersDiffer(stage.m_vRightLayers, previous.m_vRightLayers);
        return NodeZonesDiffer(stage, previous);
    case StageDataKind::WaterData:
        return WaterDiffers(stage.m_LeftWater, previous.m_LeftWater) ||
               WaterDiffers(stage.m_RightWater, previous.m_RightWater);
    case StageDataKind::AnalysisMethod:
        if (searching)
            return MainAnalysisSettingsDiffer(stage.m_Analysis, previous.m_Analysis);
        return MainAnalysisSettingsDiffer(stage.m_Analysis, previous.m_Analysis) ||
               OtherAnalysisSettingsDiffer(stage.m_Analysis, previous.m_Analysis) || model.IsStageSeismic(n);
    case StageDataKind::ConvergenceControl:
        return ConvergenceDiffers(stage.m_Converge, previous.m_Converge);
    case StageDataKind::MinimumFluidPressure:
        return MefpDiffers(stage, previous);
    case StageDataKind::Struts:
        return InstalledOrRemovedIn(model.m_struts, n);
    case StageDataKind::Surcharges:
        return InstalledOrRemovedIn(model.m_surcharges, n);
    case StageDataKind::SpringLengths:
        return SpringLengthsDiffer(stage, previous);
    default:
        return false;
    }
}

