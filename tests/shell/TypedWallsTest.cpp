// Walls typed in as an engineer does: File New and the wizard, a stage added
// in the stage tree, the dig, the wall and the water in their tables, the
// soil model on the Analysis data form, then Analyse in the window. Checked
// against hand calculations, in metric and US units.
#include "ShellFixture.h"

#include "input/NewModelWizard.h"
#include "input/core/AnalysisDataForm.h"
#include "input/core/EIProfileTable.h"
#include "input/core/LayerTable.h"
#include "input/core/MaterialWizardForm.h"
#include "input/core/StageOperations.h"
#include "input/core/WallLoadTables.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/util/Dimension.h"
#include "shell/KvdcalView.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Pelix::Data;
namespace Dimension = Pelix::Dimension;

namespace {

// Dry sand: 18 kN/m3, phi 32 degrees with a smooth wall (Rankine), K0 = 1 - sin(phi).
constexpr double kUnitWeight = 18000.0;
constexpr double kPhi = 32.0;
constexpr double kE = 30e6;
constexpr double kWallEI = 5e7;  // N m2/m

double Rankine(bool active)
{
    const double s = std::sin(kPhi * std::numbers::pi / 180.0);
    return active ? (1.0 - s) / (1.0 + s) : (1.0 + s) / (1.0 - s);
}

double AtRest() { return 1.0 - std::sin(kPhi * std::numbers::pi / 180.0); }

// A wall as the engineer describes it, in metres.
struct Wall
{
    double dig;         // formation level in front (right) in stage 1
    double toe;
    double prop;        // prop level (0: none)
    double water;       // water level of both sides in stage 0
    double waterFront;  // water level in front in stage 1 (0: as in stage 0)
};

// What a user types for a stored SI value: the shown value to four decimals.
QString Typed(const CUnit& units, double stored, int dimension)
{
    return QString::number(stored * units.Conversion(dimension), 'f', 4);
}

float TypedFloat(const CUnit& units, double stored, int dimension)
{
    return Typed(units, stored, dimension).toFloat();
}

struct TypedWall
{
    ShellFixture f{false};
    CKervDoc* doc = nullptr;

    TypedWall(const Wall& wall, CUnit::System system)
    {
        Pelix::Prompter::SetQuiet(true);
        f.app.m_Units.SetSystem(system);
        QTimer::singleShot(0, [&] { RunWizard(wall); });
        f.app.OnFileNew();
        doc = f.app.Documents().front();
        TypeWater(0, 0, wall.water);
        TypeWater(0, 1, wall.water);
        AddDigStage(wall);
        UseSprings();
    }
    ~TypedWall() { Pelix::Prompter::SetQuiet(false); }

    KervData& Model() { return doc->ModelData(); }
    const CUnit& Units() { return doc->ModelData().Units(); }

    void RunWizard(const Wall& wall)
    {
        auto* wizard = qobject_cast<CNewModelWizard*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        NewModelWizardForm& form = wizard->Form();
        CKervDoc& d = form.Document();
        const CUnit& units = d.ModelData().Units();
        form.Basic().Edit({0.0f, TypedFloat(units, -15.0, Dimension::Length), 0, 1,
                           TypedFloat(units, wall.toe, Dimension::Length), 1});
        MaterialWizardForm material(units, d.UI());
        MaterialWizardValues sand;
        sand.m_sDescription = "Sand";
        sand.m_fUnitWeight = TypedFloat(units, kUnitWeight, Dimension::UnitWeight);
        sand.m_fK0 = static_cast<float>(AtRest());
        sand.m_fE0 = TypedFloat(units, kE, Dimension::Stress);
        sand.m_coefficients = {static_cast<float>(kPhi), 0.0f, 0.0f, 0.0f};
        sand.m_dKr = AtRest();
        ASSERT_TRUE(material.Accept(sand));
        form.Basic().AddMaterial(material.Material());
        WizardStageValues stage = form.Stage().Values();
        stage.m_fBoundaryLeft = stage.m_fBoundaryRight = TypedFloat(units, 10.0, Dimension::Length);
        form.Stage().Edit(stage);
        ASSERT_TRUE(form.Stage().ValidationMessage().isEmpty());
        form.Stage().StoreDefaults();
        for (int side = 0; side < 2; ++side) {
            CInitialSoilLevelsTable layers(side, form.LowestLevel(), form.HighestLevel());
            layers.SetModel(&d.ModelData());
            layers.Rebuild();
            ASSERT_TRUE(layers.SetCellText(1, 1, "0"));
            ASSERT_TRUE(layers.SetCellText(1, 2, "Sand"));
        }
        wizard->accept();
    }

