// Three walls typed in from File New as an engineer types them, analysed in
// the program window and checked by hand: a cantilever in dry sand, the same
// cantilever in US units, and a propped wall with water. Every value goes in
// through the wizard's pages, the tables and the forms; nothing is set in the
// model behind the window's back.
#include "ShellFixture.h"

#include "common/Screenshot.h"
#include "common/WallHandChecks.h"
#include "input/AnalysisDataView.h"
#include "input/DlgMaterialWizard.h"
#include "input/InputTableView.h"
#include "input/NewModelWizard.h"
#include "input/core/MaterialWizardForm.h"
#include "input/core/StageOperations.h"
#include "platform/gui/Prompter.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/RecordTableModel.h"
#include "platform/gui/core/CommandIds.h"
#include "shell/KvdcalView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Pelix::Data::CUnit;
namespace three_walls {

using WallHandChecks::NetHorizontalForce;
using WallHandChecks::ToeNode;

constexpr double kFoot = 0.3048;                     // m
constexpr double kPoundForce = 4.4482216152605;      // N
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// The sand: gamma 20 kN/m3, phi' 30 deg, smooth wall: Rankine Ka = 1/3.
constexpr double kGamma = 20000.0;  // N/m3
constexpr double kKa = 1.0 / 3.0;

// A wall as the engineer describes it, in metres and SI; typed in the
// model's units.
struct Wall
{
    const char* name;
    CUnit::System units;
    double toe;         // level of the toe
    double dig;         // level of the dig in front (the right)
    double prop;        // level of a prop from the dig on; kNone: none
    double waterBehind; // water levels once dug; kNone: dry
    double waterFront;
};

bool US(const Wall& w) { return w.units == CUnit::System::USCustomary; }

// A length, unit weight, stress, profile EI per run and stiffness as typed.
QString Length(const Wall& w, double metres)
{
    return QString::number(US(w) ? metres / kFoot : metres, 'f', 3);
}
QString UnitWeight(const Wall& w, double nPerM3)
{
    return QString::number(US(w) ? nPerM3 * kFoot * kFoot * kFoot / kPoundForce : nPerM3 / 1000.0, 'f', 2);
}
QString Stress(const Wall& w, double pascal)
{
    return QString::number(US(w) ? pascal * kFoot * kFoot / (1000.0 * kPoundForce) : pascal / 1000.0, 'f', 2);
}
QString WallEI(const Wall& w, double nm2PerM)
{
    return QString::number(US(w) ? nm2PerM / (1000.0 * kPoundForce * kFoot) : nm2PerM / 1000.0, 'f', 1);
}

// The sand in the wizard's Material Data dialog.
MaterialWizardValues Sand(const Wall& w)
{
    MaterialWizardValues v;
    v.m_sDescription = "Sand";
    v.m_fUnitWeight = UnitWeight(w, kGamma).toFloat();
    v.m_fK0 = 0.5f;
    v.m_fE0 = Stress(w, 20e6).toFloat();
    v.m_fC0 = 0.0f;
    v.m_coefficients = {30.0f, 0.0f, 0.0f, 0.0f};
    v.m_dKr = 0.45;
    return v;
}

void SetEdit(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    emit edit->textEdited(text);
}

// File New: the wizard's pages filled in as a user does.
void RunWizard(ShellFixture& f, const Wall& w)
{
    bool finished = false;
    QTimer::singleShot(0, [&] {
        auto* wizard = qobject_cast<CNewModelWizard*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        wizard->next();
        ASSERT_EQ(wizard->currentId(), NewModelWizardForm::BasicPage);
        auto* basic = static_cast<CWizardBasic*>(wizard->currentPage());
        const auto groups = basic->findChildren<QButtonGroup*>();
        ASSERT_EQ(groups.size(), 3);
        groups[0]->button(1)->click();  // staged construction
        groups[1]->button(1)->click();  // nodes entered by hand
        groups[2]->button(1)->click();  // toe entered
        const auto levels = basic->findChildren<QLineEdit*>();
        ASSERT_EQ(levels.size(), 3);
        SetEdit(levels[0], Length(w, 0.0));
        SetEdit(levels[1], Length(w, -20.0));
        SetEdit(levels[2], Length(w, w.toe));
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDlgMaterialWizard*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->SetValues(Sand(w));
            dialog->accept();
        });
        basic->OnAddMaterial();
        wizard->next();
        ASSERT_EQ(wizard->currentId(), NewModelWizardForm::StagePage);
        const auto stage = wizard->currentPage()->findChildren<QLineEdit*>();
        ASSERT_EQ(stage.size(), 8);
        SetEdit(stage[2], Length(w, 10.0));  // boundary distances, left and right
        SetEdit(stage[3], Length(w, 10.0));
        wizard->next();
        ASSERT_EQ(wizard->currentId(), NewModelWizardForm::LevelsPage);
        auto* soil = static_cast<CWizardLevels*>(wizard->currentPage());
        for (int side = 0; side < 2; ++side) {
            ASSERT_TRUE(soil->Grid(side)->Table().SetCellText(1, 1, Length(w, 0.0)));
            ASSERT_TRUE(soil->Grid(side)->Table().SetCellText(1, 2, "Sand"));
        }
        SaveScreenshot(*wizard, QStringLiteral("three_walls_%1_wizard").arg(QLatin1String(w.name)));
        wizard->accept();
        finished = true;
    });
    f.app.OnFileNew();
    ASSERT_TRUE(finished);
}

