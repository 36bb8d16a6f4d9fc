// The curve graph of the curve editor: titles, the logarithmic abscissa and
// a picture of a stiffness curve.
#include "PlotRecording.h"
#include "graphics/core/StiffnessCurvesPlot.h"
#include "platform/gui/core/PlotRecorder.h"

#include <QDir>
#include <QRect>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include "KervTestPaths.h"

using namespace Pelix;

namespace {

// Every recording uses the same 640 by 480 size, so coordinates are comparable between tests. The
// drawing is also what the legend test relies on before it reads the plot's mapping.
PlotRecorder Record(StiffnessCurvesPlot& plot)
{
    return RecordPlot(plot, QSizeF(640, 480));
}

// The abscissae run from 1e-5 to 0.05. The last one lies inside a decade, so the 0.1 label
// expected below comes from the axis running on to the next whole decade, not from a point.
const std::vector<QPointF> c_curve = {{1e-5, 1.0}, {1e-4, 0.95}, {1e-3, 0.7}, {1e-2, 0.35}, {0.05, 0.2}};

} // namespace

TEST(StiffnessCurvesPlot, TitlesFollowTheCurveKind)
{
    StiffnessCurvesPlot kStar(true);
    EXPECT_EQ(kStar.GetTitle(), "K* Curves");
    EXPECT_EQ(kStar.m_sGraphTitle, "K*d vs d'd/H'");
    EXPECT_EQ(kStar.m_sOrdinate, "K*d");
    StiffnessCurvesPlot stiffness(false);
    stiffness.LoadCurve(c_curve);
    EXPECT_EQ(stiffness.GetTitle(), "Stiffness Curves");
    EXPECT_EQ(stiffness.m_sGraphTitle, "RF,G vs d'd/H'");
    const QStringList texts = Record(stiffness).Texts();
    // QStringList matches whole strings, so the graph title, which contains a similar ratio, does
    // not count here.
    EXPECT_EQ(texts.count("d'/H' ratio"), 1) << "one abscissa label";
    EXPECT_FALSE(texts.contains("d'd/H' ratio"));
    EXPECT_TRUE(texts.contains("RF,G"));
    for (const char* decade : {"1e-05", "0.0001", "0.001", "0.01", "0.1"})
        EXPECT_TRUE(texts.contains(decade)) << decade;
}

TEST(StiffnessCurvesPlot, PointsWithoutPlaceOnTheLogAxisAreSkipped)
{
    StiffnessCurvesPlot plot(false);
    // Zero, a negative number and NaN have no usable logarithm, so two of the five points remain:
    // 1e-3 and 1e-2.
    plot.LoadCurve({{0.0, 1.0}, {-1.0, 0.9}, {1e-3, 0.7}, {std::nan(""), 0.5}, {1e-2, 0.3}});
    ASSERT_EQ(plot.PlottedPoints().size(), 2u);
    PlotRecorder rec = Record(plot);
    const auto curves = rec.WithPen(PlotPrimitive::Kind::Polyline, PlotBase::LineColor(1));
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points.size(), 2);
    // A point wrongly kept would turn an infinite or NaN logarithm into a wild coordinate, which
    // this bound catches.
    for (const QPoint& p : curves[0].points) {
        EXPECT_LT(std::abs(p.x()), 1000000);
        EXPECT_LT(std::abs(p.y()), 1000000);
    }

    // The same plot is reused, so this also shows that loading an empty curve drops the earlier
    // points.
    plot.LoadCurve({});
    EXPECT_TRUE(Record(plot).WithPen(PlotPrimitive::Kind::Polyline, PlotBase::LineColor(1)).empty());
    EXPECT_TRUE(plot.m_extents.IsValid()) << "axes without points";
}

TEST(StiffnessCurvesPlot, Picture)
{
    StiffnessCurvesPlot plot(false);
    plot.LoadCurve(c_curve);
    QImage image(QSize(720, 520), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        plot.Render(painter, QRectF(0, 0, 720, 520), 96.0);
    }
    const QString dir = QStringLiteral(KERV_BINARY_DIR "/screenshots");
    // QImage::save does not create directories.
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + "/graphics_stiffness_curve.png"));
}

// A rising K*d curve ends in the upper right corner, where the legend stands:
// the legend covers no point, and the highest point stays below the top edge.
TEST(StiffnessCurvesPlot, LegendCoversNoPointAndTheTopHasRoom)
{
    StiffnessCurvesPlot plot(true);
    plot.LoadCurve({{1e-4, 0.2}, {1e-3, 0.5}, {1e-2, 1.2}, {0.1, 2.0}});
    PlotRecorder rec = Record(plot);
    const auto boxes = rec.WithPen(PlotPrimitive::Kind::Rectangle, Qt::black);
    // Other black rectangles may be drawn; the solid fill tells the legend apart.
    const auto legend = std::find_if(boxes.begin(), boxes.end(),
                                     [](const PlotPrimitive& p) { return p.brushStyle == PlotBrushStyle::Solid; });
    ASSERT_NE(legend, boxes.end());
    const QRect box = QRect(legend->points[0], legend->points[1]).normalized();
    const auto curve = rec.WithPen(PlotPrimitive::Kind::Polyline, PlotBase::LineColor(1));
    ASSERT_EQ(curve.size(), 1u);
    // Logical y grows upwards, so after normalizing, QRect's bottom(), the larger y, is the
    // graph's top edge.
    const QRect area = plot.Mapping().LogicalArea().normalized();
    for (const QPoint& p : curve[0].points) {
        EXPECT_FALSE(box.adjusted(-8, -8, 8, 8).contains(p)) << p.x() << ", " << p.y();
        EXPECT_LT(p.y(), area.bottom() - 10) << "the highest point touches the top";
    }
}
