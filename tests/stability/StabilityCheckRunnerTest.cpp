#include "StabilityTestModel.h"

#include "stability/StabilityCheckRunner.h"
#include "stability/TolvanResultCode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

const double kNoToe = static_cast<double>(1.0e37f);

StabilityCheckSettings Settings(float h = 0.5f, int limit = 1000)
{
    StabilityCheckSettings s;
    s.m_fInterval = h;
    s.m_nIterationLimit = limit;
    s.m_bGenerateNodes = true;
    return s;
}

// A point load on a wall retained on the left, pushing it towards the left
// (into the retained ground), from the stage given.
Pelix::Data::VekKervWallLoad IntoTheRetainedGround(double level, double force, int stageIn)
{
    Pelix::Data::VekKervWallLoad load;
    load.m_dTopLevel = level;
    load.m_dLoad = force;
    load.m_nStageIn = stageIn;
    return load;
}

// Stage 0 level; stage 1 dug on the right to the given level.
struct TwoStages : StabilityTestModel
{
    explicit TwoStages(double front = -3.0)
    {
        AddStage(0.0, 0.0);
        AddStage(0.0, front);
    }
};

// Two sets of the same factors (the second "Second"); stage 1 dug to -3,
// stage 2 deeper.
struct TwoSetsTwoDigs : StabilityTestModel
{
    explicit TwoSetsTwoDigs(double second)
    {
        AddStage(0.0, 0.0);
        AddStage(0.0, -3.0);
        AddStage(0.0, second);
        model.m_factorSets.push_back(model.m_factorSets[0]);
        model.m_factorSets.back().SetName(QStringLiteral("Second"));
    }
};

} // namespace

TEST(StabilityCheckRunner, SkippedStagesKeepTheirPlaces)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -3.0);
    m.AddStage(0.0, -3.0); // no change
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.PresetStageBlocks();
    for (int run = 0; run < 2; ++run) { // a repeated check replaces, never appends
        runner.RunChecks(Settings());
        ASSERT_EQ(m.model.m_setResults.size(), 1u);
        ASSERT_EQ(m.model.m_setResults[0].m_vStabResults.size(), 3u);
        ASSERT_EQ(m.model.m_setResults[0].m_vStabResults2.size(), 3u);
        EXPECT_EQ(m.Final(0).m_nResultCode, -1);
        EXPECT_EQ(m.Final(1).m_nResultCode, 0);
        EXPECT_EQ(m.Final(2).m_nResultCode, -3);
        EXPECT_EQ(m.FirstPass(2).m_nResultCode, -3);
        EXPECT_EQ(m.FirstPass(1).m_vRows.size(), m.Final(1).m_vRows.size());
    }
    EXPECT_EQ(m.model.m_stages[0].m_StabilityParams.m_nResultCode, -1);
    EXPECT_EQ(m.model.m_stages[2].m_StabilityParams.m_nResultCode, -3);
    EXPECT_TRUE(m.model.m_stages[1].m_StabilityParams.m_bExcavationOrFill);
    EXPECT_NEAR(m.model.m_dLowestStabilityToeLevel, -5.9443, 0.01);
    EXPECT_EQ(m.model.m_nLowestStabilityToeStage, 1);
    EXPECT_EQ(m.model.m_nodeGenParams.m_nStabilityToeFlag, 1);
    EXPECT_DOUBLE_EQ(m.model.m_nodeGenParams.m_dCalculatedToeLevel, m.model.m_dLowestStabilityToeLevel);
    EXPECT_DOUBLE_EQ(m.model.m_stages[1].m_StabilityParams.m_dFinalInterval, 0.5);
}

TEST(StabilityCheckRunner, FirstStageWithoutDigIsSkipped)
{
    TwoStages m(0.0); // no dig
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.PresetStageBlocks();
    runner.RunChecks(Settings());
    EXPECT_EQ(m.Final(1).m_nResultCode, -2);
    EXPECT_EQ(m.FirstPass(1).m_nResultCode, -2);
    EXPECT_TRUE(runner.AllSucceeded()); // skips count as neither success nor failure
    EXPECT_TRUE(runner.NoneSucceeded());
    EXPECT_EQ(m.model.m_dLowestStabilityToeLevel, kNoToe);
}

