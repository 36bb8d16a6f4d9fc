#include "platform/gui/core/SavePath.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Pelix {

namespace {

// The extensions a filter's "*.ext" patterns name, in order.
QStringList FilterExtensions(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    QStringList extensions;
    for (auto match = pattern.globalMatch(filter); match.hasNext();)
        extensions << match.next().captured(1);
    return extensions;
}

} // namespace

QString WithChosenExtension(const QString& path, const QString& chosenFilter, const QStringList& offeredFilters)
{
    const QStringList chosen = FilterExtensions(chosenFilter);
    if (path.isEmpty() || chosen.isEmpty())
        return path;
    const QString suffix = QFileInfo(path).suffix();
    for (const QString& filter : offeredFilters + QStringList{chosenFilter})
        if (!suffix.isEmpty() && FilterExtensions(filter).contains(suffix, Qt::CaseInsensitive))
            return path;
    return path + QLatin1Char('.') + chosen.first();
}

} // namespace Pelix
