/*
 * Draws the wall model of one stage onto a plot canvas and works out the extents it needs.
 * CalcExtents fixes the stage number and the visible range; DrawPlot then runs the drawing steps,
 * which read model lengths, multiply them by the length conversion and the plot scale, and cut
 * them to whole logical units. The order of the steps matters: the soil-zone step leaves the
 * places of its labels for the water lines and their reach for the surcharges. The strut and
 * wall-load steps draw their arrows at once but only collect their labels, which are written after
 * everything else that they must keep clear of.
 */
#include "graphics/core/DataEntryPlot.h"

#include "graphics/core/DrawnObstacles.h"

#include "app/KervDoc.h"
#include "graphics/core/ModelDrawing.h"
#include "graphics/core/ProblemRange.h"
#include "graphics/core/SofteningSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Pelix;
using namespace Pelix::Data;

using namespace ModelDrawing;

namespace {

// Text colour of the stage title and the automatic-nodes note (a dark red).
const QColor c_titleColour(17, 0, 0);

// The side of a surcharge arrow's head (2 mm, whatever the length unit) and its half-width (the head at 30 degrees).
float ArrowHeadSide()
{
    // A logical unit is a tenth of a millimetre, so 20 is the head's 2 mm measured along the
    // shaft; dividing by cos 30 gives the sloping side, about 23.1.
    return static_cast<float>(20.0 / c_cos30);
}
int ArrowHeadHalfWidth()
{
    // Half of the side, about 11.5, before Trunc makes it a whole number.
    return Trunc(ArrowHeadSide() * static_cast<float>(c_sin30));
}

} // namespace

DataEntryPlot::DataEntryPlot(CKervDoc& doc) : m_doc(doc) {}

KervData& DataEntryPlot::Model() const { return m_doc.ModelData(); }

// The factor from the model's length unit to the display unit. Model levels, offsets and widths
// must pass through it before they are compared with the extents or scaled.
double DataEntryPlot::LengthConversion() const { return Model().Units().Conversion(Dimension::Length); }

// Follows the document's stage number directly. The pointer leads into the model's stage list, so
// it must not be kept across a change of that list.
const VekKervStage* DataEntryPlot::CurrentStage() const
{
    const auto& stages = Model().m_stages;
    const int stage = m_doc.m_nCurrentStage;
    if (stage < 0 || stage >= static_cast<int>(stages.size()))
        return nullptr;
    return &stages[static_cast<std::size_t>(stage)];
}

// Uses the number stored in m_nStage, which can lag behind the document's until CalcExtents or the
// end of DrawPlot copies it. The range is checked on each call, and the drawing steps must handle
// null.
const VekKervStage* DataEntryPlot::DrawnStage() const
{
    const auto& stages = Model().m_stages;
    if (m_nStage < 0 || m_nStage >= static_cast<int>(stages.size()))
        return nullptr;
    return &stages[static_cast<std::size_t>(m_nStage)];
}

void DataEntryPlot::SyncSelection()
{
    const VekKervStage* stage = CurrentStage();
    const std::size_t count = stage ? stage->m_vNodes.size() : 0;
    // Only the count is compared, so the flags stay as they are when the user moves to a stage
    // with equally many nodes.
    if (m_aNodeSelected.size() != count)
        m_aNodeSelected.assign(count, 0);
}