// Each result code from a small model, with the interval the retries leave.
TEST(StabilityCheckRunner, ResultCodesAndRetries)
{
    struct Case
    {
        const char* name;
        std::function<void(TwoStages&)> build;
        int limit;
        int code;
        double finalInterval;
        float interval = 0.5f; // of the first run
    };
    const Case cases[] = {
        {"cantilever", [](TwoStages&) {}, 1000, 0, 0.5},
        // No toe balances the wall at any depth: no other interval is tried.
        {"no passive: no toe balances the wall",
         [](TwoStages& m) { m.model.m_materials[0].m_dKp = 1.0 / 3.0; }, 1000, 11, 0.5},
        // Kp = Ka / 0.93 holds the wall back below 43 m, but balances it only at 125 m.
        {"toe below base, doubled twice and once more",
         [](TwoStages& m) { m.model.m_materials[0].m_dKp = 1.0 / 3.0 / 0.93; }, 1000, 1, 4.0},
        {"strong prop at -1 in fixed earth: rotation above the front ground",
         [](TwoStages& m) { m.AddStrut(-1.0, 1, 100000.0); }, 1000, 2, 0.125},
        {"one solver iteration", [](TwoStages&) {}, 1, 3, 0.5},
        {"no passive in free earth",
         [](TwoStages& m) {
             m.model.m_materials[0].m_dKp = 0.2;
             m.UseFreeEarth(1, m.AddStrut(0.0, 1));
         },
         1000, 11, 0.5},
        // Kp = Ka / 0.96 about a prop at the top of 3 m retained: balanced only 4.5 / 0.04 = 112 m down.
        {"toe below base in free earth",
         [](TwoStages& m) {
             m.model.m_materials[0].m_dKp = 1.0 / 3.0 / 0.96;
             m.UseFreeEarth(1, m.AddStrut(0.0, 1));
         },
         1000, 4, 4.0},
        // No toe balances the 4 m retained above the prop: no other interval is tried.
        {"prop at -4 over a front ground at -4.5",
         [](TwoStages& m) {
             m.model.m_stages[1].m_vRightLayers = {Pelix::Data::VekLayer(-4.5, 1)};
             m.UseFreeEarth(1, m.AddStrut(-4.0, 1));
         },
         1000, 10, 0.5},
        // Held into the retained ground below its prop: balanced above the dig, halved twice.
        {"prop at -1, 200 kN/m into the retained ground at -2.5",
         [](TwoStages& m) {
             m.model.m_stages[1].m_vRightLayers = {Pelix::Data::VekLayer(-4.0, 1)};
             m.UseFreeEarth(1, m.AddStrut(-1.0, 1));
             m.model.m_wallLoads = {IntoTheRetainedGround(-2.5, 200000.0, 1)};
         },
         1000, 5, 0.125},
        {"no secant steps allowed", [](TwoStages& m) { m.UseFreeEarth(1, m.AddStrut(0.0, 1)); }, 0, 6, 0.5},
        // Nothing turns the wall towards the dig: no embedment is needed.
        {"prop at the top holds the moment negative",
         [](TwoStages& m) { m.AddStrut(0.0, 1, 1.0e6); }, 1000, 2, 0.125},
        // No run is finer than the settings accept: the stage keeps the code of its run there.
        {"rotation above the front ground, halved onto the finest interval",
         [](TwoStages& m) { m.AddStrut(-1.0, 1, 100000.0); }, 1000, 2, StabilityCheckSettings::c_fMinInterval,
         1.5f * StabilityCheckSettings::c_fMinInterval},
    };
    for (const Case& c : cases) {
        TwoStages m;
        c.build(m);
        SilentStabilityUiServices ui;
        StabilityCheckRunner runner(m.model, ui);
        runner.RunChecks(Settings(c.interval, c.limit));
        const auto& block = m.model.m_stages[1].m_StabilityParams;
        EXPECT_EQ(m.Final(1).m_nResultCode, c.code) << c.name;
        EXPECT_EQ(block.m_nResultCode, c.code) << c.name;
        EXPECT_DOUBLE_EQ(block.m_dFinalInterval, c.finalInterval) << c.name;
        EXPECT_EQ(runner.AllSucceeded(), c.code == 0) << c.name;
        EXPECT_EQ(m.model.m_nodeGenParams.m_nStabilityToeFlag, c.code == 0 ? 1 : 0) << c.name;
    }
}

