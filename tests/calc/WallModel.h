#pragma once

// Builds spring-model walls for the engine's tests and benchmarks: nodes at
// an even spacing from a top level, one stage per call of AddStage (a copy of
// the stage before), the built-in unfactored set "SLS" as factor set 0.
#include "calc/KervData.h"

#include <cmath>
#include <vector>

namespace wallmodel {

struct Soil
{
    double unitWeight = 18000.0; // N/m3
    double E = 20e6;             // Pa, constant with depth
    double K0 = 0.5;
    double Ka = 0.3;
    double Kp = 3.0;
    double Kr = 0.5;
    double c = 0.0; // Pa
    double Kac = 0.0;
    double Kpc = 0.0;
};

// Medium-dense sand used by the staged-wall tests.
inline Soil StiffSand()
{
    Soil sand;
    sand.E = 30e6;
    sand.K0 = 0.45;
    sand.Ka = 0.3;
    sand.Kp = 3.3;
    sand.Kr = 0.45;
    return sand;
}

// A soil so heavy that its at-rest forces dwarf any change the tests make:
// the springs stay elastic. Spring stiffness E / spring length per side.
inline Soil ElasticSoil(double E)
{
    Soil s;
    s.unitWeight = 1e8;
    s.E = E;
    s.K0 = 1.0;
    s.Ka = 0.01;
    s.Kp = 100.0;
    s.Kr = 1.0;
    return s;
}

class WallModel
{
public:
    // nodes levels top, top - spacing, ...; stage 0 without wall or soil;
    // every stage has the given spring length on both sides.
    WallModel(double top, double spacing, int nodes, double springLength = 5.0)
    {
        model.m_nodeGenParams.m_nNodeGeneration = 0; // nodes by hand
        Pelix::Data::VekKervStage stage;
        for (int i = 0; i < nodes; ++i) {
            Pelix::Data::VekKervNode node(top - i * spacing, 0.0, 0, 0);
            node.m_dLeftSpringLength = node.m_dRightSpringLength = springLength;
            stage.m_vNodes.push_back(node);
        }
        stage.m_Analysis.m_nAnalysisMethod = 2; // springs
        stage.m_Analysis.m_dBoundaryDistLeft = stage.m_Analysis.m_dBoundaryDistRight = springLength;
        stage.m_Converge.m_nMaxIterations = 500;
        stage.m_Converge.m_dDisplacementTolerance = 1e-9;
        stage.m_Converge.m_dPressureTolerance = 1e-3;
        stage.m_Converge.m_dMaxIncDisplacement = 1.0;
        model.m_stages.push_back(stage);
    }

    int Nodes() const { return static_cast<int>(model.m_stages[0].m_vNodes.size()); }
    double Level(int node) const { return model.m_stages[0].m_vNodes[node].m_dLevel; }
    Pelix::Data::VekKervStage& Stage(int s) { return model.m_stages[s]; }

    // Returns the material number (from 1).
    int AddMaterial(const Soil& soil)
    {
        Pelix::Data::VekKervMaterial m;
        m.m_nIEpc = 2; // coefficients as given
        m.m_dUnitWeight = soil.unitWeight;
        m.m_dEref = soil.E;
        m.m_dKref = soil.K0;
        m.m_dKa = soil.Ka;
        m.m_dKp = soil.Kp;
        m.m_dKratio = soil.Kr;
        m.m_dRefCohesion = soil.c;
        m.m_dKac = soil.Kac;
        m.m_dKpc = soil.Kpc;
        model.m_materials.push_back(m);
        for (Pelix::Data::VekKervStage& stage : model.m_stages)
            stage.m_vMefp.resize(model.m_materials.size());
        return static_cast<int>(model.m_materials.size());
    }

    // A new last stage, a copy of the one before.
    int AddStage()
    {
        model.m_stages.push_back(model.m_stages.back());
        return static_cast<int>(model.m_stages.size()) - 1;
    }

    // Soil of a side on the nodes first..last (inclusive); material 0 removes it.
    void SetSoil(int stage, int side, int first, int last, int material)
    {
        for (int i = first; i <= last; ++i) {
            Pelix::Data::VekKervNode& node = model.m_stages[stage].m_vNodes[i];
            (side == 0 ? node.m_nLeftZone : node.m_nRightZone) = material;
        }
    }

    // Wall of the given EI from node 0 down to the toe node.
    void SetWall(int stage, int toe, double EI)
    {
        std::vector<Pelix::Data::VekKervNode>& nodes = model.m_stages[stage].m_vNodes;
        for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
            nodes[i].m_dEIVal = i < toe ? EI : 0.0;
    }

    // A point load (N/m) at a node (from 0) applied from a stage on.
    void AddPointLoad(int stage, int node, double load)
    {
        Pelix::Data::VekKervWallLoad w;
        w.m_nStageIn = stage;
        w.m_nLoadDistribution = Pelix::Data::VekKervWallLoad::PointLoad;
        w.m_nNode = node + 1;
        w.m_dTopLevel = Level(node);
        w.m_dLoad = load;
        model.m_wallLoads.push_back(w);
    }

    // A strut at a node (from 0) installed in a stage; angle in degrees.
    int AddStrut(int stage, int node, double stiffness, double prestress = 0.0, double angle = 0.0,
                 double leverArm = 0.0)
    {
        Pelix::Data::VekKervStrut s;
        s.m_nStageIn = stage;
        s.m_nNodeStrut = node + 1;
        s.m_dLevelStrut = Level(node);
        s.m_dStiffness = stiffness;
        s.m_dPrestress = prestress;
        s.m_dAngle = angle;
        s.m_dLeverArm = leverArm;
        model.m_struts.push_back(s);
        return static_cast<int>(model.m_struts.size()) - 1;
    }

    // Tributary length of a node: half of each neighbouring element, but
    // nothing below a spring wall's toe.
    double Tributary(int node, int springWallToe = -1) const
    {
        const int n = Nodes();
        double t = 0.0;
        if (node > 0)
            t += 0.5 * (Level(node - 1) - Level(node));
        if (node + 1 < n && node != springWallToe)
            t += 0.5 * (Level(node) - Level(node + 1));
        return t;
    }

    KervData model;
};

} // namespace wallmodel
