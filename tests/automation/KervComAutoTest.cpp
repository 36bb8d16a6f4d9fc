// The automation object called directly: units, index checks, stages,
// the data check, exports and the document's lifetime.
#include "AutomationTestHost.h"

#include "app/KervDoc.h"
#include "calc/CKervAnalysis.h"
#include "input/core/MaterialTable.h"
#include "platform/fileio/DataFile.h"
#include "platform/gui/core/BusyGuard.h"
#include "platform/util/Dimension.h"
#include "tests/common/FileBytes.h"
#include "tests/common/MountNamespace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace D = Pelix::Dimension;
using Pelix::Data::CUnit;

namespace {

QString ExamplePath() { return QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"); }

struct Example : ::testing::Test
{
    AutomationTestHost host;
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
    // The generated nodes become nodes entered by hand, whose values are the user's to edit.
    void UseNodesByHand() { model().m_nodeGenParams.m_nNodeGeneration = 0; }
};

#define EXPECT_REFUSED(call) EXPECT_THROW((void)(call), KervAutomationError) << #call

} // namespace

TEST(KervComAuto, ArithmeticShowAndCallsWithoutADocument)
{
    AutomationTestHost host;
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
    UseNodesByHand();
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
    ASSERT_EQ(a.AddUniformLoad(QStringLiteral("W"), 1, -1, 0.0, -1.0, 1000.0, 40), 0);
    const short load = static_cast<short>(model().m_wallLoads.size());
    const auto wallLoad = [&]() -> const auto& { return model().m_wallLoads.back(); };
    const QString w = QStringLiteral("W");
    struct Case
    {
        const char* name;
        int dimension;      // D::None: raw
        bool perLength;
        std::function<void(double)> set;
        std::function<double()> get;
        std::function<double()> stored;
        double value = 12.5;  // a shown value the field accepts in both unit systems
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
         [&] { return mat.m_dKref; }, 0.75},
        {"phi", D::None, false, [&](double v) { a.SetMaterialPhi(0, v); }, [&] { return a.GetMaterialPhi(0); },
         [&] { return mat.m_dPhi; }},
        {"delta/phi", D::None, false, [&](double v) { a.SetMaterialDeltaPhiRatio(0, v); },
         [&] { return a.GetMaterialDeltaPhiRatio(0); }, [&] { return mat.m_dWallSoilfric_Ratio; }, 0.75},
        {"Kr", D::None, false, [&](double v) { a.SetMaterialKr(0, v); }, [&] { return a.GetMaterialKr(0); },
         [&] { return mat.m_dKratio; }, 0.75},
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
        // Wall-load values pass as stored, in SI units.
        {"point load level", D::None, false, [&](double v) { a.SetPointLoadAtLevel(load, w, 1, -1, v, 1000.0, 40); },
         [&] { return a.GetPointLoadLevel(load); }, [&] { return wallLoad().m_dTopLevel; }},
        {"point load force", D::None, false,
         [&](double v) { a.SetPointLoadAtLevel(load, w, 1, -1, -1.0, v, 40); },
         [&] { return a.GetPointLoadForce(load); }, [&] { return wallLoad().m_dLoad; }},
        {"wall load top", D::None, false, [&](double v) { a.SetUniformLoad(load, w, 1, -1, v, -20.0, 1000.0, 40); },
         [&] { return a.GetUniformLoadTop(load); }, [&] { return wallLoad().m_dTopLevel; }},
        {"wall load bottom", D::None, false, [&](double v) { a.SetUniformLoad(load, w, 1, -1, 20.0, v, 1000.0, 40); },
         [&] { return a.GetUniformLoadBottom(load); }, [&] { return wallLoad().m_dBaseLevel; }},
        {"wall load pressure", D::None, false, [&](double v) { a.SetUniformLoad(load, w, 1, -1, 0.0, -1.0, v, 40); },
         [&] { return a.GetUniformLoadPressure(load); }, [&] { return wallLoad().m_dTopPressure; }},
        {"wall load bottom pressure", D::None, false,
         [&](double v) { a.SetLinearLoad(load, w, 1, -1, 0.0, -1.0, 0.0, v, 40); },
         [&] { return a.GetLinearLoadBottomPressure(load); }, [&] { return wallLoad().m_dBasePressure; }},
    };
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model().Units().SetSystem(system);
        const CUnit& units = model().Units();
        for (const Case& c : cases) {
            double conversion = c.dimension == D::None ? 1.0 : units.Conversion(c.dimension);
            if (c.perLength)
                conversion /= units.Conversion(D::Length);
            c.set(c.value);
            EXPECT_DOUBLE_EQ(c.stored(), c.value / conversion) << c.name;
            EXPECT_DOUBLE_EQ(c.get(), c.value) << c.name;
        }
        // The first water point is the water table: its pressure is set as zero and read converted.
        a.SetLeftWaterPressure(1, 0.0);
        water.m_dPressure = 12.5;
        EXPECT_DOUBLE_EQ(a.GetLeftWaterPressure(1), 12.5 * units.Conversion(D::Stress));
        EXPECT_DOUBLE_EQ(a.GetNodeLevel(1), model().m_stages[0].m_vNodes[1].GetLevel() * units.Conversion(D::Length));
    }
    EXPECT_NE(model().Units().Conversion(D::Length), 1.0) << "US-customary converts lengths";
}

TEST_F(Example, ResultGettersConvertAndWallLoadsStayRaw)
{
    UseNodesByHand();  // point loads at a node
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

// Wall-load levels, forces and pressures pass as stored, in SI units (m,
// N/m, Pa), whatever units the model is shown in: each add and set method
// stores the values given, and each getter returns them.
TEST_F(Example, WallLoadValuesPassInStoredSIUnitsInEitherUnitSystem)
{
    using Pelix::Data::VekKervWallLoad;
    UseNodesByHand();  // point loads at a node
    constexpr short unfactored = 40;  // the load type "Unfactored"
    struct Values
    {
        double top = 0.0, bottom = 0.0, force = 0.0, topPressure = 0.0, bottomPressure = 0.0;
        short node = 0;
    };
    struct Case
    {
        const char* name;
        int distribution;
        Values given, reset;  // added, then set over the added load
        std::function<void(CKervComAuto&, const QString&, const Values&)> add;
        std::function<void(CKervComAuto&, short, const QString&, const Values&)> set;
        std::function<Values(CKervComAuto&, short)> read;  // through the getters of the distribution
    };
    const std::vector<Case> cases = {
        {"point load at a level", VekKervWallLoad::PointLoad, {-0.5, 0.0, 25000.0}, {-2.25, 0.0, -7500.0},
         [](CKervComAuto& a, const QString& n, const Values& v) {
             a.AddPointLoadAtLevel(n, 1, -1, v.top, v.force, unfactored);
         },
         [](CKervComAuto& a, short l, const QString& n, const Values& v) {
             a.SetPointLoadAtLevel(l, n, 1, -1, v.top, v.force, unfactored);
         },
         [](CKervComAuto& a, short l) { return Values{a.GetPointLoadLevel(l), 0.0, a.GetPointLoadForce(l)}; }},
        {"point load at a node", VekKervWallLoad::PointLoad, {0.0, 0.0, 25000.0, 0.0, 0.0, 3},
         {0.0, 0.0, -7500.0, 0.0, 0.0, 4},
         [](CKervComAuto& a, const QString& n, const Values& v) {
             a.AddPointLoadAtNode(n, 1, -1, v.node, v.force, unfactored);
         },
         [](CKervComAuto& a, short l, const QString& n, const Values& v) {
             a.SetPointLoadAtNode(l, n, 1, -1, v.node, v.force, unfactored);
         },
         [](CKervComAuto& a, short l) {
             return Values{0.0, 0.0, a.GetPointLoadForce(l), 0.0, 0.0, a.GetWallLoadNode(l)};
         }},
        {"uniform pressure", VekKervWallLoad::UniformPressure, {-0.5, -3.25, 0.0, 1000.0},
         {-1.0, -2.5, 0.0, 12500.0},
         [](CKervComAuto& a, const QString& n, const Values& v) {
             a.AddUniformLoad(n, 1, -1, v.top, v.bottom, v.topPressure, unfactored);
         },
         [](CKervComAuto& a, short l, const QString& n, const Values& v) {
             a.SetUniformLoad(l, n, 1, -1, v.top, v.bottom, v.topPressure, unfactored);
         },
         [](CKervComAuto& a, short l) {
             return Values{a.GetUniformLoadTop(l), a.GetUniformLoadBottom(l), 0.0, a.GetUniformLoadPressure(l)};
         }},
        {"linear pressure", VekKervWallLoad::LinearPressure, {-0.5, -3.25, 0.0, 1000.0, 3000.0},
         {-1.0, -2.5, 0.0, 0.0, 12500.0},
         [](CKervComAuto& a, const QString& n, const Values& v) {
             a.AddLinearLoad(n, 1, -1, v.top, v.bottom, v.topPressure, v.bottomPressure, unfactored);
         },
         [](CKervComAuto& a, short l, const QString& n, const Values& v) {
             a.SetLinearLoad(l, n, 1, -1, v.top, v.bottom, v.topPressure, v.bottomPressure, unfactored);
         },
         [](CKervComAuto& a, short l) {
             return Values{a.GetLinearLoadTop(l), a.GetLinearLoadBottom(l), 0.0, a.GetLinearLoadTopPressure(l),
                           a.GetLinearLoadBottomPressure(l)};
         }},
    };
    const auto expectValues = [](const Values& seen, const Values& expected, const char* what) {
        EXPECT_DOUBLE_EQ(seen.top, expected.top) << what;
        EXPECT_DOUBLE_EQ(seen.bottom, expected.bottom) << what;
        EXPECT_DOUBLE_EQ(seen.force, expected.force) << what;
        EXPECT_DOUBLE_EQ(seen.topPressure, expected.topPressure) << what;
        EXPECT_DOUBLE_EQ(seen.bottomPressure, expected.bottomPressure) << what;
        EXPECT_EQ(seen.node, expected.node) << what;
    };
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model().Units().SetSystem(system);
        ASSERT_NE(model().Units().Conversion(D::Stress), 1.0) << "the model shows kPa or psf, not Pa";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (system == CUnit::System::Metric ? ", metric" : ", US customary"));
            const QString name = QLatin1String(c.name);
            c.add(auto_, name, c.given);
            const short load = static_cast<short>(model().m_wallLoads.size());
            for (const Values* v : {&c.given, &c.reset}) {
                if (v == &c.reset)
                    c.set(auto_, load, name, *v);
                const VekKervWallLoad& stored = model().m_wallLoads.back();
                EXPECT_EQ(stored.GetLoadDistribution(), c.distribution);
                const Values kept{stored.m_dTopLevel, stored.m_dBaseLevel, stored.m_dLoad, stored.m_dTopPressure,
                                  stored.m_dBasePressure, static_cast<short>(stored.m_nNode)};
                expectValues(kept, *v, "stored");
                expectValues(c.read(auto_, load), *v, "read");
            }
            auto_.DeleteWallLoad(load);
        }
    }
}

