// Integral-bridge stage operations: the thermal strut, the analysis of one
// generated stage, d' and H' of a side, trimming the generated stages and
// the snapshot of the working state.
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"
#include "platform/data/CEdge.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Pelix::Data;

namespace {

// How far node k moved from the previous result to the current one.
double Movement(const VekKervResult& current, const VekKervResult& previous, int k)
{
    return static_cast<double>(current.m_vNodeResults[k].m_fDisplacement) - previous.m_vNodeResults[k].m_fDisplacement;
}

} // namespace

// Adds one signed deck force as a new strut of the last stage, so that stage must already be in
// the model. The struts add up: with a prestress of 100 and the left formation level lower, an
// expansion half cycle gives -50, and the contraction after it adds +100, leaving +50 besides the
// stiffness term.
void CKervAnalysis::ApplyThermalLoad(bool halfCycle, bool expansion)
{
    float P = IBDeckPrestress;
    if (halfCycle)
        P = 0.5f * P;
    // The deck pushes towards the lower formation level in expansion and pulls away in contraction.
    const double L = FormationLevel(true);
    const double R = FormationLevel(false);
    // The input's own sign is dropped, since the direction comes from the formation levels and the
    // half of the cycle alone.
    P = std::abs(P);
    if ((expansion && Pelix::BelowLevel(L, R)) || (!expansion && Pelix::AtOrAboveLevel(L, R)))
        P = -P;
    VekKervStrut thermal = DeckStrut();
    thermal.SetStageIn(static_cast<int>(m_pModel->m_stages.size()) - 1);
    // A negative stage-out means the strut is never taken out, which is what lets the thermal
    // forces of successive stages accumulate.
    thermal.SetStageOut(-1);
    thermal.m_dPrestress = P;
    // The thermal struts stay in together, yet stand for one deck: the half
    // cycle's strut carries the deck's stiffness, each later one only the
    // change of the thermal force.
    if (!halfCycle)
        thermal.m_dStiffness = 0.0;
    thermal.m_bIBAGenerated = true;
    m_pModel->m_struts.push_back(thermal);
    // Strut results are indexed like m_struts, and the force calculation writes to them by that
    // index, so they must grow with each strut added.
    ResultSet().m_vResults.back().m_vStrutResults.resize(m_pModel->m_struts.size());
}

// The switch is written to the model's own stage, so it outlasts this analysis.
void CKervAnalysis::SetupIBStage(int stage)
{
    // PD 6694-1 stages run without redistribution.
    if (m_pModel->m_integralBridgeData.GetAnalysisFull_PD6694())
        m_pModel->m_stages[stage].m_Analysis.m_nRedistribute = 0;
    SetUp(stage);
}

// Runs one generated stage from soil matrix to stored result, then gives it the at-rest pressures
// that SearchH later compares with the effective pressures. Each solving step depends on
// m_bContinue, so a failure skips the steps after it, but the stage is stored in either case.
void CKervAnalysis::AnalyseIBStage(int stage, bool atRest, bool contraction)
{
    // This refers to the entry in the result set itself. Only the stage's mark and name are
    // carried over, so a repeated analysis of the same stage starts without values from the last
    // one.
    VekKervResult& result = StageResult(stage);
    VekKervResult fresh;
    fresh.SetIsIBAStage(result.IsIBAStage());
    fresh.SetIBAStageName(result.GetIBAStageName());
    fresh.m_vStrutResults.resize(m_pModel->m_struts.size());
    fresh.m_vNodeResults.resize(m_pModel->m_stages[stage].m_vNodes.size());
    result = std::move(fresh);

    SetupIBStage(stage);
    Workspace& m = *m_Work;
    m.Size(m_nNodes, !UsesSprings());
    SoilMatrix(StageResult(stage), true, contraction);
    if (m_bContinue) {
        CheckMinEffStress();
        StrutEffects(m.rotationFlexibility, m.momentTransfer, m.wallStiffness, m.couplingBand, m.rotationBand,
                     m.translationBand);
    }
    // Without an out-of-balance force the generated stage keeps its initial soil state.
    if (m_bContinue && m_bOutOfBalance) {
        WallMatrix(m.totalFlexibility, m.zenfWork, m.zenfNodeWork, m.leftSoil, m.rightSoil, m.wallStiffness,
                   m.momentTransfer, m.rotationFlexibility, m.couplingBand, m.rotationBand, m.translationBand);
        if (m_bContinue) {
            Iterate(m.totalFlexibility, m.leftSoil, m.rightSoil, StageResult(stage), true, contraction);
            // CalculateForces reads m_NodePair. Above the soil the final pass leaves that at zero
            // for a continuum, or at the spring correction alone, while m_SoilForce holds the
            // whole force there, including water. Without this copy the water force on those nodes
            // would be lost.
            m_NodePair = m_SoilForce;
        }
    }
    // A stage that ran out of iterations still gets its wall forces, so that its last state can be
    // stored and looked at.
    if (m_nStatus == AnalysisStatus::Success || m_nStatus >= AnalysisStatus::NoConvergence)
        CalculateForces(m.momentTransfer, m.wallStiffness, m.rotationFlexibility, m.couplingBand, m.rotationBand,
                        m.translationBand);
    StoreStageResult(stage);

    VekKervResult& stored = StageResult(stage);
    const VekKervIntegralBridgeData& ib = m_pModel->m_integralBridgeData;
    if (!ib.UseAtRestProfileAsPeFromLastNonIBAStage()) {
        m_pModel->CalculateEarthPressuresAtRest(m_Stage, &stored);
    } else if (!atRest) {
        // With the profile option, the at-rest stage itself is left as stored and the other stages
        // take their at-rest pressures from the saved profile, as far as both have nodes.
        for (size_t i = 0; i < stored.m_vNodeResults.size() && i < IBAtRestProfile.size(); ++i) {
            stored.m_vNodeResults[i].SetK0HeffLeft(IBAtRestProfile[i].GetK0HeffLeft());
            stored.m_vNodeResults[i].SetK0HeffRight(IBAtRestProfile[i].GetK0HeffRight());
        }
    }
}

