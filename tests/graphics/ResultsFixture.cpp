#include "ResultsFixture.h"

#include "app/KervDataCheck.h"

#include <gtest/gtest.h>
#include "KervTestPaths.h"

namespace {

const KervData& AnalysedModel()
{
    static const KervData model = [] {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd")));
        if (doc.ModelData().m_nodeGenParams.m_nNodeGeneration != 0) {
            EXPECT_TRUE(doc.GenerateNodes());
        }
        int status = 0;
        QString report;
        doc.CheckData(status, report);
        doc.RunAnalysis(nullptr, false);
        return doc.ModelData();
    }();
    return model;
}

} // namespace

std::unique_ptr<CKervDoc> AnalysedProppedWall()
{
    auto doc = std::make_unique<CKervDoc>();
    doc->SetAutomationMode(true);
    doc->ModelData() = AnalysedModel();
    doc->m_nCurrentStage = 3;
    doc->m_bFullGraphicalOutput = true;   // as an analysis leaves it
    return doc;
}

std::unique_ptr<ResultsPlot> WallCurvesPlot(CKervDoc& doc)
{
    auto plot = std::make_unique<ResultsPlot>(&doc);
    plot->OnInitialUpdate(false);
    plot->m_bShowDisplacement = plot->m_bShowBending = plot->m_bShowShear = 1;
    return plot;
}
