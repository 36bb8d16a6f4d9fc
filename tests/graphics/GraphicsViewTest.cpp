// The results plot window: its frame's result-set choice, its commands, the
// printing of a print selection and the envelope read against the Output report.
#include "PlotRecording.h"
#include "ResultsFixture.h"

#include "calc/CKervAnalysis.h"
#include "common/PromptLog.h"
#include "common/Screenshot.h"
#include "graphics/GraphicsFrame.h"
#include "graphics/core/ModelDrawing.h"
#include "graphics/GraphicsView.h"
#include "platform/gui/core/CommandIds.h"
#include "graphics/GraphicsCommands.h"
#include "graphics/GraphicsViews.h"
#include "platform/gui/PlotExport.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandRegistry.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/data/CPrefData.h"
#include "platform/gui/core/PlotRecorder.h"
#include "platform/gui/core/ReportDocument.h"
#include "reports/core/ReportContext.h"
#include "reports/core/ResultsReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "KervTestPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

QStringList& Messages(CKervDoc& doc) { return dynamic_cast<SilentDocUIServices&>(doc.UI()).m_messages; }

void RunCommand(GraphicsView& view, int id)
{
    const Pelix::CommandMap::Entry* entry = view.Commands().Find(id);
    ASSERT_NE(entry, nullptr) << id;
    entry->m_handler(id);
}

Pelix::CCmdUI State(GraphicsView& view, int id)
{
    Pelix::CCmdUI ui(id);
    if (const Pelix::CommandMap::Entry* entry = view.Commands().Find(id); entry && entry->m_update)
        entry->m_update(ui);
    return ui;
}

// The main window's parts that the graphics views need: a tabbed area with
// the view and command registries and the graphics views registered.
struct GraphicsWindow
{
    QMdiArea area;
    Pelix::CommandRegistry commands;
    Pelix::ViewRegistry views{area};

    GraphicsWindow()
    {
        area.setViewMode(QMdiArea::TabbedView);
        views.Attach(commands);
        RegisterGraphicsViews(views, commands);
        area.resize(1100, 850);
        area.show();
    }
};

// A horizontal axis read off a drawing: its tick labels, drawn after the
// axis line and before the tick marks and the title, fitted to their x as
// value = a + b x.
struct AxisReading
{
    double a = 0.0;
    double b = 0.0;
    int ticks = 0;
    double At(int x) const { return a + b * x; }
};

AxisReading ReadAxis(const Pelix::PlotRecorder& rec, const QString& title)
{
    using Kind = Pelix::PlotPrimitive::Kind;
    const auto& drawn = rec.Primitives();
    const auto titled = std::find_if(drawn.begin(), drawn.end(),
                                     [&](const Pelix::PlotPrimitive& p) { return p.kind == Kind::Text && p.text == title; });
    AxisReading axis;
    if (titled == drawn.end())
        return axis;
    auto k = titled;
    while (k != drawn.begin() && (k - 1)->kind == Kind::Line)
        --k;
    double sx = 0.0, sv = 0.0, sxx = 0.0, sxv = 0.0;
    for (bool number = true; number && k != drawn.begin() && (k - 1)->kind == Kind::Text;) {
        --k;
        const double v = k->text.toDouble(&number);
        const double x = k->points[0].x();
        if (number) {
            sx += x, sv += v, sxx += x * x, sxv += x * v;
            ++axis.ticks;
        }
    }
    if (axis.ticks >= 2) {
        axis.b = (axis.ticks * sxv - sx * sv) / (axis.ticks * sxx - sx * sx);
        axis.a = (sv - axis.b * sx) / axis.ticks;
    }
    return axis;
}

// The largest displacement, either way, of the results envelope of the
// Output report with Full results chosen: its value, half a unit of its
// last shown digit and the heading of its column.
struct ReportedDisplacement
{
    double value = 0.0;
    double rounding = 0.0;
    QString heading;
};

