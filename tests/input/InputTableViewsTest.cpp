#include "InputTestModel.h"
#include "common/Patience.h"

#include "common/Screenshot.h"
#include "input/InputTableView.h"
#include "platform/gui/core/RecordTable.h"
#include "platform/gui/core/RecordTableModel.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using Pelix::Dimension::Id;

namespace {

bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

// Types text into the cell through the grid's editor, as a user does.
void TypeIntoCell(InputTableView& view, int rec, int field, const QString& text)
{
    view.SetCurrentCell(rec, field);
    QTest::keyClick(&view.Grid(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &view.Grid()) << "no editor opened";
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// The fixture with one surcharge, strut, wall load, two water points a side
// and the built-in factor sets plus a user set.
void AddLoadsWaterAndFactors(KervData& m)
{
    for (auto& stage : m.m_stages) {
        for (auto& node : stage.m_vNodes)
            node.m_dLeftSpringLength = node.m_dRightSpringLength = 2.0;
        for (int side = 0; side < 2; ++side)
            stage.Water(side).m_vPoints = {{0.0, 8.0, 0.0}, {0.0, 0.0, 80000.0}};
    }
    Pelix::Data::VekSurcharge surcharge;
    surcharge.m_nStageIn = 1;
    surcharge.m_dLevelLoad = 10.0;
    surcharge.m_dVertLoadIntensity = 10000.0;
    m.m_surcharges = {surcharge};
    Pelix::Data::VekKervStrut strut;
    strut.m_nStageIn = 1;
    strut.m_nNodeStrut = 2;
    m.m_struts = {strut};
    Pelix::Data::VekKervWallLoad load;
    load.SetName("Crane");
    load.m_nStageIn = 1;
    load.m_nNode = 1;
    load.m_dLoad = 10000.0;
    m.m_wallLoads = {load};
    m.m_factorSets.clear();
    m.CreateDefaultPartialFactorSets();
    Pelix::Data::VekPartialFactorSet mine;
    mine.m_nType = Pelix::VekGlobal::FactorSetType(1);
    mine.m_bUserDefined = true;
    mine.m_dFactors.fill(1.0);
    mine.SetName("Mine");
    m.m_factorSets.push_back(mine);
}

const Pelix::Data::VekPartialFactorSet& LastFamilySet(const KervData& m)
{
    const Pelix::Data::VekPartialFactorSet* last = nullptr;
    for (const auto& set : m.m_factorSets)
        if (set.m_nType == 1)
            last = &set;
    return *last;
}

} // namespace

TEST(InputTableViews, EveryTableTakesTypedAndPastedValues)
{
    using Check = std::function<bool(const KervData&, const Pelix::Data::CUnit&)>;
    struct Case
    {
        const char* title;
        const char* shot;
        int rec, field;
        const char* typed;
        Check typedStored;
        int pasteRec, pasteField;
        const char* pasted;
        Check pastedStored;
    };
    const Case cases[] = {
        {"Materials", "input_materials", 2, 4, "0.45",
         [](const KervData& m, auto&) { return Near(m.m_materials[1].m_dKref, 0.45f); }, 1, 14, "0.6\n0.7\n",
         [](const KervData& m, auto&) { return Near(m.m_materials[1].m_dKratio, 0.7f); }},
        {"Node Data", "input_node_data", 2, 1, "9",
         [](const KervData& m, auto&) { return m.m_stages[1].m_vNodes[1].m_dLevel == 9.0; }, 2, 2, "300\n400\n",
         [](const KervData& m, const auto& u) {
             return Near(m.m_stages[2].m_vNodes[2].m_dEIVal, 400 / u.Conversion(Pelix::Dimension::NodeEI));
         }},
        {"Node Levels", "input_node_levels", 3, 1, "6",
         [](const KervData& m, auto&) { return m.m_stages[1].m_vNodes[2].m_dLevel == 6.0; }, 2, 1, "9\n7\n",
         [](const KervData& m, auto&) { return m.m_stages[2].m_vNodes[2].m_dLevel == 7.0; }},
        {"Wall EI profile", "input_wall_ei_profile", 1, 2, "500",
         [](const KervData& m, const auto& u) {
             return Near(m.m_stages[1].m_vWallEIProfile[0].m_dValue, 500 / u.Conversion(Pelix::Dimension::ProfileEI));
         },
         3, 1, "-3\t100\n", [](const KervData& m, auto&) { return m.m_stages[1].m_vWallEIProfile.size() == 3; }},
        {"Spring Lengths", "input_spring_lengths", 1, 1, "3",
         [](const KervData& m, auto&) { return m.m_stages[2].m_vNodes[0].m_dLeftSpringLength == 3.0; }, 2, 1,
         "4\t4\n5\t5\n", [](const KervData& m, auto&) { return m.m_stages[1].m_vNodes[2].m_dRightSpringLength == 5.0; }},
        {"Material layers", "input_material_layers", 1, 1, "9",
         [](const KervData& m, auto&) { return m.m_stages[1].m_vLeftLayers[0].GetTopLevel() == 9.0; }, 3, 1,
         "1\tM4\n", [](const KervData& m, auto&) { return m.m_stages[1].m_vLeftLayers[2].GetMaterial() == 4; }},
        {"MEFP Parameters", "input_mefp", 1, 2, "6",
         [](const KervData& m, auto&) { return m.m_stages[1].m_vMefp[0].m_dALeft == 6000.0; }, 1, 5, "7\t-1\t2\n",
         [](const KervData& m, auto&) { return m.m_stages[1].m_vMefp[0].m_dBRight == 2000.0; }},
        {"Seismic material properties", "input_seismic_materials", 1, 2, "17",
         [](const KervData& m, auto&) { return Near(m.m_materials[0].m_Seismic.m_dDryDensity, 17000.0); }, 2, 9,
         "50000\t10\n",
         [](const KervData& m, auto&) { return Near(m.m_materials[1].m_Seismic.m_dSmallStrainE, 5e7); }},
        {"Surcharges", "input_surcharges", 1, 6, "15",
         [](const KervData& m, auto&) { return Near(m.m_surcharges[0].m_dVertLoadIntensity, 15000.0); }, 2, 1,
         "1\t\tRight\t8\tUDL\t5\tNo factoring\n",
         [](const KervData& m, auto&) { return m.m_surcharges.size() == 2 && m.m_surcharges[1].m_nLoadSide == 1; }},
        {"Struts", "input_struts", 1, 4, "100",
         [](const KervData& m, auto&) { return Near(m.m_struts[0].m_dPrestress, 1e5); }, 2, 1,
         "1\t\t3\t50\t1000\t0\t0\n", [](const KervData& m, auto&) { return m.m_struts.size() == 2; }},
        {"Wall loads", "input_wall_loads", 1, 8, "25",
         [](const KervData& m, auto&) { return Near(m.m_wallLoads[0].m_dLoad, 25000.0); }, 1, 2, "2\t3\n",
         [](const KervData& m, auto&) { return m.m_wallLoads[0].m_nStageOut == 3; }},
        {"Water data", "input_water_data", 2, 1, "1",
         [](const KervData& m, auto&) { return m.m_stages[1].m_LeftWater.m_vPoints[1].m_dLevel == 1.0; }, 3, 1,
         "-2\t100\n", [](const KervData& m, auto&) { return m.m_stages[2].m_LeftWater.NumPoints() == 3; }},
        {"Partial factor sets", "input_partial_factors", 0, 0, "1.25",
         [](const KervData& m, auto&) {
             const auto& factors = LastFamilySet(m).m_dFactors;
             return std::count(factors.begin(), factors.end(), 1.25) == 1;
         }, 0, 1, "Mine 2\n",
         [](const KervData& m, auto&) { return LastFamilySet(m).Name() == "Mine 2"; }},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        AddLoadsWaterAndFactors(m.Model());
        m.doc.m_factorViewCode = 1;
        std::unique_ptr<InputTableView> view(CreateInputTableView(m.doc, c.title));
        ASSERT_TRUE(view) << c.title;
        view->resize(900, 300);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get())) << c.title;
        view->Grid().setFocus();

        // Record 0: the last one; field 0: the first number column.
        const Pelix::RecordTable& table = view->Table();
        int field = c.field;
        for (int f = 1; field == 0 && f <= table.FieldCount(); ++f)
            if (table.Field(f).m_kind == Pelix::FieldKind::Float)
                field = f;
        TypeIntoCell(*view, c.rec > 0 ? c.rec : table.RecordCount(), field, c.typed);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.typedStored(m.Model(), m.Model().Units()); }, kPatientWaitMs))
            << c.title << ": " << m.ui.m_messages.join('|').toStdString();

        QApplication::clipboard()->setText(c.pasted);
        view->SetCurrentCell(c.pasteRec > 0 ? c.pasteRec : table.RecordCount(), c.pasteField);
        view->OnEditPaste();
        EXPECT_TRUE(c.pastedStored(m.Model(), m.Model().Units()))
            << c.title << ": " << m.ui.m_messages.join('|').toStdString();
        EXPECT_TRUE(m.doc.IsModified()) << c.title;
        EXPECT_EQ(view->Model().rowCount(), view->Table().RowCount()) << c.title;
        EXPECT_FALSE(SaveScreenshot(*view, c.shot).isEmpty()) << c.title;
    }
}

