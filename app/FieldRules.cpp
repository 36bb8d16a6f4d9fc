#include "app/FieldRules.h"

#include "calc/KervData.h"
#include "platform/data/VekGroundWater.h"
#include "platform/data/VekKervConverge.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"
#include "platform/util/Level.h"
#include "platform/util/LimitText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace D = Pelix::Dimension;

namespace {

constexpr double c_inf = std::numeric_limits<double>::infinity();
constexpr double c_largest = std::numeric_limits<double>::max();

QString Number(double value) { return QString::number(value, 'g', 12); }

// The unit text after a number (" kN/m³"); empty for a value without units.
QString UnitSuffix(const FieldRule& rule, const Pelix::Data::CUnit& units)
{
    if (rule.dimension == D::None)
        return {};
    QString label = units.Label(rule.dimension);
    if (rule.perLength)
        label += QLatin1Char('/') + units.Label(D::Length);
    return label.isEmpty() ? QString() : QLatin1Char(' ') + label;
}

} // namespace

double FieldRule::Conversion(const Pelix::Data::CUnit& units) const
{
    if (dimension == D::None)
        return 1.0;
    const double c = units.Conversion(dimension);
    return perLength ? c / units.Conversion(D::Length) : c;
}

QString FieldRule::UnitText(const Pelix::Data::CUnit& units) const
{
    const QString suffix = UnitSuffix(*this, units);
    return suffix.isEmpty() ? QString() : QStringLiteral("[%1]").arg(suffix.mid(1));
}

FieldRule::Limits FieldRule::Shown(const Pelix::Data::CUnit& units) const
{
    const double c = Conversion(units);
    const Limits l = shownLimits ? limits : Limits{limits.min * c, limits.lowWarn * c, limits.highWarn * c, limits.max * c};
    // No shown value is accepted whose stored value would not be finite.
    const double largest = c < 1.0 ? c_largest * c : c_largest;
    return {std::max(l.min, -largest), l.lowWarn, l.highWarn, std::min(l.max, largest), limits.minExcluded};
}

namespace {

// A shown value too large for a double (a stored value near the largest, in
// a larger unit), in the form Number gives a large number, to six digits:
// from the decimal exponents of the stored value and of the conversion.
QString OverflowedNumber(double storedValue, double conversion)
{
    const double exponent = std::log10(std::abs(storedValue)) + std::log10(conversion);
    const double whole = std::floor(exponent);
    const double mantissa = std::copysign(std::pow(10.0, exponent - whole), storedValue);
    return QStringLiteral("%1e+%2").arg(QString::number(mantissa, 'g', 6)).arg(whole);
}

// The refusal of a value (as text, with its unit) outside the limits.
QString OutOfRange(const QString& field, const QString& value, const QString& unit, const FieldRule::Limits& l)
{
    QString range;
    if (l.minExcluded)
        range = Pelix::Util::RangeWords(l.min, l.max, true) + unit;
    else if (l.max == c_largest)
        range = QStringLiteral("at least %1%2").arg(Pelix::Util::LimitText(l.min, true), unit);
    else if (l.min == -c_largest)
        range = QStringLiteral("at most %1%2").arg(Pelix::Util::LimitText(l.max, false), unit);
    else
        range = QStringLiteral("%1 to %2%3")
                    .arg(Pelix::Util::LimitText(l.min, true), Pelix::Util::LimitText(l.max, false), unit);
    return QStringLiteral("%1 %2%3 is out of range (%4)").arg(field, value, unit, range);
}

} // namespace

QString FieldRule::Refusal(double shownValue, const Pelix::Data::CUnit& units, const QString& shownName) const
{
    // A column's name carries its unit, which the value and the range then leave out.
    const QString unit = shownName.isEmpty() ? UnitSuffix(*this, units) : QString();
    const QString field = shownName.isEmpty() ? QString::fromUtf8(name) : shownName;
    if (!std::isfinite(shownValue))
        return QStringLiteral("%1 %2 is not a finite number").arg(field, Number(shownValue));
    const Limits l = Shown(units);
    if (Pelix::Util::WithinLimits(shownValue, l.min, l.max, l.minExcluded))
        return {};
    return OutOfRange(field, Number(shownValue), unit, l);
}

