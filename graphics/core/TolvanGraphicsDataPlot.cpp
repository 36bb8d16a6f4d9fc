/*
 * Draws one construction stage of the model as a section with the wall at x = 0, the left side at
 * negative x and the right side at positive x. CalcExtents sets the world area from all stages,
 * and DrawPlot then fixes the stage and result set that its drawing steps read. The steps depend
 * on their order: the soil zones leave behind the boxes of their labels and how far they reach,
 * which the water lines and surcharges use to keep clear. Wall loads and struts queue their names
 * in a shared label list, which is written once both are drawn. Levels and lengths are converted
 * from model units to display units first, and then scaled to integer logical co-ordinates in
 * which y grows upwards.
 */
#include "graphics/core/TolvanGraphicsDataPlot.h"

#include "app/KervDoc.h"
#include "graphics/core/ModelDrawing.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"
#include "platform/util/StringFrom.h"

#include <algorithm>
#include <cmath>

using namespace Pelix;
using namespace Pelix::Data;

namespace {

const QString c_font = QStringLiteral("Arial");
constexpr float c_cos30f = 0.8660254f;
constexpr float c_sin30f = 0.5f;
// Below the int limit of about 2.147e9, so the cast in L is defined and even the difference of two
// clamped values still fits an int.
constexpr double c_maxLogical = 1e9;

// A logical co-ordinate: the value truncated (kept within range).
int L(double v)
{
    // NaN would pass through the clamp and make the cast undefined. Infinities also become 0 here,
    // not the limit.
    if (!std::isfinite(v))
        return 0;
    // The cast cuts towards zero, so 2.7 gives 2 and -2.7 gives -2, and shapes mirrored about the
    // wall stay symmetrical.
    return static_cast<int>(std::clamp(v, -c_maxLogical, c_maxLogical));
}

// The EI ratio's share of the wall's drawn width: its cube root; 1 when
// either value is not a positive stiffness.
float WidthFactor(double below, double above)
{
    // Written as negated comparisons so that NaN also ends in the neutral factor 1.
    if (!(below > 0.0) || !(above > 0.0))
        return 1.0f;
    // Bending stiffness grows with the cube of the thickness, so eight times the stiffness gives a
    // factor of 2 and an eighth of it gives 0.5.
    return static_cast<float>(std::pow(below / above, 0.3333333432674408));
}

} // namespace

// The plot keeps a reference to the document, not a copy, so the document must outlive it.
TolvanGraphicsDataPlot::TolvanGraphicsDataPlot(CKervDoc& doc)
    : m_format(Util::NumFormat::Engineering, 4, 1e-5, false), m_doc(doc)
{
}

KervData& TolvanGraphicsDataPlot::Model() const { return m_doc.ModelData(); }

int TolvanGraphicsDataPlot::CurrentStage() const
{
    const int count = static_cast<int>(Model().m_stages.size());
    // The inner max keeps the upper bound from falling to -1 in a model without stages, which
    // std::clamp does not allow. The result is then 0 although there is no stage 0, so callers
    // check for stages before using it as an index.
    return std::clamp(m_doc.m_nCurrentStage, 0, std::max(0, count - 1));
}

const VekKervStage& TolvanGraphicsDataPlot::Stage() const
{
    // The index is not checked: m_nStage must lie within the model's stages, which DrawPlot
    // ensures by setting it from CurrentStage after its test for an empty model.
    return Model().m_stages[static_cast<std::size_t>(m_nStage)];
}

double TolvanGraphicsDataPlot::Conversion(int dimension) const { return Model().Units().Conversion(dimension); }

QPoint TolvanGraphicsDataPlot::At(double x, double y) const { return QPoint(L(x * ScaleX()), L(y * ScaleY())); }

int TolvanGraphicsDataPlot::InchFraction(int n) const
{
    const double dpi = Mapping().Dpi();
    // The fraction is first cut to whole device pixels and then turned into logical units, so a
    // size matches the device's pixel grid. At 96 dpi and n = 15, 6.4 pixels become 6, which is
    // 6/96 of an inch.
    return L(static_cast<int>(dpi / n) * PlotMapping::c_logicalPerInch / dpi);
}

