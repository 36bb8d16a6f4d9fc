// Iteration on earth pressures, wall forces and the iteration trace.
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

using namespace Pelix::Data;

namespace {

constexpr double Unlimited = 1e20;

// Largest magnitude of a vector and its first node.
double LargestMagnitude(const Eigen::VectorXd& v, int& node)
{
    double largest = 0.0;
    node = 0;
    for (Eigen::Index i = 0; i < v.size(); ++i)
        if (std::abs(v[i]) > largest) {
            largest = std::abs(v[i]);
            node = static_cast<int>(i);
        }
    return largest;
}

// Iteration rows: the first four, then thinning out as the iteration goes on.
bool IsTraceIteration(int k)
{
    return k < 5 || (k < 20 && k % 5 == 0) || (k < 100 && k % 10 == 0) || (k < 200 && k % 20 == 0) ||
           k % 50 == 0;
}

// An iteration that converges shrinks its steps by a steady ratio rho, so
// after a step of size e about e rho / (1 - rho) is still to come, and a
// node's force error still to be corrected comes back as rho of itself in
// the next iteration.

// The factor by which the changes still to come exceed a step (at least 1),
// at the steady ratio rho per iteration: without end where the steps do not
// shrink, so that a stage creeping at rho 1 or above never passes the test
// and runs to its iteration limit.
double StillToComeFactor(double rho)
{
    if (!(rho < 1.0))
        return std::numeric_limits<double>::infinity();
    return std::max(1.0, rho / (1.0 - rho));
}

// The most the corrections' step is ever stretched: a step ratio of 0.9.
constexpr double MaxRelaxation = 10.0;

// The stop test judges the errors of the last StopWindow iterations, each
// carried forward to the present at the rate they fell: the steps of a stage
// whose yielding nodes trade places rise and fall from one iteration to the
// next, and one small step after larger ones is not the end of them.
constexpr int StopWindow = 15;

// A stage that runs out of iterations is judged by the rate at which its
// errors fell: the largest of each over its last RateWindow iterations
// against the largest over the RateWindow before (an error can rise for an
// iteration as a node takes or leaves its limit).
constexpr int RateWindow = 20;

// The displacement and pressure errors of one iteration.
struct IterationErrors
{
    double displacement = 0.0;
    double pressure = 0.0;
};

// The largest errors of the iterations [first, first + count).
IterationErrors LargestOver(const std::vector<IterationErrors>& history, std::size_t first, std::size_t count)
{
    IterationErrors largest;
    for (std::size_t k = first; k < first + count; ++k) {
        largest.displacement = std::max(largest.displacement, history[k].displacement);
        largest.pressure = std::max(largest.pressure, history[k].pressure);
    }
    return largest;
}

// The largest errors of the last w iterations, each carried forward to the
// present at the ratio rho per iteration (the error of k iterations ago times
// rho^k): the size it would have now had the iteration closed in steadily
// since. For a steady geometric fall every one is the last error.
IterationErrors LargestCarriedForward(const std::vector<IterationErrors>& history, std::size_t w, double rho)
{
    IterationErrors largest;
    const std::size_t n = history.size();
    for (std::size_t k = 0; k < w; ++k) {
        const double carried = std::pow(rho, double(k));
        largest.displacement = std::max(largest.displacement, history[n - 1 - k].displacement * carried);
        largest.pressure = std::max(largest.pressure, history[n - 1 - k].pressure * carried);
    }
    return largest;
}

// Whether what is still to come is within the tolerances: the errors of the
// last w iterations (w up to StopWindow, half the iterations done) carried
// forward to the present, times the factor of the ratio per iteration by
// which the largest displacement error fell from the w iterations before.
bool StillToComeWithin(const std::vector<IterationErrors>& history, double displacementTolerance,
                       double pressureTolerance)
{
    const std::size_t w = std::min<std::size_t>(StopWindow, history.size() / 2);
    if (w == 0)
        return false;
    const double now = LargestOver(history, history.size() - w, w).displacement;
    const double before = LargestOver(history, history.size() - 2 * w, w).displacement;
    const double rho = before > 0.0 ? std::pow(now / before, 1.0 / double(w)) : 0.0;
    const IterationErrors projected = LargestCarriedForward(history, w, rho);
    const double still = StillToComeFactor(rho);
    return still * projected.displacement <= displacementTolerance && still * projected.pressure <= pressureTolerance;
}

// Iterations still needed for one error to pass the stop test, at the steady
// ratio rho by which it fell per iteration: the test takes the error times
// StillToComeFactor, and each iteration multiplies it by rho. -1 when it did
// not fall and does not pass.
int MoreIterationsFor(double now, double then, double tolerance)
{
    if (!(then > now))
        return now <= tolerance ? 0 : -1;
    const double rho = std::pow(now / then, 1.0 / RateWindow);
    const double still = StillToComeFactor(rho) * now;
    if (still <= tolerance)
        return 0;
    // Held to a count an int takes.
    return static_cast<int>(std::min(1e9, std::ceil(std::log(tolerance / still) / std::log(rho))));
}

// The iterations in all that a stage out of iterations would need, at the
// rate its errors fell; 0 when that cannot be told (too few iterations, or
// errors that did not fall).
int IterationsNeeded(const std::vector<IterationErrors>& history, double displacementTolerance,
                     double pressureTolerance)
{
    const std::size_t done = history.size();
    if (done < 2 * RateWindow)
        return 0;
    const IterationErrors now = LargestOver(history, done - RateWindow, RateWindow);
    const IterationErrors then = LargestOver(history, done - 2 * RateWindow, RateWindow);
    const int displacement = MoreIterationsFor(now.displacement, then.displacement, displacementTolerance);
    const int pressure = MoreIterationsFor(now.pressure, then.pressure, pressureTolerance);
    if (displacement < 0 || pressure < 0)
        return 0;
    return static_cast<int>(std::min<double>(INT_MAX, double(done) + std::max(displacement, pressure)));
}

// Why a stage whose damping is above 1 diverged, and what to use.
QString DampingAdvice(double damping)
{
    return QStringLiteral("The damping coefficient of %1 made the iteration diverge: above 1 each correction of the "
                          "soil forces overshoots. Use a damping coefficient of 1 or below (\"Damping coefficient\" "
                          "in the stage's Convergence control)")
        .arg(damping, 0, 'g', 4);
}

// What a stage out of iterations tells: how many it would need, where its
// errors were falling steadily enough to say; that it does not converge at
// that rate, where it would need more than a stage can be given; that its
// damping kept it from settling, where its errors did not fall with damping
// above 1.
QString MoreIterationsAdvice(const std::vector<IterationErrors>& history, const VekKervConverge& settings)
{
    const int needed = IterationsNeeded(history, settings.m_dDisplacementTolerance, settings.m_dPressureTolerance);
    const bool overdamped = settings.m_dDamping > VekKervConverge::UndampedCorrection;
    if (needed <= 0)
        return overdamped ? DampingAdvice(settings.m_dDamping) : QStringLiteral("Raise the maximum number of iterations");
    const QString rate = QStringLiteral("at the rate its errors fell over its last %1 iterations, ").arg(2 * RateWindow);
    if (needed > VekKervConverge::MostIterations) {
        const QString verdict = QStringLiteral("The stage does not converge: ") + rate +
                                QStringLiteral("it would need more than the %1 iterations a stage can be given")
                                    .arg(VekKervConverge::MostIterations);
        return overdamped ? verdict + QStringLiteral(". ") + DampingAdvice(settings.m_dDamping)
                          : verdict + QStringLiteral(" (a damping coefficient below 1 slows the iteration, and a finer mesh "
                                                   "needs more iterations: check the data)");
    }
    // Rounded up to tens: the rate is an estimate.
    return QStringLiteral("Raise the maximum number of iterations: ") + rate +
           QStringLiteral("this stage needs about %1 (a finer mesh needs more)")
               .arg(std::min(VekKervConverge::MostIterations, (needed + 9) / 10 * 10));
}

} // namespace

