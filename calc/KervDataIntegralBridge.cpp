// Integral-bridge members of KervData: earth-pressure coefficients of the
// densified backfill, the modulus factor C, the user curves and the at-rest
// pressures of a stage result.
#include "calc/KervData.h"

#include "calc/IntegralBridgeCoefficients.h"
#include "platform/data/EarthPressureCoefficients.h"
#include "platform/util/Degree.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Pelix::kDegree;
using Pelix::Data::VekCurve;
using Pelix::Data::VekKervMaterial;
using Pelix::Data::VekKervSetResult;

namespace {

// Starting value of the search for the smallest modulus in CalculateCFactor. A real soil modulus
// is smaller and replaces it. It reaches ModulusFactor unchanged when no node from the toe down
// carries a valid material.
constexpr double kNoModulus = 3e30;
// CalculateCFactor returns this value as it stands, without the halving that
// UseNodalRotationalStrain applies to a C derived from the soil.
constexpr double kRigidBaseC = 66.0; // wall fixed at the base of the model
// Result of a failed curve lookup. NaN carries through ordinary arithmetic, so a missing curve
// cannot pass for a real coefficient as a 0 could.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A curve without points counts as absent, so a list that holds nothing but empty curves gives
// false, just as an empty list does.
bool AnyCurveHasPoints(const std::vector<VekCurve>& curves)
{
    return std::any_of(curves.begin(), curves.end(), [](const VekCurve& c) { return c.NumPoints() > 0; });
}

// Converts model points to the point type of the coefficient functions. The order is kept as
// given, because interpolation depends on X rising from point to point.
std::vector<IntegralBridgeCoefficients::CurvePoint> CurvePoints(const std::vector<VekCurve::Point>& points)
{
    std::vector<IntegralBridgeCoefficients::CurvePoint> out;
    out.reserve(points.size());
    for (const auto& p : points)
        out.push_back({p.m_dX, p.m_dY});
    return out;
}

// A copy of the material with other strength parameters (phi in degrees).
VekKervMaterial WithStrength(const VekKervMaterial& m, double phiDegrees, double deltaRatio, double beta,
                             double adhesionRatio)
{
    // The caller's material stays untouched. Whatever is not overwritten here, Kref and Kp among
    // it, still belongs to the original strength, so a caller that needs them for the new angle
    // must set them on the copy, as IntegralBridgeKStar does.
    VekKervMaterial copy = m;
    copy.m_dPhi = phiDegrees;
    copy.m_dWallSoilfric_Ratio = deltaRatio;
    copy.m_dBeta = beta;
    copy.m_dCw_C_Ratio = adhesionRatio;
    return copy;
}

// A curve is read between its points in order of rising X: a point whose X
// falls below the point's before it would be passed over. Empty when none does.
QString CurveOrderProblem(const VekCurve& curve, const QString& kind)
{
    const std::vector<VekCurve::Point>& points = curve.m_vPoints;
    // Starts at the second point so that k - 1 is valid; a curve of one point or none passes.
    // Equal X values pass too: 0.2, 0.2, 0.5 is accepted, while 0.2, 0.5, 0.4 is reported as point
    // 3 coming after point 2.
    for (std::size_t k = 1; k < points.size(); ++k)
        if (points[k].m_dX < points[k - 1].m_dX)
            return QStringLiteral("The %1 curve \"%2\" has its points out of order: point %3 (X %4) comes after "
                                  "point %5 (X %6); give the points in order of rising X (d'/H').")
                .arg(kind, curve.Name())
                .arg(k + 1)
                .arg(points[k].m_dX)
                .arg(k)
                .arg(points[k - 1].m_dX);
    return {};
}

} // namespace

