// The result curves, the title block and the legend of the results plot.
#include "graphics/core/ResultsPlot.h"

#include "app/AnalysisFailures.h"
#include "app/KervDoc.h"
#include "calc/CKervAnalysisStatus.h"
#include "platform/data/FactorParam.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using namespace Pelix;
using namespace Pelix::Data;

namespace {

// Logical offset of a legend entry's text from its line's start.
constexpr int c_legendText = 115;
// Legend rows that fit between the plot's frame and the title block.
constexpr int c_legendRowsBesideTitles = 3;
// The least width of a caption column beside the plot, in text heights.
constexpr int c_captionTitleLines = 9;

// Dashed lines mark the comparison result set, which is what the "(solid line)" and "(dashed
// line)" wording in FactorSetLine relies on. DrawCurves bypasses this choice for curves flagged
// alwaysSolid.
PlotPenStyle CurveStyle(bool comparison) { return comparison ? PlotPenStyle::Dash : PlotPenStyle::Solid; }

// Colour indices of the curve families.
enum CurveColour : int {
    // The drawing code and LegendEntries both pass these indices on, to SelectPen and LineColor,
    // so a curve and its legend entry match only while both name the same enumerator.
    ExternalPressureColour = 0,
    DisplacementColour = 1,
    WaterColour = 2,
    MomentColour = 3,
    PassiveColour = 4,
    ShearColour = 5,
    TotalStressColour = 6,
    ActiveColour = 7,
    EffectiveStressColour = 8,
    K0Colour = 9,
    IntegralBridgeK0Colour = 10,
};

// The points of a polyline up to where it leaves the area across edge x
// (left side: at or left of it; right side: at or right of it): the
// segment is cut at the edge and later points are dropped.
QPolygon CutAtEdge(const QPolygon& points, int edge, bool left)
{
    // With left set, edge 10 and the points (30,0) and (0,60), t is (10 - 30) / (0 - 30) = 2/3 and
    // the result ends at (10,40). If the first point is already beyond the edge there is nothing
    // to cut from, and the result is empty.
    QPolygon out;
    for (const QPoint& p : points) {
        const bool beyond = left ? p.x() <= edge : p.x() >= edge;
        if (!beyond) {
            out << p;
            continue;
        }
        if (!out.isEmpty()) {
            // The last kept point is strictly inside and p is at or past the edge, so t lies above
            // 0 and at most 1, and the cut falls on the segment between them.
            const QPoint a = out.back();
            const double t = a.x() == p.x() ? 0.0 : double(edge - a.x()) / double(p.x() - a.x());
            out << QPoint(edge, static_cast<int>(a.y() + t * (p.y() - a.y())));
        }
        // Stopping here is what drops a part that comes back inside later; PiecesInside is the
        // routine that keeps such parts.
        break;
    }
    return out;
}

// The pieces of a polyline that lie between the x of left and right: a
// segment crossing an edge is cut there, and a polyline that leaves and
// comes back becomes two pieces.
std::vector<QPolygon> PiecesInside(const QPolygon& line, int left, int right)
{
    // Each segment is clipped to the range of its parameter that lies inside, and the clipped
    // parts are chained into pieces. For left 0, right 100 and a segment from (-50,0) to
    // (150,200), enter is 0.25 and exit 0.75, giving the piece (0,50) to (100,150).
    std::vector<QPolygon> pieces;
    QPolygon piece;
    // Closing an empty piece does nothing, so the loop can call this freely without producing
    // empty polygons.
    const auto close = [&] {
        if (!piece.isEmpty())
            pieces.push_back(piece);
        piece.clear();
    };
    // A line of one point has no segment for the loop below to visit, so it is kept here if it
    // lies inside.
    if (line.size() == 1 && line[0].x() >= left && line[0].x() <= right)
        piece << line[0];
    for (int k = 1; k < line.size(); ++k) {
        const QPoint a = line[k - 1];
        const QPoint b = line[k];
        const double dx = b.x() - a.x();
        // The part of the segment inside, as fractions of it from a.
        double enter = 0.0;
        double exit = 1.0;
        // A vertical segment has no crossing to compute and would divide by zero. It is wholly
        // inside, keeping the range 0 to 1, or wholly outside, where 2.0 puts enter past exit and
        // makes the test below reject it.
        if (dx == 0.0) {
            if (a.x() < left || a.x() > right)
                enter = 2.0;
        } else {
            const double tl = (left - a.x()) / dx;
            const double tr = (right - a.x()) / dx;
            // The smaller of the two crossings is the entry whichever way the segment runs, so
            // lines going left and lines going right need no separate cases.
            enter = std::max(0.0, std::min(tl, tr));
            exit = std::min(1.0, std::max(tl, tr));
        }
        // The range is empty when the segment misses the strip. From x = -50 to x = -10 with left
        // at 0, tl is 1.25, so enter is 1.25 while exit stays at 1.
        if (enter > exit) {
            close();
            continue;
        }
        // The ends are returned exactly as given, not recomputed and rounded, because the next
        // test compares this segment's start with the previous segment's end for equality.
        const auto at = [&](double t) {
            return t <= 0.0 ? a : t >= 1.0 ? b
                                : QPoint(static_cast<int>(std::lround(a.x() + t * dx)),
                                         static_cast<int>(std::lround(a.y() + t * (b.y() - a.y()))));
        };
        // A segment that starts where the piece ends just extends it. Otherwise the line has come
        // in across an edge, or this is its first segment, and a new piece starts at the entry
        // point.
        if (piece.isEmpty() || piece.back() != at(enter)) {
            close();
            piece << at(enter);
        }
        piece << at(exit);
        // The line leaves the strip within this segment, so whatever follows must not be joined to
        // this piece.
        if (exit < 1.0)
            close();
    }
    // A line that ends inside the strip still has its last piece open.
    close();
    return pieces;
}

} // namespace

