// The model under the results: soil zones, wall, water, surcharges, struts,
// wall loads, softening lines and the point markers.
#include "graphics/core/ResultsPlot.h"

#include "graphics/core/DrawnObstacles.h"

#include "app/KervDoc.h"
#include "graphics/core/ModelDrawing.h"
#include "graphics/core/SofteningSurface.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

using namespace Pelix;
using namespace Pelix::Data;

using namespace ModelDrawing;

namespace {

// Length of a strut or wall-load arrowhead barb (world units) for an arrow of length e.
float BarbLength(float e) { return 0.25f * std::sqrt(std::max(0.0f, e)) / static_cast<float>(c_cos30); }

// Length of a surcharge arrow, logical units (5 mm on paper, whatever the length unit).
constexpr int c_surchargeArrow = 50;


} // namespace

// A zone begins midway between its first node and the node above: with nodes at 10.0 and 9.0, a
// zone starting at the second one begins at 9.5. The first node has none above it and gives its
// own level. The stage must exist and node must be a valid index, as neither is checked here. The
// level comes back unconverted, so callers multiply it by the length conversion.
double ResultsPlot::ZoneTop(int node) const
{
    const VekKervStage& stage = *Stage();
    if (node == 0)
        return stage.m_vNodes[0].GetLevel();
    return (stage.m_vNodes[static_cast<std::size_t>(node - 1)].GetLevel() +
            stage.m_vNodes[static_cast<std::size_t>(node)].GetLevel()) / 2.0;
}

// Gives an empty text when there is no stage or when TopNode returns an index outside the nodes,
// so callers need no check of their own before asking.
QString ResultsPlot::GroundLevelText(int side) const
{
    const VekKervStage* stage = Stage();
    const int top = stage ? stage->TopNode(side) : -1;
    if (top < 0 || top >= stage->NumNodes())
        return {};
    return ModelDrawing::ReportValue(Conversion(Dimension::Length) * ZoneTop(top));
}

// All three strokes meet at head, the second point. The caller selects the pen and works out the
// barb ends, which lets surcharges, struts and wall loads share this routine.
void ResultsPlot::DrawArrow(PlotCanvas& canvas, QPoint tail, QPoint head, QPoint barb1, QPoint barb2)
{
    canvas.Line(tail, head);
    canvas.Line(head, barb1);
    canvas.Line(head, barb2);
}