QString FieldRule::RefusalOfStored(double storedValue, const Pelix::Data::CUnit& units, const QString& shownName) const
{
    const double shown = storedValue * Conversion(units);
    if (!std::isfinite(storedValue) || std::isfinite(shown))
        return Refusal(std::isfinite(storedValue) ? shown : storedValue, units, shownName);
    // Finite as stored, beyond a double in the shown unit: beyond every limit.
    const QString unit = shownName.isEmpty() ? UnitSuffix(*this, units) : QString();
    return OutOfRange(shownName.isEmpty() ? QString::fromUtf8(name) : shownName,
                      OverflowedNumber(storedValue, Conversion(units)), unit, Shown(units));
}

QString FieldRule::Heading(const Pelix::Data::CUnit& units) const
{
    const QString unit = UnitText(units);
    const QString words = QString::fromUtf8(column ? column : name);
    return unit.isEmpty() ? words : words + QLatin1Char(' ') + unit;
}

namespace FieldRules {

namespace {
// Limits in stored units, limits in shown units, and a finite value of any size.
constexpr FieldRule Stored(const char* name, int dimension, FieldRule::Limits limits, bool perLength = false)
{
    return {name, dimension, perLength, false, limits};
}
constexpr FieldRule Shown(const char* name, int dimension, FieldRule::Limits limits, bool perLength = false)
{
    return {name, dimension, perLength, true, limits};
}
// The rule of a field whose column header reads otherwise than its name.
constexpr FieldRule Headed(FieldRule rule, const char* column)
{
    rule.column = column;
    return rule;
}
constexpr FieldRule AnyFinite(const char* name, int dimension, bool perLength = false)
{
    return {name, dimension, perLength, false, {-c_inf, -c_inf, c_inf, c_inf}};
}
// Levels and lengths along a real wall: within ten kilometres of the model's datum.
constexpr FieldRule::Limits c_levels{-1e4, -1e4, 1e4, 1e4};
} // namespace

constexpr FieldRule MaterialE = Stored("E0", D::Stress, {100, 1e6, 9.99e10, 9.99e10});
constexpr FieldRule MaterialUnitWeight = Stored("Unit weight", D::UnitWeight, {0, 12000, 24000, 999000});
// The at-rest pressure K0 sigma'v is the soil's starting state: a K0 of 0 leaves it none.
constexpr FieldRule MaterialK0 = Stored("K0", D::None, {0, 0.3, 4.0, 9.99, /* minExcluded */ true});
// Angles are in degrees in every unit set.
constexpr FieldRule MaterialPhi = Headed(Stored("Phi", D::None, {0, 0, 50, 50}), "Phi (φ) [°]");
constexpr FieldRule MaterialDeltaPhi = Headed(Stored("Delta/phi", D::None, {-1, -1, 1, 1}), "Delta / phi ratio");
constexpr FieldRule MaterialBeta = Headed(Stored("Beta", D::None, {-90, -90, 90, 90}), "Beta (β) [°]");
constexpr FieldRule MaterialCwC = Headed(Stored("Cw/c", D::None, {0, 0, 0.5, 0.6}), "Cw / c ratio");
constexpr FieldRule MaterialKa = Stored("Ka", D::None, {0, 0.1, 1.01, 9.99});
constexpr FieldRule MaterialKp = Stored("Kp", D::None, {0, 0.8, 99, 99});
constexpr FieldRule MaterialKac = Stored("Kac", D::None, {0, 0, 9.99, 9.99});
constexpr FieldRule MaterialKpc = Stored("Kpc", D::None, {0, 0, 9.99, 9.99});
constexpr FieldRule MaterialKr = Stored("Kr", D::None, {0, 0.1, 1.01, 9.99});
// c0 is limited as shown, whatever the stress unit.
constexpr FieldRule MaterialCohesion = Shown("c0", D::Stress, {0, 0, 99999, 99999});
constexpr FieldRule MaterialReferenceLevel = Headed(Stored("Reference level", D::Length, c_levels), "y0");
constexpr FieldRule MaterialCohesionGradient = AnyFinite("Cohesion gradient", D::Stress, true);
constexpr FieldRule MaterialEGradient = AnyFinite("E gradient", D::Stress, true);
constexpr FieldRule MaterialDrainage = Stored("Drainage", D::None, {-0.1, 0, 1, 1});
// Undrained pore pressures: 1 Mohr-Coulomb, 0 modified Cam clay, or between.
constexpr FieldRule MaterialShapeFactor = Stored("Shape factor", D::None, {0, 0, 1, 1});

constexpr FieldRule SeismicDryDensity = Headed(Stored("Dry density", D::UnitWeight, {0, 0, 24000, 999000}), "Dry unit weight");
constexpr FieldRule SeismicSaturatedDensity =
    Headed(Stored("Saturated density", D::UnitWeight, {0, 0, 24000, 999000}), "Saturated unit weight");
constexpr FieldRule SeismicR = Stored("r", D::None, {0, 0, 5, 9.99e10});
constexpr FieldRule SeismicKh = Stored("Kh", D::None, {0, 0, 10, 9.99e10});
constexpr FieldRule SeismicFp = Stored("Fp", D::None, {0, 0, 5, 9.99e10});
constexpr FieldRule SmallStrainE = Headed(Stored("Small-strain E", D::Stress, {100, 1e6, 9.99e10, 9.99e10}), "Ess");
// The gradient's limits scale with the stress unit alone.
constexpr FieldRule SmallStrainEGradient = Stored("Small-strain E gradient", D::Stress, {-9.99e10, -9.99e10, 9.99e10, 9.99e10});

constexpr FieldRule NodeEI = Shown("EI", D::NodeEI, {0, 0, 1e19, 1e19});
constexpr FieldRule SpringLength = Shown("Spring length", D::Length, {1e-6, 1e-6, c_inf, c_inf});
constexpr FieldRule WallProfileEI = Shown("EI", D::ProfileEI, {1e-6, 1e-6, 1e20, 1e20}, true);

// No element is shorter than the shortest: below 1 there is no grading.
constexpr FieldRule ElementRatio = Stored("Element ratio", D::None, {1, 1, c_inf, c_inf});
// 0 sets none (generated to the default); no element can be shorter than nothing.
constexpr FieldRule MaxElementLength = Stored("Maximum element length", D::Length, {0, 0, c_inf, c_inf});
// The node limit: a propped wall meshed to 15808 nodes did not end its analysis in a minute.
constexpr FieldRule MaxNodes = Stored("Maximum number of nodes to generate", D::None, {0, 0, 1000, 1000});
// 0 intervals: one file, at the user's toe.
constexpr FieldRule ToeIntervals = Stored("Number of intervals in toe level range", D::None, {0, 0, 100, 100});

// A stage stops after its iterations run out: 100000 take some seconds on the
// example cantilever. A tolerance of 0 is never met. The damping scales each
// correction of the soil forces: 0 corrects nothing; above 1 the corrections
// overshoot (Mindlin walls diverge from about 1.1 to 1.3, ZENF from 1.4,
// springs never settle at 2; the analysis then names the damping as the
// cause), and far above it the forces are no longer numbers.
constexpr FieldRule MaxIterations = Stored("Maximum number of iterations", D::None,
                                           {1, 1, Pelix::Data::VekKervConverge::MostIterations,
                                            Pelix::Data::VekKervConverge::MostIterations});
constexpr FieldRule DisplacementTolerance =
    Stored("Tolerance for displacement convergence", D::Displacement, {0, 0, 1, 1, /* minExcluded */ true});
constexpr FieldRule PressureTolerance =
    Stored("Tolerance for pressure convergence", D::Stress, {0, 0, 1e6, 1e6, /* minExcluded */ true});
constexpr FieldRule Damping = Stored("Damping coefficient", D::None, {0, 0, 2, 2, /* minExcluded */ true});
// Each d'/H' iteration analyses the integral-bridge stage again.
constexpr FieldRule IntegralBridgeMaxIter = Stored("Maximum number of d'/H' iterations", D::None, {1, 1, 100000, 100000});
// An iteration whose largest displacement increment passes it fails the stage:
// at or below 0 every iteration does; 10 m is far beyond any wall's movement.
constexpr FieldRule MaxIncDisplacement =
    Stored("Maximum incremental displacement", D::Length, {0, 0, 10, 10, /* minExcluded */ true});
// d'd/H' is the wall's rotational strain: an H' of 0 leaves it no number.
constexpr FieldRule IntegralBridgeInitialH =
    Shown("H' at left or right of wall", D::Length, {0, 0, 1e10, 1e10, /* minExcluded */ true});
constexpr FieldRule IntegralBridgeInitialD = Shown("d'd at left or right of wall", D::Displacement, {0, 0, 1e10, 1e10});
constexpr FieldRule IntegralBridgeTolerance = Stored("% Tolerance on d'd/H'", D::None, {1e-8, 1e-8, 100, 100});

// A modulus the stage specifies (Generate 0): soil of no stiffness holds nothing.
constexpr FieldRule StageERigidBoundary =
    Stored("E at the rigid boundary", D::Stress, {0, 0, 9.99e10, 9.99e10, /* minExcluded */ true});
constexpr FieldRule StageEGradient = AnyFinite("E gradient", D::Stress, true);
constexpr FieldRule BoundaryDistance = Stored("Boundary distance", D::Length, {1e-4, 1e-4, c_inf, c_inf});
// Percentages are the same number in every unit set.
constexpr FieldRule WallRelaxation = Stored("Wall relaxation (%)", D::None, {0, 0, 100, 100});
// A surface above the formation would soften no soil that lies below it.
constexpr FieldRule SofteningDepth = Stored("Softening depth", D::Length, {0, 0, c_inf, c_inf});
constexpr FieldRule StrengthRetention = Stored("Strength retention (%)", D::None, {0, 0, 100, 100});

QString BoundaryDistancesRefusal(double shownLeft, double shownRight, const Pelix::Data::CUnit& units)
{
    if (BoundaryDistance.Refusal(shownLeft, units).isEmpty() && BoundaryDistance.Refusal(shownRight, units).isEmpty())
        return {};
    return QStringLiteral("The boundary distances must be at least %1 %2 on both sides.")
        .arg(Pelix::Util::LimitText(BoundaryDistance.Shown(units).min, true), units.Label(D::Length));
}

QString MindlinPoissonRefusal(double poisson)
{
    if (poisson >= 1e-4 && poisson < 0.5)
        return {};
    return QStringLiteral("Global Poisson's ratio: Mindlin needs a value of at least 0.0001 and below 0.5.");
}

double ProposedWaterUnitWeight(const Pelix::Data::VekGroundWater& water, const Pelix::Data::CUnit& units)
{
    if (water.NumPoints() > 0)
        return water.GetUnitWeight();
    // Fresh water: 62.4 lbf/ft³ in customary units, 10 kN/m³ in metric ones.
    constexpr double c_poundForce = 4.4482216152605;  // N
    constexpr double c_foot = 0.3048;                 // m
    const QString unit = units.Label(D::UnitWeight, false, true);
    const bool customary = unit == QLatin1String("pcf") || unit == QLatin1String("kcf");
    return customary ? 62.4 * c_poundForce / (c_foot * c_foot * c_foot) : 10000.0;
}

QString WaterUnitWeightRefusal(double stored, const Pelix::Data::CUnit& units)
{
    if (!(stored < 0.0))
        return {}; // a blank (NaN) is refused as such
    return QStringLiteral("%1 %2 is out of range: it must be 0 or more")
        .arg(QString::number(stored * units.Conversion(D::UnitWeight), 'g', 6), units.Label(D::UnitWeight));
}

constexpr FieldRule WaterLevel = Stored("Water level", D::Length, c_levels);
constexpr FieldRule Level = Stored("Level", D::Length, c_levels);
constexpr FieldRule WaterPressure = AnyFinite("Water pressure", D::Stress);

constexpr FieldRule StrutPrestress = AnyFinite("Prestress", D::ForcePerRun);
constexpr FieldRule StrutStiffness = Shown("Stiffness", D::Stress, {0, 0, 9.9e8, 9.9e8});
constexpr FieldRule StrutAngle = Stored("Angle", D::None, {-180, -180, 180, 180});
constexpr FieldRule StrutLeverArm = Stored("Lever arm", D::Length, c_levels);

// 0.01 is the least factor the tables show (to two decimals).
constexpr FieldRule PartialFactor = Stored("Factor", D::None, {0.01, 0.01, 10, 100});
constexpr FieldRule MultiplyingFactor = Stored("Factor", D::None, {0, 0, 10, 100});

const FieldRule& PartialFactorRule(Pelix::VekGlobal::FactorCategory category, bool divides)
{
    // 0 leaves a favourable load out; a soil property or an earth pressure
    // coefficient factored by 0 is no soil at all.
    return category == Pelix::VekGlobal::FactorCategory::Load && !divides ? MultiplyingFactor : PartialFactor;
}
constexpr FieldRule SurchargeOffset = Shown("Offset", D::Length, {0, 0, 1e18, 1e18});
constexpr FieldRule SurchargeWidth = Shown("Width", D::Length, {0, 0, 1e18, 1e18});
constexpr FieldRule SurchargeKs = Stored("Ks", D::None, {0, 0, 99.9, 99.9});

constexpr FieldRule WallLoadLevel = Stored("Wall load level", D::Length, c_levels);
QString BottomNodeEIRefusal(int node, int nodes, double storedEI, const Pelix::Data::CUnit& units)
{
    if (node != nodes - 1 || storedEI <= c_dBottomNodeEILimit)
        return {};
    return QStringLiteral("EI %1 %2 is refused: the wall ends at the last node, so no wall lies below it and its EI "
                          "is 0 (opening a data file sets an EI there to 0)")
        .arg(storedEI * units.Conversion(D::NodeEI))
        .arg(units.Label(D::NodeEI));
}
QString WallLoadNodeRefusal(int node, int nodes)
{
    if (node >= 0 && node <= nodes)
        return {};
    return QStringLiteral("Node %1 is out of range (1 to %2, the nodes of the wall, or 0: at its level)").arg(node).arg(nodes);
}
QString OffWallRefusal(const KervData& model, const QString& subject, double level, int stageIn, int stageOut,
                       const QString& kind)
{
    const Pelix::Data::CUnit& units = model.Units();
    const auto shown = [&units](double stored) {
        return QStringLiteral("%1 %2").arg(QString::number(stored * units.Conversion(D::Length), 'f', 3),
                                           units.Label(D::Length));
    };
    Pelix::Data::VekKervWallLoad load;
    load.m_nStageIn = stageIn;
    load.m_nStageOut = stageOut;
    for (int n = 1; n < static_cast<int>(model.m_stages.size()); ++n) {
        const int toe = model.GetToeNode(n);
        if (!load.LoadInStage(n) || toe < 0)
            continue;
        const std::vector<Pelix::Data::VekKervNode>& nodes = model.m_stages[static_cast<std::size_t>(n)].m_vNodes;
        const double top = nodes.front().GetLevel();
        const double bottom = nodes[static_cast<std::size_t>(toe)].GetLevel();
        if (Pelix::AboveLevel(level, top) || Pelix::BelowLevel(level, bottom))
            return QStringLiteral("%1 is not on the wall, which stands from %2 down to its toe at %3 in stage %4: %5 "
                                  "acts on the wall, from its top to its toe")
                .arg(subject.arg(shown(level)), shown(top), shown(bottom))
                .arg(n)
                .arg(kind);
    }
    return {};
}
QString PointLoadLevelRefusal(const KervData& model, double level, int stageIn, int stageOut)
{
    return OffWallRefusal(model, QStringLiteral("Level Top %1"), level, stageIn, stageOut,
                          QStringLiteral("a point load placed by its level"));
}
constexpr FieldRule WallLoadForce = AnyFinite("Wall load force", D::ForcePerRun);
constexpr FieldRule WallLoadPressure = AnyFinite("Wall load pressure", D::Stress);

const std::vector<const FieldRule*>& All()
{
    static const std::vector<const FieldRule*> rules{
        &MaterialE, &MaterialUnitWeight, &MaterialK0, &MaterialPhi, &MaterialDeltaPhi, &MaterialBeta, &MaterialCwC,
        &MaterialKa, &MaterialKp, &MaterialKac, &MaterialKpc, &MaterialKr, &MaterialCohesion, &MaterialReferenceLevel,
        &MaterialCohesionGradient, &MaterialEGradient, &MaterialDrainage, &MaterialShapeFactor,
        &SeismicDryDensity, &SeismicSaturatedDensity, &SeismicR, &SeismicKh, &SeismicFp, &SmallStrainE,
        &SmallStrainEGradient, &NodeEI, &SpringLength, &WallProfileEI, &ElementRatio, &MaxElementLength, &MaxNodes,
        &ToeIntervals, &MaxIterations, &DisplacementTolerance, &PressureTolerance, &Damping, &MaxIncDisplacement,
        &IntegralBridgeMaxIter, &IntegralBridgeInitialH, &IntegralBridgeInitialD, &IntegralBridgeTolerance,
        &StageERigidBoundary, &StageEGradient, &BoundaryDistance, &WallRelaxation, &SofteningDepth,
        &StrengthRetention, &WaterLevel, &Level, &WaterPressure, &StrutPrestress, &StrutStiffness, &StrutAngle,
        &StrutLeverArm, &PartialFactor, &MultiplyingFactor, &SurchargeOffset, &SurchargeWidth, &SurchargeKs,
        &WallLoadLevel, &WallLoadForce, &WallLoadPressure};
    return rules;
}

} // namespace FieldRules
