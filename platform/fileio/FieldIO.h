#pragma once

#include "platform/fileio/DataFile.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <climits>
#include <type_traits>
#include <vector>

namespace Pelix::FileIO {

// The record version an entity writes when none is given: its latest layout.
constexpr int kLatestVersion = INT_MAX;

// The texts of a bool written as text in JSON results.
inline const QString kYes = QStringLiteral("YES");
inline const QString kNo = QStringLiteral("NO");

// Entities describe their record once, as a template over one of the two
// classes below (Transfer(io, self)); the reader fills the fields, the
// writer writes them, so layout and names can never differ between the two.
// Version() is the record version of the enclosing module record: a field
// added in version n is transferred only when Version() >= n. Reading JSON,
// a field that the record leaves out keeps the value it has (entities are
// read into new ones, so a left-out field takes a new model's value).
class CFieldReader
{
public:
    CFieldReader(CDataFile& file, int version) : m_file(file), m_version(version) {}

    static constexpr bool Reading = true;
    int Version() const { return m_version; }
    CFieldReader WithVersion(int version) const { return CFieldReader(m_file, version); }
    CDataFile& File() { return m_file; }

    // Whether the field is there to read (always in the binary form).
    bool Present(const char* name) const { return !name || !m_file.IsJson() || m_file.HasMember(name); }

    void Int(const char* name, int& v) { if (Present(name)) v = m_file.ReadInt(name); }
    void Unsigned(const char* name, unsigned& v) { if (Present(name)) v = static_cast<unsigned>(m_file.ReadInt(name)); }
    // A byte is stored as an int: one outside 0 to 255 fails the read rather than wrap (257 is not 1).
    void Byte(const char* name, unsigned char& v)
    {
        if (!Present(name))
            return;
        const int read = m_file.ReadInt(name);
        if (read < 0 || read > UCHAR_MAX) {
            m_file.Fail(QStringLiteral("field \"%1\" holds %2, outside 0 to %3").arg(QString::fromUtf8(name)).arg(read).arg(UCHAR_MAX));
            return;
        }
        v = static_cast<unsigned char>(read);
    }
    void Float(const char* name, float& v, const char* = nullptr) { if (Present(name)) v = m_file.ReadFloat(name); }
    void Double(const char* name, double& v, const char* = nullptr) { if (Present(name)) v = m_file.ReadDouble(name); }
    // A double whose NaN means "not set".
    void OptionalDouble(const char* name, double& v, const char* = nullptr)
    {
        if (Present(name))
            v = m_file.ReadOptionalDouble(name);
    }
    void Bool(const char* name, bool& v) { if (Present(name)) v = m_file.ReadBool(name); }
    void String(const char* name, QString& v) { if (Present(name)) v = m_file.ReadString(name); }
    // A double stored as a float in records older than threshold.
    void FloatNowDouble(const char* name, double& v, int threshold, const char* = nullptr)
    {
        if (Present(name))
            v = m_file.ReadFloatNowDouble(name, m_version, threshold);
    }

    // JSON values named by id.
    void Int(JsonNameID id, int& v) { Int(JsonName(id), v); }
    void Double(const StorageName& name, double& v) { Double(JsonName(name.id), v); }
    void Double(const StorageName& name, float& v) { Float(JsonName(name.id), v); }
    void YesNo(JsonNameID id, bool& v)
    {
        if (!Present(JsonName(id)))
            return;
        const QString text = m_file.ReadString(JsonName(id));
        if (text != kYes && text != kNo && !m_file.Failed())
            m_file.Fail(QStringLiteral("field \"%1\" is neither YES nor NO").arg(QString::fromUtf8(JsonName(id))));
        v = text == kYes;
    }

    // A nested entity of class T: body() transfers its fields.
    template <class T, class Body> void Entity(const char* name, Body&& body) { Object(name, body); }
    template <class T, class Element> void EntityList(const char* name, std::vector<T>& list, int minBytes, Element&& element)
    {
        List(name, list, minBytes, element);
    }

    // A nested object: body() transfers its fields.
    template <class Body> void Object(const char* name, Body&& body)
    {
        if (!Present(name))
            return;
        m_file.ReadObjectStart(name);
        body();
        m_file.ReadObjectEnd();
    }

    // A list of objects; element(item) transfers one. minBytes is the least
    // an element takes in the binary form (bounds the count read).
    template <class T, class Element> void List(const char* name, std::vector<T>& list, int minBytes, Element&& element)
    {
        if (!Present(name))
            return;
        list.clear();
        const int n = m_file.ReadArrayStart(name, minBytes);
        for (int i = 0; i < n && !m_file.Failed(); ++i) {
            T item{};
            m_file.ReadElementStart();
            element(item);
            m_file.ReadElementEnd();
            list.push_back(std::move(item));
        }
        m_file.ReadArrayEnd();
    }

