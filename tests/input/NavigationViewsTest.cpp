/*
 * Exercises the navigation pane, the stage operations view and the node generation form as real
 * widgets over an InputTestModel. A test sets up the model, builds the widget on its document,
 * finds controls mostly by the text they show, and then calls slots or sends clicks and
 * keystrokes. It checks what the widget displays and enables as well as what reaches the model.
 * Messages and questions collect in m.ui.m_messages, so their wording and order can be compared.
 * Several node generation tests add results first: these must survive a refusal and vanish with an
 * accepted change.
 */
#include "InputTestModel.h"

#include "common/FieldTyping.h"
#include "common/Screenshot.h"
#include "input/Gateway.h"
#include "input/NodeGenView.h"
#include "input/StageTreeDlg.h"
#include "platform/gui/TreeControlEx.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Searches at any depth for an item with exactly this text in the first column and returns the
// first match, or null if there is none. Counts are part of the text, so "Material properties (5)"
// stops matching once the number changes.
QTreeWidgetItem* FindItem(QTreeWidget& tree, const QString& text)
{
    const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// The text is compared with the & that marks the shortcut key, so a button labelled "&Apply" is
// not found as "Apply". Returns the first match among the parent's descendants, or null.
template <class Button> Button* FindButton(QWidget& parent, const QString& text)
{
    for (Button* button : parent.findChildren<Button*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

} // namespace

TEST(GatewayPane, ShowsTheActiveDocumentAndDispatchesDoubleClicks)
{
    InputTestModel m;
    m.Model().m_struts.resize(2);
    Pelix::CommandRegistry commands;
    QList<int> ran;
    // id is captured by value because the loop variable is gone when a handler runs; ran is
    // captured by reference to collect the commands in the order they are dispatched.
    for (int id : {ID_STAGE_STRUTS, ID_PARTIAL_FACTORS, ID_MATERIALS})
        commands.FrameCommands().On(id, [&ran, id] { ran << id; });
    CKervDoc* active = &m.doc;
    QMainWindow window;
    // The pane asks for the active document through this function, and capturing active by
    // reference lets the test clear it later. The window is the pane's parent and deletes it;
    // declared after the model and the commands, it is destroyed before them.
    auto* gateway = new CGateway(commands, [&active] { return active; }, &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, gateway);
    window.resize(320, 620);
    gateway->FollowActiveDocument();

    Pelix::CTreeControlEx& tree = gateway->Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Input");
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Output");
    QTreeWidgetItem* analysis = FindItem(tree, "Analysis method");
    ASSERT_NE(analysis, nullptr);
    EXPECT_TRUE(Pelix::CTreeControlEx::IsBold(*analysis));
    EXPECT_TRUE(analysis->parent()->isExpanded()) << "inserted items are made visible";
    EXPECT_EQ(gateway->windowTitle(), "Gateway");

    // Calls the slot directly with an item, so no mouse events are needed and the window can stay
    // hidden until the screenshot.
    gateway->OnTreeDblClk(FindItem(tree, "Insert/remove struts"));
    gateway->OnTreeDblClk(FindItem(tree, "AASHTO"));
    gateway->OnTreeDblClk(FindItem(tree, "Material properties (5)"));
    EXPECT_EQ(ran, (QList<int>{ID_STAGE_STRUTS, ID_PARTIAL_FACTORS, ID_MATERIALS}));
    // The AASHTO item does two things: it dispatches the partial factors command and sets the
    // document's view code to 2.
    EXPECT_EQ(m.doc.m_factorViewCode, 2);
    gateway->OnTreeDblClk(FindItem(tree, "Data for Stage 1"));
    // The stage item reports its number to the ui and adds nothing to ran, which still has three
    // entries below.
    EXPECT_EQ(m.ui.m_statusStages.back(), 1);
    gateway->OnTreeDblClk(FindItem(tree, "Global"));   // a folder does nothing
    EXPECT_EQ(ran.size(), 3);

    // A collapsed folder stays collapsed over a refresh; the new count shows.
    QTreeWidgetItem* factors = FindItem(tree, "Partial factors");
    factors->setExpanded(false);
    m.Model().m_struts.resize(3);
    gateway->Refresh(UpdateHint::StrutsChanged);
    // Items are looked up again after the refresh, so the test does not rely on pointers from
    // before it, such as factors, staying valid.
    EXPECT_NE(FindItem(tree, "Strut properties (3)"), nullptr);
    EXPECT_FALSE(FindItem(tree, "Partial factors")->isExpanded());
    EXPECT_TRUE(FindItem(tree, "Global")->isExpanded());
    window.show();
    EXPECT_FALSE(SaveScreenshot(window, "input_explorer").isEmpty());

    // No active document: an empty pane, and nothing refreshes.
    active = nullptr;
    gateway->FollowActiveDocument();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    gateway->Refresh(UpdateHint::Relayout);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST(GatewayPane, ForgetsADocumentThatWasClosed)
{
    Pelix::CommandRegistry commands;
    auto m = std::make_unique<InputTestModel>();
    CKervDoc* active = &m->doc;
    CGateway gateway(commands, [&active] { return active; });
    gateway.FollowActiveDocument();
    ASSERT_GT(gateway.Tree().topLevelItemCount(), 0);
    // Destroys the document while the pane still shows it. active dangles from here until it is
    // set again below, so the pane must not be made to ask for the active document in between.
    m.reset();
    auto other = std::make_unique<InputTestModel>();
    // Two materials in place of the model's five let the label tell the documents apart. A pane
    // that compared addresses alone could take the new document for the old one and go on showing
    // (5).
    other->Model().m_materials.resize(2);
    active = &other->doc;   // may reuse the closed document's address
    gateway.FollowActiveDocument();
    EXPECT_NE(FindItem(gateway.Tree(), "Material properties (2)"), nullptr);
}

TEST(StageOperationsView, BindsTreeButtonsAndLabelEdits)
{
    InputTestModel m;
    // One water point makes stage 2 differ from stage 1, so that "No change" has something to
    // undo.
    m.Model().m_stages[2].m_LeftWater.m_vPoints = {{0.0, 5.0, 0.0}};
    StageTreeDlg view(m.doc);
    view.resize(450, 520);
    QTreeWidget& tree = view.Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(1)) << "the current stage is selected";
    EXPECT_EQ(view.windowTitle(), m.doc.GetTitle() + " : Stage Operations");
    QPushButton* noChange = FindButton<QPushButton>(view, "No change");
    QPushButton* change = FindButton<QPushButton>(view, "Change this stage");
    ASSERT_TRUE(noChange && change);
    // With a whole stage selected there is no single data item to change; selecting "Water data"
    // below turns the button on.
    EXPECT_FALSE(change->isEnabled());
    QTreeWidgetItem* water = tree.topLevelItem(2)->child(3);
    ASSERT_EQ(water->text(0), "Water data");
    tree.setCurrentItem(water);
    EXPECT_TRUE(change->isEnabled());
    EXPECT_TRUE(noChange->isEnabled());
    EXPECT_FALSE(SaveScreenshot(view, "input_stage_operations").isEmpty());

    // "No change" on the changed water of stage 2 copies stage 1's (none).
    view.OnNoChange();
    EXPECT_EQ(m.Model().m_stages[2].m_LeftWater.NumPoints(), 0);

    // A label edit without the prefix gets it.
    tree.topLevelItem(2)->setText(0, "Excavate");
    EXPECT_EQ(tree.topLevelItem(2)->text(0), "Stage 2:Excavate");
    EXPECT_EQ(m.Model().m_stages[2].Name(), "Excavate");

    // Takes the place of the title dialog, which would wait for input. Returning true accepts the
    // values. Preceding stage 0 makes the new stage number 1, and the old stages 1 and 2 become 2
    // and 3.
    view.SetTitleAsker([](QString& title, int& preceding) {
        title = "Prop";
        preceding = 0;
        return true;
    });
    view.OnAddStage();
    ASSERT_EQ(tree.topLevelItemCount(), 4) << "the broadcast rebuilds the tree";
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Stage 1:Prop");
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(1));
    // Acts on the current item, the stage just added, so the count falls from 4 back to 3.
    view.OnDeleteStage();
    EXPECT_EQ(tree.topLevelItemCount(), 3);
}

TEST(StageOperationsView, NewStageTitleDialog)
{
    StageView dialog(2);
    EXPECT_EQ(dialog.windowTitle(), "New Stage Title");
    EXPECT_EQ(dialog.Preceding(), 2);
    dialog.TitleEdit().setText("Final dig");
    EXPECT_EQ(dialog.Title(), "Final dig");
    dialog.PrecedingEdit().setText("");
    // Empty text is not a number and gives -1, which cannot be mistaken for a stage, as these
    // count from 0.
    EXPECT_EQ(dialog.Preceding(), -1);
    dialog.PrecedingEdit().setText("3");
    EXPECT_FALSE(SaveScreenshot(dialog, "input_new_stage_title").isEmpty());
}

TEST(NodeGenerationView, EnablesFollowTheChoicesAndApplyStores)
{
    InputTestModel m;
    // Set before the view is built, so these are the values it starts with.
    m.Model().m_nodeGenParams.m_nNodeGeneration = 1;
    m.Model().m_nodeGenParams.m_dCalculatedToeLevel = -7.5;
    m.Model().m_nodeGenParams.m_nStabilityToeFlag = 1;
    CNodeGenView view(m.doc);
    view.resize(560, 420);
    QPushButton* apply = FindButton<QPushButton>(view, "&Apply");
    QCheckBox* override = FindButton<QCheckBox>(view, "&Override calculated toe level");
    QCheckBox* range = FindButton<QCheckBox>(view, "Set ran&ge of levels");
    QRadioButton* stabilityOnly = FindButton<QRadioButton>(view, "Stability check only");
    ASSERT_TRUE(apply && override && range && stabilityOnly);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(override->isEnabled());
    // The range depends on the override: it is off until the override is ticked, and both go off
    // again when only the stability check is chosen.
    EXPECT_FALSE(range->isEnabled());
    bool toeShown = false;
    // Looks through the boxes for the calculated toe level, -7.5 shown with two decimals.
    for (QLineEdit* edit : view.findChildren<QLineEdit*>())
        toeShown = toeShown || edit->text() == "-7.50";
    EXPECT_TRUE(toeShown);
    bool meshNoteShown = false;
    for (const QLabel* label : view.findChildren<QLabel*>())
        meshNoteShown = meshNoteShown || (label->text() == NodeGenForm::MeshNote() && label->wordWrap());
    EXPECT_TRUE(meshNoteShown) << "the form says how to refine a mesh";

    // The override has to be clicked first, because click() does nothing on a disabled button and
    // the range box is still disabled.
    override->click();
    range->click();
    EXPECT_TRUE(range->isEnabled());
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_FALSE(SaveScreenshot(view, "input_node_generation").isEmpty());

    stabilityOnly->click();
    EXPECT_FALSE(override->isEnabled());
    EXPECT_FALSE(range->isEnabled());
    view.OnApply();
    EXPECT_EQ(m.Model().m_nodeGenParams.m_bStabilityCheckOnly, 1);
    // Apply must leave the calculated level as it was, since the user does not enter it here.
    EXPECT_EQ(m.Model().m_nodeGenParams.m_dCalculatedToeLevel, -7.5);
    EXPECT_FALSE(apply->isEnabled());
}

// The maximum element length is typed in the model's length unit: a
// negative one is refused with its range before anything is deleted; 0 (no
// limit) and a length in feet are stored in metres.
TEST(NodeGenerationView, TheMaximumElementLengthIsTypedInTheLengthUnitAndNeverNegative)
{
    struct Case
    {
        bool us;
        const char* typed;
        QString message;  // the first message shown
        double stored;    // m; NaN: refused, the model's value stays
    };
    // NaN marks the refused cases. It has to be tested with std::isnan, because NaN compares
    // unequal even to itself.
    const double refused = std::nan("");
    // In the last case 0.5 ft * 0.3048 = 0.1524 m.
    const Case cases[] = {
        {false, "-0.5", "Maximum element length -0.5 m is out of range (at least 0 m).", refused},
        {true, "-0.5", "Maximum element length -0.5 ft is out of range (at least 0 ft).", refused},
        {false, "0", "This change will delete nodes and existing results. Do you want to continue?", 0.0},
        {true, "0.5", "This change will delete nodes and existing results. Do you want to continue?", 0.1524},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.us ? " ft" : " m"));
        InputTestModel m;
        if (c.us)
            m.UseUSCustomaryUnits();
        m.Model().m_nodeGenParams.m_nNodeGeneration = 1;
        // Gives Apply something to delete. One result set left at the end means the value was
        // refused first; none means the change went through.
        m.AddResults();
        const double before = m.Model().m_nodeGenParams.m_dMaxElementLength;
        CNodeGenView view(m.doc);
        const QString label = QStringLiteral("Maximum element length ") + (c.us ? "[ft]" : "[m]");
        QLineEdit* length = nullptr;
        // The label's buddy is the box it belongs to. qobject_cast gives null if the buddy is not
        // a line edit, and the assertion below then reports it.
        for (QLabel* l : view.findChildren<QLabel*>())
            if (l->text() == label)
                length = qobject_cast<QLineEdit*>(l->buddy());
        ASSERT_NE(length, nullptr) << qPrintable(label);
        EXPECT_NEAR(length->text().toDouble(), before * (c.us ? 1.0 / 0.3048 : 1.0), 1e-6) << "in the length unit";
        // Selecting the text makes the keystrokes replace it. Key events count as typing by the
        // user, whereas setText would not send the line edit's textEdited signal.
        length->selectAll();
        QTest::keyClicks(length, c.typed);
        FindButton<QPushButton>(view, "&Apply")->click();
        // The first message shows the order of the checks: for -0.5 it is the refusal, so no
        // question came before it.
        EXPECT_EQ(m.ui.m_messages.value(0), c.message);
        const bool stored = !std::isnan(c.stored);
        EXPECT_NEAR(m.Model().m_nodeGenParams.m_dMaxElementLength, stored ? c.stored : before, 1e-12);
        EXPECT_EQ(m.Model().m_setResults.size(), stored ? 0u : 1u);
    }
}

