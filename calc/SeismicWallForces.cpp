#include "calc/SeismicWallForces.h"

#include "calc/SeismicCoefficients.h"

#include <algorithm>

namespace SeismicWallForces {

namespace {

// Westergaard's pressure taken linear with depth: 7/6 kh gamma_w z, whose
// resultant over a depth h is 7/12 kh gamma_w h^2 (EN 1998-5 E.8). The two
// constants are kept at single precision.
const double kWestergaardSlope = static_cast<double>(7.0f / 6.0f);
const double kWestergaardTotal = static_cast<double>(7.0f / 12.0f);

// Unit weight that drives the soil below water: gamma_d for a highly
// permeable soil (the water stays behind), gamma_sat otherwise.
double DrivingUnitWeight(const Material& m)
{
    return m.permeable ? m.gammaDry : m.gammaSat;
}

double SubmergedAngle(const Material& m, double kh, double kv, double gammaW)
{
    return SeismicCoefficients::SeismicAngle(kh, kv, DrivingUnitWeight(m) / (m.gammaSat - gammaW));
}

// Water level a segment ending at zBottom sees: none puts it below the segment.
double WaterLevelFor(const Column& c, double zBottom)
{
    return c.waterLevel ? *c.waterLevel : zBottom - 1.0;
}

// Trapezoid of pressure coefficient dK over a length, between two stresses.
double Trapezoid(double dK, double length, double sigmaA, double sigmaB)
{
    return dK / 2.0 * length * (sigmaA + sigmaB);
}

} // namespace

double Column::TopLevel() const
{
    return a == 0 ? levels[0] : (levels[a - 1] + levels[a]) / 2.0;
}

double Column::BottomLevel() const
{
    return (levels[b - 1] + levels[b]) / 2.0;
}

void AddHydrodynamicForces(const Column& c, int k, double zTop, double zMid, double zBottom,
                           std::vector<double>& water)
{
    if (!c.waterLevel)
        return;
    const double zw = *c.waterLevel;
    const Material& upper = c.materials[c.material[k]];
    if (zMid < zw && upper.permeable) {
        water[k] += zTop < zw ? (zw - (zTop + zMid) / 2.0) * kWestergaardSlope * upper.kh * c.gammaW * (zTop - zMid)
                              : (zw - zMid) * (zw - zMid) * kWestergaardTotal * upper.kh * c.gammaW;
    }
    const Material& lower = c.materials[c.material[k + 1]];
    if (zBottom < zw && lower.permeable) {
        water[k + 1] += zMid < zw ? (zw - (zMid + zBottom) / 2.0) * kWestergaardSlope * lower.kh * c.gammaW * (zMid - zBottom)
                                  : (zw - zBottom) * (zw - zBottom) * kWestergaardTotal * lower.kh * c.gammaW;
    }
}

NodeForces MononobeOkabe(const Column& c, double direction)
{
    const std::size_t n = c.levels.size();
    NodeForces f{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), std::vector<double>(n, 0.0),
                 std::vector<double>(n, 0.0)};
    for (int k = c.a; k <= c.b; ++k) {
        const Material& m = c.materials[c.material[k]];
        const double kv = direction * m.kh * c.kvRatio;
        f.theta[k] = SeismicCoefficients::SeismicAngle(m.kh, kv);
        f.thetaW[k] = SubmergedAngle(m, m.kh, kv, c.gammaW);
    }
    const auto& z = c.levels;
    for (int k = c.a; k < c.b; ++k) {
        const Material& mTop = c.materials[c.material[k]];
        const Material& mBot = c.materials[c.material[k + 1]];
        // Dynamic increment over the static active coefficient, with the
        // vertical acceleration factor (1 + kv) of the segment's top material.
        const double v = 1.0 + direction * mTop.kh * c.kvRatio;
        const auto increment = [v](double theta, const Material& m) {
            return v * SeismicCoefficients::Active(theta, m.phi, m.delta, m.beta) - m.Ka;
        };
        const double dKTop = increment(f.theta[k], mTop);
        const double dKTopW = increment(f.thetaW[k], mTop);
        const double dKBot = increment(f.theta[k + 1], mBot);
        const double dKBotW = increment(f.thetaW[k + 1], mBot);

        double sTop = c.sigmaV[k];
        const double sBot = c.sigmaV[k + 1];
        if (k == 0)
            sTop -= 0.25 * (z[0] - z[1]) * mTop.gammaBulk;
        const double sMid = (sTop + sBot) / 2.0;
        const double length = z[k] - z[k + 1];
        const double mid = (z[k] + z[k + 1]) / 2.0;
        const double zw = WaterLevelFor(c, z[k + 1]);

        if (zw >= z[k]) {
            f.soil[k] += Trapezoid(dKTopW, length / 2.0, sMid, sTop);
            f.soil[k + 1] += Trapezoid(dKBotW, length / 2.0, sMid, sBot);
        } else if (zw <= z[k + 1]) {
            f.soil[k] += Trapezoid(dKTop, length / 2.0, sMid, sTop);
            f.soil[k + 1] += Trapezoid(dKBot, length / 2.0, sMid, sBot);
        } else if (zw == mid) {
            f.soil[k] += Trapezoid(dKTop, length / 2.0, sMid, sTop);
            f.soil[k + 1] += Trapezoid(dKBotW, length / 2.0, sMid, sBot);
        } else if (zw > mid) {
            const double sW = sTop + (z[k] - zw) * mTop.gammaDry;
            f.soil[k] += Trapezoid(dKTop, z[k] - zw, sW, sTop) + Trapezoid(dKTopW, zw - mid, sW, sMid);
            f.soil[k + 1] += Trapezoid(dKBotW, length / 2.0, sMid, sBot);
        } else {
            const double sW = sTop + (z[k] - mid) * mTop.gammaDry + (mid - zw) * mBot.gammaDry;
            f.soil[k] += Trapezoid(dKTop, z[k] - mid, sMid, sTop);
            f.soil[k + 1] += Trapezoid(dKBot, mid - zw, sW, sMid) + Trapezoid(dKBotW, zw - z[k + 1], sW, sBot);
        }
        AddHydrodynamicForces(c, k, z[k], mid, z[k + 1], f.water);
    }
    return f;
}

