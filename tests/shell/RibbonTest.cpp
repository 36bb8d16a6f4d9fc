/*
 * Tests the ribbon of the running main window: its table of elements, the routing of its commands,
 * and its layout at several window widths. Each test starts the program through ShellFixture and
 * reads the ribbon's Inventory(), or the ribbon's own widgets, from the frame. Commands run either
 * directly through the CommandRegistry or by operating the element's widget. Those in
 * kModalCommands are left out of both loops, because nothing here answers a dialog. Layout is
 * measured after a resize and a short wait, since sizes settle only once the event loop has run.
 */
#include "platform/gui/Ribbon.h"
#include "platform/gui/core/CommandIds.h"
#include "ShellFixture.h"
#include "common/Screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Commands that open a modal dialog or start long work when run (Send To
// asks to save a changed model, or says why it cannot send).
const QList<int> kModalCommands = {57600, 57601, 57604, 32954, 57606, 57607, 49023, 42077, 57602, 57665, 42019, 42103,
                                   42098, 42104, 42105, 50160, 32999, 49702, 49703, 42039, 49711, 42052, 42038, 42078};

// Runs a ribbon element as the user does: a click on a button, a new size
// chosen in a combo box with the keyboard.
void Operate(QWidget& element)
{
    // The cast picks the gesture: a combo box runs its command when its choice changes, which a
    // mouse click alone would not do, as it only opens the list.
    if (auto* combo = qobject_cast<QComboBox*>(&element)) {
        combo->setFocus();
        // Down moves to the next entry, so the combo box must not already stand on its last one,
        // or nothing changes and no command runs.
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
        QTest::mouseClick(&element, Qt::LeftButton);
    }
}

} // namespace

// Compares the inventory with a fixed table, position by position. Ids cannot serve as keys,
// because some appear in two places: 49709 is under Home > Layout and again under Graphical Output
// > Text. Moving, renaming or adding an element therefore means editing the row at the same
// position here.
TEST(Ribbon, CarriesEveryElementOfTheCommandTableInOrder)
{
    ShellFixture f(false);
    const Pelix::Ribbon& ribbon = f.Frame().Ribbon();
    struct Row
    {
        const char* category;
        const char* panel;
        const char* label;
        int id;
    };
    // Labels are compared exactly, with their & mnemonics and spacing, such as the two spaces in
    // "Generate  Nodes". File rows have an empty panel name.
    const Row expected[] = {
        {"File", "", "&New", 57600}, {"File", "", "&Open", 57601}, {"File", "", "&Save", 57603},
        {"File", "", "Save &As", 57604}, {"File", "", "Save in old format", 32954}, {"File", "", "Sen&d To ...", 42078}, {"File", "", "Export", 42077}, {"File", "", "&Print", 57607},
        {"File", "", "Print Preview", 49023}, {"File", "", "Print Setup", 57606}, {"File", "", "&Close", 57602},
        {"File", "", "E&xit", 57665},
        {"Home", "Edit", "Paste", 57637}, {"Home", "Edit", "Cut", 57635}, {"Home", "Edit", "Copy", 57634},
        {"Home", "Edit", "Select All", 33110}, {"Home", "Edit", "Undo", 33003}, {"Home", "Edit", "Redo", 33004},
        {"Home", "Layout", "Explorer", 42080}, {"Home", "Layout", "Custom Font", 32999},
        {"Home", "Layout", "Quick Font", 33000}, {"Home", "Layout", "&Bigger font", 49709},
        {"Home", "Layout", "&Smaller font", 49710}, {"Home", "Layout", "Reset Layout", 203},
        {"Home", "Stage", "Previous", 42021}, {"Home", "Stage", "Next", 42022},
        {"Home", "Nodes", "Generate  Nodes", 42104}, {"Home", "Nodes", "Delete Nodes", 42105},
        {"Home", "Global Data", "Titles", 42048}, {"Home", "Global Data", "Units", 42025},
        {"Home", "Global Data", "Preferences", 32951}, {"Home", "Global Data", "Colours", 49711},
        {"Home", "Global Data", "Water", 42095}, {"Home", "Global Data", "Surcharges", 42007},
        {"Home", "Global Data", "Struts", 42006}, {"Home", "Global Data", "Stages", 42003},
        {"Home", "Global Data", "Wall", 42036}, {"Home", "Global Data", "Dig/Fill", 42038},
        {"Home", "Analyse", "Analyse", 42019}, {"Home", "Analyse", "Delete Results", 42103},
        {"Home", "Analyse", "Gfx Input", 42096}, {"Home", "Analyse", "Stability Check", 42098},
        {"Home", "Report", "View Data/Results", 42045}, {"Home", "Report", "Full graphical output", 32961},
        {"Home", "Report", "Stability check graphical output", 32962}, {"Home", "Report", "Report", 42083},
        {"Home", "Report", "Print Selection", 50160},
        {"Graphical Output", "View", "Set Scale", 49702}, {"Graphical Output", "View", "Auto scale", 49701},
        {"Graphical Output", "View", "UnZoom", 49705},
        {"Graphical Output", "View", "Save", 49703}, {"Graphical Output", "View", "Limits", 42039},
        {"Graphical Output", "Text", "&Bigger font", 49709}, {"Graphical Output", "Text", "&Smaller font", 49710},
        {"Graphical Output", "Stage", "Previous", 42021}, {"Graphical Output", "Stage", "Next", 42022},
        {"Graphical Output", "Show", "Colours", 49711}, {"Graphical Output", "Show", "Grid", 49700},
        {"Graphical Output", "Show", "Displacements", 42029}, {"Graphical Output", "Show", "Total Pressure", 42030},
        {"Graphical Output", "Show", "Effective Pressure", 48950}, {"Graphical Output", "Show", "Bending", 42031},
        {"Graphical Output", "Show", "Shear", 42032}, {"Graphical Output", "Show", "Envelope", 42033},
        {"Graphical Output", "Show", "Strata", 42062}, {"Graphical Output", "Show", "Axes", 42052},
        {"Graphical Output", "Show", "Custom Font", 32999}, {"Graphical Output", "Show", "Quick Font", 33000},
    };
    const auto& inventory = ribbon.Inventory();
    // Must stop the test on a mismatch: the loop indexes expected by the inventory's size, and a
    // longer inventory would read past the array.
    ASSERT_EQ(inventory.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < inventory.size(); ++i) {
        const Row& row = expected[i];
        EXPECT_EQ(inventory[i].m_sCategory, row.category) << i;
        EXPECT_EQ(inventory[i].m_sPanel, row.panel) << i;
        EXPECT_EQ(inventory[i].m_sLabel, row.label) << i;
        EXPECT_EQ(inventory[i].m_nID, row.id) << i;
    }
    // File has rows in the inventory but is not among the categories, so a test that walks
    // Categories() does not reach its elements.
    EXPECT_EQ(ribbon.Categories(), (QStringList{"Home", "Graphical Output"}));
    // The quick access list is checked apart from the table; 57643 is in it but has no row above.
    EXPECT_EQ(ribbon.QuickAccessIds(), (QList<int>{57600, 57601, 57603, 57634, 57643}));
}

