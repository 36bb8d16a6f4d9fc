#include "platform/gui/core/ReportFlags.h"
#include "platform/gui/core/ReportLayout.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/core/ReportRender.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace Pelix {

namespace {

const QColor kHeaderBackground(0xe4, 0xe4, 0xe4);
const QColor kShadedBackground(0xf2, 0xf2, 0xf2);
const QColor kWarning(0xa0, 0x00, 0x00);
// Marks a heading's block: on paper it stands on the page of what follows it.
constexpr int kKeepWithNext = QTextFormat::UserProperty + 1;

Qt::Alignment AlignmentOf(const ReportLaidCell& cell)
{
    switch (LaidCellAlign(cell)) {
    case Report::Align::Centre: return Qt::AlignHCenter;
    case Report::Align::Right: return Qt::AlignRight;
    case Report::Align::Left: break;
    }
    return Qt::AlignLeft;
}

// Builds the report into a QTextDocument through a cursor (no HTML is
// parsed: a large report lays out several times faster).
class TextDocumentBuilder
{
public:
    TextDocumentBuilder(QTextDocument& doc, const ReportRenderOptions& options)
        : m_cursor(&doc), m_options(options), m_font(doc.defaultFont())
    {
    }

    // The whole report in one edit block: the document rescans its frames
    // and cursors find their places once at the end, not after every
    // table, merge and cell.
    void Build(const ReportDocument& doc)
    {
        m_cursor.beginEditBlock();
        for (const ReportBlock& block : doc.Blocks())
            Add(block);
        m_cursor.endEditBlock();
    }

private:
    void Add(const ReportBlock& block)
    {
        QTextCharFormat chars;
        switch (block.kind) {
        case ReportBlock::Kind::Heading:
            chars.setFontWeight(QFont::Bold);
            chars.setFontPointSize(m_font.pointSizeF() * 1.15);
            NewBlock(Qt::AlignLeft, 8, 4);
            KeepWithNext();
            Insert(block.text, chars);
            m_underHeading = true;
            return;
        case ReportBlock::Kind::BlankLine:
            NewBlock(Qt::AlignLeft, 0, 0);
            return;
        case ReportBlock::Kind::Paragraph:
            if (block.style == Report::Warning) {
                chars.setForeground(kWarning);
                chars.setFontWeight(QFont::Bold);
            } else if (block.style == Report::Footnote) {
                chars.setFontPointSize(m_font.pointSizeF() * 0.85);
            }
            NewBlock(Qt::AlignLeft, 2, 2);
            // A lead-in line under a heading ("... (generated):") goes with it
            // onto the page of what it introduces.
            if (m_underHeading && block.text.trimmed().endsWith(QLatin1Char(':')))
                KeepWithNext();
            Insert(block.text, chars);
            break;
        case ReportBlock::Kind::Note:
            chars.setFontItalic(true);
            NewBlock(Qt::AlignLeft, 2, 2);
            Insert(block.text, chars);
            break;
        case ReportBlock::Kind::Table:
            AddTable(block.table);
            break;
        }
        m_underHeading = false;
    }

    void NewBlock(Qt::Alignment align, double top, double bottom)
    {
        QTextBlockFormat format;
        format.setAlignment(align);
        format.setTopMargin(top);
        format.setBottomMargin(bottom);
        if (m_first)
            m_cursor.setBlockFormat(format);
        else
            m_cursor.insertBlock(format, QTextCharFormat());
        m_first = false;
    }

    void KeepWithNext()
    {
        QTextBlockFormat format;
        format.setProperty(kKeepWithNext, true);
        m_cursor.mergeBlockFormat(format);
    }

    // Report text in runs: sub/superscript as vertical alignment, line
    // breaks kept inside the block.
    void Insert(const QString& text, const QTextCharFormat& base)
    {
        for (const ReportRun& run : ReportTextRuns(text)) {
            QTextCharFormat format = base;
            if (run.script == ReportRun::Sub)
                format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
            else if (run.script == ReportRun::Super)
                format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            QString shown = run.text;
            shown.remove(QLatin1Char('\r'));
            shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
            if (m_options.tabsToSpaces)
                shown.replace(QLatin1Char('\t'), QLatin1String("    "));
            m_cursor.insertText(shown, format);
        }
    }