// The soil factors serve the continuum models only.
void CKervAnalysis::IterationWork::Reset(int n, bool springs)
{
    for (Pairs* p : {&response, &correction, &springCorrection, &plastic, &passStart, &step, &previousStep})
        p->setZero(n, 2);
    relaxation = {1.0, 1.0};
    activeLimit.resize(n, 2);
    passiveLimit.resize(n, 2);
    for (Eigen::VectorXd* v : {&force, &next, &elastic, &correctionForce, &pending})
        v->resize(n);
    if (!springs)
        for (int side = 0; side < 2; ++side) {
            factor[side].setZero(n, n);
            pivot[side].setZero(n);
        }
}

// K = L D L' over the nodes from the top soil node down, in node order
// without pivoting: D[j] is the stiffness node j shows when every soil node
// above it moves so as to keep its own force, and column j of L below the
// diagonal the share of that node's force change felt by each node below.
// Every sum runs in node order, so the factors are the same on any machine.
void CKervAnalysis::FactorSoilStiffness(const Matrix& K, int top, Matrix& L, Eigen::VectorXd& D)
{
    const int n = static_cast<int>(K.rows());
    Eigen::VectorXd v(n);
    for (int j = top; j < n; ++j) {
        double dj = K(j, j);
        for (int k = top; k < j; ++k) {
            v[k] = L(j, k) * D[k];
            dj -= L(j, k) * v[k];
        }
        D[j] = dj;
        L(j, j) = 1.0;
        double* column = &L(0, j);
        for (int i = j + 1; i < n; ++i)
            column[i] = K(i, j);
        for (int k = top; k < j; ++k) {
            const double* lk = &L(0, k);
            const double vk = v[k];
            for (int i = j + 1; i < n; ++i)
                column[i] -= lk[i] * vk;
        }
        for (int i = j + 1; i < n; ++i)
            column[i] /= dj;
    }
}