bool TolvanGraphicsDataPlot::IsStrutShown(const VekKervStrut& strut, int stage) const
{
    if (Model().m_nodeGenParams.m_bStabilityCheckOnly != 0)
        return true;
    // The stage of removal is exclusive: a strut with stages 1 and 3 shows in stages 1 and 2. A
    // negative removal stage keeps it to the last stage.
    return strut.GetStageIn() != -1 && strut.GetStageIn() <= stage &&
           (strut.GetStageOut() > stage || strut.GetStageOut() < 0);
}

bool TolvanGraphicsDataPlot::IsSurchargeShown(const VekSurcharge& surcharge, int stage) const
{
    if (Model().m_nodeGenParams.m_bStabilityCheckOnly != 0)
        return true;
    return surcharge.GetStageIn() >= 0 && surcharge.GetStageIn() <= stage &&
           (surcharge.GetStageOut() > stage || surcharge.GetStageOut() < 0);
}

// --- Extents ------------------------------------------------------------------------

void TolvanGraphicsDataPlot::CalcExtents()
{
    m_extents = {-5.0, 5.0, -10.0, 0.0};
    m_sVerticalAxisTitle = QStringLiteral("Reduced Level ") + Model().Units().Label(Dimension::Length, true, false);
    // These document levels stand, without the half-unit margin, when stage 0 lacks ground on
    // either side.
    double a = m_doc.m_fProblemBottom;
    double b = m_doc.m_fProblemTop;
    const auto& stages = Model().m_stages;
    // The zones count once stage 0 has ground on both sides; sides without
    // zones in later stages add nothing.
    if (!stages.empty() && !stages[0].m_vLeftLayers.empty() && !stages[0].m_vRightLayers.empty()) {
        // Both limits start from a real level, so the minimum and maximum below need no artificial
        // starting values.
        float hi = static_cast<float>(stages[0].m_vLeftLayers.front().GetTopLevel());
        float lo = hi;
        for (std::size_t k = 0; k < stages.size(); ++k) {
            for (int side = 0; side < 2; ++side) {
                const auto& zones = stages[k].Layers(side);
                if (zones.empty())
                    continue;
                // Zones run from top to bottom, so the front one gives the ground level and the
                // back one the lowest zone top. The back zone's own base is not stored here; the
                // rigid boundary level stands in for it after the loop.
                hi = std::max(hi, static_cast<float>(zones.front().GetTopLevel()));
                lo = std::min(lo, static_cast<float>(zones.back().GetTopLevel()));
            }
            if (k > 0 && !stages[k].m_vWallEIProfile.empty())
                hi = std::max(hi, static_cast<float>(stages[k].m_vWallEIProfile.front().GetLevel()));
        }
        lo = std::min(lo, static_cast<float>(Model().m_nodeGenParams.m_dRigidBoundaryLevel));
        // The margin of half a unit is added in model units, before the conversion to display
        // units.
        b = hi + 0.5;
        a = lo - 0.5;
        // With the margins included, this is true when the levels differ by less than about 0.001.
        // If both are 100, then b = 100.5 and a = 99.5, and a becomes 90.5, so the plot does not
        // shrink to a sliver.
        if (std::fabs(b - a) < 1.001)
            a = b - 10.0;
    }
    const double conv = Conversion(Dimension::Length);
    m_extents.ymin = static_cast<float>(conv * a);
    m_extents.ymax = static_cast<float>(conv * b);
    // 0.7 times as wide as high, centred on the wall.
    const double half = (m_extents.ymax - m_extents.ymin) * 0.35;
    // The range must stay symmetrical about 0: the drawing steps put the wall at x = 0, and
    // DrawWater uses xmax for the left side too. A height of 20 gives -7 to 7.
    m_extents.xmin = -half;
    m_extents.xmax = half;
}

// --- Drawing ------------------------------------------------------------------------

QMarginsF TolvanGraphicsDataPlot::LabelRoom(PlotCanvas& canvas) const
{
    // Uses the same arrow length as DrawSurcharges; if the two differed, the room kept would no
    // longer fit the arrows drawn.
    return ModelDrawing::SurchargeLabelRoom(canvas, m_nFontSize, ModelDrawing::c_inputSurchargeArrow);
}