// A null pointer is handled like a curve without points. When no value can be read the problem is
// shown once and NaN is returned, so the caller needs no check of its own before calling.
double KervData::Interpolate(const std::vector<VekCurve::Point>* points, double x, bool logarithmic) const
{
    const auto y = IntegralBridgeCoefficients::Interpolate(
        points ? CurvePoints(*points) : std::vector<IntegralBridgeCoefficients::CurvePoint>{}, x, logarithmic);
    if (y)
        return *y;
    // The text depends on whether the curve has points: with points the failure is put down to the
    // logarithmic scale, without them to the empty curve.
    ReportCalcProblemOnce(points && !points->empty()
                              ? QStringLiteral("An integral-bridge stiffness curve has a d'/H' value of 0 or less, "
                                               "which its logarithmic scale cannot take.")
                              : QStringLiteral("An integral-bridge curve has no points."));
    return kNaN;
}

double KervData::CurveValue(const std::vector<VekCurve>& curves, int curveNumber, double x, bool logarithmic,
                            const QString& kind) const
{
    // Choice 2 is the first user curve, at index 0, and messages call it curve 1. Choices 0 and 1
    // give a negative index and are reported as missing, so a caller must settle them first, as
    // IntegralBridgeKStar does with its test for 2 or more.
    const int index = curveNumber - 2;
    if (index < 0 || index >= static_cast<int>(curves.size())) {
        ReportCalcProblemOnce(QStringLiteral("%1 curve %2 does not exist.").arg(kind).arg(curveNumber - 1));
        return kNaN;
    }
    return Interpolate(&curves[index].m_vPoints, x, logarithmic);
}

double KervData::CalculateKpStarFromCurve(double x, int curveNumber) const
{
    return CurveValue(m_integralBridgeData.m_vKpCurves, curveNumber, x, false, QStringLiteral("K*"));
}

double KervData::CalculateRFG(double x, int curveNumber) const
{
    // Stiffness curves are read on a logarithmic X scale, unlike the K* curves, so each of their X
    // values has to be greater than 0.
    return CurveValue(m_integralBridgeData.m_vStiffnessCurves, curveNumber, x, true, QStringLiteral("Stiffness"));
}

double KervData::CalculateEnhancedStiffness(double sigma, double K, double r, double x, int curveNumber) const
{
    return IntegralBridgeCoefficients::EnhancedStiffness(sigma, K, r, CalculateRFG(x, curveNumber));
}

bool KervData::DoUserDefinedKpCurvesExist() const
{
    return AnyCurveHasPoints(m_integralBridgeData.m_vKpCurves);
}

bool KervData::DoRfgCurvesExist() const
{
    return AnyCurveHasPoints(m_integralBridgeData.m_vStiffnessCurves);
}

bool KervData::IntegralBridgeReplacedStage(std::size_t k, std::size_t setCount) const
{
    // The cap keeps the end iterator inside the vector when setCount exceeds the number of result
    // sets held.
    const auto end = m_setResults.begin() + static_cast<std::ptrdiff_t>(std::min(setCount, m_setResults.size()));
    return std::any_of(m_setResults.begin(), end, [k](const VekKervSetResult& set) {
        // A set whose analysis holds no result for stage k is passed over instead of being indexed
        // out of range; one set with an integral-bridge result is enough for true.
        return k < set.m_vResults.size() && set.m_vResults[k].IsIBAStage();
    });
}