ReportedDisplacement ReportedLargestDisplacement(CKervDoc& doc)
{
    struct Ignored : IReportMessages
    {
        void ReportMessage(const QString&) override {}
    } messages;
    const Pelix::Data::CPrefData prefs;
    ReportContext context = ReportContext::Of(doc, prefs, &messages);
    context.selection.m_bSelFullResults = 1;
    ReportViewState view;
    view.summary = 0;
    Pelix::ReportDocument report;
    ResultsReport(prefs).WriteOutput(report, context, view);
    ReportedDisplacement largest;
    bool seen = false;
    for (const Pelix::ReportBlock& block : report.Blocks()) {
        seen = seen || (block.kind == Pelix::ReportBlock::Kind::Heading && block.text == "Results Envelope");
        if (!seen || block.kind != Pelix::ReportBlock::Kind::Table)
            continue;
        for (const Pelix::ReportRow& row : block.table.rows) {
            if (row.cells.size() < 4)
                continue;
            if (row.cells[2].header) {
                largest.heading = largest.heading.isEmpty() ? row.cells[2].text : largest.heading;
                continue;
            }
            for (std::size_t c : {2u, 3u}) {
                const QString& text = row.cells[c].text;
                if (std::fabs(text.toDouble()) <= largest.value)
                    continue;
                largest.value = std::fabs(text.toDouble());
                const int point = static_cast<int>(text.indexOf('.'));
                largest.rounding = 0.5 * std::pow(10.0, point < 0 ? 0 : -(text.size() - point - 1));
            }
        }
        break;
    }
    return largest;
}

} // namespace

TEST(GraphicsView, FrameListsTheResultSetsAndShowsThePlot)
{
    auto doc = AnalysedProppedWall();
    GraphicsFrame frame(*doc);
    frame.resize(1100, 800);
    EXPECT_EQ(frame.PrimaryCombo().count(), 2);
    EXPECT_EQ(frame.PrimaryCombo().itemText(1), "DA1-2");
    EXPECT_TRUE(frame.PrimaryCombo().isEnabled());
    RunCommand(frame.View(), ID_SHOW_DISPLACEMENTS);
    frame.AdditionalCheck().setChecked(true);
    frame.ComparisonCombo().setCurrentIndex(1);
    frame.OnComparisonSetChanged(1);
    frame.OnShowAdditionalSet(true);
    EXPECT_TRUE(doc->m_bComparisonOn);
    EXPECT_FALSE(SaveScreenshot(frame, "graphics-frame").isEmpty());
    // The same plot as a PDF page and an SVG drawing, with their texts.
    const QString base = QStringLiteral(KERV_BINARY_DIR "/screenshots/graphics-frame");
    ResultsPlot& plot = frame.View().Plot();
    ASSERT_TRUE(Pelix::PlotExport::Save(plot, base + ".pdf", QSize(1100, 800), 96.0, doc->ModelData().Titles()));
    ASSERT_TRUE(Pelix::PlotExport::Save(plot, base + ".svg", QSize(1100, 800), 96.0, {}));
    QFile svg(base + ".svg");
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray drawing = svg.readAll();
    EXPECT_TRUE(drawing.contains("STAGE 3 : Excavate to -5.0 m, dewater the dig"));
    EXPECT_TRUE(drawing.contains("(dashed line)"));
    // One result set: the choices are disabled.
    doc->ModelData().m_setResults.resize(1);
    GraphicsFrame single(*doc);
    EXPECT_FALSE(single.PrimaryCombo().isEnabled());
    EXPECT_FALSE(single.AdditionalCheck().isEnabled());
}

TEST(GraphicsView, PrimarySetWithFewerStagesRevertsTheStage)
{
    auto doc = AnalysedProppedWall();
    ASSERT_EQ(doc->ModelData().m_setResults.size(), 2u);
    doc->ModelData().m_setResults[1].m_vResults.resize(2);
    GraphicsFrame frame(*doc);
    frame.OnPrimarySetChanged(1);
    ASSERT_EQ(Messages(*doc).size(), 1);
    EXPECT_TRUE(Messages(*doc)[0].startsWith("The current partial factor set does not have results for the current stage."));
    EXPECT_EQ(doc->m_nCurrentResultSet, 1);
    EXPECT_EQ(doc->m_nCurrentStage, 1);
    EXPECT_EQ(frame.View().Plot().m_nStage, 1);
    // A set without any stage result is refused, and the message says so
    // (nothing reverts).
    doc->ModelData().m_setResults[0].m_vResults.clear();
    frame.OnPrimarySetChanged(0);
    EXPECT_EQ(doc->m_nCurrentResultSet, 1);
    ASSERT_EQ(Messages(*doc).size(), 2);
    EXPECT_EQ(Messages(*doc)[1], "The chosen partial factor set has no results. The plot keeps showing the set it showed.");
    EXPECT_EQ(doc->m_nCurrentStage, 1);
}