// An element ratio below 1 is refused by the form, with its range, before
// the question about results is asked and before anything is deleted.
TEST(NodeGenerationView, AnElementRatioBelowOneIsRefusedBeforeAnythingIsDeleted)
{
    struct Case
    {
        const char* typed;
        QString message;  // the first message shown
        bool stored;
    };
    // The limit itself is allowed: 1 is stored, while 0.3 is refused.
    const Case cases[] = {
        {"0.3", "Element ratio 0.3 is out of range (at least 1).", false},
        {"1", "This change will delete nodes and existing results. Do you want to continue?", true},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        m.Model().m_nodeGenParams.m_nNodeGeneration = 1;
        m.AddResults();
        const double before = m.Model().m_nodeGenParams.m_dElementRatio;
        CNodeGenView view(m.doc);
        QLineEdit* ratio = nullptr;
        for (QLabel* label : view.findChildren<QLabel*>())
            if (label->text() == "&Ratio of maximum to minimum element length")
                ratio = qobject_cast<QLineEdit*>(label->buddy());
        ASSERT_NE(ratio, nullptr);
        ratio->selectAll();
        QTest::keyClicks(ratio, c.typed);
        FindButton<QPushButton>(view, "&Apply")->click();
        EXPECT_EQ(m.ui.m_messages.value(0), c.message) << c.typed;
        // An exact comparison is right here: a double holds 1 exactly, and after a refusal the old
        // value must be untouched.
        EXPECT_EQ(m.Model().m_nodeGenParams.m_dElementRatio, c.stored ? 1.0 : before) << c.typed;
        EXPECT_EQ(m.Model().m_setResults.size(), c.stored ? 0u : 1u) << c.typed;
        // Stage 1 starts with 4 nodes. They stay after a refusal and are deleted with an accepted
        // change, just like the results.
        EXPECT_EQ(m.Model().m_stages[1].NumNodes(), c.stored ? 0 : 4) << c.typed;
    }
}

