#include "stability/gui/core/TolvanGraphicsRes.h"

#include "graphics/core/ModelDrawing.h"

#include "calc/KervData.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"
#include "platform/util/StringFrom.h"
#include "stability/TolvanPointStruts.h"
#include "stability/TolvanResultCode.h"
#include "stability/TolvanRetainedSide.h"
#include "stability/gui/core/TolvanScale.h"

#include <QPagedPaintDevice>

#include <algorithm>
#include <cmath>

using Pelix::PlotCanvas;
using Pelix::PlotPenStyle;
using Pelix::Data::TolvanLevelResult;
using Pelix::Data::VekKervStabilityResult;
using Pelix::Data::VekKervWallLoad;
using Pelix::Data::VekSurcharge;
namespace Align = Pelix::PlotAlign;
namespace Dim = Pelix::Dimension;

namespace {

const double kCos30 = std::cos(M_PI / 6.0);
const double kSin30 = 0.5;
// Logical length of a surcharge arrow's shaft, and height of a ground marker.
constexpr int c_surchargeArrow = 50;
constexpr int c_groundMarkerHeight = 20;
// Logical length of the toe's tick at the plot's side; the least it is drawn where a curve comes close to
// the side; the room it keeps from a curve.
constexpr int c_toeTick = 50;
constexpr int c_shortestToeTick = 10;
constexpr int c_tickClearance = 5;
// How far under the toe's tick its label hangs: a millimetre, clear of a diagram's end on the toe's level.
constexpr int c_toeLabelGap = 10;
// Logical offset of a legend entry's text from its line's start.
constexpr int c_legendText = 115;
// A caption column beside the frame is as wide as this many caption text heights, or the legend.
constexpr int c_captionColumnHeights = 9;
// A legend under the frame starts this far right of the frame's left side.
constexpr int c_legendIndent = 20;
// The room the model's labels keep around them where they can: a millimetre.
constexpr int c_labelRoom = 10;

// The width a legend text under a frame of a logical width wraps at: the
// frame's, past the indent and the line before the text.
int LegendWrapBelow(double frameWidth) { return std::max(1, static_cast<int>(frameWidth) - c_legendIndent - c_legendText); }
// The seismic loads' colour, apart from the shear curve's.
const int kSeismicColour = 7;

double FirstTop(const std::vector<Pelix::Data::VekLayer>& layers, double none)
{
    return layers.empty() ? none : layers.front().GetTopLevel();
}

} // namespace

int TolvanGraphicsRes::BackSide() const { return TolvanBackSide(m_model.m_stages.at(m_nStage)); }

TolvanGraphicsRes::TolvanGraphicsRes(const KervData& model, int stage, int resultSet)
    : m_model(model), m_nStage(stage), m_nResultSet(resultSet),
      m_format(Pelix::Util::NumFormat::Engineering, 4, 1e-5, false)
{
}

const VekKervStabilityResult* TolvanGraphicsRes::ResultOf(int stage) const { return SetResults().Final(stage); }

bool TolvanGraphicsRes::ValidStage() const
{
    return m_nStage >= 0 && m_nStage < static_cast<int>(m_model.m_stages.size());
}

int TolvanGraphicsRes::StagesWithResults() const
{
    return std::min(SetResults().StageCount(), static_cast<int>(m_model.m_stages.size()));
}

bool TolvanGraphicsRes::StageSucceeded(int stage) const
{
    return stage < static_cast<int>(m_model.m_stages.size()) && SetResults().Succeeded(stage);
}

int TolvanGraphicsRes::LastSucceededStage() const
{
    int last = -1;
    for (int s = 0; s < StagesWithResults(); ++s)
        if (StageSucceeded(s))
            last = s;
    return last;
}

int TolvanGraphicsRes::NextSucceededStage() const
{
    for (int s = m_nStage + 1; s < StagesWithResults(); ++s)
        if (StageSucceeded(s))
            return s;
    return -1;
}

int TolvanGraphicsRes::PreviousSucceededStage() const
{
    for (int s = std::min(m_nStage, static_cast<int>(m_model.m_stages.size())) - 1; s >= 1; --s)
        if (StageSucceeded(s))
            return s;
    return -1;
}

bool TolvanGraphicsRes::CanStageNext() const
{
    const int count = static_cast<int>(m_model.m_stages.size());
    return count > 1 && m_nStage < count - 1;
}

bool TolvanGraphicsRes::CanStagePrevious() const { return m_model.m_stages.size() > 1 && m_nStage >= 2; }

std::vector<int> TolvanGraphicsRes::StagesToPrint() const
{
    std::vector<int> stages;
    if (m_nResultSet < 0 || m_nResultSet >= static_cast<int>(m_model.m_setResults.size()))
        return stages;
    for (int stage : m_model.m_setResults[m_nResultSet].m_vPlotList)
        if (stage >= 0 && stage < StagesWithResults())
            stages.push_back(stage);
    return stages;
}

void TolvanGraphicsRes::PrintStagePages(QPainter& painter, QPagedPaintDevice& device, const std::vector<int>& stages)
{
    const int shown = m_nStage;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (i > 0)
            device.newPage();
        m_nStage = stages[i];
        RenderPage(painter, device, m_model.Titles(), GetTitle());
    }
    m_nStage = shown;
}

bool TolvanGraphicsRes::HasRows() const { return Result() && !Result()->m_vRows.empty(); }

double TolvanGraphicsRes::Conv(int dimension) const { return m_model.Units().Conversion(dimension); }

QPoint TolvanGraphicsRes::At(double x, double y) const
{
    return QPoint(static_cast<int>(x * ScaleX()), static_cast<int>(y * ScaleY()));
}

template <class F> double TolvanGraphicsRes::LargestAbs(F value, int dimension) const
{
    double largest = 0.0;
    if (const VekKervStabilityResult* r = Result())
        for (const TolvanLevelResult& row : r->m_vRows)
            largest = std::max(largest, std::abs(value(row)));
    return largest * Conv(dimension);
}

