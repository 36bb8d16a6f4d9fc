#pragma once

#include <QString>

// Whether pdftotext (poppler-utils) is installed.
bool HasPdfToText();
// The text of a PDF file by pdftotext, pages separated by form feeds.
QString PdfText(const QString& path);