void TolvanGraphicsDataPlot::DrawPlot(PlotCanvas& canvas)
{
    if (Model().m_stages.empty())
        return;
    // Set before any step runs, since Stage() and the tests for struts, surcharges and wall loads
    // read it.
    m_nStage = CurrentStage();
    m_nResultSet = m_doc.m_nCurrentResultSet;
    // What is drawn before the struts' and wall loads' labels is where they must not stand.
    DrawnObstacles drawn(canvas);
    // Must come before the water and the surcharges: it fills m_zoneLabels and m_groundLabelReach,
    // which would otherwise hold the values of the previous drawing. It also fills whole sides, so
    // anything drawn earlier would be painted over.
    DrawSoilZones(drawn);
    DrawWall(drawn);
    DrawLevelMarker(drawn);
    DrawWater(drawn);
    DrawSurcharges(drawn);
    DrawWallLoads(drawn);
    DrawStruts(drawn);
    drawn.SetFont(c_font, L(1.25 * m_nFontSize), false);
    // Written only now, when the obstacles of all the steps above are known. The area is
    // normalized because a rectangle with y growing upwards can have a negative height, which
    // QRect treats as invalid.
    m_forceLabels.Draw(drawn, Mapping().LogicalArea().normalized());
    DrawRubberBand(drawn);
    DrawStageTitle(drawn);
}

void TolvanGraphicsDataPlot::DrawSoilZones(PlotCanvas& canvas)
{
    const PlotExtents& e = Mapping().Extents();
    const double conv = Conversion(Dimension::Length);
    canvas.SetFont(c_font, L(1.25 * m_nFontSize), false);
    // Both members outlast a drawing, so they are reset here; otherwise label boxes of an earlier
    // stage would still break the water lines.
    m_zoneLabels.clear();
    m_groundLabelReach = {0, 0};
    for (int side = 0; side < 2; ++side) {
        const auto& zones = Stage().Layers(side);
        const int edge = L((side == 0 ? e.xmin : e.xmax) * ScaleX());
        const int in = side == 0 ? 1 : -1;   // from the edge towards the wall
        bool first = true;
        // The material labels are written once the side is filled, so that
        // a zone thinner than its label does not have it painted over.
        std::vector<ModelDrawing::ZoneLabel> labels;
        std::vector<QRect> placed;   // the ground marker, then the labels: none covers another
        for (std::size_t i = 0; i < zones.size(); ++i) {
            const int m = zones[i].GetMaterial();
            // A zone without a positive material gets no fill, line or label. The zone above it
            // still ends at its top, because the bottom is taken from the next entry whatever its
            // material.
            if (m <= 0)
                continue;
            // Materials share eight brushes in turn: 1 to 8 take brushes 1 to 8, and material 9
            // takes brush 1 again.
            SelectBrush(canvas, (m - 1) % 8 + 1, PlotBrushStyle::Light);
            const float top = static_cast<float>(conv * zones[i].GetTopLevel());
            const float bottom =
                i + 1 < zones.size() ? static_cast<float>(conv * zones[i + 1].GetTopLevel()) : static_cast<float>(e.ymin);
            const int yT = L(top * ScaleY());
            const int yB = L(bottom * ScaleY());
            canvas.Rectangle(QPoint(edge, yT), QPoint(0, yB));
            SelectPen(canvas, 0, PlotPenStyle::Solid, 1);
            canvas.Line(QPoint(edge, yT), QPoint(0, yT));
            labels.push_back({yT, yB, QStringLiteral("[%1]").arg(m), first});
            if (first) {
                // The ground-level marker: a triangle on the top with the level above it.
                const QPoint tip(edge + in * 80, yT);
                canvas.Polyline(QPolygon({tip, QPoint(edge + in * 101, yT + 21), QPoint(edge + in * 59, yT + 21), tip}));
                // Centred over the marker, but never past the plot's side in a large font.
                const QString level = GroundLevelText(side);
                canvas.SetTextAlign(PlotAlign::Bottom | PlotAlign::Center);
                canvas.Text(QPoint(edge + in * ModelDrawing::GroundMarkerOffset(canvas, level), yT + 20), level);
                placed = ModelDrawing::GroundMarkerBoxes(canvas, edge, in, yT, level);
                first = false;
            }
            SelectStockPen(canvas);
            // The zone just drawn reaches the bottom of the plot, so the zones after it have no
            // height left to show. Both values are single precision, hence the tolerance.
            if (std::fabs(bottom - e.ymin) < 1e-4)
                break;
        }
        // The boxes up to this count belong to the ground marker. Only those added after it, the
        // zone labels, go into m_zoneLabels, so the water lines leave gaps for labels and not for
        // the marker.
        const std::size_t marker = placed.size();
        m_groundLabelReach[side] = ModelDrawing::DrawZoneLabels(canvas, c_font, L(1.25 * m_nFontSize), edge, in, labels, placed);
        m_zoneLabels.insert(m_zoneLabels.end(), placed.begin() + static_cast<std::ptrdiff_t>(marker), placed.end());
    }
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
}

