/*
 * Keeps the rows of an editable grid and carries changes to the model through the table's
 * ValidateRec, ChangeRecs and SaveRec. Rebuild defines pages, header and fields anew, then LoadAll
 * fills the rows. Typed and pasted text passes ParseInto, FieldAccepted and CommitRecord, and
 * Refresh then reloads the rows. A row number is not a record number: m_rows also has held rows,
 * inserted but not stored, and may end in a new row, while m_nRecords counts the stored records.
 * Rows and fields count from 1, and m_nRec is set to the row before the table's hooks run.
 */
#include "platform/gui/core/RecordTable.h"

#include "platform/util/LimitText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace Pelix {

namespace {

// Lines of tab-separated cells; a final line end adds no empty line.
std::vector<QStringList> SplitClipboardText(QString text)
{
    // The pair goes first: replacing lone returns before it would turn each "\r\n" into two line
    // ends and add an empty line after every row.
    text.replace("\r\n", "\n").replace('\r', '\n');
    if (text.endsWith('\n'))
        text.chop(1);
    std::vector<QStringList> lines;
    // Splitting an empty text would still give one line with one empty cell, so "" and a lone line
    // end return no lines here.
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split('\n'))
        lines.push_back(line.split('\t'));
    return lines;
}

// The number text writes, in double precision: one too large for a double
// ("1e400") is infinite, one too small is 0. None for text that is no number.
std::optional<double> Number(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // An overflow comes back infinite with ok false, so infinity is let through for the range
    // checks to refuse. The word "nan" parses as a number and is turned away here, because a NaN
    // stands for a blank in SetFieldValue.
    if (ok || std::isinf(value))
        return std::isnan(value) ? std::nullopt : std::optional<double>(value);
    // Reached only when the conversion failed: a well-formed decimal with a negative exponent,
    // such as "1e-400", was too small and counts as 0.
    static const QRegularExpression tiny(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)[eE]-\\d+$"));
    if (tiny.match(text).hasMatch())
        return 0.0;
    return std::nullopt;
}

// The whole number text writes, also one beyond the range of an int; none for other text.
std::optional<double> WholeNumber(const QString& text)
{
    // "1.0" and "1e3" do not match, though a double could be read from them. "99999999999" does,
    // and is refused later by a range check instead of as text that is no number.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    return whole.match(text).hasMatch() ? Number(text) : std::nullopt;
}

// value as a single-precision cell holds it: beyond its range, infinite.
double SinglePrecision(double value)
{
    // The range is tested before the cast, since casting a double beyond a float's range is
    // undefined. 1e39 becomes infinity and -1e39 minus infinity, which WithinCell then refuses.
    if (std::abs(value) > std::numeric_limits<float>::max())
        return std::copysign(std::numeric_limits<double>::infinity(), value);
    return static_cast<float>(value);
}

// The values a cell of that kind holds: single precision, or an int.
bool WithinCell(FieldKind kind, double value)
{
    // SinglePrecision has already made a typed number beyond the range infinite, so finiteness is
    // the whole test. Combo and text cells always pass.
    if (kind == FieldKind::Float)
        return std::isfinite(value);
    return kind != FieldKind::Int ||
           (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max());
}

// The limits quoted when WithinCell fails. The lowest float is written as -max(), because min() of
// a floating type is its smallest positive normal value.
std::pair<double, double> CellLimits(FieldKind kind)
{
    if (kind == FieldKind::Int)
        return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    return {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
}

} // namespace

// Every text is kept, also when a queued answer is used. Queued answers are used up in order;
// without one the reply is Retry or Ok, never Cancel, so a question about an unusual value or a
// discard counts as agreed.
ITablePrompter::Answer SilentTablePrompter::Ask(const QString& text, Buttons buttons)
{
    m_messages << text;
    if (!m_queuedAnswers.empty()) {
        const Answer answer = m_queuedAnswers.front();
        m_queuedAnswers.erase(m_queuedAnswers.begin());
        return answer;
    }
    return buttons == Buttons::RetryCancel ? Answer::Retry : Answer::Ok;
}

// Marks a paste of records first..last as running while it lives.
class RecordTable::PasteScope
{
public:
    PasteScope(RecordTable& table, int first, int last) : m_table(table)
    {
        m_table.m_bPasting = true;
        m_table.m_nPasteFirst = first;
        m_table.m_nPasteLast = last;
    }
    ~PasteScope()
    {
        // Reset in the destructor, so that the state ends on every way out of the paste. RefuseIn
        // shows no refusals while m_bPasting is set.
        m_table.m_bPasting = false;
        m_table.m_nPasteFirst = m_table.m_nPasteLast = 0;
    }
    PasteScope(const PasteScope&) = delete;
    PasteScope& operator=(const PasteScope&) = delete;

private:
    RecordTable& m_table;
};

// Marks an edit (typing, paste, insert, delete) as running while it lives: a
// rebuild asked for meanwhile (a model update the edit itself broadcast)
// happens when the edit has ended.
class RecordTable::EditScope
{
public:
    // A depth and not a flag, so that the end of an inner edit does not end the outer one.
    explicit EditScope(RecordTable& table) : m_table(table) { ++m_table.m_nEditDepth; }
    ~EditScope() { --m_table.m_nEditDepth; }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    RecordTable& m_table;
};

// While a hold lives, Ask stores notices that have only an Ok button. Holds may nest; the last one
// to end tells what was stored.
RecordTable::NoticeHold::NoticeHold(RecordTable& table) : m_table(table) { ++m_table.m_nNoticeHolds; }

RecordTable::NoticeHold::~NoticeHold()
{
    if (--m_table.m_nNoticeHolds > 0)
        return;
    // The count is 0 by now, so these calls reach the prompter. The list is emptied first, so a
    // notice stored by a new hold during the loop does not disturb the one being read.
    for (const QString& notice : std::exchange(m_table.m_heldNotices, {}))
        m_table.Ask(notice, ITablePrompter::Buttons::Ok);
}

RecordTable::RecordTable(ITablePrompter* prompter) : m_pPrompter(prompter) {}

RecordTable::~RecordTable() = default;

