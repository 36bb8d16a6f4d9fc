/*
 * Runs a small editable table over a plain vector of items and checks the table's rules through
 * three ways in: direct calls, an item model and a real grid widget. ItemTable supplies the
 * columns, the copying between vector and cells, and the checks, which the base class calls while
 * it handles typing, inserting, deleting and pasting. Fixture ties the vector, a prompter that
 * gives queued answers and records messages, and the table together, and the tests compare the
 * vector with the cell text after each edit. Records, rows and fields count from 1 in the table,
 * but from 0 in the vector and the item model.
 */
#include "platform/gui/core/RecordTable.h"
#include "common/Patience.h"
#include "platform/gui/core/RecordTableModel.h"
#include "platform/gui/RecordTableView.h"
#include "common/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <QTest>

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "KervTestPaths.h"

using namespace Pelix;

namespace {

struct Item
{
    QString name;
    float value = 0.0f;  // NaN: unset
    int kind = 1;
};

// A growing table of items: name (blank refused), value (range 0..100, warn
// outside 10..50, blank refused on the record), kind combo.
class ItemTable : public RecordTable
{
public:
    // Rebuild must run in this body, not in the base constructor: only here do virtual calls reach
    // ItemTable's overrides, with m_items already bound.
    explicit ItemTable(std::vector<Item>& items, ITablePrompter* prompter) : RecordTable(prompter), m_items(items)
    {
        Rebuild();
    }

    // A reference, so edits land in the caller's vector, which must outlive the table.
    std::vector<Item>& m_items;
    bool m_refuseInsert = false;
    // At -1 the table grows and shows an append row; 3 fixes it at three records. DefineTable
    // reads it, so a change needs a Rebuild to show.
    int m_fixed = -1;

protected:
    void DefineTable() override
    {
        // The numbers are first and last header row, then first and last column. "Data" lies in
        // row 1 over columns 2 to 3, with "Value" and "Kind" below it in row 2.
        Header(1, 2, 0, 0, "Item");
        Header(1, 2, 1, 1, "Name");
        Header(1, 1, 2, 3, "Data");
        Header(2, 2, 2, 2, "Value");
        Header(2, 2, 3, 3, "Kind");
        // Fields are numbered in the order they are added: name 1, value 2, kind 3. LoadRec,
        // SaveRec and the checks rely on these numbers. The # in the default name becomes the
        // record number, as in "Item 4".
        AddStringField(10, "name", "Item #");
        AddFloatField(8, 2, 'f', "value");
        AddComboField(6, {"One", "Two"}, "kind");
        CTableViewSetUp setUp;
        setUp.m_sTitle = "Items";
        setUp.m_nRecords = static_cast<int>(m_items.size());
        setUp.m_nMaxRecords = m_fixed;
        SetUp(setUp);
    }
    void LoadRec(int rec) override
    {
        const Item& item = m_items[rec - 1];
        SetFieldValue(1, item.name);
        SetFieldValue(2, item.value);
        SetFieldInt(3, item.kind);
    }
    // Replaces the whole item, so all three fields must hold this record's values, and its place
    // in the vector must exist already.
    void SaveRec(int rec) override
    {
        m_items[rec - 1] = {FieldText(1), FieldFloat(2), FieldInt(3)};
    }
    void ChangeRecs(int kind, int first, int last, int count) override
    {
        // The range first to last is inclusive, while erase stops before its end iterator, so only
        // first is reduced by 1. Deleting 2 to 3 erases indices 1 and 2.
        if (kind == RecDelete)
            m_items.erase(m_items.begin() + first - 1, m_items.begin() + last);
        else if (kind == RecAppend)
            m_items.resize(m_items.size() + count, Item{"", NAN, 1});
        else if (kind == RecInsert)
            m_items.insert(m_items.begin() + first - 1, count, Item{"", NAN, 1});
    }
    // Cells pass unchecked during a paste, which leaves the checking to ValidateRec.
    int ValidateField(int, int field) override
    {
        if (IsPasting())
            return 1;
        if (field == 1)
            return StringCheck(1, 1);
        // 0 and 100 are hard limits, 10 and 50 the usual range: 60 asks whether to keep it, 101 is
        // refused. The text check comes first, so a failed one skips the range check.
        if (field == 2)
            return StringCheck(2, 1) && RangeCheck(FieldFloat(2), 2, 0, 10, 50, 100, 1);
        return 1;
    }
    int ValidateRec(int) override
    {
        return StringCheck(1, 0) && StringCheck(2, 0) && RangeCheck(FieldFloat(2), 2, 0, 10, 50, 100, 0);
    }
    int ValidateMove(int kind, int) override
    {
        return kind == RecInsert && m_refuseInsert ? Refuse("No inserting here.", true) : 1;
    }
};

// The order of members matters: the table refers to items and prompter, so both must be built
// before it and destroyed after it.
struct Fixture
{
    std::vector<Item> items{{"a", 20.0f, 1}, {"b", 30.0f, 2}, {"c", 40.0f, 1}};
    SilentTablePrompter prompter;
    ItemTable table{items, &prompter};
};

} // namespace

