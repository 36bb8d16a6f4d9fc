#pragma once

// While the program's windows and documents live, an exit() from inside the
// event loop (the window system's plug-in calls it when the connection to
// the display is lost, as when the X server ends) would tear down the
// program's statics underneath them and corrupt the heap. While the event
// loop runs, such an exit ends the process at once with its status instead:
// nothing is shown, nothing is removed, and the timed backup copies stay for
// the next start.
namespace ExitInLoopGuard {

// Runs the application's event loop with the guard armed; its exit code.
int RunEventLoop();

} // namespace ExitInLoopGuard
