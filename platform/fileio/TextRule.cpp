#include "platform/fileio/TextRule.h"

#include <QStringList>

#include <algorithm>

namespace Pelix::FileIO {

namespace {

// The length of the well-formed UTF-8 character at position i, or 0 when
// none starts there (the table of well-formed byte sequences of the Unicode
// standard, chapter 3).
qsizetype CharacterLength(QByteArrayView text, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // shorter forms are overlong
        if (lead == 0xED)
            high = 0x9F; // ED A0 to ED BF encode the surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // shorter forms are overlong
        if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0; // a continuation byte, C0 and C1 (overlong forms) or F5 to FF
    }
    if (text.size() - i < length || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// The bytes that the lead byte at position i claims, in hexadecimal ("ED A0 80").
QString ClaimedBytes(QByteArrayView text, qsizetype i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    const qsizetype claimed = lead >= 0xF0 && lead <= 0xF7 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC0 && lead <= 0xDF ? 2 : 1;
    QStringList hex;
    for (qsizetype k = i; k < std::min(i + claimed, text.size()); ++k)
        hex << QStringLiteral("%1").arg(static_cast<unsigned char>(text[k]), 2, 16, QLatin1Char('0')).toUpper();
    return hex.join(QLatin1Char(' '));
}

} // namespace

QString TextFault(QByteArrayView utf8)
{
    for (qsizetype i = 0; i < utf8.size();) {
        if (utf8[i] == '\0')
            return QStringLiteral("holds a NUL character (\\u0000), which no text may hold");
        const qsizetype length = CharacterLength(utf8, i);
        if (length == 0)
            return QStringLiteral("is not UTF-8 text: %1 at byte %2 encodes no character")
                .arg(ClaimedBytes(utf8, i))
                .arg(i + 1);
        i += length;
    }
    return {};
}

} // namespace Pelix::FileIO