TEST(GraphicsView, ComparisonSetThatCannotBePlotted)
{
    auto doc = AnalysedProppedWall();
    ASSERT_EQ(doc->ModelData().m_setResults.size(), 2u);
    doc->ModelData().m_setResults[1].m_vResults.resize(2);   // none at stage 3
    GraphicsFrame frame(*doc);
    // Ticking with the comparison set equal to the current one never asks,
    // even when that set cannot be plotted at the shown stage.
    struct Case { int current; int comparison; };
    for (const Case& c : {Case{0, 0}, Case{1, 1}}) {
        doc->m_nCurrentResultSet = c.current;
        doc->m_nComparisonResultSet = c.comparison;
        doc->m_bComparisonOn = false;
        frame.OnShowAdditionalSet(true);
        EXPECT_TRUE(Messages(*doc).isEmpty()) << c.current;
        EXPECT_TRUE(doc->m_bComparisonOn) << c.current;
    }
    doc->m_nCurrentResultSet = 0;
    // Choosing a set without results at the stage while ticked: told and cleared.
    frame.OnComparisonSetChanged(1);
    ASSERT_EQ(Messages(*doc).size(), 1);
    EXPECT_EQ(Messages(*doc)[0], "The comparison partial factor set does not have results for the current stage to plot.");
    EXPECT_FALSE(doc->m_bComparisonOn);
    EXPECT_FALSE(frame.AdditionalCheck().isChecked());
}

TEST(GraphicsView, SwitchesAndTemplateCommands)
{
    auto doc = AnalysedProppedWall();
    GraphicsFrame frame(*doc);
    GraphicsView& view = frame.View();
    // Total and effective pressure exclude each other; switching one off leaves the other off.
    struct Step { int id; bool total; bool effective; };
    for (const Step& s : {Step{ID_SHOW_EFFECTIVE_PRESSURE, false, true}, Step{ID_SHOW_TOTAL_PRESSURE, true, false},
                          Step{ID_SHOW_TOTAL_PRESSURE, false, false}, Step{ID_SHOW_EFFECTIVE_PRESSURE, false, true},
                          Step{ID_SHOW_EFFECTIVE_PRESSURE, false, false}}) {
        RunCommand(view, s.id);
        EXPECT_EQ(State(view, ID_SHOW_TOTAL_PRESSURE).m_bChecked, s.total);
        EXPECT_EQ(State(view, ID_SHOW_EFFECTIVE_PRESSURE).m_bChecked, s.effective);
    }
    using namespace GraphicsCommand;
    EXPECT_FALSE(State(view, LoadTemplate).m_bEnabled);
    RunCommand(view, ID_SHOW_EFFECTIVE_PRESSURE);
    RunCommand(view, ID_SAVE_TEMPLATE);
    ASSERT_EQ(doc->m_vTemplates.size(), 1u);
    EXPECT_EQ(doc->m_vTemplates[0].Name(), "Template 0");
    EXPECT_TRUE(State(view, LoadTemplate).m_bEnabled);
    EXPECT_FALSE(State(view, NextTemplate).m_bEnabled);     // one template
    EXPECT_FALSE(State(view, PreviousTemplate).m_bEnabled);
    RunCommand(view, ID_SHOW_BENDING);
    RunCommand(view, ID_SAVE_TEMPLATE);
    EXPECT_FALSE(State(view, NextTemplate).m_bEnabled);     // none applied yet
    RunCommand(view, LoadTemplate);
    EXPECT_EQ(view.Plot().m_bShowEffectivePressure, 0);     // not kept by templates
    EXPECT_EQ(view.Plot().m_bShowBending, 0);
    EXPECT_TRUE(State(view, NextTemplate).m_bEnabled);
    RunCommand(view, NextTemplate);
    EXPECT_EQ(view.Plot().m_nTemplate, 1);
    EXPECT_EQ(view.Plot().m_bShowBending, 1);
    EXPECT_TRUE(State(view, ResetDefaults).m_bEnabled);
    RunCommand(view, ResetDefaults);
    EXPECT_EQ(view.Plot().m_nTemplate, -1);
    EXPECT_EQ(view.Plot().m_bShowTotalPressure, 1);
    // A stored template with broken extents and scales leaves the view's own.
    auto& bad = doc->m_vTemplates[0];
    bad.m_dLeft = std::nan("");
    bad.m_dPressureScale = -1.0;
    bad.m_dScaleX = 0.0;
    const float scale = view.Plot().m_fPressureScale;
    ASSERT_TRUE(view.Plot().ApplyTemplate(0));
    EXPECT_EQ(view.Plot().m_fPressureScale, scale);
    EXPECT_TRUE(view.Plot().m_extents.IsValid());
    EXPECT_FALSE(view.Plot().ApplyTemplate(7));
}

