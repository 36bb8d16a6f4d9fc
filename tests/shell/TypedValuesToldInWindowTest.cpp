// Values typed or pasted into the input tables in the program window that
// the tables refuse: each refusal says why, with the range or the record.
#include "ModalScript.h"
#include "ShellFixture.h"

#include "common/CellTyping.h"
#include "common/Screenshot.h"
#include "input/InputTableView.h"
#include "input/core/MaterialTable.h"
#include "input/core/SurchargeTables.h"
#include "input/core/WallLoadTables.h"
#include "platform/gui/ViewRegistry.h"

#include <QClipboard>

namespace {

// The program window shown and active, the table of that title open with the keyboard in its grid.
InputTableView* ShowTable(ShellFixture& f, const QString& title)
{
    f.Frame().resize(1100, 650);
    f.Frame().show();
    f.Frame().activateWindow();
    if (!QTest::qWaitForWindowActive(&f.Frame()))
        return nullptr;
    auto* view = qobject_cast<InputTableView*>(f.Frame().Views().OpenView(f.Doc(), title));
    if (view) {
        view->Grid().setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &view->Grid(); }, kPatientWaitMs));
    }
    return view;
}

// A value typed into a field of a table's first record, and what the table tells.
struct TypedCase
{
    const char* table;
    int field;
    const char* typed;
    const char* told;
};

// Types the case's value into its table, answers the message it brings with
// OK and expects its text; the record keeps nothing of the value.
void ExpectTold(ShellFixture& f, const TypedCase& c)
{
    InputTableView* view = ShowTable(f, QString::fromUtf8(c.table));
    ASSERT_NE(view, nullptr);
    QString told;
    {
        ModalScript script({Answer(QMessageBox::Ok, &told)});
        TypeIntoCell(*view, 1, c.field, QString::fromUtf8(c.typed));
    }
    EXPECT_EQ(told, QString::fromUtf8(c.told));
    EXPECT_FALSE(view->Table().IsPending(1));
}

// The stages in and out of every strut, surcharge and wall load.
std::vector<int> StagesOfTheLoads(const KervData& model)
{
    std::vector<int> stages;
    for (const auto& s : model.m_struts)
        stages.insert(stages.end(), {s.GetStageIn(), s.GetStageOut()});
    for (const auto& s : model.m_surcharges)
        stages.insert(stages.end(), {s.GetStageIn(), s.GetStageOut()});
    for (const auto& w : model.m_wallLoads)
        stages.insert(stages.end(), {w.GetStageIn(), w.GetStageOut()});
    return stages;
}

} // namespace

// A stage the model does not have (its last is 3) is refused where it is
// typed, with the stages the column takes, as any value out of range is; so
// is a stage number too large for a whole number.
TEST(TypedValuesToldInWindow, AStagePastTheLastIsRefusedWithTheRange)
{
    const TypedCase cases[] = {
        {"Struts", StrutTable::SIn, "9", "Stage In: Please enter a value between 0 and 3."},
        {"Struts", StrutTable::SIn, "99999999999", "Stage In: Please enter a value between 0 and 3."},
        {"Struts", StrutTable::SOut, "4", "Stage Out: Please enter a value between 1 and 3."},
        {"Surcharges", LoadTable::In, "9", "Stage In: Please enter a value between 1 and 3."},
        {"Surcharges", LoadTable::Out, "9", "Stage Out: Please enter a value between 1 and 3."},
        {"Wall loads", WallLoadsTab::In, "9", "Stage In: Please enter a value between 1 and 3."},
        {"Wall loads", WallLoadsTab::Out, "9", "Stage Out: Please enter a value between 1 and 3."},
    };
    ShellFixture f;
    KervData& model = f.Doc().ModelData();
    ASSERT_EQ(model.m_stages.size(), 4u);
    // A wall load and a surcharge to type over, in from stage 1, never removed.
    model.m_wallLoads.resize(1);
    model.m_wallLoads[0].SetStageIn(1);
    model.m_wallLoads[0].SetStageOut(-1);
    model.m_surcharges.resize(1);
    model.m_surcharges[0].SetStageIn(1);
    model.m_surcharges[0].SetStageOut(-1);
    ASSERT_FALSE(model.m_struts.empty());
    const std::vector<int> before = StagesOfTheLoads(model);
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " field " + std::to_string(c.field) + " " + c.typed);
        ExpectTold(f, c);
        EXPECT_EQ(StagesOfTheLoads(model), before);
    }
    f.Doc().SetModifiedFlag(false);
}

// A number too large for its cell is told the cell's range: E0 its own range
// (1e300 as 1e9), a prestress, which has none of its own, the range a cell
// holds.
TEST(TypedValuesToldInWindow, ANumberTooLargeIsToldItsRange)
{
    using F = MaterialTable::MaterialField;
    const TypedCase cases[] = {
        {"Materials", F::E0, "1e9", "E0 [kPa]: Please enter a value between 0.1 and 99900000."},
        {"Materials", F::E0, "1e300", "E0 [kPa]: Please enter a value between 0.1 and 99900000."},
        {"Materials", F::E0, "1e400", "E0 [kPa]: Please enter a value between 0.1 and 99900000."},
        {"Materials", F::E0, "-1e300", "E0 [kPa]: Please enter a value between 0.1 and 99900000."},
        {"Materials", F::K0, "x", "K0: Please enter a number."},
        {"Struts", StrutTable::Prestress, "1e39", "Prestress [kN/m]: Please enter a value between -3.4028235e+38 and 3.4028235e+38."},
    };
    ShellFixture f;
    KervData& model = f.Doc().ModelData();
    const double e0 = model.m_materials[0].m_dEref;
    const double prestress = model.m_struts[0].m_dPrestress;
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.typed);
        ExpectTold(f, c);
        EXPECT_EQ(model.m_materials[0].m_dEref, e0);
        EXPECT_EQ(model.m_struts[0].m_dPrestress, prestress);
    }
    f.Doc().SetModifiedFlag(false);
}

// A block pasted with Ctrl+V whose one cell is refused says which record it
// refused, and the block is not stored.
TEST(TypedValuesToldInWindow, ARefusedPasteNamesTheRecord)
{
    ShellFixture f;
    InputTableView* view = ShowTable(f, "Materials");
    ASSERT_NE(view, nullptr);
    const int rows = view->Table().RecordCount();
    const size_t materials = f.Doc().ModelData().m_materials.size();
    QApplication::clipboard()->setText("Clay A\t30000\t19\t0.5\nClay B\t40000\t20\tx\n");
    view->SetCurrentCell(rows + 1, 1);
    QString told;
    {
        ModalScript script({Answer(QMessageBox::Ok, &told)});
        QTest::keyClick(&view->Grid(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(told, QStringLiteral("Record %1 was refused, so nothing was pasted: K0: Please enter a number.").arg(rows + 2));
    EXPECT_EQ(f.Doc().ModelData().m_materials.size(), materials);
    f.Doc().SetModifiedFlag(false);
}