QString TolvanGraphicsDataPlot::GroundLevelText(int side) const
{
    // Picks the same zone that gets the marker in DrawSoilZones. The two must agree, because
    // DrawSurcharges measures this text to find the room the marker takes. Without such a zone the
    // text is empty.
    for (const VekLayer& zone : Stage().Layers(side))
        if (zone.GetMaterial() > 0)
            return ModelDrawing::ReportValue(Conversion(Dimension::Length) * zone.GetTopLevel());
    return {};
}

std::optional<double> TolvanGraphicsDataPlot::WallTop() const
{
    const VekKervStage& stage = Stage();
    // The left ground's top; the right's when the left side has no zones.
    for (int side = 0; side < 2; ++side)
        if (!stage.Layers(side).empty())
            return Conversion(Dimension::Length) * stage.Layers(side).front().GetTopLevel();
    return std::nullopt;
}

double TolvanGraphicsDataPlot::WallToe() const
{
    const KervData& model = Model();
    const auto& params = model.m_nodeGenParams;
    const double conv = Conversion(Dimension::Length);
    // A toe level given by the user goes before everything else.
    if (params.m_bOverrideToeLevel != 0)
        return conv * params.m_dUserToeLevel;
    const auto& sets = model.m_setResults;
    // An index outside the result sets counts as having no stability rows, and testing it first
    // keeps the access below within bounds.
    const bool noStabilityRows = sets.empty() || m_nResultSet < 0 ||
                                 m_nResultSet >= static_cast<int>(sets.size()) ||
                                 sets[static_cast<std::size_t>(m_nResultSet)].m_vStabResults.empty();
    if (params.m_nStabilityToeFlag == 1 && noStabilityRows &&
        model.m_dLowestStabilityToeLevel != KervData::c_dNoStabilityToeLevel)
        return conv * model.m_dLowestStabilityToeLevel;
    // Already in display units, so it is not converted like the two levels above.
    return Mapping().Extents().ymin;
}

void TolvanGraphicsDataPlot::DrawWall(PlotCanvas& canvas)
{
    // The wall appears from stage 1 on; stage 0 shows the ground alone.
    if (m_doc.m_nCurrentStage < 1)
        return;
    const std::optional<double> top = WallTop();
    if (!top)
        return;
    SelectPen(canvas, 8, PlotPenStyle::Model, 1);
    canvas.SetBrush(LineColor(8), PlotBrushStyle::Solid);
    const double conv = Conversion(Dimension::Length);
    const int w = InchFraction(15);
    // Kept as a floating-point value so that the profile levels are compared with the toe before
    // truncation.
    const double zb = static_cast<float>(WallToe() * ScaleY());
    int left = -w;
    int right = w;
    int bandTop = L(*top * ScaleY());
    float f = 1.0f;
    const auto& profile = Stage().m_vWallEIProfile;
    for (std::size_t k = 0; k < profile.size(); ++k) {
        // Each band is as wide as the cube root of its stiffness against the one above.
        const double level = conv * profile[k].GetLevel() * ScaleY();
        // With y growing upwards the larger value is the higher one, so a band that would pass the
        // toe is cut off at it.
        const int yk = L(std::max(zb, level));
        // The factor applies to the width of the band above, so changes build up down the wall. A
        // half width of 16 becomes 32 where the stiffness rises eightfold.
        left = L(left * f);
        right = L(right * f);
        canvas.Rectangle(QPoint(left, bandTop), QPoint(right, yk));
        bandTop = yk;
        // The band just drawn was cut at the toe, so nothing of the wall is left below it.
        if (zb > level) {
            SelectStockPen(canvas);
            return;
        }
        if (k + 1 < profile.size())
            f = WidthFactor(profile[k + 1].GetValue(), profile[k].GetValue());
    }
    canvas.Rectangle(QPoint(L(left * f), bandTop), QPoint(L(right * f), L(zb)));
    SelectStockPen(canvas);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
}

