/*
 * Presents a RecordTable to Qt's item views as a flat table: model row r shows table row r + 1,
 * column 0 its number and column f field f. Cell contents are read from the table at each call,
 * while the row and column counts are cached. The cached counts are what the views have been told,
 * so a change of size in the table reaches them only through Rebuild or Sync, which update the
 * counts between Qt's begin and end notifications.
 */
#include "platform/gui/core/RecordTableModel.h"

#include "platform/gui/core/RecordTable.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

namespace Pelix {

RecordTableModel::RecordTableModel(RecordTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_nRows(table.RowCount()), m_nColumns(table.FieldCount() + 1)
{
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children here.
    return parent.isValid() ? 0 : m_nRows;
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_nColumns;
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int rec = index.row() + 1;
    const int field = index.column();
    // A row typed but not stored is marked and says why in its tips.
    const bool pending = m_table.IsPending(rec);
    if (field == 0) {
        switch (role) {
        case Qt::DisplayRole:
            // A row typed but not stored is marked as being edited (a pencil).
            if (pending)
                return QStringLiteral("%1 \u270E").arg(rec);
            // The append row lies past RecordCount: with 3 records in a growing table, row 4 shows
            // "*". Once pending it has already returned its number with the pencil.
            return rec > m_table.RecordCount() ? QStringLiteral("*") : QString::number(rec);
        case Qt::ToolTipRole:
            return pending ? QVariant(m_table.PendingNote(rec)) : QVariant();
        case Qt::BackgroundRole:
            return pending ? QVariant(QBrush(QColor(255, 224, 130))) : QVariant();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        default:
            return {};
        }
    }
    // The cached column count can exceed the table's fields until the next Rebuild or Sync, and
    // Field indexes its vector unchecked.
    if (field > m_table.FieldCount())
        return {};
    const int state = m_table.CellStateOf(rec, field);
    const QString& tooltip = m_table.Field(field).m_sTooltip;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_table.CellText(rec, field);
    case Qt::ToolTipRole:
        if (pending)
            return m_table.PendingNote(rec) + (tooltip.isEmpty() ? QString() : "\n\n" + tooltip);
        return tooltip.isEmpty() ? QVariant() : QVariant(tooltip);
    case Qt::TextAlignmentRole:
        return int((m_table.Field(field).m_kind == FieldKind::String || m_table.Field(field).m_kind == FieldKind::Combo
                        ? Qt::AlignLeft
                        : Qt::AlignRight) |
                   Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (state == CellDimmed || pending)
            return QBrush(QColor(128, 128, 128));
        return {};
    case Qt::BackgroundRole:
        if (state == CellNotApplicable)
            return QBrush(QColor(224, 224, 224));
        if (state != CellEditable || !m_table.IsTableEditable())
            return QBrush(QColor(242, 242, 242));
        return {};
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // A header cell spanning several columns adds its text to each of them. Lines follow the order
    // in which the header cells were defined, not their row numbers.
    QStringList texts;
    for (const HeaderCell& cell : m_table.HeaderCells())
        if (cell.m_nFirstCol <= section && section <= cell.m_nLastCol)
            texts << cell.m_sText;
    return texts.join('\n');
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() > 0 && m_table.IsCellEditable(index.row() + 1, index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() < 1)
        return false;
    return Change([&](RecordTable& t) { return t.SetCellText(index.row() + 1, index.column(), value.toString()); });
}

void RecordTableModel::Rebuild()
{
    // The reset brackets the table's own rebuild because rows and fields may both change in it;
    // the counts must be current before endResetModel, when views ask for them again.
    beginResetModel();
    m_table.Rebuild();
    m_nRows = m_table.RowCount();
    m_nColumns = m_table.FieldCount() + 1;
    endResetModel();
}

void RecordTableModel::Sync()
{
    const int rows = m_table.RowCount();
    if (m_table.FieldCount() + 1 != m_nColumns) {
        beginResetModel();
        m_nRows = rows;
        m_nColumns = m_table.FieldCount() + 1;
        endResetModel();
        return;
    }
    // Rows are announced as added or removed at the end, wherever the table changed: growing from
    // 5 to 7 announces rows 5 to 6. The dataChanged below then makes views read every cell again,
    // which covers contents that moved.
    if (rows > m_nRows) {
        beginInsertRows({}, m_nRows, rows - 1);
        m_nRows = rows;
        endInsertRows();
    } else if (rows < m_nRows) {
        beginRemoveRows({}, rows, m_nRows - 1);
        m_nRows = rows;
        endRemoveRows();
    }
    if (m_nRows > 0)
        emit dataChanged(index(0, 0), index(m_nRows - 1, m_nColumns - 1));
}

} // namespace Pelix
