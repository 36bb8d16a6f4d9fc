/*
 * Renders a report as a complete HTML page. Blocks are turned into markup one after another and
 * appended to a single string, which is then wrapped in a head with the title and a small style
 * sheet. Report texts pass through ReportTextToHtml, which escapes them, before any tags are put
 * around them. Tables are first laid out on their grid, so the cells written here already have
 * their tabs split and their columns known.
 */
#include "platform/gui/core/ReportFlags.h"
#include "platform/gui/core/ReportLayout.h"
#include "platform/gui/core/ReportRender.h"


namespace Pelix {

namespace {

QString AlignAttribute(const ReportLaidCell& cell)
{
    switch (LaidCellAlign(cell)) {
    case Report::Align::Centre: return QStringLiteral(" align=\"center\"");
    case Report::Align::Right: return QStringLiteral(" align=\"right\"");
    case Report::Align::Left: break;
    }
    return QStringLiteral(" align=\"left\"");
}

// Wraps text that is already HTML. Bold goes outside italic, so flags 3 give "<b><i>x</i></b>" and
// the tags nest properly.
QString Emphasised(QString html, unsigned flags)
{
    if (Report::IsItalic(flags))
        html = QStringLiteral("<i>") + html + QStringLiteral("</i>");
    if (Report::IsBold(flags))
        html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
    return html;
}

// Every cell is a <td>: bold and italic come from the flags alone.
void AppendCell(QString& out, const ReportTableLayout& layout, const ReportLaidCell& cell, bool shaded,
                const ReportRenderOptions& options)
{
    // A spanning cell gets the sum of its columns' shares, so the widths of a full row add up to
    // about 100%.
    out += QStringLiteral("<td width=\"%1%\"").arg(layout.SpanPercent(cell), 0, 'f', 1);
    if (cell.colspan > 1)
        out += QStringLiteral(" colspan=\"%1\"").arg(cell.colspan);
    if (cell.rowspan > 1)
        out += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowspan);
    out += AlignAttribute(cell);
    // The heading colour comes first, so a heading cell inside a shaded data row keeps its own
    // background.
    if (cell.header)
        out += QStringLiteral(" bgcolor=\"#e4e4e4\"");
    else if (shaded)
        out += QStringLiteral(" bgcolor=\"#f2f2f2\"");
    out += QStringLiteral(">") + Emphasised(ReportTextToHtml(cell.text, options.tabsToSpaces), cell.flags) +
           QStringLiteral("</td>");
}

void AppendTable(QString& out, const ReportTable& table, const ReportRenderOptions& options)
{
    const ReportTableLayout layout = ReportTableLayout::Of(table);
    if (!table.title.isEmpty())
        out += QStringLiteral("<p><b>") + ReportTextToHtml(table.title, options.tabsToSpaces) + QStringLiteral("</b></p>\n");
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                          "style=\"border-collapse:collapse; border-color:#808080\">\n");
    int dataRow = 0;
    for (const auto& row : layout.rows) {
        // The first cell decides for the whole row; a row without cells is not a data row.
        const bool isData = !row.empty() && !row.front().header;
        // The counter moves on only for data rows, so heading rows don't disturb the pattern. With
        // a heading and three data rows, only the second data row is shaded.
        const bool shaded = options.altBackground && isData && (dataRow++ % 2 == 1);
        out += QStringLiteral("<tr>");
        for (const ReportLaidCell& cell : row)
            AppendCell(out, layout, cell, shaded, options);
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
}

void AppendBlock(QString& out, const ReportBlock& block, const ReportRenderOptions& options)
{
    const QString text = ReportTextToHtml(block.text, options.tabsToSpaces);
    switch (block.kind) {
    case ReportBlock::Kind::Heading: {
        // Level 1 becomes h3 and level 2 h4; from level 4 on it stays at h6, and level 0 or less
        // gives h3.
        const int level = std::clamp(block.level + 2, 3, 6);
        out += QStringLiteral("<h%1>%2</h%1>\n").arg(level).arg(text);
        break;
    }
    case ReportBlock::Kind::Paragraph:
        // A style other than these two is written as a normal paragraph.
        if (block.style == Report::Warning)
            out += QStringLiteral("<p style=\"color:#a00000\"><b>") + text + QStringLiteral("</b></p>\n");
        else if (block.style == Report::Footnote)
            out += QStringLiteral("<p><small>") + text + QStringLiteral("</small></p>\n");
        else
            out += QStringLiteral("<p>") + text + QStringLiteral("</p>\n");
        break;
    case ReportBlock::Kind::BlankLine:
        out += QStringLiteral("<p>&nbsp;</p>\n");
        break;
    case ReportBlock::Kind::Note:
        out += QStringLiteral("<p><i>") + text + QStringLiteral("</i></p>\n");
        break;
    case ReportBlock::Kind::Table:
        AppendTable(out, block.table, options);
        break;
    }
}

QString HtmlBody(const ReportDocument& doc, const ReportRenderOptions& options)
{
    QString out;
    for (const ReportBlock& block : doc.Blocks())
        AppendBlock(out, block, options);
    return out;
}

} // namespace

QString ReportToHtml(const ReportDocument& doc, const ReportRenderOptions& options)
{
    // The title element can't hold markup, so the title is reduced to plain text before it is
    // escaped: "H<sub>2</sub>O" becomes "H2O".
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>") +
           ReportTextToPlain(options.title).toHtmlEscaped() +
           QStringLiteral("</title>\n<style>body { font-family: sans-serif; } "
                          "h3 { font-size: 110%; margin: 8px 0 4px 0; }</style></head>\n<body>\n") +
           HtmlBody(doc, options) + QStringLiteral("</body></html>\n");
}

} // namespace Pelix
