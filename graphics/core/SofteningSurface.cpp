/*
 * Decides whether one side of a stage has a softening surface to show and, if so, fills in its
 * formation level, depth and strength retention; the tests all come before the first write, so on
 * false the caller's surface stays as it was.
 */
#include "graphics/core/SofteningSurface.h"

#include "calc/KervData.h"

bool SofteningSurface::Find(const KervData& model, int stage, int side, SofteningSurface& surface)
{
    if (stage < 0 || stage >= static_cast<int>(model.m_stages.size()))
        return false;
    const auto& s = model.m_stages[static_cast<std::size_t>(stage)];
    const auto& analysis = s.m_Analysis;
    const double depth = side == 0 ? analysis.m_dSofteningDepthLeft : analysis.m_dSofteningDepthRight;
    // Written as a negation so that a NaN depth is turned away too.
    if (!(static_cast<float>(depth) > 0.0f) || s.m_vNodes.empty())
        return false;
    // Only below an excavated undrained zone.
    const float formation = static_cast<float>(model.GetExcavLevel(stage, side == 0));
    const int k = model.FindNodeBelow(formation);
    if (k < 0 || k >= s.NumNodes())
        return false;
    const int zone = s.m_vNodes[static_cast<std::size_t>(k)].GetZone(side);
    // A formation still at the first node's level counts as not excavated.
    if (formation == static_cast<float>(s.m_vNodes.front().GetLevel()) || zone < 1 ||
        zone > static_cast<int>(model.m_materials.size()) ||
        model.m_materials[static_cast<std::size_t>(zone - 1)].GetDrain_Undrain() != 2)
        return false;
    surface.m_dFormation = formation;
    surface.m_dDepth = depth;
    surface.m_dRetention = side == 0 ? analysis.m_dStrengthRetentionLeft : analysis.m_dStrengthRetentionRight;
    return true;
}