TEST(StabilityCheckRunner, LowestToeOverSetsAndStages)
{
    TwoSetsTwoDigs m(-6.0);
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.PresetStageBlocks();
    runner.RunChecks(Settings());
    ASSERT_EQ(m.model.m_setResults.size(), 2u);
    EXPECT_EQ(m.model.m_setResults[1].Name(), QStringLiteral("Second"));
    // Same soil, twice the retained height: every level scales, the toe of stage 2 is 2 x -5.9443.
    EXPECT_NEAR(m.model.m_dLowestStabilityToeLevel, -2.0 * 5.9443, 0.02);
    EXPECT_EQ(m.model.m_nLowestStabilityToeStage, 2);
    EXPECT_DOUBLE_EQ(m.model.m_stages[2].m_StabilityParams.m_dLowestToeLevel, m.model.m_dLowestStabilityToeLevel);
}

TEST(StabilityCheckRunner, NodeGenerationByOutcome)
{
    struct Case { const char* name; std::function<void(StabilityTestModel&)> build; int generations; QString message; };
    const QString none = QStringLiteral(
        "Node generation is not being performed as stability check was not successful for any stage.");
    const QString some = QStringLiteral("Some stages have failed in stability analysis. Node generation is being "
                                        "performed using lowest toe level from successfully analysed stages");
    const Case cases[] = {
        {"all succeed", [](StabilityTestModel& m) { m.AddStage(0.0, -3.0); }, 1, QString()},
        // Nothing found to generate nodes from (a stale toe of an earlier check is not used).
        {"all skipped", [](StabilityTestModel& m) { m.AddStage(0.0, 0.0); }, 0, none},
        {"none succeed",
         [](StabilityTestModel& m) {
             m.AddStage(0.0, -3.0);
             m.model.m_materials[0].m_dKp = 1.0 / 3.0;
         },
         0, none},
        {"one succeeds, one toe above the passive ground",
         [](StabilityTestModel& m) {
             m.AddStage(0.0, -3.0);
             m.AddStage(0.0, -4.0);
             m.UseFreeEarth(2, m.AddStrut(-1.0, 2));
             m.model.m_wallLoads = {IntoTheRetainedGround(-2.5, 200000.0, 2)};
         },
         1, QString()},
        // A wall free earth cannot balance is a failure like any other.
        {"one succeeds, one without equilibrium about its prop",
         [](StabilityTestModel& m) {
             m.AddStage(0.0, -3.0);
             m.AddStage(0.0, -4.5);
             m.UseFreeEarth(2, m.AddStrut(-4.0, 2));
         },
         1, some},
        {"one succeeds, one hard failure",
         [](StabilityTestModel& m) {
             m.AddStage(0.0, -3.0);
             m.AddStage(0.0, -4.0);
             m.AddStrut(0.0, 2, 1.0e6);
         },
         1, some},
    };
    for (const Case& c : cases) {
        StabilityTestModel m;
        m.AddStage(0.0, 0.0);
        c.build(m);
        SilentStabilityUiServices ui;
        StabilityCheckRunner runner(m.model, ui);
        runner.RunChecks(Settings());
        runner.GenerateNodesIfAsked(true);
        EXPECT_EQ(ui.NodeGenerations(), c.generations) << c.name;
        EXPECT_EQ(ui.Messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
    }
}

TEST(StabilityCheckRunner, NoNodeGenerationWhenNotAskedOrOverridden)
{
    TwoStages m;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(Settings());
    runner.GenerateNodesIfAsked(false);
    m.model.m_nodeGenParams.m_bOverrideToeLevel = 1;
    runner.GenerateNodesIfAsked(true);
    m.model.m_nodeGenParams.m_bOverrideToeLevel = 0;
    m.model.m_nodeGenParams.m_nNodeGeneration = 0;
    runner.GenerateNodesIfAsked(true);
    EXPECT_EQ(ui.NodeGenerations(), 0);
}

TEST(StabilityCheckRunner, ExecuteRunsTheWholeCheck)
{
    TwoStages m;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    ASSERT_TRUE(runner.Execute());
    EXPECT_EQ(ui.ResultsShown(), 1);
    EXPECT_EQ(ui.NodeGenerations(), 1);
    EXPECT_TRUE(ui.Messages().isEmpty());
    EXPECT_EQ(m.Final(1).m_nResultCode, 0);
    EXPECT_TRUE(m.model.m_stages[1].m_StabilityParams.IsFixedEarth());
}

TEST(StabilityCheckRunner, MissingSoilStopsBeforeAnything)
{
    StabilityTestModel m;
    for (int s = 0; s < 4; ++s)
        m.AddStage(0.0, -1.0 * s);
    m.model.m_stages[3].m_vRightLayers = {Pelix::Data::VekLayer(-3.0, 0)};
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    EXPECT_FALSE(runner.Execute());
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("Stage 3 : Right and left soil layers must be entered.")});
    EXPECT_TRUE(m.model.m_setResults.empty());
}

