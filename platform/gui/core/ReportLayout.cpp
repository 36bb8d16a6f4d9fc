/*
 * Interprets report texts and places table cells on a grid, so that the renderers agree on both.
 * One token table drives the HTML, run and plain-text conversions. Table layout splits cells at
 * tabs, gives each part a column clear of row spans from above, and only then, with the grid width
 * known, works out the column percentages.
 */
#include "platform/gui/core/ReportLayout.h"
#include "platform/gui/core/ReportRender.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <numeric>

namespace Pelix {

namespace {

// An empty plain text marks a script tag; ReportTextRuns relies on this to tell tags from letters.
struct Token
{
    QLatin1StringView source;
    QLatin1StringView html;
    QString plain;
};

const std::vector<Token>& Tokens()
{
    static const std::vector<Token> tokens = {
        {QLatin1StringView("<sub>"), QLatin1StringView("<sub>"), QString()},
        {QLatin1StringView("</sub>"), QLatin1StringView("</sub>"), QString()},
        {QLatin1StringView("<sup>"), QLatin1StringView("<sup>"), QString()},
        {QLatin1StringView("</sup>"), QLatin1StringView("</sup>"), QString()},
        {QLatin1StringView("&gamma;"), QLatin1StringView("&gamma;"), QString(QChar(0x03B3))},
        {QLatin1StringView("&phi;"), QLatin1StringView("&phi;"), QString(QChar(0x03C6))},
    };
    return tokens;
}

// Matches are exact and case-sensitive; other markup finds no token and is treated as ordinary
// characters.
const Token* TokenAt(const QString& text, qsizetype pos)
{
    for (const Token& t : Tokens())
        if (QStringView(text).mid(pos).startsWith(t.source))
            return &t;
    return nullptr;
}

QString HtmlChar(QChar c, bool tabsToSpaces)
{
    switch (c.unicode()) {
    case '<': return QStringLiteral("&lt;");
    case '>': return QStringLiteral("&gt;");
    case '&': return QStringLiteral("&amp;");
    case '"': return QStringLiteral("&quot;");
    case '\t': return tabsToSpaces ? QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;") : QStringLiteral("&emsp;&emsp;");
    case '\n': return QStringLiteral("<br/>");
    // Dropped, so that "\r\n" gives a single line break.
    case '\r': return QString();
    default: return QString(c);
    }
}

// Each part but the last takes one column: "a\tb\tc" with colspan 5 gives spans 1, 1 and 3, and
// with colspan 1 it still takes three columns. A text without tabs gives one part, and the span is
// at least 1. The column stays 0 until Of sets it.
std::vector<ReportLaidCell> SplitTabs(const ReportCell& cell)
{
    const QStringList parts = cell.text.split(QLatin1Char('\t'));
    std::vector<ReportLaidCell> out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const int span = last ? std::max(1, cell.colspan - int(parts.size() - 1)) : 1;
        out.push_back(ReportLaidCell{parts[i], cell.flags, cell.header, 0, span, cell.rowspan});
    }
    return out;
}

// Widths 10, 0, 30 over three columns have the mean 20, so they count as 10, 20, 30 and give about
// 16.7, 33.3 and 50 percent. Without a usable width all columns share equally.
std::vector<double> NormalisedPercent(const std::vector<int>& widths, int columns)
{
    std::vector<double> w(std::size_t(columns), 1.0);
    double given = 0.0;
    int count = 0;
    for (int width : widths)
        if (width > 0) {
            given += width;
            ++count;
        }
    const double mean = count > 0 ? given / count : 1.0;
    for (int c = 0; c < columns; ++c)
        w[std::size_t(c)] = std::size_t(c) < widths.size() && widths[std::size_t(c)] > 0 ? widths[std::size_t(c)] : mean;
    const double sum = std::accumulate(w.begin(), w.end(), 0.0);
    for (double& v : w)
        v = sum > 0.0 ? 100.0 * v / sum : 0.0;
    return w;
}

} // namespace

QString ReportTextToHtml(const QString& text, bool tabsToSpaces)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size();) {
        // Tokens start with "<" or "&", so other characters skip the lookup. One that starts no
        // token is escaped: "a<b" becomes "a&lt;b".
        if (const Token* t = text[i] == QLatin1Char('<') || text[i] == QLatin1Char('&') ? TokenAt(text, i) : nullptr) {
            out += t->html;
            i += t->source.size();
        } else {
            out += HtmlChar(text[i], tabsToSpaces);
            ++i;
        }
    }
    return out;
}

