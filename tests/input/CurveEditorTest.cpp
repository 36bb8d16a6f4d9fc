/*
 * Checks curve editing from the editor's logic up to its window. The editor works on one family of
 * curves, chosen by its second constructor argument, and keeps a current curve on which delete,
 * copy, rename and the point table act. Its tabs are the curves in order plus a last one that adds
 * a curve, so a tab index equal to the curve count means adding. The tests fill the tabs first,
 * choose a curve, act, and read the outcome from the model, the hints and the messages.
 */
#include "InputTestModel.h"

#include "common/Screenshot.h"
#include "input/CurveEditorFrame.h"
#include "input/InputTableView.h"
#include "input/core/CurveEditor.h"
#include "input/core/CurveTables.h"
#include "platform/gui/core/RecordTableModel.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Answer = IKervDocUIServices::Answer;
using Pelix::Data::VekCurve;

namespace {

// Appends to the Kp curves, named from C1 on. Curve i has the ordinates i, 2i and 2.5i, so a cell
// tells which curve it comes from: the second point of C2 is 4.
void AddKdCurves(KervData& model, int count)
{
    for (int i = 1; i <= count; ++i) {
        VekCurve curve;
        curve.SetName(QString("C%1").arg(i));
        curve.m_vPoints = {{0.0, 1.0 * i}, {0.05, 2.0 * i}, {0.1, 2.5 * i}};
        model.m_integralBridgeData.m_vKpCurves.push_back(curve);
    }
}

// A document with count Kp curves, prepared further when asked, and the
// editor of that family with its tabs filled.
struct KpCurves
{
    explicit KpCurves(int count, const std::function<void(InputTestModel&)>& prepare = {})
    {
        AddKdCurves(m.Model(), count);
        // Runs before the editor exists, so the editor meets the materials, results and queued
        // answers already in place.
        if (prepare)
            prepare(m);
        editor = std::make_unique<CurveEditor>(m.doc, true);
        editor->FillCurveTabs();
    }
    // Declared before the editor, so it is destroyed after it; the editor is built on this model's
    // document.
    InputTestModel m;
    std::unique_ptr<CurveEditor> editor;
};

std::vector<QString> Names(const std::vector<VekCurve>& curves)
{
    std::vector<QString> names;
    for (const auto& curve : curves)
        names.push_back(curve.Name());
    return names;
}

} // namespace

TEST(CurveEditor, AFamilyWithoutCurvesStartsWithOneAndAddCurveAddsTheNext)
{
    InputTestModel m;
    CurveEditor editor(m.doc, true);
    EXPECT_EQ(editor.FillCurveTabs(), (QStringList{"Kp Curve 1", "Add Curve"}));
    // Emptied so that this family, too, starts without a curve.
    m.Model().m_integralBridgeData.m_vStiffnessCurves.clear();
    CurveEditor stiffness(m.doc, false);
    EXPECT_EQ(stiffness.FillCurveTabs(), (QStringList{"Stiffness Curve 1", "Add Curve"}));

    InputTestModel three;
    AddKdCurves(three.Model(), 3);
    CurveEditor kd(three.doc, true);
    kd.FillCurveTabs();
    // Three curves take tabs 0 to 2, so tab 3 is Add Curve.
    kd.OnTabClick(3);
    EXPECT_EQ(kd.CurrentCurve(), 3);
    EXPECT_EQ(kd.EditCurve().Name(), "Kp Curve 4");
    EXPECT_TRUE(three.ui.m_explorerHints.contains(UpdateHint::StiffnessCurvesChanged));
}

