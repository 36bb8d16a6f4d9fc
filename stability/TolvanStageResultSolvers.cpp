// The fixed-earth and free-earth solvers of the limit-equilibrium check.
#include "stability/TolvanResultCode.h"
#include "stability/TolvanStageResult.h"

#include <algorithm>
#include <cmath>

namespace {

const float kNone = 1.0e20f; // no upper limit

bool IsOdd(int k) { return k % 2 != 0; }

// The moment changes sign from scanned level j to level j + 1: opposite signs
// there, or a moment of exactly 0 at j + 1 between opposite signs at j and
// j + 2 (a zero at a level is a change of sign, counted once).
bool ChangesSignBelow(const std::vector<float>& m, int j, int scanned)
{
    const bool zeroBetween = j + 2 < scanned && m[j + 1] == 0.0f && m[j] * m[j + 2] < 0.0f;
    return m[j] * m[j + 1] < 0.0f || zeroBetween;
}

// The moment about the lowest scanned levels, a metre (at least a level)
// apart, still grows at a rate that does not fall: the net pressure there
// turns the wall towards the dig, and ground deeper down holds it no better.
// Its second difference is that net pressure times the spacing squared.
bool StillTurnsAtTheBase(const std::vector<float>& m, int scanned, float interval)
{
    const int k = std::max(1, static_cast<int>(1.0f / interval));
    const int last = scanned - 1;
    return last - 2 * k >= 0 && m[last] - 2.0f * m[last - k] + m[last - 2 * k] >= 0.0f;
}

} // namespace

void TolvanStageResult::NetMomentAndForceBothWays(int j, float pivot, float toe, float cutLevel, float& moment,
                                                  float& force)
{
    // Normal pressures down to the pivot, reversed ones from the pivot to the toe.
    float normalMoment, normalForce, reversedMoment, reversedForce;
    NetMomentAndForce(m_nMechanism, j, kNone, pivot, cutLevel, CalculationDirection::Normal, normalMoment,
                      normalForce);
    NetMomentAndForce(m_nMechanism, j, pivot, toe, cutLevel, CalculationDirection::Reversed, reversedMoment,
                      reversedForce);
    moment = normalMoment + reversedMoment;
    force = normalForce + reversedForce;
}

// Walks up from the last scanned level to the sign change of the moment that
// brackets the rotation level; returns the index of the level above it.
int TolvanStageResult::BracketRotation(int scanned, int signChanges) const
{
    const std::vector<float>& m = m_BendingMoments;
    int k = scanned - 1;
    int passed = 0;
    while (k >= 1) {
        if (m[k - 1] * m[k] <= 0.0f || signChanges < 1)
            break;
        --k;
        if (signChanges > 1 && k >= 1 && m[k - 1] * m[k] < 0.0f && passed < signChanges - 1) {
            --k;
            ++passed;
        }
    }
    return std::max(k - 1, 0);
}

void TolvanStageResult::StoreFixedEarthLevels(int r, float pivot, float toe)
{
    const int levelCount = m_nLevelCount;
    const float h = m_fInterval;
    const float length = pivot - toe;
    int steps = std::max(3, static_cast<int>(std::fabs(length) / h));
    steps = std::max(std::min(steps, levelCount - r), 0);
    int first = static_cast<int>((m_EntryLevels[0] - pivot) / h) + 1;
    // Keep the refinement inside the level lists, the toe as the last level.
    steps = std::max(1, std::min(steps, levelCount - 1 - first));
    first = std::min(first, levelCount - 1 - steps);
    const float dz = length / static_cast<float>(steps);
    for (int i = first; i <= first + steps; ++i) {
        const float z = pivot - static_cast<float>(i - first) * dz;
        m_LevelElevations[i] = z;
        NetMomentAndForceBothWays(i, pivot, toe, z, m_BendingMoments[i], m_ShearForces[i]);
    }
    m_fSolverToeLevel = toe;
    m_nResultLevelCount = first + steps + 1;
}

