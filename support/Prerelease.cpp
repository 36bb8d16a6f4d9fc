#include "support/Prerelease.h"

#include "support/AssertionDisplay.h"
#include "support/BaseUtil.h"
#include "support/BrennException.h"
#include "support/FileUtilities_TextFiles.h"
#include "support/GUIConsole.h"
#include "support/Locator.h"
#include "support/StackWalker.h"
#include "support/VersionBlock.h"
#include "support/private/Registry.h"

#include <QFile>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <thread>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Brenn::Prerelease {

namespace {

bool G_bChecksOn = false;
bool G_bLogToFile = false;
bool G_bLogToConsole = false;
bool G_bKeepLog = true;
std::unique_ptr<Brenn::CGUIConsole> G_pConsole;
std::map<QString, QString> G_WorkingLogPaths;
std::map<QString, QString> G_FinalLogPaths;

constexpr int kAppendAttempts = 100;
constexpr auto kAppendRetryDelay = std::chrono::milliseconds(10);
constexpr int kStackLinesInReport = 50;
const char* const kNoBootTime = "00000000000000";

// Marks the calling thread as inside a call, so nested calls return at once.
class ReentryGuard
{
public:
    explicit ReentryGuard(bool& bActive)
        : m_bActive(bActive)
        , m_bEntered(!bActive)
    {
        m_bActive = true;
    }
    ~ReentryGuard()
    {
        if (m_bEntered)
            m_bActive = false;
    }
    bool entered() const { return m_bEntered; }

private:
    bool& m_bActive;
    bool m_bEntered;
};

thread_local bool t_bReporting = false;
thread_local bool t_bLogging = false;

QString formatTime(const char* format, const std::tm& time)
{
    char text[128];
    const std::size_t length = std::strftime(text, sizeof(text), format, &time);
    return length == 0 ? QString() : QString::fromLocal8Bit(text, qsizetype(length));
}

QString utcTimeText(std::time_t time)
{
    std::tm utc{};
    gmtime_r(&time, &utc);
    return formatTime("%Y%m%d%H%M%S", utc);
}

QString bootTimeTextOr(const QString& sFallback)
{
    try {
        return utcTimeText(getBootTime());
    } catch (const Brenn::CGenericException&) {
        return sFallback;
    }
}

bool readStartupSwitch(const QString& sValueName)
{
    const QString sKey = QStringLiteral("Software\\") + Brenn::Util::getCompanyName() + '\\' + Brenn::Util::getProductName();
    Brenn::Registry::KeyHandle key;
    bool bOn = false;
    return Brenn::Registry::openKey(Brenn::Registry::HKEY_CURRENT_USER, sKey, key, false)
           && Brenn::Registry::readBool(key, sValueName, bOn) && bOn;
}

void appendToLogFile(const QString& sLogPath, const QString& sLine)
{
    QString sText = sLine;
    while (sText.endsWith('\n'))
        sText.chop(1);
    for (int attempt = 0; attempt < kAppendAttempts; ++attempt) {
        try {
            if (!BrennFile::IsFileWritable(sLogPath))
                BrennFile::WriteLinesToTextFile(sLogPath, getLogHeaderLines());
            BrennFile::AppendLinesToTextFile(sLogPath, {sText});
            return;
        } catch (const std::system_error&) {
            std::this_thread::sleep_for(kAppendRetryDelay);
        }
    }
}

// Deletes this module's working logs of earlier boots.
void purgeOldLogs()
{
    const QString sBootTime = bootTimeTextOr(QString());
    const QString sFolder = getDiagnosticsFolder();
    if (sBootTime.isEmpty() || !createDiagnosticsFolder())
        return;
    const QString sModule = Brenn::Locator::getModuleFileName();
    const QString sPrefix = sModule + '.' + sBootTime;
    const QString sFinalLog = getFinalLogPath(sModule);
    std::set<QString> files;
    Brenn::Util::findFiles(sFolder + QStringLiteral("*.log"), files);
    for (const QString& sLogPath : files) {
        const QString sName = Brenn::Util::getFileName(sLogPath, QString());
        if (sLogPath.compare(sFinalLog, Qt::CaseInsensitive) == 0 || !sName.startsWith(sModule, Qt::CaseInsensitive))
            continue;
        if (!sName.startsWith(sPrefix, Qt::CaseInsensitive))
            BRENN_CHECK(QFile::remove(sLogPath), "::DeleteFile(sLogPath)");
    }
}

// Turns this process's working log into the module's final log.
void finaliseLog()
{
    const QString sWorkingLog = Brenn::Locator::getLocation(LOCATION_FILE_LOG);
    if (sWorkingLog.isEmpty() || !QFile::exists(sWorkingLog))
        return;
    const QString sFinalLog = Brenn::Locator::getLocation(LOCATION_FILE_FINALLOG);
    if (QFile::exists(sFinalLog))
        BRENN_CHECK(QFile::remove(sFinalLog), "::DeleteFile(sFinalLog)");
    BRENN_CHECK(QFile::rename(sWorkingLog, sFinalLog), "::MoveFile(sWorkingLog, sFinalLog)");
}

QString cachedLogPath(std::map<QString, QString>& cache, const QString& sModuleFileName, bool bWorking)
{
    const auto found = cache.find(sModuleFileName);
    if (found != cache.end())
        return found->second;
    const QString sFolder = getDiagnosticsFolder();
    if (sFolder.isEmpty())
        return QString();
    QString sPath = sFolder + sModuleFileName;
    if (bWorking)
        sPath += '.' + bootTimeTextOr(QString::fromLatin1(kNoBootTime)) + '_' + utcTimeText(std::time(nullptr)) + '_'
                 + ULongToString(static_cast<std::uint32_t>(::getpid()));
    sPath += QStringLiteral(".log");
    cache[sModuleFileName] = sPath;
    return sPath;
}

} // namespace

