// The horizontal axes and the frames of the results plot and the stability
// plot in the program's window: drawn in the views the window really gives
// (the Units pane docked beside them, a small main window), metric and US, 8
// and 18 pt, every stage, with every curve on.
#include "ShellFixture.h"

#include "common/PaintRecord.h"
#include "common/Screenshot.h"
#include "graphics/GraphicsView.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "stability/gui/CTolvanResFrame.h"
#include "stability/gui/TolvanGraphicsView.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// The example analysed and checked for stability (every dialog answered
// OK), with the Graphical Output (every curve on) and the Stability
// Graphical Output open; false when any step fails.
bool OpenBothPlots(ShellFixture& f, GraphicsView*& results, TolvanGraphicsView*& stability)
{
    CMainFrame& frame = f.Frame();
    if (!f.Analyse())
        return false;
    QWidget* opened = frame.Views().OpenView(f.Doc(), QStringLiteral("Graphical Output"));
    results = opened ? opened->findChild<GraphicsView*>() : nullptr;
    if (!results)
        return false;
    for (int id : {ID_SHOW_DISPLACEMENTS, ID_SHOW_BENDING, ID_SHOW_SHEAR})
        if (!frame.Commands().Execute(id))
            return false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    answer.start(20);
    frame.Commands().UpdateAll();
    if (!frame.Commands().Execute(ID_ANALYSIS_STABILITYCHECK))
        return false;
    frame.Views().OpenView(f.Doc(), QStringLiteral("Stability Graphical Output"));
    auto* checked = qobject_cast<CTolvanResFrame*>(frame.Views().GetView(f.Doc(), IDS_STABILITY_GRAPHICAL_OUTPUT));
    stability = checked ? qobject_cast<TolvanGraphicsView*>(checked->View()) : nullptr;
    return stability != nullptr;
}