void TolvanGraphicsRes::CalcExtents()
{
    m_sVerticalAxisTitle = QStringLiteral("Reduced Level ") + m_model.Units().Label(Dim::Length, true, false);
    if (!ValidStage()) {
        m_extents = {-1.0, 1.0, -1.0, 1.0};
        return;
    }
    // From the ground and the toe (or the lowest layer) and the water; a
    // stage without soil gets a unit square below level 0.
    const auto& stage = m_model.m_stages.at(m_nStage);
    const auto& left = stage.m_vLeftLayers;
    const auto& right = stage.m_vRightLayers;
    double ymax = std::max(FirstTop(left, -1e300), FirstTop(right, -1e300));
    if (left.empty() && right.empty())
        ymax = 0.0;
    double ymin = ymax - 1.0;
    if (HasRows()) {
        const double d = Result()->m_vRows.back().m_dElevation;
        ymin = d - (ymax - d) / 3.0;
    } else if (!left.empty() && !right.empty()) {
        const double b = std::min(left.back().GetTopLevel(), right.back().GetTopLevel());
        ymin = b - (left.front().GetTopLevel() - b);
    }
    for (int side = 0; side < 2; ++side)
        for (const auto& p : stage.Water(side).m_vPoints)
            if (std::isfinite(p.m_dLevel))
                ymax = std::max(ymax, p.m_dLevel);
    if (!(ymax > ymin))
        ymin = ymax - 1.0;
    ymax += static_cast<double>(0.1f) * (ymax - ymin);
    const double w = 0.7 * (ymax - ymin);
    const double f = Conv(Dim::Length);
    m_extents = {-w * f, w * f, ymin * f, ymax * f};
    m_dFrameHalfWidth = 0.0;
}

void TolvanGraphicsRes::FitToFrame(const Pelix::PlotExtents& frame)
{
    // Both sides of the wall must hold their diagrams: the nearer edge counts.
    m_dFrameHalfWidth = std::min(-frame.xmin, frame.xmax);
    SetAxisScales();
}

double TolvanGraphicsRes::HalfWidth() const
{
    if (!(m_dFrameHalfWidth > 0.0))
        return m_extents.xmax;
    // The largest value stops short of the frame's side by the room the labels keep, so that a curve's line
    // (its cap half a line past its end) never runs along the side or into the ticks drawn from it.
    const double room = ScaleX() > 0.0 ? c_labelRoom / ScaleX() : 0.0;
    return m_dFrameHalfWidth > 2.0 * room ? m_dFrameHalfWidth - room : m_dFrameHalfWidth;
}

QMarginsF TolvanGraphicsRes::LabelRoom(PlotCanvas& canvas) const
{
    if (!ValidStage())
        return {};
    const auto& surcharges = m_model.m_surcharges;
    const bool loaded = std::any_of(surcharges.begin(), surcharges.end(), [&](const VekSurcharge& s) {
        return ActsInStage(s.GetStageIn(), s.GetStageOut());
    });
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    // The arrows and their label, or the ground marker and its level.
    return QMarginsF(0.0, (loaded ? c_surchargeArrow : c_groundMarkerHeight) + canvas.TextHeight() + 20.0, 0.0, 0.0);
}

void TolvanGraphicsRes::DrawPlot(PlotCanvas& target)
{
    if (!ValidStage())
        return;
    // What is drawn before the labels is where they must not stand: the
    // water pressure curve, drawn thin, is a curve too.
    DrawnObstacles canvas(target, 1);
    m_modelLabels.clear();
    m_toeLabel.reset();
    m_forceLabels.clear();
    m_labelBoxes.clear();
    m_layerLines.clear();
    canvas.SetBrush(QColor(), Pelix::PlotBrushStyle::None);
    canvas.SetClip(Mapping().LogicalArea());
    DrawSoilLayers(target, canvas);
    DrawWallAndToe(canvas);
    DrawSurcharges(canvas);
    DrawWallLoads(canvas);
    DrawStruts(canvas);
    if (m_bShowPressures || m_bShowBending || m_bShowShear)
        SetAxisScales();
    if (m_bShowPressures) {
        float scale = 1.0f;
        DrawEarthPressures(canvas, scale);
        DrawPorePressures(canvas, scale);
    }
    if (m_bShowBending)
        DrawBendingMoment(canvas);
    if (m_bShowShear)
        DrawShearForce(canvas);
    // The model's labels go where the curves leave room, the arrows' where
    // those leave it; the water lines then around them all.
    DrawModelLabels(canvas);
    DrawForceLabels(canvas);
    DrawWater(canvas);
    DrawOutcomeNote(canvas);
    canvas.ClearClip();
    DrawCaption(target);
}

// A stage the check did not pass says so and why, under the top of the plot.
void TolvanGraphicsRes::DrawOutcomeNote(PlotCanvas& canvas)
{
    const VekKervStabilityResult* result = Result();
    if (!result || result->m_nResultCode == static_cast<int>(TolvanResultCode::Success))
        return;
    const QString reason = GetFailureReason(result->m_nResultCode, m_nStage);
    const QString note = result->m_nResultCode > 0 ? QStringLiteral("Stability check failed: ") + reason : reason;
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), true);
    canvas.SetTextColor(LineColor(1));
    canvas.SetTextAlign(Align::Top | Align::Center);
    // In lines as wide as the frame holds, centred on it.
    const QRect frame = Mapping().LogicalArea().normalized();
    const int h = canvas.TextHeight();
    int y = frame.bottom() - 20;
    for (const QString& line : WrapWords(canvas, note, frame.width() - h / 2)) {
        canvas.Text(QPoint(frame.center().x(), y), line);
        y -= h;
    }
}

void TolvanGraphicsRes::DrawSoilLayers(PlotCanvas& background, PlotCanvas& canvas)
{
    const auto& stage = m_model.m_stages.at(m_nStage);
    const double f = Conv(Dim::Length);
    const double ymin = Shown().ymin;
    for (int side = 0; side < 2; ++side) {
        const auto& layers = stage.Layers(side);
        const double edge = Edge(side);
        for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
            const int material = layers[i].GetMaterial();
            if (material <= 0)
                continue;
            SelectBrush(canvas, ((material - 1) % 8) + 1, Pelix::PlotBrushStyle::Light);
            const float top = static_cast<float>(layers[i].GetTopLevel() * f);
            if (ymin > top)
                break;
            double bottom = ymin;
            if (i + 1 < static_cast<int>(layers.size()))
                bottom = std::max(ymin, layers[i + 1].GetTopLevel() * f);
            canvas.Rectangle(At(edge, top), At(0.0, bottom));
        }
    }
    // The grid is background, which a label may cover.
    if (m_bGridLines)
        DrawGridlines(background);
    // The layer tops' labels are measured in the labels' size.
    canvas.SetFont(QStringLiteral("Arial"), LabelFontSize(), false);
    DrawLayerTops(canvas, 0);
    DrawLayerTops(canvas, 1);
    SelectStockPen(canvas);
    canvas.SetBrush(QColor(), Pelix::PlotBrushStyle::None);
}