// A value that a material's calculated earth-pressure coefficients depend
// on, set by automation, brings Ka, Kp, Kac and Kpc with it as the Materials
// table does: the saved file opens again without a recalculation notice,
// with the coefficients that typing the value into the table gives.
TEST(KervComAutoMaterials, CalculatedCoefficientsFollowTheValuesTheyDependOn)
{
    using F = MaterialTable::MaterialField;
    const QString example = QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json");
    struct Case
    {
        const char* name;
        std::function<void(CKervComAuto&)> set;
        int column;
        const char* typed;
    };
    const Case cases[] = {
        {"phi'", [](CKervComAuto& a) { a.SetMaterialPhi(0, 35.0); }, F::Phi, "35"},
        {"delta/phi'", [](CKervComAuto& a) { a.SetMaterialDeltaPhiRatio(0, 0.5); }, F::DeltaPhi, "0.5"},
    };
    const auto tableText = [](CKervDoc& doc, int column) {
        MaterialTable table(doc);
        table.Rebuild();
        return table.CellText(1, column);
    };
    QTemporaryDir dir;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (system == CUnit::System::Metric ? ", metric" : ", US customary"));
            SilentDocUIServices typedUi;
            CKervDoc typed(&typedUi);
            ASSERT_TRUE(typed.OnOpenDocument(example));
            typed.ModelData().Units().SetSystem(system);
            {
                MaterialTable table(typed);
                table.Rebuild();
                ASSERT_TRUE(table.SetCellText(1, c.column, QLatin1String(c.typed)));
            }
            const Pelix::Data::VekKervMaterial& expected = typed.ModelData().m_materials[0];

            AutomationTestHost host;
            CKervComAuto automation(host);
            ASSERT_EQ(automation.Open(example), 0);
            automation.Document()->ModelData().Units().SetSystem(system);
            const double before = automation.Document()->ModelData().m_materials[0].m_dKa;
            c.set(automation);
            EXPECT_EQ(automation.Document()->ModelData().m_materials[0].m_dKa, expected.m_dKa) << "in the model at once";
            const QString path = dir.filePath(QStringLiteral("edited.kvd"));
            ASSERT_EQ(automation.SaveAs(path), 0);

            SilentDocUIServices ui;
            CKervDoc reopened(&ui);
            ASSERT_TRUE(reopened.OnOpenDocument(path));
            EXPECT_TRUE(ui.m_messages.filter(QStringLiteral("Computed values of Ka")).isEmpty())
                << qPrintable(ui.m_messages.join('|'));
            const Pelix::Data::VekKervMaterial& m = reopened.ModelData().m_materials[0];
            EXPECT_NE(m.m_dKa, before) << "the coefficients changed";
            EXPECT_EQ(m.m_dKa, expected.m_dKa);
            EXPECT_EQ(m.m_dKp, expected.m_dKp);
            EXPECT_EQ(m.m_dKac, expected.m_dKac);
            EXPECT_EQ(m.m_dKpc, expected.m_dKpc);
            for (const int column : {F::Ka, F::Kp, F::Kac, F::Kpc})
                EXPECT_EQ(tableText(reopened, column), tableText(typed, column)) << column;
        }
    }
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

    auto_.DeleteStage(3);  // installed in 3: -1; removed in 3: the stage now in its place; above 3 drops by one
    EXPECT_EQ(struts[0].GetStageOut(), 3);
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
    const std::vector<int> plotList = model().m_setResults[0].m_vPlotList;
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
    EXPECT_EQ(model().m_setResults[0].m_vPlotList, plotList) << "what Save writes stays";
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
    EXPECT_EQ(model().m_setResults[0].m_vPlotList, plotList);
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
    if (model().m_nodeGenParams.IsNodeGenerationAutomatic() != 0) {
        EXPECT_REFUSED(auto_.SetStrutNode(0, 2)) << "generated nodes place a strut by its level";
        EXPECT_EQ(auto_.GenerateNodes(), 0);
        EXPECT_GT(auto_.GetNumNodes(), 0);
        EXPECT_EQ(auto_.DeleteNodes(), 0);
        EXPECT_EQ(auto_.GetNumNodes(), 0);
        EXPECT_REFUSED(auto_.GetStrutNode(0));
    } else {
        auto_.SetStrutNode(0, 2);
        EXPECT_EQ(model().m_struts[0].GetNodeStrut(), 2);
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

namespace {

QByteArray ModelBytes(CKervDoc& doc)
{
    Pelix::FileIO::CDataFile file(Pelix::FileIO::FileType::Binary);
    doc.WriteData(file);
    return file.Finish();
}

constexpr double c_nan = std::numeric_limits<double>::quiet_NaN();
constexpr double c_inf = std::numeric_limits<double>::infinity();

// The reason of a refused call; empty (after a failure) when the call was accepted.
QString Refusal(const char* name, const std::function<void()>& call)
{
    try {
        call();
    } catch (const KervAutomationError& e) {
        return e.Message();
    }
    ADD_FAILURE() << name << " was accepted";
    return {};
}

// Files written while this lives fail beyond a size, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};


} // namespace

// Each setter refuses what the window's table or form for its field refuses,
// and any value that is not a finite number, naming the field and the
// value; a refused call changes nothing.
TEST_F(Example, SettersRefuseWhatTheirFieldRefuses)
{
    const short materials = auto_.GetNumMaterials(), stages = auto_.GetNumStages(), nodes = auto_.GetNumNodes();
    ASSERT_GE(stages, 3);
    ASSERT_GT(auto_.GetNumStruts(), 0);
    auto& water = model().m_stages[1].m_LeftWater.m_vPoints;
    if (water.empty())
        water.emplace_back(0.0, 0.0, 0.0);
    const bool generated = model().m_nodeGenParams.IsNodeGenerationAutomatic() != 0;
    auto_.AddUniformLoad(QStringLiteral("U"), 1, -1, 0.0, -1.0, 1000.0, 40);
    const auto load = static_cast<short>(model().m_wallLoads.size());
    const int strutIn = model().m_struts[0].GetStageIn();
    const QByteArray before = ModelBytes(doc());
    doc().SetModifiedFlag(false);
    CKervComAuto& a = auto_;
    const QString u = QStringLiteral("U");
    // A stage before the first a column takes or past the last one (each case gives the stage count): refused
    // in one wording, naming it, with the range the tables' stage columns tell.
    const auto outside = [&](const char* item, const char* column, int stage, int first) {
        return QStringLiteral("%1: %2 %3: Please enter a value between %4 and %5.")
            .arg(QString::fromUtf8(item), QString::fromUtf8(column))
            .arg(stage)
            .arg(first)
            .arg(stages - 1)
            .toStdString();
    };
    const std::string pastLastStrutIn = outside("Strut 1", "Stage In", stages, 0);
    const std::string beforeFirstStrutIn = outside("Strut 1", "Stage In", -2, 0);
    const std::string pastLastStrutOut = outside("Strut 1", "Stage Out", stages, 1);
    const std::string beforeFirstStrutOut = outside("Strut 1", "Stage Out", -5, 1);
    const std::string pastLastLoadIn = outside(qPrintable(QStringLiteral("Wall load %1").arg(load)), "Stage In", stages, 1);
    const std::string beforeFirstLoadIn = outside("New wall load", "Stage In", 0, 1);
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"unit weight NaN", [&] { a.SetMaterialUnitWeight(0, c_nan); }, "Material 1 (Sand): Unit weight [kN/m³] nan is not a finite number"},
        {"unit weight inf", [&] { a.SetMaterialUnitWeight(0, c_inf); }, "Unit weight [kN/m³] inf is not a finite number"},
        {"unit weight 1e308", [&] { a.SetMaterialUnitWeight(0, 1e308); }, "Unit weight [kN/m³] 1e+308"},
        {"negative unit weight", [&] { a.SetMaterialUnitWeight(0, -1.0); }, "Unit weight [kN/m³] -1"},
        {"negative E", [&] { a.SetMaterialE(0, -5.0); }, "E0 [kPa] -5"},
        {"K0 above 9.99", [&] { a.SetMaterialK0(0, 10.0); }, "K0 10 is out of range (greater than 0 and at most 9.99)"},
        {"K0 0", [&] { a.SetMaterialK0(0, 0.0); }, "Material 1 (Sand): K0 0 is out of range (greater than 0 and at most 9.99)"},
        {"phi 95", [&] { a.SetMaterialPhi(0, 95.0); }, "Phi (φ) [°] 95 is out of range (0 to 50)"},
        {"negative phi", [&] { a.SetMaterialPhi(0, -1.0); }, "Phi (φ) [°] -1"},
        {"delta/phi 1.5", [&] { a.SetMaterialDeltaPhiRatio(0, 1.5); }, "Delta / phi ratio 1.5 is out of range (-1 to 1)"},
        {"Kr 10", [&] { a.SetMaterialKr(0, 10.0); }, "Kr 10 is out of range (0 to 9.99)"},
        {"negative c0", [&] { a.SetMaterialCohesion(0, -1.0); }, "c0 [kPa] -1"},
        {"reference level inf", [&] { a.SetMaterialReferenceLevel(0, c_inf); }, "y0 [m] inf"},
        {"cohesion gradient NaN", [&] { a.SetMaterialCohesionGradient(0, c_nan); }, "Gradients [kPa/m] c nan"},
        {"Gradients [kPa/m] E -inf", [&] { a.SetMaterialEGradient(0, -c_inf); }, "Gradients [kPa/m] E -inf"},
        // The example generates its nodes, which refuses any node value (with nodes by hand, the range: below).
        {"negative node EI", [&] { a.SetNodeEI(1, 1, -1.0); }, "Stage 1 node 2: the model generates its nodes"},
        {"spring length 0", [&] { a.SetNodeLeftSpringLength(1, 1, 0.0); }, "Stage 1 node 2: the model generates"},
        {"negative spring length", [&] { a.SetNodeRightSpringLength(1, 1, -2.0); }, "Stage 1 node 2: the model generates"},
        {"zone beyond the materials", [&] { a.SetNodeLeftZone(1, 1, static_cast<short>(materials + 1)); },
         "names no material"},
        {"zone -1", [&] { a.SetNodeRightZone(1, 1, -1); }, "zone -1 names no material"},
        {"negative strut stiffness", [&] { a.SetStrutStiffness(0, -1.0); }, "Strut 1: Stiffness [kN/m/m] -1"},
        {"strut stiffness 1e9", [&] { a.SetStrutStiffness(0, 1e9); }, "Stiffness [kN/m/m] 1000000000"},
        {"strut angle 181", [&] { a.SetStrutAngle(0, 181.0); }, "Angle [°] 181 is out of range (-180 to 180)"},
        {"strut prestress NaN", [&] { a.SetStrutPrestress(0, c_nan); }, "Prestress [kN/m] nan"},
        {"strut lever arm inf", [&] { a.SetStrutLeverArm(0, c_inf); }, "Lever arm [m] inf"},
        {"strut installed after the last stage", [&] { a.SetStrutStageIn(0, stages); }, pastLastStrutIn.c_str()},
        {"strut installed in stage -2", [&] { a.SetStrutStageIn(0, -2); }, beforeFirstStrutIn.c_str()},
        {"strut removed in stage -5", [&] { a.SetStrutStageOut(0, -5); }, beforeFirstStrutOut.c_str()},
        {"strut removed where it is installed", [&] { a.SetStrutStageOut(0, static_cast<short>(strutIn)); },
         "stage out"},
        {"strut removed after the last stage", [&] { a.SetStrutStageOut(0, stages); }, pastLastStrutOut.c_str()},
        {"strut node", [&] { a.SetStrutNode(0, generated ? 1 : static_cast<short>(nodes + 1)); }, "Strut 1: "},
        {"E at the rigid boundary NaN", [&] { a.SetLeftERigidBoundary(1, c_nan); }, "Stage 1: E at the rigid boundary [kPa] nan"},
        {"stage E gradient inf", [&] { a.SetRightEGradient(1, c_inf); }, "E gradient [kPa/m] inf"},
        {"water level NaN", [&] { a.SetLeftWaterLevel(1, c_nan); }, "Water level [m] nan"},
        {"pressure at the water table", [&] { a.SetLeftWaterPressure(1, 5.0); }, "must have zero pressure"},
        {"wall load before stage 1", [&] { a.AddPointLoadAtLevel(u, 0, -1, 1.0, 1000.0, 40); }, beforeFirstLoadIn.c_str()},
        {"wall load removed where applied", [&] { a.AddUniformLoad(u, 2, 2, 0.0, -1.0, 1000.0, 40); }, "stage out 2"},
        {"wall load after the last stage", [&] { a.SetUniformLoad(load, u, stages, -1, 0.0, -1.0, 1000.0, 40); },
         pastLastLoadIn.c_str()},
        {"wall load type", [&] { a.AddLinearLoad(u, 1, -1, 0.0, -1.0, 1.0, 2.0, 5); }, "load type 5"},
        {"wall load force NaN", [&] { a.AddPointLoadAtLevel(u, 1, -1, 1.0, c_nan, 40); }, "Wall load force [kN/m] nan"},
        {"wall load pressure inf", [&] { a.SetLinearLoad(load, u, 1, -1, 0.0, -1.0, 1.0, c_inf, 40); },
         "Wall load pressure [kPa] inf"},
        {"point load node",
         [&] { a.AddPointLoadAtNode(u, 1, -1, generated ? 1 : static_cast<short>(nodes + 1), 1000.0, 40); },
         "New wall load: "},
        {"soil model 3", [&] { a.SetStageSoilModel(1, 3); }, "Soil model 3"},
    };
    for (const Case& c : cases) {
        const QString reason = Refusal(c.name, c.call);
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << c.name << ": " << qPrintable(reason);
    }
    EXPECT_EQ(ModelBytes(doc()), before) << "a refused call changes nothing";
    EXPECT_FALSE(doc().IsModified());
}

