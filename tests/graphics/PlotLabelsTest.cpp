// Labels of the plot views stay inside the plot area: on the bundled
// example and on the same model five times taller, in both unit systems,
// at every stage; and no curve strikes through a strut label or the legend.
#include "PaintedTextRecorder.h"
#include "PlotRecording.h"
#include "ResultsFixture.h"

#include "graphics/core/DataEntryPlot.h"
#include "graphics/core/DrawnObstacles.h"
#include "graphics/core/ModelDrawing.h"
#include "graphics/core/ResultsPlot.h"
#include "graphics/core/TolvanGraphicsDataPlot.h"
#include "platform/data/CTitles.h"
#include "platform/gui/core/PlotRecorder.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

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

// The plot as it is saved as PDF or printed on a page, at the resolution
// of Print Selection's printer, drawn again on a recorder at the page's
// resolution and in the page's text size.
PlotRecorder RecordPage(ResultsPlot& plot, const QPageLayout& page)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&file);
    pdf.setResolution(QPrinter(QPrinter::HighResolution).resolution());
    pdf.setPageLayout(page);
    {
        QPainter painter(&pdf);
        plot.RenderPage(painter, pdf, Data::CTitles(), plot.GetTitle());
    }
    const int viewFont = plot.m_nFontSize;
    plot.m_nFontSize = plot.DrawnFontSize();
    PlotRecorder rec(plot.Mapping().Dpi());
    plot.Draw(rec, plot.DrawnRect(), plot.Mapping().Dpi());
    plot.m_nFontSize = viewFont;
    return rec;
}

// Every level z of the model made k z + dz: the same walls, taller (k) or
// higher up (dz).
void MoveLevels(KervData& model, double k, double dz)
{
    const auto moved = [&](double z) { return k * z + dz; };
    for (VekKervStage& stage : model.m_stages) {
        for (VekKervNode& node : stage.m_vNodes)
            node.SetLevel(moved(node.GetLevel()));
        for (int side = 0; side < 2; ++side) {
            for (VekLayer& layer : stage.Layers(side))
                layer.SetTopLevel(moved(layer.GetTopLevel()));
            for (auto& point : stage.Water(side).m_vPoints) {
                point.m_dLevel = moved(point.m_dLevel);
                point.m_dPressure *= k;
            }
        }
        for (VekLevelRelatedParameter& p : stage.m_vWallEIProfile)
            p.SetLevel(moved(p.GetLevel()));
    }
    for (VekSurcharge& s : model.m_surcharges)
        s.SetLevelLoad(moved(s.GetLevelLoad()));
    for (VekKervStrut& s : model.m_struts)
        s.SetLevelStrut(moved(s.GetLevelStrut()));
    for (VekKervWallLoad& l : model.m_wallLoads) {
        l.m_dTopLevel = moved(l.m_dTopLevel);
        l.m_dBaseLevel = moved(l.m_dBaseLevel);
    }
    auto& params = model.m_nodeGenParams;
    params.m_dTopLevel = moved(params.m_dTopLevel);
    params.m_dRigidBoundaryLevel = moved(params.m_dRigidBoundaryLevel);
    params.m_dUserToeLevel = moved(params.m_dUserToeLevel);
}

void ScaleLevels(KervData& model, double k) { MoveLevels(model, k, 0.0); }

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

// Half the width of a curve's line (two pixels) at screen resolution, logical units.
constexpr int c_halfCurveLine = 3;

// Whether a segment of a curve (a polyline two wide) drawn from primitive
// after up to (not including) primitive before passes through a box.
bool CrossesBox(const PlotRecorder& rec, const QRect& box, std::size_t after, std::size_t before = SIZE_MAX)
{
    const auto& primitives = rec.Primitives();
    for (std::size_t i = after; i < std::min(before, primitives.size()); ++i) {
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

// The strut-force labels are written after the curves, on white: no curve
// drawn later runs through them.
TEST(PlotLabels, StrutLabelsStandOnWhiteOverTheCurves)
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
}

// Nor does a strut-force label's white box hide a piece of a curve drawn
// before it, nor its text cover another label: at every stage with every
// curve on, 8, 13 and 18 pt, metric and US, in every frame the window gives
// from 800 x 600 to 1400 x 900 (where the label finds no place clear of the
// curves, at 13 and 18 pt, it stands on them without a box).
TEST(PlotLabels, StrutLabelsHideNoCurveAndNoLabel)
{
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(system);
        auto plot = WallCurvesPlot(*doc);
        for (int font : {80, 130, 180})
            for (int stage = 2; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage)
                for (int width = 800; width <= 1400; width += 100)
                    for (int height = 600; height <= 900; height += 100) {
                        doc->m_nCurrentStage = stage;
                        plot->m_nFontSize = font;
                        PlotRecorder rec = Record(*plot, QSize(width, height));
                        const auto& primitives = rec.Primitives();
                        const QString where = QStringLiteral("%1 x %2, stage %3, %4 pt, %5")
                                                  .arg(width).arg(height).arg(stage).arg(font / 10)
                                                  .arg(system == CUnit::System::Metric ? "metric" : "US");
                        // The strut-force labels: the texts in the strut colour, a line or two each.
                        std::vector<std::size_t> labels;
                        for (std::size_t i = 0; i < primitives.size(); ++i)
                            if (primitives[i].kind == Kind::Text && primitives[i].clipped && primitives[i].textColour == PlotBase::LineColor(1))
                                labels.push_back(i);
                        ASSERT_FALSE(labels.empty()) << qPrintable(where);
                        for (std::size_t i : labels) {
                            const PlotPrimitive& white = primitives[i - 1];
                            if (white.kind == Kind::Rectangle && white.brush == QColor(Qt::white) &&
                                white.brushStyle == PlotBrushStyle::Solid) {
                                const QRect box = QRect(white.points[0], white.points[1]).normalized();
                                EXPECT_FALSE(CrossesBox(rec, box, 0, i - 1))
                                    << qPrintable(where + ": \"" + primitives[i].text + "\" hides a curve");
                            }
                            rec.SetFont(QStringLiteral("Arial"), primitives[i].fontSize, false);
                            const QRect text = ModelDrawing::TextBox(rec, primitives[i].points.front(), primitives[i].text,
                                                                     primitives[i].align);
                            for (std::size_t k = 0; k < i; ++k) {
                                const PlotPrimitive& other = primitives[k];
                                if (other.kind != Kind::Text || !other.clipped || other.text.trimmed().isEmpty() ||
                                    other.textColour == PlotBase::LineColor(1))
                                    continue;
                                rec.SetFont(QStringLiteral("Arial"), other.fontSize, other.italic);
                                EXPECT_FALSE(text.intersects(ModelDrawing::TextBox(rec, other.points.front(), other.text, other.align)))
                                    << qPrintable(where + ": \"" + primitives[i].text + "\" over \"" + other.text + '"');
                            }
                        }
                    }
    }
}