// Leaves m_rows and m_nPage alone: Rebuild still needs the old rows to carry over the pending
// ones, and the page to define the table again.
void RecordTable::ClearDefinition()
{
    m_pages.clear();
    m_header.clear();
    m_fields.clear();
    m_setUp = CTableViewSetUp();
    m_nRecords = 0;
}

void RecordTable::Rebuild()
{
    // Put off while an edit runs, since replacing the rows now would pull them from under the
    // method that is changing them. Refresh picks up the flag at the end of the edit.
    if (m_nEditDepth > 0) {
        m_bRegenerate = true;
        return;
    }
    // The old shape, fields and record count are taken before ClearDefinition wipes them. On the
    // first build m_shape is empty and so never equals the new shape, which has at least five
    // entries.
    const QStringList shape = std::exchange(m_shape, {});
    const std::vector<TableField> fields = m_fields;
    const int records = m_nRecords;
    const int page = m_nPage;
    ClearDefinition();
    DefineTable();
    // How many pages there are is known only after DefineTable. If page 3 was open and two pages
    // remain, the page becomes 1 and the table is defined a second time for it.
    m_nPage = std::clamp(page, 0, std::max(0, static_cast<int>(m_pages.size()) - 1));
    if (m_nPage != page) {
        ClearDefinition();
        DefineTable();
    }
    m_shape = Shape();
    // Rows typed but not stored outlive a change made elsewhere while the
    // table still has their columns and places; else they are given up, told.
    if (PendingRecord() != 0 && m_shape == shape && PendingRowsStand(fields, records)) {
        LoadAll(true, records);
        RevalidatePendingRows();
        return;
    }
    // Told before LoadAll, because the row number and the reasons come from the rows that it
    // throws away.
    TellPendingDiscarded();
    LoadAll(false, records);
}

QStringList RecordTable::Shape() const
{
    // What must be unchanged for pending rows to survive a rebuild. The page is part of it, so
    // turning the page gives them up. Record count and combo entries are left out, as
    // PendingRowsStand judges those by itself.
    QStringList shape = {m_setUp.m_sTitle, m_setUp.m_sTabTitle, QString::number(m_nPage), RecordsOwner(),
                         QString::number(m_setUp.m_bEditable)};
    for (int field = 1; field <= FieldCount(); ++field)
        shape << ColumnName(field) << QString::number(static_cast<int>(Field(field).m_kind));
    return shape;
}

bool RecordTable::PendingRowsStand(const std::vector<TableField>& oldFields, int oldRecords)
{
    // Counts the stored records above each row. With 3 old records and the rows record, held,
    // record, record, new, the last row has 3 above it and is the appended one. It may stay when
    // the count changes; any other pending row, held ones included, may not.
    int recordsAbove = 0;
    for (Row& row : m_rows) {
        const bool appended = !row.m_bHeld && recordsAbove >= oldRecords;
        recordsAbove += row.m_bHeld ? 0 : 1;
        if (!row.m_bPending)
            continue;
        // A row among the records keeps its place only while the records do.
        if (!appended && oldRecords != m_nRecords)
            return false;
        // Changes the cells while testing them. A partly changed row does no harm, since a false
        // result makes Rebuild drop the pending rows.
        if (!KeepComboChoices(row, oldFields))
            return false;
    }
    return true;
}

// Both field lists must have the same columns, which Rebuild ensures by comparing the shapes
// first.
bool RecordTable::KeepComboChoices(Row& row, const std::vector<TableField>& oldFields) const
{
    for (size_t f = 0; f < m_fields.size(); ++f) {
        Cell& cell = row.m_cells[f];
        if (m_fields[f].m_kind != FieldKind::Combo || cell.m_bBlank)
            continue;
        // The entry chosen, found by its text in the entries as they are now.
        const QString chosen = oldFields[f].m_entries.value(static_cast<int>(cell.m_dValue) - 1);
        const auto entry = m_fields[f].m_entries.indexOf(chosen);
        if (entry < 0)
            return false;
        cell.m_dValue = static_cast<double>(entry + 1);
    }
    return true;
}

void RecordTable::RevalidatePendingRows()
{
    // The model may have changed, so the reasons are asked for again. Nothing is stored here: a
    // row that has become valid stays pending until its next edit, and keeps its old reasons, as
    // does a row refused without any text.
    for (int r = 1; r <= RowCount(); ++r) {
        if (!IsPending(r))
            continue;
        m_nRec = r;
        ClearRefusals();
        if (ValidateRec(r) == 0 && !m_refusals.isEmpty())
            m_rows[r - 1].m_whyPending = m_refusals;
    }
}

void RecordTable::ClearRefusals()
{
    m_sLastRefusal.clear();
    m_sLastRefusedColumn.clear();
    m_refusals.clear();
}

QString RecordTable::WithReasons(const QString& lead, const QStringList& reasons)
{
    // One reason follows on the same line, several go on a line each. An empty list gives the lead
    // and a colon, as value(0) is then an empty string.
    return reasons.size() > 1 ? lead + ":\n" + reasons.join('\n') : lead + ": " + reasons.value(0);
}

void RecordTable::SetPage(int page)
{
    // Staying on the same page must not rebuild, because pending rows would be put through a
    // reload for nothing. A page out of range is ignored.
    if (page == m_nPage || page < 0 || page >= m_pages.size())
        return;
    m_nPage = page;
    Rebuild();
}

int RecordTable::HeaderRowCount() const
{
    // At least 1, also for a table without header cells.
    int rows = 1;
    for (const HeaderCell& cell : m_header)
        rows = std::max(rows, cell.m_nLastRow);
    return rows;
}

RecordTable::Row RecordTable::BlankRow() const
{
    Row row;
    row.m_cells.resize(m_fields.size());
    // In a table that cannot be edited each cell starts read-only; SetDisplayFlag keeps it from
    // becoming editable later.
    if (!m_setUp.m_bEditable)
        for (Cell& cell : row.m_cells)
            cell.m_nState = CellReadOnly;
    return row;
}

