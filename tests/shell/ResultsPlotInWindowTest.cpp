// The results plot "Graphical Output" in the program's window: drawn in the
// frame the window really gives it, with every Show switch on, and its
// switches kept for the document when a re-analysis closes the view; its
// export, like the Output report's, changes nothing that Save writes.
#include "ShellFixture.h"

#include "calc/CKervAnalysis.h"
#include "common/FileBytes.h"
#include "common/PaintRecord.h"
#include "common/PromptLog.h"
#include "common/LabelsSideBySide.h"
#include "common/Screenshot.h"
#include "platform/gui/core/PlotBase.h"
#include "graphics/GraphicsCommands.h"
#include "graphics/GraphicsData.h"
#include "graphics/GraphicsView.h"
#include "graphics/core/DataEntryPlot.h"
#include "graphics/core/ModelDrawing.h"
#include "input/Gateway.h"
#include "platform/gui/TreeControlEx.h"
#include "shell/KvdcalView.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/PlotRecorder.h"
#include "reports/ResultsView.h"

#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

GraphicsView* OpenGraphicalOutput(CMainFrame& frame, CKervDoc& doc)
{
    QWidget* opened = frame.Views().OpenView(doc, QStringLiteral("Graphical Output"));
    return opened ? opened->findChild<GraphicsView*>() : nullptr;
}

// The example shown and analysed, and its Graphical Output opened; null where either fails.
GraphicsView* AnalysedGraphicalOutput(ShellFixture& f)
{
    f.Frame().show();
    return f.Analyse() ? OpenGraphicalOutput(f.Frame(), f.Doc()) : nullptr;
}

// The texts of a drawing of the plot in its view that are cut: at the
// view's edge, or (those drawn in the frame) at the frame's; and those in
// the frame that stand over each other. One line each.
QStringList CutOrOverprinted(GraphicsView& view)
{
    PaintRecord record(view.size(), view.logicalDpiX());
    QPainter painter(&record);
    view.Plot().Render(painter, QRectF(view.rect()), view.logicalDpiX());
    painter.end();
    // A pixel of rounding at the edges.
    const QRectF edge = QRectF(view.rect()).adjusted(-1, -1, 1, 1);
    const QRectF frame = view.Plot().PlotArea().adjusted(-1, -1, 1, 1);
    QStringList faults;
    std::vector<const PaintRecord::Text*> inFrame;
    for (const PaintRecord::Text& text : record.Texts()) {
        if (text.text.trimmed().isEmpty())
            continue;
        if (!edge.contains(text.box))
            faults << text.text + " cut at the view's edge";
        if (!text.clipped)
            continue;
        if (!frame.contains(text.box))
            faults << text.text + " cut at the frame";
        for (const PaintRecord::Text* other : inFrame)
            if (other->box.adjusted(1, 1, -1, -1).intersects(text.box))
                faults << text.text + " over " + other->text;
        inFrame.push_back(&text);
    }
    return faults;
}

// The model, copied beside the example, opened and analysed through Analyse
// (Proceed pressed where its data check warns); false where it is not.
bool OpenAndAnalyse(ShellFixture& f, const QString& model)
{
    const QString path = f.dir.filePath(QFileInfo(model).fileName());
    if (!QFile::copy(model, path) || !f.app.OpenDocumentFile(path))
        return false;
    f.Frame().show();
    if (!f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE))
        return false;
    QWidget* progress = f.Frame().Views().GetView(f.Doc(), KvdcalView::Title());
    auto* view = progress ? progress->findChild<KvdcalView*>() : nullptr;
    if (!view)
        view = qobject_cast<KvdcalView*>(progress);
    if (view && view->ProceedEnabled())
        view->OnProceed();
    return QTest::qWaitFor([&] { return f.Frame().Views().IsViewOpen(f.Doc(), QStringLiteral("Output")); },
                           kPatientWaitMs);
}

QStringList DrawnTexts(GraphicsView& view)
{
    Pelix::PlotRecorder rec(view.logicalDpiX());
    view.Plot().Draw(rec, QRectF(view.rect()), view.logicalDpiX());
    return rec.Texts();
}