// Works in two layers: fills and gridlines go to background, zone boundaries and the abutment band
// to canvas. The labels are only laid out here and queued in m_modelLabels; DrawModelLabels writes
// them, so it has to run afterwards. The queue is emptied before the stage is tested, so no labels
// of an earlier drawing stay behind when there is nothing to show.
void ResultsPlot::DrawSoilZones(PlotCanvas& background, PlotCanvas& canvas)
{
    m_modelLabels.clear();
    const VekKervStage* stage = Stage();
    if (!stage || stage->NumNodes() == 0)
        return;
    const KervData& model = Model();
    const PlotExtents& e = Mapping().Extents();
    const double c = Conversion(Dimension::Length);
    const double sx = ScaleX();
    const double sy = ScaleY();
    const int n = stage->NumNodes();
    const int xLeft = Trunc(e.xmin * sx);
    const int xRight = Trunc(e.xmax * sx);
    const int yBottom = Trunc(e.ymin * sy);

    // The fills and the grid are background, which a label may cover.
    if (m_bShowStrata) {
        // One pass for each material and side: a run of nodes in the material's zone opens at its
        // first node and is filled once a node outside it is met. With zones 1, 1, 2, 2 down the
        // nodes, material 1 is filled from the top of node 0 to the top of node 2.
        for (int m = 0; m < static_cast<int>(model.m_materials.size()); ++m) {
            // Materials beyond the number of colours start again at the first, so the colour index
            // stays in range.
            background.SetPen(FillColor(m % c_materialColours), PlotPenStyle::Solid, 1);
            SelectBrush(background, m % c_materialColours + 1, PlotBrushStyle::Light);
            for (int side = 0; side < 2; ++side) {
                const int outer = side == 0 ? xLeft : xRight;
                bool open = false;
                int top = 0;
                for (int i = 0; i < n; ++i) {
                    // Zone numbers count from 1, while the materials are indexed from 0.
                    const bool inZone = stage->m_vNodes[static_cast<std::size_t>(i)].GetZone(side) == m + 1;
                    if (inZone && !open) {
                        open = true;
                        top = Trunc(c * ZoneTop(i) * sy);
                    } else if (inZone && i == n - 1) {
                        // A run still open at the last node has no node below to end it, so its
                        // fill goes down to the bottom of the plot.
                        background.Rectangle(QPoint(outer, top), QPoint(0, yBottom));
                    } else if (!inZone && open) {
                        background.Rectangle(QPoint(outer, top), QPoint(0, Trunc(c * ZoneTop(i) * sy)));
                        open = false;
                    }
                }
            }
            SelectStockPen(background);
        }
    }
    // Back to an empty brush, so that shapes drawn next on background are not filled with the last
    // material.
    background.SetBrush(Qt::white, PlotBrushStyle::None);
    if (m_bGridLines)
        DrawGridlines(background);

    SelectPen(canvas, 0, PlotPenStyle::Model, 1);
    canvas.SetTextColor(LineColor(0));
    canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? xLeft : xRight;
        const int o = side == 0 ? 1 : -1;    // towards the wall
        const int topNode = stage->TopNode(side);
        const QString groundLevel = GroundLevelText(side);
        // Starting from 0 means that nodes of zone 0 at the top, which match no material, give no
        // boundary line.
        int previous = 0;
        std::vector<QRect> placed;   // the ground marker, then the labels: a label stands beside those it would cover
        for (int i = 0; i < n; ++i) {
            const int zone = stage->m_vNodes[static_cast<std::size_t>(i)].GetZone(side);
            // The ground surface gets its line even where the node above has the same zone number;
            // elsewhere a change of number is what draws one.
            if (i == topNode || zone != previous) {
                const double level = c * ZoneTop(i);
                const int y = Trunc(level * sy);
                canvas.Line(QPoint(x, y), QPoint(0, y));
                // Looks ahead for the next node of another zone, whose top is this zone's bottom.
                // The label needs both limits to be fitted between them.
                int below = i + 1;
                while (below < n && stage->m_vNodes[static_cast<std::size_t>(below)].GetZone(side) == zone)
                    ++below;
                const int yZoneBottom = below < n ? Trunc(c * ZoneTop(below) * sy) : yBottom;
                if (i == topNode) {
                    const std::vector<QRect> marker = GroundMarkerBoxes(canvas, x, o, y, groundLevel);
                    placed.insert(placed.end(), marker.begin(), marker.end());
                    // Centred over the marker, but never past the plot's side in a large font; laid out before
                    // the zone's label, which keeps apart from it.
                    m_modelLabels.push_back({QPoint(o * GroundMarkerOffset(canvas, groundLevel) + x, y + 20), groundLevel,
                                             PlotAlign::Center | PlotAlign::Bottom, o, m_nFontSize, std::nullopt, std::nullopt,
                                             QPoint(x + o * 80, y)});
                }
                // Placed as the input views place it: inside its zone, in a smaller size in a thin one.
                m_modelLabels.push_back(LaidOutZoneLabel(
                    canvas, m_nFontSize, ZoneLabel{y, yZoneBottom, QString::asprintf("[%d]", zone), i == topNode}, x, o, placed));
            }
            previous = zone;
        }
    }

    if (stage->m_Analysis.GetIntegralBridgeCalcs()) {
        const QColor band(132, 112, 255);
        canvas.SetBrush(band, PlotBrushStyle::ForwardDiagonal);
        const bool back = model.m_integralBridgeData.IsAnalysisAtWallBack();
        const int side = back ? 0 : 1;
        // Held to the last node, so that ZoneTop gets no index past the end.
        const int top = std::min(stage->TopNode(side), n - 1);
        const double ground = c * ZoneTop(top);
        const double depth = c * (back ? stage->GetHBack() : stage->GetHFront());
        const int edge = back ? xLeft : xRight;
        // The band runs from the side's ground level down by the affected height, between the
        // plot's side and the wall: ground at 10 and a height of 4 give a band from 10 to 6.
        canvas.Rectangle(QPoint(edge, Trunc(ground * sy)), QPoint(0, Trunc((ground - depth) * sy)));
        // The key sits in the band's upper outer corner, inside the plot on either side.
        const int t = Trunc(e.ymax * sy);
        const int o = back ? 1 : -1;
        canvas.Rectangle(QPoint(edge + o * 10, t - 22), QPoint(edge + o * 50, t - 42));
        canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
        // The alignment changes with the side, so that from either edge the text begins just past
        // the key and runs towards the wall.
        canvas.SetTextAlign((back ? PlotAlign::Left : PlotAlign::Right) | PlotAlign::Top);
        canvas.Text(QPoint(edge + o * 60, t - 20), QStringLiteral("Soil zones affected by abutment movement"));
    }
    SelectStockPen(canvas);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
}