// The rows that stand for records, held ones included, without the new row at the end. With 2
// stored records and 1 held row it is 3, and the new row is row 4.
int RecordTable::RecordCount() const
{
    const auto held = std::count_if(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.m_bHeld; });
    return m_nRecords + static_cast<int>(held);
}

int RecordTable::RecordsBefore(int row) const
{
    int records = 0;
    for (int r = 1; r < row && r <= RowCount(); ++r)
        if (!m_rows[r - 1].m_bHeld)
            ++records;
    // The new row is not held and would be counted as a record when row lies below it; the cap
    // prevents that.
    return std::min(records, m_nRecords);
}

int RecordTable::RecordOfRow(int row) const
{
    // 0 means that no stored record stands behind the row: it is held, new or out of range. For
    // the rows record, held, record, new the results are 1, 0, 2, 0.
    return row < 1 || row > RecordCount() || IsHeld(row) ? 0 : RecordsBefore(row) + 1;
}

void RecordTable::EnsureAppendRow()
{
    const bool wantAppend = IsGrowing() && m_setUp.m_bEditable;
    const size_t rows = static_cast<size_t>(RecordCount()) + (wantAppend ? 1 : 0);
    // Rows are added one by one because resize alone would add rows without cells. The resize
    // afterwards only cuts off surplus rows.
    while (m_rows.size() < rows)
        m_rows.push_back(BlankRow());
    m_rows.resize(rows);
}

// Builds the rows again from the model. With keepPending, rows typed but not stored are carried
// over in place; without it all of them are lost. oldRecords is the record count that the present
// rows belong to, which after a model change differs from m_nRecords.
void RecordTable::LoadAll(bool keepPending, int oldRecords)
{
    std::vector<Row> old;
    old.swap(m_rows);
    const auto held = std::count_if(old.begin(), old.end(), [](const Row& row) { return row.m_bHeld; });
    // The new row stood below the records the rows were loaded with and the rows held between them.
    const size_t oldAppend = static_cast<size_t>(oldRecords) + static_cast<size_t>(held);
    const auto kept = [&](size_t i) { return keepPending && i < old.size() && old[i].m_bPending; };
    const auto keptAmongRecords = [&](size_t i) { return i < oldAppend && kept(i); };
    // Row i keeps its place: a kept row held back stays between the records.
    int rec = 0;
    // Runs until all records are placed, and on over kept held rows below the last one. For the
    // old rows record, held, record, new it loads record 1, copies the held row, loads record 2
    // and stops with i at 3, the old new row.
    for (size_t i = 0; rec < m_nRecords || (keptAmongRecords(i) && old[i].m_bHeld); ++i) {
        if (keptAmongRecords(i)) {
            // A held row uses up no record. A kept row that has a record does, and is not
            // reloaded, so its typed values stay.
            rec += old[i].m_bHeld ? 0 : 1;
            m_rows.push_back(old[i]);
            continue;
        }
        m_rows.push_back(BlankRow());
        // m_nRec is the row and LoadRec gets the record. Below a held row the two differ: row 3
        // may load record 2.
        m_nRec = static_cast<int>(m_rows.size());
        LoadRec(++rec);
    }
    // A new row typed but not stored stays the new row, below however many records there are now.
    const size_t append = m_rows.size();
    EnsureAppendRow();
    // The typed new row is copied only if EnsureAppendRow has made a place for it; a table that no
    // longer grows has none.
    if (kept(oldAppend) && append < m_rows.size())
        m_rows[append] = old[oldAppend];
}

// --- Definition -----------------------------------------------------------------------

int RecordTable::AddPage(const QString& title)
{
    m_pages << title;
    // Pages count from 0, unlike fields and rows.
    return m_pages.size() - 1;
}

void RecordTable::Header(int firstRow, int lastRow, int firstCol, int lastCol, const QString& text)
{
    m_header.push_back({firstRow, lastRow, firstCol, lastCol, text});
}

int RecordTable::AddStringField(int width, const QString& tooltip, const QString& defaultText)
{
    TableField field;
    field.m_kind = FieldKind::String;
    field.m_nWidth = width;
    field.m_sTooltip = tooltip;
    field.m_sDefault = defaultText;
    m_fields.push_back(field);
    // The field's number, counted from 1, as all methods with a field argument expect it.
    return FieldCount();
}

int RecordTable::AddIntField(int width, const QString& tooltip)
{
    TableField field;
    field.m_kind = FieldKind::Int;
    field.m_nWidth = width;
    field.m_sTooltip = tooltip;
    m_fields.push_back(field);
    return FieldCount();
}

int RecordTable::AddComboField(int width, const QStringList& entries, const QString& tooltip)
{
    TableField field;
    field.m_kind = FieldKind::Combo;
    field.m_nWidth = width;
    field.m_entries = entries;
    field.m_sTooltip = tooltip;
    m_fields.push_back(field);
    return FieldCount();
}

int RecordTable::AddFloatField(int width, int decimals, char format, const QString& tooltip)
{
    TableField field;
    field.m_kind = FieldKind::Float;
    field.m_nWidth = width;
    field.m_nDecimals = decimals;
    field.m_cFormat = format;
    field.m_sTooltip = tooltip;
    m_fields.push_back(field);
    return FieldCount();
}

// The field must have been added already, as the index is not checked. A '#' in the text becomes
// the row number when FillDefaults uses it.
void RecordTable::SetFieldDefault(int field, const QString& text)
{
    m_fields[field - 1].m_sDefault = text;
}

// FieldAccepted applies the range to each entry that is not blank, comparing the value as
// FieldFloat reads it: single precision, and for a combo the position from 0.
void RecordTable::SetFieldRange(int field, double min, double max)
{
    m_fields[field - 1].m_min = min;
    m_fields[field - 1].m_max = max;
}

void RecordTable::SetUp(const CTableViewSetUp& setUp)
{
    m_setUp = setUp;
    // A negative count is taken as an empty table.
    m_nRecords = std::max(0, setUp.m_nRecords);
}

void RecordTable::SetUp(const QString& title, int records, bool fixed, bool editable, const QString& tabTitle)
{
    CTableViewSetUp setUp;
    setUp.m_sTitle = title;
    setUp.m_sTabTitle = tabTitle;
    setUp.m_nRecords = records;
    setUp.m_nMaxRecords = fixed ? records : -1;
    setUp.m_bEditable = editable;
    SetUp(setUp);
}

