#pragma once

#include "platform/gui/core/ReportDocument.h"
#include "platform/gui/core/ReportFlags.h"

#include <QAbstractTableModel>

#include <vector>

namespace Pelix {

// The report as a grid: a heading, paragraph or note is one row whose
// text spans the grid; a table row is a row of its laid-out cells. A view
// shows it with the spans given by Spans().
class ReportGridModel : public QAbstractTableModel
{
public:
    struct Span
    {
        int row, column, rowspan, colspan;
        bool operator==(const Span&) const = default;
    };

    explicit ReportGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetReport(const ReportDocument& doc);
    const std::vector<Span>& Spans() const { return m_spans; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Cell
    {
        QString text;
        unsigned flags = 0;
        Report::Align align = Report::Align::Left; // as the printed table places it
    };
    using Row = std::vector<std::pair<int, Cell>>; // grid column and cell

    const Cell* CellAt(int row, int column) const;

    std::vector<Row> m_rows;
    std::vector<Span> m_spans;
    int m_columns = 1;
};

} // namespace Pelix