// Checks the curve choices of the materials in order and returns the first problem found, or an
// empty string. CurveValue and Interpolate meet several of the same problems later, but can then
// only answer with NaN.
QString KervData::IntegralBridgeCurveProblem() const
{
    // Forgets the messages already shown, so ReportCalcProblemOnce will show a problem again if it
    // turns up after this check.
    m_reportedCalcProblems.clear();
    const auto& ib = m_integralBridgeData;
    // A choice is an entry of the material's curve list: 0 and 1 its first entry, n >= 2 curve n - 1.
    const auto check = [](const std::vector<VekCurve>& curves, int choice, int material, const QString& kind,
                          bool logarithmic, const char* field) -> QString {
        // With two curves in the model the message gives the range 0 to 3: choices 2 and 3 stand
        // for curves 1 and 2.
        if (choice < 0)
            return QStringLiteral("Material %1 chooses %2 curve %3 (%4), outside 0 to %5: 0 and 1 choose the first "
                                  "entry of its list%6.")
                .arg(material)
                .arg(kind)
                .arg(choice)
                .arg(QLatin1String(field))
                .arg(curves.size() + 1)
                .arg(curves.empty() ? QString() : QStringLiteral(", 2 to %1 a curve of the model").arg(curves.size() + 1));
        if (choice < 2)
            return {};
        if (choice - 2 >= static_cast<int>(curves.size()))
            return QStringLiteral("Material %1 uses %2 curve %3, which does not exist.")
                .arg(material)
                .arg(kind)
                .arg(choice - 1);
        const VekCurve& curve = curves[choice - 2];
        if (curve.m_vPoints.empty())
            return QStringLiteral("The %1 curve \"%2\" has no points.").arg(kind, curve.Name());
        // Order matters for both kinds of curve, whereas the sign of X matters only on the
        // logarithmic scale, so the second test below depends on the kind.
        if (const QString order = CurveOrderProblem(curve, kind); !order.isEmpty())
            return order;
        const bool nonPositive = std::any_of(curve.m_vPoints.begin(), curve.m_vPoints.end(),
                                             [](const VekCurve::Point& p) { return p.m_dX <= 0.0; });
        if (logarithmic && nonPositive)
            return QStringLiteral("The %1 curve \"%2\" has a d'/H' value of 0 or less, which its logarithmic "
                                  "scale cannot take.")
                .arg(kind, curve.Name());
        return {};
    };
    for (int m = 0; m < static_cast<int>(m_materials.size()); ++m) {
        const VekKervMaterial& material = m_materials[m];
        if (QString p = check(ib.m_vKpCurves, material.m_nIBKdCurve, m + 1, QStringLiteral("K*"), false, "IBKdCurve");
            !p.isEmpty())
            return p;
        if (QString p = check(ib.m_vStiffnessCurves, material.m_nIBStiffnessCurve, m + 1,
                              QStringLiteral("stiffness"), true, "IBStiffnessCurve");
            !p.isEmpty())
            return p;
    }
    return {};
}

double KervData::IntegralBridgeKStar(const VekKervMaterial& material, double a, double C, double f,
                                     double K0) const
{
    // A chosen user curve replaces the calculation altogether: it is read at a, and C, f and K0
    // then have no influence.
    if (material.m_nIBKdCurve >= 2)
        return CalculateKpStarFromCurve(a, material.m_nIBKdCurve);
    // PD 6694-1 9.4.3: Kp;t from the maximum triaxial angle with delta = phi/2,
    // on level ground and without adhesion.
    const double phiC = material.CalculateCrtiticalPhiMaxTriaxial() * kDegree;
    // f multiplies the tangent and not the angle. With phiC of 40 degrees and f = 0.8 the copy
    // gets atan(0.839 x 0.8), about 33.9 degrees.
    VekKervMaterial copy = WithStrength(material, std::atan(std::tan(phiC) * f) / kDegree, 0.5, 0.0, 0.0);
    // Both values are set before CalculateKpStar is called on the copy. Kp is calculated with a
    // factor of 1.0 because f is already in the copy's angle and would otherwise be applied twice.
    copy.m_dKref = K0;
    copy.m_dKp = copy.CalculateKh(false, 1.0);
    return copy.CalculateKpStar(C, a);
}