// --- Cells --------------------------------------------------------------------------------

QString RecordTable::FormatCell(int field, const Cell& cell) const
{
    // A cell that is not applicable shows nothing but keeps its value, which reappears when its
    // state changes back.
    if (cell.m_bBlank || cell.m_nState == CellNotApplicable)
        return {};
    const TableField& def = Field(field);
    switch (def.m_kind) {
    case FieldKind::String:
        return cell.m_sText;
    case FieldKind::Int:
        return QString::number(std::trunc(cell.m_dValue), 'f', 0);  // also a number typed beyond an int's range
    case FieldKind::Combo:
        // The value counts from 1, so 0, no entry chosen, looks up position -1 and gives an empty
        // string.
        return def.m_entries.value(static_cast<int>(cell.m_dValue) - 1);
    case FieldKind::Float:
        return QString::number(cell.m_dValue, def.m_cFormat, def.m_nDecimals);
    }
    return {};
}

QString RecordTable::CellText(int rec, int field) const
{
    if (rec < 1 || rec > RowCount() || field < 1 || field > FieldCount())
        return {};
    return FormatCell(field, CellAt(rec, field));
}

int RecordTable::CellStateOf(int rec, int field) const
{
    // Cells outside the table count as not applicable and so never editable, which lets callers
    // pass any position.
    if (rec < 1 || rec > RowCount() || field < 1 || field > FieldCount())
        return CellNotApplicable;
    return CellAt(rec, field).m_nState;
}

bool RecordTable::IsBlankCell(int rec, int field) const
{
    return rec < 1 || rec > RowCount() || field < 1 || field > FieldCount() || CellAt(rec, field).m_bBlank;
}

bool RecordTable::IsPending(int rec) const
{
    return rec >= 1 && rec <= RowCount() && m_rows[rec - 1].m_bPending;
}

int RecordTable::PendingRecord() const
{
    // Several rows may be pending; the topmost is the one that messages name.
    for (int rec = 1; rec <= RowCount(); ++rec)
        if (IsPending(rec))
            return rec;
    return 0;
}

QString RecordTable::PendingNote(int rec) const
{
    return IsPending(rec) ? WithReasons(QString("Record %1 is not stored yet").arg(rec), m_rows[rec - 1].m_whyPending)
                          : QString();
}

// True means that the caller may go on: nothing was pending, or the user agreed. The question
// names the first pending row only, but the reload drops all of them.
bool RecordTable::ConfirmDiscardPending()
{
    const int rec = PendingRecord();
    if (rec == 0)
        return true;
    const QString text =
        WithReasons(QString("Record %1 is not stored").arg(rec), m_rows[rec - 1].m_whyPending) + "\nDiscard it?";
    if (Ask(text, ITablePrompter::Buttons::OkCancel) == ITablePrompter::Answer::Cancel)
        return false;
    LoadAll(false, m_nRecords);
    return true;
}

void RecordTable::TellPendingDiscarded()
{
    const int rec = PendingRecord();
    if (rec > 0)
        Ask(WithReasons(QString("Record %1 was not stored and is discarded").arg(rec), m_rows[rec - 1].m_whyPending),
            ITablePrompter::Buttons::Ok);
}

bool RecordTable::IsCellEditable(int rec, int field) const
{
    return m_setUp.m_bEditable && CellStateOf(rec, field) == CellEditable;
}

void RecordTable::SetFieldValue(int field, double value)
{
    Cell& cell = HandCell(field);
    // NaN is the way to set a blank. A float is narrowed at once, so that the cell holds the same
    // value as one typed and parsed.
    cell.m_bBlank = std::isnan(value);
    cell.m_dValue = Field(field).m_kind == FieldKind::Float ? static_cast<double>(static_cast<float>(value)) : value;
}

void RecordTable::SetFieldValue(int field, const QString& text)
{
    Cell& cell = HandCell(field);
    if (Field(field).m_kind == FieldKind::Combo) {
        // An exact match, unlike typed text, which ParseInto matches regardless of case. An
        // unknown text gives -1, so the cell becomes blank with value 0.
        const int entry = static_cast<int>(Field(field).m_entries.indexOf(text));
        cell.m_bBlank = entry < 0;
        cell.m_dValue = entry + 1;
        return;
    }
    cell.m_bBlank = text.isEmpty();
    cell.m_sText = text;
}

void RecordTable::SetFieldInt(int field, int value)
{
    Cell& cell = HandCell(field);
    cell.m_bBlank = false;
    // For a combo this is the entry's number from 1, the same count that FieldInt returns.
    cell.m_dValue = value;
}

void RecordTable::SetFieldBlank(int field)
{
    Cell& cell = HandCell(field);
    cell.m_bBlank = true;
    cell.m_dValue = 0.0;
    cell.m_sText.clear();
}

bool RecordTable::IsBlank(int field) const
{
    return HandCell(field).m_bBlank;
}

float RecordTable::FieldFloat(int field) const
{
    const Cell& cell = HandCell(field);
    // A blank reads as 0 here and in FieldInt, so ask IsBlank where the two must be told apart.
    if (cell.m_bBlank)
        return 0.0f;
    // A combo's value as a number is its entry's position from 0.
    if (Field(field).m_kind == FieldKind::Combo)
        return static_cast<float>(cell.m_dValue - 1.0);
    return static_cast<float>(cell.m_dValue);
}

int RecordTable::FieldInt(int field) const
{
    const Cell& cell = HandCell(field);
    if (cell.m_bBlank)
        return 0;
    // A number typed beyond an int's range reads as the nearest int, which the field's checks then range-test.
    const auto [low, high] = CellLimits(FieldKind::Int);
    // For a combo the result is the entry number from 1, while FieldFloat counts from 0: the third
    // entry reads 3 here and 2 there. Clamping comes before rounding, so that 3e9 gives 2147483647
    // and not a value the int cannot hold.
    return static_cast<int>(std::lround(std::clamp(cell.m_dValue, low, high)));
}