    void AddTable(const ReportTable& table)
    {
        const ReportTableLayout layout = ReportTableLayout::Of(table);
        if (!table.title.isEmpty()) {
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            NewBlock(Qt::AlignLeft, 4, 2);
            KeepWithNext();
            Insert(table.title, bold);
        }
        if (layout.rows.empty() || layout.columns == 0)
            return;
        NewBlock(Qt::AlignLeft, 0, 0);
        QTextTableFormat format;
        // Single rules of one pixel without collapsing the borders (which
        // makes a long table lay out and draw several times slower): each
        // cell draws half a pixel on each of its sides, the table half a
        // pixel round the outside, and with no spacing between cells the
        // halves meet in one line.
        format.setBorder(0.5);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(0xc0, 0xc0, 0xc0));
        format.setCellSpacing(0);
        format.setCellPadding(3);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        QList<QTextLength> widths;
        for (double p : layout.percent)
            widths << QTextLength(QTextLength::PercentageLength, p);
        format.setColumnWidthConstraints(widths);
        // The heading rows repeat at the top of every page the table runs onto.
        format.setHeaderRowCount(HeadingRows(layout));
        QTextTable* grid = m_cursor.insertTable(int(layout.rows.size()), layout.columns, format);
        // Spans first, then the cells in order.
        for (std::size_t r = 0; r < layout.rows.size(); ++r)
            for (const ReportLaidCell& cell : layout.rows[r])
                Merge(*grid, int(r), cell);
        int dataRow = 0;
        for (std::size_t r = 0; r < layout.rows.size(); ++r) {
            const auto& row = layout.rows[r];
            const bool isData = !row.empty() && !row.front().header;
            const bool shaded = m_options.altBackground && isData && (dataRow++ % 2 == 1);
            for (const ReportLaidCell& cell : row) {
                QTextTableCell target = grid->cellAt(int(r), cell.column);
                if (cell.header || shaded) {
                    QTextTableCellFormat background;
                    background.setBackground(cell.header ? kHeaderBackground : kShadedBackground);
                    target.setFormat(background);
                }
                if (!cell.text.isEmpty()) {
                    m_cursor = target.firstCursorPosition();
                    AddCellText(cell);
                }
            }
        }
        m_cursor.movePosition(QTextCursor::End);
    }

    // The rows of heading cells the table starts with (never all its rows).
    static int HeadingRows(const ReportTableLayout& layout)
    {
        int count = 0;
        for (const auto& row : layout.rows) {
            if (row.empty() || !std::all_of(row.begin(), row.end(), [](const ReportLaidCell& c) { return c.header; }))
                break;
            ++count;
        }
        return count < int(layout.rows.size()) ? count : 0;
    }

    static void Merge(QTextTable& grid, int row, const ReportLaidCell& cell)
    {
        const int rowspan = std::min(cell.rowspan, grid.rows() - row);
        const int colspan = std::min(cell.colspan, grid.columns() - cell.column);
        if (rowspan > 1 || colspan > 1)
            grid.mergeCells(row, cell.column, rowspan, colspan);
    }

    void AddCellText(const ReportLaidCell& cell)
    {
        QTextBlockFormat format = m_cursor.blockFormat();
        format.setAlignment(AlignmentOf(cell));
        // A value or a single word is never broken over two lines: its
        // column is at least as wide as it.
        format.setNonBreakableLines(std::none_of(cell.text.begin(), cell.text.end(),
                                                 [](QChar c) { return c.isSpace(); }));
        m_cursor.setBlockFormat(format);
        QTextCharFormat chars;
        if (Report::IsBold(cell.flags))
            chars.setFontWeight(QFont::Bold);
        if (Report::IsItalic(cell.flags))
            chars.setFontItalic(true);
        Insert(cell.text, chars);
    }

    QTextCursor m_cursor;
    const ReportRenderOptions& m_options;
    QFont m_font;
    bool m_first = true;
    // The last block added, blank lines aside, was a heading.
    bool m_underHeading = false;
};

// What a heading must share its page with: the first text after it that is
// not a heading; in a table, its first row below the heading rows (those
// repeat at the top of every page the table runs onto).
QTextBlock ContentAfter(const QTextBlock& heading)
{
    for (QTextBlock block = heading.next(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty() || block.blockFormat().boolProperty(kKeepWithNext))
            continue;
        if (const QTextTable* table = QTextCursor(block).currentTable()) {
            const int row = std::min(table->format().headerRowCount(), table->rows() - 1);
            return table->cellAt(row, 0).firstCursorPosition().block();
        }
        return block;
    }
    return {};
}

// Where the first line of a laid-out block is drawn, in document
// coordinates. A line that would cross the foot of a page is drawn at the
// top of the next, while its block still starts on the page before.
double FirstLineTop(const QAbstractTextDocumentLayout& layout, const QTextBlock& block)
{
    const double blockTop = layout.blockBoundingRect(block).top();
    const QTextLayout* lines = block.layout();
    return lines && lines->lineCount() > 0 ? blockTop + lines->lineAt(0).y() : blockTop;
}

// Lays the whole text out again before any place in it is asked for: the
// document lays itself out in steps, and the places of blocks asked for part
// way through do not hold.
void LayOutWhole(QTextDocument& text)
{
    text.markContentsDirty(0, text.characterCount());
    text.pageCount();
}