// The labels of the wall loads stand where they cover no other label and
// no arrow, surcharge arrow or curve drawn before them, on white, as the
// strut forces do: tests/app/models/ProppedWallLevelsMeet.json, whose last
// stage has a pressure load ending, a point load and a prop at -3.3 m and a
// linear load from -1 m under a surcharge's arrows at -1.5 m (its labels
// were written over each other and over the arrows); at every stage, 8 and
// 18 pt, metric and US, in the window's frame and a small one.
TEST(PlotLabels, WallLoadLabelsCoverNoLabelAndNoArrow)
{
    auto doc = AnalysedDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/ProppedWallLevelsMeet.json"), 3);
    auto plot = WallCurvesPlot(*doc);
    const auto textBox = [](PlotRecorder& rec, const PlotPrimitive& p) {
        rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
        return ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
    };
    // Lines a label keeps clear of: arrows, curves and every line but the thin level lines.
    const auto crosses = [](const PlotPrimitive& p, const QRect& box) {
        if ((p.kind != Kind::Line && p.kind != Kind::Polyline) || (p.penWidth < 2 && p.points.front().y() == p.points.back().y()))
            return false;
        for (int k = 0; k + 1 < p.points.size(); ++k)
            for (double t = 0.0; t <= 1.0; t += 0.01)
                if (box.contains(QLineF(p.points[k], p.points[k + 1]).pointAt(t).toPoint()))
                    return true;
        return false;
    };
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        doc->ModelData().Units().SetSystem(system);
        for (int stage = 1; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage)
            for (int font : {80, 180})
                for (const QSize frame : {QSize(1400, 900), QSize(800, 600)}) {
                    doc->m_nCurrentStage = stage;
                    plot->m_nFontSize = font;
                    PlotRecorder rec = Record(*plot, frame);
                    const std::vector<PlotPrimitive> primitives = rec.Primitives();
                    const QString where = QStringLiteral("%1 x %2, stage %3, %4 pt, %5")
                                              .arg(frame.width()).arg(frame.height()).arg(stage).arg(font / 10)
                                              .arg(system == CUnit::System::Metric ? "metric" : "US");
                    int loads = 0;
                    for (std::size_t i = 1; i < primitives.size(); ++i) {
                        const PlotPrimitive& p = primitives[i];
                        const PlotPrimitive& white = primitives[i - 1];
                        if (p.kind != Kind::Text || !p.clipped || p.textColour != PlotBase::LineColor(5) ||
                            white.kind != Kind::Rectangle || white.brush != QColor(Qt::white) ||
                            white.brushStyle != PlotBrushStyle::Solid)
                            continue;
                        ++loads;
                        const QRect box = textBox(rec, p);
                        for (std::size_t k = 0; k + 1 < i; ++k) {
                            const PlotPrimitive& other = primitives[k];
                            EXPECT_FALSE(crosses(other, box)) << qPrintable(where + ": \"" + p.text + "\" over an arrow or curve");
                            if (other.kind == Kind::Text && other.clipped && !other.text.trimmed().isEmpty()) {
                                EXPECT_FALSE(box.intersects(textBox(rec, other)))
                                    << qPrintable(where + ": \"" + p.text + "\" over \"" + other.text + '"');
                            }
                        }
                    }
                    // A pressure load from stage 1, a point and a linear load from stage 3: their labels, a
                    // line or two each.
                    EXPECT_GE(loads, stage < 3 ? 1 : 4) << qPrintable(where);
                }
    }
}

// The legend stands under the plot's frame, above the title block, or
// over the titles beside the frame where that gives a larger plot: at 8
// and 18 pt with all four quantities (eight entries), in a frame as wide as
// the window's and in a narrow one, no entry lies inside the plot area,
// none touches another or a title line, and all stay on the device.
TEST(PlotLabels, LegendStandsClearOfThePlotAndTheTitles)
{
    auto doc = AnalysedProppedWall();
    auto plot = WallCurvesPlot(*doc);
    plot->m_bShowTotalPressure = 1;
    const QStringList legend = {"Displacements", "Active Limit", "Passive Limit", "Total Stress",
                                "Moment(Factored)", "Shear(Factored)"};
    for (int points : {8, 18})
        for (QSize size : {QSize(1018, 598), QSize(600, 900)}) {
            plot->m_nFontSize = 10 * points;
            PlotRecorder rec = Record(*plot, size);
            const QRect area = plot->Mapping().LogicalArea().normalized();
            const QPointF corner = plot->Mapping().DeviceToLogical(QPointF(size.width(), size.height()));
            const QString where = QStringLiteral("%1 pt, %2 x %3").arg(points).arg(size.width()).arg(size.height());
            std::vector<std::pair<QString, QRect>> entries, titles;
            for (const PlotPrimitive& p : std::vector<PlotPrimitive>(rec.Primitives())) {
                if (p.kind != Kind::Text || p.clipped)
                    continue;
                rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                const QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
                if (legend.contains(p.text))
                    entries.emplace_back(p.text, box);
                else if (box.bottom() < area.top() || box.left() > area.right())
                    titles.emplace_back(p.text, box);
            }
            ASSERT_EQ(entries.size(), static_cast<std::size_t>(legend.size())) << qPrintable(where);
            ASSERT_FALSE(titles.empty()) << qPrintable(where);
            for (std::size_t a = 0; a < entries.size(); ++a) {
                const auto& [text, box] = entries[a];
                EXPECT_FALSE(box.intersects(area)) << qPrintable(where + ": " + text + " in the plot");
                EXPECT_GE(box.top(), static_cast<int>(corner.y())) << qPrintable(where + ": " + text + " off the device");
                EXPECT_LE(box.right(), static_cast<int>(corner.x())) << qPrintable(where + ": " + text + " off the device");
                for (std::size_t b = a + 1; b < entries.size(); ++b)
                    EXPECT_FALSE(box.intersects(entries[b].second)) << qPrintable(where + ": " + text + " and " + entries[b].first);
                for (const auto& [title, titleBox] : titles)
                    EXPECT_FALSE(box.intersects(titleBox)) << qPrintable(where + ": " + text + " over " + title);
            }
        }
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
// marker at the plot's side and of the level written over it, however wide
// that level is: on the example and on it raised to a ground at 10.75 m, at
// 8 and 18 pt, in the results plot, the graphical input view and the Data
// Entry View, in metres and in feet. No arrow strikes a label that is not
// its own, and the level stays inside the plot.
TEST(PlotLabels, GroundMarkerClearOfSurchargeArrows)
{
    for (double raise : {0.0, 10.75})
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
            for (int font : {80, 180}) {
                auto doc = AnalysedProppedWall();
                MoveLevels(doc->ModelData(), 1.0, raise);
                doc->ModelData().Units().SetSystem(system);
                ResultsPlot results(doc.get());
                results.OnInitialUpdate(false);
                TolvanGraphicsDataPlot input(*doc);
                DataEntryPlot entry(*doc);
                for (PlotBase* plot : std::initializer_list<PlotBase*>{&results, &input, &entry}) {
                    plot->m_nFontSize = font;
                    PlotRecorder rec = Record(*plot, QSize(1018, 598));
                    const QString where = QStringLiteral("%1, ground +%2, %3 pt, %4")
                                              .arg(plot->GetTitle())
                                              .arg(raise).arg(font / 10)
                                              .arg(system == CUnit::System::Metric ? "metric" : "US");
                    std::vector<std::pair<QString, QRect>> labels;
                    for (const PlotPrimitive& p : std::vector<PlotPrimitive>(rec.Primitives()))
                        if (p.kind == Kind::Text && p.clipped && p.textColour != PlotBase::LineColor(5)) {
                            rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                            labels.emplace_back(p.text, ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align));
                        }
                    int arrows = 0;
                    for (const PlotPrimitive& p : rec.WithPen(Kind::Line, PlotBase::LineColor(5))) {
                        if (p.points[0].x() != p.points[1].x())
                            continue;   // barbs
                        ++arrows;
                        const QRect shaft = QRect(p.points[0], p.points[1]).normalized();
                        for (const auto& [text, box] : labels)
                            EXPECT_FALSE(box.intersects(shaft.adjusted(-1, 0, 1, 0)))
                                << qPrintable(where) << ": an arrow strikes \"" << qPrintable(text) << '"';
                    }
                    EXPECT_GT(arrows, 0) << qPrintable(where);
                    EXPECT_EQ(TextOutside(*plot, rec), QString()) << qPrintable(where);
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
// and in feet, at text sizes 8, 10 and 18, of the tall model and of the
// example with a thin layer buried, to look at.
TEST(PlotLabels, PicturesOfEveryPlotViewAtEveryStage)
{
    const QString dir = QStringLiteral(KERV_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    struct Case { const char* name; double k; CUnit::System system; int fontSize; bool thinLayer; };
    for (const Case& c : {Case{"m", 1.0, CUnit::System::Metric, 100, false},
                          Case{"ft", 1.0, CUnit::System::USCustomary, 100, false},
                          Case{"tall", 5.0, CUnit::System::Metric, 100, false},
                          Case{"m-8pt", 1.0, CUnit::System::Metric, 80, false},
                          Case{"m-18pt", 1.0, CUnit::System::Metric, 180, false},
                          Case{"ft-8pt", 1.0, CUnit::System::USCustomary, 80, false},
                          Case{"ft-18pt", 1.0, CUnit::System::USCustomary, 180, false},
                          Case{"thin-m-8pt", 1.0, CUnit::System::Metric, 80, true},
                          Case{"thin-ft-18pt", 1.0, CUnit::System::USCustomary, 180, true}}) {
        auto doc = c.thinLayer ? AnalysedProppedWallWithThinLayer() : AnalysedProppedWall();
        ScaleLevels(doc->ModelData(), c.k);
        doc->ModelData().Units().SetSystem(c.system);
        ResultsPlot results(doc.get());
        results.OnInitialUpdate(false);
        results.m_bShowDisplacement = results.m_bShowBending = results.m_bShowShear = 1;
        DataEntryPlot entry(*doc);
        TolvanGraphicsDataPlot input(*doc);
        const std::vector<std::pair<const char*, PlotBase*>> views = {{"results", &results}, {"entry", &entry}, {"input", &input}};
        for (const auto& view : views)
            view.second->m_nFontSize = c.fontSize;
        for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
            doc->m_nCurrentStage = stage;
            for (const auto& [name, plot] : views) {
                QImage image(QSize(1018, 598), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    plot->Render(painter, QRectF(0, 0, 1018, 598), c_plotDpi);
                }
                EXPECT_TRUE(image.save(QStringLiteral("%1/plot-%2-%3-stage%4.png").arg(dir, name, c.name).arg(stage)));
            }
        }
    }
}

namespace {

// Draws the results plot (every curve on), the graphical input view and the
// Data Entry View of the example, and of it with a thin layer buried, at
// every stage, metric and US, 8 and 18 pt, in the frames the window gives
// (a tab beside the explorer and the result-set pane as the window opens,
// and a tab of the window as it opens on a 1600 x 1000 screen), and hands
// each recording to check with where it was drawn.
void RecordEveryModelView(const std::function<void(const PlotBase&, PlotRecorder&, const QString&)>& check)
{
    const QSize frames[] = {QSize(1018, 598), QSize(1144, 668)};
    for (bool thin : {false, true})
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            auto doc = thin ? AnalysedProppedWallWithThinLayer() : AnalysedProppedWall();
            doc->ModelData().Units().SetSystem(system);
            const auto results = WallCurvesPlot(*doc);
            results->m_bShowTotalPressure = 1;
            TolvanGraphicsDataPlot input(*doc);
            DataEntryPlot entry(*doc);
            for (int font : {80, 180})
                for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
                    doc->m_nCurrentStage = stage;
                    for (PlotBase* plot : std::initializer_list<PlotBase*>{results.get(), &input, &entry})
                        for (QSize frame : frames) {
                            plot->m_nFontSize = font;
                            PlotRecorder rec = Record(*plot, frame);
                            check(*plot, rec, QStringLiteral("%1%2, %3 x %4, stage %5, %6 pt, %7")
                                                  .arg(plot->GetTitle(), thin ? " (thin layer)" : "")
                                                  .arg(frame.width()).arg(frame.height()).arg(stage).arg(font / 10)
                                                  .arg(system == CUnit::System::Metric ? "metric" : "US"));
                        }
                }
        }
}

// The boxes of the texts drawn inside the plot (while clipped) that match.
std::vector<std::pair<QString, QRect>> TextBoxes(PlotRecorder& rec, const std::function<bool(const PlotPrimitive&)>& match)
{
    std::vector<std::pair<QString, QRect>> boxes;
    for (const PlotPrimitive& p : std::vector<PlotPrimitive>(rec.Primitives()))
        if (p.kind == Kind::Text && p.clipped && match(p)) {
            rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
            boxes.emplace_back(p.text, ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align));
        }
    return boxes;
}

} // namespace

