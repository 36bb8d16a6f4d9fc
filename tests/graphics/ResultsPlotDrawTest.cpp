// Results plot drawing: recorded primitives, titles, legend, metamorphic
// changes, and pictures of every plot kind of the bundled example.
#include "PlotRecording.h"
#include "ResultsFixture.h"

#include "calc/CKervAnalysis.h"
#include "graphics/core/ModelDrawing.h"
#include "graphics/core/ResultsPlot.h"
#include "platform/gui/core/PlotRecorder.h"

#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include "KervTestPaths.h"

using namespace Pelix;
using Kind = PlotPrimitive::Kind;

namespace {

const QSize c_size(1200, 900);

QImage Render(ResultsPlot& plot)
{
    QImage image(c_size, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.Render(painter, QRectF(QPointF(0, 0), QSizeF(c_size)), c_plotDpi);
    return image;
}

QString SavePicture(ResultsPlot& plot, const QString& name)
{
    const QString dir = QStringLiteral(KERV_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    return Render(plot).save(path) ? path : QString();
}

PlotRecorder Record(ResultsPlot& plot)
{
    return RecordPlot(plot, QSizeF(c_size));
}

void ShowOnly(ResultsPlot& plot, int ResultsPlot::*field)
{
    plot.m_bShowDisplacement = plot.m_bShowTotalPressure = plot.m_bShowEffectivePressure = 0;
    plot.m_bShowBending = plot.m_bShowShear = plot.m_bShowEnvelope = 0;
    plot.*field = 1;
}

} // namespace

TEST(ResultsPlotDraw, EveryPlotKindOfTheExample)
{
    auto doc = AnalysedProppedWall();
    ResultsPlot plot(doc.get());
    plot.OnInitialUpdate(false);
    struct Case { const char* name; int ResultsPlot::*field; bool comparison; };
    for (const Case& c : {Case{"total-pressure", &ResultsPlot::m_bShowTotalPressure, false},
                          Case{"effective-pressure", &ResultsPlot::m_bShowEffectivePressure, false},
                          Case{"displacement", &ResultsPlot::m_bShowDisplacement, true},
                          Case{"bending", &ResultsPlot::m_bShowBending, true},
                          Case{"shear", &ResultsPlot::m_bShowShear, false}}) {
        ShowOnly(plot, c.field);
        doc->m_bComparisonOn = c.comparison;
        doc->m_nComparisonResultSet = 1;
        EXPECT_FALSE(SavePicture(plot, QStringLiteral("graphics-%1").arg(c.name)).isEmpty());
    }
    doc->m_bComparisonOn = false;
    plot.OnPlotEnvelope();
    EXPECT_FALSE(SavePicture(plot, "graphics-envelope").isEmpty());
    plot.OnPlotEnvelope();
    plot.m_bShowDisplacement = plot.m_bShowBending = plot.m_bShowShear = plot.m_bShowTotalPressure = 1;
    plot.m_bShowEnvelope = 0;
    plot.m_bGridLines = 1;
    EXPECT_FALSE(SavePicture(plot, "graphics-all").isEmpty());
    doc->m_nCurrentStage = 0;
    EXPECT_FALSE(SavePicture(plot, "graphics-stage0").isEmpty());
}

namespace {

// The y co-ordinates of the polylines drawn with a colour, in order.
std::vector<QPolygon> Polylines(const PlotRecorder& rec, int colour)
{
    std::vector<QPolygon> out;
    for (const PlotPrimitive& p : rec.WithPen(Kind::Polyline, PlotBase::LineColor(colour)))
        out.push_back(p.points);
    return out;
}

// The legend texts (drawn left-aligned on a baseline) with their text colours.
std::vector<std::pair<QString, QColor>> Legend(const PlotRecorder& rec)
{
    std::vector<std::pair<QString, QColor>> out;
    for (const PlotPrimitive& p : rec.Primitives())
        if (p.kind == Kind::Text && p.align == (PlotAlign::Left | PlotAlign::Baseline))
            out.emplace_back(p.text, p.textColour);
    return out;
}

} // namespace

TEST(ResultsPlotDraw, TitleFactorSetLineAndLegend)
{
    auto doc = AnalysedProppedWall();
    auto owned = WallCurvesPlot(*doc);
    ResultsPlot& plot = *owned;
    doc->m_bComparisonOn = true;
    doc->m_nComparisonResultSet = 1;
    PlotRecorder rec = Record(plot);
    const QStringList texts = rec.Texts();
    EXPECT_TRUE(texts.contains("STAGE 3 : Excavate to -5.0 m, dewater the dig"));
    EXPECT_TRUE(texts.contains("Results for factor set Eurocode 7 DA1-1 (solid line) and DA1-2 (dashed line)"));
    // Each legend entry is written in the colour its curves are drawn in.
    struct Entry { const char* text; int colour; };
    const std::vector<Entry> expected = {{"Displacements", 1}, {"Active Limit", 7}, {"Passive Limit", 4},
                                         {"Total Stress", 6}, {"Moment(Factored)", 3}, {"Shear(Factored)", 5}};
    const auto legend = Legend(rec);
    ASSERT_EQ(legend.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(legend[i].first, expected[i].text);
        EXPECT_EQ(legend[i].second, PlotBase::LineColor(expected[i].colour)) << expected[i].text;
        EXPECT_FALSE(Polylines(rec, expected[i].colour).empty()) << expected[i].text;
    }
    // Effective pressure: the stress entry and its curves share the effective colour.
    plot.OnPlotEffectivePressure();
    rec = Record(plot);
    const auto effective = Legend(rec);
    const auto stress = std::find_if(effective.begin(), effective.end(), [](const auto& e) { return e.first == "Effective Stress"; });
    ASSERT_NE(stress, effective.end());
    EXPECT_EQ(stress->second, PlotBase::LineColor(8));
    EXPECT_FALSE(Polylines(rec, 8).empty());
    EXPECT_TRUE(Polylines(rec, 6).empty());
    EXPECT_NE(std::find_if(effective.begin(), effective.end(), [](const auto& e) { return e.first == "Water Pressure"; }),
              effective.end());
    // A factor set named sls in lower case: no design-code description.
    doc->ModelData().m_setResults[0].m_FactorSet.SetName("sls");
    doc->m_bComparisonOn = false;
    EXPECT_TRUE(Record(plot).Texts().contains("Results for factor set sls"));
}

TEST(ResultsPlotDraw, FailureNotes)
{
    struct Case { int status; QString log; QString note; };
    for (const Case& c : {Case{6, {}, "Displacement excessive at iteration 12"},
                          Case{9, {}, "Analysis not converged within specified number of iterations"},
                          Case{7, {}, "Vertical effective stress < 0 "},
                          Case{3, {}, "Failure to invert ZENF matrix"},
                          Case{8, "Active > passive in iteration 4 on LEFT side, node 7", "Active > passive in iteration 4 on LEFT side, node 7"}}) {
        auto doc = AnalysedProppedWall();
        auto& result = doc->ModelData().m_setResults[0].m_vResults[3];
        result.SetError(c.status);
        result.SetNumIt(12);
        result.m_vIterLog.clear();
        if (!c.log.isEmpty())
            result.m_vIterLog << c.log;
        ResultsPlot plot(doc.get());
        plot.OnInitialUpdate(false);
        const PlotRecorder rec = Record(plot);
        EXPECT_EQ(plot.m_bStageFailed, 1);
        const auto italic = std::find_if(rec.Primitives().begin(), rec.Primitives().end(),
                                         [](const PlotPrimitive& p) { return p.kind == Kind::Text && p.italic; });
        ASSERT_NE(italic, rec.Primitives().end()) << c.status;
        EXPECT_EQ(italic->text, c.note);
    }
}

// A failed stage's nodes hold where its analysis stopped, not results: its
// plot draws no curve and no strut force, and its title says that it failed,
// the line under it why, in the analysis's words (never an iteration row);
// the stage before draws its curves, its line naming the stage that failed. An integral-bridge pass whose d'/H' does
// not settle, and one stopped by excessive displacement.
TEST(ResultsPlotDraw, AFailedStageDrawsNoResultsAndSaysWhy)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    const struct
    {
        const char* model;
        int failed;
        const char* reason;
    } cases[] = {
        {"IntegralBridgeExpansionFails", 3, "Integral bridge analysis: Convergence not achieved for left side d'/H' values."},
        {"IntegralBridgeFrontUnloaded", 5, "Displacement excessive at iteration 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        auto doc = AnalysedDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/%1.json").arg(c.model), c.failed);
        const auto& results = doc->ModelData().m_setResults.at(0).m_vResults;
        ASSERT_EQ(int(results.size()), c.failed + 1);
        ASSERT_NE(results.back().GetError(), 0);
        ASSERT_FALSE(results.back().m_vNodeResults.empty()) << "the nodes hold the stopped analysis's values";
        ResultsPlot plot(doc.get());
        plot.OnInitialUpdate(false);
        plot.m_bShowDisplacement = plot.m_bShowBending = plot.m_bShowShear = plot.m_bShowTotalPressure = 1;
        for (int stage : {c.failed, c.failed - 1}) {
            doc->m_nCurrentStage = stage;
            const bool failed = stage == c.failed;
            const PlotRecorder rec = Record(plot);
            const QStringList texts = rec.Texts();
            for (int colour : {1, 3, 4, 5, 6, 7})
                EXPECT_EQ(Polylines(rec, colour).empty(), failed) << "stage " << stage << ", colour " << colour;
            EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^STAGE %1 : .* - FAILED, NO RESULTS$").arg(stage))).size(),
                      failed ? 1 : 0)
                << qPrintable(texts.join('|'));
            EXPECT_EQ(texts.join('|').contains(QStringLiteral(" kN/m")), !failed) << "strut forces, " << qPrintable(texts.join('|'));
            const auto italic = std::find_if(rec.Primitives().begin(), rec.Primitives().end(),
                                             [](const PlotPrimitive& p) { return p.kind == Kind::Text && p.italic; });
            ASSERT_NE(italic, rec.Primitives().end());
            // Under the stage before, the line names the stage it speaks of.
            EXPECT_EQ(italic->text, (failed ? QString() : QStringLiteral("Stage %1 failed: ").arg(c.failed)) + QLatin1String(c.reason));
            EXPECT_FALSE(texts.join('|').contains(QLatin1Char('\t')));
            EXPECT_FALSE(SavePicture(plot, QStringLiteral("graphics-%1-stage%2").arg(c.model).arg(stage)).isEmpty());
        }
    }
}