// Turns the movement between two results into a strain per node. An element moving 10 mm at level
// 5 and 8 mm at level 4 has 0.002, or -0.002 on the left side. A node takes the mean of the
// elements above and below it: elements of 0.002 and 0.004 give nodes 0.002, 0.003 and 0.004.
void CKervAnalysis::NodalRotationalStrains(VekKervResult& current, const VekKervResult& previous, bool leftSide,
                                           double F)
{
    // Levels come from the first stage, so all results compared here must share its mesh.
    const std::vector<VekKervNode>& nodes = m_pModel->m_stages[0].m_vNodes;
    const int n = static_cast<int>(current.m_vNodeResults.size());
    const bool everyPair = m_pModel->m_integralBridgeData.GetAnalysisFull_PD6694();
    auto movement = [&](int k) { return Movement(current, previous, k); };
    auto record = [&](int k, double strain) {
        VekKervNodeResult& r = current.m_vNodeResults[k];
        // The strain held from the pass before is recorded as the assumed one before the new value
        // replaces it, so the two can be compared for convergence.
        r.m_dAssumedRotationalStrain = IBNodeRotationalStrain[k];
        r.m_dCalculatedRotationalStrain = strain;
        IBNodeRotationalStrain[k] = strain;
    };
    bool first = true;
    double before = 0.0;
    for (int k = 0; k + 1 < n; ++k) {
        // Unless every pair counts, elements wholly above the formation level are passed over, and
        // their nodes keep the strain they had. The element that spans the level still counts.
        if (!everyPair && Pelix::AboveLevel(nodes[k + 1].m_dLevel, F))
            continue;
        // Rotational strain of the element: the change of its tilt between the two results.
        double s = (movement(k) - movement(k + 1)) / (nodes[k].m_dLevel - nodes[k + 1].m_dLevel);
        if (leftSide)
            s = -s;
        record(k, first ? s : 0.5 * (s + before));
        // The bottom node has no element below it to average with, so it takes the last element's
        // strain unchanged.
        if (k == n - 2)
            record(n - 1, s);
        before = s;
        first = false;
    }
}

