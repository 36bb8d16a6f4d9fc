#pragma once

#include <QString>

namespace Pelix {

// The path a save dialog returned, with the extension of the chosen file
// type added when the user typed none: "report" with "PDF (*.pdf)" chosen is
// "report.pdf". A path with an extension, or a filter without one, stays.
QString WithChosenExtension(const QString& path, const QString& chosenFilter);

} // namespace Pelix
