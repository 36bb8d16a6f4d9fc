// The CAP, NUM and SCRL panes of the program's window on an X11 display: a
// lock key pressed on the keyboard (its light turned on) lights its pane;
// pressed again, the pane goes blank.
#include "shell/ShellFixture.h"

#include "common/Screenshot.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <functional>

// Xlib's macros (Bool, None, KeyPress) clash with Qt's names: its headers come last.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

Display* X11Display()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The panes look at the lights five times a second: a light is shown well within this.
constexpr int kLightShownMs = 10000;

// Presses and releases the key on the display's keyboard, as a user does.
void PressKey(Display* display, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(display, key);
    ASSERT_NE(code, 0) << "the keyboard has no such key";
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

// Turns the Scroll Lock light over as "xset led named 'Scroll Lock'" does:
// the usual keymaps tie no modifier to the Scroll Lock key, so its light is
// set by the desktop, not by the key itself.
void ToggleScrollLockLight(Display* display)
{
    const Atom light = XInternAtom(display, "Scroll Lock", False);
    Bool on = False;
    ASSERT_TRUE(XkbGetNamedIndicator(display, light, nullptr, &on, nullptr, nullptr));
    XkbSetNamedIndicator(display, light, True, !on, False, nullptr);
    XFlush(display);
}

} // namespace

TEST(LockKeyPanes, EachLockKeyLightsItsPaneOnX11)
{
    Display* display = X11Display();
    ASSERT_NE(display, nullptr) << "not on an X11 display";
    ShellFixture f;
    CMainFrame& frame = f.Frame();
    const auto pressKey = [display](KeySym key) { return [display, key] { PressKey(display, key); }; };
    const struct
    {
        std::function<void()> toggle;
        int pane;
        const char* word;
    } keys[] = {{pressKey(XK_Caps_Lock), ID_INDICATOR_CAPS, "CAP"},
                {pressKey(XK_Num_Lock), ID_INDICATOR_NUM, "NUM"},
                {[display] { ToggleScrollLockLight(display); }, ID_INDICATOR_SCRL, "SCRL"}};
    for (const auto& k : keys)
        ASSERT_EQ(frame.StatusPaneText(k.pane), "") << k.word << ": the display starts with every light off";

    for (const auto& k : keys) {
        k.toggle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.StatusPaneText(k.pane) == k.word; }, kLightShownMs))
            << k.word << " after its key, the pane shows \"" << qPrintable(frame.StatusPaneText(k.pane)) << '"';
        for (const auto& other : keys)
            EXPECT_TRUE(other.pane == k.pane || frame.StatusPaneText(other.pane).isEmpty()) << other.word << " stays blank";
        if (k.pane == ID_INDICATOR_CAPS)
            SaveScreenshot(frame, QStringLiteral("shell_status_bar_caps_lock_on_x11"));
        k.toggle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.StatusPaneText(k.pane).isEmpty(); }, kLightShownMs))
            << k.word << " pressed again, the pane goes blank";
    }
}