QString RecordTable::FieldText(int field) const
{
    const Cell& cell = HandCell(field);
    // A text is returned as stored, also from a cell that is not applicable, where FormatCell
    // would give an empty string.
    return Field(field).m_kind == FieldKind::String ? cell.m_sText : FormatCell(field, cell);
}

void RecordTable::SetDisplayFlag(int rec, int field, int state)
{
    // In a table that cannot be edited a request for an editable cell gives a read-only one; other
    // states are taken as they are.
    if (rec >= 1 && rec <= RowCount() && field >= 1 && field <= FieldCount())
        CellAt(rec, field).m_nState = m_setUp.m_bEditable || state != CellEditable ? state : CellReadOnly;
}

// Turns input into the cell's value and leaves its state alone. The cell is overwritten even when
// the input is refused, so callers work on a copy or restore the row. Blank input is accepted
// here; whether a blank is allowed is for the table's checks.
bool RecordTable::ParseInto(int field, const QString& input, Cell& cell)
{
    const TableField& def = Field(field);
    // Only text fields keep their outer spaces; a number or combo entry may be typed with spaces
    // around it.
    const QString text = def.m_kind == FieldKind::String ? input : input.trimmed();
    cell.m_bBlank = text.isEmpty();
    cell.m_sText = def.m_kind == FieldKind::String ? text : QString();
    cell.m_dValue = 0.0;
    if (cell.m_bBlank || def.m_kind == FieldKind::String)
        return true;
    bool ok = false;
    switch (def.m_kind) {
    case FieldKind::Int: {
        const std::optional<double> number = WholeNumber(text);
        ok = number.has_value();
        cell.m_dValue = number.value_or(0.0);
        break;
    }
    case FieldKind::Combo: {
        // The input is escaped, so brackets or dots in an entry are matched literally, and it must
        // match the whole entry. An entry's text goes before its number: with the entries "2" and
        // "4", typing "2" chooses the first one, not the second.
        const int entry = def.m_entries.indexOf(QRegularExpression("^" + QRegularExpression::escape(text) + "$",
                                                                     QRegularExpression::CaseInsensitiveOption));
        const int number = text.toInt(&ok);
        ok = entry >= 0 || (ok && number >= 1 && number <= def.m_entries.size());
        cell.m_dValue = entry >= 0 ? entry + 1 : number;
        if (!ok)
            return RefuseField(field, QString("Choose one of: %1.").arg(def.m_entries.join(", ")), true) != 0;
        return true;
    }
    case FieldKind::Float: {
        const std::optional<double> number = Number(text);
        ok = number.has_value();
        // Numbers beyond single precision are let through as infinite, so that the table's own
        // range check can refuse them first with its own limits.
        cell.m_dValue = SinglePrecision(number.value_or(0.0));
        break;
    }
    case FieldKind::String:
        break;
    }
    if (!ok)
        return RefuseField(field,
                           def.m_kind == FieldKind::Int ? QString("Please enter a whole number.")
                                                        : QString("Please enter a number."),
                           true) != 0;
    return true;
}

void RecordTable::FillDefaults(int rec)
{
    for (int field = 1; field <= FieldCount(); ++field) {
        const QString& text = Field(field).m_sDefault;
        Cell& cell = CellAt(rec, field);
        // Only blank cells are filled, so typed values stay. In row 3 the default "Layer #" gives
        // "Layer 3". A row without a record is filled again at each edit, so a cell emptied
        // earlier gets its default back.
        if (!text.isEmpty() && cell.m_bBlank) {
            const int state = cell.m_nState;
            ParseInto(field, QString(text).replace('#', QString::number(rec)), cell);
            cell.m_nState = state;
        }
    }
}

// --- Checks ---------------------------------------------------------------------------------

QString RecordTable::ColumnName(int field) const
{
    std::vector<HeaderCell> cells;
    for (const HeaderCell& cell : m_header)
        if (cell.m_nFirstCol <= field && field <= cell.m_nLastCol)
            cells.push_back(cell);
    // Top header row first, so a heading over several columns comes before the column's own:
    // "Strength" above "c" reads "Strength c".
    std::stable_sort(cells.begin(), cells.end(),
                     [](const HeaderCell& a, const HeaderCell& b) { return a.m_nFirstRow < b.m_nFirstRow; });
    // "Drained/\nundrained" reads "Drained/undrained", "Delta /\nphi" reads "Delta / phi".
    QString name;
    for (const HeaderCell& cell : cells)
        for (const QString& line : cell.m_sText.split('\n', Qt::SkipEmptyParts)) {
            const bool joined = name.isEmpty() || (name.endsWith('/') && !name.endsWith(QStringLiteral(" /")));
            name += (joined ? QString() : QStringLiteral(" ")) + line.trimmed();
        }
    return name;
}

int RecordTable::RefuseField(int field, const QString& reason, bool show)
{
    // Like the other refusing methods it returns 0, so a check can refuse and fail in one return
    // statement.
    return RefuseIn(ColumnName(field), reason, show);
}

QString RecordTable::LastRefusalNamed() const
{
    return NamedText(m_sLastRefusedColumn, m_sLastRefusal);
}

QString RecordTable::NamedText(const QString& column, const QString& text)
{
    return column.isEmpty() ? text : column + ": " + text;
}

int RecordTable::RefuseBlankField(int field)
{
    const QString blank = QStringLiteral("A blank entry is not acceptable");
    const QString column = ColumnName(field);
    // A Retry/Cancel prompt is not held back as a notice, so it appears at once even during a
    // paste. The answer is not used, and RefuseIn gets false so as not to show the same text
    // again.
    Ask(AboutPastedRecord(NamedText(column, blank)), ITablePrompter::Buttons::RetryCancel);
    return RefuseIn(column, blank, false);
}

int RecordTable::Refuse(const QString& reason, bool show)
{
    return RefuseIn({}, reason, show);
}

