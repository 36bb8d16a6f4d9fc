#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/util/CUnit.h"

#include <QStringList>

#include <memory>

namespace Pelix::FileIO {

// One field of a record as its Transfer describes it.
struct FieldDescription
{
    QString name;        // nested fields as "Object.Field", list elements as "List[].Field"
    QString type;        // int, float, double, bool, string, list, object
    QString unit;        // the stored unit (SI), empty for a number without one
    QString defaultText; // the value of a new entity
    int sinceVersion = 1; // the first record version that holds the field
};

// The third form of a record's Transfer (beside CFieldReader and
// CFieldWriter): it lists the fields, in order, with the values of the
// entity given (a new one gives the defaults). Lists are described by the
// fields of a new element.
class CFieldDescriber
{
public:
    CFieldDescriber(int version, std::shared_ptr<std::vector<FieldDescription>> out = nullptr, QString prefix = {})
        : m_version(version),
          m_out(out ? std::move(out) : std::make_shared<std::vector<FieldDescription>>()),
          m_prefix(std::move(prefix))
    {
    }

    static constexpr bool Reading = false;
    int Version() const { return m_version; }
    bool Present(const char*) const { return true; }
    CFieldDescriber WithVersion(int version) const { return CFieldDescriber(version, m_out, m_prefix); }
    const std::vector<FieldDescription>& Fields() const { return *m_out; }

    void Int(const char* name, int v) { Add(name, "int", {}, QString::number(v)); }
    void Unsigned(const char* name, unsigned v) { Add(name, "int", {}, QString::number(v)); }
    void Byte(const char* name, unsigned char v) { Add(name, "int", {}, QString::number(v)); }
    void Float(const char* name, float v, const char* unit = nullptr) { Add(name, "float", unit, Number(v)); }
    void Double(const char* name, double v, const char* unit = nullptr) { Add(name, "double", unit, Number(v)); }
    void OptionalDouble(const char* name, double v, const char* unit = nullptr)
    {
        Add(name, "double", unit, Number(v));
    }
    void Bool(const char* name, bool v) { Add(name, "bool", {}, v ? QStringLiteral("true") : QStringLiteral("false")); }
    void String(const char* name, const QString& v) { Add(name, "string", {}, Quoted(v)); }
    void FloatNowDouble(const char* name, double v, int threshold, const char* unit = nullptr)
    {
        const QString type = m_version < threshold ? QStringLiteral("float")
                                                   : QStringLiteral("double (float before version %1)").arg(threshold);
        Add(name, type, unit ? QString::fromUtf8(unit) : QString(), Number(v));
    }
    template <class Texts> void Texts(const char* name, const Texts& texts)
    {
        Add(name, "list of string", {}, texts.isEmpty() ? QStringLiteral("empty") : QString::number(texts.size()) + " texts");
    }

    // JSON values named by id (the results of a result set).
    void Int(JsonNameID id, int v) { Int(JsonName(id), v); }
    void Double(const StorageName& name, double v) { Add(JsonName(name.id), "double", UnitOf(name.dimension), Number(v)); }
    void YesNo(JsonNameID id, bool v) { Add(JsonName(id), "string", {}, v ? kYes : kNo); }

    template <class Body> void Object(const char* name, Body&& body)
    {
        Add(name, "object", {}, {});
        const QString outer = std::exchange(m_prefix, Nested(name, "."));
        body();
        m_prefix = outer;
    }

    template <class T, class Element> void List(const char* name, const std::vector<T>& list, int, Element&& element)
    {
        Add(name, "list", {}, list.empty() ? QStringLiteral("empty") : QString::number(list.size()) + " elements");
        const QString outer = std::exchange(m_prefix, Nested(name, "[]."));
        const T item{};
        element(item);
        m_prefix = outer;
    }

    template <class Container> void Values(const char* name, const Container& values)
    {
        QStringList texts;
        for (const auto v : values)
            texts << Number(v);
        Add(name, "list of numbers", {}, values.empty() ? QStringLiteral("empty") : texts.join(QStringLiteral(", ")));
    }

private:
    static QString Number(double v) { return QString::number(v, 'g', 17).replace(QLatin1String("e+"), QLatin1String("e")); }
    static QString Number(float v) { return QString::number(double(v), 'g', 9).replace(QLatin1String("e+"), QLatin1String("e")); }
    static QString Number(int v) { return QString::number(v); }
    static QString Number(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString Quoted(const QString& v) { return v.isEmpty() ? QStringLiteral("\"\"") : QLatin1Char('"') + v + QLatin1Char('"'); }
    static QString UnitOf(Dimension::Id d)
    {
        const auto& choices = Data::CUnit().Choices(d);
        return choices.empty() ? QString() : choices.front().m_sLabel;
    }
    QString Nested(const char* name, const char* separator) const
    {
        return name ? m_prefix + QString::fromUtf8(name) + QLatin1String(separator) : m_prefix;
    }
    void Add(const char* name, const char* type, const QString& unit, const QString& value)
    {
        m_out->push_back({Nested(name, ""), QString::fromLatin1(type), unit, value, m_version});
    }
    void Add(const char* name, const char* type, const char* unit, const QString& value)
    {
        Add(name, type, unit ? QString::fromUtf8(unit) : QString(), value);
    }

    int m_version;
    std::shared_ptr<std::vector<FieldDescription>> m_out;
    QString m_prefix;
};

// The fields of an entity class's record, in its latest layout, each with
// the first record version that holds it (from 1 to latestVersion).
template <class Entity> std::vector<FieldDescription> DescribeRecord(int latestVersion)
{
    std::vector<FieldDescription> fields;
    for (int version = latestVersion; version >= 1; --version) {
        CFieldDescriber io(version);
        const Entity entity{};
        Entity::Transfer(io, entity);
        if (version == latestVersion) {
            fields = io.Fields();
            for (FieldDescription& field : fields)
                field.sinceVersion = latestVersion;
            continue;
        }
        for (FieldDescription& field : fields)
            for (const FieldDescription& older : io.Fields())
                if (older.name == field.name)
                    field.sinceVersion = version;
    }
    return fields;
}

} // namespace Pelix::FileIO