TEST(StabilityCheckRunner, FreeEarthNeedsAnActiveStrut)
{
    TwoStages m;
    m.UseFreeEarth(1, -1);
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    EXPECT_FALSE(runner.CheckFreeEarthStruts());
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("Stage 1 : For free earth mechanism, there should be at least one active strut.")});
}

// EN 1997-1 DA1-C2: tan phi'd = tan 30 / 1.25 gives 24.79 degrees, below a 25 degree slope.
TEST(StabilityCheckRunner, FactoredPhiBelowTheGroundSlope)
{
    TwoStages m;
    auto& set = m.model.m_factorSets[0];
    set.m_nType = Pelix::VekGlobal::FactorSetEurocode7;
    set.SetName(QStringLiteral("DA1-C2"));
    set.SetFactor(Pelix::VekGlobal::FactorTanPhi, 1.25);
    m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    auto& material = m.model.m_materials[0];
    material.m_nIEpc = 1;
    material.m_dBeta = 25.0;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    EXPECT_FALSE(runner.CheckSlopingGround());
    EXPECT_EQ(ui.Messages(),
              QStringList{QStringLiteral("\r\nERROR: factored phi lower than angle of sloping ground (material 1, set "
                                         "DA1-C2).\r\nEarth pressure calculation would be incorrect.\r\n")});
    material.m_dBeta = 24.7;
    EXPECT_TRUE(runner.CheckSlopingGround());
}

TEST(StabilityCheckRunner, StageDataChanges)
{
    TwoStages m(0.0); // no dig
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    EXPECT_FALSE(runner.StageDataChanged(1, 3));
    EXPECT_FALSE(runner.StageDataChanged(1, 4));
    m.model.m_stages[1].m_vRightLayers = {Pelix::Data::VekLayer(-1.0, 1)};
    StabilityTestModel::SetWaterTable(m.model.m_stages[1].m_LeftWater, -2.0);
    EXPECT_TRUE(runner.StageDataChanged(1, 3));
    EXPECT_TRUE(runner.StageDataChanged(1, 4));
    EXPECT_FALSE(runner.StageDataChanged(1, 13));
    m.AddStrut(-1.0, 1);
    EXPECT_TRUE(runner.StageDataChanged(1, 13));
    EXPECT_FALSE(runner.StageDataChanged(0, 13));
}