QString CKervAnalysis::krvl4b(int iteration, double displacementError, double pressureError, int maxIncrementNode,
                              double maxIncrement, int displacementErrorNode, int pressureErrorNode)
{
    QString row;
    if (std::abs(displacementError) > Unlimited)
        row = QStringLiteral("Large value in disp error");
    else if (std::abs(pressureError) > Unlimited)
        row = QStringLiteral("Large value in pressure error");
    else
        row = QString::asprintf("%d\t%.1f\t%d\t%.4f\t%d\t%.2f\t%d", iteration, maxIncrement * 1000.0,
                                maxIncrementNode + 1, displacementError * 1000.0, displacementErrorNode + 1,
                                pressureError * 0.001, pressureErrorNode + 1);
    if (m_nStatus == AnalysisStatus::Success) {
        AppendStageMessage(row);
        m_pCallback->AddMessage(row);
    }
    return row;
}

void CKervAnalysis::Iterate(Matrix& totalFlexibility, Matrix& leftSoil, Matrix& rightSoil,
                            const VekKervResult& result, bool flag1, bool flag2)
{
    IterationWork& work = m_Work->iteration;
    work.Reset(m_nNodes, UsesSprings());
    if (!UsesSprings())
        for (int side = 0; side < 2; ++side)
            FactorSoilStiffness(side == 0 ? leftSoil : rightSoil, std::max(0, m_Stage.TopNode(side)),
                                work.factor[side], work.pivot[side]);
    if (m_nStatus != AnalysisStatus::NoConvergence)
        m_vIncrement.setZero();
    m_nStatus = AnalysisStatus::Success;
    m_nPressureErrorNode = 0;

    const VekKervConverge& settings = m_Stage.m_Converge;
    const int maxIterations = settings.m_nMaxIterations;
    int k = 0;
    int maxIncrementNode = 0, errorNode = 0;
    double maxIncrement = 0.0, displacementError = 0.0;
    if (maxIterations < 1) {
        // Nothing to iterate: a data error, not a converged stage.
        m_nStatus = AnalysisStatus::NoConvergence;
        m_pCallback->ShowError(
            QStringLiteral("The maximum number of iterations must be at least 1\r\nCalculation terminating"));
        AppendStageMessage(QStringLiteral("Maximum number of iterations below 1"));
        krvl4c(0, 0, 0);
        m_bContinue = false;
    } else {
        bool converged = false;
        std::vector<IterationErrors> history;
        history.reserve(static_cast<std::size_t>(std::min(maxIterations, VekKervConverge::MostIterations)));
        for (k = 1;; ++k) {
            m_pCallback->BetweenSteps();
            m_dPressureError = 0.0;
            const int pass = k <= 2 ? 0 : 1;
            krvl4a(k, pass, leftSoil, rightSoil, work, result, flag1, flag2);
            if (m_nStatus != AnalysisStatus::Success)
                return;
            work.force = m_vOutOfBalance + m_NodePair.col(0) - m_NodePair.col(1);
            work.next.noalias() = totalFlexibility * work.force;
            maxIncrement = LargestMagnitude(m_vIncrement, maxIncrementNode);
            work.force = work.next - m_vIncrement;
            displacementError = LargestMagnitude(work.force, errorNode);
            m_vIncrement = work.next;
            if (maxIncrement > settings.m_dMaxIncDisplacement) {
                Fail(AnalysisStatus::ExcessiveDisplacement, QStringLiteral("Error:  Deflection exceeds allowable limit"),
                     k);
                // Undamped or damped below 1, a wall that keeps moving is most often one short of
                // embedment: that is said before the limit.
                if (settings.m_dDamping <= VekKervConverge::UndampedCorrection)
                    Advise(QStringLiteral("A wall short of embedment keeps moving whatever the limit: check its "
                                          "embedment with the Stability Check first, and raise the limit only "
                                          "for a wall that is stable"));
                // In the length unit the stage's Convergence control shows the limit in.
                const Pelix::Data::CUnit& units = m_pModel->Units();
                const double shown = units.Conversion(Pelix::Dimension::Length);
                const QString unit = units.Label(Pelix::Dimension::Length);
                Advise(QStringLiteral("The largest displacement increment, %1 %2 at node %3, exceeds the stage's "
                                      "limit of %4 %2: \"Maximum incremental displacement\" in the stage's "
                                      "Convergence control (MaxIncDisplacement in data files, in m)")
                           .arg(maxIncrement * shown, 0, 'g', 4)
                           .arg(unit)
                           .arg(maxIncrementNode + 1)
                           .arg(settings.m_dMaxIncDisplacement * shown, 0, 'g', 4));
                if (settings.m_dDamping > VekKervConverge::UndampedCorrection)
                    Advise(DampingAdvice(settings.m_dDamping));
                break;
            }
            history.push_back({displacementError, m_dPressureError});
            // Converged when what is still to come, not only the last step,
            // is within the tolerances.
            if (pass == 1 &&
                StillToComeWithin(history, settings.m_dDisplacementTolerance, settings.m_dPressureTolerance)) {
                converged = true;
                break;
            }
            if (IsTraceIteration(k))
                krvl4b(k, displacementError, m_dPressureError, maxIncrementNode, maxIncrement, errorNode,
                       m_nPressureErrorNode);
            if (k == maxIterations)
                break;
        }
        if (!converged && m_nStatus == AnalysisStatus::Success) {
            m_nStatus = AnalysisStatus::NoConvergence;
            m_pCallback->ShowError(QStringLiteral("Failed to converge\r\nCalculation terminating"));
            AppendStageMessage(QStringLiteral("Failed to Converge"));
            krvl4c(k, 0, 0);
            Advise(MoreIterationsAdvice(history, settings));
            m_bContinue = false;
        }
    }
    m_nIterations = k;
    krvl4a(k, 2, leftSoil, rightSoil, work, result, flag1, flag2);
    krvl4b(k, displacementError, m_dPressureError, maxIncrementNode, maxIncrement, errorNode, m_nPressureErrorNode);
}