// No label of the model drawing covers another: at every stage of the
// example and of it with a thin layer buried, metric and US, 8 and 18 pt,
// in the results plot (every curve on), the graphical input view and the
// Data Entry View.
TEST(PlotLabels, NoLabelCoversAnother)
{
    RecordEveryModelView([](const PlotBase&, PlotRecorder& rec, const QString& where) {
        const auto labels = TextBoxes(rec, [](const PlotPrimitive& p) { return !p.text.trimmed().isEmpty(); });
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b)
                EXPECT_FALSE(labels[a].second.intersects(labels[b].second))
                    << qPrintable(where) << ": \"" << qPrintable(labels[a].first) << "\" and \"" << qPrintable(labels[b].first) << '"';
    });
}

// A zone label of the input views is struck by no level line: neither the
// water table nor a zone boundary runs through it. On the example and on it
// raised to a ground at 10.75 m, at every stage, metric and US, 8 and 18 pt,
// in the frame the window gives; the thin layer between -5 m and -6 m on the
// right at stage 3 has its label inside it or on its ground, never over the
// -6 m boundary.
TEST(PlotLabels, ZoneLabelsClearOfLevelLines)
{
    for (double raise : {0.0, 10.75})
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            auto doc = AnalysedProppedWall();
            MoveLevels(doc->ModelData(), 1.0, raise);
            doc->ModelData().Units().SetSystem(system);
            TolvanGraphicsDataPlot input(*doc);
            DataEntryPlot entry(*doc);
            for (int font : {80, 180})
                for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
                    doc->m_nCurrentStage = stage;
                    for (PlotBase* plot : std::initializer_list<PlotBase*>{&input, &entry}) {
                        plot->m_nFontSize = font;
                        PlotRecorder rec = Record(*plot, QSize(1018, 598));
                        const QString where = QStringLiteral("%1, ground +%2, stage %3, %4 pt, %5")
                                                  .arg(plot->GetTitle()).arg(raise).arg(stage).arg(font / 10)
                                                  .arg(system == CUnit::System::Metric ? "metric" : "US");
                        std::vector<PlotPrimitive> levelLines;
                        std::vector<std::pair<QString, QRect>> labels;
                        for (const PlotPrimitive& p : std::vector<PlotPrimitive>(rec.Primitives())) {
                            if (p.kind == Kind::Line && p.points[0].y() == p.points[1].y())
                                levelLines.push_back(p);
                            if (p.kind == Kind::Text && p.text.startsWith('[') && p.text.endsWith(']')) {
                                rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                                labels.emplace_back(p.text, ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align));
                            }
                        }
                        ASSERT_GE(labels.size(), 2u) << qPrintable(where);
                        for (const auto& [text, box] : labels)
                            for (const PlotPrimitive& line : levelLines) {
                                const QRect span = QRect(line.points[0], line.points[1]).normalized();
                                EXPECT_FALSE(box.intersects(span))
                                    << qPrintable(where) << ": \"" << qPrintable(text) << "\" struck by a line at y "
                                    << span.top() << (line.pen == PlotBase::LineColor(2) ? " (water)" : "");
                            }
                    }
                }
        }
}