TEST(GraphicsView, PrintSelectionToAPdfPrinter)
{
    QTemporaryDir dir;
    auto doc = AnalysedProppedWall();
    GraphicsFrame frame(*doc);
    GraphicsView& view = frame.View();
    // Nothing listed (the analysis lists every stage; the list is emptied):
    // nothing printed, still pending.
    auto& set = doc->ModelData().m_setResults[0];
    set.m_vPlotList.clear();
    doc->m_bPrintSelectionPending = 1;
    view.PrintSelectedStages();
    EXPECT_EQ(doc->m_bPrintSelectionPending, 1);
    // Stages 1 to 3 with stage 2 failed: one page, the rest reported.
    set.m_vPlotList = {1, 2, 3};
    set.m_vResults[2].SetError(9);
    doc->m_bSelGeometry = doc->m_bSelSoilProperties = 1;
    QPrinter& printer = view.SelectionPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("selection.pdf"));
    view.OnUpdate(nullptr, 9);
    EXPECT_EQ(doc->m_bPrintSelectionPending, 0);
    EXPECT_EQ(view.Plot().m_bShowBending, 1);
    ASSERT_FALSE(Messages(*doc).isEmpty());
    EXPECT_EQ(Messages(*doc).back(), "Stage 2 failed; stages not printed: 2, 3");
    QProcess info;
    info.start("pdfinfo", {dir.filePath("selection.pdf")});
    if (!info.waitForFinished())
        GTEST_SKIP() << "poppler-utils missing";
    const QByteArray out = info.readAllStandardOutput();
    EXPECT_TRUE(QString::fromUtf8(out).contains(QRegularExpression("Pages:\\s+1\\n"))) << out.constData();
}

