#pragma once

#include "platform/data/CTitles.h"
#include "platform/gui/core/ReportDocument.h"

#include <QString>

#include <functional>
#include <memory>

class QFont;
class QPagedPaintDevice;
class QTextDocument;

namespace Pelix {

// How a report is drawn: the view's options.
struct ReportRenderOptions
{
    bool tabsToSpaces = false;    // a tab in running text becomes spaces
    bool altBackground = false;   // data rows alternately shaded
    QString title;                // document title (HTML head)
    Data::CTitles pageTitles;     // the job titles heading every printed page
};

// A standalone HTML page of the report (UTF-8).
QString ReportToHtml(const ReportDocument& doc, const ReportRenderOptions& options = {});
// The report laid out in a QTextDocument for the screen, printing and PDF.
std::unique_ptr<QTextDocument> ReportToTextDocument(const ReportDocument& doc, const QFont& font,
                                                    const ReportRenderOptions& options = {});
// Told how far a print has come: before and after each step of the layout
// (pages 0: the page count is not known yet) and before each page is drawn
// (pagesDone of pages). It answers false to stop the print there.
using ReportPrintProgress = std::function<bool(int pagesDone, int pages)>;
// Prints a report's text document on a printer or PDF writer, laid out for
// the device's printable area at its resolution (the margins are the
// device's): every page headed by the job titles and numbered "Page n of m"
// at its foot; a portrait page too narrow for a table turns to landscape.
// False when progress stopped it (the pages drawn so far stay on the device).
bool PrintReportText(QTextDocument& text, QPagedPaintDevice& device, const Data::CTitles& titles = {},
                     const ReportPrintProgress& progress = {});
// The report as plain text: headings underlined, tables in padded columns
// with a rule under their heading rows; lines end with "\n".
QString ReportToPlainText(const ReportDocument& doc, const ReportRenderOptions& options = {});
// Whether a table of the report is too wide for a portrait page (more than
// twelve columns).
bool ReportHasWideTables(const ReportDocument& doc);
// A canonical dump of the intermediate form, one line per block, row or
// cell with its flags and spans (the goldens of the report tests).
QString ReportDump(const ReportDocument& doc);

} // namespace Pelix
