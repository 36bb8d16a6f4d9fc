#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Whether pdftotext (poppler-utils) is installed.
bool HasPdfToText();
// The text of a PDF file by pdftotext, pages separated by form feeds.
QString PdfText(const QString& path);

// A line of text as a PDF shows it: its words joined by blanks, its box in
// points from the page's top left, and its page (from 0).
struct PdfLine
{
    QString m_sText;
    QStringList m_words;
    QRectF m_box;
    int m_nPage = 0;
};

struct PdfLayout
{
    QList<QSizeF> m_pages; // in points
    QList<PdfLine> m_lines; // in reading order
};

// The pages and lines of a PDF file, by pdftotext -bbox-layout.
PdfLayout PdfLines(const QString& path);