// A plot printed by Print Selection to a PDF printer or saved as PDF by the
// view, with every quantity on, on a small landscape page and a tall
// portrait one, at 8 and 18 pt: the frame keeps a fair share of the page
// both ways, as in the window (18 pt text printed smaller for it, 8 pt as
// it is, the view keeping its size), shows the model's levels and none
// below them, and the legend stands clear of the frame, the axes and every
// other text.
TEST(GraphicsView, PrintedPlotKeepsItsProportionsOnAnyPage)
{
    QTemporaryDir dir;
    auto doc = AnalysedProppedWall();
    GraphicsFrame frame(*doc);
    GraphicsView& view = frame.View();
    ResultsPlot& plot = view.Plot();
    const double lowest = doc->ModelData().m_stages[3].m_vNodes.back().GetLevel();
    const QStringList legend = {"Displacements", "Active Limit", "Passive Limit", "Total Stress",
                                "Moment(Factored)", "Shear(Factored)"};
    struct Page { const char* name; QPageSize::PageSizeId size; QPageLayout::Orientation orientation; };
    for (int font : {80, 180})
    for (const Page& page : {Page{"A5 landscape", QPageSize::A5, QPageLayout::Landscape},
                             Page{"A4 portrait", QPageSize::A4, QPageLayout::Portrait}})
        for (bool selection : {true, false}) {
            view.SetFontSize(font);
            Pelix::PageSetup::SetPage(QPageLayout(QPageSize(page.size), page.orientation, QMarginsF(10, 10, 10, 10),
                                                  QPageLayout::Millimeter));
            const QString where = QStringLiteral("%1, %2, %3 pt").arg(page.name, selection ? "Print Selection" : "Save as PDF").arg(font / 10);
            const QString pdf = dir.filePath(QStringLiteral("%1-%2-%3.pdf").arg(page.name).arg(selection).arg(font));
            if (selection) {
                doc->ModelData().m_setResults[0].m_vPlotList = {3};
                doc->m_bSelNotes = doc->m_bSelGeometry = doc->m_bSelSoilProperties = doc->m_bSelSurcharges = 1;
                doc->m_bPrintSelectionPending = 1;
                QPrinter& printer = view.SelectionPrinter();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                view.OnUpdate(nullptr, 9);
                ASSERT_EQ(doc->m_bPrintSelectionPending, 0) << qPrintable(where);
            } else {
                ASSERT_TRUE(view.OnSave(pdf)) << qPrintable(where);
            }
            ASSERT_TRUE(QFileInfo(pdf).size() > 0) << qPrintable(where);
            EXPECT_EQ(plot.m_nFontSize, font) << qPrintable(where);
            if (font == 80) {
                EXPECT_EQ(plot.DrawnFontSize(), font) << qPrintable(where);
            }
            const QRectF drawn = plot.DrawnRect();
            const QRectF area = plot.PlotArea();
            EXPECT_GE(area.width(), 0.45 * drawn.width()) << qPrintable(where);
            EXPECT_GE(area.height(), 0.45 * drawn.height()) << qPrintable(where);
            EXPECT_GE(plot.Mapping().Extents().ymin, lowest - 1e-9) << qPrintable(where);

            // The same page drawn again on a recorder, in the page's text size: where the legend stands.
            plot.m_nFontSize = plot.DrawnFontSize();
            Pelix::PlotRecorder rec(plot.Mapping().Dpi());
            plot.Draw(rec, drawn, plot.Mapping().Dpi());
            const QRect frameBox = plot.Mapping().LogicalArea().normalized();
            const int pageTop = static_cast<int>(plot.Mapping().DeviceToLogical(drawn.topLeft()).y());
            const QRect axes(QPoint(frameBox.left(), frameBox.bottom()), QPoint(frameBox.right(), pageTop));
            std::vector<std::pair<QString, QRect>> entries, others;
            for (const Pelix::PlotPrimitive& p : std::vector<Pelix::PlotPrimitive>(rec.Primitives())) {
                if (p.kind != Pelix::PlotPrimitive::Kind::Text || p.clipped || p.text.trimmed().isEmpty())
                    continue;
                rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                const QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
                (legend.contains(p.text) ? entries : others).emplace_back(p.text, box);
            }
            ASSERT_EQ(entries.size(), static_cast<std::size_t>(legend.size())) << qPrintable(where);
            for (const auto& [text, box] : entries) {
                EXPECT_FALSE(box.intersects(frameBox)) << qPrintable(where + ": " + text + " in the plot");
                EXPECT_FALSE(box.intersects(axes)) << qPrintable(where + ": " + text + " over the axes");
                for (const auto& [other, otherBox] : others)
                    EXPECT_FALSE(box.intersects(otherBox)) << qPrintable(where + ": " + text + " over " + other);
            }
        }
    Pelix::PageSetup::Reset();
}

// Print Selection prints every stage of one print at one size: on A4
// portrait, A5 portrait and A5 landscape, at 8 and 18 pt, with every
// quantity on, for the example (stage 0 carries no surcharge, the others
// do): stage 0 lays out as the others and is not printed smaller.
TEST(GraphicsView, PrintSelectionPrintsEveryStageAtTheChosenSize)
{
    QTemporaryDir dir;
    struct Page { const char* name; QPageSize::PageSizeId size; QPageLayout::Orientation orientation; };
    {
        auto doc = AnalysedProppedWall();
        GraphicsFrame frame(*doc);
        GraphicsView& view = frame.View();
        const int stages = static_cast<int>(doc->ModelData().m_stages.size());
        for (const Page& page : {Page{"A4 portrait", QPageSize::A4, QPageLayout::Portrait},
                                 Page{"A5 portrait", QPageSize::A5, QPageLayout::Portrait},
                                 Page{"A5 landscape", QPageSize::A5, QPageLayout::Landscape}})
            for (int font : {80, 180}) {
                view.SetFontSize(font);
                Pelix::PageSetup::SetPage(QPageLayout(QPageSize(page.size), page.orientation, QMarginsF(10, 10, 10, 10),
                                                      QPageLayout::Millimeter));
                std::vector<int> printed;
                for (int stage = 0; stage < stages; ++stage) {
                    doc->ModelData().m_setResults[0].m_vPlotList = {stage};
                    doc->m_bSelNotes = doc->m_bSelGeometry = doc->m_bSelSoilProperties = doc->m_bSelSurcharges = 1;
                    doc->m_bPrintSelectionPending = 1;
                    QPrinter& printer = view.SelectionPrinter();
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(dir.filePath(QStringLiteral("stage%1.pdf").arg(stage)));
                    view.OnUpdate(nullptr, 9);
                    ASSERT_EQ(doc->m_bPrintSelectionPending, 0);
                    printed.push_back(view.Plot().DrawnFontSize());
                }
                const QString where = QStringLiteral("%1, %2 pt").arg(page.name).arg(font / 10);
                for (int stage = 0; stage < stages; ++stage) {
                    EXPECT_EQ(printed[static_cast<std::size_t>(stage)], printed.back()) << qPrintable(where) << ", stage " << stage;
                }
            }
    }
    Pelix::PageSetup::Reset();
}

