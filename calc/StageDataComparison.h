#pragma once

#include "calc/KervData.h"

// The one comparison of stage data (kinds of calc/StageDataKind.h) with the
// stage before: levels within 1 mm, EI values within 0.01, water values
// within 1e-6; node values and settings exactly. The document's editors and
// the stability check both use it.

// Whether stage n (from 1) differs from stage n - 1 in the kind. The search
// for the next change (searching) compares fewer analysis settings and
// ignores the seismic stage.
bool StageDiffersFromPrevious(const KervData& model, int n, int kind, bool searching);
// Whether the first stage counts as holding its own data of the kind.
bool FirstStageHasData(const KervData& model, int kind);
// Whether two water profiles differ (unit weight, point levels and pressures).
bool WaterDiffers(const Pelix::Data::VekGroundWater& a, const Pelix::Data::VekGroundWater& b);
