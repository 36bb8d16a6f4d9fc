// Results plot: extents, axis scaling and envelopes, with the faults of
// sentinels, comparison sets and failed stages.
#include "PlotRecording.h"
#include "KervTestPaths.h"
#include "ResultsFixture.h"

#include "calc/CKervAnalysis.h"
#include "graphics/core/ResultsPlot.h"
#include "platform/gui/core/PlotRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Pelix::Data;
using Pelix::PlotPrimitive;
using Pelix::PlotRecorder;

namespace {

PlotRecorder RecordAtScreenSize(ResultsPlot& plot)
{
    return RecordPlot(plot, QSizeF(1200, 900));
}

// Plot frames the program's window gives the view: the Graphical Output tab
// of the main window as it opens (beside the explorer and the result-set
// pane), a maximised window, a short wide one and a narrow one.
const QSizeF c_windowFrames[] = {{1018, 598}, {1200, 900}, {1240, 520}, {640, 860}};

// Every switch a user can set beside a pressure family.
void ShowEverything(ResultsPlot& plot, bool effective)
{
    plot.m_bShowDisplacement = plot.m_bShowBending = plot.m_bShowShear = 1;
    plot.m_bShowTotalPressure = !effective;
    plot.m_bShowEffectivePressure = effective;
    plot.m_bShowEnvelope = 0;
}

// The first curve point (a polyline of width 2 drawn in the plot area:
// every result and external curve, not the legend's markers under the
// frame) that lies outside the plot area; empty when all lie inside.
QString PointOutside(const ResultsPlot& plot, const PlotRecorder& rec)
{
    const QRect area = plot.Mapping().LogicalArea().normalized();
    for (const PlotPrimitive& p : rec.Primitives()) {
        if (p.kind != PlotPrimitive::Kind::Polyline || p.penWidth != 2 || !p.clipped)
            continue;
        for (const QPoint& q : p.points)
            if (q.x() < area.left() - 1 || q.x() > area.right() + 1 || q.y() < area.top() - 1 || q.y() > area.bottom() + 1)
                return QStringLiteral("(%1, %2) of colour %3 outside x %4..%5, y %6..%7")
                    .arg(q.x()).arg(q.y()).arg(p.pen.name()).arg(area.left()).arg(area.right())
                    .arg(area.top()).arg(area.bottom());
    }
    return {};
}

// Names a drawn case: its pressure, unit system, what else it shows, text
// size and frame.
QString CaseName(bool effective, CUnit::System system, const QString& shown, int font, QSizeF frame)
{
    return QStringLiteral("%1, %2%3, %4 pt, %5 x %6")
        .arg(effective ? "effective" : "total", system == CUnit::System::Metric ? "metric" : "US", shown)
        .arg(font / 10).arg(frame.width()).arg(frame.height());
}

} // namespace

TEST(ResultsPlotScale, RoundedScaleSteps)
{
    CKervDoc doc;
    ResultsPlot plot(&doc);
    plot.m_extents = {-1.0, 1.0, 0.0, 1.0};
    struct Case { float maximum; bool round; float scale; };
    for (const Case& c : {Case{3.0f, true, 0.2f}, Case{12.0f, true, 0.08f}, Case{1.0f, true, 0.8f},
                          Case{0.3f, true, 2.0f},      // 0.3 rounds to 0.5, not to 1.25
                          Case{0.02f, true, 50.0f},    // a 2 cm displacement reaches the edge
                          Case{0.3f, false, 1.0f / 0.3f}, Case{12.0f, false, 1.0f / 12.0f},
                          Case{0.0f, true, 0.8f}, Case{-5.0f, true, 0.8f}, Case{-1e12f, true, 0.8f},
                          Case{std::nanf(""), true, 0.8f}}) {
        plot.m_bRoundAxisValues = c.round;
        EXPECT_FLOAT_EQ(plot.RoundedScale(c.maximum), c.scale) << c.maximum << (c.round ? " rounded" : "");
    }
    // The axes dialog's "No automatic axis adjustment" ticked turns rounding off.
    plot.SetAxisMaxima(3.0f, 3.0f, 3.0f, 3.0f, true);
    EXPECT_FLOAT_EQ(plot.RoundedScale(plot.m_fMaxPressure), 1.0f / 3.0f);
    plot.SetAxisMaxima(3.0f, 3.0f, 3.0f, 3.0f, false);
    EXPECT_FLOAT_EQ(plot.RoundedScale(plot.m_fMaxPressure), 0.2f);
    // A plot without width never gives an infinite scale.
    plot.m_extents = {0.0, 0.0, 0.0, 0.0};
    EXPECT_TRUE(std::isfinite(plot.RoundedScale(3.0f)));
}

