// The plot base: mapping, zoom and pan, hit-testing, axis steps, drawing.
#include "platform/data/CTitles.h"
#include "platform/gui/CPlot.h"
#include "platform/gui/PlotExport.h"
#include "platform/gui/core/PlotBase.h"
#include "platform/gui/core/PlotRecorder.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Pelix;

namespace {

// A square from (-1, 0) to (1, 2) with one axis slot.
class SquarePlot : public PlotBase
{
public:
    void CalcExtents() override { m_extents = m_next; }
    void UpdateAxes() override
    {
        m_axes[0].m_bShown = 1;
        m_axes[0].m_sTitle = QStringLiteral("Force [kN]");
        m_axes[0].m_dValuePerWorld = 50.0;
        m_sVerticalAxisTitle = QStringLiteral("Level [m]");
    }
    void DrawPlot(PlotCanvas& canvas) override
    {
        if (m_bGridLines)
            DrawGridlines(canvas);
        SelectPen(canvas, 3, PlotPenStyle::Solid, 2);
        canvas.Polyline(QPolygon({Mapping().WorldToLogical({-1, 0}), Mapping().WorldToLogical({1, 2})}));
        canvas.SetTextAlign(PlotAlign::Center | PlotAlign::Top);
        canvas.Text(Mapping().WorldToLogical({0, 1}), QStringLiteral("middle"));
    }
    PlotExtents m_next{-1.0, 1.0, 0.0, 2.0};
};

} // namespace

TEST(PlotMapping, LogicalUnitsAreTenthsOfAMillimetreWithYUp)
{
    PlotMapping m;
    // 254 dpi: one device pixel per logical unit; 1000 x 500 pixels show 10 x 5 world units.
    m.Fit({0.0, 10.0, 0.0, 5.0}, QRectF(0, 0, 1000, 500), 254.0, true);
    EXPECT_DOUBLE_EQ(m.Hx(), 100.0);
    EXPECT_DOUBLE_EQ(m.Hy(), 100.0);
    struct Case { QPointF world; QPointF device; };
    for (const Case& c : {Case{{0, 0}, {0, 500}}, Case{{10, 5}, {1000, 0}}, Case{{2.5, 1}, {250, 400}}}) {
        EXPECT_EQ(m.WorldToDevice(c.world), c.device);
        EXPECT_EQ(m.DeviceToWorld(c.device), c.world);
    }
    EXPECT_EQ(m.WorldToLogical({2.509, -1.999}), QPoint(250, -199)); // truncated toward zero
}

TEST(PlotMapping, EqualScalesCentreTheExtents)
{
    PlotMapping m;
    m.Fit({-1.0, 1.0, 0.0, 2.0}, QRectF(0, 0, 400, 200), 254.0, true);
    EXPECT_DOUBLE_EQ(m.Hx(), 100.0);
    EXPECT_DOUBLE_EQ(m.Hy(), 100.0);
    EXPECT_EQ(m.WorldToDevice({0, 1}), QPointF(200, 100));
    EXPECT_DOUBLE_EQ(m.Extents().xmin, -2.0);
    EXPECT_DOUBLE_EQ(m.Extents().xmax, 2.0);
}

TEST(PlotMapping, DegenerateExtentsNeverGiveAnInfiniteScale)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const PlotExtents& e : {PlotExtents{3, 3, 0, 1}, PlotExtents{0, 1, 5, 5}, PlotExtents{2, 1, 0, 1},
                                 PlotExtents{nan, 1, 0, 1}, PlotExtents{0, inf, 0, 1}, PlotExtents{-9.99e10, 9.99e10, 0, 0}}) {
        PlotMapping m;
        m.Fit(e, QRectF(0, 0, 300, 300), 96.0, true);
        EXPECT_TRUE(std::isfinite(m.Hx()) && m.Hx() > 0.0);
        EXPECT_TRUE(std::isfinite(m.Hy()) && m.Hy() > 0.0);
        EXPECT_TRUE(m.Extents().IsValid());
        const QPointF p = m.WorldToDevice({m.Extents().xmin, m.Extents().ymax});
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    }
}

TEST(PlotZoom, ZoomPanAndUnzoom)
{
    const PlotExtents full{0, 10, 0, 10};
    PlotZoom zoom;
    EXPECT_FALSE(zoom.ZoomTo(QRectF(QPointF(1, 1), QPointF(1.005, 5)), full)); // too thin
    EXPECT_FALSE(zoom.IsZoomed());
    EXPECT_TRUE(zoom.ZoomTo(QRectF(QPointF(6, 8), QPointF(2, 4)), full));        // corners in any order
    PlotExtents w = zoom.Apply(full);
    EXPECT_DOUBLE_EQ(w.xmin, 2);
    EXPECT_DOUBLE_EQ(w.ymax, 8);
    zoom.ZoomBy(0.5, QPointF(4, 6), full);
    w = zoom.Apply(full);
    EXPECT_DOUBLE_EQ(w.xmin, 3);
    EXPECT_DOUBLE_EQ(w.xmax, 5);
    zoom.Pan(QPointF(1, -1), full);
    w = zoom.Apply(full);
    EXPECT_DOUBLE_EQ(w.xmin, 4);
    EXPECT_DOUBLE_EQ(w.ymin, 4);
    zoom.UnZoom();
    EXPECT_DOUBLE_EQ(zoom.Apply(full).xmax, 10);
}