// The comparison is the document's: levels within 1 mm and water values
// within 1e-6 are no change.
TEST(StabilityCheckRunner, StageDataChangesWithinTheDocumentsTolerances)
{
    struct Case
    {
        double layerShift, waterShift;
        bool soilChanged, waterChanged;
    };
    const Case cases[] = {{0.0005, 1e-9, false, false}, {0.002, 1e-9, true, false}, {0.0, 1e-5, false, true}};
    for (const Case& c : cases) {
        TwoStages m(0.0);
        StabilityTestModel::SetWaterTable(m.model.m_stages[0].m_LeftWater, -2.0);
        StabilityTestModel::SetWaterTable(m.model.m_stages[1].m_LeftWater, -2.0 + c.waterShift);
        m.model.m_stages[1].m_vRightLayers[0].SetTopLevel(c.layerShift);
        SilentStabilityUiServices ui;
        StabilityCheckRunner runner(m.model, ui);
        EXPECT_EQ(runner.StageDataChanged(1, 3), c.soilChanged) << c.layerShift;
        EXPECT_EQ(runner.StageDataChanged(1, 4), c.waterChanged) << c.waterShift;
    }
}

namespace {

// Answers the settings with Cancel after changing a stage's choices, as a dialog would.
class CancellingUi : public SilentStabilityUiServices
{
public:
    explicit CancellingUi(KervData& model) : m_model(model) {}
    bool ConfirmSettings(StabilityCheckSettings&) override
    {
        m_model.m_stages[1].m_StabilityParams.m_bBalancePorePressure = true;
        return false;
    }

private:
    KervData& m_model;
};

} // namespace

TEST(StabilityCheckRunner, CancelLeavesTheStageBlocksAsTheyWere)
{
    TwoStages m;
    const int strut = m.AddStrut(-1.0, 1);
    auto& block = m.model.m_stages[1].m_StabilityParams;
    block.m_bFixedEarth = true;
    block.m_nRotationStrutIndex = 7;
    CancellingUi ui(m.model);
    StabilityCheckRunner runner(m.model, ui);
    EXPECT_FALSE(runner.Execute());
    // Without the cancel the preset would be free earth about the strut.
    EXPECT_TRUE(block.m_bFixedEarth);
    EXPECT_EQ(block.m_nRotationStrutIndex, 7);
    EXPECT_FALSE(block.m_bBalancePorePressure);
    EXPECT_NE(strut, 7);
}

TEST(StabilityCheckRunner, EachCheckFindsItsOwnLowestToe)
{
    TwoStages m;
    auto& block = m.model.m_stages[1].m_StabilityParams;
    block.m_dLowestToeLevel = -100.0;   // left by an earlier check of a deeper dig
    m.model.m_nodeGenParams.m_dCalculatedToeLevel = -100.0;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(Settings());
    ASSERT_EQ(m.Final(1).m_nResultCode, 0);
    EXPECT_DOUBLE_EQ(block.m_dLowestToeLevel, m.Final(1).GetToeLevel());
    EXPECT_DOUBLE_EQ(m.model.m_nodeGenParams.m_dCalculatedToeLevel, m.Final(1).GetToeLevel());

    // A later check in which the stage fails keeps no toe for it.
    m.model.m_materials[0].m_dKp = 1.0 / 3.0;
    runner.RunChecks(Settings());
    ASSERT_NE(m.Final(1).m_nResultCode, 0);
    EXPECT_DOUBLE_EQ(block.m_dLowestToeLevel, kNoToe);
}

TEST(StabilityCheckRunner, AllStagesSkippedGenerateNoNodesFromAStaleToe)
{
    TwoStages m(0.0);   // no dig: stage 1 is skipped
    m.model.m_nodeGenParams.m_dCalculatedToeLevel = -12.0;
    m.model.m_nodeGenParams.m_nStabilityToeFlag = 1;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(Settings());
    runner.GenerateNodesIfAsked(true);
    EXPECT_EQ(ui.NodeGenerations(), 0);
    EXPECT_DOUBLE_EQ(m.model.m_nodeGenParams.m_dCalculatedToeLevel, -12.0);
}

