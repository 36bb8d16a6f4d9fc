#pragma once
// How long a test waits for what the program does in its own time (a timer's
// tick, an analysis started from the window) before it fails. A wait ends as
// soon as its condition holds, so the figure costs a correct program nothing;
// it is long because CI runs the tests again under the sanitizers, on a
// machine that may be busy with other builds: many times slower than a quiet one.
constexpr int kPatientWaitMs = 120000;
