// Automatic node generation: the levels a wall needs as nodes, soil
// boundaries midway between nodes, grading by the element ratio, the node
// limit and every refusal message.
#include "app/CNodeGenerator.h"
#include "calc/KervData.h"
#include "platform/util/Level.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <cmath>
#include <functional>

using Pelix::Data::VekLayer;
using Answer = IKervDocUIServices::Answer;

namespace {

constexpr double kLongerThanTheWall = 1000.0; // m

// A two-stage wall with generated nodes: the wall top, the user's toe and
// the rigid boundary; both sides hold the same layers (ground at the wall
// top by default); element ratio 2 and a limit of 100 nodes. A maximum
// element length longer than any of these walls: these meshes show the
// grading alone.
KervData Wall(double top, double toe, double rigid, std::vector<VekLayer> layers = {VekLayer(0.0, 1)})
{
    KervData model;
    Pelix::Data::VekKervNodeGenParam& params = model.m_nodeGenParams;
    params.m_nNodeGeneration = 1;
    params.m_bOverrideToeLevel = 1;
    params.m_dUserToeLevel = toe;
    params.m_dRigidBoundaryLevel = rigid;
    params.m_dElementRatio = 2.0;
    params.m_nMaxNodes = 100;
    params.m_dMaxElementLength = kLongerThanTheWall;
    model.m_stages.resize(2);
    for (Pelix::Data::VekKervStage& stage : model.m_stages) {
        stage.m_vLeftLayers = layers;
        stage.m_vRightLayers = layers;
    }
    model.m_stages[1].m_vWallEIProfile = {{1e5, top}};
    return model;
}

Pelix::Data::VekKervStrut StrutAt(double level)
{
    Pelix::Data::VekKervStrut strut;
    strut.m_nStageIn = 1;
    strut.SetLevelStrut(level);
    return strut;
}

struct Outcome
{
    bool ok = false;
    std::vector<double> fixed;     // ascending, after the check
    std::vector<double> soil;
    std::vector<NodeSegment> segments;
    QStringList messages;
};

// Construct, check, generate and, when both succeed, write the levels.
Outcome Generate(KervData& model, int toeStep = 0, QList<Answer> answers = {})
{
    SilentDocUIServices ui;
    ui.m_queuedAnswers = answers;
    CNodeGenerator generator(&model, &model.Units(), toeStep, &ui);
    Outcome run;
    run.ok = generator.CheckFixedNodes() && generator.Generate();
    if (run.ok) {
        generator.BuildNodeLevels();
        EXPECT_EQ(static_cast<int>(model.m_nodeLevels.size()), generator.NodeCount());
    }
    run.fixed = generator.FixedLevels();
    run.soil = generator.SoilLevels();
    run.segments = generator.Segments();
    run.messages = ui.m_messages;
    return run;
}

std::vector<double> Levels(const KervData& model) { return {model.m_nodeLevels.begin(), model.m_nodeLevels.end()}; }

void ExpectLevels(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5) << "node " << i;
}

// Top first and falling; every fixed level a node; every soil boundary
// midway between the nodes around it; no element longer than ratio times
// the shortest.
void ExpectSoundMesh(const KervData& model, const Outcome& run)
{
    const std::vector<double> levels = Levels(model);
    ASSERT_GE(levels.size(), 2u);
    double shortest = 1e30;
    double longest = 0.0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        ASSERT_LT(levels[i], levels[i - 1]) << "node " << i;
        shortest = std::min(shortest, levels[i - 1] - levels[i]);
        longest = std::max(longest, levels[i - 1] - levels[i]);
    }
    EXPECT_LE(longest, model.m_nodeGenParams.m_dElementRatio * shortest * (1.0 + 1e-5));
    for (double fixed : run.fixed) {
        EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [fixed](double l) { return std::abs(l - fixed) < 1e-5; }))
            << "fixed level " << fixed;
    }
    for (double soil : run.soil) {
        const auto below = std::find_if(levels.begin(), levels.end(), [soil](double l) { return l < soil; });
        ASSERT_NE(below, levels.begin());
        ASSERT_NE(below, levels.end());
        EXPECT_NEAR(*(below - 1) - soil, soil - *below, 1e-4) << "soil boundary " << soil;
    }
}

} // namespace

// ---------------------------------------------------------------- hand-worked meshes

TEST(NodeGenerator, WallTopAndToeOnlyGiveOneSegmentAndNoNodeBetween)
{
    KervData model = Wall(0.0, -10.0, -10.0);
    const Outcome run = Generate(model);
    ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
    ASSERT_EQ(run.segments.size(), 1u);
    EXPECT_EQ(run.segments[0].m_kind, NodeSegment::FixedToFixed);
    EXPECT_EQ(run.segments[0].m_chain, -1);
    ExpectLevels(Levels(model), {0.0, -10.0});
    EXPECT_TRUE(run.messages.isEmpty());
}