void TolvanGraphicsRes::DrawLayerTops(PlotCanvas& canvas, int side)
{
    const auto& layers = m_model.m_stages.at(m_nStage).Layers(side);
    const double f = Conv(Dim::Length);
    const int s = side == 0 ? 1 : -1; // offsets point into the plot
    const double edge = Edge(side);
    bool ground = true; // the first layer with soil (a dug side starts with removed ones)
    std::vector<QRect> placed;   // the ground marker and its level, then the labels: a label stands beside them
    SelectPen(canvas, 0, PlotPenStyle::Solid, 1);
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        const int material = layers[i].GetMaterial();
        if (material <= 0)
            continue;
        const float top = static_cast<float>(layers[i].GetTopLevel() * f);
        if (Shown().ymin > top)
            break;
        const QPoint p = At(edge, top);
        canvas.Line(p, At(0.0, top));
        m_layerLines.push_back(QRect(p, At(0.0, top)).normalized().adjusted(0, -c_labelRoom, 0, c_labelRoom));
        if (ground) {
            // Centred over the marker, but never past the plot's side in a large font; laid out before the
            // zone's label, which keeps apart from it. The marker goes with its level (drawn with it), and the
            // level keeps to the ground's row, smaller where the curves leave no room there in its size, so
            // that no curve runs between the two.
            const QString level = GroundLevelText(side);
            const std::vector<QRect> marker = ModelDrawing::GroundMarkerBoxes(canvas, p.x(), s, p.y(), level);
            placed.insert(placed.end(), marker.begin(), marker.end());
            m_modelLabels.push_back({p + QPoint(ModelDrawing::GroundMarkerOffset(canvas, level) * s, c_groundMarkerHeight), level,
                                     Align::Bottom | Align::Center, s, LabelFontSize(), p.y() + c_groundMarkerHeight, std::nullopt,
                                     p + QPoint(80 * s, 0)});
        }
        // The label stays within its layer (above the next layer's top, or the plot's bottom), or over the
        // ground of a top layer too thin for it.
        const double below = i + 1 < static_cast<int>(layers.size()) ? layers[i + 1].GetTopLevel() * f : Shown().ymin;
        const ModelDrawing::ZoneLabel zone{p.y(), At(0.0, std::max(below, Shown().ymin)).y(),
                                           QStringLiteral("[%1]").arg(material), ground};
        m_modelLabels.push_back(LaidOutZoneLabel(canvas, LabelFontSize(), zone, p.x(), s, placed));
        ground = false;
    }
}

void TolvanGraphicsRes::DrawWallAndToe(PlotCanvas& canvas)
{
    if (!HasRows())
        return;
    const auto& stage = m_model.m_stages.at(m_nStage);
    const double f = Conv(Dim::Length);
    SelectPen(canvas, 8, PlotPenStyle::Model, 1);
    const double top = std::max(FirstTop(stage.m_vLeftLayers, -1e300), FirstTop(stage.m_vRightLayers, -1e300)) * f;
    canvas.Line(At(-0.15, top), At(0.15, top));
    for (const TolvanLevelResult& row : Result()->m_vRows)
        canvas.Line(At(-0.15, row.m_dElevation * f), At(0.15, row.m_dElevation * f));
    const double toe = Result()->m_vRows.back().m_dElevation * f;
    canvas.Line(At(-0.15, top), At(-0.15, toe));
    canvas.Line(At(0.15, top), At(0.15, toe));
    // "Toe" over its level, one label hanging a millimetre under the tick's
    // inner end, where no curve runs (the diagrams end at the toe); where the
    // frame leaves no room under the toe, its level under the tick and "Toe"
    // over it; where curves, labels or the layer tops' lines stand there,
    // further towards the wall or lower, on the wall's side of the tick. The
    // tick, at the dug side's edge, is drawn with it.
    const int out = -BackSign();
    m_toeMark = At(Edge(FrontSide()), toe) - QPoint(out * c_toeTick, 0);
    const int lowest = At(0.0, Shown().ymin).y();
    const QString level = ModelDrawing::ReportValueLabel(toe, m_model.Units().Label(Dim::Length, false, false));
    canvas.SetFont(QStringLiteral("Arial"), LabelFontSize(), false);
    const int name = canvas.TextHeight();
    // y runs up: the frame's lowest edge is its top().
    const int hanging = name + c_toeLabelGap;
    const bool roomUnder = m_toeMark.y() - hanging - name >= Mapping().LogicalArea().normalized().top();
    m_toeLabel = ModelLabel{m_toeMark - QPoint(0, roomUnder ? hanging : 0), level, Align::Top | (out > 0 ? Align::Right : Align::Left),
                            -out, LabelFontSize(), lowest, QStringLiteral("Toe")};
    SelectStockPen(canvas);
}

void TolvanGraphicsRes::DrawModelLabels(DrawnObstacles& canvas)
{
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    canvas.SetTextColor(LineColor(0));
    const QRect area = Mapping().LogicalArea().normalized();
    // The water markers are drawn after the labels, which keep clear of them.
    const std::vector<QRect> waterMarkers = WaterMarkerBoxes();
    // The toe's label first: it stays by its tick, where the zones' labels can go anywhere in their zones.
    if (m_toeLabel) {
        // It keeps clear of the layer tops' lines too: one through its level would strike out its sign.
        std::vector<QRect> keptClear = waterMarkers;
        keptClear.insert(keptClear.end(), m_layerLines.begin(), m_layerLines.end());
        m_labelBoxes.push_back(canvas.DrawModelLabel(*m_toeLabel, area, keptClear));
        KeepApart(canvas, m_labelBoxes.back());
        DrawToeTick(canvas, m_labelBoxes.back());
    }
    // The ground markers go with their levels, in the layer tops' pen.
    SelectPen(canvas, 0, PlotPenStyle::Solid, 1);
    for (const ModelLabel& label : m_modelLabels)
        m_labelBoxes.push_back(canvas.DrawModelLabel(label, area, waterMarkers));
    SelectStockPen(canvas);
    // The arrows' labels written next keep clear of the markers too.
    for (const QRect& marker : waterMarkers)
        canvas.Occupy(marker);
}