TEST(InputTableViews, ViewsFollowTheDocumentsHints)
{
    InputTestModel m;
    std::unique_ptr<InputTableView> materials(CreateInputTableView(m.doc, "Materials"));
    std::unique_ptr<InputTableView> mefp(CreateInputTableView(m.doc, "MEFP Parameters"));
    bool closed = false;
    QObject::connect(mefp.get(), &InputTableView::CloseRequested, [&] { closed = true; });
    // Another view adds a material: the MEFP table grows with it.
    ASSERT_TRUE(materials->Model().Change([](Pelix::RecordTable& t) { return t.OnEditInsert(1, 1); }));
    EXPECT_EQ(mefp->Model().rowCount(), 6);
    EXPECT_EQ(materials->Model().rowCount(), 7);
    // A stage without MEFP closes the MEFP table.
    m.doc.m_nCurrentStage = 2;
    m.doc.UpdateAllViews(nullptr, UpdateHint::StageNext);
    EXPECT_TRUE(closed);
    // Units changed: the headers follow.
    m.UseUSCustomaryUnits();
    m.doc.UpdateAllViews(nullptr, UpdateHint::UnitsChanged);
    EXPECT_TRUE(materials->Model().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString().contains("[ksf]"));
}

TEST(InputTableViews, InsertAddsAsManyRecordsAsAreSelected)
{
    InputTestModel m;
    std::unique_ptr<InputTableView> view(CreateInputTableView(m.doc, "Node Data"));
    QItemSelectionModel& selection = *view->Grid().selectionModel();
    const QModelIndex from = view->Model().index(1, 1);
    const QModelIndex to = view->Model().index(3, 1);
    selection.select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
    view->OnEditInsert();
    // Three records selected (2 to 4): three copies of node 1 before node 2, in every stage.
    for (const auto& stage : m.Model().m_stages) {
        ASSERT_EQ(stage.m_vNodes.size(), 7u);
        for (size_t i = 1; i <= 3; ++i)
            EXPECT_EQ(stage.m_vNodes[i].m_dLevel, 10.0);
        EXPECT_EQ(stage.m_vNodes[4].m_dLevel, 8.0);
    }
    EXPECT_EQ(view->Model().rowCount(), view->Table().RowCount());
}

