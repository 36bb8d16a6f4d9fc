// The continuum soil models (ZENF matrices, Mindlin) inside the staged analysis.
#include "AnalysisTestSupport.h"

#include "calc/ZenfMatrixFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include "KervTestPaths.h"

using namespace analysistest;
using wallmodel::ElasticSoil;
using wallmodel::Soil;
using wallmodel::WallModel;

namespace {

constexpr int Zenf = CKervAnalysis::SoilModelZenf;
constexpr int MindlinModel = CKervAnalysis::SoilModelMindlin;

const QString ShippedMatrices = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");

void UseSoilModel(WallModel& w, int model, double boundaryDistance)
{
    for (int s = 0; s < static_cast<int>(w.model.m_stages.size()); ++s) {
        auto& a = w.Stage(s).m_Analysis;
        a.m_nAnalysisMethod = model;
        a.m_dBoundaryDistLeft = a.m_dBoundaryDistRight = boundaryDistance;
    }
}

// A 20 m wall over the whole node list in elastic soil on both sides, with
// point loads (node, load) in stage 1; the wall's EI scales with E.
WallModel LoadedWall(int model, double E, std::initializer_list<std::pair<int, double>> loads)
{
    const int nodes = 41;
    WallModel w(0.0, 0.5, nodes, 20.0);
    const int soil = w.AddMaterial(ElasticSoil(E));
    w.SetSoil(0, 0, 0, nodes - 1, soil);
    w.SetSoil(0, 1, 0, nodes - 1, soil);
    const int s1 = w.AddStage();
    w.SetWall(s1, nodes, 5.0 * E);
    for (const auto& [node, load] : loads)
        w.AddPointLoad(s1, node, load);
    UseSoilModel(w, model, 20.0);
    return w;
}

double Displacement(const WallModel& w, int stage, int node)
{
    return StageResult(w.model, stage).m_vNodeResults.at(node).m_fDisplacement;
}

class ContinuumAnalysis : public ::testing::Test
{
protected:
    void SetUp() override { CKervAnalysis::DataFileDir = ShippedMatrices; }
    void TearDown() override { CKervAnalysis::DataFileDir.clear(); }

    // Runs stage 1 and returns its status.
    static int Run(WallModel& w, RecordingCallback* callback = nullptr)
    {
        Analyse(w.model, callback);
        return StageResult(w.model, 1).m_nError;
    }
};

// Both are elastic continua of the same stiffness: the loaded head moves the
// same to within 5 % (0.99 of Mindlin's in this build).
TEST_F(ContinuumAnalysis, ZenfAndMindlinAgreeWithinFivePercent)
{
    WallModel zenf = LoadedWall(Zenf, 2e7, {{0, 1e5}});
    WallModel mindlin = LoadedWall(MindlinModel, 2e7, {{0, 1e5}});
    ASSERT_EQ(Run(zenf), 0);
    ASSERT_EQ(Run(mindlin), 0);
    const double z = Displacement(zenf, 1, 0), m = Displacement(mindlin, 1, 0);
    RecordProperty("zenf_over_mindlin", std::to_string(z / m));
    EXPECT_NE(z, 0.0);
    EXPECT_NEAR(z / m, 1.0, 0.05);
}

TEST_F(ContinuumAnalysis, SoilIsLinearElasticAndReciprocal)
{
    for (int model : {Zenf, MindlinModel}) {
        SCOPED_TRACE(model == Zenf ? "ZENF" : "Mindlin");
        // Maxwell-Betti: the movement at node 20 under a load at node 4 equals
        // that at node 4 under the same load at node 20.
        WallModel at4 = LoadedWall(model, 2e7, {{4, 1e5}});
        WallModel at20 = LoadedWall(model, 2e7, {{20, 1e5}});
        ASSERT_EQ(Run(at4), 0);
        ASSERT_EQ(Run(at20), 0);
        const double d = Displacement(at4, 1, 20);
        EXPECT_NEAR(Displacement(at20, 1, 4), d, 1e-5 * std::abs(d));

        // Twice the stiffness of soil and wall, half the movement.
        WallModel stiffer = LoadedWall(model, 4e7, {{4, 1e5}});
        ASSERT_EQ(Run(stiffer), 0);
        const double d4 = Displacement(at4, 1, 4);
        EXPECT_NEAR(Displacement(stiffer, 1, 4), d4 / 2.0, 1e-5 * std::abs(d4));
    }
}

TEST_F(ContinuumAnalysis, StagedMindlinExcavationConverges)
{
    const int nodes = 81, toe = 60;
    WallModel w(0.0, 0.25, nodes, 15.0);
    const int soil = w.AddMaterial(wallmodel::StiffSand());
    w.SetSoil(0, 0, 0, nodes - 1, soil);
    w.SetSoil(0, 1, 0, nodes - 1, soil);
    w.SetWall(w.AddStage(), toe, 2e8);
    w.SetSoil(w.AddStage(), 1, 0, 12, 0); // 3 m dug on the right
    const int s3 = w.AddStage();
    w.AddStrut(s3, 2, 1e8);
    w.SetSoil(s3, 1, 0, 24, 0); // 6 m, propped
    UseSoilModel(w, MindlinModel, 15.0);

    RecordingCallback callback;
    ASSERT_TRUE(Analyse(w.model, &callback)) << callback.messages.join('\n').toStdString();
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(StageResult(w.model, s).m_nError, 0);
        const Balance b = WallBalance(w, s, toe);
        EXPECT_LE(std::abs(b.force), 1e-4 * b.scale);
        EXPECT_LE(std::abs(b.moment), 1e-4 * b.scale * 15.0);
    }
    EXPECT_GT(std::abs(Displacement(w, 2, 0)), 1e-5); // the dig moves the wall
}