// Node squares are drawn at every stage, the wall's outline only from stage 1 on. Both are centred
// on x = 0 and take their size from mx: a square is mx wide, while the outline reaches between
// half of mx and the whole of it to each side.
void ResultsPlot::DrawWall(PlotCanvas& canvas)
{
    const VekKervStage* stage = Stage();
    if (!stage || stage->NumNodes() == 0)
        return;
    const double c = Conversion(Dimension::Length);
    const double sy = ScaleY();
    SelectPen(canvas, 8, PlotPenStyle::Model, 1);
    // Node squares a fifteenth of an inch wide.
    const double dpi = Mapping().Dpi();
    // Counted in whole pixels first and turned into logical units afterwards: at 96 dpi, 96 / 15
    // gives 6 pixels.
    const int markerPixels = static_cast<int>(dpi) / 15;
    const int mx = Trunc(markerPixels * PlotMapping::c_logicalPerInch / dpi);
    const int my = mx;
    canvas.SetBrush(LineColor(8), PlotBrushStyle::Solid);
    // The wall's nodes, down to its toe: those below it hold soil only.
    const int wallNodes = std::min(stage->NumNodes(), Model().WallNodeCount(m_nStage));
    for (int k = 0; k < wallNodes; ++k) {
        // Lowered by half the square's height, so that the square is centred on its node.
        const int y = Trunc(c * stage->m_vNodes[static_cast<std::size_t>(k)].GetLevel() * sy - my / 2);
        // An odd size is split without losing a unit: with mx = 15 the square runs from -7 to 8.
        canvas.Rectangle(QPoint(-(mx / 2), y), QPoint(mx - mx / 2, y + my));
    }
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    if (m_nStage < 1) {
        SelectStockPen(canvas);
        return;
    }
    // The wall runs from the top while the nodes have stiffness.
    const auto ei = [&](int k) { return stage->m_vNodes[static_cast<std::size_t>(k)].GetEIVal(); };
    // Counts the nodes with stiffness from the top and stops at the first one without; stiffness
    // further down is not looked at. The largest value met on the way sets the scale for the
    // widths.
    int count = 0;
    float largest = 0.0f;
    while (count < stage->NumNodes() && ei(count) >= 1e-4) {
        largest = std::max(largest, static_cast<float>(ei(count)));
        ++count;
    }
    // The outline goes on to the first node without stiffness, where the wall ends, or to the last
    // node when all of them are stiff. Four stiff nodes out of six give last = 4, which is the
    // fifth node.
    const int last = std::min(count, stage->NumNodes() - 1);
    const auto y = [&](int k) { return Trunc(c * stage->m_vNodes[static_cast<std::size_t>(k)].GetLevel() * sy); };
    for (int k = 0; k <= last; ++k) {
        // The closing node borrows the stiffness of the node above, because its own may be next to
        // nothing and would narrow the wall's foot. When last is 0 there is no node above to
        // borrow from.
        const double stiffness = k == last && last > 0 ? ei(k - 1) : ei(k);
        // Width in proportion to the stiffness, half to full; full without any stiffness to compare with.
        const double r = largest > 0.0f ? stiffness / largest : 1.0;
        // A part with a fifth of the largest stiffness is drawn at half width, one with three
        // quarters at three quarters. The clamp also catches a ratio just over 1, which can arise
        // because largest is rounded to float.
        const int h = Trunc(mx * std::clamp(r, 0.5, 1.0));
        // Each stretch keeps its upper node's width as far as the next node. The last node gets a
        // crossbar only, having no stretch below it.
        if (k < last)
            canvas.Line(QPoint(-h, y(k)), QPoint(-h, y(k + 1)));
        canvas.Line(QPoint(-h, y(k)), QPoint(h, y(k)));
        if (k < last)
            canvas.Line(QPoint(h, y(k)), QPoint(h, y(k + 1)));
    }
    SelectStockPen(canvas);
}

// Writes the labels queued by DrawSoilZones and records in m_zoneLabels the boxes of those that
// have a lowest value. DrawWaterLevels and DrawSofteningLines lead their lines around these boxes,
// so this has to run after the first and before the other two.
void ResultsPlot::DrawModelLabels(DrawnObstacles& canvas)
{
    m_zoneLabels.clear();
    canvas.SetTextColor(LineColor(0));
    SelectPen(canvas, 0, PlotPenStyle::Model, 1);
    const QRect area = Mapping().LogicalArea().normalized();
    std::vector<QRect> waterMarkers;
    // The water markers are drawn later, but WaterMarkerTip already tells where they will stand,
    // so their boxes can be passed along with each label.
    for (int side = 0; side < 2; ++side)
        if (const std::optional<QPoint> tip = WaterMarkerTip(side))
            waterMarkers.push_back(MarkerBox(*tip));
    for (const ModelLabel& label : m_modelLabels) {
        const QRect box = canvas.DrawModelLabel(label, area, waterMarkers);
        if (label.lowest)
            m_zoneLabels.push_back(box);
    }
    // The labels carry font sizes of their own, so the plot's standard size is set again for what
    // follows.
    canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
    SelectStockPen(canvas);
}