int RecordTable::RefuseIn(const QString& column, const QString& reason, bool show)
{
    // The one place where refusals are recorded. The last one is kept for LastRefusalNamed, and
    // m_refusals collects them all for the pending row's note or the paste's message.
    m_sLastRefusal = reason;
    m_sLastRefusedColumn = column;
    // A paste tells a refusal once, with the record it refused (Paste).
    m_bRefusalShown = show && !m_bPasting;
    // The same check may run more than once for a record; its reason is listed once.
    if (!m_refusals.contains(LastRefusalNamed()))
        m_refusals << LastRefusalNamed();
    if (m_bRefusalShown)
        Ask(LastRefusalNamed(), ITablePrompter::Buttons::Ok);
    return 0;
}

QString RecordTable::AboutPastedRecord(const QString& text) const
{
    return m_bPasting ? QString("Record %1: %2").arg(m_nPasteRow).arg(text) : text;
}

ITablePrompter::Answer RecordTable::Ask(const QString& text, ITablePrompter::Buttons buttons)
{
    // Only a notice can wait, since its answer is known beforehand. A question needs its answer
    // now and goes to the prompter even while notices are held.
    if (m_nNoticeHolds > 0 && buttons == ITablePrompter::Buttons::Ok) {
        m_heldNotices << text;
        return ITablePrompter::Answer::Ok;
    }
    return (m_pPrompter ? *m_pPrompter : static_cast<ITablePrompter&>(m_silent)).Ask(text, buttons);
}

int RecordTable::StringCheck(int field, int showMessage)
{
    if (!IsBlank(field))
        return 1;
    return RefuseField(field, Pelix::Util::ValueRequest(), showMessage != 0);
}

int RecordTable::RangeCheck(double value, int field, double min, double lowWarn, double highWarn, double max,
                            int showMessage, bool minExcluded)
{
    // The hard limits come first and cannot be overruled. A value inside them but outside the
    // usual range is only asked about, and without showMessage it is accepted unasked.
    if (!Util::WithinLimits(value, min, max, minExcluded))
        return RefuseField(field, Util::RangeRequest(min, max, minExcluded), showMessage != 0);
    if (Util::WithinUsualRange(value, lowWarn, highWarn))
        return 1;
    if (!showMessage)
        return 1;
    const QString column = ColumnName(field);
    const QString question = Util::UsualRangeQuestion(value, lowWarn, highWarn);
    if (Ask(AboutPastedRecord(NamedText(column, question)), ITablePrompter::Buttons::OkCancel) ==
        ITablePrompter::Answer::Cancel) {
        // Cancel counts as a refusal that the user has already seen. Setting m_bRefusalShown keeps
        // Paste from reporting it a second time.
        m_sLastRefusal = question;
        m_sLastRefusedColumn = column;
        m_bRefusalShown = true;
        return 0;
    }
    return 1;
}

// The field's own range, then the table's ValidateField.
bool RecordTable::FieldAccepted(int rec, int field)
{
    // m_nRec is set again before each step that reads the cell, in case a hook has moved it. A
    // blank skips both the field's range and the last test, leaving it to ValidateField.
    m_nRec = rec;
    const TableField& def = Field(field);
    if (def.m_min && def.m_max && !IsBlank(field)) {
        const double value = FieldFloat(field);
        if (RangeCheck(value, field, *def.m_min, *def.m_min, *def.m_max, *def.m_max, !m_bPasting) == 0)
            return false;
    }
    m_nRec = rec;
    if (ValidateField(rec, field) == 0)
        return false;
    // A number that no check of the table refused still has to fit its cell.
    m_nRec = rec;
    // Comes last so that a number such as 1e400 is refused with the limits of the field or table
    // where they have some, and with those of the number type only otherwise.
    if (IsBlank(field) || WithinCell(def.m_kind, HandCell(field).m_dValue))
        return true;
    const auto [low, high] = CellLimits(def.m_kind);
    return RefuseField(field, Util::RangeRequest(low, high), true) != 0;
}

// Stores one row in the model, or returns false before the model is touched. The checks therefore
// all come before ChangeRecs, which makes room for a new record that SaveRec then fills.
bool RecordTable::CommitRecord(int rec)
{
    m_nRec = rec;
    ClearRefusals();
    if (ValidateRec(rec) == 0)
        return false;
    // The model's record the row stores: a new one where the row stands.
    const int record = RecordsBefore(rec) + 1;
    if (RecordOfRow(rec) == 0) {
        const int kind = IsHeld(rec) ? RecInsert : RecAppend;
        m_nRec = rec;
        if (ValidateMove(kind, rec) == 0)
            return false;
        ChangeRecs(kind, record, record, 1);
        // Count and held flag change together, because RecordsBefore and RecordOfRow are worked
        // out from both.
        ++m_nRecords;
        m_rows[rec - 1].m_bHeld = false;
    }
    m_nRec = rec;
    SaveRec(record);
    m_rows[rec - 1].m_bPending = false;
    return true;
}

// --- Editing ------------------------------------------------------------------------------

bool RecordTable::StartEditing(int rec, int field)
{
    if (!IsCellEditable(rec, field))
        return false;
    m_nRec = rec;
    return OnStartEditing(rec, field);
}

QString RecordTable::EnteredText(int rec, int field, const QString& text) const
{
    // "==" repeats the cell above. It takes the text shown, not the stored value: 1.23456 shown
    // with two decimals is repeated as 1.23. In row 1 there is nothing above, and "==" is taken as
    // typed.
    return text.trimmed() == QLatin1String("==") && rec > 1 ? CellText(rec - 1, field) : text;
}