// Limit curves do not count towards the result, however large their values; DrawCurves clips them
// to the plot area instead. Non-finite values are skipped too, and without a usable point the
// result is 0, which a caller must not divide by.
float ResultCurve::Largest(const ResultCurves& curves)
{
    float largest = 0.0f;
    for (const ResultCurve& c : curves) {
        if (c.limit)
            continue;
        for (const QPointF& p : c.points)
            if (std::isfinite(p.x()))
                largest = std::max(largest, static_cast<float>(std::fabs(p.x())));
    }
    return largest;
}

// The level is converted to display units here but the value is not, so value must already be in
// the units that scale was chosen for. Both coordinates are truncated towards zero.
QPoint ResultsPlot::CurvePoint(double value, float scale, double level) const
{
    return QPoint(static_cast<int>(value * scale * ScaleX()),
                  static_cast<int>(level * Conversion(Dimension::Length) * ScaleY()));
}

// The points are turned into logical coordinates first, because both kinds of cutting compare them
// with the logical area. The pen of the last curve drawn is left selected, and the callers put the
// stock pen back.
void ResultsPlot::DrawCurves(PlotCanvas& canvas, const ResultCurves& curves, float scale, bool comparison)
{
    const QRect area = Mapping().LogicalArea();
    for (const ResultCurve& c : curves) {
        SelectPen(canvas, c.colour, c.alwaysSolid ? PlotPenStyle::Solid : CurveStyle(comparison), 2);
        QPolygon line;
        for (const QPointF& p : c.points)
            line << CurvePoint(p.x(), scale, p.y());
        // In print preview such a curve ends for good at its first crossing of the outer edge on
        // its own side. The cut point lies on the edge itself, which PiecesInside counts as
        // inside, so the clipping below keeps it.
        if (c.cutAtEdge && m_bPrintPreview)
            line = CutAtEdge(line, c.left ? area.left() : area.right(), c.left);
        // Only limit curves are clipped to the area; the others are drawn whole.
        if (!c.limit) {
            canvas.Polyline(line);
            continue;
        }
        for (const QPolygon& piece : PiecesInside(line, area.left(), area.right()))
            canvas.Polyline(piece);
    }
}

// The low values come first and then the high ones, each as one or more curves, with levels taken
// from the stage on display. If nodes 0, 1 and 3 are set and node 2 is not, low yields two curves:
// nodes 0 and 1, then node 3.
ResultCurves ResultsPlot::EnvelopeCurves(int colour, const std::vector<float>& low, const std::vector<float>& high) const
{
    ResultCurves curves;
    const VekKervStage* stage = Stage();
    if (!stage)
        return curves;
    for (const auto* values : {&low, &high}) {
        ResultCurve c{colour, false, false, false, {}};
        // The smallest of the three counts bounds the loop, so neither the node array nor the
        // value array is read past its end and the curve stops at the last wall node.
        const int n = std::min({stage->NumNodes(), Model().WallNodeCount(m_nStage), static_cast<int>(values->size())});
        for (int i = 0; i < n; ++i) {
            const float v = (*values)[static_cast<std::size_t>(i)];
            if (ResultEnvelope::IsSet(v)) {
                c.points.emplace_back(v, stage->m_vNodes[static_cast<std::size_t>(i)].GetLevel());
                continue;
            }
            // Two unset nodes in a row push a curve without points, so users of the result must
            // accept empty curves.
            curves.push_back(c);   // a node no stage reached breaks the curve
            c.points.clear();
        }
        curves.push_back(c);
    }
    return curves;
}

// The lines and markers use whatever pen is selected, so the caller has to select one first.
// Points with a non-finite coordinate are left out, and the polyline then joins their neighbours
// directly.
void ResultsPlot::DrawExternalCurves(PlotCanvas& canvas, int kind, float scale, bool splitAtRise)
{
    const auto& curves = Model().m_externalCurves[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (curves[i].m_vPoints.empty())
            continue;
        QPolygon points;
        int split = -1;
        for (const auto& p : curves[i].m_vPoints) {
            if (!std::isfinite(p.m_dX) || !std::isfinite(p.m_dY))
                continue;
            points << CurvePoint(p.m_dX, scale, p.m_dY);
            // DrawMarker is given no position of its own, so the canvas has to be moved to the
            // point before the call.
            canvas.MoveTo(points.back());
            DrawMarker(canvas, static_cast<int>(i % 3));
            // Down one side and up the other: the rising part is its own polyline.
            if (split < 0 && points.size() > 1 && points.back().y() > points[points.size() - 2].y())
                split = static_cast<int>(points.size()) - 1;
        }
        if (splitAtRise && split > 0) {
            canvas.Polyline(points.mid(0, split));
            canvas.Polyline(points.mid(split));
        } else {
            canvas.Polyline(points);
        }
    }
}