void TolvanGraphicsDataPlot::DrawLevelMarker(PlotCanvas& canvas)
{
    // The value for no mark, -1e8, lies far below any usual plot bottom, so this one test covers
    // both an absent mark and one below the plot.
    if (!(m_fMarkLevel > Mapping().Extents().ymin))
        return;
    SelectPen(canvas, 0, PlotPenStyle::Dash, 1);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    const int s = InchFraction(15);
    const int y = L(m_fMarkLevel * ScaleY());
    canvas.Rectangle(QPoint(-s / 2, y + s / 2), QPoint(s / 2, y - s / 2));
    SelectStockPen(canvas);
}

void TolvanGraphicsDataPlot::DrawPointSymbol(PlotCanvas& canvas, QPoint at, int symbol)
{
    // Half of a twentieth of an inch: the circle's radius, and half the triangle's width.
    const int r = InchFraction(20) / 2;
    canvas.MoveTo(at);
    if (symbol == 3) {
        // The water-table mark: a triangle standing on its tip at the level.
        canvas.Polygon(QPolygon({at, at + QPoint(-r, 2 * r), at + QPoint(r, 2 * r)}));
        return;
    }
    canvas.Ellipse(at - QPoint(r, r), at + QPoint(r, r));
}

void TolvanGraphicsDataPlot::DrawWater(PlotCanvas& canvas)
{
    const PlotExtents& e = Mapping().Extents();
    const double conv = Conversion(Dimension::Length);
    const bool firstOnly = Model().m_tolvanOptions.m_bFirstWaterPointOnly != 0;
    SelectPen(canvas, 2, PlotPenStyle::Solid, 1);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    canvas.SetTextColor(LineColor(2));
    canvas.SetTextAlign(PlotAlign::Bottom | PlotAlign::Center);
    // Cut to whole display units. A plot 14 wide gives 2, so the point with index 1 stands 4 from
    // the wall and the one with index 2 stands 2 from it.
    const int g = static_cast<int>((e.xmax - e.xmin) / 6.0);
    const int c = InchFraction(10);
    for (int side = 0; side < 2; ++side) {
        const VekGroundWater& water = Stage().Water(side);
        const int d = side == 0 ? -1 : 1;
        const int x0 = L(d * static_cast<float>(conv * 3.0) * ScaleX());
        const int n = water.NumPoints();
        for (int k = 0; k < n; ++k) {
            const VekGroundWater::Point& p = water.m_vPoints[static_cast<std::size_t>(k)];
            // This also passes over the break at the end of the loop, so with the first-point
            // option the first point with a finite level is drawn, even if it is not the first in
            // the list.
            if (!std::isfinite(p.m_dLevel))
                continue;
            QPoint at;
            // The option is tested as well as the index because that point may come later in the
            // list and must still be drawn as the water table.
            if (n == 1 || firstOnly || k == 0) {
                // The water table at the first point's piezometric level.
                const double head = water.GetUnitWeight() > 0.0 ? p.m_dPressure / water.GetUnitWeight() : 0.0;
                const float piezometric = static_cast<float>((std::isfinite(head) ? head : 0.0) + p.m_dLevel);
                const int y = L(static_cast<float>(conv * piezometric) * ScaleY());
                ModelDrawing::LineAroundLabels(canvas, L(d * e.xmax * ScaleX()), 0, y, m_zoneLabels);
                at = QPoint(x0, y);
                DrawPointSymbol(canvas, at, 3);
            } else {
                // Piezometers alternately one and two widths g from the wall.
                at = QPoint(L(d * ((k % 2) + 1) * g * ScaleX()), L(conv * p.m_dLevel * ScaleY()));
                DrawPointSymbol(canvas, at, 1);
            }
            // Turned back from logical units because the symbol may stand at the piezometric level
            // and not at the point's own. Values outside the plot's height get no label.
            const double level = at.y() / ScaleY();
            if (m_bShowWaterPressures && n > 1 && level >= e.ymin && level <= e.ymax)
                canvas.Text(at + QPoint(-c / 2, c),
                            Brenn::StringFrom(p.m_dPressure * Conversion(Dimension::Stress), m_format));
            if (firstOnly)
                break;
        }
    }
    SelectStockPen(canvas);
}