void DataEntryPlot::CalcExtents()
{
    const double conv = LengthConversion();
    // Must come before DrawnStage below, which looks the stage up by this number.
    m_nStage = m_doc.m_nCurrentStage;
    m_sVerticalAxisTitle = QStringLiteral("Level ") + Model().Units().Label(Dimension::Length, true, false);
    double ymin = static_cast<float>(m_doc.m_fProblemBottom * conv);
    double ymax = static_cast<float>(m_doc.m_fProblemTop * conv);
    if (const VekKervStage* stage = DrawnStage()) {
        // Every node shows, with a tenth of the height to spare above the top one.
        for (const VekKervNode& node : stage->m_vNodes) {
            const double level = conv * node.GetLevel();
            ymin = std::min(ymin, level);
            // The tenth is taken of the height reached so far. With a range of 0 to 10 and a top
            // node at 10, ymax becomes 11; a next node at 8 asks only for 9.1 and changes nothing.
            ymax = std::max(ymax, level + 0.1 * (ymax - ymin));
        }
    }
    // A set range replaces the levels found above instead of widening them, so nodes may lie
    // outside it. Its values are used without conversion and therefore have to be in display
    // units.
    if (m_pProblemRange && m_pProblemRange->m_bProblemRangeSet == 1) {
        ymin = m_pProblemRange->m_fProblemBottom;
        ymax = m_pProblemRange->m_fProblemTop;
    }
    // 0.65 times as wide as high, centred on the wall.
    const double half = static_cast<double>(static_cast<float>((ymax - ymin) * 0.65)) * 0.5;
    // A height of 20 gives a width of 13, so the plot runs from -6.5 to 6.5.
    double xmin = -half;
    double xmax = half;
    // Strip surcharges of any stage widen the plot, keeping it symmetric.
    for (const VekSurcharge& s : Model().m_surcharges) {
        // An offset of -1 marks a load over the whole side. It has no far edge of its own and so
        // cannot widen the plot.
        if (!(s.GetOffsetLoad() > -1.0 + 1e-4))
            continue;
        // The distance from the wall to the strip's far edge. An offset of 5 and a width of 4
        // reach 9, which turns a plot of -6.5 to 6.5 into -9 to 9, whichever side the load is on.
        const double reach = conv * (s.GetOffsetLoad() + s.GetWidthLoad());
        if (s.GetLoadSide() != 0) {
            xmax = std::max(xmax, reach);
            xmin = std::min(xmin, -xmax);
        } else {
            xmin = std::min(xmin, -reach);
            xmax = std::max(xmax, -xmin);
        }
    }
    m_extents = {xmin, xmax, ymin, ymax};
}

QMarginsF DataEntryPlot::LabelRoom(PlotCanvas& canvas) const
{
    return ModelDrawing::SurchargeLabelRoom(canvas, m_nFontSize, c_inputSurchargeArrow);
}

void DataEntryPlot::DrawPlot(PlotCanvas& canvas)
{
    // The node flags must match the current stage's node count before DrawWall reads them.
    SyncSelection();
    // What is drawn before the struts' and wall loads' labels is where they must not stand.
    DrawnObstacles drawn(canvas);
    // Has to run before DrawWater and DrawSurcharges: it fills m_zoneLabels and
    // m_groundLabelReach, which they read. Its fills would also cover anything drawn earlier.
    DrawSoilZonesAndLevels(drawn);
    DrawWall(drawn);
    DrawWater(drawn);
    DrawSurcharges(drawn);
    DrawStruts(drawn);
    DrawWallLoads(drawn);
    DrawSoftening(drawn);
    DrawArrowLabels(drawn);
    m_nStage = m_doc.m_nCurrentStage;

    const PlotExtents& e = Mapping().Extents();
    // The note and the stage title stand above and below the plot area and would be cut off by its
    // clip.
    canvas.ClearClip();
    canvas.SetTextColor(c_titleColour);
    canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
    // Used as a plain distance, so the sign of the height must not matter.
    const int h = std::abs(canvas.TextHeight());
    canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Top);
    // The note goes in the room the plot base leaves above the plot.
    if (Model().m_nodeGenParams.m_nNodeGeneration == 1)
        canvas.Text(QPoint(0, Trunc(e.ymax * ScaleY()) + 2 * h),
                    QStringLiteral("Cannot edit data in automatic node generation mode!"));
    const VekKervStage* stage = DrawnStage();
    // The stage name is appended after formatting, so a percent sign in it is printed as it
    // stands.
    canvas.Text(QPoint(0, Trunc(e.ymin * ScaleY()) - 4 * h),
                QString::asprintf("STAGE %d : ", m_nStage) + (stage ? stage->Name() : QString()));
}

double DataEntryPlot::ZoneTop(const VekKervStage& stage, int i) const
{
    // Needs an index within the node list. With nodes at 10 and 9, the zone of node 0 starts at 10
    // and that of node 1 at 9.5.
    const auto level = [&](int k) { return stage.m_vNodes[static_cast<std::size_t>(k)].GetLevel(); };
    return LengthConversion() * (i == 0 ? level(0) : (level(i) + level(i - 1)) / 2.0);
}

void DataEntryPlot::SetScaledFont(PlotCanvas& canvas) const
{
    canvas.SetFont(QStringLiteral("Arial"), Trunc(1.25 * m_nFontSize), false);
}

