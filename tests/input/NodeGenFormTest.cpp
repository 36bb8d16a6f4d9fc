/*
 * Checks how a node generation form passes values between its fields and the model, using a
 * document built in memory and a test UI that records messages and update hints. The usual order
 * is to prepare the model, Load the form, take a copy of its Values, change the copy, hand it back
 * with Edit, then Apply and inspect model, form and UI. Edits stay in the form until Apply, which
 * checks them first and can be refused or cancelled. Model levels are in metres and form levels in
 * the display unit, so tests in US units scale by the length conversion factor.
 */
#include "InputTestModel.h"

#include "input/core/NodeGenForm.h"
#include "platform/util/Dimension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

using Answer = IKervDocUIServices::Answer;
namespace Dimension = Pelix::Dimension;

namespace {

// A model with generated nodes, two stages and a wall EI profile.
struct NodeGenModel : InputTestModel
{
    // Generation is switched on, with the toe at -6 m above a rigid boundary at -20 m, a pair that
    // Apply accepts. Tests change single values from this valid start, so a refusal can be put
    // down to the value they changed.
    NodeGenModel()
    {
        auto& p = Model().m_nodeGenParams;
        p.m_nNodeGeneration = 1;
        p.m_dUserToeLevel = -6.0;
        p.m_dRigidBoundaryLevel = -20.0;
        // Starting without nodes lets a later test take a non-empty node list as proof that Apply
        // generated it.
        for (auto& stage : Model().m_stages)
            stage.m_vNodes.clear();
        Model().m_stages[0].m_vLeftLayers.front().SetTopLevel(10.0);   // level ground at first
    }
};

} // namespace

