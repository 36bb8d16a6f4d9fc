// A finer mesh of the same wall gives nearly the same answer, and every
// stage converges at the program's default convergence settings on both.
// Two walls in sand, each on a coarse mesh (nodes 0.2 m apart) and a fine
// one (1/15 m, below the ZENF grid's 0.2 m step on the cantilever's 20 m of
// soil): a 12 m cantilever dug to 3.5 m, and an 18 m wall propped at 1 m and
// dug to 8.5 m. The fine answer lies within 2 % of the coarse one.
#include "AnalysisTestSupport.h"
#include "BenchmarkModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include "KervTestPaths.h"

using namespace analysistest;

namespace {

// Nodes 1/`perMetre` m apart (an odd number per metre, so every dig depth
// below lies midway between nodes and the formation is the same on every
// mesh) from the ground at 0 down to the bottom node.
wallmodel::WallModel Wall(bool propped, int perMetre, int soilModel)
{
    const double s = 1.0 / perMetre;
    const double depth = propped ? 24.0 : 20.0;
    const int nodes = static_cast<int>(std::lround(depth * perMetre)) + 1;
    wallmodel::WallModel w(0.0, s, nodes, 20.0);
    const int sand = w.AddMaterial(wallmodel::StiffSand());
    w.SetSoil(0, 0, 0, nodes - 1, sand);
    w.SetSoil(0, 1, 0, nodes - 1, sand);
    const auto node = [&](double d) { return static_cast<int>(std::lround(d * perMetre)); };
    // Digs the right side to a formation depth midway between two nodes.
    const auto dig = [&](double formation) { w.SetSoil(w.AddStage(), 1, 0, node(formation - s / 2), 0); };
    w.SetWall(w.AddStage(), node(propped ? 18.0 : 12.0) + 1, 1e8);
    dig(1.5);
    if (propped) {
        w.AddStrut(w.AddStage(), node(1.0), 1e8);
        dig(5.5);
        dig(8.5);
    } else {
        dig(3.5);
    }
    for (Pelix::Data::VekKervStage& stage : w.model.m_stages) {
        stage.m_Analysis.m_nAnalysisMethod = soilModel;
        stage.m_Analysis.m_dBoundaryDistLeft = stage.m_Analysis.m_dBoundaryDistRight = 20.0;
        stage.m_Converge = Pelix::Data::VekKervConverge(); // the program's defaults
    }
    return w;
}

struct Answer
{
    double topDisplacement = 0.0;
    double maxMoment = 0.0;
    double propForce = 0.0;
};

Answer Analysed(bool propped, int perMetre, int soilModel)
{
    wallmodel::WallModel w = Wall(propped, perMetre, soilModel);
    Analyse(w.model);
    const std::vector<Pelix::Data::VekKervResult>& stages = w.model.m_setResults.at(0).m_vResults;
    EXPECT_EQ(stages.size(), w.model.m_stages.size());
    for (size_t s = 0; s < stages.size(); ++s)
        EXPECT_EQ(stages[s].m_nError, 0) << w.Nodes() << " nodes, stage " << s;
    Answer a;
    const Pelix::Data::VekKervResult& last = stages.back();
    a.topDisplacement = last.m_vNodeResults.at(0).m_fDisplacement;
    for (const Pelix::Data::VekKervNodeResult& n : last.m_vNodeResults)
        a.maxMoment = std::max(a.maxMoment, std::abs(double(n.m_fBendingMoment)));
    if (propped)
        a.propForce = last.m_vStrutResults.at(0).m_dStrutForce;
    return a;
}

struct MeshCase
{
    bool propped;
    int soilModel;
};

const char* SoilModelName(int soilModel)
{
    return soilModel == CKervAnalysis::SoilModelSprings ? "Springs"
           : soilModel == CKervAnalysis::SoilModelZenf  ? "Zenf"
                                                         : "Mindlin";
}

void PrintTo(const MeshCase& c, std::ostream* os)
{
    *os << (c.propped ? "propped wall, " : "cantilever, ") << SoilModelName(c.soilModel);
}

class MeshConvergence : public ::testing::TestWithParam<MeshCase>
{
protected:
    void SetUp() override { CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf"); }
    void TearDown() override { CKervAnalysis::DataFileDir.clear(); }
};

TEST_P(MeshConvergence, FineMeshConvergesToTheCoarseAnswer)
{
    const MeshCase c = GetParam();
    const Answer coarse = Analysed(c.propped, 5, c.soilModel);
    const Answer fine = Analysed(c.propped, 15, c.soilModel);
    EXPECT_NEAR(fine.topDisplacement, coarse.topDisplacement, 0.02 * std::abs(coarse.topDisplacement));
    EXPECT_NEAR(fine.maxMoment, coarse.maxMoment, 0.02 * coarse.maxMoment);
    EXPECT_NEAR(fine.propForce, coarse.propForce, 0.02 * std::abs(coarse.propForce));
}

std::string CaseName(const ::testing::TestParamInfo<MeshCase>& info)
{
    return std::string(info.param.propped ? "ProppedWall" : "Cantilever") + SoilModelName(info.param.soilModel);
}

INSTANTIATE_TEST_SUITE_P(WallsAndSoilModels, MeshConvergence,
                         ::testing::Values(MeshCase{false, CKervAnalysis::SoilModelSprings},
                                           MeshCase{false, CKervAnalysis::SoilModelMindlin},
                                           MeshCase{false, CKervAnalysis::SoilModelZenf},
                                           MeshCase{true, CKervAnalysis::SoilModelSprings},
                                           MeshCase{true, CKervAnalysis::SoilModelMindlin},
                                           MeshCase{true, CKervAnalysis::SoilModelZenf}),
                         CaseName);

// The last stage's top displacement and largest moment; every stage must
// have converged.
Answer LastStage(wallmodel::WallModel& w)
{
    Analyse(w.model);
    const std::vector<Pelix::Data::VekKervResult>& stages = w.model.m_setResults.at(0).m_vResults;
    EXPECT_EQ(stages.size(), w.model.m_stages.size());
    for (size_t s = 0; s < stages.size(); ++s)
        EXPECT_EQ(stages[s].m_nError, 0) << "stage " << s;
    Answer a;
    a.topDisplacement = stages.back().m_vNodeResults.at(0).m_fDisplacement;
    for (const Pelix::Data::VekKervNodeResult& n : stages.back().m_vNodeResults)
        a.maxMoment = std::max(a.maxMoment, std::abs(double(n.m_fBendingMoment)));
    return a;
}

// At the default settings (200 iterations a stage) every stage converges on
// 55, 163 and 487 nodes, and the answer lies within 0.5 % of the same wall's
// iteration run to 1e-9 m and 1 Pa.
TEST_F(MeshConvergence, DeepeningCantileverConvergesWithinTheDefaultIterations)
{
    for (const int soilModel : {CKervAnalysis::SoilModelMindlin, CKervAnalysis::SoilModelZenf})
        for (const int perMetre : {3, 9, 27}) {
            SCOPED_TRACE(std::string(SoilModelName(soilModel)) + ", nodes 1/" + std::to_string(perMetre) + " m");
            wallmodel::WallModel atDefaults = benchmodels::DeepeningCantilever(perMetre, soilModel);
            const Answer a = LastStage(atDefaults);
            wallmodel::WallModel tight = benchmodels::DeepeningCantilever(perMetre, soilModel);
            for (Pelix::Data::VekKervStage& stage : tight.model.m_stages) {
                stage.m_Converge.m_dDisplacementTolerance = 1e-9;
                stage.m_Converge.m_dPressureTolerance = 1.0;
                stage.m_Converge.m_nMaxIterations = 5000;
            }
            const Answer converged = LastStage(tight);
            EXPECT_NEAR(a.topDisplacement, converged.topDisplacement, 0.005 * std::abs(converged.topDisplacement));
            EXPECT_NEAR(a.maxMoment, converged.maxMoment, 0.005 * converged.maxMoment);
        }
}

} // namespace
