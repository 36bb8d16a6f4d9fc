#pragma once

#include <QString>

#include <optional>

class KervData;

namespace Pelix::Data {
class VekKervStabilityCheckParams;
} // namespace Pelix::Data

// Free earth props the wall at its rotation strut and lets the embedded
// length turn about it. About a strut at or below the dug (front) ground of
// the stage, the ground retained above it and the passive ground below it
// turn the wall the same way: free earth has no equilibrium there, whatever
// the embedment. A strut within the level tolerance of the dig (a base slab)
// is at it. Fixed earth remains for such a stage.

// The strut a free-earth check of the stage rotates about under the block's
// choices: the lowest active strut when several props hold the wall, else the
// block's rotation strut; none for fixed earth or a strut that does not exist.
std::optional<int> TolvanRotationStrut(const KervData& model, int stage,
                                       const Pelix::Data::VekKervStabilityCheckParams& block);

// Why free earth cannot check the stage under the block's choices (its
// rotation strut stands at or below the stage's dig: the ground of its dug side),
// naming the strut and both levels in the model's length unit; empty when it
// can, and for a stage the check skips, whatever its mechanism.
QString TolvanRotationStrutProblem(const KervData& model, int stage,
                                   const Pelix::Data::VekKervStabilityCheckParams& block);
