// Labels of the plot views stay inside the plot area: on the bundled
// example and on the same model five times taller, in both unit systems,
// at every stage; and no curve strikes through a strut label or the legend.
#include "PlotRecording.h"
#include "ResultsFixture.h"

#include "graphics/core/DataEntryPlot.h"
#include "graphics/core/ModelDrawing.h"
#include "graphics/core/ResultsPlot.h"
#include "graphics/core/TolvanGraphicsDataPlot.h"
#include "platform/gui/core/PlotRecorder.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>
#include "KervTestPaths.h"

using namespace Pelix;
using namespace Pelix::Data;
using Kind = PlotPrimitive::Kind;

namespace {

PlotRecorder Record(PlotBase& plot, QSize size = QSize(900, 900))
{
    return RecordPlot(plot, QSizeF(size));
}

// Every level of the model times a factor: the same walls, taller.
void ScaleLevels(KervData& model, double k)
{
    for (VekKervStage& stage : model.m_stages) {
        for (VekKervNode& node : stage.m_vNodes)
            node.SetLevel(k * node.GetLevel());
        for (int side = 0; side < 2; ++side) {
            for (VekLayer& layer : stage.Layers(side))
                layer.SetTopLevel(k * layer.GetTopLevel());
            for (auto& point : stage.Water(side).m_vPoints) {
                point.m_dLevel *= k;
                point.m_dPressure *= k;
            }
        }
        for (VekLevelRelatedParameter& p : stage.m_vWallEIProfile)
            p.SetLevel(k * p.GetLevel());
    }
    for (VekSurcharge& s : model.m_surcharges)
        s.SetLevelLoad(k * s.GetLevelLoad());
    for (VekKervStrut& s : model.m_struts)
        s.SetLevelStrut(k * s.GetLevelStrut());
    for (VekKervWallLoad& l : model.m_wallLoads) {
        l.m_dTopLevel *= k;
        l.m_dBaseLevel *= k;
    }
    auto& params = model.m_nodeGenParams;
    params.m_dTopLevel *= k;
    params.m_dRigidBoundaryLevel *= k;
    params.m_dUserToeLevel *= k;
}

// The first text drawn inside the plot (while clipped) that sticks out of
// the plot area; empty when all lie inside.
QString TextOutside(const PlotBase& plot, PlotRecorder& rec)
{
    const QRect area = plot.Mapping().LogicalArea().normalized();
    const std::vector<PlotPrimitive> primitives = rec.Primitives();
    for (const PlotPrimitive& p : primitives) {
        if (p.kind != Kind::Text || !p.clipped || p.text.trimmed().isEmpty())
            continue;
        rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
        const QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
        if (!area.contains(box))
            return QStringLiteral("\"%1\" at (%2, %3)-(%4, %5) outside (%6, %7)-(%8, %9)")
                .arg(p.text).arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())
                .arg(area.left()).arg(area.top()).arg(area.right()).arg(area.bottom());
    }
    return {};
}

} // namespace

TEST(PlotLabels, InputViewsKeepEveryLabelInside)
{
    for (double k : {1.0, 5.0}) {
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            auto doc = AnalysedProppedWall();
            ScaleLevels(doc->ModelData(), k);
            doc->ModelData().Units().SetSystem(system);
            DataEntryPlot entry(*doc);
            TolvanGraphicsDataPlot input(*doc);
            for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
                doc->m_nCurrentStage = stage;
                for (PlotBase* plot : std::initializer_list<PlotBase*>{&entry, &input}) {
                    PlotRecorder rec = Record(*plot);
                    EXPECT_EQ(TextOutside(*plot, rec), QString())
                        << plot->GetTitle().toStdString() << " x" << k << " stage " << stage
                        << (system == CUnit::System::Metric ? " metric" : " US");
                }
            }
        }
    }
}

TEST(PlotLabels, ResultsPlotKeepsEveryLabelInside)
{
    for (double k : {1.0, 5.0}) {
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            auto doc = AnalysedProppedWall();
            ScaleLevels(doc->ModelData(), k);
            doc->ModelData().Units().SetSystem(system);
            // Four axes above the plot: the least height left for it.
            const auto curves = WallCurvesPlot(*doc);
            ResultsPlot& plot = *curves;
            for (int fontSize : {80, 100, 180}) {
                plot.m_nFontSize = fontSize;
                for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
                    doc->m_nCurrentStage = stage;
                    PlotRecorder rec = Record(plot, QSize(1200, 900));
                    EXPECT_EQ(TextOutside(plot, rec), QString())
                        << "x" << k << " stage " << stage << " " << fontSize / 10 << " pt"
                        << (system == CUnit::System::Metric ? " metric" : " US");
                }
            }
        }
    }
}

namespace {

// Whether a segment of a polyline of the given pen width passes through a box.
bool CrossesBox(const PlotRecorder& rec, const QRect& box, std::size_t after)
{
    const auto& primitives = rec.Primitives();
    for (std::size_t i = after; i < primitives.size(); ++i) {
        const PlotPrimitive& p = primitives[i];
        if (p.kind != Kind::Polyline || p.penWidth != 2)
            continue;
        for (int k = 0; k + 1 < p.points.size(); ++k) {
            const QLineF segment(p.points[k], p.points[k + 1]);
            for (double t = 0.0; t <= 1.0; t += 0.01)
                if (box.contains(segment.pointAt(t).toPoint()))
                    return true;
        }
    }
    return false;
}

} // namespace