TEST(NodeGenerator, StrutLevelSetsTheScaleOfTheLongSpanBelowIt)
{
    // The 2 m element above the strut is critical; with ratio 2 the 8 m
    // span below takes one node, giving two 4 m elements.
    KervData model = Wall(0.0, -10.0, -10.0);
    model.m_struts = {StrutAt(-2.0)};
    const Outcome run = Generate(model);
    ASSERT_TRUE(run.ok);
    ExpectLevels(Levels(model), {0.0, -2.0, -6.0, -10.0});
}

TEST(NodeGenerator, ASpanLongerThanRatioTimesTheCriticalByATenthOfAMillimetreGetsANode)
{
    // The 1 m element above the strut is critical; with ratio 2 a span
    // below of 2.0001 m is too long for one element and takes a node in its
    // middle, one of 1.9999 m is not.
    const struct
    {
        double toe;
        std::vector<double> levels;
    } cases[] = {
        {-3.0001, {0.0, -1.0, -2.00005, -3.0001}},
        {-2.9999, {0.0, -1.0, -2.9999}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toe);
        KervData model = Wall(0.0, c.toe, c.toe);
        model.m_struts = {StrutAt(-1.0)};
        const Outcome run = Generate(model);
        ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
        ExpectLevels(Levels(model), c.levels);
    }
}

TEST(NodeGenerator, SoilBoundaryFallsMidwayBetweenTwoNodes)
{
    // Boundary at -4 between fixed -10 and 0: one node each side, the
    // boundary centred on a 2.667 m element, 4.667 m below it.
    KervData model = Wall(0.0, -10.0, -10.0, {VekLayer(0.0, 1), VekLayer(-4.0, 2)});
    const Outcome run = Generate(model);
    ASSERT_TRUE(run.ok);
    ASSERT_EQ(run.segments.size(), 2u);
    EXPECT_EQ(run.segments[0].m_kind, NodeSegment::FixedToSoil);
    EXPECT_EQ(run.segments[1].m_kind, NodeSegment::FixedToSoil);
    EXPECT_EQ(run.segments[0].m_chain, 0);
    EXPECT_EQ(run.segments[1].m_chain, 0);
    ExpectLevels(Levels(model), {0.0, -4.0 + 4.0 / 3.0, -4.0 - 4.0 / 3.0, -10.0});
}

TEST(NodeGenerator, FixedLevelsOfToeEiChangesStrutsPointLoadsAndRigidBoundary)
{
    KervData model = Wall(0.0, -10.0, -12.0, {VekLayer(0.0, 1), VekLayer(-3.0, 2), VekLayer(-11.0, 3)});
    model.m_stages[1].m_vWallEIProfile.push_back({2e5, -6.0});   // section change
    model.m_stages[1].m_vWallEIProfile.push_back({2e5, -11.0});  // below the toe: not a node
    model.m_struts = {StrutAt(-1.0), StrutAt(-1.0005)};            // one level
    Pelix::Data::VekKervWallLoad point;
    point.m_dTopLevel = -7.5;
    Pelix::Data::VekKervWallLoad pressure;
    pressure.SetLoadDistribution(Pelix::Data::VekKervWallLoad::UniformPressure);
    pressure.m_dTopLevel = -8.5;
    model.m_wallLoads = {point, pressure};
    const Outcome run = Generate(model);
    ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
    ExpectLevels(run.fixed, {-12.0, -10.0, -7.5, -6.0, -1.0, 0.0});
    ExpectLevels(run.soil, {-11.0, -3.0});
    ExpectSoundMesh(model, run);
}

TEST(NodeGenerator, SeismicPointLoadHeightsOfSoilAndWaterAreNodes)
{
    // Last stage excavated to -3 on the left; soil force at 0.5 H above
    // -3, water force at f' of the way from -3 up to the right side's
    // water at -1.
    KervData model = Wall(0.0, -10.0, -10.0);
    Pelix::Data::VekKervStage& last = model.m_stages[1];
    last.m_vLeftLayers = {VekLayer(0.0, 0), VekLayer(-3.0, 1)};
    last.m_RightWater.m_vPoints = {{0.0, -1.0, 0.0}};
    last.m_Seismic.SetDoSeismic(true);
    last.m_Seismic.m_nSoilLoadMethod = 1;
    last.m_Seismic.m_dSoilFraction = 0.5;
    last.m_Seismic.m_nWaterLoadMethod = 1;
    last.m_Seismic.m_dWaterFraction = 0.25;
    const Outcome run = Generate(model);
    ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
    ExpectLevels(run.fixed, {-10.0, -2.5, -1.5, 0.0});
    ExpectLevels(run.soil, {-3.0});
    ExpectSoundMesh(model, run);
}