// Every number field typed back as the form shows it (0.2 m shows as
// 0.656168 ft) is no change: Apply asks nothing and deletes nothing. A real
// change still asks, and the fields typed back keep their stored values.
TEST(NodeGenerationView, ValuesTypedBackAsShownAreNoChange)
{
    struct Case
    {
        bool us;
        const char* typed;   // the rigid boundary level's new text, or null
        double rigidStored;  // m
    };
    const QString kDeleteQuestion = "This change will delete nodes and existing results. Do you want to continue?";
    // Without typed text the level must stay at -20 m. In the last case -60 ft is stored as
    // -18.288 m.
    const Case cases[] = {
        {false, nullptr, -20.0},
        {true, nullptr, -20.0},
        {false, "-18", -18.0},
        {true, "-60", -60 * 0.3048},
    };
    for (const Case& c : cases) {
        // typed may be null, and appending a null pointer to a std::string is undefined, hence the
        // substitute text.
        SCOPED_TRACE(std::string(c.us ? "ft, " : "m, ") + (c.typed ? c.typed : "no change"));
        InputTestModel m;
        if (c.us)
            m.UseUSCustomaryUnits();
        auto& p = m.Model().m_nodeGenParams;
        p.m_nNodeGeneration = 1;
        // The float widened to double is not equal to the double 1.015, so storing the shown text
        // anew would change the value slightly.
        p.m_dElementRatio = static_cast<float>(1.015);  // as read from a file
        // 0.656168 ft * 0.3048 = 0.2000000064 m, not 0.2. A form that simply converted the shown
        // text back would take this for a change and ask to delete the nodes.
        p.m_dMaxElementLength = 0.2;
        p.m_dRigidBoundaryLevel = -20.0;
        m.AddResults();
        // A copy from before the edits, whereas p refers to the model's own parameters and so
        // shows what Apply stores.
        const Pelix::Data::VekKervNodeGenParam before = p;
        CNodeGenView view(m.doc);
        TypeShownTextsBack(view);
        if (c.typed) {
            QLineEdit* rigid = nullptr;
            // The box is found by the text it shows: -20 m is -65.6168 ft.
            for (QLineEdit* edit : view.findChildren<QLineEdit*>())
                if (edit->text() == (c.us ? "-65.6168" : "-20"))
                    rigid = edit;
            ASSERT_NE(rigid, nullptr);
            rigid->selectAll();
            QTest::keyClicks(rigid, c.typed);
        }
        QPushButton* apply = FindButton<QPushButton>(view, "&Apply");
        ASSERT_TRUE(apply->isEnabled()) << "typing enables Apply";
        apply->click();
        // Compares the whole list, so an extra message fails as well. Without a real change it
        // must be empty, even though Apply was enabled and clicked.
        EXPECT_EQ(m.ui.m_messages, c.typed ? QStringList{kDeleteQuestion} : QStringList{});
        EXPECT_EQ(m.Model().m_setResults.size(), c.typed ? 0u : 1u);
        EXPECT_EQ(m.Model().m_stages[1].NumNodes(), c.typed ? 0 : 4);
        EXPECT_NEAR(p.m_dRigidBoundaryLevel, c.rigidStored, 1e-12);
        EXPECT_EQ(p.m_dMaxElementLength, before.m_dMaxElementLength) << "typed back, kept exactly";
        EXPECT_EQ(p.m_dElementRatio, before.m_dElementRatio) << "typed back, kept exactly";
        EXPECT_EQ(p.m_dUserToeLevel, before.m_dUserToeLevel);
        // Apply goes off again in both outcomes, also when there was nothing new to store.
        EXPECT_FALSE(apply->isEnabled());
    }
}

