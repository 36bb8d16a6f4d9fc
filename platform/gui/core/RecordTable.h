#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Pelix {

// What a record table asks of its user: a message box whose answer decides
// an edit. The window implements it with real boxes; tests script it.
class ITablePrompter
{
public:
    enum class Buttons { Ok, OkCancel, RetryCancel };
    enum class Answer { Ok, Cancel, Retry };
    virtual ~ITablePrompter() = default;
    virtual Answer Ask(const QString& text, Buttons buttons) = 0;
};

// Shows nothing: records each text and answers with the queued answers, then
// with the first button (Ok or Retry).
class SilentTablePrompter : public ITablePrompter
{
public:
    Answer Ask(const QString& text, Buttons buttons) override;
    QStringList m_messages;
    std::vector<Answer> m_queuedAnswers;
};

enum class FieldKind { String, Int, Combo, Float };

// How a cell is shown and whether it takes input.
enum CellState : int {
    CellNotApplicable = 0,  // blank, read-only
    CellDimmed = 1,         // shown dimmed, read-only
    CellReadOnly = 2,       // shown, read-only
    CellEditable = 3,
};

// Record changes asked of a table (ValidateMove, ChangeRecs).
enum RecChange : int { RecDelete = 1, RecAppend = 3, RecInsert = 4 };

struct TableField
{
    FieldKind m_kind = FieldKind::Float;
    int m_nWidth = 8;             // characters
    int m_nDecimals = 2;          // decimals ('f') or significant digits ('g')
    char m_cFormat = 'f';
    QString m_sTooltip;
    QStringList m_entries;        // combo entries, numbered from 1
    QString m_sDefault;           // a new record's text; '#' stands for its number
    std::optional<double> m_min;  // a range every entry must lie in
    std::optional<double> m_max;
};

// A header cell: rows counted from 1, columns from 0 (the record column).
struct HeaderCell
{
    int m_nFirstRow = 1;
    int m_nLastRow = 1;
    int m_nFirstCol = 0;
    int m_nLastCol = 0;
    QString m_sText;
};

struct CTableViewSetUp
{
    QString m_sTitle;
    QString m_sTabTitle;
    int m_nRecords = 0;
    // The most records the table holds; equal to the count for a fixed
    // table (no append row), below 0 for a growing one.
    int m_nMaxRecords = -1;
    bool m_bEditable = true;
};

// A record table without a window: pages, a multi-row header, typed fields
// and a grid of single-precision cells (blank distinct from zero), with the
// load, validate-field, validate-record, save-record cycle and record insert,
// delete, copy, cut and paste. Records and fields count from 1. A growing
// table shows one append row after its records; a record typed there is
// appended when it validates. A record that fails ValidateRec after an
// accepted field stays pending (shown, not saved) until it validates. A
// table may hold inserted records back: Insert then shows blank pending rows
// that become records only when they validate (inserted where they stand).
// Rows are numbered as shown; LoadRec, SaveRec and ChangeRecs take the
// model's record numbers, which differ from the rows' below a row held back.
class RecordTable
{
public:
    explicit RecordTable(ITablePrompter* prompter = nullptr);
    virtual ~RecordTable();
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    void SetPrompter(ITablePrompter* prompter) { m_pPrompter = prompter; }

    // Defines the table again and loads every record. Pending and held rows
    // are kept (checked again) while the table has the same columns, their
    // records stand where they stood and a combo entry they chose still
    // exists; else they are dropped and the user is told.
    void Rebuild();

    // --- What a view shows ----------------------------------------------------
    const QString& Title() const { return m_setUp.m_sTitle; }
    const QString& TabTitle() const { return m_setUp.m_sTabTitle; }
    bool IsTableEditable() const { return m_setUp.m_bEditable; }
    // Why the table takes no input and how to unlock it, shown above the
    // grid; empty for an editable table or one without a reason to give.
    virtual QString ReadOnlyNote() const { return {}; }
    bool IsGrowing() const { return m_setUp.m_nMaxRecords < 0; }
    // Rows shown as records: the records and the inserted rows held back.
    int RecordCount() const;
    // Records plus the append row of a growing, editable table.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    const TableField& Field(int field) const { return m_fields[field - 1]; }
    const std::vector<HeaderCell>& HeaderCells() const { return m_header; }
    int HeaderRowCount() const;
    int PageCount() const { return m_pages.size(); }
    QString PageTitle(int page) const { return m_pages.value(page); }
    int GetPage() const { return m_nPage; }
    void SetPage(int page);