void TolvanGraphicsDataPlot::DrawSurchargeArrow(PlotCanvas& canvas, int x, int y, int d, int a, int j, int k)
{
    // The tail lies at y + d * a and the tip at y: d = 1 points down onto the level, d = -1 points
    // up to it from below. The head's strokes open towards the tail in both cases.
    canvas.Line(QPoint(x, y + d * a), QPoint(x, y));
    canvas.Line(QPoint(x, y), QPoint(x - k, y + d * j));
    canvas.Line(QPoint(x, y), QPoint(x + k, y + d * j));
}

void TolvanGraphicsDataPlot::DrawSurcharges(PlotCanvas& canvas)
{
    const PlotExtents& e = Mapping().Extents();
    const double conv = Conversion(Dimension::Length);
    canvas.SetFont(c_font, L(1.25 * m_nFontSize), false);
    SelectPen(canvas, 5, PlotPenStyle::Model, 1);
    canvas.SetTextColor(LineColor(5));
    // Arrows of a paper size (8 mm, heads of 2 mm), whatever the length unit.
    const float side30 = static_cast<float>(20.0 / c_cos30f);
    // The head's sides stand at 30 degrees to the shaft. A side of 20 / cos 30 = 23.09 reaches 20
    // along the shaft and 11.5 across it, cut to 11.
    const int j = L(side30 * c_cos30f);
    const int k = L(side30 * c_sin30f);
    const int a = ModelDrawing::c_inputSurchargeArrow;
    const QString unit = Model().Units().Label(Dimension::Stress, false, false);
    for (const VekSurcharge& s : Model().m_surcharges) {
        if (!IsSurchargeShown(s, m_nStage))
            continue;
        const int y = L(conv * s.GetLevelLoad() * ScaleY());
        // An offset of -1 marks a load over the whole side, not a distance from the wall.
        const bool wholeSide = std::fabs(1.0 + s.GetOffsetLoad()) <= 1e-4;
        int from = 0;   // A: the far end of a strip
        int to = 0;     // B: the end at its offset
        // Loads reaching the plot's side stop short of the ground marker and its level there.
        const int leftEnd = L(e.xmin * ScaleX()) + ModelDrawing::GroundMarkerRoom(canvas, GroundLevelText(0), m_groundLabelReach[0]);
        // Offsets and widths are measured away from the wall. A strip with offset 2 and width 3
        // runs from x = 5 to 2 on the right, and from -5 to -2 on the left, where its far end is
        // also held back at leftEnd.
        if (s.GetLoadSide() != 0) {
            to = wholeSide ? L(e.xmax * ScaleX()) - ModelDrawing::GroundMarkerRoom(canvas, GroundLevelText(1), m_groundLabelReach[1])
                           : L(conv * s.GetOffsetLoad() * ScaleX());
            from = wholeSide ? 0 : to + L(conv * s.GetWidthLoad() * ScaleX());
        } else if (wholeSide) {
            from = leftEnd;
        } else {
            to = L(-conv * s.GetOffsetLoad() * ScaleX());
            from = std::max(to - L(conv * s.GetWidthLoad() * ScaleX()), leftEnd);
        }
        const double intensity = s.GetVertLoadIntensity();
        // Compared after truncation, so a strip too narrow to span one logical unit is left out,
        // and the spacing below never has to divide a zero span.
        if (from == to || std::fabs(intensity) < 1e-6)
            continue;
        // A negative load is drawn from below the level, with its label beneath the tails.
        const int d = intensity < 0.0 ? -1 : 1;
        canvas.SetTextAlign(PlotAlign::Center | (d < 0 ? PlotAlign::Top : PlotAlign::Bottom));
        canvas.Text(QPoint(from + (to - from) / 2, y + d * a),
                    ModelDrawing::LoadValueLabel(intensity * Conversion(Dimension::Stress), unit));
        const int span = std::abs(to - from);
        const int step = ModelDrawing::SurchargeArrowStep(span, k);
        // The ends get their own arrows, and the loop adds those between, leaving the remainder in
        // the last gap. A span of 100 with a step of 30 gives a count of 3, arrows at 0, 30, 60
        // and 100, and a last gap of 40.
        const int count = span / step;
        const int towards = to > from ? step : -step;
        DrawSurchargeArrow(canvas, from, y, d, a, j, k);
        DrawSurchargeArrow(canvas, to, y, d, a, j, k);
        for (int i = 1; i < count; ++i)
            DrawSurchargeArrow(canvas, from + i * towards, y, d, a, j, k);
    }
    SelectStockPen(canvas);
}