void reportAssertion(const QString& sFile, unsigned int nLine, const QString& sExpression)
{
    const ReentryGuard guard(t_bReporting);
    if (!guard.entered())
        return;
    const QString sStack = Brenn::Util::joinLines(Brenn::CStackWalker().getLines(kStackLinesInReport), '\n');
    const QString sModule = Brenn::Util::getFileTitle(Brenn::Locator::getLocation(LOCATION_FILE_MODULE));
    Brenn::assertionDisplay().showAssertion(
        FormatString(L"Module : <%s>\nAssertion : <%s>\nFile : <%s>\nLine : %d\n\n%s", sModule, sExpression, sFile,
                     nLine, sStack),
        QStringLiteral("Assertion Failure: ") + sModule);
    log(FormatString(L"%s(%d): Assertion in \"%s\" (%s).\n", sFile, nLine, sModule, sExpression));
    log(sStack);
}

void enableChecks()
{
    G_bChecksOn = true;
}

bool checksEnabled()
{
    return G_bChecksOn;
}

bool check(bool bResult, const char* szFile, int nLine, const char* szExpression)
{
    if (!bResult && G_bChecksOn) {
        reportAssertion(Brenn::Util::getFileName(QString::fromUtf8(szFile), QString()), static_cast<unsigned int>(nLine),
                        QString::fromUtf8(szExpression));
        if (Brenn::Util::isDebuggerPresent())
            std::raise(SIGTRAP);
    }
    return bResult;
}

bool isAssertStartup()
{
    return readStartupSwitch(QStringLiteral("AssertStartup"));
}

bool isDebugStartup()
{
    return readStartupSwitch(QStringLiteral("DebugStartup"));
}

void startDiagnostics()
{
    const QString sWorkingLog = Brenn::Locator::getLocation(LOCATION_FILE_LOG);
    if (!sWorkingLog.isEmpty() && QFile::exists(sWorkingLog))
        QFile::remove(sWorkingLog);
    if (!G_pConsole)
        G_pConsole = std::make_unique<Brenn::CGUIConsole>();
    G_bLogToConsole = true;
    G_bLogToFile = true;
    G_bChecksOn = true;
    if (G_bKeepLog)
        purgeOldLogs();
}

void stopDiagnostics()
{
    G_pConsole.reset();
    G_bLogToFile = false;
    if (G_bKeepLog)
        finaliseLog();
}

void setKeepLog(bool bKeepLog)
{
    G_bKeepLog = bKeepLog;
}

bool isLoggingToFile()
{
    return G_bLogToFile;
}

bool isLoggingToConsole()
{
    return G_bLogToConsole;
}

void log(const QString& sText)
{
    if (!G_bLogToConsole && !G_bLogToFile)
        return;
    const ReentryGuard guard(t_bLogging);
    if (!guard.entered())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const QString sLine = formatTime("[%H:%M:%S]", local) + ' ' + sText;
    if (G_bLogToConsole) {
        const QByteArray bytes = sLine.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }
    if (G_bLogToFile) {
        if (!createDiagnosticsFolder())
            return;
        appendToLogFile(Brenn::Locator::getLocation(LOCATION_FILE_LOG), sLine);
    }
}

QString getDiagnosticsFolder()
{
    const QString sTemp = Brenn::Locator::getLocation(LOCATION_DIR_TEMP);
    return sTemp.isEmpty() ? QString() : sTemp + QStringLiteral("Pelix Diagnostics-%1/").arg(::geteuid());
}

bool createDiagnosticsFolder()
{
    QString sDirectory = getDiagnosticsFolder();
    if (sDirectory.isEmpty())
        return false;
    sDirectory.chop(1); // a trailing "/" would follow a symbolic link
    const QString sParent = Brenn::Util::getFolder(sDirectory);
    if (!Brenn::Util::isDirectoryAccessible(sParent))
        BRENN_CHECK(BrennFile::RecursiveCreateDirectory(sParent), "BrennFile::RecursiveCreateDirectory(sParent)");
    return makePrivateFolder(QFile::encodeName(sDirectory).constData());
}

bool makePrivateFolder(const char* szPath)
{
    if (::mkdir(szPath, 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    if (::lstat(szPath, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(szPath, 0700) == 0;
}

QString getWorkingLogPath(const QString& sModuleFileName)
{
    return cachedLogPath(G_WorkingLogPaths, sModuleFileName, true);
}

QString getFinalLogPath(const QString& sModuleFileName)
{
    return cachedLogPath(G_FinalLogPaths, sModuleFileName, false);
}

std::time_t getBootTime()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (stat.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QByteArray prefix("btime ");
        for (const QByteArray& line : stat.readAll().split('\n')) {
            bool bNumber = false;
            const qlonglong seconds = line.startsWith(prefix) ? line.mid(prefix.size()).trimmed().toLongLong(&bNumber) : 0;
            if (bNumber && seconds > 0)
                return static_cast<std::time_t>(seconds);
        }
    }
    throw Brenn::CGenericException(QStringLiteral("Unable to retrieve net statistics"), QString());
}

} // namespace Brenn::Prerelease