// The interval and the iteration limit a check accepts; a value outside,
// or not a number, is refused with a message naming the range.
TEST(StabilityCheckSettings, Range)
{
    const QString interval = QStringLiteral("The calculation interval must be between 0.01 m and 5 m.");
    const QString limit = QStringLiteral("The iteration limit must be between 1 and 10000.");
    const struct { float h; int limit; QString problem; } cases[] = {
        {0.01f, 1, QString()},  {5.0f, 10000, QString()}, {0.1f, 20, QString()}, {1.0f, 1000, QString()},
        {0.0099f, 20, interval}, {0.0001f, 20, interval}, {0.0f, 20, interval}, {-0.5f, 20, interval},
        {5.01f, 20, interval},  {std::nanf(""), 20, interval}, {0.1f, 0, limit}, {0.1f, 10001, limit},
        {0.1f, -3, limit},      {0.0f, 0, interval},
    };
    for (const auto& c : cases) {
        StabilityCheckSettings s;
        s.m_fInterval = c.h;
        s.m_nIterationLimit = c.limit;
        EXPECT_EQ(s.RangeProblem(), c.problem) << c.h << " " << c.limit;
    }
}

// A model whose options hold an interval out of range (as a file may) is
// refused before anything runs.
TEST(StabilityCheckRunner, RefusesAnIntervalOutOfRange)
{
    for (const auto& [h, limit] : {std::pair{0.0001, 20}, std::pair{-1.0, 20}, std::pair{0.5, 20000}}) {
        TwoStages m;
        m.model.m_tolvanOptions.m_dInterval = h;
        m.model.m_tolvanOptions.m_nIterationLimit = limit;
        SilentStabilityUiServices ui;
        StabilityCheckRunner runner(m.model, ui);
        EXPECT_FALSE(runner.Execute());
        ASSERT_EQ(ui.Messages().size(), 1);
        EXPECT_TRUE(ui.Messages()[0].contains(QStringLiteral(" must be between "))) << h;
        EXPECT_TRUE(m.model.m_setResults.empty()) << h;
        EXPECT_EQ(ui.ResultsShown(), 0);
        EXPECT_TRUE(ui.ProgressTexts().isEmpty());
    }
}

namespace {

// Cancels the check at the given progress call.
class CancelAtProgress : public SilentStabilityUiServices
{
public:
    explicit CancelAtProgress(int call) : m_nCall(call) {}
    bool Progress(int done, int total, const QString& what) override
    {
        SilentStabilityUiServices::Progress(done, total, what);
        return ++m_nCalls != m_nCall;
    }

private:
    int m_nCall;
    int m_nCalls = 0;
};

} // namespace

