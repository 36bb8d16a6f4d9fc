#pragma once

namespace Pelix {

// Held while long work (analysis, node generation, the stability check)
// changes the model: while any guard lives, autosave, edits and automation
// calls are refused, so nothing saves or edits a half-finished model.
class BusyGuard
{
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    static bool IsBusy();
};

} // namespace Pelix
