#include "platform/gui/core/BusyGuard.h"

namespace Pelix {

namespace {
int s_depth = 0; // guards alive (GUI thread only)
} // namespace

BusyGuard::BusyGuard() { ++s_depth; }

BusyGuard::~BusyGuard() { --s_depth; }

bool BusyGuard::IsBusy() { return s_depth > 0; }

} // namespace Pelix