// Send To starts the mail client through the program's launcher, which the
// test holds: nothing outside the test is started.
TEST(Ribbon, EveryElementIsRoutedAndAnUnbuiltViewNeverCrashes)
{
    ShellFixture f;
    f.Frame().Commands().UpdateAll();
    // Run every enabled command of the ribbon that opens or shows something
    // in place (nothing modal): views not built yet do nothing.
    for (const auto& element : f.Frame().Ribbon().Inventory()) {
        if (kModalCommands.contains(element.m_nID))
            continue;
        // The result is ignored on purpose, as a disabled command may refuse to run. What counts
        // is that the loop gets to its end.
        f.Frame().Commands().Execute(element.m_nID);
    }
    // The one document opened by the fixture is still the only one, so no command in the loop
    // opened or closed another.
    EXPECT_EQ(f.app.Documents().size(), 1u);

    f.Frame().SetMailClient(QStringLiteral("mail-client"));
    f.Doc().SetModifiedFlag(false);
    // Emptied so that the count of 1 below covers this command alone.
    Launches().clear();
    ASSERT_TRUE(f.Frame().Commands().Execute(ID_FILE_SEND_MAIL));
    ASSERT_EQ(Launches().size(), 1);
    EXPECT_EQ(Launches().front().m_sProgram, QStringLiteral("mail-client"));
}