void TolvanGraphicsRes::DrawToeTick(DrawnObstacles& canvas, const QRect& label)
{
    // The tick reaches the label where it moved, but stops short of a curve on the way: the diagrams end at the
    // toe's level, and a tick running into one would read as marking its end.
    // Along the tick, out from the wall: x times out grows towards the plot's side.
    const int out = -BackSign();
    const int y = m_toeMark.y();
    const int side = m_toeMark.x() + out * c_toeTick;
    const int labelEdge = out > 0 ? label.right() + 1 : label.left() - 1;
    const auto outer = [out](int a, int b) { return out * a > out * b ? a : b; };
    const auto nearer = [out](int a, int b) { return out * a < out * b ? a : b; };
    int inner = nearer(labelEdge, m_toeMark.x());
    const auto clearFrom = [&](int x) {
        return canvas.IsClearOfLines(
            QRect(QPoint(x - out * c_tickClearance, y - c_tickClearance), QPoint(side, y + c_tickClearance)).normalized());
    };
    const int shortest = side - out * c_shortestToeTick;
    while (out * inner < out * shortest && !clearFrom(inner))
        inner += out * c_tickClearance;
    const QPoint tickEnd(nearer(inner, shortest), y);
    SelectPen(canvas, 8, PlotPenStyle::Model, 1);
    canvas.Line(QPoint(side, y), tickEnd);
    // A label pushed lower by the labels there has a leader from the tick down to its upper corner, so that it
    // reads as the tick's (y runs up: the box's bottom() is its upper edge).
    if (label.bottom() + c_toeLabelGap + c_tickClearance < y) {
        const QPoint corner(labelEdge + out * (c_tickClearance - 1), label.bottom() + c_tickClearance);
        canvas.Line(QPoint(outer(tickEnd.x(), corner.x()), y), corner);
    }
    SelectStockPen(canvas);
}

void TolvanGraphicsRes::KeepApart(DrawnObstacles& canvas, const QRect& box)
{
    const int apart = canvas.TextHeight() / 2;
    canvas.Occupy(box.adjusted(-apart, 0, apart, 0));
}

std::vector<TolvanGraphicsRes::WaterMark> TolvanGraphicsRes::WaterMarks() const
{
    std::vector<WaterMark> marks;
    const auto& stage = m_model.m_stages.at(m_nStage);
    const double f = Conv(Dim::Length);
    const float step = static_cast<float>((m_extents.xmax - m_extents.xmin) / 6.0);
    for (int side = 0; side < 2; ++side) {
        const auto& water = stage.Water(side);
        const double s = side == 0 ? -1.0 : 1.0;
        const bool table = water.NumPoints() == 1 || m_model.m_tolvanOptions.m_bFirstWaterPointOnly != 0;
        for (int j = 0; j < water.NumPoints(); ++j) {
            const auto& p = water.m_vPoints[j];
            // A water table stands where its pressure head puts it; a zero unit weight has no head.
            const double head = water.GetUnitWeight() > 0.0 ? p.m_dPressure / water.GetUnitWeight() : 0.0;
            const double level = static_cast<float>((table ? head + p.m_dLevel : p.m_dLevel) * f);
            if (!std::isfinite(level) || At(0.0, level).y() < At(0.0, Shown().ymin).y())
                continue;
            const QString pressure = Brenn::StringFrom(p.m_dPressure * Conv(Dim::Stress), m_format);
            // The first point standing for a profile of several gives its pressure over the marker.
            if (table)
                marks.push_back({side, At(0.5 * m_extents.xmax * s, level), true,
                                  water.NumPoints() > 1 ? std::optional<QString>(pressure) : std::nullopt});
            else
                marks.push_back({side, At(((j % 2) + 1) * step * s, level), false, pressure});
            if (m_model.m_tolvanOptions.m_bFirstWaterPointOnly != 0)
                break;
        }
    }
    return marks;
}

std::vector<QRect> TolvanGraphicsRes::WaterMarkerBoxes() const
{
    std::vector<QRect> boxes;
    for (const WaterMark& mark : WaterMarks())
        boxes.push_back(mark.table ? ModelDrawing::MarkerBox(mark.at) : QRect(mark.at - QPoint(10, 10), mark.at + QPoint(10, 10)));
    return boxes;
}

void TolvanGraphicsRes::DrawWater(PlotCanvas& canvas)
{
    SelectPen(canvas, 2, PlotPenStyle::Solid, 1);
    canvas.SetTextColor(LineColor(2));
    for (const WaterMark& mark : WaterMarks()) {
        const QPoint c = mark.at;
        if (mark.table) {
            ModelDrawing::LineAroundLabels(canvas, At(Edge(mark.side), 0.0).x(), 0, c.y(), m_labelBoxes);
            canvas.Polygon(QPolygon({c, c + QPoint(-20, 20), c + QPoint(20, 20)}));
            if (mark.pressure) {
                canvas.SetTextAlign(Align::Bottom | Align::Center);
                canvas.Text(c + QPoint(0, 25), *mark.pressure);
            }
        } else {
            canvas.Ellipse(c - QPoint(10, 10), c + QPoint(10, 10));
            canvas.SetTextAlign(Align::Top | Align::Center);
            canvas.Text(c - QPoint(0, 15), *mark.pressure);
        }
    }
    SelectStockPen(canvas);
}

bool TolvanGraphicsRes::ActsInStage(int stageIn, int stageOut) const
{
    if (m_model.m_nodeGenParams.m_bStabilityCheckOnly != 0)
        return true;
    return stageIn >= 0 && stageIn <= m_nStage && (stageOut > m_nStage || stageOut < 0);
}

QString TolvanGraphicsRes::GroundLevelText(int side) const
{
    for (const Pelix::Data::VekLayer& layer : m_model.m_stages.at(m_nStage).Layers(side))
        if (layer.GetMaterial() > 0)
            return ModelDrawing::ReportValue(layer.GetTopLevel() * Conv(Dim::Length));
    return {};
}

std::pair<int, int> TolvanGraphicsRes::GroundBetweenMarkers(PlotCanvas& canvas) const
{
    return {static_cast<int>(Edge(0) * ScaleX()) + ModelDrawing::GroundMarkerRoom(canvas, GroundLevelText(0)),
            static_cast<int>(Edge(1) * ScaleX()) - ModelDrawing::GroundMarkerRoom(canvas, GroundLevelText(1))};
}

