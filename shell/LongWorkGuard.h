#pragma once

#include "platform/gui/core/BusyGuard.h"

// Long work on the GUI thread (an analysis, a batch test): the program-wide
// busy guard, which autosave, edits and automation calls respect while the
// run's message boxes spin an event loop, and the wait cursor.
class LongWorkGuard
{
public:
    LongWorkGuard();
    ~LongWorkGuard();
    LongWorkGuard(const LongWorkGuard&) = delete;
    LongWorkGuard& operator=(const LongWorkGuard&) = delete;

private:
    Pelix::BusyGuard m_busy;
};