void DataEntryPlot::DrawSoilZonesAndLevels(PlotCanvas& canvas)
{
    // Emptied before the early return, so that a stage without nodes does not pass on the label
    // places of the previous drawing.
    m_zoneLabels.clear();
    m_groundLabelReach = {0, 0};
    const VekKervStage* stage = DrawnStage();
    if (!stage || stage->NumNodes() == 0)
        return;
    SetScaledFont(canvas);
    if (m_bShowStrata) {
        for (int k = 0; k < static_cast<int>(Model().m_materials.size()); ++k) {
            // Zone numbers count from 1 while materials count from 0, so material k fills zone k +
            // 1. Colours repeat once there are more materials than c_materialColours.
            const int colour = k % c_materialColours;
            canvas.SetPen(FillColor(colour), PlotPenStyle::Solid, 1);
            SelectBrush(canvas, colour + 1, PlotBrushStyle::Light);
            FillZones(canvas, *stage, 0, k + 1);
            FillZones(canvas, *stage, 1, k + 1);
        }
        // Back to a hollow brush, so that the shapes that follow do not hide the fills.
        canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    }
    // Drawn after the fills, which would otherwise cover the grid.
    if (m_bGridLines)
        DrawGridlines(canvas);
    SelectPen(canvas, 0, PlotPenStyle::Model, 1);
    DrawZoneBoundaries(canvas, *stage, 0);
    DrawZoneBoundaries(canvas, *stage, 1);
    SelectStockPen(canvas);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
}

// Fills one zone on one side, from the plot's edge to the wall. For nodes at 10, 9, 8 and 7 with
// zones 0, 1, 1 and 2, zone 1 is filled from 9.5 down to 7.5. A zone that occurs again further
// down gets another rectangle.
void DataEntryPlot::FillZones(PlotCanvas& canvas, const VekKervStage& stage, int side, int zone) const
{
    const PlotExtents& e = Mapping().Extents();
    const double sy = ScaleY();
    const int outer = Trunc((side == 0 ? e.xmin : e.xmax) * ScaleX());
    bool open = false;
    int top = 0;
    // Each run of nodes in the zone is one rectangle; a run reaching the last node goes down to the bottom.
    for (int i = 0; i < stage.NumNodes(); ++i) {
        const bool inZone = stage.m_vNodes[static_cast<std::size_t>(i)].GetZone(side) == zone;
        if (inZone && !open) {
            open = true;
            top = Trunc(ZoneTop(stage, i) * sy);
        } else if (!inZone && open) {
            canvas.Rectangle(QPoint(outer, top), QPoint(0, Trunc(ZoneTop(stage, i) * sy)));
            open = false;
        }
    }
    if (open)
        canvas.Rectangle(QPoint(outer, top), QPoint(0, Trunc(e.ymin * sy)));
}

