#pragma once

#include <array>

class KervData;

// Whether the stage digs or fills as the check sees the ground: the ground
// of a side is the top of its first layer of soil (TolvanGroundLevel), a
// layer of no soil above it being air or soil dug away. Stage 0, and every
// stage of a stability-check-only model, digs when stage 0's two grounds
// differ; a later stage when the ground of either side moved from the stage
// before. Levels within the level tolerance are one level.
bool TolvanDigsOrFills(const KervData& model, int stage);

// Whether the stage's data of a kind (calc/StageDataKind.h) differs from the
// previous stage's, as the document compares it; never for stage 0.
bool TolvanStageDataChanged(const KervData& model, int stage, int kind);

// Whether a stage differs from the one before in each kind of data the
// stability check compares (soil zones, water, surcharges, struts, in this
// order), as it stores them in the stage's stability block.
std::array<bool, 4> TolvanChangeFlags(const KervData& model, int stage);

// The code the stability check skips the stage with (a negative
// TolvanResultCode), or 0 when it checks the stage: the initial stage of a
// staged model; the first stage checked when it neither digs nor fills; a
// later stage that changes nothing the check reads (no dig or fill, no data
// of the flags above, no seismic loading switched on or off). A stage that
// does not exist is skipped as unchanged.
int TolvanSkipCode(const KervData& model, int stage);
