// A finer mesh of the same wall gives nearly the same answer: with springs
// and Mindlin soil every mesh converges and the two finest agree on the top
// displacement and the largest bending moment within 2 %. ZENF soil holds
// to that down to its grid spacing; below it the failure says what to do.
#include "AnalysisTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace analysistest;

namespace {

constexpr int Meshes[] = {51, 101, 201, 401}; // nodes 0.4, 0.2, 0.1 and 0.05 m apart

// A 20 m line of nodes in sand on both sides, a wall to 15 m, pushed at its
// top by 25 kN/m more in each of four stages, until the sand near the top
// reaches its limits. The program's own convergence settings, with room for
// the iterations the continuum models need on fine meshes.
wallmodel::WallModel PushedWall(int nodes, int soilModel)
{
    const double spacing = 20.0 / (nodes - 1);
    wallmodel::WallModel w(0.0, spacing, nodes, 5.0);
    const int soil = w.AddMaterial(wallmodel::StiffSand());
    w.SetSoil(0, 0, 0, nodes - 1, soil);
    w.SetSoil(0, 1, 0, nodes - 1, soil);
    w.SetWall(w.AddStage(), static_cast<int>(std::lround(15.0 / spacing)) + 1, 1e8);
    for (int s = 0; s < 4; ++s)
        w.AddPointLoad(w.AddStage(), 0, 25e3);
    for (Pelix::Data::VekKervStage& stage : w.model.m_stages) {
        stage.m_Analysis.m_nAnalysisMethod = soilModel;
        stage.m_Analysis.m_dBoundaryDistLeft = stage.m_Analysis.m_dBoundaryDistRight = 20.0;
        stage.m_Converge = Pelix::Data::VekKervConverge();
        stage.m_Converge.m_nMaxIterations = 1000;
    }
    return w;
}

struct MeshResult
{
    int status = 0; // of the first stage that failed
    QStringList log; // of that stage
    double topDisplacement = 0.0;
    double maxMoment = 0.0;
};

MeshResult AnalyseMesh(int nodes, int soilModel)
{
    wallmodel::WallModel w = PushedWall(nodes, soilModel);
    Analyse(w.model);
    MeshResult r;
    for (const Pelix::Data::VekKervResult& stage : w.model.m_setResults.at(0).m_vResults)
        if (stage.m_nError != 0) {
            r.status = stage.m_nError;
            r.log = QStringList(stage.m_vIterLog.begin(), stage.m_vIterLog.end());
            return r;
        }
    const Pelix::Data::VekKervResult& last = StageResult(w.model, 5);
    r.topDisplacement = last.m_vNodeResults.at(0).m_fDisplacement;
    for (const Pelix::Data::VekKervNodeResult& n : last.m_vNodeResults)
        r.maxMoment = std::max(r.maxMoment, std::abs(double(n.m_fBendingMoment)));
    return r;
}

void ExpectSameWall(const MeshResult& fine, const MeshResult& coarser)
{
    EXPECT_NEAR(fine.topDisplacement, coarser.topDisplacement, 0.02 * std::abs(coarser.topDisplacement));
    EXPECT_NEAR(fine.maxMoment, coarser.maxMoment, 0.02 * coarser.maxMoment);
}

class MeshConvergence : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf"); }
    void TearDown() override { CKervAnalysis::DataFileDir.clear(); }
};

TEST_P(MeshConvergence, FinerMeshesConvergeToTheSameWall)
{
    std::vector<MeshResult> results;
    for (const int nodes : Meshes) {
        results.push_back(AnalyseMesh(nodes, GetParam()));
        EXPECT_EQ(results.back().status, 0) << nodes << " nodes:\n" << results.back().log.join('\n').toStdString();
    }
    ExpectSameWall(results[3], results[2]);
}

INSTANTIATE_TEST_SUITE_P(SoilModels, MeshConvergence,
                         ::testing::Values(CKervAnalysis::SoilModelSprings, CKervAnalysis::SoilModelMindlin),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == CKervAnalysis::SoilModelSprings ? std::string("Springs")
                                                                                  : std::string("Mindlin");
                         });

TEST_F(MeshConvergence, ZenfConvergesDownToItsGridAndNamesItBelow)
{
    // The soil is 20 m deep: the ZENF grid is 0.2 m.
    const MeshResult coarse = AnalyseMesh(51, CKervAnalysis::SoilModelZenf);
    const MeshResult atGrid = AnalyseMesh(101, CKervAnalysis::SoilModelZenf);
    ASSERT_EQ(coarse.status, 0);
    ASSERT_EQ(atGrid.status, 0);
    ExpectSameWall(atGrid, coarse);
    for (const int nodes : {201, 401}) {
        const MeshResult fine = AnalyseMesh(nodes, CKervAnalysis::SoilModelZenf);
        if (fine.status == 0) {
            ExpectSameWall(fine, atGrid);
            continue;
        }
        EXPECT_EQ(fine.log.filter(QStringLiteral("finer than the ZENF soil grid")).size(), 1)
            << nodes << " nodes:\n" << fine.log.join('\n').toStdString();
    }
}

} // namespace