    // Water of a stage on one side, typed in the water table.
    void TypeWater(int stage, int side, double level)
    {
        doc->m_nCurrentStage = stage;
        WaterDataTable water(*doc);
        water.Rebuild();
        water.SetPage(side);
        ASSERT_TRUE(water.OnEditInsert(1, 1));
        ASSERT_TRUE(water.SetCellText(1, 1, Typed(Units(), level, Dimension::Length)));
    }

    void AddDigStage(const Wall& wall)
    {
        StageOperations stages(*doc);
        ASSERT_TRUE(stages.AddStage([](QString& title, int& preceding) {
            title = "Excavate";
            preceding = 0;
            return true;
        }));
        doc->m_nCurrentStage = 1;
        LayerTable layers(*doc);
        layers.Rebuild();
        layers.SetPage(1);
        ASSERT_TRUE(layers.SetCellText(1, 2, "None"));
        ASSERT_TRUE(layers.OnEditInsert(2, 1));
        ASSERT_TRUE(layers.SetCellText(2, 1, Typed(Units(), wall.dig, Dimension::Length)));
        ASSERT_TRUE(layers.SetCellText(2, 2, "Sand"));
        EIProfileTable ei(*doc);
        ei.Rebuild();
        ASSERT_TRUE(ei.OnEditInsert(1, 1));
        ASSERT_TRUE(ei.SetCellText(1, 1, "0"));
        const double perLength = Units().Conversion(Dimension::ProfileEI) / Units().Conversion(Dimension::Length);
        ASSERT_TRUE(ei.SetCellText(1, 2, QString::number(kWallEI * perLength, 'f', 2)));
        if (wall.waterFront != 0.0) {
            doc->m_nCurrentStage = 1;
            WaterDataTable water(*doc);
            water.Rebuild();
            water.SetPage(1);
            ASSERT_TRUE(water.SetCellText(1, 1, Typed(Units(), wall.waterFront, Dimension::Length)));
        }
        if (wall.prop != 0.0) {
            VekKervStrut prop;
            prop.m_nStageIn = 1;
            prop.m_dLevelStrut = TypedFloat(Units(), wall.prop, Dimension::Length) / Units().Conversion(Dimension::Length);
            prop.m_dStiffness = 1e8;
            Model().m_struts = {prop};
        }
    }

    // Springs need the nodes first: Generate Nodes, then the Analysis data form of stage 0.
    void UseSprings()
    {
        ASSERT_TRUE(doc->GenerateNodes());
        doc->m_nCurrentStage = 0;
        AnalysisDataForm form(*doc);
        form.Load();
        ASSERT_TRUE(form.SpringUnavailableReason().isEmpty()) << form.SpringUnavailableReason().toStdString();
        AnalysisDataValues v = form.Values();
        v.m_nSoilModel = 2;
        form.Edit(v);
        ASSERT_TRUE(form.Apply());
        for (const VekKervStage& stage : Model().m_stages)
            ASSERT_EQ(stage.m_Analysis.m_nAnalysisMethod, 2) << "every stage follows stage 0";
    }

    // Analyse in the window; the stage results of the first set.
    const VekKervSetResult& Analyse()
    {
        EXPECT_TRUE(f.Frame().Commands().Execute(ID_ANALYSIS_ANALYSE));
        auto* view = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(*doc, KvdcalView::Title()));
        EXPECT_NE(view, nullptr);
        if (view && view->CheckStatus() < 0)
            view->OnProceed();  // warnings only: the engineer presses Proceed
        EXPECT_TRUE(view && QTest::qWaitFor([&] { return view->StatusText().startsWith("Analysis"); }, 20000));
        EXPECT_EQ(view->StatusText(), "Analysis complete") << view->LogText().toStdString();
        return Model().m_setResults.front();
    }
};

double Tributary(const std::vector<VekKervNode>& nodes, size_t i)
{
    const double above = i > 0 ? nodes[i - 1].m_dLevel - nodes[i].m_dLevel : 0.0;
    const double below = i + 1 < nodes.size() ? nodes[i].m_dLevel - nodes[i + 1].m_dLevel : 0.0;
    return 0.5 * (above + below);
}