// Nodes by hand, a point load names a node of the wall (1 to the last) or 0,
// at its level: the node AddPointLoadAtLevel stores. Each call takes what the
// wall loads table and the data check take, and a load at node 0 acts at the
// node nearest its level, not at node 1.
TEST_F(Example, APointLoadAtNodeZeroStandsAtItsLevelAsTheTableAndTheCheckTakeIt)
{
    UseNodesByHand();
    const short nodes = auto_.GetNumNodes();
    const auto& levels = model().m_stages[0].m_vNodes;
    ASSERT_GT(nodes, 5);
    const QString p = QStringLiteral("P");
    auto_.AddPointLoadAtLevel(p, 1, -1, levels[4].GetLevel(), 1.0e4, 40);
    const auto load = static_cast<short>(model().m_wallLoads.size());
    EXPECT_EQ(auto_.GetWallLoadNode(load), 0) << "placed at its level";
    for (const short node : {short(0), short(1), nodes}) {
        SCOPED_TRACE(node);
        EXPECT_EQ(auto_.SetPointLoadAtNode(load, p, 1, -1, node, 1.0e4, 40), 0);
        EXPECT_EQ(auto_.GetWallLoadNode(load), node);
        EXPECT_EQ(auto_.AddPointLoadAtNode(p, 1, -1, node, 1.0e4, 40), 0);
        auto_.DeleteWallLoad(static_cast<short>(model().m_wallLoads.size()));
    }
    for (const short node : {short(-1), static_cast<short>(nodes + 1)}) {
        SCOPED_TRACE(node);
        EXPECT_REFUSED(auto_.SetPointLoadAtNode(load, p, 1, -1, node, 1.0e4, 40));
        EXPECT_REFUSED(auto_.AddPointLoadAtNode(p, 1, -1, node, 1.0e4, 40));
    }
    // At node 0 the load stands at its level, node 5's.
    auto_.SetPointLoadAtLevel(load, p, 1, -1, levels[4].GetLevel(), 1.0e4, 40);
    EXPECT_EQ(auto_.CheckData(), 0);
    model().CalcLoadNodes(&model().m_factorSets.front());
    EXPECT_EQ(model().m_wallLoads[static_cast<std::size_t>(load - 1)].GetPointLoadNode(), 4);
}

// Deleting the stage that installs a wall load removed in the next stage
// leaves it never installed (StageIn -1) with its removal stage: the file
// saved so opens and analyses again, the check only warning of it.
TEST_F(Example, AnItemLeftNeverInstalledByAStageDeletionOpensAndAnalysesAgain)
{
    const short stages = auto_.GetNumStages();
    auto_.InsertStage(static_cast<short>(stages - 2), QStringLiteral("To delete"));
    const auto added = static_cast<short>(stages - 1);
    auto_.AddUniformLoad(QStringLiteral("U"), added, static_cast<short>(added + 1), 0.0, -1.0, 1000.0, 40);
    const auto load = static_cast<short>(model().m_wallLoads.size());
    auto_.DeleteStage(added);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deleted.json"));
    ASSERT_EQ(auto_.SaveAs(path), 0);
    ASSERT_EQ(auto_.Open(path), 0);
    EXPECT_EQ(auto_.GetNumStages(), stages);
    EXPECT_EQ(auto_.GetWallLoad(load).stageIn, -1);
    EXPECT_EQ(auto_.GetWallLoad(load).stageOut, added) << "the last stage, now in the deleted one's place";
    int status = 0;
    QString report;
    doc().CheckData(status, report);
    EXPECT_TRUE(report.contains(QStringLiteral("WARNING : Wall load %1 has no installation stage").arg(load)))
        << qPrintable(report);
    EXPECT_EQ(auto_.CheckData(), 0);
    EXPECT_EQ(auto_.Analyse(0), 0);
}