TEST(PlotHit, NearestPointSegmentAndSnap)
{
    PlotMapping m;
    m.Fit({0.0, 10.0, 0.0, 10.0}, QRectF(0, 0, 1000, 1000), 254.0, true);
    const QPointF points[] = {{1, 1}, {5, 5}, {5.05, 5}};
    EXPECT_EQ(PlotHit::NearestPoint(m, points, 3, m.WorldToDevice({5.04, 5}), 6.0), 2);
    EXPECT_EQ(PlotHit::NearestPoint(m, points, 3, m.WorldToDevice({3, 3}), 6.0), -1);
    EXPECT_TRUE(PlotHit::NearSegment(m, {0, 0}, {10, 0}, m.WorldToDevice({5, 0.04}), 5.0));
    EXPECT_FALSE(PlotHit::NearSegment(m, {0, 0}, {4, 0}, m.WorldToDevice({5, 0.0}), 5.0));
    EXPECT_TRUE(PlotHit::InPlotArea(m, QPointF(500, 500)));
    EXPECT_FALSE(PlotHit::InPlotArea(m, QPointF(-1, 500)));
    struct Case { double value, interval, snapped; };
    for (const Case& c : {Case{0.25, 0.5, 0.5}, Case{-0.25, 0.5, -0.5}, Case{-3.14, 0.1, -3.1}, Case{7.7, 0.0, 7.7},
                          Case{2.4, 1.0, 2.0}, Case{-2.5, 1.0, -3.0}})
        EXPECT_DOUBLE_EQ(PlotHit::Snap(c.value, c.interval), c.snapped) << c.value << " by " << c.interval;
}

TEST(PlotTicks, StepsAndLabels)
{
    struct Case { double range; int ticks; double step; };
    for (const Case& c : {Case{10, 5, 2}, Case{1, 4, 0.25}, Case{0.03, 3, 0.01}, Case{700, 7, 100}, Case{3, 1, 5},
                          Case{0, 5, 0}, Case{-1, 5, 0}, Case{std::nan(""), 5, 0}})
        EXPECT_DOUBLE_EQ(PlotTicks::NiceStep(c.range, c.ticks), c.step) << c.range;
    const std::vector<double> v = PlotTicks::Values(-0.3, 0.55, 0.25);
    EXPECT_EQ(v, (std::vector<double>{-0.25, 0.0, 0.25, 0.5}));
    EXPECT_EQ(PlotTicks::Label(0.5, 0.25), "0.50");
    EXPECT_EQ(PlotTicks::Label(-200, 100), "-200");
    EXPECT_TRUE(PlotTicks::Values(0, 1, 0).empty());
    struct Finer { double step; double finer; };
    for (const Finer& c : {Finer{5, 4}, Finer{4, 2.5}, Finer{2.5, 2}, Finer{2, 1}, Finer{1, 0.5}, Finer{10, 5},
                           Finer{0.1, 0.05}, Finer{250, 200}, Finer{0, 0}, Finer{std::nan(""), 0}})
        EXPECT_DOUBLE_EQ(PlotTicks::FinerStep(c.step), c.finer) << c.step;
}