// Enables is read after Edit with no Apply between, so the states follow the fields being edited,
// not the stored model. Enabled and shown are separate for the range level: with an own toe and no
// range it is enabled but hidden, and ticking the range box shows it and enables the intervals
// too. Ticked boxes do not count alone: in the first row override and range are both true, yet
// problem type 0 leaves all eight states false.
TEST(NodeGenForm, EnableStatesFollowProblemGenerationOverrideAndRange)
{
    const struct
    {
        const char* name;
        int problem, generation;
        bool override, range;
        // Filled by position, so the eight flags in each row must keep the order in which
        // NodeGenEnables declares them. The Apply/Undo and stability check states are not in the
        // rows and are checked separately in the loop.
        NodeGenEnables expected;
    } cases[] = {
        // generation, override/ratio/limit/rigid, user toe, range box, intervals, "to", range level shown, range level
        {"stability check only", 0, 0, true, true, {false, false, false, false, false, false, false, false}},
        {"manual override", 1, 1, true, true, {true, false, false, false, false, true, false, false}},
        {"automatic", 1, 0, false, false, {true, true, false, false, false, false, false, false}},
        {"automatic, own toe", 1, 0, true, false, {true, true, true, true, false, false, false, true}},
        {"automatic, toe range", 1, 0, true, true, {true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NodeGenModel m;
        NodeGenForm form(m.doc);
        form.Load();
        // Right after Load there is nothing to apply or undo; the Edit below must turn this on in
        // every row.
        EXPECT_FALSE(form.Enables().m_bApplyUndo);
        NodeGenValues v = form.Values();
        v.m_nProblemType = c.problem;
        v.m_nGenerationType = c.generation;
        v.m_bOverrideToe = c.override;
        v.m_bToeRange = c.range;
        form.Edit(v);
        const NodeGenEnables e = form.Enables();
        EXPECT_EQ(e.m_bGenerationType, c.expected.m_bGenerationType);
        EXPECT_EQ(e.m_bOverride, c.expected.m_bOverride);
        EXPECT_EQ(e.m_bUserToe, c.expected.m_bUserToe);
        EXPECT_EQ(e.m_bRangeCheck, c.expected.m_bRangeCheck);
        EXPECT_EQ(e.m_bIntervals, c.expected.m_bIntervals);
        EXPECT_EQ(e.m_bToLabelShown, c.expected.m_bToLabelShown);
        EXPECT_EQ(e.m_bRangeLevelShown, c.expected.m_bRangeLevelShown);
        EXPECT_EQ(e.m_bRangeLevel, c.expected.m_bRangeLevel);
        EXPECT_TRUE(e.m_bApplyUndo);
        EXPECT_TRUE(e.m_bStabilityCheck);
    }
    NodeGenModel m;
    // The rows above expect the stability check to be available with the fixture's stages; cut to
    // a single stage, it must be disabled.
    m.Model().m_stages.resize(1);
    NodeGenForm form(m.doc);
    form.Load();
    EXPECT_FALSE(form.Enables().m_bStabilityCheck) << "one stage only";
}

TEST(NodeGenForm, LoadsAndStoresLevelsInTheDisplayUnit)
{
    NodeGenModel m;
    m.UseUSCustomaryUnits();
    const double ft = m.Model().Units().Conversion(Dimension::Length);
    // With a factor of 1 the comparisons below would pass even if the form skipped the conversion.
    ASSERT_NE(ft, 1.0);
    // A reference into the model, so the checks after Apply read what was stored and not a copy
    // from before.
    auto& p = m.Model().m_nodeGenParams;
    p.m_nVaryingToeLevel = 1;
    p.m_dToeRangeLevel = -9.0;
    p.m_nToeIntervals = 3;
    NodeGenForm form(m.doc);
    form.Load();
    // Loading multiplies by the factor: -6 m shows as about -19.69 ft. Apply divides again, so the
    // -30 ft typed below is stored as about -9.144 m.
    EXPECT_DOUBLE_EQ(form.Values().m_dUserToe, -6.0 * ft);
    EXPECT_DOUBLE_EQ(form.Values().m_dRangeLevel, -9.0 * ft);
    EXPECT_DOUBLE_EQ(form.Values().m_dRigidBoundary, -20.0 * ft);
    EXPECT_TRUE(form.Values().m_bToeRange);
    EXPECT_EQ(form.Values().m_nIntervals, 3);
    EXPECT_EQ(form.UserToeLabel(), "User specified toe level " + m.Model().Units().Label(Dimension::Length, true));

    NodeGenValues v = form.Values();
    v.m_dUserToe = -30.0;        // ft
    v.m_dRigidBoundary = -80.0;
    v.m_dRatio = 3.5;
    v.m_nMaxNodes = 250;
    form.Edit(v);
    ASSERT_TRUE(form.Apply());
    EXPECT_DOUBLE_EQ(p.m_dUserToeLevel, -30.0 / ft);
    EXPECT_DOUBLE_EQ(p.m_dRigidBoundaryLevel, -80.0 / ft);
    // This level was not edited, but it still goes through the display unit and back. The expected
    // value repeats the same multiplication and division, because the result need not equal -9.0
    // to the last bit.
    EXPECT_DOUBLE_EQ(p.m_dToeRangeLevel, -9.0 * ft / ft);
    EXPECT_EQ(p.m_nToeIntervals, 3);
    // The ratio and the node count have no length unit and must arrive exactly as typed, even in
    // US units.
    EXPECT_EQ(p.m_dElementRatio, 3.5);
    EXPECT_EQ(p.m_nMaxNodes, 250);
    EXPECT_FALSE(form.IsChanged());
    EXPECT_TRUE(m.doc.IsModified());
    EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::Relayout));
}

TEST(NodeGenForm, ApplyNeverWritesTheShownToeLevel)
{
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        NodeGenModel m;
        m.UseUSCustomaryUnits();
        auto& p = m.Model().m_nodeGenParams;
        // Has more digits than the form shows: it reads as -23.37 ft, which converts back to about
        // -7.1232 m. Storing the shown text would therefore change the level, and the exact
        // comparison after Apply would catch it.
        p.m_dCalculatedToeLevel = -7.123456;
        p.m_nStabilityToeFlag = flag;
        NodeGenForm form(m.doc);
        form.Load();
        const double ft = m.Model().Units().Conversion(Dimension::Length);
        // The flag alone decides whether a level is shown: with 0 the text says it is not
        // calculated, although the model holds a number. The cast to float before formatting
        // follows the precision expected of the shown text.
        EXPECT_EQ(form.ToeText(), flag ? QString::asprintf("%.2f", static_cast<double>(static_cast<float>(-7.123456 * ft)))
                                       : QString("Not calculated."));
        NodeGenValues v = form.Values();
        // An unrelated edit, so that Apply has something to store while the toe level must stay as
        // it was.
        v.m_nMaxNodes = 120;
        form.Edit(v);
        ASSERT_TRUE(form.Apply());
        EXPECT_EQ(p.m_dCalculatedToeLevel, -7.123456) << "only the stability check sets it";
    }
}

