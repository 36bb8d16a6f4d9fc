// Soil state of a generated integral-bridge stage: the densified backfill
// zone, its earth-pressure coefficients, unit weight and stiffness, and the
// parameters each node result keeps of them.
#include "calc/CKervAnalysis.h"

#include "calc/KervData.h"

#include <algorithm>
#include <cmath>

using namespace Pelix::Data;

bool CKervAnalysis::InDensifiedZone(int node, int side) const
{
    return IBInProgress && m_pModel->IsNodeinIBADensifiedZone(m_nStage, node, side, IBHBack, IBHFront, IBBackSide,
                                                              IBFrontSide);
}

double CKervAnalysis::IBRatio(int node, int side) const
{
    if (!IBInProgress)
        return 0.0;
    if (m_pModel->m_integralBridgeData.UseNodalRotationalStrain())
        return IBNodeRotationalStrain[node];
    // The rotational strain d'/H' of the side.
    return side == 0 ? IBDBack / IBHBack : IBDFront / IBHFront;
}

double CKervAnalysis::OverconsolidationRatio(int node, int side) const
{
    if (m_nStage == 0)
        return 1.0;
    const VekKervResult& before = StageResult(m_nStage - 1);
    if (node >= static_cast<int>(before.m_vNodeResults.size()))
        return 1.0;
    const VekKervNodeResult& r = before.m_vNodeResults[node];
    const double largest = side == 0 ? r.m_dMaxVertStressLeft : r.m_dMaxVertStressRight;
    const double now = m_NodeState[node][side][VerticalStressStrip];
    // The largest vertical stress the soil has carried over the one it carries
    // now; soil that carries none has no ratio (its K0 multiplies zero stress).
    if (largest > 0.0 && largest > now && now > 0.0)
        return std::max(1.0, largest / now);
    return 1.0;
}

double CKervAnalysis::DensifiedUnitWeightMultiplier(int side, bool contraction) const
{
    const VekPartialFactorSet& set = FactorSet();
    if (set.m_nType != Pelix::VekGlobal::FactorSetEurocode7 || set.Name() != QLatin1String("DA1-1"))
        return 1.0;
    // Design Approach 1 combination 1: 1.35 on the side the deck movement loads, 0.95 on the other.
    const bool loaded = (side == 0) != contraction;
    return loaded ? 1.35 : 0.95;
}

CKervAnalysis::SoilCoefficients CKervAnalysis::DensifiedZoneCoefficients(int node, int side, int material,
                                                                        double ratio, bool contraction) const
{
    const double passiveFactor = 1.0 / m_dDirectKpReciprocal[side]; // factor 44 or 45
    SoilCoefficients k;
    m_pModel->CalculateIBKParams(m_pModel->m_materials[material], ratio, m_dIBModulusFactor, 1.0 / Factor(0),
                                 OverconsolidationRatio(node, side), k.k0, k.ka, k.kp, k.kac, k.kpc, side == 0,
                                 contraction);
    k.kpPrime = k.kp * passiveFactor;
    k.kpcPrime = k.kpc * std::sqrt(passiveFactor);
    return k;
}

bool CKervAnalysis::EnhancesStiffness(int material) const
{
    // A material without a stiffness curve keeps its own modulus.
    const VekKervMaterial& m = m_pModel->m_materials[material];
    return m.m_cIBExcludeStiffness == 0 && m.m_nIBStiffnessCurve >= 2;
}

VekKervNodeResult* CKervAnalysis::FilledNodeResult(int node) const
{
    std::vector<VekKervNodeResult>& results = StageResult(m_nStage).m_vNodeResults;
    return node < static_cast<int>(results.size()) ? &results[node] : nullptr;
}

void CKervAnalysis::StoreIBParameters(int node, int side, double unitWeight, const SoilCoefficients& k) const
{
    VekKervNodeResult* r = FilledNodeResult(node);
    if (!r)
        return;
    const bool left = side == 0;
    (left ? r->m_dIBDensityLeft : r->m_dIBDensityRight) = unitWeight;
    (left ? r->m_dIBK0Left : r->m_dIBK0Right) = k.k0;
    (left ? r->m_dIBKaLeft : r->m_dIBKaRight) = k.ka;
    (left ? r->m_dIBKacLeft : r->m_dIBKacRight) = k.kac;
    (left ? r->m_dIBKpLeft : r->m_dIBKpRight) = k.kp;
    (left ? r->m_dIBKpcLeft : r->m_dIBKpcRight) = k.kpc;
}

void CKervAnalysis::StoreIBStiffness(int node, int side, int material, double modulus, double ratio) const
{
    VekKervNodeResult* r = FilledNodeResult(node);
    if (!r)
        return;
    const bool left = side == 0;
    (left ? r->m_dIBELeft : r->m_dIBERight) = modulus;
    // Below the threshold strain the stiffness is not reduced by strain ratcheting.
    if (EnhancesStiffness(material) && ratio > m_pModel->m_integralBridgeData.m_dThresholdRotationalStrain)
        (left ? r->m_dRfgLeft : r->m_dRfgRight) =
            m_pModel->CalculateRFG(ratio, m_pModel->m_materials[material].m_nIBStiffnessCurve);
}