TEST(GraphicsView, RegisteredViewTakesItsCommandsThroughTheRegistry)
{
    GraphicsWindow window;
    QMdiArea& area = window.area;
    Pelix::CommandRegistry& commands = window.commands;
    Pelix::ViewRegistry& views = window.views;
    auto doc = AnalysedProppedWall();
    doc->m_bPlotPressures = 1;
    QWidget* view = views.OpenView(*doc, "Graphical Output");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(views.OpenView(*doc, 256), view);
    EXPECT_EQ(commands.Action(ID_SHOW_SHEAR)->text(), "Shear");
    EXPECT_TRUE(commands.Execute(ID_SHOW_SHEAR));
    EXPECT_TRUE(commands.Query(ID_SHOW_SHEAR).m_bChecked);
    // Under automation the switches come from the document's plot selection.
    EXPECT_FALSE(commands.Query(ID_SHOW_TOTAL_PRESSURE).m_bChecked);
    EXPECT_TRUE(commands.Query(ID_SHOW_EFFECTIVE_PRESSURE).m_bChecked);
    EXPECT_FALSE(commands.Query(GraphicsCommand::LoadTemplate).m_bEnabled);
    EXPECT_TRUE(commands.Execute(ID_SHOW_ENVELOPE));
    EXPECT_FALSE(commands.Query(ID_STAGE_NEXT).m_bEnabled);
    EXPECT_FALSE(SaveScreenshot(area, "graphics-in-window").isEmpty());
    views.CloseAllViews(*doc);
}

// The main frame keeps its stage stepping in the document map; Next and
// Previous of the plot must reach it there.
TEST(GraphicsView, StageStepReachesTheDocumentMap)
{
    GraphicsWindow window;
    Pelix::CommandRegistry& commands = window.commands;
    Pelix::ViewRegistry& views = window.views;
    std::vector<int> stepped;
    for (int id : {ID_STAGE_NEXT, ID_STAGE_PREVIOUS})
        commands.DocumentCommands().On(id, [&stepped, id] { stepped.push_back(id); });
    auto doc = AnalysedProppedWall();
    doc->m_nCurrentStage = 1;
    QWidget* view = views.OpenView(*doc, "Graphical Output");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(commands.Execute(ID_STAGE_NEXT));
    EXPECT_TRUE(commands.Execute(ID_STAGE_PREVIOUS));
    EXPECT_EQ(stepped, (std::vector<int>{ID_STAGE_NEXT, ID_STAGE_PREVIOUS}));
    views.CloseAllViews(*doc);
}

// Saving the plot where it cannot be written says so instead of passing in silence.
TEST(GraphicsView, SaveThatFailsTellsTheUser)
{
    auto doc = AnalysedProppedWall();
    GraphicsFrame frame(*doc);
    frame.resize(800, 600);
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("missing/plot.png"));
    const QString good = dir.filePath(QStringLiteral("plot.png"));
    const PromptLog log;
    EXPECT_FALSE(frame.View().OnSave(bad));
    EXPECT_TRUE(frame.View().OnSave(good));
    EXPECT_EQ(log.Messages().filter("could not be written"), QStringList{"The file " + bad + " could not be written."});
}

