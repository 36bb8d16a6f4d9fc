#pragma once

// The staged walls the engine benchmarks measure; the result-digest test
// keeps their results fixed.
#include "calc/CKervAnalysis.h"
#include "WallModel.h"

#include <array>
#include <cmath>

namespace benchmodels {

constexpr int StagedWallStages = 10;

// A 20 m wall line of n nodes: stage 0 at rest, stage 1 the wall, then the
// right side dug 0.6 m deeper per stage, propped near the top from stage 3.
inline wallmodel::WallModel StagedWall(int n, int soilModel)
{
    const double spacing = 20.0 / (n - 1);
    wallmodel::WallModel w(0.0, spacing, n, 5.0);
    wallmodel::Soil sand;
    sand.E = 30e6;
    sand.K0 = 0.45;
    sand.Kr = 0.45;
    const int soil = w.AddMaterial(sand);
    w.SetSoil(0, 0, 0, n - 1, soil);
    w.SetSoil(0, 1, 0, n - 1, soil);
    for (int s = 1; s < StagedWallStages; ++s) {
        w.AddStage();
        if (s == 1)
            w.SetWall(s, static_cast<int>(0.75 * n), 1e8);
        else
            w.SetSoil(s, 1, 0, static_cast<int>(0.6 * s / spacing), 0);
        if (s == 3)
            w.AddStrut(s, static_cast<int>(1.0 / spacing), 5e7);
    }
    for (Pelix::Data::VekKervStage& stage : w.model.m_stages)
        stage.m_Analysis.m_nAnalysisMethod = soilModel;
    return w;
}

// A 12 m cantilever in dry sand whose modulus rises with depth (phi' 32
// degrees, delta/phi' 0.5, gamma 19 kN/m3, K0 = Kr = 1 - sin phi', E 20 MPa at
// the ground rising 3 MPa per metre, EI 40 MN m2/m), dug in front to 1.5, 3.5
// and 4.5 m, rigid base 18 m below the top, boundaries 20 m behind and 15 m
// in front, on uniform meshes of 1/k m (k odd: every dig midway between two
// nodes). Its last stage yields over much of both sides, where the
// corrections of the limited nodes close in on their answer slowly.
inline wallmodel::WallModel DeepeningCantilever(int perMetre, int soilModel)
{
    const double s = 1.0 / perMetre;
    const int nodes = 18 * perMetre + 1;
    wallmodel::WallModel w(0.0, s, nodes, 20.0);
    wallmodel::Soil sand;
    sand.unitWeight = 19000.0;
    sand.E = 20e6;
    sand.K0 = sand.Kr = 1.0 - std::sin(32.0 * std::acos(-1.0) / 180.0);
    const int material = w.AddMaterial(sand);
    Pelix::Data::VekKervMaterial& m = w.model.m_materials.back();
    m.m_nIEpc = 1; // Ka and Kp from phi' and delta
    m.m_dPhi = 32.0;
    m.m_dWallSoilfric_Ratio = 0.5;
    m.m_dEGradient = 3e6;
    w.SetSoil(0, 0, 0, nodes - 1, material);
    w.SetSoil(0, 1, 0, nodes - 1, material);
    // The last node above a formation level.
    const auto above = [&](double formation) { return static_cast<int>(std::lround((formation - s / 2) * perMetre)); };
    const int first = w.AddStage();
    w.SetWall(first, 12 * perMetre + 1, 40e6);
    w.SetSoil(first, 1, 0, above(1.5), 0);
    for (const double formation : {3.5, 4.5})
        w.SetSoil(w.AddStage(), 1, 0, above(formation), 0);
    for (Pelix::Data::VekKervStage& stage : w.model.m_stages) {
        stage.m_Analysis.m_nAnalysisMethod = soilModel;
        stage.m_Analysis.m_dBoundaryDistLeft = 20.0;
        stage.m_Analysis.m_dBoundaryDistRight = 15.0;
        stage.m_Converge = Pelix::Data::VekKervConverge(); // the program's defaults
    }
    return w;
}

constexpr int JobNodes = 101;
constexpr int JobStages = 15;
// SLS, DA1-1, DA1-2 and Approach C (2003) of the built-in sets.
constexpr std::array<int, 4> JobFactorSets = {0, 15, 16, 19};

// A design job: a 16 m wall in 20 m of clayey sand over stiffer sand,
// dug in 0.6 m steps to 7.2 m on the right under a top and a lower prop,
// the lower prop removed once the base slab is in, Mindlin soil.
inline wallmodel::WallModel ProppedExcavationJob()
{
    const double spacing = 20.0 / (JobNodes - 1);
    wallmodel::WallModel w(0.0, spacing, JobNodes, 30.0);
    wallmodel::Soil upper = wallmodel::StiffSand();
    upper.E = 20e6;
    upper.c = 5000.0;
    upper.Kac = 2.0 * std::sqrt(upper.Ka);
    upper.Kpc = 2.0 * std::sqrt(upper.Kp);
    const int fill = w.AddMaterial(upper);
    wallmodel::Soil lower = wallmodel::StiffSand();
    lower.E = 60e6;
    const int sand = w.AddMaterial(lower);
    const int change = static_cast<int>(6.0 / spacing);
    for (int side = 0; side < 2; ++side) {
        w.SetSoil(0, side, 0, change - 1, fill);
        w.SetSoil(0, side, change, JobNodes - 1, sand);
    }
    const auto node = [&](double depth) { return static_cast<int>(depth / spacing + 0.5); };
    int lowerProp = -1;
    for (int s = 1; s < JobStages; ++s) {
        w.AddStage();
        if (s == 1)
            w.SetWall(s, node(16.0), 2e8);
        else if (s < JobStages - 1)
            w.SetSoil(s, 1, 0, node(0.6 * (s - 1)) - 1, 0);
        if (s == 3)
            w.AddStrut(s, node(1.0), 8e7, 50e3);
        if (s == 8)
            lowerProp = w.AddStrut(s, node(4.5), 1.2e8);
    }
    w.model.m_struts[lowerProp].m_nStageOut = JobStages - 1;
    for (Pelix::Data::VekKervStage& stage : w.model.m_stages)
        stage.m_Analysis.m_nAnalysisMethod = CKervAnalysis::SoilModelMindlin;
    return w;
}

// Analyses every factor set of the job into a result set of its own.
inline bool AnalyseJob(KervData& model)
{
    model.m_setResults.clear();
    bool ok = true;
    for (size_t k = 0; k < JobFactorSets.size(); ++k) {
        CKervAnalysis analysis(nullptr, &model, JobFactorSets[k], static_cast<int>(k), false);
        ok = analysis.Do() && ok;
    }
    return ok;
}

} // namespace benchmodels
