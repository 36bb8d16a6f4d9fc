#pragma once

#include <QString>
#include <QStringList>

namespace Pelix {

// The path a save dialog returned, ending in the extension of the chosen file
// type: "report" with "PDF (*.pdf)" chosen is "report.pdf", and so is a name
// whose dot names no type the dialog offers ("Section 2.1" is
// "Section 2.1.pdf"). A name ending in an offered type's extension, or any
// name under a filter without one ("All files (*)"), stays as typed.
QString WithChosenExtension(const QString& path, const QString& chosenFilter, const QStringList& offeredFilters);

} // namespace Pelix
