#include "shell/ParseStageList.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kTo = QStringLiteral("to");

bool ReadInt(const QString& token, int& value)
{
    bool ok = false;
    value = token.toInt(&ok);
    return ok;
}

// Replaces every inner "a to b" by a, a + 1, ..., b; false for a bound that
// is not an integer or a range that runs downwards.
bool ExpandRanges(QStringList& tokens)
{
    for (int i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i] != kTo)
            continue;
        int first = 0;
        int last = 0;
        if (!ReadInt(tokens[i - 1], first) || !ReadInt(tokens[i + 1], last) || last < first)
            return false;
        tokens.removeAt(i);
        for (int k = first + 1; k < last; ++k, ++i)
            tokens.insert(i, QString::number(k));
        // i is now at b: scanning goes on after it.
    }
    return true;
}

} // namespace

bool ParseStageList(QList<int>& stages, QString& text)
{
    stages.clear();
    static const QRegularExpression blankRun(QStringLiteral(" {2,}"));
    const QString copy = text.trimmed().toLower().replace(blankRun, QStringLiteral(" "));
    if (copy == QStringLiteral("none"))
        return true;
    QStringList tokens = copy.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!tokens.isEmpty() && (tokens.first() == kTo || tokens.last() == kTo))
        return false;
    if (!ExpandRanges(tokens))
        return false;
    text.clear();
    for (const QString& token : tokens) {
        int stage = 0;
        if (!ReadInt(token, stage))
            return false;
        stages.append(stage);
        text += token + QLatin1Char(' ');
    }
    text = text.trimmed();
    return true;
}