// The stage pointer is used without a test, so callers must have checked StageAt(stageIndex) for
// null first. The minimum keeps an index below the returned count valid in both the stage's nodes
// and the stored node results.
int ResultsPlot::WallCurveNodes(int stageIndex, const VekKervResult& result) const
{
    // Displacements, moments and shears are the wall's: their curves end at its toe.
    return std::min({StageAt(stageIndex)->NumNodes(), Model().WallNodeCount(stageIndex),
                     static_cast<int>(result.m_vNodeResults.size())});
}

// The comparison flag matters only for the envelope, where it picks which of the two stored
// envelopes is used; for a single stage, set alone decides. The envelope too needs a result and a
// stage at stageIndex, since that test comes first.
ResultCurves ResultsPlot::DisplacementCurves(int set, int stageIndex, bool comparison) const
{
    const VekKervResult* result = ResultAt(set, stageIndex);
    const VekKervStage* stage = StageAt(stageIndex);
    if (!result || !stage)
        return {};
    if (m_bShowEnvelope) {
        const ResultEnvelope& e = comparison ? m_comparisonEnvelope : m_envelope;
        return EnvelopeCurves(DisplacementColour, e.m_aMinDisp, e.m_aMaxDisp);
    }
    const double c = Conversion(Dimension::Displacement);
    ResultCurve curve{DisplacementColour, false, false, false, {}};
    const int n = WallCurveNodes(stageIndex, *result);
    for (int i = 0; i < n; ++i)
        curve.points.emplace_back(result->m_vNodeResults[static_cast<std::size_t>(i)].GetDisplacement() * c,
                                  stage->m_vNodes[static_cast<std::size_t>(i)].GetLevel());
    return {curve};
}

void ResultsPlot::DrawDisplacement(PlotCanvas& canvas, int set, bool comparison)
{
    if (!ShownResult(set))
        return;
    DrawCurves(canvas, DisplacementCurves(set, m_nStage, comparison), m_fDisplacementScale, comparison);
    // DrawCurves may have drawn nothing and so selected no pen, and DrawExternalCurves selects
    // none itself. The pen is therefore set again before the external curves.
    SelectPen(canvas, DisplacementColour, CurveStyle(comparison), 2);
    DrawExternalCurves(canvas, static_cast<int>(ExternalDataKind::Displacement), m_fDisplacementScale, false);
    SelectStockPen(canvas);
}

void ResultsPlot::ZoneKinds(const VekKervStage& stage, bool& effParamRef, bool& userPwpUndrained) const
{
    const KervData& model = Model();
    // Both outputs are cleared first, so the caller's earlier values do not leak into the answer.
    effParamRef = userPwpUndrained = false;
    for (const VekKervNode& node : stage.m_vNodes)
        for (int zone : {node.GetLeftZone(), node.GetRightZone()}) {
            // Zone numbers start at 1 while the material array starts at 0: zone 3 reads element
            // 2. Numbers outside the material list are ignored.
            if (zone < 1 || zone > static_cast<int>(model.m_materials.size()))
                continue;
            const VekKervMaterial& material = model.m_materials[static_cast<std::size_t>(zone - 1)];
            // The first test takes precedence: a material with a positive reference does not count
            // as user-defined undrained, even if its drainage value is 2. Different materials on
            // the same wall can still set both flags.
            if (material.GetEffParamRef() > 0)
                effParamRef = true;
            else if (material.GetDrain_Undrain() == 2)
                userPwpUndrained = true;
        }
}

