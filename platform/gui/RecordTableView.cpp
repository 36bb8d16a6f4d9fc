#include "platform/gui/RecordTableView.h"

#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/RecordTable.h"
#include "platform/gui/core/RecordTableModel.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/core/PageSetup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaProperty>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iterator>

namespace Pelix {

namespace {

// The table's header rows, each cell painted over the columns and rows it spans.
class RecordTableHeader : public QHeaderView
{
public:
    RecordTableHeader(const RecordTable& table, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), m_table(table)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        size.setHeight(RowHeight() * m_table.HeaderRowCount() + 2);
        return size;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        const int rowHeight = RowHeight();
        const int height = rowHeight * m_table.HeaderRowCount();
        for (int col = 0; col < count(); ++col)
            PaintCell(painter, QRect(sectionViewportPosition(col), 0, sectionSize(col), height), {});
        for (const HeaderCell& cell : m_table.HeaderCells()) {
            if (cell.m_nFirstCol >= count())
                continue;
            const int last = std::min(cell.m_nLastCol, count() - 1);
            const int x = sectionViewportPosition(cell.m_nFirstCol);
            const int right = sectionViewportPosition(last) + sectionSize(last);
            PaintCell(painter,
                      QRect(x, (cell.m_nFirstRow - 1) * rowHeight, right - x,
                            (cell.m_nLastRow - cell.m_nFirstRow + 1) * rowHeight),
                      cell.m_sText);
        }
    }

private:
    int RowHeight() const
    {
        int lines = 1;
        for (const HeaderCell& cell : m_table.HeaderCells()) {
            const int span = cell.m_nLastRow - cell.m_nFirstRow + 1;
            const int cellLines = static_cast<int>(cell.m_sText.count('\n')) + 1;
            lines = std::max(lines, (cellLines + span - 1) / span);
        }
        return lines * fontMetrics().height() + 4;
    }

    void PaintCell(QPainter& painter, const QRect& rect, const QString& text) const
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.text = text;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }

    const RecordTable& m_table;
};

// A combo box for combo fields; the rest edit as text.
class RecordTableDelegate : public QStyledItemDelegate
{
public:
    RecordTableDelegate(const RecordTable& table, QObject* parent) : QStyledItemDelegate(parent), m_table(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() < 1 || m_table.Field(index.column()).m_kind != FieldKind::Combo)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->addItems(m_table.Field(index.column()).m_entries);
        return combo;
    }

    // A blank combo cell opens with no entry chosen, not the first.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    // A combo left with no entry chosen gives the cell nothing. A refused
    // value stays in the editor as typed (the refusal reloads the cell, and
    // with it the editor, with the old value).
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        m_bRefused = false;
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->currentIndex() < 0)
            return;
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QVariant typed = editor->property(property);
        m_bRefused = !model->setData(index, typed, Qt::EditRole);
        if (m_bRefused) {
            editor->setProperty(property, typed);
            m_refusedCell = index;
        }
    }

    // Whether the last value the editor gave was refused (and its reset).
    bool TakeRefused() const { return std::exchange(m_bRefused, false); }
    // The cell whose value was last refused.
    QModelIndex RefusedCell() const { return m_refusedCell; }

private:
    const RecordTable& m_table;
    mutable bool m_bRefused = false;
    mutable QPersistentModelIndex m_refusedCell;
};

} // namespace

