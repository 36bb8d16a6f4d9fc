// The stability check command without a window: the dialog's grid and its
// OK and Cancel, the command's messages, retries and node generation, run
// through a scripted prompter on a document with silent services.
#include "stability/gui/core/StabilityCheckCommand.h"

#include "app/KervDoc.h"
#include "stability/StabilityTestModel.h"
#include "platform/gui/core/ReportRender.h"
#include "stability/gui/core/StabilityCheckChoices.h"
#include "stability/gui/core/TolvanReport.h"
#include "stability/TolvanResultCode.h"
#include "stability/TolvanRotationStrut.h"
#include "stability/TolvanStageCalculation.h"

#include "KervTestPaths.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace {

using Table = CMultipleStageStabilityDataTable;

// Answers the dialog with a script run on the choices; records the rest.
class ScriptedPrompter : public IStabilityCheckPrompter
{
public:
    bool RunDialog(CKervDoc&, StabilityCheckChoices& choices) override
    {
        ++m_nDialogs;
        m_bGenerateNodesEnabled = choices.GenerateNodesEnabled();
        m_bGenerateNodesShown = choices.m_settings.m_bGenerateNodes;
        m_fIntervalShown = choices.m_settings.m_fInterval;
        if (m_script)
            m_script(choices);
        return m_bOk;
    }
    bool NodeGenerationDataUnsaved(CKervDoc&) override { return m_bUnsaved; }
    void GenerateNodes(CKervDoc& doc) override
    {
        ++m_nNodeGenerations;
        m_dToeUsed = doc.ModelData().m_nodeGenParams.m_dCalculatedToeLevel;
    }

    std::function<void(StabilityCheckChoices&)> m_script;
    bool m_bOk = true;
    bool m_bUnsaved = false;
    int m_nDialogs = 0;
    int m_nNodeGenerations = 0;
    double m_dToeUsed = 0.0;
    bool m_bGenerateNodesEnabled = false;
    bool m_bGenerateNodesShown = false;
    float m_fIntervalShown = 0.0f;
};

struct Fixture
{
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
    ScriptedPrompter prompter;

    explicit Fixture(const KervData& model) { doc.ModelData() = model; }
    KervData& Model() { return doc.ModelData(); }
    const Pelix::Data::VekKervStabilityCheckParams& Block(int stage) { return Model().m_stages[stage].m_StabilityParams; }
    bool Run() { return StabilityCheckCommand(doc, prompter).Execute(); }
};

// Four stages dug 0, 2, 4 and 6 m; a strut at -1 m from stage 2.
StabilityTestModel FourStages()
{
    StabilityTestModel m;
    for (int s = 0; s < 4; ++s)
        m.AddStage(0.0, -2.0 * s);
    m.AddStrut(-1.0, 2);
    return m;
}

} // namespace

TEST(StabilityCheckGrid, OneRecordPerAnalysedStage)
{
    StabilityTestModel m = FourStages();
    Table table(m.model);
    ASSERT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.Title(), QStringLiteral("Stability check parameters"));
    for (int rec = 1; rec <= 3; ++rec)
        EXPECT_EQ(table.CellText(rec, Table::FieldStage), QStringLiteral("Stage %1").arg(rec));
    // Stage 1 has no strut; stages 2 and 3 rotate about strut 1.
    EXPECT_EQ(table.Block(1).m_nRotationStrutIndex, -1);
    EXPECT_EQ(table.Block(2).m_nRotationStrutIndex, 0);

    // A check-only problem checks every stage from stage 0: a record for each.
    m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
    Table checkOnly(m.model);
    ASSERT_EQ(checkOnly.RecordCount(), 4);
    for (int rec = 1; rec <= 4; ++rec)
        EXPECT_EQ(checkOnly.CellText(rec, Table::FieldStage), QStringLiteral("Stage %1").arg(rec - 1));
}

TEST(StabilityCheckGrid, StrutCellFollowsTheMechanism)
{
    StabilityTestModel m = FourStages();
    m.model.m_stages[2].m_StabilityParams.m_bFixedEarth = false;
    Table table(m.model);
    // Fixed earth: no strut shown; free earth: the stage's lowest active strut.
    EXPECT_EQ(table.CellStateOf(1, Table::FieldStrut), Pelix::CellNotApplicable);
    EXPECT_EQ(table.CellText(2, Table::FieldStrut), QStringLiteral("Strut 1"));
    EXPECT_EQ(table.CellStateOf(2, Table::FieldStrut), Pelix::CellReadOnly);
    EXPECT_FALSE(table.IsCellEditable(1, Table::FieldStage));

    ASSERT_TRUE(table.SetCellText(1, Table::FieldMechanism, QStringLiteral("Free Earth")));
    EXPECT_FALSE(table.Block(1).m_bFixedEarth);
    EXPECT_EQ(table.CellText(1, Table::FieldStrut), QStringLiteral("N.A."));
    ASSERT_TRUE(table.SetCellText(2, Table::FieldMechanism, QStringLiteral("Fixed Earth")));
    EXPECT_EQ(table.CellText(2, Table::FieldStrut), QString());
}

// OK writes each record into its own stage: the first and the last record
// included, nothing into the stage before the first.
TEST(StabilityCheckGrid, CommitWritesEveryRecordToItsStage)
{
    StabilityTestModel m = FourStages();
    for (auto& stage : m.model.m_stages)
        stage.m_StabilityParams.m_nRotationStrutIndex = 5;
    Table table(m.model);
    for (int rec = 1; rec <= 3; ++rec)
        ASSERT_TRUE(table.SetCellText(rec, Table::FieldBalance, QStringLiteral("Yes")));
    ASSERT_TRUE(table.SetCellText(3, Table::FieldMechanism, QStringLiteral("Free Earth")));
    ASSERT_TRUE(table.SetCellText(1, Table::FieldMechanism, QStringLiteral("Free Earth")));
    // Nothing reaches the model before OK.
    EXPECT_FALSE(m.model.m_stages[3].m_StabilityParams.m_bBalancePorePressure);
    table.Commit(m.model);
    const auto& stages = m.model.m_stages;
    EXPECT_FALSE(stages[0].m_StabilityParams.m_bBalancePorePressure);
    EXPECT_EQ(stages[0].m_StabilityParams.m_nRotationStrutIndex, 5);
    for (int s = 1; s <= 3; ++s)
        EXPECT_TRUE(stages[s].m_StabilityParams.m_bBalancePorePressure) << s;
    EXPECT_FALSE(stages[3].m_StabilityParams.m_bFixedEarth);
    EXPECT_EQ(stages[3].m_StabilityParams.m_nRotationStrutIndex, 0);
    EXPECT_TRUE(stages[2].m_StabilityParams.m_bFixedEarth);
    // Free earth without an active strut keeps no strut.
    EXPECT_FALSE(stages[1].m_StabilityParams.m_bFixedEarth);
    EXPECT_EQ(stages[1].m_StabilityParams.m_nRotationStrutIndex, -1);
}

TEST(StabilityCheckDialog, GenerateNodesBox)
{
    StabilityTestModel m = FourStages();
    StabilityCheckSettings settings;
    settings.m_bGenerateNodes = true;
    struct Case { const char* name; int override_; int automatic; int checkOnly; bool shown; bool enabled; };
    const Case cases[] = {
        {"automatic", 0, 1, 0, true, true},
        {"toe overridden: cleared and disabled", 1, 1, 0, false, false},
        {"manual nodes: disabled, kept", 0, 0, 0, true, false},
        {"stability check only: cleared and disabled", 0, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        m.model.m_nodeGenParams.m_bOverrideToeLevel = c.override_;
        m.model.m_nodeGenParams.m_nNodeGeneration = c.automatic;
        m.model.m_nodeGenParams.m_bStabilityCheckOnly = c.checkOnly;
        StabilityCheckChoices choices(m.model, settings);
        EXPECT_EQ(choices.m_settings.m_bGenerateNodes, c.shown) << c.name;
        EXPECT_EQ(choices.GenerateNodesEnabled(), c.enabled) << c.name;
    }
}

// Cancel leaves the presets, the grid's values and the mechanisms as they were.
TEST(StabilityCheckCommand, CancelChangesNothing)
{
    StabilityTestModel m = FourStages();
    m.model.m_stages[3].m_StabilityParams.m_nRotationStrutIndex = 4;
    Fixture f(m.model);
    f.prompter.m_bOk = false;
    f.prompter.m_script = [](StabilityCheckChoices& choices) {
        choices.Table().SetCellText(2, Table::FieldBalance, QStringLiteral("Yes"));
        choices.Table().SetCellText(3, Table::FieldMechanism, QStringLiteral("Free Earth"));
        choices.m_settings.m_fInterval = 0.25f;
    };
    EXPECT_FALSE(f.Run());
    EXPECT_EQ(f.prompter.m_nDialogs, 1);
    for (int s = 0; s < 4; ++s) {
        EXPECT_TRUE(f.Block(s).m_bFixedEarth) << s;
        EXPECT_FALSE(f.Block(s).m_bBalancePorePressure) << s;
    }
    EXPECT_EQ(f.Block(3).m_nRotationStrutIndex, 4);
    EXPECT_DOUBLE_EQ(f.Model().m_tolvanOptions.GetInterval(), 0.5);
    EXPECT_TRUE(f.Model().m_setResults.empty());
    EXPECT_TRUE(f.ui.m_viewsOpened.isEmpty());
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(StabilityCheckCommand, OkRunsTheCheckWithTheDialogsChoices)
{
    StabilityTestModel m = FourStages();
    Fixture f(m.model);
    f.doc.m_nCurrentResultSet = 3;
    f.prompter.m_script = [](StabilityCheckChoices& choices) {
        // Fixed earth in the propped stages too.
        choices.Table().SetCellText(2, Table::FieldMechanism, QStringLiteral("Fixed Earth"));
        choices.Table().SetCellText(3, Table::FieldMechanism, QStringLiteral("Fixed Earth"));
        choices.m_settings.m_fInterval = 0.25f;
    };
    ASSERT_TRUE(f.Run());
    EXPECT_FLOAT_EQ(f.prompter.m_fIntervalShown, 0.5f);
    EXPECT_TRUE(f.prompter.m_bGenerateNodesShown);
    EXPECT_DOUBLE_EQ(f.Model().m_tolvanOptions.GetInterval(), 0.25);
    EXPECT_TRUE(f.Block(3).m_bFixedEarth);
    EXPECT_EQ(f.doc.m_nCurrentResultSet, 0);
    EXPECT_EQ(f.ui.m_viewsOpened, QStringList{QStringLiteral("Stability Check Results")});
    EXPECT_TRUE(f.ui.m_events.contains(QStringLiteral("analyse::stability_check")));
    EXPECT_TRUE(f.ui.m_explorerHints.contains(UpdateHint::StabilityResults));
    EXPECT_TRUE(f.doc.IsModified());
    // Nodes come from the lowest toe, the deepest dig's.
    for (int s = 1; s <= 3; ++s)
        ASSERT_EQ(f.Block(s).m_nResultCode, 0) << s;
    EXPECT_EQ(f.prompter.m_nNodeGenerations, 1);
    EXPECT_EQ(f.Model().m_nLowestStabilityToeStage, 3);
    EXPECT_DOUBLE_EQ(f.prompter.m_dToeUsed, f.Model().m_setResults[0].m_vStabResults[3].GetToeLevel());
}

TEST(StabilityCheckCommand, MessagesThatEndTheCommand)
{
    struct Case
    {
        const char* name;
        std::function<void(Fixture&)> build;
        QString message;
        int dialogs;
    };
    const Case cases[] = {
        {"soil missing on the right of stage 3",
         [](Fixture& f) { f.Model().m_stages[3].m_vRightLayers = {Pelix::Data::VekLayer(-6.0, 0)}; },
         QStringLiteral("Stage 3 : Right and left soil layers must be entered."), 0},
        {"unsaved node generation data", [](Fixture& f) { f.prompter.m_bUnsaved = true; },
         QStringLiteral("Node generation data dialog contains unsaved data. Please save the data first."), 0},
        {"free earth without a strut",
         [](Fixture& f) {
             f.prompter.m_script = [](StabilityCheckChoices& choices) {
                 choices.Table().SetCellText(1, Table::FieldMechanism, QStringLiteral("Free Earth"));
             };
         },
         QStringLiteral("Stage 1 : For free earth mechanism, there should be at least one active strut."), 1},
    };
    for (const Case& c : cases) {
        Fixture f(FourStages().model);
        c.build(f);
        EXPECT_FALSE(f.Run()) << c.name;
        EXPECT_EQ(f.ui.m_messages, QStringList{c.message}) << c.name;
        EXPECT_EQ(f.prompter.m_nDialogs, c.dialogs) << c.name;
        EXPECT_TRUE(f.ui.m_viewsOpened.isEmpty()) << c.name;
    }
}

// A check that refuses the dialog's choices (free earth where no strut is
// active) leaves the stage blocks as the last check left them, as Cancel
// does, so the existing results are still described by what produced them.
TEST(StabilityCheckCommand, RefusedChoicesLeaveTheModelAsItWas)
{
    Fixture f(FourStages().model);
    f.prompter.m_script = [](StabilityCheckChoices& choices) {
        choices.Table().SetCellText(3, Table::FieldBalance, QStringLiteral("Yes"));
    };
    ASSERT_TRUE(f.Run());
    const KervData checked = f.Model();
    ASSERT_TRUE(checked.m_stages[3].m_StabilityParams.m_bBalancePorePressure);
    ASSERT_FALSE(checked.m_stages[3].m_StabilityParams.m_bFixedEarth);
    f.doc.SetModifiedFlag(false);

    f.prompter.m_script = [](StabilityCheckChoices& choices) {
        choices.Table().SetCellText(1, Table::FieldMechanism, QStringLiteral("Free Earth"));
        choices.m_settings.m_fInterval = 0.25f;
    };
    EXPECT_FALSE(f.Run());
    ASSERT_EQ(f.ui.m_messages.size(), 1);
    for (int s = 0; s < 4; ++s) {
        const auto& was = checked.m_stages[s].m_StabilityParams;
        EXPECT_EQ(f.Block(s).m_bFixedEarth, was.m_bFixedEarth) << s;
        EXPECT_EQ(f.Block(s).m_bBalancePorePressure, was.m_bBalancePorePressure) << s;
        EXPECT_EQ(f.Block(s).m_nRotationStrutIndex, was.m_nRotationStrutIndex) << s;
    }
    EXPECT_DOUBLE_EQ(f.Model().m_tolvanOptions.GetInterval(), 0.5);
    EXPECT_FALSE(f.doc.IsModified());
    // The report of the earlier check still reads as that check ran.
    TolvanReport report;
    Pelix::ReportDocument out;
    report.WriteOutput(out, f.Model(), f.Model().Units(), 0, QString());
    const QString text = Pelix::ReportToPlainText(out);
    const QString stage3 = text.mid(text.indexOf(QStringLiteral("Stage 3:")));
    EXPECT_TRUE(stage3.contains(QStringLiteral("Water pressure balance : ON")));
    EXPECT_TRUE(stage3.contains(QStringLiteral("before balance of water pressure")));
    const QString stage1 = text.mid(text.indexOf(QStringLiteral("Stage 1:")));
    EXPECT_TRUE(stage1.left(stage1.indexOf(QStringLiteral("Stage 2:")))
                    .contains(QStringLiteral("Collapse mechanism : fixed earth")));
}

// A wall without passive resistance: the toe falls below the base in every
// run, the interval is doubled each time and no nodes are generated.
TEST(StabilityCheckCommand, RetriesThroughTheRunner)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -3.0);
    // Kp = Ka / 0.93: the toe that balances the wall lies 125 m down, below the base at every interval tried.
    m.model.m_materials[0].m_dKp = 1.0 / 3.0 / 0.93;
    Fixture f(m.model);
    EXPECT_TRUE(f.Run());
    EXPECT_EQ(f.Block(1).m_nResultCode, 1);
    EXPECT_DOUBLE_EQ(f.Block(1).m_dFinalInterval, 4.0);
    EXPECT_EQ(f.prompter.m_nNodeGenerations, 0);
    EXPECT_EQ(f.ui.m_messages, QStringList{QStringLiteral(
                                   "Node generation is not being performed as stability check was not successful for any stage.")});
    EXPECT_EQ(f.ui.m_viewsOpened, QStringList{QStringLiteral("Stability Check Results")});
}

