#include "shell/automation/KervAutomationExport.h"

#include "app/KervDoc.h"
#include "graphics/core/ResultsPlot.h"
#include "platform/gui/PlotExport.h"
#include "platform/gui/core/ReportRender.h"
#include "platform/util/SaveFile.h"
#include "reports/core/ResultsReport.h"
#include "shell/automation/KervComAuto.h"
#include "platform/gui/core/PageSetup.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include <functional>

namespace {

// Writes the file whole through a temporary file, or refuses with the reason (the file at path unchanged).
void Save(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    const QString problem = Pelix::Util::SaveFileWith(path, write);
    if (!problem.isEmpty())
        throw KervAutomationError(QStringLiteral("The file %1 could not be written: %2").arg(path, problem));
}

bool WriteText(QIODevice& device, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

bool WritePdf(QIODevice& device, const Pelix::ReportDocument& report, const Pelix::ReportRenderOptions& options)
{
    QPdfWriter writer(&device);
    // Wide tables (the full node results) go across the page, as the window prints them.
    const QPageLayout::Orientation orientation =
        Pelix::ReportHasWideTables(report) ? QPageLayout::Landscape : QPageLayout::Portrait;
    writer.setPageLayout(Pelix::PageSetup::Layout(orientation, Pelix::PageSetup::kReportMarginsMm));
    writer.setTitle(options.title);
    QFont font(QStringLiteral("DejaVu Sans Mono"), 8);
    const auto text = Pelix::ReportToTextDocument(report, font, options);
    Pelix::PrintReportText(*text, writer, options.pageTitles);
    return device.size() > 0;
}

} // namespace

namespace KervAutomationExport {

void WriteReport(CKervDoc& doc, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool html = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
    if (suffix != QLatin1String("txt") && suffix != QLatin1String("pdf") && !html)
        throw KervAutomationError(QStringLiteral("A report is written as .txt, .html or .pdf, not %1").arg(path));
    const CKervPrefData prefs = StoredPreferences();
    ReportContext context = ReportContext::Of(doc, prefs, nullptr);
    // The form the caller chose: full node results ask for the full report.
    ReportViewState view;
    view.summary = doc.m_bSelFullResults != 0 ? 0 : 1;
    Pelix::ReportDocument report;
    ResultsReport(prefs).WriteOutput(report, context, view);
    Pelix::ReportRenderOptions options;
    options.title = QStringLiteral("Output");
    options.pageTitles = doc.ModelData().Titles();
    Save(path, [&](QIODevice& device) {
        if (suffix == QLatin1String("txt"))
            return WriteText(device, Pelix::ReportToPlainText(report, options));
        if (html)
            return WriteText(device, Pelix::ReportToHtml(report, options));
        return WritePdf(device, report, options);
    });
}

void WritePlot(CKervDoc& doc, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
        throw KervAutomationError(QStringLiteral("A plot is written as .svg or .pdf, not %1").arg(path));
    ResultsPlot plot(&doc);
    plot.OnInitialUpdate(true);
    QString reason;
    if (!Pelix::PlotExport::Save(plot, path, QSize(1600, 1200), 96.0, doc.ModelData().Titles(), &reason))
        throw KervAutomationError(QStringLiteral("The file %1 could not be written: %2").arg(path, reason));
}

} // namespace KervAutomationExport
