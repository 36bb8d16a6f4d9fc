/*
 * Checks the navigation tree that mirrors a document: which items it shows, their counts and bold
 * marks, and the action a double click on an item asks for. The tests change the model directly,
 * build the tree with SetDocument or hand it a hint through Refresh, and then read the items back
 * by data value or text. The tree does not notice model changes by itself, so the order of change,
 * build and refresh decides what a test proves. Several tests rely on labels staying stale until
 * the right hint arrives.
 */
#include "InputTestModel.h"

#include "input/core/AnalysisDataForm.h"
#include "input/core/GatewayTree.h"
#include "platform/gui/core/CommandIds.h"

#include <gtest/gtest.h>

using Pelix::Data::VekKervStrut;
using Pelix::Data::VekKervWallLoad;
using Pelix::Data::VekSurcharge;
namespace Item = GatewayStageItem;

namespace {

// The first item (depth first) with the item data; null when there is none.
const GatewayItem* Find(const GatewayItem& parent, int data)
{
    // Each child is tested before its own descendants, and the parent passed in is not tested.
    // Data values are not unique: in the staged tree 1 belongs to Titles and also to the branch of
    // stage 1, and Find returns Titles because it comes first.
    for (const auto& child : parent.m_children) {
        if (child->m_nData == data)
            return child.get();
        if (const GatewayItem* found = Find(*child, data))
            return found;
    }
    return nullptr;
}

// Same walk as Find, but by the exact text, count included: "Left" does not match "Left (2)". It
// serves for folders and the stage branch, whose data values are shared with other items.
const GatewayItem* FindText(const GatewayItem& parent, const QString& text)
{
    for (const auto& child : parent.m_children) {
        if (child->m_sText == text)
            return child.get();
        if (const GatewayItem* found = FindText(*child, text))
            return found;
    }
    return nullptr;
}

// Results of a full analysis in the given number of result sets.
void AddResultSets(KervData& model, int sets)
{
    // Sets the number of result sets instead of adding to it: a call with 1 after a call with 2
    // leaves one set. Every set ends up with a single result.
    model.m_setResults.resize(static_cast<std::size_t>(sets));
    for (auto& set : model.m_setResults)
        set.m_vResults.resize(1);
}

// The texts of the direct children of the Output folder in tree order; an empty list when the
// folder is not there.
QStringList OutputItems(const GatewayTree& tree)
{
    QStringList texts;
    const GatewayItem* output = FindText(tree.Root(), "Output");
    if (output)
        for (const auto& item : output->m_children)
            texts << item->m_sText;
    return texts;
}

// Shared setup: a fresh model and an empty tree for each test. The tree is declared after the
// model and so destroyed before the document it was given. Tests set the model and the current
// stage first and call Build afterwards.
struct GatewayFixture : ::testing::Test
{
    InputTestModel m;
    GatewayTree tree;

    // Can be called again on the same document, as the stage loop does, to fill the tree anew for
    // another current stage.
    void Build() { tree.SetDocument(&m.doc); }
    const GatewayItem* Item(int data) const { return Find(tree.Root(), data); }
    // Also false when the item is missing, so a false result does not prove that the item is
    // shown.
    bool Bold(int data) const { return Item(data) && Item(data)->m_bBold; }
};

} // namespace

TEST_F(GatewayFixture, StagedModelShowsGlobalFolderStageBranchAndOutput)
{
    // The expected text fixes the order and nesting of the items as well as their labels. A count
    // appears only when it is not zero: five materials give "(5)", while the empty strut list has
    // no parentheses.
    Build();
    EXPECT_EQ(tree.Dump(), "Input [0]\n"
                           "  Titles [1]\n"
                           "  Units [2]\n"
                           "  Specification [3]\n"
                           "  Global [0]\n"
                           "    Material properties (5) [4]\n"
                           "    Node levels (4) [7]\n"
                           "    Strut properties [8]\n"
                           "    Surcharges [9]\n"
                           "    Wall loads [10]\n"
                           "    Partial factors [0]\n"
                           "      Eurocode 7 [13]\n"
                           "      AASHTO [14]\n"
                           "      Direct Kp [15]\n"
                           "      Ciria C580 [16]\n"
                           "  Data for Stage 1 [1]\n"
                           "    Apply/remove surcharges [1000]\n"
                           "    Apply/remove wall loads [15000]\n"
                           "    Insert/remove struts [2000]\n"
                           "    Soil zones [3000]\n"
                           "    Water data [4000]\n"
                           "      Left [4100]\n"
                           "      Right [4200]\n"
                           "    Wall data (3) [5000]\n"
                           "    Analysis method [6000] *\n"
                           "    Convergence control [7000]\n"
                           "    Minimum equivalent fluid pressure [8000] *\n"
                           "Output [0]\n"
                           "  Tabular output [18]\n");
}