std::pair<int, int> TolvanGraphicsRes::SurchargeSpan(PlotCanvas& canvas, const VekSurcharge& surcharge) const
{
    // Loads reaching the plot's side stop short of the ground marker and its level there.
    const auto [left, right] = GroundBetweenMarkers(canvas);
    const bool rightSide = surcharge.GetLoadSide() != 0;
    if (surcharge.GetIsUniformLoad() != 0)
        return rightSide ? std::make_pair(0, right) : std::make_pair(left, 0);
    // A strip from its offset away from the wall, cut at the plot's edge.
    const double f = Conv(Dim::Length);
    const int nearEdge = static_cast<int>(surcharge.GetOffsetLoad() * f * ScaleX());
    const int width = static_cast<int>(surcharge.GetWidthLoad() * f * ScaleX());
    if (rightSide)
        return {nearEdge, std::min(nearEdge + width, right)};
    return {std::max(-nearEdge - width, left), -nearEdge};
}

void TolvanGraphicsRes::DrawSurcharges(DrawnObstacles& canvas)
{
    const double f = Conv(Dim::Length);
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    SelectPen(canvas, 5, PlotPenStyle::Model, 1);
    canvas.SetTextColor(LineColor(5));
    // Shaft and barbs in logical units, the same size on the sheet whatever
    // the length unit.
    const int k = c_surchargeArrow;
    const double side = 20.0 / kCos30; // barb length
    const int w = static_cast<int>(kSin30 * side);
    const QString unit = m_model.Units().Label(Dim::Stress, false, false);
    const TolvanSetResults results = SetResults();
    for (int i = 0; i < static_cast<int>(m_model.m_surcharges.size()); ++i) {
        const VekSurcharge& s = m_model.m_surcharges[i];
        if (!ActsInStage(s.GetStageIn(), s.GetStageOut()))
            continue;
        const int y = static_cast<int>(s.GetLevelLoad() * f * ScaleY());
        const auto [x1, x2] = SurchargeSpan(canvas, s);
        // The label gives the intensity the set's check applied.
        const double intensity = s.GetVertLoadIntensity() * results.SurchargeFactor(m_nStage, i);
        // A load pulling upwards points its arrows up, its label below them.
        const int g = intensity < 0.0 ? -1 : 1;
        canvas.SetTextAlign(g < 0 ? Align::Center : Align::Bottom | Align::Center);
        const QString label = ModelDrawing::LoadValueLabel(intensity * Conv(Dim::Stress), unit);
        const QPoint at(SurchargeLabelX(canvas, label, x1 + (x2 - x1) / 2, s.GetLoadSide() != 0), y + g * k);
        canvas.Text(at, label);
        // The arrows' labels keep apart from it, so that none reads as its continuation.
        KeepApart(canvas, ModelDrawing::TextBox(canvas, at, label, g < 0 ? Align::Center : Align::Bottom | Align::Center));
        if (x1 == x2)
            continue;
        const int barbY = g * static_cast<int>(kCos30 * side);
        const auto arrowAt = [&](int x) {
            canvas.Line(QPoint(x, y + g * k), QPoint(x, y));
            canvas.Line(QPoint(x, y), QPoint(x - w, y + barbY));
            canvas.Line(QPoint(x, y), QPoint(x + w, y + barbY));
        };
        // Arrows at both ends and every C between, C at most 80 and at least 1.
        const int span = x2 - x1;
        int spacing = span / 5;
        while (std::abs(spacing) > 80)
            spacing /= 2;
        if (spacing == 0)
            spacing = span > 0 ? 1 : -1;
        arrowAt(x1);
        for (int i = 1; i < span / spacing; ++i)
            arrowAt(x1 + i * spacing);
        arrowAt(x2);
    }
    SelectStockPen(canvas);
}

int TolvanGraphicsRes::SurchargeLabelX(PlotCanvas& canvas, const QString& label, int middle, bool rightSide) const
{
    // A label wider than its load's span would reach over the ground marker's level on the load's side, or
    // come within half a text height of it and read as one with it: it moves in towards the wall beside it,
    // leaving the level its room there.
    const auto [left, right] = GroundBetweenMarkers(canvas);
    const int apart = canvas.TextHeight() / 2 + c_labelRoom;
    const int half = canvas.TextWidth(label) / 2;
    return rightSide ? std::min({middle, right - half, GroundLevelEnd(canvas, 1) - apart - half})
                     : std::max({middle, left + half, GroundLevelEnd(canvas, 0) + apart + half});
}

int TolvanGraphicsRes::GroundLevelEnd(PlotCanvas& canvas, int side) const
{
    const QString level = GroundLevelText(side);
    const int reach = ModelDrawing::GroundMarkerOffset(canvas, level) + canvas.TextWidth(level) / 2;
    return static_cast<int>(Edge(side) * ScaleX()) + (side == 0 ? reach : -reach);
}

// A wall load's label: its name, and for a seismic load the force or
// pressures the check applied, signed as the check's report lists them.
QString TolvanGraphicsRes::WallLoadLabel(const VekKervWallLoad& load) const
{
    if (!load.GetIsSeismic())
        return load.Name();
    const auto shown = [this](double value, int dimension) {
        return Brenn::StringFrom(static_cast<float>(value * Conv(dimension)), m_format) + QLatin1Char(' ') +
               m_model.Units().Label(dimension, false, false);
    };
    const QString name = load.Name() + QLatin1Char(' ');
    switch (load.GetLoadDistribution()) {
    case VekKervWallLoad::PointLoad:
        return name + shown(load.m_dLoad, Dim::ForcePerRun);
    case VekKervWallLoad::LinearPressure: {
        // A uniform pressure (top and base the same as shown) is given once.
        const QString top = shown(load.m_dTopPressure, Dim::Stress);
        const QString base = shown(load.m_dBasePressure, Dim::Stress);
        return name + (base == top ? top : top + QStringLiteral(" to ") + base);
    }
    default:
        return name + shown(load.m_dTopPressure, Dim::Stress);
    }
}