// Envelope switched on as its button does, in a model in US units analysed
// for real and in the metric one: the displacement envelope's extreme read
// off the drawing through its axis is the Output report's largest
// displacement, in the report's unit (inches, millimetres).
TEST(GraphicsView, EnvelopeReadsTheReportsLargestDisplacementInItsUnit)
{
    struct Case
    {
        std::unique_ptr<CKervDoc> (*model)();
        const char* axis;
        const char* column;
        const char* picture;
    };
    for (const Case& c : {Case{AnalysedProppedWallInUSUnits, "Displacement [in]", "Displacements [in]", "graphics-envelope-us"},
                          Case{AnalysedProppedWall, "Displacement [mm]", "Displacements [mm]", "graphics-envelope-metric"}}) {
        auto doc = c.model();
        GraphicsFrame frame(*doc);
        frame.resize(1100, 800);
        GraphicsView& view = frame.View();
        RunCommand(view, ID_SHOW_ENVELOPE);
        ASSERT_TRUE(State(view, ID_SHOW_ENVELOPE).m_bChecked);
        EXPECT_FALSE(SaveScreenshot(frame, c.picture).isEmpty());
        const Pelix::PlotRecorder drawn = RecordPlot(view.Plot(), view.size());
        const AxisReading axis = ReadAxis(drawn, c.axis);
        ASSERT_GE(axis.ticks, 2) << c.axis;
        double extreme = 0.0;
        for (const Pelix::PlotPrimitive& p :
             drawn.WithPen(Pelix::PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(1)))
            if (p.penWidth == 2 && p.clipped)
                for (const QPoint& q : p.points)
                    extreme = std::max(extreme, std::fabs(axis.At(q.x())));
        const ReportedDisplacement reported = ReportedLargestDisplacement(*doc);
        EXPECT_EQ(reported.heading, c.column);
        ASSERT_GT(reported.value, 0.0) << c.column;
        // Within the report's rounding and a pixel's reading of the curve.
        EXPECT_NEAR(extreme, reported.value, reported.rounding + 0.005 * reported.value) << c.axis;
    }
}

namespace {

// The lowest level (display units) that the displacement, bending moment
// and shear curves reach in a drawing; +infinity when none is drawn.
double LowestWallCurveLevel(const Pelix::PlotRecorder& drawn, const Pelix::PlotBase& plot)
{
    int lowest = std::numeric_limits<int>::max();
    for (int colour : {1, 3, 5})   // displacement, bending moment, shear
        for (const Pelix::PlotPrimitive& p :
             drawn.WithPen(Pelix::PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(colour)))
            if (p.penWidth == 2)
                for (const QPoint& q : p.points)
                    lowest = std::min(lowest, q.y());
    return lowest == std::numeric_limits<int>::max() ? std::numeric_limits<double>::infinity()
                                                     : lowest / plot.ScaleY();
}

// The lowest level (display units) of the wall outline that the model
// drawing puts under the curves, and of its node squares (their centres).
std::pair<double, double> LowestWallLevels(const Pelix::PlotRecorder& drawn, const Pelix::PlotBase& plot)
{
    int tick = std::numeric_limits<int>::max();
    for (const Pelix::PlotPrimitive& p : drawn.WithPen(Pelix::PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(8)))
        if (p.points.size() == 2 && p.points[0].x() == -p.points[1].x() && p.points[0].y() == p.points[1].y())
            tick = std::min(tick, p.points[0].y());   // a tick across the wall
    double square = std::numeric_limits<double>::max();
    for (const Pelix::PlotPrimitive& p :
         drawn.WithPen(Pelix::PlotPrimitive::Kind::Rectangle, Pelix::PlotBase::LineColor(8)))
        square = std::min(square, (p.points[0].y() + p.points[1].y()) / 2.0);
    return {tick / plot.ScaleY(), square / plot.ScaleY()};
}

} // namespace