// Progress names each set and stage run; cancelling part-way leaves the
// model and the results of the earlier check as they were.
TEST(StabilityCheckRunner, ProgressAndCancel)
{
    TwoSetsTwoDigs m(-4.0);
    SilentStabilityUiServices ui;
    ASSERT_TRUE(StabilityCheckRunner(m.model, ui).Execute());
    EXPECT_EQ(ui.ProgressTexts(),
              (QStringList{QStringLiteral("Factor set Unfactored (1 of 2): stage 1"),
                           QStringLiteral("Factor set Unfactored (1 of 2): stage 2"),
                           QStringLiteral("Factor set Second (2 of 2): stage 1"),
                           QStringLiteral("Factor set Second (2 of 2): stage 2"), QString()}));
    const KervData before = m.model;

    // A second check of a deeper dig, cancelled in its third run.
    m.model.m_stages[2].m_vRightLayers = {Pelix::Data::VekLayer(-5.0, 1)};
    m.model.m_tolvanOptions.m_dInterval = 0.25;
    const KervData edited = m.model;
    CancelAtProgress cancel(3);
    EXPECT_FALSE(StabilityCheckRunner(m.model, cancel).Execute());
    EXPECT_EQ(cancel.ProgressTexts().size(), 3);
    EXPECT_EQ(cancel.ResultsShown(), 0);
    EXPECT_EQ(cancel.NodeGenerations(), 0);
    ASSERT_EQ(m.model.m_setResults.size(), before.m_setResults.size());
    for (std::size_t r = 0; r < before.m_setResults.size(); ++r) {
        const auto& now = m.model.m_setResults[r];
        const auto& was = before.m_setResults[r];
        ASSERT_EQ(now.m_vStabResults.size(), was.m_vStabResults.size()) << r;
        for (std::size_t s = 0; s < was.m_vStabResults.size(); ++s) {
            EXPECT_EQ(now.m_vStabResults[s].m_vRows.size(), was.m_vStabResults[s].m_vRows.size()) << r << s;
            EXPECT_DOUBLE_EQ(now.m_vStabResults[s].GetToeLevel(), was.m_vStabResults[s].GetToeLevel()) << r << s;
            EXPECT_DOUBLE_EQ(now.m_vStabResults[s].m_dFinalInterval, was.m_vStabResults[s].m_dFinalInterval);
        }
    }
    for (std::size_t s = 0; s < m.model.m_stages.size(); ++s) {
        const auto& now = m.model.m_stages[s].m_StabilityParams;
        const auto& was = edited.m_stages[s].m_StabilityParams;
        EXPECT_EQ(now.m_nResultCode, was.m_nResultCode) << s;
        EXPECT_DOUBLE_EQ(now.m_dLowestToeLevel, was.m_dLowestToeLevel) << s;
        EXPECT_EQ(now.m_bFixedEarth, was.m_bFixedEarth) << s;
    }
    EXPECT_DOUBLE_EQ(m.model.m_tolvanOptions.GetInterval(), 0.25);
    EXPECT_DOUBLE_EQ(m.model.m_dLowestStabilityToeLevel, before.m_dLowestStabilityToeLevel);
    EXPECT_DOUBLE_EQ(m.model.m_nodeGenParams.m_dCalculatedToeLevel, before.m_nodeGenParams.m_dCalculatedToeLevel);
    EXPECT_DOUBLE_EQ(m.model.m_stages[2].m_vRightLayers[0].GetTopLevel(), -5.0);
}

// The 3.5 m cantilever of dry sand (gamma 20 kN/m3, Ka 1/3, Kp 3, phi' 30,
// delta 0) whose last stage keeps the dig and adds an earthquake (Mononobe-
// Okabe, kh 0.15, kv = 0.5 kh). The seismic stage is checked, not skipped as
// unchanged, and needs a deeper toe. By hand (EN 1998-5 E.1, E.2):
// kv = +0.075: tan theta = 0.15 / 1.075, K = 0.42502, (1 + kv) K - Ka = 0.12356;
// kv = -0.075: tan theta = 0.15 / 0.925, K = 0.44236, (1 + kv) K - Ka = 0.07585;
// the larger gives a uniform pressure p = 1/2 gamma H 0.12356 = 4.3247 kPa
// over the retained 3.5 m. The pivot-and-toe equations of the static
// cantilever (TolvanSolversTest) with p H added to the force and
// p H (Dt - H/2) to the moment about the toe solve to Dt = 7.3977 m
// (Dp = 6.9514); without p, Dt = 6.9350 (the 3 m wall's 5.9443 x 3.5 / 3).
// A set named with placeholders (%1, %2, %L1, %%) is named as written.
TEST(StabilityCheckRunner, ProgressNamesASetHoldingPlaceholdersAsWritten)
{
    TwoSetsTwoDigs m(-4.0);
    m.model.m_factorSets.back().SetName(QStringLiteral("Set %1 %2 %L1 %%"));
    SilentStabilityUiServices ui;
    ASSERT_TRUE(StabilityCheckRunner(m.model, ui).Execute());
    EXPECT_EQ(ui.ProgressTexts().value(2), QStringLiteral("Factor set Set %1 %2 %L1 %% (2 of 2): stage 1"));
}