    // A list of plain values (int, float, double or bool).
    template <class T> void Values(const char* name, std::vector<T>& list)
    {
        if (!Present(name))
            return;
        list.clear();
        const int n = m_file.ReadArrayStart(name, ValueBytes<T>());
        for (int i = 0; i < n && !m_file.Failed(); ++i)
            list.push_back(ReadValue<T>());
        m_file.ReadArrayEnd();
    }

    // A fixed number of plain values; a list of another length fails the read.
    template <class T, std::size_t N> void Values(const char* name, std::array<T, N>& values)
    {
        if (!Present(name))
            return;
        const int n = m_file.ReadArrayStart(name, ValueBytes<T>());
        if (n != static_cast<int>(N) && !m_file.Failed())
            m_file.Fail(QStringLiteral("list \"%1\" holds %2 values, not %3").arg(QString::fromUtf8(name)).arg(n).arg(N));
        for (std::size_t i = 0; i < N; ++i)
            values[i] = m_file.Failed() ? T{} : ReadValue<T>();
        m_file.ReadArrayEnd();
    }

private:
    template <class T> static constexpr int ValueBytes() { return std::is_same_v<T, bool> ? 1 : int(sizeof(T)); }
    template <class T> T ReadValue()
    {
        if constexpr (std::is_same_v<T, bool>)
            return m_file.ReadBool(nullptr);
        else if constexpr (std::is_same_v<T, float>)
            return m_file.ReadFloat(nullptr);
        else if constexpr (std::is_same_v<T, double>)
            return m_file.ReadDouble(nullptr);
        else
            return static_cast<T>(m_file.ReadInt(nullptr));
    }

    CDataFile& m_file;
    int m_version;
};

class CFieldWriter
{
public:
    CFieldWriter(CDataFile& file, int version) : m_file(file), m_version(version) {}

    static constexpr bool Reading = false;
    int Version() const { return m_version; }
    CFieldWriter WithVersion(int version) const { return CFieldWriter(m_file, version); }
    CDataFile& File() { return m_file; }

    void Int(const char* name, int v) { m_file.WriteInt(name, v); }
    void Unsigned(const char* name, unsigned v) { m_file.WriteInt(name, static_cast<int>(v)); }
    void Byte(const char* name, unsigned char v) { m_file.WriteInt(name, v); }
    void Float(const char* name, float v, const char* = nullptr) { m_file.WriteFloat(name, v); }
    void Double(const char* name, double v, const char* = nullptr) { m_file.WriteDouble(name, v); }
    void OptionalDouble(const char* name, double v, const char* = nullptr) { m_file.WriteOptionalDouble(name, v); }
    void Bool(const char* name, bool v) { m_file.WriteBool(name, v); }
    void String(const char* name, const QString& v) { m_file.WriteString(name, v); }
    void FloatNowDouble(const char* name, double v, int threshold, const char* = nullptr)
    {
        if (!m_file.IsJson() && m_version < threshold)
            m_file.WriteFloat(name, static_cast<float>(v));
        else
            m_file.WriteDouble(name, v);
    }

    // JSON values named by id.
    void Int(JsonNameID id, int v) { m_file.WriteInt(id, v); }
    void Double(const StorageName& name, double v) { m_file.WriteDouble(name, v, Dimension::None); }
    void YesNo(JsonNameID id, bool v) { m_file.WriteBool(id, v, kYes, kNo); }

    template <class T, class Body> void Entity(const char* name, Body&& body) { Object(name, body); }
    template <class T, class Element>
    void EntityList(const char* name, const std::vector<T>& list, int minBytes, Element&& element)
    {
        List(name, list, minBytes, element);
    }

    template <class Body> void Object(const char* name, Body&& body)
    {
        m_file.WriteObjectStart(name);
        body();
        m_file.WriteObjectEnd();
    }

    template <class T, class Element>
    void List(const char* name, const std::vector<T>& list, int, Element&& element)
    {
        m_file.WriteArrayStart(name, static_cast<int>(list.size()));
        for (const T& item : list) {
            m_file.WriteElementStart();
            element(item);
            m_file.WriteElementEnd();
        }
        m_file.WriteArrayEnd();
    }

    template <class Container> void Values(const char* name, const Container& values)
    {
        m_file.WriteArrayStart(name, static_cast<int>(values.size()));
        for (const auto v : values)
            WriteValue(v);
        m_file.WriteArrayEnd();
    }

private:
    void WriteValue(bool v) { m_file.WriteBool(nullptr, v); }
    void WriteValue(float v) { m_file.WriteFloat(nullptr, v); }
    void WriteValue(double v) { m_file.WriteDouble(nullptr, v); }
    void WriteValue(int v) { m_file.WriteInt(nullptr, v); }