// A point load at node 0 keeps the level 0 m that AddPointLoadAtNode and
// SetPointLoadAtNode leave it: at a site datum of +100 m (wall 100 m down to
// its toe at 93 m) that is below the wall, where it would load the rigid
// boundary's node. CheckData and Analyse refuse it through the data check,
// naming the load and the level; placed on the wall, it is analysed.
namespace {

// The minimal cantilever at a site datum of +100 m (wall 100 m down to its toe
// at 93 m, rigid boundary at 85 m), its generated nodes kept as by hand.
void OpenDatum100WithNodesByHand(CKervComAuto& a)
{
    ASSERT_EQ(a.Open(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantileverDatum100.json")), 0);
    ASSERT_EQ(a.GenerateNodes(), 0);
    a.Document()->ModelData().m_nodeGenParams.m_nNodeGeneration = 0;
}

// Empty when the call is refused with a message holding the refusal; else
// the message it gave, or "not refused".
QString RefusalMissing(const QString& refusal, const std::function<void()>& call)
{
    try {
        call();
    } catch (const KervAutomationError& e) {
        return e.Message().contains(refusal) ? QString() : e.Message();
    }
    return QStringLiteral("not refused");
}

} // namespace

TEST(KervComAuto, APointLoadAtNodeZeroLeftAtZeroMetresBelowTheWallIsRefusedOnAnalyse)
{
    AutomationTestHost host;
    CKervComAuto a(host);
    OpenDatum100WithNodesByHand(a);
    const QString p = QStringLiteral("P");
    const QString refusal = QStringLiteral("Wall load 2 (stages 1 to -1) is a point load at its level (TopLevel): Level "
                                           "Top 0.000 m is not on the wall, which stands from 100.000 m down to its toe "
                                           "at 93.000 m in stage 1");
    const auto refused = [&](const std::function<void()>& call) { return RefusalMissing(refusal, call); };
    a.AddPointLoadAtLevel(p, 1, -1, 96.0, 1.0e4, 40);
    EXPECT_EQ(a.AddPointLoadAtNode(p, 1, -1, 0, 1.0e4, 40), 0);
    EXPECT_EQ(refused([&] { a.CheckData(); }), QString());
    EXPECT_EQ(refused([&] { a.Analyse(0); }), QString());
    EXPECT_TRUE(a.Document()->ModelData().m_setResults.empty()) << "nothing analysed";
    // At the toe it is on the wall; SetPointLoadAtNode makes the load anew, at 0 m again.
    a.SetPointLoadAtLevel(2, p, 1, -1, 93.0, 1.0e4, 40);
    EXPECT_EQ(a.CheckData(), 0);
    EXPECT_EQ(a.SetPointLoadAtNode(2, p, 1, -1, 0, 1.0e4, 40), 0);
    EXPECT_EQ(refused([&] { a.CheckData(); }), QString());
    a.SetPointLoadAtLevel(2, p, 1, -1, 93.0, 1.0e4, 40);
    EXPECT_EQ(a.Analyse(0), 0);
}

// Every wall load an automation call adds acts on the wall: a pressure above
// its top or reaching below its toe, and a point load at a node below the toe,
// are refused by CheckData and Analyse, naming the load, the level and the
// wall's extent (at a site datum of +100 m: wall 100 m down to its toe at
// 93 m); the same loads on the wall are analysed.
TEST(KervComAuto, AWallLoadOffTheWallIsRefusedOnAnalyseWhateverItsKind)
{
    AutomationTestHost host;
    CKervComAuto a(host);
    OpenDatum100WithNodesByHand(a);
    const short last = a.GetNumNodes();
    const QString wall = QStringLiteral(" is not on the wall, which stands from 100.000 m down to its toe at 93.000 m "
                                        "in stage 1");
    const QString p = QStringLiteral("P");
    const struct
    {
        std::function<void()> offWall;
        std::function<void()> onWall;
        QString refusal;
    } cases[] = {
        {[&] { a.AddUniformLoad(p, 1, -1, 105.0, 101.0, 2.0e4, 40); },
         [&] { a.SetUniformLoad(1, p, 1, -1, 100.0, 96.0, 2.0e4, 40); },
         QStringLiteral("Wall load 1 (stages 1 to -1) is a uniform pressure (TopLevel, BaseLevel): Level Top "
                        "105.000 m") + wall},
        {[&] { a.AddLinearLoad(p, 1, -1, 95.0, 90.0, 1.0e4, 2.0e4, 40); },
         [&] { a.SetLinearLoad(1, p, 1, -1, 95.0, 93.0, 1.0e4, 2.0e4, 40); },
         QStringLiteral("Wall load 1 (stages 1 to -1) is a linear pressure (TopLevel, BaseLevel): Level Bottom "
                        "90.000 m") + wall},
        {[&] { a.AddPointLoadAtNode(p, 1, -1, last, 1.0e4, 40); },
         [&] { a.SetPointLoadAtLevel(1, p, 1, -1, 96.0, 1.0e4, 40); },
         QStringLiteral("Wall load 1 (stages 1 to -1) is a point load at a node (Node): Node %1 (at 85.000 m)")
                 .arg(last) + wall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        c.offWall();
        EXPECT_EQ(RefusalMissing(c.refusal, [&] { a.CheckData(); }), QString());
        EXPECT_EQ(RefusalMissing(c.refusal, [&] { a.Analyse(0); }), QString());
        EXPECT_TRUE(a.Document()->ModelData().m_setResults.empty()) << "nothing analysed";
        c.onWall();
        EXPECT_EQ(a.CheckData(), 0);
        EXPECT_EQ(a.Analyse(0), 0);
        EXPECT_EQ(a.DeleteWallLoad(1), 0);
    }
}

// A refusal names the item as the tables do, whichever way its call counts (materials, struts and nodes
// from 0): the example's material index 1 is "Material 2 (Gravel)", and the field is its table's column in
// the model's units. The model is saved in each unit set and opened as a client opens a file.
TEST_F(Example, RefusalsNameTheItemAndColumnAsTheTablesDo)
{
    UseNodesByHand();
    ASSERT_EQ(auto_.GetNumMaterials(), 2);
    QTemporaryDir dir;
    struct Case
    {
        const char* name;
        std::function<void()> call;
        const char* metric;  // the whole reason, in metric and in US customary units
        const char* customary;
    };
    CKervComAuto& a = auto_;
    const std::vector<Case> cases = {
        {"phi of material index 1", [&] { a.SetMaterialPhi(1, 60.0); },
         "Material 2 (Gravel): Phi (φ) [°] 60 is out of range (0 to 50)",
         "Material 2 (Gravel): Phi (φ) [°] 60 is out of range (0 to 50)"},
        {"phi of material index 0", [&] { a.SetMaterialPhi(0, 55.0); },
         "Material 1 (Sand): Phi (φ) [°] 55 is out of range (0 to 50)",
         "Material 1 (Sand): Phi (φ) [°] 55 is out of range (0 to 50)"},
        {"unit weight", [&] { a.SetMaterialUnitWeight(1, -1.0); },
         "Material 2 (Gravel): Unit weight [kN/m³] -1 is out of range (0 to 999)",
         "Material 2 (Gravel): Unit weight [pcf] -1 is out of range (0 to 6359.5145)"},
        {"delta/phi", [&] { a.SetMaterialDeltaPhiRatio(1, 1.5); },
         "Material 2 (Gravel): Delta / phi ratio 1.5 is out of range (-1 to 1)",
         "Material 2 (Gravel): Delta / phi ratio 1.5 is out of range (-1 to 1)"},
        {"strut stiffness", [&] { a.SetStrutStiffness(0, -1.0); },
         "Strut 1: Stiffness [kN/m/m] -1 is out of range (0 to 990000000)",
         "Strut 1: Stiffness [kip/ft/ft] -1 is out of range (0 to 990000000)"},
        {"strut angle", [&] { a.SetStrutAngle(0, 181.0); }, "Strut 1: Angle [°] 181 is out of range (-180 to 180)",
         "Strut 1: Angle [°] 181 is out of range (-180 to 180)"},
        {"node EI", [&] { a.SetNodeEI(0, 1, -1.0); },
         "Stage 1 node 1: EI below node [kN·m²/m] -1 is out of range (0 to 1e+19)",
         "Stage 1 node 1: EI below node [kip·ft²/ft] -1 is out of range (0 to 1e+19)"},
        {"spring length", [&] { a.SetNodeRightSpringLength(1, 2, 0.0); },
         "Stage 1 node 3: Spring lengths [m] Right 0 is out of range (at least 1e-06)",
         "Stage 1 node 3: Spring lengths [ft] Right 0 is out of range (at least 1e-06)"},
        {"material index out of range", [&] { a.SetMaterialPhi(2, 30.0); }, "Material index 2 is out of range (0 to 1)",
         "Material index 2 is out of range (0 to 1)"},
        {"material name index 0", [&] { a.GetMaterialName(0); }, "Material index 0 is out of range (1 to 2)",
         "Material index 0 is out of range (1 to 2)"},
    };
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        const bool metric = system == CUnit::System::Metric;
        SCOPED_TRACE(metric ? "metric" : "US customary");
        model().Units().SetSystem(system);
        const QString path = dir.filePath(QStringLiteral("two-materials.kvd"));
        ASSERT_EQ(auto_.SaveAs(path), 0);
        ASSERT_EQ(auto_.Open(path), 0);
        EXPECT_EQ(auto_.GetMaterialName(2), QStringLiteral("Gravel")) << "the material that index 1 sets";
        for (const Case& c : cases)
            EXPECT_EQ(Refusal(c.name, c.call).toStdString(), metric ? c.metric : c.customary) << c.name;
    }
}

// The limits are those of the tables: stored SI limits follow the unit set
// and hold as documented in either (a documented value is taken, however its
// limit converts), c0's hold for the shown number; values in a warning band
// are kept.
TEST_F(Example, SettersAcceptTheTablesRangeInEitherUnitSystem)
{
    UseNodesByHand();
    namespace D = Pelix::Dimension;
    const struct
    {
        const char* what;
        int dimension;
        double limit;  // stored, documented
        double inside; // stored, just inside
        std::function<short(double)> set;
    } limits[] = {
        {"unit weight", D::UnitWeight, 999000.0, 998000.0, [&](double v) { return auto_.SetMaterialUnitWeight(0, v); }},
        {"E0 up to", D::Stress, 9.99e10, 9.98e10, [&](double v) { return auto_.SetMaterialE(0, v); }},
        {"E0 from", D::Stress, 100.0, 101.0, [&](double v) { return auto_.SetMaterialE(0, v); }},
        {"y0 up to", D::Length, 1e4, 9998.0, [&](double v) { return auto_.SetMaterialReferenceLevel(0, v); }},
        {"y0 from", D::Length, -1e4, -9998.0, [&](double v) { return auto_.SetMaterialReferenceLevel(0, v); }},
    };
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model().Units().SetSystem(system);
        for (const auto& l : limits) {
            SCOPED_TRACE(std::string(l.what) + (system == CUnit::System::Metric ? " in SI" : " in US units"));
            const double c = model().Units().Conversion(l.dimension);
            EXPECT_EQ(l.set(l.limit * c), 0);
            EXPECT_EQ(l.set(l.inside * c), 0);
            EXPECT_REFUSED(l.set((l.limit + (l.limit - l.inside) * 1e-2) * c));
        }
        EXPECT_EQ(auto_.SetMaterialCohesion(0, 99999.0), 0);
        EXPECT_REFUSED(auto_.SetMaterialCohesion(0, 100000.0));
    }
    EXPECT_EQ(auto_.SetMaterialPhi(0, 50.0), 0);
    EXPECT_EQ(auto_.SetMaterialPhi(0, 0.0), 0);
    auto_.SetMaterialKr(0, 0.05);  // outside the usual 0.1 to 1.01: the table asks, automation keeps it
    EXPECT_DOUBLE_EQ(auto_.GetMaterialKr(0), 0.05);
    EXPECT_EQ(auto_.SetNodeLeftZone(1, 1, auto_.GetNumMaterials()), 0);
    EXPECT_EQ(auto_.SetNodeLeftZone(1, 1, 0), 0) << "0 is no soil";
}

// A specified modulus (Generate 0) of 0 is no soil stiffness: refused, as
// the form and the data check refuse it. A generated stage keeps the 0 a new
// stage holds, which reads back and is set back unchanged.
TEST_F(Example, AModulusAtTheRigidBoundaryOfZeroIsRefusedWhereTheStageSpecifiesIt)
{
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model().Units().SetSystem(system);
        model().m_stages[1].m_Analysis.m_nGenerate = 1;
        model().m_stages[1].m_Analysis.m_dERight = 0.0; // as a new stage holds it
        EXPECT_EQ(auto_.GetRightERigidBoundary(1), 0.0);
        EXPECT_EQ(auto_.SetRightERigidBoundary(1, 0.0), 0) << "set back as read";
        EXPECT_NE(Refusal("negative, generated", [&] { auto_.SetLeftERigidBoundary(1, -1.0); }), QString());
        model().m_stages[1].m_Analysis.m_nGenerate = 0;
        const QString unit = system == CUnit::System::Metric ? QStringLiteral("kPa") : QStringLiteral("ksf");
        for (const auto& [name, call] : std::vector<std::pair<const char*, std::function<void()>>>{
                 {"left", [&] { auto_.SetLeftERigidBoundary(1, 0.0); }},
                 {"right", [&] { auto_.SetRightERigidBoundary(1, 0.0); }}}) {
            const QString reason = Refusal(name, call);
            EXPECT_TRUE(reason.startsWith(QStringLiteral("Stage 1: E at the rigid boundary [%1] 0 is out of range "
                                                         "(greater than 0 and at most ")
                                              .arg(unit)))
                << name << ": " << qPrintable(reason);
        }
        EXPECT_EQ(auto_.SetRightERigidBoundary(1, 1e-3), 0) << "more than 0";
    }
}

// A finite value too large to store is out of range, the range named, in
// either unit system; only NaN and infinity are not finite numbers.
TEST_F(Example, SettersNameTheRangeOfAFiniteValueTooLargeToStore)
{
    UseNodesByHand();  // node values are kept
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model().Units().SetSystem(system);
        const std::vector<std::pair<const char*, std::function<void()>>> calls = {
            {"E0", [&] { auto_.SetMaterialE(1, 1e308); }},
            {"unit weight", [&] { auto_.SetMaterialUnitWeight(1, 1e308); }},
            {"c0", [&] { auto_.SetMaterialCohesion(1, 1e308); }},
            {"node EI", [&] { auto_.SetNodeEI(1, 1, 1e308); }},
            {"strut stiffness", [&] { auto_.SetStrutStiffness(0, 1e308); }},
            {"strut prestress", [&] { auto_.SetStrutPrestress(0, 1e308); }},
            {"E at the rigid boundary", [&] { auto_.SetLeftERigidBoundary(1, 1e308); }},
            {"stage E gradient", [&] { auto_.SetLeftEGradient(1, 1e308); }},
            {"water pressure", [&] { auto_.SetLeftWaterPressure(1, 1e308); }},
        };
        for (const auto& [name, call] : calls) {
            const QString reason = Refusal(name, call);
            EXPECT_TRUE(reason.contains(QStringLiteral("1e+308")) && reason.contains(QStringLiteral("is out of range (")))
                << name << ": " << qPrintable(reason);
        }
    }
}

// Analyse fails when the data check finds errors (nothing analysed) and when
// a stage fails; getters refuse a stage without results.
TEST_F(Example, AnalyseReportsFailuresAndGettersRefuseStagesWithoutResults)
{
    const double planLength = model().m_stages[1].m_Analysis.m_dPlanLength;
    model().m_stages[1].m_Analysis.m_dPlanLength = 0.0;
    const QString checked = Refusal("Analyse of an invalid model", [&] { auto_.Analyse(0); });
    EXPECT_TRUE(checked.contains(QStringLiteral("ERROR : Invalid wall plan length (Stage 1)"))) << qPrintable(checked);
    EXPECT_FALSE(doc().ResultsExist());
    model().m_stages[1].m_Analysis.m_dPlanLength = planLength;

    // Stage 2 analysed with soil matrices that cannot be read.
    QTemporaryDir empty;
    const QString dataDir = CKervAnalysis::DataFileDir;
    CKervAnalysis::DataFileDir = empty.path();
    auto_.SetStageSoilModel(2, 0);
    const QString failed = Refusal("Analyse with a failing stage", [&] { auto_.Analyse(0); });
    CKervAnalysis::DataFileDir = dataDir;
    EXPECT_TRUE(failed.contains(QStringLiteral("The analysis of stage 2 failed"))) << qPrintable(failed);
    EXPECT_NE(auto_.GetDisplacement(1, 1), 0.0) << "the stages before keep their results";
    const QString noResults = Refusal("a result of the failed stage", [&] { auto_.GetDisplacement(1, 2); });
    EXPECT_TRUE(noResults.contains(QStringLiteral("Stage 2 has no results"))) << qPrintable(noResults);
}