TEST(StabilityCheckCommand, EnabledForStagedOrCheckOnlyModels)
{
    StabilityTestModel m;
    m.AddStage(0.0, -3.0);
    Fixture f(m.model);
    EXPECT_FALSE(StabilityCheckCommand::CanExecute(nullptr));
    EXPECT_FALSE(StabilityCheckCommand::CanExecute(&f.doc));
    f.Model().m_nodeGenParams.m_bStabilityCheckOnly = 1;
    EXPECT_TRUE(StabilityCheckCommand::CanExecute(&f.doc));
    f.Model().m_nodeGenParams.m_bStabilityCheckOnly = 0;
    f.Model().m_stages.push_back(f.Model().m_stages[0]);
    EXPECT_TRUE(StabilityCheckCommand::CanExecute(&f.doc));
}

namespace {

// A uniform surcharge on the left (retained) ground from stage stageIn until stageOut.
Pelix::Data::VekSurcharge RetainedSurcharge(double pressure, int stageIn, int stageOut)
{
    Pelix::Data::VekSurcharge load;
    load.SetVertLoadIntensity(pressure);
    load.SetLoadSide(0);
    load.SetLevelLoad(0.0);
    load.SetIsUniformLoad(1);
    load.SetStageIn(stageIn);
    load.SetStageOut(stageOut);
    return load;
}

} // namespace

// A stage whose ground is that of the stage before but whose loads or props
// differ is checked: its toe is found under what it carries, never skipped
// as unchanged. Dry sand (20 kN/m3, Ka 1/3, Kp 3) dug 3 m on the right.
// Fixed earth: force and moment balance with the pressures reversed between
// pivot and toe. Without surcharge the toe is 5.9443 m down (pivot 5.6332);
// 10 kPa on the retained ground adds Ka q to the active pressure and Kp q to
// the back's passive below the pivot: toe 6.3982 m (pivot 6.0423). Free
// earth about a prop 1 m down: the moment of Ka g z over the toe depth D
// about the prop equals that of Kp g (z - 3):
// Ka g (D^3/3 - D^2/2) = Kp g ((D - 3)^3/3 + (D - 3)^2), D = 4.0823 m.
TEST(StabilityCheckCommand, StagesThatOnlyChangeLoadsOrPropsAreChecked)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    for (int s = 1; s <= 6; ++s)
        m.AddStage(0.0, -3.0);
    m.model.m_surcharges = {RetainedSurcharge(10000.0, 2, 3)};
    m.AddStrut(-1.0, 4);
    m.model.m_struts[0].m_nStageOut = 5;
    Fixture f(m.model);
    ASSERT_TRUE(f.Run()) << f.ui.m_messages.join('\n').toStdString();

    const struct { int stage; const char* change; int code; double toe; } cases[] = {
        {1, "dig", 0, -5.9443},
        {2, "surcharge applied", 0, -6.3982},
        {3, "surcharge removed", 0, -5.9443},
        {4, "prop inserted (free earth about it)", 0, -4.0823},
        {5, "prop removed", 0, -5.9443},
        {6, "nothing", static_cast<int>(TolvanResultCode::SkippedNoChange), 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.Block(c.stage).m_nResultCode, c.code) << c.change;
        if (c.code == 0) {
            EXPECT_NEAR(f.Model().m_setResults[0].m_vStabResults[c.stage].GetToeLevel(), c.toe, 0.01) << c.change;
        }
    }
    EXPECT_FALSE(f.Block(4).m_bFixedEarth);
    // Nodes come from the deepest toe: the surcharged stage's.
    EXPECT_EQ(f.Model().m_nLowestStabilityToeStage, 2);
}

// A model set up for the stability check only has no analysed initial
// stage: its stage 0 is the first one checked, skipped when it has no dig
// and refused as free earth when no prop acts in it.
TEST(StabilityCheckCommand, StageZeroOfACheckOnlyModelIsTheFirstChecked)
{
    const struct { const char* name; double front; bool freeEarth; int code; QString message; } cases[] = {
        {"dug 3 m", -3.0, false, 0, {}},
        {"no dig", 0.0, false, static_cast<int>(TolvanResultCode::SkippedNoDigOrFill), {}},
        {"free earth without a prop", -3.0, true, 0,
         QStringLiteral("Stage 0 : For free earth mechanism, there should be at least one active strut.")},
    };
    for (const auto& c : cases) {
        StabilityTestModel m;
        m.AddStage(0.0, c.front);
        m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
        Fixture f(m.model);
        if (c.freeEarth)
            f.prompter.m_script = [](StabilityCheckChoices& choices) {
                choices.Table().SetCellText(1, Table::FieldMechanism, QStringLiteral("Free Earth"));
            };
        const bool ran = f.Run();
        if (!c.message.isEmpty()) {
            EXPECT_FALSE(ran) << c.name;
            EXPECT_EQ(f.ui.m_messages, QStringList{c.message}) << c.name;
            EXPECT_TRUE(f.Model().m_setResults.empty()) << c.name;
            continue;
        }
        ASSERT_TRUE(ran) << c.name;
        EXPECT_EQ(f.Block(0).m_nResultCode, c.code) << c.name;
        EXPECT_EQ(f.Model().m_setResults[0].m_vStabResults[0].m_nResultCode, c.code) << c.name;
        if (c.code == 0) {
            EXPECT_NEAR(f.Model().m_setResults[0].m_vStabResults[0].GetToeLevel(), -5.9443, 0.01) << c.name;
        }
    }
}

namespace {

using Pelix::Data::VekLayer;

// A stored wall load pushing towards the dig of a wall retained on the left
// (stored loads push towards the left when positive).
Pelix::Data::VekKervWallLoad TowardsTheDig(Pelix::Data::VekKervWallLoad load)
{
    load.m_nStageIn = 1;
    load.m_dLoad = -load.m_dLoad;
    load.m_dTopPressure = -load.m_dTopPressure;
    load.m_dBasePressure = -load.m_dBasePressure;
    return load;
}

// A cantilever (stage 0 undug, stage 1 dug on the right) by fixed earth at
// the interval given.
StabilityTestModel Cantilever(double dig, double interval)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, dig);
    m.model.m_tolvanOptions.m_dInterval = interval;
    return m;
}

// Dry sand dug 3.1 m, 28 kN/m 2 m down pushing towards the dig.
StabilityTestModel PointLoadWall()
{
    StabilityTestModel m = Cantilever(-3.1, 0.5);
    Pelix::Data::VekKervWallLoad load;
    load.m_dTopLevel = -2.0;
    load.m_dLoad = 28000.0;
    m.model.m_wallLoads = {TowardsTheDig(load)};
    return m;
}

