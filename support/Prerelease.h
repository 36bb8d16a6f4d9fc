#pragma once

#include "support/TextHelpers.h"

#include <QString>
#include <QStringList>

#include <ctime>

// The support library's diagnostics: checks, the log (standard output and a
// per-process log file in "Pelix Diagnostics" of the temporary folder) and
// the console.
namespace Brenn::Prerelease {

// Checks.
void reportAssertion(const QString& sFile, unsigned int nLine, const QString& sExpression);
void enableChecks();
bool checksEnabled();
// With checks on, a false result is reported (and breaks into an attached
// debugger); the result is passed on either way.
bool check(bool bResult, const char* szFile, int nLine, const char* szExpression);
// The per-user switches under "Software\<company>\<product>", on only when 1.
bool isAssertStartup();
bool isDebugStartup();

// Diagnostics.
void startDiagnostics();
void stopDiagnostics();
void setKeepLog(bool bKeepLog);
bool isLoggingToFile();
bool isLoggingToConsole();
void log(const QString& sText);

template <typename... Args>
void logFormat(const wchar_t* format, const Args&... args)
{
    if (isLoggingToFile() || isLoggingToConsole())
        log(FormatString(format, args...));
}

// The diagnostics folder, ending in "/": "Pelix Diagnostics-<user id>" in the
// temporary folder, one per user; empty without a temporary folder.
QString getDiagnosticsFolder();
// Makes the diagnostics folder, private to the user; false when there is
// none or what is there cannot be trusted (see makePrivateFolder): then
// nothing is written there.
bool createDiagnosticsFolder();
// Makes path (no trailing "/") a folder that only this user can enter
// (mode 0700), or finds it so; a folder of this user's with wider
// permissions is narrowed. False when path is anything else: another user's
// folder, a symbolic link or not a folder. Safe in a signal handler.
bool makePrivateFolder(const char* szPath);
// Cached per module file name; empty without a temporary folder.
QString getWorkingLogPath(const QString& sModuleFileName);
QString getFinalLogPath(const QString& sModuleFileName);

// The time the system booted (from /proc/stat); throws Brenn::CGenericException
// "Unable to retrieve net statistics" when it cannot be read.
std::time_t getBootTime();
// The lines written at the top of a new log file.
QStringList getLogHeaderLines();

} // namespace Brenn::Prerelease

// A check of the support library: the condition runs always; the report
// (text: the check's own wording) only with checks on.
#define BRENN_CHECK(condition, text) ::Brenn::Prerelease::check(static_cast<bool>(condition), __FILE__, __LINE__, text)
