#pragma once

// An integral-bridge abutment for the tests: a propped cantilever whose prop
// at the head is the bridge deck, with the last stage marked for the
// integral-bridge analysis; and a door into the engine's integral-bridge
// stage operations.
#include "AnalysisTestSupport.h"

#include <vector>

class CKervAnalysisIBTestAccess
{
public:
    explicit CKervAnalysisIBTestAccess(CKervAnalysis& analysis) : a(analysis) {}

    void CalculateDandH(Pelix::Data::VekKervResult& current, const Pelix::Data::VekKervResult& previous,
                        bool leftSide, float& d, float& H)
    {
        a.CalculateDandH(current, previous, leftSide, d, H);
    }
    std::vector<double>& NodeStrains() { return a.IBNodeRotationalStrain; }
    void Cache() { a.CacheIBAResultVariables(); }
    // The overconsolidation ratio of a node in stage 1 whose vertical stress
    // is now `now` after a largest earlier one of `largest` (left side).
    double OverconsolidationRatio(double largest, double now)
    {
        a.m_nStage = 1;
        Pelix::Data::VekKervSetResult& set = a.m_pModel->m_setResults.at(a.m_nResultSet);
        set.m_vResults.resize(2);
        set.m_vResults[0].m_vNodeResults.assign(1, Pelix::Data::VekKervNodeResult());
        set.m_vResults[0].m_vNodeResults[0].m_dMaxVertStressLeft = largest;
        a.m_NodeState.assign(1, CKervAnalysis::SideSlots());
        a.m_NodeState[0][0][CKervAnalysis::VerticalStressStrip] = now;
        return a.OverconsolidationRatio(0, 0);
    }
    void Restore() { a.RestoreIBAResultVariables(); }

    // Every value the snapshot covers, in one list.
    std::vector<double> WorkingState() const
    {
        std::vector<double> all;
        for (Eigen::VectorXd CKervAnalysis::*v : CKervAnalysis::SnapshotVectors())
            all.insert(all.end(), (a.*v).data(), (a.*v).data() + (a.*v).size());
        all.insert(all.end(), a.m_SoilForce.data(), a.m_SoilForce.data() + a.m_SoilForce.size());
        all.insert(all.end(), a.m_NodePair.data(), a.m_NodePair.data() + a.m_NodePair.size());
        for (const CKervAnalysis::SideSlots& node : a.m_NodeState)
            for (const CKervAnalysis::SoilSlots& side : node)
                all.insert(all.end(), side.begin(), side.end());
        return all;
    }

    // Overwrites every value the snapshot covers.
    void Scramble(double value)
    {
        for (Eigen::VectorXd CKervAnalysis::*v : CKervAnalysis::SnapshotVectors())
            (a.*v).setConstant(value);
        a.m_SoilForce.setConstant(value);
        a.m_NodePair.setConstant(value);
        for (CKervAnalysis::SideSlots& node : a.m_NodeState)
            for (CKervAnalysis::SoilSlots& side : node)
                side.fill(value);
    }

private:
    CKervAnalysis& a;
};

namespace ibtest {

constexpr int Nodes = 41;   // 10 m at 0.25 m
constexpr int Toe = 30;     // wall down to 7.5 m
constexpr int LastDug = 11; // right side dug to 2.875 m
constexpr double DeckPrestress = 200e3; // N/m
constexpr double DeckStiffness = 1e6;   // N/m per m

constexpr double PhiMaxTriaxial = 30.0; // degrees

// Depth of a node below the left formation level, which is at the top.
inline double Depth(int node)
{
    return 0.25 * node;
}

// Stage 0: soil both sides; stage 1: wall, deck strut at the head, right side
// dug; stage 2: the integral-bridge stage, as stage 1. A granular backfill
// takes the integral-bridge earth pressures in the densified zone; the
// cohesive switch keeps the sand's own coefficients, so that the results do
// not depend on d'/H'.
inline wallmodel::WallModel Abutment(bool pd6694, bool granular = false)
{
    wallmodel::WallModel w(0.0, 0.25, Nodes, 5.0);
    wallmodel::Soil sand;
    sand.E = 40e6;
    const int soil = w.AddMaterial(sand);
    Pelix::Data::VekKervMaterial& backfill = w.model.m_materials[soil - 1];
    backfill.m_cIBCohesive = granular ? 0 : 1;
    backfill.m_cIBUseBulkUnitWeight = 1;
    backfill.m_dIBPhiMaxTriaxial = PhiMaxTriaxial;
    w.SetSoil(0, 0, 0, Nodes - 1, soil);
    w.SetSoil(0, 1, 0, Nodes - 1, soil);
    const int s1 = w.AddStage();
    w.SetWall(s1, Toe, 2e8);
    w.SetSoil(s1, 1, 0, LastDug, 0);
    w.AddStrut(s1, 0, DeckStiffness, DeckPrestress);
    const int s2 = w.AddStage();
    w.Stage(s2).m_Analysis.SetIntegralBridgeCalcs(true);
    Pelix::Data::VekKervIntegralBridgeData& ib = w.model.m_integralBridgeData;
    ib.m_cFullPD6694 = pd6694 ? 1 : 0;
    ib.m_cAnalysisAtWallBack = 1;
    ib.m_nDeckStrutIndex = 1;
    ib.m_nMaxIter = 20;
    ib.m_dDbyHTol = 5.0;
    ib.m_dInitialDback = ib.m_dInitialDfront = 0.01;
    ib.m_dInitialHback = ib.m_dInitialHfront = 5.0;
    return w;
}

} // namespace ibtest