namespace {

// The zone boundaries a plot view drew on a side (o: -1 left, +1 right):
// the level lines in the model's pen from the plot's side to the wall, top
// first.
std::vector<int> ZoneBoundaries(const PlotRecorder& rec, int o)
{
    std::vector<int> levels;
    for (const PlotPrimitive& p : rec.WithPen(Kind::Line, PlotBase::LineColor(0))) {
        const QPoint a = p.points[0], b = p.points[1];
        if (a.y() == b.y() && std::min(a.x() * o, b.x() * o) == 0 && std::max(a.x() * o, b.x() * o) > 0)
            levels.push_back(a.y());
    }
    std::sort(levels.begin(), levels.end(), std::greater<int>());
    return levels;
}

// Whether a curve (a polyline two wide) crosses or touches a line.
bool CurveCrossesLine(const PlotRecorder& rec, const QLine& line)
{
    const QLineF crossed(line);
    for (const PlotPrimitive& p : rec.Primitives())
        if (p.kind == Kind::Polyline && p.penWidth == 2)
            for (int k = 0; k + 1 < p.points.size(); ++k) {
                const QLineF segment(p.points[k], p.points[k + 1]);
                // The curve's edge, half its width off its middle, touches the line too.
                const QLineF normal = segment.normalVector().unitVector();
                const QPointF edge(c_halfCurveLine * (normal.dx()), c_halfCurveLine * (normal.dy()));
                for (const QLineF& side : {segment, segment.translated(edge), segment.translated(-edge)})
                    if (side.intersects(crossed, nullptr) == QLineF::BoundedIntersection)
                        return true;
            }
    return false;
}

// A top zone's label (its box) standing over its ground at yTop, the zone
// reaching down to yBottom, on side o: clear of the ground by a quarter of
// its height and close to it (its foot no more than two of its heights
// over the ground, so that its leader is short enough to follow), half its
// height at least beside the ground's level, and a leader from its foot
// down into the zone (that no curve crosses where clearOfCurves).
void ExpectOverTheGroundWithALeader(PlotRecorder& rec, const QRect& box, int o, int yTop, int yBottom, const QString& label,
                                    bool clearOfCurves)
{
    EXPECT_GE(box.top(), yTop + box.height() / 4) << qPrintable(label + " not clear of its ground");
    EXPECT_LE(box.top(), yTop + 2 * box.height()) << qPrintable(label + " far over its ground");
    for (const auto& [level, levelBox] : TextBoxes(rec, [o](const PlotPrimitive& p) {
             bool number = false;
             p.text.toDouble(&number);
             return number && p.points.front().x() * o > 0;
         }))
        if (levelBox.top() <= box.bottom() && box.top() <= levelBox.bottom()) {
            EXPECT_GE(std::max(box.left() - levelBox.right(), levelBox.left() - box.right()), box.height() / 2)
                << qPrintable(label + " beside the level " + level);
        }
    const auto lines = rec.Primitives();
    const auto leader = std::find_if(lines.begin(), lines.end(), [&](const PlotPrimitive& p) {
        const QPoint a = p.points.value(0), b = p.points.value(1);
        return p.kind == Kind::Line && a.x() == b.x() && a.x() > box.left() && a.x() < box.right() &&
               std::max(a.y(), b.y()) <= box.top() && std::max(a.y(), b.y()) >= box.top() - 5 &&
               std::min(a.y(), b.y()) < yTop && std::min(a.y(), b.y()) > yBottom;
    });
    ASSERT_NE(leader, lines.end()) << qPrintable(label + " without a leader into its zone");
    EXPECT_FALSE(clearOfCurves && CurveCrossesLine(rec, QLine(leader->points[0], leader->points[1])))
        << qPrintable(label + "'s leader crossed by a curve");
    // The leader strikes no text drawn before it (the ground's level, a load's label).
    const QRect span = QRect(leader->points[0], leader->points[1]).normalized();
    for (auto p = lines.begin(); p != leader; ++p)
        if (p->kind == Kind::Text && !p->text.trimmed().isEmpty()) {
            rec.SetFont(QStringLiteral("Arial"), p->fontSize, p->italic);
            EXPECT_FALSE(ModelDrawing::TextBox(rec, p->points.front(), p->text, p->align).intersects(span))
                << qPrintable(label + "'s leader through \"" + p->text + '"');
        }
}

// A side's zone labels each between its zone's levels. A buried zone too
// thin for its label has it in a smaller size, centred on the zone where
// not even the smallest fits. A top zone too thin for the view's size of
// label (that of its largest zone label) has it over its ground: clear of
// the ground by a quarter of the text's height and close to it, half a text
// height at least from the ground's level (so that the two never read as
// one), with a short leader from the label's foot down into the zone that
// no curve crosses (in the frames the window gives, where leadersClear);
// only in the results plot, where the curves leave it no such room, is it
// shrunk into the zone as a buried zone's label. Returns how many labels
// stood over their ground.
int ExpectZoneLabelsInTheirZones(const PlotBase& plot, PlotRecorder& rec, const QString& view, bool leadersClear)
{
    const int plotBottom = plot.Mapping().LogicalArea().normalized().top();
    const bool curvesDrawn = dynamic_cast<const ResultsPlot*>(&plot) != nullptr;
    const auto isZoneLabel = [](const PlotPrimitive& p) { return p.text.startsWith('[') && p.text.endsWith(']'); };
    int viewSize = 0;
    for (const PlotPrimitive& p : rec.Primitives())
        if (p.kind == Kind::Text && isZoneLabel(p))
            viewSize = std::max(viewSize, p.fontSize);
    rec.SetFont(QStringLiteral("Arial"), viewSize, false);
    const int full = rec.TextHeight();
    rec.SetFont(QStringLiteral("Arial"), ModelDrawing::c_smallestZoneLabel, false);
    const int smallest = rec.TextHeight();
    int overTheGround = 0;
    for (int o : {-1, 1}) {
        const QString where = view + (o < 0 ? ", left side" : ", right side");
        const std::vector<int> levels = ZoneBoundaries(rec, o);
        const auto labels = TextBoxes(rec, [&](const PlotPrimitive& p) { return isZoneLabel(p) && p.points.front().x() * o > 0; });
        EXPECT_EQ(labels.size(), levels.size()) << qPrintable(where);
        EXPECT_GE(levels.size(), view.contains(QStringLiteral("thin layer")) ? 4u : 2u) << qPrintable(where);
        if (labels.size() != levels.size())
            continue;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            const auto& [text, box] = labels[k];
            const int yTop = levels[k];
            const int yBottom = k + 1 < levels.size() ? levels[k + 1] : plotBottom;
            const QString label = where + ": \"" + text + '"';
            const bool inside = curvesDrawn && box.top() > yBottom && box.bottom() < yTop;
            if (k == 0 && yTop - yBottom - full < 2 && !inside) {
                ++overTheGround;
                ExpectOverTheGroundWithALeader(rec, box, o, yTop, yBottom, label, leadersClear);
            } else if (yTop - yBottom - smallest < 2) {
                EXPECT_TRUE(box.top() + box.bottom() >= 2 * yBottom && box.top() + box.bottom() <= 2 * yTop)
                    << qPrintable(label + " not centred on its zone");
            } else {
                EXPECT_TRUE(box.top() > yBottom && box.bottom() < yTop)
                    << qPrintable(label) << " from y " << box.top() << " to " << box.bottom() << ", its zone from "
                    << yBottom << " to " << yTop;
            }
        }
    }
    return overTheGround;
}

} // namespace

// A zone label names its zone by standing between its levels: in the
// results plot (every curve on), the graphical input view and the Data
// Entry View, at every stage of the example and of it with a 1.5 m layer
// buried on both sides, metric and US, 8 and 18 pt, in the frame the window
// gives. A zone thinner than the label is labelled in a smaller size that
// fits; only a top zone too thin for the smallest has it over its ground,
// clear of it by a quarter of the text's height, half a text height at
// least from the ground's level (so that the two never read as one), with a
// leader from the label's foot down into the zone.
TEST(PlotLabels, ZoneLabelsStandInsideTheirZones)
{
    int overTheGround = 0;
    RecordEveryModelView([&](const PlotBase& plot, PlotRecorder& rec, const QString& view) {
        overTheGround += ExpectZoneLabelsInTheirZones(plot, rec, view, true);
    });
    EXPECT_GT(overTheGround, 0);   // the dug side's thin top zone at 18 pt
}

namespace {

// The results plot of an analysed model with every curve on, total (and
// when asked effective) pressures, recorded in the frames the window gives
// (on a small and on a large screen, and a window on a 1600 x 1000 screen
// with and without the Units pane docked) and on the pages it is saved on (A4
// portrait, A5 landscape and portrait) at every stage, metric and US, 8 and
// 18 pt (the pages left out when not asked); check is told where it looks in words.
void RecordResultsPlotEverywhere(const std::function<std::unique_ptr<CKervDoc>()>& analysed, const QString& model,
                                 const std::function<void(const ResultsPlot&, CKervDoc&, int, PlotRecorder&, const QString&)>& check,
                                 bool effectiveToo = true, bool pages = true)
{
    const QMarginsF margins(10, 10, 10, 10);
    struct Frame { QString name; QSize window; std::optional<QPageLayout> page; };
    const Frame frames[] = {
        {QStringLiteral("1018 x 598"), QSize(1018, 598), std::nullopt},
        {QStringLiteral("1342 x 800"), QSize(1342, 800), std::nullopt},
        {QStringLiteral("892 x 678"), QSize(892, 678), std::nullopt},
        {QStringLiteral("1157 x 678"), QSize(1157, 678), std::nullopt},
        {QStringLiteral("A4 portrait"), {}, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter)},
        {QStringLiteral("A5 landscape"), {}, QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, margins, QPageLayout::Millimeter)},
        {QStringLiteral("A5 portrait"), {}, QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, margins, QPageLayout::Millimeter)}};
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        auto doc = analysed();
        doc->ModelData().Units().SetSystem(system);
        const auto plot = WallCurvesPlot(*doc);
        for (bool effective : effectiveToo ? std::vector<bool>{false, true} : std::vector<bool>{false})
            for (const auto& [name, window, page] : frames)
                for (int font : {80, 180})
                    for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()) && (pages || !page); ++stage) {
                        doc->m_nCurrentStage = stage;
                        plot->m_bShowTotalPressure = !effective;
                        plot->m_bShowEffectivePressure = effective;
                        plot->m_nFontSize = font;
                        PlotRecorder rec = page ? RecordPage(*plot, *page) : Record(*plot, window);
                        const QString where = QStringLiteral("%1%2 pressures, %3, stage %4, %5 pt, %6")
                                                  .arg(model, effective ? "effective" : "total", name).arg(stage).arg(font / 10)
                                                  .arg(system == CUnit::System::Metric ? "metric" : "US");
                        check(*plot, *doc, stage, rec, where);
                    }
    }
}

} // namespace

