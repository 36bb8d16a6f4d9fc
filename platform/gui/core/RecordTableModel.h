#pragma once

#include <QAbstractTableModel>

namespace Pelix {

class RecordTable;

// An item model over a record table: column 0 holds the record numbers, column
// f the table's field f; row r is record r + 1 (the last row of a growing
// table is its append row). Edits go through the table's validation cycle;
// setData returns false when the table refused the value.
class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit RecordTableModel(RecordTable& table, QObject* parent = nullptr);

    RecordTable& Table() { return m_table; }
    const RecordTable& Table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Runs an operation on the table, then tells the views what changed
    // (rows added or removed at the end, every cell's data, the columns).
    template <class Op> auto Change(Op op)
    {
        const auto result = op(m_table);
        Sync();
        return result;
    }
    // Rebuilds the table (a model update) and tells the views.
    void Rebuild();
    // Tells the views after the table changed outside the model.
    void Sync();

private:
    RecordTable& m_table;
    int m_nRows = 0;
    int m_nColumns = 0;
};

} // namespace Pelix
