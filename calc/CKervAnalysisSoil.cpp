// Soil state per node and side: stresses, limits and spring stiffness.
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"
#include "platform/util/Dimension.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Pelix::Data;

double CKervAnalysis::SidePorePressure(int node, int side) const
{
    return node == m_nTopWaterNode[side] ? m_dTopWaterPressure[side] : m_vPorePressure[side][node];
}

double CKervAnalysis::MaterialModulusAt(int material, double level) const
{
    const MaterialRecord& r = Record(material);
    // E at the reference level plus the gradient down to the level.
    return r[RecE0] + (r[RecY0] - level) * r[RecEGradient];
}

std::pair<double, double> CKervAnalysis::UnitWeights(int node, int side, double densifiedMultiplier) const
{
    const auto weight = [&](int k, bool densified) {
        const int m = k < m_nNodes ? MaterialIndex(k, side) : -1;
        if (m < 0)
            return 0.0;
        return densified ? densifiedMultiplier * Record(m)[RecDensifiedUnitWeight] : Record(m)[RecUnitWeight];
    };
    if (MaterialIndex(node, side) < 0)
        return {0.0, 0.0};
    if (!InDensifiedZone(node, side))
        return {weight(node, false), weight(node + 1, false)};
    return {weight(node, true), weight(node + 1, InDensifiedZone(node + 1, side))};
}

void CKervAnalysis::WaterOnlySlots(SoilSlots& state, double porePressure, double tributary) const
{
    state.fill(0.0);
    state[ActiveLimit] = state[PassiveLimit] = state[HorizontalForce] = porePressure * tributary;
}

CKervAnalysis::SoilCoefficients CKervAnalysis::StandardCoefficients(int node, int side, int material,
                                                                   bool overconsolidatedK0) const
{
    const MaterialRecord& r = Record(material);
    const double passiveFactor = 1.0 / m_dDirectKpReciprocal[side]; // factor 44 or 45
    SoilCoefficients k;
    k.k0 = r[RecK0];
    // A generated integral-bridge stage may raise K0 by the square root of the overconsolidation ratio.
    if (overconsolidatedK0 && IBInProgress && m_pModel->m_integralBridgeData.UseOCRInK0())
        k.k0 *= std::sqrt(OverconsolidationRatio(node, side));
    k.ka = r[RecKa];
    k.kac = r[RecKac];
    if (m_bSeismicMOPassive && m_bSeismicSide == (side == 0)) {
        k.kpPrime = SeismicKp(node, side) * passiveFactor;
        k.kpcPrime = 0.0;
    } else {
        k.kpPrime = r[RecKp] * passiveFactor;
        k.kpcPrime = r[RecKpc] * std::sqrt(passiveFactor);
    }
    k.kp = k.kpPrime;
    k.kpc = k.kpcPrime;
    return k;
}

void CKervAnalysis::krvl2a(bool leftSide, int node, bool inDensifiedZone, SoilSlots& state, int material,
                           double b, double k0, double kr, double ka, double kac, double kpPrime, double kpcPrime,
                           double s1, double s2, double s3, double boundaryDistance, double c, double u,
                           double level, double sv, int signedMaterial, double ibRatio, int curve, bool update)
{
    // Active effective pressure, never below zero (tension cut-off).
    const double pa = std::max(0.0, sv * ka - c * kac + s3 / b);
    const double activeForce = (pa + u) * b;
    state[ActiveLimit] = activeForce > 0.0 ? activeForce : 0.0;
    state[PassiveLimit] = (sv * kpPrime + c * kpcPrime + u) * b;
    // Vertical effective stress at which the passive pressure equals the active one.
    state[MinimumForce] = (pa - c * kpcPrime) / kpPrime;
    // The densified backfill of an integral bridge is stiffened by its small-strain modulus.
    const double E = IBRequested && inDensifiedZone && EnhancesStiffness(material)
                         ? m_pModel->CalculateEnhancedStiffness(sv, k0, kr, ibRatio, curve)
                         : MaterialModulusAt(material, level);
    state[SpringStiffness] = E * b / boundaryDistance;
    if (IBInProgress)
        StoreIBStiffness(node, leftSide ? 0 : 1, material, E, ibRatio);
    if (m_nStage == 0 || signedMaterial < 0) {
        // At rest: new soil, or the initial state.
        state[HorizontalStress] = k0 * sv + s2;
    } else {
        // Existing soil changes by Kr times the change in vertical effective stress.
        if (update)
            state[HorizontalStress] -= s2;
        state[HorizontalStress] = (sv - state[VerticalStress]) * kr + state[HorizontalStress] + s2;
    }
    state[HorizontalForce] = (u + state[HorizontalStress]) * b;
    state[VerticalStressStrip] = sv + s1;
    state[VerticalStress] = sv;
}