void CKervAnalysis::krvl4a(int iteration, int pass, const Matrix& leftSoil, const Matrix& rightSoil,
                           IterationWork& work, const VekKervResult& result, bool flag1, bool flag2)
{
    const int n = m_nNodes;
    const bool springs = UsesSprings();
    const bool finalPass = pass == 2;
    const VekKervConverge& settings = m_Stage.m_Converge;
    const double damping = settings.m_dDamping;
    const bool redistribute = m_Stage.m_Analysis.m_nRedistribute != 0;
    const bool minimumFluid = m_Stage.m_Analysis.m_nMefp != 0;
    m_dPressureError = 0.0;
    m_NodePair.setZero();
    Pairs& A = work.activeLimit;
    Pairs& B = work.passiveLimit;
    A.setZero();
    B.setZero();

    for (int side = 0; side < 2; ++side) {
        m_nSide = side;
        const double sign = side == 0 ? 1.0 : -1.0;
        const Matrix& K = side == 0 ? leftSoil : rightSoil;
        auto R = work.response.col(side);
        auto c = work.correction.col(side);
        auto q = work.springCorrection.col(side);
        auto d = work.plastic.col(side);
        work.pending.setZero();
        work.passStart.col(side) = c;
        if (springs) {
            for (int i = 0; i < n; ++i)
                R[i] = m_vIncrement[i] * m_NodeState[i][side][SpringStiffness];
        } else {
            work.elastic = m_vIncrement - sign * d;
            R.noalias() = K * work.elastic;
        }
        const int T = m_Stage.TopNode(side);
        double sumActive = 0.0, sumPassive = 0.0;
        for (int i = 0; i < n; ++i) {
            SoilSlots& state = m_NodeState[i][side];
            double f = state[HorizontalForce] - sign * R[i] + work.pending[i];
            if (i < T || MaterialIndex(i, side) < 0) {
                // Above the soil: water only, never limited.
                if (springs) {
                    q[i] += damping * (0.0 - q[i]);
                    m_NodePair(i, side) = q[i];
                    if (finalPass)
                        f += q[i];
                }
                if (springs || finalPass)
                    m_SoilForce(i, side) = f;
                continue;
            }
            const int m = MaterialIndex(i, side);
            const MaterialRecord& rec = Record(m);
            const double L = m_vTributary[i];
            if (m_nStage > 0 && IsFrozenPorePressure(m)) {
                const double pwp = undrpwp(i, m, (f - (state[HorizontalForce] - state[HorizontalStress] * L)) / L);
                if (m_nStatus != AnalysisStatus::Success)
                    return;
                m_vPorePressure[side][i] = pwp;
                if (i == m_nTopWaterNode[side])
                    m_dTopWaterPressure[side] = pwp;
                UpdateSoilMatrix(iteration, i, 0, result, flag1, flag2);
            }
            const double cohesion = m_Cohesion(i, side);
            const double effective = f / L - m_vPorePressure[side][i];
            double F = state[ActiveLimit], G = state[PassiveLimit], U = Unlimited;
            if (redistribute) {
                double kp = m_bSeismicMOPassive && m_bSeismicSide == (side == 0)
                                ? SeismicKp(i, side)
                                : rec[RecKp];
                kp /= m_dDirectKpReciprocal[side];
                const double cPrime = cohesion * rec[RecKpc] / std::sqrt(m_dDirectKpReciprocal[side]);
                const double W = state[HorizontalForce] - state[HorizontalStress] * L; // water force
                for (int j = T; j < i; ++j) {
                    const double d7 = state[VerticalStress] - m_NodeState[j][side][VerticalStress];
                    const double d6 = state[VerticalStressStrip] - m_NodeState[j][side][VerticalStressStrip];
                    const double a =
                        std::max(0.0, rec[RecKa] * std::max(0.0, std::max(d6, d7) + A(j, 0)) - cohesion * rec[RecKac]);
                    B(j, 0) += a * L + W;
                    B(j, 1) += (kp * std::max(0.0, d7 + A(j, 1)) + cPrime) * L + W;
                }
                sumActive += state[ActiveLimit];
                sumPassive += state[PassiveLimit];
                F = sumActive;
                G = sumPassive;
                for (int j = T; j < i; ++j) {
                    F = std::max(F, B(j, 0));
                    U = std::min(U, B(j, 1));
                }
                F = std::max(F, W + state[MinimumForce]);
            }
            double fluidPressure = 0.0;
            if (minimumFluid) {
                const VekKervMefp& mefp = m_pModel->m_stages[m_nStage].m_vMefp[m];
                fluidPressure = side == 0 ? (mefp.m_dYoLeft - Level(i)) * mefp.m_dALeft + mefp.m_dBLeft
                                          : (mefp.m_dYoRight - Level(i)) * mefp.m_dARight + mefp.m_dBRight;
                F = std::max(F, fluidPressure * L);
            }

            // The limit that applies, if any.
            double limit = 0.0;
            bool limited = false;
            if (pass == 0 || springs || std::abs(c[i]) < 1e-12) {
                if (f > G) {
                    limit = G;
                    limited = true;
                } else if (f < F) {
                    limit = F;
                    limited = true;
                }
            } else {
                limit = c[i] > 0.0 ? F : G;
                limited = true;
            }
            double delta = 0.0, error = 0.0;
            if (limited) {
                delta = limit - f;
                if (springs) {
                    error = std::abs(delta - q[i]) / L;
                } else {
                    // The correction that brings the node to its limit with
                    // the soil above it following (its pivot stiffness); the
                    // nodes below feel it at once, so one pass settles a whole
                    // run of yielding nodes.
                    const double pivot = work.pivot[side][i];
                    const double u = delta * damping / pivot;
                    error = std::abs(delta) / L;
                    const double before = c[i];
                    if (std::abs(c[i]) >= 1e-12 && pass != 0 && u / c[i] < -1.0) {
                        c[i] = 0.0; // released
                        delta = 0.0;
                    } else {
                        c[i] += u;
                    }
                    // The final pass only reports: its corrections are never
                    // solved for, so the forces it stores below stay those of
                    // the displacements.
                    if (!finalPass) {
                        const double change = pivot * (c[i] - before);
                        const double* share = &work.factor[side](0, i);
                        for (int k = i + 1; k < n; ++k)
                            work.pending[k] += share[k] * change;
                    }
                }
            }
            if (error > m_dPressureError && i < n - 1) {
                m_dPressureError = error;
                m_nPressureErrorNode = i;
            }
            if (finalPass) {
                int& flags = m_NodeFlags(i, side);
                if (f < state[ActiveLimit])
                    flags |= NodeStatusFlag::BelowActive;
                if (f < std::max(F + 0.01, 1.01 * F))
                    flags |= NodeStatusFlag::NearLowerLimit;
                if (f > state[PassiveLimit])
                    flags |= NodeStatusFlag::AbovePassive;
                if (f > 0.99 * G)
                    flags |= NodeStatusFlag::NearUpperLimit;
                if (error > settings.m_dPressureTolerance)
                    flags |= NodeStatusFlag::PressureError;
                if (f > 1.01 * U)
                    flags |= NodeStatusFlag::AboveRedistributed;
                if (minimumFluid && std::abs((delta + f) / L - fluidPressure) < 1e-6)
                    flags |= NodeStatusFlag::MinimumFluidPressure;
                m_NodePair(i, side) = f;
            }
            if (redistribute) {
                const double a3 = effective * rec[RecKa] - cohesion * rec[RecKac];
                A(i, 0) = std::min(std::max(a3, 0.0), state[VerticalStress]);
                A(i, 1) = (cohesion * rec[RecKac] + effective) / rec[RecKa];
                B.row(i).setZero();
                const double t = delta + f;
                for (int j = T; j < i; ++j) {
                    B(j, 0) -= t;
                    B(j, 1) -= t;
                }
                sumActive -= t;
                sumPassive -= t;
            }
            if (springs) {
                // The spring correction enters the next solve as a nodal force.
                q[i] += damping * (delta - q[i]);
                m_NodePair(i, side) = q[i];
                if (finalPass) {
                    m_NodePair(i, side) = q[i] + f;
                    f = m_NodePair(i, side);
                }
            }
            m_SoilForce(i, side) = f;
        }
        if (!springs && !finalPass) {
            if (pass == 1)
                RelaxCorrections(side, work);
            PlasticDisplacements(side, K, work);
        }
    }
}