// Materials refer to curves by number, so removing a curve has to shift the references behind it,
// in that family alone.
TEST(CurveEditor, DeletingACurveRenumbersTheMaterialsChoices)
{
    // One material for each choice. Choices 2 to 5 stand for C1 to C4, so a choice is the curve's
    // index plus 2. Removing C2 at index 1 sends its choice 3 back to 1 and lowers 4 and 5 by one;
    // 0, 1 and 2 stay.
    const std::vector<int> before = {0, 1, 2, 3, 4, 5};
    const std::vector<int> after = {0, 1, 2, 1, 3, 4};  // curve 2 (choice 3) removed
    KpCurves k(4, [&](InputTestModel& m) {
        m.Model().m_materials.resize(before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            m.Model().m_materials[i].m_nIBKdCurve = before[i];
            m.Model().m_materials[i].m_nIBStiffnessCurve = before[i];
        }
    });
    InputTestModel& m = k.m;
    CurveEditor& editor = *k.editor;
    editor.SelectCurve(1);
    ASSERT_TRUE(editor.DeleteCurve());
    EXPECT_EQ(Names(editor.Curves()), (std::vector<QString>{"C1", "C3", "C4"}));
    EXPECT_EQ(editor.CurrentCurve(), 0) << "the left neighbour";
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(m.Model().m_materials[i].m_nIBKdCurve, after[i]) << i;
        EXPECT_EQ(m.Model().m_materials[i].m_nIBStiffnessCurve, before[i]) << "the other family stays";
    }
    EXPECT_TRUE(m.ui.m_messages.isEmpty()) << "no results: no question";
}

TEST(CurveEditor, TabClicksOnlyChooseAndARightClickActsOnTheClickedCurve)
{
    KpCurves k(3);
    InputTestModel& m = k.m;
    CurveEditor& editor = *k.editor;
    editor.OnTabClick(1);
    editor.OnTabClick(0);
    EXPECT_FALSE(m.doc.IsModified()) << "choosing a curve changes nothing";
    // Delete Curve from the menu of tab 3 while curve 1 is current.
    ASSERT_TRUE(editor.OnTabRightClick(2));
    // The right click makes the clicked curve current; without that, the delete below would take
    // C1.
    EXPECT_EQ(editor.CurrentCurve(), 2);
    ASSERT_TRUE(editor.DeleteCurve());
    EXPECT_EQ(Names(editor.Curves()), (std::vector<QString>{"C1", "C2"}));
    // With two curves left, index 2 is now the Add Curve tab.
    EXPECT_FALSE(editor.OnTabRightClick(2)) << "the Add Curve tab has no page edits";
    EXPECT_FALSE(editor.OnTabRightClick(-1));
    editor.OnTabClick(2);
    EXPECT_TRUE(m.doc.IsModified()) << "Add Curve adds a curve";
}

TEST(CurveEditor, CopyRenameAndTheResultsQuestion)
{
    KpCurves k(2);
    InputTestModel& m = k.m;
    CurveEditor& editor = *k.editor;
    editor.SelectCurve(1);
    ASSERT_TRUE(editor.CopyCurve());
    EXPECT_EQ(Names(editor.Curves()), (std::vector<QString>{"C1", "C2", "Copy of C2"}));
    EXPECT_EQ(editor.CurrentCurve(), 2);
    // Counted after the copy, which may have sent hints of its own.
    const int hints = m.ui.m_explorerHints.size();
    EXPECT_FALSE(editor.RenameCurve("Copy of C2"));
    EXPECT_EQ(m.ui.m_explorerHints.size(), hints) << "renaming to the same text broadcasts nothing";
    ASSERT_TRUE(editor.RenameCurve("Mine"));
    EXPECT_EQ(editor.Curves()[2].Name(), "Mine");

    // The same delete is run with both answers: Cancel keeps the two curves and the results, Ok
    // removes one curve and the results.
    for (Answer answer : {Answer::Cancel, Answer::Ok}) {
        KpCurves k2(2, [answer](InputTestModel& r) {
            r.AddResults();
            r.ui.m_queuedAnswers = {answer};
        });
        InputTestModel& r = k2.m;
        CurveEditor& withResults = *k2.editor;
        withResults.SelectCurve(0);
        EXPECT_EQ(withResults.DeleteCurve(), answer == Answer::Ok);
        // value(0) gives an empty string when there is no message, so the check fails instead of
        // reading past the list.
        EXPECT_EQ(r.ui.m_messages.value(0), "This change will invalidate your results and they will be deleted.");
        EXPECT_EQ(withResults.Curves().size(), answer == Answer::Ok ? 1u : 2u);
        EXPECT_EQ(r.doc.ResultsExist(), answer == Answer::Cancel);
    }
}