// The stored pressures are combined in one of two ways. In effective mode the pore pressure is
// taken off the limits and drawn as a curve of its own; in total mode it is added to the stresses
// that are stored as effective. An envelope view has no pressure curves.
ResultCurves ResultsPlot::PressureCurves(int set, int stageIndex, bool) const
{
    ResultCurves curves;
    const VekKervResult* result = ResultAt(set, stageIndex);
    const VekKervStage* shown = StageAt(stageIndex);
    if (m_bShowEnvelope || !result || !shown)
        return curves;
    const VekKervStage& stage = *shown;
    const KervData& model = Model();
    const int n = std::min(stage.NumNodes(), static_cast<int>(result->m_vNodeResults.size()));
    const auto z = [&](int i) { return stage.m_vNodes[static_cast<std::size_t>(i)].GetLevel(); };
    const auto res = [&](int i) -> const VekKervNodeResult& { return result->m_vNodeResults[static_cast<std::size_t>(i)]; };
    bool effParamRef = false;
    bool userPwpUndrained = false;
    ZoneKinds(stage, effParamRef, userPwpUndrained);

    // The length of wall each node's limit force acts over, as the analysis
    // took it; 0 where neighbouring levels are equal or the stage has one
    // node (no pressure can be formed there).
    const auto d = [&](int i) { return stage.TributaryLength(i, stageIndex == 0); };
    // The top node's limit pressure is plotted a quarter of the way down to the next node, which
    // is the middle of the half spacing below the top. With levels 10 and 8 it goes to 9.5; the
    // other nodes keep their own level.
    const auto shiftedLevel = [&](int i) { return i == 0 && n > 1 ? z(0) - (z(0) - z(1)) / 4.0 : z(i); };
    const bool effective = m_bShowEffectivePressure != 0;
    // The pore pressure the analysis balanced the node's soil with, as the report gives it.
    const auto u = [&](int i, int side) {
        const VekKervNodeResult& r = res(i);
        return model.AnalysedPorePressure(stageIndex, i, side,
                                          side == 0 ? r.GetPorePressureLeft() : r.GetPorePressureRight());
    };
    const double cs = Conversion(Dimension::Stress);

    using Value = std::function<std::optional<double>(int i, int side)>;
    // One curve per side (only the nodes with soil there when soilOnly);
    // value gives the stored pressure drawn to the right of the wall.
    const auto bySide = [&](int colour, const Value& value, const std::function<double(int)>& level, bool soilOnly,
                            int nodeLimit, bool cutAtEdge, int onlySide, bool limitCurve = false) {
        for (int side = 0; side < 2; ++side) {
            if (onlySide >= 0 && side != onlySide)
                continue;
            // Side 0 is the left, so its pressures are mirrored to negative x: a stored 50 is
            // drawn at -50 times the stress conversion.
            const double sign = side == 0 ? -1.0 : 1.0;
            ResultCurve c{colour, false, cutAtEdge, side == 0, {}, limitCurve};
            for (int i = 0; i < nodeLimit; ++i) {
                if (soilOnly && stage.m_vNodes[static_cast<std::size_t>(i)].GetZone(side) <= 0)
                    continue;
                if (const std::optional<double> v = value(i, side))
                    c.points.emplace_back(sign * *v * cs, level(i));
            }
            curves.push_back(c);
        }
    };
    const auto limit = [&](bool active) -> Value {
        // The flag is captured by value because it is a parameter of the outer lambda and is gone
        // once that returns. The other captures are locals of PressureCurves and outlive the
        // calls.
        return [&, active](int i, int side) -> std::optional<double> {
            const double di = d(i);
            // Written as a negated comparison, the test also rejects a length that is not a
            // number.
            if (!(di > 0.0))
                return std::nullopt;
            const VekKervNodeResult& r = res(i);
            const double force = side == 0 ? (active ? r.GetActiveLeft() : r.GetPassiveLeft())
                                           : (active ? r.GetActiveRight() : r.GetPassiveRight());
            // The limit is stored as a force over the node's length and as a total value. A force
            // of 30 over 0.5 gives 60, and with a pore pressure of 20 the effective limit is 40.
            return force / di - (effective ? u(i, side) : 0.0);
        };
    };
    // The K0 pressure is stored as effective, so the pore pressure is added for a total view and
    // not subtracted for an effective one, the reverse of the limits.
    const auto k0 = [&](int i, int side) -> std::optional<double> {
        const double k = side == 0 ? res(i).GetK0HeffLeft() : res(i).GetK0HeffRight();
        return k + (effective ? 0.0 : u(i, side));
    };
    const bool integralBridge = stage.m_Analysis.GetIntegralBridgeCalcs();

    bySide(ActiveColour, limit(true), shiftedLevel, true, n, false, -1, true);
    // The passive limit differs from the active one in being cut for good at the plot's edge in
    // print preview.
    bySide(PassiveColour, limit(false), shiftedLevel, true, n, true, -1, true);
    if (integralBridge)
        bySide(K0Colour, k0, shiftedLevel, true, n, false, -1);
    // The stress curves keep the total stress colour in effective mode when some zone has a
    // positive effective parameter reference. LegendEntries repeats this rule, so the two must
    // change together.
    bySide(!effective || effParamRef ? TotalStressColour : EffectiveStressColour, [&](int i, int side) -> std::optional<double> {
        const VekKervNodeResult& r = res(i);
        const double stress = side == 0 ? r.m_dHorizStressLeft : r.m_dHorizStressRight;
        return stress + (effective ? 0.0 : u(i, side));
    }, z, true, n, false, -1);
    // Water is drawn in effective mode only, as in total mode it is already inside the stresses.
    // It does not need soil at the node, so the curve also covers the free height of the wall.
    if (effective)
        bySide(WaterColour, [&](int i, int side) -> std::optional<double> { return u(i, side); }, z, false,
               effParamRef ? n - 1 : n, false, -1);
    if (integralBridge) {
        const int side = model.m_integralBridgeData.IsAnalysisAtWallBack() ? 0 : 1;
        // Remembering where the new curves start lets the solid flag reach just these, so they
        // stay solid in a dashed comparison set too.
        const std::size_t first = curves.size();
        bySide(IntegralBridgeK0Colour, k0, z, false, side == 1 && effParamRef ? n - 1 : n, false, side);
        for (std::size_t k = first; k < curves.size(); ++k)
            curves[k].alwaysSolid = true;
    }
    return curves;
}

void ResultsPlot::DrawPressures(PlotCanvas& canvas, int set, bool comparison)
{
    if (m_bShowEnvelope || !ShownResult(set))
        return;
    bool effParamRef = false;
    bool userPwpUndrained = false;
    ZoneKinds(*Stage(), effParamRef, userPwpUndrained);
    // The flags are kept in members because LegendEntries and ShowsStatus read them, so the
    // pressures have to be drawn before the legend and the title block for both to match the plot.
    m_bEffParamRefZone = effParamRef;
    m_bUserPwpUndrainedZone = userPwpUndrained;
    DrawCurves(canvas, PressureCurves(set, m_nStage), m_fPressureScale, comparison);
    SelectPen(canvas, ExternalPressureColour, CurveStyle(comparison), 2);
    // External pressures run down one side of the wall and up the other, so this is the one kind
    // drawn with splitting turned on.
    DrawExternalCurves(canvas, static_cast<int>(ExternalDataKind::Pressure), m_fPressureScale, true);
    SelectStockPen(canvas);
}

