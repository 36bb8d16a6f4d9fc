#pragma once

#include <array>

class KervData;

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