// Draws a line at each boundary first and keeps the heights, because a label needs to know where
// its zone ends and must avoid the ground marker.
void DataEntryPlot::DrawZoneBoundaries(PlotCanvas& canvas, const VekKervStage& stage, int side)
{
    const PlotExtents& e = Mapping().Extents();
    const int x0 = Trunc((side == 0 ? e.xmin : e.xmax) * ScaleX());
    const int o = side == 0 ? 1 : -1;  // towards the wall
    const int topNode = stage.TopNode(side);
    // The zone boundaries: the ground and every change of zone below it.
    std::vector<std::pair<int, int>> tops;   // (y, zone), from the top down
    int ground = -1;                         // the ground's entry
    // Starting from zone 0 means that leading nodes of zone 0 make no boundary unless one of them
    // is the top node. For zones 0, 1, 1 and 2 with top node 1, the entries are zones 1 and 2.
    int previous = 0;
    for (int i = 0; i < stage.NumNodes(); ++i) {
        const int zone = stage.m_vNodes[static_cast<std::size_t>(i)].GetZone(side);
        if (i == topNode || zone != previous) {
            const double level = ZoneTop(stage, i);
            const int y = Trunc(level * ScaleY());
            canvas.Line(QPoint(x0, y), QPoint(0, y));
            // Taken before the entry is added, so the size is the index that the ground's entry is
            // about to get. Without a top node in range it stays -1 and no marker is drawn.
            if (i == topNode)
                ground = static_cast<int>(tops.size());
            tops.emplace_back(y, zone);
        }
        previous = zone;
    }
    std::vector<QRect> placed;   // the ground marker, then the labels: none covers another
    if (ground >= 0) {
        // The ground-level marker and its level, centred over it but never past the plot's side in a large font.
        const int y = tops[static_cast<std::size_t>(ground)].first;
        // A triangle with its tip on the ground line and its base 20 units above, where the
        // level's text stands.
        canvas.Polyline(QPolygon({QPoint(x0 + o * 80, y), QPoint(x0 + o * 100, y + 20), QPoint(x0 + o * 60, y + 20),
                                  QPoint(x0 + o * 80, y)}));
        canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Bottom);
        const QString text = GroundLevel(stage, side);
        canvas.Text(QPoint(x0 + o * ModelDrawing::GroundMarkerOffset(canvas, text), y + 20), text);
        placed = ModelDrawing::GroundMarkerBoxes(canvas, x0, o, y, text);
    }
    // DrawZoneLabels adds its boxes behind the marker's. This count separates the two, since only
    // the zone labels go into m_zoneLabels.
    const std::size_t marker = placed.size();
    std::vector<ZoneLabel> labels;
    const int yBottom = Trunc(e.ymin * ScaleY());
    for (std::size_t k = 0; k < tops.size(); ++k) {
        // The lowest zone has no boundary below it and ends at the plot's bottom.
        const int below = k + 1 < tops.size() ? tops[k + 1].first : yBottom;
        labels.push_back({tops[k].first, below, QString::asprintf("[%d]", tops[k].second), static_cast<int>(k) == ground});
    }
    m_groundLabelReach[static_cast<std::size_t>(side)] = DrawZoneLabels(canvas, QStringLiteral("Arial"), Trunc(1.25 * m_nFontSize), x0, o, labels, placed);
    // Appended, not assigned, because both sides share the list and the second call must keep the
    // labels of the first.
    m_zoneLabels.insert(m_zoneLabels.end(), placed.begin() + static_cast<std::ptrdiff_t>(marker), placed.end());
}

QString DataEntryPlot::GroundLevelText(double level) const
{
    // Both sides as the reports write levels: one ground, one text.
    return ModelDrawing::ReportValue(level);
}

// DrawSurcharges measures this same text to keep its loads clear of the marker, so both must get
// it from here.
QString DataEntryPlot::GroundLevel(const VekKervStage& stage, int side) const
{
    const int top = stage.TopNode(side);
    return top >= 0 && top < stage.NumNodes() ? GroundLevelText(ZoneTop(stage, top)) : QString();
}

QColor DataEntryPlot::BelowToeNodeColor()
{
    // The wall's colour half strength on white.
    const QColor wall = LineColor(8);
    // Moves a channel halfway to white: 0 becomes 128, 100 becomes 178 and 255 stays 255.
    const auto pale = [](int c) { return 255 - (255 - c) / 2; };
    return QColor(pale(wall.red()), pale(wall.green()), pale(wall.blue()));
}

