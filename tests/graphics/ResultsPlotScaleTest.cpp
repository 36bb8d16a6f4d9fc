// Results plot: extents, axis scaling and envelopes, with the faults of
// sentinels, comparison sets and failed stages.
#include "ResultsFixture.h"

#include "graphics/core/ResultsPlot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Pelix::Data;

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
    EXPECT_GE(plot.m_fMaxMoment, std::fabs(largest) - 1e-3);
    // Pressure maximum: the largest effective stress of any stage, in kPa.
    double stress = -1e300;
    for (const auto& r : results)
        for (const auto& n : r.m_vNodeResults)
            stress = std::max({stress, n.m_dHorizStressLeft, n.m_dHorizStressRight});
    EXPECT_NEAR(plot.m_fMaxPressure, stress * 1e-3, 1e-3);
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
    short_.CalcEnvelopes(false);
    EXPECT_FALSE(ResultEnvelope::IsSet(short_.m_envelope.m_aMaxMoment[5]));
    EXPECT_LT(short_.m_fMaxMoment, 1e6f);
}

TEST(ResultsPlotScale, FailedStageEndsTheEnvelope)
{
    auto doc = AnalysedProppedWall();
    doc->ModelData().m_setResults[0].m_vResults[3].SetError(6);
    ResultsPlot plot(doc.get());
    plot.CalcEnvelopes(false);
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
    plot.CalcEnvelopes(true);
    int node = -1;
    const double own = doc->ModelData().GetMaxDisp(node, 3, 1, true) * 1000.0;
    const auto k = static_cast<std::size_t>(node);
    EXPECT_NEAR(plot.m_comparisonEnvelope.m_aMaxDisp[k], own, 1e-3);
    EXPECT_GT(plot.m_comparisonEnvelope.m_aMaxDisp[k], plot.m_envelope.m_aMaxDisp[k] + 1.0f);
    // The maxima cover both sets.
    EXPECT_NEAR(plot.m_fMaxDisplacement, std::fabs(own), 1e-3);
}
