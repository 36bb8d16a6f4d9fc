#pragma once

#include <QString>

#include <functional>

class QWidget;

// After a crash the next start tells the user that a diagnostic file was
// saved, and offers to open its folder. Each dump is told of once. A
// diagnostics folder in which no dump can be saved is told of once too.
namespace CrashNotice {

// The dump when it was written after the last one the user was told of
// (or none was told of yet), else empty. Finding one marks it told.
QString DumpToTell(const QString& dumpPath);

// Says where the dump is and, on Yes, opens its folder with `openFolder`;
// when that fails, shows the folder's path instead.
void Tell(const QString& dumpPath, QWidget* parent, const std::function<bool(const QString&)>& openFolder);

// The folder when no dump can be saved in it (`dumpPath` is empty) and the
// user was not told of that folder yet, else empty. A folder that is usable
// again is forgotten, so that it is told of again if it fails later.
QString UnusableFolderToTell(const QString& dumpPath, const QString& folder);

// Says that crash reports cannot be saved in `folder` and what to do about it.
void TellUnusableFolder(const QString& folder, QWidget* parent);

// The desktop's file manager on a folder; false when the desktop has none to start.
bool OpenFolder(const QString& folder);

} // namespace CrashNotice