// Sand 3 m thick over a clay (c' 9 kPa with Kac and Kpc given) dug 5.45 m,
// one Eurocode 7 set whose only factors are a direct 0.7 on Kp, either side.
StabilityTestModel ClayWithAPassiveFactor()
{
    StabilityTestModel m = Cantilever(-5.45, 0.5);
    Pelix::Data::VekKervMaterial clay = StabilityTestModel::Sand(0.5, 2.0);
    clay.SetName(QStringLiteral("Clay"));
    clay.m_dUnitWeight = 19000.0;
    clay.m_dRefCohesion = 9000.0;
    clay.m_dKac = 2.0 * std::sqrt(0.5);
    clay.m_dKpc = 2.0 * std::sqrt(2.0);
    m.model.m_materials.push_back(clay);
    for (auto& stage : m.model.m_stages)
        stage.m_vLeftLayers = {VekLayer(0.0, 1), VekLayer(-3.0, 2)};
    m.model.m_stages[0].m_vRightLayers = m.model.m_stages[0].m_vLeftLayers;
    m.model.m_stages[1].m_vRightLayers = {VekLayer(-5.45, 2)};
    m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    Pelix::Data::VekPartialFactorSet set = StabilityTestModel::Eurocode7Set(QStringLiteral("Kp 0.7"));
    set.SetFactor(Pelix::VekGlobal::FactorDirectKpLeft, 0.7);
    set.SetFactor(Pelix::VekGlobal::FactorDirectKpRight, 0.7);
    m.model.m_factorSets = {set};
    return m;
}

// Dug 3 m with the water table 1 m down behind the wall and at the dig in front.
StabilityTestModel WaterBothSides()
{
    StabilityTestModel m = Cantilever(-3.0, 0.5);
    for (auto& stage : m.model.m_stages)
        StabilityTestModel::SetWaterTable(stage.m_LeftWater, -1.0);
    StabilityTestModel::SetWaterTable(m.model.m_stages[0].m_RightWater, -1.0);
    StabilityTestModel::SetWaterTable(m.model.m_stages[1].m_RightWater, -3.0);
    return m;
}

// Dug 6 m, free earth about a prop 1 m down, a wall pressure falling from
// 10 kPa at -2 m to 0 at -5 m pushing towards the dig.
StabilityTestModel ProppedWithAPressure()
{
    StabilityTestModel m = Cantilever(-6.0, 0.5);
    m.UseFreeEarth(1, m.AddStrut(-1.0, 1));
    m.model.m_wallLoads = {TowardsTheDig(StabilityTestModel::WallPressure(2, -2.0, -5.0, 10000.0, 0.0))};
    return m;
}

// Ka 0.375, Kp 3, 17 kN/m3 dug 3.55 m at 0.05 m: Kp / 8 = Ka, so the moment
// at twice the dig (-7.1 m, a calculation level) is 0 between a positive and
// a negative one.
StabilityTestModel ZeroMomentAtALevel()
{
    StabilityTestModel m = Cantilever(-3.55, 0.05);
    m.model.m_materials[0] = StabilityTestModel::Sand(0.375, 3.0);
    m.model.m_materials[0].m_dUnitWeight = 17000.0;
    return m;
}

// The same model seen another way: every level moved by shift, the sides
// swapped (a wall load then stored with the other sign, to push the same
// way), in US units.
KervData Varied(const KervData& written, double shift, bool mirrored, bool us)
{
    KervData model = written;
    for (auto& stage : model.m_stages) {
        for (int side = 0; side < 2; ++side) {
            for (VekLayer& layer : stage.Layers(side))
                layer.SetTopLevel(layer.GetTopLevel() + shift);
            for (auto& point : stage.Water(side).m_vPoints)
                point.m_dLevel += shift;
        }
        if (mirrored) {
            std::swap(stage.m_vLeftLayers, stage.m_vRightLayers);
            std::swap(stage.m_LeftWater, stage.m_RightWater);
        }
    }
    for (auto& strut : model.m_struts)
        strut.m_dLevelStrut += shift;
    const double sign = mirrored ? -1.0 : 1.0;
    for (auto& load : model.m_wallLoads) {
        load.m_dTopLevel += shift;
        load.m_dBaseLevel += shift;
        load.m_dLoad *= sign;
        load.m_dTopPressure *= sign;
        load.m_dBasePressure *= sign;
    }
    for (auto& surcharge : model.m_surcharges) {
        surcharge.SetLevelLoad(surcharge.GetLevelLoad() + shift);
        if (mirrored)
            surcharge.SetLoadSide(surcharge.GetLoadSide() == 0 ? 1 : 0);
    }
    for (auto& material : model.m_materials)
        material.m_dRefLevel += shift;
    model.m_nodeGenParams.m_dRigidBoundaryLevel += shift;
    if (us)
        model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
    return model;
}

// The report of the first result set as plain text.
QString ReportText(const KervData& model)
{
    TolvanReport writer;
    Pelix::ReportDocument out;
    writer.WriteOutput(out, model, model.Units(), 0, QString());
    return Pelix::ReportToPlainText(out);
}

// What the check of stage 1 answers, in the wall's own terms.
struct Answer
{
    int code = -100;
    double toeDepth = 0.0;      // below the dig, m
    double largestMoment = 0.0; // N.m/m
    double strutForce = 0.0;    // N/m
};

Answer CheckStage1(const KervData& model, double dig)
{
    Fixture f(model);
    Answer a;
    if (!f.Run())
        return a;
    const Pelix::Data::VekKervStabilityResult& result = f.Model().m_setResults[0].m_vStabResults[1];
    a.code = result.m_nResultCode;
    a.toeDepth = dig - result.GetToeLevel();
    for (const auto& row : result.m_vRows)
        a.largestMoment = std::max(a.largestMoment, std::abs(row.m_dBendingMoment));
    a.strutForce = result.m_dStrutForce;
    return a;
}

} // namespace

// One wall gives one answer however it is typed: mirrored, at a site datum,
// in US units. Toe depth below the dig, largest moment and strut force of
// walls with a wall load (point and pressure), cohesion under a passive
// factor, water, a prop (free earth) and a moment of 0 at a calculation level.
TEST(StabilityCheckCommand, OneWallOneAnswerMirroredAtAnyDatumInAnyUnits)
{
    const struct { const char* name; StabilityTestModel (*build)(); double dig; } walls[] = {
        {"point wall load", PointLoadWall, -3.1},
        {"cohesion under a Kp factor", ClayWithAPassiveFactor, -5.45},
        {"water", WaterBothSides, -3.0},
        {"prop and wall pressure, free earth", ProppedWithAPressure, -6.0},
        {"moment of 0 at a level", ZeroMomentAtALevel, -3.55},
    };
    const struct { const char* name; double shift; bool mirrored; bool us; } views[] = {
        {"mirrored", 0.0, true, false},      {"at +0.1 m", 0.1, false, false},
        {"at -0.7 m", -0.7, false, false},   {"at +23.7 m", 23.7, false, false},
        {"at +101.35 m", 101.35, false, false}, {"in US units", 0.0, false, true},
        {"mirrored at +23.7 m in US units", 23.7, true, true},
    };
    for (const auto& wall : walls) {
        SCOPED_TRACE(wall.name);
        const KervData written = wall.build().model;
        const Answer as = CheckStage1(written, wall.dig);
        ASSERT_EQ(as.code, 0);
        for (const auto& view : views) {
            SCOPED_TRACE(view.name);
            const Answer seen = CheckStage1(Varied(written, view.shift, view.mirrored, view.us), wall.dig + view.shift);
            ASSERT_EQ(seen.code, 0);
            EXPECT_NEAR(seen.toeDepth, as.toeDepth, 0.001);
            EXPECT_NEAR(seen.largestMoment, as.largestMoment, 1.0e-5 * as.largestMoment);
            EXPECT_NEAR(seen.strutForce, as.strutForce, 1.0e-5 * std::abs(as.strutForce) + 1.0);
        }
    }
}

// The check starts only on data the program's data check accepts in what it
// reads: water, levels, materials and factors. Each refusal is the data
// check's own line; the settings are not asked for and no result is stored.
// Dug 3 m, water 1 m down behind the wall: with a unit weight of water of
// -10 kN/m3 the check would otherwise take the water as lifting the soil.
// What the check does not read (a Young's modulus of 0, no nodes) stops
// nothing.
TEST(StabilityCheckCommand, DataTheDataCheckRefusesIsNeverChecked)
{
    const QString lead = QStringLiteral("The stability check is not started: the data check refuses data it reads.\n");
    struct Case
    {
        const char* name;
        bool us;
        std::function<void(KervData&)> spoil;
        QString refusal; // the data check's line; empty: checked
    };
    const Case cases[] = {
        {"a unit weight of water of -10 kN/m3", false, [](KervData& m) {
             for (int s : {0, 1})
                 m.m_stages[s].m_LeftWater.m_dUnitWeight = -10000.0;
         }, QStringLiteral("ERROR : Water data, left side of stage 0: the unit weight of water (UnitWeight) -10 kN/m³ is "
                           "out of range: it must be 0 or more\nERROR : Water data, left side of stage 1: the unit weight "
                           "of water (UnitWeight) -10 kN/m³ is out of range: it must be 0 or more")},
        {"a unit weight of water of -63.66 pcf in the last stage", true,
         [](KervData& m) { m.m_stages[1].m_RightWater.m_dUnitWeight = -10000.0; },
         QStringLiteral("ERROR : Water data, right side of stage 1: the unit weight of water (UnitWeight) -63.6588 pcf "
                        "is out of range: it must be 0 or more")},
        {"a unit weight of water of 0", false, [](KervData& m) { m.m_stages[1].m_RightWater.m_dUnitWeight = 0.0; }, {}},
        {"water points that rise", false, [](KervData& m) {
             m.m_stages[1].m_LeftWater.m_vPoints.push_back(Pelix::Data::VekGroundWater::Point(0.0, 2.0, 10000.0));
         }, QStringLiteral("ERROR: Left piezometric data levels are not entered in descending order-(Stage 1): point 2 "
                           "(Level 2.000 m) is above point 1 (Level -1.000 m)")},
        {"soil layers that rise", false, [](KervData& m) {
             std::vector<VekLayer>& layers = m.m_stages[1].m_vRightLayers;
             layers.push_back(VekLayer(layers.front().GetTopLevel() - 2.0, 1));
             layers.push_back(VekLayer(layers.front().GetTopLevel() - 1.0, 1));
         }, QStringLiteral("ERROR: Right material layer levels are not entered in descending order-(Stage 1): layer 3 "
                           "(TopLevel -4.000 m) is above layer 2 (TopLevel -5.000 m)")},
        {"a blank water level", false,
         [](KervData& m) { m.m_stages[1].m_RightWater.m_vPoints[0].m_dLevel = std::nan(""); },
         QStringLiteral("ERROR : Water data, right side of stage 1, point 1: the level (Level) is blank (NaN)")},
        {"a soil layer 20 km down", false,
         [](KervData& m) { m.m_stages[1].m_vRightLayers.push_back(VekLayer(-20000.0, 1)); },
         QStringLiteral("ERROR : Material layers, right side of stage 1, layer 2: the level at top (TopLevel): Level "
                        "-20000 m is out of range (-10000 to 10000 m)")},
        {"an angle of friction of 60 deg", false, [](KervData& m) { m.m_materials[0].m_dPhi = 60.0; },
         QStringLiteral("ERROR : Material 1 (Sand): Phi (φ) [°] 60 is out of range: it must lie between 0 and 50")},
        {"a partial factor of 0 on tan phi", false, [](KervData& m) {
             m.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
             Pelix::Data::VekPartialFactorSet set = StabilityTestModel::Eurocode7Set(QStringLiteral("Zero"));
             set.SetFactor(Pelix::VekGlobal::FactorTanPhi, 0.0);
             m.m_factorSets = {set};
         }, QStringLiteral("ERROR : Partial factor set Zero: Soil: tan phi' (divides) 0 is out of range (0.01 to 100)")},
        {"a Young's modulus of 0 (not read by the check)", false, [](KervData& m) { m.m_materials[0].m_dEref = 0.0; },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KervData model = WaterBothSides().model;
        c.spoil(model);
        Fixture f(Varied(model, 0.0, false, c.us));
        const bool ran = f.Run();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(ran);
            EXPECT_EQ(f.Block(1).m_nResultCode, 0);
            continue;
        }
        EXPECT_FALSE(ran);
        EXPECT_EQ(f.ui.m_messages.join('\n').toStdString(), (lead + c.refusal).toStdString());
        EXPECT_EQ(f.prompter.m_nDialogs, 0);
        EXPECT_TRUE(f.Model().m_setResults.empty());
    }
}