std::vector<ReportRun> ReportTextRuns(const QString& text)
{
    // Starting with one run keeps runs.back() valid and the result non-empty, even for an empty
    // text.
    std::vector<ReportRun> runs(1);
    for (qsizetype i = 0; i < text.size();) {
        const Token* t = text[i] == QLatin1Char('<') || text[i] == QLatin1Char('&') ? TokenAt(text, i) : nullptr;
        if (!t) {
            runs.back().text += text[i++];
            continue;
        }
        i += t->source.size();
        // Scripts don't nest: either closing tag returns to Normal. "H<sub>2</sub>O" gives "H",
        // "2" as Sub and "O". A Greek letter stays in the current run.
        const ReportRun::Script script = t->source == QLatin1StringView("<sub>")   ? ReportRun::Sub
                                         : t->source == QLatin1StringView("<sup>") ? ReportRun::Super
                                         : t->plain.isEmpty()                      ? ReportRun::Normal
                                                                                   : runs.back().script;
        if (t->plain.isEmpty())
            runs.push_back(ReportRun{QString(), script});
        else
            runs.back().text += t->plain;
    }
    return runs;
}

QString ReportTextToPlain(const QString& text)
{
    QString out;
    for (const ReportRun& run : ReportTextRuns(text))
        out += run.text;
    return out;
}

ReportTableLayout ReportTableLayout::Of(const ReportTable& table)
{
    ReportTableLayout layout;
    // Grid places taken by row spans from rows above: row -> columns.
    std::map<std::size_t, std::vector<int>> covered;
    // The grid is as wide as the widest row; the count the table was started
    // with only counts for a table without rows.
    int width = table.rows.empty() ? std::max(table.columns, 0) : 0;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        std::vector<ReportLaidCell> row;
        // Stays valid while later rows are added below, because inserting into a std::map doesn't
        // move its elements.
        const std::vector<int>& taken = covered[r];
        int column = 0;
        const auto skipTaken = [&] {
            while (std::find(taken.begin(), taken.end(), column) != taken.end())
                ++column;
        };
        for (const ReportCell& cell : table.rows[r].cells)
            for (ReportLaidCell laid : SplitTabs(cell)) {
                skipTaken();
                laid.column = column;
                // Reserves the cell's columns in the rows below. If the first cell of row 0 has
                // rowspan 2, row 1 finds column 0 taken and starts at column 1.
                for (int k = 1; k < laid.rowspan; ++k)
                    for (int c = column; c < column + laid.colspan; ++c)
                        covered[r + std::size_t(k)].push_back(c);
                column += laid.colspan;
                row.push_back(std::move(laid));
            }
        width = std::max(width, column);
        layout.rows.push_back(std::move(row));
    }
    layout.columns = width;
    layout.percent = NormalisedPercent(table.widths, width);
    return layout;
}

// The number test reads the raw text in the C locale: "12.5" goes right, while "12,5", an empty
// text or one with script tags goes left.
Report::Align LaidCellAlign(const ReportLaidCell& cell)
{
    constexpr unsigned kPlacements = Report::AlignLeft | Report::AlignRight | Report::AlignCentre;
    if (cell.header || (cell.flags & kPlacements) != 0)
        return Report::CellAlign(cell.flags, cell.header);
    const QString text = cell.text.trimmed();
    bool number = false;
    text.toDouble(&number);
    return number || text == QLatin1String("-") ? Report::Align::Right : Report::Align::Left;
}

double ReportTableLayout::SpanPercent(const ReportLaidCell& cell) const
{
    double sum = 0.0;
    for (int c = cell.column; c < cell.column + cell.colspan && c < columns; ++c)
        sum += percent[std::size_t(c)];
    return sum;
}

// Counts laid-out columns, so tabs and spans count too; a table needs at least 13 to be wide.
bool ReportHasWideTables(const ReportDocument& doc)
{
    constexpr int kPortraitColumns = 12;
    for (const ReportBlock& block : doc.Blocks())
        if (block.kind == ReportBlock::Kind::Table && ReportTableLayout::Of(block.table).columns > kPortraitColumns)
            return true;
    return false;
}

} // namespace Pelix
