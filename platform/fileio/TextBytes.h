#pragma once

#include <QString>

namespace Pelix::FileIO {

// A text of a data file from its UTF-8 bytes, character for character: a
// leading U+FEFF is part of the text (QString::fromUtf8 would take it for a
// byte-order mark and drop it). Malformed bytes read as U+FFFD.
QString TextFromUtf8(const char* bytes, qsizetype size);

} // namespace Pelix::FileIO
