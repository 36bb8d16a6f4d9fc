/*
 * Builds a QTextDocument from the stored report for the screen, and prints it or exports it as
 * PDF, ODT, HTML or plain text. The setters here change the report, the font or an option and then
 * call Render, which replaces the shown document. Output is built anew from the same members, not
 * taken from the shown document, so the reduced size does not reach it. Printing with progress and
 * exporting copy those members into an ExportContent and pass it to ReportPrintJob::Run; the
 * preview draws straight from the view.
 */
#include "platform/gui/RichTextView.h"
#include "platform/gui/ReportPrintJob.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/util/SaveFile.h"

#include <QFileInfo>
#include <QComboBox>
#include <QFontDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextDocumentWriter>

namespace Pelix {

namespace {

// Scales the point size on screen only: a 9 point font is shown at 7.2 points and still printed at
// 9.
constexpr double kReducedScale = 0.8;

bool WriteText(QIODevice& device, const QString& text)
{
    // The count compared is of UTF-8 bytes, not characters, as non-ASCII text takes more bytes
    // than characters. A short write counts as failure.
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

// What a print or an export draws, copied from the view: the worker that
// draws it reads nothing of the view's.
struct ExportContent
{
    ReportDocument report;
    ReportRenderOptions options;
    QFont font;
    QPageLayout page; // of a PDF

    bool Print(QPagedPaintDevice& device, const ReportPrintProgress& progress) const
    {
        // The text document is built inside the call, so it belongs to the thread that draws it.
        const auto text = ReportToTextDocument(report, font, options);
        return PrintReportText(*text, device, options.pageTitles, progress);
    }

    bool WritePdf(QIODevice& device, const ReportPrintProgress& progress) const
    {
        QPdfWriter writer(&device);
        writer.setPageLayout(page);
        writer.setTitle(options.title);
        // An empty device counts as failure even when the drawing reported success.
        return Print(writer, progress) && device.size() > 0;
    }

    bool WriteOdt(QIODevice& device, const ReportPrintProgress& progress) const
    {
        const auto text = ReportToTextDocument(report, font, options);
        QTextDocumentWriter writer(&device, "odf");
        // A false answer from progress skips the writing. It is asked just once, because
        // QTextDocumentWriter writes the whole document in one call.
        return progress(0, 0) && writer.write(text.get());
    }

    // The content in the format of the file's extension (lower case).
    bool Write(QIODevice& device, const QString& ext, const ReportPrintProgress& progress) const
    {
        if (ext == QLatin1String("txt"))
            return WriteText(device, ReportToPlainText(report, options));
        if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
            return WriteText(device, ReportToHtml(report, options));
        if (ext == QLatin1String("pdf"))
            return WritePdf(device, progress);
        // ODT is the fallthrough, so ExportOutput checks the extension with IsExportFormat before
        // it gets here.
        return WriteOdt(device, progress);
    }
};

bool IsExportFormat(const QString& ext)
{
    // Keep in step with ExportContent::Write: an extension added here alone would be written as
    // ODT. The match is exact, so ext must be lower case and without its dot.
    static const QStringList formats = {QStringLiteral("txt"), QStringLiteral("html"), QStringLiteral("htm"),
                                        QStringLiteral("pdf"), QStringLiteral("odt")};
    return formats.contains(ext);
}

} // namespace

CRichTextView::CRichTextView(QWidget* parent) : QTextBrowser(parent), m_font(QStringLiteral("Sans Serif"), 9)
{
    setReadOnly(true);
    // A clicked link must not make the browser load another page in place of the report.
    setOpenLinks(false);
    setUndoRedoEnabled(false);
    // Lines break between words only, as on paper: a narrow column widens
    // (the view scrolls sideways) rather than split a heading mid-word.
    setWordWrapMode(QTextOption::WordWrap);
}

CRichTextView::~CRichTextView() = default;

void CRichTextView::SetReport(const ReportDocument& report)
{
    m_report = report;
    Render();
}

void CRichTextView::SetConvTabsToSpaces(bool on)
{
    m_options.tabsToSpaces = on;
    Render();
}

void CRichTextView::SetUseAltBackColour(bool on)
{
    m_options.altBackground = on;
    Render();
}

void CRichTextView::SetReducedText(bool on)
{
    m_bReducedText = on;
    Render();
}

void CRichTextView::SetReportFont(const QFont& font)
{
    m_font = font;
    Render();
}

void CRichTextView::SetFontComboBoxSelection(QComboBox* combo) const
{
    // QString::number writes 9.0 as "9" and 10.5 as "10.5". A combo that is not editable changes
    // only if its list holds that text.
    if (combo)
        combo->setCurrentText(QString::number(m_font.pointSizeF()));
}

void CRichTextView::OnQuickFont(const QComboBox* combo)
{
    if (!combo)
        return;
    bool ok = false;
    const double size = combo->currentText().toDouble(&ok);
    // Half-typed text is ignored. So is the size already in use, which spares a render when the
    // combo merely repeats the view's own size.
    if (!ok || size <= 0.0 || size == m_font.pointSizeF())
        return;
    QFont font = m_font;
    font.setPointSizeF(size);
    SetReportFont(font);
}

void CRichTextView::OnCustomFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_font, this);
    if (ok)
        SetReportFont(font);
}

