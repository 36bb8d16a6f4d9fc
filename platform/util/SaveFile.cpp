#include "platform/util/SaveFile.h"

#include <QBuffer>
#include <QSaveFile>

namespace Pelix::Util {

QString SaveFileWith(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // The content is made in memory first, so that the file's one write can be checked whole.
    QBuffer content;
    content.open(QIODevice::WriteOnly);
    if (!write(content))
        return QStringLiteral("cannot write %1: the content could not be made").arg(path);
    const QByteArray& bytes = content.data();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("cannot open %1 for writing: %2").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("cannot write %1: %2").arg(path, reason);
    }
    return {};
}

} // namespace Pelix::Util