TEST(RecordTable, LoadsRecordsWithAnAppendRowAndSpannedHeader)
{
    Fixture f;
    EXPECT_EQ(f.table.RecordCount(), 3);
    EXPECT_EQ(f.table.RowCount(), 4);
    EXPECT_EQ(f.table.HeaderRowCount(), 2);
    EXPECT_EQ(f.table.CellText(2, 2), "30.00");
    EXPECT_EQ(f.table.CellText(2, 3), "Two");
    EXPECT_TRUE(f.table.IsBlankCell(4, 1));
}

TEST(RecordTable, TypedValuesAreCheckedAndRefusalsStoreNothing)
{
    struct Case
    {
        const char* name;
        int field;
        const char* text;
        std::vector<ITablePrompter::Answer> answers;
        bool accepted;
        float stored;
        // Null means the message is not compared, not that none was given.
        const char* message;
    };
    using A = ITablePrompter::Answer;
    // Each case types into record 2, whose value starts at 30, so a refusal must leave 30. Zero is
    // within the hard limits but below 10, so it needs the queued Ok.
    const Case cases[] = {
        {"in range", 2, "25", {}, true, 25.0f, nullptr},
        {"zero is a value", 2, "0", {A::Ok}, true, 0.0f, "Data Value: The value 0 lies outside the usual range 10 to 50.\nKeep it?"},
        {"warn band kept", 2, "60", {A::Ok}, true, 60.0f, "Data Value: The value 60 lies outside the usual range 10 to 50.\nKeep it?"},
        {"warn band cancelled", 2, "60", {A::Cancel}, false, 30.0f, nullptr},
        {"above the maximum", 2, "101", {}, false, 30.0f, "Data Value: Please enter a value between 0 and 100."},
        {"below the minimum", 2, "-1", {}, false, 30.0f, "Data Value: Please enter a value between 0 and 100."},
        {"blank", 2, "", {}, false, 30.0f, "Data Value: Please enter a value."},
        {"not a number", 2, "abc", {}, false, 30.0f, "Data Value: Please enter a number."},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.prompter.m_queuedAnswers = c.answers;
        EXPECT_EQ(f.table.SetCellText(2, c.field, c.text), c.accepted) << c.name;
        EXPECT_FLOAT_EQ(f.items[1].value, c.stored) << c.name;
        if (c.message) {
            EXPECT_EQ(f.prompter.m_messages.value(0), c.message) << c.name;
        }
        if (!c.accepted) {
            EXPECT_EQ(f.table.CellText(2, 2), "30.00") << c.name << ": the cell keeps its old text";
        }
    }
}

TEST(RecordTable, AppendRowBecomesARecordOnlyWhenItValidates)
{
    Fixture f;
    ASSERT_TRUE(f.table.SetCellText(4, 2, "15"));
    // The default name makes the record whole at once.
    ASSERT_EQ(f.items.size(), 4u);
    EXPECT_EQ(f.items[3].name, "Item 4");
    EXPECT_FLOAT_EQ(f.items[3].value, 15.0f);
    EXPECT_EQ(f.table.RowCount(), 5);

    // A blank value leaves the new record pending: shown, not stored.
    ASSERT_TRUE(f.table.SetCellText(5, 1, "x"));
    EXPECT_TRUE(f.table.IsPending(5));
    EXPECT_EQ(f.items.size(), 4u) << "a blank value is not stored";
    ASSERT_TRUE(f.table.SetCellText(5, 2, "12"));
    EXPECT_FALSE(f.table.IsPending(5));
    EXPECT_EQ(f.items.size(), 5u);
}

TEST(RecordTable, InsertAndDeleteAskTheTableFirst)
{
    Fixture f;
    // The second argument is a count: two blank records go in before record 2, so "b" moves from
    // index 1 to index 3.
    ASSERT_TRUE(f.table.OnEditInsert(2, 2));
    ASSERT_EQ(f.items.size(), 5u);
    // NaN never compares equal, even to itself, hence isnan.
    EXPECT_TRUE(std::isnan(f.items[1].value));
    EXPECT_TRUE(f.table.IsBlankCell(2, 2)) << "an unset value shows blank, not 0";
    EXPECT_EQ(f.items[3].name, "b");

    ASSERT_TRUE(f.table.OnEditDelete(2, 3));
    ASSERT_EQ(f.items.size(), 3u);
    EXPECT_EQ(f.table.CellText(2, 1), "b");

    f.table.m_refuseInsert = true;
    EXPECT_FALSE(f.table.OnEditInsert(1, 1));
    EXPECT_EQ(f.items.size(), 3u);
    EXPECT_EQ(f.prompter.m_messages.back(), "No inserting here.");

    f.table.m_fixed = 3;
    f.table.Rebuild();
    EXPECT_EQ(f.table.RowCount(), 3) << "a fixed table has no append row";
    EXPECT_FALSE(f.table.OnEditDelete(1, 1));
    EXPECT_EQ(f.items.size(), 3u);
}

