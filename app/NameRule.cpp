/*
 * Tests a name for line breaks first and a trailing blank second, answering with the first refusal
 * met or an empty string.
 */
#include "app/NameRule.h"

#include <algorithm>

namespace {

bool BreaksLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f') ||
           c == QChar(0x85) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The name in quotes, its carriage returns and line feeds written as \r and \n.
QString Quoted(QString name)
{
    name.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

QString NameRule::LineBreakRefusal(const QString& name)
{
    if (std::any_of(name.begin(), name.end(), BreaksLine))
        return Quoted(name) + QStringLiteral(" has a line break: a name is one line");
    return {};
}

QString NameRule::Refusal(const QString& name)
{
    // A line feed also counts as a space, so "Sand\n" would otherwise be refused for ending in a
    // blank.
    if (const QString refusal = LineBreakRefusal(name); !refusal.isEmpty())
        return refusal;
    // back() needs a non-empty string; an empty name is accepted.
    if (!name.isEmpty() && name.back().isSpace())
        return Quoted(name) + QStringLiteral(" ends in a blank: a name may not end in one");
    return {};
}
