// The "Stability Graphical Output" in the program's window: the example
// analysed and checked, drawn in the frame the window really gives the
// view, every stage with results, metric and US, 8 and 18 pt, with every
// diagram on.
#include "ShellFixture.h"

#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "graphics/core/ModelDrawing.h"
#include "platform/gui/Ribbon.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/PlotRecorder.h"
#include "stability/gui/CTolvanResFrame.h"
#include "stability/gui/TolvanGraphicsView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLine>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Pelix::PlotPrimitive;

// The analysed example checked for stability, every dialog answered OK,
// with the stability graphics open; null when any step fails.
TolvanGraphicsView* CheckedGraphics(ShellFixture& f)
{
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer.start(20);
    Pelix::CommandRegistry& commands = f.Frame().Commands();
    commands.UpdateAll();
    if (!commands.Execute(ID_ANALYSIS_STABILITYCHECK))
        return nullptr;
    f.Frame().Views().OpenView(f.Doc(), QStringLiteral("Stability Graphical Output"));
    auto* frame = qobject_cast<CTolvanResFrame*>(f.Frame().Views().GetView(f.Doc(), IDS_STABILITY_GRAPHICAL_OUTPUT));
    return frame ? qobject_cast<TolvanGraphicsView*>(frame->View()) : nullptr;
}

// The example analysed and checked for stability, with the stability
// graphics open; null when any step fails.
TolvanGraphicsView* CheckedExampleGraphics(ShellFixture& f) { return f.Analyse() ? CheckedGraphics(f) : nullptr; }

// The largest distance from the wall of the polylines drawn in a colour.
int DiagramReach(const Pelix::PlotRecorder& rec, int colour)
{
    int reach = 0;
    for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(colour)))
        for (const QPoint& q : p.points)
            reach = std::max(reach, std::abs(q.x()));
    return reach;
}

// The labels drawn in the frame that stand over another label, a curve or
// an arrow (a line of a pen two or more wide, or one not level: surcharge
// arrows, barbs, the wall's sides) other than the arrows they name, drawn
// in their colour; one line each.
QString LabelsOverOthers(Pelix::PlotRecorder& rec)
{
    struct Label { QRect box; QString text; QColor colour; };
    struct Stroke { QLine line; QColor colour; bool curve; };
    std::vector<Label> labels;
    std::vector<Stroke> strokes;
    for (const PlotPrimitive& p : rec.Primitives()) {
        if (!p.clipped)
            continue;
        if (p.kind == PlotPrimitive::Kind::Text && !p.text.trimmed().isEmpty()) {
            rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
            labels.push_back({ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align), p.text, p.textColour});
        }
        const bool curve = p.kind == PlotPrimitive::Kind::Polyline;
        const bool arrow = p.kind == PlotPrimitive::Kind::Line &&
                           (p.penWidth >= 2 || p.points.front().y() != p.points.back().y());
        if (curve || arrow)
            for (qsizetype k = 0; k + 1 < p.points.size(); ++k)
                strokes.push_back({QLine(p.points[k], p.points[k + 1]), p.pen, curve});
    }
    // A stroke strikes a box where a point along it, a logical unit apart, lies inside.
    const auto strikes = [](const QLine& s, const QRect& box) {
        const int steps = std::max(std::abs(s.dx()), std::abs(s.dy())) + 1;
        for (int i = 0; i <= steps; ++i)
            if (box.contains(s.p1() + (s.p2() - s.p1()) * i / steps))
                return true;
        return false;
    };
    QStringList clashes;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const Label& label = labels[i];
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (label.box.intersects(labels[j].box))
                clashes << label.text + " over " + labels[j].text;
        if (std::any_of(strokes.begin(), strokes.end(), [&](const Stroke& s) {
                return (s.curve || s.colour != label.colour) && strikes(s.line, label.box);
            }))
            clashes << label.text + " struck by a curve or an arrow";
    }
    return clashes.join(QStringLiteral("; "));
}

} // namespace