// DrawModelLabels and DrawWaterLevels both ask here, so the place reserved for a marker is the
// place where it is drawn. There is no tip in the envelope view, without a stage, or when the side
// has no water points. A level that is not finite is turned away before it is cut to a whole
// coordinate, since infinity and NaN have no integer value.
std::optional<QPoint> ResultsPlot::WaterMarkerTip(int side) const
{
    const VekKervStage* stage = Stage();
    if (m_bShowEnvelope || !stage)
        return std::nullopt;
    const VekGroundWater& water = stage->Water(side);
    if (water.NumPoints() < 1 || !std::isfinite(water.m_vPoints.front().m_dLevel))
        return std::nullopt;
    // Halfway between the wall and the plot's side, on the water table.
    const PlotExtents& e = Mapping().Extents();
    return QPoint(Trunc(0.5 * (side == 0 ? e.xmin : e.xmax) * ScaleX()),
                  Trunc(Conversion(Dimension::Length) * water.m_vPoints.front().m_dLevel * ScaleY()));
}

// The marker tip decides for the whole side: without one, neither the triangle nor the water line
// is drawn. The line takes its height from the tip as well, so the two cannot drift apart.
void ResultsPlot::DrawWaterLevels(DrawnObstacles& canvas)
{
    const PlotExtents& e = Mapping().Extents();
    SelectPen(canvas, 2, PlotPenStyle::Solid, 1);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    for (int side = 0; side < 2; ++side) {
        const std::optional<QPoint> tip = WaterMarkerTip(side);
        if (!tip)
            continue;
        const int y = tip->y();
        const int outer = Trunc((side == 0 ? e.xmin : e.xmax) * ScaleX());
        // A triangle standing on its tip: the tip touches the water table, and the base lies 20
        // units above it and is 40 wide. The first point is repeated to close the outline.
        canvas.Polyline(QPolygon({*tip, *tip + QPoint(-20, 20), *tip + QPoint(20, 20), *tip}));
        canvas.Occupy(MarkerBox(*tip));   // the strut labels written next keep clear of it
        // The ends are passed from left to right on both sides: plot edge to wall on the left,
        // wall to plot edge on the right.
        ModelDrawing::LineAroundLabels(canvas, side == 0 ? outer : 0, side == 0 ? 0 : outer, y, m_zoneLabels);
    }
    SelectStockPen(canvas);
}

// Each active load becomes a row of arrows between two positions, a and b, with its value at the
// middle. These may lie in either order, so the spacing works with their distance and direction.
// The arrows have a fixed height on paper, and LabelRoom reserves that same height above the plot.
void ResultsPlot::DrawSurcharges(PlotCanvas& canvas)
{
    if (m_bShowEnvelope || !Stage())
        return;
    const PlotExtents& e = Mapping().Extents();
    const double c = Conversion(Dimension::Length);
    const double sx = ScaleX();
    const double sy = ScaleY();
    const VekPartialFactorSet* set = CurrentFactorSet();
    SelectPen(canvas, 5, PlotPenStyle::Model, 1);
    canvas.SetTextColor(LineColor(5));
    const auto& surcharges = Model().m_surcharges;
    for (std::size_t i = 0; i < surcharges.size(); ++i) {
        const VekSurcharge& s = surcharges[i];
        if (!Active(s.GetStageIn(), s.GetStageOut(), m_nStage))
            continue;
        const int y = Trunc(c * s.GetLevelLoad() * sy);
        // An offset of -1 marks a load that covers the surface from the wall to the plot's side;
        // another offset is the distance from the wall at which a strip begins.
        const bool strip = std::fabs(s.GetOffsetLoad() + 1.0) > 1e-4;
        int a = 0;
        int b = 0;
        // Loads reaching the plot's side stop short of the ground marker and its level there.
        const int leftEnd = Trunc(e.xmin * sx) + GroundMarkerRoom(canvas, GroundLevelText(0));
        // Before scaling, an offset of 2 and a width of 5 give a strip from 2 to 7 on the right
        // and from -2 to -7 on the left, where the far end is held at leftEnd.
        if (s.GetLoadSide() != 0) {
            a = strip ? Trunc(c * s.GetOffsetLoad() * sx) : Trunc(e.xmax * sx) - GroundMarkerRoom(canvas, GroundLevelText(1));
            b = strip ? a + Trunc(c * s.GetWidthLoad() * sx) : 0;
        } else if (strip) {
            a = Trunc(-c * s.GetOffsetLoad() * sx);
            b = std::max(a - Trunc(c * s.GetWidthLoad() * sx), leftEnd);
        } else {
            b = leftEnd;
        }
        // The pressure the analysis of the shown set applied: the input intensity times that set's factor.
        const double intensity = set ? Model().GetFactoredLoad(int(i), set) : s.GetVertLoadIntensity();
        // A load less than 6 units long on paper leaves no room for separate arrows, and one
        // without intensity has nothing to show.
        if (std::abs(b - a) < 6 || std::fabs(intensity) < 1e-6)
            continue;
        const int o = intensity < 0.0 ? -1 : 1;    // positive intensities press down on the surface
        // Arrow and arrowhead sizes on paper (logical units), whatever the length unit.
        const int d = c_surchargeArrow;
        const float g = static_cast<float>(20.0 / c_cos30);
        // The barbs end 11 units to either side of the shaft: 20 / cos 30 is 23.09, half of that
        // is 11.5, and the fraction is cut off. Along the shaft they reach about 20 units.
        const int k = Trunc(g * c_sin30);
        const int v = o * Trunc(g * c_cos30);
        // The sign o turns the arrow over: with a negative intensity the tail lies below the
        // surface and the arrow points up. The head stays on the surface either way.
        const auto arrow = [&](int x) {
            DrawArrow(canvas, QPoint(x, y + o * d), QPoint(x, y), QPoint(x - k, y + v), QPoint(x + k, y + v));
        };
        // The value stands at the tails, above arrows that press down and below arrows that point
        // up.
        canvas.SetTextAlign(PlotAlign::Center | (o > 0 ? PlotAlign::Bottom : PlotAlign::Top));
        canvas.Text(QPoint(b + (a - b) / 2, y + o * d),
                    LoadValueLabel(intensity * Conversion(Dimension::Stress), UnitLabel(Dimension::Stress, false)));
        arrow(b);
        const int step = SurchargeArrowStep(std::abs(a - b), k);
        // Whole steps are counted from b, and the last arrow is set exactly on a. A length of 100
        // with a step of 30 gives arrows at 0, 30, 60 and 100: the remainder widens the last gap
        // instead of squeezing in one more arrow.
        const int count = std::abs(a - b) / step;
        for (int j = 1; j < count; ++j)
            arrow(b + (a > b ? j : -j) * step);
        arrow(a);
    }
    SelectStockPen(canvas);
}

