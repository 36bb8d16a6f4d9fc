// The printed results of a wall checked as an engineer checks them by hand,
// stage by stage, on walls opened, meshed and analysed as the program does:
// the net push of soil and water on the wall equals the struts' forces and
// the wall loads, in force and in moment; the moment at the wall's ends is
// zero within what the iteration's stop test allows; the printed
// displacements and rotations describe one bent wall, its toe included; and
// every level the wall is fixed at is a node.
#include "DataFileTestSupport.h"
#include "common/WallHandChecks.h"

#include "app/KervDataCheck.h"
#include "calc/CKervAnalysis.h"
#include "platform/util/Level.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>
#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

enum SoilModel { Zenf = 0, Mindlin = 1, Springs = 2 };

struct WallCase
{
    const char* name;
    const char* example;        // a model of examples/models
    SoilModel soil;
    double toe;                 // m
    double rigidBoundary;       // m
    std::vector<double> props;  // levels of props put in after the initial stage (the example's own are taken out)
    double maxElement;          // MaxElementLength, m (0: no limit)
    bool wallLoad;              // 10 kPa pushing the wall back from -1 to -4 m in the last stage
    double wallChange;          // level from which the wall's EI halves (0: one EI)
};

constexpr double kPropStiffness = 1e8; // N/m per m

// The example, edited as the case asks and analysed as the program's Analyse
// does; the data check's status and report come back through the arguments.
KervData Analysed(const WallCase& c, int& status, QString& report)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/") + QString::fromLatin1(c.example)));
    KervData& model = doc.ModelData();
    VekKervNodeGenParam& mesh = model.m_nodeGenParams;
    mesh.m_dUserToeLevel = c.toe;
    mesh.m_dRigidBoundaryLevel = c.rigidBoundary;
    mesh.m_dMaxElementLength = c.maxElement;
    for (VekKervStage& stage : model.m_stages) {
        stage.m_Analysis.m_nAnalysisMethod = c.soil;
        if (c.wallChange != 0.0)
            stage.m_vWallEIProfile.emplace_back(stage.m_vWallEIProfile.front().GetValue() / 2.0, c.wallChange);
    }
    model.m_struts.clear();
    for (double level : c.props) {
        VekKervStrut prop;
        prop.m_nStageIn = 1;
        prop.m_dLevelStrut = level;
        prop.m_dStiffness = kPropStiffness;
        model.m_struts.push_back(prop);
    }
    if (c.wallLoad) {
        VekKervWallLoad load;
        load.m_nStageIn = static_cast<int>(model.m_stages.size()) - 1;
        load.m_nLoadDistribution = VekKervWallLoad::UniformPressure;
        load.m_dTopLevel = -1.0;
        load.m_dBaseLevel = -4.0;
        load.m_dTopPressure = 1e4;
        model.m_wallLoads.push_back(load);
    }
    status = doc.AnalyseChecked(nullptr, report);
    CKervAnalysis::DataFileDir.clear();
    return model;
}

KervData Analysed(const WallCase& c)
{
    int status = CheckDataClean;
    QString report;
    KervData model = Analysed(c, status, report);
    EXPECT_NE(status, CheckDataErrors) << qPrintable(report);
    return model;
}

// A force and its moment about the wall's top (lever measured downwards),
// with the larger of the pushes each way that make them up, the scale an
// engineer judges a difference against.
struct Resultant
{
    double force = 0.0, moment = 0.0;
    double pushRight = 0.0, pushLeft = 0.0, turnRight = 0.0, turnLeft = 0.0;

    void Add(double push, double lever)
    {
        force += push;
        moment += push * lever;
        (push > 0.0 ? pushRight : pushLeft) += std::abs(push);
        (push * lever > 0.0 ? turnRight : turnLeft) += std::abs(push * lever);
    }
    double ForceScale() const { return std::max(pushRight, pushLeft); }
    double MomentScale() const { return std::max(turnRight, turnLeft); }
};