// The last stage of an integral-bridge analysis draws the K0 pressures of
// both sides and the integral-bridge K0 pressure beside the shear and the
// displacements: every legend entry has a name and a colour of its own, in
// which its curves are drawn. Struts that share an arrow (the deck strut and
// the thermal strut the analysis puts in its place) are each named with
// their own force, never summed; a label covers no other.
TEST(ResultsPlotDraw, IntegralBridgeCurvesAndStrutsEachHaveTheirOwnLabel)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    auto doc = AnalysedDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeAbutment.json"), 0);
    doc->m_nCurrentStage = int(doc->ModelData().m_stages.size()) - 1;
    ASSERT_TRUE(doc->ModelData().m_stages.back().m_Analysis.GetIntegralBridgeCalcs());
    ASSERT_EQ(doc->ModelData().m_setResults.at(0).m_vResults.back().GetError(), 0);
    ResultsPlot plot(doc.get());
    plot.OnInitialUpdate(false);
    plot.m_bShowDisplacement = plot.m_bShowBending = plot.m_bShowShear = plot.m_bShowTotalPressure = 1;
    PlotRecorder rec = Record(plot);
    const auto legend = Legend(rec);
    QStringList names;
    for (const auto& [name, colour] : legend) {
        names << name;
        EXPECT_EQ(std::count_if(legend.begin(), legend.end(), [&](const auto& e) { return e.second == colour; }), 1)
            << qPrintable(name) << " shares its colour";
        EXPECT_FALSE(rec.WithPen(Kind::Polyline, colour).empty()) << qPrintable(name) << " has no curve of its colour";
    }
    EXPECT_EQ(names.removeDuplicates(), 0) << qPrintable(names.join('|'));
    for (const char* k0 : {"K0 Pressures", "Integral Bridge K0 Pressure", "Shear", "Displacements"})
        EXPECT_TRUE(names.contains(QLatin1String(k0))) << k0 << " in " << qPrintable(names.join('|'));
    EXPECT_FALSE(SavePicture(plot, "graphics-integral-bridge-last-stage").isEmpty());

    // Stage 2 of the bridge whose expansion fails: the deck strut (2) and the thermal strut (3) at the deck's node.
    auto struts = AnalysedDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json"), 2);
    const KervData& model = struts->ModelData();
    ASSERT_GE(model.m_struts.size(), 3u);
    ASSERT_TRUE(model.StrutsCoincide(1, 2));
    ResultsPlot strutPlot(struts.get());
    strutPlot.OnInitialUpdate(false);
    rec = Record(strutPlot);
    const QStringList texts = rec.Texts();
    const auto& forces = model.m_setResults.at(0).m_vResults.at(2).m_vStrutResults;
    const auto shown = [&](int i) {
        return static_cast<float>(forces.at(std::size_t(i)).GetStrutForce()) * model.Units().Conversion(Pelix::Dimension::ForcePerRun);
    };
    const int places = std::max({ModelDrawing::LoadPlaces(shown(0)), ModelDrawing::LoadPlaces(shown(1)), ModelDrawing::LoadPlaces(shown(2))});
    for (int i : {0, 1, 2})
        EXPECT_TRUE(texts.contains(QStringLiteral("Strut %1: %2 kN/m").arg(i + 1).arg(ModelDrawing::LoadValue(shown(i), places))))
            << i + 1 << " in " << qPrintable(texts.join('|'));
    std::vector<QRect> boxes;
    for (const PlotPrimitive& p : rec.Primitives())
        if (p.kind == Kind::Text && p.text.startsWith(QLatin1String("Strut "))) {
            rec.SetFont(QStringLiteral("Arial"), p.fontSize, false);
            const QRect box = ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align);
            for (const QRect& other : boxes)
                EXPECT_FALSE(box.intersects(other)) << qPrintable(p.text);
            boxes.push_back(box);
        }
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_FALSE(SavePicture(strutPlot, "graphics-integral-bridge-struts").isEmpty());
}

