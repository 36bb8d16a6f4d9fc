// The automation object called directly: units, index checks, stages,
// the data check, exports and the document's lifetime.
#include "shell/automation/KervComAuto.h"

#include "app/KervDoc.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/util/Dimension.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace D = Pelix::Dimension;
using Pelix::Data::CUnit;

namespace {

QString ExamplePath() { return QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"); }

// Opens documents the way the program does under automation, silently.
struct TestHost : IKervAutomationHost
{
    SilentDocUIServices ui;
    std::vector<std::unique_ptr<CKervDoc>> docs;
    int shown = 0;

    CKervDoc* OpenDocument(const QString& path) override
    {
        auto doc = std::make_unique<CKervDoc>(&ui);
        doc->SetAutomationMode(true);
        if (!doc->OnOpenDocument(path))
            return nullptr;
        docs.push_back(std::move(doc));
        return docs.back().get();
    }
    void CloseDocument(CKervDoc& doc) override
    {
        std::erase_if(docs, [&](const auto& d) { return d.get() == &doc; });
    }
    void ShowMainWindow() override { ++shown; }
    bool IsAutomationMode() const override { return true; }
};

struct Example : ::testing::Test
{
    TestHost host;
    CKervComAuto auto_{host};

    void SetUp() override
    {
        ASSERT_EQ(auto_.Open(ExamplePath()), 0);
        if (model().m_nodeGenParams.IsNodeGenerationAutomatic() != 0) {
            ASSERT_EQ(auto_.GenerateNodes(), 0);
        }
    }
    CKervDoc& doc() { return *auto_.Document(); }
    KervData& model() { return doc().ModelData(); }
};

#define EXPECT_REFUSED(call) EXPECT_THROW((void)(call), KervAutomationError) << #call

} // namespace

TEST(KervComAuto, ArithmeticShowAndCallsWithoutADocument)
{
    TestHost host;
    CKervComAuto a(host);
    EXPECT_FLOAT_EQ(a.Add(1.5f, 2.0f), 3.5f);
    EXPECT_FLOAT_EQ(a.Subtract(1.5f, 2.0f), -0.5f);
    EXPECT_FLOAT_EQ(a.Multiply(1.5f, 2.0f), 3.0f);
    EXPECT_TRUE(std::isinf(a.Divide(1.0f, 0.0f)));
    a.Show();
    EXPECT_EQ(host.shown, 1);
    EXPECT_EQ(a.IsAutomationMode(), 1);
    EXPECT_REFUSED(a.GetNumStages());
    EXPECT_REFUSED(a.Save());
    EXPECT_REFUSED(a.Open(QStringLiteral("/nonexistent/model.kvd")));
    EXPECT_REFUSED(a.Open(QString()));
    EXPECT_EQ(a.Document(), nullptr);
}

// Getters return stored x conversion, setters store value / conversion, in
// both unit systems; raw values pass unchanged.
TEST_F(Example, UnitRuleForEveryDimensionInBothSystems)
{
    ASSERT_GT(auto_.GetNumMaterials(), 0);
    ASSERT_GT(auto_.GetNumStruts(), 0);
    ASSERT_GT(auto_.GetNumNodes(), 1);
    auto& mat = model().m_materials[0];
    auto& strut = model().m_struts[0];
    auto& node = model().m_stages[1].m_vNodes[1];
    auto& analysis = model().m_stages[1].m_Analysis;
    if (model().m_stages[1].m_LeftWater.m_vPoints.empty())
        model().m_stages[1].m_LeftWater.m_vPoints.emplace_back(0.0, 0.0, 0.0);
    auto& water = model().m_stages[1].m_LeftWater.m_vPoints[0];
    CKervComAuto& a = auto_;
    struct Case
    {
        const char* name;
        int dimension;      // D::None: raw
        bool perLength;
        std::function<void(double)> set;
        std::function<double()> get;
        std::function<double()> stored;
    };
    const std::vector<Case> cases = {
        {"unit weight", D::UnitWeight, false, [&](double v) { a.SetMaterialUnitWeight(0, v); },
         [&] { return a.GetMaterialUnitWeight(0); }, [&] { return mat.m_dUnitWeight; }},
        {"E", D::Stress, false, [&](double v) { a.SetMaterialE(0, v); }, [&] { return a.GetMaterialE(0); },
         [&] { return mat.m_dEref; }},
        {"cohesion", D::Stress, false, [&](double v) { a.SetMaterialCohesion(0, v); },
         [&] { return a.GetMaterialCohesion(0); }, [&] { return mat.m_dRefCohesion; }},
        {"reference level", D::Length, false, [&](double v) { a.SetMaterialReferenceLevel(0, v); },
         [&] { return a.GetMaterialReferenceLevel(0); }, [&] { return mat.m_dRefLevel; }},
        {"cohesion gradient", D::Stress, true, [&](double v) { a.SetMaterialCohesionGradient(0, v); },
         [&] { return a.GetMaterialCohesionGradient(0); }, [&] { return mat.m_dCohesionGradient; }},
        {"E gradient", D::Stress, true, [&](double v) { a.SetMaterialEGradient(0, v); },
         [&] { return a.GetMaterialEGradient(0); }, [&] { return mat.m_dEGradient; }},
        {"K0", D::None, false, [&](double v) { a.SetMaterialK0(0, v); }, [&] { return a.GetMaterialK0(0); },
         [&] { return mat.m_dKref; }},
        {"phi", D::None, false, [&](double v) { a.SetMaterialPhi(0, v); }, [&] { return a.GetMaterialPhi(0); },
         [&] { return mat.m_dPhi; }},
        {"delta/phi", D::None, false, [&](double v) { a.SetMaterialDeltaPhiRatio(0, v); },
         [&] { return a.GetMaterialDeltaPhiRatio(0); }, [&] { return mat.m_dWallSoilfric_Ratio; }},
        {"Kr", D::None, false, [&](double v) { a.SetMaterialKr(0, v); }, [&] { return a.GetMaterialKr(0); },
         [&] { return mat.m_dKratio; }},
        {"node EI", D::NodeEI, false, [&](double v) { a.SetNodeEI(1, 1, v); }, [&] { return a.GetNodeEI(1, 1); },
         [&] { return node.GetEIVal(); }},
        {"spring length", D::Length, false, [&](double v) { a.SetNodeLeftSpringLength(1, 1, v); },
         [&] { return a.GetNodeLeftSpringLength(1, 1); }, [&] { return node.GetLeftSpringLength(); }},
        {"strut prestress", D::ForcePerRun, false, [&](double v) { a.SetStrutPrestress(0, v); },
         [&] { return a.GetStrutPrestress(0); }, [&] { return strut.m_dPrestress; }},
        {"strut stiffness", D::Stress, false, [&](double v) { a.SetStrutStiffness(0, v); },
         [&] { return a.GetStrutStiffness(0); }, [&] { return strut.m_dStiffness; }},
        {"strut angle", D::None, false, [&](double v) { a.SetStrutAngle(0, v); },
         [&] { return a.GetStrutAngle(0); }, [&] { return strut.m_dAngle; }},
        {"strut lever arm", D::Length, false, [&](double v) { a.SetStrutLeverArm(0, v); },
         [&] { return a.GetStrutLeverArm(0); }, [&] { return strut.m_dLeverArm; }},
        {"E at rigid boundary", D::Stress, false, [&](double v) { a.SetLeftERigidBoundary(1, v); },
         [&] { return analysis.m_dELeft * model().Units().Conversion(D::Stress); }, [&] { return analysis.m_dELeft; }},
        {"stage E gradient", D::Stress, true, [&](double v) { a.SetRightEGradient(1, v); },
         [&] { return a.GetRightEGradient(1); }, [&] { return analysis.m_dEGradientRight; }},
        {"water level", D::Length, false, [&](double v) { a.SetLeftWaterLevel(1, v); },
         [&] { return a.GetLeftWaterLevel(1); }, [&] { return water.m_dLevel; }},
        {"water pressure", D::Stress, false, [&](double v) { a.SetLeftWaterPressure(1, v); },
         [&] { return a.GetLeftWaterPressure(1); }, [&] { return water.m_dPressure; }},
    };
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model().Units().SetSystem(system);
        const CUnit& units = model().Units();
        for (const Case& c : cases) {
            double conversion = c.dimension == D::None ? 1.0 : units.Conversion(c.dimension);
            if (c.perLength)
                conversion /= units.Conversion(D::Length);
            c.set(12.5);
            EXPECT_DOUBLE_EQ(c.stored(), 12.5 / conversion) << c.name;
            EXPECT_DOUBLE_EQ(c.get(), 12.5) << c.name;
        }
        EXPECT_DOUBLE_EQ(a.GetNodeLevel(1), model().m_stages[0].m_vNodes[1].GetLevel() * units.Conversion(D::Length));
    }
    EXPECT_NE(model().Units().Conversion(D::Length), 1.0) << "US-customary converts lengths";
}