void TolvanGraphicsRes::DrawWallLoads(PlotCanvas& canvas)
{
    const double f = Conv(Dim::Length);
    const float a = ArrowReach();
    for (const VekKervWallLoad* pLoad : SetResults().WallLoads(m_nStage)) {
        const VekKervWallLoad& load = *pLoad;
        if (!load.LoadInStage(m_nStage))
            continue;
        const int colour = load.GetIsSeismic() ? kSeismicColour : 5;
        SelectPen(canvas, colour, PlotPenStyle::Model, 2);
        switch (load.GetLoadDistribution()) {
        case VekKervWallLoad::PointLoad: {
            if (!(std::abs(load.m_dLoad) > 0.001))
                break;
            const double level = load.m_dTopLevel * f;
            DrawArrow(canvas, a, level, load.m_dLoad >= 0.0);
            m_forceLabels.push_back({At(a, level), WallLoadLabel(load), colour});
            break;
        }
        case VekKervWallLoad::UniformPressure:
        case VekKervWallLoad::LinearPressure: {
            const bool linear = load.GetLoadDistribution() == VekKervWallLoad::LinearPressure;
            const double bottomPressure = linear ? load.m_dBasePressure : 0.0;
            if (!(std::abs(load.m_dTopPressure) + std::abs(bottomPressure) > 0.001))
                break;
            const double top = load.m_dTopLevel * f, bottom = load.m_dBaseLevel * f;
            const float h = static_cast<float>(0.5 * a);
            const int count = std::max(3, static_cast<int>((top - bottom) / (0.5 * h)));
            const double spacing = (top - bottom) / count;
            const bool tipAtWall = load.m_dTopPressure + bottomPressure >= 0.0;
            for (int j = 0; j <= count; ++j)
                DrawArrow(canvas, h, top - j * spacing, tipAtWall);
            m_forceLabels.push_back({At(h, 0.5 * (top + bottom)), WallLoadLabel(load), colour});
            break;
        }
        default:
            break;
        }
    }
    SelectStockPen(canvas);
}

void TolvanGraphicsRes::DrawArrow(PlotCanvas& canvas, double reach, double level, bool tipAtWall)
{
    const QPoint from = At(reach, level), wall = At(0.0, level);
    canvas.Line(from, wall);
    // Barbs at +-30 degrees from the tip, pointing away from it along the line.
    const double length = 0.25 * std::sqrt(std::abs(ArrowReach())) / kCos30;
    const QPoint tip = tipAtWall ? wall : from;
    // The barbs point back along the shaft, on whichever side of the wall it lies.
    const double dir = (tipAtWall ? 1.0 : -1.0) * (reach < 0.0 ? -1.0 : 1.0);
    const QPoint dx(static_cast<int>(dir * length * kCos30 * ScaleX()), 0);
    const QPoint dy(0, static_cast<int>(length * kSin30 * ScaleY()));
    canvas.Line(tip, tip + dx + dy);
    canvas.Line(tip, tip + dx - dy);
}

void TolvanGraphicsRes::DrawStruts(PlotCanvas& canvas)
{
    const double f = Conv(Dim::Length);
    const auto& block = m_model.m_stages.at(m_nStage).m_StabilityParams;
    const int rotation = block.IsFixedEarth() ? -1 : block.GetRotationStrutIndex();
    // On the dug side: the check's strut forces hold the wall against its back.
    const float a = static_cast<float>(-BackSign()) * ArrowReach();
    for (int i = 0; i < static_cast<int>(m_model.m_struts.size()); ++i) {
        const auto& strut = m_model.m_struts[i];
        if (i == rotation || !ActsInStage(strut.GetStageIn(), strut.GetStageOut()))
            continue;
        const double level = strut.GetLevelStrut() * f;
        SelectPen(canvas, 0, PlotPenStyle::Model, 4);
        DrawArrow(canvas, a, level, strut.GetHorizontalForce() >= 0.0);
        m_forceLabels.push_back({At(a, level), QStringLiteral("Strut %1").arg(i + 1), 0});
    }
    // The rotation strut of a free-earth check, with its force at equilibrium
    // when the check found one.
    if (rotation >= 0 && rotation < static_cast<int>(m_model.m_struts.size())) {
        const double level = m_model.m_struts[rotation].GetLevelStrut() * f;
        SelectPen(canvas, 1, PlotPenStyle::Model, 2);
        DrawArrow(canvas, a, level, true);
        if (SetResults().Succeeded(m_nStage))
            m_forceLabels.push_back({At(a, level), RotationStrutLabel(), 1});
    }
    SelectStockPen(canvas);
}

// The rotation strut's force as the check found it: horizontal, and
// without the factor on effects of actions that the shear diagram carries.
QString TolvanGraphicsRes::RotationStrutLabel() const
{
    // A force is written as every load of the results plot.
    QString label = ModelDrawing::LoadValueLabel(Result()->m_dStrutForce * Conv(Dim::ForcePerRun),
                                                 m_model.Units().Label(Dim::ForcePerRun, false, false))
                    + QStringLiteral(" horizontal");
    if (SetResults().EffectsFactor() != 1.0f)
        label += QStringLiteral(", unfactored");
    return label;
}

void TolvanGraphicsRes::DrawEarthPressures(PlotCanvas& canvas, float& scale)
{
    if (!HasRows())
        return;
    scale = PressureScale(LargestDrawnPressure());
    const auto& stage = m_model.m_stages.at(m_nStage);
    const double f = Conv(Dim::Length), p = Conv(Dim::Stress);
    // Each side's curve from its first layer's top down.
    const double backTop = FirstTop(stage.Layers(BackSide()), 1e300) * f, frontTop = FirstTop(stage.Layers(FrontSide()), 1e300) * f;
    const double s = BackSign();
    QPolygon back, front;
    for (const TolvanLevelResult& row : Result()->m_vRows) {
        const float y = static_cast<float>(row.m_dElevation * f);
        if (y <= backTop)
            back << At(s * row.m_dBackEffectiveEarthPressure * p * scale, y);
        if (y <= frontTop)
            front << At(-s * row.m_dFrontEffectiveEarthPressure * p * scale, y);
    }
    SelectPen(canvas, 1, PlotPenStyle::Solid, 2);
    canvas.Polyline(back);
    canvas.Polyline(front);
    SelectStockPen(canvas);
}

// The largest effective or pore pressure of the stage's rows (display
// units): the pressure diagrams and their axis share its scale.
double TolvanGraphicsRes::LargestDrawnPressure() const
{
    return LargestAbs(
        [](const TolvanLevelResult& r) {
            return std::max({std::abs(r.m_dBackEffectiveEarthPressure), std::abs(r.m_dBackPoreWaterPressure),
                             std::abs(r.m_dFrontEffectiveEarthPressure), std::abs(r.m_dFrontPoreWaterPressure)});
        },
        Dim::Stress);
}

// The plot length per unit of pressure shown, rounded in kPa per metre
// whatever the units, so that a pressure takes the same length on the sheet
// in every unit system.
float TolvanGraphicsRes::PressureScale(double largest) const
{
    const double toKPa = 0.001 / Conv(Dim::Stress), toMetres = 1.0 / Conv(Dim::Length);
    return static_cast<float>(RoundedScale(largest * toKPa, HalfWidth() * toMetres) * toKPa / toMetres);
}