TEST(ResultsPlotScale, ExtentsFromTheShownStage)
{
    CKervDoc doc;
    auto& stage = doc.ModelData().m_stages[0];
    stage.m_vNodes = {VekKervNode(10.0, 1e5, 1, 1), VekKervNode(0.0, 1e5, 1, 1), VekKervNode(-5.0, 1e5, 1, 1)};
    ResultsPlot plot(&doc);
    plot.CalcExtents();
    EXPECT_NEAR(plot.m_extents.ymax, 10.0 + 0.15000000596046448 * 15.0, 1e-12);
    EXPECT_NEAR(plot.m_extents.xmax, 12.075, 1e-6);
    EXPECT_DOUBLE_EQ(plot.m_extents.xmin, -plot.m_extents.xmax);
    EXPECT_DOUBLE_EQ(plot.m_extents.ymin, -5.0);
    // Feet: every extent times the length conversion.
    doc.ModelData().Units().SetSystem(CUnit::System::USCustomary);
    plot.CalcExtents();
    EXPECT_NEAR(plot.m_extents.ymin, -5.0 / 0.3048, 1e-9);
    // One node: still a usable height.
    stage.m_vNodes.resize(1);
    plot.CalcExtents();
    EXPECT_TRUE(plot.m_extents.IsValid());
    EXPECT_GT(plot.m_extents.xmax, 0.0);
}

TEST(ResultsPlotScale, EnvelopeOfTheAnalysedRun)
{
    auto doc = AnalysedProppedWall();
    ResultsPlot plot(doc.get());
    plot.CalcEnvelopes(false);
    EXPECT_EQ(plot.m_bStageFailed, 0);
    const auto& results = doc->ModelData().m_setResults[0].m_vResults;
    int node = -1;
    const double largest = doc->ModelData().GetMaxMoment(node, 3, 0, true) * 1e-3;
    EXPECT_NEAR(plot.m_envelope.m_aMaxMoment[static_cast<std::size_t>(node)], largest, 1e-3);
    plot.m_bShowBending = 1;
    plot.CalcAxisMaxima();
    EXPECT_GE(plot.m_fMaxMoment, std::fabs(largest) - 1e-3);
    // Total stress is drawn, so it scales the pressure axis: effective stress
    // plus water pressure, on either side, in kPa.
    plot.CalcAxisMaxima();
    double total = 0.0;
    for (const auto& r : results)
        for (const auto& n : r.m_vNodeResults)
            total = std::max({total, std::fabs(n.m_dHorizStressLeft + n.GetPorePressureLeft()),
                              std::fabs(n.m_dHorizStressRight + n.GetPorePressureRight())});
    EXPECT_GE(plot.m_fMaxPressure, total * 1e-3 - 1e-3);
    plot.m_bShowDisplacement = 1;
    plot.CalcAxisMaxima();
    EXPECT_GT(plot.m_fMaxDisplacement, 5.0f);    // mm
    EXPECT_LT(plot.m_fMaxDisplacement, 50.0f);
}