// False means that the cell refused the text and the row is as before. True can also mean that the
// cell took it but the whole record is not valid yet: the row then stays pending with its reasons.
bool RecordTable::SetCellText(int rec, int field, const QString& typed)
{
    EditScope scope(*this);
    if (!StartEditing(rec, field))
        return false;
    const QString text = EnteredText(rec, field, typed);
    // Unchanged text is no edit, save in a row not stored, which it tries to
    // store again; a blank left blank there (a cell passed over) is none either.
    const bool blankLeftBlank = text.trimmed().isEmpty() && IsBlankCell(rec, field);
    // Besides saving work this keeps digits that are not shown: leaving "1.23" as it is must not
    // turn a stored 1.23456 into 1.23.
    if (text == CellText(rec, field) && (!IsPending(rec) || blankLeftBlank))
        return true;
    const Row before = m_rows[rec - 1];
    // Parsed into a copy, so that a refusal at this point needs no restoring.
    Cell edited = CellAt(rec, field);
    if (!ParseInto(field, text, edited))
        return false;
    // The defaults go in before the typed cell, so that the typed value wins over its own default
    // and the checks see a filled row. The copy in before was taken earlier, so a refusal takes
    // the defaults back too.
    if (RecordOfRow(rec) == 0)
        FillDefaults(rec);
    CellAt(rec, field) = edited;
    if (!FieldAccepted(rec, field)) {
        m_rows[rec - 1] = before;
        return false;
    }
    m_nRec = rec;
    OnEndEditing(rec, field);
    // Set before the commit, which clears it on success. If the commit fails, the mark makes later
    // reloads keep the typed row.
    m_rows[rec - 1].m_bPending = true;
    if (CommitRecord(rec)) {
        Refresh();
        return true;
    }
    m_rows[rec - 1].m_whyPending = m_refusals;
    // Only a row with a record is reported. A new or held row is normally incomplete while it is
    // being filled in, so its reasons are just noted.
    if (RecordOfRow(rec) != 0)
        Refuse(WithReasons(QString("Record %1 is not saved until it is valid").arg(rec), m_rows[rec - 1].m_whyPending),
               true);
    return true;
}

QString RecordTable::CopyText(int r1, int f1, int r2, int f2) const
{
    QStringList lines;
    // The range is cut to the table. The closing line end is the one that SplitClipboardText
    // drops, so copied text pastes back with the same number of rows.
    for (int rec = std::max(1, r1); rec <= std::min(r2, RowCount()); ++rec) {
        QStringList cells;
        for (int field = std::max(1, f1); field <= std::min(f2, FieldCount()); ++field)
            cells << CellText(rec, field);
        lines << cells.join('\t');
    }
    return lines.isEmpty() ? QString() : lines.join('\n') + '\n';
}

// One pasted cell, as if typed: a cell that takes no input (read-only, not
// applicable, or the table's) keeps its value and is offered to the table;
// an unchanged text is left alone, as typing it again would be.
bool RecordTable::PasteCell(int rec, int field, const QString& pasted)
{
    m_nRec = rec;
    const QString text = EnteredText(rec, field, pasted);
    if (!IsCellEditable(rec, field)) {
        // Returning true lets the rest of the line go on, so a block copied across read-only
        // columns can be pasted back.
        OnPasteIntoLockedCell(rec, field, text);
        return true;
    }
    // Skips only rows that are stored. In a new or pending row an unchanged text still goes
    // through the checks, as the record has yet to be accepted.
    if (!IsPending(rec) && RecordOfRow(rec) != 0 && text.trimmed() == CellText(rec, field).trimmed())
        return true;
    Cell& cell = CellAt(rec, field);
    const int state = cell.m_nState;
    // Writes straight into the row. After a refusal it is PasteRecord that puts the old row back.
    if (!ParseInto(field, text, cell))
        return false;
    cell.m_nState = state;
    if (!FieldAccepted(rec, field))
        return false;
    m_nRec = rec;
    OnEndEditing(rec, field);
    return true;
}

bool RecordTable::PasteRecord(int rec, int field, const QStringList& cells)
{
    if (rec > RecordCount()) {
        // Each line stored below the last record turns the new row into a record, so the next line
        // needs a fresh one.
        EnsureAppendRow();
        if (rec > RowCount())
            m_rows.push_back(BlankRow());
    }
    const Row before = m_rows[rec - 1];
    if (RecordOfRow(rec) == 0)
        FillDefaults(rec);
    // Cell by cell from the left, so that a cell's checks see the cells
    // pasted before it (a mode that makes later cells not applicable).
    bool ok = true;
    for (int i = 0; i < cells.size() && ok; ++i)
        ok = PasteCell(rec, field + i, cells[i]);
    if (ok)
        ok = CommitRecord(rec);
    // Unlike typing, a paste leaves no half-filled row pending: the row returns to what it was,
    // defaults included.
    if (!ok)
        m_rows[rec - 1] = before;
    return ok;
}

bool RecordTable::Paste(const QString& text, int rec, int field)
{
    if (!m_setUp.m_bEditable || rec < 1 || field < 1 || field > FieldCount())
        return false;
    const std::vector<QStringList> lines = SplitClipboardText(text);
    if (lines.empty())
        return false;
    const auto blank = [](const QStringList& line) {
        return std::all_of(line.begin(), line.end(), [](const QString& cell) { return cell.trimmed().isEmpty(); });
    };
    if (std::all_of(lines.begin(), lines.end(), blank))
        return Refuse("The clipboard holds only empty cells: there is nothing to paste.", true) != 0;
    int columns = 0;
    for (const QStringList& line : lines)
        columns = std::max(columns, static_cast<int>(line.size()));
    // The widest line decides. Four columns pasted at field 3 of a table with 5 would end at field
    // 6 and are refused before any cell changes.
    if (field + columns - 1 > FieldCount())
        return Refuse("The pasted block has more columns than the table.", true) != 0;
    const int last = rec + static_cast<int>(lines.size()) - 1;
    // A paste may begin on the new row at the latest. A table that does not grow must also have a
    // record for the last line.
    if (rec > RecordCount() + 1 || (!IsGrowing() && last > RecordCount()))
        return Refuse("The pasted block has more rows than the table.", true) != 0;

    // A refusal is told once the refused record shows what it keeps.
    NoticeHold hold(*this);
    // Declared after the hold and so ended before it: the notices are told when the edit is over
    // and the rows are reloaded.
    EditScope edit(*this);
    bool ok = true;
    {
        // Ends before the refusal is reported below, because RefuseIn shows nothing while
        // m_bPasting is set.
        PasteScope scope(*this, rec, last);
        for (int i = 0; i < static_cast<int>(lines.size()) && ok; ++i) {
            m_nPasteRow = rec + i;
            // Started afresh for each line, so that the message lists only the reasons of the
            // record that stopped the paste.
            m_bRefusalShown = false;
            ClearRefusals();
            ok = PasteRecord(m_nPasteRow, field, lines[static_cast<size_t>(i)]);
        }
    }
    // The refused record is named; a refusal the checks told already (a question answered) is not told twice.
    if (!ok && !m_bRefusalShown)
        Refuse(WithReasons(QString("Record %1 was refused, so nothing was pasted").arg(m_nPasteRow), m_refusals), true);
    Refresh();
    return ok;
}