// The grid: keeps the cursor in a cell whose value was refused, and asks the
// table before an edit starts.
class RecordGrid : public QTableView
{
public:
    RecordGrid(RecordTable& table, QWidget* parent) : QTableView(parent), m_table(table)
    {
        m_delegate = new RecordTableDelegate(table, this);
        setItemDelegate(m_delegate);
        setHorizontalHeader(new RecordTableHeader(table, this));
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
    }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        if (trigger != NoEditTriggers && trigger != CurrentChanged && index.isValid() && index.column() > 0 &&
            (model()->flags(index) & Qt::ItemIsEditable) && state() != EditingState &&
            !m_table.StartEditing(index.row() + 1, index.column()))
            return false;
        return QTableView::edit(index, trigger, event);
    }

    // A value refused as its cell is left (Tab, Return, a click on another
    // cell, a cursor key) stays in the open editor as typed. An editor closed
    // with the keyboard in it leaves the keyboard with the grid (or the next
    // cell's editor), the window active or not: after a message a desktop may
    // give the window its focus back late, or never, and the window's keys
    // still go where it keeps its keyboard.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (m_delegate->TakeRefused()) {
            KeepRefusedEditorOpen(editor);
            return;
        }
        const bool hadKeyboard = editor && window()->focusWidget() == editor;
        QTableView::closeEditor(editor, hint);
        const QWidget* keeper = window()->focusWidget();
        if (hadKeyboard && (!keeper || keeper == editor || !keeper->isVisible()))
            setFocus();
    }

    // While the open editor holds a refused value the mouse moves neither the
    // cursor nor the selection, and the keyboard stays in the editor: a press
    // elsewhere in the grid has already offered the value again (its focus
    // change), and it was refused again. A value corrected since its refusal
    // is offered by the press itself where the focus change did not offer it
    // (a window not yet active again after the refusal's message): taken, the
    // press goes on as on any cell.
    bool viewportEvent(QEvent* event) override
    {
        const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if ((press || event->type() == QEvent::MouseMove) && HoldsRefusedValue()) {
            if (press && EditorText(*m_refusedEditor) != m_refusedText && CommitOpenEditor())
                return QTableView::viewportEvent(event);
            if (m_refusedEditor)
                m_refusedEditor->setFocus();
            return true;
        }
        return QTableView::viewportEvent(event);
    }

    // A cursor key the open editor passes on to the grid (Up, Down, Page Up,
    // Page Down...) gives the editor's value to its cell before the cursor
    // moves, as Tab does: a refused value keeps the cursor in its editor.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (IsCursorKey(event->key()) && EditorHasKeyboard() && !CommitOpenEditor()) {
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape && state() != EditingState && m_escape) {
            m_escape();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    // Tab and Backtab step over the record-number column: after a record's
    // last field comes the next record's first, so typing runs on.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        QModelIndex index = QTableView::moveCursor(action, modifiers);
        if ((action != MoveNext && action != MovePrevious) || !index.isValid() || index.column() != 0 ||
            model()->columnCount() < 2)
            return index;
        if (action == MoveNext)
            return model()->index(index.row(), 1);
        return index.row() > 0 ? model()->index(index.row() - 1, model()->columnCount() - 1) : currentIndex();
    }

    // A typed key is a value, never a search for a record by its number.
    void keyboardSearch(const QString&) override {}

public:
    // The open editor's value into its cell, as Enter gives it; false when
    // refused, and the editor stays open with the typed text to be corrected
    // or given up with Esc.
    bool CommitOpenEditor()
    {
        QPointer<QWidget> editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
        if (!editor)
            return true;
        emit m_delegate->commitData(editor);
        if (m_delegate->TakeRefused()) {
            KeepRefusedEditorOpen(editor);
            return false;
        }
        if (editor)
            emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        return true;
    }

    // Whether the open editor holds a value its cell refused, unchanged since
    // (offered again, it would only be refused again).
    bool HoldsUnchangedRefusal() const
    {
        return HoldsRefusedValue() && EditorText(*m_refusedEditor) == m_refusedText;
    }

private:
    // The editor holding a refused value stays open on its cell, which stays
    // current, with the keyboard in it: the user corrects the value or gives
    // it up with Esc.
    void KeepRefusedEditorOpen(QWidget* editor)
    {
        if (!editor)
            return;
        const QModelIndex cell = m_delegate->RefusedCell();
        if (cell.isValid() && cell != currentIndex())
            selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
        editor->setFocus();
        m_refusedEditor = editor;
        m_refusedText = EditorText(*editor);
    }

    // The text an editor holds (its user property).
    static QString EditorText(const QWidget& editor)
    {
        return editor.property(editor.metaObject()->userProperty().name()).toString();
    }

    static bool IsCursorKey(int key)
    {
        static constexpr int keys[] = {Qt::Key_Up,   Qt::Key_Down, Qt::Key_Left,   Qt::Key_Right,
                                       Qt::Key_Home, Qt::Key_End,  Qt::Key_PageUp, Qt::Key_PageDown};
        return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
    }

    // Whether the keyboard is in the current cell's open editor.
    bool EditorHasKeyboard() const
    {
        const QWidget* editor = state() == EditingState ? indexWidget(currentIndex()) : nullptr;
        const QWidget* focus = QApplication::focusWidget();
        return editor && (focus == editor || editor->isAncestorOf(focus));
    }

    // Whether the open editor holds a value its cell refused.
    bool HoldsRefusedValue() const
    {
        return state() == EditingState && m_refusedEditor && m_refusedEditor == indexWidget(currentIndex());
    }

public:
    // Escape with no cell editor open.
    std::function<void()> m_escape;

private:
    RecordTable& m_table;
    RecordTableDelegate* m_delegate;
    QPointer<QWidget> m_refusedEditor;
    QString m_refusedText;  // the refused value as its editor held it
};