// The strut-force labels and the legend are written after the curves, on
// white: no curve drawn later runs through them.
TEST(PlotLabels, StrutLabelsAndLegendStandOnWhiteOverTheCurves)
{
    auto doc = AnalysedProppedWall();
    auto plot = WallCurvesPlot(*doc);
    PlotRecorder rec = Record(*plot, QSize(1200, 900));
    const auto& primitives = rec.Primitives();
    int labels = 0;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const PlotPrimitive& p = primitives[i];
        if (p.kind != Kind::Text || !p.text.contains(QStringLiteral("kN/m")) || p.textColour != PlotBase::LineColor(1))
            continue;
        ++labels;
        // A white box right before the text, and no curve after it.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(primitives[i - 1].kind, Kind::Rectangle);
        EXPECT_EQ(primitives[i - 1].brush, QColor(Qt::white));
        rec.SetFont(QStringLiteral("Arial"), p.fontSize, false);
        EXPECT_FALSE(CrossesBox(rec, ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align), i)) << p.text.toStdString();
    }
    EXPECT_GE(labels, 1);
    // The legend's white box comes after every curve.
    const auto legend = std::find_if(primitives.begin(), primitives.end(),
                                     [](const PlotPrimitive& p) { return p.kind == Kind::Text && p.text == "Displacements"; });
    ASSERT_NE(legend, primitives.end());
    const auto box = std::find_if(std::make_reverse_iterator(legend), primitives.rend(),
                                  [](const PlotPrimitive& p) { return p.kind == Kind::Rectangle; });
    ASSERT_NE(box, primitives.rend());
    EXPECT_EQ(box->brush, QColor(Qt::white));
    EXPECT_EQ(box->brushStyle, PlotBrushStyle::Solid);
    const std::size_t boxIndex = static_cast<std::size_t>(primitives.rend() - box - 1);
    for (std::size_t i = boxIndex + 1; i < primitives.size(); ++i)
        EXPECT_FALSE(primitives[i].kind == Kind::Polyline && primitives[i].penWidth == 2 && primitives[i].points.size() > 2)
            << "a curve after the legend box";
}

// The white box of a strut-force label leaves the step of the shear force
// at the strut in sight, the width of its line included, in metres and in
// feet (where the label is longest).
TEST(PlotLabels, StrutLabelLeavesTheShearStepInSight)
{
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(system);
        auto plot = WallCurvesPlot(*doc);
        PlotRecorder rec = Record(*plot, QSize(1200, 900));
        const auto& primitives = rec.Primitives();
        // The shear curve's step: two points at one level.
        QLine step;
        std::size_t drawn = 0;
        for (std::size_t i = 0; i < primitives.size(); ++i) {
            const PlotPrimitive& p = primitives[i];
            if (p.kind != Kind::Polyline || p.penWidth != 2 || p.pen != PlotBase::LineColor(5))
                continue;
            for (int k = 0; k + 1 < p.points.size(); ++k)
                if (p.points[k].y() == p.points[k + 1].y() && p.points[k].x() != p.points[k + 1].x()) {
                    step = QLine(p.points[k], p.points[k + 1]);
                    drawn = i;
                }
        }
        ASSERT_FALSE(step.isNull()) << "no shear step";
        int boxes = 0;
        for (std::size_t i = drawn + 1; i < primitives.size(); ++i) {
            const PlotPrimitive& p = primitives[i];
            if (p.kind != Kind::Rectangle || p.brush != QColor(Qt::white) || p.brushStyle != PlotBrushStyle::Solid)
                continue;
            ++boxes;
            const QRect box = QRect(p.points[0], p.points[1]).normalized();
            // The line is half a millimetre wide: 2.5 logical units either side.
            for (int dy : {-2, 0, 2})
                for (double t = 0.0; t <= 1.0; t += 0.01)
                    EXPECT_FALSE(box.contains(QLineF(step).translated(0, dy).pointAt(t).toPoint()))
                        << "a label box over the shear step" << (system == CUnit::System::Metric ? " metric" : " US");
        }
        EXPECT_GE(boxes, 1);
    }
}

// The legend's rows follow the text size: no two entries touch from 8 to
// 18 points.
TEST(PlotLabels, LegendRowsFollowTheTextSize)
{
    auto doc = AnalysedProppedWall();
    auto plot = WallCurvesPlot(*doc);
    const QStringList legend = {"Displacements", "Active Limit", "Passive Limit", "Total Stress", "Moment(Factored)",
                                "Shear(Factored)"};
    for (int points = 8; points <= 18; ++points) {
        plot->m_nFontSize = 10 * points;
        PlotRecorder rec = Record(*plot, QSize(1200, 900));
        std::vector<QRect> boxes;
        for (const PlotPrimitive& p : std::vector<PlotPrimitive>(rec.Primitives())) {
            if (p.kind != Kind::Text || !legend.contains(p.text))
                continue;
            rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
            boxes.push_back(ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align));
        }
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(legend.size())) << points << " pt";
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(boxes[a].intersects(boxes[b]))
                    << points << " pt: " << legend[int(a)].toStdString() << " and " << legend[int(b)].toStdString();
    }
}