void CKervAnalysis::ApplyNodeState(int node, int side, double verticalStress, double porePressure,
                                   int signedMaterial, bool update, double unitWeight, bool contraction)
{
    const int material = std::abs(signedMaterial) - 1;
    const bool inZone = InDensifiedZone(node, side);
    const double ratio = IBRatio(node, side);
    const SoilCoefficients k = inZone ? DensifiedZoneCoefficients(node, side, material, ratio, contraction)
                                      : StandardCoefficients(node, side, material, !update);
    if (IBInProgress)
        StoreIBParameters(node, side, unitWeight, k);
    krvl2a(side == 0, node, inZone, m_NodeState[node][side], material, m_vTributary[node], k.k0,
           Record(material)[RecKr], k.ka, k.kac, k.kpPrime, k.kpcPrime, m_StripStress(node, side),
           m_StripIncrement(node, side), m_WedgeForce(node, side), m_vBoundaryDistance[side][node],
           m_Cohesion(node, side), porePressure, Level(node), verticalStress, signedMaterial, ratio,
           m_pModel->m_materials[material].m_nIBStiffnessCurve, update);
}

void CKervAnalysis::FailNegativeEffectiveStress(int side, int node)
{
    m_nSide = side;
    Fail(AnalysisStatus::NegativeEffectiveStress, QStringLiteral("Error:  Negative Effective Stress"), 0, node,
         NodeSideText(side, node));
}

QString CKervAnalysis::NodeSideText(int side, int node) const
{
    const Pelix::Data::CUnit& units = m_pModel->Units();
    const QString level = QStringLiteral(" at %1 %2")
                              .arg(QString::number(Level(node) * units.Conversion(Pelix::Dimension::Length), 'f', 3),
                                   units.Label(Pelix::Dimension::Length));
    const int material = MaterialIndex(node, side);
    if (material < 0)
        return level;
    return level + QStringLiteral(" in ") + m_pModel->m_materials[static_cast<std::size_t>(material)].ItemName(material + 1);
}

void CKervAnalysis::SoilMatrix(VekKervResult&, bool, bool contraction)
{
    m_dIBModulusFactor = IBInProgress ? m_pModel->CalculateCFactor(IBStageIndex) : 0.0;
    PrepareSurcharges();
    m_UniformStress.setZero();
    m_StripStress.setZero();
    m_StripIncrement.setZero();
    m_WedgeForce.setZero();
    for (SideSlots& node : m_NodeState)
        for (SoilSlots& state : node)
            std::fill(state.begin(), state.begin() + HorizontalForce + 1, 0.0); // state 0-3
    for (int side = 0; side < 2 && m_bContinue; ++side) {
        m_nSide = side;
        std::fill(m_vSurchargeKaDepth.begin(), m_vSurchargeKaDepth.end(), 0.0);
        std::fill(m_vSurchargeAssigned.begin(), m_vSurchargeAssigned.end(), 0.0);
        SoilMatrixSide(side, contraction);
    }
}

void CKervAnalysis::SoilMatrixSide(int side, bool contraction)
{
    const double densifiedMultiplier = DensifiedUnitWeightMultiplier(side, contraction);
    const int n = m_nNodes;
    const int top = m_Stage.TopNode(side);
    bool firstFound = false;
    double L = 0.0; // half element above
    double M = 0.0; // running total vertical stress
    for (int K = 0; K < n; ++K) {
        const int N = MaterialIndex(K, side);
        const auto [gamma, gammaBelow] = UnitWeights(K, side, densifiedMultiplier);
        const double u = SidePorePressure(K, side);
        if (N >= 0 && !firstFound && u > 0.0)
            M = u;
        if (K < top || N < 0) {
            WaterOnlySlots(m_NodeState[K][side], u, m_vTributary[K]);
            continue;
        }
        const double level = Level(K);
        if (K > 0)
            L = 0.5 * m_vElementLength[K - 1];
        const double Lb = HalfElementBelow(K);
        const bool frozen = N >= 0 && IsFrozenPorePressure(N);
        if (K == top && K > 0)
            M = gamma * L + (frozen ? 0.0 : m_Stage.WaterPressure(side, level + L));

        double s1 = 0.0, s2 = 0.0, s3 = 0.0;
        const double t = m_pModel->IsStripCalcModeLegacy()
                             ? krvl2c(level, N >= 0 ? Record(N)[RecKa] : 0.0, L, Lb, &s1, &s2, &s3)
                             : krvl2d(K, level, N, L, Lb, &s1, &s2, &s3);
        m_UniformStress(K, side) = t;
        m_StripStress(K, side) = s1;
        m_StripIncrement(K, side) = s2;
        m_WedgeForce(K, side) = s3;

        M += t;
        double sv = M - u;
        if (K < n - 1)
            M = M - t + (gamma + gammaBelow) * m_vElementLength[K] / 2.0;
        if (!firstFound) {
            if (K == 0) {
                // Node 0 carries a quarter of its element's weight.
                sv = gamma * m_vElementLength[0] / 4.0 + t;
                if (Pelix::BelowLevel(level, m_Stage.TopWaterLevel(side))) {
                    if (u > 0.0)
                        M -= u - m_vPorePressure[side][0];
                } else {
                    sv -= u;
                    if (u > 0.0)
                        M -= u;
                }
            }
            firstFound = true;
        }
        if (!frozen && sv < -1e-6) {
            FailNegativeEffectiveStress(side, K);
            return;
        }
        ApplyNodeState(K, side, sv, u, m_vMaterial[side][K], false, gamma, contraction);
    }
}

