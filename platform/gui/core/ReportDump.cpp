/*
 * Writes a report as line-based text that shows its stored structure rather than its look. Each
 * block gives one line with its kind, numbers and quoted text; a table gives a group of lines with
 * its rows and cells as written, before tabs are split or spans are laid out.
 */
#include "platform/gui/core/ReportRender.h"

#include <QStringList>

namespace Pelix {

namespace {

// Escapes line breaks and tabs so that a text stays on one line; the bars make leading and
// trailing spaces visible.
QString Quoted(const QString& text)
{
    QString out = text;
    // Backslashes go first: done later, this would double the ones the next replacements add.
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    out.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('|') + out + QLatin1Char('|');
}

QString Widths(const std::vector<int>& widths)
{
    QStringList parts;
    for (int w : widths)
        parts << QString::number(w);
    return parts.join(QLatin1Char(','));
}

void DumpTable(QString& out, const ReportTable& table)
{
    out += QStringLiteral("TABLE %1 [%2] %3\n").arg(table.columns).arg(Widths(table.widths), Quoted(table.title));
    for (const ReportRow& row : table.rows) {
        // A cell line gives the flags in hex and then colspan x rowspan: a bold, right-aligned
        // data cell over two columns starts "TD 0x200001 2x1".
        out += QStringLiteral(" ROW\n");
        for (const ReportCell& cell : row.cells)
            out += QStringLiteral("  %1 0x%2 %3x%4 %5\n")
                       .arg(cell.header ? QLatin1String("TH") : QLatin1String("TD"))
                       .arg(cell.flags, 0, 16)
                       .arg(cell.colspan)
                       .arg(cell.rowspan)
                       .arg(Quoted(cell.text));
    }
    out += QStringLiteral("END TABLE\n");
}

} // namespace

QString ReportDump(const ReportDocument& doc)
{
    QString out;
    for (const ReportBlock& block : doc.Blocks()) {
        switch (block.kind) {
        case ReportBlock::Kind::Heading:
            // The text is filled in last, so a "%1" inside it is not taken for a place marker.
            out += QStringLiteral("HEADING %1 %2 %3\n").arg(block.level).arg(block.flags).arg(Quoted(block.text));
            break;
        case ReportBlock::Kind::Paragraph:
            out += QStringLiteral("TEXT %1 %2\n").arg(block.style).arg(Quoted(block.text));
            break;
        case ReportBlock::Kind::BlankLine:
            out += QStringLiteral("BLANK\n");
            break;
        case ReportBlock::Kind::Note:
            out += QStringLiteral("NOTE %1 %2\n").arg(block.style).arg(Quoted(block.text));
            break;
        case ReportBlock::Kind::Table:
            DumpTable(out, block.table);
            break;
        }
    }
    return out;
}

} // namespace Pelix
