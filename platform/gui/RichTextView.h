#pragma once

#include "platform/gui/core/ReportDocument.h"
#include "platform/gui/core/ReportRender.h"

#include <QPageLayout>
#include <QTextBrowser>

#include <memory>

class QComboBox;
class QPagedPaintDevice;
class QPrinter;

namespace Pelix {

// A read-only rich-text view of a report: renders a ReportDocument with the
// view's font and options, prints it, previews and exports it.
class CRichTextView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit CRichTextView(QWidget* parent = nullptr);
    ~CRichTextView() override;

    // Shows the report (kept for printing and export).
    void SetReport(const ReportDocument& report);
    const ReportDocument& Report() const { return m_report; }

    void SetConvTabsToSpaces(bool on);
    bool IsConvTabsToSpaces() const { return m_options.tabsToSpaces; }
    void SetUseAltBackColour(bool on);
    bool IsUseAltBackColour() const { return m_options.altBackground; }
    // The reduced-text flag: the report shown in a smaller size.
    void SetReducedText(bool on);
    bool IsReducedText() const { return m_bReducedText; }
    QFont ReportFont() const { return m_font; }
    void SetReportFont(const QFont& font);

    // A font-size combo shows the view's font size; the size chosen there
    // sets it (a combo may be null).
    void SetFontComboBoxSelection(QComboBox* combo) const;
    void OnQuickFont(const QComboBox* combo);
    // Asks for a font.
    void OnCustomFont();
    // Print through the print dialog; without it to the default printer.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // Writes the shown report by the file's extension (.txt, .html or .htm,
    // .pdf, .odt) under a progress dialog with Cancel; false when the
    // extension is none of these, writing fails or the user cancelled (then
    // cancelled, when given, is set). The file at path changes only when the
    // export succeeds.
    bool ExportOutput(const QString& path, bool* cancelled = nullptr) const;
    // The report laid out for paper or PDF, in the view's font at full size.
    std::unique_ptr<QTextDocument> PrintDocument() const;
    void PrintTo(QPagedPaintDevice* device) const;
    // Prints on printer under a progress dialog with Cancel: a cancelled
    // print draws no more pages.
    void PrintWithProgress(QPrinter& printer) const;

protected:
    void Render();

    ReportDocument m_report;
    ReportRenderOptions m_options;
    QFont m_font;
    bool m_bReducedText = false;
};

} // namespace Pelix