    QString CellText(int rec, int field) const;
    int CellStateOf(int rec, int field) const;
    bool IsBlankCell(int rec, int field) const;
    bool IsPending(int rec) const;
    // The first record typed but not stored (it waits for a valid entry); 0 for none.
    int PendingRecord() const;
    // Why record rec, typed but not stored, waits: every refusal of the
    // table's record check, each led by its column ("Record 3 is not stored
    // yet: K0: ..."); empty for a stored record.
    QString PendingNote(int rec) const;
    // Before records typed but not stored are given up (another page, the
    // view closed, the wizard finished): asks whether to discard them. True
    // when there are none or the user discards them; false keeps them.
    bool ConfirmDiscardPending();
    // Gives up a row typed but not stored (the new row, or a record inserted
    // and held back): the new row is blank again, a held row goes. False for
    // any other row.
    bool DiscardNewRow(int row);
    bool IsCellEditable(int rec, int field) const;

    // --- Editing ----------------------------------------------------------------
    // Asks the table whether the cell may be edited (OnStartEditing).
    bool StartEditing(int rec, int field);
    // Typing: parse, field checks, ValidateField, then the record cycle. False
    // when refused (the cell keeps its old text, nothing is stored). The
    // entry "==" is a ditto: the value of the record above, checked as if typed.
    // A blank entry in a blank cell changes nothing.
    bool SetCellText(int rec, int field, const QString& typed);
    // Tab- and line-separated text of the cells of records r1..r2, fields f1..f2.
    QString CopyText(int r1, int f1, int r2, int f2) const;
    // The table's paste, delete, cut and insert commands (tables may wrap the base's).
    virtual bool OnEditPaste(const QString& text, int rec, int field) { return Paste(text, rec, field); }
    virtual bool OnEditDelete(int first, int last) { return DeleteRecords(first, last); }
    virtual bool OnEditInsert(int rec, int count) { return InsertRecords(rec, count); }
    // Copies records first..last into clip, then deletes them.
    bool OnEditCut(int first, int last, QString& clip);

    bool IsPasting() const { return m_bPasting; }
    // The records the running paste covers.
    int PasteFirstRecord() const { return m_nPasteFirst; }
    int PasteLastRecord() const { return m_nPasteLast; }
    // The reason of the last refusal (shown or not).
    const QString& LastRefusal() const { return m_sLastRefusal; }
    // The column's name as its header cells show it, top to bottom on one line.
    QString ColumnName(int field) const;

    // An HTML table of the header and every record, for printing.
    QString ToHtml() const;

    // text led by the column's name ("Unit weight [kN/m³]: ..."), or text alone.
    static QString NamedText(const QString& column, const QString& text);

protected:
    // --- The table's contract ---------------------------------------------------
    virtual void DefineTable() = 0;
    virtual void LoadRec(int rec) = 0;
    virtual void SaveRec(int rec) = 0;
    virtual void ChangeRecs(int kind, int first, int last, int count) = 0;
    virtual int ValidateField(int /*rec*/, int /*field*/) { return 1; }
    virtual int ValidateRec(int /*rec*/) { return 1; }
    virtual int ValidateMove(int /*kind*/, int /*rec*/) { return 1; }
    virtual bool OnStartEditing(int /*rec*/, int /*field*/) { return true; }
    // After an accepted field, before the record is validated and saved.
    virtual void OnEndEditing(int /*rec*/, int /*field*/) {}
    // A paste reached a cell that takes no input: the cell keeps its value.
    virtual void OnPasteIntoLockedCell(int /*rec*/, int /*field*/, const QString& /*text*/) {}
    // What the records shown belong to (a stage): rows typed for one are not kept for another.
    virtual QString RecordsOwner() const { return {}; }
    // Whether Insert holds its records back until each validates.
    virtual bool HoldsInsertedRecords() const { return false; }