TEST(NodeGenerator, CriticalChainStartIsGradedFromTheUpperEnd)
{
    // The 0.5 m stretch above the toe is critical and opens a chain of two
    // soil boundaries: that chain comes out marked reversed.
    KervData model = Wall(0.0, -10.0, -10.0, {VekLayer(0.0, 1), VekLayer(-5.0, 2), VekLayer(-9.5, 3)});
    const Outcome run = Generate(model);
    ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
    ASSERT_EQ(run.segments.size(), 3u);
    for (const NodeSegment& segment : run.segments)
        EXPECT_TRUE(segment.m_reversed) << segment.m_index;
    ExpectSoundMesh(model, run);
}

TEST(NodeGenerator, GradedMeshesKeepFixedLevelsAndCentreSoilBoundaries)
{
    struct Case
    {
        const char* name;
        std::vector<VekLayer> layers;
        std::vector<double> struts;
    };
    const std::vector<Case> cases = {
        {"three boundaries, no strut", {{0.0, 1}, {-2.0, 2}, {-4.5, 3}, {-8.0, 1}}, {}},
        {"boundaries either side of a strut", {{0.0, 1}, {-1.3, 2}, {-4.4, 3}, {-7.7, 1}}, {-3.3}},
        {"boundaries close under the top", {{0.0, 1}, {-0.6, 2}, {-1.4, 3}, {-12.0, 1}}, {-5.0, -9.0}},
        {"long wall, many strata", {{0.0, 1}, {-1.0, 2}, {-2.5, 3}, {-6.0, 1}, {-9.0, 2}, {-13.0, 3}}, {-4.0, -11.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KervData model = Wall(0.0, -15.0, -20.0, c.layers);
        for (double level : c.struts)
            model.m_struts.push_back(StrutAt(level));
        const Outcome run = Generate(model);
        ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
        ExpectSoundMesh(model, run);
    }
}
TEST(NodeGenerator, EqualStretchesAroundASoilBoundaryEndDespiteRounding)
{
    // Struts either side of a boundary 1.1 m away from each; the two
    // lengths differ only by rounding, in either order.
    for (double boundary : {-4.4, -3.3}) {
        SCOPED_TRACE(boundary);
        KervData model = Wall(0.0, -15.0, -15.0, {{0.0, 1}, {boundary, 2}});
        model.m_struts = {StrutAt(boundary - 1.1), StrutAt(boundary + 1.1)};
        const Outcome run = Generate(model);
        ASSERT_TRUE(run.ok);
        ExpectSoundMesh(model, run);
    }
}

// The same wall typed in feet (to 0.001 ft, stored in single precision as
// the input stores a length) meshes as it does in metres: levels that differ
// by round-off never change the node count.
TEST(NodeGenerator, TheSameWallTypedInFeetGivesTheSameMesh)
{
    const std::function<double(double)> typings[] = {
        [](double m) { return m; },
        [](double m) { return double(float(std::round(m / 0.3048 * 1000.0) / 1000.0 * 0.3048)); },
    };
    std::vector<std::vector<double>> meshes;
    for (const auto& stored : typings) {
        KervData model = Wall(stored(0.0), stored(-6.0), stored(-20.0), {VekLayer(stored(0.0), 1), VekLayer(stored(-2.5), 2)});
        model.m_struts = {StrutAt(stored(-1.0))};
        model.m_stages[1].m_vRightLayers = {VekLayer(stored(-3.0), 2)};
        const Outcome run = Generate(model);
        ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
        meshes.emplace_back(model.m_nodeLevels.begin(), model.m_nodeLevels.end());
    }
    ASSERT_EQ(meshes[0].size(), meshes[1].size());
    EXPECT_GT(meshes[0].size(), 7u);
    for (std::size_t i = 0; i < meshes[0].size(); ++i)
        EXPECT_NEAR(meshes[0][i], meshes[1][i], 2e-4) << "node " << i + 1;
}

// Each fixed-bounded segment takes the fewest nodes that keep its elements
// within the maximum element length; the grading then works as before.
TEST(NodeGenerator, MaxElementLengthGivesEachSegmentTheFewestNodesWithinIt)
{
    const struct
    {
        const char* name;
        double toe;
        std::vector<double> struts;
        double limit;
        std::vector<double> expected;
    } cases[] = {
        // 3.1 / 0.31 = 10 elements exactly: no eleventh.
        {"a whole number of elements", -3.1, {}, 0.31,
         {0.0, -0.31, -0.62, -0.93, -1.24, -1.55, -1.86, -2.17, -2.48, -2.79, -3.1}},
        // 10 / 3 = 3.3: four elements of 2.5 m.
        {"the next whole number", -10.0, {}, 3.0, {0.0, -2.5, -5.0, -7.5, -10.0}},
        // 2 / 1.5: two 1 m elements; 8 / 1.5 = 5.3: six of 1.333 m, within
        // ratio 2 of the 1 m ones.
        {"segment by segment", -10.0, {-2.0}, 1.5,
         {0.0, -1.0, -2.0, -10.0 / 3.0, -14.0 / 3.0, -6.0, -22.0 / 3.0, -26.0 / 3.0, -10.0}},
        // A limit longer than the wall: the grading alone.
        {"longer than the wall", -10.0, {-2.0}, kLongerThanTheWall, {0.0, -2.0, -6.0, -10.0}},
        // 0 sets none: a new model's 0.2 m.
        {"none set", -1.0, {}, 0.0, {0.0, -0.2, -0.4, -0.6, -0.8, -1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KervData model = Wall(0.0, c.toe, c.toe);
        for (double level : c.struts)
            model.m_struts.push_back(StrutAt(level));
        model.m_nodeGenParams.m_dMaxElementLength = c.limit;
        const Outcome run = Generate(model);
        ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
        ExpectLevels(Levels(model), c.expected);
    }
}

// The levels typed in feet to twelve figures and the limit as the form
// shows it, to seven (0.31 m is 1.01706 ft, 0.309999888 m), give the metric
// mesh: 3.1 m in 0.31 m elements.
TEST(NodeGenerator, MaxElementLengthTypedInFeetGivesTheMetricMesh)
{
    const auto inFeet = [](int figures) {
        return [figures](double m) { return QString::number(m / 0.3048, 'g', figures).toDouble() * 0.3048; };
    };
    const auto metres = [](double m) { return m; };
    const struct
    {
        std::function<double(double)> level, limit;
    } typings[] = {{metres, metres}, {inFeet(12), inFeet(7)}};
    std::vector<std::vector<double>> meshes;
    for (const auto& typed : typings) {
        KervData model = Wall(typed.level(0.0), typed.level(-3.1), typed.level(-3.1));
        model.m_nodeGenParams.m_dMaxElementLength = typed.limit(0.31);
        const Outcome run = Generate(model);
        ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
        meshes.push_back(Levels(model));
    }
    EXPECT_EQ(meshes[0].size(), 11u);
    ASSERT_EQ(meshes[1].size(), meshes[0].size());
    for (std::size_t i = 0; i < meshes[0].size(); ++i)
        EXPECT_NEAR(meshes[1][i], meshes[0][i], 1e-6) << "node " << i + 1;
}

// No generated element is longer than the maximum element length (0: a new
// model's, 0.2 m), wherever it lies: between fixed levels, between a fixed
// level and a soil boundary, and between two soil boundaries (digs in turn,
// strata); every soil boundary stays midway between two nodes.
TEST(NodeGenerator, NoGeneratedElementIsLongerThanTheMaxElementLength)
{
    const struct
    {
        const char* name;
        double ratio, limit, toe, rigid;
        std::vector<double> struts, digs, strata;
    } cases[] = {
        {"digs to -1.5 and -3 under a strut, ratio 1.1", 1.1, 0.2, -12.0, -25.0, {-1.0}, {-1.5, -3.0}, {}},
        {"the same at 0.05 m", 1.1, 0.05, -12.0, -25.0, {-1.0}, {-1.5, -3.0}, {}},
        {"three digs between two struts, ratio 1.3", 1.3, 0.25, -10.0, -20.0, {-0.5, -4.2}, {-1.1, -2.35, -3.6}, {}},
        {"strata and digs, default ratio", 1.015, 0.2, -9.0, -20.0, {-0.5, -3.2}, {-1.7, -4.45}, {-2.3, -6.1, -13.7}},
        {"ratio 2, digs a whole element apart", 2.0, 0.5, -10.0, -20.0, {}, {-1.3, -2.6, -3.9}, {-15.0}},
        {"no limit set, prop at the top", 1.015, 0.0, -10.0, -20.0, {0.0}, {-5.0}, {}},
        {"no limit set, ratio 2, digs and strata", 2.0, 0.0, -8.0, -16.0, {-1.0}, {-2.5, -4.0}, {-6.5, -11.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VekLayer> layers = {VekLayer(0.0, 1)};
        for (double level : c.strata)
            layers.emplace_back(level, 2);
        KervData model = Wall(0.0, c.toe, c.rigid, layers);
        model.m_nodeGenParams.m_dElementRatio = c.ratio;
        model.m_nodeGenParams.m_dMaxElementLength = c.limit;
        model.m_nodeGenParams.m_nMaxNodes = 1000;
        for (double level : c.struts)
            model.m_struts.push_back(StrutAt(level));
        // Each stage digs the right side deeper.
        for (double dig : c.digs) {
            Pelix::Data::VekKervStage stage = model.m_stages.back();
            stage.m_vRightLayers = {VekLayer(0.0, 0), VekLayer(dig, 1)};
            model.m_stages.push_back(stage);
        }
        const Outcome run = Generate(model);
        ASSERT_TRUE(run.ok) << run.messages.join('|').toStdString();
        ExpectSoundMesh(model, run);
        const double limit = c.limit > 0.0 ? c.limit : Pelix::Data::VekKervNodeGenParam::kDefaultMaxElementLength;
        const std::vector<double> levels = Levels(model);
        for (std::size_t i = 1; i < levels.size(); ++i)
            EXPECT_LE(levels[i - 1] - levels[i], limit + Pelix::kLevelTolerance)
                << "element " << i << " from " << levels[i - 1] << " to " << levels[i];
    }
}

// ---------------------------------------------------------------- refusals

TEST(NodeGenerator, ModelsThatCannotBeMeshedAreRefusedWithTheirMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(KervData&)> edit;
        QString message;
    };
    const QString wallTop = QStringLiteral(
        "Node generation error: Level of the wall top( as entered in the first record of \"Wall Data\" table) "
        "should be the \n");
    const std::vector<Case> cases = {
        {"stage without right layers", [](KervData& m) { m.m_stages[1].m_vRightLayers.clear(); },
         QStringLiteral("Node generation error: Every stage should have at least one soil layer on the left side as "
                        "well as right side. Check stage 1.")},
        {"initial ground levels differ", [](KervData& m) { m.m_stages[0].m_vRightLayers[0].SetTopLevel(-0.002); },
         QStringLiteral("Node generation error: In the initial stage, ground levels on the left and right side "
                        "should be same.")},
        {"stage without wall", [](KervData& m) { m.m_stages.push_back(m.m_stages[0]); },
         QStringLiteral("Node generation error: Wall EI profile should be defined for all the stages from Stage 1. "
                        "Check stage 2.")},
        {"wall top moves",
         [](KervData& m) {
             m.m_stages.push_back(m.m_stages[1]);
             m.m_stages[2].m_vWallEIProfile[0].SetLevel(0.5);
         },
         wallTop + QStringLiteral("same across all stages starting from Stage 1. Check stage 1 and stage 2.")},
        {"wall top below the ground",
         [](KervData& m) {
             for (auto& stage : m.m_stages)
                 stage.m_vLeftLayers[0].SetTopLevel(0.5), stage.m_vRightLayers[0].SetTopLevel(0.5);
         },
         wallTop + QStringLiteral("greater than the ground level on left and right side of the wall. Check stage 1.")},
        {"void below soil",
         [](KervData& m) { m.m_stages[1].m_vRightLayers = {VekLayer(0.0, 1), VekLayer(-2.0, 0)}; },
         QStringLiteral("Node generation error: Cannot have void empty soil layer(\"None\") below a valid soil "
                        "layer. Check right soil layer 2 in stage 1.")},
        {"one stage", [](KervData& m) { m.m_stages.pop_back(); },
         QStringLiteral("No wall data for node generation.")},
        {"strut on a soil boundary",
         [](KervData& m) {
             for (auto& stage : m.m_stages)
                 stage.m_vLeftLayers = {VekLayer(0.0, 1), VekLayer(-3.0, 2), VekLayer(-6.0, 3)};
             m.m_struts = {StrutAt(-6.0)};
         },
         QStringLiteral("There is a clash between a fixed node and soil boundary at -6.00 m, this must be corrected "
                        "prior to generating nodes.")},
        {"wall top at the rigid boundary",
         [](KervData& m) {
             m.m_nodeGenParams.m_dRigidBoundaryLevel = 0.0;
             m.m_nodeGenParams.m_dUserToeLevel = -5.0;
         },
         QStringLiteral("Enter at least two fixed nodes.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KervData model = Wall(0.0, -10.0, -10.0);
        c.edit(model);
        const Outcome run = Generate(model);
        EXPECT_FALSE(run.ok);
        ASSERT_EQ(run.messages.size(), 1) << run.messages.join('|').toStdString();
        EXPECT_EQ(run.messages[0], c.message);
        EXPECT_TRUE(model.m_nodeLevels.empty());
    }
}

TEST(NodeGenerator, CloseLevelsAreReportedAndCancelStops)
{
    // A soil boundary 0.0005 m above a strut is at the strut's level (levels
    // less than 1 mm apart are one): refused, naming both.
    KervData one = Wall(0.0, -15.0, -15.0, {{0.0, 1}, {-4.9995, 2}});
    one.m_struts = {StrutAt(-5.0), StrutAt(-0.02)};
    const Outcome refused = Generate(one, 0, {Answer::Ok});
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(refused.messages.size(), 1) << refused.messages.join('|').toStdString();
    EXPECT_TRUE(refused.messages[0].startsWith(QLatin1String("Node generation error: ")));
    EXPECT_TRUE(refused.messages[0].contains(
        QLatin1String("at level -4.9995 m and strut 1 at level -5 m are less than 1 mm apart, and levels that close are one level")))
        << refused.messages[0].toStdString();
    EXPECT_TRUE(one.m_nodeLevels.empty());

    // A boundary 0.05 m above a strut and a strut 0.02 m below the top are
    // reported as close once the mesh is made; Cancel stops.
    KervData model = Wall(0.0, -15.0, -15.0, {{0.0, 1}, {-4.95, 2}});
    model.m_struts = {StrutAt(-5.0), StrutAt(-0.02)};
    model.m_nodeGenParams.m_nMaxNodes = 1000;
    const Outcome stopped = Generate(model, 0, {Answer::Cancel});
    EXPECT_FALSE(stopped.ok);
    EXPECT_EQ(stopped.messages,
              QStringList{QStringLiteral(
                  "There are fixed and/or intermediate points in close proximity at the following levels; 0.00m and "
                  "-0.02m, -4.95m and -5.00m.  If using the ZENF method of analysis this may prevent convergence or "
                  "generate unreliable results.  Press 'Cancel' to stop node generation or 'OK' to continue.\n\n"
                  "Note: fixed points indicate the level of struts, wall top/section change/toe level and the rigid "
                  "boundary level.  Intermediate points indicate the level of soil boundaries.")});
    ExpectLevels(stopped.soil, {-4.95});
    EXPECT_TRUE(model.m_nodeLevels.empty());

    // OK goes on and meshes the close levels.
    KervData close = Wall(0.0, -15.0, -15.0, {{0.0, 1}, {-4.95, 2}});
    close.m_struts = {StrutAt(-5.0)};
    close.m_nodeGenParams.m_nMaxNodes = 1000;
    const Outcome continued = Generate(close, 0, {Answer::Ok});
    ASSERT_TRUE(continued.ok);
    EXPECT_EQ(continued.messages.size(), 1);
    ExpectSoundMesh(close, continued);
}

// The close levels are asked about only when OK would go on: generation that
// stops anyway (a coincident level, the node limit) says only why, whatever
// the answer would have been.
TEST(NodeGenerator, CloseLevelsAreNotAskedAboutWhenGenerationStopsAnyway)
{
    const QString question = QStringLiteral("close proximity");
    // A boundary at the highest strut: close to it, and coincident.
    KervData coincident = Wall(0.0, -10.0, -10.0, {{0.0, 1}, {-4.0, 2}});
    coincident.m_struts = {StrutAt(-4.0)};
    // A boundary 0.05 m above a strut, under a node limit the mesh needs more than.
    KervData overLimit = Wall(0.0, -15.0, -15.0, {{0.0, 1}, {-4.95, 2}});
    overLimit.m_struts = {StrutAt(-5.0)};
    overLimit.m_nodeGenParams.m_nMaxNodes = 5;
    for (KervData* model : {&coincident, &overLimit}) {
        const Outcome run = Generate(*model, 0, {Answer::Ok});
        EXPECT_FALSE(run.ok);
        ASSERT_EQ(run.messages.size(), 1) << run.messages.join('|').toStdString();
        EXPECT_FALSE(run.messages[0].contains(question)) << run.messages[0].toStdString();
        EXPECT_TRUE(model->m_nodeLevels.empty());
    }
    // Within the limit the same levels are asked about, and OK meshes them.
    overLimit.m_nodeGenParams.m_nMaxNodes = 1000;
    const Outcome asked = Generate(overLimit, 0, {Answer::Ok});
    EXPECT_TRUE(asked.ok);
    ASSERT_EQ(asked.messages.size(), 1);
    EXPECT_TRUE(asked.messages[0].contains(question));
}

TEST(NodeGenerator, SoilBoundaryOnTheHighestFixedOrBelowTheLowestIsRefusedAfterTheCheck)
{
    // A boundary level with the highest strut: no clash in the walk, but
    // the merge finds them coincident.
    KervData coincident = Wall(0.0, -10.0, -10.0, {{0.0, 1}, {-4.0, 2}});
    coincident.m_struts = {StrutAt(-4.0)};
    Outcome run = Generate(coincident);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.messages.last(), QStringLiteral("Coincident soil node and fixed node at -4.000 m! Stopping node "
                                                  "generation."));

    // A boundary within 0.001 under the rigid boundary, the toe further
    // down: at the rigid boundary's level (less than 1 mm apart), named so.
    KervData outside = Wall(0.0, -12.0, -10.0, {{0.0, 1}, {-10.0005, 2}});
    run = Generate(outside);
    EXPECT_FALSE(run.ok);
    EXPECT_TRUE(run.messages.last().contains(QLatin1String("at level -10.0005 m are less than 1 mm apart")))
        << run.messages.last().toStdString();
}

TEST(NodeGenerator, NodeLimitStopsGenerationAndLeavesTheModel)
{
    // The strut mesh needs 4 nodes: 3 fixed levels and one added.
    KervData model = Wall(0.0, -10.0, -10.0);
    model.m_struts = {StrutAt(-2.0)};
    model.m_nodeLevels = {1.0f};
    model.m_nodeGenParams.m_nMaxNodes = 3;
    const Outcome run = Generate(model);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.messages, QStringList{QStringLiteral("Total number of nodes exceeds the user specified limit (the "
                                                       "element ratio 2 needs 4 nodes; the limit is 3).\nStopping "
                                                       "node generation.")});
    EXPECT_TRUE(run.segments.empty());
    EXPECT_EQ(model.m_nodeLevels, std::vector<float>{1.0f});

    model.m_nodeGenParams.m_nMaxNodes = 4;
    EXPECT_TRUE(Generate(model).ok);
}

// The limit message says how many nodes the ratio needs: as many as the
// same wall gets under a limit that lets it through. A cantilever dug 3 m,
// toe -9 m, rigid boundary -20 m gets 23 nodes at ratio 1.1 and 90 at 1.02;
// a ratio of 1 asks for equal elements, which its levels do not allow
// within thousands.
TEST(NodeGenerator, NodeLimitMessageGivesTheCountTheRatioNeeds)
{
    KervData model = Wall(0.0, -9.0, -20.0);
    model.m_stages[1].m_vRightLayers = {VekLayer(0.0, 0), VekLayer(-3.0, 1)};
    struct Case
    {
        double ratio;
        int limit;
        int needed;  // 0: more than the form's largest limit
    };
    for (const Case& c : {Case{1.1, 20, 23}, Case{1.02, 50, 90}, Case{1.0, 150, 0}}) {
        SCOPED_TRACE(c.ratio);
        model.m_nodeGenParams.m_dElementRatio = c.ratio;
        model.m_nodeGenParams.m_nMaxNodes = 100000;
        ASSERT_TRUE(Generate(model).ok);
        const int needed = static_cast<int>(model.m_nodeLevels.size());
        if (c.needed > 0)
            EXPECT_EQ(needed, c.needed);
        else
            EXPECT_GT(needed, 1000);
        model.m_nodeGenParams.m_nMaxNodes = c.limit;
        const Outcome refused = Generate(model);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.messages.join('|').toStdString(),
                  QStringLiteral("Total number of nodes exceeds the user specified limit (the element ratio %1 needs "
                                 "%2 nodes; the limit is %3).\nStopping node generation.")
                      .arg(QString::number(c.ratio, 'g', 6))
                      .arg(needed)
                      .arg(c.limit)
                      .toStdString());
    }
}

// 9 m in 0.1 m elements: 91 nodes; the limit is named in the model's units.
TEST(NodeGenerator, NodeLimitMessageNamesTheMaximumElementLength)
{
    for (const auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        KervData model = Wall(0.0, -9.0, -9.0);
        model.Units().SetSystem(system);
        model.m_nodeGenParams.m_dMaxElementLength = 0.1;
        model.m_nodeGenParams.m_nMaxNodes = 50;
        const Outcome refused = Generate(model);
        EXPECT_FALSE(refused.ok);
        const bool metric = system == Pelix::Data::CUnit::System::Metric;
        EXPECT_EQ(refused.messages.join('|').toStdString(),
                  QStringLiteral("Total number of nodes exceeds the user specified limit (the element ratio 2 and the "
                                 "maximum element length %1 need 91 nodes; the limit is 50).\nStopping node generation.")
                      .arg(metric ? QStringLiteral("0.1 m") : QStringLiteral("0.328084 ft"))
                      .toStdString());
    }
}

// A model that sets no maximum element length (an older file) never chose
// the default's 0.2 m: when that needs more nodes than the model's limit,
// the mesh takes the shortest length, in whole millimetres, that fits, in
// metres and in feet alike; a millimetre less, set by the model itself, is
// refused. A limit that even the grading alone exceeds is still refused.
TEST(NodeGenerator, AModelSettingNoMaxElementLengthMeshesWithinItsNodeLimit)
{
    struct Case
    {
        const char* name;
        double toe, rigid;
        int limit;
        bool fits;
    };
    const Case cases[] = {
        {"cantilever to -20 m, 100 nodes", -6.0, -20.0, 100, true},
        {"cantilever to -20 m, 60 nodes", -6.0, -20.0, 60, true},
        {"wall to -9 m, 40 nodes", -9.0, -9.0, 40, true},
        {"cantilever to -20 m, 3 nodes: the ratio alone needs more", -6.0, -20.0, 3, false},
    };
    for (const Case& c : cases) {
        double metricTaken = 0.0;
        for (const auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
            SCOPED_TRACE(testing::Message() << c.name << (system == Pelix::Data::CUnit::System::Metric ? ", m" : ", ft"));
            KervData model = Wall(0.0, c.toe, c.rigid);
            model.Units().SetSystem(system);
            model.m_stages[1].m_vRightLayers = {VekLayer(0.0, 0), VekLayer(-2.0, 1)};
            model.m_nodeGenParams.m_nMaxNodes = c.limit;
            model.m_nodeGenParams.m_dMaxElementLength = 0.0;
            SilentDocUIServices ui;
            CNodeGenerator generator(&model, &model.Units(), 0, &ui);
            const bool ok = generator.CheckFixedNodes() && generator.Generate();
            ASSERT_EQ(ok, c.fits) << qPrintable(ui.m_messages.join('|'));
            if (!c.fits) {
                EXPECT_FALSE(generator.MaxElementLengthened());
                ASSERT_EQ(ui.m_messages.size(), 1);
                EXPECT_TRUE(ui.m_messages[0].startsWith(
                    QStringLiteral("Total number of nodes exceeds the user specified limit (the element ratio 2 needs ")))
                    << qPrintable(ui.m_messages[0]);
                continue;
            }
            EXPECT_TRUE(ui.m_messages.isEmpty()) << qPrintable(ui.m_messages.join('|'));
            EXPECT_TRUE(generator.MaxElementLengthened());
            const double taken = generator.MaxElementLength();
            EXPECT_GT(taken, 0.2);
            EXPECT_NEAR(taken * 1000.0, std::round(taken * 1000.0), 1e-9) << "whole millimetres";
            EXPECT_LE(generator.NodeCount(), c.limit);
            if (system == Pelix::Data::CUnit::System::Metric)
                metricTaken = taken;
            else
                EXPECT_EQ(taken, metricTaken);
            generator.BuildNodeLevels();
            const std::vector<double> lengthened = Levels(model);

            // The same length set by the model gives the same mesh; a
            // millimetre less is over the limit.
            model.m_nodeGenParams.m_dMaxElementLength = taken;
            ASSERT_TRUE(Generate(model).ok);
            ExpectLevels(Levels(model), lengthened);
            model.m_nodeGenParams.m_dMaxElementLength = taken - 0.001;
            EXPECT_FALSE(Generate(model).ok);
        }
    }
}

TEST(NodeGenerator, WithoutServicesMessagesGoToTheLogAndQuestionsContinue)
{
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    KervData model = Wall(0.0, -15.0, -15.0, {{0.0, 1}, {-4.95, 2}});
    model.m_struts = {StrutAt(-5.0)};
    model.m_nodeGenParams.m_nMaxNodes = 1000;
    CNodeGenerator generator(&model, &model.Units(), 0, nullptr);
    const bool ok = generator.CheckFixedNodes() && generator.Generate();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(ok);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("There are fixed and/or intermediate points")));
}

// ---------------------------------------------------------------- toe steps

TEST(NodeGenerator, ToeStepsWalkTheRangeInEitherDirection)
{
    struct Case
    {
        double to, from;
        std::vector<double> toes;
    };
    for (const Case& c : std::vector<Case>{{-10.0, -20.0, {-10.0, -15.0, -20.0}}, {-20.0, -10.0, {-20.0, -15.0, -10.0}}}) {
        for (int step = 0; step < 3; ++step) {
            KervData model = Wall(0.0, c.to, -25.0);
            model.m_nodeGenParams.m_nVaryingToeLevel = 1;
            model.m_nodeGenParams.m_dToeRangeLevel = c.from;
            model.m_nodeGenParams.m_nToeIntervals = 2;
            const Outcome run = Generate(model, step);
            ASSERT_TRUE(run.ok);
            ExpectLevels(run.fixed, {-25.0, c.toes[step], 0.0});
        }
    }
}

TEST(NodeGenerator, StabilityToeBelowTheRigidBoundaryIsNoNodeButItsLayersCount)
{
    KervData model = Wall(0.0, 0.0, -10.0, {{0.0, 1}, {-8.0, 2}});
    model.m_nodeGenParams.m_bOverrideToeLevel = 0;
    model.m_nodeGenParams.m_dCalculatedToeLevel = -12.0;
    const Outcome run = Generate(model);
    ASSERT_TRUE(run.ok);
    ExpectLevels(run.fixed, {-10.0, 0.0});
    ExpectLevels(run.soil, {-8.0});
    ExpectSoundMesh(model, run);
}