// The net push of soil and water on the wall, left minus right, from the
// printed stresses and pore pressures, each over the length its node
// stands for, from the top down to the toe node.
Resultant SoilOnTheWall(const KervData& model, int s, const VekKervResult& result)
{
    const VekKervStage& stage = model.m_stages[s];
    const double top = stage.m_vNodes.front().m_dLevel;
    Resultant soil;
    for (std::size_t i = 0; i <= WallHandChecks::ToeNode(stage); ++i) {
        const VekKervNodeResult& r = result.m_vNodeResults[i];
        const int node = static_cast<int>(i);
        const double left = r.m_dHorizStressLeft + model.AnalysedPorePressure(s, node, 0, r.m_dPorePressureLeft);
        const double right = r.m_dHorizStressRight + model.AnalysedPorePressure(s, node, 1, r.m_dPorePressureRight);
        const auto [above, below] = WallHandChecks::Tributary(stage, i);
        soil.Add((left - right) * (above - below), top - stage.m_vNodes[i].m_dLevel);
    }
    return soil;
}

// The wall loads a set's results were analysed with, as its file gives
// them: the input loads of the wall-load list and the set's own generated
// seismic loads.
std::vector<VekKervWallLoad> LoadsOfSet(const KervData& model, const VekKervSetResult& set)
{
    std::vector<VekKervWallLoad> loads;
    std::copy_if(model.m_wallLoads.begin(), model.m_wallLoads.end(), std::back_inserter(loads),
                 [](const VekKervWallLoad& load) { return !load.GetIsSeismic(); });
    loads.insert(loads.end(), set.m_vSeismicLoads.begin(), set.m_vSeismicLoads.end());
    return loads;
}

// The printed strut forces' horizontal parts and the wall loads of the stage.
Resultant StrutsAndLoads(const KervData& model, int s, const VekKervResult& result,
                         const std::vector<VekKervWallLoad>& loads)
{
    const VekKervStage& stage = model.m_stages[s];
    const double top = stage.m_vNodes.front().m_dLevel;
    const double toe = stage.m_vNodes[WallHandChecks::ToeNode(stage)].m_dLevel;
    Resultant applied;
    for (std::size_t j = 0; j < model.m_struts.size(); ++j)
        applied.Add(result.m_vStrutResults[j].GetHorizForce(),
                    top - stage.m_vNodes[model.m_struts[j].GetNodeStrut() - 1].m_dLevel);
    for (const VekKervWallLoad& load : loads)
        if (load.LoadInStage(s)) {
            applied.force += load.GetLoadForceInZone(top, toe);
            applied.moment += load.GetLoadMomentInZone(top, toe, top);
        }
    return applied;
}

// The net push of soil and water equals the struts' forces and the wall
// loads, in force and in moment about the top.
void ExpectBalance(const KervData& model, int s, const VekKervResult& result, const std::vector<VekKervWallLoad>& loads)
{
    const Resultant soil = SoilOnTheWall(model, s, result);
    const Resultant applied = StrutsAndLoads(model, s, result, loads);
    EXPECT_NEAR(soil.force, applied.force, 0.005 * soil.ForceScale()) << "N/m";
    EXPECT_NEAR(soil.moment, applied.moment, 0.005 * soil.MomentScale()) << "N.m/m about the top";
}

void ExpectFixedLevelsAreNodes(const KervData& model, const WallCase& c)
{
    const VekKervStage& stage = model.m_stages.back();
    const auto isNode = [&](double level) {
        return std::any_of(stage.m_vNodes.begin(), stage.m_vNodes.end(),
                           [&](const VekKervNode& node) { return Pelix::SameLevel(node.m_dLevel, level); });
    };
    for (const VekLevelRelatedParameter& entry : stage.m_vWallEIProfile)
        EXPECT_TRUE(isNode(entry.GetLevel())) << "wall top or change at " << entry.GetLevel();
    EXPECT_TRUE(Pelix::SameLevel(stage.m_vNodes[WallHandChecks::ToeNode(stage)].m_dLevel, c.toe));
    for (const VekKervStrut& strut : model.m_struts)
        EXPECT_TRUE(Pelix::SameLevel(stage.m_vNodes[strut.GetNodeStrut() - 1].m_dLevel, strut.m_dLevelStrut))
            << "strut at " << strut.m_dLevelStrut;
}

// Moment at the wall's ends: zero, within the moment about the toe of the
// pressure tolerance of the iteration's stop test over the wall.
void ExpectFreeEnds(const VekKervStage& stage, const VekKervResult& result)
{
    const std::size_t toe = WallHandChecks::ToeNode(stage);
    const double height = stage.m_vNodes.front().m_dLevel - stage.m_vNodes[toe].m_dLevel;
    const double bound = stage.m_Converge.m_dPressureTolerance * height * height / 2.0;
    EXPECT_LE(std::abs(result.m_vNodeResults.front().m_fBendingMoment), bound) << "top";
    EXPECT_LE(std::abs(result.m_vNodeResults[toe].m_fBendingMoment), bound) << "toe";
}