TEST_F(GatewayFixture, StabilityOnlyModelHasGroupsWithSidesAndNoStageBranch)
{
    // The flag has to be set before Build, because it decides the whole layout: layers and water
    // move into groups of their own and the stage branch is left out. The two points given to
    // stage 0 appear as "Left (2)".
    m.Model().m_nodeGenParams.m_bStabilityCheckOnly = 1;
    m.Model().m_stages[0].m_LeftWater.m_vPoints = {{0.0, 5.0, 0.0}, {0.0, 0.0, 50000.0}};
    Build();
    EXPECT_EQ(tree.Dump(), "Input [0]\n"
                           "  Titles [1]\n"
                           "  Units [2]\n"
                           "  Specification [3]\n"
                           "  Material properties (5) [4]\n"
                           "  Material layers [0]\n"
                           "    Left (3) [5]\n"
                           "    Right (2) [6]\n"
                           "  Strut properties [8]\n"
                           "  Surcharges [9]\n"
                           "  Wall loads [10]\n"
                           "  Water data [0]\n"
                           "    Left (2) [11]\n"
                           "    Right [12]\n"
                           "  Partial factors [0]\n"
                           "    Eurocode 7 [13]\n"
                           "    AASHTO [14]\n"
                           "    Direct Kp [15]\n"
                           "    Ciria C580 [16]\n"
                           "Output [0]\n"
                           "  Tabular output [18]\n");
    // A water refresh relabels the Left child with its new count.
    m.Model().m_stages[0].m_LeftWater.m_vPoints.push_back({0.0, -5.0, 100000.0});
    tree.Refresh(UpdateHint::WaterLeftChanged);
    EXPECT_EQ(Item(ModuleWaterLeft)->m_sText, "Left (3)");
    EXPECT_EQ(Item(ModuleWaterRight)->m_sText, "Right");
}