void TolvanGraphicsDataPlot::DrawHorizontalArrow(PlotCanvas& canvas, QPoint tail, QPoint tip, double head, int direction)
{
    canvas.Line(tail, tip);
    // The head is a length in display units, scaled separately in x and y. The direction says on
    // which side of the tip the strokes lie: 1 for the right, -1 for the left.
    const int dx = L(static_cast<float>(head * direction * c_cos30f) * ScaleX());
    const int dy = L(static_cast<float>(head * c_sin30f) * ScaleY());
    canvas.Line(tip, tip + QPoint(dx, -dy));
    canvas.Line(tip, tip + QPoint(dx, dy));
}

void TolvanGraphicsDataPlot::DrawWallLoads(PlotCanvas& canvas)
{
    const KervData& model = Model();
    const double conv = Conversion(Dimension::Length);
    const float q = static_cast<float>(0.25 * Mapping().Extents().xmax);
    // The head grows with the square root of the arrow's length, so it stays in proportion on
    // large and small plots. With xmax = 7, q is 1.75 and the head reaches about 0.33 along the
    // shaft.
    const double head = static_cast<float>(0.25 * std::sqrt(q)) / c_cos30f;
    canvas.SetFont(c_font, L(1.25 * m_nFontSize), false);
    SelectPen(canvas, 5, PlotPenStyle::Model, 2);
    canvas.SetTextColor(LineColor(5));
    const auto& nodes = model.m_stages.front().m_vNodes;
    for (const VekKervWallLoad& load : model.m_wallLoads) {
        if (!load.LoadInStage(m_nStage))
            continue;
        // Draws one arrow whose tip touches the wall and returns its tail, where the load's name
        // is anchored. The reach is a share of q, and d = -1 puts the tail on the left.
        const auto arrowAt = [&](double level, int d, double reach) {
            const int y = L(level * ScaleY());
            const QPoint tail(L(static_cast<float>(reach * d * q) * ScaleX()), y);
            DrawHorizontalArrow(canvas, tail, QPoint(0, y), head, d);
            return tail;
        };
        switch (load.GetLoadDistribution()) {
        case VekKervWallLoad::PointLoad: {
            if (!(std::fabs(load.m_dLoad) > 0.001))
                break;
            // With nodes by hand a point load stands at its node of stage 0.
            const int node = load.m_nNode - 1;
            const bool atNode = model.m_nodeGenParams.IsNodeGenerationAutomatic() == 0 && node >= 0 &&
                                node < static_cast<int>(nodes.size());
            const double level = atNode ? nodes[static_cast<std::size_t>(node)].GetLevel() : load.m_dTopLevel;
            const int d = load.m_dLoad < 0.0 ? -1 : 1;
            m_forceLabels.Add(arrowAt(conv * level, d, 1.0), load.Name(), 5);
            break;
        }
        case VekKervWallLoad::UniformPressure:
        case VekKervWallLoad::LinearPressure: {
            const bool linear = load.GetLoadDistribution() == VekKervWallLoad::LinearPressure;
            // Magnitudes are added so that end pressures of opposite sign do not cancel: 10 and
            // -10 give 20, and the load is drawn. The signed sum below decides only the side, and
            // a sum of 0 goes to the right.
            const double size = std::fabs(load.m_dTopPressure) + (linear ? std::fabs(load.m_dBasePressure) : 0.0);
            if (!(size > 0.001))
                break;
            const double t = conv * load.m_dTopLevel;
            const double h = t - conv * load.m_dBaseLevel;
            // One arrow for each quarter of q, but at least three. With q = 1.75, a height of 7
            // gives 7 / 0.4375 = 16 arrows. They start at the top, and the last stands one spacing
            // above the base.
            const int n = std::max(3, L(h / (0.25 * q)));
            const double sum = load.m_dTopPressure + (linear ? load.m_dBasePressure : 0.0);
            const int d = sum < 0.0 ? -1 : 1;
            QPoint tail;
            for (int i = 0; i < n; ++i)
                tail = arrowAt(t - i * h / n, d, 0.5);
            // Added once for the whole load, at the tail of its lowest arrow.
            m_forceLabels.Add(tail, load.Name(), 5);
            break;
        }
        default:
            break;
        }
    }
    SelectStockPen(canvas);
}

