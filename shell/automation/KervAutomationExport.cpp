/*
 * Turns the document's current state into a report or plot file with no window open. Both
 * functions choose the format from the extension and refuse an unsupported one before a file is
 * touched. WriteReport fills one neutral report and then renders it as text, HTML or PDF;
 * WritePlot sets up a plot object and has it saved. Failures leave as KervAutomationError, the
 * type KervAutomationObject answers with its own error name.
 */
#include "shell/automation/KervAutomationExport.h"

#include "app/KervDoc.h"
#include "graphics/core/ResultsPlot.h"
#include "platform/gui/PlotExport.h"
#include "platform/gui/core/ReportRender.h"
#include "reports/core/ResultsReport.h"
#include "shell/automation/KervComAuto.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

void Fail(const QString& path)
{
    throw KervAutomationError(QStringLiteral("The file %1 could not be written").arg(path));
}

void WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    // Opening comes first in the test, so nothing is written to a file that did not open. Only a
    // negative count is a failure: an empty text writes 0 bytes and passes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        Fail(path);
}

void WritePdf(const QString& path, const Pelix::ReportDocument& report, const Pelix::ReportRenderOptions& options)
{
    QPdfWriter writer(path);
    // Wide tables (the full node results) go across the page, as the window prints them.
    const QPageLayout::Orientation orientation =
        Pelix::ReportHasWideTables(report) ? QPageLayout::Landscape : QPageLayout::Portrait;
    // Set before printing starts, so that the first page has it too. With 12 mm margins an A4
    // sheet leaves 186 by 273 mm upright and 273 by 186 mm across.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(12, 12, 12, 12),
                                     QPageLayout::Millimeter));
    writer.setTitle(options.title);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 8);
    const auto text = Pelix::ReportToTextDocument(report, font, options);
    Pelix::PrintReportText(*text, writer, options.pageTitles);
    if (QFileInfo(path).size() <= 0)
        Fail(path);
}

} // namespace

namespace KervAutomationExport {

void WriteReport(CKervDoc& doc, const QString& path)
{
    // Takes what follows the last dot, in lower case: "wall.v2.PDF" gives "pdf". A name with no
    // dot gives an empty suffix and is refused.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool html = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
    if (suffix != QLatin1String("txt") && suffix != QLatin1String("pdf") && !html)
        throw KervAutomationError(QStringLiteral("A report is written as .txt, .html or .pdf, not %1").arg(path));
    const CKervPrefData prefs = StoredPreferences();
    ReportContext context = ReportContext::Of(doc, prefs, nullptr);
    // The form the caller chose: full node results ask for the full report.
    ReportViewState view;
    // The two flags are opposites: a nonzero m_bSelFullResults gives summary 0, and 0 gives
    // summary 1.
    view.summary = doc.m_bSelFullResults != 0 ? 0 : 1;
    Pelix::ReportDocument report;
    ResultsReport(prefs).WriteOutput(report, context, view);
    Pelix::ReportRenderOptions options;
    options.title = QStringLiteral("Output");
    options.pageTitles = doc.ModelData().Titles();
    // The last branch can only be PDF because of the test at the top; a new format needs a change
    // in both places.
    if (suffix == QLatin1String("txt"))
        WriteText(path, Pelix::ReportToPlainText(report, options));
    else if (html)
        WriteText(path, Pelix::ReportToHtml(report, options));
    else
        WritePdf(path, report, options);
}

void WritePlot(CKervDoc& doc, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
        throw KervAutomationError(QStringLiteral("A plot is written as .svg or .pdf, not %1").arg(path));
    ResultsPlot plot(&doc);
    // The plot is brought up to date from the document before Save draws it.
    plot.OnInitialUpdate(true);
    if (!Pelix::PlotExport::Save(plot, path, QSize(1600, 1200), 96.0, doc.ModelData().Titles()))
        Fail(path);
}

} // namespace KervAutomationExport
