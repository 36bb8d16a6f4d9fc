/*
 * Builds a report block by block. Two flags say whether the last block is a table still being
 * written and whether its last row still takes cells. Appending a block closes both, so later rows
 * can't land in an older table.
 */
#include "platform/gui/core/ReportDocument.h"

namespace Pelix {

void ReportDocument::Clear()
{
    m_blocks.clear();
    m_tableOpen = false;
    m_rowOpen = false;
}

void ReportDocument::Append(ReportBlock block)
{
    m_tableOpen = false;
    m_rowOpen = false;
    m_blocks.push_back(std::move(block));
}

ReportTable* ReportDocument::OpenTable()
{
    if (!m_tableOpen || m_blocks.empty() || m_blocks.back().kind != ReportBlock::Kind::Table)
        return nullptr;
    return &m_blocks.back().table;
}

void ReportDocument::StartTable(ReportTable table)
{
    ReportBlock block;
    block.kind = ReportBlock::Kind::Table;
    block.table = std::move(table);
    Append(std::move(block));
    // Set only after Append, which clears the flag.
    m_tableOpen = true;
}

ReportRow& ReportDocument::OpenRow()
{
    if (!OpenTable())
        StartTable(ReportTable{});
    ReportTable& table = *OpenTable();
    if (!m_rowOpen || table.rows.empty())
        StartRow();
    // Refers into a vector; starting another row may move it.
    return table.rows.back();
}

void ReportDocument::StartRow()
{
    if (!OpenTable())
        StartTable(ReportTable{});
    OpenTable()->rows.emplace_back();
    m_rowOpen = true;
}

} // namespace Pelix
