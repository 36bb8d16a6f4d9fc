// Kept out of the unity build (shell/CMakeLists.txt): Xlib's headers define
// macros (Bool, Status, None, KeyPress) that clash with Qt's names.
#include "shell/LockKeyIndicators.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <X11/XKBlib.h>

namespace {

// The lights of the core keyboard of an X11 display, found by XKB's names.
class XkbLockKeyIndicators : public LockKeyIndicators
{
public:
    explicit XkbLockKeyIndicators(Display* display)
        : m_display(display), m_caps(Bit("Caps Lock")), m_num(Bit("Num Lock")), m_scroll(Bit("Scroll Lock"))
    {
    }

    State Read() const override
    {
        unsigned int lit = 0;
        if (XkbGetIndicatorState(m_display, XkbUseCoreKbd, &lit) != Success)
            return {};
        return {(lit & m_caps) != 0, (lit & m_num) != 0, (lit & m_scroll) != 0};
    }

private:
    // The bit of the named light in the indicator state; 0 when the keymap has no such light.
    unsigned int Bit(const char* name) const
    {
        const Atom atom = XInternAtom(m_display, name, True);
        int index = -1;
        if (atom == None || !XkbGetNamedIndicator(m_display, atom, &index, nullptr, nullptr, nullptr) || index < 0)
            return 0;
        return 1u << index;
    }

    Display* m_display;
    unsigned int m_caps;
    unsigned int m_num;
    unsigned int m_scroll;
};

} // namespace
#endif

std::unique_ptr<LockKeyIndicators> LockKeyIndicators::OfDisplay()
{
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->display())
        return std::make_unique<XkbLockKeyIndicators>(x11->display());
#endif
    return nullptr;
}
