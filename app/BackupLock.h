#pragma once

#include <QString>

// The lock a running program holds on a backup copy it keeps. The system
// lets the lock go when the program ends, however it ends (a crash too), so
// another program can tell a copy that a running program keeps from one left
// by a run that has ended.
class BackupLock
{
public:
    BackupLock() = default;
    ~BackupLock();
    BackupLock(const BackupLock&) = delete;
    BackupLock& operator=(const BackupLock&) = delete;

    // Holds the copy at path (written afresh, so held anew), letting any
    // copy held before go; false when the copy cannot be opened or locked.
    bool Hold(const QString& path);
    void Release();

    // Whether a running program holds the copy at path.
    static bool IsHeld(const QString& path);

private:
    int m_nDescriptor = -1;
};