// Asks for room at the top only, the second value of QMarginsF: a text height, the 20 units by
// which DrawSoilZones raises the ground level over its line, and the surcharge arrow where one is
// needed. The font has to be set before TextHeight is read, because the height depends on it.
QMarginsF ResultsPlot::LabelRoom(PlotCanvas& canvas) const
{
    if (!Stage())
        return {};
    // Kept at every stage when any stage draws a surcharge: the frame, and the axes fitted to it, hold over the stages.
    const auto& surcharges = Model().m_surcharges;
    const int stages = static_cast<int>(Model().m_stages.size());
    // A single stage in which the load is active is enough; with no stages the answer is false.
    const auto drawnAtSomeStage = [&](const VekSurcharge& s) {
        for (int stage = 0; stage < stages; ++stage)
            if (Active(s.GetStageIn(), s.GetStageOut(), stage))
                return true;
        return false;
    };
    const bool loaded = !m_bShowEnvelope && std::any_of(surcharges.begin(), surcharges.end(), drawnAtSomeStage);
    canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
    // The arrows of a surcharge and their label, or the level over the ground marker.
    return QMarginsF(0.0, (loaded ? c_surchargeArrow : 0) + canvas.TextHeight() + 20.0, 0.0, 0.0);
}

// Draws the arrows at once but only queues their labels in m_forceLabels, which DrawForceLabels
// writes afterwards. The steps build on each other: coinciding struts are grouped, the forces to
// show are settled, the places are found over all of them, and only then are arrows and label
// lines made.
void ResultsPlot::DrawStruts(PlotCanvas& canvas)
{
    const VekKervStage* stage = Stage();
    if (m_bShowEnvelope || !stage)
        return;
    const KervData& model = Model();
    const double c = Conversion(Dimension::Length);
    const double sx = ScaleX();
    const double sy = ScaleY();
    // In world units, a sixth of the right-hand extent. The x and y parts are scaled separately
    // below, so the arrow follows the plot's own scales.
    const float length = static_cast<float>(m_extents.xmax / 6.0);
    const float barb = BarbLength(length);
    SelectPen(canvas, 1, PlotPenStyle::Model, 2);
    canvas.SetTextColor(LineColor(1));
    canvas.SetTextAlign(PlotAlign::Left | PlotAlign::Bottom);
    // Draws strut i's arrow and returns the point its label goes to; none for a strut without a node.
    const auto arrow = [&](const VekKervStrut& strut, QPoint* labelAt) {
        // Strut nodes count from 1, hence the node - 1 below. The point loads in DrawWallLoads
        // count theirs from 0.
        const int node = strut.GetNodeStrut();
        if (node < 1 || node > stage->NumNodes())
            return false;
        const QPoint p(Trunc(c * strut.m_dLeverArm * sx),
                       Trunc(c * stage->m_vNodes[static_cast<std::size_t>(node - 1)].GetLevel() * sy));
        const double a = strut.m_dAngle * c_pi / 180.0;
        // The tail lies away from the head in the direction of the strut's angle: 0 degrees puts
        // it to the right, 90 degrees straight above.
        const QPoint q = p + QPoint(Trunc(std::cos(a) * length * sx), Trunc(std::sin(a) * length * sy));
        const double da = c_pi / 6.0;
        // The barbs lie 30 degrees to either side of the shaft, measured at the head and looking
        // back to the tail.
        DrawArrow(canvas, q, p, p + QPoint(Trunc(std::cos(a - da) * barb * sx), Trunc(std::sin(a - da) * barb * sy)),
                  p + QPoint(Trunc(std::cos(a + da) * barb * sx), Trunc(std::sin(a + da) * barb * sy)));
        *labelAt = q;
        return true;
    };
    // A stage-in of -1 means that the strut is not installed at any stage, so it is tested
    // separately from the stage range.
    const auto installed = [&](const VekKervStrut& s) { return s.GetStageIn() != -1 && Active(s.GetStageIn(), s.GetStageOut(), m_nStage); };
    const int strutCount = static_cast<int>(model.m_struts.size());
    // A stage without results, or whose analysis failed, names its struts instead of giving forces.
    const VekKervResult* result = ResultAt(m_pDoc->m_nCurrentResultSet, m_nStage);
    // Held to the shorter of the two lists, so that shownForces can index the results without a
    // check of its own.
    const int labelled = result ? std::min(strutCount, static_cast<int>(result->m_vStrutResults.size())) : strutCount;
    // Struts that coincide share one arrow; each keeps its own line of the label.
    std::vector<std::vector<int>> groups;
    // Each strut joins the first group whose first member it coincides with, or else starts a new
    // group. No group is ever empty, and its front member stands for the position of them all when
    // the arrow is drawn.
    for (int i = 0; i < labelled; ++i) {
        if (!installed(model.m_struts[static_cast<std::size_t>(i)]))
            continue;
        const auto same = std::find_if(groups.begin(), groups.end(),
                                       [&](const std::vector<int>& g) { return model.StrutsCoincide(i, g.front()); });
        if (same != groups.end())
            same->push_back(i);
        else
            groups.push_back({i});
    }
    // Counts struts and not groups: two that coincide and a third elsewhere give 3.
    const std::size_t drawn = std::accumulate(groups.begin(), groups.end(), std::size_t{0},
                                              [](std::size_t n, const std::vector<int>& g) { return n + g.size(); });
    const VekPartialFactorSet* set = CurrentFactorSet();
    // With a factor within 0.0001 of 1, the brackets would only repeat the number before them.
    const bool showFactored = set && set->m_bEffectsFactorAvailable && set->m_bEffectsFactorUsed &&
                              std::fabs(set->FactorOnEffectsOfActions() - 1.0) >= 1e-4;
    const double cf = Conversion(Dimension::ForcePerRun);
    // The forces of a strut as shown: its own, and that times its factor on effects where that is shown.
    const auto shownForces = [&](int i) {
        // Needs a result, which both users of this lambda test first. A force of 100 with a factor
        // of 1.35 gives 100 and 135 where the factored value is shown, otherwise 100 alone.
        const VekKervStrutResult& r = result->m_vStrutResults[static_cast<std::size_t>(i)];
        const double force = r.GetStrutForce() * cf;
        return showFactored ? std::vector<double>{force, force * r.GetFactor()} : std::vector<double>{force};
    };
    // The stage's forces read alike: all to the places the one that needs most takes.
    int places = 0;
    for (const std::vector<int>& group : groups)
        for (int i : group)
            for (double force : result ? shownForces(i) : std::vector<double>{})
                places = std::max(places, LoadPlaces(force));
    // Named where more than one strut is drawn.
    const auto line = [&](int i) {
        // The full line is name, colon, force, factored force in brackets, unit. The colon with
        // its space and the space before the unit matter, because DrawForceLabels looks for them
        // when it breaks the text.
        const QString name = QString::asprintf("Strut %d", i + 1);
        if (!result)
            return name;
        const std::vector<double> forces = shownForces(i);
        QString text = LoadValue(forces.front(), places) + QLatin1Char(' ');
        if (showFactored)
            text += QLatin1Char('(') + LoadValue(forces.back(), places) + QStringLiteral(") ");
        text += UnitLabel(Dimension::ForcePerRun, false);
        return drawn > 1 ? name + QStringLiteral(": ") + text : text;
    };
    QPoint at;
    for (const std::vector<int>& group : groups) {
        // A group whose first strut has no valid node gets neither arrow nor label.
        if (!arrow(model.m_struts[static_cast<std::size_t>(group.front())], &at))
            continue;
        QStringList lines;
        for (int i : group)
            lines << line(i);
        m_forceLabels.push_back({at, lines, 1});
    }
    SelectStockPen(canvas);
}

