#include "shell/ExitInLoopGuard.h"

#include <QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace ExitInLoopGuard {

namespace {

std::atomic<bool> g_armed{false};
// exit() gives its handlers no status: the platform's exit on a lost display is exit(1).
constexpr int kLostDisplayStatus = 1;

void EndAtOnce()
{
    if (!g_armed.load())
        return;
    std::fflush(nullptr);
    std::_Exit(kLostDisplayStatus);
}

} // namespace

int RunEventLoop()
{
    // Registered once, after the statics the program has made so far: the
    // handlers run in reverse order, so this one runs before their destructors.
    static const bool registered = std::atexit(EndAtOnce) == 0;
    g_armed = registered;
    const int result = QApplication::exec();
    g_armed = false;
    return result;
}

} // namespace ExitInLoopGuard
