// The report writer and its renderers: the intermediate form as written,
// escaping and tokens, spans, tab cells and widths in every renderer.
#include "platform/gui/core/ReportFlags.h"
#include "platform/gui/core/ReportGridModel.h"
#include "platform/gui/core/ReportLayout.h"
#include "platform/gui/core/ReportRender.h"
#include "platform/gui/core/ReportWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Pelix;

namespace {

void Row(ReportDocument& buf, const QStringList& texts, unsigned flags = 0, bool header = false)
{
    CVutFormat::StartTableRow(buf);
    for (const QString& t : texts)
        header ? CVutFormat::AddTableHeader(buf, t, flags, 1, 1) : CVutFormat::AddTableData(buf, t, flags, 1, 1, true);
    CVutFormat::EndTableRow(buf);
}

QStringList Numbers(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

int Count(const QString& text, const QString& what)
{
    return int(text.count(what));
}

// A line of a paged text document and the page it is drawn on (from 0).
struct DrawnLine
{
    QString text;
    int page;
};

// Every line of a laid-out, paged text document in document order (table
// cells row by row), each on the page the layout draws it: a line that would
// cross the foot of a page is drawn at the top of the next, while its
// paragraph starts on the page before.
std::vector<DrawnLine> DrawnLines(const QTextDocument& text)
{
    const QAbstractTextDocumentLayout& layout = *text.documentLayout();
    const double body = text.pageSize().height();
    std::vector<DrawnLine> lines;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        // A block's box starts where the block does; its lines lie below that.
        const double top = layout.blockBoundingRect(block).top();
        const QTextLayout* laid = block.layout();
        for (int i = 0; i < laid->lineCount(); ++i) {
            const QTextLine line = laid->lineAt(i);
            lines.push_back({block.text().mid(line.textStart(), line.textLength()),
                             int(std::floor((top + line.y()) / body))});
        }
    }
    return lines;
}

// The headings (matched by their whole text) drawn on an earlier page than
// the first line of what they head: the next line that is neither a heading
// nor a table heading row (those repeat on every page a table runs onto);
// each said as where it stands and where that line is.
std::vector<std::string> HeadingsAwayFromWhatFollows(const std::vector<DrawnLine>& lines, const QStringList& headings,
                                                     const QStringList& tableHeadings)
{
    std::vector<std::string> away;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!headings.contains(lines[i].text))
            continue;
        std::size_t next = i + 1;
        // A lead-in line under the heading ("...:") goes with it, as table titles and heading rows do.
        const auto leadIn = [&](std::size_t at) { return at == i + 1 && lines[at].text.endsWith(QLatin1Char(':')); };
        while (next < lines.size() && ((headings + tableHeadings).contains(lines[next].text) || leadIn(next)))
            ++next;
        if (next < lines.size() && lines[next].page != lines[i].page)
            away.push_back(QStringLiteral("\"%1\" at the foot of page %2, \"%3\" on page %4")
                               .arg(lines[i].text)
                               .arg(lines[i].page + 1)
                               .arg(lines[next].text)
                               .arg(lines[next].page + 1)
                               .toStdString());
    }
    return away;
}

// How many lines are one of the headings.
int HeadingLines(const std::vector<DrawnLine>& lines, const QStringList& headings)
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const DrawnLine& line) { return headings.contains(line.text); }));
}

QStringList IterationHeadings()
{
    return {QStringLiteral("Iter no."), QStringLiteral("Inc max displ"), QStringLiteral("Node no.")};
}