void TolvanGraphicsRes::DrawPorePressures(PlotCanvas& canvas, float scale)
{
    if (!HasRows())
        return;
    const double f = Conv(Dim::Length), p = Conv(Dim::Stress), s = BackSign();
    QPolygon back, front;
    for (const TolvanLevelResult& row : Result()->m_vRows) {
        const double y = row.m_dElevation * f;
        back << At(s * row.m_dBackPoreWaterPressure * p * scale, y);
        front << At(-s * row.m_dFrontPoreWaterPressure * p * scale, y);
    }
    SelectPen(canvas, 2, PlotPenStyle::Solid, 1);
    canvas.Polyline(back);
    canvas.Polyline(front);
    SelectStockPen(canvas);
}

void TolvanGraphicsRes::DrawBendingMoment(PlotCanvas& canvas)
{
    if (!HasRows())
        return;
    const double m = Conv(Dim::MomentPerRun), f = Conv(Dim::Length);
    const float scale = MomentScale();
    const std::optional<TolvanLargestMoment> largest = SetResults().LargestMoment(m_nStage);
    const QPoint peak = At(BackSign() * largest->m_dMoment * m * scale, largest->m_dElevation * f);
    // The curve passes through the peak between the two levels it lies between.
    QPolygon line;
    bool peakDrawn = !largest->m_bBetweenLevels;
    for (const TolvanLevelResult& row : Result()->m_vRows) {
        if (!peakDrawn && row.m_dElevation < largest->m_dElevation) {
            line << peak;
            peakDrawn = true;
        }
        line << At(BackSign() * row.m_dBendingMoment * m * scale, row.m_dElevation * f);
    }
    SelectPen(canvas, 3, PlotPenStyle::Solid, 2);
    canvas.Polyline(line);
    // The largest moment, which the report gives, is marked at the peak.
    canvas.Ellipse(peak - QPoint(10, 10), peak + QPoint(10, 10));
    SelectStockPen(canvas);
}

float TolvanGraphicsRes::MomentScale() const
{
    const std::optional<TolvanLargestMoment> largest = SetResults().LargestMoment(m_nStage);
    const double peak = largest ? std::abs(largest->m_dMoment) * Conv(Dim::MomentPerRun) : 0.0;
    return RoundedScale(
        std::max(peak, LargestAbs([](const TolvanLevelResult& r) { return r.m_dBendingMoment; }, Dim::MomentPerRun)),
        HalfWidth());
}

void TolvanGraphicsRes::DrawShearForce(PlotCanvas& canvas)
{
    if (!HasRows())
        return;
    const double v = Conv(Dim::ForcePerRun), f = Conv(Dim::Length);
    const float scale = RoundedScale(LargestAbs([](const TolvanLevelResult& r) { return r.m_dShearForce; }, Dim::ForcePerRun), HalfWidth());
    const double h = SetResults().FinalInterval(m_nStage);
    const std::vector<TolvanPointStrut> forces = SetResults().FactoredPointForces(m_nStage);
    // The check's shear, like its moment, is turned over with its back side.
    const double s = -BackSign();
    QPolygon line;
    for (const TolvanLevelResult& row : Result()->m_vRows) {
        const double t = s * row.m_dShearForce * v, y = row.m_dElevation * f;
        // A point force of the check shows as a spike of its force at its
        // level, as in the report's table.
        for (const TolvanPointStrut& force : forces)
            if (std::abs(force.m_dLevel - row.m_dElevation) <= 0.1 * h)
                line << At((t + s * force.m_dForce * v) * scale, y);
        line << At(t * scale, y);
    }
    SelectPen(canvas, 5, PlotPenStyle::Solid, 2);
    canvas.Polyline(line);
    SelectStockPen(canvas);
}

void TolvanGraphicsRes::DrawForceLabels(DrawnObstacles& canvas)
{
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    const QRect frame = Mapping().LogicalArea().normalized();
    for (const ForceLabel& label : m_forceLabels) {
        canvas.SetTextColor(LineColor(label.colour));
        m_labelBoxes.push_back(canvas.DrawForceLabel(label.tail, LabelLayouts(canvas, label.text), frame));
    }
    SelectStockPen(canvas);
}

std::vector<QStringList> TolvanGraphicsRes::LabelLayouts(PlotCanvas& canvas, const QString& text) const
{
    const int frame = Mapping().LogicalArea().normalized().width() - 2 * ModelDrawing::WhiteMargin(canvas);
    std::vector<QStringList> layouts = {{text}};
    // Narrower by a text height at a time, each new breaking of the words once.
    for (int width = std::min(canvas.TextWidth(text), frame); width > 0; width -= canvas.TextHeight()) {
        const QStringList lines = WrapWords(canvas, text, width);
        if (lines != layouts.back())
            layouts.push_back(lines);
    }
    return layouts;
}

