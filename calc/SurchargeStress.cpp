#include "calc/SurchargeStress.h"

#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace SurchargeStress {

namespace {

constexpr float kNoWedge = -1e20f;

bool NeverRemoved(const Surcharge& s)
{
    return s.stageOut < 0;
}

// Steps shared by both methods: adds t, s1 and s2 of one acting surcharge.
// Returns the strip's depth hs when the method's lateral force follows, 0
// for a uniform surcharge, a strip in its removal stage or a zone with no
// depth below the load.
double AddElasticTerms(const Surcharge& s, int stage, const NodeZone& zone, Stresses& out)
{
    const double h = s.level - zone.level;
    const double T = zone.Tributary();
    // Share of the tributary zone that lies below the load.
    const double G = (zone.above > h && T > 0.0) ? (h + zone.below) / T : 1.0;
    const double q = s.pressure;
    if (s.IsUniform()) {
        out.t += q * G;
        return 0.0;
    }
    const double hs = (zone.above > h || h < 0.01) ? (h + zone.below) / 2.0 : h;
    if (hs <= 0.0)
        return 0.0;
    // Elastic strip load on a half-space, doubled for the rigid wall (its
    // mirror image): delta to the near edge, alpha the angle the strip subtends.
    const double delta = std::atan(s.offset / hs);
    const double alpha = std::atan((s.offset + s.width) / hs) - delta;
    if (stage == s.stageIn || stage == s.stageOut) {
        const double horizontal =
            2.0 * G * s.Ks * q * (alpha - std::sin(alpha) * std::cos(2.0 * delta + alpha)) / std::numbers::pi;
        if (stage == s.stageOut) {
            out.s2 -= horizontal;
            return 0.0;
        }
        out.s2 += horizontal;
    }
    out.s1 += 2.0 * G * q * (alpha + std::sin(alpha) * std::cos(2.0 * delta + alpha)) / std::numbers::pi;
    return hs;
}

// Gives the node the part of a cumulative force not yet assigned above it,
// at most |q| T Ka, signed as the pressure.
void AssignIncrement(double cumulative, double cap, double pressure, double& assigned, Stresses& out)
{
    const double increment = std::min(cap, std::max(0.0, cumulative - assigned));
    assigned += increment;
    out.s3 += std::copysign(increment, pressure);
}

// Covered width of a surcharge under a wedge reaching x from the wall.
float CoveredWidth(const Surcharge& s, float x)
{
    if (s.IsUniform())
        return x;
    return std::clamp(x - static_cast<float>(s.offset), 0.0f, static_cast<float>(s.width));
}

bool ActsBeyondRemoval(const Surcharge& s, int stage)
{
    return s.IsUniform() || stage != s.stageOut;
}

// Trial widths: the strips' edges and the slip planes from the angle
// 40 - phi'd/2 to the vertical in steps of 1 degree, up to the plane that
// reaches the far edge and at least past the unloaded soil's critical plane
// (45 - phi'/2 from the vertical). Empty when the node lies at or above a
// loaded level.
std::set<float> TrialWidths(const std::vector<const Surcharge*>& acting, const NodeZone& zone,
                            double designPhiDegrees)
{
    std::set<float> widths;
    const auto insertPositive = [&widths](float x) {
        if (x > 0.0f)
            widths.insert(x);
    };
    for (const Surcharge* s : acting) {
        if (Pelix::AtOrAboveLevel(zone.level, s->level))
            return {};
        const float h = static_cast<float>(s->level - zone.level);
        if (s->IsUniform())
            continue;
        const float farEdge = static_cast<float>(s->offset + s->width);
        insertPositive(static_cast<float>(s->offset));
        insertPositive(farEdge);
        const float first = 40.0f - static_cast<float>(designPhiDegrees) / 2.0f;
        for (float angle = first; angle < 90.0f; angle += 1.0f) {
            const float x = h * std::tan(angle * std::numbers::pi_v<float> / 180.0f);
            if (x >= farEdge && angle > first + 10.0f)
                break;
            insertPositive(x);
        }
    }
    return widths;
}

} // namespace

Surcharge FromModel(const Pelix::Data::VekSurcharge& surcharge, double factoredPressure)
{
    Surcharge s;
    s.level = surcharge.GetLevelLoad();
    s.pressure = factoredPressure;
    // A load flagged uniform covers the whole side whatever its stored edges.
    const bool uniform = surcharge.GetIsUniformLoad() != 0;
    s.offset = uniform ? -1.0 : surcharge.GetOffsetLoad();
    s.width = uniform ? 0.0 : surcharge.GetWidthLoad();
    s.Ks = surcharge.m_dKs;
    s.side = surcharge.GetLoadSide() == 0 ? 0 : 1;
    s.stageIn = surcharge.GetStageIn();
    s.stageOut = surcharge.GetStageOut();
    return s;
}

bool Acts(const Surcharge& s, int stage, int side, const NodeZone& zone)
{
    if (s.stageIn < 0 || s.stageIn > stage || s.side != side)
        return false;
    const bool present = s.IsUniform() ? (NeverRemoved(s) || s.stageOut > stage)
                                       : (NeverRemoved(s) || s.stageOut >= stage);
    // The zone's bottom lies below the loaded level.
    return present && Pelix::BelowLevel(zone.level - zone.below, s.level);
}

