#include "app/WorkingCopies.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace WorkingCopies {

namespace {

constexpr mode_t kPrivate = S_IRWXU;

// The tracked copies, read by the signal handler: a slot is in use while its flag is set.
constexpr std::size_t kSlots = 64;
constexpr std::size_t kPathBytes = 4096;
struct Slot
{
    std::atomic<bool> used{false};
    char path[kPathBytes] = {};
};
std::array<Slot, kSlots> g_slots;
char g_processFolder[kPathBytes] = {};
char g_userFolder[kPathBytes] = {};
std::mutex g_slotsMutex;

QString UserFolder() { return QDir(QDir::tempPath()).filePath(QStringLiteral("kerv-%1").arg(::getuid())); }

// This process's folder name: its id, by which other processes know when the
// folder is stale, then a random part. Process ids are reused: a folder left
// by an ended process with this id may be being removed as stale by another
// process's clean-up, so it must never be the one this process uses.
QString ProcessFolderName()
{
    static std::mutex mutex;
    static pid_t owner = 0;
    static QString name;
    const std::lock_guard lock(mutex);
    if (owner != ::getpid()) { // chosen again in a forked child
        owner = ::getpid();
        name = QStringLiteral("%1-%2").arg(owner).arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    }
    return name;
}

// The process id that names a process folder (the part before the first '-').
qint64 FolderProcess(const QString& name, bool* number)
{
    return name.section(QLatin1Char('-'), 0, 0).toLongLong(number);
}

// Makes path a folder of this user with mode 0700, or confirms it is one;
// *error is ENOENT when the path went away meanwhile (its parent removed).
bool MakePrivateFolder(const QString& path, QString& reason, int* error)
{
    const QByteArray native = QFile::encodeName(path);
    *error = 0;
    if (::mkdir(native.constData(), kPrivate) != 0 && errno != EEXIST) {
        *error = errno;
        reason = QStringLiteral("cannot make the folder %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(*error)));
        return false;
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        *error = errno;
        reason = QStringLiteral("cannot make the folder %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(*error)));
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        reason = QStringLiteral("%1 is not a folder of this user").arg(path);
        return false;
    }
    if ((info.st_mode & 0777) != kPrivate && ::chmod(native.constData(), kPrivate) != 0) {
        *error = errno;
        reason = QStringLiteral("cannot make the folder %1 private").arg(path);
        return false;
    }
    return true;
}

// The user's folder, then this process's folder inside it. Another Kerv
// ending meanwhile removes the user's folder while it is empty; the folders
// are then made again, so that its exit never costs this process a document.
bool MakeProcessFolder(const QString& user, const QString& folder, QString& why)
{
    constexpr int kAttempts = 100;
    static std::once_flag once;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int error = 0;
        if (MakePrivateFolder(user, why, &error)) {
            std::call_once(once, RemoveStale);
            if (MakePrivateFolder(folder, why, &error))
                return true;
        }
        if (error != ENOENT)
            return false;
    }
    return false;
}

bool ProcessRuns(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The process folder, then the user's folder when no other process keeps
// anything there (rmdir leaves a folder that is not empty).
void RemoveFoldersIfEmpty()
{
    if (g_processFolder[0])
        ::rmdir(g_processFolder);
    if (g_userFolder[0])
        ::rmdir(g_userFolder);
}

// Removes the tracked copies and the process folder, then ends as the signal would.
void OnTerminationSignal(int signal)
{
    for (Slot& slot : g_slots)
        if (slot.used.load())
            ::unlink(slot.path);
    RemoveFoldersIfEmpty();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Handlers for the termination signals that nothing else handles.
void InstallSignalHandlers()
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(signal, OnTerminationSignal);
    }
}

} // namespace

QString ProcessFolder(QString* reason)
{
    QString why;
    const QString user = UserFolder();
    const QString folder = QDir(user).filePath(ProcessFolderName());
    const auto fail = [&] {
        if (reason)
            *reason = why;
        return QString();
    };
    if (!MakeProcessFolder(user, folder, why))
        return fail();
    const QByteArray native = QFile::encodeName(folder);
    const QByteArray userNative = QFile::encodeName(user);
    if (native.size() < static_cast<qsizetype>(kPathBytes) && !g_processFolder[0]) {
        std::memcpy(g_processFolder, native.constData(), native.size() + 1);
        std::memcpy(g_userFolder, userNative.constData(), userNative.size() + 1);
        InstallSignalHandlers();
        std::atexit(RemoveFoldersIfEmpty); // once the documents took their copies along
    }
    return folder;
}

void RemoveStale()
{
    const QDir user(UserFolder());
    for (const QString& name : user.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = FolderProcess(name, &number);
        if (number && !ProcessRuns(pid))
            QDir(user.filePath(name)).removeRecursively();
    }
}

void Track(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.size() >= static_cast<qsizetype>(kPathBytes))
        return;
    const std::lock_guard lock(g_slotsMutex);
    for (Slot& slot : g_slots) {
        if (slot.used.load())
            continue;
        std::memcpy(slot.path, native.constData(), native.size() + 1);
        slot.used.store(true);
        return;
    }
}

void Untrack(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const std::lock_guard lock(g_slotsMutex);
    for (Slot& slot : g_slots)
        if (slot.used.load() && native == slot.path)
            slot.used.store(false);
}

} // namespace WorkingCopies