// Acceleration of the corrections. Once the limits hold their nodes (pass
// 1), one pass is a nearly linear map of the corrections whose steps shrink
// by a steady ratio; repeated, it creeps towards its answer. The step r the
// pass took is therefore taken w times (Aitken's dynamic relaxation: w from
// the secant of this step and the one before, w_k = -w_(k-1) r_(k-1)'(r_k -
// r_(k-1)) / |r_k - r_(k-1)|^2), which lands a geometric run of steps of
// ratio rho at once (w = 1 / (1 - rho)). The answer is still the pass's own
// fixed point: where the steps vanish, so does the acceleration.
void CKervAnalysis::RelaxCorrections(int side, IterationWork& work)
{
    auto c = work.correction.col(side);
    auto r = work.step.col(side);
    auto before = work.previousStep.col(side);
    r = c - work.passStart.col(side);
    double& w = work.relaxation[side];
    const double change = (r - before).squaredNorm();
    w = change > 0.0 ? std::clamp(-w * before.dot(r - before) / change, 1.0, MaxRelaxation) : 1.0;
    for (Eigen::Index i = 0; i < c.size(); ++i) {
        // A node the pass released, or one the stretched step would carry
        // to its other limit, keeps the pass's own correction.
        const double stretched = work.passStart(i, side) + w * r[i];
        if (stretched * c[i] > 0.0)
            c[i] = stretched;
    }
    before = r;
}