// Draws the node squares first, then from stage 1 on the wall band over them.
void DataEntryPlot::DrawWall(PlotCanvas& canvas)
{
    const VekKervStage* stage = DrawnStage();
    if (!stage || stage->NumNodes() == 0)
        return;
    const double conv = LengthConversion();
    const double sy = ScaleY();
    SelectPen(canvas, 8, PlotPenStyle::Model, 1);
    // Node markers a fifteenth of an inch square.
    const double dpi = Mapping().Dpi();
    // Rounded down to whole pixels before the change to logical units; 96 dpi gives 6 pixels.
    const int pixels = static_cast<int>(dpi) / 15;
    const int sx = Trunc(pixels * PlotMapping::c_logicalPerInch / dpi);
    const int syMarker = sx;
    const int count = stage->NumNodes();
    const auto y = [&](int k) { return Trunc(conv * stage->m_vNodes[static_cast<std::size_t>(k)].GetLevel() * sy); };
    // Nodes below the wall's toe hold soil only: their squares are left hollow
    // and drawn pale, so that a fine mesh down there does not read as wall.
    const int wallNodes = Model().WallNodeCount(m_nStage);
    for (int k = 0; k < count; ++k) {
        const bool selected = k < static_cast<int>(m_aNodeSelected.size()) && m_aNodeSelected[static_cast<std::size_t>(k)] == 1;
        // A selected node is drawn solid even below the toe, so that the selection stays visible
        // there.
        const bool wall = selected || k < wallNodes;
        if (wall)
            SelectPen(canvas, 8, PlotPenStyle::Model, 1);
        else
            canvas.SetPen(BelowToeNodeColor(), PlotPenStyle::Model, 1);
        canvas.SetBrush(LineColor(selected ? 7 : 8), wall ? PlotBrushStyle::Solid : PlotBrushStyle::None);
        // Subtracting the halved size keeps the full size for odd values: 15 runs from -7 to 8.
        canvas.Rectangle(QPoint(-(sx / 2), y(k) - syMarker / 2), QPoint(sx - sx / 2, y(k) + syMarker - syMarker / 2));
    }
    // The last node may have left the pale pen selected.
    SelectPen(canvas, 8, PlotPenStyle::Model, 1);
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    if (m_nStage >= 1) {
        // The band runs down from the top while the nodes have stiffness; its
        // width follows EI, from two marker widths (stiffest) to one.
        const auto ei = [&](int k) { return stage->m_vNodes[static_cast<std::size_t>(k)].GetEIVal(); };
        // Counts the unbroken run of stiff nodes from the top; stiff nodes below a gap do not take
        // part. When n is above 0, largest is at least 1e-4, so the division below is sound.
        int n = 0;
        double largest = 0.0;
        while (n < count && ei(n) >= 1e-4) {
            largest = std::max(largest, ei(n));
            ++n;
        }
        // One node past the last stiff one, because that node's segment reaches down to the next
        // node; at the end of the list it is the last node itself.
        const int m = std::min(n, count - 1);
        for (int j = 0; n > 0 && j <= m; ++j) {
            // The closing line takes the width of the segment above it. EI values of 100, 100, 30
            // and 0 give n = 3 and m = 3, with factors 1, 1, 0.5 and again 0.5 for the closing
            // line.
            const double r = (j == m && m > 0 ? ei(j - 1) : ei(j)) / largest;
            const double f = r >= 0.999 ? 1.0 : std::max(0.5, r);
            const int w = Trunc(f * sx);
            canvas.Line(QPoint(-w, y(j)), QPoint(w, y(j)));
            if (j < m) {
                canvas.Line(QPoint(-w, y(j)), QPoint(-w, y(j + 1)));
                canvas.Line(QPoint(w, y(j)), QPoint(w, y(j + 1)));
            }
        }
    }
    SelectStockPen(canvas);
}

void DataEntryPlot::DrawWater(PlotCanvas& canvas)
{
    const VekKervStage* stage = DrawnStage();
    if (!stage)
        return;
    const PlotExtents& e = Mapping().Extents();
    const double conv = LengthConversion();
    SelectPen(canvas, 2, PlotPenStyle::Model, 1);
    for (int side = 0; side < 2; ++side) {
        const VekGroundWater& water = stage->Water(side);
        // The first point gives the water level. Without a finite one the whole side is skipped,
        // whereas a later point that is not finite loses only its own cross.
        if (water.NumPoints() == 0 || !std::isfinite(water.m_vPoints.front().m_dLevel))
            continue;
        const double edge = side == 0 ? e.xmin : e.xmax;
        const int y0 = Trunc(static_cast<float>(conv * water.m_vPoints.front().m_dLevel) * ScaleY());
        const int xc = Trunc(0.5 * edge * ScaleX());
        // The water marker: a triangle with its tip on the water level, halfway between the wall
        // and the plot's edge.
        canvas.Polyline(QPolygon({QPoint(xc, y0), QPoint(xc - 20, y0 + 20), QPoint(xc + 20, y0 + 20), QPoint(xc, y0)}));
        // Relies on m_zoneLabels from the soil-zone step of the same drawing to leave gaps at the
        // labels.
        LineAroundLabels(canvas, Trunc(edge * ScaleX()), 0, y0, m_zoneLabels);
        // Every further point as a small cross.
        for (int k = 1; k < water.NumPoints(); ++k) {
            const double level = water.m_vPoints[static_cast<std::size_t>(k)].m_dLevel;
            if (!std::isfinite(level))
                continue;
            const int y = Trunc(conv * level * ScaleY());
            canvas.Line(QPoint(xc - 10, y - 10), QPoint(xc + 10, y + 10));
            canvas.Line(QPoint(xc - 10, y + 10), QPoint(xc + 10, y - 10));
        }
    }
    SelectStockPen(canvas);
}