double StripCumulativeForce(double d, double K, double absPressure, double offset, double width)
{
    const double lambda = std::sqrt(K);
    // The strip's influence starts at depth M and is complete at depth O.
    const double M = (1.0 - K) * offset / (2.0 * lambda);
    if (d <= M)
        return 0.0;
    const double N = offset / lambda;
    const double O = width / lambda + N;
    const double Q = K * absPressure;
    const double full = width * absPressure * lambda;
    if (d >= O)
        return full;
    if (width <= (K + 1.0) * offset / 2.0) {
        // Narrow strip: a parabola up to S, then the closing parabola.
        const double U = 2.0 * absPressure * width * lambda / (O - M);
        const double S = (N - M) * U / Q + M;
        if (d <= S)
            return (d - M) * (d - M) * Q / (2.0 * (N - M));
        return full - (O - d) * (O - d) * U / (2.0 * (O - S));
    }
    // Wide strip: parabola to N, straight line to S, closing parabola to O.
    const double S = O - N + M;
    if (d > S)
        return full - (O - d) * (O - d) * Q / (2.0 * (O - S));
    if (d > N)
        return (d - (N + M) / 2.0) * Q;
    return (d - M) * (d - M) * Q / (2.0 * (N - M));
}

Stresses StripLoadMethod(const std::vector<Surcharge>& surcharges, int stage, int side, const NodeZone& zone,
                         double Ka, std::vector<double>& kaDepthSum, std::vector<double>& assignedForce)
{
    Stresses out;
    const double T = zone.Tributary();
    for (std::size_t i = 0; i < surcharges.size(); ++i) {
        const Surcharge& s = surcharges[i];
        if (!Acts(s, stage, side, zone) || AddElasticTerms(s, stage, zone, out) <= 0.0)
            continue;
        // Depth of the zone's bottom below the load and the mean Ka over it.
        const double d = s.level - (zone.level - zone.below);
        if (d <= 0.0)
            continue;
        kaDepthSum[i] += std::min(d, T) * Ka;
        const double K = kaDepthSum[i] / d;
        if (K <= 0.0 || s.width <= 0.0)
            continue;
        const double absQ = std::abs(s.pressure);
        AssignIncrement(StripCumulativeForce(d, K, absQ, s.offset, s.width), absQ * T * Ka, s.pressure,
                        assignedForce[i], out);
    }
    return out;
}

float WedgeThrust(float x, float H, float unitWeight, float surchargeForce, float tanPhi, float tanDelta,
                  float c, float cw)
{
    // Slip plane at tan(alpha) = H / x. With X = 1 - tan(phi) x / H and
    // Y = tan(phi) + x / H, X / Y = tan(alpha - phi), and the two equilibrium
    // equations of the wedge give its horizontal thrust.
    const float X = 1.0f - tanPhi * x / H;
    const float Y = tanPhi + x / H;
    const float weight = H * x * unitWeight / 2.0f;
    return ((weight + surchargeForce - (c + cw) * H) * X / Y - c * x) / (1.0f + tanDelta * X / Y);
}

Stresses TrialWedgeMethod(const std::vector<Surcharge>& surcharges, int stage, int side, const NodeZone& zone,
                          const WedgeSoil& soil, std::vector<double>& assignedForce)
{
    Stresses out;
    std::vector<const Surcharge*> loading;
    for (const Surcharge& s : surcharges) {
        if (Acts(s, stage, side, zone) && ActsBeyondRemoval(s, stage))
            loading.push_back(&s);
    }
    const std::set<float> widths = TrialWidths(loading, zone, soil.designPhiDegrees);
    const auto surchargeForce = [&loading](float x) {
        float force = 0.0f;
        for (const Surcharge* s : loading)
            force += static_cast<float>(s->pressure) * CoveredWidth(*s, x);
        return force;
    };
    const float tanPhi = std::tan(static_cast<float>(soil.phi));
    const float tanDelta = std::tan(static_cast<float>(soil.phi * soil.deltaRatio));
    const float c = static_cast<float>(soil.cohesion);
    const float cw = static_cast<float>(soil.adhesionRatio * soil.cohesion);
    const double T = zone.Tributary();

    for (std::size_t i = 0; i < surcharges.size(); ++i) {
        const Surcharge& s = surcharges[i];
        if (!Acts(s, stage, side, zone))
            continue;
        const double hs = AddElasticTerms(s, stage, zone, out);
        if (hs <= 0.0 || widths.empty())
            continue;
        // The strip's thrust down to the node: the largest wedge thrust with
        // every acting load less the largest without this strip, so that
        // neither the soil's own weight nor the other loads count as the strip's.
        float withStrip = kNoWedge, withoutStrip = kNoWedge;
        for (float x : widths) {
            const auto thrust = [&](float load) {
                return WedgeThrust(x, static_cast<float>(hs), static_cast<float>(soil.unitWeight), load, tanPhi,
                                   tanDelta, c, cw);
            };
            const float all = surchargeForce(x);
            withStrip = std::max(withStrip, thrust(all));
            withoutStrip = std::max(withoutStrip, thrust(all - static_cast<float>(s.pressure) * CoveredWidth(s, x)));
        }
        const double stripThrust = std::copysign(1.0, s.pressure) * (static_cast<double>(withStrip) - withoutStrip);
        AssignIncrement(stripThrust, std::abs(s.pressure) * T * soil.Ka, s.pressure, assignedForce[i], out);
    }
    return out;
}

} // namespace SurchargeStress