// A surcharge over the whole left side keeps its arrows clear of the ground
// marker at the plot's left edge (its triangle and level text), in the
// results plot and the graphical input view, in metres and in feet.
TEST(PlotLabels, GroundMarkerClearOfSurchargeArrows)
{
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(system);
        ResultsPlot results(doc.get());
        results.OnInitialUpdate(false);
        TolvanGraphicsDataPlot input(*doc);
        for (PlotBase* plot : std::initializer_list<PlotBase*>{&results, &input}) {
            PlotRecorder rec = Record(*plot, QSize(1200, 900));
            const int left = static_cast<int>(plot->Mapping().Extents().xmin * plot->ScaleX());
            int arrows = 0;
            for (const PlotPrimitive& p : rec.WithPen(Kind::Line, PlotBase::LineColor(5))) {
                const QPoint a = p.points[0];
                const QPoint b = p.points[1];
                if (a.x() != b.x())
                    continue;   // barbs
                ++arrows;
                EXPECT_GE(a.x(), left + 110) << "an arrow over the ground marker in " << plot->GetTitle().toStdString()
                                             << (system == CUnit::System::Metric ? " metric" : " US");
            }
            EXPECT_GT(arrows, 0) << plot->GetTitle().toStdString();
        }
    }
}

// The graphical input view writes a side's material labels after filling
// its zones: the fill of a zone below never paints over the label of a zone
// thinner than its text.
TEST(PlotLabels, InputViewZoneLabelsStandOverTheFills)
{
    auto doc = AnalysedProppedWall();
    TolvanGraphicsDataPlot input(*doc);
    input.m_nFontSize = 180;
    PlotRecorder rec = Record(input);
    const auto& primitives = rec.Primitives();
    int labels = 0;
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const PlotPrimitive& p = primitives[i];
        if (p.kind != Kind::Text || !p.text.startsWith('[') || !p.text.endsWith(']'))
            continue;
        ++labels;
        const bool left = p.points.front().x() < 0;
        for (std::size_t j = i + 1; j < primitives.size(); ++j) {
            const PlotPrimitive& later = primitives[j];
            if (later.kind == Kind::Rectangle && later.brushStyle == PlotBrushStyle::Light) {
                EXPECT_NE(std::min(later.points[0].x(), later.points[1].x()) < 0, left)
                    << "a zone fill after the label " << p.text.toStdString();
            }
        }
    }
    EXPECT_GE(labels, 2);
}

// Pictures of the three plot views at every stage of the example, in metres
// and in feet, and of the tall model, to look at; and of the results plot
// at text sizes 8 and 18 in both units.
TEST(PlotLabels, PicturesOfEveryPlotViewAtEveryStage)
{
    const QString dir = QStringLiteral(KERV_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    struct Case { const char* name; double k; CUnit::System system; int fontSize; bool allViews; };
    for (const Case& c : {Case{"m", 1.0, CUnit::System::Metric, 100, true},
                          Case{"ft", 1.0, CUnit::System::USCustomary, 100, true},
                          Case{"tall", 5.0, CUnit::System::Metric, 100, true},
                          Case{"m-8pt", 1.0, CUnit::System::Metric, 80, false},
                          Case{"m-18pt", 1.0, CUnit::System::Metric, 180, false},
                          Case{"ft-8pt", 1.0, CUnit::System::USCustomary, 80, false},
                          Case{"ft-18pt", 1.0, CUnit::System::USCustomary, 180, false}}) {
        auto doc = AnalysedProppedWall();
        ScaleLevels(doc->ModelData(), c.k);
        doc->ModelData().Units().SetSystem(c.system);
        ResultsPlot results(doc.get());
        results.OnInitialUpdate(false);
        results.m_bShowDisplacement = results.m_bShowBending = results.m_bShowShear = 1;
        DataEntryPlot entry(*doc);
        TolvanGraphicsDataPlot input(*doc);
        for (PlotBase* plot : std::initializer_list<PlotBase*>{&results, &entry, &input})
            plot->m_nFontSize = c.fontSize;
        const std::vector<std::pair<const char*, PlotBase*>> views =
            c.allViews ? std::vector<std::pair<const char*, PlotBase*>>{{"results", &results}, {"entry", &entry}, {"input", &input}}
                       : std::vector<std::pair<const char*, PlotBase*>>{{"results", &results}};
        for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
            doc->m_nCurrentStage = stage;
            for (const auto& [name, plot] : views) {
                QImage image(QSize(1100, 850), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    plot->Render(painter, QRectF(0, 0, 1100, 850), c_plotDpi);
                }
                EXPECT_TRUE(image.save(QStringLiteral("%1/plot-%2-%3-stage%4.png").arg(dir, name, c.name).arg(stage)));
            }
        }
    }
}