ResultCurves ResultsPlot::MomentCurves(int set, int stageIndex, bool comparison) const
{
    const VekKervResult* result = ResultAt(set, stageIndex);
    const VekKervStage* stage = StageAt(stageIndex);
    if (!result || !stage)
        return {};
    if (m_bShowEnvelope) {
        // A strut counts from its installation stage up to, but not including, its removal stage,
        // and a negative removal stage means it stays. With 2 and 5 it acts in stages 2 to 4.
        // Strut node numbers start at 1, hence i + 1.
        const ResultEnvelope& e = comparison ? m_comparisonEnvelope : m_envelope;
        return EnvelopeCurves(MomentColour, e.m_aMinMoment, e.m_aMaxMoment);
    }
    const double c = Conversion(Dimension::MomentPerRun);
    ResultCurve curve{MomentColour, false, false, false, {}};
    const int n = WallCurveNodes(stageIndex, *result);
    for (int i = 0; i < n; ++i) {
        const VekKervNodeResult& r = result->m_vNodeResults[static_cast<std::size_t>(i)];
        const double level = stage->m_vNodes[static_cast<std::size_t>(i)].GetLevel();
        curve.points.emplace_back(r.GetBendingMoment() * c, level);
        // The moment steps at a strut standing on the node.
        for (const VekKervStrut& strut : Model().m_struts)
            if (strut.GetNodeStrut() == i + 1 && strut.GetStageIn() >= 0 && strut.GetStageIn() <= stageIndex &&
                (strut.GetStageOut() > stageIndex || strut.GetStageOut() < 0))
                curve.points.emplace_back((r.GetBendingMoment() - r.GetStrutBendingMoment()) * c, level);
    }
    return {curve};
}

void ResultsPlot::DrawBendingMoment(PlotCanvas& canvas, int set, bool comparison)
{
    if (!ShownResult(set))
        return;
    DrawCurves(canvas, MomentCurves(set, m_nStage, comparison), m_fMomentScale, comparison);
    SelectPen(canvas, MomentColour, CurveStyle(comparison), 2);
    DrawExternalCurves(canvas, static_cast<int>(ExternalDataKind::BendingMoment), m_fMomentScale, false);
    SelectStockPen(canvas);
}

ResultCurves ResultsPlot::ShearCurves(int set, int stageIndex, bool comparison) const
{
    const VekKervResult* result = ResultAt(set, stageIndex);
    const VekKervStage* stage = StageAt(stageIndex);
    if (!result || !stage)
        return {};
    if (m_bShowEnvelope) {
        const ResultEnvelope& e = comparison ? m_comparisonEnvelope : m_envelope;
        return EnvelopeCurves(ShearColour, e.m_aMinShear, e.m_aMaxShear);
    }
    // Unlike the moment, the value past the step is stored complete, so it is plotted as it is and
    // not as a difference. A node with both a strut and a load still gets one extra point.
    const KervData& model = Model();
    const double c = Conversion(Dimension::ForcePerRun);
    ResultCurve curve{ShearColour, false, false, false, {}};
    const int n = WallCurveNodes(stageIndex, *result);
    for (int i = 0; i < n; ++i) {
        const VekKervNodeResult& r = result->m_vNodeResults[static_cast<std::size_t>(i)];
        const double level = stage->m_vNodes[static_cast<std::size_t>(i)].GetLevel();
        curve.points.emplace_back(r.GetShearForce() * c, level);
        // The shear steps below a strut or a loaded node.
        const bool strut = std::any_of(model.m_struts.begin(), model.m_struts.end(), [&](const VekKervStrut& s) {
            return s.GetNodeStrut() == i + 1 && s.IsActive(stageIndex);
        });
        const bool load = std::any_of(model.m_wallLoads.begin(), model.m_wallLoads.end(), [&](const VekKervWallLoad& l) {
            // Loads take the node index from 0, unlike the struts above. The small threshold keeps
            // negligible forces from adding a step.
            return l.LoadInStage(stageIndex) && std::fabs(l.GetNodeForce(i)) > 0.001;
        });
        if (strut || load)
            curve.points.emplace_back(r.GetStrutShearForce() * c, level);
    }
    return {curve};
}

void ResultsPlot::DrawShearForce(PlotCanvas& canvas, int set, bool comparison)
{
    if (!ShownResult(set))
        return;
    DrawCurves(canvas, ShearCurves(set, m_nStage, comparison), m_fShearScale, comparison);
    SelectStockPen(canvas);
}