void RecordTable::Refresh()
{
    // Without a rebuild waiting, the definition still holds and reloading the rows is enough.
    if (!std::exchange(m_bRegenerate, false)) {
        LoadAll(true, m_nRecords);
        return;
    }
    // Rebuild would put itself off again at a depth above 0. The depth is put back afterwards for
    // the EditScope that is still open and will count it down.
    const int depth = std::exchange(m_nEditDepth, 0);
    Rebuild();
    m_nEditDepth = depth;
}

void RecordTable::HoldInsertedRows(int row, int count)
{
    for (int r = row; r < row + count; ++r) {
        Row held = BlankRow();
        held.m_bHeld = held.m_bPending = true;
        // The rows below move down and the model is not told. The record is created only when
        // CommitRecord accepts the row.
        m_rows.insert(m_rows.begin() + (r - 1), held);
        // Why the blank row is not stored yet, as the table's record check says it.
        m_nRec = r;
        ClearRefusals();
        ValidateRec(r);
        m_rows[r - 1].m_whyPending = m_refusals;
    }
}

bool RecordTable::InsertRecords(int rec, int count)
{
    if (!m_setUp.m_bEditable || count < 1 || rec < 1 || rec > RecordCount() + 1)
        return false;
    EditScope scope(*this);
    m_nRec = rec;
    // The table is asked before anything changes, and only a growing table can take more records.
    if (ValidateMove(RecInsert, rec) == 0 || !IsGrowing())
        return false;
    // A table that holds inserted records shows blank rows until they are valid. Otherwise the
    // model gets the records at once, and a rebuild shows them.
    if (HoldsInsertedRecords()) {
        HoldInsertedRows(rec, count);
        Refresh();
        return true;
    }
    ChangeRecs(RecInsert, rec, rec + count - 1, count);
    m_nRecords += count;
    m_bRegenerate = true;
    Refresh();
    return true;
}

bool RecordTable::DiscardNewRow(int row)
{
    if (!IsPending(row) || RecordOfRow(row) != 0)
        return false;
    EditScope scope(*this);
    // A held row vanishes. The new row at the end is only emptied, since a growing table keeps one
    // there.
    if (IsHeld(row))
        m_rows.erase(m_rows.begin() + (row - 1));
    else
        m_rows[row - 1] = BlankRow();
    Refresh();
    return true;
}

bool RecordTable::DeleteRecords(int first, int last)
{
    if (!m_setUp.m_bEditable || first < 1 || last < first || first > RowCount())
        return false;
    // The new row typed but not stored goes without a record change.
    const int newRow = RecordCount() + 1;
    if (first == newRow)
        return DiscardNewRow(newRow);
    // Noted while the row numbers still hold; ending the selection on the new row then also clears
    // what was typed in it.
    const bool dropNewRow = last >= newRow && IsPending(newRow);
    EditScope scope(*this);
    m_nRec = first;
    if (ValidateMove(RecDelete, first) == 0 || !IsGrowing())
        return false;
    // Done before held rows are erased, which would shift newRow to another row.
    if (dropNewRow)
        m_rows[newRow - 1] = BlankRow();
    last = std::min(last, RecordCount());
    // The model's records among the rows; rows held back go without a record change.
    const int firstRecord = RecordsBefore(first) + 1;
    const int lastRecord = RecordsBefore(last + 1);
    // From the bottom up, so that erasing a row does not change the numbers of those still to be
    // looked at.
    for (int row = last; row >= first; --row)
        if (IsHeld(row))
            m_rows.erase(m_rows.begin() + (row - 1));
    if (lastRecord >= firstRecord) {
        ChangeRecs(RecDelete, firstRecord, lastRecord, lastRecord - firstRecord + 1);
        m_nRecords -= lastRecord - firstRecord + 1;
    }
    m_bRegenerate = true;
    Refresh();
    return true;
}

bool RecordTable::OnEditCut(int first, int last, QString& clip)
{
    // Copied first, since the rows are gone after the deletion. The clip is filled even when the
    // deletion is refused.
    clip = CopyText(first, 1, last, FieldCount());
    return OnEditDelete(first, last);
}

QString RecordTable::ToHtml() const
{
    // Escaping comes before the line breaks are put in, or the break tags would be escaped as
    // well.
    auto escape = [](const QString& s) { return s.toHtmlEscaped().replace('\n', "<br>"); };
    QString html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">";
    std::vector<HeaderCell> header = m_header;
    // HTML places the cells of a row in the order written, so they must run from left to right.
    // Each cell is written in its first row only, and its spans cover the rest.
    std::stable_sort(header.begin(), header.end(),
                     [](const HeaderCell& a, const HeaderCell& b) { return a.m_nFirstCol < b.m_nFirstCol; });
    for (int row = 1; row <= HeaderRowCount(); ++row) {
        html += "<tr>";
        for (const HeaderCell& cell : header)
            if (cell.m_nFirstRow == row)
                html += QString("<th rowspan=\"%1\" colspan=\"%2\">%3</th>")
                            .arg(cell.m_nLastRow - cell.m_nFirstRow + 1)
                            .arg(cell.m_nLastCol - cell.m_nFirstCol + 1)
                            .arg(escape(cell.m_sText));
        html += "</tr>";
    }
    // Held rows are written too; the new row at the end is left out.
    for (int rec = 1; rec <= RecordCount(); ++rec) {
        html += QString("<tr><td>%1</td>").arg(rec);
        for (int field = 1; field <= FieldCount(); ++field)
            html += QString("<td align=\"right\">%1</td>").arg(escape(CellText(rec, field)));
        html += "</tr>";
    }
    return html + "</table>";
}

} // namespace Pelix