std::vector<int> ShowSwitches(const ResultsPlot& plot)
{
    return {plot.m_bShowDisplacement, plot.m_bShowTotalPressure, plot.m_bShowEffectivePressure, plot.m_bShowBending,
            plot.m_bShowShear, plot.m_bShowEnvelope, plot.m_bShowStrata};
}

} // namespace

// A re-analysis closes the results views; the Graphical Output opened again
// for the document shows what the user had switched on.
TEST(ResultsPlotInWindow, ShowSwitchesComeBackAfterAReanalysis)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    GraphicsView* view = AnalysedGraphicalOutput(f);
    ASSERT_NE(view, nullptr);
    const std::vector<int> defaults = ShowSwitches(view->Plot());
    for (int id : {ID_SHOW_DISPLACEMENTS, ID_SHOW_EFFECTIVE_PRESSURE, ID_SHOW_BENDING, ID_SHOW_SHEAR, ID_SHOW_STRATA})
        ASSERT_TRUE(frame.Commands().Execute(id)) << id;
    const std::vector<int> chosen = ShowSwitches(view->Plot());
    ASSERT_NE(chosen, defaults);

    // Closed as a re-analysis closes the results views, then opened again.
    frame.Views().OpenView(f.Doc(), QStringLiteral("Materials"));
    ASSERT_TRUE(frame.Views().CloseView(f.Doc(), QStringLiteral("Graphical Output")));
    ASSERT_FALSE(frame.Views().IsViewOpen(f.Doc(), QStringLiteral("Graphical Output")));
    view = OpenGraphicalOutput(frame, f.Doc());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ShowSwitches(view->Plot()), chosen);
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// Analyse run again on the analysed example closes the Graphical Output;
// opened again, it has the grid and the text size the user had chosen, as
// well as the Show switches.
TEST(ResultsPlotInWindow, GridAndTextSizeComeBackAfterAnalyseAgain)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    GraphicsView* view = AnalysedGraphicalOutput(f);
    ASSERT_NE(view, nullptr);
    const int font = view->Plot().m_nFontSize;
    ASSERT_FALSE(view->Plot().m_bGridLines);
    for (int id : {int(ID_SHOW_GRID), int(GraphicsCommand::TextLarger), int(GraphicsCommand::TextLarger), int(ID_SHOW_SHEAR)})
        ASSERT_TRUE(frame.Commands().Execute(id)) << id;
    const std::vector<int> chosen = ShowSwitches(view->Plot());

    {
        // The question whether to analyse again is answered yes.
        PromptLog prompts;
        ASSERT_TRUE(frame.Commands().Execute(ID_ANALYSIS_ANALYSE));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Views().IsViewOpen(f.Doc(), QStringLiteral("Graphical Output")); },
                                    kPatientWaitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Doc().ResultsExist(); }, kPatientWaitMs));
    }
    view = OpenGraphicalOutput(frame, f.Doc());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Plot().m_bGridLines);
    EXPECT_EQ(view->Plot().m_nFontSize, font + 20);
    EXPECT_EQ(ShowSwitches(view->Plot()), chosen);
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// The example analysed, in the window as it opens on a 1280 x 1024 screen,
// every stage, metric and US, 8 and 18 pt, with displacements, pressures,
// bending and shear on: pictures to look at, a plot frame at least a third
// of the view's height and width (four axes and the legend leave it room),
// and the largest stress of the run reaching at least a third of the
// half-width of the frame drawn.
TEST(ResultsPlotInWindow, PicturesWithEverySwitchOn)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.setGeometry(20, 20, 1260, 860);
    GraphicsView* view = AnalysedGraphicalOutput(f);
    ASSERT_NE(view, nullptr);
    for (int id : {ID_SHOW_DISPLACEMENTS, ID_SHOW_BENDING, ID_SHOW_SHEAR})
        ASSERT_TRUE(frame.Commands().Execute(id)) << id;
    ResultsPlot& plot = view->Plot();
    ASSERT_TRUE(plot.m_bShowTotalPressure);
    std::printf("Graphical Output frame: %d x %d\n", view->width(), view->height());
    const int stages = static_cast<int>(f.Doc().ModelData().m_stages.size());
    for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary})
        for (int font : {80, 180}) {
            f.Doc().ModelData().Units().SetSystem(system);
            view->SetFontSize(font);
            int reach = 0;
            int half = 0;
            for (int stage = 0; stage < stages; ++stage) {
                ASSERT_TRUE(f.Doc().SetCurrentStage(stage));
                view->repaint();
                const QString name = QStringLiteral("results-window-%1-%2pt-stage%3")
                                         .arg(system == Pelix::Data::CUnit::System::Metric ? "m" : "ft").arg(font / 10).arg(stage);
                EXPECT_FALSE(SaveScreenshot(*view, name).isEmpty());
                Pelix::PlotRecorder rec(view->logicalDpiX());
                plot.Draw(rec, QRectF(view->rect()), view->logicalDpiX());
                const QRect area = plot.Mapping().LogicalArea().normalized();
                half = std::min(-area.left(), area.right());
                EXPECT_GE(plot.PlotArea().height(), view->height() / 3.0) << qPrintable(name);
                EXPECT_GE(plot.PlotArea().width(), view->width() / 3.0) << qPrintable(name);
                for (const Pelix::PlotPrimitive& p :
                     rec.WithPen(Pelix::PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(6)))
                    for (const QPoint& q : p.points)
                        reach = std::max(reach, std::abs(q.x()));
            }
            EXPECT_GE(reach, half / 3) << font / 10 << " pt" << (system == Pelix::Data::CUnit::System::Metric ? " metric" : " US");
        }
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// A small main window (1100 x 800 on its screen), every stage, metric and
// US, 8 and 18 pt, with the switches a new view has, with every curve on and
// in envelope mode: no text cut at the view's edge or at the frame (the
// ground levels over their markers stand in the frame where no surcharge is
// drawn too), and no label over another.
TEST(ResultsPlotInWindow, SmallWindowKeepsItsTextsWholeAndApart)
{
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    frame.setGeometry(20, 20, 1080, 780);
    GraphicsView* view = AnalysedGraphicalOutput(f);
    ASSERT_NE(view, nullptr);
    const int stages = static_cast<int>(f.Doc().ModelData().m_stages.size());
    // Each set of switches is reached from the one before by its commands.
    struct Switches { const char* name; std::vector<int> commands; };
    for (const Switches& switches : {Switches{"new-view", {}},
                                     Switches{"every-curve", {ID_SHOW_DISPLACEMENTS, ID_SHOW_BENDING, ID_SHOW_SHEAR}},
                                     Switches{"envelope", {ID_SHOW_ENVELOPE}}}) {
        for (int id : switches.commands)
            ASSERT_TRUE(frame.Commands().Execute(id)) << id;
        for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary})
            for (int font : {80, 180}) {
                f.Doc().ModelData().Units().SetSystem(system);
                view->SetFontSize(font);
                for (int stage = 0; stage < stages; ++stage) {
                    ASSERT_TRUE(f.Doc().SetCurrentStage(stage));
                    view->repaint();
                    const QString name = QStringLiteral("results-small-window-%1-%2-%3pt-stage%4")
                                             .arg(switches.name)
                                             .arg(system == Pelix::Data::CUnit::System::Metric ? "m" : "ft")
                                             .arg(font / 10)
                                             .arg(stage);
                    EXPECT_FALSE(SaveScreenshot(*view, name).isEmpty());
                    EXPECT_EQ(CutOrOverprinted(*view).join("; ").toStdString(), "") << qPrintable(name);
                }
            }
    }
    f.Doc().SetModifiedFlag(false);
    frame.close();
}

