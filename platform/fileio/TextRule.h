#pragma once

#include <QByteArrayView>
#include <QString>

namespace Pelix::FileIO {

// The one rule for the texts of a data file, binary and JSON alike: a text
// is UTF-8 (every byte part of a character's shortest encoding, and no
// surrogate, which stands for no character) and holds no NUL character
// (every window, report and message would show the text cut at it).
// Returns what breaks the rule, to follow the field's name ("holds a NUL
// character ..."), or an empty text when the bytes are a text.
QString TextFault(QByteArrayView utf8);

} // namespace Pelix::FileIO