void TolvanStageResult::FixedEarthSolve()
{
    const int levelCount = m_nLevelCount;
    const float h = m_fInterval;
    const float base = m_fBaseLevel;
    m_nResultCode = static_cast<int>(TolvanResultCode::Success);

    // Moments of the normal pressures above each calculation level.
    const int scanned = std::max(levelCount - 3, 0);
    for (int j = 0; j < scanned; ++j) {
        const float z = CalculationLevel(j);
        m_LevelElevations[j] = z;
        NetMomentAndForce(m_nMechanism, j, kNone, base, z, CalculationDirection::Normal, m_BendingMoments[j],
                          m_ShearForces[j]);
    }
    int signChanges = 0;
    for (int j = 0; j + 1 < scanned; ++j) {
        if (ChangesSignBelow(m_BendingMoments, j, scanned))
            ++signChanges;
    }
    if (scanned > 0 && m_BendingMoments[0] < 0.0f)
        signChanges = 1;
    if (scanned < 2 || (m_BendingMoments[scanned - 1] >= 0.0f && signChanges == 0)) {
        m_nResultCode = static_cast<int>(StillTurnsAtTheBase(m_BendingMoments, scanned, h)
                                             ? TolvanResultCode::NoToeBalances
                                             : TolvanResultCode::FixedToeBelowBase);
        m_nResultLevelCount = scanned;
        return;
    }
    // Nothing turns the wall towards the dig: the loads on it (a wall load
    // pushing it into the retained ground) hold it against the retained
    // ground about every level. The moment turns negative at the top of the
    // wall, the rotation level, which lies above the front ground: the wall
    // needs no embedment below the dig.
    const bool turnsTowardsTheDig = std::any_of(m_BendingMoments.begin(), m_BendingMoments.begin() + scanned,
                                                [](float moment) { return moment > 0.0f; });
    if (!turnsTowardsTheDig) {
        m_nResultCode = static_cast<int>(TolvanResultCode::FixedToeAbovePassive);
        m_nResultLevelCount = 1;
        return;
    }
    const int r = BracketRotation(scanned, signChanges);

    // Rotation level: the highest level below which the moment is negative,
    // searched upwards in steps of 0.05 h up to the bracketing level above.
    const double searchLimit = 0.025 * static_cast<double>(h); // half a search step
    float z = m_LevelElevations[r + 1];
    float moment = -1.0f, force;
    do {
        z += 0.05f * h;
        if (static_cast<double>(z - m_LevelElevations[r]) > searchLimit) {
            m_nResultCode = static_cast<int>(TolvanResultCode::NoMomentSignChange);
            m_nResultLevelCount = r + 1;
            return;
        }
        NetMomentAndForce(m_nMechanism, kNoResultLevel, kNone, base, z, CalculationDirection::Normal, moment, force);
    } while (moment < 0.0f);
    const float rotation = z - 0.05f * h;

    const float frontGround = FrontGroundLevel();
    if (rotation > frontGround) {
        m_nResultCode = static_cast<int>(TolvanResultCode::FixedToeAbovePassive);
        m_nResultLevelCount = r + 1;
        return;
    }

    // Two trial pivots (A, B) and two trial toes (C, D), refined alternately.
    const float d = 0.2f * (frontGround - rotation);
    float pivotA = rotation + 0.1f * d;
    float pivotB = rotation + 0.5f * d;
    float toeC = rotation - 0.5f * d;
    float toeD = rotation - d;
    float pivot = pivotA;
    int n = 1;
    int k = 2;
    for (;;) {
        const float step = static_cast<float>(n) * 0.1f * h;
        float unused, forceAbove, force1, force2;
        NetMomentAndForce(m_nMechanism, kNoResultLevel, kNone, pivotA, toeC, CalculationDirection::Normal, unused,
                          forceAbove);
        NetMomentAndForce(m_nMechanism, kNoResultLevel, pivotA, toeC, toeC, CalculationDirection::Reversed, unused,
                          force1);
        NetMomentAndForce(m_nMechanism, kNoResultLevel, pivotA, toeD, toeD, CalculationDirection::Reversed, unused,
                          force2);

        float toe;
        if (std::fabs(force1 - force2) < 1.0e-6f) {
            // No force gradient between the trial toes: move the toe down and keep the pivot.
            toe = rotation - step;
        } else {
            // Toe for horizontal balance, by linear interpolation between C and D.
            toe = toeC + (-forceAbove - force1) * (toeD - toeC) / (force2 - force1);
            if (toe > rotation)
                toe = rotation - step;

            // Pivot for moment balance about that toe, by a secant step between A and B.
            float momentA, momentB;
            NetMomentAndForceBothWays(kNoResultLevel, pivotA, toe, toe, momentA, unused);
            NetMomentAndForceBothWays(kNoResultLevel, pivotB, toe, toe, momentB, unused);
            if (std::fabs(momentA - momentB) < 1.0e-6f) {
                pivot = rotation + step;
            } else {
                pivot = pivotA - (pivotB - pivotA) * momentA / (momentB - momentA);
                if (pivot < rotation)
                    pivot = rotation + step;
                if (pivot > frontGround)
                    pivot = frontGround - 0.01f * h * static_cast<float>(n);
                float residualMoment, residualForce;
                NetMomentAndForceBothWays(kNoResultLevel, pivot, toe, toe, residualMoment, residualForce);
                const double tolerance = 1000.0 * static_cast<double>(h);
                if (std::fabs(static_cast<double>(residualMoment)) < tolerance
                    && std::fabs(static_cast<double>(residualForce)) < tolerance) {
                    StoreFixedEarthLevels(r, pivot, toe);
                    return;
                }
            }
        }
        if (IsOdd(k)) {
            pivotB = pivot;
            toeD = toe;
        } else {
            pivotA = pivot;
            toeC = toe;
        }
        ++n;
        if (n > m_nIterationLimit) {
            m_nResultCode = static_cast<int>(TolvanResultCode::FixedNoSolution);
            m_nResultLevelCount = r + 1;
            return;
        }
        ++k;
    }
}

