#pragma once

#include <QByteArrayView>

#include <cstdint>

namespace Pelix::FileIO {

// The CRC-32 of the bytes (the polynomial of zlib and PNG, 0xEDB88320
// reflected; the CRC-32 of "123456789" is 0xCBF43926).
std::uint32_t Crc32(QByteArrayView bytes);

} // namespace Pelix::FileIO