// The plastic displacements that carry the corrections: each corrected node
// moves by its correction and the soil nodes above it move so as to keep
// their own forces, d = L'^-1 c over the nodes from the top soil node down.
void CKervAnalysis::PlasticDisplacements(int side, const Matrix& K, IterationWork& work)
{
    const int n = m_nNodes;
    const int T = std::max(0, m_Stage.TopNode(side));
    auto c = work.correction.col(side);
    auto d = work.plastic.col(side);
    const Matrix& L = work.factor[side];
    for (int s = n - 1; s >= T; --s) {
        double ds = c[s];
        for (int k = s + 1; k < n; ++k)
            ds -= L(k, s) * d[k];
        d[s] = ds;
    }
    work.correctionForce.noalias() = K * d;
    m_NodePair.col(side) = work.correctionForce;
    m_SoilForce.col(side) = work.correctionForce;
}

double CKervAnalysis::undrpwp(int node, int m, double x)
{
    const int side = m_nSide;
    const VekKervMaterial& material = m_pModel->m_materials[m];
    const double u = m_vPorePressure[side][node];
    const double shape = material.m_dShapeFac;
    if (shape < -1e-4)
        return u;
    const int e = material.m_nEffParamRef - 1;
    const MaterialRecord& rm = Record(m);
    const MaterialRecord& re = Record(e);
    const SoilSlots& state = m_NodeState[node][side];
    const double rho = std::sqrt(m_dDirectKpReciprocal[side]);
    const double z = Level(node);
    const double cu = rm[RecC0] + (rm[RecY0] - z) * rm[RecCohesionGradient];
    const double cEff = re[RecC0] + (re[RecY0] - z) * re[RecCohesionGradient];
    double g = cu / rho;

    // Current total stresses, held within the undrained strength.
    x += u;
    double D = u + state[VerticalStressStrip];
    const double h = (D - x) / 2.0;
    if (h > rm[RecKac] / 2.0 * g)
        D = rm[RecKac] * g + x;
    if (h < -rm[RecKpc] / 2.0 * g)
        x = rm[RecKpc] * g + D;

    // Stress circle of the stage before.
    const VekKervNodeResult& before = StageResult(m_nStage - 1).m_vNodeResults[node];
    const double u0 = side == 0 ? before.m_dPorePressureLeft : before.m_dPorePressureRight;
    double A = side == 0 ? before.m_dHorizStressLeft : before.m_dHorizStressRight;
    const double prev6 = side == 0 ? before.m_dVertStressLeft : before.m_dVertStressRight;
    const double prev7 = side == 0 ? before.m_dVertEffStressLeft : before.m_dVertEffStressRight;
    double G = u0 + prev6 < u0 + A ? prev7 : prev6;
    const double I = (D - x) / 2.0;
    if (std::abs(G - A) > 1e-20 && std::abs(G - A) > std::abs(D - x) && (D - x) / (G - A) > 0.0) {
        const double centre = (G + A) / 2.0;
        A = centre - I;
        G = centre + I;
    }
    double K, J, C;
    bool closes;
    if (D > x) {
        closes = G > A;
        K = -re[RecKac];
        J = re[RecKa];
        C = rm[RecKac];
    } else {
        D = u + state[VerticalStress];
        J = m_bSeismicMOPassive && m_bSeismicSide == (side == 0)
                ? SeismicKp(node, side)
                : re[RecKp];
        closes = G < A;
        K = re[RecKpc];
        C = -rm[RecKpc];
    }
    if (!closes && G != A)
        G = A = (G + A) / 2.0;

    g = C / 2.0 * g;
    const double L = (J + 1.0) * g / (1.0 - J);
    const double M0 = std::abs(g) > std::abs(I) ? std::sqrt(1.0 - (I / g) * (I / g)) : 0.0;
    const double N = std::pow((1.0 - shape) * g / L, 2);
    const double b = shape * g / L;
    const double O = b * b;
    const double P = O * 2.0 * L - 2.0 * I * shape * g / L;
    double Q = -P;
    if (shape < 0.9999) {
        const double discriminant =
            P * P - (std::pow(I - L * b, 2) - std::pow(g * (1.0 - shape), 2)) * 4.0 * (N + O);
        if (!(discriminant >= 0.0)) {
            FailWithCause(AnalysisStatus::NotAnalysable,
                          QString::asprintf("The undrained stress path has no solution on the %s side at node %d: "
                                            "check the undrained material's strength and shape factor",
                                            side == 0 ? "LEFT" : "RIGHT", node + 1));
            return u;
        }
        Q -= std::sqrt(discriminant);
    }
    Q /= 2.0 * (N + O);

    const double d0 = K * cEff / (1.0 - J);
    const double Rr = (G - A) / 2.0;
    double S = 0.0;
    if (std::abs(g) > std::abs(Rr))
        S = ((G + A) / 2.0 - L - d0) / std::sqrt(1.0 - (Rr / g) * (Rr / g)) * M0;
    if (Q > S) {
        m_NodeFlags(node, side) |= NodeStatusFlag::StressPathLower;
        S = Q;
    }
    if (L * M0 < S) {
        m_NodeFlags(node, side) |= NodeStatusFlag::StressPathUpper;
        S = L * M0;
    }
    return (D + x) / 2.0 - (S + L + d0);
}