TEST(NodeGenForm, ToeRangeIsStoredOnlyWithTheRangeBox)
{
    for (bool range : {false, true}) {
        SCOPED_TRACE(range);
        NodeGenModel m;
        NodeGenForm form(m.doc);
        form.Load();
        NodeGenValues v = form.Values();
        v.m_bOverrideToe = true;
        v.m_bToeRange = range;
        v.m_dRangeLevel = -12.0;
        v.m_dUserToe = -8.0;
        v.m_nIntervals = 4;
        form.Edit(v);
        m.Model().m_stages.resize(1);
        m.Model().m_stages[0].m_vWallEIProfile.clear();   // no EI profile: no node generation
        ASSERT_TRUE(form.Apply());
        const auto& p = m.Model().m_nodeGenParams;
        EXPECT_EQ(p.IsVaryingToeLevel(), range);
        // With the box off, the typed -12 and 4 are dropped: the range end is stored as the toe
        // itself, -8, and the intervals as 1. No stale range is left for a later reader of the
        // parameters. The fixture works in metres, so the values can be compared exactly.
        EXPECT_EQ(p.m_dToeRangeLevel, range ? -12.0 : -8.0);
        EXPECT_EQ(p.m_nToeIntervals, range ? 4 : 1);
        EXPECT_EQ(p.m_bOverrideToeLevel, 1);
        EXPECT_EQ(m.ui.m_messages.contains("Click Generate Nodes to create multiple data files\nusing the specified "
                                           "range of toe levels. Open each of\nthem and Analyse it."),
                  range);
        // Reloading shows the range as stored.
        form.Load();
        EXPECT_EQ(form.Values().m_bToeRange, range);
    }
}

// A toe range makes a data file per interval and one more: its number of
// intervals is refused outside 0 to 100, naming it; without the range box the
// field is not read.
TEST(NodeGenForm, ToeRangeIntervalsAreRangedWhereTheRangeIsUsed)
{
    // The rows cover both ends of the accepted range and values beyond them. 2147483647 is the
    // largest 32-bit int, so a file count of one more than the intervals would not fit in an int;
    // the limit has to be checked before any such sum.
    const struct
    {
        bool range;
        int intervals;
        const char* told; // empty: applied
    } cases[] = {
        {true, -1, "Number of intervals in toe level range -1 is out of range (0 to 100)."},
        {true, 2147483647, "Number of intervals in toe level range 2147483647 is out of range (0 to 100)."},
        {true, 100, ""},
        {true, 0, ""}, // one file, at the user's toe
        {false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.intervals) + (c.range ? " with" : " without") + " the range");
        NodeGenModel m;
        NodeGenForm form(m.doc);
        form.Load();
        NodeGenValues v = form.Values();
        v.m_bOverrideToe = true;
        v.m_bToeRange = c.range;
        v.m_dRangeLevel = -12.0;
        v.m_dUserToe = -8.0;
        v.m_nIntervals = c.intervals;
        form.Edit(v);
        m.Model().m_stages.resize(1);
        m.Model().m_stages[0].m_vWallEIProfile.clear(); // no EI profile: no node generation
        // An empty text stands for success, so this one string decides both the expected result of
        // Apply and whether a message is looked for.
        const QString told = QString::fromUtf8(c.told);
        EXPECT_EQ(form.Apply(), told.isEmpty());
        if (!told.isEmpty()) {
            // Compares the whole list: the refusal must give this one message and nothing else.
            EXPECT_EQ(m.ui.m_messages, QStringList{told});
            EXPECT_FALSE(m.Model().m_nodeGenParams.IsVaryingToeLevel()) << "nothing stored";
        }
    }
}