RecordTableView::RecordTableView(RecordTable& table, QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<RecordTableModel>(table)), m_note(new QLabel(this)),
      m_waiting(new QLabel(this)), m_tabs(new QTabBar(this)),
      m_grid(new RecordGrid(table, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_note);
    layout->addWidget(m_tabs);
    layout->addWidget(m_grid);
    layout->addWidget(m_waiting);
    for (QLabel* note : {m_note, m_waiting}) {
        note->setWordWrap(true);
        note->setMargin(4);
        note->setAutoFillBackground(true);
        note->setBackgroundRole(QPalette::ToolTipBase);
        note->setForegroundRole(QPalette::ToolTipText);
    }
    m_grid->setModel(m_model.get());
    m_tabs->setExpanding(false);
    connect(m_tabs, &QTabBar::currentChanged, this, &RecordTableView::OnPageChosen);
    // A value typed, pasted or inserted is shown whole, never elided.
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this, &RecordTableView::WidenColumnsToValues);
    connect(m_model.get(), &QAbstractItemModel::rowsInserted, this, &RecordTableView::WidenColumnsToValues);
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &RecordTableView::WidenColumnsToValues);
    // Below the grid, so that the rows stay where they are while it comes and goes.
    connect(m_model.get(), &QAbstractItemModel::dataChanged, this, &RecordTableView::ShowWaitingNote);
    connect(m_model.get(), &QAbstractItemModel::rowsRemoved, this, &RecordTableView::ShowWaitingNote);
    connect(m_model.get(), &QAbstractItemModel::modelReset, this, &RecordTableView::ShowWaitingNote);
    AddCommand(tr("Copy"), QKeySequence::Copy, &RecordTableView::OnEditCopy);
    AddCommand(tr("Cut"), QKeySequence::Cut, &RecordTableView::OnEditCut);
    AddCommand(tr("Paste"), QKeySequence::Paste, &RecordTableView::OnEditPaste);
    AddCommand(tr("Insert record"), QKeySequence(Qt::Key_Insert), &RecordTableView::OnEditInsert);
    AddCommand(tr("Delete records"), QKeySequence(Qt::CTRL | Qt::Key_Delete), &RecordTableView::OnEditDelete);
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_grid->m_escape = [this] { OnEscape(); };
    AddCommandHandlers();
    FillTabs();
    ShowNote();
    ShowWaitingNote();
    SizeColumns();
    setWindowTitle(table.Title());
}

RecordTableView::~RecordTableView() = default;

RecordTable& RecordTableView::Table()
{
    return m_model->Table();
}

QTableView& RecordTableView::Grid()
{
    return *m_grid;
}

void RecordTableView::AddCommand(const QString& text, const QKeySequence& key, void (RecordTableView::*slot)())
{
    auto* action = new QAction(text, m_grid);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, slot);
    m_grid->addAction(action);
}

void RecordTableView::AddCommandHandlers()
{
    auto editable = [this](CCmdUI& ui) { ui.Enable(m_model->Table().IsTableEditable()); };
    m_commands.On(ID_EDIT_COPY, [this] { OnEditCopy(); });
    m_commands.On(ID_EDIT_CUT, [this] { OnEditCut(); }, editable);
    m_commands.On(ID_EDIT_PASTE, [this] { OnEditPaste(); }, editable);
    m_commands.On(ID_FILE_PRINT, [this] { OnFilePrint(); });
    m_commands.On(ID_FILE_EXPORT, [this] { OnFileExport(); });
}

void RecordTableView::OnFilePrint()
{
    QPrinter printer;
    printer.setPageLayout(PageSetup::ReportLayout());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        Print(printer);
}

void RecordTableView::OnFileExport()
{
    const QString path = AskSaveFileName(this, tr("Export"), m_model->Table().Title() + ".pdf", tr("PDF files (*.pdf)"));
    if (!path.isEmpty())
        ExportPdf(path);
}

void RecordTableView::FillTabs()
{
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    const RecordTable& table = m_model->Table();
    for (int page = 0; page < table.PageCount(); ++page)
        m_tabs->addTab(table.PageTitle(page));
    m_tabs->setCurrentIndex(table.GetPage());
    m_tabs->setVisible(table.PageCount() > 1);
}

QString RecordTableView::Note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

QString RecordTableView::WaitingNote() const
{
    return m_waiting->isHidden() ? QString() : m_waiting->text();
}