TEST(CurveEditor, PointTableEditsTheCurrentCurve)
{
    KpCurves k(2);
    InputTestModel& m = k.m;
    CurveEditor& editor = *k.editor;
    editor.SelectCurve(1);
    CGraphDataTable table(editor);
    table.Rebuild();
    // Rows and columns count from 1 and column 2 holds the ordinate, so this is the second point
    // of C2, shown with 6 decimals until the fields are reloaded.
    EXPECT_EQ(table.CellText(2, 2), "4.000000");
    ASSERT_TRUE(table.SetCellText(2, 2, "4.5"));
    EXPECT_DOUBLE_EQ(m.Model().m_integralBridgeData.m_vKpCurves[1].m_vPoints[1].m_dY, 4.5);
    // Inserts a point at row 1, which moves the edited point from row 2 to row 3, where it is read
    // below.
    ASSERT_TRUE(table.OnEditInsert(1, 1));
    EXPECT_EQ(m.Model().m_integralBridgeData.m_vKpCurves[1].NumPoints(), 4);
    EXPECT_TRUE(table.IsBlankCell(1, 1)) << "a new point is unset";
    table.ReloadFields();
    EXPECT_EQ(table.CellText(3, 2), "4.5000") << "4 decimals after a curve switch";
}

// Column 1 shows the point's y as a level, column 2 its x. The level 3.048 m reads 10.00 ft, while
// 0.012 is not converted and is just rounded to 0.01.
TEST(ExternalDataTable, LevelsInTheLengthUnitValuesAsStored)
{
    InputTestModel m;
    m.UseUSCustomaryUnits();
    VekCurve curve;
    curve.SetName("Measured");
    curve.m_vPoints = {{0.012, 3.048}};
    m.Model().m_externalCurves[0] = {curve};
    m.doc.m_nExternalDataKind = 0;
    auto table = OpenTable<XYTable>(m.doc);
    EXPECT_EQ(table->Title(), "External data (displacem't)");
    EXPECT_EQ(table->PageTitle(0), "Measured");
    EXPECT_EQ(table->CellText(1, 1), "10.00");
    EXPECT_EQ(table->CellText(1, 2), "0.01");
    // Row 2 lies past the last point. The level alone adds no point; the value typed next
    // completes it, and 5 ft are stored as 1.524 m.
    ASSERT_TRUE(table->SetCellText(2, 1, "5"));
    EXPECT_EQ(m.Model().m_externalCurves[0][0].NumPoints(), 1) << "no value yet";
    ASSERT_TRUE(table->SetCellText(2, 2, "0.5"));
    EXPECT_NEAR(m.Model().m_externalCurves[0][0].m_vPoints[1].m_dY, 1.524, 1e-6);

    // A kind without curves still opens with one page, named by its number.
    InputTestModel empty;
    empty.doc.m_nExternalDataKind = 2;
    auto fresh = OpenTable<XYTable>(empty.doc);
    EXPECT_EQ(fresh->PageTitle(0), "Curve 1");
    EXPECT_EQ(fresh->Title(), "External data (pressure)");
}

TEST(CurveEditorFrame, ShowsTabsTableAndPlot)
{
    InputTestModel m;
    AddKdCurves(m.Model(), 2);
    CGraphFrame frame(m.doc, true);
    frame.resize(820, 360);
    frame.show();
    // The window must be on screen before the mouse click on its tabs.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.Tabs().count(), 3);
    EXPECT_EQ(frame.Tabs().tabText(2), "Add Curve");
    QTest::mouseClick(&frame.Tabs(), Qt::LeftButton, {}, frame.Tabs().tabRect(1).center());
    EXPECT_EQ(frame.Editor().CurrentCurve(), 1);
    // The first ordinate of C2 is 2, so the table has followed the tab, with the 4 decimals used
    // after a switch.
    EXPECT_EQ(frame.TableView().Table().CellText(1, 2), "2.0000");
    // Copies the current curve, C2, and the tabs are refilled: three curves and Add Curve.
    frame.ApplyPageEdit(CCurveTabDlg::CopyCurve, {});
    EXPECT_EQ(frame.Tabs().count(), 4);
    EXPECT_EQ(frame.Tabs().tabText(2), "Copy of C2");
    EXPECT_FALSE(SaveScreenshot(frame, "input_curve_editor").isEmpty());
}
