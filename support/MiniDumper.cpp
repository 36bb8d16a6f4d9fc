#include "support/MiniDumper.h"

#include "support/BaseUtil.h"
#include "support/Locator.h"
#include "support/Prerelease.h"
#include "support/TextHelpers.h"
#include "support/VersionBlockDynamic.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <boost/stacktrace/safe_dump_to.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Brenn {

QString CMiniDumper::m_sExecutable;
QString CMiniDumper::m_sModuleName;
QString CMiniDumper::m_sDumpPath;
QString CMiniDumper::m_sCrashferry;

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);
constexpr std::size_t kAlternateStackSize = 256 * 1024;
constexpr std::size_t kMaxFrames = 128;
constexpr std::size_t kMapsBufferSize = 512 * 1024;
const QString kSenderName = QStringLiteral("Crashferry.exe");

// Everything the handler uses, prepared before any crash: the handler only
// reads it and writes into the fixed buffers.
struct CrashState
{
    bool bInstalled = false;
    struct sigaction previousActions[kSignalCount] = {};
    stack_t previousStack = {};
    std::string dumpPath;
    std::string diagnosticsFolder;
    std::string reportHeader;
    std::string senderPath;
    std::string senderMessage;
    std::string lostMessage;
    std::vector<std::string> senderArguments;
    std::vector<char*> senderArgv;
};

CrashState s_state;
volatile sig_atomic_t s_bHandling = 0;
alignas(16) char s_alternateStack[kAlternateStackSize];
char s_maps[kMapsBufferSize];
const void* s_frames[kMaxFrames + 1];

// Writes to a file descriptor with write(2) only.
class SignalSafeWriter
{
public:
    explicit SignalSafeWriter(int fd)
        : m_fd(fd)
    {
    }
    void text(const char* pText, std::size_t length)
    {
        while (length > 0) {
            const ssize_t written = ::write(m_fd, pText, length);
            if (written <= 0) {
                if (written < 0 && errno == EINTR)
                    continue;
                return;
            }
            pText += written;
            length -= std::size_t(written);
        }
    }
    void text(const char* pText) { text(pText, std::strlen(pText)); }
    void text(const std::string& sText) { text(sText.data(), sText.size()); }
    void number(std::uintmax_t value, unsigned base)
    {
        char digits[32];
        std::size_t count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0);
        char out[32];
        for (std::size_t i = 0; i < count; ++i)
            out[i] = digits[count - 1 - i];
        text(out, count);
    }
    void decimal(std::intmax_t value)
    {
        if (value < 0) {
            text("-");
            number(std::uintmax_t(-(value + 1)) + 1, 10);
        } else {
            number(std::uintmax_t(value), 10);
        }
    }
    void hex(std::uintptr_t value)
    {
        text("0x");
        number(value, 16);
    }

private:
    int m_fd;
};

