/*
 * Decides which side of the wall has the higher ground, from the first layer with a material on
 * each side.
 */
#include "stability/TolvanRetainedSide.h"

#include "platform/data/VekKervStage.h"
#include "platform/util/Level.h"

#include <algorithm>

std::optional<double> TolvanGroundLevel(const std::vector<Pelix::Data::VekLayer>& layers)
{
    // Layers run from the top down and material numbers start at 1, so the first match is the
    // ground surface.
    const auto soil = std::find_if(layers.begin(), layers.end(),
                                   [](const Pelix::Data::VekLayer& layer) { return layer.GetMaterial() >= 1; });
    if (soil == layers.end())
        return std::nullopt;
    return soil->GetTopLevel();
}

int TolvanBackSide(const Pelix::Data::VekKervStage& stage)
{
    const std::optional<double> left = TolvanGroundLevel(stage.m_vLeftLayers);
    const std::optional<double> right = TolvanGroundLevel(stage.m_vRightLayers);
    return left && right && Pelix::BelowLevel(*left, *right) ? 1 : 0;
}