InputTableView* OpenTable(ShellFixture& f, CKervDoc& doc, const QString& title, int page = 0)
{
    auto* view = qobject_cast<InputTableView*>(f.Frame().Views().OpenView(doc, title));
    if (view && page > 0)
        view->findChild<QTabBar*>()->setCurrentIndex(page);
    return view;
}

// Enters a value into a cell of the table's view, as its cell editor does
// when the user presses Return (the keys themselves are the tables test's).
void Type(InputTableView& view, int rec, int field, const QString& text)
{
    EXPECT_TRUE(view.Model().setData(view.Model().index(rec - 1, field), text, Qt::EditRole))
        << view.Table().Title().toStdString() << " " << rec << "," << field << ": " << text.toStdString() << " "
        << view.Table().LastRefusal().toStdString();
}

// The model of the wall, built in the window and analysed there.
const KervData& BuildAndAnalyse(ShellFixture& f, const Wall& w)
{
    RunWizard(f, w);
    CKervDoc& doc = *f.app.Documents().back();
    const KervData& model = doc.ModelData();
    EXPECT_EQ(model.Units().Label(Pelix::Dimension::Length), US(w) ? "ft" : "m");

    // Water in stage 0: one point a side, hydrostatic below it; a dry wall
    // has it at the rigid boundary.
    for (int side = 0; side < 2; ++side) {
        InputTableView* water = OpenTable(f, doc, "Water data", side);
        Type(*water, 1, 1, Length(w, std::isnan(w.waterBehind) ? -20.0 : w.waterBehind));
    }
    EXPECT_EQ(model.m_stages[0].m_LeftWater.NumPoints(), 1);
    EXPECT_EQ(model.m_stages[0].m_RightWater.NumPoints(), 1);

    // The nodes, a metre apart from the top to the rigid boundary, pasted
    // into the node table with the sand on both sides.
    QString nodes;
    for (int k = 0; k <= 20; ++k)
        nodes += QStringLiteral("%1\t0\tSand\tSand\n").arg(Length(w, -k));
    InputTableView* nodeData = OpenTable(f, doc, "Node Data");
    EXPECT_NE(nodeData, nullptr);
    QApplication::clipboard()->setText(nodes);
    nodeData->SetCurrentCell(1, 1);
    nodeData->OnEditPaste();
    EXPECT_EQ(model.m_stages[0].NumNodes(), 21) << nodeData->Table().LastRefusal().toStdString();

    // Stage 1: the dig (no soil in front above it), the wall down to its toe and the prop.
    StageOperations stages(doc);
    EXPECT_TRUE(stages.AddStage([](QString& title, int& preceding) {
        title = "Dig";
        preceding = 0;
        return true;
    }));
    EXPECT_EQ(doc.m_nCurrentStage, 1);
    QString stage1;
    for (int k = 0; k <= 20; ++k)
        stage1 += QStringLiteral("%1\tSand\t%2\n").arg(-k > w.toe + 1e-9 ? WallEI(w, 1e8) : QStringLiteral("0"),
                                                       -k > w.dig + 1e-9 ? QStringLiteral("None") : QStringLiteral("Sand"));
    QApplication::clipboard()->setText(stage1);
    nodeData->SetCurrentCell(1, 2);
    nodeData->OnEditPaste();
    EXPECT_NEAR(model.m_stages[1].m_vNodes[1].m_dEIVal, 1e8, 1e3) << nodeData->Table().LastRefusal().toStdString();
    EXPECT_EQ(model.m_stages[1].m_vNodes[1].m_nRightZone, 0) << "no soil in front above the dig";
    if (!std::isnan(w.waterFront))
        Type(*OpenTable(f, doc, "Water data", 1), 1, 1, Length(w, w.waterFront));
    if (!std::isnan(w.prop)) {
        InputTableView* struts = OpenTable(f, doc, "Struts");
        struts->SetCurrentCell(1, 1);
        const int propNode = static_cast<int>(std::lround(-w.prop)) + 1;
        QApplication::clipboard()->setText(QStringLiteral("1\t\t%1\t0\t100000\t0\t0\n").arg(propNode));
        struts->OnEditPaste();
        EXPECT_EQ(model.m_struts.size(), 1u);
    }

    // Springs: the analysis settings of stage 0, which the dig shares.
    Pelix::CommandRegistry& commands = f.Frame().Commands();
    stages.OpenStage(0, 0);
    auto* settings = qobject_cast<AnalysisDataView*>(f.Frame().Views().OpenView(doc, "Analysis data"));
    EXPECT_NE(settings, nullptr);
    if (settings) {
        QAbstractButton* spring = settings->findChildren<QButtonGroup*>().front()->button(2);
        QStringList texts;
        for (const QLabel* label : settings->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(spring->isEnabled()) << model.m_stages[0].NumNodes() << " nodes; "
                                         << texts.join('|').toStdString();
        spring->click();
        settings->Apply();
    }
    for (const auto& stage : model.m_stages)
        EXPECT_EQ(stage.m_Analysis.GetAnalysisMethod(), 2) << "spring model";

    commands.UpdateAll();
    EXPECT_TRUE(commands.Execute(ID_ANALYSIS_ANALYSE));
    auto* progress = qobject_cast<KvdcalView*>(f.Frame().Views().GetView(doc, KvdcalView::Title()));
    EXPECT_NE(progress, nullptr);
    if (progress) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return progress->StatusText() == "Analysis complete"; }, kPatientWaitMs))
            << progress->StatusText().toStdString() << "\n" << progress->LogText().toStdString();
    }
    f.Frame().resize(1100, 650);
    SaveScreenshot(f.Frame(), QStringLiteral("three_walls_%1_analysed").arg(QLatin1String(w.name)));
    doc.SetModifiedFlag(false);
    return model;
}

