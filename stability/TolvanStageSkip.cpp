#include "stability/TolvanStageSkip.h"

#include "stability/TolvanResultCode.h"

#include "calc/KervData.h"
#include "calc/StageDataComparison.h"
#include "calc/StageDataKind.h"

#include <algorithm>

namespace {

// Seismic loading switched on or off from the stage before: the check's
// loads differ even where the ground does not. Only the last stage can be
// seismic, so its settings never need comparing with a seismic predecessor.
bool SeismicChanged(const KervData& model, int stage)
{
    return model.IsStageSeismic(stage) != model.IsStageSeismic(stage - 1);
}

} // namespace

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
    const bool digOrFill = model.IsExcavationorFillinStage(stage);
    const int firstChecked = checkOnly ? 0 : 1;
    if (stage == firstChecked && !digOrFill)
        return static_cast<int>(TolvanResultCode::SkippedNoDigOrFill);
    const std::array<bool, 4> flags = TolvanChangeFlags(model, stage);
    const bool anyChange = std::any_of(flags.begin(), flags.end(), [](bool changed) { return changed; });
    if (stage > 1 && !anyChange && !digOrFill && !SeismicChanged(model, stage))
        return static_cast<int>(TolvanResultCode::SkippedNoChange);
    return 0;
}
