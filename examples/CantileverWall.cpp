// A cantilever sheet-pile wall analysed with the spring soil model.
//
// Stage 0: the initial state, soil on both sides up to ground level 0.0 m.
// Stage 1: the right side is excavated to -3.05 m (midway between the nodes
// at -3.0 and -3.1 m). Above the formation level the retained soil is a loose
// fill whose at-rest coefficient equals its active one, so it bears on the
// wall at its active limit; below it a stiff clay holds the embedded wall.
//
// Prints, per stage: status, iterations, and the largest displacement and
// bending moment with their nodes (numbered from 1 at the top).
#include "calc/CKervAnalysis.h"
#include "calc/KervData.h"
#include "examples/ExampleResults.h"

#include <cmath>
#include <cstdio>

using namespace Pelix::Data;

namespace {

constexpr double Spacing = 0.1;     // m between nodes
constexpr int NodeCount = 201;      // ground level down to -20 m
constexpr int ToeNode = 150;        // wall toe at -15 m
constexpr int FirstDugNode = 0;     // excavation on the right: nodes 0..30
constexpr int LastDugNode = 30;
constexpr double WallEI = 5e7;      // N·m²/m, a steel sheet pile
constexpr double SpringLength = 5.0; // m, both sides

VekKervMaterial Material(double unitWeight, double E, double K0, double Ka, double Kp, double Kr, double c)
{
    VekKervMaterial m;
    m.m_nIEpc = 2; // earth-pressure coefficients as entered
    m.m_dUnitWeight = unitWeight;
    m.m_dEref = E;
    m.m_dKref = K0;
    m.m_dKa = Ka;
    m.m_dKp = Kp;
    m.m_dKratio = Kr;
    m.m_dRefCohesion = c;
    m.m_dKac = 2.0 * std::sqrt(Ka); // 2 sqrt(K), no wall adhesion
    m.m_dKpc = 2.0 * std::sqrt(Kp);
    return m;
}

KervData BuildModel()
{
    KervData model;
    model.m_nodeGenParams.m_nNodeGeneration = 0; // nodes entered by hand
    // 1: loose fill at its active state; 2: stiff clay.
    model.m_materials.push_back(Material(18000.0, 10e6, 0.3, 0.3, 3.0, 0.3, 0.0));
    model.m_materials.push_back(Material(18000.0, 40e6, 0.6, 0.3, 3.0, 0.2, 30000.0));

    VekKervStage initial;
    initial.SetName("Initial state");
    for (int i = 0; i < NodeCount; ++i) {
        const int soil = i <= LastDugNode ? 1 : 2;
        VekKervNode node(-i * Spacing, 0.0, soil, soil);
        node.m_dLeftSpringLength = node.m_dRightSpringLength = SpringLength;
        initial.m_vNodes.push_back(node);
    }
    initial.m_vMefp.resize(model.m_materials.size());
    initial.m_Analysis.m_nAnalysisMethod = CKervAnalysis::SoilModelSprings;
    initial.m_Analysis.m_dBoundaryDistLeft = initial.m_Analysis.m_dBoundaryDistRight = SpringLength;
    initial.m_Converge.m_nMaxIterations = VekKervConverge::NewModelIterations;
    initial.m_Converge.m_dDisplacementTolerance = 1e-7; // m
    initial.m_Converge.m_dPressureTolerance = 1.0;      // Pa
    initial.m_Converge.m_dMaxIncDisplacement = 0.5;     // m
    model.m_stages.push_back(initial);

    VekKervStage excavation = initial;
    excavation.SetName("Excavate right side to -3.05 m");
    for (int i = 0; i < NodeCount; ++i)
        excavation.m_vNodes[i].m_dEIVal = i < ToeNode ? WallEI : 0.0;
    for (int i = FirstDugNode; i <= LastDugNode; ++i)
        excavation.m_vNodes[i].m_nRightZone = 0;
    model.m_stages.push_back(excavation);
    return model;
}

} // namespace

int main()
{
    KervData model = BuildModel();
    const int factorSet = 0; // "SLS": no factoring
    const int resultSet = 0;
    CKervAnalysis analysis(nullptr, &model, factorSet, resultSet, false);
    analysis.DoLogging();
    const bool ok = analysis.Do();

    std::printf("Cantilever sheet-pile wall, spring soil model, factor set %s\n",
                qPrintable(model.m_factorSets[factorSet].Name()));
    const std::vector<VekKervResult>& stages = model.m_setResults[resultSet].m_vResults;
    for (size_t s = 0; s < stages.size(); ++s) {
        const VekKervResult& r = stages[s];
        std::printf("stage %zu (%s): status %d, iterations %d", s, qPrintable(model.m_stages[s].Name()),
                    r.m_nError, r.m_nNumIt);
        if (r.m_vNodeResults.empty()) {
            std::printf(", no node results\n");
            continue;
        }
        const int d = LargestNode(r, [](const VekKervNodeResult& n) { return n.m_fDisplacement; });
        const int m = LargestNode(r, [](const VekKervNodeResult& n) { return n.m_fBendingMoment; });
        std::printf(", max displacement %.3f mm at node %d, max bending moment %.3f kN·m/m at node %d\n",
                    r.m_vNodeResults[d].m_fDisplacement * 1000.0, d + 1,
                    r.m_vNodeResults[m].m_fBendingMoment / 1000.0, m + 1);
    }
    return ok ? 0 : 1;
}
