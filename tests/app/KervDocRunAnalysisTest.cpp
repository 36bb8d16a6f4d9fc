// The analysis run: which factor sets run into which result sets, the
// generated integral-bridge stages, and re-analysis.
#include "app/KervDoc.h"
#include "DataFileTestSupport.h"
#include "tests/calc/AnalysisTestSupport.h"
#include "tests/calc/IntegralBridgeTestSupport.h"

#include <gtest/gtest.h>

using namespace Pelix::Data;
using Pelix::VekGlobal::FactorSetType;
using wallmodel::WallModel;

namespace {

constexpr int Nodes = 41;

// A cantilever with calculated coefficients, so that soil factors apply.
WallModel FactoredCantilever()
{
    WallModel w(0.0, 0.25, Nodes, 5.0);
    const int sand = w.AddMaterial(wallmodel::StiffSand());
    VekKervMaterial& m = w.model.m_materials[0];
    m.m_nIEpc = 1;
    m.m_dPhi = 32.0;
    m.m_dWallSoilfric_Ratio = 0.5;
    w.SetSoil(0, 0, 0, Nodes - 1, sand);
    w.SetSoil(0, 1, 0, Nodes - 1, sand);
    const int s1 = w.AddStage();
    w.SetWall(s1, 30, 5e7);
    w.SetSoil(s1, 1, 0, 7, 0);
    return w;
}

int IndexOfSet(const KervData& model, const QString& name)
{
    for (std::size_t i = 0; i < model.m_factorSets.size(); ++i)
        if (model.m_factorSets[i].Name() == name)
            return static_cast<int>(i);
    return -1;
}

QStringList StageNames(const KervData& model)
{
    QStringList names;
    for (const VekKervStage& stage : model.m_stages)
        names << stage.Name();
    return names;
}

} // namespace

TEST(RunAnalysis, UnfactoredThenTheCodesSetsFillResultSetsInOrder)
{
    CKervDoc doc;
    KervData& model = doc.ModelData();
    model = FactoredCantilever().model;
    model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    model.m_nodeGenParams.m_bIncludeUnfactored = true;
    analysistest::RecordingCallback cb;
    doc.RunAnalysis(&cb, false);

    const int sls = IndexOfSet(model, "SLS"), da11 = IndexOfSet(model, "DA1-1"), da12 = IndexOfSet(model, "DA1-2");
    ASSERT_EQ(model.m_setResults.size(), 3u);
    EXPECT_EQ(model.m_resultSetToPFSetMap, (std::map<int, int>{{0, sls}, {1, da11}, {2, da12}}));
    const QString names[] = {"SLS", "DA1-1", "DA1-2"};
    for (int r = 0; r < 3; ++r) {
        const VekKervSetResult& set = model.m_setResults[r];
        EXPECT_EQ(set.m_FactorSet.Name(), names[r]);
        ASSERT_EQ(set.m_vResults.size(), 2u);
        EXPECT_EQ(set.m_vResults[1].m_nError, 0) << names[r].toStdString();
    }
    EXPECT_EQ(cb.tags.count("analyse"), 3);
    EXPECT_EQ(cb.completed, 3);
    // DA1-2 factors tan phi: a weaker soil and a larger head displacement than unfactored.
    const float sls0 = model.m_setResults[0].m_vResults[1].m_vNodeResults[0].m_fDisplacement;
    const float da120 = model.m_setResults[2].m_vResults[1].m_vNodeResults[0].m_fDisplacement;
    EXPECT_GT(std::abs(da120), std::abs(sls0) * 1.05f);
}

TEST(RunAnalysis, NoSetToRunAddsNoResultSet)
{
    CKervDoc doc;
    doc.ModelData() = FactoredCantilever().model;
    doc.ModelData().m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetDirectKp);
    doc.RunAnalysis(nullptr, false);
    EXPECT_TRUE(doc.ModelData().m_setResults.empty());
    EXPECT_EQ(doc.ModelData().m_stages.size(), 2u);
}

