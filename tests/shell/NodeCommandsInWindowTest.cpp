// Node commands of the window on a model that generates its nodes and holds
// integral-bridge results.
#include "ModalScript.h"
#include "ShellFixture.h"

#include "common/Patience.h"
#include "common/PromptLog.h"
#include "shell/KvdcalView.h"

// Delete Nodes after an integral-bridge analysis asks once, then deletes the results (which gives back the
// integral-bridge stage as entered, without the stages the analysis added) and the nodes of every stage: no
// stage keeps a node, no strut stands at one.
TEST(NodeCommandsInWindow, DeleteNodesAfterAnIntegralBridgeAnalysisLeavesNoNode)
{
    ShellFixture f(false);
    const QString path = f.dir.filePath(QStringLiteral("IntegralBridgeAbutment.json"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeAbutment.json"), path));
    CKervDoc* doc = f.app.OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    const std::size_t ownStages = doc->ModelData().m_stages.size();
    const std::size_t ownStruts = doc->ModelData().m_struts.size();
    {
        const PromptLog quiet; // the analysis's messages
        ASSERT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
        auto* view = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(*doc, KvdcalView::Title()));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->StatusText() == "Analysis complete"; }, kPatientWaitMs));
    }
    ASSERT_GT(doc->ModelData().m_stages.size(), ownStages) << "the analysis adds its stages";
    ASSERT_GT(doc->ModelData().m_struts.size(), ownStruts) << "and its struts";

    QString question;
    RunScripted(f, ID_DELETE_NODES, {Answer(QMessageBox::Ok, &question)});
    EXPECT_EQ(question, QStringLiteral("This change will delete the mesh and any existing results. Do you want to continue?"));
    const KervData& model = doc->ModelData();
    EXPECT_TRUE(model.m_setResults.empty());
    EXPECT_EQ(model.m_stages.size(), ownStages);
    for (std::size_t s = 0; s < model.m_stages.size(); ++s)
        EXPECT_EQ(model.m_stages[s].NumNodes(), 0) << "stage " << s;
    ASSERT_EQ(model.m_struts.size(), ownStruts);
    for (const auto& strut : model.m_struts)
        EXPECT_EQ(strut.GetNodeStrut(), 0);
    EXPECT_TRUE(model.m_stages.back().m_Analysis.GetIntegralBridgeCalcs()) << "the integral-bridge stage as entered";
    doc->SetModifiedFlag(false);
}

// The example's strut moved down to the dig level (-5 m), where a soil
// boundary stands: node generation stops, and Generate Nodes says only that
// and why, in the model's units; it never first offers to go on past levels
// in close proximity (the strut and the boundary) when it cannot.
TEST(NodeCommandsInWindow, GenerationThatStopsSaysOnlyWhy)
{
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "US" : "SI");
        ShellFixture f(false);
        const QString path = f.dir.filePath(QStringLiteral("StrutAtTheDig.json"));
        {
            SilentDocUIServices ui;
            CKervDoc stored(&ui);
            ASSERT_TRUE(stored.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json")));
            stored.ModelData().m_struts.at(0).m_dLevelStrut = -5.0;
            if (us)
                stored.ModelData().Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
            ASSERT_TRUE(stored.OnSaveDocument(path));
        }
        CKervDoc* doc = f.app.OpenDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        const std::vector<Pelix::Data::VekKervNode> nodes = doc->ModelData().m_stages[0].m_vNodes;
        QString told;
        RunScripted(f, ID_GENERATE_NODES, {Answer(QMessageBox::Ok, &told)});
        EXPECT_EQ(told, us ? QStringLiteral("Coincident soil node and fixed node at -16.404 ft! Stopping node generation.")
                           : QStringLiteral("Coincident soil node and fixed node at -5.000 m! Stopping node generation."));
        EXPECT_EQ(doc->ModelData().m_stages[0].m_vNodes.size(), nodes.size()) << "the model keeps its nodes";
        doc->SetModifiedFlag(false);
    }
}
