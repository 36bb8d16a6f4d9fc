#pragma once

#include "platform/gui/core/BusyGuard.h"

// Held while long work (an analysis) runs on the GUI thread: shows the wait
// cursor, and autosave, edits and automation calls ask IsBusy() and refuse
// or wait, because the message boxes of the run spin an event loop that
// would otherwise let them reach a half-analysed model. Guards nest.
class BusyGuard
{
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    static bool IsBusy();

private:
    Pelix::BusyGuard m_held; // the program-wide guard that autosave asks
};