TEST(ResultsPlotDraw, EnvelopeModeAndItsTitle)
{
    auto doc = AnalysedProppedWall();
    ResultsPlot plot(doc.get());
    plot.OnInitialUpdate(false);
    plot.m_nStage = 1;
    plot.OnPlotEnvelope();
    EXPECT_EQ(plot.m_bShowTotalPressure + plot.m_bShowEffectivePressure, 0);
    EXPECT_EQ(plot.m_bShowDisplacement + plot.m_bShowBending + plot.m_bShowShear, 3);
    EXPECT_FALSE(plot.CanStageNext());
    EXPECT_FALSE(plot.CanStagePrevious());
    PlotRecorder rec = Record(plot);
    EXPECT_TRUE(rec.Texts().contains("Envelope for stages 0 to 3"));
    for (int colour : {7, 4, 6, 8})
        EXPECT_TRUE(Polylines(rec, colour).empty()) << colour;   // no pressures
    EXPECT_EQ(Polylines(rec, 1).size(), 2u);                     // minimum and maximum
    EXPECT_EQ(Polylines(rec, 3).size(), 2u);
    // The struts, water and surcharges are hidden.
    EXPECT_FALSE(rec.Texts().join("|").contains(") kN/m"));
    EXPECT_FALSE(rec.Texts().join("|").contains(" kPa|"));
    doc->ModelData().m_setResults[0].m_vResults[3].SetError(6);
    EXPECT_TRUE(Record(plot).Texts().contains("Envelope for stages 0 to 2 ONLY.  Stage 3 failed"));
    plot.OnPlotEnvelope();
    // Switched off: the stage shown before comes back, the switches stay as they are (the pressures off).
    EXPECT_EQ(plot.m_nStage, 1);
    EXPECT_EQ(plot.m_bShowDisplacement + plot.m_bShowBending + plot.m_bShowShear, 3);
    EXPECT_EQ(plot.m_bShowTotalPressure + plot.m_bShowEffectivePressure, 0);
    // Stage 1 failed: the envelope is of stage 0 alone, and its title says "stage", not a range of one.
    auto& results = doc->ModelData().m_setResults[0].m_vResults;
    results.resize(2);
    results[1].SetError(6);
    plot.OnPlotEnvelope();
    EXPECT_TRUE(Record(plot).Texts().contains("Envelope for stage 0 ONLY.  Stage 1 failed"))
        << Record(plot).Texts().join('|').toStdString();
}

