/*
 * Sends program starts and path openings through one launcher held in Current, so Replace
 * redirects both together. An empty program name is the signal to open a path, which is why
 * StartDetached refuses it.
 */
#include "shell/DesktopLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace DesktopLauncher {

namespace {

bool LaunchOnDesktop(const QString& program, const QStringList& arguments)
{
    if (program.isEmpty())
        return !arguments.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(arguments.front()));
    return QProcess::startDetached(program, arguments);
}

Launcher& Current()
{
    // Made on first use, so it is ready however early a caller comes.
    static Launcher launcher = LaunchOnDesktop;
    return launcher;
}

} // namespace

bool StartDetached(const QString& program, const QStringList& arguments)
{
    return !program.isEmpty() && Current()(program, arguments);
}

bool OpenLocalPath(const QString& path) { return Current()(QString(), {path}); }

Launcher Replace(Launcher launcher)
{
    Launcher previous = std::move(Current());
    Current() = std::move(launcher);
    return previous;
}

} // namespace DesktopLauncher