TEST(StabilityCheckRunner, SeismicStageOfTheSameGroundIsChecked)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -3.5);
    const int quake = m.AddStage(0.0, -3.5);
    Pelix::Data::VekKervMaterial& sand = m.model.m_materials[0];
    sand.InitialiseSeismic();
    sand.m_Seismic.m_cKhCalculated = 0;
    sand.m_Seismic.m_dKh = 0.15;
    Pelix::Data::VekKervSeismic& seismic = m.model.m_stages[quake].m_Seismic;
    seismic.m_cDoSeismic = 1;
    seismic.m_dKvKhRatio = 0.5;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.PresetStageBlocks();
    ASSERT_TRUE(runner.RunChecks(Settings()));
    ASSERT_EQ(m.Final(1).m_nResultCode, 0);
    EXPECT_NEAR(m.Final(1).GetToeLevel(), -6.9350, 0.01);
    ASSERT_EQ(m.Final(quake).m_nResultCode, 0);
    EXPECT_NEAR(m.Final(quake).GetToeLevel(), -7.3977, 0.01);
    EXPECT_NEAR(m.model.m_dLowestStabilityToeLevel, -7.3977, 0.01);
    EXPECT_EQ(m.model.m_nLowestStabilityToeStage, quake);

    // The same stage without the earthquake is unchanged data again.
    seismic.m_cDoSeismic = 0;
    ASSERT_TRUE(runner.RunChecks(Settings()));
    EXPECT_EQ(m.Final(quake).m_nResultCode, static_cast<int>(TolvanResultCode::SkippedNoChange));
}

// The refusal concerns coefficients the program computes from phi' and the
// slope; a material whose coefficients the user gives is not refused.
TEST(StabilityCheckRunner, SlopeRefusalOnlyForComputedCoefficients)
{
    TwoStages m;
    auto& set = m.model.m_factorSets[0];
    set.m_nType = Pelix::VekGlobal::FactorSetEurocode7;
    set.SetFactor(Pelix::VekGlobal::FactorTanPhi, 1.25);
    m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    auto& material = m.model.m_materials[0];
    material.m_dBeta = 25.0; // steeper than phi'd = 24.79
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    material.m_nIEpc = 2;
    EXPECT_TRUE(runner.CheckSlopingGround());
    material.m_nIEpc = 1;
    EXPECT_FALSE(runner.CheckSlopingGround());
}

// The sets checked: those of the model's design code marked for analysis,
// and the unfactored ones when the model includes them, in model order.
TEST(StabilityCheckRunner, ChecksTheSetsMarkedForTheModelsCode)
{
    using namespace Pelix::VekGlobal;
    StabilityTestModel m;
    m.model.m_nodeGenParams.SetFactorSetType(FactorSetEurocode7);
    Pelix::Data::VekPartialFactorSet unfactored;
    Pelix::Data::VekPartialFactorSet chosen = StabilityTestModel::Eurocode7Set(QStringLiteral("DA1-1"));
    Pelix::Data::VekPartialFactorSet deselected = StabilityTestModel::Eurocode7Set(QStringLiteral("DA1-2"));
    deselected.m_bUseInAnalysis = false;
    Pelix::Data::VekPartialFactorSet otherCode = chosen;
    otherCode.m_nType = FactorSetAASHTO;
    m.model.m_factorSets = {unfactored, chosen, deselected, otherCode, chosen};
    m.model.m_nodeGenParams.m_bIncludeUnfactored = false;
    EXPECT_EQ(StabilityCheckRunner::AnalysedFactorSets(m.model), (std::vector<int>{1, 4}));
    m.model.m_nodeGenParams.m_bIncludeUnfactored = true;
    EXPECT_EQ(StabilityCheckRunner::AnalysedFactorSets(m.model), (std::vector<int>{0, 1, 4}));
}