TEST(ResultsPlotDraw, MovingOneNodeMovesOneVertexPerCurve)
{
    auto doc = AnalysedProppedWall();
    auto owned = WallCurvesPlot(*doc);
    ResultsPlot& plot = *owned;
    plot.m_bShowTotalPressure = 0;
    const PlotRecorder before = Record(plot);
    doc->ModelData().m_stages[3].m_vNodes[6].m_dLevel -= 0.2;
    const PlotRecorder after = Record(plot);
    for (int colour : {1, 3, 5}) {
        const auto a = Polylines(before, colour);
        const auto b = Polylines(after, colour);
        ASSERT_EQ(a.size(), 1u) << colour;
        ASSERT_EQ(b.size(), 1u) << colour;
        ASSERT_EQ(a[0].size(), b[0].size());
        int moved = 0;
        for (int i = 0; i < a[0].size(); ++i)
            moved += a[0][i] != b[0][i];
        EXPECT_EQ(moved, 1) << colour;
    }
}

TEST(ResultsPlotDraw, UnitsChangeTheLabels)
{
    struct Case { Pelix::Data::CUnit::System system; QStringList titles; QString strut; };
    for (const Case& c : {Case{Pelix::Data::CUnit::System::Metric,
                               {"Pressure [kPa]", "Displacement [mm]", "Moment [kN\u00b7m/m]", "Shear [kN/m]", "Level [m]"}, ") kN/m"},
                          Case{Pelix::Data::CUnit::System::USCustomary,
                               {"Pressure [ksf]", "Displacement [in]", "Moment [kip\u00b7ft/ft]", "Shear [kip/ft]", "Level [ft]"}, ") kip/ft"}}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(c.system);
        const QStringList texts = Record(*WallCurvesPlot(*doc)).Texts();
        for (const QString& title : c.titles)
            EXPECT_TRUE(texts.contains(title)) << qPrintable(title) << " in " << qPrintable(texts.join("|"));
        EXPECT_TRUE(texts.join("|").contains(c.strut)) << qPrintable(c.strut);
    }
}