// Walks down the node pairs from the formation level and returns the depth at which H' ends, by
// strain threshold or by pressure. The strain method needs the nodal strains already recorded in
// the current result.
double CKervAnalysis::SearchH(const VekKervResult& current, bool leftSide, double F) const
{
    const std::vector<VekKervNode>& nodes = m_pModel->m_stages[0].m_vNodes;
    const VekKervIntegralBridgeData& ib = m_pModel->m_integralBridgeData;
    const int n = static_cast<int>(current.m_vNodeResults.size());
    auto level = [&](int k) { return nodes[k].m_dLevel; };
    // The least H' that counts: down to the first node below the formation level.
    double Hmin = 0.001;
    // With nodes at 10, 9 and 8 and F at 9, the loop stops at node 8 and Hmin is 1. If the top
    // node is already below F, the small starting value stays.
    for (int k = 0; k + 1 < n && Pelix::AtOrAboveLevel(level(k), F); ++k)
        Hmin = F - level(k + 1);
    double H = 0.0;
    for (int j = 0; j + 1 < n; ++j) {
        const double zj = level(j), zk = level(j + 1);
        if (Pelix::AboveLevel(zj, F))
            continue;
        const VekKervNodeResult& a = current.m_vNodeResults[j];
        const VekKervNodeResult& b = current.m_vNodeResults[j + 1];
        if (ib.m_bUseThresholdStrainForH) {
            // H' ends where the nodal rotational strain falls through the threshold.
            const float sa = static_cast<float>(a.m_dCalculatedRotationalStrain);
            const float sb = static_cast<float>(b.m_dCalculatedRotationalStrain);
            const double t = ib.m_dThresholdRotationalStrain;
            if ((sa - t) * (sb - t) <= 0.0) {
                // Linear interpolation by distance from the threshold: strains 0.003 at level 5
                // and 0.001 at level 4 with a threshold of 0.002 give z = 4.5.
                double z = zj - (zj - zk) * std::abs(sa - t) / (std::abs(sb - t) + std::abs(sa - t));
                // If both strains equal the threshold, the interpolation divides zero by zero, and
                // this test puts the upper node's level in place of the result.
                if (sa == t)
                    z = zj;
                else if (sb == t)
                    z = zk;
                return F - z;
            }
            // No crossing down to the last pair: H' reaches the bottom node.
            if (j == n - 2)
                return F - zk;
            continue;
        }
        // H' ends where the effective pressure falls back to the at-rest profile.
        const double peJ = leftSide ? a.m_dHorizStressLeft : a.m_dHorizStressRight;
        const double peK = leftSide ? b.m_dHorizStressLeft : b.m_dHorizStressRight;
        const double k0J = leftSide ? a.GetK0HeffLeft() : a.GetK0HeffRight();
        const double k0K = leftSide ? b.GetK0HeffLeft() : b.GetK0HeffRight();
        CEdge pe, k0;
        // Level is the x coordinate and pressure the y, so the x of an intersection is the level
        // where the two profiles meet.
        pe.SetLine(QPointF(zj, static_cast<float>(peJ)), QPointF(zk, static_cast<float>(peK)));
        k0.SetLine(QPointF(zj, static_cast<float>(k0J)), QPointF(zk, static_cast<float>(k0K)));
        QPointF at;
        if (pe.Intersect(k0, at, true)) {
            // A pressure that climbs from below the at-rest profile to above it marks the start of
            // the raised zone, not its end, so H stays as it was.
            const bool risesThrough = (peJ < k0J && peK >= k0K) || (peJ == k0J && peK > k0K);
            if (!risesThrough)
                H = F - at.x();
        } else if (k0J > peJ && k0K > peK) {
            continue;
        } else if (k0K > (1.0 - 0.01 * ib.m_dIntersectionTolerance) * peK) {
            // The profiles do not cross, but the pressure has come close enough at the lower node.
            // With a tolerance of 5 and a pressure of 100, an at-rest value above 95 ends H'
            // there.
            H = F - zk;
        }
        // H' is a depth below F: deeper than Hmin by more than the level tolerance.
        if (Pelix::BelowLevel(F - H, F - Hmin))
            return H;
    }
    return n > 0 ? F - level(n - 1) : 0.0;
}

void CKervAnalysis::CalculateDandH(VekKervResult& current, const VekKervResult& previous, bool leftSide, float& d,
                                   float& H)
{
    // Both outputs are cleared first, so too few nodes or a shorter previous result returns zeros.
    d = H = 0.0f;
    const int n = static_cast<int>(current.m_vNodeResults.size());
    if (n < 2 || static_cast<int>(previous.m_vNodeResults.size()) < n)
        return;
    const double F = FormationLevel(leftSide);
    // This must come before SearchH, which reads the strains recorded here.
    if (m_pModel->m_integralBridgeData.UseNodalRotationalStrain())
        NodalRotationalStrains(current, previous, leftSide, F);
    const double depth = SearchH(current, leftSide, F);
    H = static_cast<float>(depth);

    // d': the change of displacement between the two results at mid-depth of H'.
    const std::vector<VekKervNode>& nodes = m_pModel->m_stages[0].m_vNodes;
    const double zm = F - 0.5 * depth;
    int i = 0;
    while (i < n && Pelix::AboveLevel(nodes[i].m_dLevel, zm))
        ++i;
    // The clamp also keeps i - 1 valid. Outside the mesh the line through the end pair is
    // extended.
    i = std::clamp(i, 1, n - 1); // beyond the nodes: the end pair
    auto movement = [&](int k) { return Movement(current, previous, k); };
    const double z0 = nodes[i - 1].m_dLevel;
    const double z1 = nodes[i].m_dLevel;
    // With movements of 10 mm at level 5 and 6 mm at level 4, mid-depth 4.5 gives 8 mm. The
    // magnitude is taken, so d' carries no direction.
    d = static_cast<float>(std::abs((zm - z0) * (movement(i) - movement(i - 1)) / (z1 - z0) + movement(i - 1)));
}

