/*
 * Draws one curve over a logarithmic abscissa and a linear ordinate, for either of two quantities
 * chosen in the constructor. LoadCurve sets the texts and keeps the points that can be drawn, and
 * CalcExtents turns them into whole decades and round ordinate limits. It also sets the decade
 * width that WorldX multiplies by, so it has to run before DrawPlot and again after new points are
 * loaded. DrawPlot paints grid, curve and legend in that order, which leaves the legend on top.
 */
#include "graphics/core/StiffnessCurvesPlot.h"

#include <algorithm>
#include <cmath>

using namespace Pelix;

namespace {

// The graph is this many times as wide as high.
constexpr double c_aspect = 1.5;
const QColor c_gridColour(200, 200, 200);

int Round(double v) { return static_cast<int>(std::lround(v)); }

// The lower and upper logical y of an area (y up).
int LowY(const QRect& area) { return std::min(area.top(), area.bottom()); }
int HighY(const QRect& area) { return std::max(area.top(), area.bottom()); }

} // namespace

StiffnessCurvesPlot::StiffnessCurvesPlot(bool kStar)
    : m_bKStar(kStar), m_strTitle(kStar ? QStringLiteral("K* Curves") : QStringLiteral("Stiffness Curves"))
{
    // Starts with the texts set and no points, for which CalcExtents falls back on one decade from
    // 1 to 10.
    LoadCurve({});
}

void StiffnessCurvesPlot::LoadCurve(const std::vector<QPointF>& points)
{
    m_sGraphTitle = m_bKStar ? QStringLiteral("K*d vs d'd/H'") : QStringLiteral("RF,G vs d'd/H'");
    m_sOrdinate = m_bKStar ? QStringLiteral("K*d") : QStringLiteral("RF,G");
    m_sAbscissa = QStringLiteral("d'/H' ratio");
    m_sVerticalAxisTitle = m_sOrdinate;
    m_points.clear();
    // An abscissa of zero or less has no logarithm, and a value that is not finite would spoil the
    // extents, so such points are dropped here and nothing later needs to test for them.
    for (const QPointF& p : points)
        if (p.x() > 0.0 && std::isfinite(p.x()) && std::isfinite(p.y()))
            m_points.push_back(p);
}

double StiffnessCurvesPlot::WorldX(double x) const { return std::log10(x) * m_dDecadeWidth; }

// The ordinate range starts out at 0 on both ends, so it includes 0 whatever the points are.
void StiffnessCurvesPlot::CalcExtents()
{
    double lowX = 1.0;
    double highX = 10.0;
    double lowY = 0.0;
    double highY = 0.0;
    if (!m_points.empty()) {
        lowX = highX = m_points.front().x();
        for (const QPointF& p : m_points) {
            lowX = std::min(lowX, p.x());
            highX = std::max(highX, p.x());
            lowY = std::min(lowY, p.y());
            highY = std::max(highY, p.y());
        }
    }
    // Whole decades across, the ordinate from 0 (or below) to a round value above the curve.
    m_nFirstDecade = static_cast<int>(std::floor(std::log10(lowX) + 1e-9));
    // At least one decade wide, even for a single point. The small tolerance keeps a value on a
    // decade from being rounded into the next: abscissas from 0.02 to 3 give the decades -2 to 1.
    m_nLastDecade = std::max(m_nFirstDecade + 1, static_cast<int>(std::ceil(std::log10(highX) - 1e-9)));
    // A curve lying wholly at 0 has no height; a range of 1 avoids a division by zero in the
    // scale.
    if (!(highY > lowY))
        highY = lowY + 1.0;
    // With a step of 5, a highest value of 20 gives an upper limit of 25, and so does 22.
    const double step = PlotTicks::NiceStep(highY - lowY, 8);
    if (step > 0.0) {
        lowY = std::floor(lowY / step) * step;
        // A step above the highest point, even one on a step: the curve never runs along the top edge.
        highY = (std::floor(highY / step + 1e-9) + 1.0) * step;
    }
    // Makes the width 1.5 times the height in world units: a range of 30 over 3 decades gives 15
    // for each decade.
    m_dDecadeWidth = c_aspect * (highY - lowY) / (m_nLastDecade - m_nFirstDecade);
    m_extents = {m_nFirstDecade * m_dDecadeWidth, m_nLastDecade * m_dDecadeWidth, lowY, highY};
}

QMarginsF StiffnessCurvesPlot::LabelRoom(PlotCanvas& canvas) const
{
    // The legend's height and its margins above the graph's top, so that it covers no point.
    canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
    return QMarginsF(0.0, 2.4 * canvas.TextHeight(), 0.0, 0.0);
}