// Each wall element's slope from its printed end displacements is the mean
// of its printed end rotations (rotation positive with the top leaning to
// the right): a toe printed at rest while the node above it moves is not.
void ExpectOneBentWall(const VekKervStage& stage, const VekKervResult& result)
{
    const std::size_t toe = WallHandChecks::ToeNode(stage);
    const std::vector<VekKervNodeResult>& r = result.m_vNodeResults;
    double largest = 0.0;
    for (std::size_t i = 0; i <= toe; ++i)
        largest = std::max(largest, std::abs(double(r[i].m_fRotation)));
    for (std::size_t i = 0; i < toe; ++i) {
        const double slope = (double(r[i].m_fDisplacement) - r[i + 1].m_fDisplacement) /
                             (stage.m_vNodes[i].m_dLevel - stage.m_vNodes[i + 1].m_dLevel);
        EXPECT_NEAR(slope, (double(r[i].m_fRotation) + r[i + 1].m_fRotation) / 2.0, 0.01 * largest + 1e-7)
            << "element below node " << i + 1 << " of " << toe + 1;
    }
}

TEST(PrintedResults, BalanceByHandOnEveryStage)
{
    const WallCase cases[] = {
        {"springs, propped at the top", "ProppedWall.json", Springs, -10, -20, {0}, 0.2, false, 0},
        {"Mindlin, propped near the top, no element limit", "ProppedWall.json", Mindlin, -10, -20, {-1}, 0, false, 0},
        {"ZENF, propped in the middle, a wall load", "ProppedWall.json", Zenf, -10, -20, {-3}, 0.25, true, 0},
        {"springs, propped in the middle, a wall change and a wall load", "ProppedWall.json", Springs, -10, -20,
         {-3}, 0.25, true, -6},
        {"springs, toe at the rigid boundary, propped there and near the top", "ProppedWall.json", Springs, -20, -20,
         {-1, -20}, 0.25, false, 0},
        {"Mindlin, toe just above the rigid boundary, propped there and near the top", "ProppedWall.json", Mindlin,
         -19.5, -20, {-1, -19.5}, 0.25, false, 0},
        {"ZENF, toe just above the rigid boundary, propped there and near the top", "ProppedWall.json", Zenf, -19.5,
         -20, {-1, -19.5}, 0.25, false, 0},
        {"springs cantilever, free toe at the rigid boundary", "Cantilever.json", Springs, -8, -8, {}, 0.2, false, 0},
        {"Mindlin cantilever, toe just above the rigid boundary", "Cantilever.json", Mindlin, -8, -8.5, {}, 0.2, false,
         0},
        {"ZENF cantilever, a wall load, no element limit", "Cantilever.json", Zenf, -6, -15, {}, 0, true, -3},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KervData model = Analysed(c);
        ASSERT_FALSE(model.m_setResults.empty());
        ExpectFixedLevelsAreNodes(model, c);
        const std::vector<VekKervResult>& results = model.m_setResults.front().m_vResults;
        ASSERT_EQ(results.size(), model.m_stages.size());
        for (int s = 0; s < static_cast<int>(results.size()); ++s) {
            SCOPED_TRACE(testing::Message() << "stage " << s);
            const VekKervStage& stage = model.m_stages[s];
            const VekKervResult& result = results[s];
            ASSERT_EQ(result.m_nError, 0);
            ExpectBalance(model, s, result, LoadsOfSet(model, model.m_setResults.front()));
            ExpectFreeEnds(stage, result);
            if (s > 0)
                ExpectOneBentWall(stage, result);
        }
    }
}