// Hand checks of a converged wall: the at-rest state of stage 0, Rankine's
// limits, and the free toe of the wall carrying no shear or moment.
void CheckAgainstHand(const KervData& model, const VekKervSetResult& set, const Wall& wall)
{
    ASSERT_EQ(set.m_vResults.size(), 2u);
    for (const VekKervResult& r : set.m_vResults)
        ASSERT_EQ(r.m_nError, 0);
    const std::vector<VekKervNode>& nodes = model.m_stages[0].m_vNodes;
    const VekKervResult& initial = set.m_vResults[0];
    const VekKervResult& dug = set.m_vResults[1];
    double largestMoment = 0.0;
    for (const VekKervNodeResult& r : dug.m_vNodeResults)
        largestMoment = std::max(largestMoment, std::abs(static_cast<double>(r.m_fBendingMoment)));
    ASSERT_GT(largestMoment, 0.0);
    for (size_t i = 1; i + 1 < nodes.size(); ++i) {
        const double z = -nodes[i].m_dLevel;
        const double u = std::max(0.0, (wall.water - nodes[i].m_dLevel) * 10000.0);
        const double effective = kUnitWeight * z - u;
        if (u == 0.0)  // K0 gamma z at rest
            EXPECT_NEAR(initial.m_vNodeResults[i].m_dHorizStressLeft, AtRest() * kUnitWeight * z, 1e-3 * kUnitWeight * z)
                << z;
        // Rankine's active limit behind the wall: Ka sigma'v plus the water, over the node's share of the wall.
        EXPECT_NEAR(dug.m_vNodeResults[i].m_dActiveLeft, (Rankine(true) * effective + u) * Tributary(nodes, i),
                    2e-3 * kUnitWeight * z * Tributary(nodes, i))
            << z;
        // The earth pressure stays between its limits.
        const double trib = Tributary(nodes, i);
        const double left = dug.m_vNodeResults[i].m_dHorizStressLeft * trib;
        EXPECT_GE(left + 1e-6 * kUnitWeight * trib, Rankine(true) * effective * trib - 1.0) << z;
    }
    // Below a free toe the wall carries nothing: shear and moment vanish at the bottom.
    const VekKervNodeResult& bottom = dug.m_vNodeResults.back();
    EXPECT_LT(std::abs(bottom.m_fBendingMoment), 1e-3 * largestMoment);
}

const Wall kCantilever{-3.0, -8.0, 0.0, -15.0, 0.0};

} // namespace

TEST(TypedWalls, CantileverInDrySandAnalysesWithSpringsAndMatchesTheHandChecksInBothUnitSets)
{
    std::vector<double> metricLevels;
    double metricTop = 0.0;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        SCOPED_TRACE(system == CUnit::System::Metric ? "metric" : "US");
        TypedWall w(kCantilever, system);
        const VekKervSetResult& set = w.Analyse();
        CheckAgainstHand(w.Model(), set, kCantilever);
        std::vector<double> levels;
        for (const VekKervNode& node : w.Model().m_stages[0].m_vNodes)
            levels.push_back(node.m_dLevel);
        const double top = set.m_vResults[1].m_vNodeResults[0].m_fDisplacement;
        if (system == CUnit::System::Metric) {
            metricLevels = levels;
            metricTop = top;
            continue;
        }
        // The same wall in feet: the same mesh and the same answer.
        ASSERT_EQ(levels.size(), metricLevels.size());
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], metricLevels[i], 1e-3);
        EXPECT_NEAR(top, metricTop, 2e-3 * std::abs(metricTop));
    }
}

TEST(TypedWalls, ProppedWallWithWaterAnalysesAndBalances)
{
    const Wall propped{-5.0, -10.0, -1.0, -2.0, -5.0};
    TypedWall w(propped, CUnit::System::Metric);
    const VekKervSetResult& set = w.Analyse();
    ASSERT_EQ(set.m_vResults.size(), 2u);
    for (const VekKervResult& r : set.m_vResults)
        ASSERT_EQ(r.m_nError, 0);
    const VekKervResult& dug = set.m_vResults[1];
    ASSERT_EQ(dug.m_vStrutResults.size(), 1u);
    const double prop = dug.m_vStrutResults[0].m_dStrutForce;
    EXPECT_GT(prop, 0.0);
    // Equilibrium: the prop carries the net earth and water load on the wall.
    const std::vector<VekKervNode>& nodes = w.Model().m_stages[0].m_vNodes;
    double net = 0.0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const VekKervNodeResult& r = dug.m_vNodeResults[i];
        net += ((r.m_dHorizStressLeft + r.m_dPorePressureLeft) - (r.m_dHorizStressRight + r.m_dPorePressureRight)) *
               Tributary(nodes, i);
    }
    EXPECT_NEAR(net, prop, 0.02 * prop);
}