TEST(ResultsPlotScale, SentinelsNeverReachAScale)
{
    // Only stage 0 analysed: no displacement envelope (it starts at stage 1).
    auto doc = AnalysedProppedWall();
    auto& results = doc->ModelData().m_setResults[0].m_vResults;
    results.resize(1);
    doc->m_nCurrentStage = 0;
    ResultsPlot plot(doc.get());
    plot.m_bShowDisplacement = 1;
    plot.CalcEnvelopes(false);
    plot.CalcAxisMaxima();
    EXPECT_LE(std::fabs(plot.m_fMaxDisplacement), 1e6f);
    for (float v : plot.m_envelope.m_aMinDisp)
        EXPECT_FALSE(ResultEnvelope::IsSet(v) && std::fabs(v) > 1e6f);
    plot.SetAxisScales();
    EXPECT_TRUE(std::isfinite(plot.m_fDisplacementScale));
    EXPECT_GT(plot.m_fDisplacementScale, 1e-3f);
    // Node results for fewer nodes than the stage has: the rest stay untouched.
    doc = AnalysedProppedWall();
    for (auto& r : doc->ModelData().m_setResults[0].m_vResults)
        r.m_vNodeResults.resize(3);
    ResultsPlot short_(doc.get());
    short_.m_bShowBending = short_.m_bShowEnvelope = 1;
    short_.CalcEnvelopes(false);
    short_.CalcAxisMaxima();
    EXPECT_FALSE(ResultEnvelope::IsSet(short_.m_envelope.m_aMaxMoment[5]));
    EXPECT_LT(short_.m_fMaxMoment, 1e6f);
}

TEST(ResultsPlotScale, FailedStageEndsTheEnvelope)
{
    auto doc = AnalysedProppedWall();
    doc->ModelData().m_setResults[0].m_vResults[3].SetError(6);
    ResultsPlot plot(doc.get());
    plot.m_bShowDisplacement = plot.m_bShowEnvelope = 1;
    plot.CalcEnvelopes(false);
    plot.CalcAxisMaxima();
    EXPECT_EQ(plot.m_bStageFailed, 1);
    int node = -1;
    const double upToTwo = doc->ModelData().GetMaxDisp(node, 2, 0, true) * 1000.0;
    EXPECT_NEAR(plot.m_envelope.m_aMaxDisp[static_cast<std::size_t>(node)], upToTwo, 1e-3);
    EXPECT_LT(plot.m_fMaxDisplacement, 10.0f);   // stage 3's 11 mm is not in it
}

TEST(ResultsPlotScale, ComparisonEnvelopeIsTheComparisonSets)
{
    auto doc = AnalysedProppedWall();
    doc->m_nCurrentResultSet = 0;
    doc->m_nComparisonResultSet = 1;
    doc->m_bComparisonOn = true;
    ResultsPlot plot(doc.get());
    plot.m_bShowDisplacement = 1;
    plot.CalcEnvelopes(true);
    plot.CalcAxisMaxima();
    int node = -1;
    const double own = doc->ModelData().GetMaxDisp(node, 3, 1, true) * 1000.0;
    const auto k = static_cast<std::size_t>(node);
    EXPECT_NEAR(plot.m_comparisonEnvelope.m_aMaxDisp[k], own, 1e-3);
    EXPECT_GT(plot.m_comparisonEnvelope.m_aMaxDisp[k], plot.m_envelope.m_aMaxDisp[k] + 1.0f);
    // The maxima cover both sets.
    EXPECT_NEAR(plot.m_fMaxDisplacement, std::fabs(own), 1e-3);
}