// A horizontal axis whose round end values fall on the area's edges, in
// areas from roomy down to three labels wide, at a small and a large text
// size: at least two labelled ticks, each label whole above the area's
// width (the outer ones reaching at most into the room beside it, never
// over the level axis title) and apart from its neighbours.
TEST(PlotBase, EveryAxisHasTwoLabelledTicksApart)
{
    SquarePlot plot;
    for (int font : {80, 180})
        for (int width = 150; width <= 700; width += 10) {
            plot.m_nFontSize = font;
            PlotRecorder rec(96.0);
            plot.Draw(rec, QRectF(0, 0, width, 2 * width + 400), 96.0);
            const QRect area = plot.Mapping().LogicalArea();
            ASSERT_NEAR(plot.Mapping().Extents().xmax * plot.m_axes[0].m_dValuePerWorld, 50.0, 1e-6);
            rec.SetFont(QStringLiteral("Arial"), font, false);
            const int hA = rec.TextHeight();
            if (area.width() < 3 * rec.TextWidth(QStringLiteral("-50")))
                continue;
            int titleLeft = 0;
            std::vector<std::pair<int, int>> labels;   // left and right ends, in order
            for (const PlotPrimitive& p : rec.Primitives()) {
                if (p.kind != PlotPrimitive::Kind::Text || p.clipped)
                    continue;
                const int w = rec.TextWidth(p.text);
                if (p.text == "Level [m]")
                    titleLeft = p.points[0].x() - w;
                else if (p.points[0].y() > area.bottom() && p.points[0].y() < area.bottom() + hA && !p.text.isEmpty())
                    labels.emplace_back(p.points[0].x() - w / 2, p.points[0].x() + w / 2);
            }
            const QString where = QStringLiteral("%1 pt, %2 px wide").arg(font / 10).arg(width);
            EXPECT_GE(labels.size(), 2u) << qPrintable(where);
            for (std::size_t k = 0; k < labels.size(); ++k) {
                EXPECT_GT(labels[k].first, area.left()) << qPrintable(where);   // clear of the level title
                EXPECT_LE(labels[k].second, area.right() + 2 * hA) << qPrintable(where);
                if (k > 0) {
                    EXPECT_GT(labels[k].first, labels[k - 1].second) << qPrintable(where);
                }
            }
            EXPECT_LT(titleLeft, area.left());
        }
}

TEST(PlotBase, DrawsClippedPlotThenAxesWithTitles)
{
    SquarePlot plot;
    PlotRecorder rec(254.0);
    plot.Draw(rec, QRectF(0, 0, 2000, 1600), 254.0);
    const QStringList texts = rec.Texts();
    EXPECT_TRUE(texts.contains("middle"));
    EXPECT_TRUE(texts.contains("Force [kN]"));
    EXPECT_TRUE(texts.contains("Level [m]"));
    // The square fits the area with equal scales; its diagonal runs corner to corner in x.
    const auto curves = rec.WithPen(PlotPrimitive::Kind::Polyline, PlotBase::LineColor(3));
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points[0].x(), -curves[0].points[1].x());
    EXPECT_EQ(curves[0].penWidth, 2);
    // Tick labels of the force axis lie inside the area's width and do not repeat.
    const QRect area = plot.Mapping().LogicalArea();
    QStringList ticks;
    for (const PlotPrimitive& p : rec.Primitives())
        if (p.kind == PlotPrimitive::Kind::Text && p.points[0].y() > area.bottom() && p.text != "Force [kN]") {
            EXPECT_GE(p.points[0].x(), area.left());
            EXPECT_LE(p.points[0].x(), area.right());
            EXPECT_FALSE(ticks.contains(p.text));
            ticks << p.text;
        }
    EXPECT_GE(ticks.size(), 3);
}

TEST(PlotBase, ImagesAreIndependentOfTheScreenAndRepeatable)
{
    SquarePlot plot;
    plot.m_bGridLines = 1;
    const QImage a = PlotExport::RenderImage(plot, QSize(600, 480), 96.0);
    const QImage b = PlotExport::RenderImage(plot, QSize(600, 480), 96.0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.dotsPerMeterX(), 3780);
    // The curve is painted in its colour somewhere in the picture.
    bool red = false;
    for (int y = 0; y < a.height() && !red; ++y)
        for (int x = 0; x < a.width() && !red; ++x)
            red = a.pixelColor(x, y) == PlotBase::LineColor(3);
    EXPECT_TRUE(red);
    // A degenerate plot still draws.
    plot.m_next = {1, 1, 1, 1};
    EXPECT_FALSE(PlotExport::RenderImage(plot, QSize(300, 200), 96.0).isNull());
}