// A run that fails in stage 0 leaves no stage with results: the input stays
// open and an edit asks nothing. One that fails later keeps the stages before.
TEST(RunAnalysis, OnlyAStageThatRanGivesResults)
{
    for (int failing : {0, 1}) {
        SCOPED_TRACE(failing);
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.ModelData() = FactoredCantilever().model;
        // Artesian water on the left: the pore pressure rises faster than the soil weight.
        for (int s = failing; s < 2; ++s)
            doc.ModelData().m_stages[static_cast<size_t>(s)].m_LeftWater.m_vPoints = {{0.0, -0.25, 0.0},
                                                                                     {0.0, -5.25, 5e5}};
        doc.RunAnalysis(nullptr, false);
        ASSERT_EQ(doc.ModelData().m_setResults.size(), 1u);
        const auto& stages = doc.ModelData().m_setResults[0].m_vResults;
        ASSERT_EQ(stages.size(), static_cast<size_t>(failing + 1));
        ASSERT_NE(stages.back().m_nError, 0);
        EXPECT_EQ(doc.ResultsExist(), failing > 0);
        ui.m_messages.clear();
        EXPECT_TRUE(doc.ConfirmAndDeleteResults(true, false, false, false));
        EXPECT_EQ(ui.m_messages.size(), failing > 0 ? 1 : 0) << "asked before results are deleted";
    }
}

TEST(RunAnalysis, TwoThermalStagesFollowAnIntegralBridgeStageNearTheEnd)
{
    struct Case
    {
        int flagged;
        bool pd6694, back;
        QStringList appended;
    };
    const Case cases[] = {
        {0, true, true, {}},
        {2, true, true, {}},
        {4, false, false, {"SUMMER EXPANSION", "WINTER CONTRACTION"}},
        {4, false, true, {"WINTER CONTRACTION", "SUMMER EXPANSION"}},
        {4, true, false, {"WINTER CONTRACTION", "SUMMER EXPANSION"}},
        {3, true, true, {"SUMMER EXPANSION"}},
        {3, false, false, {"WINTER CONTRACTION"}},
    };
    for (const Case& c : cases) {
        CKervDoc doc;
        KervData& model = doc.ModelData();
        model = FactoredCantilever().model;
        while (model.m_stages.size() < 5)
            model.m_stages.push_back(model.m_stages.back());
        for (int s = 0; s < 5; ++s)
            model.m_stages[s].SetName(QStringLiteral("Stage %1").arg(s));
        model.m_stages[c.flagged].m_Analysis.SetIntegralBridgeCalcs(true);
        model.m_integralBridgeData.m_cFullPD6694 = c.pd6694 ? 1 : 0;
        model.m_integralBridgeData.m_cAnalysisAtWallBack = c.back ? 1 : 0;
        model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetDirectKp); // nothing runs
        doc.RunAnalysis(nullptr, false);

        const std::string what = "flag on stage " + std::to_string(c.flagged);
        EXPECT_EQ(StageNames(model).mid(5), c.appended) << what;
        for (int s = 5; s < static_cast<int>(model.m_stages.size()); ++s) {
            // A copy of the stage as defined, in all but its name.
            VekKervStage copy = model.m_stages[s];
            copy.SetName(model.m_stages[c.flagged].Name());
            EXPECT_EQ(DataFileTest::RecordBytes(copy), DataFileTest::RecordBytes(model.m_stages[c.flagged])) << what;
        }
    }
}

TEST(RunAnalysis, AnIntegralBridgeRunEndsWithTwoStagesAfterTheFlaggedOne)
{
    CKervDoc doc;
    KervData& model = doc.ModelData();
    model = ibtest::Abutment(true).model;
    doc.RunAnalysis(nullptr, false);
    ASSERT_EQ(model.m_setResults.size(), 1u);
    ASSERT_EQ(model.m_stages.size(), 5u);
    EXPECT_TRUE(model.m_stages[2].m_Analysis.GetIntegralBridgeCalcs());
    EXPECT_TRUE(model.m_stages[3].Name().startsWith("SUMMER EXPANSION"));
    EXPECT_TRUE(model.m_stages[4].Name().startsWith("WINTER CONTRACTION"));
}