TEST_F(Example, ResultGettersConvertAndWallLoadsStayRaw)
{
    ASSERT_EQ(auto_.Analyse(0), 0);
    ASSERT_GT(auto_.GetNumResultStages(), 1);
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model().Units().SetSystem(system);
        const CUnit& units = model().Units();
        const auto& r = model().m_setResults[0].m_vResults[1].m_vNodeResults[2];
        EXPECT_DOUBLE_EQ(auto_.GetDisplacement(2, 1), r.GetDisplacement() * units.Conversion(D::Displacement));
        EXPECT_DOUBLE_EQ(auto_.GetBendingMoment(2, 1), r.GetBendingMoment() * units.Conversion(D::MomentPerRun));
        EXPECT_DOUBLE_EQ(auto_.GetShearForce(2, 1), r.GetShearForce() * units.Conversion(D::ForcePerRun));
        EXPECT_DOUBLE_EQ(auto_.GetLeftHorizontalStress(2, 1), r.m_dHorizStressLeft * units.Conversion(D::Stress));
        const auto& s = model().m_setResults[0].m_vResults[1].m_vStrutResults[0];
        EXPECT_DOUBLE_EQ(auto_.GetStrutMoment(1, 0), s.GetMoment() * units.Conversion(D::MomentPerRun));
        EXPECT_DOUBLE_EQ(auto_.GetFactoredStrutForce(1, 0), s.GetFactStrutForce() * units.Conversion(D::ForcePerRun));
    }
    const int loads = static_cast<int>(model().m_wallLoads.size());
    auto_.AddLinearLoad(QStringLiteral("L"), 1, -1, 2.0, -3.0, 1000.0, 2000.0, 40);
    const short added = static_cast<short>(loads + 1);
    EXPECT_DOUBLE_EQ(model().m_wallLoads.back().m_dBasePressure, 2000.0);
    EXPECT_DOUBLE_EQ(auto_.GetLinearLoadBottomPressure(added), 2000.0);
    EXPECT_DOUBLE_EQ(auto_.GetUniformLoadTop(added), 2.0);
    const KervWallLoadInfo info = auto_.GetWallLoad(added);
    EXPECT_EQ(info.name, QStringLiteral("L"));
    EXPECT_EQ(info.distribution, 2);
    EXPECT_EQ(info.stageOut, -1);
    auto_.SetPointLoadAtNode(added, QStringLiteral("P"), 1, 2, 3, 500.0, 40);
    EXPECT_EQ(auto_.GetWallLoadNode(added), 3);
    EXPECT_EQ(auto_.GetWallLoad(added).distribution, 0);
    auto_.DeleteWallLoad(added);
    EXPECT_EQ(static_cast<int>(model().m_wallLoads.size()), loads);
}