    // The base commands.
    bool Paste(const QString& text, int rec, int field);
    bool DeleteRecords(int first, int last);
    bool InsertRecords(int rec, int count);

    // --- Definition ---------------------------------------------------------------
    int AddPage(const QString& title);
    void Header(int firstRow, int lastRow, int firstCol, int lastCol, const QString& text);
    int AddStringField(int width, const QString& tooltip, const QString& defaultText = {});
    int AddIntField(int width, const QString& tooltip);
    int AddComboField(int width, const QStringList& entries, const QString& tooltip);
    int AddFloatField(int width, int decimals, char format, const QString& tooltip);
    // The text a new record's field starts with ('#' stands for its number).
    void SetFieldDefault(int field, const QString& text);
    // A range that every entry of the field must lie in.
    void SetFieldRange(int field, double min, double max);
    void SetUp(const CTableViewSetUp& setUp);
    // The same for a table with that title and record count; a fixed table
    // has exactly those records (no append row, no insert or delete).
    void SetUp(const QString& title, int records, bool fixed, bool editable, const QString& tabTitle = {});

    // --- The record in hand (loading, validating, saving) ----------------------
    void SetFieldValue(int field, double value);  // NaN shows blank
    void SetFieldValue(int field, const QString& text);  // a combo: the entry of that text
    void SetFieldInt(int field, int value);       // int and combo (entry from 1) fields
    void SetFieldBlank(int field);
    bool IsBlank(int field) const;
    float FieldFloat(int field) const;  // 0 for a blank cell
    int FieldInt(int field) const;      // combo: the entry from 1; 0 when blank
    QString FieldText(int field) const;
    void SetDisplayFlag(int rec, int field, int state);
    int DisplayFlag(int rec, int field) const { return CellStateOf(rec, field); }
    // The row of the record in hand (loading, validating, saving).
    int HandRow() const { return m_nRec; }
    // The model's record a row shows; 0 for a row held back or the append row.
    int RecordOfRow(int row) const;

    // --- Checks for ValidateField and ValidateRec ---------------------------------
    // 0 when the field's cell is blank (told when showMessage).
    int StringCheck(int field, int showMessage);
    // 0 outside min..max (and at min when minExcluded); outside
    // lowWarn..highWarn a shown check asks whether to keep the value (Cancel
    // refuses), a silent one accepts.
    int RangeCheck(double value, int field, double min, double lowWarn, double highWarn, double max,
                   int showMessage, bool minExcluded = false);
    // Asks for the table to be defined and loaded again once the running
    // save or paste is done (its record count changed).
    void RegenerateTableView() { m_bRegenerate = true; }
    // Loads the records again, or rebuilds the table when asked to.
    void Refresh();
    // Records reason and tells it when show (a paste tells it with its record); returns 0.
    int Refuse(const QString& reason, bool show);
    // Refuse, noting the column whose value was refused (a record's refusal names it).
    int RefuseField(int field, const QString& reason, bool show);
    // The last refusal, led by its column's name when a column's value was refused.
    QString LastRefusalNamed() const;
    // Tells that the field may not be blank, offering Retry (edit the cell
    // again) or Cancel (give the edit up); refuses the value and returns 0.
    int RefuseBlankField(int field);
    ITablePrompter::Answer Ask(const QString& text, ITablePrompter::Buttons buttons);
    // A question about a cell's value, naming the record while a paste runs.
    QString AboutPastedRecord(const QString& text) const;
    // Keeps the notices the table tells (messages with OK alone) while it
    // lives and tells them in order when the outermost hold ends: an edit
    // taken back in part or whole tells why once the table shows what it
    // keeps. A question is asked at once.
    class NoticeHold
    {
    public:
        explicit NoticeHold(RecordTable& table);
        ~NoticeHold();
        NoticeHold(const NoticeHold&) = delete;
        NoticeHold& operator=(const NoticeHold&) = delete;