// The two ways an Apply can fail treat the edits differently. After a refused value the form keeps
// them so that the user can correct them; after Cancel the form goes back to the model's values.
// In both cases the results and the stored parameters stay.
TEST(NodeGenForm, RefusedOrCancelledApplyKeepsResultsAndModel)
{
    {
        NodeGenModel m;
        m.AddResults();
        // A copy, not a reference, so it still holds the old values if Apply were to write to the
        // model.
        const Pelix::Data::VekKervNodeGenParam before = m.Model().m_nodeGenParams;
        NodeGenForm form(m.doc);
        form.Load();
        NodeGenValues v = form.Values();
        // One above the limit of 1000. The ratio is changed along with it to show that a refusal
        // over one field keeps the other out of the model too.
        v.m_nMaxNodes = 1001;
        v.m_dRatio = 9.0;
        form.Edit(v);
        EXPECT_FALSE(form.Apply());
        EXPECT_EQ(m.ui.m_messages, QStringList{"Please enter an integer between 0 and 1000."});
        EXPECT_EQ(m.Model().m_nodeGenParams.m_nMaxNodes, before.m_nMaxNodes);
        EXPECT_EQ(m.Model().m_nodeGenParams.m_dElementRatio, before.m_dElementRatio);
        EXPECT_EQ(m.Model().m_setResults.size(), 1u);
        EXPECT_TRUE(form.IsChanged()) << "the edits stay for correction";
    }
    NodeGenModel m;
    m.AddResults();
    // Must be queued before Apply, which asks its question during the call. These edits get past
    // the value checks, so it is the answer that stops them.
    m.ui.m_queuedAnswers = {Answer::Cancel};
    NodeGenForm form(m.doc);
    form.Load();
    NodeGenValues v = form.Values();
    v.m_nProblemType = 0;
    v.m_dRatio = 9.0;
    form.Edit(v);
    EXPECT_FALSE(form.Apply());
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);
    EXPECT_EQ(m.Model().m_nodeGenParams.m_bStabilityCheckOnly, 0);
    EXPECT_EQ(form.Values().m_dRatio, m.Model().m_nodeGenParams.m_dElementRatio) << "the form reloads";
    EXPECT_FALSE(form.IsChanged());
}

TEST(NodeGenForm, ApplyWritesFlagsDeletesResultsAndChangesCode)
{
    NodeGenModel m;
    m.AddResults();
    m.Model().m_surcharges.resize(1);
    // 99 is only a marker: the check below needs a value that the reset is certain to replace.
    m.Model().m_surcharges[0].SetFactorType(99);
    NodeGenForm form(m.doc);
    form.Load();
    NodeGenValues v = form.Values();
    // The form's choice and the model's flag run opposite ways: problem type 0 is stored as
    // m_bStabilityCheckOnly 1, and type 1 as 0.
    v.m_nProblemType = 0;
    v.m_nCode = Pelix::VekGlobal::FactorSetAASHTO;
    v.m_bIncludeUnfactored = true;
    form.Edit(v);
    ASSERT_TRUE(form.Apply());
    const auto& p = m.Model().m_nodeGenParams;
    EXPECT_EQ(p.m_bStabilityCheckOnly, 1);
    EXPECT_EQ(p.GetFactorSetType(), Pelix::VekGlobal::FactorSetAASHTO);
    EXPECT_TRUE(p.GetIncludeUnfactored());
    EXPECT_NE(m.Model().m_surcharges[0].GetFactorType(), 99) << "the code change resets the load factor types";
    EXPECT_TRUE(m.Model().m_setResults.empty());
    // The names offered must keep pace with the factor set types: a type added without a name, or
    // the reverse, fails here.
    EXPECT_EQ(NodeGenForm::CodeNames().size(), Pelix::VekGlobal::FactorSetParam::m_iNumber);
}

TEST(NodeGenForm, OverrideWithAnEIProfileGeneratesNodes)
{
    NodeGenModel m;
    NodeGenForm form(m.doc);
    form.Load();
    NodeGenValues v = form.Values();
    // The override is what this edit switches on; the toe typed below is the level already in the
    // model.
    v.m_bOverrideToe = true;
    v.m_dUserToe = -6.0;
    form.Edit(v);
    ASSERT_TRUE(form.Apply());
    EXPECT_FALSE(m.Model().m_stages[0].m_vNodes.empty());
    EXPECT_TRUE(m.ui.m_explorerHints.contains(UpdateHint::NodesGenerated));
}

