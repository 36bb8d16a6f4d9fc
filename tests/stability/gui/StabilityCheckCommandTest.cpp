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

#include <gtest/gtest.h>

#include <functional>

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

    m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
    Table checkOnly(m.model);
    ASSERT_EQ(checkOnly.RecordCount(), 1);
    EXPECT_EQ(checkOnly.CellText(1, Table::FieldStage), QStringLiteral("Stage 0"));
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
    m.model.m_materials[0].m_dKp = 1.0 / 3.0;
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
