/*
 * Renders a report as text for a fixed-pitch font, where alignment is made of spaces. A table is
 * laid out on its grid, its columns are measured over all rows, and only then are its lines
 * written with those widths. Headings are underlined, and running text is written without
 * wrapping.
 */
#include "platform/gui/core/ReportFlags.h"
#include "platform/gui/core/ReportLayout.h"
#include "platform/gui/core/ReportRender.h"

#include <algorithm>

namespace Pelix {

namespace {

constexpr int kGap = 2; // spaces between columns

// Fills up to the next multiple of 8, counted from the start of the text: "ab\tc" gets six spaces,
// and a tab already on a stop gets eight.
QString ExpandTabs(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\t'))
            out += QString(8 - out.size() % 8, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

QString RunningText(const QString& text, const ReportRenderOptions& options)
{
    const QString plain = ReportTextToPlain(text);
    return options.tabsToSpaces ? ExpandTabs(plain) : plain;
}

// Character widths of the grid columns: wide enough for every cell of
// span 1, then widened at the right of a span for longer spanning cells.
std::vector<int> ColumnWidths(const ReportTableLayout& layout)
{
    std::vector<int> width(std::size_t(layout.columns), 1);
    for (const auto& row : layout.rows)
        for (const ReportLaidCell& cell : row)
            if (cell.colspan == 1)
                width[std::size_t(cell.column)] =
                    std::max(width[std::size_t(cell.column)], int(ReportTextToPlain(cell.text).size()));
    // Runs after the first pass, since the room of a span depends on its finished columns. Columns
    // 3 and 4 wide give 2 + 3 + 4 = 9 characters; a text of 12 widens the last column from 4 to 7.
    for (const auto& row : layout.rows)
        for (const ReportLaidCell& cell : row) {
            if (cell.colspan == 1)
                continue;
            const int last = std::min(cell.column + cell.colspan, layout.columns) - 1;
            int room = kGap * (last - cell.column);
            for (int c = cell.column; c <= last; ++c)
                room += width[std::size_t(c)];
            const int need = int(ReportTextToPlain(cell.text).size());
            if (need > room)
                width[std::size_t(last)] += need - room;
        }
    return width;
}

// A longer text is not cut. When centring, an odd space goes to the right: a padding of 5 becomes
// 2 and 3.
QString Placed(const QString& text, int width, Report::Align align)
{
    const int pad = std::max(0, width - int(text.size()));
    switch (align) {
    case Report::Align::Right: return QString(pad, QLatin1Char(' ')) + text;
    case Report::Align::Centre: return QString(pad / 2, QLatin1Char(' ')) + text + QString(pad - pad / 2, QLatin1Char(' '));
    case Report::Align::Left: break;
    }
    return text + QString(pad, QLatin1Char(' '));
}

QString TableRowLine(const ReportTableLayout& layout, const std::vector<ReportLaidCell>& row,
                     const std::vector<int>& width)
{
    QString line;
    int column = 0;
    // Fills grid places without a cell of this row, such as those under a row span, gap included,
    // so that the next cell still starts at its column.
    const auto blankUpTo = [&](int end) {
        for (; column < end; ++column)
            line += QString(width[std::size_t(column)] + (column > 0 ? kGap : 0), QLatin1Char(' '));
    };
    for (const ReportLaidCell& cell : row) {
        blankUpTo(cell.column);
        const int last = std::min(cell.column + cell.colspan, layout.columns) - 1;
        // Has to match the room worked out in ColumnWidths, or the columns after a span would
        // shift.
        int room = kGap * (last - cell.column);
        for (int c = cell.column; c <= last; ++c)
            room += width[std::size_t(c)];
        if (column > 0)
            line += QString(kGap, QLatin1Char(' '));
        line += Placed(ReportTextToPlain(cell.text), room, LaidCellAlign(cell));
        column = last + 1;
    }
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

void AppendTable(QString& out, const ReportTable& table, const ReportRenderOptions& options)
{
    const ReportTableLayout layout = ReportTableLayout::Of(table);
    const std::vector<int> width = ColumnWidths(layout);
    // The length of the rule: three columns of 4 give 2 * 2 + 12 = 16.
    int total = kGap * std::max(0, layout.columns - 1);
    for (int w : width)
        total += w;
    if (!table.title.isEmpty())
        out += RunningText(table.title, options) + QLatin1Char('\n');
    bool inHeader = true;
    for (const auto& row : layout.rows) {
        const bool header = !row.empty() && row.front().header;
        // Draws the rule where heading rows give way to data rows, also for headings further down.
        // The check for the first row keeps a table without headings from starting with a rule.
        if (inHeader && !header && &row != &layout.rows.front())
            out += QString(total, QLatin1Char('-')) + QLatin1Char('\n');
        inHeader = header;
        out += TableRowLine(layout, row, width) + QLatin1Char('\n');
    }
    out += QLatin1Char('\n');
}

} // namespace

QString ReportToPlainText(const ReportDocument& doc, const ReportRenderOptions& options)
{
    QString out;
    for (const ReportBlock& block : doc.Blocks()) {
        switch (block.kind) {
        case ReportBlock::Kind::Heading: {
            const QString text = RunningText(block.text, options).trimmed();
            // The underline is as long as the trimmed text, after tokens and tabs are replaced.
            out += text + QLatin1Char('\n') + QString(text.size(), QLatin1Char('=')) + QLatin1Char('\n');
            break;
        }
        case ReportBlock::Kind::Paragraph:
        case ReportBlock::Kind::Note:
            out += RunningText(block.text, options) + QLatin1Char('\n');
            break;
        case ReportBlock::Kind::BlankLine:
            out += QLatin1Char('\n');
            break;
        case ReportBlock::Kind::Table:
            AppendTable(out, block.table, options);
            break;
        }
    }
    return out;
}

} // namespace Pelix
