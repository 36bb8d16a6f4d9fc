#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Pelix::FileIO {

// Little-endian writer into memory.
class CBinaryWriter
{
public:
    void WriteBytes(const char* data, qsizetype size) { m_bytes.append(data, size); }
    void WriteU32(std::uint32_t v);
    void WriteInt(std::int32_t v);
    void WriteI64(std::int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteBool(bool v) { m_bytes.append(static_cast<char>(v ? 1 : 0)); }
    void WriteString(const QString& s);

    // Overwrites bytes written earlier (lengths and counts known only later).
    void PatchU32(qsizetype at, std::uint32_t v);
    void PatchInt(qsizetype at, std::int32_t v);
    void PatchI64(qsizetype at, std::int64_t v);
    void Truncate(qsizetype size) { m_bytes.truncate(size); }

    qsizetype Size() const { return m_bytes.size(); }
    const QByteArray& Bytes() const { return m_bytes; }

private:
    template <class T> void Put(T v);
    template <class T> void Patch(qsizetype at, T v);

    QByteArray m_bytes;
};

// Little-endian reader over memory. Reads are bounded by the innermost
// limit (a record, a module, the whole buffer); a read that would pass it
// fails and moves nothing.
class CBinaryReader
{
public:
    explicit CBinaryReader(QByteArray bytes = {});

    bool ReadBytes(char* out, qsizetype size);
    bool ReadU32(std::uint32_t& v);
    bool ReadInt(std::int32_t& v);
    bool ReadI64(std::int64_t& v);
    bool ReadFloat(float& v);
    bool ReadDouble(double& v);
    bool ReadBool(bool& v);
    // The bytes of a string, as they are (the file layer checks them as text).
    bool ReadString(QByteArray& bytes);

    // Bytes left before the innermost limit.
    qsizetype Remaining() const { return Limit() - m_pos; }
    qsizetype Position() const { return m_pos; }
    // The bytes from position from (inclusive) to to (exclusive).
    QByteArrayView Span(qsizetype from, qsizetype to) const
    {
        return QByteArrayView(m_bytes).sliced(from, to - from);
    }

    // Narrows reading to the next length bytes; false when fewer remain.
    bool PushLimit(std::int64_t length);
    // Skips what is left inside the innermost limit and drops it.
    void PopLimit();
    // Skips to the innermost limit without dropping it.
    void SkipToLimit() { m_pos = Limit(); }
    // Skips up to size bytes, stopping at the innermost limit.
    void SkipBytes(qsizetype size) { m_pos += std::min(size, Remaining()); }
    int Depth() const { return static_cast<int>(m_limits.size()); }

private:
    template <class T> bool Get(T& v);
    qsizetype Limit() const { return m_limits.empty() ? m_bytes.size() : m_limits.back(); }

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    std::vector<qsizetype> m_limits;
};

} // namespace Pelix::FileIO
