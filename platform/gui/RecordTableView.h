#pragma once

#include "platform/gui/core/CommandMap.h"

#include <QRect>
#include <QWidget>

class QLabel;
class QPagedPaintDevice;
class QTabBar;
class QTableView;
class QTextDocument;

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
    // The value in the open cell editor goes into its cell as Enter gives it
    // (its checks, its messages); false when it is refused. True without an editor.
    bool CommitOpenEdit();

    // The note above the grid: why the table is read-only (hidden when editable).
    QString Note() const;
    // The line below the grid while a record typed but not stored waits: why
    // it waits (RecordTable::PendingNote); empty while none waits.
    QString WaitingNote() const;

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
    void OnEscape();

protected:
    // A record typed but not stored keeps the view open unless the user gives it up.
    void closeEvent(QCloseEvent* event) override;

private:
    void OnPageChosen(int page);
    void FillTabs();
    void ShowNote();
    void ShowWaitingNote();
    void SizeColumns();
    // Widens the columns whose values no longer fit (a value typed or pasted).
    void WidenColumnsToValues();
    int ColumnWidthForContents(int col) const;
    // Prints the paginated document's pages, drawn at the scale.
    static void PrintScaled(QTextDocument& document, QPagedPaintDevice& device, double scale);
    void AddCommand(const QString& text, const QKeySequence& key, void (RecordTableView::*slot)());
    void AddCommandHandlers();
    void OnFilePrint();
    void OnFileExport();
    // The selected cells' bounding block (x: column, y: row); empty without a selection.
    QRect SelectedBlock() const;
    void GoToFirstEditableCell(int rec);

    std::unique_ptr<RecordTableModel> m_model;
    QLabel* m_note;
    QLabel* m_waiting;
    QTabBar* m_tabs;
    RecordGrid* m_grid;
    CommandMap m_commands;
};

// The record tables among views: a view itself or a table inside it.
QList<RecordTableView*> RecordTableViewsIn(const QList<QWidget*>& views);
// Asks every record table among views before its records typed but not
// stored are given up; false at the first the user keeps.
bool ConfirmDiscardPendingRecords(const QList<QWidget*>& views);
// Commits every open cell edit among views (CommitOpenEdit); false at the first refused.
bool CommitOpenCellEdits(const QList<QWidget*>& views);

} // namespace Pelix