// Every stage analysed without error; the last stage's results.
const Pelix::Data::VekKervResult* LastResult(const KervData& model)
{
    if (model.m_setResults.empty() || model.m_setResults[0].m_vResults.size() != model.m_stages.size())
        return nullptr;
    for (const auto& r : model.m_setResults[0].m_vResults)
        EXPECT_EQ(r.m_nError, 0);
    return &model.m_setResults[0].m_vResults.back();
}

struct Fixture
{
    Fixture() : f(false)
    {
        Pelix::Prompter::SetQuiet(true);
        f.Frame().resize(1100, 650);
        f.Frame().show();
        f.Frame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f.Frame()));
    }
    ~Fixture() { Pelix::Prompter::SetQuiet(false); }
    ShellFixture f;
};


// The cantilever in dry sand, dug 3 m, toe at -6 m: the soil's pushes
// balance (no prop) against the active thrust 1/2 Ka gamma H^2 on the dig,
// and the same wall typed in feet gives the same mesh and the same answer.
TEST(ThreeWalls, CantileverInDrySandAnalysesAlikeInMetricAndUSUnits)
{
    const Wall metric{"cantilever", CUnit::System::Metric, -6.0, -3.0, kNone, kNone, kNone};
    const Wall us{"cantilever_us", CUnit::System::USCustomary, -6.0, -3.0, kNone, kNone, kNone};
    std::vector<KervData> models;
    for (const Wall& w : {metric, us}) {
        SCOPED_TRACE(w.name);
        Fixture fixture;
        fixture.f.app.m_Units.SetSystem(w.units);
        const KervData& model = BuildAndAnalyse(fixture.f, w);
        const Pelix::Data::VekKervResult* r = LastResult(model);
        ASSERT_NE(r, nullptr);
        const auto& dug = model.m_stages[1];
        const double thrust = 0.5 * kKa * kGamma * 3.0 * 3.0;
        EXPECT_NEAR(NetHorizontalForce(dug, *r), 0.0, 0.01 * thrust);
        // The head moves towards the dig more than the toe does.
        EXPECT_GT(r->m_vNodeResults.front().m_fDisplacement, 0.0f);
        EXPECT_GT(std::abs(r->m_vNodeResults.front().m_fDisplacement),
                  std::abs(r->m_vNodeResults[ToeNode(dug)].m_fDisplacement));
        models.push_back(model);
    }
    ASSERT_EQ(models.size(), 2u);
    // The same mesh, to the precision the feet were typed to.
    const auto& a = models[0].m_stages[1].m_vNodes;
    const auto& b = models[1].m_stages[1].m_vNodes;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i].m_dLevel, b[i].m_dLevel, 2e-4) << "node " << i + 1;  // feet typed to 0.0005 ft
    const float headMetric = models[0].m_setResults[0].m_vResults.back().m_vNodeResults.front().m_fDisplacement;
    const float headUS = models[1].m_setResults[0].m_vResults.back().m_vNodeResults.front().m_fDisplacement;
    EXPECT_NEAR(headUS, headMetric, 0.01 * std::abs(headMetric));
}