void CKervAnalysis::WallIncrementForces(const Matrix& C, const Matrix& R, const Matrix& T)
{
    const int m = m_nWallNodes;
    const Eigen::VectorXd& u = m_vIncrement;
    const Eigen::VectorXd& th = m_vRotationIncrement;
    for (int c = 0; c < m; ++c) {
        double shear = u[c] * T(1, c) - th[c] * C(1, c);
        double moment = th[c] * R(1, c) - u[c] * C(1, c);
        if (c > 0) {
            shear += u[c - 1] * T(0, c) - th[c - 1] * C(0, c);
            moment += u[c - 1] * C(0, c) + th[c - 1] * R(0, c);
        }
        if (c < m - 1) {
            shear += u[c + 1] * T(2, c) - th[c + 1] * C(2, c);
            moment += u[c + 1] * C(2, c) + th[c + 1] * R(2, c);
        }
        m_vWallShear[c] += shear;
        m_vWallMoment[c] += moment;
    }
}

// Below the wall's toe the mesh's bottom node is reported at rest unless a
// strut is fixed to it. A wall that reaches it keeps what the solve gave: its
// springs alone hold it, or a continuum's rigid base through its stiffness
// there, whose reaction is the soil force of that node.
bool CKervAnalysis::BottomNodeReadByNothing() const
{
    if (m_nWallNodes >= m_nNodes)
        return false;
    const std::vector<VekKervStrut>& struts = m_pModel->m_struts;
    return std::none_of(struts.begin(), struts.end(),
                        [&](const VekKervStrut& strut) { return strut.m_nNodeStrut == m_nNodes; });
}