void DataEntryPlot::DrawSurchargeArrow(PlotCanvas& canvas, int x, int y, int d) const
{
    // Arrows of a paper size (8 mm, heads of 2 mm), whatever the length unit.
    const int k = ArrowHeadHalfWidth();
    const int j = Trunc(ArrowHeadSide() * static_cast<float>(c_cos30));
    // With d = 1 the shaft stands above y and points down; with d = -1 it stands below and points
    // up.
    canvas.Line(QPoint(x, y + d * c_inputSurchargeArrow), QPoint(x, y));
    canvas.Line(QPoint(x, y), QPoint(x - k, y + d * j));
    canvas.Line(QPoint(x, y), QPoint(x + k, y + d * j));
}

void DataEntryPlot::DrawSurcharges(PlotCanvas& canvas)
{
    const PlotExtents& e = Mapping().Extents();
    const double conv = LengthConversion();
    const double sx = ScaleX();
    const CUnit& units = Model().Units();
    SetScaledFont(canvas);
    SelectPen(canvas, 5, PlotPenStyle::Model, 1);
    canvas.SetTextColor(LineColor(5));
    const VekKervStage* stage = DrawnStage();
    for (const VekSurcharge& s : Model().m_surcharges) {
        if (!stage || !Active(s.GetStageIn(), s.GetStageOut(), m_nStage))
            continue;
        const int y = Trunc(conv * s.GetLevelLoad() * ScaleY());
        const bool wholeSide = std::fabs(s.GetOffsetLoad() + 1.0) <= 1e-4;
        int a = 0;
        int b = 0;
        // Loads reaching the plot's side stop short of the ground marker and its level there.
        const int leftEnd = Trunc(e.xmin * sx) + ModelDrawing::GroundMarkerRoom(canvas, GroundLevel(*stage, 0), m_groundLabelReach[0]);
        // The ends a and b may come in either order. A right-hand strip at offset 2 and width 3
        // gets a at 2 and b at 5; a load over the whole right side gets a near the edge and b at
        // the wall.
        if (s.GetLoadSide() != 0) {
            a = wholeSide ? Trunc(e.xmax * sx) - ModelDrawing::GroundMarkerRoom(canvas, GroundLevel(*stage, 1), m_groundLabelReach[1])
                          : Trunc(conv * s.GetOffsetLoad() * sx);
            b = wholeSide ? 0 : a + Trunc(conv * s.GetWidthLoad() * sx);
        } else if (wholeSide) {
            b = leftEnd;
        } else {
            a = Trunc(-conv * s.GetOffsetLoad() * sx);
            b = std::max(a - Trunc(conv * s.GetWidthLoad() * sx), leftEnd);
        }
        const double pressure = s.GetVertLoadIntensity();
        const int span = std::abs(b - a);
        // Skips spans too narrow for arrows and loads that are practically zero.
        if (span <= 5 || std::fabs(pressure) < 1e-6)
            continue;
        // A negative pressure acts upwards, so its arrows and label go below the level.
        const int d = pressure < 0.0 ? -1 : 1;
        canvas.SetTextAlign(PlotAlign::Center | (d > 0 ? PlotAlign::Bottom : PlotAlign::Top));
        canvas.Text(QPoint(b + (a - b) / 2, y + d * c_inputSurchargeArrow),
                    LoadValueLabel(pressure * units.Conversion(Dimension::Stress), units.Label(Dimension::Stress, false)));
        // The step must be above zero, as it divides the span below.
        const int step = SurchargeArrowStep(span, ArrowHeadHalfWidth());
        const int towardsA = a > b ? 1 : -1;
        DrawSurchargeArrow(canvas, b, y, d);
        // Stops one step short, because the end at a gets its own arrow. A span of 100 with a step
        // of 30 puts arrows at 0, 30, 60 and 100, so the last gap is wider instead of crowded.
        for (int q = 1; q < span / step; ++q)
            DrawSurchargeArrow(canvas, b + towardsA * q * step, y, d);
        DrawSurchargeArrow(canvas, a, y, d);
    }
    SelectStockPen(canvas);
}

