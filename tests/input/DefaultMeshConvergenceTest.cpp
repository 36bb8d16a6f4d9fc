// A new model's mesh is fine enough: walls built as a user builds them and
// meshed at the node-generation values a new model takes give the top
// displacement and the largest moment of their last stage within 2 % of the
// same walls on a fine mesh, for each soil model. The walls: the cantilever
// the new-model wizard starts (dug 3 m in sand, the toe it offers, -10 m),
// a cantilever read from a file that leaves the node-generation values out
// (dug 3 m in dry sand, toe -9 m, EI 50,000 kN.m2/m) and the example propped
// wall. The wizard's cantilever gets enough nodes for every soil model.
#include "InputTestModel.h"

#include "input/core/AnalysisDataForm.h"
#include "calc/CKervAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include "KervTestPaths.h"

using namespace Pelix::Data;

namespace {

enum SoilModel : int { Zenf = 0, Mindlin = 1, Springs = 2 };

// A document whose analyses find the ZENF soil matrices of the source tree.
struct Document
{
    Document() { CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf"); }
    ~Document() { CKervAnalysis::DataFileDir.clear(); }
    KervData& Model() { return doc.ModelData(); }

    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};

void UseSoilModel(KervData& model, int soil)
{
    for (VekKervStage& stage : model.m_stages)
        stage.m_Analysis.m_nAnalysisMethod = soil;
}

// The wall as read from a file of the source tree.
std::function<void(Document&)> FromFile(const char* file)
{
    return [file](Document& d) {
        d.doc.SetAutomationMode(true);
        ASSERT_TRUE(d.doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/") + QString::fromLatin1(file)));
    };
}

// File New and the wizard as a user fills it in: staged construction, nodes
// generated, the toe and the rigid boundary the wizard offers (-10 m and
// -20 m: 7 m of embedment for a 3 m dig in phi' 30 deg sand, where a
// free-earth check asks for about 3.3 m), one layer of sand (phi' 30 deg, 20 kN/m3, E 20 MPa) on both sides from 0, boundaries
// 10 m; then, with the water at the rigid boundary, a stage that puts in the
// wall (EI 100,000 kN.m2/m) and digs the right side to -3 m.
void BuildWizardCantilever(Document& d)
{
    d.doc.OnNewDocument();
    d.Model().Units().SetSystem(CUnit::System::Metric);
    NewModelWizardForm form(d.doc);
    WizardBasicValues basic = form.Basic().Values();
    basic.m_nProblemType = 1;
    basic.m_nGeneration = 0;
    basic.m_nToeChoice = 1;
    EXPECT_EQ(basic.m_fToeLevel, -10.0f) << "the toe the wizard offers";
    form.Basic().Edit(basic);
    MaterialWizardValues sand;
    sand.m_sDescription = "Sand";
    sand.m_fUnitWeight = 20.0f;
    sand.m_fK0 = 0.5f;
    sand.m_fE0 = 20000.0f;
    sand.m_fC0 = 0.0f;
    sand.m_coefficients = {30.0f, 0.0f, 0.0f, 0.0f};
    sand.m_dKr = 0.45;
    WizardStageValues stage = form.Stage().Values();
    stage.m_fBoundaryLeft = stage.m_fBoundaryRight = 10.0f;
    FinishOneLayerWizard(form, d.ui, sand, stage);
    KervData& m = d.Model();
    VekKervStage& initial = m.m_stages[0];
    for (int side = 0; side < 2; ++side)
        initial.Water(side).m_vPoints.push_back(VekGroundWater::Point(0.0, m.m_nodeGenParams.GetBaseLevel(), 0.0));
    VekKervStage dug = initial;
    dug.SetName("Dig");
    dug.m_vWallEIProfile = {{1e8, 0.0}};
    dug.m_vRightLayers = {VekLayer(0.0, 0), VekLayer(-3.0, 1)};
    m.m_stages.push_back(dug);
}

// The fine mesh of a new model: no element longer than 25 mm, graded by
// 1.1 (about 400 nodes on a 10 m wall).
void RefineByElementLength(KervData& model)
{
    model.m_nodeGenParams.m_dMaxElementLength = 0.025;
    model.m_nodeGenParams.m_dElementRatio = 1.1;
    model.m_nodeGenParams.m_nMaxNodes = 1000;
}

// The fine mesh of a file without a maximum element length: a wall EI-profile level (with the EI the wall has there)
// every half metre from a quarter metre below the wall top down to the toe,
// so that soil boundaries on whole and half metres fall between two of
// them, graded by 1.1 (about 400 nodes on these walls).
void Refine(KervData& model)
{
    constexpr double spacing = 0.5;
    const double toe = model.m_nodeGenParams.ToeLevel(0);
    for (std::size_t s = 1; s < model.m_stages.size(); ++s) {
        auto& profile = model.m_stages[s].m_vWallEIProfile;
        const auto given = profile;
        for (double level = given.front().GetLevel() - 0.5 * spacing; level > toe + 0.25 * spacing; level -= spacing) {
            const auto above = std::find_if(given.rbegin(), given.rend(),
                                            [level](const VekLevelRelatedParameter& e) { return e.GetLevel() >= level; });
            profile.emplace_back(above->GetValue(), level);
        }
        std::stable_sort(profile.begin(), profile.end(),
                         [](const auto& a, const auto& b) { return a.GetLevel() > b.GetLevel(); });
    }
    model.m_nodeGenParams.m_dElementRatio = 1.1;
    model.m_nodeGenParams.m_nMaxNodes = 1000;
}

struct Answer
{
    double topDisplacement = 0.0;
    double largestMoment = 0.0;
    int nodes = 0;
};

// Analysed as the Analyse command does (nodes generated first); the last
// stage of the first result set.
Answer Analysed(Document& d)
{
    QString report;
    EXPECT_NE(d.doc.AnalyseChecked(nullptr, report), CheckDataErrors) << qPrintable(report);
    const KervData& m = d.Model();
    Answer a;
    if (m.m_setResults.empty() || m.m_setResults[0].m_vResults.size() != m.m_stages.size())
        return a;
    const VekKervResult& r = m.m_setResults[0].m_vResults.back();
    EXPECT_EQ(r.m_nError, 0) << qPrintable(r.m_vIterLog.join('\n'));
    a.nodes = static_cast<int>(r.m_vNodeResults.size());
    if (r.m_vNodeResults.empty())
        return a;
    a.topDisplacement = std::abs(double(r.m_vNodeResults.front().m_fDisplacement));
    for (const VekKervNodeResult& n : r.m_vNodeResults)
        a.largestMoment = std::max(a.largestMoment, std::abs(double(n.m_fBendingMoment)));
    return a;
}

void ExpectDefaultMeshNearTheFineMesh(int soil)
{
    struct Wall
    {
        const char* name;
        std::function<void(Document&)> build;
        std::function<void(KervData&)> refine;
    };
    const Wall walls[] = {
        {"the wizard's cantilever", BuildWizardCantilever, RefineByElementLength},
        {"cantilever from a file without node-generation values", FromFile("tests/input/models/DugCantilever.json"),
         Refine},
        {"examples/models/ProppedWall.json", FromFile("examples/models/ProppedWall.json"), Refine},
    };
    for (const Wall& wall : walls) {
        SCOPED_TRACE(wall.name);
        Document coarse;
        wall.build(coarse);
        UseSoilModel(coarse.Model(), soil);
        const Answer a = Analysed(coarse);
        Document fine;
        wall.build(fine);
        UseSoilModel(fine.Model(), soil);
        wall.refine(fine.Model());
        const Answer f = Analysed(fine);
        ASSERT_GT(f.nodes, 300);
        EXPECT_LE(a.nodes, coarse.Model().m_nodeGenParams.m_nMaxNodes);
        EXPECT_NEAR(a.topDisplacement, f.topDisplacement, 0.02 * f.topDisplacement) << a.nodes << " nodes";
        EXPECT_NEAR(a.largestMoment, f.largestMoment, 0.02 * f.largestMoment) << a.nodes << " nodes";
    }
}

} // namespace

TEST(DefaultMesh, SpringsGiveTheFineMeshAnswerWithinTwoPercent) { ExpectDefaultMeshNearTheFineMesh(Springs); }
TEST(DefaultMesh, MindlinGivesTheFineMeshAnswerWithinTwoPercent) { ExpectDefaultMeshNearTheFineMesh(Mindlin); }
TEST(DefaultMesh, ZenfGivesTheFineMeshAnswerWithinTwoPercent) { ExpectDefaultMeshNearTheFineMesh(Zenf); }

// The wizard's cantilever: springs can be chosen once the nodes are
// generated, and every soil model analyses it to the end (at ratio 2 it had
// 4 nodes: no springs, and Mindlin and ZENF stopped, the displacement
// excessive). It is built with the toe the wizard offers: a toe at -6 m
// (3 m of embedment, where a free-earth check asks for about 3.3 m) leaves
// the wall at the edge of failure: on a fine mesh the springs stop, the
// displacement excessive.
TEST(DefaultMesh, TheWizardsCantileverAnalysesWithEverySoilModel)
{
    Document d;
    BuildWizardCantilever(d);
    ASSERT_TRUE(d.doc.GenerateNodes());
    d.doc.m_nCurrentStage = 1;
    AnalysisDataForm settings(d.doc);
    settings.Load();
    EXPECT_TRUE(settings.Enables().m_bSpring) << qPrintable(settings.SpringUnavailableReason());
    for (int soil : {Springs, Mindlin, Zenf}) {
        SCOPED_TRACE(soil);
        UseSoilModel(d.Model(), soil);
        EXPECT_GT(Analysed(d).topDisplacement, 0.0);
    }
}