// Sections as a stage's results write them, of many lengths, so that
// over the pages their headings fall at every height of a page's foot:
// a heading, its paragraphs, then a table.
ReportDocument SectionsOfManyLengths()
{
    ReportDocument buf;
    for (int section = 0; section < 90; ++section) {
        CVutFormat::AddHeader(buf, QStringLiteral("Calculation details %1").arg(section), 1, 4);
        CVutFormat::AddString(buf, "E Profiles assumed for calculation (generated):", 0);
        CVutFormat::AddBlankLine(buf);
        for (int note = 0; note < section % 3; ++note)
            CVutFormat::AddString(buf, "* footnote", Report::Footnote);
        CVutFormat::StartTable(buf, 3, {}, 0, nullptr, section % 2 ? QStringLiteral("Iterations") : QString());
        Row(buf, IterationHeadings(), 0x200001, true);
        for (int row = 0; row <= section % 5; ++row)
            Row(buf, Numbers(3));
        CVutFormat::EndTable(buf);
        CVutFormat::AddBlankLine(buf);
    }
    return buf;
}

// The runs of ruled pixels (darker than the paper) along a row or a column
// of an image, each as its length in pixels.
std::vector<int> RuleRuns(const QImage& image, bool alongRow, int at)
{
    std::vector<int> runs;
    const int length = alongRow ? image.width() : image.height();
    int run = 0;
    for (int i = 0; i <= length; ++i) {
        const bool ruled = i < length && qGray(alongRow ? image.pixel(i, at) : image.pixel(at, i)) < 250;
        if (ruled) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

} // namespace

TEST(ReportWriter, AppendsBlocksAndCellsAsWritten)
{
    ReportDocument buf;
    CVutFormat::AddHeader(buf, "STAGE 1 : DIG", 1, 4);
    CVutFormat::AddString(buf, "* note\tafter tab", Report::Footnote);
    CVutFormat::AddBlankLine(buf);
    CVutFormat::StartTable(buf, 3, {10, 5, 5}, 0, nullptr, "");
    CVutFormat::StartTableRow(buf);
    CVutFormat::AddTableHeader(buf, "Node", 0x400001, 1, 1);
    CVutFormat::AddTableHeader(buf, "Moments [kNm/m]", 0x400001, 2, 1);
    CVutFormat::EndTableRow(buf);
    Row(buf, {"1", "0.5", "-"}, 3);
    CVutFormat::EndTable(buf);
    CVutFormat::AddNote(buf, "end", 0);
    EXPECT_EQ(ReportDump(buf).toStdString(),
              "HEADING 1 4 |STAGE 1 : DIG|\n"
              "TEXT 3 |* note\\tafter tab|\n"
              "BLANK\n"
              "TABLE 3 [10,5,5] ||\n"
              " ROW\n"
              "  TH 0x400001 1x1 |Node|\n"
              "  TH 0x400001 2x1 |Moments [kNm/m]|\n"
              " ROW\n"
              "  TD 0x3 1x1 |1|\n"
              "  TD 0x3 1x1 |0.5|\n"
              "  TD 0x3 1x1 |-|\n"
              "END TABLE\n"
              "NOTE 0 |end|\n");
}

TEST(ReportWriter, CellsOutsideATableOrRowStillLand)
{
    ReportDocument buf;
    CVutFormat::AddTableData(buf, "lost?", 0, 1, 1, true); // no StartTable, no StartTableRow
    CVutFormat::StartTable(buf, 2);
    CVutFormat::AddTableData(buf, "a", 0, 0, 0, true);     // spans below 1 count as 1
    ASSERT_EQ(buf.Blocks().size(), 2u);
    EXPECT_EQ(buf.Blocks()[0].table.rows.at(0).cells.at(0).text, "lost?");
    EXPECT_EQ(buf.Blocks()[1].table.rows.at(0).cells.at(0).colspan, 1);
}

TEST(ReportRender, TextIsEscapedAndOnlyTheReportTokensBecomeMarkup)
{
    const struct
    {
        const char* text;
        const char* html;
        const char* plain;
    } cases[] = {
        {"<img src=x.png>", "&lt;img src=x.png&gt;", "<img src=x.png>"},
        {"d'<sub>d</sub>/H'", "d'<sub>d</sub>/H'", "d'd/H'"},
        {"m<sup>2</sup>", "m<sup>2</sup>", "m2"},
        {"&gamma; and &phi;'", "&gamma; and &phi;'", "\u03b3 and \u03c6'"},
        {"a & b &amp; <sub", "a &amp; b &amp;amp; &lt;sub", "a & b &amp; <sub"},
        {"<SUB>x</SUB> <b>bold</b>", "&lt;SUB&gt;x&lt;/SUB&gt; &lt;b&gt;bold&lt;/b&gt;", "<SUB>x</SUB> <b>bold</b>"},
        {"\"q\"", "&quot;q&quot;", "\"q\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportTextToHtml(QString::fromUtf8(c.text)), QString::fromUtf8(c.html)) << c.text;
        EXPECT_EQ(ReportTextToPlain(QString::fromUtf8(c.text)), QString::fromUtf8(c.plain)) << c.text;
    }
}

TEST(ReportRender, EveryRendererKeepsAStageNamedLikeMarkupAsText)
{
    ReportDocument buf;
    CVutFormat::AddHeader(buf, "STAGE 1 : <img src=x> &gamma;", 1, 4);
    CVutFormat::StartTable(buf, 1);
    Row(buf, {"<script>alert(1)</script> d'<sub>d</sub>"});
    CVutFormat::EndTable(buf);
    const QString html = ReportToHtml(buf);
    EXPECT_FALSE(html.contains("<img")) << html.toStdString();
    EXPECT_FALSE(html.contains("<script"));
    EXPECT_TRUE(html.contains("d'<sub>d</sub>"));
    const auto text = ReportToTextDocument(buf, QFont());
    const QString shown = text->toPlainText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("STAGE 1 : <img src=x> \u03b3"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("<script>alert(1)</script> d'd"));
    EXPECT_TRUE(ReportToPlainText(buf).contains(QString::fromUtf8("<img src=x> \u03b3")));
}

TEST(ReportLayout, RowsWiderOrNarrowerThanTheColumnCountAllLayOut)
{
    // A table started with no column count and rows of 10, 11 and 13 cells.
    ReportDocument buf;
    CVutFormat::StartTable(buf, 0);
    Row(buf, Numbers(10), Report::AlignCentre | Report::Bold, true);
    Row(buf, Numbers(11));
    Row(buf, Numbers(13));
    CVutFormat::EndTable(buf);
    const ReportTableLayout layout = ReportTableLayout::Of(buf.Blocks()[0].table);
    EXPECT_EQ(layout.columns, 13);
    ASSERT_EQ(layout.percent.size(), 13u);
    EXPECT_NEAR(layout.percent[12], 100.0 / 13, 1e-9);

    const QString html = ReportToHtml(buf);
    EXPECT_EQ(Count(html, "<tr>"), 3);
    EXPECT_EQ(Count(html, "<td"), 34);
    const QStringList lines = ReportToPlainText(buf).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4); // three rows and the rule under the heading row
    EXPECT_TRUE(lines[1].startsWith("---"));
    EXPECT_TRUE(lines[3].endsWith("13"));
    // Cells of a column start at the same character.
    EXPECT_EQ(lines[2].indexOf("11"), lines[3].indexOf("11"));

    ReportGridModel grid;
    grid.SetReport(buf);
    EXPECT_EQ(grid.columnCount(), 13);
    EXPECT_EQ(grid.index(2, 12).data().toString(), "13");
    EXPECT_FALSE(grid.index(0, 12).data().isValid());
}

TEST(ReportLayout, TheColumnCountComesFromTheCells)
{
    // Started with a wider hint than its rows: no empty columns follow.
    ReportDocument buf;
    CVutFormat::StartTable(buf, 15);
    Row(buf, {"Material", "Gradient"}, 0x200001, true);
    Row(buf, {"Sand", "0.5"});
    CVutFormat::EndTable(buf);
    EXPECT_EQ(ReportTableLayout::Of(buf.Blocks()[0].table).columns, 2);
    EXPECT_EQ(Count(ReportToHtml(buf), "<td"), 4);
}

TEST(ReportLayout, HeadingRowsRepeatAndWordsStayWhole)
{
    ReportDocument buf;
    CVutFormat::StartTable(buf, 3);
    Row(buf, {"Node", "Description", "unfavourable"}, 0x200001, true);
    Row(buf, {"", "[m]", ""}, 0x200000, true);
    for (int i = 0; i < 3; ++i)
        Row(buf, {"1", "2.5", "-"});
    CVutFormat::EndTable(buf);
    const auto text = ReportToTextDocument(buf, QFont("Sans Serif", 9));
    QTextTable* table = nullptr;
    for (QTextFrame* frame : text->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(frame);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->format().headerRowCount(), 2);
    EXPECT_EQ(text->defaultTextOption().wrapMode(), QTextOption::WordWrap);
    // Numbers and "-" sit at the right, under their right-aligned heading.
    const QString html = ReportToHtml(buf);
    EXPECT_TRUE(html.contains(QRegularExpression("<td[^>]*align=\"right\"[^>]*>2.5</td>")));
    EXPECT_TRUE(html.contains(QRegularExpression("<td[^>]*align=\"right\"[^>]*>-</td>")));
}

TEST(ReportLayout, PlainTextAndGridPlaceNumbersAsThePrintedTable)
{
    // Cells without a placement: text at the left, numbers and "-" at the right.
    ReportDocument buf;
    CVutFormat::StartTable(buf, 2);
    Row(buf, {"Material", "Ka"}, 0, true);
    Row(buf, {"Sand", "0.5"});
    Row(buf, {"Clay", "-12.25"});
    Row(buf, {"Gravel", "-"});
    CVutFormat::EndTable(buf);
    const QStringList lines = ReportToPlainText(buf).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(lines[i].size(), lines[2].size()) << lines[i].toStdString();
    EXPECT_TRUE(lines[2].startsWith("Sand ") && lines[2].endsWith("  0.5"));
    EXPECT_TRUE(lines[4].startsWith("Gravel") && lines[4].endsWith(" -"));

    // The grid form places them alike.
    ReportGridModel grid;
    grid.SetReport(buf);
    EXPECT_EQ(grid.index(1, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(grid.index(2, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid.index(3, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST(ReportLayout, WidthsAreNormalisedWhateverTheirCount)
{
    const struct
    {
        std::vector<int> widths;
        int columns;
        std::vector<double> percent;
    } cases[] = {
        {{}, 4, {25, 25, 25, 25}},
        {{10, 5}, 4, {100.0 * 10 / 30, 100.0 * 5 / 30, 25, 25}},     // missing ones take the mean
        {{1, 1, 1, 1, 1, 1, 1}, 2, {50, 50}},                        // extra ones are never read
        {{0, 2, -3, 6}, 4, {100.0 * 4 / 16, 100.0 * 2 / 16, 100.0 * 4 / 16, 100.0 * 6 / 16}}, // non-positive ones too
        {{25, 8, 8, 14}, 4, {100.0 * 25 / 55, 100.0 * 8 / 55, 100.0 * 8 / 55, 100.0 * 14 / 55}},
    };
    for (const auto& c : cases) {
        ReportTable table;
        table.columns = c.columns;
        table.widths = c.widths;
        const ReportTableLayout layout = ReportTableLayout::Of(table);
        ASSERT_EQ(layout.percent.size(), c.percent.size());
        for (std::size_t i = 0; i < c.percent.size(); ++i)
            EXPECT_NEAR(layout.percent[i], c.percent[i], 1e-9) << c.columns << " column " << i;
    }
}

TEST(ReportLayout, TabCellsSpreadOverTheColumnsUnderThem)
{
    ReportDocument buf;
    CVutFormat::StartTable(buf, 5);
    CVutFormat::StartTableRow(buf);
    CVutFormat::AddTableHeader(buf, "Level\tLeft\tRight", 0x400001, 1, 1);
    CVutFormat::AddTableHeader(buf, "x", 0, 2, 1);
    CVutFormat::StartTableRow(buf);
    CVutFormat::AddTableData(buf, "a\t\tc", Report::Italic, 4, 1, true);
    CVutFormat::AddTableData(buf, "z", 0, 1, 1, true);
    CVutFormat::EndTable(buf);
    const ReportTableLayout layout = ReportTableLayout::Of(buf.Blocks()[0].table);
    ASSERT_EQ(layout.rows[0].size(), 4u);
    EXPECT_EQ(layout.rows[0][2].text, "Right");
    EXPECT_EQ(layout.rows[0][2].column, 2);
    EXPECT_EQ(layout.rows[0][2].flags, 0x400001u);
    EXPECT_EQ(layout.rows[0][3].column, 3);
    ASSERT_EQ(layout.rows[1].size(), 4u);
    EXPECT_EQ(layout.rows[1][1].text, "");
    EXPECT_EQ(layout.rows[1][2].colspan, 2); // the last part takes the rest of the span of 4
    EXPECT_EQ(layout.rows[1][3].column, 4);
    EXPECT_EQ(layout.columns, 5);
    EXPECT_FALSE(ReportToHtml(buf).contains('\t'));
    EXPECT_FALSE(ReportToPlainText(buf).contains('\t'));
}

TEST(ReportLayout, SpansShowInEveryRenderer)
{
    ReportDocument buf;
    CVutFormat::StartTable(buf, 4);
    CVutFormat::StartTableRow(buf);
    CVutFormat::AddTableHeader(buf, "Node", 0x400001, 1, 2);
    CVutFormat::AddTableHeader(buf, "Displacements [mm]", 0x400001, 2, 1);
    CVutFormat::AddTableHeader(buf, "M", 0x200000, 1, 1);
    CVutFormat::StartTableRow(buf);
    CVutFormat::AddTableHeader(buf, "Min", 0x400000, 1, 1);
    CVutFormat::AddTableHeader(buf, "Max", 0x400000, 1, 1);
    CVutFormat::AddTableHeader(buf, "[m]", 0x100000, 1, 1);
    CVutFormat::EndTable(buf);
    const ReportTableLayout layout = ReportTableLayout::Of(buf.Blocks()[0].table);
    // The second row starts under the row span of "Node".
    EXPECT_EQ(layout.rows[1][0].column, 1);
    EXPECT_EQ(layout.rows[1][2].column, 3);
    const QString html = ReportToHtml(buf);
    EXPECT_TRUE(html.contains(QRegularExpression("<td[^>]*rowspan=\"2\" align=\"center\"[^>]*><b>Node</b></td>")));
    EXPECT_TRUE(html.contains(QRegularExpression("<td[^>]*colspan=\"2\"[^>]*><b>Displacements \\[mm\\]</b>")));
    EXPECT_TRUE(html.contains(QRegularExpression("<td[^>]*align=\"right\"[^>]*>M</td>")));
    ReportGridModel grid;
    grid.SetReport(buf);
    const std::vector<ReportGridModel::Span> spans{{0, 0, 2, 1}, {0, 1, 1, 2}};
    EXPECT_EQ(grid.Spans(), spans);
    EXPECT_EQ(grid.index(1, 3).data().toString(), "[m]");
    EXPECT_EQ(grid.index(1, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_TRUE(grid.index(0, 0).data(Qt::FontRole).value<QFont>().bold());
}

TEST(ReportFlags, PlacementAndEmphasisMeanings)
{
    const struct
    {
        unsigned flags;
        bool header;
        Report::Align align;
        bool bold, italic;
    } cases[] = {
        {0x400001, true, Report::Align::Centre, true, false},
        {0x200001, true, Report::Align::Right, true, false},
        {0x100001, true, Report::Align::Left, true, false},
        {0x400000, true, Report::Align::Centre, false, false},
        {0, true, Report::Align::Centre, false, false},
        {0, false, Report::Align::Left, false, false},
        {3, false, Report::Align::Left, true, true},
        {2, false, Report::Align::Left, false, true},
        {0x600000, false, Report::Align::Centre, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Report::CellAlign(c.flags, c.header), c.align) << std::hex << c.flags;
        EXPECT_EQ(Report::IsBold(c.flags), c.bold) << std::hex << c.flags;
        EXPECT_EQ(Report::IsItalic(c.flags), c.italic) << std::hex << c.flags;
    }
}

// On paper a heading, and a lead-in line ending in ":" under it, are drawn on
// the page of the first line of what they head (a paragraph or a table's first
// data row), on every paper either way round, even where that line alone would
// not fit below them; no page is left blank and no line is lost.
TEST(ReportRender, PrintedHeadingsKeepWithTheFirstLineOfWhatTheyHead)
{
    const ReportDocument report = SectionsOfManyLengths();
    QStringList headings;
    for (const ReportBlock& block : report.Blocks())
        if (block.kind == ReportBlock::Kind::Heading)
            headings << block.text;
    // Table titles keep with their tables as headings do.
    const QStringList headingsAndTitles = headings + QStringList{QStringLiteral("Iterations")};
    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::A5, QPageSize::Letter}) {
        for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            const std::string where = QPageSize::name(paper).toStdString() +
                                      (orientation == QPageLayout::Portrait ? " portrait" : " landscape");
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            QPdfWriter writer(&pdf);
            writer.setPageLayout(QPageLayout(QPageSize(paper), orientation, QMarginsF(15, 15, 15, 15),
                                             QPageLayout::Millimeter));
            const auto text = ReportToTextDocument(report, QFont(QStringLiteral("Sans Serif"), 9));
            PrintReportText(*text, writer);
            const std::vector<DrawnLine> lines = DrawnLines(*text);
            EXPECT_EQ(HeadingsAwayFromWhatFollows(lines, headingsAndTitles, IterationHeadings()), std::vector<std::string>())
                << where;
            EXPECT_EQ(HeadingLines(lines, headings), headings.size()) << where;
            std::vector<bool> used(std::size_t(text->pageCount()), false);
            for (const DrawnLine& line : lines) {
                ASSERT_LT(line.page, text->pageCount()) << where;
                used[std::size_t(line.page)] = true;
            }
            EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << where << ": a blank page";
        }
    }
}

// A table is ruled with single lines of one pixel (a 96th of an inch) on
// screen and on paper alike: between two cells the rule is not doubled, and
// every rule round and through the table is drawn once.
TEST(ReportRender, TableRulesAreSingleLinesOnScreenAndOnPaper)
{
    constexpr int rows = 4;
    constexpr int columns = 3;
    ReportDocument buf;
    CVutFormat::StartTable(buf, columns);
    for (int r = 0; r < rows; ++r)
        Row(buf, {"", "", ""});
    CVutFormat::EndTable(buf);
    for (const int dpi : {96, 300, 600}) {
        const auto text = ReportToTextDocument(buf, QFont(QStringLiteral("Sans Serif"), 9));
        QImage image(4 * dpi, 2 * dpi, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        image.fill(Qt::white);
        text->documentLayout()->setPaintDevice(&image);
        text->setDocumentMargin(0);
        text->setTextWidth(image.width() - 1);
        {
            QPainter painter(&image);
            text->drawContents(&painter);
        }
        const double rule = dpi / 96.0;
        const int tableHeight = int(text->documentLayout()->documentSize().height());
        ASSERT_LT(tableHeight, image.height()) << dpi << " dpi";
        // Down the middle of the middle column, then across the last row.
        const std::vector<int> across = RuleRuns(image, false, image.width() / 2);
        const std::vector<int> along = RuleRuns(image, true, tableHeight - int(2 * rule) - 4);
        EXPECT_EQ(across.size(), std::size_t(rows + 1)) << dpi << " dpi";
        EXPECT_EQ(along.size(), std::size_t(columns + 1)) << dpi << " dpi";
        for (const std::vector<int>* runs : {&across, &along})
            for (const int run : *runs)
                EXPECT_LE(run, int(std::ceil(rule)) + 1) << dpi << " dpi: a rule " << run << " pixels thick";
    }
}
