#include "calc/MindlinInfluence.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double LogFloor = 1e-7;

// sqrt(1 + x) - 1 for small x, by its series.
double SqrtSeries(double x)
{
    return x / 2.0 - x * x / 8.0 + x * x * x / 16.0;
}

} // namespace

MindlinInfluence::MindlinInfluence(double poisson, double planLength)
    : m_dPoisson(poisson)
    , m_dPlanLength(planLength)
    , m_dN((1.0 + poisson) / (12.5663704 * (1.0 - poisson)))
    , m_dT(3.0 - 4.0 * poisson)
    , m_dO(4.0 * (1.0 - poisson) * (1.0 - 2.0 * poisson))
    , m_dR(1.0 - poisson)
{
}

double MindlinInfluence::rnl(double a, double b, double c, const double* R)
{
    const double sum = *R + a;
    if (sum < LogFloor)
        return std::log(LogFloor);
    if (sum / *R > 0.001)
        return std::log(sum);
    // R + a = |a| (sqrt(1 + (b^2 + c^2)/a^2) - 1) when a < 0 and |a| >> b, c.
    return std::log(std::max(LogFloor, std::fabs(a) * SqrtSeries((b * b + c * c) / (a * a))));
}

double MindlinInfluence::arct(double a, double b, double c, double R)
{
    if (std::fabs(a) < 1e-6)
        return 1.5708;
    return std::atan((b + c + R) / a);
}

MindlinInfluence::CornerTerms MindlinInfluence::krcnst(double v, double lateral, double near,
                                                       double far, double sourceDepth, double a)
{
    CornerTerms k;
    const double plane = lateral * lateral + v * v;
    k.R1 = std::sqrt(plane + near * near);
    k.R2 = std::sqrt(plane + far * far);
    k.log1 = rnl(v, lateral, near, &k.R1);
    k.log2 = rnl(v, lateral, far, &k.R2);
    k.angle = arct(lateral, v, far, k.R2);
    const double q = lateral * lateral + far * far;
    k.g = std::fabs(q) > 1e-6 ? 2.0 * sourceDepth * a * v / (k.R2 * q) : 1.0;
    return k;
}

double MindlinInfluence::kramnd(int type, double a, double b, double c, double upper,
                                double lower) const
{
    return FromEdges(Edge(type, a, b, c, lower), Edge(type, a, b, c, upper));
}

MindlinInfluence::EdgeValues MindlinInfluence::Edge(int type, double a, double b, double c, double p) const
{
    return {CornerValue(type, a, b, c, p, -m_dPlanLength / 2.0), CornerValue(type, a, b, c, p, m_dPlanLength / 2.0)};
}

double MindlinInfluence::FromEdges(const EdgeValues& lower, const EdgeValues& upper) const
{
    // Double integral over p (lower..upper) and y (-B/2..B/2) by the corner values.
    const double sum = lower.atStart - lower.atEnd - upper.atStart + upper.atEnd;
    return m_dN * sum;
}

double MindlinInfluence::CornerValue(int type, double a, double b, double c, double p,
                                     double y) const
{
    switch (type) {
    case HorizontalPanelHH:
    case HorizontalPanelVH:
    case HorizontalPanelHV:
    case HorizontalPanelVV:
        return HorizontalPanelCorner(type, a, b, c, p, y);
    case VerticalPanelHH:
    case VerticalPanelVH:
    case VerticalPanelHV:
    case VerticalPanelVV:
        return VerticalPanelCorner(type, a, b, c, p, y);
    default:
        return 0.0;
    }
}

// Panel at depth c spanning x = p; receiver at depth a, horizontal position b.
double MindlinInfluence::HorizontalPanelCorner(int type, double a, double b, double c, double p,
                                               double y) const
{
    const double d1 = a - c;
    const double D = a + c;
    const double d2 = b - p;
    const double v = -y;
    const double u = d2 * d2;
    const double w = v * v;
    const CornerTerms k = krcnst(v, d2, d1, D, c, a);
    const double mp = k.log1;
    const double lp = k.log2;
    const double rho = k.angle;
    const double g = k.g;
    const double t = m_dT;
    const double o = m_dO;

    if (type == HorizontalPanelVH || type == HorizontalPanelHV) {
        const double lambda = rnl(D, d2, v, &k.R2);
        const double f1 = -t * d1 * lp - d1 * mp;
        const double f2 = (lambda * v + D * lp + 2.0 * d2 * rho) * o + D * g;
        return type == HorizontalPanelVH ? f1 + f2 : f1 - f2;
    }

    const double sigma = rnl(d2, v, d1, &k.R1);
    const double tau = rnl(d2, v, D, &k.R2);
    const double kappa = arct(d1, d2, v, k.R1);
    const double mu = arct(D, d2, v, k.R2);
    if (type == HorizontalPanelHH) {
        const double J = (tau + sigma) * v + 2.0 * (mu * D + kappa * d1);
        return (d2 * lp - 2.0 * D * rho) * o + (d2 * mp + J) * t + J + d2 * lp + d2 * g;
    }
    // Vertical displacement under a vertical load.
    const double r = m_dR;
    return (d2 * mp + v * sigma + 2.0 * (kappa * d1 - mu * D)) * t - 2.0 * d1 * kappa
        + d2 * g * ((u + D * D) / (w + D * D) + 1.0)
        + (tau * v + d2 * lp + 2.0 * mu * D) * (8.0 * r * r - t);
}

// Panel at x = c spanning depth p; receiver at depth a, horizontal position b.
double MindlinInfluence::VerticalPanelCorner(int type, double a, double b, double c, double p,
                                             double y) const
{
    const double d = b - c;
    const double v = -y;
    const double w = v * v + d * d;
    const double d2 = a - p;
    const double u = a + p;
    const CornerTerms k = krcnst(v, d, d2, u, p, a);
    const double psi1 = k.log1;
    const double psi2 = k.log2;
    const double eps = k.angle;
    const double g = k.g;
    const double t = m_dT;
    const double o = m_dO;

    if (type == VerticalPanelVH || type == VerticalPanelHV) {
        const double e1 = (4.0 * a * eps - psi2 * d) * t - d * psi1;
        const double e2 = (psi2 * d - 2.0 * u * eps) * o - d * g - 4.0 * a * eps;
        return type == VerticalPanelVH ? e1 + e2 : e1 - e2;
    }

    const double Q = rnl(d2, v, d, &k.R1);
    const double G = k.R2 + u;
    const double H = v * rnl(u, v, d, &k.R2);
    const double iota = arct(d, v, d2, k.R1);
    const double psi1p = d2 * psi1 + Q * v;
    if (type == VerticalPanelHH) {
        const double phi = 2.0 * d * (eps + iota);
        double f = (psi1p + phi) * t - H + psi2 * d2 - phi;
        if (std::fabs(u) > 1e-6)
            f -= (2.0 * a * a * v * k.R2 / w + d * d * g) / u;
        f -= (u * psi2 + H / 2.0 - v * u / (2.0 * G) + 2.0 * d * eps) * o;
        return f;
    }
    // Vertical displacement under a vertical load.
    const double r = m_dR;
    return (psi1p + u * psi2 + 2.0 * d * iota) * t + Q * v + 2.0 * (iota * d + psi2 * a) + u * g
        - (H + u * psi2 + 2.0 * d * eps) * 8.0 * r * r;
}