// A stage that fails in the Graphical Output, as the user steps to it: each
// stage before it carries the line that names it; Next and Previous go
// through the analysed stages and stop at the failed one, shown failed with
// the analysis's reason; the plot stays open and in front, and the status
// bar and the explorer name the stage it shows. Stepped past the failed
// stage from another view, the plot stays open, its title saying that stage
// has no results.
TEST(ResultsPlotInWindow, NextAndPreviousStopAtAFailedStage)
{
    const struct
    {
        const char* model;
        int failed;
        const char* reason;
    } cases[] = {{"UndrainedStressPathFails", 2, "The undrained stress path has no solution on the RIGHT side"},
                 {"IntegralBridgeExpansionFails", 3, "Convergence not achieved for left side d'/H' values."}};
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ShellFixture f(false);
        PromptLog prompts; // after the start, which lets the prompter speak
        ASSERT_TRUE(OpenAndAnalyse(f, QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/%1.json").arg(c.model)));
        CKervDoc& doc = f.Doc();
        CMainFrame& frame = f.Frame();
        frame.setGeometry(20, 20, 1260, 860);
        ASSERT_TRUE(doc.SetCurrentStage(0));
        GraphicsView* view = OpenGraphicalOutput(frame, doc);
        ASSERT_NE(view, nullptr);
        Pelix::CommandRegistry& commands = frame.Commands();
        const auto namesShownStage = [&](int stage) {
            EXPECT_EQ(doc.m_nCurrentStage, stage);
            EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_STAGE), QStringLiteral("Stage %1").arg(stage));
            EXPECT_EQ(frame.Explorer().Tree().findItems(QStringLiteral("Data for Stage %1").arg(stage),
                                                        Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
        };
        const QString failedNote = QStringLiteral("Stage %1 failed: ").arg(c.failed);
        for (int stage = 1; stage <= c.failed; ++stage) {
            commands.UpdateAll();
            ASSERT_TRUE(commands.Query(ID_STAGE_NEXT).m_bEnabled) << stage;
            ASSERT_TRUE(commands.Execute(ID_STAGE_NEXT)) << stage;
            ASSERT_EQ(frame.Views().ActiveView(), frame.Views().GetView(doc, QStringLiteral("Graphical Output"))) << stage;
            namesShownStage(stage);
            const QStringList texts = DrawnTexts(*view);
            const bool failed = stage == c.failed;
            EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^STAGE %1 : .* - FAILED, NO RESULTS$").arg(stage))).size(),
                      failed ? 1 : 0) << stage << ": " << qPrintable(texts.join('|'));
            // The reason under the failed stage; before it, the line naming the failed stage.
            const QStringList notes = texts.filter(QLatin1String(c.reason));
            ASSERT_EQ(notes.size(), 1) << stage << ": " << qPrintable(texts.join('|'));
            EXPECT_EQ(notes.front().startsWith(failedNote), !failed) << stage << ": " << qPrintable(notes.front());
            view->repaint();
            EXPECT_FALSE(SaveScreenshot(*view, QStringLiteral("failed-stage-%1-stage%2").arg(c.model).arg(stage)).isEmpty());
        }
        commands.UpdateAll();
        EXPECT_FALSE(commands.Query(ID_STAGE_NEXT).m_bEnabled) << "at the failed stage";
        commands.Execute(ID_STAGE_NEXT);
        namesShownStage(c.failed);
        ASSERT_TRUE(commands.Execute(ID_STAGE_PREVIOUS));
        namesShownStage(c.failed - 1);
        EXPECT_TRUE(frame.Views().IsViewOpen(doc, QStringLiteral("Graphical Output")));

        // Past the failed stage from the Materials table, where the model has a stage there.
        const int stages = static_cast<int>(doc.ModelData().m_stages.size());
        if (stages > c.failed + 1) {
            ASSERT_TRUE(doc.SetCurrentStage(c.failed));
            frame.ShowDocument(doc);
            ASSERT_NE(frame.Views().ActiveView(), frame.Views().GetView(doc, QStringLiteral("Graphical Output")));
            ASSERT_TRUE(commands.Execute(ID_STAGE_NEXT));
            namesShownStage(c.failed + 1);
            ASSERT_TRUE(frame.Views().IsViewOpen(doc, QStringLiteral("Graphical Output")));
            EXPECT_EQ(DrawnTexts(*view).filter(QRegularExpression(QStringLiteral("^STAGE %1 : .* - NO RESULTS$").arg(c.failed + 1))).size(), 1);
            EXPECT_EQ(prompts.Messages().filter("does not have results for the current stage").size(), 1)
                << qPrintable(prompts.Messages().join('|'));
            EXPECT_EQ(prompts.Messages().filter("graphical output.").size(), 1) << qPrintable(prompts.Messages().join('|'));
        } else {
            EXPECT_TRUE(prompts.Messages().filter("does not have results for the current stage").isEmpty())
                << qPrintable(prompts.Messages().join('|'));
        }
        doc.SetModifiedFlag(false);
    }
}

