/*
 * Flattens a report into rows of plain-text cells for a table view. SetReport does all the work:
 * it lays out each table, notes the spans and finds the widest table; the model's other methods
 * only read the result. A view has to fetch the spans again after each SetReport, since they are
 * rebuilt with the rows.
 */
#include "platform/gui/core/ReportGridModel.h"

#include "platform/gui/core/ReportFlags.h"
#include "platform/gui/core/ReportLayout.h"

#include <QFont>

#include <algorithm>

namespace Pelix {

void ReportGridModel::SetReport(const ReportDocument& doc)
{
    beginResetModel();
    m_rows.clear();
    m_spans.clear();
    // At least one column, so that running text has a place in a report without tables.
    m_columns = 1;
    std::vector<int> wholeRows; // rows of running text, spanned at the end
    for (const ReportBlock& block : doc.Blocks()) {
        if (block.kind != ReportBlock::Kind::Table) {
            const unsigned flags = block.kind == ReportBlock::Kind::Heading ? Report::Bold : 0u;
            wholeRows.push_back(int(m_rows.size()));
            m_rows.push_back(Row{{0, Cell{ReportTextToPlain(block.text).trimmed(), flags, Report::Align::Left}}});
            continue;
        }
        const ReportTableLayout layout = ReportTableLayout::Of(block.table);
        m_columns = std::max(m_columns, layout.columns);
        for (const auto& laidRow : layout.rows) {
            Row row;
            for (const ReportLaidCell& cell : laidRow) {
                row.emplace_back(cell.column, Cell{ReportTextToPlain(cell.text), cell.flags, LaidCellAlign(cell)});
                // The row is not in m_rows yet, so the current size is its index.
                if (cell.colspan > 1 || cell.rowspan > 1)
                    m_spans.push_back(Span{int(m_rows.size()), cell.column, cell.rowspan, cell.colspan});
            }
            m_rows.push_back(std::move(row));
        }
    }
    // Text rows get their spans only now, because a later table may still widen the grid. With one
    // column there is nothing to span.
    for (int r : wholeRows)
        if (m_columns > 1)
            m_spans.push_back(Span{r, 0, 1, m_columns});
    endResetModel();
}

int ReportGridModel::rowCount(const QModelIndex& parent) const
{
    // The rows have no children, so a valid parent has none to count.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

// Searches the row by grid column, since a cell's position in the vector differs from its column
// once spans are involved. Returns null outside the grid and for places a span covers, for which
// data gives an empty QVariant. The pointer holds until the next SetReport.
const ReportGridModel::Cell* ReportGridModel::CellAt(int row, int column) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    for (const auto& [c, cell] : m_rows[std::size_t(row)])
        if (c == column)
            return &cell;
    return nullptr;
}

QVariant ReportGridModel::data(const QModelIndex& index, int role) const
{
    const Cell* cell = CellAt(index.row(), index.column());
    if (!cell)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell->text;
    case Qt::FontRole: {
        QFont font;
        font.setBold(Report::IsBold(cell->flags));
        font.setItalic(Report::IsItalic(cell->flags));
        return font;
    }
    case Qt::TextAlignmentRole:
        switch (cell->align) {
        case Report::Align::Centre: return int(Qt::AlignCenter);
        case Report::Align::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
        case Report::Align::Left: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return {};
    default:
        return {};
    }
}

} // namespace Pelix