// The moment at -7.1 m is exactly 0 at every interval that has a level
// there; a zero is a change of sign, so the toe is found as it is when the
// wall stands 0.1 m higher (where no level meets the zero): 3.765 m below
// the dig.
TEST(StabilityCheckCommand, AMomentOfZeroAtALevelIsAChangeOfSign)
{
    for (const double interval : {0.05, 0.025, 0.0125, 0.01}) {
        SCOPED_TRACE(interval);
        StabilityTestModel m = ZeroMomentAtALevel();
        m.model.m_tolvanOptions.m_dInterval = interval;
        const Answer a = CheckStage1(m.model, -3.55);
        ASSERT_EQ(a.code, 0);
        EXPECT_NEAR(a.toeDepth, 3.765, 0.01);
    }
}

namespace {

// Dug 5 m in dry sand, free earth about the props at the levels given
// (each put in at stage 1).
StabilityTestModel FreeEarthAbout(std::initializer_list<double> props)
{
    StabilityTestModel m = Cantilever(-5.0, 0.5);
    for (const double level : props)
        m.UseFreeEarth(1, m.AddStrut(level, 1));
    // Free earth rotates about the lowest.
    m.model.m_stages[1].m_StabilityParams.m_nRotationStrutIndex = static_cast<int>(props.size()) - 1;
    return m;
}

} // namespace

// Free earth about a strut at or below the dig is no propped wall: the
// dialog presets fixed earth for the stage; chosen in the grid, free earth
// is refused with a message naming the strut, its level and the remedy, in
// the command, the report and the grid alike, one rule to the millimetre. A
// prop a little above the dig is free earth's to answer, and it finds no toe
// that balances the wall (dug 5 m: the 4.998 m retained above the prop turn
// it by Ka g z^3 / 6 = 138.7 kN.m/m, the ground below by at most 1.4 kN.m/m).
// Fixed earth remains for every such stage.
TEST(StabilityCheckCommand, FreeEarthAboutAStrutBelowTheDigIsRefused)
{
    const QString refused = QStringLiteral(
        "Stage 1 : Strut %1 at %2 is %3 the dig level of the stage (-5.000 m). Free earth needs a support above "
        "the dig; choose fixed earth for this stage.");
    const int rule = static_cast<int>(TolvanResultCode::FreeStrutBelowDig);
    const int unbalanced = static_cast<int>(TolvanResultCode::FreeNoEquilibrium);
    const QString below = QStringLiteral("below"), at = QStringLiteral("at");
    const struct { const char* name; std::initializer_list<double> props; int code; QString message; } cases[] = {
        {"strut 15 m below the dig", {-20.0}, rule, refused.arg(1).arg(QStringLiteral("-20.000 m"), below)},
        {"strut 3 m below the dig", {-8.0}, rule, refused.arg(1).arg(QStringLiteral("-8.000 m"), below)},
        {"the lower of two props below the dig", {-1.0, -8.0}, rule,
         refused.arg(2).arg(QStringLiteral("-8.000 m"), below)},
        {"a prop at the dig", {-5.0}, rule, refused.arg(1).arg(QStringLiteral("-5.000 m"), at)},
        {"a prop 0.4 mm below the dig", {-5.0004}, rule, refused.arg(1).arg(QStringLiteral("-5.000 m"), at)},
        {"a prop 2 mm below the dig", {-5.002}, rule, refused.arg(1).arg(QStringLiteral("-5.002 m"), below)},
        {"two props at the dig", {-5.0, -5.0}, rule, refused.arg(1).arg(QStringLiteral("-5.000 m"), at)},
        {"a prop 2 mm above the dig", {-4.998}, unbalanced, {}},
        {"a prop above the dig", {-1.0}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(FreeEarthAbout(c.props).model);
        QString grid, preset;
        f.prompter.m_script = [&](StabilityCheckChoices& choices) {
            preset = choices.Table().CellText(1, Table::FieldMechanism);
            choices.Table().SetCellText(1, Table::FieldMechanism, QStringLiteral("Free Earth"));
            grid = choices.Table().ChoiceProblem();
        };
        ASSERT_TRUE(f.Run());
        EXPECT_EQ(grid, c.message);
        EXPECT_EQ(preset, c.code == rule ? QStringLiteral("Fixed Earth") : QStringLiteral("Free Earth"));
        const QString report = ReportText(f.Model());
        EXPECT_EQ(f.Block(1).m_nResultCode, c.code);
        EXPECT_FALSE(report.contains(QStringLiteral("above or near passive GL")));
        if (c.code == unbalanced) {
            EXPECT_TRUE(report.contains(QStringLiteral("Stage 1 : ") + GetFailureReason(c.code, 1)));
            EXPECT_EQ(f.prompter.m_nNodeGenerations, 0);
        }
        if (c.message.isEmpty()) {
            EXPECT_FALSE(report.contains(QStringLiteral("the dig level")));
            if (c.code == 0) {
                EXPECT_GT(f.Model().m_setResults[0].m_vStabResults[1].m_dStrutForce, 0.0);
            }
            continue;
        }
        EXPECT_TRUE(f.Model().m_setResults[0].m_vStabResults[1].m_vRows.empty());
        EXPECT_TRUE(f.ui.m_messages.contains(c.message)) << f.ui.m_messages.join('\n').toStdString();
        EXPECT_TRUE(report.contains(c.message)) << report.toStdString();
        EXPECT_EQ(f.prompter.m_nNodeGenerations, 0);

        // Fixed earth, as preset, remains for the stage.
        f.ui.m_messages.clear();
        f.prompter.m_script = [&grid](StabilityCheckChoices& choices) { grid = choices.Table().ChoiceProblem(); };
        ASSERT_TRUE(f.Run());
        EXPECT_EQ(grid, QString());
        EXPECT_EQ(f.Block(1).m_nResultCode, 0);
        EXPECT_FALSE(f.ui.m_messages.join('\n').contains(QStringLiteral("the dig level")));
    }
}

namespace {

// A level as the refusal shows it: in metres or feet, to the millimetre's figures.
QString ShownLevel(double metres, bool us)
{
    return us ? QString::number(metres / 0.3048, 'f', 3) + QStringLiteral(" ft")
              : QString::number(metres, 'f', 3) + QStringLiteral(" m");
}

QString BelowTheDig(int stage, int strut, double level, double dig, bool us)
{
    const QString where = level < dig - 0.001 ? QStringLiteral("below") : QStringLiteral("at");
    return QStringLiteral("Stage %1 : Strut %2 at %3 is %4 the dig level of the stage (%5). Free earth needs a "
                          "support above the dig; choose fixed earth for this stage.")
        .arg(stage)
        .arg(strut)
        .arg(ShownLevel(level, us), where, ShownLevel(dig, us));
}

// Dry sand: stage 0 undug, stages 1 and 2 dug 3 m on the right; each case
// changes stage 2 (or the whole model) its own way.
StabilityTestModel DugThreeMetresTwice()
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -3.0);
    m.AddStage(0.0, -3.0);
    return m;
}

} // namespace