// The displayed stage's own failure has priority and is reported without a stage name. Only if
// that stage succeeded or has no result does the search below look for the first failed one.
QString ResultsPlot::StatusText() const
{
    const auto& sets = Model().m_setResults;
    const int set = m_pDoc->m_nCurrentResultSet;
    if (m_bShowEnvelope || set < 0 || set >= static_cast<int>(sets.size()))
        return {};
    const auto& results = sets[static_cast<std::size_t>(set)].m_vResults;
    const VekKervResult* shown = m_nStage >= 0 && m_nStage < static_cast<int>(results.size())
                                     ? &results[static_cast<std::size_t>(m_nStage)] : nullptr;
    // A shown stage that succeeded while a later one failed: the note is the failed stage's, named.
    QString which;
    if ((!shown || shown->GetError() == 0) && m_bStageFailed) {
        const auto failed = std::find_if(results.begin(), results.end(), [](const VekKervResult& r) { return r.GetError() > 0; });
        if (failed != results.end()) {
            shown = &*failed;
            // The distance from the start is the stage number counted from 0, so a failure in the
            // third result reads "Stage 2 failed: ".
            which = QStringLiteral("Stage %1 failed: ").arg(failed - results.begin());
        }
    }
    const int status = shown ? shown->GetError() : 0;
    // With no result to report the status is 0, so the cases that read through shown are reached
    // only when it points to a result.
    switch (status) {
    case AnalysisStatus::Success:
        return QStringLiteral("Note: Effective stress shown is always total stress minus the displayed water pressure. ");
    case AnalysisStatus::NoConvergence:
        return which + QStringLiteral("Analysis not converged within specified number of iterations");
    case AnalysisStatus::ExcessiveDisplacement:
        return which + QString::asprintf("Displacement excessive at iteration %d", shown->GetNumIt());
    case AnalysisStatus::NegativeEffectiveStress:
        return which + QStringLiteral("Vertical effective stress < 0 ");
    default:
        // Any other failure: the analysis's own words, the last it logged for the stage.
        return which + FailureReasons(*shown).back();
    }
}

// With fewer than two result sets there is nothing to tell apart and the line stays empty, which
// also lets DrawTitleBlock move the status text up a row.
QString ResultsPlot::FactorSetLine() const
{
    const auto& sets = Model().m_setResults;
    const int current = m_pDoc->m_nCurrentResultSet;
    if (sets.size() < 2 || current < 0 || current >= static_cast<int>(sets.size()))
        return {};
    const QString name = sets[static_cast<std::size_t>(current)].m_FactorSet.Name();
    QString line = QStringLiteral("Results for factor set ");
    if (name.compare(QLatin1String("SLS"), Qt::CaseInsensitive) == 0)
        line += name;
    else
        line += VekGlobal::FactorSetParam::Description(Model().m_nodeGenParams.GetFactorSetType()) + " " + name;
    const int other = m_pDoc->m_nComparisonResultSet;
    if (m_pDoc->m_bComparisonOn && other >= 0 && other < static_cast<int>(sets.size()))
        line += " (solid line) and " + sets[static_cast<std::size_t>(other)].m_FactorSet.Name() + " (dashed line)";
    return line;
}

QString ResultsPlot::TitleText(int shown) const
{
    const auto& sets = Model().m_setResults;
    const int current = m_pDoc->m_nCurrentResultSet;
    const int n = current >= 0 && current < static_cast<int>(sets.size())
                      ? static_cast<int>(sets[static_cast<std::size_t>(current)].m_vResults.size()) : 0;
    // When a stage failed, the last result is taken as the failed one, and the envelope covers
    // those before it. Four results then give "Envelope for stages 0 to 2 ONLY.  Stage 3 failed";
    // without a failure they give stages 0 to 3.
    if (m_bShowEnvelope)
        return m_bStageFailed ? (n == 2 ? QStringLiteral("Envelope for stage 0") : QString::asprintf("Envelope for stages 0 to %d", n - 2)) +
                                    QString::asprintf(" ONLY.  Stage %d failed", n - 1)
                              : QString::asprintf("Envelope for stages 0 to %d", n - 1);
    const int count = static_cast<int>(Model().m_stages.size());
    // The count is tested first because std::clamp needs its upper bound to be no less than its
    // lower one.
    const VekKervStage* stage = count > 0 ? StageAt(std::clamp(shown, 0, count - 1)) : nullptr;
    if (!stage)
        return {};
    const QString title = QStringLiteral("STAGE %1 : %2").arg(shown).arg(stage->Name());
    // A failed stage, or one after it, draws nothing of its own: the title says why the plot is empty.
    if (n > 0 && shown >= n)
        return title + QStringLiteral(" - NO RESULTS");
    const bool failed = shown >= 0 && shown < n &&
                        sets[static_cast<std::size_t>(current)].m_vResults[static_cast<std::size_t>(shown)].GetError() != 0;
    return failed ? title + QStringLiteral(" - FAILED, NO RESULTS") : title;
}

QString ResultsPlot::TemplateText() const
{
    return m_nTemplate >= 0 ? QStringLiteral("Template: %1").arg(m_strTemplateName) : QString();
}

// The second reason depends on the zone flag that DrawPressures stores, and it leads to the note
// on how effective stress is defined.
bool ResultsPlot::ShowsStatus() const { return m_bStageFailed || (m_bShowEffectivePressure && m_bUserPwpUndrainedZone); }

// Logical y grows upwards, so rows further down subtract more. With yb at -100 and h at 20, the
// title goes to -200, the factor set line to -220, and the status to -240, or to -220 when there
// is no factor set line.
void ResultsPlot::DrawTitleBlock(PlotCanvas& canvas, int h, int yb)
{
    canvas.Text(QPoint(0, yb - 5 * h), TitleText(m_nStage));
    if (m_nTemplate >= 0) {
        const QString text = TemplateText();
        // Centred on the plot's left edge, but kept inside the plot's width.
        const int x = std::max(static_cast<int>(Mapping().Extents().xmin * ScaleX()),
                               Mapping().LogicalArea().left() + canvas.TextWidth(text) / 2);
        canvas.Text(QPoint(x, yb - 5 * h), text);
    }
    const QString factorLine = FactorSetLine();
    if (!factorLine.isEmpty())
        canvas.Text(QPoint(0, yb - 6 * h), factorLine);
    if (ShowsStatus()) {
        canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), true);
        canvas.Text(QPoint(0, factorLine.isEmpty() ? yb - 6 * h : yb - 6 * h - h), StatusText());
        canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    }
}

