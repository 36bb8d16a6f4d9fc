#pragma once

#include <QString>

#include <vector>

namespace Pelix {

// One cell of a report table as written: its text (literal, with the
// report's sub/superscript and Greek tokens), flags (Report::CellFlag),
// spans and whether it is a heading cell.
struct ReportCell
{
    QString text;
    unsigned flags = 0;
    int colspan = 1;
    int rowspan = 1;
    bool header = false;
    bool operator==(const ReportCell&) const = default;
};

struct ReportRow
{
    std::vector<ReportCell> cells;
    bool operator==(const ReportRow&) const = default;
};

// A table as written: the column count and relative widths passed when it
// was started (either may disagree with its rows) and its rows.
struct ReportTable
{
    int columns = 0;
    std::vector<int> widths;
    QString title;
    std::vector<ReportRow> rows;
    bool operator==(const ReportTable&) const = default;
};

// One block of a report: a heading, paragraph, blank line, note or table.
struct ReportBlock
{
    enum class Kind { Heading, Paragraph, BlankLine, Note, Table };
    Kind kind = Kind::Paragraph;
    QString text;
    int level = 0;  // heading level
    int flags = 0;  // heading flags
    int style = 0;  // paragraph or note style (Report::ParagraphStyle)
    ReportTable table;
    bool operator==(const ReportBlock&) const = default;
};

// The intermediate form of a report: what the writer appended, in order.
// Renderers make a QTextDocument, HTML, plain text or a grid from it.
class ReportDocument
{
public:
    const std::vector<ReportBlock>& Blocks() const { return m_blocks; }
    bool IsEmpty() const { return m_blocks.empty(); }
    void Clear();

    void Append(ReportBlock block);
    // The table being written: the last block when it is a table that has
    // not been ended; null otherwise.
    ReportTable* OpenTable();
    void StartTable(ReportTable table);
    void EndTable() { m_tableOpen = false; }
    // The row being written, started when none is.
    ReportRow& OpenRow();
    void StartRow();
    void EndRow() { m_rowOpen = false; }

    bool operator==(const ReportDocument& other) const { return m_blocks == other.m_blocks; }

private:
    std::vector<ReportBlock> m_blocks;
    bool m_tableOpen = false;
    bool m_rowOpen = false;
};

} // namespace Pelix
