/*
 * Reads PDF files by running pdftotext and taking its standard output, either as plain text or as
 * XML with boxes, which is parsed into pages and lines. A failed run shows only as missing output,
 * so tests ask HasPdfToText first to tell a missing tool from an empty page.
 */
#include "common/PdfText.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

bool HasPdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

namespace {

QByteArray RunPdfToText(const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

QRectF BoxOf(const QXmlStreamAttributes& a)
{
    const auto at = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    // A missing attribute reads as 0.
    return QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
}

} // namespace

QString PdfText(const QString& path) { return QString::fromUtf8(RunPdfToText({path, QStringLiteral("-")})); }

PdfLayout PdfLines(const QString& path)
{
    PdfLayout layout;
    QXmlStreamReader xml(RunPdfToText({QStringLiteral("-bbox-layout"), path, QStringLiteral("-")}));
    // Malformed or empty XML also ends the loop, with what was read so far kept.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            layout.m_pages << QSizeF(a.value(QLatin1String("width")).toDouble(),
                                     a.value(QLatin1String("height")).toDouble());
        } else if (xml.name() == QLatin1String("line")) {
            PdfLine line;
            line.m_box = BoxOf(a);
            // A page's element opens before its lines, so the last page added is theirs: index 0
            // while one page is known.
            line.m_nPage = int(layout.m_pages.size()) - 1;
            layout.m_lines << line;
        } else if (xml.name() == QLatin1String("word") && !layout.m_lines.isEmpty()) {
            // Words are nested in their line, so they belong to the last one added.
            PdfLine& line = layout.m_lines.last();
            line.m_words << xml.readElementText();
            line.m_sText = line.m_words.join(QLatin1Char(' '));
        }
    }
    return layout;
}