// A wall on soil springs whose nodes run on below its toe down to the rigid
// boundary, analysed for real, its curves switched on as their buttons do:
// displacements, bending moments and shears (and their envelopes) end at the
// wall's toe, where the wall outline and its node squares end too (the nodes
// below hold soil only), in metric and US units, with
// generated nodes and with the same nodes kept by hand. A toe on the rigid
// boundary, the last node, takes them to the last node; a stage without
// results draws no curve and the wall still to its toe.
TEST(GraphicsView, WallCurvesEndAtTheWallsToe)
{
    struct Case
    {
        const char* name;
        bool us;
        bool byHand;
        double toe;   // m
        bool envelope;
        bool dropLastResult;
    };
    const QString path = QStringLiteral(KERV_SOURCE_DIR "/tests/reports/models/ProppedWallSprings.json");
    for (const Case& c : {Case{"metric", false, false, -10.0, false, false},
                          Case{"us", true, false, -10.0, false, false},
                          Case{"metric-envelope", false, false, -10.0, true, false},
                          Case{"us-envelope-by-hand", true, true, -10.0, true, false},
                          Case{"metric-by-hand", false, true, -10.0, false, false},
                          Case{"toe-on-rigid-boundary", false, false, -20.0, false, false},
                          Case{"stage-without-results", false, false, -10.0, false, true}}) {
        SCOPED_TRACE(c.name);
        auto doc = AnalysedDocument(path, 2, [&](KervData& model) {
            model.m_nodeGenParams.m_dUserToeLevel = c.toe;
            if (c.us)
                model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
        });
        KervData& model = doc->ModelData();
        ASSERT_EQ(model.m_setResults.at(0).m_vResults.size(), 3u);
        ASSERT_LT(model.m_stages[2].NumNodes() - 1, 200) << "the mesh is the coarse one of the example";
        if (c.byHand)
            model.m_nodeGenParams.m_nNodeGeneration = 0;
        if (c.dropLastResult)
            model.m_setResults[0].m_vResults.pop_back();
        const int toe = model.GetToeNode(2);
        ASSERT_EQ(toe == model.m_stages[2].NumNodes() - 1, c.toe < -19.0) << "nodes below the toe unless it is on the base";
        const double conv = model.Units().Conversion(Pelix::Dimension::Length);
        const double toeLevel = model.m_stages[2].m_vNodes[std::size_t(toe)].GetLevel() * conv;

        GraphicsFrame frame(*doc);
        frame.resize(1100, 800);
        GraphicsView& view = frame.View();
        for (int id : {ID_SHOW_DISPLACEMENTS, ID_SHOW_BENDING, ID_SHOW_SHEAR}) {
            RunCommand(view, id);
            ASSERT_TRUE(State(view, id).m_bChecked) << id;
        }
        if (c.envelope)
            RunCommand(view, ID_SHOW_ENVELOPE);
        EXPECT_FALSE(SaveScreenshot(frame, QStringLiteral("graphics-wall-toe-") + c.name).isEmpty());
        const Pelix::PlotRecorder drawn = RecordPlot(view.Plot(), view.size());
        const double unit = 2.0 / view.Plot().ScaleY();   // two logical units (truncations), in display levels
        const auto [tick, square] = LowestWallLevels(drawn, view.Plot());
        EXPECT_NEAR(tick, toeLevel, unit) << "the outline";
        EXPECT_NEAR(square, toeLevel, unit) << "the node squares";
        const double lowest = LowestWallCurveLevel(drawn, view.Plot());
        if (c.dropLastResult && !c.envelope)
            EXPECT_TRUE(std::isinf(lowest)) << "no curves without results";
        else
            EXPECT_NEAR(lowest, toeLevel, unit);
    }
}

// Stage 0 is the ground before the wall goes in: shown with its curves
// switched on as their buttons do, it draws neither wall nor node squares
// nor a displacement, moment or shear curve, as the report prints "-" for
// them, while stage 1 draws its wall; IntegralBridgeExpansionFails.json,
// metric and US.
TEST(GraphicsView, StageZeroDrawsNoWall)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "US" : "metric");
        for (const int stage : {0, 1}) {
            auto doc = AnalysedDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json"),
                                        stage, [&](KervData& model) {
                                            if (us)
                                                model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
                                        });
            GraphicsFrame frame(*doc);
            frame.resize(1100, 800);
            GraphicsView& view = frame.View();
            for (int id : {ID_SHOW_DISPLACEMENTS, ID_SHOW_BENDING, ID_SHOW_SHEAR})
                RunCommand(view, id);
            ASSERT_EQ(view.Plot().m_nStage, stage);
            EXPECT_FALSE(SaveScreenshot(frame, QStringLiteral("graphics-stage-%1-%2").arg(stage).arg(us ? "us" : "metric"))
                             .isEmpty());
            const Pelix::PlotRecorder drawn = RecordPlot(view.Plot(), view.size());
            const auto squares = drawn.WithPen(Pelix::PlotPrimitive::Kind::Rectangle, Pelix::PlotBase::LineColor(8));
            const bool curves = !std::isinf(LowestWallCurveLevel(drawn, view.Plot()));
            EXPECT_EQ(squares.empty(), stage == 0) << "stage " << stage;
            EXPECT_EQ(curves, stage != 0) << "stage " << stage;
        }
    }
}
