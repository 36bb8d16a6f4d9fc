// From a data file to a results file without a window: open, check,
// generate nodes, analyse two factor sets, save as JSON and read it back.
#include "DataFileTestSupport.h"

#include <gtest/gtest.h>

using namespace Pelix::Data;

namespace {

// A cantilever with generated nodes: sand with calculated coefficients,
// water 2 m down, the wall from 0 to -7.5 m, the right side dug to -2 m in
// stage 1; Mindlin soil; Eurocode 7 with DA1-1 and DA1-2 selected.
KervData GeneratedCantilever()
{
    KervData model;
    VekKervNodeGenParam& params = model.m_nodeGenParams;
    params.m_nNodeGeneration = 1;
    params.m_bOverrideToeLevel = 1;
    params.m_dUserToeLevel = -7.5;
    params.m_dRigidBoundaryLevel = -10.0;
    params.m_dElementRatio = 2.0;
    params.m_nMaxNodes = 100;
    params.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);

    VekKervMaterial sand;
    sand.SetName(QStringLiteral("Sand"));
    sand.m_nIEpc = 1;
    sand.m_dPhi = 32.0;
    sand.m_dWallSoilfric_Ratio = 0.5;
    sand.m_dUnitWeight = 19000.0;
    sand.m_dEref = 30e6;
    sand.m_dKref = 0.45;
    sand.m_dKratio = 0.45;
    model.m_materials = {sand};

    VekKervStage initial;
    initial.SetName(QStringLiteral("Initial condition"));
    // Layers name a material by its place counted from 1, so 1 is the sand in m_materials[0], and
    // 0 would mean no soil.
    initial.m_vLeftLayers = initial.m_vRightLayers = {VekLayer(0.0, 1)};
    for (int side = 0; side < 2; ++side)
        initial.Water(side).m_vPoints.push_back(VekGroundWater::Point(0.0, -2.0, 0.0));
    // A reference into initial: what is set through it has to be set before the copy below, or dug
    // would miss it.
    VekKervAnalysis& analysis = initial.m_Analysis;
    analysis.m_nAnalysisMethod = 1; // Mindlin
    analysis.m_dBoundaryDistLeft = analysis.m_dBoundaryDistRight = 20.0;
    initial.m_vMefp.resize(1);
    // The copy carries the layers, water, analysis settings and m_vMefp entry into the second
    // stage; the lines below change dug alone.
    VekKervStage dug = initial;
    dug.SetName(QStringLiteral("Excavate right"));
    dug.m_vWallEIProfile = {{5e7, 0.0}};
    // Material 0 from level 0 and sand from -2 take the top 2 m off the right side, while the left
    // keeps its soil up to 0.
    dug.m_vRightLayers = {VekLayer(0.0, 0), VekLayer(-2.0, 1)};
    model.m_stages = {initial, dug};
    return model;
}

QString Saved(const QTemporaryDir& dir, const QString& name) { return dir.filePath(name); }

} // namespace

TEST(KervDocEndToEnd, DataFileToCheckedAnalysedJsonResultsAndBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kvd = Saved(dir, QStringLiteral("cantilever.kvd"));
    {
        // The author lives in its own block, so it is gone before the file is opened and doc knows
        // the model from the disk alone.
        CKervDoc author;
        author.ModelData() = GeneratedCantilever();
        ASSERT_TRUE(author.OnSaveDocument(kvd));
    }

    CKervDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(kvd));
    ASSERT_TRUE(doc.GenerateNodes());
    // GeneratedCantilever gives its stages no nodes, so the ones counted here come from
    // GenerateNodes.
    ASSERT_GE(doc.ModelData().m_stages[0].NumNodes(), 4);
    int status = 99;
    QString report;
    doc.CheckData(status, report);
    // Warnings may pass; the errors status fails the test, and the report is then printed.
    EXPECT_NE(status, CheckDataErrors) << report.toStdString();
    doc.RunAnalysis(nullptr, false);

    // A reference to the document's data, not a copy: the comparisons at the end read it as it
    // stands after the save.
    const KervData& analysed = doc.ModelData();
    ASSERT_EQ(analysed.m_setResults.size(), 2u);
    EXPECT_EQ(analysed.m_setResults[0].m_FactorSet.Name(), "DA1-1");
    EXPECT_EQ(analysed.m_setResults[1].m_FactorSet.Name(), "DA1-2");
    for (const VekKervSetResult& set : analysed.m_setResults) {
        // One result per stage, so index 1 is the excavation, where the two sides differ and the
        // wall has to move.
        ASSERT_EQ(set.m_vResults.size(), 2u);
        EXPECT_EQ(set.m_vResults[1].m_nError, 0) << set.m_FactorSet.Name().toStdString();
        EXPECT_NE(set.m_vResults[1].m_vNodeResults[0].m_fDisplacement, 0.0f);
    }

    const QString json = Saved(dir, QStringLiteral("cantilever.json"));
    ASSERT_TRUE(doc.OnSaveDocument(json));
    CKervDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(json));
    const KervData& read = reopened.ModelData();
    ASSERT_EQ(read.m_setResults.size(), analysed.m_setResults.size());
    for (std::size_t r = 0; r < read.m_setResults.size(); ++r) {
        EXPECT_EQ(read.m_setResults[r].m_FactorSet.Name(), analysed.m_setResults[r].m_FactorSet.Name());
        DataFileTest::ExpectSameRecords(read.m_setResults[r].m_vResults, analysed.m_setResults[r].m_vResults,
                                        "stage results");
    }
    // The stages hold the generated nodes, so this also shows that the nodes survive the JSON
    // file.
    DataFileTest::ExpectSameRecords(read.m_stages, analysed.m_stages, "stages");
}