TEST(RunAnalysis, TestProcedureReanalysisKeepsAndMakesResultSets)
{
    DataFileTest::RunModeGuard mode(AnalysisRunMode::TestProcedure);
    CKervDoc doc;
    KervData& model = doc.ModelData();
    model = FactoredCantilever().model;
    doc.RunAnalysis(nullptr, false);
    ASSERT_EQ(model.m_setResults.size(), 1u);
    const VekKervResult before = model.m_setResults[0].m_vResults[1];

    // Now three sets run, though the model holds one result set.
    model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    model.m_nodeGenParams.m_bIncludeUnfactored = true;
    doc.KeepResultsAndReanalyse();
    ASSERT_EQ(model.m_setResults.size(), 3u);
    const VekKervSetResult& first = model.m_setResults[0];
    ASSERT_EQ(first.m_vResults2.size(), 2u);
    EXPECT_EQ(first.m_vResults2[1].m_vNodeResults[0].m_fDisplacement, before.m_vNodeResults[0].m_fDisplacement);
    for (const VekKervSetResult& set : model.m_setResults)
        EXPECT_EQ(set.m_vResults.size(), 2u);
}

TEST(RunAnalysis, ReanalyseStartsFromNoResultSets)
{
    CKervDoc doc;
    KervData& model = doc.ModelData();
    model = FactoredCantilever().model;
    model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    doc.RunAnalysis(nullptr, false);
    ASSERT_EQ(model.m_setResults.size(), 2u);
    doc.Reanalyse();
    ASSERT_EQ(model.m_setResults.size(), 2u);
    EXPECT_EQ(model.m_setResults[1].m_FactorSet.Name(), "DA1-2");
    EXPECT_TRUE(model.m_setResults[0].m_vResults2.empty());
}

TEST(RunAnalysis, OpeningAModelWithResultsReanalysesItOnlyInTestProcedureMode)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("analysed.kvd"));
    {
        CKervDoc author;
        author.ModelData() = FactoredCantilever().model;
        author.CheckEarthPressureCoefficients(); // as the Analyse command does first
        author.RunAnalysis(nullptr, false);
        // Results that a new analysis would not give.
        author.ModelData().m_setResults[0].m_vResults[1].m_vNodeResults[0].m_fDisplacement = 1.0f;
        ASSERT_TRUE(author.OnSaveDocument(path));
    }
    {
        CKervDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.ModelData().m_setResults[0].m_vResults[1].m_vNodeResults[0].m_fDisplacement, 1.0f);
        EXPECT_TRUE(doc.ModelData().m_setResults[0].m_vResults2.empty());
    }
    DataFileTest::RunModeGuard mode(AnalysisRunMode::TestProcedure);
    CKervDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const VekKervSetResult& set = doc.ModelData().m_setResults.at(0);
    ASSERT_EQ(set.m_vResults2.size(), 2u);
    EXPECT_EQ(set.m_vResults2[1].m_vNodeResults[0].m_fDisplacement, 1.0f);
    ASSERT_EQ(set.m_vResults.size(), 2u);
    EXPECT_NE(set.m_vResults[1].m_vNodeResults[0].m_fDisplacement, 1.0f);
    EXPECT_EQ(set.m_vResults[1].m_nError, 0);
}

// An embedded abutment dug 6 m in front (toe 12 m, rigid base 20 m below the
// top): the dig leaves the ground in front above its at-rest pressure all the
// way down, so the front's H' search finds no crossing and runs to the bottom
// node, 14 m below the dig, where the wall does not move (d' near 0). The
// analysis then fails in the front's winter stage; the messages say why H'
// took the whole depth, whatever the front's start.
TEST(RunAnalysis, AFrontHWithNoCrossingSaysItRanToTheBottom)
{
    for (const double startH : {5.0, 2.0}) {
        SCOPED_TRACE(startH);
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeFrontUnloaded.json")));
        doc.ModelData().m_integralBridgeData.m_dInitialHfront = startH;
        analysistest::RecordingCallback cb;
        doc.RunAnalysis(&cb, false);
        const QStringList said = cb.messages.filter(QStringLiteral("Right side: the effective pressures stay off the at-rest profile"));
        ASSERT_EQ(said.size(), 1) << cb.messages.join("|").toStdString();
        EXPECT_TRUE(said[0].contains(QStringLiteral("14.00 m below the formation level"))) << said[0].toStdString();
        EXPECT_TRUE(cb.messages.filter(QStringLiteral("Left side: the effective pressures")).isEmpty());
    }
}