void StiffnessCurvesPlot::DrawPlot(PlotCanvas& canvas)
{
    DrawLogGrid(canvas);
    DrawCurve(canvas);
    DrawLegend(canvas);
}

void StiffnessCurvesPlot::DrawLogGrid(PlotCanvas& canvas) const
{
    const QRect area = Mapping().LogicalArea();
    const PlotExtents& e = Mapping().Extents();
    canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
    const int h = canvas.TextHeight();
    canvas.SetPen(c_gridColour, PlotPenStyle::Solid, 1);
    for (double y : PlotTicks::Values(e.ymin, e.ymax, PlotTicks::NiceStep(e.Height(), 8))) {
        const int ly = Mapping().WorldToLogical(QPointF(0.0, y)).y();
        canvas.Line(QPoint(area.left(), ly), QPoint(area.right(), ly));
    }
    // A line at every multiple of each decade, the decades labelled below the graph.
    canvas.ClearClip();
    // The clip is off from here on, because the texts stand outside the graph's area.
    canvas.SetTextColor(Qt::black);
    canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Top);
    for (int decade = m_nFirstDecade; decade <= m_nLastDecade; ++decade) {
        const double base = std::pow(10.0, decade);
        // The last decade closes the graph, so it gets its own line but none of its multiples.
        for (int k = 1; k <= (decade < m_nLastDecade ? 9 : 1); ++k) {
            const int lx = Mapping().WorldToLogical(QPointF(WorldX(k * base), 0.0)).x();
            canvas.SetPen(k == 1 ? QColor(150, 150, 150) : c_gridColour, PlotPenStyle::Solid, 1);
            canvas.Line(QPoint(lx, LowY(area)), QPoint(lx, HighY(area)));
            if (k == 1)
                canvas.Text(QPoint(lx, LowY(area) - Round(0.3 * h)), QString::number(base, 'g', 6));
        }
    }
    canvas.Text(QPoint(area.center().x(), LowY(area) - Round(1.6 * h)), m_sAbscissa);
    canvas.SetFont(QStringLiteral("Arial"), Round(1.25 * m_nFontSize), false);
    canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Bottom);
    canvas.Text(QPoint(area.center().x(), HighY(area) + Round(0.5 * h)), m_sGraphTitle);
    // Clipping is set again before the curve and the legend are drawn.
    canvas.SetClip(area);
    SelectStockPen(canvas);
}

void StiffnessCurvesPlot::DrawCurve(PlotCanvas& canvas) const
{
    if (m_points.empty())
        return;
    QPolygon line;
    for (const QPointF& p : m_points)
        line << Mapping().WorldToLogical(QPointF(WorldX(p.x()), p.y()));
    SelectPen(canvas, 1, PlotPenStyle::Solid, 2);
    canvas.Polyline(line);
    // Point symbols a little over a millimetre across.
    canvas.SetBrush(LineColor(1), PlotBrushStyle::Solid);
    // The squares use the polyline's own points, so they sit exactly on its corners.
    for (const QPoint& p : line)
        canvas.Rectangle(p - QPoint(6, 6), p + QPoint(6, 6));
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    SelectStockPen(canvas);
}

void StiffnessCurvesPlot::DrawLegend(PlotCanvas& canvas) const
{
    const QRect area = Mapping().LogicalArea();
    canvas.SetFont(QStringLiteral("Arial"), m_nFontSize, false);
    const int h = canvas.TextHeight();
    const int w = canvas.TextWidth(m_sGraphTitle);
    // A framed key in the upper right corner: a line sample and the curve's name.
    const int right = area.right() - Round(0.5 * h);
    const int top = HighY(area) - Round(0.5 * h);
    // Three text heights beyond the name's width: the line sample ends at 2.2, the name starts at
    // 2.6, and 0.4 is left at the right.
    const int left = right - w - 3 * h;
    const int bottom = top - Round(1.6 * h);
    SelectStockPen(canvas);
    canvas.SetBrush(Qt::white, PlotBrushStyle::Solid);
    canvas.Rectangle(QPoint(left, top), QPoint(right, bottom));
    canvas.SetBrush(Qt::white, PlotBrushStyle::None);
    const int y = (top + bottom) / 2;
    SelectPen(canvas, 1, PlotPenStyle::Solid, 2);
    canvas.Line(QPoint(left + Round(0.4 * h), y), QPoint(left + Round(2.2 * h), y));
    canvas.SetTextColor(Qt::black);
    canvas.SetTextAlign(PlotAlign::Left | PlotAlign::Top);
    canvas.Text(QPoint(left + Round(2.6 * h), y + h / 2), m_sGraphTitle);
    SelectStockPen(canvas);
}