    CDataFile& m_file;
    int m_version;
};

// An entity nested in another record: one of a class with its own record
// version is always in its latest layout; any other follows the record
// around it.
template <class T, class Io, class Body> void WithOwnVersion(Io& io, Body&& body)
{
    if constexpr (requires { T::c_iVers; }) {
        auto latest = io.WithVersion(kLatestVersion);
        body(latest);
    } else {
        body(io);
    }
}

template <class Io, class E> void TransferNested(Io& io, const char* name, E& entity)
{
    using T = std::remove_const_t<E>;
    io.template Entity<T>(name, [&] { WithOwnVersion<T>(io, [&](auto& sub) { T::Transfer(sub, entity); }); });
}

template <class Io, class List> void TransferList(Io& io, const char* name, List& list)
{
    using T = typename std::remove_const_t<List>::value_type;
    io.template EntityList<T>(name, list, 1,
                              [&](auto& item) { WithOwnVersion<T>(io, [&](auto& sub) { T::Transfer(sub, item); }); });
}

// The name of a named entity.
template <class Io, class Named> void TransferName(Io& io, Named& entity)
{
    if constexpr (Io::Reading) {
        QString name = entity.Name();
        io.String("Name", name);
        entity.SetName(name);
    } else {
        io.String("Name", entity.Name());
    }
}

// An enumeration stored as an int; a value outside 0 .. count - 1 fails the read.
template <class Io, class E> void TransferEnum(Io& io, const char* name, E& value, int count)
{
    if constexpr (Io::Reading) {
        int v = static_cast<int>(value);
        io.Int(name, v);
        if (v < 0 || v >= count) {
            io.File().Fail(QStringLiteral("field \"%1\" holds %2, outside 0 to %3").arg(QString::fromUtf8(name)).arg(v).arg(count - 1));
            v = 0;
        }
        value = static_cast<E>(v);
    } else {
        io.Int(name, static_cast<int>(value));
    }
}

// An int that holds one of its codes; another value fails the read.
template <class Io, class Int> void TransferCode(Io& io, const char* name, Int& value, std::initializer_list<int> codes)
{
    io.Int(name, value);
    if constexpr (Io::Reading) {
        if (std::find(codes.begin(), codes.end(), value) != codes.end())
            return;
        QStringList texts;
        for (const int code : codes)
            texts << QString::number(code);
        io.File().Fail(QStringLiteral("field \"%1\" holds %2, not one of its codes %3")
                           .arg(QString::fromUtf8(name))
                           .arg(value)
                           .arg(texts.join(QStringLiteral(", "))));
    }
}

// A list of texts.
template <class Io, class Texts> void TransferTexts(Io& io, const char* name, Texts& texts)
{
    if constexpr (requires { io.Texts(name, texts); }) {
        io.Texts(name, texts);
    } else if constexpr (Io::Reading) {
        if (!io.Present(name))
            return;
        texts.clear();
        const int n = io.File().ReadArrayStart(name, 4);
        for (int i = 0; i < n && !io.File().Failed(); ++i)
            texts.append(io.File().ReadListText(name, i));
        io.File().ReadArrayEnd();
    } else {
        io.File().WriteArrayStart(name, static_cast<int>(texts.size()));
        for (const QString& text : texts)
            io.File().WriteString(nullptr, text);
        io.File().WriteArrayEnd();
    }
}

// Read and Write of an entity whose record is described by Transfer.
template <class Entity> Entity& ReadEntity(CDataFile& file, int version, Entity& entity)
{
    CFieldReader io(file, version);
    Entity::Transfer(io, entity);
    return entity;
}

template <class Entity> void WriteEntity(CDataFile& file, int version, const Entity& entity)
{
    CFieldWriter io(file, version);
    Entity::Transfer(io, entity);
}

// Why the entity cannot be stored (a field that is not a finite number,
// named), or empty when it can.
template <class Entity> QString StorageProblem(const Entity& entity)
{
    CDataFile probe(FileType::Binary);
    WriteEntity(probe, kLatestVersion, entity);
    return probe.Error();
}

} // namespace Pelix::FileIO

// Declares an entity's Read and Write through its Transfer.
#define PELIX_DATA_RECORD(Class)                                                                                \
    Class& Read(::Pelix::FileIO::CDataFile& file, int version = ::Pelix::FileIO::kLatestVersion)                 \
    {                                                                                                           \
        return ::Pelix::FileIO::ReadEntity(file, version, *this);                                               \
    }                                                                                                           \
    void Write(::Pelix::FileIO::CDataFile& file, int version = ::Pelix::FileIO::kLatestVersion) const            \
    {                                                                                                           \
        ::Pelix::FileIO::WriteEntity(file, version, *this);                                                     \
    }
