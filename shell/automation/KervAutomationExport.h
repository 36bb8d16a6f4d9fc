#pragma once

#include <QString>

class CKervDoc;

// The automation's exports, written without a window from the document's
// output selection and plot switches. Both throw KervAutomationError when
// the file cannot be written or its extension names no supported format.
namespace KervAutomationExport {
// The "Output" report of the current result set: .txt, .html (.htm) or .pdf.
void WriteReport(CKervDoc& doc, const QString& path);
// The results plot of the current stage: .svg or .pdf.
void WritePlot(CKervDoc& doc, const QString& path);
} // namespace KervAutomationExport
