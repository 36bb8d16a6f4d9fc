#include "platform/fileio/BinaryStream.h"


#include <bit>
#include <cstring>

namespace Pelix::FileIO {

namespace {

template <class T> void StoreLittleEndian(char* out, T v)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

template <class T> T LoadLittleEndian(const char* in)
{
    T v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<T>(static_cast<unsigned char>(in[i])) << (8 * i);
    return v;
}

} // namespace

template <class T> void CBinaryWriter::Put(T v)
{
    char buf[sizeof(T)];
    StoreLittleEndian(buf, v);
    m_bytes.append(buf, sizeof(T));
}

template <class T> void CBinaryWriter::Patch(qsizetype at, T v)
{
    StoreLittleEndian(m_bytes.data() + at, v);
}

void CBinaryWriter::WriteU32(std::uint32_t v) { Put(v); }
void CBinaryWriter::WriteInt(std::int32_t v) { Put(static_cast<std::uint32_t>(v)); }
void CBinaryWriter::WriteI64(std::int64_t v) { Put(static_cast<std::uint64_t>(v)); }
void CBinaryWriter::PatchU32(qsizetype at, std::uint32_t v) { Patch(at, v); }
void CBinaryWriter::PatchInt(qsizetype at, std::int32_t v) { Patch(at, static_cast<std::uint32_t>(v)); }
void CBinaryWriter::PatchI64(qsizetype at, std::int64_t v) { Patch(at, static_cast<std::uint64_t>(v)); }
void CBinaryWriter::WriteFloat(float v) { Put(std::bit_cast<std::uint32_t>(v)); }
void CBinaryWriter::WriteDouble(double v) { Put(std::bit_cast<std::uint64_t>(v)); }

void CBinaryWriter::WriteString(const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    WriteInt(static_cast<std::int32_t>(utf8.size()));
    m_bytes.append(utf8);
}

CBinaryReader::CBinaryReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

template <class T> bool CBinaryReader::Get(T& v)
{
    if (Remaining() < static_cast<qsizetype>(sizeof(T)))
        return false;
    v = LoadLittleEndian<T>(m_bytes.constData() + m_pos);
    m_pos += sizeof(T);
    return true;
}

bool CBinaryReader::ReadU32(std::uint32_t& v) { return Get(v); }

bool CBinaryReader::ReadBytes(char* out, qsizetype size)
{
    if (size < 0 || Remaining() < size)
        return false;
    std::memcpy(out, m_bytes.constData() + m_pos, static_cast<std::size_t>(size));
    m_pos += size;
    return true;
}

bool CBinaryReader::ReadInt(std::int32_t& v)
{
    std::uint32_t u = 0;
    if (!Get(u))
        return false;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool CBinaryReader::ReadI64(std::int64_t& v)
{
    std::uint64_t u = 0;
    if (!Get(u))
        return false;
    v = static_cast<std::int64_t>(u);
    return true;
}

bool CBinaryReader::ReadFloat(float& v)
{
    std::uint32_t u = 0;
    if (!Get(u))
        return false;
    v = std::bit_cast<float>(u);
    return true;
}

bool CBinaryReader::ReadDouble(double& v)
{
    std::uint64_t u = 0;
    if (!Get(u))
        return false;
    v = std::bit_cast<double>(u);
    return true;
}

bool CBinaryReader::ReadBool(bool& v)
{
    char c = 0;
    if (!ReadBytes(&c, 1))
        return false;
    v = c != 0;
    return true;
}

bool CBinaryReader::ReadString(QByteArray& bytes)
{
    const qsizetype start = m_pos;
    std::int32_t length = 0;
    if (!ReadInt(length) || length < 0 || Remaining() < length) {
        m_pos = start;
        return false;
    }
    bytes = m_bytes.mid(m_pos, length);
    m_pos += length;
    return true;
}

bool CBinaryReader::PushLimit(std::int64_t length)
{
    if (length < 0 || length > Remaining())
        return false;
    m_limits.push_back(m_pos + static_cast<qsizetype>(length));
    return true;
}

void CBinaryReader::PopLimit()
{
    if (m_limits.empty())
        return;
    m_pos = m_limits.back();
    m_limits.pop_back();
}

} // namespace Pelix::FileIO