namespace {

// The visible line edit on the row of from and right of it, the nearest.
QLineEdit* BoxRightOf(QWidget& view, const QWidget& from)
{
    // Both rectangles are taken in the view's coordinates. A widget's own position is relative to
    // its parent, so boxes inside nested panels could not be compared by it.
    const QRect mark(from.mapTo(&view, QPoint(0, 0)), from.size());
    QLineEdit* nearest = nullptr;
    int nearestX = 0;
    for (QLineEdit* edit : view.findChildren<QLineEdit*>()) {
        const QRect box(edit->mapTo(&view, QPoint(0, 0)), edit->size());
        // A box is on the row if its centre lies within half its height of the other's centre: for
        // a height of 24, up to 12 pixels off. nearestX has a meaning once nearest is set, so that
        // is tested first. Of two boxes with the same left edge, the first found stays.
        if (!edit->isVisible() || std::abs(box.center().y() - mark.center().y()) > box.height() / 2 ||
            box.left() < mark.right() || (nearest && box.left() >= nearestX))
            continue;
        nearest = edit;
        nearestX = box.left();
    }
    return nearest;
}

} // namespace

// With a range of toe levels the box beside "User specified toe level" holds
// UserToeLevel, the range's first end, and the box after "to" ToeRangeLevel;
// Apply writes each typed box to its own field, in metres and in feet.
TEST(NodeGenerationView, ARangeOfToeLevelsShowsAndStoresEachEndInItsOwnBox)
{
    struct Case
    {
        bool us;
        const char* shownFrom;
        const char* shownTo;
        const char* typedFrom;
        const char* typedTo;
        double storedFrom; // m
        double storedTo;   // m
    };
    // In feet, -5 m is -16.4042 and -7 m is -22.96588. The two ends differ both as shown and as
    // typed, so swapped boxes would be noticed. Typed in feet, -20 is stored as -6.096 m and -30
    // as -9.144 m.
    const Case cases[] = {
        {false, "-5", "-7", "-6", "-9", -6.0, -9.0},
        {true, "-16.4042", "-22.96588", "-20", "-30", -20 * 0.3048, -30 * 0.3048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.us ? "ft" : "m");
        InputTestModel m;
        if (c.us)
            m.UseUSCustomaryUnits();
        auto& p = m.Model().m_nodeGenParams;
        p.m_nNodeGeneration = 1;
        p.m_bOverrideToeLevel = 1;
        p.m_nVaryingToeLevel = 1;
        p.m_nToeIntervals = 2;
        p.m_dUserToeLevel = -5.0;
        p.m_dToeRangeLevel = -7.0;
        CNodeGenView view(m.doc);
        view.resize(640, 480);
        // BoxRightOf skips boxes that are not visible and compares their places on screen, so the
        // view has to be shown first.
        view.show();
        QLabel* label = nullptr;
        QLabel* to = nullptr;
        for (QLabel* l : view.findChildren<QLabel*>()) {
            if (l->text() == QStringLiteral("User specified toe level ") + (c.us ? "[ft]" : "[m]"))
                label = l;
            if (l->text() == "to")
                to = l;
        }
        ASSERT_TRUE(label && to && to->isVisible());
        QLineEdit* from = BoxRightOf(view, *label);
        QLineEdit* other = BoxRightOf(view, *to);
        // Two boxes share this row. The test for different pointers fails if the search from the
        // label passes over its own box and lands on the one after "to".
        ASSERT_TRUE(from && other && from != other);
        EXPECT_EQ(from->text(), c.shownFrom) << "beside the label: UserToeLevel";
        EXPECT_EQ(other->text(), c.shownTo) << "after \"to\": ToeRangeLevel";
        // Taken in one of the two runs, since the other would save under the same name.
        if (!c.us) {
            EXPECT_FALSE(SaveScreenshot(view, "input_node_generation_toe_range").isEmpty());
        }
        from->selectAll();
        QTest::keyClicks(from, c.typedFrom);
        other->selectAll();
        QTest::keyClicks(other, c.typedTo);
        FindButton<QPushButton>(view, "&Apply")->click();
        // p refers to the model's parameters, so these lines read what Apply has just stored.
        EXPECT_NEAR(p.m_dUserToeLevel, c.storedFrom, 1e-12);
        EXPECT_NEAR(p.m_dToeRangeLevel, c.storedTo, 1e-12);
        EXPECT_EQ(p.m_nToeIntervals, 2);
        // Unticked, the one toe level keeps the box of the other values' column.
        FindButton<QCheckBox>(view, "Set ran&ge of levels")->click();
        EXPECT_FALSE(to->isVisible());
        EXPECT_FALSE(other->isVisible());
        EXPECT_EQ(BoxRightOf(view, *label), from);
        QLineEdit* intervals = nullptr;
        for (QLabel* l : view.findChildren<QLabel*>())
            if (l->text() == "Required number of &intervals in toe level range")
                intervals = qobject_cast<QLineEdit*>(l->buddy());
        ASSERT_NE(intervals, nullptr);
        // Hiding the second box asks for a new layout through a posted event. Delivering it and
        // activating the layout makes the positions compared below current; otherwise they could
        // still be those of the range layout.
        QCoreApplication::sendPostedEvents();
        view.layout()->activate();
        // Equal left edges mean the toe level box lines up with the column that holds the
        // intervals box.
        EXPECT_EQ(from->mapTo(&view, QPoint(0, 0)).x(), intervals->mapTo(&view, QPoint(0, 0)).x());
    }
}