// Free earth about a strut below the stage's own dig is refused in every
// stage the check analyses, whatever made it analysed (a dig, a fill, a new
// prop, a surcharge, water, seismic loading), in a staged model and in a
// check-only one, in metres and feet and at a site datum; a stage the check
// skips is not refused. The dialog's grid refuses the choice where it shows
// the stage, the command refuses the stage with its message and the report
// says why; fixed earth remains.
TEST(StabilityCheckCommand, FreeEarthBelowTheDigIsRefusedInEveryStageChecked)
{
    const int refusedCode = static_cast<int>(TolvanResultCode::FreeStrutBelowDig);
    const int initial = static_cast<int>(TolvanResultCode::SkippedInitialStage);
    const int noDig = static_cast<int>(TolvanResultCode::SkippedNoDigOrFill);
    const int unchanged = static_cast<int>(TolvanResultCode::SkippedNoChange);
    struct Case
    {
        const char* name;
        std::function<void(StabilityTestModel&)> build;
        bool stage1Fixed; // the grid's choice for stage 1, which its strut would refuse
        std::vector<int> codes;
        int refused;      // the stage refused, -1 for none
        double strut;     // its rotation strut's level
        double dig;       // its dig
    };
    // A strut 1 m below the 3 m dig, put in at stage 1.
    const auto propBelowFromStage1 = [](StabilityTestModel& m) { m.AddStrut(-4.0, 1); };
    const Case cases[] = {
        {"a stage that digs 2 m more, propped 3 m below", [](StabilityTestModel& m) {
             m.model.m_stages[2].m_vRightLayers = {VekLayer(-5.0, 1)};
             m.AddStrut(-8.0, 2);
         }, false, {initial, 0, refusedCode}, 2, -8.0, -5.0},
        {"a stage that only adds a prop below the dig", [](StabilityTestModel& m) { m.AddStrut(-4.0, 2); }, false,
         {initial, 0, refusedCode}, 2, -4.0, -3.0},
        {"a stage that only adds a surcharge", [&](StabilityTestModel& m) {
             propBelowFromStage1(m);
             m.model.m_surcharges = {RetainedSurcharge(10000.0, 2, -1)};
         }, true, {initial, 0, refusedCode}, 2, -4.0, -3.0},
        {"a stage that only changes the water", [&](StabilityTestModel& m) {
             propBelowFromStage1(m);
             for (int side = 0; side < 2; ++side)
                 StabilityTestModel::SetWaterTable(m.model.m_stages[2].Water(side), -6.0);
         }, true, {initial, 0, refusedCode}, 2, -4.0, -3.0},
        {"a stage that fills the dig 1 m", [&](StabilityTestModel& m) {
             propBelowFromStage1(m);
             m.model.m_stages[2].m_vRightLayers = {VekLayer(-2.0, 1)};
         }, true, {initial, 0, refusedCode}, 2, -4.0, -2.0},
        {"a seismic last stage", [&](StabilityTestModel& m) {
             propBelowFromStage1(m);
             m.model.m_stages[2].m_Seismic.SetDoSeismic(true);
         }, true, {initial, 0, refusedCode}, 2, -4.0, -3.0},
        {"a stage that changes nothing (skipped)", propBelowFromStage1, true, {initial, 0, unchanged}, -1, 0, 0},
        {"a prop put in before any dig (skipped), then a dig below it", [](StabilityTestModel& m) {
             m.model.m_stages[1].m_vRightLayers = {VekLayer(0.0, 1)};
             m.model.m_stages[2].m_vRightLayers = {VekLayer(-5.0, 1)};
             m.AddStrut(-1.0, 1);
         }, false, {initial, noDig, 0}, -1, 0, 0},
        {"a stage that only adds a prop above the dig", [](StabilityTestModel& m) { m.AddStrut(-1.0, 2); }, false,
         {initial, 0, 0}, -1, 0, 0},
        {"check only: stage 0 undug (skipped), stage 1 dug 5 m, prop 15 m below", [](StabilityTestModel& m) {
             m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
             m.model.m_stages.pop_back();
             m.model.m_stages[1].m_vRightLayers = {VekLayer(-5.0, 1)};
             m.AddStrut(-20.0, 1);
         }, false, {noDig, refusedCode}, 1, -20.0, -5.0},
        {"check only: stage 0 dug 3 m, prop 1 m below", [](StabilityTestModel& m) {
             m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
             m.model.m_stages.resize(1);
             m.model.m_stages[0].m_vRightLayers = {VekLayer(-3.0, 1)};
             m.AddStrut(-4.0, 0);
         }, false, {refusedCode}, 0, -4.0, -3.0},
        // A prop at the dig, to the millimetre, is refused by the same rule.
        {"a stage that only adds a prop at the dig", [](StabilityTestModel& m) { m.AddStrut(-3.0, 2); }, false,
         {initial, 0, refusedCode}, 2, -3.0, -3.0},
        {"a stage that digs 2 m more to a prop 0.4 mm below", [](StabilityTestModel& m) {
             m.model.m_stages[2].m_vRightLayers = {VekLayer(-5.0, 1)};
             m.AddStrut(-5.0004, 2);
         }, false, {initial, 0, refusedCode}, 2, -5.0004, -5.0},
        {"check only: stage 0 dug 3 m, prop at the dig", [](StabilityTestModel& m) {
             m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
             m.model.m_stages.resize(1);
             m.model.m_stages[0].m_vRightLayers = {VekLayer(-3.0, 1)};
             m.AddStrut(-3.0, 0);
         }, false, {refusedCode}, 0, -3.0, -3.0},
    };
    const struct { const char* name; double shift; bool us; } views[] = {
        {"as written", 0.0, false},
        {"in US units", 0.0, true},
        {"at +23.7 m", 23.7, false},
        {"at -0.7 m in US units", -0.7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StabilityTestModel written = DugThreeMetresTwice();
        c.build(written);
        const bool checkOnly = written.model.m_nodeGenParams.m_bStabilityCheckOnly != 0;
        for (const auto& view : views) {
            SCOPED_TRACE(view.name);
            Fixture f(Varied(written.model, view.shift, false, view.us));
            QString grid = QStringLiteral("not asked"), preset;
            const bool stage1Fixed = c.stage1Fixed;
            // The refused stage is preset to fixed earth; free earth is chosen in its record.
            const int refusedRecord = checkOnly ? c.refused + 1 : c.refused;
            f.prompter.m_script = [&, stage1Fixed, refusedRecord](StabilityCheckChoices& choices) {
                if (stage1Fixed)
                    choices.Table().SetCellText(1, Table::FieldMechanism, QStringLiteral("Fixed Earth"));
                if (refusedRecord >= 1) {
                    preset = choices.Table().CellText(refusedRecord, Table::FieldMechanism);
                    choices.Table().SetCellText(refusedRecord, Table::FieldMechanism, QStringLiteral("Free Earth"));
                }
                grid = choices.Table().ChoiceProblem();
            };
            ASSERT_TRUE(f.Run()) << f.ui.m_messages.join('\n').toStdString();
            std::vector<int> codes;
            for (const auto& stage : f.Model().m_stages)
                codes.push_back(stage.m_StabilityParams.m_nResultCode);
            EXPECT_EQ(codes, c.codes);
            const QString report = ReportText(f.Model());
            // A first checked stage without dig or fill is named as itself.
            if (std::find(c.codes.begin(), c.codes.end(), noDig) != c.codes.end()) {
                const int skipped = checkOnly ? 0 : 1;
                EXPECT_TRUE(report.contains(
                    QStringLiteral("Analysis skipped: No dig or fill in stage %1").arg(skipped)));
            }
            if (c.refused < 0) {
                EXPECT_EQ(grid, QString());
                EXPECT_FALSE(f.ui.m_messages.join('\n').contains(QStringLiteral("below the dig")));
                EXPECT_FALSE(report.contains(QStringLiteral("below the dig")));
                continue;
            }
            const QString refusal =
                BelowTheDig(c.refused, static_cast<int>(f.Model().m_struts.size()), c.strut + view.shift,
                            c.dig + view.shift, view.us);
            EXPECT_EQ(preset, QStringLiteral("Fixed Earth"));
            EXPECT_EQ(grid, refusal);
            EXPECT_TRUE(f.ui.m_messages.contains(refusal)) << f.ui.m_messages.join('\n').toStdString();
            EXPECT_TRUE(report.contains(refusal)) << report.left(3000).toStdString();
            EXPECT_TRUE(f.Model().m_setResults[0].m_vStabResults[c.refused].m_vRows.empty());
        }
        // Fixed earth remains for the refused stage, chosen in its record of the grid.
        if (c.refused < 0)
            continue;
        Fixture f(written.model);
        const int record = checkOnly ? c.refused + 1 : c.refused;
        const bool stage1Fixed = c.stage1Fixed;
        QString grid;
        f.prompter.m_script = [&grid, record, stage1Fixed](StabilityCheckChoices& choices) {
            if (stage1Fixed)
                choices.Table().SetCellText(1, Table::FieldMechanism, QStringLiteral("Fixed Earth"));
            choices.Table().SetCellText(record, Table::FieldMechanism, QStringLiteral("Fixed Earth"));
            grid = choices.Table().ChoiceProblem();
        };
        ASSERT_TRUE(f.Run());
        EXPECT_EQ(grid, QString());
        EXPECT_EQ(f.Block(c.refused).m_nResultCode, 0);
    }
}

namespace {

// Every model the program ships and the tests keep as files.
QStringList ShippedModels()
{
    const struct { const char* folder; const char* pattern; } places[] = {
        {"examples/models", "*.json"}, {"examples/models", "*.kvd"},
        {"tests/regression", "*.kvd"}, {"tests/app/models", "*.json"},
    };
    QStringList files;
    for (const auto& place : places) {
        const QDir dir(QStringLiteral(KERV_SOURCE_DIR "/") + QLatin1String(place.folder));
        for (const QString& name : dir.entryList({QLatin1String(place.pattern)}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

// Whether the stability check runs on the model: the command is offered
// (two stages or more, or a stability-check-only problem) and every stage has
// soil with a material on both sides.
bool StabilityCheckable(const KervData& model)
{
    if (model.m_stages.size() < 2 && model.m_nodeGenParams.m_bStabilityCheckOnly == 0)
        return false;
    const auto hasSoil = [](const std::vector<VekLayer>& layers) {
        return std::any_of(layers.begin(), layers.end(), [](const VekLayer& l) { return l.GetMaterial() > 0; });
    };
    return std::all_of(model.m_stages.begin(), model.m_stages.end(), [&](const Pelix::Data::VekKervStage& stage) {
        return hasSoil(stage.m_vLeftLayers) && hasSoil(stage.m_vRightLayers);
    });
}

} // namespace

// Every shipped model runs the stability check with the mechanisms the
// command presets, OK pressed without a change, in metres and feet, at a
// site datum and set up for the stability check only. The presets never
// offer a choice the check refuses: stage 2 of ProppedWallLevelsMeet.json
// puts props in at 0 and -3.3 m with the dig standing at -1.5 m and nothing
// else changed, so free earth about the lower prop would be refused; it is
// preset to fixed earth and checked so: its wall pressure holds it into the
// retained ground, as in stage 1, so it needs no embedment. Stage 1 of the
// propped example puts its prop in at -1 m before any dig: the check skips
// it and refuses nothing, and its stage 2 (dug 5 m) is checked about the
// prop: toe -6.902 m, 47.73 kN/m.
TEST(StabilityCheckCommand, EveryShippedModelRunsWithItsPresets)
{
    const struct { const char* name; double shift; bool us; bool checkOnly; } views[] = {
        {"as written", 0.0, false, false},
        {"in US units", 0.0, true, false},
        {"at +23.7 m", 23.7, false, false},
        {"at -0.7 m in US units", -0.7, true, false},
        {"check only", 0.0, false, true},
        {"check only at +23.7 m in US units", 23.7, true, true},
    };
    const int refused = static_cast<int>(TolvanResultCode::FreeStrutBelowDig);
    QStringList checked;
    for (const QString& file : ShippedModels()) {
        SCOPED_TRACE(file.toStdString());
        SilentDocUIServices ui;
        CKervDoc opened(&ui);
        opened.SetAutomationMode(true);
        ASSERT_TRUE(opened.OnOpenDocument(file));
        const KervData written = opened.ModelData();
        if (!StabilityCheckable(written))
            continue;
        const QString name = QFileInfo(file).fileName();
        checked << name;
        std::map<bool, std::vector<int>> writtenCodes;
        for (const auto& view : views) {
            SCOPED_TRACE(view.name);
            Fixture f(Varied(written, view.shift, false, view.us));
            f.Model().m_nodeGenParams.m_bStabilityCheckOnly = view.checkOnly ? 1 : 0;
            QString grid = QStringLiteral("not asked");
            f.prompter.m_script = [&grid](StabilityCheckChoices& choices) { grid = choices.Table().ChoiceProblem(); };
            ASSERT_TRUE(f.Run()) << f.ui.m_messages.join('\n').toStdString();
            std::vector<int> codes;
            for (const auto& stage : f.Model().m_stages)
                codes.push_back(stage.m_StabilityParams.m_nResultCode);
            EXPECT_EQ(std::count(codes.begin(), codes.end(), refused), 0);
            EXPECT_EQ(grid, QString());
            const QString messages = f.ui.m_messages.join('\n');
            EXPECT_FALSE(messages.contains(QStringLiteral("the dig level"))) << messages.toStdString();
            EXPECT_FALSE(ReportText(f.Model()).contains(QStringLiteral("the dig level")));
            if (name == QLatin1String("ProppedWall.json") && !view.checkOnly) {
                const auto& stage2 = f.Model().m_setResults[0].m_vStabResults[2];
                EXPECT_EQ(codes[1], static_cast<int>(TolvanResultCode::SkippedNoDigOrFill));
                EXPECT_NEAR(stage2.GetToeLevel(), -6.902 + view.shift, 0.0005);
                EXPECT_NEAR(stage2.m_dStrutForce, 47730.0, 5.0);
            }
            if (name == QLatin1String("ProppedWallLevelsMeet.json") && !view.checkOnly) {
                // Held into its retained ground by its wall pressure, as stage 1.
                EXPECT_TRUE(f.Block(2).IsFixedEarth());
                EXPECT_EQ(codes[2], static_cast<int>(TolvanResultCode::FixedToeAbovePassive));
            }
            if (writtenCodes[view.checkOnly].empty())
                writtenCodes[view.checkOnly] = codes;
            EXPECT_EQ(codes, writtenCodes[view.checkOnly]);
        }
    }
    // The examples, the seismic regression wall, and a wall propped below
    // its earlier dig in a stage that digs nothing, among them.
    for (const char* name : {"Cantilever.json", "ProppedWall.json", "ProppedWall.kvd", "ProppedWallSeismic.kvd",
                             "ProppedWallLevelsMeet.json"})
        EXPECT_TRUE(checked.contains(QLatin1String(name))) << name;
}

// ProppedWallLevelsMeet.json as it ships, stage 1: a cantilever dug 1.5 m in
// sand (19 kN/m3, phi 30 deg: Ka 1/3, Kp 3; water at -3.3 m both sides),
// fixed earth at 0.025 m, that carries a wall pressure of 5 kPa from the
// top to -3.3 m stored positive: it pushes the wall towards the left, into
// the retained ground. The moment about a level d below the top of what
// lies above it (positive turning the wall towards the dig), above the dig:
//   M(d) = Ka g d^3 / 6 - 5 d^2 / 2 = 1.0556 d^3 - 2.5 d^2 kN.m/m,
// negative down to d = 2.368 m; at the dig (d = 1.5 m) 3.5625 - 5.625 =
// -2.0625 kN.m/m. Below the dig the passive pressure (Kp g = 57 kPa/m
// against Ka g = 6.33 kPa/m) only adds to it, and so does the clay below
// -6 m. No level turns the wall towards the dig: fixed earth has no
// rotation level below the top of the wall, where the moment is 0, and the
// wall needs no embedment below the dig ("Required toe level is above or
// near passive GL", not a change of sign to find at a finer interval). With
// the pressure pushing towards the dig the same stage is an ordinary
// cantilever with its toe below the dig. Metres and feet, at a datum.
TEST(StabilityCheckCommand, AWallHeldAgainstItsRetainedGroundNeedsNoEmbedment)
{
    SilentDocUIServices ui;
    CKervDoc opened(&ui);
    opened.SetAutomationMode(true);
    ASSERT_TRUE(opened.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/ProppedWallLevelsMeet.json")));
    KervData written = opened.ModelData();

    // The check's own moments about each calculation level of stage 1, at
    // the interval its retries end with.
    KervData scanned = written;
    scanned.m_setResults.resize(1);
    scanned.m_stages[1].m_StabilityParams.m_bFixedEarth = true; // as the command presets a stage without a strut
    const TolvanStageResult r = TolvanAnalyseStage(scanned, 1, 0.025f, scanned.m_factorSets[0], 0);
    ASSERT_GT(r.m_BendingMoments.size(), 61u);
    EXPECT_NEAR(r.m_LevelElevations[60], -1.5, 1e-5);
    EXPECT_NEAR(r.m_BendingMoments[60], -2062.5, 1.0); // N.m/m, at the dig
    EXPECT_NEAR(r.m_BendingMoments[20], 1055.6 * 0.125 - 2500.0 * 0.25, 0.5); // d = 0.5 m
    EXPECT_LE(*std::max_element(r.m_BendingMoments.begin(), r.m_BendingMoments.end()), 0.0f);

    const int aboveGround = static_cast<int>(TolvanResultCode::FixedToeAbovePassive);
    const struct { const char* name; double shift; bool us; } views[] = {
        {"as written", 0.0, false}, {"in US units", 0.0, true}, {"at +23.7 m in US units", 23.7, true}};
    for (const auto& view : views) {
        SCOPED_TRACE(view.name);
        Fixture f(Varied(written, view.shift, false, view.us));
        ASSERT_TRUE(f.Run()) << f.ui.m_messages.join('\n').toStdString();
        EXPECT_EQ(f.Block(1).m_nResultCode, aboveGround);
        const QString report = ReportText(f.Model());
        const QString stage1 = report.mid(report.indexOf(QStringLiteral("Stage 1:")));
        EXPECT_TRUE(stage1.left(stage1.indexOf(QStringLiteral("Stage 2:")))
                        .contains(QStringLiteral("Stage 1 : Required toe level is above or near passive GL")));
        EXPECT_FALSE(report.contains(QStringLiteral("Change in sign")));
        // The last stage, dug to -4 m under both props, keeps its toe
        // (checked from the lower prop down, the wall starting at the prop).
        ASSERT_EQ(f.Block(3).m_nResultCode, 0);
        EXPECT_NEAR(f.Model().m_setResults[0].m_vStabResults[3].GetToeLevel(), -5.449 + view.shift, 0.001);
    }

    // The pressure pushing towards the dig: a cantilever with its toe below the dig.
    written.m_wallLoads[0].m_dTopPressure = -written.m_wallLoads[0].m_dTopPressure;
    Fixture f(written);
    ASSERT_TRUE(f.Run());
    ASSERT_EQ(f.Block(1).m_nResultCode, 0);
    EXPECT_LT(f.Model().m_setResults[0].m_vStabResults[1].GetToeLevel(), -1.5);
}

// A free-earth stage held by several props is checked below its lowest,
// the retained ground cut there: the report's base of problem is that of
// the cut ground, 100 m of intervals below -4 m (-104), not below the
// ground (-100).
TEST(StabilityCheckCommand, ReportedBaseOfAMultiPropStageIsTheChecksOwn)
{
    StabilityTestModel m = Cantilever(-6.0, 0.5);
    m.AddStrut(-1.0, 1);
    m.UseFreeEarth(1, m.AddStrut(-4.0, 1));
    Fixture f(m.model);
    ASSERT_TRUE(f.Run());
    ASSERT_EQ(f.Block(1).m_nResultCode, 0);
    ASSERT_TRUE(f.Block(1).IsMultiPropFreeEarth());
    const QString report = ReportText(f.Model());
    const QString stage1 = report.mid(report.indexOf(QStringLiteral("Stage 1:")));
    EXPECT_TRUE(stage1.contains(QStringLiteral("Base of problem [m] -104\n"))) << stage1.left(1500).toStdString();
}

namespace {

// The model of a shipped file as read from disk, analysed when asked (the
// integral-bridge analysis adds its stages and their props).
KervData ShippedModel(const char* name, bool analysed)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/") + QLatin1String(name)));
    if (analysed) {
        QString findings;
        doc.AnalyseChecked(nullptr, findings);
    }
    return doc.ModelData();
}

// The shear column of the first two rows of a stage's level table: the
// shear just above and just below the level of the first row.
std::vector<double> FirstTwoShears(const QString& report, int stage)
{
    QString section = report.mid(report.indexOf(QStringLiteral("Stage %1:").arg(stage)));
    section = section.mid(section.indexOf(QStringLiteral("Shear Force")));
    const QStringList lines = section.mid(section.indexOf(QStringLiteral("\n---"))).split('\n', Qt::SkipEmptyParts);
    std::vector<double> shears;
    for (int i = 1; i < 3 && i < lines.size(); ++i)
        shears.push_back(lines[i].split(' ', Qt::SkipEmptyParts).last().toDouble());
    return shears;
}

// The moment column of a stage's level table, the rows that carry one.
std::vector<double> Moments(const QString& report, int stage)
{
    QString section = report.mid(report.indexOf(QStringLiteral("Stage %1:").arg(stage)));
    section = section.mid(section.indexOf(QStringLiteral("Shear Force")));
    section = section.mid(section.indexOf(QStringLiteral("\n---")));
    section = section.left(section.indexOf(QStringLiteral("\n\n"), 1));
    std::vector<double> moments;
    for (const QString& line : section.split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(' ', Qt::SkipEmptyParts);
        if (cells.size() >= 9)
            moments.push_back(cells[cells.size() - 2].toDouble());
    }
    return moments;
}

} // namespace

// A free-earth stage held by several props is checked below its lowest prop:
// the wall starts at that prop, the ground above it a surcharge of its weight.
// By moments about the prop (dry sand, phi' 30 deg, delta 0: Ka 1/3, Kp 3,
// g = 19 kN/m3; D the toe and d the embedment below the prop):
// - IntegralBridgeAbutment.json, analysed: the integral-bridge stages 2-4 add
//   props at the top, 0 m, where the deck holds it from stage 1, dug 3 m.
//   Ka g D^3 / 3 = Kp g d^2 (3 + 2d/3) / 2, d = D - 3: D = 4.2026 m and
//   T = Ka g D^2 / 2 - Kp g d^2 / 2 = 14.71 kN/m, as stage 1 with one prop.
// - IntegralBridgeExpansionFails.json, stage 2: props at -1 and 0 m, dug 5 m,
//   cut at -1 m under 19 kPa of soil: Ka g (D^2 / 2 + D^3 / 3) =
//   Kp g (2 d^2 + d^3 / 3), d = D - 4: D = 5.9051 m, toe -6.9051 m and
//   T = Ka g (D + D^2 / 2) - Kp g d^2 / 2 = 44.38 kN/m.
// The rows start at the prop; the report's shear is 0 just above it and the
// prop force just below it, turned over for the mirrored wall as on its plot.
// Metres and feet, mirrored, at a datum.
TEST(StabilityCheckCommand, AStageHeldBySeveralPropsStartsAtTheLowest)
{
    const struct { const char* name; bool analysed; double prop; double toe; double force; std::vector<int> stages; } walls[] = {
        {"IntegralBridgeAbutment.json", true, 0.0, -4.2026, 14710.0, {1, 2, 3, 4}},
        {"IntegralBridgeExpansionFails.json", false, -1.0, -6.9051, 44380.0, {2}},
    };
    const struct { const char* name; double shift; bool mirrored; bool us; } views[] = {
        {"as written", 0.0, false, false},
        {"in US units", 0.0, false, true},
        {"mirrored", 0.0, true, false},
        {"mirrored at +23.7 m in US units", 23.7, true, true},
    };
    const double kNPerKipPerFoot = 14.5939;
    for (const auto& wall : walls) {
        const KervData written = ShippedModel(wall.name, wall.analysed);
        std::map<int, std::vector<double>> writtenMoments;   // as written, by stage
        for (const auto& view : views) {
            SCOPED_TRACE(std::string(wall.name) + ", " + view.name);
            Fixture f(Varied(written, view.shift, view.mirrored, view.us));
            ASSERT_TRUE(f.Run()) << f.ui.m_messages.join('\n').toStdString();
            const QString report = ReportText(f.Model());
            const double perKN = view.us ? 1.0 / kNPerKipPerFoot : 1.0;
            for (int stage : wall.stages) {
                SCOPED_TRACE(stage);
                ASSERT_EQ(f.Block(stage).m_nResultCode, 0);
                EXPECT_EQ(f.Block(stage).IsMultiPropFreeEarth(), stage > 1);
                const auto& result = f.Model().m_setResults[0].m_vStabResults[stage];
                EXPECT_NEAR(result.GetToeLevel(), wall.toe + view.shift, 0.001);
                EXPECT_NEAR(result.m_dStrutForce, wall.force, 20.0);
                ASSERT_FALSE(result.m_vRows.empty());
                EXPECT_NEAR(result.m_vRows.front().m_dElevation, wall.prop + view.shift, 1e-4);
                const std::vector<double> shears = FirstTwoShears(report, stage);
                ASSERT_EQ(shears.size(), 2u) << report.toStdString();
                EXPECT_NEAR(shears[0], 0.0, 0.01);
                EXPECT_NEAR(shears[1], (view.mirrored ? 1.0 : -1.0) * result.m_dStrutForce / 1000.0 * perKN, 0.02);
                // The mirrored wall's moments are the written wall's, turned over.
                const std::vector<double> moments = Moments(report, stage);
                if (!view.us && !view.mirrored)
                    writtenMoments[stage] = moments;
                if (!view.us && view.mirrored) {
                    ASSERT_EQ(moments.size(), writtenMoments[stage].size());
                    ASSERT_GT(moments.size(), 10u);
                    for (std::size_t i = 0; i < moments.size(); ++i)
                        EXPECT_NEAR(moments[i], -writtenMoments[stage][i], 0.01) << i;
                }
            }
        }
    }
}

namespace {

// Sand phi' 30 deg, delta 0 (Ka 1/3, Kp 3), 19 kN/m3, water 10 kN/m3, checked
// at 0.1 m: stage 0 undug, stage 1 dug, props at -1 and -3 m from stage 1 and
// free earth about the lower; the water tables behind and in front.
StabilityTestModel PropsOverWater(double dig, double backWater, double frontWater)
{
    StabilityTestModel m = Cantilever(dig, 0.1);
    m.model.m_materials[0].m_dUnitWeight = 19000.0;
    m.AddStrut(-1.0, 1);
    m.UseFreeEarth(1, m.AddStrut(-3.0, 1));
    for (auto& stage : m.model.m_stages) {
        StabilityTestModel::SetWaterTable(stage.m_LeftWater, backWater);
        StabilityTestModel::SetWaterTable(stage.m_RightWater, frontWater);
    }
    return m;
}

// The cells of the first row of a stage's level table.
QStringList FirstRowCells(const QString& report, int stage)
{
    QString section = report.mid(report.indexOf(QStringLiteral("Stage %1:").arg(stage)));
    section = section.mid(section.indexOf(QStringLiteral("Shear Force")));
    const QStringList lines = section.mid(section.indexOf(QStringLiteral("\n---"))).split('\n', Qt::SkipEmptyParts);
    return lines.size() > 1 ? lines[1].split(' ', Qt::SkipEmptyParts) : QStringList();
}

} // namespace

// Below the lowest of several props the effective stress is that of the
// uncut ground, sigma_v - u, wherever the water table lies: the ground above
// the prop is a surcharge of its total weight, the water below the cut is
// counted once. Hand values by moments about the lowest prop (z the depth
// below the retained ground, Ka 1/3, Kp 3, g 19, gw 10 kN/m3; props at -1
// and -3 m, dug 6 m, water -2 m behind and -6 m in front unless said):
// - below the prop s'v = 9z + 20 kPa, net pressure 13z - 13.33 kPa to the
//   dig and 208.67 - 24z below it: toe -11.235 m, prop 145.18 kN/m; at the
//   prop the active pressure is (57 - 10) / 3 = 15.667 kPa;
// - dug 7 m with 5 m of water standing in the dig (water -2 m both sides):
//   the waters balance below -2 m: toe -9.993 m, 61.98 kN/m;
// - water standing 1 m deep on the retained ground: s'v = 9z below the prop
//   (its total stress counts the 10 kPa of water over the ground), 9 kPa at
//   the prop: toe -12.783 m, 250.33 kN/m;
// - props put in at -1 m in stage 1 and -3.5 m in stage 3, dug 7 m in
//   stage 4 (water -7 m in front): toe -13.257 m, 208.37 kN/m; with balance
//   of pore pressure the pore pressure runs from 0 at each table to
//   u_toe = 2 gw hb hf / (hb + hf) at the toe: toe -13.472 m, 188.77 kN/m,
//   u 10.82 kPa at the prop;
// - water behind at -2 m (0) and -4 m (15 kPa), hydrostatic below: 7.5 kPa
//   at the prop, toe -11.009 m, 132.45 kN/m;
// - a uniform 10 kPa behind: toe -11.459 m, 159.09 kN/m;
// - a wall load of 20 kN/m at -5 m towards the dig: toe -11.313 m,
//   160.35 kN/m;
// - a direct factor of 0.5 on Kp (Kp 1.5): toe -16.574 m, 232.28 kN/m;
// - c' 5 kPa below -2 m (Kac 2 / sqrt 3, Kpc 2 sqrt 3), the cut inside it:
//   toe -9.863 m, 99.69 kN/m;
// - a third prop at -5 m taken out before the stage, and a check-only model
//   of the one dug stage: as the first;
// - controls: water at the prop (-3 m): -10.781 m, 118.49 kN/m; water below
//   the props (-4 m): -10.323 m, 96.50 kN/m; a single prop at -3 m (the wall
//   not cut): -11.175 m, 180.63 kN/m.
// Metres and feet, either side dug, at a datum.
TEST(StabilityCheckCommand, BelowTheLowestPropTheGroundKeepsItsEffectiveStress)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto staged = [] {
        StabilityTestModel m;
        m.model.m_materials[0].m_dUnitWeight = 19000.0;
        m.model.m_tolvanOptions.m_dInterval = 0.1;
        for (double dig : {0.0, -1.5, -4.0, -4.0, -7.0})
            m.AddStage(0.0, dig);
        m.AddStrut(-1.0, 1);
        const int lower = m.AddStrut(-3.5, 3);
        m.UseFreeEarth(4, lower);
        for (auto& stage : m.model.m_stages) {
            StabilityTestModel::SetWaterTable(stage.m_LeftWater, -2.0);
            StabilityTestModel::SetWaterTable(stage.m_RightWater, -7.0);
        }
        return m;
    };
    const struct { const char* name; std::function<StabilityTestModel()> build; int stage; double prop; double toe;
                   double force; double activeAtProp; bool balance = false; } cases[] = {
        {"water -2 m behind, -6 m in front", [] { return PropsOverWater(-6.0, -2.0, -6.0); }, 1, -3.0, -11.2347,
         145183.0, 15667.0},
        {"water standing in the dig", [] { return PropsOverWater(-7.0, -2.0, -2.0); }, 1, -3.0, -9.9930, 61976.0,
         15667.0},
        {"water standing on the retained ground", [] { return PropsOverWater(-6.0, 1.0, -6.0); }, 1, -3.0, -12.7825,
         250331.0, 9000.0},
        {"props put in at different stages", staged, 4, -3.5, -13.2570, 208368.0, 17167.0},
        {"the same, balance of pore pressure", staged, 4, -3.5, -13.4724, 188766.0, 18560.0, true},
        {"water of several points behind",
         [] {
             StabilityTestModel m = PropsOverWater(-6.0, -2.0, -6.0);
             for (auto& stage : m.model.m_stages)
                 stage.m_LeftWater.m_vPoints.push_back(Pelix::Data::VekGroundWater::Point(0.0, -4.0, 15000.0));
             return m;
         },
         1, -3.0, -11.0094, 132445.0, 16500.0},
        {"a uniform surcharge behind",
         [] {
             StabilityTestModel m = PropsOverWater(-6.0, -2.0, -6.0);
             Pelix::Data::VekSurcharge load;
             load.SetVertLoadIntensity(10000.0);
             load.SetLoadSide(0);
             load.SetLevelLoad(0.0);
             load.SetStageIn(1);
             load.SetIsUniformLoad(1);
             load.SetLoadFactoring(1);
             m.model.m_surcharges = {load};
             return m;
         },
         1, -3.0, -11.4591, 159094.0, 19000.0},
        {"a wall load below the prop",
         [] {
             StabilityTestModel m = PropsOverWater(-6.0, -2.0, -6.0);
             Pelix::Data::VekKervWallLoad load;
             load.m_dTopLevel = -5.0;
             load.m_dLoad = 20000.0;
             m.model.m_wallLoads = {TowardsTheDig(load)};
             return m;
         },
         1, -3.0, -11.3128, 160348.0, 15667.0},
        {"a direct factor on Kp",
         [] {
             StabilityTestModel m = PropsOverWater(-6.0, -2.0, -6.0);
             m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
             Pelix::Data::VekPartialFactorSet set = StabilityTestModel::Eurocode7Set(QStringLiteral("Kp / 2"));
             for (auto passive : {Pelix::VekGlobal::FactorDirectKpLeft, Pelix::VekGlobal::FactorDirectKpRight})
                 set.SetFactor(passive, 0.5);
             m.model.m_factorSets = {set};
             return m;
         },
         1, -3.0, -16.5741, 232280.0, 15667.0},
        {"the cut inside a cohesive layer",
         [] {
             StabilityTestModel m = PropsOverWater(-6.0, -2.0, -6.0);
             Pelix::Data::VekKervMaterial clay = m.model.m_materials[0];
             clay.m_dRefCohesion = 5000.0;
             clay.m_dKac = 2.0 / std::sqrt(3.0);
             clay.m_dKpc = 2.0 * std::sqrt(3.0);
             m.model.m_materials.push_back(clay);
             for (auto& stage : m.model.m_stages) {
                 stage.m_vLeftLayers = {VekLayer(0.0, 1), VekLayer(-2.0, 2)};
                 stage.m_vRightLayers.push_back(VekLayer(-2.0, 2));
             }
             m.model.m_stages[1].m_vRightLayers = {VekLayer(-6.0, 2)};
             return m;
         },
         1, -3.0, -9.8633, 99686.0, 15667.0 - 5000.0 * 2.0 / std::sqrt(3.0)},
        {"a lower prop taken out before",
         [] {
             StabilityTestModel m = PropsOverWater(-6.0, -2.0, -6.0);
             m.AddStage(0.0, -6.0);
             m.model.m_stages[2] = m.model.m_stages[1];
             m.model.m_struts[m.AddStrut(-5.0, 1)].SetStageOut(2);
             m.model.m_stages[1].m_StabilityParams.m_bFixedEarth = true;
             return m;
         },
         2, -3.0, -11.2347, 145183.0, 15667.0},
        {"a check-only model",
         [] {
             StabilityTestModel m = PropsOverWater(-6.0, -2.0, -6.0);
             m.model.m_stages.erase(m.model.m_stages.begin());
             for (auto& strut : m.model.m_struts)
                 strut.SetStageIn(0);
             m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
             return m;
         },
         0, -3.0, -11.2347, 145183.0, 15667.0},
        {"control: water at the prop", [] { return PropsOverWater(-6.0, -3.0, -6.0); }, 1, -3.0, -10.7813, 118487.0,
         19000.0},
        {"control: water below the props", [] { return PropsOverWater(-6.0, -4.0, -6.0); }, 1, -3.0, -10.3228,
         96498.0, 19000.0},
        {"control: a single prop",
         [] {
             StabilityTestModel m = PropsOverWater(-6.0, -2.0, -6.0);
             m.model.m_struts.erase(m.model.m_struts.begin());
             m.UseFreeEarth(1, 0);
             return m;
         },
         1, 0.0, -11.1748, 180625.0, nan},
    };
    const struct { const char* name; double shift; bool mirrored; bool us; } views[] = {
        {"as written", 0.0, false, false},
        {"in US units", 0.0, false, true},
        {"mirrored at +100 m", 100.0, true, false},
        {"mirrored at +23.7 m in US units", 23.7, true, true},
    };
    const double kNPerKipPerFoot = 14.5939;
    for (const auto& c : cases) {
        const KervData written = c.build().model;
        for (const auto& view : views) {
            SCOPED_TRACE(std::string(c.name) + ", " + view.name);
            Fixture f(Varied(written, view.shift, view.mirrored, view.us));
            if (c.balance) {
                // Ticked in the dialog's grid, whose records start at stage 1.
                f.prompter.m_script = [&c](StabilityCheckChoices& choices) {
                    choices.Table().SetCellText(c.stage, Table::FieldBalance, QStringLiteral("Yes"));
                };
            }
            ASSERT_TRUE(f.Run()) << f.ui.m_messages.join('\n').toStdString();
            ASSERT_EQ(f.Block(c.stage).m_nResultCode, 0);
            EXPECT_EQ(f.Block(c.stage).m_bBalancePorePressure, c.balance);
            EXPECT_EQ(f.Block(c.stage).IsMultiPropFreeEarth(), !std::isnan(c.activeAtProp));
            const auto& result = f.Model().m_setResults[0].m_vStabResults[c.stage];
            EXPECT_NEAR(result.GetToeLevel(), c.toe + view.shift, 0.002);
            EXPECT_NEAR(result.m_dStrutForce, c.force, 0.002 * c.force);
            ASSERT_FALSE(result.m_vRows.empty());
            EXPECT_NEAR(result.m_vRows.front().m_dElevation, c.prop + view.shift, 1e-4);
            if (std::isnan(c.activeAtProp))
                continue;
            // The report's first row, at the prop: the retained side's
            // effective pressure, and the prop's force as the shear below it.
            EXPECT_NEAR(result.m_vRows.front().m_dBackEffectiveEarthPressure, c.activeAtProp, 10.0);
            QString report = ReportText(f.Model());
            if (c.balance) {
                // The table after the balance; the one before it comes first.
                const QString after = QStringLiteral("after balance of water pressure at the wall base");
                ASSERT_TRUE(report.contains(after));
                report = QStringLiteral("Stage %1:").arg(c.stage) + report.mid(report.indexOf(after));
            }
            const QStringList cells = FirstRowCells(report, c.stage);
            ASSERT_EQ(cells.size(), 9) << report.toStdString();
            if (!view.us) {
                EXPECT_NEAR(cells[view.mirrored ? 5 : 1].toDouble(), c.activeAtProp / 1000.0, 0.01);
            }
            const std::vector<double> shears = FirstTwoShears(report, c.stage);
            ASSERT_EQ(shears.size(), 2u);
            const double perKN = view.us ? 1.0 / kNPerKipPerFoot : 1.0;
            const double below = (view.mirrored ? 1.0 : -1.0) * result.m_dStrutForce / 1000.0 * perKN;
            EXPECT_NEAR(shears[1], below, 0.0005 * std::abs(below) + 0.01); // four figures
        }
    }
}

namespace {

// Dry sand (Ka 1/3, Kp 3, 20 kN/m3) retaining 3 m in a stability-check-only
// model of one stage (stage 0, the first checked) or in a staged one (stage
// 1, stage 0 undug), its dug side written as the example files write it: a
// layer of no soil from the ground to the dig over the soil.
StabilityTestModel DugAsNoSoil(bool checkOnly)
{
    StabilityTestModel m;
    if (!checkOnly)
        m.AddStage(0.0, 0.0);
    const int stage = m.AddStage(0.0, 0.0);
    m.model.m_stages[stage].m_vRightLayers = {VekLayer(0.0, 0), VekLayer(-3.0, 1)};
    m.model.m_nodeGenParams.m_bStabilityCheckOnly = checkOnly ? 1 : 0;
    return m;
}

} // namespace

// A dig written as a layer of no soil is a dig: the check asks whether a
// stage digs or fills, where the dig of the rotation-strut rule is and where
// the passive ground starts of the soil's own ground, a layer of no soil
// being no ground. The 3 m cantilever by fixed earth: toe 5.944 m below the
// retained ground (pivot 5.633 m; see TolvanSolvers.CantileverByFixedEarth),
// either side dug, metres and feet, at a datum; free earth about a prop at
// the dig (-3 m) is refused as at the dig.
TEST(StabilityCheckCommand, ADigWrittenAsALayerOfNoSoilIsADig)
{
    const struct { const char* name; double shift; bool mirrored; bool us; } views[] = {
        {"dug on the right", 0.0, false, false},
        {"dug on the left", 0.0, true, false},
        {"in US units", 0.0, false, true},
        {"dug on the left at +23.7 m in US units", 23.7, true, true},
    };
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "check only, stage 0" : "staged, stage 1");
        const int stage = checkOnly ? 0 : 1;
        for (const auto& view : views) {
            SCOPED_TRACE(view.name);
            Fixture f(Varied(DugAsNoSoil(checkOnly).model, view.shift, view.mirrored, view.us));
            ASSERT_TRUE(f.Run()) << f.ui.m_messages.join('\n').toStdString();
            ASSERT_EQ(f.Block(stage).m_nResultCode, 0);
            EXPECT_TRUE(f.Block(stage).m_bExcavationOrFill);
            EXPECT_NEAR(f.Model().m_setResults[0].m_vStabResults[stage].GetToeLevel(), -5.944 + view.shift, 0.01);

            // A prop at the dig of no soil.
            KervData propped = Varied(DugAsNoSoil(checkOnly).model, view.shift, view.mirrored, view.us);
            Pelix::Data::VekKervStrut strut;
            strut.m_dLevelStrut = -3.0 + view.shift;
            strut.m_nStageIn = stage;
            propped.m_struts = {strut};
            Fixture p(propped);
            QString grid;
            p.prompter.m_script = [&grid, stage](StabilityCheckChoices& choices) {
                choices.Table().SetCellText(stage + (choices.Table().FirstStage() == 0 ? 1 : 0),
                                            Table::FieldMechanism, QStringLiteral("Free Earth"));
                grid = choices.Table().ChoiceProblem();
            };
            ASSERT_TRUE(p.Run());
            EXPECT_EQ(grid, BelowTheDig(stage, 1, -3.0 + view.shift, -3.0 + view.shift, view.us));
            EXPECT_EQ(p.Block(stage).m_nResultCode, static_cast<int>(TolvanResultCode::FreeStrutBelowDig));
        }
    }
}

namespace {

// Dry sand (Ka 1/3, Kp 3, 20 kN/m3) dug 4 m, one Eurocode 7 set whose only
// factors are direct ones on Kp: 0.5 on the left soil, 1.0 on the right.
StabilityTestModel DirectKpBySide(bool dugOnTheLeft)
{
    StabilityTestModel m = Cantilever(-4.0, 0.5);
    if (dugOnTheLeft)
        m.model.m_stages[1] = Varied(m.model, 0.0, true, false).m_stages[1];
    m.model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
    Pelix::Data::VekPartialFactorSet set = StabilityTestModel::Eurocode7Set(QStringLiteral("Kp by side"));
    set.SetFactor(Pelix::VekGlobal::FactorDirectKpLeft, 0.5);
    set.SetFactor(Pelix::VekGlobal::FactorDirectKpRight, 1.0);
    m.model.m_factorSets = {set};
    return m;
}

} // namespace

// The direct Kp factors act on the soil of the side they name, as the
// analysis applies them. Fixed earth, force and moment balance with the
// pressures reversed between pivot Dp and toe Dt (depths below the retained
// ground, H = 4, a = Dp - H, T = Dt - H, front passive Kf, back passive Kb):
//   Ka Dp^2/2 - Kf a^2/2 + Kb (Dt^2 - Dp^2)/2 - Ka (T^2 - a^2)/2 = 0,
//   Ka A - Kf B + Kb (Dt^3/6 - A) - Ka (T^3/6 - B) = 0,
//   A = Dt Dp^2/2 - Dp^3/3, B = T a^2/2 - a^3/3.
// Dug on the right: Kf = 3 x 1.0, Kb = 3 x 0.5: Dt = 8.138 m. Dug on the
// left: Kf = 3 x 0.5, Kb = 3 x 1.0: Dt = 10.331 m. Free earth about a prop
// at the top: Ka (H + d)^3/3 = Kf d^2/2 (H + 2d/3): d = 1.603 m with Kf = 3,
// 2.833 m with Kf = 1.5. Metres and feet, at a datum.
TEST(StabilityCheckCommand, DirectKpFactorsActOnTheSoilOfTheirSide)
{
    const struct { const char* name; bool left; bool freeEarth; double toe; } cases[] = {
        {"fixed earth, dug on the right", false, false, -8.138},
        {"fixed earth, dug on the left", true, false, -10.331},
        {"free earth, dug on the right", false, true, -5.603},
        {"free earth, dug on the left", true, true, -6.833},
    };
    const struct { const char* name; double shift; bool us; } views[] = {
        {"as written", 0.0, false}, {"at +23.7 m in US units", 23.7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StabilityTestModel m = DirectKpBySide(c.left);
        if (c.freeEarth)
            m.UseFreeEarth(1, m.AddStrut(0.0, 1));
        for (const auto& view : views) {
            SCOPED_TRACE(view.name);
            Fixture f(Varied(m.model, view.shift, false, view.us));
            ASSERT_TRUE(f.Run());
            ASSERT_EQ(f.Block(1).m_nResultCode, 0);
            EXPECT_NEAR(f.Model().m_setResults[0].m_vStabResults[1].GetToeLevel(), c.toe + view.shift, 0.01);
            const QString report = ReportText(f.Model());
            const QString passive = c.left ? QStringLiteral("(left) soil multiplied by 0.5 (Direct Kp: left)")
                                           : QStringLiteral("(right) soil multiplied by 1 (Direct Kp: right)");
            EXPECT_TRUE(report.contains(QStringLiteral("Kp of the passive side ") + passive)) << report.toStdString();
        }
    }
}

namespace {

// Records nothing the analysis says; the run is read from the model.
struct QuietAnalysis : IAnalysisCallback
{
    void LogFeature(const QString&) override {}
    void OnStageStart(int) override {}
    void OnIntegralBridgeProgress(const QString&) override {}
    void AddMessage(const QString&) override {}
    void ShowError(const QString& text) override { errors << text; }
    void OnAnalysisComplete() override {}
    QStringList errors;
};

// The passive limits of the last stage's nodes, left and right, of the first result set.
std::vector<std::pair<double, double>> PassiveLimits(const KervData& model)
{
    std::vector<std::pair<double, double>> limits;
    for (const Pelix::Data::VekKervNodeResult& node : model.m_setResults[0].m_vResults.back().m_vNodeResults)
        limits.emplace_back(node.GetPassiveLeft(), node.GetPassiveRight());
    return limits;
}

} // namespace

// The bundled cantilever (dug 2 m on the right, a layer of no soil over the
// dig) analysed and checked with one Eurocode 7 set whose only factors are
// Direct Kp: left 0.5 and Direct Kp: right 1.0. The analysis gives the left
// soil the passive limits of both factors 0.5 and the right soil those of
// both factors 1; the check, the same way, keeps the dug
// (right) side's passive pressure (Kp g z at the levels below the dig) and
// lists the left soil's Kp halved.
TEST(StabilityCheckCommand, DirectKpFactorsActAsInTheAnalysis)
{
    SilentDocUIServices ui;
    CKervDoc opened(&ui);
    opened.SetAutomationMode(true);
    ASSERT_TRUE(opened.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json")));
    const auto withFactors = [&](double left, double right) {
        KervData model = opened.ModelData();
        model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
        model.m_nodeGenParams.m_bIncludeUnfactored = false;
        Pelix::Data::VekPartialFactorSet set = StabilityTestModel::Eurocode7Set(QStringLiteral("Kp by side"));
        set.SetFactor(Pelix::VekGlobal::FactorDirectKpLeft, left);
        set.SetFactor(Pelix::VekGlobal::FactorDirectKpRight, right);
        model.m_factorSets = {set};
        model.m_setResults.clear();
        return model;
    };
    const auto analysed = [](KervData model) {
        SilentDocUIServices quiet;
        CKervDoc doc(&quiet);
        doc.ModelData() = model;
        QuietAnalysis cb;
        doc.RunAnalysis(&cb, false);
        EXPECT_TRUE(cb.errors.isEmpty()) << cb.errors.join('\n').toStdString();
        return PassiveLimits(doc.ModelData());
    };
    const auto sided = analysed(withFactors(0.5, 1.0));
    const auto plain = analysed(withFactors(1.0, 1.0));
    const auto halved = analysed(withFactors(0.5, 0.5));
    ASSERT_EQ(sided.size(), plain.size());
    ASSERT_EQ(sided.size(), halved.size());
    int compared = 0;
    for (size_t i = 0; i < sided.size(); ++i) {
        if (plain[i].first > 1.0) {
            EXPECT_NEAR(sided[i].first, halved[i].first, 1e-6 * plain[i].first) << i;
            ++compared;
        }
        if (plain[i].second > 1.0) {
            EXPECT_NEAR(sided[i].second, plain[i].second, 1e-6 * plain[i].second) << i;
            ++compared;
        }
    }
    EXPECT_GT(compared, 10);

    Fixture f(withFactors(0.5, 1.0));
    ASSERT_TRUE(f.Run());
    const auto& result = f.Model().m_setResults[0].m_vStabResults[1];
    ASSERT_EQ(result.m_nResultCode, 0);
    // Kp of phi' 30 deg without wall friction is 3: the right soil's passive pressure below the dig.
    int below = 0;
    for (const auto& row : result.m_vRows)
        if (row.m_dElevation < -2.5 && row.m_dElevation > -3.5) {
            EXPECT_NEAR(row.m_dFrontEffectiveEarthPressure, 3.0 * 19000.0 * (-2.0 - row.m_dElevation), 50.0);
            ++below;
        }
    EXPECT_GT(below, 0);
    const QString report = ReportText(f.Model());
    EXPECT_TRUE(report.contains(QStringLiteral("Kp of the passive side (right) soil multiplied by 1 (Direct Kp: right)")));
    EXPECT_TRUE(report.contains(QStringLiteral("Kp of the active side (left) soil multiplied by 0.5 (Direct Kp: left)")));
}