// A stage that runs out of iterations fails Analyse with what the window's
// log says of it: for each factor set, by name, the stage, by name, and its
// own message (how many iterations it had, what to try).
TEST_F(Example, AStageOutOfIterationsFailsAnalyseWithTheStagesMessage)
{
    const int last = static_cast<int>(model().m_stages.size()) - 1;
    model().m_stages[std::size_t(last)].m_Converge.m_nMaxIterations = 4;
    const QString failed = Refusal("Analyse with too few iterations", [&] { auto_.Analyse(0); });
    EXPECT_TRUE(failed.startsWith(QStringLiteral("The analysis failed: Failed to converge"))) << qPrintable(failed);
    ASSERT_GE(model().m_setResults.size(), 2u) << "the example analyses two factor sets";
    for (const auto& set : model().m_setResults) {
        const QString stage = QStringLiteral("Factor set %1, stage %2 (%3) failed: Failed to Converge")
                                  .arg(set.m_FactorSet.Name())
                                  .arg(last)
                                  .arg(model().m_stages[std::size_t(last)].Name());
        EXPECT_TRUE(failed.contains(stage)) << qPrintable(stage) << "\n" << qPrintable(failed);
    }
    EXPECT_TRUE(failed.contains(QStringLiteral("Convergence incomplete at end of 4 iterations"))) << qPrintable(failed);
    EXPECT_TRUE(failed.contains(QStringLiteral("maximum number of iterations"))) << qPrintable(failed);
}

// Save writes to the document's path, which SaveAs changes; a failed save
// or open says why; relative paths are refused.
TEST_F(Example, SaveWritesTheCurrentPathAndFailuresSayWhy)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kvd")), b = dir.filePath(QStringLiteral("b.kvd"));
    ASSERT_TRUE(QFile::copy(ExamplePath(), a));
    ASSERT_EQ(auto_.Open(a), 0);
    const QByteArray original = FileBytes(a);
    ASSERT_EQ(auto_.SaveAs(b), 0);
    auto_.SetMaterialPhi(0, 33.0);
    ASSERT_EQ(auto_.Save(), 0);
    EXPECT_EQ(FileBytes(a), original) << "Save after SaveAs(b) leaves the opened file alone";
    CKervComAuto other(host);
    ASSERT_EQ(other.Open(b), 0);
    EXPECT_DOUBLE_EQ(other.GetMaterialPhi(0), 33.0);

    const struct
    {
        const char* name;
        std::function<void()> call;
        QString reason;
    } cases[] = {
        {"save into a missing folder", [&] { auto_.SaveAs(dir.filePath(QStringLiteral("missing/x.kvd"))); },
         QStringLiteral("cannot open %1 for writing").arg(dir.filePath(QStringLiteral("missing/x.kvd")))},
        {"save over a folder", [&] { auto_.SaveAs(dir.path()); }, QStringLiteral("is a folder")},
        {"save to a relative path", [&] { auto_.SaveAs(QStringLiteral("x.kvd")); }, QStringLiteral("is relative")},
        {"open a folder", [&] { auto_.Open(dir.path()); }, QStringLiteral("%1 is a folder").arg(dir.path())},
        {"open a relative path", [&] { auto_.Open(QStringLiteral("a.kvd")); }, QStringLiteral("is relative")},
        {"export to a relative path", [&] { auto_.ExportPlot(QStringLiteral("p.svg"), 1, 1, 1, 1, 1); },
         QStringLiteral("is relative")},
    };
    for (const auto& c : cases) {
        const QString reason = Refusal(c.name, c.call);
        EXPECT_TRUE(reason.contains(c.reason)) << c.name << ": " << qPrintable(reason);
    }
    EXPECT_EQ(auto_.Document()->GetPathName(), b);
}

// An export that cannot be written whole (a full disk) fails and leaves the
// file that was there as it was.
TEST_F(Example, ExportThatCannotBeWrittenWholeFailsAndKeepsTheOldFile)
{
    ASSERT_EQ(auto_.Analyse(0), 0);
    QTemporaryDir dir;
    const QByteArray old = "the previous export";
    const std::vector<std::pair<QString, std::function<void(const QString&)>>> exports = {
        {QStringLiteral("report.txt"),
         [&](const QString& p) { auto_.ExportReport(p, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1); }},
        {QStringLiteral("report.pdf"),
         [&](const QString& p) { auto_.ExportReport(p, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1); }},
        {QStringLiteral("stage.html"), [&](const QString& p) { auto_.ExportStageReport(p, 0, 1); }},
        {QStringLiteral("plot.svg"), [&](const QString& p) { auto_.ExportPlot(p, 1, 1, 1, 1, 1); }},
        {QStringLiteral("plot.pdf"), [&](const QString& p) { auto_.ExportPlot(p, 1, 1, 1, 1, 1); }},
    };
    for (const auto& [name, write] : exports) {
        const QString path = dir.filePath(name);
        WriteFileBytes(path, old);
        QString reason;
        {
            const FileSizeLimit fullDisk(4096);
            reason = Refusal(qPrintable(name), [&] { write(path); });
        }
        EXPECT_TRUE(reason.contains(QStringLiteral("could not be written"))) << qPrintable(name) << ": " << qPrintable(reason);
        EXPECT_EQ(FileBytes(path), old) << qPrintable(name);
        write(path);  // with room it is written whole
        EXPECT_GT(FileBytes(path).size(), 4096) << qPrintable(name);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), static_cast<int>(exports.size()))
        << "no temporary file is left behind";
}

// On a disk that fills up part way through a file, a save and every export
// fail with the system's reason, and the file that was there stays as it was.
TEST_F(Example, FullDiskFailuresGiveTheSystemsReason)
{
    const MountNamespace::Mount smallDisk{"disk", "mkdir -p disk && mount -t tmpfs -o size=512k tmpfs disk"};
    if (!MountNamespace::InChild(smallDisk)) {
        MountNamespace::RunTestInside(smallDisk, "Example.FullDiskFailuresGiveTheSystemsReason");
        return;
    }
    ASSERT_EQ(auto_.Analyse(0), 0);
    const QDir disk(QDir::current().filePath(QStringLiteral("disk")));
    const QByteArray old = "the previous file";
    const std::vector<std::pair<QString, std::function<void(const QString&)>>> writes = {
        {QStringLiteral("model.kvd"), [&](const QString& p) { auto_.SaveAs(p); }},
        {QStringLiteral("report.pdf"),
         [&](const QString& p) { auto_.ExportReport(p, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1); }},
        {QStringLiteral("stage.html"), [&](const QString& p) { auto_.ExportStageReport(p, 0, 1); }},
        {QStringLiteral("plot.svg"), [&](const QString& p) { auto_.ExportPlot(p, 1, 1, 1, 1, 1); }},
    };
    for (const auto& write : writes)
        WriteFileBytes(disk.filePath(write.first), old);
    // Fill the disk but for one page: each file below is larger, so its first write succeeds in part.
    struct statvfs space{};
    ASSERT_EQ(statvfs(QFile::encodeName(disk.path()).constData(), &space), 0);
    WriteFileBytes(disk.filePath(QStringLiteral("filler")),
                  QByteArray(static_cast<qsizetype>((space.f_bavail - 1) * space.f_bsize), 'x'));
    for (const auto& [name, write] : writes) {
        const QString path = disk.filePath(name);
        const QString reason = Refusal(qPrintable(name), [&] { write(path); });
        EXPECT_TRUE(reason.contains(QStringLiteral("No space left on device"))) << qPrintable(name) << ": "
                                                                                << qPrintable(reason);
        EXPECT_EQ(FileBytes(path), old) << qPrintable(name);
    }
    EXPECT_EQ(disk.entryList(QDir::Files).size(), static_cast<int>(writes.size()) + 1)
        << "no temporary file is left behind";
}

// A model that generates its nodes makes their values again at each
// analysis: an edit of a node's EI or spring length is refused there for
// that reason, whatever the value, not lost (a zone edit goes to the stage's layers instead); with nodes entered
// by hand the analysis keeps it.
TEST_F(Example, NodeEditsAreRefusedWhereTheAnalysisWouldMakeThemAgain)
{
    ASSERT_NE(model().m_nodeGenParams.IsNodeGenerationAutomatic(), 0);
    const double ei = auto_.GetNodeEI(3, 1);
    const QByteArray before = ModelBytes(doc());
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"EI", [&] { auto_.SetNodeEI(3, 1, ei * 2.0); }},
        {"spring length", [&] { auto_.SetNodeRightSpringLength(1, 3, 2.0); }},
        {"spring length 0, as a generated node reads", [&] { auto_.SetNodeLeftSpringLength(1, 3, 0.0); }},
        {"EI -1", [&] { auto_.SetNodeEI(3, 1, -1.0); }},
    };
    for (const auto& [name, edit] : edits) {
        const QString reason = Refusal(name, edit);
        EXPECT_TRUE(reason.contains(QStringLiteral("generates its nodes"))) << name << ": " << qPrintable(reason);
    }
    EXPECT_EQ(ModelBytes(doc()), before);

    UseNodesByHand();
    ASSERT_EQ(auto_.SetNodeEI(3, 1, ei * 2.0), 0);
    ASSERT_EQ(auto_.Analyse(0), 0);
    EXPECT_DOUBLE_EQ(auto_.GetNodeEI(3, 1), ei * 2.0) << "the analysis keeps the edit";
}

