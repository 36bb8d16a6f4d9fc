#include "platform/util/SaveFile.h"

#include <QBuffer>
#include <QSaveFile>

namespace Pelix::Util {

QString SaveFileWith(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // The content is made in memory first, so that the file's writes can be checked whole.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    if (!write(content))
        return QStringLiteral("cannot write %1: the content could not be made").arg(path);
    return SaveBytes(path, content.data());
}

QString SaveBytes(const QString& path, const QByteArray& bytes, bool* opened)
{
    QSaveFile file(path);
    // Unbuffered: a failing write reports the system's reason (a full disk) itself.
    const bool open = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (opened)
        *opened = open;
    if (!open)
        return QStringLiteral("cannot open %1 for writing: %2").arg(path, file.errorString());
    // A short write (the disk filling up) is followed by one that fails with the system's reason.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("cannot write %1: %2").arg(path, reason);
    }
    return {};
}

} // namespace Pelix::Util