void CKervAnalysis::StrutForcesIntoNodalForces()
{
    VekKervResult& result = StageResult(m_nStage);
    const std::vector<VekKervStrut>& struts = m_pModel->m_struts;
    for (size_t j = 0; j < struts.size(); ++j) {
        const VekKervStrut& strut = struts[j];
        if (strut.m_nStageIn < 0 || strut.m_nStageIn > m_nStage)
            continue;
        const int k = strut.m_nNodeStrut - 1;
        double u0 = 0.0, theta0 = 0.0;
        StrutReference(static_cast<int>(j), u0, theta0);
        const bool stillIn = strut.m_nStageOut > m_nStage || strut.m_nStageOut < 0;
        const double force = stillIn ? strut.m_dStiffness * (strut.StrCos() * (m_vDisplacement[k] - u0) -
                                                              strut.StrSinLA() * (m_vRotation[k] - theta0)) +
                                           strut.m_dPrestress
                                     : 0.0;
        VekKervStrutResult& r = result.m_vStrutResults[j];
        r = VekKervStrutResult();
        r.m_dStrutForce = force;
        r.m_dMaxForce = force;
        m_vNodalForce[k] -= strut.StrCos() * force;
        m_vNodalMoment[k] += strut.StrSinLA() * force;
    }
}

void CKervAnalysis::ShearAndBendingMoment()
{
    const int n = m_nNodes;
    const int m = m_nWallNodes;
    Eigen::VectorXd& o = m_vOutOfBalance;
    m_NodePair(0, 0) = 0.0;
    m_NodePair(n - 1, 1) = 0.0;
    // End nodes carry half a tributary length: double them for the pressure integral.
    o[0] *= 2.0;
    o[n - 1] *= 2.0;
    double S = 0.0, T = 0.0;
    for (int c = 0; c < n; ++c) {
        const double e = c == 0 || c == n - 1 ? o[c] / 2.0 : o[c];
        if (c == n - 1)
            o[c] = 0.0;
        if (c > 0)
            m_NodePair(c, 0) = (o[c - 1] + o[c]) / 2.0 + m_NodePair(c - 1, 1);
        if (c == m - 1) {
            m_NodePair(c, 0) += o[c] / 2.0;
            o[c] = 0.0;
        }
        m_NodePair(c, 1) = m_NodePair(c, 0) + m_vNodalForce[c] - e;
        if (c > 0)
            S -= T * m_vElementLength[c - 1];
        m_vBendingMoment[c] = S;
        S -= m_vNodalMoment[c];
        T += m_vNodalForce[c];
    }
}

void CKervAnalysis::CalculateForces(Matrix& momentTransfer, Matrix&, Matrix& rotationFlexibility,
                                    Matrix& couplingBand, Matrix& rotationBand, Matrix& translationBand)
{
    const int n = m_nNodes;
    const int m = m_nWallNodes;
    if (m_nStage > 0 && m > 0) {
        m_vRotationIncrement.head(m) =
            momentTransfer.topLeftCorner(m, m).transpose() * m_vIncrement.head(m) -
            rotationFlexibility.topLeftCorner(m, m) * m_vNodalMoment.head(m);
        m_vRotation.head(m) += m_vRotationIncrement.head(m);
    }
    if (m_nStage > 0) {
        WallIncrementForces(couplingBand, rotationBand, translationBand);
        m_vDisplacement += m_vIncrement;
        if (BottomNodeReadByNothing())
            m_vDisplacement[n - 1] = 0.0;
    }
    for (int c = 0; c < n; ++c) {
        for (int side = 0; side < 2; ++side) {
            const int material = MaterialIndex(c, side);
            const bool topWater = c == m_nTopWaterNode[side] && (material < 0 || !IsFrozenPorePressure(material));
            const double p = topWater ? m_dTopWaterPressure[side] : m_vPorePressure[side][c];
            const double L = m_vTributary[c];
            m_NodeState[c][side][HorizontalStress] = (m_NodePair(c, side) - p * L) / L;
        }
        m_vOutOfBalance[c] = m_NodePair(c, 0) - m_NodePair(c, 1);
        m_vNodalForce[c] = m_vOutOfBalance[c];
        m_vNodalMoment[c] = 0.0;
    }
    StrutForcesIntoNodalForces();
    for (const VekKervWallLoad& load : m_pModel->m_wallLoads)
        if (load.LoadInStage(m_nStage))
            for (int j = 0; j < n; ++j)
                m_vNodalForce[j] -= load.GetNodeForce(j);
    ShearAndBendingMoment();
}