// The lines come back with their italic flag because the caller draws them later and has to select
// the same font again. Only the title follows the stage argument; the factor set and status lines
// describe the current display.
std::vector<std::pair<QString, bool>> ResultsPlot::CaptionTitleLines(PlotCanvas& canvas, int width, int stage) const
{
    std::vector<std::pair<QString, bool>> lines;
    const auto add = [&](const QString& text, bool italic) {
        // The font is set before wrapping because the line breaks depend on text widths measured
        // on the canvas.
        canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), italic);
        for (const QString& line : WrapWords(canvas, text, width))
            lines.emplace_back(line, italic);
    };
    add(TitleText(stage), false);
    add(TemplateText(), false);
    add(FactorSetLine(), false);
    if (ShowsStatus())
        add(StatusText(), true);
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    return lines;
}

// With h at 20, a widest entry of 150, nine entries and four title lines, the width is the larger
// of 115 + 150 and 9 * 20, so 265. The height is 9 * 24 for the legend plus 5 * 20 for the titles,
// so 316.
QSizeF ResultsPlot::CaptionBeside(PlotCanvas& canvas) const
{
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    const int h = canvas.TextHeight();
    const std::vector<LegendEntry> entries = LegendEntries();
    int widest = 0;
    for (const LegendEntry& entry : entries)
        widest = std::max(widest, canvas.TextWidth(entry.text));
    // As wide as the legend, and titles of a few words a line.
    const int width = std::max(c_legendText + widest, c_captionTitleLines * h);
    // A width of 0 forces a single column, as in DrawCaptionBeside, so the height measured here
    // fits the legend drawn there.
    const LegendGrid grid = LayOutLegend(canvas, static_cast<int>(entries.size()), widest, 0.0);
    // As tall as the longest stage title makes it: the layout, and the axes fitted to it, hold over the stages.
    std::size_t titleLines = CaptionTitleLines(canvas, width, m_nStage).size();
    for (int stage = 0; stage < static_cast<int>(Model().m_stages.size()); ++stage)
        titleLines = std::max(titleLines, CaptionTitleLines(canvas, width, stage).size());
    return QSizeF(width, grid.rows * grid.row + (static_cast<int>(titleLines) + 1) * h);
}

void ResultsPlot::DrawCaptionBeside(PlotCanvas& canvas)
{
    const QRect column = CaptionArea();
    const int h = canvas.TextHeight();
    // The legend goes first because its row count decides where the titles start. DrawLegend also
    // changes the text colour and alignment, so both are set again afterwards.
    const int legendRows = DrawLegend(canvas, QPoint(column.left(), column.bottom() - h), 0.0);
    canvas.SetTextColor(QColor(17, 0, 0));
    canvas.SetTextAlign(PlotAlign::Left | PlotAlign::Top);
    // The row height must stay equal to the one in LayOutLegend, or the titles would overlap the
    // legend or drift away from it. With h at 20 and nine rows, the first title is 216 + 10 below
    // the column's start.
    int y = column.bottom() - legendRows * (h + h / 5) - h / 2;
    for (const auto& [text, italic] : CaptionTitleLines(canvas, column.width(), m_nStage)) {
        canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), italic);
        canvas.Text(QPoint(column.left(), y), text);
        y -= h;
    }
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
}

std::vector<ResultsPlot::LegendEntry> ResultsPlot::LegendEntries() const
{
    std::vector<LegendEntry> entries;
    const KervData& model = Model();
    // The number shown is the curve's position plus one, so with the second of three curves empty
    // the entries read 1 and 3. The marker is the same i % 3 that DrawExternalCurves uses, and -1
    // elsewhere means no marker. The format must take exactly one integer.
    const auto external = [&](ExternalDataKind kind, int colour, const char* format) {
        const auto& curves = model.m_externalCurves[static_cast<std::size_t>(kind)];
        for (std::size_t i = 0; i < curves.size(); ++i)
            if (!curves[i].m_vPoints.empty())
                entries.push_back({colour, QString::asprintf(format, static_cast<int>(i) + 1), static_cast<int>(i % 3)});
    };
    const VekKervStage* stage = Stage();
    const bool integralBridge = stage && stage->m_Analysis.GetIntegralBridgeCalcs();
    if (m_bShowDisplacement) {
        entries.push_back({DisplacementColour, QStringLiteral("Displacements"), -1});
        external(ExternalDataKind::Displacement, DisplacementColour, "External displacement %d");
    }
    if (PressuresDrawn()) {
        entries.push_back({ActiveColour, QStringLiteral("Active Limit"), -1});
        entries.push_back({PassiveColour, QStringLiteral("Passive Limit"), -1});
        // The stress entry takes the colour its curves are drawn in.
        const bool total = m_bShowTotalPressure != 0;
        entries.push_back({total || m_bEffParamRefZone ? TotalStressColour : EffectiveStressColour,
                           total ? QStringLiteral("Total Stress") : QStringLiteral("Effective Stress"), -1});
        if (integralBridge)
            entries.push_back({K0Colour, QStringLiteral("K0 Pressures"), -1});
        external(ExternalDataKind::Pressure, ExternalPressureColour, "External Pressures %d");
        if (m_bShowEffectivePressure)
            entries.push_back({WaterColour, QStringLiteral("Water Pressure"), -1});
        if (integralBridge)
            entries.push_back({IntegralBridgeK0Colour, QStringLiteral("Integral Bridge K0 Pressure"), -1});
    }
    const bool factored = FactoredEffects();
    if (m_bShowBending) {
        entries.push_back({MomentColour, factored ? QStringLiteral("Moment(Factored)") : QStringLiteral("Moment"), -1});
        external(ExternalDataKind::BendingMoment, MomentColour, "External BM %d");
    }
    if (m_bShowShear)
        entries.push_back({ShearColour, factored ? QStringLiteral("Shear(Factored)") : QStringLiteral("Shear"), -1});
    return entries;
}