// The results plot lays its zone labels out by the rule of the window on
// the page too: each inside its zone, in a smaller size in a thin one (a
// top zone too thin for the smallest over its ground, with a leader), at every stage of the
// example and of it with a thin layer buried, metric and US, 8 and 18 pt,
// every curve on, on A4 portrait, A5 landscape and A5 portrait pages.
TEST(PlotLabels, ResultsPlotZoneLabelsStandInsideTheirZonesOnThePage)
{
    const auto check = [](const ResultsPlot& plot, CKervDoc&, int, PlotRecorder& rec, const QString& where) {
        // On the screen; a page's smaller frame may leave a leader no way round the curves.
        ExpectZoneLabelsInTheirZones(plot, rec, where, plot.Mapping().Dpi() == c_plotDpi);
    };
    RecordResultsPlotEverywhere(AnalysedProppedWall, QString(), check);
    RecordResultsPlotEverywhere(AnalysedProppedWallWithThinLayer, QStringLiteral("thin layer, "), check);
}

// In a narrow window (640 x 860) the results plot, every curve on, has a
// thin top zone's label over its ground with its leader struck through no
// level or load label: at every stage of the example, total and effective
// pressures, metric and US, 14 and 18 pt.
TEST(PlotLabels, ResultsPlotZoneLeadersClearOfLabelsInANarrowWindow)
{
    int overTheGround = 0;
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(system);
        const auto plot = WallCurvesPlot(*doc);
        for (bool effective : {false, true})
            for (int font : {140, 180})
                for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
                    doc->m_nCurrentStage = stage;
                    plot->m_bShowTotalPressure = !effective;
                    plot->m_bShowEffectivePressure = effective;
                    plot->m_nFontSize = font;
                    PlotRecorder rec = Record(*plot, QSize(640, 860));
                    const QString where = QStringLiteral("%1 pressures, stage %2, %3 pt, %4")
                                              .arg(effective ? "effective" : "total").arg(stage).arg(font / 10)
                                              .arg(system == CUnit::System::Metric ? "metric" : "US");
                    // Short, but with a frame this narrow the curves may leave a leader no way round them.
                    overTheGround += ExpectZoneLabelsInTheirZones(*plot, rec, where, false);
                }
    }
    EXPECT_GT(overTheGround, 0);
}

// The results plot breaks its water lines around the zone labels as the
// input views do: at every stage of the example, metric and US, 8 and 18
// pt, every curve on, in the frame the window gives and on the page.
TEST(PlotLabels, ResultsPlotWaterLinesClearOfZoneLabels)
{
    RecordResultsPlotEverywhere(AnalysedProppedWall, QString(), [](const ResultsPlot&, CKervDoc&, int, PlotRecorder& rec, const QString& where) {
        std::vector<std::pair<QString, QRect>> labels;
        for (const PlotPrimitive& p : std::vector<PlotPrimitive>(rec.Primitives()))
            if (p.kind == Kind::Text && p.text.startsWith('[') && p.text.endsWith(']')) {
                rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                labels.emplace_back(p.text, ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align));
            }
        ASSERT_GE(labels.size(), 2u) << qPrintable(where);
        const auto water = rec.WithPen(Kind::Line, PlotBase::LineColor(2));
        for (const auto& [text, box] : labels)
            for (const PlotPrimitive& line : water)
                EXPECT_FALSE(box.intersects(QRect(line.points[0], line.points[1]).normalized()))
                    << qPrintable(where) << ": \"" << qPrintable(text) << "\" struck by the water line";
    });
}

// No curve of the results plot strikes or touches a zone label or a ground
// level: at every stage of the example (total or effective pressures) and
// of it with a thin layer buried (total pressures), metric and US, 8 and 18
// pt, every curve on, in the frames the window gives and, for the example,
// on the page (A4 portrait, A5 landscape and portrait); each still stands on
// its side of the wall. A label moves along its zone, row
// by row, to a clear spot; a level moves with its marker along the ground,
// rising row by row over it.
TEST(PlotLabels, ResultsPlotCurvesClearOfZoneLabelsAndLevels)
{
    const auto check = [](const ResultsPlot&, CKervDoc& doc, int stage, PlotRecorder& rec, const QString& where) {
        const double c = doc.ModelData().Units().Conversion(Dimension::Length);
        QStringList levels;
        for (int side = 0; side < 2; ++side)
            for (const VekLayer& layer : doc.ModelData().m_stages[static_cast<std::size_t>(stage)].Layers(side))
                levels << ModelDrawing::ReportValue(c * layer.GetTopLevel());
        int checked = 0;
        for (const PlotPrimitive& p : std::vector<PlotPrimitive>(rec.Primitives())) {
            const bool zone = p.text.startsWith('[') && p.text.endsWith(']');
            if (p.kind != Kind::Text || !p.clipped || !(zone || levels.contains(p.text)))
                continue;
            ++checked;
            rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
            const QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
            // A curve's line is two pixels wide: its edge keeps off the text too.
            EXPECT_FALSE(CrossesBox(rec, box.adjusted(-c_halfCurveLine, -c_halfCurveLine, c_halfCurveLine, c_halfCurveLine), 0))
                << qPrintable(where) << ": \"" << qPrintable(p.text) << "\" struck or touched by a curve";
            if (zone) {
                EXPECT_TRUE(box.right() < 0 || box.left() > 0) << qPrintable(where) << ": \"" << qPrintable(p.text) << "\" over the wall";
            }
        }
        EXPECT_GE(checked, 4) << qPrintable(where);
    };
    RecordResultsPlotEverywhere(AnalysedProppedWall, QString(), check);
    RecordResultsPlotEverywhere(AnalysedProppedWallWithThinLayer, QStringLiteral("thin layer, "), check, false, false);
}

// A ground level reads alike in the results plot, the graphical input and
// the Data Entry View, in the form the reports write levels: at every stage
// of the example, metric and US (a ground at -1.5 m is "-4.92" ft in each).
TEST(PlotLabels, GroundLevelsReadAlikeInEveryPlotView)
{
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(system);
        const double c = doc->ModelData().Units().Conversion(Dimension::Length);
        const auto results = WallCurvesPlot(*doc);
        TolvanGraphicsDataPlot input(*doc);
        DataEntryPlot entry(*doc);
        for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
            doc->m_nCurrentStage = stage;
            for (int side = 0; side < 2; ++side) {
                const auto& layers = doc->ModelData().m_stages[static_cast<std::size_t>(stage)].Layers(side);
                const auto ground = std::find_if(layers.begin(), layers.end(),
                                                 [](const VekLayer& layer) { return layer.GetMaterial() > 0; });
                if (ground == layers.end())
                    continue;
                const QString level = ModelDrawing::ReportValue(c * ground->GetTopLevel());
                for (PlotBase* plot : std::initializer_list<PlotBase*>{results.get(), &input, &entry}) {
                    const QStringList texts = Record(*plot, QSize(1018, 598)).Texts();
                    EXPECT_TRUE(texts.contains(level))
                        << qPrintable(plot->GetTitle()) << ", stage " << stage << ", side " << side
                        << (system == CUnit::System::Metric ? ", metric: " : ", US: ") << qPrintable(level)
                        << " not in " << qPrintable(texts.join('|'));
                }
            }
        }
    }
}

// Where the help says the legend stands: under the plot at 8 points, to its
// right with larger text (13 to 18 points), in the frames the window gives,
// with every curve on.
TEST(PlotLabels, LegendStandsUnderThePlotAtSmallTextAndBesideItWithLarger)
{
    auto doc = AnalysedProppedWall();
    auto plot = WallCurvesPlot(*doc);
    plot->m_bShowTotalPressure = 1;
    for (QSize size : {QSize(1018, 598), QSize(1130, 645)})
        for (int points : {8, 13, 14, 16, 18}) {
            plot->m_nFontSize = 10 * points;
            PlotRecorder rec = Record(*plot, size);
            const QRect area = plot->Mapping().LogicalArea().normalized();
            int entries = 0;
            for (const PlotPrimitive& p : std::vector<PlotPrimitive>(rec.Primitives())) {
                if (p.kind != Kind::Text || p.text != QStringLiteral("Displacements"))
                    continue;
                ++entries;
                rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                const QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
                if (points == 8)
                    EXPECT_LT(box.bottom(), area.top()) << points << " pt, " << size.width() << " x " << size.height();
                else
                    EXPECT_GT(box.left(), area.right()) << points << " pt, " << size.width() << " x " << size.height();
            }
            EXPECT_EQ(entries, 1) << points << " pt";
        }
}