// A model of two factor sets with a seismic last stage, its Output report and Graphical Output shown: the report
// and the plot written to files change nothing that Save writes (the generated seismic loads stay the shown set's).
TEST(ResultsPlotInWindow, ExportingTheReportOrThePlotChangesNothingSaveWrites)
{
    ShellFixture f(false);
    f.Frame().resize(1100, 650);
    f.Frame().show();
    const QString path = f.dir.filePath(QStringLiteral("ProppedWallSeismic.kvd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/ProppedWallSeismic.kvd"), path));
    CKervDoc* doc = f.app.OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_GT(doc->ModelData().m_setResults.size(), 1u);
    GraphicsView* plot = OpenGraphicalOutput(f.Frame(), *doc);
    ASSERT_NE(plot, nullptr);
    QWidget* opened = f.Frame().Views().OpenView(*doc, QStringLiteral("Output"));
    auto* report = opened ? opened->findChild<ResultsView*>() : nullptr;
    ASSERT_NE(report, nullptr);
    QCoreApplication::processEvents();
    doc->SetModifiedFlag();
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
    const QByteArray saved = FileBytes(path);
    const struct
    {
        const char* name;
        std::function<bool()> write;
    } exports[] = {
        {"report as text", [&] { return report->ExportOutput(f.dir.filePath(QStringLiteral("report.txt"))); }},
        {"report as PDF", [&] { return report->ExportOutput(f.dir.filePath(QStringLiteral("report.pdf"))); }},
        {"plot as SVG", [&] { return plot->OnSave(f.dir.filePath(QStringLiteral("plot.svg"))); }},
        {"plot as PDF", [&] { return plot->OnSave(f.dir.filePath(QStringLiteral("plot.pdf"))); }},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(e.write());
        doc->SetModifiedFlag();
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SAVE));
        EXPECT_TRUE(FileBytes(path) == saved) << "the export changed what Save writes";
    }
}

