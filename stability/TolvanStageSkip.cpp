#include "stability/TolvanStageSkip.h"

#include "stability/TolvanResultCode.h"
#include "stability/TolvanRetainedSide.h"

#include "calc/KervData.h"
#include "calc/StageDataComparison.h"
#include "calc/StageDataKind.h"
#include "platform/util/Level.h"

#include <algorithm>

namespace {

// Seismic loading switched on or off from the stage before: the check's
// loads differ even where the ground does not. Only the last stage can be
// seismic, so its settings never need comparing with a seismic predecessor.
bool SeismicChanged(const KervData& model, int stage)
{
    return model.IsStageSeismic(stage) != model.IsStageSeismic(stage - 1);
}

// Two grounds of the check, each of a side with soil, stand at different levels.
bool GroundsDiffer(const std::vector<Pelix::Data::VekLayer>& a, const std::vector<Pelix::Data::VekLayer>& b)
{
    const std::optional<double> first = TolvanGroundLevel(a);
    const std::optional<double> second = TolvanGroundLevel(b);
    return first && second && !Pelix::SameLevel(*first, *second);
}

} // namespace

bool TolvanDigsOrFills(const KervData& model, int stage)
{
    if (stage < 0 || stage >= static_cast<int>(model.m_stages.size()))
        return false;
    // The first stage, and every stage of a stability-check-only model, asks
    // whether stage 0 retains anything: its two sides' grounds differ.
    if (stage == 0 || model.m_nodeGenParams.m_bStabilityCheckOnly != 0) {
        const Pelix::Data::VekKervStage& first = model.m_stages[0];
        return GroundsDiffer(first.m_vLeftLayers, first.m_vRightLayers);
    }
    const Pelix::Data::VekKervStage& now = model.m_stages[stage];
    const Pelix::Data::VekKervStage& before = model.m_stages[stage - 1];
    return GroundsDiffer(now.m_vLeftLayers, before.m_vLeftLayers)
           || GroundsDiffer(now.m_vRightLayers, before.m_vRightLayers);
}

bool TolvanStageDataChanged(const KervData& model, int stage, int kind)
{
    return stage >= 1 && stage < static_cast<int>(model.m_stages.size())
           && StageDiffersFromPrevious(model, stage, kind, false);
}

std::array<bool, 4> TolvanChangeFlags(const KervData& model, int stage)
{
    const auto changed = [&](int kind) { return TolvanStageDataChanged(model, stage, kind); };
    return {changed(StageDataKind::SoilZones), changed(StageDataKind::WaterData), changed(StageDataKind::Surcharges),
            changed(StageDataKind::Struts)};
}

int TolvanSkipCode(const KervData& model, int stage)
{
    if (stage < 0 || stage >= static_cast<int>(model.m_stages.size()))
        return static_cast<int>(TolvanResultCode::SkippedNoChange);
    const bool checkOnly = model.m_nodeGenParams.m_bStabilityCheckOnly != 0;
    if (stage == 0 && !checkOnly)
        return static_cast<int>(TolvanResultCode::SkippedInitialStage);
    const bool digOrFill = TolvanDigsOrFills(model, stage);
    const int firstChecked = checkOnly ? 0 : 1;
    if (stage == firstChecked && !digOrFill)
        return static_cast<int>(TolvanResultCode::SkippedNoDigOrFill);
    const std::array<bool, 4> flags = TolvanChangeFlags(model, stage);
    const bool anyChange = std::any_of(flags.begin(), flags.end(), [](bool changed) { return changed; });
    if (stage > 1 && !anyChange && !digOrFill && !SeismicChanged(model, stage))
        return static_cast<int>(TolvanResultCode::SkippedNoChange);
    return 0;
}