NodeForces Wood(const Column& c)
{
    const std::size_t n = c.levels.size();
    NodeForces f{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0), {}, {}};
    const auto& z = c.levels;
    const double zBot = c.BottomLevel();
    const double height = c.Height();

    // Column sums of kh t, Fp t and gamma t over half segments; gamma_d above
    // the water level and gamma_sat below it.
    double sumKh = 0.0;
    double sumFp = 0.0;
    double sumGamma = 0.0;
    const auto addPart = [&](double upper, double lower, const Material& m, double kh) {
        const double t = upper - lower;
        const double zw = WaterLevelFor(c, lower);
        const double dry = std::clamp(upper - std::max(lower, zw), 0.0, t);
        sumKh += kh * t;
        sumFp += m.fp * t;
        sumGamma += m.gammaDry * dry + m.gammaSat * (t - dry);
    };
    if (c.a > 0) {
        const Material& m = c.materials[c.material[c.a]];
        addPart(c.TopLevel(), z[c.a], m, m.kh);
    }
    for (int k = c.a; k < c.b; ++k) {
        const double mid = (z[k] + z[k + 1]) / 2.0;
        const Material& m = c.materials[c.material[k]];
        addPart(z[k], mid, m, m.kh);
        if (k < c.b - 1)
            addPart(mid, z[k + 1], c.materials[c.material[k + 1]], m.kh);
    }
    // Mean pressure of the trapezoid (1.5 P at the top, 0.5 P at the base):
    // resultant Fp kh gamma H^2 (EN 1998-5 E.9).
    const double pressure = (sumGamma / height) * (sumKh / height) * (sumFp / height) * height;
    const auto shape = [&](double centre) { return (centre - zBot) / height + 0.5; };

    for (int k = c.a; k < c.b; ++k) {
        const double mid = (z[k] + z[k + 1]) / 2.0;
        if (k == c.a && c.a > 0)
            f.soil[k] += shape((mid + z[k - 1]) / 2.0) * pressure * (z[k - 1] - z[k + 1]) / 2.0;
        else
            f.soil[k] += shape((mid + z[k]) / 2.0) * pressure * (z[k] - mid);
        f.soil[k + 1] += shape((mid + z[k + 1]) / 2.0) * pressure * (mid - z[k + 1]);
        AddHydrodynamicForces(c, k, z[k], mid, z[k + 1], f.water);
    }
    return f;
}

double LayerMononobeOkabe(const std::vector<Layer>& layers, const std::vector<Material>& materials,
                          double gammaW, double kvRatio, double direction)
{
    double total = 0.0;
    double overburden = 0.0;
    for (const Layer& layer : layers) {
        const Material& m = materials[layer.material];
        const double kv = direction * layer.kh * kvRatio;
        const double t = layer.Thickness();
        double theta = 0.0;
        double weight = 0.0;
        if (layer.belowWater) {
            theta = SubmergedAngle(m, layer.kh, kv, gammaW);
            weight = t * (m.gammaSat - gammaW);
        } else {
            theta = SeismicCoefficients::SeismicAngle(layer.kh, kv);
            weight = t * m.gammaDry;
        }
        // EN 1998-5 E.1: the dynamic thrust carries the vertical acceleration factor (1 + kv).
        const double dK = (1.0 + kv) * SeismicCoefficients::Active(theta, m.phi, m.delta, m.beta) - m.Ka;
        total += dK * t * (overburden + weight / 2.0);
        overburden += weight;
    }
    return total;
}

double LayerWood(const std::vector<Layer>& layers, const std::vector<Material>& materials)
{
    if (layers.empty())
        return 0.0;
    const double height = layers.front().top - layers.back().bottom;
    if (height <= 0.0)
        return 0.0;
    double sumFp = 0.0;
    double sumGamma = 0.0;
    double sumKh = 0.0;
    for (const Layer& layer : layers) {
        const Material& m = materials[layer.material];
        const double t = layer.Thickness();
        sumFp += m.fp * t;
        sumGamma += (layer.belowWater ? m.gammaSat : m.gammaDry) * t;
        sumKh += layer.kh * t;
    }
    return sumFp / height * sumGamma * sumKh;
}

} // namespace SeismicWallForces