void TolvanGraphicsDataPlot::DrawStruts(PlotCanvas& canvas)
{
    const KervData& model = Model();
    const double conv = Conversion(Dimension::Length);
    const float q = static_cast<float>(0.25 * Mapping().Extents().xmax);
    const double head = static_cast<float>(0.25 * std::sqrt(q)) / c_cos30f;
    const int x = L(q * ScaleX());
    canvas.SetTextColor(LineColor(1));
    // This alignment serves the rotation strut's text below, which also relies on the font left
    // set by DrawWallLoads.
    canvas.SetTextAlign(PlotAlign::Bottom | PlotAlign::Left);
    for (std::size_t k = 0; k < model.m_struts.size(); ++k) {
        const VekKervStrut& strut = model.m_struts[k];
        if (!IsStrutShown(strut, m_nStage))
            continue;
        SelectPen(canvas, 1, PlotPenStyle::Model, 1);
        const int y = L(conv * strut.GetLevelStrut() * ScaleY());
        // A strut pushes the wall; a negative force pulls it (the head at the far end).
        if (strut.GetHorizontalForce() < 0.0)
            DrawHorizontalArrow(canvas, QPoint(0, y), QPoint(x, y), head, -1);
        else
            DrawHorizontalArrow(canvas, QPoint(x, y), QPoint(0, y), head, 1);
        // The number is the strut's place in the model's list, so it stays the same from stage to
        // stage even when struts before it are hidden.
        m_forceLabels.Add(QPoint(x, y), QStringLiteral("Strut ") + QString::number(k + 1), 1);
    }
    if (model.m_tolvanOptions.m_nCollapseMechanism != 0) {
        SelectPen(canvas, 1, PlotPenStyle::Model, 2);
        const int y = L(conv * model.m_tolvanOptions.m_dStrutLevel * ScaleY());
        DrawHorizontalArrow(canvas, QPoint(x, y), QPoint(0, y), head, 1);
        // Written at once and not through the label list, so it is not moved to avoid other
        // labels.
        canvas.Text(QPoint(x, y), QStringLiteral("Rotation strut"));
    }
    SelectStockPen(canvas);
}

void TolvanGraphicsDataPlot::DrawRubberBand(PlotCanvas& canvas)
{
    if (!m_rubber)
        return;
    const QPoint start = At(m_rubber->m_start.x(), m_rubber->m_start.y());
    const QPoint end = At(m_rubber->m_end.x(), m_rubber->m_end.y());
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    switch (m_rubber->m_mode) {
    case TolvanInputEditMode::SoilZones:
        SelectPen(canvas, 1, PlotPenStyle::Dash, 1);
        canvas.Rectangle(start, end);
        break;
    case TolvanInputEditMode::Water:
        SelectPen(canvas, 2, PlotPenStyle::Solid, 1);
        // A water point has no extent, so only the start of the drag counts here.
        DrawPointSymbol(canvas, start, 1);
        break;
    case TolvanInputEditMode::Surcharges:
        SelectPen(canvas, 5, PlotPenStyle::Dash, 2);
        canvas.Line(start, end);
        break;
    case TolvanInputEditMode::Struts:
        SelectPen(canvas, 1, PlotPenStyle::Dash, 2);
        canvas.Line(start, end);
        break;
    default:
        break;
    }
    SelectStockPen(canvas);
}

void TolvanGraphicsDataPlot::DrawStageTitle(PlotCanvas& canvas)
{
    // The title stands below the plot's bottom edge, where the clip would cut it off. This is why
    // it is drawn last.
    canvas.ClearClip();
    canvas.SetTextColor(QColor(17, 0, 0));
    canvas.SetFont(c_font, m_nFontSize, false);
    const int h = canvas.TextHeight();
    canvas.SetTextAlign(PlotAlign::Top | PlotAlign::Center);
    // Four text heights below the bottom, measured in the font just set. The stage name is
    // appended after formatting, so a percent sign in it is not taken for a format code.
    canvas.Text(QPoint(0, L(Mapping().Extents().ymin * ScaleY()) - 4 * h),
                QString::asprintf("STAGE %d : ", m_nStage) + Stage().Name());
}