// Every curve of the example stays inside the plot, at every stage, in both
// unit systems, for total and effective pressures, with the comparison set,
// in envelope mode and with external curves larger than the results. The
// plot object is kept across the unit change: the axes of the first drawing
// in feet must already be those of feet.
TEST(ResultsPlotScale, EveryCurveStaysInsideThePlot)
{
    for (bool external : {false, true}) {
        auto doc = AnalysedProppedWall();
        if (external) {
            VekCurve pressure, moment, displacement;
            pressure.m_vPoints = {{-900.0, 0.0}, {-400.0, -6.0}, {700.0, -9.0}};
            moment.m_vPoints = {{-2000.0, -2.0}, {0.0, -8.0}};
            displacement.m_vPoints = {{250.0, 0.0}, {-20.0, -10.0}};
            doc->ModelData().m_externalCurves[0] = {displacement};
            doc->ModelData().m_externalCurves[1] = {moment};
            doc->ModelData().m_externalCurves[2] = {pressure};
        }
        ResultsPlot plot(doc.get());
        plot.OnInitialUpdate(false);
        const int stages = static_cast<int>(doc->ModelData().m_stages.size());
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            doc->ModelData().Units().SetSystem(system);
            for (int stage = 0; stage < stages; ++stage) {
                doc->m_nCurrentStage = stage;
                for (int mode = 0; mode < 3; ++mode) {
                    plot.m_bShowDisplacement = plot.m_bShowBending = plot.m_bShowShear = 1;
                    plot.m_bShowTotalPressure = mode == 0;
                    plot.m_bShowEffectivePressure = mode == 1;
                    plot.m_bShowEnvelope = mode == 2;
                    for (bool comparison : {false, true}) {
                        doc->m_bComparisonOn = comparison;
                        doc->m_nComparisonResultSet = 1;
                        const PlotRecorder rec = RecordAtScreenSize(plot);
                        EXPECT_EQ(PointOutside(plot, rec), QString())
                            << "stage " << stage << " mode " << mode << (comparison ? " comparison" : "")
                            << (external ? " external" : "") << (system == CUnit::System::Metric ? " metric" : " US");
                    }
                }
            }
        }
    }
}

// The axes of a drawing are those of its own maxima, not of the drawing
// before: after a change to feet the pressure axis reads ksf values of the
// same curves, about 1/47.88 of the kPa values.
TEST(ResultsPlotScale, AxesComeFromTheDrawingItself)
{
    auto doc = AnalysedProppedWall();
    ResultsPlot plot(doc.get());
    plot.OnInitialUpdate(false);
    RecordAtScreenSize(plot);
    const double kpa = plot.m_axes[0].m_dValuePerWorld;
    const float maxKpa = plot.m_fMaxPressure;
    doc->ModelData().Units().SetSystem(CUnit::System::USCustomary);
    RecordAtScreenSize(plot);
    EXPECT_NEAR(plot.m_fMaxPressure, maxKpa * doc->ModelData().Units().Conversion(Pelix::Dimension::Stress) * 1e3, maxKpa * 1e-3);
    EXPECT_LT(plot.m_axes[0].m_dValuePerWorld, kpa / 10.0);
}

// Maxima typed into the axes dialog hold for every drawing until they are
// changed, reset or auto-scaled; a reset never lowers them.
TEST(ResultsPlotScale, UserMaximaPersistAndResetNeverLowersThem)
{
    auto doc = AnalysedProppedWall();
    ResultsPlot plot(doc.get());
    plot.OnInitialUpdate(false);
    plot.m_bShowBending = 1;
    RecordAtScreenSize(plot);
    const float dataPressure = plot.m_fMaxPressure;
    const float dataMoment = plot.m_fMaxMoment;
    ASSERT_GT(dataPressure, 1.0f);
    plot.SetAxisMaxima(5000.0f, 300.0f, 4000.0f, 600.0f, false);
    for (int drawing = 0; drawing < 2; ++drawing) {
        RecordAtScreenSize(plot);
        EXPECT_FLOAT_EQ(plot.m_fMaxPressure, 5000.0f);
        EXPECT_FLOAT_EQ(plot.m_fMaxMoment, 4000.0f);
        EXPECT_DOUBLE_EQ(plot.m_axes[0].m_dValuePerWorld, 1.0 / plot.RoundedScale(5000.0f));
    }
    // Reset: not lowered below the user's values.
    plot.OnResetDefaults();
    RecordAtScreenSize(plot);
    EXPECT_GE(plot.m_fMaxPressure, 5000.0f);
    EXPECT_GE(plot.m_fMaxMoment, 4000.0f);
    // Small user values: a reset raises them to what is drawn.
    plot.SetAxisMaxima(1.0f, 1.0f, 1.0f, 1.0f, false);
    plot.OnResetDefaults();
    RecordAtScreenSize(plot);
    EXPECT_FLOAT_EQ(plot.m_fMaxPressure, dataPressure);
    // Auto scale returns to the maxima of the drawing.
    plot.SetAxisMaxima(5000.0f, 300.0f, 4000.0f, 600.0f, false);
    plot.AutoScale();
    plot.m_bShowBending = 1;
    RecordAtScreenSize(plot);
    EXPECT_FLOAT_EQ(plot.m_fMaxPressure, dataPressure);
    EXPECT_FLOAT_EQ(plot.m_fMaxMoment, dataMoment);
}