    private:
        RecordTable& m_table;
    };

private:
    struct Cell
    {
        bool m_bBlank = true;
        double m_dValue = 0.0;  // float fields in single precision; int and combo values
        QString m_sText;        // string fields
        int m_nState = CellEditable;
    };
    struct Row
    {
        std::vector<Cell> m_cells;
        bool m_bPending = false;
        bool m_bHeld = false;   // inserted, not yet a record of the model
        QStringList m_whyPending;  // the refusals that keep it from being stored, each named
    };
    class PasteScope;
    class EditScope;

    void ClearDefinition();
    // Loads every row from the model; rows typed but not stored stay when
    // keepPending (the rows were loaded with oldRecords records).
    void LoadAll(bool keepPending, int oldRecords);
    // Tells the user that the records typed but not stored are given up.
    void TellPendingDiscarded();
    // The title, page, owner and columns that decide whether pending rows may be kept.
    QStringList Shape() const;
    // Whether the pending rows can stand in the table as defined again; their
    // combo cells then show the entries they chose in the new entry lists.
    bool PendingRowsStand(const std::vector<TableField>& oldFields, int oldRecords);
    bool KeepComboChoices(Row& row, const std::vector<TableField>& oldFields) const;
    // The table's record check again on every pending row, renewing why it waits.
    void RevalidatePendingRows();
    // Starts noting the refusals of a record check afresh.
    void ClearRefusals();
    // lead and the reasons: "lead: reason" for one, one a line below it for more.
    static QString WithReasons(const QString& lead, const QStringList& reasons);
    Row BlankRow() const;
    bool IsHeld(int row) const { return row >= 1 && row <= RowCount() && m_rows[row - 1].m_bHeld; }
    // The model's records shown above the row.
    int RecordsBefore(int row) const;
    // Inserts count blank rows held back before row, pending by the table's record check.
    void HoldInsertedRows(int row, int count);
    void EnsureAppendRow();
    Cell& CellAt(int rec, int field) { return m_rows[rec - 1].m_cells[field - 1]; }
    const Cell& CellAt(int rec, int field) const { return m_rows[rec - 1].m_cells[field - 1]; }
    const Cell& HandCell(int field) const { return CellAt(m_nRec, field); }
    Cell& HandCell(int field) { return CellAt(m_nRec, field); }
    QString FormatCell(int field, const Cell& cell) const;
    // Parses text for the field into cell; false (with a refusal) when it is no value of the field.
    bool ParseInto(int field, const QString& text, Cell& cell);
    void FillDefaults(int rec);
    // Records the refusal of the column's value (none: the record's) and tells it when show; returns 0.
    int RefuseIn(const QString& column, const QString& reason, bool show);
    bool FieldAccepted(int rec, int field);
    // Validates and saves record rec (appending it when it is the append row).
    bool CommitRecord(int rec);
    bool PasteRecord(int rec, int field, const QStringList& cells);
    bool PasteCell(int rec, int field, const QString& pasted);
    // The text an entry stands for ("==": the cell of the record above).
    QString EnteredText(int rec, int field, const QString& text) const;

    ITablePrompter* m_pPrompter;
    SilentTablePrompter m_silent;
    QStringList m_pages;
    int m_nPage = 0;
    std::vector<HeaderCell> m_header;
    std::vector<TableField> m_fields;
    CTableViewSetUp m_setUp;
    int m_nRecords = 0;
    std::vector<Row> m_rows;
    int m_nRec = 0;
    bool m_bPasting = false;
    int m_nPasteFirst = 0;
    int m_nPasteLast = 0;
    int m_nPasteRow = 0;   // the row the running (or last) paste is at
    QString m_sLastRefusal;
    QString m_sLastRefusedColumn;  // the column of the last refused value; empty for a record's refusal
    QStringList m_refusals;        // every refusal since ClearRefusals, each named
    bool m_bRefusalShown = false;
    bool m_bRegenerate = false;
    int m_nEditDepth = 0;
    QStringList m_shape;   // Shape() when the table was last defined  // a rebuild asked for meanwhile waits for the edit's end
    int m_nNoticeHolds = 0;
    QStringList m_heldNotices;
};

} // namespace Pelix