namespace {

// A marker's triangle: a closed polyline of four points, one wide, in the
// model's colour (a ground marker) or the water's (a water marker).
bool IsMarker(const PlotPrimitive& p, int colour)
{
    return p.kind == Kind::Polyline && p.penWidth == 1 && p.pen == PlotBase::LineColor(colour) && p.points.size() == 4 &&
           p.points.front() == p.points.back();
}

bool IsGroundMarker(const PlotPrimitive& p) { return IsMarker(p, 0); }

// A label as drawn: its text's box, or the white box it stands on.
struct DrawnLabel {
    QString text;
    QRect box;
    bool level;   // a ground level, which names the ground marker under it
    int side;     // 0 left of the wall, 1 right
    bool strut;   // a strut's force
    int lines = 1;
};

std::vector<DrawnLabel> DrawnLabels(PlotRecorder& rec)
{
    std::vector<DrawnLabel> labels;
    const std::vector<PlotPrimitive> primitives = rec.Primitives();
    for (std::size_t i = 0; i < primitives.size(); ++i) {
        const PlotPrimitive& p = primitives[i];
        if (p.kind != Kind::Text || !p.clipped || p.text.trimmed().isEmpty())
            continue;
        rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
        QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
        const PlotPrimitive* before = i > 0 ? &primitives[i - 1] : nullptr;
        if (before && before->kind == Kind::Rectangle && before->brush == QColor(Qt::white) &&
            before->brushStyle == PlotBrushStyle::Solid)
            box = QRect(before->points[0], before->points[1]).normalized();
        bool number = false;
        p.text.toDouble(&number);
        const bool strut = p.textColour == PlotBase::LineColor(1);
        // A strut label's next line, under the last at its left: one label.
        if (strut && !labels.empty() && labels.back().strut && labels.back().box.left() == box.left() &&
            std::abs(labels.back().box.bottom() - box.bottom()) <= rec.TextHeight()) {
            labels.back().text += ' ' + p.text;
            labels.back().box |= box;
            ++labels.back().lines;
            continue;
        }
        labels.push_back({p.text, box, number && p.textColour == PlotBase::LineColor(0), box.center().x() > 0 ? 1 : 0, strut});
    }
    return labels;
}

// How far a box lies above or below a level (none when it spans it).
int GapToLevel(const QRect& box, int y) { return y < box.top() ? box.top() - y : std::max(0, y - box.bottom()); }

// Whether a line of a pen is a line of the grid: thin, from one side of the frame to the other.
bool IsGridLine(const PlotPrimitive& p, const QRect& area)
{
    const QRect span = p.points.boundingRect();
    return p.penWidth < 2 && (span.width() >= area.width() - 1 || span.height() >= area.height() - 1);
}

// A strut-force label stands by its strut: its box (text or white box) no
// further from the strut's level than its own height in the plot's text
// size (its lines on white), so that it cannot be read as the force of
// anything else; and clear of the wall's lines and of every arrow but its
// strut's (a line not level, or two wide or more, the grid aside).
void ExpectStrutLabelsByTheirStruts(const CKervDoc& doc, const ResultsPlot& plot, PlotRecorder& rec, const QString& where)
{
    rec.SetFont(QStringLiteral("Arial"), plot.DrawnFontSize(), false);
    const int line = rec.TextHeight();
    const int margins = 2 * ModelDrawing::WhiteMargin(rec);
    const QRect area = plot.Mapping().LogicalArea().normalized();
    const KervData& model = doc.ModelData();
    const VekKervStage& stage = model.m_stages[static_cast<std::size_t>(doc.m_nCurrentStage)];
    const double c = model.Units().Conversion(Dimension::Length);
    std::vector<int> levels;
    for (const VekKervStrut& strut : model.m_struts)
        if (strut.GetNodeStrut() >= 1 && strut.GetNodeStrut() <= stage.NumNodes())
            levels.push_back(static_cast<int>(c * stage.m_vNodes[static_cast<std::size_t>(strut.GetNodeStrut() - 1)].GetLevel() *
                                              plot.ScaleY()));
    for (const DrawnLabel& label : DrawnLabels(rec)) {
        if (!label.strut)
            continue;
        int nearest = std::numeric_limits<int>::max();
        for (int y : levels)
            nearest = std::min(nearest, GapToLevel(label.box, y));
        EXPECT_LE(nearest, label.lines * line + margins) << qPrintable(where) << ": \"" << qPrintable(label.text) << "\" at " << label.box.top()
                                 << " to " << label.box.bottom() << ", " << nearest << " from its strut's level";
        for (const PlotPrimitive& p : rec.Primitives())
            if (p.kind == Kind::Line && p.clipped && p.pen != PlotBase::LineColor(1) && !IsGridLine(p, area) &&
                (p.penWidth >= 2 || p.points.front().y() != p.points.back().y()))
                for (double t = 0.0; t <= 1.0; t += 0.01)
                    if (label.box.contains(QLineF(p.points.front(), p.points.back()).pointAt(t).toPoint())) {
                        ADD_FAILURE() << qPrintable(where) << ": \"" << qPrintable(label.text) << "\" over the line ("
                                      << p.points.front().x() << ", " << p.points.front().y() << ")-(" << p.points.back().x()
                                      << ", " << p.points.back().y() << ")";
                        break;
                    }
    }
}

} // namespace

// No curve strikes a label of the results plot that does not name it: the
// strut forces, the ground markers and their levels, the surcharge and
// every other text inside the frame (the zone labels aside). Nor does a
// label, or the white box it stands on, cover a ground or water marker or
// another label (a ground level stands on its own marker). A strut's force
// stands within its own height of its level, clear of the wall and the
// arrows. At
// every stage of the example, metric and US, 8 and 18 pt, with every Show
// switch on, in the frames the window gives (beside the Units pane docked
// too) and on the saved or printed page, A4 portrait, A5 landscape and the
// A5 paper without margins that Print Selection gives.
TEST(PlotLabels, LabelsClearOfTheCurvesTheyDoNotName)
{
    struct Frame { const char* name; QSize window; std::optional<QPageLayout> page; };
    const QMarginsF margins(10, 10, 10, 10);
    const Frame frames[] = {
        {"window", QSize(1018, 598), std::nullopt},
        {"wide window", QSize(1130, 645), std::nullopt},
        {"large window", QSize(1342, 800), std::nullopt},
        {"window beside the Units pane", QSize(873, 639), std::nullopt},
        {"A4 portrait", {}, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter)},
        {"A5 landscape", {}, QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, margins, QPageLayout::Millimeter)},
        {"A5 paper", {}, QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(), QPageLayout::Millimeter)}};
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(system);
        const auto plot = WallCurvesPlot(*doc);
        plot->m_bShowTotalPressure = plot->m_bShowStrata = plot->m_bGridLines = 1;
        for (const Frame& frame : frames)
            for (int font : {80, 180})
                for (int stage = 0; stage < static_cast<int>(doc->ModelData().m_stages.size()); ++stage) {
                    doc->m_nCurrentStage = stage;
                    plot->m_nFontSize = font;
                    PlotRecorder rec = frame.page ? RecordPage(*plot, *frame.page) : Record(*plot, frame.window);
                    const QString where = QStringLiteral("%1, stage %2, %3 pt, %4").arg(frame.name).arg(stage).arg(font / 10)
                                              .arg(system == CUnit::System::Metric ? "metric" : "US");
                    const auto& primitives = rec.Primitives();
                    int markers[2] = {0, 0};   // on each side of the wall
                    for (const PlotPrimitive& p : primitives) {
                        if (IsGroundMarker(p)) {
                            ++markers[p.points.front().x() > 0 ? 1 : 0];
                            EXPECT_FALSE(CrossesBox(rec, p.points.boundingRect(), 0))
                                << qPrintable(where) << ": the ground marker at (" << p.points.front().x() << ", "
                                << p.points.front().y() << ") struck by a curve";
                        }
                        if (p.kind != Kind::Text || !p.clipped || p.text.trimmed().isEmpty() ||
                            (p.text.startsWith('[') && p.text.endsWith(']')))
                            continue;
                        rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                        const QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
                        EXPECT_FALSE(CrossesBox(rec, box, 0)) << qPrintable(where) << ": \"" << qPrintable(p.text) << "\" at ("
                                                  << box.left() << ", " << box.top() << ") struck by a curve";
                    }
                    const std::vector<DrawnLabel> labels = DrawnLabels(rec);
                    EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [](const DrawnLabel& l) { return l.strut; }),
                              stage >= 2 ? 1 : 0) << qPrintable(where);
                    ExpectStrutLabelsByTheirStruts(*doc, *plot, rec, where);
                    EXPECT_EQ(markers[0], 1) << qPrintable(where);
                    EXPECT_EQ(markers[1], 1) << qPrintable(where);
                    int waterMarkers = 0;
                    for (const PlotPrimitive& p : primitives) {
                        const bool water = IsMarker(p, 2);
                        if (!water && !IsGroundMarker(p))
                            continue;
                        waterMarkers += water;
                        const QRect marker = p.points.boundingRect();
                        for (const DrawnLabel& label : labels)
                            EXPECT_FALSE(label.box.intersects(marker) &&
                                         !(label.level && !water && label.side == (marker.center().x() > 0 ? 1 : 0)))
                                << qPrintable(where) << ": \"" << qPrintable(label.text) << "\" over the "
                                << (water ? "water" : "ground") << " marker at (" << marker.center().x() << ", "
                                << marker.top() << ")";
                    }
                    EXPECT_EQ(waterMarkers, 2) << qPrintable(where);
                    for (std::size_t a = 0; a < labels.size(); ++a)
                        for (std::size_t b = a + 1; b < labels.size(); ++b)
                            EXPECT_FALSE(labels[a].box.intersects(labels[b].box))
                                << qPrintable(where) << ": \"" << qPrintable(labels[a].text) << "\" and \""
                                << qPrintable(labels[b].text) << '"';
                }
    }
}

