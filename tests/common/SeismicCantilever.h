#pragma once
// A cantilever whose last stage is seismic, for the tests that show its
// generated loads set by set.
#include "tests/calc/WallModel.h"

namespace SeismicCantilever {

constexpr int kNodes = 41;
constexpr double kKh = 0.2;
constexpr double kUnitWeight = 18.0;     // kN/m3
constexpr double kRetainedHeight = 1.875; // m, top node to the formation

// Sand (phi' 30, coefficients calculated, kh 0.2), water 5 m down unless
// told; the seismic last stage digs the right side to -2 m, so the retained
// column runs from the top node to the formation midway between the nodes at
// -1.75 and -2 m, all of it dry with the water 5 m down. Mononobe-Okabe loads
// spread evenly (100 % at the base).
inline KervData Model(double waterLevel = -5.0)
{
    wallmodel::WallModel w(0.0, 0.25, kNodes, 5.0);
    const int sand = w.AddMaterial(wallmodel::StiffSand());
    Pelix::Data::VekKervMaterial& m = w.model.m_materials[0];
    m.m_nIEpc = 1;
    m.m_dPhi = 30.0;
    m.InitialiseSeismic();
    m.m_Seismic.m_cKhCalculated = 0;
    m.m_Seismic.m_dKh = kKh;
    w.SetSoil(0, 0, 0, kNodes - 1, sand);
    w.SetSoil(0, 1, 0, kNodes - 1, sand);
    for (int side = 0; side < 2; ++side)
        w.Stage(0).Water(side).m_vPoints.push_back(Pelix::Data::VekGroundWater::Point(0.0, waterLevel, 0.0));
    const int dig = w.AddStage();
    w.SetWall(dig, 30, 5e7);
    w.SetSoil(dig, 1, 0, 7, 0);
    w.Stage(dig).m_Seismic.m_cDoSeismic = 1;
    w.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    w.model.m_nodeGenParams.m_bIncludeUnfactored = false;
    return w.model;
}

} // namespace SeismicCantilever