TEST(NodeGenForm, BroadcastsReloadOrRefreshTheRigidBoundary)
{
    NodeGenModel m;
    NodeGenForm form(m.doc);
    form.Load();
    NodeGenValues v = form.Values();
    v.m_nGenerationType = 1;
    v.m_dRatio = 4.0;
    form.Edit(v);
    // Changed behind the form's back, as when deleting nodes alters the model while the form holds
    // edits that are not applied.
    m.Model().m_nodeGenParams.m_dRigidBoundaryLevel = -18.456;
    // This hint takes just the rigid boundary from the model. A full reload would throw away the
    // ratio of 4.0 being typed.
    form.OnUpdate(nullptr, UpdateHint::NodesDeleted);
    EXPECT_DOUBLE_EQ(form.Values().m_dRigidBoundary, -18.456) << "the level as stored, not rounded";
    EXPECT_EQ(form.Values().m_dRatio, 4.0) << "the other edits stay";
    // A change of units makes every shown level stale, so here the form reloads completely, and
    // the pending edits go with it.
    form.OnUpdate(nullptr, UpdateHint::UnitsChanged);
    EXPECT_EQ(form.Values().m_dRatio, m.Model().m_nodeGenParams.m_dElementRatio) << "the model's ratio again";
    EXPECT_FALSE(form.IsChanged());
}

// Manual nodes deleted, then another field applied: the rigid boundary keeps
// the level it had, in metres and in feet (a level refreshed to two decimals
// was stored again as -18.46 m, or -60.56 ft, moving the model's base).
TEST(NodeGenForm, AnApplyAfterTheNodesAreDeletedKeepsTheRigidBoundary)
{
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "US" : "metric");
        NodeGenModel m;
        if (us)
            m.UseUSCustomaryUnits();
        // 0 in the model means nodes typed by hand, the opposite of the form, where generation
        // type 1 is manual.
        m.Model().m_nodeGenParams.m_nNodeGeneration = 0;
        m.Model().m_nodeGenParams.m_dRigidBoundaryLevel = -18.456;
        NodeGenForm form(m.doc);
        form.Load();
        form.OnUpdate(nullptr, UpdateHint::NodesDeleted);
        NodeGenValues v = form.Values();
        v.m_dRatio = 1.2;
        form.Edit(v);
        ASSERT_TRUE(form.Apply());
        EXPECT_EQ(m.Model().m_nodeGenParams.m_dElementRatio, 1.2);
        // The tolerance allows for the last-bit error of converting to feet and back, but not for
        // a level rounded to two decimals, which would be off by 0.004 m.
        EXPECT_NEAR(m.Model().m_nodeGenParams.m_dRigidBoundaryLevel, -18.456, 1e-9);
    }
}

// The design code chooses factor sets; it never deletes or regenerates nodes,
// whether they were typed by hand or generated.
TEST(NodeGenForm, ChangingTheCodeLeavesTheNodesAlone)
{
    for (const bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual nodes" : "generated nodes");
        NodeGenModel m;
        auto& p = m.Model().m_nodeGenParams;
        // With the override already stored, the model meets the conditions under which an edit of
        // the toe generates nodes. The code change must still not set that off.
        p.m_bOverrideToeLevel = 1;
        if (manual) {
            p.m_nNodeGeneration = 0;
            // Gives 25 nodes in each stage, from 10 m down to 10 - 0.5 * 24 = -2 m.
            for (auto& stage : m.Model().m_stages)
                for (int k = 0; k < 25; ++k)
                    stage.m_vNodes.emplace_back(10.0 - 0.5 * k, 1e5, 1, 1);
        } else {
            ASSERT_TRUE(m.doc.GenerateNodes());
        }
        // Copied before the form is opened, so the levels can be compared one by one after Apply.
        const auto nodes = m.Model().m_stages[1].m_vNodes;
        ASSERT_FALSE(nodes.empty());
        // Drops the hints recorded while the nodes were set up; what the last checks see then
        // comes from the form.
        m.ui.m_explorerHints.clear();
        NodeGenForm form(m.doc);
        form.Load();
        NodeGenValues v = form.Values();
        v.m_nCode = Pelix::VekGlobal::FactorSetEurocode7;
        form.Edit(v);
        ASSERT_TRUE(form.Apply());
        EXPECT_EQ(p.GetFactorSetType(), Pelix::VekGlobal::FactorSetEurocode7);
        // Must stop the test on a mismatch, since the loop below indexes the model's nodes by the
        // size of the copy.
        ASSERT_EQ(m.Model().m_stages[1].m_vNodes.size(), nodes.size());
        for (size_t k = 0; k < nodes.size(); ++k)
            EXPECT_EQ(m.Model().m_stages[1].m_vNodes[k].GetLevel(), nodes[k].GetLevel());
        EXPECT_FALSE(m.ui.m_explorerHints.contains(UpdateHint::NodesGenerated));
        EXPECT_FALSE(m.ui.m_explorerHints.contains(UpdateHint::NodesDeleted));
    }
}