// A force label finds its place beside its strut, no further off the
// strut's level than its own height, never far away where it would seem
// to name another curve (far off, above and below, lies room it must not
// take): where the curves leave room only for a smaller label, it stands
// there on white in a smaller size; with its neighbourhood crowded by curves
// it stands on them in its own size without a box; with texts there too, at
// its own place over its level.
TEST(PlotLabels, ForceLabelStaysByItsStrut)
{
    const QRect area(-1000, -3000, 2000, 3000);
    const QPoint tail(200, -1500);
    const int band = 600;   // the crowded band, either side of the strut's level
    const QString text = QStringLiteral("116.14 (156.79) kN/m");
    PlotRecorder measure;
    measure.SetFont(QStringLiteral("Arial"), 100, false);
    // A gap in the curves beyond the tail wide enough for the label in 10 pt, not in 18.
    const int gap = measure.TextWidth(text) + 20;
    const struct {
        const char* crowd;
        bool gapBeyondTheTail;
        bool textsToo;
        bool onWhite;
    } cases[] = {{"curves with a gap", true, false, true}, {"curves", false, false, false}, {"curves and texts", false, true, false}};
    for (const auto& c : cases) {
        PlotRecorder rec;
        DrawnObstacles canvas(rec);
        canvas.SetFont(QStringLiteral("Arial"), 180, false);
        const int line = canvas.TextHeight();
        // Its own height on one line, the first layout.
        const int height = line + 2 * ModelDrawing::WhiteMargin(canvas);
        ASSERT_GT(canvas.TextWidth(text), gap);
        canvas.SetPen(Qt::black, PlotPenStyle::Solid, 2);
        for (int x = area.left(); x <= area.right(); x += 20)
            if (!c.gapBeyondTheTail || x < tail.x() || x > tail.x() + gap)
                canvas.Polyline(QPolygon({QPoint(x, tail.y() - band), QPoint(x, tail.y() + band)}));
        if (c.textsToo)
            canvas.Occupy(QRect(QPoint(area.left(), tail.y() - band), QPoint(area.right(), tail.y() + band)));
        const std::size_t before = rec.Primitives().size();
        const QRect box = canvas.DrawForceLabel(tail, {{text}, {QStringLiteral("116.14 (156.79)"), QStringLiteral("kN/m")}}, area);
        ASSERT_TRUE(box.isValid()) << c.crowd;
        EXPECT_TRUE(area.contains(box)) << c.crowd;
        EXPECT_LE(GapToLevel(box, tail.y()), height) << c.crowd << ", box " << box.top() << " to " << box.bottom() << ", level " << tail.y();
        const auto& drawn = rec.Primitives();
        const auto white = std::find_if(drawn.begin() + static_cast<std::ptrdiff_t>(before), drawn.end(), [](const PlotPrimitive& p) {
            return p.kind == Kind::Rectangle && p.brush == QColor(Qt::white) && p.brushStyle == PlotBrushStyle::Solid;
        });
        EXPECT_EQ(white != drawn.end(), c.onWhite) << c.crowd;
        EXPECT_NE(CrossesBox(rec, box, 0), c.onWhite) << c.crowd;
        const auto label = std::find_if(drawn.begin() + static_cast<std::ptrdiff_t>(before), drawn.end(),
                                        [](const PlotPrimitive& p) { return p.kind == Kind::Text; });
        ASSERT_NE(label, drawn.end()) << c.crowd;
        if (c.onWhite)
            EXPECT_LT(label->fontSize, 180) << c.crowd;
        else
            EXPECT_EQ(label->fontSize, 180) << c.crowd;
        // The font set stays for what is drawn next.
        EXPECT_EQ(canvas.TextHeight(), line) << c.crowd;
    }
}

namespace {

// Where the frame of the results plot is drawn: a window's plot view of a
// size, or a page; and whether it is narrowed by a docked pane.
struct PlotFrame {
    QString name;
    QSize window;
    std::optional<QPageLayout> page;
    bool docked = false;
};

// The results plot drawn as the window (or the page) draws it, again on a
// recorder with the painter's text metrics in a font family.
std::unique_ptr<PaintedTextRecorder> RecordAsPainted(ResultsPlot& plot, const PlotFrame& frame, const QString& family)
{
    const int viewFont = plot.m_nFontSize;
    if (frame.page) {
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&file);
        pdf.setResolution(QPrinter(QPrinter::HighResolution).resolution());
        pdf.setPageLayout(*frame.page);
        QPainter painter(&pdf);
        plot.RenderPage(painter, pdf, Data::CTitles(), plot.GetTitle());
    } else {
        QImage shot(frame.window, QImage::Format_RGB32);
        QPainter painter(&shot);
        plot.Render(painter, QRectF(QPointF(0, 0), QSizeF(frame.window)), c_plotDpi);
    }
    auto rec = std::make_unique<PaintedTextRecorder>(plot.Mapping(), plot.Mapping().Dpi(), family);
    // In the size the frame was drawn in (smaller where the view's leaves the frame too little room).
    plot.m_nFontSize = plot.DrawnFontSize();
    plot.Draw(*rec, plot.DrawnRect(), plot.Mapping().Dpi());
    plot.m_nFontSize = viewFont;
    return rec;
}

} // namespace

