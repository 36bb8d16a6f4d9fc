/*
 * Marks a backup copy as in use with an advisory flock: Hold keeps the locked descriptor open,
 * Release closes it, and IsHeld probes with a descriptor of its own.
 */
#include "app/BackupLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

int OpenForLock(const QString& path) { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC); }

} // namespace

BackupLock::~BackupLock() { Release(); }

bool BackupLock::Hold(const QString& path)
{
    // Released first, so a Hold that fails leaves nothing held.
    Release();
    const int descriptor = OpenForLock(path);
    if (descriptor < 0)
        return false;
    // Without LOCK_NB the call would wait until the other holder let go.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    m_nDescriptor = descriptor;
    return true;
}

void BackupLock::Release()
{
    if (m_nDescriptor < 0)
        return;
    ::close(m_nDescriptor); // closing lets the lock go
    m_nDescriptor = -1;
}

bool BackupLock::IsHeld(const QString& path)
{
    const int descriptor = OpenForLock(path);
    if (descriptor < 0)
        return false;
    // A shared lock is refused only while another open copy holds it exclusively.
    const bool held = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}