// On a laptop screen every element of every tab is in sight inside the
// ribbon, wide enough for its whole label, clear of its neighbours, and a
// click on it runs its command.
TEST(Ribbon, AtLaptopWidthsEveryElementIsInSightWholeAndRunsItsCommand)
{
    ShellFixture f;
    // Disabled elements are measured but not clicked, so the results are made first to let
    // commands that need them take part.
    ASSERT_TRUE(f.Analyse());
    CMainFrame& frame = f.Frame();
    Pelix::Ribbon& ribbon = frame.Ribbon();
    Pelix::CommandRegistry& commands = frame.Commands();
    // The view whose commands a tab carries, made active before its buttons are clicked.
    const QMap<QString, int> viewOfTab = {{QStringLiteral("Graphical Output"), ID_VIEW_DATAANDRESULTS}};
    for (const QSize screen : {QSize(1280, 800), QSize(1366, 768)}) {
        frame.showNormal();
        frame.resize(screen);
        QTest::qWait(20);
        // If the window could not take this width, every measurement below would be of another
        // layout, so the test stops.
        ASSERT_EQ(frame.width(), screen.width());
        EXPECT_LE(ribbon.width(), screen.width());
        const QStringList categories = ribbon.Categories();
        for (int c = 0; c < categories.size(); ++c) {
            if (viewOfTab.contains(categories[c])) {
                ASSERT_TRUE(commands.Execute(viewOfTab[categories[c]]));
            }
            // Selected after the view is opened, so tab c is the one shown whatever opening the
            // view did to the ribbon. UpdateAll follows, so that isEnabled() is current for the
            // clicks.
            ribbon.SelectCategory(c);
            QTest::qWait(20);
            commands.UpdateAll();
            const QString where = QStringLiteral("%1 px, %2").arg(screen.width()).arg(categories[c]);
            SaveScreenshot(ribbon, QStringLiteral("ribbon_%1_%2").arg(screen.width()).arg(c));
            const QRect inSight = ribbon.rect();
            // Started afresh for each tab, since elements of different tabs may share the same
            // place.
            QList<QRect> placed;
            for (const auto& element : ribbon.Inventory()) {
                if (element.m_sCategory != categories[c])
                    continue;
                const std::string name = (where + " > " + element.m_sPanel + " > " + element.m_sLabel).toStdString();
                QWidget* widget = element.m_pWidget;
                ASSERT_NE(widget, nullptr) << name;
                ASSERT_TRUE(widget->isVisible()) << name;
                const QRect rect(widget->mapTo(&ribbon, QPoint(0, 0)), widget->size());
                EXPECT_TRUE(inSight.contains(rect)) << name;
                // Catches clipping by a parent, such as a scroll area, which the test against the
                // ribbon's own rectangle misses: a button 60 wide with 20 cut off has a visible
                // width of 40.
                EXPECT_TRUE(widget->visibleRegion().boundingRect() == widget->rect()) << name;
                EXPECT_GE(widget->width(), widget->sizeHint().width()) << name;
                EXPECT_GE(widget->height(), widget->sizeHint().height()) << name;
                // Comparing with the earlier elements covers each pair once. Touching is allowed:
                // a button at x 0 and 50 wide covers 0 to 49, so a neighbour at 50 does not
                // intersect it.
                for (const QRect& other : std::as_const(placed))
                    EXPECT_FALSE(other.intersects(rect)) << name;
                placed << rect;
                // The geometry of these elements is already checked; only the click is skipped.
                // The list includes Analyse and Delete Results, so the clicks leave the results
                // alone.
                if (kModalCommands.contains(element.m_nID) || !widget->isEnabled())
                    continue;
                // A new spy for each element, so an earlier click cannot satisfy this check. It
                // looks for the id among the signals rather than counting them, which allows a
                // command to run others.
                QSignalSpy ran(&commands, &Pelix::CommandRegistry::CommandExecuted);
                Operate(*widget);
                EXPECT_TRUE(ran.contains(QVariantList{element.m_nID})) << name;
            }
        }
    }
}

// Narrower than its most compact pages, the ribbon scrolls sideways so that
// every element can still be reached; wide again, the scroll bar goes.
TEST(Ribbon, ANarrowWindowScrollsThePageSideways)
{
    ShellFixture f(false);
    CMainFrame& frame = f.Frame();
    frame.showNormal();
    auto* scroller = frame.Ribbon().findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    frame.resize(900, 700);
    QTest::qWait(20);
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    // A range above zero shows that the page really is wider than the viewport, which a visible
    // bar alone would not prove.
    EXPECT_GT(scroller->horizontalScrollBar()->maximum(), 0);
    SaveScreenshot(frame.Ribbon(), "ribbon_900");
    // The narrower of the two laptop widths tested above, where the whole page has to fit without
    // scrolling.
    frame.resize(1280, 800);
    QTest::qWait(20);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
}