// What is wrong with the horizontal axes of a plot as the view draws it: an
// axis with fewer than two labelled ticks, a tick label over its neighbour
// or over the level axis title, or cut at the edge of the view. The tick
// labels are the numbers above the frame, one row per shown axis.
QStringList AxisFaults(Pelix::PlotBase& plot, QWidget& view)
{
    PaintRecord record(view.size(), view.logicalDpiX());
    QPainter painter(&record);
    plot.Render(painter, QRectF(view.rect()), view.logicalDpiX());
    painter.end();
    const QRectF frame = plot.PlotArea();
    std::map<int, std::vector<QRectF>> rows;   // by the labels' middle height, top row first
    QRectF levelTitle;
    for (const PaintRecord::Text& text : record.Texts()) {
        if (text.text == plot.m_sVerticalAxisTitle)
            levelTitle = text.box;
        bool number = false;
        text.text.toDouble(&number);
        if (number && !text.clipped && text.box.bottom() <= frame.top() + 1.0)
            rows[qRound(text.box.center().y())].push_back(text.box);
    }
    QStringList faults;
    const auto shown = std::count_if(plot.m_axes.begin(), plot.m_axes.end(),
                                     [](const Pelix::PlotAxisSlot& slot) { return slot.m_bShown; });
    if (static_cast<long>(rows.size()) != shown)
        faults << QStringLiteral("%1 rows of tick labels for %2 axes").arg(rows.size()).arg(shown);
    const QRectF inside = QRectF(view.rect()).adjusted(-1, -1, 1, 1);
    for (auto& [y, labels] : rows) {
        if (labels.size() < 2)
            faults << QStringLiteral("%1 labelled tick(s) at height %2").arg(labels.size()).arg(y);
        std::sort(labels.begin(), labels.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        for (std::size_t k = 0; k < labels.size(); ++k) {
            if (k > 0 && labels[k].left() < labels[k - 1].right())
                faults << QStringLiteral("tick labels over each other at height %1").arg(y);
            if (labels[k].intersects(levelTitle))
                faults << QStringLiteral("a tick label over the level axis title");
            if (!inside.contains(labels[k]))
                faults << QStringLiteral("a tick label cut at the view's edge");
        }
    }
    return faults;
}

// What is wrong with the grid of a plot as the view draws it: off, a labelled
// tick of the axis next to the frame without an upright grid line through
// it, an upright grid line without a tick mark of that axis over it, or two
// upright grid lines apart by other than the step between the labelled
// ticks: a value counted along the grid would read other than the labels
// say.
QStringList GridFaults(Pelix::PlotBase& plot, QWidget& view)
{
    if (!plot.m_bGridLines)
        return {QStringLiteral("the grid off")};
    PaintRecord record(view.size(), view.logicalDpiX());
    QPainter painter(&record);
    plot.Render(painter, QRectF(view.rect()), view.logicalDpiX());
    painter.end();
    const QRectF frame = plot.PlotArea();
    // The labelled ticks of the row next to the frame: the lowest row of numbers above it.
    std::map<int, std::vector<double>> rows;
    for (const PaintRecord::Text& text : record.Texts()) {
        bool number = false;
        text.text.toDouble(&number);
        if (number && !text.clipped && text.box.bottom() <= frame.top() + 1.0)
            rows[qRound(text.box.bottom())].push_back(text.box.center().x());
    }
    // The upright grid lines, and the axis's tick marks: short upright lines rising from the frame's top.
    std::vector<double> grid;
    std::vector<double> marks;
    for (const PaintRecord::Stroke& s : record.Strokes()) {
        const QPointF a = s.points.front(), b = s.points.back();
        if (s.kind != PaintRecord::Kind::Line || std::abs(a.x() - b.x()) >= 0.5)
            continue;
        if (s.colour == QColor(205, 205, 205) && std::abs(a.y() - b.y()) >= frame.height() - 2.0)
            grid.push_back(a.x());
        else if (std::abs(std::max(a.y(), b.y()) - frame.top()) <= 1.0 && std::abs(a.y() - b.y()) < frame.height() / 4)
            marks.push_back(a.x());
    }
    if (rows.empty() || rows.rbegin()->second.size() < 2 || grid.size() < 2)
        return {QStringLiteral("%1 grid lines and no two labelled ticks next to the frame").arg(grid.size())};
    std::vector<double> ticks = rows.rbegin()->second;
    std::sort(ticks.begin(), ticks.end());
    std::sort(grid.begin(), grid.end());
    QStringList faults;
    for (double x : ticks)
        if (std::none_of(grid.begin(), grid.end(), [x](double g) { return std::abs(g - x) <= 1.5; }))
            faults << QStringLiteral("no grid line through the tick at x %1").arg(x);
    for (double x : grid)
        if (std::none_of(marks.begin(), marks.end(), [x](double m) { return std::abs(m - x) <= 1.5; }))
            faults << QStringLiteral("no tick mark over the grid line at x %1").arg(x);
    const double step = ticks[1] - ticks[0];
    for (std::size_t k = 1; k < grid.size(); ++k)
        if (std::abs(grid[k] - grid[k - 1] - step) > 1.5)
            faults << QStringLiteral("grid lines at x %1 and %2, the ticks %3 apart").arg(grid[k - 1]).arg(grid[k]).arg(step);
    return faults;
}

// What is wrong with the frame of a plot as the view draws it: under a
// third of the view's width and under a third of its height (the model's
// proportions decide which it reaches), or a text drawn outside it (the
// legend, the stage caption) over it or cut at the view's edge. One line
// each.
QStringList FrameFaults(Pelix::PlotBase& plot, QWidget& view)
{
    PaintRecord record(view.size(), view.logicalDpiX());
    QPainter painter(&record);
    plot.Render(painter, QRectF(view.rect()), view.logicalDpiX());
    painter.end();
    const QRectF frame = plot.PlotArea();
    QStringList faults;
    if (frame.width() < view.width() / 3.0 && frame.height() < view.height() / 3.0)
        faults << QStringLiteral("a %1 x %2 frame in a %3 x %4 view")
                      .arg(frame.width())
                      .arg(frame.height())
                      .arg(view.width())
                      .arg(view.height());
    // A pixel of rounding at the edges.
    const QRectF edge = QRectF(view.rect()).adjusted(-1, -1, 1, 1);
    for (const PaintRecord::Text& text : record.Texts()) {
        if (text.clipped || text.text.trimmed().isEmpty())
            continue;
        if (text.box.adjusted(1, 1, -1, -1).intersects(frame) && text.box.top() >= frame.top())
            faults << text.text + " over the frame";
        if (!edge.contains(text.box))
            faults << text.text + " cut at the view's edge";
    }
    return faults;
}

// A check of a plot as its view draws it: what is wrong, one line each.
using PlotFaults = std::function<QStringList(Pelix::PlotBase&, QWidget&)>;

// The program in a main window of a size (the Units pane docked beside the
// plots or not), both plots open, metric and US, 8 and 18 pt, every stage
// (the stability plot at those it checked), the grid switched on where
// asked: each plot shown as the user brings it forward, its picture kept
// (named from the prefix) and checked.
void CheckEachDrawing(const char* prefix, QSize window, bool unitsPane, const PlotFaults& faults, bool gridOn = false)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.setGeometry(20, 20, window.width(), window.height());
    frame.show();
    if (unitsPane) {
        ASSERT_TRUE(frame.Commands().Execute(ID_GLOBAL_UNITS));
    }
    GraphicsView* results = nullptr;
    TolvanGraphicsView* stability = nullptr;
    ASSERT_TRUE(OpenBothPlots(f, results, stability)) << prefix;
    // The grid switched on in each plot as the user does, by its button.
    for (const char* plot : {"Graphical Output", "Stability Graphical Output"})
        if (gridOn) {
            frame.Views().OpenView(f.Doc(), QString::fromLatin1(plot));
            frame.Commands().UpdateAll();
            ASSERT_TRUE(frame.Commands().Execute(ID_SHOW_GRID)) << plot;
        }
    const int stages = static_cast<int>(f.Doc().ModelData().m_stages.size());
    const auto check = [&](QWidget& view, Pelix::PlotBase& plot, const QString& name) {
        view.repaint();
        EXPECT_FALSE(SaveScreenshot(view, name).isEmpty());
        EXPECT_EQ(faults(plot, view).join("; ").toStdString(), "") << qPrintable(name);
    };
    for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary})
        for (int font : {80, 180}) {
            f.Doc().ModelData().Units().SetSystem(system);
            for (int stage = 0; stage < stages; ++stage) {
                ASSERT_TRUE(f.Doc().SetCurrentStage(stage));
                f.Doc().UpdateAllViews(nullptr, UpdateHint::StageSelected);
                const QString name = QStringLiteral("%1-%2-%3pt-stage%4")
                                         .arg(prefix)
                                         .arg(system == Pelix::Data::CUnit::System::Metric ? "m" : "ft")
                                         .arg(font / 10)
                                         .arg(stage);
                frame.Views().OpenView(f.Doc(), QStringLiteral("Graphical Output"));
                results->SetFontSize(font);
                check(*results, results->Plot(), name + "-results");
                if (stage == 0 || stage >= stability->Plot().StagesWithResults() || !stability->Plot().StageSucceeded(stage))
                    continue;
                frame.Views().OpenView(f.Doc(), QStringLiteral("Stability Graphical Output"));
                stability->SetFontSize(font);
                check(*stability, stability->Plot(), name + "-stability");
            }
        }
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

} // namespace

