// The analysis driver: stage loop, status paths and what each stage keeps.
#include "AnalysisTestSupport.h"
#include "calc/CKervAnalysisStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include "KervTestPaths.h"

using namespace analysistest;
using wallmodel::Soil;
using wallmodel::WallModel;

namespace {

constexpr int Nodes = 41;  // 10 m at 0.25 m
constexpr int Toe = 30;    // wall down to 7.5 m
constexpr int LastDug = 7; // excavation on the right to 1.875 m

// Stage 0 with sand on both sides; stage 1 installs the wall and digs the right side.
WallModel Cantilever()
{
    WallModel w(0.0, 0.25, Nodes, 5.0);
    Soil sand;
    sand.E = 20e6;
    const int soil = w.AddMaterial(sand);
    w.SetSoil(0, 0, 0, Nodes - 1, soil);
    w.SetSoil(0, 1, 0, Nodes - 1, soil);
    const int s1 = w.AddStage();
    w.SetWall(s1, Toe, 5e7);
    w.SetSoil(s1, 1, 0, LastDug, 0);
    return w;
}

TEST(AnalysisDriver, BalancedInitialStageIsNotIterated)
{
    WallModel w = Cantilever();
    w.Stage(0).m_Converge.m_nMaxIterations = 77;
    RecordingCallback cb;
    ASSERT_TRUE(Analyse(w.model, &cb));
    const Pelix::Data::VekKervResult& r0 = StageResult(w.model, 0);
    EXPECT_EQ(r0.m_nError, 0);
    EXPECT_EQ(r0.m_nNumIt, 0); // not iterated: no iterations used, whatever the limit
    EXPECT_TRUE(r0.m_vIterLog.isEmpty());
    ASSERT_EQ(static_cast<int>(r0.m_vNodeResults.size()), Nodes);
    for (const Pelix::Data::VekKervNodeResult& n : r0.m_vNodeResults) {
        EXPECT_EQ(n.m_fDisplacement, 0.0f);
        // At rest: K0 times the vertical effective stress.
        EXPECT_DOUBLE_EQ(n.m_dHorizStressLeft, 0.5 * n.m_dVertEffStressLeft);
    }
    EXPECT_EQ(cb.stages, (std::vector<int>{0, 1}));
    EXPECT_EQ(cb.completed, 1);
    EXPECT_TRUE(cb.tags.startsWith("analyse"));
    EXPECT_EQ(cb.tags.value(1), "feature::factored::" + Pelix::VekGlobal::FactorSetParam::String(Pelix::VekGlobal::FactorSetNone));
}

TEST(AnalysisDriver, NullCallbackGivesTheSameResults)
{
    WallModel a = Cantilever(), b = Cantilever();
    RecordingCallback cb;
    ASSERT_TRUE(Analyse(a.model, &cb));
    ASSERT_TRUE(Analyse(b.model, nullptr));
    const auto& ra = StageResult(a.model, 1).m_vNodeResults;
    const auto& rb = StageResult(b.model, 1).m_vNodeResults;
    ASSERT_EQ(ra.size(), rb.size());
    for (size_t i = 0; i < ra.size(); ++i) {
        EXPECT_EQ(ra[i].m_fDisplacement, rb[i].m_fDisplacement);
        EXPECT_EQ(ra[i].m_fBendingMoment, rb[i].m_fBendingMoment);
    }
    EXPECT_FALSE(cb.messages.isEmpty()); // the iteration rows went to the log
}

TEST(AnalysisDriver, IterationRowsFollowTheirFormat)
{
    WallModel w = Cantilever();
    ASSERT_TRUE(Analyse(w.model));
    const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
    ASSERT_GE(r.m_vIterLog.size(), 2);
    const QStringList first = r.m_vIterLog.first().split('\t');
    ASSERT_EQ(first.size(), 7);
    EXPECT_EQ(first[0], "1");
    EXPECT_EQ(r.m_vIterLog.last().split('\t').value(0), QString::number(r.m_nNumIt));
    EXPECT_GE(r.m_nNumIt, 3); // never accepted before the third iteration
}

// Heavy soil keeps the springs elastic, so a stage's increments do not
// depend on the stresses it starts from.
WallModel ElasticWall(double leftK0)
{
    WallModel w(0.0, 0.5, 21, 5.0);
    Soil left, right;
    left.unitWeight = right.unitWeight = 1e8;
    left.Ka = right.Ka = 0.01;
    left.Kp = right.Kp = 100.0;
    left.K0 = leftK0;
    right.K0 = 1.0;
    w.SetSoil(0, 0, 0, 20, w.AddMaterial(left));
    w.SetSoil(0, 1, 0, 20, w.AddMaterial(right));
    const int s1 = w.AddStage();
    w.SetWall(s1, 21, 1e8);
    w.AddPointLoad(s1, 0, 1e5);
    w.AddStage(); // nothing changes
    return w;
}

TEST(AnalysisDriver, StageZeroDisplacementsDoNotCarryOnButLaterOnesDo)
{
    WallModel moved = ElasticWall(0.9999), still = ElasticWall(1.0);
    ASSERT_TRUE(Analyse(moved.model));
    ASSERT_TRUE(Analyse(still.model));
    const auto& r0 = StageResult(moved.model, 0).m_vNodeResults;
    EXPECT_GT(std::abs(r0[5].m_fDisplacement), 1e-4f); // stage 0 out of balance: its nodes move
    EXPECT_EQ(StageResult(still.model, 0).m_vNodeResults[5].m_fDisplacement, 0.0f);
    for (int s : {1, 2})
        for (int i : {0, 5}) {
            const auto& a = StageResult(moved.model, s).m_vNodeResults[i];
            const auto& b = StageResult(still.model, s).m_vNodeResults[i];
            EXPECT_NEAR(a.m_fDisplacement, b.m_fDisplacement, 1e-6 * std::abs(b.m_fDisplacement)) << s << " " << i;
            EXPECT_NEAR(a.m_fRotation, b.m_fRotation, 1e-6 * std::abs(b.m_fRotation)) << s << " " << i;
        }
    // Stage 2 changes nothing: it keeps the displacement and rotation of stage 1.
    const auto& r1 = StageResult(still.model, 1).m_vNodeResults[0];
    const auto& r2 = StageResult(still.model, 2).m_vNodeResults[0];
    EXPECT_NE(r1.m_fRotation, 0.0f);
    EXPECT_NEAR(r2.m_fDisplacement, r1.m_fDisplacement, 1e-6 * std::abs(r1.m_fDisplacement));
    EXPECT_NEAR(r2.m_fRotation, r1.m_fRotation, 1e-6 * std::abs(r1.m_fRotation));
}

TEST(AnalysisDriver, ReusedResultSetIsRebuilt)
{
    WallModel w = Cantilever();
    ASSERT_TRUE(Analyse(w.model));
    ASSERT_EQ(w.model.m_setResults.size(), 1u);
    w.model.m_setResults[0].m_vPlotList = {1};
    ASSERT_TRUE(Analyse(w.model, nullptr, true));
    ASSERT_EQ(w.model.m_setResults.size(), 1u);
    EXPECT_EQ(w.model.m_setResults[0].m_vResults.size(), 2u);
    EXPECT_EQ(w.model.m_setResults[0].m_vPlotList, std::vector<int>{1});
    // Reuse with no result set at all appends one.
    w.model.m_setResults.clear();
    ASSERT_TRUE(Analyse(w.model, nullptr, true));
    ASSERT_EQ(w.model.m_setResults.size(), 1u);
    EXPECT_EQ(w.model.m_setResults[0].m_vResults.size(), 2u);
}

TEST(AnalysisDriver, NewSoilStartsAtRestAndExistingSoilFollowsKr)
{
    // Stage 1 fills both sides alike over a wall: nothing moves, so the stored
    // stresses are those the soil state starts from.
    WallModel w(0.0, 0.5, 11, 5.0);
    Soil s;
    s.K0 = 0.6;
    s.Kr = 0.2;
    const int soil = w.AddMaterial(s);
    w.SetSoil(0, 0, 3, 10, soil);
    w.SetSoil(0, 1, 3, 10, soil);
    const int s1 = w.AddStage();
    w.SetWall(s1, 11, 5e7);
    w.SetSoil(s1, 0, 0, 2, soil);
    w.SetSoil(s1, 1, 0, 2, soil);
    ASSERT_TRUE(Analyse(w.model));
    const auto& before = StageResult(w.model, 0).m_vNodeResults;
    const auto& after = StageResult(w.model, 1).m_vNodeResults;
    const Pelix::Data::VekKervNodeResult& fill = after[1];
    EXPECT_NEAR(fill.m_dHorizStressRight, 0.6 * fill.m_dVertEffStressRight, 1e-9 * fill.m_dHorizStressRight);
    const int i = 6; // in the soil of stage 0
    EXPECT_NEAR(after[i].m_dHorizStressLeft,
                before[i].m_dHorizStressLeft + 0.2 * (after[i].m_dVertEffStressLeft - before[i].m_dVertEffStressLeft),
                1e-9 * after[i].m_dHorizStressLeft);
    EXPECT_EQ(after[i].m_fDisplacement, 0.0f);
}

TEST(AnalysisDriver, UniformSurchargeAddsToTheVerticalStress)
{
    // A uniform surcharge q on both sides from stage 0: at rest the
    // horizontal stress is K0 (gamma z + q) at every soil node.
    WallModel w = Cantilever();
    const double q = 10e3;
    for (int side : {0, 1}) {
        Pelix::Data::VekSurcharge load;
        load.m_nStageIn = 0;
        load.m_nLoadSide = side;
        load.m_dLevelLoad = 0.0;
        load.m_dVertLoadIntensity = q;
        w.model.m_surcharges.push_back(load);
    }
    ASSERT_TRUE(Analyse(w.model));
    const auto& r0 = StageResult(w.model, 0).m_vNodeResults;
    for (int i : {1, 10, 30}) {
        const double z = -w.Level(i);
        EXPECT_NEAR(r0[i].m_dVertEffStressLeft, 18000.0 * z + q, 1e-6 * q) << i;
        EXPECT_NEAR(r0[i].m_dHorizStressRight, 0.5 * (18000.0 * z + q), 1e-6 * q) << i;
    }
}

TEST(AnalysisStatusPaths, NegativeEffectiveStressStopsTheStage)
{
    WallModel w = Cantilever();
    // Artesian water on the left: the pore pressure rises faster than the soil weight. The stage names the
    // node by its level (0.25 m spacing) and the soil on that side.
    Pelix::Data::VekGroundWater& water = w.Stage(1).m_LeftWater;
    water.m_vPoints = {{0.0, -0.25, 0.0}, {0.0, -5.25, 5e5}};
    RecordingCallback cb;
    EXPECT_FALSE(Analyse(w.model, &cb));
    const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
    EXPECT_EQ(r.m_nError, 7);
    EXPECT_TRUE(r.m_vNodeResults.empty());
    EXPECT_TRUE(cb.messages.contains("Error:  Negative Effective Stress"));
    EXPECT_TRUE(r.m_vIterLog.contains("Negative effective stress on the LEFT side, node 3 at -0.500 m in Material 1"));
    EXPECT_EQ(cb.completed, 1);
}

TEST(AnalysisStatusPaths, ExcessiveDisplacementKeepsResultsAndStops)
{
    WallModel w = Cantilever();
    w.Stage(1).m_Converge.m_dMaxIncDisplacement = 1e-6;
    const int s2 = w.AddStage();
    RecordingCallback cb;
    EXPECT_FALSE(Analyse(w.model, &cb));
    const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
    EXPECT_EQ(r.m_nError, 6);
    EXPECT_EQ(static_cast<int>(r.m_vNodeResults.size()), Nodes);
    EXPECT_TRUE(cb.messages.contains("Error:  Deflection exceeds allowable limit"));
    EXPECT_TRUE(r.m_vIterLog.contains("Displacement excessive at iteration 2"));
    // The stage says first that a wall short of embedment ends here, then which
    // limit was exceeded and where it is set.
    const QString log = r.m_vIterLog.join(QLatin1Char('\n'));
    const qsizetype embedment = log.indexOf("check its embedment with the Stability Check first");
    EXPECT_GE(embedment, 0) << qPrintable(log);
    EXPECT_LT(embedment, log.indexOf("exceeds the stage's limit")) << qPrintable(log);
    EXPECT_TRUE(r.m_vIterLog.join(QLatin1Char('\n'))
                    .contains("exceeds the stage's limit of 1e-06 m: \"Maximum incremental displacement\" in the "
                              "stage's Convergence control"))
        << qPrintable(r.m_vIterLog.join('\n'));
    EXPECT_EQ(w.model.m_setResults[0].m_vResults.size(), static_cast<size_t>(s2)); // no later stage

    // In US units the limit reads as the form shows it, in feet.
    WallModel us = Cantilever();
    us.model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
    us.Stage(1).m_Converge.m_dMaxIncDisplacement = 0.3048e-3;
    EXPECT_FALSE(Analyse(us.model));
    EXPECT_TRUE(StageResult(us.model, 1).m_vIterLog.join(QLatin1Char('\n')).contains("the stage's limit of 0.001 ft"))
        << qPrintable(StageResult(us.model, 1).m_vIterLog.join('\n'));
}

TEST(AnalysisStatusPaths, ConvergenceAtTheLimitSucceedsAndBelowItFails)
{
    // Find the iteration count the stage needs, then allow exactly that many, and one fewer.
    WallModel probe = Cantilever();
    ASSERT_TRUE(Analyse(probe.model));
    const int needed = StageResult(probe.model, 1).m_nNumIt;
    ASSERT_GT(needed, 3);

    WallModel exact = Cantilever();
    exact.Stage(1).m_Converge.m_nMaxIterations = needed;
    EXPECT_TRUE(Analyse(exact.model));
    EXPECT_EQ(StageResult(exact.model, 1).m_nError, 0);
    EXPECT_EQ(StageResult(exact.model, 1).m_nNumIt, needed);

    WallModel shortOf = Cantilever();
    shortOf.Stage(1).m_Converge.m_nMaxIterations = needed - 1;
    RecordingCallback cb;
    EXPECT_FALSE(Analyse(shortOf.model, &cb));
    const Pelix::Data::VekKervResult& r = StageResult(shortOf.model, 1);
    EXPECT_EQ(r.m_nError, 9);
    EXPECT_EQ(static_cast<int>(r.m_vNodeResults.size()), Nodes);
    EXPECT_EQ(cb.errors, QStringList{"Failed to converge\r\nCalculation terminating"});
    EXPECT_TRUE(r.m_vIterLog.contains("Failed to Converge"));
    EXPECT_TRUE(r.m_vIterLog.contains(QString::asprintf("Convergence incomplete at end of %d iterations", needed - 1)));
}

TEST(AnalysisStatusPaths, NoIterationAllowedIsADataError)
{
    WallModel w = Cantilever();
    w.Stage(1).m_Converge.m_nMaxIterations = 0;
    RecordingCallback cb;
    EXPECT_FALSE(Analyse(w.model, &cb));
    const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
    EXPECT_EQ(r.m_nError, 9);
    EXPECT_EQ(cb.errors.size(), 1);
    EXPECT_TRUE(cb.errors.value(0).contains("at least 1"));
}

TEST(AnalysisStatusPaths, MechanismIsReportedNotSolved)
{
    // The wall stands wholly above the soil, which starts at its toe: it can
    // rotate about the toe with nothing to resist.
    WallModel w(0.0, 0.5, 21, 5.0);
    Soil s;
    const int soil = w.AddMaterial(s);
    w.SetSoil(0, 0, 11, 20, soil);
    w.SetSoil(0, 1, 11, 20, soil);
    const int s1 = w.AddStage();
    w.SetWall(s1, 11, 5e7);
    w.AddPointLoad(s1, 0, 1e4);
    RecordingCallback cb;
    EXPECT_FALSE(Analyse(w.model, &cb));
    const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
    EXPECT_EQ(r.m_nError, 1);
    EXPECT_TRUE(r.m_vNodeResults.empty());
    EXPECT_TRUE(r.m_vIterLog.contains("Failure to invert wall stiffness matrix"));
    EXPECT_TRUE(r.m_vIterLog.join('\n').contains("mechanism"));
}

TEST(AnalysisStatusPaths, ZeroSpringLengthInTheInitialStateIsReported)
{
    WallModel w = Cantilever();
    w.SetSoil(0, 1, 0, LastDug, 0); // stage 0 out of balance: it is iterated
    w.Stage(0).m_vNodes[20].m_dLeftSpringLength = 0.0;
    w.Stage(0).m_vNodes[20].m_dRightSpringLength = 0.0;
    EXPECT_FALSE(Analyse(w.model));
    const Pelix::Data::VekKervResult& r = StageResult(w.model, 0);
    EXPECT_EQ(r.m_nError, 1);
    EXPECT_TRUE(r.m_vIterLog.join('\n').contains("node 21"));
}

// The last stage made seismic (Mononobe-Okabe, ag = 0.2 g, S = 1.2, r = 2).
WallModel SeismicCantilever(bool moPassive)
{
    WallModel w = Cantilever();
    w.model.m_materials[0].m_nIEpc = 1; // coefficients from phi'
    w.model.m_materials[0].m_dPhi = 32.0;
    w.model.m_materials[0].m_Seismic.m_dR = 2.0;
    w.model.m_materials[0].m_Seismic.m_dDryDensity = w.model.m_materials[0].m_Seismic.m_dSatDensity = 18000.0;
    w.model.m_materials[0].m_Seismic.m_dSmallStrainE = 60e6; // the springs of a seismic stage
    Pelix::Data::VekKervSeismic& seismic = w.Stage(1).m_Seismic;
    seismic.SetDoSeismic(true);
    seismic.m_dAg = 0.2 * 9.81;
    seismic.m_dSoilS = 1.2;
    seismic.m_cUseMOPassive = moPassive ? 1 : 0;
    return w;
}

TEST(AnalysisDriver, SeismicStageCarriesItsGeneratedLoadsInEquilibrium)
{
    for (bool moPassive : {false, true}) {
        WallModel w = SeismicCantilever(moPassive);
        ASSERT_TRUE(Analyse(w.model)) << moPassive;
        EXPECT_FALSE(w.model.m_wallLoads.empty());
        const Balance b = WallBalance(w, 1, Toe);
        EXPECT_LT(std::abs(b.force), 1e-6 * b.scale);
        EXPECT_LT(std::abs(b.moment), 1e-6 * b.scale * 10.0);
    }
}

TEST(AnalysisStatusPaths, SeismicPassiveWithUserKpStopsWithItsCause)
{
    WallModel w = SeismicCantilever(true);
    w.model.m_materials[0].m_nIEpc = 2;
    EXPECT_FALSE(Analyse(w.model));
    const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
    EXPECT_EQ(r.m_nError, 11);
    EXPECT_TRUE(r.m_vIterLog.join('\n').contains("Kp is user specified")) << r.m_vIterLog.join('\n').toStdString();
}

TEST(AnalysisStatusPaths, ContinuumModelsAnalyseAStage)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    for (int model : {0, 1}) {
        WallModel w = Cantilever();
        w.Stage(1).m_Analysis.m_nAnalysisMethod = model;
        Analyse(w.model);
        EXPECT_EQ(StageResult(w.model, 1).m_nError, 0) << model;
    }
    CKervAnalysis::DataFileDir.clear();
}