void CKervAnalysis::RemoveIBAGeneratedStages(bool keepLeftPair)
{
    std::vector<VekKervStage>& stages = m_pModel->m_stages;
    // With IBStageIndex 3, stages 0 to 3 stay, or 0 to 4 with the left pair, and the current stage
    // becomes the last one kept.
    const int keep = IBStageIndex + (keepLeftPair ? 2 : 1);
    m_nStage = keep - 1;
    if (static_cast<int>(stages.size()) > keep)
        stages.erase(stages.begin() + keep, stages.end());
    const int rightStage = IBStageIndex + 2;
    // Struts not marked as generated always stay. With the left pair kept, the generated ones that
    // go are those entering at the first stage removed.
    std::erase_if(m_pModel->m_struts, [&](const VekKervStrut& s) {
        return s.IsIBAGneratedStrut() && (!keepLeftPair || s.GetStageIn() == rightStage);
    });
    VekKervSetResult& set = ResultSet();
    set.m_vPlotList.resize(stages.size());
    // The plot list is renumbered to cover every remaining stage, which discards any earlier
    // selection.
    std::iota(set.m_vPlotList.begin(), set.m_vPlotList.end(), 0);
    set.m_vResults.resize(stages.size());
}

// Saving and restoring both walk this one list, so slot k of the snapshot is the same vector in
// each. A vector added here is covered by both, once the array size is raised.
const std::array<Eigen::VectorXd CKervAnalysis::*, 10>& CKervAnalysis::SnapshotVectors()
{
    static const std::array<Eigen::VectorXd CKervAnalysis::*, 10> vectors{
        &CKervAnalysis::m_vWallShear,   &CKervAnalysis::m_vBendingMoment,     &CKervAnalysis::m_vWallMoment,
        &CKervAnalysis::m_vNodalMoment, &CKervAnalysis::m_vDisplacement,      &CKervAnalysis::m_vIncrement,
        &CKervAnalysis::m_vRotationIncrement, &CKervAnalysis::m_vRotation,    &CKervAnalysis::m_vOutOfBalance,
        &CKervAnalysis::m_vNodalForce};
    return vectors;
}

// Copies the first m_nNodes entries of the working state, replacing the last snapshot. Pore
// pressures and node flags are not part of it.
void CKervAnalysis::CacheIBAResultVariables()
{
    IBSnapshot.vectors.clear();
    for (Eigen::VectorXd CKervAnalysis::*v : SnapshotVectors())
        IBSnapshot.vectors.push_back((this->*v).head(m_nNodes));
    IBSnapshot.soilForce = m_SoilForce.topRows(m_nNodes);
    IBSnapshot.nodePair = m_NodePair.topRows(m_nNodes);
    IBSnapshot.nodeState.assign(m_NodeState.begin(), m_NodeState.begin() + m_nNodes);
}

// Lengths come from the snapshot, not from the current node count, so the working arrays must be
// at least as long as when it was taken. Entries beyond that length are left alone.
void CKervAnalysis::RestoreIBAResultVariables()
{
    for (size_t k = 0; k < IBSnapshot.vectors.size(); ++k)
        (this->*SnapshotVectors()[k]).head(IBSnapshot.vectors[k].size()) = IBSnapshot.vectors[k];
    m_SoilForce.topRows(IBSnapshot.soilForce.rows()) = IBSnapshot.soilForce;
    m_NodePair.topRows(IBSnapshot.nodePair.rows()) = IBSnapshot.nodePair;
    std::copy(IBSnapshot.nodeState.begin(), IBSnapshot.nodeState.end(), m_NodeState.begin());
}