// A strut force keeps three significant figures in every unit system. At
// stage 2 the prop has only just been installed and carries next to nothing:
// 0.00600 kN/m (0.00810 with the factor on effects), which is
// 0.006 x 0.3048 / 4.4482 = 0.000411 kip/ft; in US units it read
// "0 (0) kip/ft", as if the prop carried no force at all, and then
// "0.00 (0.00) kip/ft".
TEST(ResultsPlotDraw, StrutForceTooSmallForItsDecimalsKeepsThem)
{
    struct Case { Pelix::Data::CUnit::System system; const char* label; };
    for (const Case& c : {Case{Pelix::Data::CUnit::System::Metric, "0.00600 (0.00810) kN/m"},
                          Case{Pelix::Data::CUnit::System::USCustomary, "0.000411 (0.000555) kip/ft"}}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(c.system);
        const auto& strut = doc->ModelData().m_setResults[0].m_vResults[2].m_vStrutResults.front();
        ASSERT_GT(std::fabs(strut.GetStrutForce()), 0.0);   // a force, too small for the decimals in kip/ft
        doc->m_nCurrentStage = 2;
        ResultsPlot plot(doc.get());
        plot.OnInitialUpdate(false);
        const QStringList texts = Record(plot).Texts();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.label))) << c.label << " in " << qPrintable(texts.join("|"));
        const bool us = c.system == Pelix::Data::CUnit::System::USCustomary;
        EXPECT_FALSE(SavePicture(plot, us ? "graphics-stage2-us" : "graphics-stage2-metric").isEmpty());
    }
}

