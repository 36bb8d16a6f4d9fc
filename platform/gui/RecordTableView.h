#pragma once

#include "platform/gui/core/CommandMap.h"

#include <QRect>
#include <QWidget>

class QLabel;
class QPagedPaintDevice;
class QTabBar;
class QTableView;

namespace Pelix {

class RecordTable;
class RecordTableModel;
class RecordGrid;

// The window of a record table: page tabs over a grid with the table's
// spanned header rows, a combo editor for combo fields and the edit commands
// (copy, cut, paste, insert, delete) on keys and a context menu. Serves as an
// MDI view or embedded in a dialog. The table outlives the widget. As the
// active view it handles the copy, cut and paste, print and export commands.
class RecordTableView : public QWidget, public ICommandTarget
{
    Q_OBJECT

public:
    explicit RecordTableView(RecordTable& table, QWidget* parent = nullptr);
    ~RecordTableView() override;

    RecordTable& Table();
    RecordTableModel& Model() { return *m_model; }
    QTableView& Grid();

    // Rebuilds the table and the grid (a model update).
    void RebuildTableView();
    // The record and field of the current cell (field 0: the record column).
    int CurrentRecord() const;
    int CurrentField() const;
    void SetCurrentCell(int rec, int field);
    // The records the selection covers: first and last, 0 without one.
    std::pair<int, int> SelectedRecords() const;

    // Asks before records typed but not stored are given up (RecordTable::ConfirmDiscardPending).
    bool ConfirmDiscardPending();

    // The note above the grid: why the table is read-only (hidden when editable).
    QString Note() const;

    // Prints the table's title and grid (a printer or a PDF writer).
    void Print(QPagedPaintDevice& device) const;
    bool ExportPdf(const QString& path) const;

    CommandMap& Commands() override { return m_commands; }

public slots:
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditInsert();
    void OnEditDelete();

protected:
    // A record typed but not stored keeps the view open unless the user gives it up.
    void closeEvent(QCloseEvent* event) override;

private:
    void OnPageChosen(int page);
    void FillTabs();
    void ShowNote();
    void SizeColumns();
    void AddCommand(const QString& text, const QKeySequence& key, void (RecordTableView::*slot)());
    void AddCommandHandlers();
    void OnFilePrint();
    void OnFileExport();
    // The selected cells' bounding block (x: column, y: row); empty without a selection.
    QRect SelectedBlock() const;

    std::unique_ptr<RecordTableModel> m_model;
    QLabel* m_note;
    QTabBar* m_tabs;
    RecordGrid* m_grid;
    CommandMap m_commands;
};

// Asks every record table among views (a view or a table inside it) before
// its records typed but not stored are given up; false at the first the user keeps.
bool ConfirmDiscardPendingRecords(const QList<QWidget*>& views);

} // namespace Pelix