// Each factor set of a seismic model is analysed with seismic loads of its
// own (design approach 1: DA1-2 factors tan phi', so its Mononobe-Okabe load
// is larger), and its file keeps them with its results: every set's printed
// results balance by the loads the file gives that set. A file whose result
// sets kept none (the shipped one, of an older record) opens with each set's
// loads made again from its own results.
TEST(PrintedResults, EverySetOfASeismicModelBalancesByTheLoadsItsFileKeeps)
{
    const QString shipped = QStringLiteral(KERV_SOURCE_DIR "/tests/regression/ProppedWallSeismic.kvd");
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    QTemporaryDir dir;
    const QString customary = dir.filePath(QStringLiteral("seismic-us.json"));
    std::vector<VekKervWallLoad> shippedLoads; // the file's generated loads: the last set's
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(shipped));
        shippedLoads = doc.ModelData().GeneratedSeismicLoads();
        doc.ModelData().Units().SetSystem(CUnit::System::USCustomary);
        doc.Reanalyse();
        ASSERT_TRUE(doc.OnSaveDocument(customary));
    }
    QFile json(customary);
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_EQ(json.readAll().count("\"SeismicLoads\""), 2) << "one list in each set's results";

    const struct { const char* name; QString path; } files[] = {
        {"the shipped file", shipped},
        {"re-analysed in US units and saved as JSON", customary},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(file.path));
        const KervData& model = doc.ModelData();
        ASSERT_EQ(model.m_setResults.size(), 2u);
        std::vector<double> soilLoads;
        for (const VekKervSetResult& set : model.m_setResults) {
            SCOPED_TRACE(set.Name().toStdString());
            ASSERT_EQ(set.m_vResults.size(), model.m_stages.size());
            ASSERT_FALSE(set.m_vSeismicLoads.empty());
            soilLoads.push_back(set.m_vSeismicLoads.front().GetLoadForceInZone(1e9, -1e9));
            for (int s = 0; s < static_cast<int>(set.m_vResults.size()); ++s) {
                SCOPED_TRACE(testing::Message() << "stage " << s);
                ASSERT_EQ(set.m_vResults[s].m_nError, 0);
                ExpectBalance(model, s, set.m_vResults[s], LoadsOfSet(model, set));
            }
        }
        EXPECT_GT(std::abs(soilLoads[1]), std::abs(soilLoads[0]) * 1.05) << "DA1-2's load is its own";
        // Made again, the last set's loads are those its analysis left in the file.
        const std::vector<VekKervWallLoad>& last = model.m_setResults.back().m_vSeismicLoads;
        ASSERT_EQ(last.size(), shippedLoads.size());
        for (std::size_t k = 0; k < last.size(); ++k)
            EXPECT_DOUBLE_EQ(last[k].GetLoadForceInZone(1e9, -1e9), shippedLoads[k].GetLoadForceInZone(1e9, -1e9));
    }
    CKervAnalysis::DataFileDir.clear();
}

// What no wall or solve stands on is refused before any result is made: a
// Mindlin or ZENF wall ending on the rigid base (the base would hold its toe,
// which those models do not solve for; their stop test leaves that node out
// and stopped far from the answer), and a strut below the wall's toe.
TEST(PrintedResults, WhatNoWallCarriesIsRefused)
{
    struct Refusal
    {
        WallCase wall;
        const char* finding;
    };
    const Refusal cases[] = {
        {{"Mindlin, toe at the rigid boundary, propped there", "ProppedWall.json", Mindlin, -20, -20, {-1, -20}, 0.25,
          false, 0},
         "ERROR : Stage 1 (Mindlin soil) ends the wall at the mesh's last node, node 82 (at -20.000 m), on the rigid "
         "boundary: the wall's toe must lie above the rigid boundary"},
        {{"ZENF cantilever, toe at the rigid boundary", "Cantilever.json", Zenf, -8, -8, {}, 0.2, false, 0},
         "ERROR : Stage 1 (ZENF soil) ends the wall at the mesh's last node"},
        {{"springs, a prop below the toe", "ProppedWall.json", Springs, -10, -20, {-1, -19.5}, 0.25, false, 0},
         "ERROR : Strut 2 at -19.500 m is below the wall's toe at node 42 (at -10.000 m) in stage 1"},
        {{"Mindlin, a prop on the rigid boundary below the toe", "ProppedWall.json", Mindlin, -10, -20, {-20}, 0.25,
          false, 0},
         "ERROR : Strut 1 at -20.000 m is below the wall's toe at node 42 (at -10.000 m) in stage 1"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.wall.name);
        int status = CheckDataClean;
        QString report;
        const KervData model = Analysed(c.wall, status, report);
        EXPECT_EQ(status, CheckDataErrors);
        EXPECT_TRUE(report.contains(QLatin1String(c.finding))) << qPrintable(report);
        EXPECT_TRUE(model.m_setResults.empty() || model.m_setResults.front().m_vResults.empty()) << "nothing analysed";
    }
}

} // namespace

