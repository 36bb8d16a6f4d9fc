/*
 * Turns the calls of a record's Transfer into descriptions, one per field, gathered by Add in call
 * order. Copies of a describer share that list, so fields added through WithVersion land in it
 * too, but each copy has its own version and prefix.
 */
#include "platform/fileio/FieldDescriber.h"

#include <QLocale>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Pelix::FileIO {

QString EntityClassName(const std::type_info& type)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           std::free);
    const QString name = QString::fromLatin1(status == 0 ? demangled.get() : type.name());
    // For "A::B" the separator is at 1, so the name starts at 3; without one, mid(-1) returns the
    // whole name.
    return name.mid(name.lastIndexOf(QLatin1String("::")) + (name.contains(QLatin1String("::")) ? 2 : 0));
}

CFieldDescriber::CFieldDescriber(int version) : m_version(version), m_shared(std::make_shared<Shared>()) {}

void CFieldDescriber::FloatNowDouble(const char* name, double v, int threshold, const char* unit)
{
    Add(name, m_version < threshold ? QStringLiteral("float") : QStringLiteral("double (float before version %1)").arg(threshold),
        unit, Number(v));
}

void CFieldDescriber::Double(const StorageName& name, double v)
{
    const auto& choices = Data::CUnit().Choices(name.dimension);
    // Holds the label's bytes until Add has copied them, since constData() points into this array.
    const QByteArray unit = choices.empty() ? QByteArray() : choices.front().m_sLabel.toUtf8();
    Add(JsonName(name.id), QStringLiteral("double"), choices.empty() ? nullptr : unit.constData(), Number(v));
}

QString CFieldDescriber::Number(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString CFieldDescriber::Path(const char* name, const char* separator) const
{
    // With prefix "Points[].", the name "X" and an empty separator give "Points[].X"; a null name
    // gives the prefix alone.
    return name ? m_prefix + QString::fromUtf8(name) + QLatin1String(separator) : m_prefix;
}

void CFieldDescriber::Add(const char* name, const QString& type, const char* unit, const QString& value)
{
    m_shared->fields.push_back({Path(name, ""), type, unit ? QString::fromUtf8(unit) : QString(), value, m_version});
}

} // namespace Pelix::FileIO