// At a strut the bending moment steps by the strut's moment: two points at
// the strut's level, the second less the step.
TEST(ResultsPlotScale, BendingMomentStepsAtAStrut)
{
    auto doc = AnalysedProppedWall();
    ResultsPlot plot(doc.get());
    plot.OnInitialUpdate(false);
    plot.m_bShowTotalPressure = 0;
    plot.m_bShowBending = 1;
    const auto& model = doc->ModelData();
    const auto& strut = model.m_struts[0];
    ASSERT_TRUE(strut.IsActive(3));
    const int node = strut.GetNodeStrut() - 1;
    // A strut with a moment step (an eccentric prop): 25 kNm/m at its node.
    auto& r = doc->ModelData().m_setResults[0].m_vResults[3].m_vNodeResults[static_cast<std::size_t>(node)];
    r.m_fStrutBendingMoment = 25e3;
    const PlotRecorder rec = RecordAtScreenSize(plot);
    const auto lines = rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(3));
    ASSERT_FALSE(lines.empty());
    const QPolygon curve = lines.front().points;
    ASSERT_EQ(curve.size(), model.WallNodeCount(3) + 1) << "down to the wall's toe, with the step";
    const QPoint at = curve[node];
    const QPoint after = curve[node + 1];
    EXPECT_EQ(at.y(), after.y());
    const double step = r.GetStrutBendingMoment() * 1e-3 * plot.m_fMomentScale * plot.ScaleX();
    EXPECT_NEAR(at.x() - after.x(), step, 2.0);
}

// A prop acting in stage 2 only: the shear envelope at its node, drawn at
// the last stage, still holds the shear just below it in stage 2.
TEST(ResultsPlotScale, ShearEnvelopeHoldsTheStepOfARemovedProp)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    CKervDoc doc;
    doc.SetAutomationMode(true);
    ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/reports/models/PropRemovedWall.json")));
    QString report;
    doc.AnalyseChecked(nullptr, report);
    const KervData& model = doc.ModelData();
    const auto& results = model.m_setResults.at(0).m_vResults;
    ASSERT_EQ(results.size(), model.m_stages.size());
    const VekKervStrut& prop = model.m_struts.at(0);
    ASSERT_FALSE(prop.IsActive(int(results.size()) - 1));
    const std::size_t p = std::size_t(prop.GetNodeStrut() - 1);
    double low = 1e30;
    for (std::size_t s = 0; s < results.size(); ++s) {
        const VekKervNodeResult& r = results[s].m_vNodeResults.at(p);
        low = std::min({low, double(r.GetShearForce()), prop.IsActive(int(s)) ? double(r.GetStrutShearForce()) : low});
    }
    doc.m_nCurrentStage = int(results.size()) - 1;
    ResultsPlot plot(&doc);
    plot.CalcEnvelopes(false);
    EXPECT_NEAR(plot.m_envelope.m_aMinShear.at(p), low * 1e-3, 1e-3);
}