TEST(ResultsPlotDraw, RendersAreRepeatable)
{
    auto doc = AnalysedProppedWall();
    ResultsPlot plot(doc.get());
    plot.OnInitialUpdate(false);
    plot.m_bShowDisplacement = plot.m_bShowBending = 1;
    EXPECT_EQ(Render(plot), Render(plot));
    EXPECT_EQ(Record(plot).Primitives().size(), Record(plot).Primitives().size());
}

TEST(ResultsPlotDraw, PrintsListedStagesUpToAFailedOne)
{
    if (QProcess::execute("pdfinfo", {"-v"}) < 0)
        GTEST_SKIP() << "poppler-utils missing";
    QTemporaryDir dir;
    struct Case { int failed; int pages; QString note; };
    for (const Case& c : {Case{-1, 3, {}}, Case{2, 1, "Stage 2 failed; stages not printed: 2, 3"}}) {
        auto doc = AnalysedProppedWall();
        auto& set = doc->ModelData().m_setResults[0];
        set.m_vPlotList = {1, 2, 3};
        if (c.failed >= 0)
            set.m_vResults[static_cast<std::size_t>(c.failed)].SetError(6);
        ResultsPlot plot(doc.get());
        plot.OnInitialUpdate(false);
        QString note;
        const std::vector<int> stages = plot.StagesToPrint(&note);
        EXPECT_EQ(note, c.note);
        const QString path = dir.filePath(QStringLiteral("stages%1.pdf").arg(c.pages));
        {
            QPdfWriter pdf(path);
            pdf.setResolution(300);
            pdf.setPageOrientation(QPageLayout::Landscape);
            QPainter painter(&pdf);
            plot.PrintStagePages(painter, pdf, stages);
        }
        EXPECT_EQ(plot.m_nStage, doc->m_nCurrentStage);
        QProcess info;
        info.start("pdfinfo", {path});
        info.waitForFinished();
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(c.pages))));
        QProcess text;
        text.start("pdftotext", {path, "-"});
        text.waitForFinished();
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(content.contains("STAGE 1 : Install wall, excavate to -1.5 m"));
        EXPECT_EQ(content.contains("STAGE 3 :"), c.failed < 0);
    }
}

TEST(ResultsPlotDraw, DegenerateModelsDrawWithinThePage)
{
    using Change = std::function<void(CKervDoc&)>;
    struct Case { const char* name; Change change; };
    const std::vector<Case> cases = {
        {"equal neighbouring levels", [](CKervDoc& d) { d.ModelData().m_stages[3].m_vNodes[5].m_dLevel = d.ModelData().m_stages[3].m_vNodes[4].m_dLevel; }},
        {"no stiffness anywhere", [](CKervDoc& d) { for (auto& n : d.ModelData().m_stages[3].m_vNodes) n.m_dEIVal = 0.0; }},
        {"strut node beyond the nodes", [](CKervDoc& d) { d.ModelData().m_struts[0].m_nNodeStrut = 99; }},
        {"one-node stage", [](CKervDoc& d) { d.ModelData().m_stages[3].m_vNodes.resize(1); }},
        {"stage without nodes", [](CKervDoc& d) { d.ModelData().m_stages[3].m_vNodes.clear(); }},
        {"no result sets", [](CKervDoc& d) { d.ModelData().m_setResults.clear(); }},
        {"current set out of range", [](CKervDoc& d) { d.m_nCurrentResultSet = 5; d.m_bComparisonOn = true; d.m_nComparisonResultSet = -2; }},
    };
    for (const Case& c : cases) {
        auto doc = AnalysedProppedWall();
        auto owned = WallCurvesPlot(*doc);
        ResultsPlot& plot = *owned;
        c.change(*doc);
        for (int effective = 0; effective < 2; ++effective) {
            plot.m_bShowEffectivePressure = effective;
            plot.m_bShowTotalPressure = !effective;
            const PlotRecorder rec = Record(plot);
            for (const PlotPrimitive& p : rec.Primitives())
                for (const QPoint& q : p.points)
                    ASSERT_TRUE(std::abs(q.x()) < 100000 && std::abs(q.y()) < 100000)
                        << c.name << ": " << qPrintable(p.text) << " at " << q.x() << ", " << q.y();
        }
    }
}