// Writes the labels that DrawStruts and DrawWallLoads have queued, so it has to run after both,
// and then empties the queue so that the next drawing starts afresh. The text colour is set for
// each label, as struts and wall loads differ in it.
void ResultsPlot::DrawForceLabels(DrawnObstacles& canvas)
{
    canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
    const QRect area = Mapping().LogicalArea().normalized();
    for (const ForceLabel& label : m_forceLabels) {
        canvas.SetTextColor(LineColor(label.colour));
        if (label.lines.size() > 1) {
            // Struts sharing an arrow: a line each.
            canvas.DrawForceLabel(label.tail, {label.lines}, area);
            continue;
        }
        const QString& text = label.lines.front();
        // On one line, else broken before its unit (after its name where it has one).
        const int unit = text.lastIndexOf(QLatin1Char(' '));
        const int named = text.indexOf(QStringLiteral(": "));
        // The text is cut at a space, which is dropped. In "Strut 2: 120 kN/m" the colon is at 7
        // and the cut at 8, giving "Strut 2:" and "120 kN/m". Without a colon "120 kN/m" is cut at
        // its last space, and a bare "Strut 2" likewise.
        const int cut = named >= 0 ? named + 1 : unit;
        canvas.DrawForceLabel(label.tail, {{text}, {text.left(cut), text.mid(cut + 1)}}, area);
    }
    m_forceLabels.clear();
    SelectStockPen(canvas);
}

