#pragma once

#include <QStringList>

class QTextStream;

// The batch test on the command line:
//   kerv --batch-test DIR [--report FILE.html]
// compares the stored results of every model of DIR with new ones (on
// copies), prints one line per model and then "N passed, N failed".
namespace BatchTestCommandLine {

// Whether the arguments (without the program name) ask for the batch test.
bool Requested(const QStringList& arguments);
// Runs it; the exit status: 0 when every model gave its stored results.
int Run(const QStringList& arguments, QTextStream& out);

} // namespace BatchTestCommandLine