// The effects count as factored only if a factor set type is chosen and the current set both
// offers the effects factor and uses it. The set pointer is tested before it is read.
bool ResultsPlot::FactoredEffects() const
{
    const VekPartialFactorSet* set = CurrentFactorSet();
    return Model().m_nodeGenParams.GetFactorSetType() != VekGlobal::FactorSetNone && set &&
           set->m_bEffectsFactorAvailable && set->m_bEffectsFactorUsed;
}

// With h at 20, a widest entry of 150 and a width of 1000, a column takes 115 + 150 + 40 = 305, so
// three fit and nine entries need three rows. A count of 0 gives 0 rows, so a caller dividing by
// rows must rule that out.
ResultsPlot::LegendGrid ResultsPlot::LayOutLegend(PlotCanvas& canvas, int count, int widest, double width) const
{
    LegendGrid grid;
    const int h = canvas.TextHeight();
    grid.row = h + h / 5;
    grid.column = c_legendText + widest + 2 * h;
    // The lower bound keeps one column even if none fits, and the upper bound is held at 1 or more
    // so that the clamp stays valid without entries.
    const int columns = std::clamp(static_cast<int>(width / std::max(1, grid.column)), 1, std::max(1, count));
    grid.rows = (count + columns - 1) / columns;
    return grid;
}

// The result is in text heights, not legend rows. Five rows are two more than fit beside the
// titles, and at 24 units each with a text height of 20 they need 2.4 extra lines. The regular
// caption font is left selected.
double ResultsPlot::ExtraTitleLines(PlotCanvas& canvas, double width) const
{
    const std::vector<LegendEntry> entries = LegendEntries();
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    int widest = 0;
    for (const LegendEntry& entry : entries)
        widest = std::max(widest, canvas.TextWidth(entry.text));
    const LegendGrid grid = LayOutLegend(canvas, static_cast<int>(entries.size()), widest, width);
    const int h = std::max(1, canvas.TextHeight());
    return std::max(0, grid.rows - c_legendRowsBesideTitles) * static_cast<double>(grid.row) / h;
}

// This is the same allowance in logical units: 2.4 lines of height 20 come to 48.
int ResultsPlot::LegendDrop(PlotCanvas& canvas) const
{
    return static_cast<int>(ExtraTitleLines(canvas, Mapping().LogicalArea().width()) * canvas.TextHeight());
}

// The font is the caller's, and the widths are measured in it. The returned row count is what
// DrawCaptionBeside needs to place its titles below.
int ResultsPlot::DrawLegend(PlotCanvas& canvas, QPoint firstBaseline, double width)
{
    m_bFactoredEffects = FactoredEffects();
    const std::vector<LegendEntry> entries = LegendEntries();
    // Leaving here also protects the divisions by the row count below, which is 0 without entries.
    if (entries.empty())
        return 0;
    int widest = 0;
    for (const LegendEntry& entry : entries)
        widest = std::max(widest, canvas.TextWidth(entry.text));
    const LegendGrid grid = LayOutLegend(canvas, static_cast<int>(entries.size()), widest, width);
    const int h = canvas.TextHeight();
    canvas.SetTextAlign(PlotAlign::Left | PlotAlign::Baseline);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const LegendEntry& entry = entries[k];
        // Entries fill a column downwards before starting the next one. With three rows, entry 4
        // is in the second column and second row, one column width to the right and one row below
        // the first baseline.
        const int x = firstBaseline.x() + static_cast<int>(k) / grid.rows * grid.column;
        const int y = firstBaseline.y() - static_cast<int>(k) % grid.rows * grid.row;
        SelectPen(canvas, entry.colour, PlotPenStyle::Solid, 2);
        canvas.Line(QPoint(x, y + h / 3), QPoint(x + 105, y + h / 3));
        if (entry.marker >= 0) {
            // The marker sits at the middle of the 105 unit sample line, which itself ends 10
            // units before the text.
            canvas.MoveTo(QPoint(x + 52, y + h / 3));
            DrawMarker(canvas, entry.marker);
        }
        canvas.SetTextColor(LineColor(entry.colour));
        canvas.Text(QPoint(x + c_legendText, y), entry.text);
    }
    SelectStockPen(canvas);
    return grid.rows;
}