const char* signalName(int nSignal)
{
    switch (nSignal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

std::size_t readMemoryMap()
{
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::size_t length = 0;
    while (length < kMapsBufferSize - 1) {
        const ssize_t got = ::read(fd, s_maps + length, kMapsBufferSize - 1 - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += std::size_t(got);
    }
    ::close(fd);
    s_maps[length] = 0;
    return length;
}

std::uintptr_t parseHex(const char*& p)
{
    std::uintptr_t value = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            value = value * 16 + std::uintptr_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value * 16 + std::uintptr_t(c - 'a' + 10);
        else
            return value;
    }
}

const char* skipField(const char* p)
{
    while (*p && *p != ' ' && *p != '\n')
        ++p;
    while (*p == ' ')
        ++p;
    return p;
}

// Writes " <module>+0x<offset>" for an address found in the memory map.
void writeModuleOffset(SignalSafeWriter& writer, std::uintptr_t address)
{
    for (const char* line = s_maps; *line;) {
        const char* p = line;
        const std::uintptr_t low = parseHex(p);
        ++p;
        const std::uintptr_t high = parseHex(p);
        p = skipField(p);
        p = skipField(p); // permissions
        const std::uintptr_t offset = parseHex(p);
        p = skipField(p);
        p = skipField(p); // device
        p = skipField(p); // inode
        const char* end = p;
        while (*end && *end != '\n')
            ++end;
        if (address >= low && address < high && end > p) {
            writer.text(" ");
            writer.text(p, std::size_t(end - p));
            writer.text("+");
            writer.hex(address - low + offset);
            return;
        }
        line = *end ? end + 1 : end;
    }
}

bool writeDump(int nSignal, const siginfo_t* pInfo)
{
    if (s_state.dumpPath.empty())
        return false;
    if (!Brenn::Prerelease::makePrivateFolder(s_state.diagnosticsFolder.c_str()))
        return false;
    const int fd = ::open(s_state.dumpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    const std::size_t frameCount = boost::stacktrace::safe_dump_to(0, s_frames, sizeof(s_frames));
    const std::size_t mapLength = readMemoryMap();
    SignalSafeWriter writer(fd);
    writer.text(s_state.reportHeader);
    writer.text("Signal: ");
    writer.decimal(nSignal);
    writer.text(" (");
    writer.text(signalName(nSignal));
    writer.text("), code ");
    writer.decimal(pInfo ? pInfo->si_code : 0);
    if (pInfo && pInfo->si_code > 0) { // raised by the processor, not sent
        writer.text("\nFault address: ");
        writer.hex(std::uintptr_t(pInfo->si_addr));
    }
    writer.text("\nProcess: ");
    writer.decimal(::getpid());
    writer.text("\n\nStack trace:\n");
    for (std::size_t i = 0; i < frameCount && s_frames[i] != nullptr; ++i) {
        writer.text("#");
        writer.decimal(std::intmax_t(i));
        writer.text(" ");
        writer.hex(std::uintptr_t(s_frames[i]));
        writeModuleOffset(writer, std::uintptr_t(s_frames[i]));
        writer.text("\n");
    }
    writer.text("\nMemory map:\n");
    writer.text(s_maps, mapLength);
    return ::close(fd) == 0;
}

void startSenderOrTell()
{
    const int fd = s_state.senderPath.empty() ? -1 : ::open(s_state.senderPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SignalSafeWriter(STDERR_FILENO).text(s_state.senderMessage);
        return;
    }
    ::close(fd);
    const pid_t child = ::_Fork();
    if (child == 0) {
        ::execv(s_state.senderArgv[0], s_state.senderArgv.data());
        ::_exit(127);
    }
}

// Hands the signal to the handler installed before, or ends the process
// with the signal's default action.
void chainToPrevious(int nSignal, siginfo_t* pInfo, void* pContext)
{
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kCrashSignals[i] != nSignal)
            continue;
        const struct sigaction& previous = s_state.previousActions[i];
        ::sigaction(nSignal, &previous, nullptr);
        if (previous.sa_flags & SA_SIGINFO) {
            previous.sa_sigaction(nSignal, pInfo, pContext);
            return;
        }
        if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(nSignal);
            return;
        }
    }
    ::signal(nSignal, SIG_DFL);
    ::raise(nSignal);
}