void CRichTextView::Render()
{
    QFont shown = m_font;
    if (m_bReducedText)
        shown.setPointSizeF(m_font.pointSizeF() * kReducedScale);
    // Replacing the document resets the scroll position, so it is read before and put back after;
    // the scroll bar clamps it if the new text is shorter.
    const int scroll = verticalScrollBar()->value();
    auto doc = ReportToTextDocument(m_report, shown, m_options);
    // The view owns the document; setDocument deletes the one it replaces.
    doc->setParent(this);
    setDocument(doc.release());
    verticalScrollBar()->setValue(scroll);
}

std::unique_ptr<QTextDocument> CRichTextView::PrintDocument() const
{
    return ReportToTextDocument(m_report, m_font, m_options);
}

void CRichTextView::PrintTo(QPagedPaintDevice* device) const
{
    // The temporary document lives until the end of this statement, so it outlasts the drawing.
    PrintReportText(*PrintDocument(), *device, m_options.pageTitles);
}

void CRichTextView::PrintWithProgress(QPrinter& printer) const
{
    // The page layout stays empty because WritePdf alone reads it; the printer carries its own.
    const ExportContent content{m_report, m_options, m_font, {}};
    ReportPrintJob::Run(this, QStringLiteral("Printing %1").arg(m_options.title),
                        [content, &printer](const ReportPrintProgress& progress) {
                            // The content is captured by value but the printer by reference: in
                            // OnFilePrint and OnFilePrintDirect it is a local variable, gone once
                            // they return.
                            return content.Print(printer, progress);
                        });
}

void CRichTextView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that the dialog starts from the report's page setup and the
    // user's changes there come on top.
    printer.setPageLayout(PageSetup::ReportLayout());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintWithProgress(printer);
}

void CRichTextView::OnFilePrintDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageSetup::ReportLayout());
    PrintWithProgress(printer);
}

void CRichTextView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageSetup::ReportLayout());
    QPrintPreviewDialog preview(&printer, this);
    // The preview emits this whenever it needs its pages again, for example after a change of
    // paper, and the report is laid out anew for the printer it passes.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(p); });
    preview.exec();
}

bool CRichTextView::ExportOutput(const QString& path, bool* cancelled) const
{
    // Cleared first, so that an unknown extension, which returns early, is not taken for a cancel.
    if (cancelled)
        *cancelled = false;
    // The suffix is what follows the last dot: "Run.v2.PDF" gives "pdf".
    const QString ext = QFileInfo(path).suffix().toLower();
    if (!IsExportFormat(ext))
        return false;
    const ExportContent content{m_report, m_options, m_font, PageSetup::ReportLayout()};
    // Written whole through a temporary file: a cancelled or failed export
    // leaves no file, and the file that was at path as it was.
    const ReportPrintJob::Outcome outcome = ReportPrintJob::Run(
        this, QStringLiteral("Exporting %1").arg(QFileInfo(path).fileName()),
        [content, path, ext](const ReportPrintProgress& progress) {
            // An empty result from SaveFileWith counts as success.
            return Util::SaveFileWith(path, [&](QIODevice& device) { return content.Write(device, ext, progress); })
                .isEmpty();
        });
    if (cancelled)
        *cancelled = outcome == ReportPrintJob::Outcome::Cancelled;
    return outcome == ReportPrintJob::Outcome::Done;
}

} // namespace Pelix
