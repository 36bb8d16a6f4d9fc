#pragma once

#include <QString>

#include <functional>

class QByteArray;
class QIODevice;

namespace Pelix::Util {

// Makes the content with write (false when it failed), then writes the file
// at path through a temporary file beside it that is renamed over path only
// once every byte reached the disk: a write that fails (a full disk, a
// read-only folder) leaves the file at path as it was. Empty when the file
// was saved, else why not.
QString SaveFileWith(const QString& path, const std::function<bool(QIODevice&)>& write);
// Writes bytes to path the same way; opened, when given, tells whether the
// temporary file could be made at all.
QString SaveBytes(const QString& path, const QByteArray& bytes, bool* opened = nullptr);

} // namespace Pelix::Util
