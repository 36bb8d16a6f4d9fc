#pragma once

#include <QString>

#include <functional>

class QWidget;

// After a crash the next start tells the user that a diagnostic file was
// saved, and offers to open its folder. Each dump is told of once.
namespace CrashNotice {

// The dump when it was written after the last one the user was told of
// (or none was told of yet), else empty. Finding one marks it told.
QString DumpToTell(const QString& dumpPath);

// Says where the dump is and, on Yes, opens its folder with `openFolder`;
// when that fails, shows the folder's path instead.
void Tell(const QString& dumpPath, QWidget* parent, const std::function<bool(const QString&)>& openFolder);

// The desktop's file manager on a folder; false when the desktop has none to start.
bool OpenFolder(const QString& folder);

} // namespace CrashNotice
