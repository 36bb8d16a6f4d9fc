#pragma once
// What an engineer checks by hand on an analysed wall: the length of wall
// each node stands for and the net horizontal push of soil and water.
#include "platform/data/VekKervResult.h"
#include "platform/data/VekKervStage.h"

#include <cstddef>
#include <utility>

namespace WallHandChecks {

// The index of the toe node: the first below the wall's last element (EI 0).
inline std::size_t ToeNode(const Pelix::Data::VekKervStage& stage)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < stage.m_vNodes.size(); ++i)
        if (stage.m_vNodes[i].m_dEIVal > 1e-4)
            last = i;
    return last + 1;
}

// The length of wall a node stands for: from midway to the node above
// (the top node: from the top) to midway to the node below; on soil springs
// the toe node stands for the wall down to the toe only, where it ends.
inline std::pair<double, double> Tributary(const Pelix::Data::VekKervStage& stage, std::size_t i)
{
    const auto level = [&](std::size_t k) { return stage.m_vNodes[k].m_dLevel; };
    const bool springToe = stage.m_Analysis.m_nAnalysisMethod == 2 && i == ToeNode(stage);
    const double top = i == 0 ? level(0) : 0.5 * (level(i - 1) + level(i));
    const double bottom = i + 1 < stage.m_vNodes.size() && !springToe ? 0.5 * (level(i) + level(i + 1)) : level(i);
    return {top, bottom};
}

// The net horizontal force of the soil and water on the wall, left minus
// right: each node's pressures over the length it stands for, down to the
// toe node (N/m run).
inline double NetHorizontalForce(const Pelix::Data::VekKervStage& stage, const Pelix::Data::VekKervResult& result)
{
    double force = 0.0;
    for (std::size_t i = 0; i <= ToeNode(stage); ++i) {
        const Pelix::Data::VekKervNodeResult& r = result.m_vNodeResults[i];
        const auto [top, bottom] = Tributary(stage, i);
        force += (r.m_dHorizStressLeft + r.m_dPorePressureLeft - r.m_dHorizStressRight - r.m_dPorePressureRight) *
                 (top - bottom);
    }
    return force;
}

} // namespace WallHandChecks
