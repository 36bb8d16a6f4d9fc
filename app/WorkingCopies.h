#pragma once

#include <QString>

// The folder that holds the working copies of opened documents: private to
// the user (<temporary folder>/kerv-<user id>, mode 0700) with one folder per
// process named by its id and a random part. Copies of processes that no longer run are
// removed when the folder is first used; a process's own copies go with its
// documents, and on SIGTERM, SIGINT and SIGHUP.
namespace WorkingCopies {

// This process's folder, made on first use (mode 0700); empty with reason
// set when it cannot be made safely (the user's folder belongs to someone
// else, or is not a real folder).
QString ProcessFolder(QString* reason = nullptr);

// Removes the folders of processes that no longer run, in the user's folder.
void RemoveStale();

// Copies removed when a termination signal ends the process.
void Track(const QString& path);
void Untrack(const QString& path);

} // namespace WorkingCopies