// A script reads the pore pressure the analysis balanced each node with, the
// one the report prints: at the first node below the water table, the water
// force over the node's tributary length divided by that length (a hand
// calculation with gamma_w 10 kN/m3), so that its effective stress plus the
// pore pressure is the node's total pressure.
TEST(KervComAutoPorePressure, FirstNodeBelowTheWaterReadsTheTributaryAverage)
{
    constexpr double water = -2.05, gammaW = 10000.0;
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    AutomationTestHost host;
    CKervComAuto automation(host);
    ASSERT_EQ(automation.Open(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json")), 0);
    KervData& model = automation.Document()->ModelData();
    // A coarse mesh, of ratio 2 alone (a maximum element length longer than
    // the wall), on which the two pressures differ.
    model.m_nodeGenParams.m_dElementRatio = 2.0;
    model.m_nodeGenParams.m_dMaxElementLength = 1000.0;
    for (auto& stage : model.m_stages)
        for (int side : {0, 1})
            stage.Water(side).m_vPoints = {{0.0, water, 0.0}};
    automation.Analyse(0);
    const auto& stage = model.m_stages[0];
    const auto level = [&](int k) { return stage.m_vNodes[std::size_t(k)].GetLevel(); };
    const int top = stage.TopWaterNode(0);
    ASSERT_GT(top, 0);
    ASSERT_LT(level(top), water);
    ASSERT_GT(level(top - 1), water);
    const double below = level(top) - level(top + 1), above = level(top - 1) - level(top);
    const double depth = water - (level(top) - 0.5 * below);
    const double average = 0.5 * gammaW * depth * depth / (0.5 * (above + below));
    ASSERT_GT(std::abs(average - gammaW * (water - level(top))), 100.0) << "the hydrostatic value differs";
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model.Units().SetSystem(system);
        const double stress = model.Units().Conversion(D::Stress);
        for (short s = 0; s < automation.GetNumResultStages(); ++s) {
            SCOPED_TRACE(s);
            EXPECT_NEAR(automation.GetLeftPorePressure(short(top), s), average * stress, 1e-9 * stress);
            if (s == 0) { // the right side, dug later, is the left's twin in stage 0
                EXPECT_NEAR(automation.GetRightPorePressure(short(top), s), average * stress, 1e-9 * stress);
            }
            EXPECT_NEAR(automation.GetLeftPorePressure(short(top + 1), s), gammaW * (water - level(top + 1)) * stress,
                        1e-9 * stress);
        }
    }
}

// The integral-bridge analysis adds its thermal struts as it goes: every
// strut the count admits reads in every stage, 0 where the strut was not yet
// there.
TEST(KervComAutoStruts, EveryCountedStrutReadsInEveryStage)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    AutomationTestHost host;
    CKervComAuto automation(host);
    ASSERT_EQ(automation.Open(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/IntegralBridgeAbutment.kvd")), 0);
    automation.Analyse(0);
    const KervData& model = automation.Document()->ModelData();
    const short struts = automation.GetNumStruts();
    const short stages = automation.GetNumResultStages();
    ASSERT_GT(struts, 1);
    int absent = 0;
    for (short s = 0; s < stages; ++s) {
        const auto& listed = model.m_setResults[0].m_vResults[std::size_t(s)].m_vStrutResults;
        for (short j = 0; j < struts; ++j) {
            SCOPED_TRACE(testing::Message() << "stage " << s << ", strut " << j);
            double force = -1.0;
            EXPECT_NO_THROW(force = automation.GetStrutForce(s, j));
            if (j >= short(listed.size())) {
                ++absent;
                EXPECT_EQ(force, 0.0);
                EXPECT_EQ(automation.GetFactoredStrutMaximumForce(s, j), 0.0);
            }
        }
        EXPECT_REFUSED(automation.GetStrutForce(s, struts));
    }
    EXPECT_GT(absent, 0) << "the early stages ran before the thermal struts were added";
}

// The maximum force so far of a strut is the force of largest size it
// carried in any stage up to the one read, with its sign, whatever stands in
// its place now: the integral-bridge abutment's deck strut (177.39 kN/m in
// stage 1) keeps it in every stage the integral-bridge analysis adds, where
// the thermal struts replace it, as the props of an ordinary model keep
// theirs. Read through automation as the forces are, factored too, metric
// and US.
TEST(KervComAutoStruts, MaximumForceSoFarIsTheLargestForceOfTheStagesUpToThisOne)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    for (const char* file : {"IntegralBridgeAbutment.json", "ProppedWallLevelsMeet.json"}) {
        AutomationTestHost host;
        CKervComAuto automation(host);
        ASSERT_EQ(automation.Open(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/") + file), 0) << file;
        ASSERT_EQ(automation.Analyse(0), 0) << file;
        KervData& model = automation.Document()->ModelData();
        const short struts = short(model.m_struts.size());
        const short stages = automation.GetNumResultStages();
        int replacedStages = 0;
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            model.Units().SetSystem(system);
            for (short j = 0; j < struts; ++j)
                for (short s = 0; s < stages; ++s) {
                    SCOPED_TRACE(testing::Message() << file << ", strut " << j + 1 << ", stage " << s
                                                    << (system == CUnit::System::Metric ? ", metric" : ", US"));
                    double largest = automation.GetStrutForce(s, j);
                    double factoredLargest = automation.GetFactoredStrutForce(s, j);
                    for (short t = 0; t < s; ++t)
                        if (std::fabs(automation.GetStrutForce(t, j)) > std::fabs(largest)) {
                            largest = automation.GetStrutForce(t, j);
                            factoredLargest = automation.GetFactoredStrutForce(t, j);
                        }
                    const double tolerance = 1e-9 * std::max(1.0, std::fabs(largest));
                    EXPECT_NEAR(automation.GetStrutMaximumForce(s, j), largest, tolerance);
                    EXPECT_NEAR(automation.GetFactoredStrutMaximumForce(s, j), factoredLargest, tolerance);
                    if (automation.GetStrutForce(s, j) == 0.0 && largest != 0.0)
                        ++replacedStages;
                }
        }
        if (QLatin1String(file) == QLatin1String("IntegralBridgeAbutment.json")) {
            EXPECT_NEAR(automation.GetStrutForce(1, 0), 177.39e3 * model.Units().Conversion(D::ForcePerRun),
                        10.0 * model.Units().Conversion(D::ForcePerRun));
            EXPECT_GT(replacedStages, 0) << "the deck strut stands aside in the stages the analysis adds";
        }
    }
}

// A failure in a stage the integral-bridge analysis adds (the summer
// expansion of a propped wall whose deck strut pushes it past the stages'
// 1 m displacement limit) fails Analyse as a failure in one of the model's
// own stages does, and the failed stage's
// results are refused, not read as the unfinished iteration left them.
TEST(KervComAutoIntegralBridge, FailureInAnAddedStageFailsAnalyse)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    AutomationTestHost host;
    CKervComAuto automation(host);
    ASSERT_EQ(automation.Open(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json")), 0);
    KervData& model = automation.Document()->ModelData();
    const short stages = automation.GetNumStages();
    QString reason;
    try {
        automation.Analyse(0);
    } catch (const KervAutomationError& e) {
        reason = e.Message();
    }
    const auto& results = model.m_setResults.at(0).m_vResults;
    int failed = -1;
    for (int s = 0; s < int(results.size()) && failed < 0; ++s)
        if (results[std::size_t(s)].GetError() != 0)
            failed = s;
    ASSERT_GE(failed, stages) << "the failure is in a stage the analysis added: " << qPrintable(reason) << results.size();
    EXPECT_TRUE(reason.contains(QStringLiteral("The analysis of stage %1 failed").arg(failed))) << qPrintable(reason);
    // Why, in the integral-bridge analysis's own words, as the window's log has it; not an iteration row.
    EXPECT_TRUE(reason.endsWith(QStringLiteral(" (status 12): Integral bridge analysis: Convergence not achieved for left side "
                                               "d'/H' values.")))
        << qPrintable(reason);
    EXPECT_FALSE(reason.contains(QLatin1Char('\t'))) << qPrintable(reason);
    EXPECT_NO_THROW(automation.GetDisplacement(1, short(failed - 1)));
    EXPECT_REFUSED(automation.GetDisplacement(1, short(failed)));
    EXPECT_REFUSED(automation.GetBendingMoment(1, short(failed)));
}

// SaveAs after an integral-bridge analysis that failed before its
// integral-bridge stage (metric) or in a stage that analysis generated (US
// units) writes the model: opened again, in either format, it has the stages
// it had and Analyse fails alike.
TEST(KervComAutoIntegralBridge, SavedAfterAFailedAnalysisFailsAgainAlike)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    QTemporaryDir dir;
    for (const char* name : {"ib_springs_stiff.json", "ib_mindlin_stiff__us.json"}) {
        const QString model = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/integral-bridge/") + QLatin1String(name);
        for (const char* format : {"kvd", "json"}) {
            SCOPED_TRACE(std::string(name) + " saved as " + format);
            const QString saved = dir.filePath(QStringLiteral("saved.") + QLatin1String(format));
            AutomationTestHost host;
            CKervComAuto first(host);
            ASSERT_EQ(first.Open(model), 0);
            const QString failed = Refusal("Analyse", [&] { first.Analyse(0); });
            ASSERT_TRUE(failed.contains(QLatin1String("failed"))) << qPrintable(failed);
            ASSERT_EQ(first.SaveAs(saved), 0);

            AutomationTestHost reopening;
            CKervComAuto again(reopening);
            ASSERT_EQ(again.Open(saved), 0);
            EXPECT_EQ(again.GetNumStages(), first.GetNumStages());
            EXPECT_EQ(Refusal("Analyse of the saved model", [&] { again.Analyse(0); }), failed);
            EXPECT_EQ(again.GetNumStages(), first.GetNumStages());
        }
    }
}

namespace {

// A getter and the setter of the same stored value.
struct Pair
{
    const char* name;
    std::function<void(CKervComAuto&)> setBack; // sets what the getter reads
};

#define KERV_PAIR(Get, Set, ...) {#Get "/" #Set, [](CKervComAuto& a) { a.Set(__VA_ARGS__, a.Get(__VA_ARGS__)); }}

const Pair kPairs[] = {
    KERV_PAIR(GetMaterialUnitWeight, SetMaterialUnitWeight, 0),
    KERV_PAIR(GetMaterialE, SetMaterialE, 0),
    KERV_PAIR(GetMaterialK0, SetMaterialK0, 0),
    KERV_PAIR(GetMaterialPhi, SetMaterialPhi, 0),
    KERV_PAIR(GetMaterialCohesion, SetMaterialCohesion, 0),
    KERV_PAIR(GetMaterialReferenceLevel, SetMaterialReferenceLevel, 0),
    KERV_PAIR(GetMaterialCohesionGradient, SetMaterialCohesionGradient, 0),
    KERV_PAIR(GetMaterialEGradient, SetMaterialEGradient, 0),
    KERV_PAIR(GetMaterialDeltaPhiRatio, SetMaterialDeltaPhiRatio, 0),
    KERV_PAIR(GetMaterialKr, SetMaterialKr, 0),
    KERV_PAIR(GetNodeLeftZone, SetNodeLeftZone, 5, 1),
    KERV_PAIR(GetNodeRightZone, SetNodeRightZone, 5, 2),
    KERV_PAIR(GetNodeEI, SetNodeEI, 3, 1),
    KERV_PAIR(GetNodeLeftSpringLength, SetNodeLeftSpringLength, 0, 3),
    KERV_PAIR(GetNodeRightSpringLength, SetNodeRightSpringLength, 0, 3),
    KERV_PAIR(GetLeftERigidBoundary, SetLeftERigidBoundary, 2),
    KERV_PAIR(GetRightERigidBoundary, SetRightERigidBoundary, 2),
    KERV_PAIR(GetLeftERigidBoundary, SetLeftERigidBoundary, 1),
    KERV_PAIR(GetRightERigidBoundary, SetRightERigidBoundary, 1),
    KERV_PAIR(GetLeftEGradient, SetLeftEGradient, 1),
    KERV_PAIR(GetRightEGradient, SetRightEGradient, 1),
    KERV_PAIR(GetStrutPrestress, SetStrutPrestress, 0),
    KERV_PAIR(GetStrutStiffness, SetStrutStiffness, 0),
    KERV_PAIR(GetStrutAngle, SetStrutAngle, 0),
    KERV_PAIR(GetStrutLeverArm, SetStrutLeverArm, 0),
    KERV_PAIR(GetStrutStageIn, SetStrutStageIn, 0),
    KERV_PAIR(GetStrutStageOut, SetStrutStageOut, 0),
    KERV_PAIR(GetStrutNode, SetStrutNode, 0),
    KERV_PAIR(GetLeftWaterLevel, SetLeftWaterLevel, 1),
    KERV_PAIR(GetLeftWaterPressure, SetLeftWaterPressure, 1),
    KERV_PAIR(GetRightWaterLevel, SetRightWaterLevel, 1),
    KERV_PAIR(GetRightWaterPressure, SetRightWaterPressure, 1),
    {"GetWallLoad/SetUniformLoad",
     [](CKervComAuto& a) {
         const KervWallLoadInfo l = a.GetWallLoad(1);
         a.SetUniformLoad(1, l.name, l.stageIn, l.stageOut, a.GetUniformLoadTop(1), a.GetUniformLoadBottom(1),
                          a.GetUniformLoadPressure(1), l.loadType);
     }},
    {"GetWallLoad/SetPointLoadAtNode",
     [](CKervComAuto& a) {
         const KervWallLoadInfo l = a.GetWallLoad(2);
         a.SetPointLoadAtNode(2, l.name, l.stageIn, l.stageOut, a.GetWallLoadNode(2), a.GetPointLoadForce(2),
                              l.loadType);
     }},
    {"GetWallLoad/SetPointLoadAtLevel",
     [](CKervComAuto& a) {
         const KervWallLoadInfo l = a.GetWallLoad(3);
         a.SetPointLoadAtLevel(3, l.name, l.stageIn, l.stageOut, a.GetPointLoadLevel(3), a.GetPointLoadForce(3),
                               l.loadType);
     }},
    {"GetWallLoad/SetLinearLoad",
     [](CKervComAuto& a) {
         const KervWallLoadInfo l = a.GetWallLoad(4);
         a.SetLinearLoad(4, l.name, l.stageIn, l.stageOut, a.GetLinearLoadTop(4), a.GetLinearLoadBottom(4),
                         a.GetLinearLoadTopPressure(4), a.GetLinearLoadBottomPressure(4), l.loadType);
     }},
};
#undef KERV_PAIR

} // namespace

// Every getter reads the stored value its setter writes: setting back what
// was read, in either unit system, leaves the saved file's bytes, the
// results and the modified flag as they were; also on a stage whose modulus
// is generated (stage 1), whose own modulus at the rigid boundary is kept
// unused, and read as kept.
TEST_F(Example, SettingBackWhatWasReadChangesNothing)
{
    UseNodesByHand();
    KervData& m = model();
    ASSERT_GE(m.m_stages.size(), 3u);
    ASSERT_FALSE(m.m_struts.empty());
    // Stage 2's modulus is specified (its own 20 MPa at the rigid boundary); stage 1's is generated.
    m.m_stages[2].m_Analysis.m_nGenerate = 0;
    m.m_stages[2].m_Analysis.m_dELeft = m.m_stages[2].m_Analysis.m_dERight = 2e7;
    m.m_stages[1].m_Analysis.m_nGenerate = 1;
    m.m_stages[1].m_Analysis.m_dEGradientLeft = 1234.5;
    m.m_stages[1].m_Analysis.m_dEGradientRight = 0.1;
    for (Pelix::Data::VekKervNode& node : m.m_stages[0].m_vNodes) {
        node.SetLeftSpringLength(1.0 / 3.0);
        node.SetRightSpringLength(0.7);
    }
    m.m_struts[0].m_dLeverArm = 0.3;
    // A calculated Ka as a file may give it, within the 0.001 that opening the file keeps.
    ASSERT_EQ(m.m_materials[0].GetIEpc(), 1) << "coefficients calculated";
    m.m_materials[0].m_dKa = m.m_materials[0].ComputedCoefficients()[0] + 0.0005;
    // Wall-load values in SI units: m, Pa and N/m.
    ASSERT_EQ(auto_.AddUniformLoad(QStringLiteral("band"), 1, -1, -1.0 / 3.0, -2.0, 1.0e4 / 3.0, 40), 0);
    ASSERT_EQ(auto_.AddPointLoadAtNode(QStringLiteral("point"), 1, -1, 3, 7.0e3 / 3.0, 40), 0);
    ASSERT_EQ(auto_.AddPointLoadAtLevel(QStringLiteral("level"), 1, -1, -2.0 / 3.0, 1.0e4 / 7.0, 40), 0);
    ASSERT_EQ(auto_.AddLinearLoad(QStringLiteral("ramp"), 1, -1, -0.1, -7.0 / 3.0, 1.0e3 / 7.0, 2.0e4 / 3.0, 40), 0);

    QTemporaryDir dir;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        const bool metric = system == CUnit::System::Metric;
        m.Units().SetSystem(system);
        ASSERT_EQ(auto_.Analyse(0), 0);
        const QString path = dir.filePath(metric ? QStringLiteral("metric.kvd") : QStringLiteral("us.kvd"));
        ASSERT_EQ(auto_.SaveAs(path), 0);
        doc().SetModifiedFlag(false);
        const QByteArray saved = FileBytes(path);
        for (const Pair& pair : kPairs) {
            SCOPED_TRACE(std::string(pair.name) + (metric ? ", metric" : ", US customary"));
            pair.setBack(auto_);
            EXPECT_TRUE(doc().ResultsExist());
            EXPECT_FALSE(doc().IsModified());
            ASSERT_EQ(auto_.SaveAs(path), 0);
            EXPECT_TRUE(FileBytes(path) == saved) << "the file as it was saved";
        }
    }
}

// A file that the reader refuses is refused by Open, naming the module.
TEST(KervComAutoOpen, AFileWithoutAModuleItNeedsIsRefusedNamingIt)
{
    QTemporaryDir dir;
    QFile source(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QJsonObject model = QJsonDocument::fromJson(source.readAll()).object();
    ASSERT_TRUE(model.contains(QStringLiteral("Materials")));
    model.remove(QStringLiteral("Materials"));
    const QString path = dir.filePath(QStringLiteral("no-materials.json"));
    WriteFileBytes(path, QJsonDocument(model).toJson());
    AutomationTestHost host;
    CKervComAuto auto_(host);
    const QString reason = Refusal("open", [&] { auto_.Open(path); });
    EXPECT_TRUE(reason.contains(QStringLiteral("the module \"Materials\" is missing"))) << qPrintable(reason);
    EXPECT_EQ(auto_.Document(), nullptr);
}

// A model with a range of toe levels is not analysed: Analyse writes one
// model per toe level beside it and fails naming them. Nobody can be asked
// whether to replace a file already at one of their paths: Analyse and
// GenerateNodes then write nothing and name the file. A range that cannot be
// written whole (a toe level out of range, not below the wall top or below
// the rigid boundary, on Mindlin soil on the rigid boundary, a VaryingToeLevel
// that is not one of its codes) is refused before any file is written, naming
// the field and its value; a link at a copy's path, one to nowhere too, is
// there already.
TEST(KervComAutoToeRange, AnalyseNamesTheToeModelsItWroteAndReplacesNoFileThatIsThere)
{
    QFile source(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray cantilever = source.readAll();
    const QByteArray toe = R"("UserToeLevel": -6)";
    ASSERT_EQ(cantilever.count(toe), 1);
    const QByteArray range = R"("VaryingToeLevel": 1, "ToeRangeLevel": -8, "ToeIntervals": 2)";
    struct Case
    {
        const char* name;
        bool analyse;              // else GenerateNodes
        QStringList there;         // toe-level files the user has already
        QByteArray range;          // the range's fields in the file
        CUnit::System system = CUnit::System::Metric;
        QString refusal = {};      // why the range is refused, after "No toe-level file was written: "
        QString link = {};         // a link at this toe-level path to a file that is not there
    };
    const Case cases[] = {
        {"Analyse, nothing in the way", true, {}, range},
        {"Analyse, the second toe's file there", true, {"wall_Toe2.json"}, range},
        {"GenerateNodes, the third toe's file there", false, {"wall_Toe3.json"}, range},
        {"Analyse, the far end out of the range of a level", true, {},
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -1e100, "ToeIntervals": 2)", CUnit::System::Metric,
         "ToeRangeLevel -1e+100 m is out of range (-10000 to 10000 m)."},
        {"GenerateNodes, the far end above the wall top, US units", false, {},
         R"("VaryingToeLevel": 1, "ToeRangeLevel": 5, "ToeIntervals": 2)", CUnit::System::USCustomary,
         "ToeRangeLevel 16.4042 ft is not below the top of the wall (level 0 ft"},
        {"Analyse, the far end below the rigid boundary, US units", true, {},
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -30, "ToeIntervals": 2)", CUnit::System::USCustomary,
         "ToeRangeLevel -98.4252 ft is below the rigid boundary (RigidBoundaryLevel -49.2126 ft)"},
        {"Analyse, VaryingToeLevel 2", true, {}, R"("VaryingToeLevel": 2, "ToeRangeLevel": -8, "ToeIntervals": 2)",
         CUnit::System::Metric, "VaryingToeLevel is 2, which is not one of its codes 0 (no), 1 (yes)."},
        {"GenerateNodes, VaryingToeLevel -1", false, {},
         R"("VaryingToeLevel": -1, "ToeRangeLevel": -8, "ToeIntervals": 2)", CUnit::System::Metric,
         "VaryingToeLevel is -1, which is not one of its codes 0 (no), 1 (yes)."},
        {"Analyse, the last toe on the rigid boundary (Mindlin soil)", true, {},
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -15, "ToeIntervals": 3)", CUnit::System::Metric,
         "ToeRangeLevel -15 m is on the rigid boundary (RigidBoundaryLevel): stage 1 (Mindlin soil) would end the "
         "wall at the mesh's last node"},
        {"GenerateNodes, the last toe on the rigid boundary, US units", false, {},
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -15, "ToeIntervals": 1)", CUnit::System::USCustomary,
         "ToeRangeLevel -49.2126 ft is on the rigid boundary (RigidBoundaryLevel): stage 1 (Mindlin soil)"},
        {"GenerateNodes, a link to nowhere at the second toe's path", false, {}, range, CUnit::System::Metric, {},
         "wall_Toe2.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QByteArray json = cantilever;
        json.replace(toe, toe + ", " + c.range);
        const QString model = dir.filePath(QStringLiteral("wall.json"));
        WriteFileBytes(model, json);
        for (const QString& name : c.there)
            WriteFileBytes(dir.filePath(name), "the user's own file");
        const QString nowhere = dir.filePath(QStringLiteral("none.json"));
        if (!c.link.isEmpty()) {
            ASSERT_TRUE(QFile::link(nowhere, dir.filePath(c.link)));
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        AutomationTestHost host;
        CKervComAuto automation(host);
        ASSERT_EQ(automation.Open(model), 0);
        automation.Document()->ModelData().Units().SetSystem(c.system);
        const QString reason = Refusal(c.name, [&] {
            if (c.analyse)
                automation.Analyse(0);
            else
                automation.GenerateNodes();
        });
        EXPECT_FALSE(automation.Document()->ResultsExist());
        EXPECT_EQ(FileBytes(model), json);
        EXPECT_FALSE(QFileInfo::exists(nowhere)) << "nothing is written through a link";
        if (!c.link.isEmpty()) {
            EXPECT_TRUE(reason.startsWith(QStringLiteral("No toe-level file was written: %1 is there already")
                                              .arg(QDir::toNativeSeparators(dir.filePath(c.link)))))
                << qPrintable(reason);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
            continue;
        }
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(reason.startsWith(QStringLiteral("No toe-level file was written: ") + c.refusal))
                << qPrintable(reason);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
            continue;
        }
        if (!c.there.isEmpty()) {
            const QString path = QDir::toNativeSeparators(dir.filePath(c.there.first()));
            EXPECT_TRUE(reason.startsWith(QStringLiteral("No toe-level file was written: %1 is there already").arg(path)))
                << qPrintable(reason);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
            EXPECT_EQ(FileBytes(dir.filePath(c.there.first())), "the user's own file");
            continue;
        }
        EXPECT_TRUE(reason.startsWith(QStringLiteral("The model has a range of toe levels, so it is not analysed "
                                                     "itself: one model per toe level was written beside it.")))
            << qPrintable(reason);
        EXPECT_FALSE(reason.contains(QStringLiteral("Nodes have not been generated"))) << qPrintable(reason);
        for (int n = 1; n <= 3; ++n) {
            const QString copy = dir.filePath(QStringLiteral("wall_Toe%1.json").arg(n));
            EXPECT_TRUE(QFileInfo::exists(copy));
            EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(copy))) << qPrintable(reason);
        }
    }
}

