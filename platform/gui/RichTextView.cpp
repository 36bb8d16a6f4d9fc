#include "platform/gui/RichTextView.h"
#include "platform/gui/core/PageSetup.h"

#include <QFile>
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

constexpr double kReducedScale = 0.8;

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0 && file.flush();
}

} // namespace

CRichTextView::CRichTextView(QWidget* parent) : QTextBrowser(parent), m_font(QStringLiteral("Sans Serif"), 9)
{
    setReadOnly(true);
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
    if (combo)
        combo->setCurrentText(QString::number(m_font.pointSizeF()));
}

void CRichTextView::OnQuickFont(const QComboBox* combo)
{
    if (!combo)
        return;
    bool ok = false;
    const double size = combo->currentText().toDouble(&ok);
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
    PrintReportText(*PrintDocument(), *device, m_options.pageTitles);
}

void CRichTextView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageSetup::ReportLayout());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(&printer);
}

void CRichTextView::OnFilePrintDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageSetup::ReportLayout());
    PrintTo(&printer);
}

void CRichTextView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageSetup::ReportLayout());
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(p); });
    preview.exec();
}

bool CRichTextView::ExportOutput(const QString& path) const
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("txt"))
        return WriteText(path, ReportToPlainText(m_report, m_options));
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return WriteText(path, ReportToHtml(m_report, m_options));
    if (ext == QLatin1String("pdf")) {
        QPdfWriter writer(path);
        writer.setPageLayout(PageSetup::ReportLayout());
        writer.setTitle(m_options.title);
        PrintTo(&writer);
        return QFileInfo(path).size() > 0;
    }
    if (ext == QLatin1String("odt")) {
        QTextDocumentWriter writer(path, "odf");
        return writer.write(PrintDocument().get());
    }
    return false;
}

} // namespace Pelix