// Pictures to look at, and on each: a plot frame at least a third of the
// view's height and width, each diagram's largest value across at least a
// third of the frame's half-width, the legend and the stage caption clear
// of the frame, and every text whole inside the view (those drawn in the
// frame inside the frame), and at 8 pt no label in the frame over another
// label, a curve or an arrow.
TEST(StabilityPlotInWindow, PicturesWithEveryDiagramOn)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.setGeometry(20, 20, 1260, 860);
    frame.show();
    TolvanGraphicsView* view = CheckedExampleGraphics(f);
    ASSERT_NE(view, nullptr);
    TolvanGraphicsRes& plot = view->Plot();
    ASSERT_TRUE(plot.m_bShowPressures && plot.m_bShowBending && plot.m_bShowShear);
    std::printf("Stability Graphical Output frame: %d x %d\n", view->width(), view->height());
    const QStringList legend = {"Actual Pressures", "Water Pressure", "Moment", "Shear"};
    // Effective pressures, bending moment and shear, by colour.
    const std::vector<std::pair<int, const char*>> diagrams = {{1, "pressure"}, {3, "moment"}, {5, "shear"}};
    for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary})
        for (int font : {80, 180}) {
            f.Doc().ModelData().Units().SetSystem(system);
            view->SetFontSize(font);
            for (int stage = 1; stage < plot.StagesWithResults(); ++stage) {
                if (!plot.StageSucceeded(stage))
                    continue;
                ASSERT_TRUE(f.Doc().SetCurrentStage(stage));
                f.Doc().UpdateAllViews(nullptr, UpdateHint::StageSelected);
                view->repaint();
                const QString name = QStringLiteral("stability-window-%1-%2pt-stage%3")
                                         .arg(system == Pelix::Data::CUnit::System::Metric ? "m" : "ft")
                                         .arg(font / 10)
                                         .arg(stage);
                EXPECT_FALSE(SaveScreenshot(*view, name).isEmpty());
                ASSERT_EQ(plot.Stage(), stage);
                Pelix::PlotRecorder rec(view->logicalDpiX());
                plot.Draw(rec, QRectF(view->rect()), view->logicalDpiX());
                EXPECT_GE(plot.PlotArea().height(), view->height() / 3.0) << qPrintable(name);
                EXPECT_GE(plot.PlotArea().width(), view->width() / 3.0) << qPrintable(name);
                const QRect box = plot.Mapping().LogicalArea().normalized();
                const int half = std::min(-box.left(), box.right());
                for (const auto& [colour, what] : diagrams)
                    EXPECT_GE(DiagramReach(rec, colour), half / 3) << qPrintable(name) << ' ' << what;
                const QRect page = QRectF(plot.Mapping().DeviceToLogical(plot.DrawnRect().bottomLeft()),
                                          plot.Mapping().DeviceToLogical(plot.DrawnRect().topRight()))
                                       .toAlignedRect();
                if (font == 80) {
                    EXPECT_EQ(LabelsOverOthers(rec).toStdString(), "") << qPrintable(name);
                }
                for (const PlotPrimitive& p : rec.Primitives()) {
                    if (p.kind != PlotPrimitive::Kind::Text || p.text.trimmed().isEmpty())
                        continue;
                    rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                    const QRect text = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
                    const QString where = name + ": " + p.text;
                    EXPECT_TRUE(page.contains(text)) << qPrintable(where + " cut at the view's edge");
                    const bool caption = p.text.startsWith(QLatin1String("STAGE")) ||
                                         std::any_of(legend.begin(), legend.end(),
                                                     [&](const QString& entry) { return p.text.startsWith(entry); });
                    if (caption) {
                        EXPECT_FALSE(text.intersects(box)) << qPrintable(where + " in the plot");
                    } else if (p.clipped) {
                        EXPECT_TRUE(box.contains(text)) << qPrintable(where + " cut at the frame");
                    }
                }
            }
        }
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// Analyse run again closes the stability graphics; opened again after the
// next check, it has the diagram switches, the grid and the text size the
// user had chosen, and the ribbon's Quick Font combos show that size.
TEST(StabilityPlotInWindow, SwitchesGridAndTextSizeComeBackAfterAnalyseAgain)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.show();
    TolvanGraphicsView* view = CheckedExampleGraphics(f);
    ASSERT_NE(view, nullptr);
    const int font = view->Plot().m_nFontSize;
    ASSERT_FALSE(view->Plot().m_bGridLines);
    ASSERT_TRUE(view->Plot().m_bShowShear);
    for (int id : {int(ID_SHOW_GRID), int(ID_EXPAND_TEXT), int(ID_EXPAND_TEXT), int(ID_SHOW_SHEAR)})
        ASSERT_TRUE(frame.Commands().Execute(id)) << id;
    ASSERT_EQ(view->Plot().m_nFontSize, font + 20);
    {
        // The question whether to analyse again is answered yes.
        PromptLog prompts;
        ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_ANALYSE));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !frame.Views().IsViewOpen(f.Doc(), QStringLiteral("Stability Graphical Output")); },
            kPatientWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Doc().ResultsExist(); }, kPatientWaitMs));
    }
    // The combos read another size before the view opens again.
    const QList<QComboBox*> combos = frame.Ribbon().FindCombos(ID_QUICK_FONT);
    ASSERT_FALSE(combos.isEmpty());
    for (QComboBox* combo : combos)
        combo->setCurrentIndex(combo->findText(QStringLiteral("8")));
    view = CheckedGraphics(f);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Plot().m_bGridLines);
    EXPECT_EQ(view->Plot().m_nFontSize, font + 20);
    EXPECT_TRUE(view->Plot().m_bShowPressures);
    EXPECT_TRUE(view->Plot().m_bShowBending);
    EXPECT_FALSE(view->Plot().m_bShowShear);
    for (QComboBox* combo : combos)
        EXPECT_EQ(combo->currentText(), QString::number((font + 20) / 10.0));
    f.Doc().SetModifiedFlag(false);
    frame.close();
}