TEST(PlotBase, SavesPngSvgAndPdf)
{
    QTemporaryDir dir;
    SquarePlot plot;
    for (const char* name : {"p.png", "p.svg", "p.pdf"}) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(PlotExport::Save(plot, path, QSize(500, 400), 96.0, {})) << name;
        EXPECT_GT(QFileInfo(path).size(), 100) << name;
    }
    EXPECT_FALSE(PlotExport::Save(plot, dir.filePath("p.bmp"), QSize(500, 400), 96.0, {}));
    QFile svg(dir.filePath("p.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    EXPECT_TRUE(text.contains("middle"));
    EXPECT_TRUE(text.contains("Force [kN]"));
}

TEST(PlotBase, FixedDrawingScale)
{
    SquarePlot plot;
    PlotRecorder rec(254.0);
    EXPECT_FALSE(plot.SetDrawingScale(0.0));
    EXPECT_FALSE(plot.SetDrawingScale(std::nan("")));
    EXPECT_EQ(plot.m_nScaleMode, 0);
    // 1 : 100 of metres: one world unit is 10 mm, 100 logical units.
    ASSERT_TRUE(plot.SetDrawingScale(100.0));
    plot.Draw(rec, QRectF(0, 0, 2000, 1600), 254.0);
    EXPECT_DOUBLE_EQ(plot.ScaleX(), 100.0);
    EXPECT_DOUBLE_EQ(plot.ScaleY(), 100.0);
    EXPECT_DOUBLE_EQ(plot.DrawingScale(), 100.0);
    const QPointF a = plot.Mapping().WorldToDevice({0, 0});
    const QPointF b = plot.Mapping().WorldToDevice({1, 1});
    EXPECT_DOUBLE_EQ(b.x() - a.x(), 100.0);   // 10 mm at 254 dpi
    EXPECT_DOUBLE_EQ(a.y() - b.y(), 100.0);
}

// A drawing scale keeps the top of the drawing in view, its middle at the
// area's middle, and the level ticks inside the frame, also after a pan.
TEST(PlotBase, FixedDrawingScaleKeepsTheTopInViewAndTicksInside)
{
    SquarePlot plot;
    plot.m_next = {-20.0, 20.0, -40.0, 10.0};   // taller than the area at 1 : 100
    ASSERT_TRUE(plot.SetDrawingScale(100.0));
    for (const QPointF pan : {QPointF(0.0, 0.0), QPointF(3.0, -4.5)}) {
        if (!pan.isNull())
            plot.Zoom().Pan(pan, plot.FullExtents());
        PlotRecorder rec(254.0);
        plot.Draw(rec, QRectF(0, 0, 2000, 1600), 254.0);
        EXPECT_DOUBLE_EQ(plot.ScaleY(), 100.0);
        const QRectF area = plot.Mapping().DeviceArea();
        EXPECT_NEAR(plot.Mapping().WorldToDevice({0.0, 10.0 + pan.y()}).y(), area.top(), 1e-6);
        EXPECT_NEAR(plot.Mapping().WorldToDevice({pan.x(), 0.0}).x(), area.center().x(), 1e-6);
        // The level ticks: short lines left of the frame, each at a level inside it.
        const QRect frame = plot.Mapping().LogicalArea();
        int ticks = 0;
        for (const PlotPrimitive& p : rec.Primitives())
            if (p.kind == PlotPrimitive::Kind::Line && p.points[0].y() == p.points[1].y() && p.points[0].x() == frame.left() &&
                p.points[1].x() < frame.left()) {
                ++ticks;
                EXPECT_GE(p.points[0].y(), frame.top());
                EXPECT_LE(p.points[0].y(), frame.bottom());
            }
        EXPECT_GT(ticks, 2);
    }
}

// Room kept for labels around the extents: the extents still show whole,
// and the room lies between them and the area's edge.
TEST(PlotMapping, RoomForLabelsLiesBetweenTheExtentsAndTheEdge)
{
    PlotMapping m;
    // 254 dpi: a logical unit is a pixel; 1000 x 1000 pixels, 100 logical units of room above.
    m.Fit({0.0, 10.0, 0.0, 10.0}, QRectF(0, 0, 1000, 1000), 254.0, true, QMarginsF(0, 100, 0, 0));
    EXPECT_DOUBLE_EQ(m.Hy(), 90.0);
    EXPECT_DOUBLE_EQ(m.Hx(), 90.0);
    // The top of the extents stands 100 logical units below the area's top edge.
    EXPECT_NEAR(m.WorldToDevice({5.0, 10.0}).y(), 100.0, 1e-9);
    EXPECT_NEAR(m.WorldToDevice({5.0, 0.0}).y(), 1000.0, 1e-9);
    // Room larger than the area never inverts the mapping.
    m.Fit({0.0, 10.0, 0.0, 10.0}, QRectF(0, 0, 100, 100), 254.0, true, QMarginsF(0, 5000, 0, 0));
    EXPECT_GT(m.Hy(), 0.0);
}

namespace {

class SquareView : public CPlot
{
public:
    SquareView() { SetPlot(&m_plot); }
    SquarePlot m_plot;
};

void Mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

} // namespace

// A right press starts a zoom rectangle; when its release went elsewhere (a
// context menu took it), the next move without the button ends the drag.
TEST(CPlot, ZoomRectangleEndsWhenItsButtonWentUpElsewhere)
{
    SquareView view;
    view.resize(400, 300);
    view.grab();
    Mouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(view.IsDragging());
    Mouse(view, QEvent::MouseMove, {150, 140}, Qt::NoButton, Qt::RightButton);
    EXPECT_TRUE(view.IsDragging());
    Mouse(view, QEvent::MouseMove, {180, 160}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(view.IsDragging());
    EXPECT_FALSE(view.m_plot.Zoom().IsZoomed());
}