// Takes one of three routes: the standard coefficients, the full PD 6694 procedure with its two
// limit cases, or the legacy procedure. Each route sets all five outputs, so nothing the caller
// had in them survives.
void KervData::CalculateIBKParams(const VekKervMaterial& material, double a, double C, double f, double ocr,
                                  double& K0, double& Ka, double& Kp, double& Kac, double& Kpc, bool first,
                                  bool second) const
{
    const auto& ib = m_integralBridgeData;
    const double tanPhi = std::tan(material.GetPhi() * kDegree);
    // With OCR switched off the root is 1 and K0 is left as it is; with it on, an OCR of 4 doubles
    // K0.
    const double rootOcr = std::sqrt(ib.UseOCRInK0() ? ocr : 1.0);
    const bool calculated = material.GetIEpc() == 1;
    // Entered coefficients are combined with zero adhesion; the material's adhesion ratio counts
    // only where the coefficients are calculated.
    const double adhesion = calculated ? material.GetCw_C_Ratio() : 0.0;
    const auto cohesion = [adhesion](double K) { return Pelix::Data::CohesionEarthPressureCoefficient(K, adhesion); };
    // Active coefficient of the design angle atan(tan(phi) f) with delta/phi 0.66.
    const auto designActive = [&] {
        return WithStrength(material, std::atan(tanPhi * f) / kDegree, 0.66, material.GetBeta(),
                            material.GetCw_C_Ratio())
            .CalculateKh(true, 1.0);
    };

    // The comparison includes the threshold itself: a node whose a equals it still takes the
    // standard coefficients. The threshold is ignored unless nodal rotational strain is in use.
    const bool standard = material.GetDrain_Undrain() != 1 || material.m_cIBCohesive != 0
                          || (ib.UseNodalRotationalStrain() && a <= ib.m_dThresholdRotationalStrain);
    if (standard) {
        K0 = rootOcr * material.GetKref();
        // Without a factor set, or with one applied directly to Kp, the material's own
        // coefficients are taken unfactored. Any other set recalculates them with f.
        const auto code = m_nodeGenParams.GetFactorSetType();
        if (code == Pelix::VekGlobal::FactorSetNone || code == Pelix::VekGlobal::FactorSetDirectKp) {
            Ka = material.GetKa();
            Kac = material.GetKac();
            Kp = material.GetKp();
            Kpc = material.GetKpc();
        } else {
            Ka = material.CalculateKh(true, f);
            Kac = material.CalculateKac(true, f);
            Kp = material.CalculateKh(false, f);
            Kpc = material.CalculateKpc(true, f);
        }
        return;
    }

    if (ib.GetAnalysisFull_PD6694()) {
        // The two flags matter only by whether they differ. When they do, tan(phi) is multiplied
        // by f and Kp is K*; when they agree, at-rest values use tan(phi) divided by f. For
        // tan(phi) = 0.7 and f = 0.8 that is 0.56 against 0.875.
        if (first != second) {
            const double atRest = IntegralBridgeCoefficients::AtRest(tanPhi * f);
            // K0 has to be set first, since Ka may copy it and IntegralBridgeKStar takes it as
            // input. The root of the OCR enters K0 but not the calculated Ka.
            K0 = (calculated ? atRest : material.GetKref()) * rootOcr;
            Ka = calculated ? atRest : K0;
            Kac = cohesion(Ka);
            Kp = IntegralBridgeKStar(material, a, C, f, K0);
        } else {
            const double atRest = IntegralBridgeCoefficients::AtRest(tanPhi / f);
            K0 = (calculated ? atRest : material.GetKref()) * rootOcr;
            Ka = calculated ? designActive() : material.GetKa();
            Kac = calculated ? cohesion(Ka) : material.GetKac();
            // Here Kp is an at-rest value, not K*. The calculated one leaves out the OCR, while
            // the entered one takes it over through K0.
            Kp = calculated ? atRest : K0;
        }
        Kpc = cohesion(Kp);
        return;
    }

    // Legacy procedure on the maximum triaxial angle.
    const double phiC = material.CalculateCrtiticalPhiMaxTriaxial() * kDegree;
    // K0 precedes Kp because K* is built on it. On this route the entered or calculated choice
    // affects Ka and the adhesion, but not K0.
    K0 = IntegralBridgeCoefficients::AtRest(std::tan(phiC) * f) * rootOcr;
    Ka = calculated ? designActive() : material.GetKa();
    Kp = IntegralBridgeKStar(material, a, C, f, K0);
    Kac = cohesion(Ka);
    Kpc = cohesion(Kp);
}

