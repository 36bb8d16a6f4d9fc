#include "stability/TolvanLargestMoment.h"

#include "platform/data/TolvanLevelResult.h"

#include <algorithm>
#include <cmath>

using Pelix::Data::TolvanLevelResult;

namespace {

// A point force this close to a row belongs to the row: the check counts a
// force at the level in that row's shear.
const double kAtRow = 0.001; // m

double NetPressure(const TolvanLevelResult& row)
{
    return row.m_dBackEffectiveEarthPressure + row.m_dBackPoreWaterPressure - row.m_dFrontEffectiveEarthPressure -
           row.m_dFrontPoreWaterPressure;
}

// The wall between two rows, s the depth below the upper row: shear
// V(s) = v + p s + c s^2 less the forces above s, and moment
// M(s) = m + v s + p s^2 / 2 + c s^3 / 3 less each force times its arm.
class Span
{
public:
    Span(const TolvanLevelResult& upper, const TolvanLevelResult& lower, double effectsFactor,
         const std::vector<TolvanPointStrut>& pointForces)
        : m_dTop(upper.m_dElevation), m_dLength(upper.m_dElevation - lower.m_dElevation), m_dM(upper.m_dBendingMoment),
          m_dV(upper.m_dShearForce), m_dP(effectsFactor * NetPressure(upper))
    {
        for (const TolvanPointStrut& force : pointForces) {
            const double s = m_dTop - force.m_dLevel;
            if (s > kAtRow && s < m_dLength - kAtRow)
                m_forces.push_back({s, force.m_dForce});
        }
        std::sort(m_forces.begin(), m_forces.end(), [](const Force& a, const Force& b) { return a.depth < b.depth; });
        // c makes the moment at the lower row the one stored there: (p_lower - p_upper) / 2L for a linear pressure.
        const double l = m_dLength;
        m_dC = 3.0 * (lower.m_dBendingMoment - MomentWithout(l)) / (l * l * l);
    }

    double Elevation(double s) const { return m_dTop - s; }

    double Moment(double s) const { return MomentWithout(s) + m_dC * s * s * s / 3.0; }

    // The depths inside the span where the moment turns: the shear's zeros
    // between the point forces, and each force whose step changes its sign.
    std::vector<double> Turns() const
    {
        std::vector<double> turns;
        double from = 0.0, v = m_dV;
        for (const Force& force : m_forces) {
            ZerosWithin(v, from, force.depth, turns);
            const double above = Shear(v, force.depth);
            if (above * (above - force.value) <= 0.0)
                turns.push_back(force.depth);
            v -= force.value;
            from = force.depth;
        }
        ZerosWithin(v, from, m_dLength, turns);
        return turns;
    }

private:
    struct Force
    {
        double depth;
        double value;
    };

    double Shear(double v, double s) const { return v + m_dP * s + m_dC * s * s; }

    double MomentWithout(double s) const
    {
        double m = m_dM + m_dV * s + m_dP * s * s / 2.0;
        for (const Force& force : m_forces)
            if (force.depth < s)
                m -= force.value * (s - force.depth);
        return m;
    }

    // Zeros of v + p s + c s^2 strictly between a and b.
    void ZerosWithin(double v, double a, double b, std::vector<double>& zeros) const
    {
        const auto keep = [&](double s) {
            if (s > a && s < b)
                zeros.push_back(s);
        };
        // A quadratic term too small to bend the shear within the span is none.
        if (std::abs(m_dC) * m_dLength <= 1e-12 * std::abs(m_dP)) {
            if (m_dP != 0.0)
                keep(-v / m_dP);
            return;
        }
        const double discriminant = m_dP * m_dP - 4.0 * m_dC * v;
        if (discriminant < 0.0)
            return;
        // The root formula that does not subtract nearly equal numbers.
        const double q = -0.5 * (m_dP + std::copysign(std::sqrt(discriminant), m_dP));
        if (q != 0.0)
            keep(v / q);
        keep(q / m_dC);
    }

    double m_dTop, m_dLength, m_dM, m_dV, m_dP, m_dC = 0.0;
    std::vector<Force> m_forces;
};

} // namespace

TolvanLargestMoment TolvanFindLargestMoment(const std::vector<TolvanLevelResult>& rows, double effectsFactor,
                                            const std::vector<TolvanPointStrut>& pointForces)
{
    TolvanLargestMoment largest;
    for (const TolvanLevelResult& row : rows)
        if (std::abs(row.m_dBendingMoment) > std::abs(largest.m_dMoment) || &row == &rows.front())
            largest = {row.m_dBendingMoment, row.m_dElevation, false};
    // A turn between rows counts where it passes the rows' largest by more than their round-off.
    const double atRows = std::abs(largest.m_dMoment) * (1.0 + 1e-6);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (!(rows[i].m_dElevation > rows[i + 1].m_dElevation))
            continue;
        const Span span(rows[i], rows[i + 1], effectsFactor, pointForces);
        for (const double s : span.Turns()) {
            const double moment = span.Moment(s);
            if (std::abs(moment) > std::max(atRows, std::abs(largest.m_dMoment)))
                largest = {moment, span.Elevation(s), true};
        }
    }
    return largest;
}