// A toe the node generator cannot take is refused by the form, before Apply
// deletes the nodes for it: the model keeps its nodes, toe and rigid boundary.
TEST(NodeGenForm, AToeOutsideTheWallTopAndRigidBoundaryIsRefused)
{
    // Either end of a toe range can be the lower one, and the message names whichever is: from -6
    // to -22 it is the range end, from -21 to -8 it is the user's own toe.
    struct Case
    {
        const char* name;
        double toe, rangeEnd, rigidBoundary;  // m; rangeEnd NaN: no toe range
        const char* lead;                     // the level named first; null: the wall top's message
        double named;                         // that level
    };
    // NaN is not equal even to itself, so the cases are tested with std::isnan and never by
    // comparing with this value.
    const double none = std::nan("");
    // Nodes from 10 m (the wall top) down to 0 m; the rigid boundary at -20 m.
    const Case cases[] = {
        {"a toe above the wall top", 12, none, -20, nullptr, 12},
        {"a toe below the rigid boundary", -25, none, -20, "The user specified toe level", -25},
        {"a rigid boundary raised above the toe", -6, none, -4, "The user specified toe level", -6},
        {"a toe range reaching below the rigid boundary", -6, -22, -20, "The lower end of the toe level range", -22},
        {"a toe range rising from below the rigid boundary", -21, -8, -20, "The user specified toe level", -21},
    };
    for (const Case& c : cases) {
        for (bool us : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (us ? ", US units" : ""));
            // The plain model, not NodeGenModel, because this test needs nodes that a wrong Apply
            // could delete.
            InputTestModel m;
            m.Model().m_nodeGenParams.m_dUserToeLevel = -6.0;
            m.Model().m_nodeGenParams.m_dRigidBoundaryLevel = -20.0;
            if (us)
                m.UseUSCustomaryUnits();
            // Rounding to whole feet keeps each case on the same side of its limit: a toe of -25 m
            // becomes -82 ft against a rigid boundary of -66 ft, and -6 m becomes -20 ft against
            // -13 ft.
            const double shown = m.Model().Units().Conversion(Dimension::Length);
            const QString unit = m.Model().Units().Label(Dimension::Length);
            // Whole feet, so that the message shows them as typed.
            const auto typed = [&](double level) { return us ? std::round(level * shown) : level; };
            const auto before = Levels(m.Model().m_stages[1]);
            NodeGenForm form(m.doc);
            form.Load();
            NodeGenValues v = form.Values();
            // Type 0 asks for automatic generation, which the model would store as 1. Finding 0
            // there after the refusal shows that the mode was not switched either.
            v.m_nGenerationType = 0;
            v.m_bOverrideToe = true;
            v.m_dUserToe = typed(c.toe);
            v.m_bToeRange = !std::isnan(c.rangeEnd);
            if (v.m_bToeRange)
                v.m_dRangeLevel = typed(c.rangeEnd);
            v.m_dRigidBoundary = typed(c.rigidBoundary);
            form.Edit(v);
            EXPECT_FALSE(form.Apply());
            // Each arg call fills the lowest-numbered marker left, at every place it occurs. The
            // values therefore go in the order 1 to 4, and the unit fills both %4 markers. The
            // fixed 12 in the other text fits the one case without a lead; another such case with
            // a different toe would need its own level.
            const QString said =
                c.lead ? QString("%1 (%2 %4) is below the rigid boundary level (%3 %4).")
                             .arg(c.lead)
                             .arg(typed(c.named))
                             .arg(typed(c.rigidBoundary))
                             .arg(unit)
                       : QString("The toe of the wall (level %1 %2) is not below the top of the wall").arg(typed(12)).arg(unit);
            // Searches for a part of the text, because the wall top's expected wording is only the
            // beginning of its message.
            EXPECT_TRUE(m.ui.m_messages.join('\n').contains(said)) << qPrintable(m.ui.m_messages.join('\n'))
                                                                  << "\nwanted: " << qPrintable(said);
            EXPECT_EQ(m.Model().m_nodeGenParams.m_dUserToeLevel, -6.0);
            EXPECT_EQ(m.Model().m_nodeGenParams.m_dRigidBoundaryLevel, -20.0);
            EXPECT_EQ(m.Model().m_nodeGenParams.m_nNodeGeneration, 0);
            EXPECT_EQ(Levels(m.Model().m_stages[1]), before) << "the nodes stay";
            EXPECT_TRUE(form.IsChanged()) << "the edits stay for correction";
        }
    }
}