// Every drawn axis of both plots shows at least two labelled ticks, apart
// and whole, in the main window the tests open, a small one (1100 x 800 on
// its screen) and one with the Units pane docked beside the plots.
TEST(PlotAxesInWindow, EveryAxisShowsTwoLabelledTicks)
{
    CheckEachDrawing("axes-1260", QSize(1260, 860), false, AxisFaults);
    CheckEachDrawing("axes-small", QSize(1080, 780), false, AxisFaults);
    CheckEachDrawing("axes-units-pane", QSize(1400, 860), true, AxisFaults);
}

// The upright grid lines of both plots stand at the ticks of the axis next
// to the frame, as many as its labels' step gives (fewer where the labels
// thin out in a small frame), in a small main window and beside the Units
// pane, metric and US, 8 and 18 pt, every stage.
TEST(PlotAxesInWindow, GridLinesStandAtTheTicksOfTheAxisNextToTheFrame)
{
    CheckEachDrawing("grid-small", QSize(1080, 780), false, GridFaults, true);
    CheckEachDrawing("grid-units-pane", QSize(1080, 780), true, GridFaults, true);
}

// Both plots with the Units pane docked beside them, in a small main window
// (1100 x 800 on its screen) and the one the tests open, metric and US, 8
// and 18 pt, every stage: the frame keeps at least a third of the view's
// width or height, and the legend and the stage caption stand clear of it
// and whole in the view.
TEST(PlotAxesInWindow, EveryFrameKeepsItsSizeWithTheUnitsPane)
{
    CheckEachDrawing("frame-units-pane-1080x780", QSize(1080, 780), true, FrameFaults);
    CheckEachDrawing("frame-units-pane-1260x860", QSize(1260, 860), true, FrameFaults);
}