// The propped wall: prop at -1 m, dig to -5 m, toe -10 m, water -2 m behind
// and -5 m in front. The prop holds what the soil does not: the net push of
// soil and water equals the prop force, which lies between a tenth of the
// active thrust on the dig and the at-rest thrust of soil and water.
TEST(ThreeWalls, ProppedWallWithWaterBalancesItsProp)
{
    const Wall w{"propped", CUnit::System::Metric, -10.0, -5.0, -1.0, -2.0, -5.0};
    Fixture fixture;
    fixture.f.app.m_Units.SetSystem(w.units);
    const KervData& model = BuildAndAnalyse(fixture.f, w);
    const Pelix::Data::VekKervResult* r = LastResult(model);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->m_vStrutResults.size(), 1u);
    const double prop = r->m_vStrutResults[0].m_dStrutForce;
    const double thrust = 0.5 * kKa * kGamma * 5.0 * 5.0;
    EXPECT_GT(prop, 0.1 * thrust);
    EXPECT_LT(prop, 0.5 * 0.5 * kGamma * 5.0 * 5.0 + 0.5 * 10000.0 * 3.0 * 3.0);
    EXPECT_NEAR(NetHorizontalForce(model.m_stages[1], *r), prop, 0.01 * thrust);
}

} // namespace three_walls
