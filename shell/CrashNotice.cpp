/*
 * Decides whether the user has to be told of a crash dump or of an unusable diagnostics folder,
 * and shows the messages. The two functions that decide compare their arguments with what the
 * profile remembers, and record the news as told before they return it. A second call in the same
 * state therefore returns empty, so the caller must pass a non-empty result on to the matching
 * message function.
 */
#include "shell/CrashNotice.h"

#include "platform/gui/Prompter.h"
#include "platform/util/Profile.h"
#include "shell/DesktopLauncher.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace CrashNotice {

namespace {
const char* const kSection = "Diagnostics";
const char* const kToldKey = "Crash Dump Told";
const char* const kUnusableToldKey = "Unusable Folder Told";
} // namespace

QString DumpToTell(const QString& dumpPath)
{
    const QFileInfo dump(dumpPath);
    if (dumpPath.isEmpty() || !dump.isFile())
        return QString();
    const auto settings = Pelix::Util::OpenPelixProfile(QString::fromLatin1(kSection));
    const qint64 written = dump.lastModified().toMSecsSinceEpoch();
    // Without a stored time the default of -1 lies below the time of any dump written since 1970,
    // so the dump is told of. With 5000 stored, a dump of 5000 is passed over and one of 5001 is
    // told of.
    if (settings->value(QString::fromLatin1(kToldKey), qint64(-1)).toLongLong() >= written)
        return QString();
    settings->setValue(QString::fromLatin1(kToldKey), written);
    return dumpPath;
}

void Tell(const QString& dumpPath, QWidget* parent, const std::function<bool(const QString&)>& openFolder)
{
    using P = Pelix::Prompter;
    const QString text = QStringLiteral("An error occurred in \"Kerv\"\nand a diagnostic file has been saved to\n\"%1\"\n\n"
                                        "Would you like to open the Pelix diagnostic folder?")
                             .arg(QDir::toNativeSeparators(dumpPath));
    if (P::Message(text, P::Buttons::YesNo, P::Icon::Warning, P::Answer::No, parent) != P::Answer::Yes)
        return;
    const QString folder = QFileInfo(dumpPath).absolutePath();
    // The function must hold something callable, since an empty std::function throws when called.
    if (!openFolder(folder))
        P::Message(QStringLiteral("The diagnostic folder could not be opened on this desktop. It is:\n%1")
                       .arg(QDir::toNativeSeparators(folder)),
                   P::Buttons::Ok, P::Icon::Information, P::Answer::Ok, parent);
}

QString UnusableFolderToTell(const QString& dumpPath, const QString& folder)
{
    const auto settings = Pelix::Util::OpenPelixProfile(QString::fromLatin1(kSection));
    const QString key = QString::fromLatin1(kUnusableToldKey);
    if (!dumpPath.isEmpty()) {
        settings->remove(key);
        return QString();
    }
    const QString named = folder.isEmpty() ? QStringLiteral("(no writable temporary folder)") : folder;
    // One folder is remembered: when A fails, then B, then A again, A is told of twice.
    if (settings->contains(key) && settings->value(key).toString() == named)
        return QString();
    settings->setValue(key, named);
    return named;
}

void TellUnusableFolder(const QString& folder, QWidget* parent)
{
    using P = Pelix::Prompter;
    P::Message(QStringLiteral("Kerv cannot save crash reports in the diagnostic folder\n\"%1\"\n\n"
                              "It could not be made, is not a folder or belongs to another user. If Kerv fails, "
                              "no diagnostic file will be saved until the folder can be used: remove or rename "
                              "what stands in its place, or set TMPDIR to another folder.")
                   .arg(QDir::toNativeSeparators(folder)),
               P::Buttons::Ok, P::Icon::Warning, P::Answer::Ok, parent);
}

bool OpenFolder(const QString& folder) { return DesktopLauncher::OpenLocalPath(folder); }

} // namespace CrashNotice