TEST(RecordTable, PasteValidatesEveryRecordAsTypingDoes)
{
    struct Case
    {
        const char* name;
        int rec, field;
        const char* text;
        bool ok;
        std::vector<float> values;
        size_t count;
        const char* message;
    };
    // The first case starts at record 2 of 3, so its third line falls on the append row and makes
    // record 4.
    const Case cases[] = {
        {"two records and one appended", 2, 1, "p\t11\tTwo\r\nq\t12\tOne\r\nr\t13\t2\r\n", true, {20, 11, 12, 13}, 4, nullptr},
        {"an out-of-range value stops the paste there", 1, 2, "11\n200\n12\n", false, {11, 30, 40}, 3,
         "Record 2 was refused, so nothing was pasted: Data Value: Please enter a value between 0 and 100."},
        {"too many columns stores nothing", 1, 2, "11\tOne\textra\n", false, {20, 30, 40}, 3,
         "The pasted block has more columns than the table."},
        {"not a number", 1, 2, "x\n", false, {20, 30, 40}, 3, "Record 1 was refused, so nothing was pasted: Data Value: Please enter a number."},
        {"an unknown combo entry", 1, 3, "Three\n", false, {20, 30, 40}, 3, "Record 1 was refused, so nothing was pasted: Data Kind: Choose one of: One, Two."},
        {"a blank value", 1, 2, "\n12\n", false, {20, 30, 40}, 3, "Record 1 was refused, so nothing was pasted: Data Value: Please enter a value."},
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(f.table.OnEditPaste(c.text, c.rec, c.field), c.ok) << c.name;
        ASSERT_EQ(f.items.size(), c.count) << c.name;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_FLOAT_EQ(f.items[i].value, c.values[i]) << c.name << " record " << i + 1;
        if (c.message) {
            // Looks at the last message; on an empty list the index is -1 and value gives an empty
            // string instead of failing.
            EXPECT_EQ(f.prompter.m_messages.value(f.prompter.m_messages.size() - 1), c.message) << c.name;
        }
        // Must hold after a refused paste too, since ValidateField lets everything through while
        // the flag is set.
        EXPECT_FALSE(f.table.IsPasting());
    }
}

TEST(RecordTable, CopyAndCutGiveTabAndLineText)
{
    Fixture f;
    EXPECT_EQ(f.table.CopyText(1, 1, 2, 3), "a\t20.00\tOne\nb\t30.00\tTwo\n");
    QString clip;
    ASSERT_TRUE(f.table.OnEditCut(2, 2, clip));
    EXPECT_EQ(clip, "b\t30.00\tTwo\n");
    ASSERT_EQ(f.items.size(), 2u);
    // What was cut pastes back.
    ASSERT_TRUE(f.table.OnEditPaste(clip, 3, 1));
    EXPECT_EQ(f.items.back().name, "b");
}

TEST(RecordTable, ItemModelFollowsTheTable)
{
    Fixture f;
    RecordTableModel model(f.table);
    // Attached before any edit, so that it watches the changes below and aborts on a breach of the
    // model rules.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 4);
    // Model column 0 holds the row labels, so model columns 1 to 3 match the field numbers, while
    // model row 3 is table row 4, the append row.
    EXPECT_EQ(model.index(3, 0).data().toString(), "*");
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 2), "500", Qt::EditRole));
    EXPECT_TRUE(model.setData(model.index(3, 2), "22", Qt::EditRole));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.index(3, 2).data().toString(), "22.00");
    // The edit goes through the model, not straight to the table, so the model can follow it: five
    // rows less two leaves three.
    model.Change([](RecordTable& t) { return t.OnEditDelete(1, 2); });
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Data\nKind");
}

TEST(RecordTableView, ShowsSpannedHeaderAndPrintsToPdf)
{
    Fixture f;
    RecordTableView view(f.table);
    view.resize(420, 200);
    view.show();
    view.activateWindow();
    // Keyboard focus needs an active window, so the key presses below depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.Grid().setFocus();
    view.SetCurrentCell(2, 2);
    QTest::keyClick(&view.Grid(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &view.Grid());

    // Selects the old text so that 45 replaces it and is not added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "45");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits on the next pass of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.items[1].value == 45.0f; }, kPatientWaitMs));
    EXPECT_FALSE(SaveScreenshot(view, "gui_record_table").isEmpty());
    const QString pdf = QDir(KERV_BINARY_DIR).filePath("screenshots/gui_record_table.pdf");
    EXPECT_TRUE(view.ExportPdf(pdf));
}