namespace {

// The JSON model at path with one field of a module's first record set to value.
QJsonObject WithFirstRecordField(const QString& path, const char* module, const char* field, const QJsonValue& value)
{
    QFile source(path);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << qPrintable(path);
    QJsonObject model = QJsonDocument::fromJson(source.readAll()).object();
    QJsonObject frame = model[QLatin1String(module)].toObject();
    QJsonArray records = frame[QStringLiteral("Records")].toArray();
    QJsonObject first = records[0].toObject();
    first[QLatin1String(field)] = value;
    records[0] = first;
    frame[QStringLiteral("Records")] = records;
    model[QLatin1String(module)] = frame;
    return model;
}

} // namespace

// Stage 0 is checked by every rule a later stage is: water rising in stage 0
// is refused by CheckData and by Analyse, which analyses nothing.
TEST(KervComAutoCheckData, WaterRisingInStageZeroIsRefused)
{
    QTemporaryDir dir;
    const QJsonObject model = WithFirstRecordField(
        QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json"), "Stages", "LeftWater",
        QJsonObject{{"Points", QJsonArray{QJsonObject{{"Level", -8}, {"Pressure", 50000}},
                                          QJsonObject{{"Level", -3}, {"Pressure", 0}}}}});
    const QString path = dir.filePath(QStringLiteral("rising.json"));
    WriteFileBytes(path, QJsonDocument(model).toJson());

    AutomationTestHost host;
    CKervComAuto auto_(host);
    ASSERT_EQ(auto_.Open(path), 0);
    const QString finding = QStringLiteral("ERROR: Left piezometric data levels are not entered in descending order-(Stage 0)");
    const QString checked = Refusal("CheckData", [&] { auto_.CheckData(); });
    EXPECT_TRUE(checked.contains(finding)) << qPrintable(checked);
    const QString analysed = Refusal("Analyse", [&] { auto_.Analyse(1); });
    EXPECT_TRUE(analysed.contains(finding)) << qPrintable(analysed);
    EXPECT_TRUE(auto_.Document()->ModelData().m_setResults.empty()) << "nothing analysed";
}

