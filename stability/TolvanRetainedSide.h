#pragma once

#include <optional>
#include <vector>

namespace Pelix::Data {
class VekKervStage;
class VekLayer;
} // namespace Pelix::Data

// The ground level of a side as the stability check sees it: the top of its
// first soil layer with a material (layers above it, without one, are air
// or dug away); none when the side has no such layer.
std::optional<double> TolvanGroundLevel(const std::vector<Pelix::Data::VekLayer>& layers);

// The side the stability check of the stage retains, its back side (0 left,
// 1 right): the side of higher ground; ground level within a millimetre on
// both sides, or a side without soil, keeps the left.
int TolvanBackSide(const Pelix::Data::VekKervStage& stage);
