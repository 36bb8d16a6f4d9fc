#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/CUnit.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace Pelix::FileIO {

// One field of a record as its Transfer describes it.
struct FieldDescription
{
    QString name;         // fields of an inline object as "Object.Field", of list elements as "List[].Field"
    QString type;         // int, float, double, bool, string, object, list, or an entity class
    QString unit;         // the stored unit (SI), empty for a number without one
    QString defaultText;  // the value in a new entity
    int sinceVersion = 1; // the first record version that holds the field
};

struct RecordDescription;
// A nested entity class met in a record: its name and how to describe it.
using NestedRecord = std::pair<QString, std::function<RecordDescription()>>;

// A record described: the entity class, the latest record version, its
// fields and the entity classes nested in it.
struct RecordDescription
{
    QString className;
    int latestVersion = 1;
    std::vector<FieldDescription> fields;
    std::vector<NestedRecord> nested;
};

// The name of an entity class without its namespaces.
QString EntityClassName(const std::type_info& type);

// The third form of a record's Transfer (beside CFieldReader and
// CFieldWriter): lists the fields in order with the values of the entity
// given (a new one gives the defaults). A nested entity class is named as
// the field's type and described once on its own (Nested()); the fields of
// an inline object or list element are listed in place.
class CFieldDescriber
{
public:
    explicit CFieldDescriber(int version);

    static constexpr bool Reading = false;
    int Version() const { return m_version; }
    bool Present(const char*) const { return true; }
    CFieldDescriber WithVersion(int version) const
    {
        CFieldDescriber other(*this);
        other.m_version = version;
        return other;
    }
    const std::vector<FieldDescription>& Fields() const { return m_shared->fields; }
    // The nested entity classes met, in order.
    const std::vector<NestedRecord>& Nested() const { return m_shared->nested; }

    void Int(const char* name, int v) { Add(name, QStringLiteral("int"), nullptr, QString::number(v)); }
    void Unsigned(const char* name, unsigned v) { Add(name, QStringLiteral("int"), nullptr, QString::number(v)); }
    void Byte(const char* name, unsigned char v) { Add(name, QStringLiteral("int"), nullptr, QString::number(v)); }
    void Float(const char* name, float v, const char* unit = nullptr) { Add(name, QStringLiteral("float"), unit, Number(v)); }
    void Double(const char* name, double v, const char* unit = nullptr) { Add(name, QStringLiteral("double"), unit, Number(v)); }
    void OptionalDouble(const char* name, double v, const char* unit = nullptr)
    {
        Add(name, QStringLiteral("double (NaN: not set)"), unit, Number(v));
    }
    void Bool(const char* name, bool v) { Add(name, QStringLiteral("bool"), nullptr, Number(v)); }
    void String(const char* name, const QString& v) { Add(name, QStringLiteral("string"), nullptr, Quoted(v)); }
    void FloatNowDouble(const char* name, double v, int threshold, const char* unit = nullptr);
    void Texts(const char* name, const QStringList& texts) { Add(name, QStringLiteral("list of strings"), nullptr, Count(texts.size())); }

    // JSON values named by id (the results of a result set).
    void Int(JsonNameID id, int v) { Int(JsonName(id), v); }
    void Double(const StorageName& name, double v);
    void YesNo(JsonNameID id, bool v) { Add(JsonName(id), QStringLiteral("string"), nullptr, v ? kYes : kNo); }

    template <class Body> void Object(const char* name, Body&& body)
    {
        Add(name, QStringLiteral("object"), nullptr, {});
        const QString outer = std::exchange(m_prefix, Path(name, "."));
        body();
        m_prefix = outer;
    }
    template <class T, class Element> void List(const char* name, const std::vector<T>& list, int, Element&& element)
    {
        Add(name, QStringLiteral("list"), nullptr, Count(list.size()));
        const QString outer = std::exchange(m_prefix, Path(name, "[]."));
        const T item{};
        element(item);
        m_prefix = outer;
    }
    template <class Container> void Values(const char* name, const Container& values)
    {
        QStringList texts;
        for (const auto v : values)
            texts << Number(v);
        Add(name, QStringLiteral("list of numbers"), nullptr, texts.isEmpty() ? QStringLiteral("empty") : texts.join(QStringLiteral(", ")));
    }

    // A nested entity, and a list of them.
    template <class T, class Body> void Entity(const char* name, Body&&)
    {
        Add(name, Quoted<T>(), nullptr, {});
        Remember<T>();
    }
    template <class T, class Element> void EntityList(const char* name, const std::vector<T>& list, int, Element&&)
    {
        Add(name, QStringLiteral("list of ") + Quoted<T>(), nullptr, Count(list.size()));
        Remember<T>();
    }

private:
    struct Shared
    {
        std::vector<FieldDescription> fields;
        std::vector<NestedRecord> nested;
    };

    static QString Number(double v);
    static QString Number(float v) { return Number(static_cast<double>(v)); }
    static QString Number(int v) { return QString::number(v); }
    static QString Number(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString Quoted(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
    static QString Count(qsizetype n) { return n == 0 ? QStringLiteral("empty") : QStringLiteral("%1 elements").arg(n); }
    template <class T> static QString Quoted() { return QLatin1Char('`') + EntityClassName(typeid(T)) + QLatin1Char('`'); }
    QString Path(const char* name, const char* separator) const;
    void Add(const char* name, const QString& type, const char* unit, const QString& value);

    // A nested class with a record version of its own is in its latest
    // layout; any other follows the record around it.
    template <class T> void Remember();

    int m_version;
    std::shared_ptr<Shared> m_shared;
    QString m_prefix;
};

// The fields of an entity class's record in its latest layout, each with
// the first record version (from 1) that holds it.
template <class Entity> RecordDescription DescribeRecord(int latestVersion)
{
    RecordDescription record{EntityClassName(typeid(Entity)), latestVersion, {}, {}};
    for (int version = latestVersion; version >= 1; --version) {
        CFieldDescriber io(version);
        const Entity entity{};
        Entity::Transfer(io, entity);
        if (version == latestVersion) {
            record.fields = io.Fields();
            record.nested = io.Nested();
            continue;
        }
        for (FieldDescription& field : record.fields)
            for (const FieldDescription& older : io.Fields())
                if (older.name == field.name)
                    field.sinceVersion = version;
    }
    return record;
}

template <class T> void CFieldDescriber::Remember()
{
    const QString name = EntityClassName(typeid(T));
    for (const auto& known : m_shared->nested)
        if (known.first == name)
            return;
    int version = m_version;
    if constexpr (requires { T::c_iVers; })
        version = T::c_iVers;
    m_shared->nested.emplace_back(name, [version] { return DescribeRecord<T>(version); });
}

} // namespace Pelix::FileIO