TEST_F(GatewayFixture, OutputFolderFollowsResultSets)
{
    // The summary needs more than one result set: one set adds only the graphical output, two add
    // the summary between the tabular and the graphical item.
    const struct
    {
        int sets;
        QStringList items;
    } cases[] = {
        {0, {"Tabular output"}},
        {1, {"Tabular output", "Graphical output"}},
        {2, {"Tabular output", "Results summary", "Graphical output"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sets);
        InputTestModel model;
        AddResultSets(model.Model(), c.sets);
        GatewayTree built;
        built.SetDocument(&model.doc);
        EXPECT_EQ(OutputItems(built), c.items);
    }
    // The invalidation hint removes and re-adds the output items as the results now stand.
    AddResultSets(m.Model(), 2);
    Build();
    m.Model().m_setResults.clear();
    tree.Refresh(UpdateHint::ResultsInvalidated);
    EXPECT_EQ(OutputItems(tree), QStringList{"Tabular output"});
    AddResultSets(m.Model(), 2);
    tree.Refresh(UpdateHint::ResultsInvalidated);
    EXPECT_EQ(OutputItems(tree), (QStringList{"Tabular output", "Results summary", "Graphical output"}));
    // The two are Input and Output. Repeated refreshes must reuse the Output folder and not append
    // another.
    EXPECT_EQ(tree.Root().m_children.size(), 2u) << "one Output folder";
    // A stage refresh (after an analysis) adds the output items too.
    m.Model().m_setResults.clear();
    // Brings the folder back to the tabular item alone, so that the items seen after the stage
    // refresh can only have come from that refresh.
    tree.Refresh(UpdateHint::ResultsInvalidated);
    AddResultSets(m.Model(), 1);
    tree.Refresh(StageDataKind::AnalysisMethod);
    EXPECT_EQ(OutputItems(tree), (QStringList{"Tabular output", "Graphical output"}));
}

TEST_F(GatewayFixture, CountsFollowTheirHints)
{
    // Starts from an empty list to show the label without parentheses before the count of 3
    // arrives.
    m.Model().m_materials.clear();
    Build();
    EXPECT_EQ(Item(ModuleMaterials)->m_sText, "Material properties");
    m.Model().m_materials.resize(3);
    tree.Refresh(UpdateHint::MaterialsChanged);
    EXPECT_EQ(Item(ModuleMaterials)->m_sText, "Material properties (3)");
    m.Model().m_struts.resize(2);
    tree.Refresh(UpdateHint::StrutsChanged);
    EXPECT_EQ(Item(ModuleStruts)->m_sText, "Strut properties (2)");
    m.Model().m_wallLoads.resize(1);
    tree.Refresh(UpdateHint::WallLoadsChanged);
    EXPECT_EQ(Item(ModuleWallLoads)->m_sText, "Wall loads (1)");
    // A hint for nothing the tree shows changes nothing.
    const QString before = tree.Dump();
    // The four surcharges would change the label to "(4)" if Refresh reread everything. With a
    // hint about titles the old label has to stay.
    m.Model().m_surcharges.resize(4);
    tree.Refresh(UpdateHint::TitlesChanged);
    EXPECT_EQ(tree.Dump(), before);
}

// Generated seismic loads come with an analysis and go with its results: the
// count of wall loads follows them both ways.
TEST_F(GatewayFixture, WallLoadCountFollowsTheGeneratedSeismicLoads)
{
    // The seismic setting goes on the last stage, and the same index later serves as the load's
    // stage and as the form's current stage.
    const int last = static_cast<int>(m.Model().m_stages.size()) - 1;
    m.Model().m_stages.back().m_Seismic.SetDoSeismic(true);
    Build();
    EXPECT_EQ(Item(ModuleWallLoads)->m_sText, "Wall loads");
    // Stands in for a finished analysis: results and a load marked as generated are put in by
    // hand, then the hint for a finished analysis is sent.
    m.AddResults();
    VekKervWallLoad generated;
    generated.m_bGenerated = true;
    generated.m_nStageIn = last;
    m.Model().m_wallLoads.push_back(generated);
    tree.Refresh(UpdateHint::AnalysisDone);
    EXPECT_EQ(Item(ModuleWallLoads)->m_sText, "Wall loads (1)");

    // Unticking "Perform seismic analysis" deletes the results and the load.
    m.doc.m_nCurrentStage = last;
    // The form edits the current stage, which is why that is set first. Load reads the model into
    // the form, Edit changes only the form's values, and Apply writes them back and removes the
    // generated load.
    AnalysisDataForm form(m.doc);
    form.Load();
    AnalysisDataValues v = form.Values();
    v.m_bSeismic = false;
    form.Edit(v);
    ASSERT_TRUE(form.Apply());
    ASSERT_TRUE(m.Model().m_wallLoads.empty());
    // This tree is not connected to the test's user interface, which just records the hints.
    // Replaying them shows that the hints sent by Apply are enough to correct the label.
    for (long hint : m.ui.m_explorerHints)
        tree.Refresh(hint);
    EXPECT_EQ(Item(ModuleWallLoads)->m_sText, "Wall loads");
}

TEST_F(GatewayFixture, StageBranchMarksWhatChangedInTheCurrentStage)
{
    // New stages are copies of stage 2, so stage 3 starts out equal to it and only the items
    // placed below can make a difference.
    m.Model().m_stages.resize(4, m.Model().m_stages[2]);
    VekKervStrut strut;
    // Entering and leaving both count as changes: this strut marks stages 2 and 3. The wall load,
    // given only an entry stage, marks stage 2 alone, and the surcharge marks stage 3.
    strut.SetStageIn(2);
    strut.SetStageOut(3);
    m.Model().m_struts = {strut};
    VekKervWallLoad load;
    load.SetStageIn(2);
    m.Model().m_wallLoads = {load};
    VekSurcharge surcharge;
    surcharge.SetStageIn(3);
    m.Model().m_surcharges = {surcharge};

    const struct
    {
        int stage;
        bool struts, wallLoads, surcharges;
    } cases[] = {
        {1, false, false, false},
        {2, true, true, false},
        {3, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        m.doc.m_nCurrentStage = c.stage;
        Build();
        EXPECT_NE(FindText(tree.Root(), QString("Data for Stage %1").arg(c.stage)), nullptr);
        EXPECT_EQ(Bold(Item::Struts), c.struts);
        EXPECT_EQ(Bold(Item::WallLoads), c.wallLoads);
        EXPECT_EQ(Bold(Item::Surcharges), c.surcharges);
        EXPECT_FALSE(Bold(Item::Wall)) << "the same wall as the stage before";
    }
    // Stage 0 has no wall item; moving back to it through a stage hint drops it.
    m.doc.m_nCurrentStage = 0;
    tree.Refresh(UpdateHint::StagePrevious);
    EXPECT_EQ(Item(Item::Wall), nullptr);
    EXPECT_NE(FindText(tree.Root(), "Data for Stage 0"), nullptr);
    // The loop ended on stage 3, so this shows that the old branch is replaced and not left beside
    // the new one.
    EXPECT_EQ(FindText(tree.Root(), "Data for Stage 3"), nullptr);
}

TEST_F(GatewayFixture, RefreshSetsTheMarkOfItsOwnStageItem)
{
    m.doc.m_nCurrentStage = 2;
    Build();
    // Without this starting point the mark expected after the refresh could have been there from
    // the build.
    ASSERT_FALSE(Bold(Item::WallLoads));
    VekKervWallLoad load;
    load.SetStageIn(2);
    m.Model().m_wallLoads = {load};
    tree.Refresh(UpdateHint::WallLoadsChanged);
    EXPECT_TRUE(Bold(Item::WallLoads));
    EXPECT_FALSE(Bold(Item::Surcharges)) << "the surcharges keep their own mark";
    VekSurcharge surcharge;
    // Removal alone is enough for a mark; no entry stage is set here.
    surcharge.SetStageOut(2);
    m.Model().m_surcharges = {surcharge};
    tree.Refresh(UpdateHint::SurchargesChanged);
    EXPECT_TRUE(Bold(Item::Surcharges));
    // Only stage 2 gets this value, so it now differs from stage 1 and the convergence item must
    // turn bold.
    m.Model().m_stages[2].m_Converge.m_nMaxIterations = 7;
    tree.Refresh(StageDataKind::ConvergenceControl);
    EXPECT_TRUE(Bold(Item::Convergence));
    // Fewer nodes with stiffness relabel the wall item.
    m.Model().m_stages[2].m_vNodes[1].SetEIVal(0.0);
    tree.Refresh(StageDataKind::WallData);
    EXPECT_EQ(Item(Item::Wall)->m_sText, "Wall data (1)");
    EXPECT_TRUE(Bold(Item::Wall));
}

TEST_F(GatewayFixture, OptionalStageItemsFollowTheStageSettings)
{
    // All three settings belong to stage 2 and are made before Build. Analysis method 2 is the
    // spring model, which goes with the spring lengths item.
    auto& last = m.Model().m_stages[2];
    last.m_Analysis.m_nAnalysisMethod = 2;
    last.m_Analysis.m_cIntegralBridgeCalcs = 1;
    last.m_Seismic.SetDoSeismic(true);
    m.doc.m_nCurrentStage = 2;
    Build();
    for (int code : {Item::SpringLengths, Item::IntegralBridge, Item::KdCurves, Item::StiffnessCurves,
                     Item::SeismicOptions, Item::SeismicMaterials})
        EXPECT_NE(Item(code), nullptr) << code;
    // Stage 1 of the unchanged model does show this item; under the settings made here it is left
    // out.
    EXPECT_EQ(Item(Item::Mefp), nullptr);
    // The seismic items are always bold; the integral-bridge and curve
    // kinds never report a change, so their marks stay plain.
    EXPECT_TRUE(Bold(Item::SeismicOptions));
    EXPECT_TRUE(Bold(Item::SeismicMaterials));
    for (int code : {Item::IntegralBridge, Item::KdCurves, Item::StiffnessCurves})
        EXPECT_FALSE(Bold(code)) << code;
    // Stage 1 is not seismic (only the last stage can be).
    m.doc.m_nCurrentStage = 1;
    // Stage 2 keeps its settings. The items disappear because the branch is filled again from
    // stage 1, which has none of them.
    tree.Refresh(UpdateHint::StageSelected);
    EXPECT_EQ(Item(Item::SeismicOptions), nullptr);
    EXPECT_EQ(Item(Item::SpringLengths), nullptr);
}

TEST_F(GatewayFixture, DoubleClickActions)
{
    using Kind = GatewayAction::Kind;
    // A stage 3 is needed because its branch then carries data value 3, the same as Specification,
    // which puts the identity check near the end to work.
    m.Model().m_stages.resize(4, m.Model().m_stages[2]);
    auto& stage = m.Model().m_stages[3];
    stage.m_Analysis.m_nAnalysisMethod = 2;
    stage.m_Analysis.m_cIntegralBridgeCalcs = 1;
    stage.m_Seismic.SetDoSeismic(true);
    m.doc.m_nCurrentStage = 3;
    // Two sets, since the results summary item exists only with more than one and the table looks
    // it up.
    AddResultSets(m.Model(), 2);
    Build();
    // The value depends on the kind. For factor families it agrees with the item's place in the
    // Partial factors folder counted from 1: AASHTO is 2, Ciria C580 is 4. For water pages 0 is
    // left and 1 is right. Stage views have no command and are told apart by title.
    const struct
    {
        int data;
        Kind kind;
        int command;
        int value;
        QString title;
    } cases[] = {
        {ModuleTitles, Kind::Command, ID_DATA_TITLES, 0, {}},
        {ModuleUnits, Kind::Command, ID_GLOBAL_UNITS, 0, {}},
        {ModuleSpecification, Kind::Command, ID_SPECIFICATION, 0, {}},
        {ModuleMaterials, Kind::Command, ID_MATERIALS, 0, {}},
        {ModuleNodes, Kind::Command, ID_LEVELS_AT_NODES, 0, {}},
        {ModuleStruts, Kind::Command, ID_GLOBAL_STRUTS, 0, {}},
        {ModuleSurcharges, Kind::Command, ID_GLOBAL_SURCHARGES, 0, {}},
        {ModuleWallLoads, Kind::Command, ID_WALL_LOADS, 0, {}},
        {ModuleAASHTOFactorSets, Kind::FactorFamily, ID_PARTIAL_FACTORS, 2, {}},
        {ModuleCIRIAC580FactorSets, Kind::FactorFamily, ID_PARTIAL_FACTORS, 4, {}},
        {ModuleTabularOutput, Kind::Command, ID_EXAMINE_RESULTS, 0, {}},
        {ModuleResultsSummary, Kind::Command, ID_RESULTS_SUMMARY, 0, {}},
        {ModuleGraphicalOutput, Kind::Command, ID_VIEW_DATAANDRESULTS, 0, {}},
        {Item::Surcharges, Kind::Command, ID_STAGE_SURCHARGES, 0, {}},
        {Item::WallLoads, Kind::Command, ID_WALL_LOADS, 0, {}},
        {Item::Struts, Kind::Command, ID_STAGE_STRUTS, 0, {}},
        {Item::SoilZones, Kind::Command, ID_STAGE_SOIL_ZONES, 0, {}},
        {Item::Water, Kind::Command, ID_STAGE_WATER, 0, {}},
        {Item::WaterLeft, Kind::WaterPage, 0, 0, {}},
        {Item::WaterRight, Kind::WaterPage, 0, 1, {}},
        {Item::Wall, Kind::Command, ID_STAGE_WALL, 0, {}},
        {Item::AnalysisMethod, Kind::Command, ID_ANALYSIS_DATA, 0, {}},
        {Item::Convergence, Kind::Command, ID_CONVERGENCE_CONTROL, 0, {}},
        {Item::IntegralBridge, Kind::Command, ID_INTEGRAL_BRIDGE_DATA, 0, {}},
        {Item::KdCurves, Kind::StageView, 0, 0, "Kp Curves"},
        {Item::StiffnessCurves, Kind::StageView, 0, 0, "Stiffness Curves"},
        {Item::SpringLengths, Kind::Command, ID_SPRING_LENGTHS, 0, {}},
        {Item::SeismicMaterials, Kind::StageView, 0, 0, "Seismic material properties"},
        {Item::SeismicOptions, Kind::StageView, 0, 0, "Seismic analysis options"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const GatewayItem* item = Item(c.data);
        // Stops the test before the null pointer would be dereferenced, so one missing item also
        // hides the rows after it.
        ASSERT_NE(item, nullptr);
        // ActionFor only describes what a double click should do, so no form has to be opened to
        // check it.
        const GatewayAction action = tree.ActionFor(*item);
        EXPECT_EQ(action.m_kind, c.kind);
        EXPECT_EQ(action.m_nCommand, c.command);
        EXPECT_EQ(action.m_nValue, c.value);
        EXPECT_EQ(action.m_sTitle, c.title);
    }
    // The stage root is told by identity: stage 3 is no module item.
    const GatewayItem* root = FindText(tree.Root(), "Data for Stage 3");
    ASSERT_NE(root, nullptr);
    const GatewayAction action = tree.ActionFor(*root);
    EXPECT_EQ(action.m_kind, Kind::StatusStage);
    EXPECT_EQ(action.m_nValue, 3);
    EXPECT_EQ(tree.ActionFor(*FindText(tree.Root(), "Global")).m_kind, Kind::None);

    // The graphical output's context menu switches between the full analysis
    // and the stability check; no other item has one.
    EXPECT_EQ(GatewayTree::ContextCommandsFor(*Item(ModuleGraphicalOutput)),
              (std::vector<int>{ID_FULL_GRAPHICAL_OUTPUT, ID_STABILITY_GRAPHICAL_OUTPUT}));
    EXPECT_TRUE(GatewayTree::ContextCommandsFor(*Item(ModuleTabularOutput)).empty());
    EXPECT_TRUE(GatewayTree::ContextCommandsFor(*root).empty());
}

TEST_F(GatewayFixture, WithoutDocumentNothingIsShownOrRefreshed)
{
    // A refresh that arrives before any document must leave the tree empty.
    tree.Refresh(UpdateHint::Relayout);
    EXPECT_TRUE(tree.Root().m_children.empty());
    Build();
    EXPECT_FALSE(tree.Root().m_children.empty());
    tree.SetDocument(nullptr);
    EXPECT_TRUE(tree.Root().m_children.empty());
}

TEST_F(GatewayFixture, NodeAndWaterHintsRelabelTheStageBranch)
{
    using Mode = CKervDoc::GraphicalInputMode;
    // The mode in each row differs from what its hint is about, for instance left water in the
    // wall EI mode, so a refresh that followed the mode instead of the hint would fail.
    const struct
    {
        const char* name;
        long hint;
        Mode mode;
        QString wall;     // the wall item's text after the hint
        QString left;     // the water Left item's text
        QString nodes;    // the node levels item's text
    } cases[] = {
        // The node levels item takes the node hint; the wall follows in every mode.
        {"node data", UpdateHint::NodeDataChanged, Mode::Water, "Wall data (1)", "Left", "Node levels (5)"},
        {"left water", UpdateHint::WaterLeftChanged, Mode::WallEI, "Wall data (3)", "Left(1)", "Node levels (4)"},
        {"EI profile", UpdateHint::EIProfileChanged, Mode::Water, "Wall data (1)", "Left", "Node levels (4)"},
        {"nodes generated", UpdateHint::NodesGenerated, Mode::Water, "Wall data (1)", "Left", "Node levels (5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel model;
        model.doc.m_graphicalInputMode = c.mode;
        GatewayTree built;
        // Built before the changes below, so every label starts out stale and only the hint can
        // update it. In the left water row the wall therefore still reads "(3)", although its
        // stiffness has already changed.
        built.SetDocument(&model.doc);
        auto& stage = model.Model().m_stages[1];
        // Clearing node 1 alone takes the label from 3 to 1, not to 2, so it is no plain count of
        // nodes with stiffness.
        stage.m_vNodes[1].SetEIVal(0.0);
        stage.m_LeftWater.m_vPoints = {{0.0, 5.0, 0.0}};
        // The node levels item counts the nodes of stage 0, not those of the current stage: this
        // fifth node turns "(4)" into "(5)".
        model.Model().m_stages[0].m_vNodes.emplace_back(-2.0, 0.0, 5, 5);
        built.Refresh(c.hint);
        EXPECT_EQ(Find(built.Root(), Item::Wall)->m_sText, c.wall);
        // The stage branch writes "Left(1)" without a space, while the water group of a
        // stability-only model writes "Left (2)"; the expected texts keep the two forms apart.
        EXPECT_EQ(Find(built.Root(), Item::WaterLeft)->m_sText, c.left);
        EXPECT_EQ(Find(built.Root(), ModuleNodes)->m_sText, c.nodes);
    }
}