// The first heading from block on that is drawn on one page with the first
// line of what it heads on a later one; an invalid block when there is none.
QTextBlock FirstOrphanedHeading(QTextDocument& text, QTextBlock block)
{
    const QAbstractTextDocumentLayout& layout = *text.documentLayout();
    const double body = text.pageSize().height();
    const auto pageOf = [&](double y) { return int(std::floor(y / body)); };
    for (; block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (!format.boolProperty(kKeepWithNext) || (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            continue;
        const QTextBlock content = ContentAfter(block);
        if (!content.isValid())
            continue;
        const double top = FirstLineTop(layout, block);
        const int page = pageOf(top);
        // Already the first line of its page: a break before it gains nothing.
        const bool headsItsPage = top - page * body < format.topMargin() + 1.0;
        if (!headsItsPage && pageOf(FirstLineTop(layout, content)) > page)
            return block;
    }
    return {};
}

// No heading stands at the foot of a page with what it heads on the next:
// such a heading starts the next page. In document order, so that a heading
// over a heading ("STAGE 1", then "Geometry") goes with the one it heads. The
// text comes laid out whole. A break lays out again what follows it and moves
// nothing before it, so the search goes on from the heading just moved.
void KeepHeadingsWithWhatFollows(QTextDocument& text)
{
    QTextBlockFormat breakBefore;
    breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    for (QTextBlock heading = FirstOrphanedHeading(text, text.begin()); heading.isValid();
         heading = FirstOrphanedHeading(text, heading)) {
        QTextCursor(heading).mergeBlockFormat(breakBefore);
        text.pageCount();
    }
}

} // namespace

std::unique_ptr<QTextDocument> ReportToTextDocument(const ReportDocument& doc, const QFont& font,
                                                    const ReportRenderOptions& options)
{
    auto text = std::make_unique<QTextDocument>();
    text->setDefaultFont(font);
    // Lines break between words only: a column is never narrower than its
    // longest word.
    QTextOption wrap = text->defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    text->setDefaultTextOption(wrap);
    text->setUndoRedoEnabled(false);
    TextDocumentBuilder builder(*text, options);
    builder.Build(doc);
    return text;
}

bool PrintReportText(QTextDocument& text, QPagedPaintDevice& device, const Data::CTitles& titles,
                     const ReportPrintProgress& progress)
{
    const auto goOn = [&progress](int pagesDone, int pages) { return !progress || progress(pagesDone, pages); };
    if (!goOn(0, 0))
        return false;
    text.documentLayout()->setPaintDevice(&device);
    text.setDocumentMargin(0);
    QFont small = text.defaultFont();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
    const QFontMetricsF metrics(small, &device);
    const QStringList left = {titles.m_sJobTitle, titles.m_sSubTitle, titles.m_sCalcHeading};
    const QStringList right = {titles.m_sJobNumber, titles.m_sInitials, titles.m_sDateSaved};
    const bool titled = !(left + right).join(QString()).trimmed().isEmpty();
    // Bands above and below the text: the titles with a rule, the page number.
    const double line = metrics.lineSpacing();
    const double top = titled ? 3.6 * line : 0.0;
    const double foot = 2.0 * line;
    QRectF page;
    // The text laid out whole on the page at scale (below 1: smaller than on screen).
    const auto layOut = [&](double scale) {
        page = QRectF(QPointF(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
        text.setPageSize(QSizeF(page.width(), page.height() - top - foot) / scale);
        LayOutWhole(text);
    };
    layOut(1.0);
    if (!goOn(0, 0))
        return false;
    // Too wide for the page, it prints smaller, every column on the page.
    const double scale = std::min(1.0, page.width() / text.documentLayout()->documentSize().width());
    if (scale < 1.0)
        layOut(scale);
    if (!goOn(0, 0))
        return false;
    KeepHeadingsWithWhatFollows(text);
    const double body = text.pageSize().height();
    const int pages = text.pageCount();
    QPainter painter(&device);
    for (int p = 0; p < pages; ++p) {
        if (!goOn(p, pages))
            return false;
        if (p > 0)
            device.newPage();
        painter.setFont(small);
        painter.setPen(Qt::black);
        if (titled) {
            for (int i = 0; i < 3; ++i) {
                const QRectF band(0, i * line, page.width(), line);
                painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, left[i]);
                painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, right[i]);
            }
            painter.drawLine(QPointF(0, 3.3 * line), QPointF(page.width(), 3.3 * line));
        }
        painter.drawText(QRectF(0, page.height() - line, page.width(), line), Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        painter.save();
        painter.translate(0, top);
        painter.scale(scale, scale);
        painter.translate(0, -p * body);
        text.drawContents(&painter, QRectF(0, p * body, text.pageSize().width(), body));
        painter.restore();
    }
    return goOn(pages, pages);
}

} // namespace Pelix