// The pressure axis is scaled from the stresses the engineer reads, not from
// the active and passive limits (the passive limit of the example reaches
// about seven times its largest total stress): at the stage holding the
// run's largest stress, that stress spans at least a third of the plot's
// half-width, every stress point stays inside, and the passive limit runs
// to the frame and is cut there. Metric and US units, total and effective
// (where the water pressure drawn beside the effective stress counts too),
// pressure alone and beside every other curve, at 8 and 18 pt, in every
// frame the window gives: the axis fills the frame really drawn, which the
// axis rows and the title block make wider than the model.
TEST(ResultsPlotScale, PressureAxisFollowsTheStressesNotTheLimits)
{
    auto doc = AnalysedProppedWall();
    const KervData& model = doc->ModelData();
    const auto& results = model.m_setResults[0].m_vResults;
    const bool effParamRef = std::any_of(model.m_materials.begin(), model.m_materials.end(),
                                         [](const VekKervMaterial& m) { return m.GetEffParamRef() > 0; });
    for (bool effective : {false, true}) {
        // By hand: the largest horizontal stress on a soil side over the run.
        int stageOfLargest = 0;
        double largest = 0.0;
        for (std::size_t s = 0; s < results.size(); ++s) {
            const auto& nodes = model.m_stages[s].m_vNodes;
            for (std::size_t i = 0; i < std::min(nodes.size(), results[s].m_vNodeResults.size()); ++i) {
                const VekKervNodeResult& r = results[s].m_vNodeResults[i];
                for (int side : {0, 1}) {
                    if (nodes[i].GetZone(side) <= 0)
                        continue;
                    const double water = side == 0 ? r.GetPorePressureLeft() : r.GetPorePressureRight();
                    const double stress = (side == 0 ? r.m_dHorizStressLeft : r.m_dHorizStressRight) +
                                          (effective ? 0.0 : water);
                    const double read = effective ? std::max(std::fabs(stress), std::fabs(water)) : std::fabs(stress);
                    if (read > largest) {
                        largest = read;
                        stageOfLargest = static_cast<int>(s);
                    }
                }
            }
        }
        ASSERT_GT(largest, 1e3);
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
            for (bool everything : {false, true})
                for (int font : {80, 180})
                    for (const QSizeF& frame : c_windowFrames) {
            doc->ModelData().Units().SetSystem(system);
            doc->m_nCurrentStage = stageOfLargest;
            ResultsPlot plot(doc.get());
            plot.OnInitialUpdate(false);
            if (everything)
                ShowEverything(plot, effective);
            plot.m_bShowTotalPressure = !effective;
            plot.m_bShowEffectivePressure = effective;
            plot.m_nFontSize = font;
            const PlotRecorder rec = RecordPlot(plot, frame);
            const QString where =
                CaseName(effective, system, everything ? QStringLiteral(", every curve") : QStringLiteral(", pressure alone"), font, frame);
            const QRect area = plot.Mapping().LogicalArea().normalized();
            const int half = std::min(-area.left(), area.right());
            int reach = 0;
            for (int colour : {effective && !effParamRef ? 8 : 6, effective ? 2 : 6})
                for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(colour)))
                    if (p.penWidth == 2)
                        for (const QPoint& q : p.points)
                            reach = std::max(reach, std::abs(q.x()));
            EXPECT_GE(reach, half / 3) << qPrintable(where);
            EXPECT_EQ(PointOutside(plot, rec), QString()) << qPrintable(where);
            bool passiveAtFrame = false;
            for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(4)))
                for (const QPoint& q : p.points)
                    passiveAtFrame = passiveAtFrame || q.x() == area.left() || q.x() == area.right();
            EXPECT_TRUE(passiveAtFrame) << qPrintable(where);
        }
    }
}