// Point loads and pressures take separate paths: active point loads at one node share an arrow and
// a total, while a pressure gets a row of arrows over its height. Factors change the values
// written but not the size of the arrows. The labels are queued for DrawForceLabels.
void ResultsPlot::DrawWallLoads(PlotCanvas& canvas)
{
    const VekKervStage* stage = Stage();
    if (m_bShowEnvelope || !stage)
        return;
    TakeShownSetLoads();
    const KervData& model = Model();
    const VekPartialFactorSet* set = CurrentFactorSet();
    const double c = Conversion(Dimension::Length);
    const double sx = ScaleX();
    const double sy = ScaleY();
    SelectPen(canvas, 5, PlotPenStyle::Model, 2);
    const float length = static_cast<float>(m_extents.xmax / 6.0);
    const float barb = BarbLength(length);
    // Without a factor set the loads are shown as entered.
    const auto factor = [&](const VekKervWallLoad& load) {
        return set ? set->GetFactor(static_cast<VekGlobal::FactorType>(load.GetLoadType()), true) : 1.0;
    };
    // An arrow onto the wall at y from a tail at x t on side s.
    const auto arrow = [&](int y, int s, int t) {
        DrawArrow(canvas, QPoint(t, y), QPoint(0, y),
                  QPoint(Trunc(std::cos(-c_pi / 6.0) * barb * s * sx), y + Trunc(std::sin(-c_pi / 6.0) * barb * sy)),
                  QPoint(Trunc(c_cos30 * barb * s * sx), y + Trunc(c_sin30 * barb * sy)));
    };
    const double cf = Conversion(Dimension::ForcePerRun);
    const double cs = Conversion(Dimension::Stress);
    const QString forceUnit = UnitLabel(Dimension::ForcePerRun, false);
    const QString stressUnit = UnitLabel(Dimension::Stress, false);
    std::vector<int> drawnNodes;
    const auto& loads = model.m_wallLoads;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const VekKervWallLoad& load = loads[i];
        if (!load.LoadInStage(m_nStage))
            continue;
        if (load.GetLoadDistribution() == VekKervWallLoad::PointLoad) {
            const int node = load.GetPointLoadNode();
            // The first load drawn at a node stands for the others there, so a node already in
            // drawnNodes is passed over. The range test comes before the node is used as an index.
            if (std::fabs(load.m_dLoad) <= 0.001 || node < 0 || node >= stage->NumNodes() ||
                std::find(drawnNodes.begin(), drawnNodes.end(), node) != drawnNodes.end())
                continue;
            drawnNodes.push_back(node);
            double total = 0.0;
            // Each load is added with its own factor: 40 and 25 with factors 1.0 and 1.2 show as
            // 70. Starting at i is enough, since an earlier load large enough to be drawn would
            // already have taken this node.
            for (std::size_t j = i; j < loads.size(); ++j)
                if (loads[j].GetLoadDistribution() == VekKervWallLoad::PointLoad && loads[j].GetPointLoadNode() == node &&
                    loads[j].LoadInStage(m_nStage))
                    total += factor(loads[j]) * loads[j].m_dLoad;
            const int s = load.m_dLoad < 0.0 ? -1 : 1;
            const int y = Trunc(c * stage->m_vNodes[static_cast<std::size_t>(node)].GetLevel() * sy);
            const int t = Trunc(length * s * sx);
            arrow(y, s, t);
            m_forceLabels.push_back({QPoint(t, y), {LoadValueLabel(total * cf, forceUnit)}, 5});
            continue;
        }
        const bool linear = load.GetLoadDistribution() == VekKervWallLoad::LinearPressure;
        const double top = c * load.m_dTopLevel;
        const double height = top - c * load.m_dBaseLevel;
        // A linear pressure goes by the sum of its end values: -10 at the top and 30 at the base
        // give 20, so the arrows stand on the right. Other pressures have a single value, kept as
        // the top pressure.
        const bool left = linear ? cs * (load.m_dTopPressure + load.m_dBasePressure) < 0.0 : load.m_dTopPressure < 0.0;
        const int s = left ? -1 : 1;
        const float tail = 0.5f * length * s;
        const int count = std::max(3, Trunc(height / (0.5 * tail)));
        // The gaps are equal, and one more arrow than gaps is drawn, so that the first falls on
        // the top level and the last on the base. A height of 6 in 4 gaps puts five arrows 1.5
        // apart.
        const double step = height / count;
        const int t = Trunc(tail * sx);
        const auto y = [&](int k) { return Trunc((top - k * step) * sy); };
        for (int k = 0; k <= count; ++k)
            arrow(y(k), s, t);
        // Signed as in the report: a positive load pushes the wall to the left, a negative one to the right.
        const auto label = [&](int k, double intensity) {
            m_forceLabels.push_back({QPoint(t, y(k)), {LoadValueLabel(intensity * factor(load) * cs, stressUnit)}, 5});
        };
        if (linear)
            label(0, load.m_dTopPressure);
        // The lowest arrow carries the base pressure of a linear load. A constant pressure is
        // labelled here only, as a second label would repeat the same value.
        label(count, linear ? load.m_dBasePressure : load.m_dTopPressure);
    }
    SelectStockPen(canvas);
}