// No toe up to the front ground lets what lies below the rotation strut turn
// the wall towards the dig as much as what acts above the strut turns it back.
// Whether a toe between the lowest level given and the strut does (the wall
// then needs almost no embedment), searched upwards in steps of 0.05 h; a toe
// at the strut has nothing below it. When none does, free earth has no
// equilibrium at all: the ground retained above a prop at or just above the
// dig, or a load above the prop, turns the wall more than the ground below
// the prop can balance, and the passive ground only adds to that turning.
bool TolvanStageResult::BalancedAbove(float lowest, float strutLevel, float momentAbove) const
{
    const float step = 0.05f * m_fInterval;
    const int steps = step > 0.0f ? static_cast<int>((strutLevel - lowest) / step) : 0;
    for (int i = 0; i < steps; ++i) {
        float moment;
        MomentBelowStrut(lowest + static_cast<float>(i) * step, strutLevel, moment);
        if (moment > momentAbove)
            return true;
    }
    return 0.0f > momentAbove;
}

void TolvanStageResult::FreeEarthSolve()
{
    const float strutLevel = m_fStrutLevel;
    const float base = m_fBaseLevel;
    const float h = m_fInterval;
    const float frontGround = FrontGroundLevel();
    m_nResultCode = static_cast<int>(TolvanResultCode::Success);
    m_nResultLevelCount = 0;

    // Moment about the strut of everything above it, to be balanced by what lies below.
    float momentAbove, unused;
    NetMomentAndForce(m_nMechanism, kNoResultLevel, kNone, base, strutLevel, CalculationDirection::Normal, momentAbove,
                      unused);

    float toeA = base;
    float momentA;
    MomentBelowStrut(toeA, strutLevel, momentA);
    float toeB = base + 0.5f * h;
    float momentB;
    MomentBelowStrut(toeB, strutLevel, momentB);
    // A deeper toe adds to what turns the wall about the strut: none balances it.
    if (momentA > momentB) {
        m_nResultCode = static_cast<int>(TolvanResultCode::NoToeBalances);
        return;
    }
    if (momentA > momentAbove) {
        m_nResultCode = static_cast<int>(TolvanResultCode::FreeToeBelowBase);
        return;
    }

    // Step up until the moment below the strut exceeds the moment above it.
    if (momentAbove >= momentB) {
        do {
            toeA = toeB;
            momentA = momentB;
            toeB = toeB + 0.5f * h;
            if (static_cast<double>(toeB) > static_cast<double>(frontGround) - 0.1 * static_cast<double>(h)) {
                m_nResultCode = static_cast<int>(BalancedAbove(toeA, strutLevel, momentAbove)
                                                     ? TolvanResultCode::FreeToeAbovePassive
                                                     : TolvanResultCode::FreeNoEquilibrium);
                return;
            }
            MomentBelowStrut(toeB, strutLevel, momentB);
        } while (!(momentB > momentAbove));
    }

    // Secant steps on the toe level.
    const double tolerance = 1000.0 * 0.5 * static_cast<double>(h);
    int n = 0;
    while (!(std::fabs(static_cast<double>(momentA - momentAbove)) < tolerance)) {
        if (momentB == momentA) {
            m_nResultCode = static_cast<int>(TolvanResultCode::FreeNoSolution);
            return;
        }
        float next = (toeB - toeA) * (momentAbove - momentB) / (momentB - momentA) + toeB;
        if (next > frontGround)
            next = frontGround - static_cast<float>(n) * 0.5f * h;
        if (next < base)
            next = base + static_cast<float>(n) * 0.5f * h;
        toeB = toeA;
        momentB = momentA;
        toeA = next;
        MomentBelowStrut(toeA, strutLevel, momentA);
        ++n;
        if (n > m_nIterationLimit) {
            m_nResultCode = static_cast<int>(TolvanResultCode::FreeNoSolution);
            return;
        }
    }

    // With the strut force still 0 the net force down to the toe is what the strut carries.
    NetMomentAndForce(m_nMechanism, kNoResultLevel, kNone, base, toeA, CalculationDirection::Normal, unused,
                      m_fStrutForce);
    m_fSolverToeLevel = toeA;

    // Calculation levels above the toe, then the toe itself (in the last place at the latest).
    const int levelCount = m_nLevelCount;
    for (int j = 0; j < levelCount; ++j) {
        const float z = j == levelCount - 1 ? toeA : std::max(toeA, CalculationLevel(j));
        m_LevelElevations[j] = z;
        NetMomentAndForce(m_nMechanism, j, kNone, base, z, CalculationDirection::Normal, m_BendingMoments[j],
                          m_ShearForces[j]);
        if (std::fabs(z - toeA) < 1.0e-6f) {
            m_nResultLevelCount = j + 1;
            break;
        }
    }
}