// The levels a refused toe names read as the form shows them: a rigid
// boundary kept at -20.5 m is -67.25722 ft in its field (1 ft = 0.3048 m, seven
// significant digits), and the refusal names that, not another rounding.
TEST(NodeGenForm, AToeRefusalNamesTheRigidBoundaryAsTheFormShowsIt)
{
    InputTestModel m;
    m.Model().m_nodeGenParams.m_dRigidBoundaryLevel = -20.5;
    m.UseUSCustomaryUnits();
    NodeGenForm form(m.doc);
    form.Load();
    NodeGenValues v = form.Values();
    v.m_nGenerationType = 0;
    v.m_bOverrideToe = true;
    v.m_bToeRange = false;
    // About -21.34 m, so below the boundary at -20.5 m, and a whole number that the message can
    // repeat as typed.
    v.m_dUserToe = -70.0;
    form.Edit(v);
    EXPECT_FALSE(form.Apply());
    // value(0) gives an empty string when there are no messages, so a missing refusal fails the
    // check without reading past the end of the list.
    EXPECT_TRUE(m.ui.m_messages.value(0).startsWith(
        "The user specified toe level (-70 ft) is below the rigid boundary level (-67.25722 ft)."))
        << qPrintable(m.ui.m_messages.value(0));
}

TEST(NodeGenForm, SwitchingToAashtoGivesEachCombinationThePublishedLoadFactors)
{
    // AASHTO LRFD Table 3.4.1-1: the permanent loads carry 1.00 at every
    // Service limit state and their gamma-p maxima and minima (Table
    // 3.4.1-2) at Strength I; LL is 1.00, 1.30, 0.80 and none at Service I-IV.
    const int permanent[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const double strength[] = {1.25, 0.90, 1.80, 0.45, 1.50, 0.65, 1.50, 1.35, 0.90, 1.35, 1.00, 1.50, 0.75};
    const struct
    {
        const char* name;
        double liveLoad;
        // Chooses the expected permanent load factor: 1.0 for all 13 types when true, otherwise
        // the entry from the strength array.
        bool service;
    } cases[] = {
        {"Strength I", 1.75, false}, {"Service I", 1.00, true}, {"Service II", 1.30, true},
        {"Service III", 0.80, true}, {"Service IV", 0.0, true},
    };
    NodeGenModel m;
    NodeGenForm form(m.doc);
    form.Load();
    NodeGenValues v = form.Values();
    v.m_nCode = Pelix::VekGlobal::FactorSetAASHTO;
    form.Edit(v);
    ASSERT_TRUE(form.Apply());
    const auto& sets = m.Model().m_factorSets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto set = std::find_if(sets.begin(), sets.end(), [&](const auto& s) { return s.Name() == c.name; });
        // Stops the test before the iterator is used, since a combination that is not found leaves
        // it at the end.
        ASSERT_NE(set, sets.end());
        EXPECT_EQ(set->m_nType, Pelix::VekGlobal::FactorSetAASHTO);
        // Type 27 is the live load here, the one factor that differs between the four Service
        // combinations, so it is compared with each row's own value.
        EXPECT_DOUBLE_EQ(set->GetFactor(static_cast<Pelix::VekGlobal::FactorType>(27), false), c.liveLoad);
        for (std::size_t k = 0; k < std::size(permanent); ++k)
            EXPECT_DOUBLE_EQ(set->GetFactor(static_cast<Pelix::VekGlobal::FactorType>(permanent[k]), false),
                             c.service ? 1.0 : strength[k])
                << "factor type " << permanent[k];
    }
}