void CKervAnalysis::CheckMinEffStress()
{
    const int n = m_nNodes;
    for (int side = 0; side < 2; ++side) {
        const std::vector<double>& u = m_vPorePressure[side];
        const int top = m_Stage.TopNode(side);
        for (int i = std::max(top, 0); i < n - 1; ++i) {
            const int material = MaterialIndex(i, side);
            if (material < 0)
                continue;
            const MaterialRecord& r = Record(material);
            const double ka = r[RecKa];
            const double kac = r[RecKac];
            const double c = m_Cohesion(i, side);
            const double gamma = r[InDensifiedZone(i, side) ? RecDensifiedUnitWeight : RecUnitWeight];
            double l = 0.0;
            for (int j = i + 1; j < n; ++j)
                l = std::max(l, m_NodeState[j][side][MinimumForce] - m_NodeState[i][side][VerticalStress] -
                                    m_NodeState[j][side][VerticalStress]);
            double q = std::max(0.0, (l - c * kac / ka) * ka);
            // Effective unit weight allowing for the pore-pressure gradient.
            double gradient = (u[i + 1] - u[i]) / m_vElementLength[i];
            if (i > top)
                gradient += 0.5 * (u[i] - u[i - 1]) / m_vElementLength[i - 1];
            const double gammaEff = std::max(0.1, gamma - gradient);
            const double h = m_vTributary[i];
            // Below the tension-crack depth the equivalent-fluid minimum applies.
            if (h > 2.0 * c / (std::sqrt(ka) * gammaEff))
                q = std::max(q, ka * gammaEff * h / 2.0 - c * kac + c * c / (gammaEff * h / 2.0));
            m_NodeState[i][side][MinimumForce] = h * q;
        }
    }
}

double CKervAnalysis::TotalVerticalStressAt(int k, int side) const
{
    const int top = m_Stage.TopNode(side);
    double S = 0.0;
    for (int i = std::max(top, 0); i < k; ++i) {
        const int N = MaterialIndex(i, side);
        const auto [gamma, gammaBelow] = UnitWeights(i, side, 1.0);
        if (i == top && i > 0) {
            const double L = 0.5 * m_vElementLength[i - 1];
            const bool frozen = N >= 0 && IsFrozenPorePressure(N);
            S = gamma * L + (frozen ? 0.0 : m_Stage.WaterPressure(side, Level(i) + L));
        }
        S += (gamma + gammaBelow) * m_vElementLength[i] / 2.0;
    }
    if (k == top && k > 0) {
        const int N = MaterialIndex(k, side);
        const double L = 0.5 * m_vElementLength[k - 1];
        const bool frozen = N >= 0 && IsFrozenPorePressure(N);
        S = UnitWeights(k, side, 1.0).first * L + (frozen ? 0.0 : m_Stage.WaterPressure(side, Level(k) + L));
    }
    return S;
}

void CKervAnalysis::UpdateSoilMatrix(int, int k, int, const VekKervResult&, bool, bool contraction)
{
    const int side = m_nSide;
    SoilSlots& state = m_NodeState[k][side];
    std::fill(state.begin(), state.begin() + HorizontalForce + 1, 0.0);
    const double u = SidePorePressure(k, side);
    const int material = MaterialIndex(k, side);
    if (material < 0) {
        WaterOnlySlots(state, u, m_vTributary[k]);
        return;
    }
    const double gamma = UnitWeights(k, side, 1.0).first;
    double sv = TotalVerticalStressAt(k, side) + m_UniformStress(k, side) - u;
    if (k == 0 && m_Stage.TopNode(side) <= 0)
        sv = gamma * m_vElementLength[0] / 4.0 + m_UniformStress(0, side) - u;
    ApplyNodeState(k, side, sv, u, material + 1, true, gamma, contraction);
}

void CKervAnalysis::UpdateSoilMatrix2(int, int k, int, double newPorePressure, const VekKervResult&, bool, bool)
{
    const int side = m_nSide;
    SoilSlots& state = m_NodeState[k][side];
    // Total vertical stress unchanged: the effective stress takes up the change.
    const double sv = m_vPorePressure[side][k] + state[VerticalStress] - newPorePressure;
    std::fill(state.begin(), state.begin() + HorizontalForce + 1, 0.0);
    const int material = MaterialIndex(k, side);
    if (material < 0) {
        WaterOnlySlots(state, newPorePressure, m_vTributary[k]);
        return;
    }
    ApplyNodeState(k, side, sv, newPorePressure, material + 1, true, std::numeric_limits<double>::max(), false);
}