// The water pressure drawn beside the effective stress and the K0 pressures
// of an integral-bridge stage are curves the engineer reads, so they scale
// the pressure axis like the stresses: made the largest pressure of the
// stage (four times the largest stress), each stays inside the frame and
// spans at least a third of its half-width, metric and US, every curve on,
// at 8 and 18 pt.
TEST(ResultsPlotScale, WaterAndK0PressuresHoldThePressureAxis)
{
    constexpr int stage = 3;
    enum class Held { Water, K0 };
    for (Held held : {Held::Water, Held::K0}) {
        auto doc = AnalysedProppedWall();
        KervData& model = doc->ModelData();
        double largest = 0.0;
        for (const auto& set : model.m_setResults)
            for (const VekKervResult& r : set.m_vResults)
                for (const VekKervNodeResult& n : r.m_vNodeResults)
                    largest = std::max({largest, std::fabs(n.m_dHorizStressLeft + n.GetPorePressureLeft()),
                                        std::fabs(n.m_dHorizStressRight + n.GetPorePressureRight())});
        ASSERT_GT(largest, 1e3);
        VekKervResult& result = model.m_setResults[0].m_vResults[stage];
        ASSERT_FALSE(result.m_vNodeResults.empty());
        VekKervNodeResult& deep = result.m_vNodeResults[result.m_vNodeResults.size() / 2];
        if (held == Held::Water) {
            deep.m_dPorePressureLeft = 4.0 * largest;
        } else {
            model.m_stages[stage].m_Analysis.SetIntegralBridgeCalcs(true);
            deep.SetK0HeffLeft(4.0 * largest);
        }
        const int colour = held == Held::Water ? 2 : 9;
        for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
            for (int font : {80, 180}) {
                model.Units().SetSystem(system);
                doc->m_nCurrentStage = stage;
                ResultsPlot plot(doc.get());
                plot.OnInitialUpdate(false);
                ShowEverything(plot, held == Held::Water);
                plot.m_nFontSize = font;
                const PlotRecorder rec = RecordPlot(plot, c_windowFrames[0]);
                const QString where = QStringLiteral("%1, %2, %3 pt")
                                          .arg(held == Held::Water ? "water" : "K0",
                                               system == CUnit::System::Metric ? "metric" : "US")
                                          .arg(font / 10);
                const QRect area = plot.Mapping().LogicalArea().normalized();
                int reach = 0;
                for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(colour)))
                    if (p.penWidth == 2)
                        for (const QPoint& q : p.points)
                            reach = std::max(reach, std::abs(q.x()));
                EXPECT_GE(reach, std::min(-area.left(), area.right()) / 3) << qPrintable(where);
                EXPECT_EQ(PointOutside(plot, rec), QString()) << qPrintable(where);
            }
    }
}

// The axes hold over the stages of one analysis: in every frame the window
// gives, at 8 and 18 pt, metric and US, total and effective pressures with
// every curve on, each axis reads the same values at every stage (the same
// value per world unit across a frame of the same world width), so that
// stage 0, which carries no surcharge, reads as the stages that do.
TEST(ResultsPlotScale, AxesHoldOverTheStages)
{
    auto doc = AnalysedProppedWall();
    const int stages = static_cast<int>(doc->ModelData().m_stages.size());
    ASSERT_GE(stages, 4);
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
        for (bool effective : {false, true})
            for (int font : {80, 180})
                for (const QSizeF& frame : c_windowFrames) {
                    doc->ModelData().Units().SetSystem(system);
                    ResultsPlot plot(doc.get());
                    plot.OnInitialUpdate(false);
                    ShowEverything(plot, effective);
                    plot.m_nFontSize = font;
                    const QString where = QStringLiteral("%1, %2, %3 pt, %4 x %5")
                                              .arg(system == CUnit::System::Metric ? "metric" : "US",
                                                   effective ? "effective" : "total")
                                              .arg(font / 10).arg(frame.width()).arg(frame.height());
                    std::vector<std::pair<double, double>> first;   // each axis's value at the frame's edges
                    for (int stage = 0; stage < stages; ++stage) {
                        doc->m_nCurrentStage = stage;
                        RecordPlot(plot, frame);
                        const Pelix::PlotExtents& e = plot.Mapping().Extents();
                        std::vector<std::pair<double, double>> ends;
                        for (const Pelix::PlotAxisSlot& slot : plot.m_axes)
                            if (slot.m_bShown)
                                ends.emplace_back(e.xmin * slot.m_dValuePerWorld, e.xmax * slot.m_dValuePerWorld);
                        ASSERT_EQ(ends.size(), 4u) << qPrintable(where);
                        if (stage == 0) {
                            first = ends;
                            continue;
                        }
                        for (std::size_t k = 0; k < ends.size(); ++k) {
                            EXPECT_NEAR(ends[k].first, first[k].first, 1e-6 * std::fabs(first[k].first))
                                << qPrintable(where) << ", stage " << stage << ", axis " << k;
                            EXPECT_NEAR(ends[k].second, first[k].second, 1e-6 * std::fabs(first[k].second))
                                << qPrintable(where) << ", stage " << stage << ", axis " << k;
                        }
                    }
                }
}

