#pragma once

#include <QString>

#include <csignal>

namespace Brenn {

// The crash dumper. Handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT
// run on an alternate stack (of the thread that made the dumper) and, with
// async-signal-safe calls only, write a crash report with the stack trace to
// "<version>_<program>_<place>.dmp" in the diagnostics folder; then they start the
// dump sender "Crashferry.exe" with the crashed program's path (an argument
// vector, no shell) or, without a sender, say on standard error where the
// dump is (or, when it could not be written, that no dump was saved and in
// which folder); last they hand the signal to the handler installed before. Only
// one dumper exists; its state is class-wide and fixed at construction.
class CMiniDumper
{
public:
    CMiniDumper();
    virtual ~CMiniDumper();
    CMiniDumper(const CMiniDumper&) = delete;
    CMiniDumper& operator=(const CMiniDumper&) = delete;

    // The dump file of a program: the diagnostics folder, its four-part file
    // version (or "UnknownVersion"), "_", its name without extension, "_",
    // eight hex digits of a hash of the program's real path, ".dmp". Empty
    // when the diagnostics folder is missing and cannot be made the user's own.
    static QString getDumpPath(const QString& sExecutable);

private:
    static void TopLevelFilter(int nSignal, siginfo_t* pInfo, void* pContext);
    static void installHandlers();
    static void restoreHandlers();

    static QString m_sExecutable;
    static QString m_sModuleName;
    static QString m_sDumpPath;
    static QString m_sCrashferry;
};

} // namespace Brenn