// Input the data check would refuse, analysed anyway: the stage fails and
// keeps no value that is not a finite number, so the model can be stored.
TEST(AnalysisStatusPaths, NonFiniteInputFailsTheStageAndLeavesStorableResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<const char*, std::function<void(WallModel&)>> cases[] = {
        {"unit weight NaN", [&](WallModel& w) { w.model.m_materials[0].m_dUnitWeight = nan; }},
        {"K0 NaN", [&](WallModel& w) { w.model.m_materials[0].m_dKref = nan; }},
        {"Ka infinite", [&](WallModel& w) { w.model.m_materials[0].m_dKa = inf; }},
        {"point load infinite", [&](WallModel& w) { w.AddPointLoad(1, 2, inf); }},
    };
    for (const auto& [what, edit] : cases) {
        WallModel w = Cantilever();
        edit(w);
        RecordingCallback cb;
        EXPECT_FALSE(Analyse(w.model, &cb)) << what;
        const auto& results = w.model.m_setResults.at(0).m_vResults;
        ASSERT_FALSE(results.empty()) << what;
        EXPECT_NE(results.back().m_nError, 0) << what;
        for (const Pelix::Data::VekKervResult& r : results)
            EXPECT_EQ(Pelix::FileIO::StorageProblem(r), QString()) << what;
    }
    WallModel w = Cantilever();
    w.model.m_materials[0].m_dUnitWeight = nan;
    RecordingCallback cb;
    Analyse(w.model, &cb);
    const Pelix::Data::VekKervResult& r = w.model.m_setResults.at(0).m_vResults.at(0);
    EXPECT_EQ(r.m_nError, AnalysisStatus::NotAnalysable);
    EXPECT_TRUE(r.m_vIterLog.join('\n').contains("not a finite number")) << qPrintable(r.m_vIterLog.join('\n'));
}

} // namespace
