#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The one road by which the program starts another program or hands a
// place to the desktop (mail client, file manager, a second Kerv). Tests put
// their own launcher in its place, so that no test starts anything outside
// itself.
namespace DesktopLauncher {

// Starts program with arguments (an argument list, never a command line),
// or opens a local folder or file with the desktop's own program when
// program is empty (arguments then holds the path); false when it could not.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

bool StartDetached(const QString& program, const QStringList& arguments);
bool OpenLocalPath(const QString& path);

// Puts launcher in place of the desktop's; returns the one it replaces.
Launcher Replace(Launcher launcher);

} // namespace DesktopLauncher