double KervData::CalculateCFactor(int stage) const
{
    const auto& top = m_stages[0].m_vNodes;
    const auto& nodes = m_stages[stage].m_vNodes;
    const int n = static_cast<int>(top.size());
    // Node n - 2 is the upper end of the model's last segment. Stiffness there means the wall runs
    // down to the base, and the soil moduli are then not looked at.
    if (n >= 2 && nodes[n - 2].GetEIVal() > 0.0)
        return kRigidBaseC;
    // Smallest Young's modulus of the soil from the toe down, on both sides.
    double eMin = kNoModulus;
    // A negative toe node starts the search at the top of the model. Levels are read from the
    // first stage and soil zones from the stage asked for, so both node lists must match in
    // length.
    for (int i = std::max(GetToeNode(stage), 0); i < n; ++i) {
        const double z = top[i].GetLevel();
        for (int side = 0; side < 2; ++side) {
            const int zone = nodes[i].GetZone(side);
            if (zone <= 0 || zone > static_cast<int>(m_materials.size()))
                continue;
            // Zones number the materials from 1; 0 means no soil. For example, Eref 20000 at
            // reference level 10 with a gradient of 1000 gives 20000 + (10 - 4) x 1000 = 26000 at
            // level 4.
            const VekKervMaterial& m = m_materials[zone - 1];
            // E grows with depth below its reference level, as in the soil state.
            eMin = std::min(eMin, m.GetEref() + (m.GetRefLevel() - z) * m.GetEGradient());
        }
    }
    const double C = IntegralBridgeCoefficients::ModulusFactor(eMin);
    return m_integralBridgeData.UseNodalRotationalStrain() ? C * 0.5 : C;
}

// An invalid stage or node, or a side that is not densified, gives false. The zone has a lower
// limit only: with an excavation level of 10 and a depth of 3, a node at 7 or higher lies inside.
bool KervData::IsNodeinIBADensifiedZone(int stage, int node, int side, double depthLeft, double depthRight,
                                        bool densifyLeft, bool densifyRight) const
{
    if (stage < 0 || stage >= static_cast<int>(m_stages.size()))
        return false;
    const auto& nodes = m_stages[stage].m_vNodes;
    if (node < 0 || node >= static_cast<int>(nodes.size()))
        return false;
    if ((side == 0 && !densifyLeft) || (side == 1 && !densifyRight))
        return false;
    const bool left = side == 0;
    return Pelix::AtOrAboveLevel(nodes[node].GetLevel(), GetExcavLevel(stage, left) - (left ? depthLeft : depthRight));
}

void KervData::CalculateEarthPressuresAtRest(const Pelix::Data::VekKervStage& stage,
                                             Pelix::Data::VekKervResult* result) const
{
    // A null result is accepted and leaves nothing to do.
    if (!result)
        return;
    auto& nodeResults = result->m_vNodeResults;
    for (std::size_t k = 0; k < nodeResults.size(); ++k) {
        auto& r = nodeResults[k];
        // A result node beyond the stage's node list counts as having no soil on either side,
        // which keeps the index valid and makes its pressure 0.
        const bool soilLeft = k < stage.m_vNodes.size() && stage.m_vNodes[k].GetLeftZone() > 0;
        const bool soilRight = k < stage.m_vNodes.size() && stage.m_vNodes[k].GetRightZone() > 0;
        // The integral-bridge K0 and the vertical effective stress must already be in the node
        // result. With K0 = 0.5 and a stress of 80 the pressure is 40.
        r.m_dK0HeffLeft = soilLeft ? r.m_dIBK0Left * r.m_dVertEffStressLeft : 0.0;
        r.m_dK0HeffRight = soilRight ? r.m_dIBK0Right * r.m_dVertEffStressRight : 0.0;
    }
}
