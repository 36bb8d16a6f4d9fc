#include "calc/ZenfNodeFlexibility.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LastGridPoint = 100;

// Node spacings (grid steps) between which the flexibility passes from the
// interpolation along the grid's diagonals to the projection: at a grid step
// and above the interpolation keeps a clear margin of positive definiteness,
// and it loses it at about half a grid step.
constexpr double InterpolationSpacing = 1.0;
constexpr double ProjectionSpacing = 0.5;

int Clamped(int index)
{
    return std::clamp(index, 0, LastGridPoint);
}

// Grid flexibility between a point at position q and one `offset` grid
// positions below it, interpolated bilinearly along the diagonals.
double Interpolated(const Eigen::MatrixXd& Z, double q, double offset)
{
    const int i = static_cast<int>(std::floor(q));
    const double alpha = q - i;
    const int F = offset > -1e-6 && offset < 0.0 ? 0 : static_cast<int>(std::floor(offset));
    const double beta = offset - F;
    const auto z = [&](int r, int c) { return Z(Clamped(r), Clamped(c)); };
    return (1.0 - alpha) * ((1.0 - beta) * z(i, i + F) + beta * z(i, i + F + 1))
        + alpha * ((1.0 - beta) * z(i + 1, i + 1 + F) + beta * z(i + 1, i + F + 2));
}

// Sub-points of node g's tributary length: the node, and 0.4 and 0.8 of the
// way to the midpoints to the next and (but for the top node) the previous node.
std::vector<double> SubPoints(const std::vector<double>& p, int g)
{
    const double toNext = (p[g] + p[g + 1]) / 2.0 - p[g];
    std::vector<double> q{p[g], p[g] + 0.4 * toNext, p[g] + 0.8 * toNext};
    if (g > 0) {
        const double toPrevious = (p[g - 1] + p[g]) / 2.0 - p[g];
        q.push_back(p[g] + 0.4 * toPrevious);
        q.push_back(p[g] + 0.8 * toPrevious);
    }
    return q;
}

} // namespace

std::vector<double> ZenfNodeFlexibility::GridPositions(const std::vector<double>& level, int top,
                                                       double formationLevel)
{
    const int n = static_cast<int>(level.size());
    const double step = (formationLevel - level.back()) / LastGridPoint;
    std::vector<double> p(n - top);
    for (int k = top; k < n; ++k)
        p[k - top] = (formationLevel - level[k]) / step;
    p.back() = LastGridPoint;
    return p;
}

Eigen::VectorXd ZenfNodeFlexibility::LocalCompliance(const Eigen::MatrixXd& Z)
{
    const int n = static_cast<int>(Z.rows());
    Eigen::VectorXd sigma(n);
    for (int i = 0; i < n; ++i) {
        const double neighbours = i == 0       ? Z(0, 1)
                                  : i == n - 1 ? Z(i, i - 1)
                                               : (Z(i, i - 1) + Z(i, i + 1)) / 2.0;
        sigma[i] = std::max(0.0, Z(i, i) - neighbours);
    }
    return sigma;
}

std::vector<std::pair<int, double>> ZenfNodeFlexibility::LoadShares(const std::vector<double>& p, int g)
{
    const std::vector<double> q = SubPoints(p, g);
    std::vector<std::pair<int, double>> shares;
    const auto add = [&shares](int i, double w) {
        for (auto& s : shares)
            if (s.first == i) {
                s.second += w;
                return;
            }
        shares.emplace_back(i, w);
    };
    const double each = 1.0 / static_cast<double>(q.size());
    for (const double qi : q) {
        // Linear shape between the grid points around the sub-point.
        const double x = std::clamp(qi, 0.0, double(LastGridPoint));
        const int i = std::min(static_cast<int>(std::floor(x)), LastGridPoint - 1);
        const double alpha = x - i;
        add(i, each * (1.0 - alpha));
        add(i + 1, each * alpha);
    }
    return shares;
}

double ZenfNodeFlexibility::ProjectionWeight(const std::vector<double>& p)
{
    double spacing = LastGridPoint;
    for (std::size_t g = 0; g + 1 < p.size(); ++g)
        spacing = std::min(spacing, p[g + 1] - p[g]);
    return std::clamp((InterpolationSpacing - spacing) / (InterpolationSpacing - ProjectionSpacing), 0.0, 1.0);
}

Eigen::MatrixXd ZenfNodeFlexibility::Build(const Eigen::MatrixXd& Z, const std::vector<double>& level, int top,
                                           double formationLevel)
{
    const std::vector<double> p = GridPositions(level, top, formationLevel);
    const double t = ProjectionWeight(p);
    if (t == 0.0)
        return Interpolation(Z, p);
    if (t == 1.0)
        return Projection(Z, p);
    return (1.0 - t) * Interpolation(Z, p) + t * Projection(Z, p);
}

Eigen::MatrixXd ZenfNodeFlexibility::Interpolation(const Eigen::MatrixXd& Z, const std::vector<double>& p)
{
    const int m = static_cast<int>(p.size());
    Eigen::MatrixXd W = Eigen::MatrixXd::Zero(m, m);
    for (int g = 0; g + 1 < m; ++g) {
        const std::vector<double> q = SubPoints(p, g);
        for (int K = g; K + 1 < m; ++K) {
            // Displacement at node K under node g's load spread over its sub-points.
            double sum = 0.0;
            for (const double qi : q)
                sum += Interpolated(Z, qi, p[K] - qi);
            W(K, g) = sum / static_cast<double>(q.size());
            W(g, K) = W(K, g);
        }
    }
    W(m - 1, m - 1) = Z(LastGridPoint, LastGridPoint);
    return W;
}

Eigen::MatrixXd ZenfNodeFlexibility::Projection(const Eigen::MatrixXd& Z, const std::vector<double>& p)
{
    const int m = static_cast<int>(p.size());
    const int grid = static_cast<int>(Z.rows());
    std::vector<std::vector<std::pair<int, double>>> shares(m - 1);
    for (int g = 0; g + 1 < m; ++g)
        shares[g] = LoadShares(p, g);
    const Eigen::VectorXd sigma = LocalCompliance(Z);

    // Grid displacements of each node's unit load, then the node
    // displacements they give, in a fixed order of summation.
    Eigen::MatrixXd gridDisplacement = Eigen::MatrixXd::Zero(grid, m - 1);
    for (int g = 0; g + 1 < m; ++g)
        for (const auto& [i, w] : shares[g])
            for (int r = 0; r < grid; ++r)
                gridDisplacement(r, g) += w * Z(r, i);
    Eigen::MatrixXd W = Eigen::MatrixXd::Zero(m, m);
    Eigen::VectorXd localSum = Eigen::VectorXd::Zero(m - 1);
    for (int g = 0; g + 1 < m; ++g) {
        for (int K = g; K + 1 < m; ++K) {
            double smeared = 0.0, local = 0.0;
            for (const auto& [i, w] : shares[K]) {
                smeared += w * gridDisplacement(i, g);
                for (const auto& [j, v] : shares[g])
                    if (j == i)
                        local += w * v * sigma[i];
            }
            // Local compliance shared by two nodes is that of the grid
            // points they both load; it moves to each node's own diagonal,
            // so close nodes keep their own compliance instead of sharing it.
            W(K, g) = smeared - local;
            W(g, K) = W(K, g);
            localSum[g] += local;
            if (K != g)
                localSum[K] += local;
        }
    }
    for (int g = 0; g + 1 < m; ++g)
        W(g, g) += localSum[g];
    W(m - 1, m - 1) = Z(LastGridPoint, LastGridPoint);
    return W;
}
