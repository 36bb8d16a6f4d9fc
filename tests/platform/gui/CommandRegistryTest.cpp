#include "platform/gui/core/CommandRegistry.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace Pelix;

namespace {

struct FakeView : ICommandTarget
{
    CommandMap map;
    CommandMap& Commands() override { return map; }
};

struct Route
{
    CommandRegistry registry;
    FakeView view;
    bool viewActive = true;
    bool documentActive = true;
    QStringList ran;

    Route()
    {
        registry.SetIdleInterval(0);
        registry.SetRoute([this]() -> ICommandTarget* { return viewActive ? &view : nullptr; },
                          [this] { return documentActive; });
    }
};

} // namespace

TEST(CommandRegistry, RoutesToTheFirstMapThatHandlesTheCommand)
{
    struct Case
    {
        bool inView, inDocument, inFrame, viewActive, documentActive;
        const char* expected; // "" when nothing runs
    };
    const Case cases[] = {
        {true, true, true, true, true, "view"},
        {false, true, true, true, true, "document"},
        {false, false, true, true, true, "frame"},
        {true, true, true, false, true, "document"},
        {true, true, true, false, false, "frame"},
        {false, true, false, true, false, ""},
        {false, false, false, true, true, ""},
    };
    for (const Case& c : cases) {
        Route route;
        route.viewActive = c.viewActive;
        route.documentActive = c.documentActive;
        if (c.inView)
            route.view.map.On(7, [&] { route.ran << "view"; });
        if (c.inDocument)
            route.registry.DocumentCommands().On(7, [&] { route.ran << "document"; });
        if (c.inFrame)
            route.registry.FrameCommands().On(7, [&] { route.ran << "frame"; });
        const bool ran = route.registry.Execute(7);
        EXPECT_EQ(ran, *c.expected != '\0') << c.expected;
        EXPECT_EQ(route.ran.join(","), QString::fromLatin1(c.expected));
    }
}

TEST(CommandRegistry, UpdateHandlersDecideStateAndWhetherACommandRuns)
{
    Route route;
    bool enabled = false;
    int runs = 0;
    route.registry.FrameCommands().On(
        10, [&] { ++runs; },
        [&](CCmdUI& ui) {
            ui.Enable(enabled);
            ui.SetCheck(enabled);
            ui.SetText(enabled ? "On" : "Off");
        });
    QAction* action = route.registry.AddCommand(10, "Label", "Prompt");
    QAction* unrouted = route.registry.AddCommand(11, "Nothing");

    route.registry.UpdateAll();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(action->isChecked());
    EXPECT_EQ(action->text(), "Off");
    EXPECT_FALSE(unrouted->isEnabled());
    action->trigger(); // refused although the action was triggered
    EXPECT_FALSE(route.registry.Execute(10));
    EXPECT_EQ(runs, 0);

    enabled = true;
    route.registry.UpdateAll();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isChecked());
    EXPECT_EQ(action->text(), "On");
    action->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(route.registry.Execute(11));
}

TEST(CommandRegistry, RangesAndReplacement)
{
    Route route;
    QList<int> ids;
    route.registry.FrameCommands().OnRange(125, 136, [&](int id) { ids << id; });
    EXPECT_TRUE(route.registry.Execute(125));
    EXPECT_TRUE(route.registry.Execute(130));
    EXPECT_TRUE(route.registry.Execute(136));
    EXPECT_FALSE(route.registry.Execute(137));
    EXPECT_FALSE(route.registry.Execute(124));
    EXPECT_EQ(ids, (QList<int>{125, 130, 136}));

    int later = 0;
    route.registry.FrameCommands().On(130, [&] { ++later; });
    EXPECT_TRUE(route.registry.Execute(130));
    EXPECT_EQ(later, 1);
    EXPECT_EQ(ids.size(), 3);
}