// The Data Entry view beside the Graphical Output steps as the plot does: at
// the stage where the analysis failed, Next is off and pressing it changes
// nothing (no box, the status bar, the explorer and both views stay on the
// failed stage); Previous still steps back. Metric and US.
TEST(ResultsPlotInWindow, DataEntryNextStopsAtTheFailedStage)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    ShellFixture f(false);
    PromptLog prompts;
    ASSERT_TRUE(OpenAndAnalyse(f, QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json")));
    CKervDoc& doc = f.Doc();
    CMainFrame& frame = f.Frame();
    frame.setGeometry(20, 20, 1260, 860);
    const int failed = 3;
    ASSERT_GT(static_cast<int>(doc.ModelData().m_stages.size()), failed + 1);
    GraphicsView* plot = OpenGraphicalOutput(frame, doc);
    ASSERT_NE(plot, nullptr);
    Pelix::CommandRegistry& commands = frame.Commands();
    for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        SCOPED_TRACE(system == Pelix::Data::CUnit::System::Metric ? "metric" : "US");
        doc.ModelData().Units().SetSystem(system);
        ASSERT_TRUE(doc.SetCurrentStage(failed - 1));
        QWidget* entry = frame.Views().OpenView(doc, QStringLiteral("Data Entry View"));
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(frame.Views().ActiveView(), entry);
        commands.UpdateAll();
        ASSERT_TRUE(commands.Query(ID_STAGE_NEXT).m_bEnabled);
        ASSERT_TRUE(commands.Execute(ID_STAGE_NEXT));
        ASSERT_EQ(doc.m_nCurrentStage, failed);

        commands.UpdateAll();
        EXPECT_FALSE(commands.Query(ID_STAGE_NEXT).m_bEnabled) << "at the failed stage";
        commands.Execute(ID_STAGE_NEXT);
        EXPECT_EQ(doc.m_nCurrentStage, failed);
        EXPECT_EQ(frame.StatusPaneText(ID_INDICATOR_STAGE), QStringLiteral("Stage %1").arg(failed));
        EXPECT_EQ(frame.Explorer().Tree().findItems(QStringLiteral("Data for Stage %1").arg(failed),
                                                    Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
        EXPECT_TRUE(prompts.Messages().filter("does not have results").isEmpty()) << qPrintable(prompts.Messages().join('|'));
        EXPECT_EQ(DrawnTexts(*plot).filter(QRegularExpression(QStringLiteral("^STAGE %1 : .* - FAILED, NO RESULTS$").arg(failed))).size(), 1);
        entry->repaint();
        EXPECT_FALSE(SaveScreenshot(*entry, QStringLiteral("data-entry-failed-stage-%1")
                                                .arg(system == Pelix::Data::CUnit::System::Metric ? "m" : "ft")).isEmpty());

        commands.UpdateAll();
        ASSERT_TRUE(commands.Query(ID_STAGE_PREVIOUS).m_bEnabled);
        ASSERT_TRUE(commands.Execute(ID_STAGE_PREVIOUS));
        EXPECT_EQ(doc.m_nCurrentStage, failed - 1);
    }
    doc.SetModifiedFlag(false);
}

// The strut forces of a stage are written alike, to the reports' decimals
// (-24.70 beside 154.66, not -24.7), in the Graphical Output the window
// opens: every analysed stage of the bridge, metric and US.
TEST(ResultsPlotInWindow, StrutForcesOfAStageCarryOnePrecision)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    ShellFixture f(false);
    PromptLog prompts;
    ASSERT_TRUE(OpenAndAnalyse(f, QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json")));
    CKervDoc& doc = f.Doc();
    f.Frame().setGeometry(20, 20, 1260, 860);
    GraphicsView* view = OpenGraphicalOutput(f.Frame(), doc);
    ASSERT_NE(view, nullptr);
    const int analysed = 3; // stage 3 fails
    const QRegularExpression number(QStringLiteral("(-?\\d+)(\\.\\d*)?(?= |\\)|$)"));
    for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        const bool us = system == Pelix::Data::CUnit::System::USCustomary;
        SCOPED_TRACE(us ? "US" : "metric");
        doc.ModelData().Units().SetSystem(system);
        int forces = 0;
        for (int stage = 0; stage < analysed; ++stage) {
            ASSERT_TRUE(doc.SetCurrentStage(stage));
            Pelix::PlotRecorder rec(view->logicalDpiX());
            view->Plot().Draw(rec, QRectF(view->rect()), view->logicalDpiX());
            for (const Pelix::PlotPrimitive& p : rec.Primitives()) {
                // The strut labels (whole, or broken after the name or before the unit): the numbers after a name.
                if (p.kind != Pelix::PlotPrimitive::Kind::Text || p.textColour != Pelix::PlotBase::LineColor(1))
                    continue;
                for (auto it = number.globalMatch(p.text.section(QStringLiteral(": "), -1)); it.hasNext(); ++forces)
                    EXPECT_EQ(it.next().captured(2).size(), 3) << stage << ": " << qPrintable(p.text);
            }
            view->repaint();
            EXPECT_FALSE(SaveScreenshot(*view, QStringLiteral("strut-forces-%1-stage%2").arg(us ? "ft" : "m").arg(stage)).isEmpty());
        }
        EXPECT_GE(forces, 3);
    }
    doc.SetModifiedFlag(false);
}

// The Data Entry view writes its strut and wall-load labels apart, as the
// results plot does: the struts at one level of the analysed bridge, and a
// wall load's name by a strut, at stage 3, metric and US.
TEST(ResultsPlotInWindow, DataEntryArrowLabelsStandApart)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    for (const char* model : {"IntegralBridgeExpansionFails", "ProppedWallLevelsMeet"}) {
        SCOPED_TRACE(model);
        ShellFixture f(false);
        PromptLog prompts;
        ASSERT_TRUE(OpenAndAnalyse(f, QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/%1.json").arg(model)));
        CKervDoc& doc = f.Doc();
        f.Frame().setGeometry(20, 20, 1260, 860);
        ASSERT_TRUE(doc.SetCurrentStage(3));
        QWidget* entry = f.Frame().Views().OpenView(doc, QStringLiteral("Data Entry View"));
        ASSERT_NE(entry, nullptr);
        auto* view = entry->findChild<GraphicsData*>();
        ASSERT_NE(view, nullptr);
        for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
            const bool us = system == Pelix::Data::CUnit::System::USCustomary;
            doc.ModelData().Units().SetSystem(system);
            // The window small, as the test opens it and large, in the plot's font and twice bigger.
            for (const QSize size : {QSize(900, 640), QSize(1260, 860), QSize(1800, 1100)}) {
                for (const bool bigger : {false, true}) {
                    const QString name = QStringLiteral("data-entry-labels-%1-%2%3")
                                             .arg(model)
                                             .arg(us ? "ft" : "m")
                                             .arg(size == QSize(1260, 860) ? QString()
                                                                           : QStringLiteral("-%1x%2").arg(size.width()).arg(size.height()))
                                             .append(bigger ? QStringLiteral("-bigger") : QString());
                    SCOPED_TRACE(qPrintable(name));
                    f.Frame().setGeometry(QRect(QPoint(20, 20), size));
                    if (bigger) {
                        view->OnTextLarger();
                        view->OnTextLarger();
                    }
                    QCoreApplication::processEvents();
                    Pelix::PlotRecorder rec(view->logicalDpiX());
                    view->Plot().Draw(rec, QRectF(view->rect()), view->logicalDpiX());
                    std::vector<std::pair<QString, QRect>> labels;
                    for (const Pelix::PlotPrimitive& p : std::vector<Pelix::PlotPrimitive>(rec.Primitives())) {
                        if (p.kind != Pelix::PlotPrimitive::Kind::Text || (p.textColour != Pelix::PlotBase::LineColor(1) &&
                                                                          p.textColour != Pelix::PlotBase::LineColor(5)))
                            continue;
                        rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                        const QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
                        for (const auto& [text, other] : labels)
                            EXPECT_FALSE(box.adjusted(1, 1, -1, -1).intersects(other)) << qPrintable(p.text) << " over " << qPrintable(text);
                        labels.emplace_back(p.text, box);
                    }
                    EXPECT_GE(labels.size(), 2u);
                    // Nor, as the window paints them, two items' labels on one baseline side by side, reading as
                    // one label.
                    const QStringList sideBySide = LabelsSideBySide(
                        PaintedTexts(view->Plot(), view->size(), view->logicalDpiX()), {QStringLiteral("Strut 1"), QStringLiteral("Strut 2"), QStringLiteral("Point"), QStringLiteral("Pressure")});
                    EXPECT_TRUE(sideBySide.isEmpty()) << qPrintable(sideBySide.join(QStringLiteral("; ")));
                    view->repaint();
                    EXPECT_FALSE(SaveScreenshot(*entry, name).isEmpty());
                    if (bigger) {
                        view->OnTextSmaller();
                        view->OnTextSmaller();
                    }
                }
            }
        }
        doc.SetModifiedFlag(false);
    }
}

namespace {

// The load labels a plot draws (a number, or two, followed by a unit of
// force or pressure) that read fewer than three significant figures of a
// value that is not nothing, or fewer than the reports' two decimals; each
// with its reason. found counts the labels read.
QStringList LoadLabelsShort(const QStringList& texts, int& found)
{
    static const QRegularExpression label(QStringLiteral("(-?[\\d.]+) (\\((-?[\\d.]+)\\) )?(kPa|ksf|kN/m|kip/ft)$"));
    QStringList faults;
    for (const QString& text : texts) {
        const QRegularExpressionMatch m = label.match(text);
        if (!m.hasMatch())
            continue;
        ++found;
        for (int n : {1, 3}) {
            const QString number = m.captured(n);
            if (number.isEmpty())
                continue;
            const int point = static_cast<int>(number.indexOf(QLatin1Char('.')));
            const QString digits = QString(number).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
            const int figures = static_cast<int>(QString(digits).remove(QRegularExpression(QStringLiteral("^0+"))).size());
            if (point < 0 || number.size() - point - 1 < 2)
                faults << text + ": fewer than two decimals";
            else if (number.toDouble() != 0.0 && figures < 3)
                faults << text + ": fewer than three significant figures";
        }
    }
    return faults;
}

// The texts of the plot drawn in its view, a label broken before its unit
// (or after a strut's name) whole again.
QStringList DrawnTexts(QWidget& view, Pelix::PlotBase& plot)
{
    Pelix::PlotRecorder rec(view.logicalDpiX());
    plot.Draw(rec, QRectF(view.rect()), view.logicalDpiX());
    static const QRegularExpression broken(QStringLiteral("\\|(?=(kPa|ksf|kN/m|kip/ft)(\\||$))|(?<=:)\\|"));
    return rec.Texts().join('|').replace(broken, QStringLiteral(" ")).split('|');
}

} // namespace

// Every load label of stage 3 of ProppedWallLevelsMeet.json (its wall loads,
// surcharges and strut forces in the Graphical Output, its surcharges in the
// Data Entry view) keeps three significant figures and the reports' two
// decimals, metric and US: the wall pressures of 2 and 5 kPa read 0.0418 and
// 0.104 ksf, not 0.04 and 0.10; the surcharges 10 and 20 kPa read 10.00 and
// 20.00 kPa, 0.209 and 0.418 ksf.
TEST(ResultsPlotInWindow, EveryLoadLabelKeepsThreeFigures)
{
    ShellFixture f(false);
    PromptLog prompts;
    ASSERT_TRUE(OpenAndAnalyse(f, QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/ProppedWallLevelsMeet.json")));
    CKervDoc& doc = f.Doc();
    f.Frame().setGeometry(20, 20, 1260, 860);
    ASSERT_TRUE(doc.SetCurrentStage(3));
    GraphicsView* results = OpenGraphicalOutput(f.Frame(), doc);
    ASSERT_NE(results, nullptr);
    QWidget* entry = f.Frame().Views().OpenView(doc, QStringLiteral("Data Entry View"));
    auto* data = entry ? entry->findChild<GraphicsData*>() : nullptr;
    ASSERT_NE(data, nullptr);
    const struct
    {
        Pelix::Data::CUnit::System system;
        QStringList results, entry;
    } cases[] = {{Pelix::Data::CUnit::System::Metric, {"2.00 kPa", "5.00 kPa", "10.00 kPa", "20.00 kPa"}, {"10.00 kPa", "20.00 kPa"}},
                 {Pelix::Data::CUnit::System::USCustomary, {"0.0418 ksf", "0.104 ksf", "0.209 ksf", "0.418 ksf"}, {"0.209 ksf", "0.418 ksf"}}};
    for (const auto& c : cases) {
        const bool us = c.system == Pelix::Data::CUnit::System::USCustomary;
        SCOPED_TRACE(us ? "US" : "metric");
        doc.ModelData().Units().SetSystem(c.system);
        const QStringList drawn = DrawnTexts(*results, results->Plot());
        const QStringList typed = DrawnTexts(*data, data->Plot());
        for (const QString& label : c.results)
            EXPECT_TRUE(drawn.contains(label)) << qPrintable(label + " in " + drawn.join('|'));
        for (const QString& label : c.entry)
            EXPECT_TRUE(typed.contains(label)) << qPrintable(label + " in " + typed.join('|'));
        int found = 0;
        EXPECT_EQ(LoadLabelsShort(drawn + typed, found), QStringList()) << qPrintable(drawn.join('|'));
        EXPECT_EQ(found, 10); // three wall-load labels and a point load, two struts, two surcharges on each plot
        results->repaint();
        EXPECT_FALSE(SaveScreenshot(*results, QStringLiteral("load-labels-%1").arg(us ? "ft" : "m")).isEmpty());
    }
    doc.SetModifiedFlag(false);
}
