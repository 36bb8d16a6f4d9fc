#include "platform/fileio/TextBytes.h"

#include <QStringDecoder>

namespace Pelix::FileIO {

QString TextFromUtf8(const char* bytes, qsizetype size)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes, size));
}

} // namespace Pelix::FileIO