void DataEntryPlot::DrawStruts(PlotCanvas& canvas)
{
    const VekKervStage* stage = DrawnStage();
    if (!stage)
        return;
    const double conv = LengthConversion();
    const double sx = ScaleX();
    const double sy = ScaleY();
    // In display units, so the arrow keeps its share of the plot's width. An xmax of 6 gives a
    // length of 1 and a head side of about 0.29.
    const double length = Mapping().Extents().xmax / 6.0;
    const double head = std::sqrt(std::max(0.0, length)) * 0.25 / c_cos30;
    SelectPen(canvas, 1, PlotPenStyle::Model, 1);
    const KervData& model = Model();
    const auto& struts = model.m_struts;
    // Struts that coincide share one arrow; each keeps its own line of the label.
    std::vector<std::pair<std::size_t, std::size_t>> arrows;   // the first strut of each arrow and its label
    for (std::size_t k = 0; k < struts.size(); ++k) {
        const VekKervStrut& strut = struts[k];
        const int node = strut.GetNodeStrut();
        // Strut node numbers count from 1, and a number outside the drawn stage's nodes leaves the
        // strut out.
        if (strut.GetStageIn() == -1 || !Active(strut.GetStageIn(), strut.GetStageOut(), m_nStage) || node < 1 ||
            node > stage->NumNodes())
            continue;
        // Numbered by the place in the model's list, so a strut keeps its number when others are
        // inactive.
        const QString name = QString::asprintf("Strut %d", static_cast<int>(k) + 1);
        const auto same = std::find_if(arrows.begin(), arrows.end(), [&](const auto& arrow) {
            return model.StrutsCoincide(static_cast<int>(arrow.first), static_cast<int>(k));
        });
        if (same != arrows.end()) {
            m_arrowLabels.AddLine(same->second, name);
            continue;
        }
        // The tip lies at the node's level, moved sideways from the wall by the lever arm.
        const QPoint tip(Trunc(static_cast<float>(conv * strut.m_dLeverArm) * sx),
                         Trunc(conv * stage->m_vNodes[static_cast<std::size_t>(node - 1)].GetLevel() * sy));
        // The angle tells where the tail lies as seen from the tip: 0 degrees to the right, 90
        // above and 180 to the left.
        const double t = strut.m_dAngle * c_pi / 180.0;
        const QPoint tail(Trunc(tip.x() + std::cos(t) * length * sx), Trunc(tip.y() + std::sin(t) * length * sy));
        canvas.Line(tail, tip);
        // The barbs run from the tip back towards the tail, 30 degrees to either side of the
        // shaft.
        for (double barb : {t - c_pi / 6.0, t + c_pi / 6.0})
            canvas.Line(tip, tip + QPoint(Trunc(std::cos(barb) * head * sx), Trunc(std::sin(barb) * head * sy)));
        // Keeps the label's handle so that a later coinciding strut can add its line to it.
        arrows.emplace_back(k, m_arrowLabels.Add(tail, name, 1));
    }
    SelectStockPen(canvas);
}

void DataEntryPlot::DrawWallArrow(PlotCanvas& canvas, QPoint tail, int d, double dh) const
{
    const int y = tail.y();
    // The sign of d turns the barbs to the side where the tail is, so the head points at the wall.
    const int hx = Trunc(dh * d * c_cos30 * ScaleX());
    canvas.Line(tail, QPoint(0, y));
    canvas.Line(QPoint(0, y), QPoint(hx, y + Trunc(-dh * c_sin30 * ScaleY())));
    canvas.Line(QPoint(0, y), QPoint(hx, y + Trunc(dh * c_sin30 * ScaleY())));
}

