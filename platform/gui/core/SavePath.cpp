#include "platform/gui/core/SavePath.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Pelix {

QString WithChosenExtension(const QString& path, const QString& chosenFilter)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // The first "*.ext" pattern of the filter names the type's extension.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = pattern.match(chosenFilter);
    return match.hasMatch() ? path + QLatin1Char('.') + match.captured(1) : path;
}

} // namespace Pelix