TEST(ResultsPlotDraw, ExternalCurvesWithMarkersAndLegend)
{
    auto doc = AnalysedProppedWall();
    auto& curves = doc->ModelData().m_externalCurves;
    // Pressure measured down the left side and back up the right side; the
    // first curve is empty, so the second draws circle-cross markers.
    Pelix::Data::VekCurve measured;
    for (const auto& [value, level] : std::vector<std::pair<double, double>>{
             {-10, 0}, {-30, -3}, {-50, -6}, {-70, -9}, {60, -9}, {45, -6}, {30, -3}, {15, 0}})
        measured.m_vPoints.push_back({value, level});
    curves[2] = {Pelix::Data::VekCurve{}, measured};
    Pelix::Data::VekCurve displacement;
    displacement.m_vPoints = {{8.0, 0.0}, {10.0, -5.0}, {4.0, -12.0}};
    curves[0] = {displacement};
    ResultsPlot plot(doc.get());
    plot.OnInitialUpdate(false);
    plot.m_bShowDisplacement = 1;
    const PlotRecorder rec = Record(plot);
    // Two polylines: down the left side, then up the right side.
    std::vector<int> sizes;
    for (const PlotPrimitive& p : rec.WithPen(Kind::Polyline, PlotBase::LineColor(0)))
        if (p.penWidth == 2)
            sizes.push_back(p.points.size());
    EXPECT_EQ(sizes, (std::vector<int>{5, 3}));
    EXPECT_EQ(rec.WithPen(Kind::Ellipse, PlotBase::LineColor(0)).size(), 8u + 1u);   // a marker a point, one in the legend
    const QStringList texts = rec.Texts();
    EXPECT_TRUE(texts.contains("External Pressures 2"));
    EXPECT_FALSE(texts.contains("External Pressures 1"));   // no points, no entry
    EXPECT_TRUE(texts.contains("External displacement 1"));
    // The displacement curve: three triangles and its polyline, in the displacement colour.
    EXPECT_EQ(Polylines(rec, 1).size(), 1u + 3u + 1u + 1u);   // curve, markers, external curve, legend marker
    EXPECT_FALSE(SavePicture(plot, "graphics-external").isEmpty());
}

// The surcharge arrows and their label keep their size on paper in any unit
// system: in feet they once grew 3.28 times and pushed the label out of the
// plot. The label gives the pressure the shown set's analysis applied,
// written as every load of the plots: to the reports' two decimals, trailing
// zeros kept, with more where these would drop the third significant figure
// (0.23 ksf once). The
// 10 kPa surcharge times 1.5 / 1.35 under DA1-1 (effects of actions factored)
// is 11.111 kPa, 0.23206 ksf; times 1.3 under DA1-2 is 13 kPa, 0.27151 ksf.
TEST(ResultsPlotDraw, SurchargeLabelGivesTheAppliedPressureAtOneSizeInEveryUnitSystem)
{
    struct Case { int set; Pelix::Data::CUnit::System system; QString label; };
    for (const Case& c : {Case{0, Pelix::Data::CUnit::System::Metric, "11.11 kPa"},
                          Case{0, Pelix::Data::CUnit::System::USCustomary, "0.232 ksf"},
                          Case{1, Pelix::Data::CUnit::System::Metric, "13.00 kPa"},
                          Case{1, Pelix::Data::CUnit::System::USCustomary, "0.272 ksf"}}) {
        auto doc = AnalysedProppedWall();
        doc->ModelData().Units().SetSystem(c.system);
        doc->m_nCurrentResultSet = c.set;
        ResultsPlot plot(doc.get());
        plot.OnInitialUpdate(false);
        plot.m_nStage = 3;
        const PlotRecorder rec = Record(plot);
        const auto label = std::find_if(rec.Primitives().begin(), rec.Primitives().end(),
                                        [&](const PlotPrimitive& p) { return p.kind == Kind::Text && p.text == c.label; });
        ASSERT_NE(label, rec.Primitives().end()) << qPrintable(c.label) << " in " << qPrintable(rec.Texts().join("|"));
        // The surcharge lies on the ground at level 0, so the label stands one arrow length above y = 0.
        EXPECT_EQ(label->points.front().y(), 50) << qPrintable(c.label);
    }
}