void DataEntryPlot::DrawWallLoads(PlotCanvas& canvas)
{
    const KervData& model = Model();
    const double conv = LengthConversion();
    const double sx = ScaleX();
    const double sy = ScaleY();
    const double a = Mapping().Extents().xmax / 6.0;
    const double dh = std::sqrt(std::max(0.0, a)) * 0.25 / c_cos30;
    SetScaledFont(canvas);
    SelectPen(canvas, 5, PlotPenStyle::Model, 2);
    // Null for a model without stages; point loads then stay at their own level.
    const std::vector<VekKervNode>* firstNodes = model.m_stages.empty() ? nullptr : &model.m_stages.front().m_vNodes;
    for (const VekKervWallLoad& load : model.m_wallLoads) {
        if (!load.LoadInStage(m_nStage))
            continue;
        switch (load.GetLoadDistribution()) {
        case VekKervWallLoad::PointLoad: {
            if (std::fabs(load.m_dLoad) <= 0.001)
                break;
            // By hand the load sits at its node of the first stage; a load without one at its own level.
            double level = load.m_dTopLevel;
            if (model.m_nodeGenParams.m_nNodeGeneration == 0 && firstNodes && load.m_nNode >= 1 &&
                load.m_nNode <= static_cast<int>(firstNodes->size()))
                level = (*firstNodes)[static_cast<std::size_t>(load.m_nNode - 1)].GetLevel();
            const int d = load.m_dLoad < 0.0 ? -1 : 1;
            // A positive load comes from the right and points left; a negative one comes from the
            // left.
            const QPoint tail(Trunc(d * a * sx), Trunc(conv * level * sy));
            DrawWallArrow(canvas, tail, d, dh);
            m_arrowLabels.Add(tail, load.Name(), 5);
            break;
        }
        case VekKervWallLoad::UniformPressure:
        case VekKervWallLoad::LinearPressure: {
            const bool linear = load.GetLoadDistribution() == VekKervWallLoad::LinearPressure;
            // Adds the magnitudes, so that pressures of 5 and -5 do not cancel and hide the load.
            const double total = linear ? std::fabs(load.m_dTopPressure) + std::fabs(load.m_dBasePressure)
                                        : std::fabs(load.m_dTopPressure);
            if (total <= 0.001)
                break;
            const double top = conv * load.m_dTopLevel;
            const double h = top - conv * load.m_dBaseLevel;
            // The signed sum gives all arrows of the load one direction: 2 and -5 make -3, drawn
            // from the left. A sum of zero counts as positive.
            const double sum = load.m_dTopPressure + (linear ? load.m_dBasePressure : 0.0);
            const int d = sum < 0.0 ? -1 : 1;
            // About one arrow per quarter of a, but at least three. A height of 4 with a = 2 gives
            // 8 arrows.
            const int n = std::max(3, Trunc(h / (0.25 * a)));
            QPoint tail;
            for (int k = 0; k < n; ++k) {
                // Spacing starts at the top and leaves the base without an arrow: a height of 3
                // with three arrows puts them 0, 1 and 2 below the top. They are half as long as a
                // point load's arrow.
                tail = QPoint(Trunc(d * a * 0.5 * sx), Trunc((top - k * h / n) * sy));
                DrawWallArrow(canvas, tail, d, dh);
            }
            // After the loop tail belongs to the lowest arrow, so the label is placed from there.
            m_arrowLabels.Add(tail, load.Name(), 5);
            break;
        }
        default:
            break;
        }
    }
    SelectStockPen(canvas);
}

// Takes the recording canvas itself, because placing the labels depends on what the earlier steps
// drew through it.
void DataEntryPlot::DrawArrowLabels(DrawnObstacles& canvas)
{
    SetScaledFont(canvas);
    // Normalized so that width and height are positive even where the vertical axis runs upwards.
    m_arrowLabels.Draw(canvas, Mapping().LogicalArea().normalized());
    SelectStockPen(canvas);
}

void DataEntryPlot::DrawSoftening(PlotCanvas& canvas)
{
    const PlotExtents& e = Mapping().Extents();
    const double conv = LengthConversion();
    SelectPen(canvas, 6, PlotPenStyle::Model, 1);
    canvas.SetTextColor(LineColor(6));
    canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Top);
    for (int side = 0; side < 2; ++side) {
        SofteningSurface surface;
        // The surface is read only after Find has succeeded; a side without one is left empty.
        if (!SofteningSurface::Find(Model(), m_nStage, side, surface))
            continue;
        const int y = Trunc(static_cast<float>(conv * surface.Level()) * ScaleY());
        const int outer = Trunc((side == 0 ? e.xmin : e.xmax) * ScaleX());
        canvas.Line(QPoint(side == 0 ? outer : 0, y), QPoint(side == 0 ? 0 : outer, y));
        // Stands two thirds of the way from the wall to the edge, just under the line. The percent
        // sign is passed as an argument, so a retention of 50 reads 50%.
        canvas.Text(QPoint((2 * outer) / 3, y - 5),
                    QString::asprintf("%.6g%s", static_cast<double>(static_cast<float>(surface.m_dRetention)), "%"));
    }
    SelectStockPen(canvas);
}