// What the set's partial factors did to a curve, as the legend says it: the
// ground's pressures from factored values, moments and shears from those and
// times the factor on effects of actions.
QString TolvanGraphicsRes::FactoredMark(bool factored, bool effects) const
{
    const float effectsFactor = SetResults().EffectsFactor();
    QStringList marks;
    if (factored)
        marks << QStringLiteral("factored");
    if (effects && effectsFactor != 1.0f)
        marks << QStringLiteral("x %1 on effects").arg(Brenn::StringFrom(effectsFactor, m_format));
    return marks.isEmpty() ? QString() : QStringLiteral(" (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool TolvanGraphicsRes::DrawsSeismicLoads() const
{
    const std::vector<const VekKervWallLoad*> loads = SetResults().WallLoads(m_nStage);
    return std::any_of(loads.begin(), loads.end(),
                       [this](const VekKervWallLoad* load) { return load->GetIsSeismic() && load->LoadInStage(m_nStage); });
}

std::vector<TolvanGraphicsRes::LegendEntry> TolvanGraphicsRes::LegendEntries() const
{
    std::vector<LegendEntry> entries;
    const TolvanSetResults results = SetResults();
    const bool ground = results.GroundFactored(m_nStage);
    if (m_bShowPressures) {
        entries.push_back({1, QStringLiteral("Actual Pressures") + FactoredMark(ground, false)});
        entries.push_back({2, QStringLiteral("Water Pressure") + FactoredMark(results.WaterFactored(), false)});
    }
    if (m_bShowBending)
        entries.push_back({3, QStringLiteral("Moment") + FactoredMark(ground, true)});
    if (m_bShowShear)
        entries.push_back({5, QStringLiteral("Shear") + FactoredMark(ground, true)});
    if (DrawsSeismicLoads())
        entries.push_back({kSeismicColour, QStringLiteral("Seismic load")});
    return entries;
}

std::vector<TolvanGraphicsRes::LegendEntry> TolvanGraphicsRes::LegendLines(PlotCanvas& canvas, int wrap) const
{
    std::vector<LegendEntry> lines;
    for (const LegendEntry& entry : LegendEntries()) {
        const QStringList parts = wrap > 0 ? WrapWords(canvas, entry.text, wrap) : QStringList{entry.text};
        for (qsizetype i = 0; i < parts.size(); ++i)
            lines.push_back({entry.colour, parts[i], i == 0});
    }
    return lines;
}

std::pair<int, int> TolvanGraphicsRes::LegendGrid(PlotCanvas& canvas, const std::vector<LegendEntry>& lines,
                                                  double width) const
{
    const int count = static_cast<int>(lines.size());
    int widest = 0;
    for (const LegendEntry& line : lines)
        widest = std::max(widest, canvas.TextWidth(line.text));
    const int column = c_legendText + widest + 2 * canvas.TextHeight();
    const int columns = std::clamp(static_cast<int>(width / column), 1, std::max(1, count));
    return {(count + columns - 1) / columns, column};
}

int TolvanGraphicsRes::DrawLegend(PlotCanvas& canvas, QPoint firstBaseline, double width, int wrap)
{
    const std::vector<LegendEntry> lines = LegendLines(canvas, wrap);
    const auto [rows, column] = LegendGrid(canvas, lines, width);
    const int h = canvas.TextHeight();
    canvas.SetTextAlign(Align::Baseline);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int x = firstBaseline.x() + static_cast<int>(k) / rows * column;
        const int y = firstBaseline.y() - static_cast<int>(k) % rows * (h + h / 5);
        SelectPen(canvas, lines[k].colour, PlotPenStyle::Solid, 2);
        if (lines[k].first)
            canvas.Line(QPoint(x, y + h / 3), QPoint(x + 105, y + h / 3));
        canvas.SetTextColor(LineColor(lines[k].colour));
        canvas.Text(QPoint(x + c_legendText, y), lines[k].text);
    }
    SelectStockPen(canvas);
    return lines.empty() ? 0 : rows;
}

QString TolvanGraphicsRes::CaptionText() const
{
    QString caption = QStringLiteral("STAGE %1 : %2").arg(m_nStage).arg(m_model.m_stages.at(m_nStage).Name());
    // Sheets of different factor sets are told apart by the set's name.
    if (const Pelix::Data::VekPartialFactorSet* set = SetResults().FactorSet())
        caption += QStringLiteral(" - Factor set %1").arg(set->Name());
    return caption;
}

QStringList TolvanGraphicsRes::CaptionLines(PlotCanvas& canvas, int width) const
{
    return WrapWords(canvas, CaptionText(), width);
}

QSizeF TolvanGraphicsRes::CaptionBeside(PlotCanvas& canvas) const
{
    if (!ValidStage())
        return {};
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    const int h = canvas.TextHeight();
    // Legend texts longer than the column are wrapped in it.
    const int width = c_captionColumnHeights * h;
    const std::size_t lines = LegendLines(canvas, width - c_legendText).size();
    const int legend = lines == 0 ? 0 : static_cast<int>(lines) * (h + h / 5) + h;
    return QSizeF(width, legend + (CaptionLines(canvas, width).size() + 1) * h);
}

double TolvanGraphicsRes::ExtraTitleLines(PlotCanvas& canvas, double width) const
{
    if (!ValidStage())
        return 0.0;
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    const std::vector<LegendEntry> legendLines = LegendLines(canvas, LegendWrapBelow(width));
    const double legend = legendLines.empty() ? 0.0 : LegendGrid(canvas, legendLines, width).first * 1.2;
    // A line and a half to the legend, its rows, half a line, the caption and a line under it.
    const double lines = 1.5 + legend + 0.5 + CaptionLines(canvas, static_cast<int>(width)).size() + 1.0;
    return std::max(0.0, lines - c_titleBlockLines);
}

void TolvanGraphicsRes::DrawCaption(PlotCanvas& canvas)
{
    canvas.SetFont(QStringLiteral("Arial"), static_cast<int>(1.25 * m_nFontSize), false);
    const int h = std::abs(canvas.TextHeight());
    const bool beside = IsCaptionBeside();
    const QRect area = beside ? CaptionArea() : Mapping().LogicalArea().normalized();
    // Beside, from the column's top; below, from a line and a half under the frame.
    const int legendTop = beside ? area.bottom() - h : area.top() - 3 * h / 2;
    const int rows = beside ? DrawLegend(canvas, QPoint(area.left(), legendTop), 0.0, area.width() - c_legendText)
                            : DrawLegend(canvas, QPoint(area.left() + c_legendIndent, legendTop), area.width(),
                                         LegendWrapBelow(area.width()));
    const QStringList lines = CaptionLines(canvas, area.width());
    m_strTitle = CaptionText();
    canvas.SetTextColor(QColor(17, 0, 0));
    canvas.SetTextAlign(beside ? Align::Left | Align::Top : Align::Center | Align::Top);
    const int x = beside ? area.left() : (area.left() + area.right()) / 2;
    int y = legendTop - (rows > 0 ? rows * (h + h / 5) : 0);
    for (const QString& line : lines) {
        canvas.Text(QPoint(x, y), line);
        y -= h;
    }
}

void TolvanGraphicsRes::SetAxisScales()
{
    m_axes[1].m_bShown = 0;
    m_axes[2].m_bShown = 0;
    struct Axis { bool shown; const char* title; int dimension; float scale; };
    const Axis axes[] = {
        {m_bShowPressures != 0, "Pressure %1", Dim::Stress, PressureScale(LargestDrawnPressure())},
        {m_bShowBending != 0, "Bending Moment %1", Dim::MomentPerRun, MomentScale()},
        {m_bShowShear != 0, "Shear Force %1", Dim::ForcePerRun,
         RoundedScale(LargestAbs([](const TolvanLevelResult& r) { return r.m_dShearForce; }, Dim::ForcePerRun),
                      HalfWidth())},
    };
    int slot = 0;
    for (const Axis& axis : axes) {
        if (!axis.shown)
            continue;
        auto& s = m_axes[slot++];
        s.m_bShown = 1;
        s.m_sTitle = QString::fromLatin1(axis.title).arg(m_model.Units().Label(axis.dimension, true, false));
        s.m_dValuePerWorld = 1.0 / axis.scale;
    }
}