// Draws a line on each side for which SofteningSurface::Find reports a surface. DrawModelLabels
// must have filled m_zoneLabels for the current drawing, or the line would not keep clear of the
// zone labels.
void ResultsPlot::DrawSofteningLines(PlotCanvas& canvas)
{
    const PlotExtents& e = Mapping().Extents();
    const double c = Conversion(Dimension::Length);
    SelectPen(canvas, 6, PlotPenStyle::Model, 1);
    canvas.SetTextColor(LineColor(6));
    canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Top);
    for (int side = 0; side < 2; ++side) {
        SofteningSurface surface;
        if (!Stage() || !SofteningSurface::Find(Model(), ShownStage(), side, surface))
            continue;
        const int y = Trunc(c * surface.Level() * ScaleY());
        const int outer = Trunc((side == 0 ? e.xmin : e.xmax) * ScaleX());
        ModelDrawing::LineAroundLabels(canvas, side == 0 ? outer : 0, side == 0 ? 0 : outer, y, m_zoneLabels);
        // Two thirds of the way from the wall to the plot's side, with the top of the text 5 units
        // under the line. The percent sign is passed as an argument, so that it is not read as the
        // start of a format.
        canvas.Text(QPoint((2 * outer) / 3, y - 5), QString::asprintf("%.6g%s", surface.m_dRetention, "%"));
    }
    SelectStockPen(canvas);
}

// Like the other markers it is drawn at the canvas's current position, which the caller sets
// beforehand. The position is at the middle of the base, and the point of the triangle lies 14
// units above it.
void ResultsPlot::DrawTriangleMarker(PlotCanvas& canvas)
{
    const QPoint p = canvas.Position();
    const int py = canvas.PixelSize().y();
    canvas.Polyline(QPolygon({p + QPoint(0, 14), p + QPoint(-7, 0), p + QPoint(7 + py, 0), p + QPoint(0, 14)}));
}

// Two diagonals and a circle around the current position, each reaching 7 units from it. The far
// ends go one device pixel further, which is why the pixel size is read from the canvas.
void ResultsPlot::DrawCircleCrossMarker(PlotCanvas& canvas)
{
    const QPoint p = canvas.Position();
    const QPoint px = canvas.PixelSize();
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    canvas.Line(p + QPoint(-7, 7), p + QPoint(7 + px.x(), -px.y() - 7));
    canvas.Line(p + QPoint(-7, -7), p + QPoint(7 + px.x(), px.y() + 7));
    // Sets the position on the marker's point again, whatever drawing the two diagonals did to it.
    canvas.MoveTo(p);
    canvas.Ellipse(p + QPoint(-7, 7), p + QPoint(7 + px.x(), -px.y() - 7));
}

// Sides of 14 units centred on the position. The first corner is given again at the end, because a
// polyline does not close itself.
void ResultsPlot::DrawSquareMarker(PlotCanvas& canvas)
{
    const QPoint p = canvas.Position();
    canvas.Polyline(QPolygon({p + QPoint(-7, 7), p + QPoint(7, 7), p + QPoint(7, -7), p + QPoint(-7, -7), p + QPoint(-7, 7)}));
}

// Numbers other than 0 and 1, negative ones included, get the square, so no kind is left without a
// marker.
void ResultsPlot::DrawMarker(PlotCanvas& canvas, int kind)
{
    switch (kind) {
    case 0: DrawTriangleMarker(canvas); break;
    case 1: DrawCircleCrossMarker(canvas); break;
    default: DrawSquareMarker(canvas); break;
    }
}