// The envelope draws no pressures: with Total or Effective Pressure clicked
// after Envelope in a view drawn before, the plot has no pressure axis and no pressure entries in
// its legend, and each axis it has holds its envelope curves across half to
// the whole of the frame's half-width; with the pressures the only quantity
// left on, it has no axis at all. In the frames the window gives, 8 and 18
// pt, metric and US.
TEST(ResultsPlotScale, EnvelopeAxesAndLegendHoldWhatItDraws)
{
    const QStringList pressureEntries = {"Active Limit", "Passive Limit", "Total Stress", "Effective Stress",
                                         "Water Pressure"};
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
        for (bool effective : {false, true})
            for (bool pressuresAlone : {false, true})
                for (int font : {80, 180})
                    for (const QSizeF& frame : c_windowFrames) {
                        auto doc = AnalysedProppedWall();
                        doc->ModelData().Units().SetSystem(system);
                        ResultsPlot plot(doc.get());
                        plot.OnInitialUpdate(false);
                        plot.m_nFontSize = font;
                        RecordPlot(plot, frame);   // the view as it opened, its pressure axis drawn
                        plot.OnPlotEnvelope();
                        if (effective)
                            plot.OnPlotEffectivePressure();
                        else
                            plot.OnPlotTotalPressure();
                        if (pressuresAlone) {
                            plot.OnPlotDisplacement();
                            plot.OnPlotBending();
                            plot.OnPlotShear();
                        }
                        const PlotRecorder rec = RecordPlot(plot, frame);
                        const QString where =
                            CaseName(effective, system, pressuresAlone ? QStringLiteral(", pressures alone") : QString(), font, frame);
                        const QStringList texts = rec.Texts();
                        for (const QString& text : texts) {
                            EXPECT_FALSE(pressureEntries.contains(text)) << qPrintable(where + ": legend lists " + text);
                            EXPECT_FALSE(text.startsWith(QLatin1String("Pressure"))) << qPrintable(where + ": " + text);
                        }
                        const QStringList axes = {"Displacement", "Moment", "Shear"};
                        const int colours[] = {1, 3, 5};
                        const QRect area = plot.Mapping().LogicalArea().normalized();
                        const int half = std::min(-area.left(), area.right());
                        for (int k = 0; k < 3; ++k) {
                            const bool titled = std::any_of(texts.begin(), texts.end(), [&](const QString& t) {
                                return t.startsWith(axes[k] + " [");
                            });
                            EXPECT_EQ(titled, !pressuresAlone) << qPrintable(where + ": " + axes[k] + " axis");
                            if (pressuresAlone)
                                continue;
                            int reach = 0;
                            for (const PlotPrimitive& p :
                                 rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(colours[k])))
                                if (p.penWidth == 2 && p.clipped)
                                    for (const QPoint& q : p.points)
                                        reach = std::max(reach, std::abs(q.x()));
                            EXPECT_GE(reach, half / 2 - 2) << qPrintable(where + ": " + axes[k]);
                            EXPECT_LE(reach, half + 1) << qPrintable(where + ": " + axes[k]);
                        }
                    }
}