// Eight hex digits that tell apart programs of one name and version kept in
// different places (an installed program and a build tree), so that their
// dumps do not replace each other.
QString buildTag(const QString& sExecutable)
{
    const QFileInfo program(sExecutable);
    const QString sCanonical = program.canonicalFilePath();
    const QString sPlace = sCanonical.isEmpty() ? program.absoluteFilePath() : sCanonical;
    return QString::fromLatin1(QCryptographicHash::hash(sPlace.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

std::string encodePath(const QString& sPath)
{
    return QFile::encodeName(sPath).toStdString();
}

} // namespace

CMiniDumper::CMiniDumper()
{
    BRENN_CHECK(m_sExecutable.isEmpty(), "m_sExecutable.IsEmpty()");
    BRENN_CHECK(m_sDumpPath.isEmpty(), "m_sDumpPath.IsEmpty()");
    BRENN_CHECK(m_sCrashferry.isEmpty(), "m_sCrashferry.IsEmpty()");
    m_sExecutable = Brenn::Util::getLongPathName(Brenn::Locator::getLocation(LOCATION_FILE_MODULE));
    m_sModuleName = Brenn::Util::getFileTitle(m_sExecutable);
    m_sDumpPath = getDumpPath(m_sExecutable);
    const QString sBeside = Brenn::Util::getLongPathName(Brenn::Locator::getLocation(LOCATION_DIR_PROGRAM)) + kSenderName;
    m_sCrashferry = BrennFile::FileExists(sBeside)
                        ? sBeside
                        : Brenn::Locator::getLocation(LOCATION_DIR_COMMONPELIX) + kSenderName;

    s_state.dumpPath = encodePath(m_sDumpPath);
    QString sFolder = Brenn::Prerelease::getDiagnosticsFolder();
    sFolder.chop(1); // a trailing "/" would follow a symbolic link in the folder's place
    s_state.diagnosticsFolder = encodePath(sFolder);
    s_state.reportHeader = (QStringLiteral("Crash report of ") + m_sModuleName + QStringLiteral("\nProgram: ")
                            + m_sExecutable + QStringLiteral("\n"))
                               .toStdString();
    s_state.senderPath = encodePath(m_sCrashferry);
    s_state.senderMessage =
        FormatString(L"An error occurred in \"%s\"\nand a diagnostic file has been saved to\n\"%s\"\n", m_sModuleName,
                     m_sDumpPath)
            .toStdString();
    s_state.lostMessage = FormatString(L"An error occurred in \"%s\"\nand no diagnostic file could be saved in\n\"%s\"\n",
                                       m_sModuleName, Brenn::Prerelease::getDiagnosticsFolder())
                              .toStdString();
    s_state.senderArguments = {s_state.senderPath, encodePath(m_sExecutable)};
    s_state.senderArgv.clear();
    for (std::string& argument : s_state.senderArguments)
        s_state.senderArgv.push_back(argument.data());
    s_state.senderArgv.push_back(nullptr);
    installHandlers();
}

CMiniDumper::~CMiniDumper()
{
    restoreHandlers();
    m_sExecutable.clear();
    m_sModuleName.clear();
    m_sDumpPath.clear();
    m_sCrashferry.clear();
}

QString CMiniDumper::getDumpPath(const QString& sExecutable)
{
    if (!Brenn::Prerelease::createDiagnosticsFolder())
        return QString();
    const QString sFolder = Brenn::Prerelease::getDiagnosticsFolder();
    CVersionBlockDynamic block(sExecutable);
    const FourPartVersion version = block.isValid() ? block.getFileVersion() : FourPartVersion();
    const bool bValid = version.size() == 4;
    BRENN_CHECK(bValid, "bValid && _T(\"Invalid version number\")");
    const QString sVersion = bValid ? CVersionBase::formatVersion(version) : QStringLiteral("UnknownVersion");
    return sFolder + sVersion + '_' + Brenn::Util::getFileTitle(sExecutable) + '_' + buildTag(sExecutable)
           + QStringLiteral(".dmp");
}

void CMiniDumper::TopLevelFilter(int nSignal, siginfo_t* pInfo, void* pContext)
{
    if (!s_bHandling) {
        s_bHandling = 1;
        if (writeDump(nSignal, pInfo))
            startSenderOrTell();
        else
            SignalSafeWriter(STDERR_FILENO).text(s_state.lostMessage);
    }
    chainToPrevious(nSignal, pInfo, pContext);
}

void CMiniDumper::installHandlers()
{
    // Load the unwinder now, so that no crash is the first to need it.
    boost::stacktrace::safe_dump_to(0, s_frames, sizeof(s_frames));
    stack_t alternate = {};
    alternate.ss_sp = s_alternateStack;
    alternate.ss_size = kAlternateStackSize;
    ::sigaltstack(&alternate, &s_state.previousStack);
    struct sigaction action = {};
    action.sa_sigaction = &CMiniDumper::TopLevelFilter;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int nSignal : kCrashSignals)
        sigaddset(&action.sa_mask, nSignal);
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &action, &s_state.previousActions[i]);
    s_bHandling = 0;
    s_state.bInstalled = true;
}

void CMiniDumper::restoreHandlers()
{
    if (!s_state.bInstalled)
        return;
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kCrashSignals[i], &s_state.previousActions[i], nullptr);
    ::sigaltstack(&s_state.previousStack, nullptr);
    s_state.bInstalled = false;
}

} // namespace Brenn