// Every index kind refuses an index outside its list, and changes nothing.
TEST_F(Example, EveryIndexKindIsChecked)
{
    ASSERT_EQ(auto_.Analyse(0), 0);
    auto_.AddUniformLoad(QStringLiteral("U"), 1, -1, 0.0, -1.0, 1000.0, 40);
    const short materials = auto_.GetNumMaterials(), stages = auto_.GetNumStages(), nodes = auto_.GetNumNodes();
    const short struts = auto_.GetNumStruts(), loads = static_cast<short>(model().m_wallLoads.size());
    auto_.Analyse(0);
    const short results = auto_.GetNumResultStages();
    model().m_stages[1].m_RightWater.m_vPoints.clear();
    const KervData before = model();
    doc().SetModifiedFlag(false);
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"material -1", [&] { auto_.GetMaterialE(-1); }},
        {"material count", [&] { auto_.SetMaterialPhi(materials, 30.0); }},
        {"material name 0 (1-based)", [&] { auto_.GetMaterialName(0); }},
        {"material name count + 1", [&] { auto_.GetMaterialName(materials + 1); }},
        {"stage -1", [&] { auto_.GetLeftEGradient(-1); }},
        {"stage count", [&] { auto_.SetStageSoilModel(stages, 1); }},
        {"stage of a node", [&] { auto_.SetNodeLeftZone(0, stages, 1); }},
        {"node count", [&] { auto_.GetNodeLevel(nodes); }},
        {"node -1", [&] { auto_.SetNodeEI(-1, 0, 1.0); }},
        {"spring node", [&] { auto_.SetNodeRightSpringLength(0, nodes, 1.0); }},
        {"strut count", [&] { auto_.SetStrutPrestress(struts, 1.0); }},
        {"strut node", [&] { auto_.SetStrutNode(-1, 1); }},
        {"strut result", [&] { auto_.GetStrutForce(0, struts); }},
        {"wall load 0 (1-based)", [&] { auto_.GetWallLoad(0); }},
        {"wall load count + 1", [&] { auto_.SetUniformLoad(loads + 1, {}, 0, 0, 0, 0, 0, 40); }},
        {"delete wall load", [&] { auto_.DeleteWallLoad(loads + 1); }},
        {"water point on an empty list (get)", [&] { auto_.GetRightWaterLevel(1); }},
        {"water point on an empty list (set)", [&] { auto_.SetRightWaterPressure(1, 1.0); }},
        {"stage result", [&] { auto_.GetDisplacement(0, results); }},
        {"node result", [&] { auto_.GetBendingMoment(nodes, 0); }},
        {"Analyse stage -1", [&] { auto_.Analyse(-1); }},
        {"Analyse stage count", [&] { auto_.Analyse(stages); }},
        {"delete stage", [&] { auto_.DeleteStage(stages); }},
        {"insert after", [&] { auto_.InsertStage(stages, QStringLiteral("x")); }},
        {"export stage report", [&] { auto_.ExportStageReport(QStringLiteral("/tmp/x.txt"), 0, results); }},
        {"export plot stage", [&] { auto_.ExportPlot(QStringLiteral("/tmp/x.svg"), stages, 1, 1, 1, 1); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_THROW(call(), KervAutomationError) << name;
    EXPECT_EQ(model().m_stages.size(), before.m_stages.size());
    EXPECT_EQ(model().m_wallLoads.size(), before.m_wallLoads.size());
    EXPECT_EQ(model().m_setResults[0].m_vResults.size(), before.m_setResults[0].m_vResults.size())
        << "a refused call keeps the results";
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(Example, AnalyseReplacesResultsAndSettersInvalidateThem)
{
    ASSERT_EQ(auto_.Analyse(0), 0);
    const size_t sets = model().m_setResults.size();
    const short stages = auto_.GetNumResultStages();
    ASSERT_EQ(auto_.Analyse(1), 0);
    EXPECT_EQ(model().m_setResults.size(), sets);
    EXPECT_EQ(auto_.GetNumResultStages(), stages) << "results are replaced, not appended";
    doc().SetModifiedFlag(false);
    auto_.SetMaterialPhi(0, 31.0);
    EXPECT_TRUE(doc().IsModified());
    EXPECT_FALSE(doc().ResultsExist());
    EXPECT_REFUSED(auto_.GetDisplacement(0, 1));
}

TEST_F(Example, StageInsertAndDeleteRenumberStrutsAndSurcharges)
{
    const int stages = auto_.GetNumStages();
    ASSERT_GE(stages, 3);
    auto& struts = model().m_struts;
    struts.resize(3);
    struts[0].SetStageIn(1), struts[0].SetStageOut(2);
    struts[1].SetStageIn(2), struts[1].SetStageOut(-1);
    struts[2].SetStageIn(0), struts[2].SetStageOut(1);
    model().m_surcharges.resize(1);
    model().m_surcharges[0].SetStageIn(2);
    model().m_surcharges[0].SetStageOut(stages - 1);

    auto_.InsertStage(stages - 1, QStringLiteral("Last copy"));  // after the last: nothing moves
    EXPECT_EQ(auto_.GetNumStages(), stages + 1);
    EXPECT_EQ(model().m_stages.back().Name(), QStringLiteral("Last copy"));
    EXPECT_EQ(struts[1].GetStageIn(), 2);
    auto_.DeleteLastStage();

    auto_.InsertStage(1, QStringLiteral("Between"));  // new stage 2: stages from 2 move up
    EXPECT_EQ(model().m_stages[2].Name(), QStringLiteral("Between"));
    EXPECT_EQ(struts[0].GetStageIn(), 1);
    EXPECT_EQ(struts[0].GetStageOut(), 3);
    EXPECT_EQ(struts[1].GetStageIn(), 3);
    EXPECT_EQ(struts[1].GetStageOut(), -1);
    EXPECT_EQ(model().m_surcharges[0].GetStageIn(), 3);
    for (const auto& n : model().m_stages[2].m_vNodes)
        EXPECT_EQ(n.GetWallRelax(), 0.0);

    auto_.DeleteStage(3);  // equal to 3 becomes -1, above 3 drops by one
    EXPECT_EQ(struts[0].GetStageOut(), -1);
    EXPECT_EQ(struts[1].GetStageIn(), -1);
    EXPECT_EQ(struts[2].GetStageIn(), 0);
    EXPECT_EQ(struts[2].GetStageOut(), 1);
    EXPECT_EQ(model().m_surcharges[0].GetStageIn(), -1);
    EXPECT_EQ(model().m_surcharges[0].GetStageOut(), stages - 1);
    EXPECT_TRUE(doc().IsModified());
}

TEST_F(Example, CheckDataFailsOnlyOnErrors)
{
    int status = 0;
    QString report;
    doc().CheckData(status, report);
    ASSERT_NE(status, CheckDataErrors) << report.toStdString();
    EXPECT_EQ(auto_.CheckData(), 0);
    model().m_stages[1].m_Analysis.m_dPlanLength = 0.0;  // a warning-free model turns invalid
    try {
        auto_.CheckData();
        FAIL() << "an invalid plan length passes the check";
    } catch (const KervAutomationError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ERROR : Invalid wall plan length (Stage 1)"))) << e.what();
    }
    while (auto_.GetNumStages() > 1 && model().m_stages.size() > 1)
        try {
            auto_.DeleteLastStage();
        } catch (const KervAutomationError&) {
            break;
        }
    EXPECT_EQ(auto_.GetNumStages(), 1) << "the last stage stays";
}

TEST_F(Example, ExportsMapTheSelectionAndWriteByExtension)
{
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("report.txt"));
    EXPECT_REFUSED(auto_.ExportReport(txt, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1));  // no results yet
    EXPECT_EQ(doc().m_bPrintSelectionPending, 1);
    EXPECT_EQ(doc().m_sExportPath, txt);
    ASSERT_EQ(auto_.Analyse(0), 0);
    auto_.ExportReport(txt, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1);
    EXPECT_EQ(doc().m_bSelNotes, 1);
    EXPECT_EQ(doc().m_bSelGeometry, 0);
    EXPECT_EQ(doc().m_bSelSoilProperties, 1);
    EXPECT_EQ(doc().m_bSelSurcharges, 0);
    EXPECT_EQ(doc().m_bSelWallLoads, 1);
    EXPECT_EQ(doc().m_bSelStruts, 0);
    EXPECT_EQ(doc().m_bSelStageChanges, 0) << "f7 and f9 are ignored";
    EXPECT_EQ(doc().m_bSelMaterialLayers, 0) << "f10 is ignored";
    EXPECT_EQ(doc().m_bSelWallEIProfile, 1);
    EXPECT_EQ(doc().m_bSelFullResults, 1);
    std::vector<int> all(model().m_setResults[0].m_vResults.size());
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(model().m_setResults[0].m_vPlotList, all);
    for (const char* name : {"report.html", "report.pdf"})
        auto_.ExportReport(dir.filePath(QLatin1String(name)), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    for (const char* name : {"report.txt", "report.html", "report.pdf"})
        EXPECT_GT(QFileInfo(dir.filePath(QLatin1String(name))).size(), 100) << name;
    QFile text(txt);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray written = text.readAll();
    EXPECT_TRUE(written.contains("STAGE")) << written.left(2000).toStdString();
    EXPECT_REFUSED(auto_.ExportReport(dir.filePath(QStringLiteral("report.doc")), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1));

    auto_.ExportStageReport(dir.filePath(QStringLiteral("stage.txt")), 0, 1);
    EXPECT_EQ(model().m_setResults[0].m_vPlotList, std::vector<int>{1});
    EXPECT_EQ(doc().m_bSelStageChanges, 1);
    EXPECT_EQ(doc().m_bSelFullResults, 1);
    EXPECT_EQ(doc().m_bSelNotes + doc().m_bSelSoilProperties + doc().m_bSelWallEIProfile, 0);

    for (const char* name : {"plot.svg", "plot.pdf"}) {
        auto_.ExportPlot(dir.filePath(QLatin1String(name)), 1, 1, 0, 1, 0);
        EXPECT_GT(QFileInfo(dir.filePath(QLatin1String(name))).size(), 1000) << name;
    }
    EXPECT_EQ(doc().m_nCurrentStage, 1);
    EXPECT_EQ(doc().m_bPrintSelectionPending, 0);
    EXPECT_EQ(doc().m_bPlotDisplacement + doc().m_bPlotBending, 2);
    EXPECT_EQ(doc().m_bPlotPressures + doc().m_bPlotShear + doc().m_bPlotEnvelope, 0);
    auto_.ExportPlot(dir.filePath(QStringLiteral("envelope.svg")), 0, 0, 0, 1, 0);
    EXPECT_EQ(doc().m_bPlotEnvelope, 1) << "stage 0 plots the envelope";
    EXPECT_REFUSED(auto_.ExportPlot(dir.filePath(QStringLiteral("plot.wmf")), 1, 1, 1, 1, 1));
}

TEST_F(Example, CallsFailCleanlyOnceTheDocumentIsGone)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.kvd"));
    EXPECT_EQ(auto_.SaveAs(copy), 0);
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_REFUSED(auto_.SaveAs(dir.filePath(QStringLiteral("missing/dir/x.kvd"))));
    EXPECT_EQ(auto_.Close(), 0);
    EXPECT_TRUE(host.docs.empty());
    EXPECT_REFUSED(auto_.GetNumStages());
    EXPECT_REFUSED(auto_.Close());

    ASSERT_EQ(auto_.Open(copy), 0);
    host.docs.clear();  // the window closed the document
    EXPECT_EQ(auto_.Document(), nullptr);
    EXPECT_REFUSED(auto_.SetMaterialPhi(0, 30.0));
}

TEST_F(Example, CallsWaitWhileTheProgramIsBusy)
{
    {
        const Pelix::BusyGuard busy;
        EXPECT_REFUSED(auto_.GetNumStages());
        EXPECT_REFUSED(auto_.Analyse(0));
    }
    EXPECT_GT(auto_.GetNumStages(), 0);
}

TEST_F(Example, StrutNodesAndNodeGeneration)
{
    const short struts = auto_.GetNumStruts();
    ASSERT_GT(struts, 0);
    auto_.SetStrutNode(0, 2);
    EXPECT_EQ(model().m_struts[0].GetNodeStrut(), 2);
    if (model().m_nodeGenParams.IsNodeGenerationAutomatic() != 0) {
        EXPECT_EQ(auto_.GenerateNodes(), 0);
        EXPECT_GT(auto_.GetNumNodes(), 0);
        EXPECT_EQ(auto_.DeleteNodes(), 0);
        EXPECT_EQ(auto_.GetNumNodes(), 0);
        EXPECT_REFUSED(auto_.GetStrutNode(0));
    } else {
        EXPECT_REFUSED(auto_.GenerateNodes());
    }
}

// A stage report holds the full node table (19 columns): its PDF goes across
// the page, as the window prints it, instead of breaking numbers in portrait.
TEST_F(Example, PdfOfWideTablesIsLandscape)
{
    ASSERT_EQ(auto_.Analyse(0), 0);
    QTemporaryDir dir;
    const auto mediaBox = [&](const QString& name) {
        QFile pdf(dir.filePath(name));
        EXPECT_TRUE(pdf.open(QIODevice::ReadOnly)) << qPrintable(name);
        const QByteArray bytes = pdf.readAll();
        const qsizetype at = bytes.indexOf("/MediaBox [0 0 ");
        EXPECT_GE(at, 0) << qPrintable(name);
        const QList<QByteArray> size = bytes.mid(at + 15, 40).split(']').front().split(' ');
        return size.size() == 2 ? QSizeF(size[0].toDouble(), size[1].toDouble()) : QSizeF();
    };
    auto_.ExportStageReport(dir.filePath(QStringLiteral("stage.pdf")), 0, 3);
    const QSizeF stage = mediaBox(QStringLiteral("stage.pdf"));
    EXPECT_GT(stage.width(), stage.height()) << "landscape";
    auto_.ExportReport(dir.filePath(QStringLiteral("summary.pdf")), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    const QSizeF summary = mediaBox(QStringLiteral("summary.pdf"));
    EXPECT_LT(summary.width(), summary.height()) << "the summary form fits in portrait";
}

// The PDF is laid out for the page, as the window prints it: in feet the
// levels of the node table (-10.66) stay whole instead of breaking in two.
TEST_F(Example, PdfNodeTableKeepsNumbersWhole)
{
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(auto_.Analyse(0), 0);
    model().Units().SetSystem(CUnit::System::USCustomary);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stage.pdf"));
    auto_.ExportStageReport(pdf, 0, 3);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString written = QString::fromUtf8(text.readAllStandardOutput());
    const double level = model().m_stages[3].m_vNodes[3].GetLevel() * model().Units().Conversion(D::Length);
    const QString shown = QString::number(level, 'f', 2);
    EXPECT_TRUE(written.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(written.left(6000));
}