// The propped wall of the ledger's continuum case: 10 m wall in sand
// (20 kN/m3, K0 0.5, Ka 1/3, Kp 3, E 20 MPa), water 2 m down on both sides,
// dug to 1.5 m, propped at 1 m, then dug to 5 m with the water in front
// lowered to 5 m; nodes 0.2 m apart to 15 m. Returns the final prop force,
// every stage having converged.
double ProppedWallPropForce(int model)
{
    const int nodes = 76;
    WallModel w(0.0, 0.2, nodes, 20.0);
    Soil sand;
    sand.unitWeight = 20000.0;
    sand.Ka = 1.0 / 3.0;
    sand.Kp = 3.0;
    const int soil = w.AddMaterial(sand);
    w.SetSoil(0, 0, 0, nodes - 1, soil);
    w.SetSoil(0, 1, 0, nodes - 1, soil);
    const auto water = [&](int stage, int side, double level) {
        auto& points = w.Stage(stage).Water(side).m_vPoints;
        points.assign(1, Pelix::Data::VekGroundWater::Point(0.0, level, 0.0));
    };
    water(0, 0, -2.0);
    water(0, 1, -2.0);
    w.SetWall(w.AddStage(), 51, 1e8);     // toe at 10 m
    w.SetSoil(w.AddStage(), 1, 0, 7, 0);  // formation 1.5 m
    w.AddStrut(w.AddStage(), 5, 1e9);     // prop at 1 m
    const int dig = w.AddStage();
    w.SetSoil(dig, 1, 0, 24, 0);          // formation 5 m
    water(dig, 1, -5.0);
    UseSoilModel(w, model, 20.0);
    for (Pelix::Data::VekKervStage& stage : w.model.m_stages)
        stage.m_Converge = Pelix::Data::VekKervConverge();
    Analyse(w.model);
    for (int s = 1; s <= dig; ++s)
        EXPECT_EQ(StageResult(w.model, s).m_nError, 0) << "model " << model << ", stage " << s;
    return StageResult(w.model, dig).m_vStrutResults.at(0).m_dStrutForce;
}

// The continuum soil carries much of the retained soil onto the prop: the
// soil dragged towards the dig below holds on the propped top by shear
// (arching), which springs cannot show. Mindlin's half-space and the ZENF
// plane-strain finite elements are independent elastic solutions and agree
// on the prop force within 15 %, both well above the springs' value.
TEST_F(ContinuumAnalysis, ProppedWallPropForceIsTheContinuumsAndNotTheSprings)
{
    const double springs = ProppedWallPropForce(CKervAnalysis::SoilModelSprings);
    const double mindlin = ProppedWallPropForce(MindlinModel);
    const double zenf = ProppedWallPropForce(Zenf);
    EXPECT_NEAR(zenf, mindlin, 0.15 * mindlin);
    EXPECT_GT(mindlin, 1.5 * springs);
    EXPECT_GT(zenf, 1.5 * springs);
}

class ZenfMatrixFileFaults : public ContinuumAnalysis
{
public:
    void SetUp() override { CKervAnalysis::DataFileDir = m_dir.path(); }

    QString Copy(const char* name)
    {
        const QString path = m_dir.path() + "/" + name;
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(ShippedMatrices + "/" + name, path));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(ZenfMatrixFileFaults, MissingTruncatedOrWrongOrderFileStopsWithStatus4)
{
    struct Case {
        const char* name;
        std::function<void(ZenfMatrixFileFaults&)> prepare;
    };
    const Case cases[] = {
        {"missing", [](ZenfMatrixFileFaults&) {}},
        {"truncated",
         [](ZenfMatrixFileFaults& t) { QFile(t.Copy("kervsf.ssm")).resize(ZenfMatrixFile::FileSize(2) - 400); }},
        {"wrong order",
         [](ZenfMatrixFileFaults& t) {
             QFile f(t.Copy("kervsf.ssm"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(QByteArray("\x64\x00\x00\x00", 4)); // 100
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_dir.path() + "/kervsf.ssm");
        c.prepare(*this);
        WallModel w = LoadedWall(Zenf, 2e7, {{0, 1e5}});
        RecordingCallback callback;
        EXPECT_EQ(Run(w, &callback), 4);
        EXPECT_TRUE(callback.messages.contains("Failure to open ZENF matrix file")) << callback.messages.join('\n').toStdString();
        EXPECT_TRUE(StageResult(w.model, 1).m_vNodeResults.empty());
    }
}

TEST_F(ZenfMatrixFileFaults, UniformSpecifiedModulusNeedsOnlyTheFirstMatrix)
{
    QFile(Copy("kervsx.ssm")).resize(ZenfMatrixFile::FileSize(1));
    WallModel w = LoadedWall(Zenf, 2e7, {{0, 1e5}});
    for (auto& stage : w.model.m_stages) {
        stage.m_Analysis.m_nWallSoilInterface = 1; // rough: sx.ssm
        stage.m_Analysis.m_nGenerate = 0;
        stage.m_Analysis.m_dELeft = stage.m_Analysis.m_dERight = 2e7;
    }
    EXPECT_EQ(Run(w), 0);

    for (auto& stage : w.model.m_stages)
        stage.m_Analysis.m_dEGradientLeft = 1e5; // the left side needs M1 too
    EXPECT_EQ(Run(w), 4);
}

} // namespace