// Nodes that cannot be generated from a file's levels: CheckData (after the
// generation on opening), Analyse and GenerateNodes each say why, naming the
// field, its value and the range in the model's units, never only that the
// nodes are missing; the range comes before any comparison of the levels.
TEST(KervComAutoNodeGeneration, EveryCallSaysWhyTheNodesCouldNotBeGenerated)
{
    struct Case
    {
        const char* field;
        double value;
        bool feet;
        QString reason;
    };
    const Case cases[] = {
        {"RigidBoundaryLevel", -1e100, false, "RigidBoundaryLevel -1e+100 m is out of range (-10000 to 10000 m)."},
        {"UserToeLevel", -1e100, false, "UserToeLevel -1e+100 m is out of range (-10000 to 10000 m)."},
        {"RigidBoundaryLevel", 10001, false, "RigidBoundaryLevel 10001 m is out of range (-10000 to 10000 m)."},
        {"RigidBoundaryLevel", -1e308, true,
         "RigidBoundaryLevel -3.28084e+308 ft is out of range (-32808.4 to 32808.4 ft)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        QTemporaryDir dir;
        QJsonObject model = WithFirstRecordField(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"),
                                                 "Node Generation", c.field, c.value);
        if (c.feet)
            model[QStringLiteral("Units")] = QJsonObject{{"Key", 200020}, {"RecordVersion", 1},
                                                         {"Records", QJsonArray{QJsonObject{{"Dimension", 2}, {"Unit", 2}}}}};
        const QString path = dir.filePath(QStringLiteral("far.json"));
        const QByteArray json = QJsonDocument(model).toJson();
        WriteFileBytes(path, json);

        AutomationTestHost host;
        CKervComAuto auto_(host);
        ASSERT_EQ(auto_.Open(path), 0);
        // The data check and Analyse refuse with one text: the check generates the nodes as Analyse does.
        const QString checked = Refusal("CheckData", [&] { auto_.CheckData(); });
        EXPECT_TRUE(checked.contains(QStringLiteral("ERROR : The nodes could not be generated: ") + c.reason))
            << qPrintable(checked);
        const QString analysed = Refusal("Analyse", [&] { auto_.Analyse(1); });
        EXPECT_TRUE(analysed.contains(QStringLiteral("ERROR : The nodes could not be generated: ") + c.reason))
            << qPrintable(analysed);
        const QString generated = Refusal("GenerateNodes", [&] { auto_.GenerateNodes(); });
        EXPECT_EQ(generated, QStringLiteral("The nodes could not be generated: ") + c.reason);
        EXPECT_TRUE(auto_.Document()->ModelData().m_setResults.empty()) << "nothing analysed";
        EXPECT_EQ(FileBytes(path), json);
    }
}

// A design code that selects no factor set would analyse nothing: CheckData
// and Analyse refuse it saying why, whether the code has no set (Direct Kp)
// or its only set is not used in analysis.
TEST(KervComAutoCheckData, NoFactorSetToAnalyseIsRefused)
{
    const QString minimal = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");
    QJsonObject deselected = WithFirstRecordField(minimal, "Node Generation", "FactorSetType", 0);
    deselected[QStringLiteral("Partial Factor Sets")] =
        QJsonObject{{"Key", 205147}, {"RecordVersion", 1},
                    {"Records", QJsonArray{QJsonObject{{"Name", "SLS"}, {"UseInAnalysis", false}}}}};
    const struct
    {
        QJsonObject model;
        QString finding;
    } cases[] = {
        {WithFirstRecordField(minimal, "Node Generation", "FactorSetType", 3),
         "ERROR : No factor set to analyse: the model has no partial factor set of design code 3 (Direct Kp, "
         "FactorSetType), and no unfactored set is analysed as well (IncludeUnfactored off)."},
        {deselected, "ERROR : No factor set to analyse: no partial factor set of design code 0 (no factoring, "
                     "FactorSetType) is used in analysis (SLS: UseInAnalysis off)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finding.toStdString());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none.json"));
        WriteFileBytes(path, QJsonDocument(c.model).toJson());
        AutomationTestHost host;
        CKervComAuto auto_(host);
        ASSERT_EQ(auto_.Open(path), 0);
        const QString checked = Refusal("CheckData", [&] { auto_.CheckData(); });
        EXPECT_TRUE(checked.contains(c.finding)) << qPrintable(checked);
        const QString analysed = Refusal("Analyse", [&] { auto_.Analyse(1); });
        EXPECT_TRUE(analysed.contains(c.finding)) << qPrintable(analysed);
        EXPECT_TRUE(auto_.Document()->ModelData().m_setResults.empty()) << "nothing analysed";
    }
}

namespace {

// A text export read back from disk.
QString ExportedText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QString::fromUtf8(file.readAll());
}

// The rows of the node-results tables of a text report: the node number
// (a leading * marks the toe) and the cells that follow it.
std::vector<QStringList> NodeResultRows(const QString& text)
{
    std::vector<QStringList> rows;
    static const QRegularExpression row(QStringLiteral("^\\s*\\*?\\d+\\s+-?[\\d.]+\\s"));
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (row.match(line).hasMatch()) {
            const QStringList cells = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (cells.size() >= 17)   // a node row of the full results, not of geometry or summary
                rows.push_back(cells);
        }
    return rows;
}

// The node numbers of the "Results Envelope" table of a text report.
std::vector<int> EnvelopeNodes(const QString& text)
{
    std::vector<int> nodes;
    const qsizetype at = text.indexOf(QStringLiteral("Results Envelope"));
    if (at < 0)
        return nodes;
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+-?[\\d.]+(\\s+-?[\\d.e+-]+){6}\\s*$"));
    for (const QString& line : text.mid(at).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = row.match(line);
        if (m.hasMatch())
            nodes.push_back(m.captured(1).toInt());
        else if (!nodes.empty())
            break;
    }
    return nodes;
}

} // namespace

// Walls on soil springs whose generated nodes run on below the toe to the
// rigid boundary, analysed and exported as text the way a client does, in
// metric and US units and with the nodes kept by hand: the node-results
// rows below the toe give no displacement, moment or shear ("-", with a note
// naming the toe), the running extremes take the wall's nodes only (the
// cantilever's smallest displacement is its toe's, not the 0 of the base
// node) and the results envelope ends at the toe row. A toe on the rigid
// boundary keeps every row.
TEST(KervComAuto, TextReportsGiveWallResultsDownToTheToe)
{
    struct Case
    {
        const char* name;
        const char* model;
        int stage;
        bool us;
        bool byHand;
        bool toeOnBase;
    };
    for (const Case& c : {Case{"cantilever", "CantileverSprings", 1, false, false, false},
                          Case{"cantilever-us", "CantileverSprings", 1, true, false, false},
                          Case{"propped-by-hand", "ProppedWallSprings", 2, false, true, false},
                          Case{"propped-us", "ProppedWallSprings", 2, true, false, false},
                          Case{"toe-on-base", "ProppedWallSprings", 2, false, false, true}}) {
        SCOPED_TRACE(c.name);
        AutomationTestHost host;
        CKervComAuto a(host);
        ASSERT_EQ(a.Open(QStringLiteral(KERV_SOURCE_DIR "/tests/reports/models/%1.json").arg(QLatin1String(c.model))), 0);
        KervData& model = a.Document()->ModelData();
        if (c.toeOnBase)
            model.m_nodeGenParams.m_dUserToeLevel = model.m_nodeGenParams.m_dRigidBoundaryLevel;
        ASSERT_EQ(a.GenerateNodes(), 0);
        if (c.byHand)
            model.m_nodeGenParams.m_nNodeGeneration = 0;
        if (c.us)
            model.Units().SetSystem(CUnit::System::USCustomary);
        ASSERT_EQ(a.Analyse(0), 0);
        const int nodes = a.GetNumNodes();
        const int toe = a.GetToeNode(short(c.stage));
        ASSERT_EQ(toe == nodes - 1, c.toeOnBase);
        QTemporaryDir dir;
        const QString stagePath = dir.filePath(QStringLiteral("stage.txt"));
        a.ExportStageReport(stagePath, 0, short(c.stage));
        const QString stageText = ExportedText(stagePath);
        const std::vector<QStringList> rows = NodeResultRows(stageText);
        ASSERT_EQ(int(rows.size()), nodes);
        double lowest = 1e30, highest = -1e30;
        for (int k = 0; k < nodes; ++k) {
            const QStringList& r = rows[std::size_t(k)];
            const bool wall = k <= toe;
            EXPECT_EQ(r[2] == QLatin1String("-"), !wall) << "node " << k + 1 << " displacement " << qPrintable(r[2]);
            EXPECT_EQ(r.back() == QLatin1String("-") && r[r.size() - 2] == QLatin1String("-"), !wall) << "node " << k + 1;
            if (wall) {
                lowest = std::min(lowest, r[2].toDouble());
                highest = std::max(highest, r[2].toDouble());
            }
        }
        EXPECT_EQ(stageText.contains(QStringLiteral("Nodes below the wall toe (node %1) hold soil only").arg(toe + 1)),
                  !c.toeOnBase);
        // The extremes so far: their first two numbers are the displacements.
        const qsizetype at = stageText.lastIndexOf(QStringLiteral("EXTREME values so far"));
        ASSERT_GE(at, 0);
        QStringList extremes;
        for (const QString& line : stageText.mid(at).split(QLatin1Char('\n')).mid(5, 1))
            extremes = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(extremes.size(), 6) << qPrintable(stageText.mid(at, 400));
        if (c.stage == 1) {   // the extremes of one stage: the wall's own
            EXPECT_NEAR(extremes[0].toDouble(), lowest, 1e-9 + std::fabs(lowest) * 1e-3);
            EXPECT_NEAR(extremes[1].toDouble(), highest, 1e-9 + std::fabs(highest) * 1e-3);
        }
        if (c.stage < 2)
            continue;
        const QString fullPath = dir.filePath(QStringLiteral("full.txt"));
        a.ExportReport(fullPath, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
        const std::vector<int> envelope = EnvelopeNodes(ExportedText(fullPath));
        ASSERT_FALSE(envelope.empty());
        EXPECT_EQ(envelope.front(), 1);
        EXPECT_EQ(envelope.back(), toe + 1) << "the envelope ends at the toe";
        EXPECT_EQ(int(envelope.size()), toe + 1);
    }
}
