#include "ResultsFixture.h"

#include "app/KervDataCheck.h"

#include <functional>

#include <gtest/gtest.h>
#include "KervTestPaths.h"

namespace {

// The bundled example, edited as a user would in its data, with nodes
// generated and analysed as the Analyse command does. Its coarse mesh of
// element ratio 2 alone (a maximum element length longer than the wall) is
// the one whose plots these tests lay out.
KervData AnalysedModel(const std::function<void(KervData&)>& edit)
{
    return AnalysedFile(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"), [&](KervData& model) {
        model.m_nodeGenParams.m_dMaxElementLength = 1000.0;
        edit(model);
    });
}

std::unique_ptr<CKervDoc> DocumentOf(const KervData& model)
{
    auto doc = std::make_unique<CKervDoc>();
    doc->SetAutomationMode(true);
    doc->ModelData() = model;
    doc->m_nCurrentStage = 3;
    doc->m_bFullGraphicalOutput = true;   // as an analysis leaves it
    return doc;
}

} // namespace

KervData AnalysedFile(const QString& path, const std::function<void(KervData&)>& edit)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    edit(doc.ModelData());
    if (doc.ModelData().m_nodeGenParams.m_nNodeGeneration != 0) {
        EXPECT_TRUE(doc.GenerateNodes());
    }
    int status = 0;
    QString report;
    doc.CheckData(status, report);
    doc.RunAnalysis(nullptr, false);
    return doc.ModelData();
}

std::unique_ptr<CKervDoc> AnalysedDocument(const QString& path, int stage, const std::function<void(KervData&)>& edit)
{
    auto doc = DocumentOf(AnalysedFile(path, edit));
    doc->m_nCurrentStage = stage;
    return doc;
}

std::unique_ptr<CKervDoc> AnalysedProppedWall()
{
    static const KervData model = AnalysedModel([](KervData&) {});
    return DocumentOf(model);
}

std::unique_ptr<CKervDoc> AnalysedProppedWallInUSUnits()
{
    static const KervData model =
        AnalysedModel([](KervData& data) { data.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary); });
    return DocumentOf(model);
}

std::unique_ptr<CKervDoc> AnalysedProppedWallWithThinLayer()
{
    static const KervData model = AnalysedModel([](KervData& data) {
        for (Pelix::Data::VekKervStage& stage : data.m_stages)
            for (int side = 0; side < 2; ++side) {
                // Under the last layer's top (-6 m): 1.5 m of the first material, then the last again.
                std::vector<Pelix::Data::VekLayer>& layers = stage.Layers(side);
                Pelix::Data::VekLayer thin = layers.front(), below = layers.back();
                thin.SetTopLevel(-8.0);
                thin.SetMaterial(1);
                below.SetTopLevel(-9.5);
                layers.push_back(thin);
                layers.push_back(below);
            }
    });
    return DocumentOf(model);
}

std::unique_ptr<ResultsPlot> WallCurvesPlot(CKervDoc& doc)
{
    auto plot = std::make_unique<ResultsPlot>(&doc);
    plot->OnInitialUpdate(false);
    plot->m_bShowDisplacement = plot->m_bShowBending = plot->m_bShowShear = 1;
    return plot;
}
