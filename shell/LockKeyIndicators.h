#pragma once

#include <memory>

// The keyboard's Caps Lock, Num Lock and Scroll Lock lights as the display
// reports them. An X11 display tells them (XKB's named indicators); other
// platforms (Wayland, offscreen) tell none, and then there is no reader.
class LockKeyIndicators
{
public:
    struct State
    {
        bool caps = false;
        bool num = false;
        bool scroll = false;
    };

    // The reader of the program's display; null where the platform tells no lock keys.
    static std::unique_ptr<LockKeyIndicators> OfDisplay();
    virtual ~LockKeyIndicators() = default;

    virtual State Read() const = 0;
};