void RecordTableView::ShowWaitingNote()
{
    const RecordTable& table = m_model->Table();
    const QString note = table.PendingNote(table.PendingRecord());
    m_waiting->setText(note);
    m_waiting->setVisible(!note.isEmpty());
}

void RecordTableView::ShowNote()
{
    const QString note = m_model->Table().ReadOnlyNote();
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

// As wide as the column's heading line and every value it shows (at least
// the field's width in characters); the record column holds four digits.
int RecordTableView::ColumnWidthForContents(int col) const
{
    const RecordTable& table = m_model->Table();
    const QFontMetrics metrics = m_grid->fontMetrics();
    int width = 0;
    for (const HeaderCell& cell : table.HeaderCells())
        if (cell.m_nFirstCol == col && cell.m_nLastCol == col)
            for (const QString& line : cell.m_sText.split('\n'))
                width = std::max(width, metrics.horizontalAdvance(line));
    if (col == 0)
        return std::max(width + 12, metrics.horizontalAdvance("0000"));
    width = std::max(width, table.Field(col).m_nWidth * metrics.averageCharWidth());
    for (int rec = 1; rec <= table.RowCount(); ++rec)
        width = std::max(width, metrics.horizontalAdvance(table.CellText(rec, col)));
    return width + 12;
}

void RecordTableView::SizeColumns()
{
    for (int col = 0; col <= m_model->Table().FieldCount(); ++col)
        m_grid->setColumnWidth(col, ColumnWidthForContents(col));
    m_grid->horizontalHeader()->updateGeometry();
}

void RecordTableView::WidenColumnsToValues()
{
    for (int col = 1; col <= m_model->Table().FieldCount(); ++col)
        m_grid->setColumnWidth(col, std::max(m_grid->columnWidth(col), ColumnWidthForContents(col)));
}

bool RecordTableView::ConfirmDiscardPending()
{
    return m_model->Change([](RecordTable& t) { return t.ConfirmDiscardPending(); });
}

bool RecordTableView::CommitOpenEdit()
{
    return m_grid->CommitOpenEditor();
}

QList<RecordTableView*> RecordTableViewsIn(const QList<QWidget*>& views)
{
    QList<RecordTableView*> tables;
    for (QWidget* view : views) {
        if (auto* table = qobject_cast<RecordTableView*>(view))
            tables << table;
        tables << view->findChildren<RecordTableView*>();
    }
    return tables;
}

bool ConfirmDiscardPendingRecords(const QList<QWidget*>& views)
{
    const QList<RecordTableView*> tables = RecordTableViewsIn(views);
    return std::all_of(tables.begin(), tables.end(), [](RecordTableView* t) { return t->ConfirmDiscardPending(); });
}

bool CommitOpenCellEdits(const QList<QWidget*>& views)
{
    const QList<RecordTableView*> tables = RecordTableViewsIn(views);
    return std::all_of(tables.begin(), tables.end(), [](RecordTableView* t) { return t->CommitOpenEdit(); });
}

void RecordTableView::closeEvent(QCloseEvent* event)
{
    if (!ConfirmDiscardPending()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void RecordTableView::RebuildTableView()
{

    const int rec = CurrentRecord();
    const int field = CurrentField();
    m_model->Rebuild();
    FillTabs();
    ShowNote();
    SizeColumns();
    setWindowTitle(m_model->Table().Title());
    SetCurrentCell(rec, field);
}

void RecordTableView::OnPageChosen(int page)
{
    // The value in the open cell editor goes to its cell first, as Enter gives
    // it: refused (or refused as it stands by the click's own focus change),
    // it keeps its page and its editor. A record typed but not stored keeps
    // its page unless the user gives it up.
    if (m_grid->HoldsUnchangedRefusal() || !CommitOpenEdit() || !ConfirmDiscardPending()) {
        FillTabs();
        return;
    }
    m_model->Table().SetPage(page);
    m_model->Rebuild();
    SizeColumns();
}

int RecordTableView::CurrentRecord() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.row() + 1 : 0;
}

int RecordTableView::CurrentField() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.column() : 0;
}

void RecordTableView::SetCurrentCell(int rec, int field)
{
    const QModelIndex index = m_model->index(std::clamp(rec, 1, std::max(1, m_model->rowCount())) - 1,
                                             std::clamp(field, 0, m_model->columnCount() - 1));
    if (index.isValid())
        m_grid->setCurrentIndex(index);
}

std::pair<int, int> RecordTableView::SelectedRecords() const
{
    const QModelIndexList selected = m_grid->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return CurrentRecord() > 0 ? std::pair{CurrentRecord(), CurrentRecord()} : std::pair{0, 0};
    int first = selected.front().row();
    int last = first;
    for (const QModelIndex& index : selected) {
        first = std::min(first, index.row());
        last = std::max(last, index.row());
    }
    return {first + 1, last + 1};
}

QRect RecordTableView::SelectedBlock() const
{
    const QModelIndexList selected = m_grid->selectionModel()->selectedIndexes();
    QRect block;
    for (const QModelIndex& index : selected)
        block |= QRect(index.column(), index.row(), 1, 1);
    return block;
}

// Record numbers alone selected copy their whole records.
void RecordTableView::OnEditCopy()
{
    const QRect block = SelectedBlock();
    if (block.isEmpty())
        return;
    const RecordTable& table = m_model->Table();
    const bool wholeRecords = block.right() == 0;
    QApplication::clipboard()->setText(table.CopyText(block.top() + 1, std::max(block.left(), 1), block.bottom() + 1,
                                                      wholeRecords ? table.FieldCount() : block.right()));
}

// Escape on a row typed but not stored gives it up.
void RecordTableView::OnEscape()
{
    const int rec = CurrentRecord();
    m_model->Change([rec](RecordTable& t) { return t.DiscardNewRow(rec); });
}

void RecordTableView::OnEditCut()
{
    const auto [first, last] = SelectedRecords();
    if (first < 1)
        return;
    QString clip;
    if (m_model->Change([&](RecordTable& t) { return t.OnEditCut(first, last, clip); }))
        QApplication::clipboard()->setText(clip);
}

void RecordTableView::OnEditPaste()
{
    // The block goes to the selection's top left cell (the current cell without one).
    const QString text = QApplication::clipboard()->text();
    const QRect block = SelectedBlock();
    const int rec = std::max(1, block.isEmpty() ? CurrentRecord() : block.top() + 1);
    const int field = std::max(1, block.isEmpty() ? CurrentField() : block.left());
    m_model->Change([&](RecordTable& t) { return t.OnEditPaste(text, rec, field); });
}

// Inserts as many records as are selected, before the first of them.
void RecordTableView::OnEditInsert()
{
    const auto [first, last] = SelectedRecords();
    const int rec = std::max(1, first);
    const int count = first >= 1 ? last - first + 1 : 1;
    if (m_model->Change([&](RecordTable& t) { return t.OnEditInsert(rec, count); }))
        GoToFirstEditableCell(rec);
}

// Typing goes to the record's first cell that takes it (never its record number).
void RecordTableView::GoToFirstEditableCell(int rec)
{
    const RecordTable& table = m_model->Table();
    for (int field = 1; field <= table.FieldCount(); ++field)
        if (table.IsCellEditable(rec, field)) {
            SetCurrentCell(rec, field);
            return;
        }
}

void RecordTableView::OnEditDelete()
{
    const auto [first, last] = SelectedRecords();
    if (first >= 1)
        m_model->Change([&](RecordTable& t) { return t.OnEditDelete(first, last); });
}

void RecordTableView::Print(QPagedPaintDevice& device) const
{
    QTextDocument document;
    const RecordTable& table = m_model->Table();
    document.setHtml(QString("<h3>%1</h3>").arg(table.Title().toHtmlEscaped()) + table.ToHtml());
    // Lines break only where the table's headings break them: a value is
    // never split over two lines (a column is as wide as its widest value).
    QTextOption wrap = document.defaultTextOption();
    wrap.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(wrap);
    // Laid out on the device's printable area, so that the page's margins
    // are the only margins (an unpaginated document would add its own).
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    const QSizeF page(device.width(), device.height());
    document.setPageSize(page);
    // A table whose columns do not fit across the page prints smaller, whole.
    const double scale = std::min(1.0, page.width() / document.documentLayout()->documentSize().width());
    document.setPageSize(page / scale);
    PrintScaled(document, device, scale);
}

void RecordTableView::PrintScaled(QTextDocument& document, QPagedPaintDevice& device, double scale)
{
    const QSizeF page = document.pageSize();
    const int pages = document.pageCount();
    QPainter painter(&device);
    painter.scale(scale, scale);
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            device.newPage();
        painter.save();
        painter.translate(0, -p * page.height());
        document.drawContents(&painter, QRectF(0, p * page.height(), page.width(), page.height()));
        painter.restore();
    }
}

bool RecordTableView::ExportPdf(const QString& path) const
{
    {
        QPdfWriter writer(path);
        writer.setPageLayout(PageSetup::ReportLayout());
        Print(writer);
    }
    return QFileInfo(path).size() > 0;
}

} // namespace Pelix