// The dug side's thin top zone of the example at stage 3 (-5 m to -6 m)
// and its ground level, every curve on, 8 and 18 pt, metric and US, laid
// out with the text metrics of the painter in Liberation Sans (the metric
// twin of the Arial the plots ask for, which the window draws) and in the
// wider DejaVu Sans (which a machine without Liberation draws): in the plot
// view of an 1100 x 800 and of a 1080 x 780 window, with and without the
// Units pane docked, and on an A5 landscape page. The zone's label stands
// inside its zone or just over its ground, its foot no more than 5 mm over
// it (in text heights the limit would be metres in a small frame), with a
// leader down into the zone (short: a curve there may cross it); the ground
// level stands within two text heights over its marker; no curve runs
// through either. Beside the docked pane at 18 pt,
// where the curves leave no room by the dug ground, the label may stand on
// a curve; the level rises further, clear of them, with a leader down to
// its marker. No curve runs between a level and its marker without one.
TEST(PlotLabels, ThinZoneLabelAndLevelStayByTheirGroundInEitherFont)
{
    constexpr int c_mostOverTheGround = 50;   // logical units: 5 mm on the screen or the page
    const QMarginsF margins(10, 10, 10, 10);
    const PlotFrame frames[] = {
        {QStringLiteral("839 x 565 (1100 x 800 window)"), QSize(839, 565), std::nullopt},
        {QStringLiteral("574 x 565 (1100 x 800 window, Units pane docked)"), QSize(574, 565), std::nullopt, true},
        {QStringLiteral("819 x 545 (1080 x 780 window)"), QSize(819, 545), std::nullopt},
        {QStringLiteral("554 x 545 (1080 x 780 window, Units pane docked)"), QSize(554, 545), std::nullopt, true},
        {QStringLiteral("A5 landscape"), {}, QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, margins, QPageLayout::Millimeter)}};
    int overTheGround = 0;
    for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")})
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            auto doc = AnalysedProppedWall();
            doc->ModelData().Units().SetSystem(system);
            doc->m_nCurrentStage = 3;
            const auto plot = WallCurvesPlot(*doc);
            const QString level = ModelDrawing::ReportValue(doc->ModelData().Units().Conversion(Dimension::Length) * -5.0);
            for (int font : {80, 180})
                for (const PlotFrame& frame : frames) {
                    plot->m_nFontSize = font;
                    const auto painted = RecordAsPainted(*plot, frame, family);
                    PaintedTextRecorder& rec = *painted;
                    const QString where = QStringLiteral("%1, %2, %3 pt, %4")
                                              .arg(frame.name, family).arg(font / 10)
                                              .arg(system == CUnit::System::Metric ? "metric" : "US");
                    ASSERT_EQ(rec.MeasuredFamily(), family) << qPrintable(where);
                    // The dug side's top zone: between its two highest levels.
                    const std::vector<int> levels = ZoneBoundaries(rec, 1);
                    ASSERT_GE(levels.size(), 2u) << qPrintable(where);
                    const int ground = levels[0];
                    const auto labels = TextBoxes(rec, [](const PlotPrimitive& p) { return p.text == "[1]" && p.points.front().x() > 0; });
                    const auto levelTexts = TextBoxes(rec, [&](const PlotPrimitive& p) { return p.text == level && p.points.front().x() > 0; });
                    ASSERT_EQ(labels.size(), 1u) << qPrintable(where);
                    ASSERT_EQ(levelTexts.size(), 1u) << qPrintable(where);
                    const QRect box = labels.front().second;
                    const QRect levelBox = levelTexts.front().second;
                    // y runs up: a box's top() is its foot.
                    const bool inside = box.top() > levels[1] && box.bottom() < ground;
                    EXPECT_TRUE(inside || (box.top() >= ground && box.top() <= ground + c_mostOverTheGround))
                        << qPrintable(where) << ": \"[1]\" from y " << box.top() << " to " << box.bottom() << ", its zone from "
                        << levels[1] << " to " << ground;
                    // Beside a docked pane at 18 pt the frame is a fifth of the screen wide and the curves fill
                    // the dug ground's rows: a label may have to stand on one there, the level rise further in
                    // search of room.
                    const bool roomForLabels = !(frame.docked && font == 180);
                    const auto struck = [&](const QRect& b) {
                        return CrossesBox(rec, b.adjusted(-c_halfCurveLine, -c_halfCurveLine, c_halfCurveLine, c_halfCurveLine), 0);
                    };
                    EXPECT_FALSE(roomForLabels && struck(box)) << qPrintable(where) << ": a curve through \"[1]\"";
                    EXPECT_FALSE(struck(levelBox)) << qPrintable(where) << ": a curve through \"" << qPrintable(level) << '"';
                    if (!inside) {
                        ++overTheGround;
                        const auto lines = rec.Primitives();
                        const auto leader = std::find_if(lines.begin(), lines.end(), [&](const PlotPrimitive& p) {
                            const QPoint a = p.points.value(0), b = p.points.value(1);
                            return p.kind == Kind::Line && a.x() == b.x() && a.x() > box.left() && a.x() < box.right() &&
                                   std::max(a.y(), b.y()) <= box.top() && std::min(a.y(), b.y()) < ground;
                        });
                        ASSERT_NE(leader, lines.end()) << qPrintable(where) << ": \"[1]\" without a leader";
                        EXPECT_GE(std::min(leader->points[0].y(), leader->points[1].y()), levels[1])
                            << qPrintable(where) << ": \"[1]\"'s leader runs past its zone";
                    }
                    // The ground's marker: the model's triangle on the dug side with its tip on the ground.
                    const auto markers = rec.WithPen(Kind::Polyline, PlotBase::LineColor(0));
                    const auto marker = std::find_if(markers.begin(), markers.end(), [&](const PlotPrimitive& p) {
                        return IsGroundMarker(p) && p.points.front().x() > 0 && p.points.front().y() == ground;
                    });
                    ASSERT_NE(marker, markers.end()) << qPrintable(where);
                    const int markerTop = marker->points.boundingRect().bottom();
                    // A leader from the level's foot down to its marker's top.
                    const auto& drawn = rec.Primitives();
                    const bool joined = std::any_of(drawn.begin(), drawn.end(), [&](const PlotPrimitive& p) {
                        const QPoint a = p.points.value(0), b = p.points.value(1);
                        return p.kind == Kind::Line && p.pen == PlotBase::LineColor(0) && a.x() >= levelBox.left() &&
                               a.x() <= levelBox.right() && a.y() <= levelBox.top() && a.y() >= levelBox.top() - 5 &&
                               b.y() >= markerTop && b.y() <= markerTop + 5;
                    });
                    // Within a text height or 5 mm where it finds room so close, else two text heights; where the
                    // curves leave no room by the ground (beside the docked pane at 18 pt), further up with a
                    // leader down to its marker.
                    const int highest = 2 * levelBox.height();
                    EXPECT_TRUE(levelBox.top() >= markerTop - 1 && (levelBox.top() <= markerTop + highest || (!roomForLabels && joined)))
                        << qPrintable(where) << ": \"" << qPrintable(level) << "\" from y " << levelBox.top() << " (" << levelBox.height() << " high), its marker's top at "
                        << markerTop;
                    // No curve between the two unless a leader joins them: the level would read as naming it.
                    const QRect between(QPoint(levelBox.left(), markerTop + 1), QPoint(levelBox.right(), levelBox.top() - 1));
                    EXPECT_FALSE(levelBox.top() > markerTop + 2 && CrossesBox(rec, between, 0) && !joined)
                        << qPrintable(where) << ": a curve between \"" << qPrintable(level) << "\" (from y " << levelBox.top()
                        << ") and its marker (top at " << markerTop << ')';
                }
        }
    EXPECT_GT(overTheGround, 0);
}

// The surcharge's arrows of the example in the frames of a crowded window
// and page (the plot view beside the docked Units pane, where the arrows
// have a short stretch of ground between the ground marker and the wall),
// stages 1 and 3, 8 and 18 pt, metric and US: in the results plot drawn
// with the painter's metrics, and in the two input views, no two arrows
// stand so close that their heads touch (a zigzag of heads); a short
// stretch has fewer arrows.
TEST(PlotLabels, SurchargeArrowHeadsStandApartInCrowdedFrames)
{
    const PlotFrame frames[] = {
        {QStringLiteral("554 x 545 (1080 x 780 window, Units pane docked)"), QSize(554, 545), std::nullopt, true},
        {QStringLiteral("574 x 565 (1100 x 800 window, Units pane docked)"), QSize(574, 565), std::nullopt, true},
        {QStringLiteral("A5 landscape"), {}, QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)}};
    // Every arrow's shaft (a vertical line in the surcharge's colour) and the widest reach of a barb from it.
    const auto headsApart = [](const PlotRecorder& rec, const QString& where) {
        const auto lines = rec.WithPen(Kind::Line, PlotBase::LineColor(5));
        std::vector<int> shafts;
        std::vector<QPoint> heads;
        for (const PlotPrimitive& p : lines)
            if (p.points[0].x() == p.points[1].x()) {
                shafts.push_back(p.points[0].x());
                heads.push_back(p.points[1]);
            }
        int halfWidth = 0;
        for (const PlotPrimitive& p : lines)
            if (p.points[0].x() != p.points[1].x() && std::find(heads.begin(), heads.end(), p.points[0]) != heads.end())
                halfWidth = std::max(halfWidth, std::abs(p.points[1].x() - p.points[0].x()));
        ASSERT_GT(halfWidth, 0) << qPrintable(where);
        ASSERT_GE(shafts.size(), 2u) << qPrintable(where);
        std::sort(shafts.begin(), shafts.end());
        for (std::size_t k = 1; k < shafts.size(); ++k)
            EXPECT_GT(shafts[k] - shafts[k - 1], 2 * halfWidth)
                << qPrintable(where) << ": arrows at x " << shafts[k - 1] << " and " << shafts[k] << ", heads " << 2 * halfWidth << " wide";
    };
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
        for (int stage : {1, 3}) {
            auto doc = AnalysedProppedWall();
            doc->ModelData().Units().SetSystem(system);
            doc->m_nCurrentStage = stage;
            const auto plot = WallCurvesPlot(*doc);
            TolvanGraphicsDataPlot input(*doc);
            DataEntryPlot entry(*doc);
            for (int font : {80, 180}) {
                const QString setting = QStringLiteral("stage %1, %2 pt, %3").arg(stage).arg(font / 10)
                                            .arg(system == CUnit::System::Metric ? "metric" : "US");
                plot->m_nFontSize = font;
                for (const PlotFrame& frame : frames)
                    headsApart(*RecordAsPainted(*plot, frame, QStringLiteral("Liberation Sans")), frame.name + ", " + setting);
                for (PlotBase* view : std::initializer_list<PlotBase*>{&input, &entry}) {
                    view->m_nFontSize = font;
                    headsApart(Record(*view, frames[0].window), view->GetTitle() + ", 554 x 545, " + setting);
                }
            }
        }
}
