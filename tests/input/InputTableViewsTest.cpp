#include "InputTestModel.h"
#include "common/Patience.h"

#include "common/CellTyping.h"
#include "common/Screenshot.h"
#include "input/InputTableView.h"
#include "input/core/MaterialTable.h"
#include "input/core/SurchargeTables.h"
#include "platform/data/FactorParam.h"
#include "platform/gui/core/PageSetup.h"
#include "platform/gui/core/RecordTable.h"
#include "platform/gui/core/RecordTableModel.h"
#include "platform/util/Dimension.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using Pelix::Dimension::Id;

namespace {

bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

// The table's view, shown and holding the keyboard, as the user has it.
std::unique_ptr<InputTableView> ShowTable(CKervDoc& doc, const QString& title)
{
    std::unique_ptr<InputTableView> view(CreateInputTableView(doc, title));
    if (!view)
        return view;
    view->resize(900, 300);
    view->show();
    view->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(view.get())) << title.toStdString();
    view->Grid().setFocus();
    return view;
}

// Selects records first..last, as a drag down the record column does.
void SelectRecords(InputTableView& view, int first, int last)
{
    const QModelIndex from = view.Model().index(first - 1, 1);
    const QModelIndex to = view.Model().index(last - 1, 1);
    view.Grid().selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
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
         [](const KervData& m, auto&) { return Near(m.m_wallLoads[0].m_dLoad, 25000.0); }, 1, 2, "1\t2\n",
         [](const KervData& m, auto&) { return m.m_wallLoads[0].m_nStageOut == 2; }},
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
        std::unique_ptr<InputTableView> view = ShowTable(m.doc, c.title);
        ASSERT_TRUE(view) << c.title;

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

// Next and Previous show the new stage's nodes in Node Data at once.
TEST(InputTableViews, NodeDataShowsTheStageNextAndPreviousShow)
{
    InputTestModel m;
    auto& stages = m.Model().m_stages;
    for (std::size_t stage = 1; stage < stages.size(); ++stage)
        stages[stage].m_vNodes[0].m_dEIVal = 1000.0 * static_cast<double>(stage);
    std::unique_ptr<InputTableView> view(CreateInputTableView(m.doc, "Node Data"));
    ASSERT_TRUE(view);
    const auto shownEI = [&] { return view->Model().index(0, 2).data().toDouble(); };
    const double kNm2 = m.Model().Units().Conversion(Pelix::Dimension::NodeEI);
    EXPECT_NEAR(shownEI(), 1000.0 * kNm2, 0.01);
    m.doc.m_nCurrentStage = 2;
    m.doc.UpdateAllViews(nullptr, UpdateHint::StageNext);
    EXPECT_NEAR(shownEI(), 2000.0 * kNm2, 0.01);
    m.doc.m_nCurrentStage = 1;
    m.doc.UpdateAllViews(nullptr, UpdateHint::StagePrevious);
    EXPECT_NEAR(shownEI(), 1000.0 * kNm2, 0.01);
}

TEST(InputTableViews, InsertAddsAsManyRecordsAsAreSelected)
{
    InputTestModel m;
    std::unique_ptr<InputTableView> view(CreateInputTableView(m.doc, "Node Data"));
    SelectRecords(*view, 2, 4);
    view->OnEditInsert();
    // Three records selected (2 to 4): three blank rows before node 2, held
    // until each has a level; the model is unchanged.
    for (const auto& stage : m.Model().m_stages)
        EXPECT_EQ(Levels(stage), (std::vector<double>{10, 8, 5, 0}));
    EXPECT_EQ(view->Table().RecordCount(), 7);
    for (int rec = 2; rec <= 4; ++rec) {
        EXPECT_TRUE(view->Table().IsPending(rec)) << rec;
        EXPECT_EQ(view->Table().CellText(rec, 1), "") << rec;
    }
    EXPECT_EQ(view->Table().CellText(5, 1), "8.00");
    EXPECT_EQ(view->Model().rowCount(), view->Table().RowCount());
}


// Inserting a node between others and typing its level, as the user does
// after having typed a level lower down: the inserted row waits for its
// level, which takes its place; clearing the new node's EI is then refused by
// its column's name (an EI of 0 would cut the wall there in this stage and
// every later one).
TEST(InputTableViews, ANodeInsertedBetweenOthersTakesItsLevel)
{
    InputTestModel m;
    std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Node Data");
    ASSERT_TRUE(view);
    TypeIntoCell(*view, 4, 1, "-1");
    SelectRecords(*view, 3, 3);
    view->OnEditInsert();
    ASSERT_EQ(m.Model().m_stages[1].NumNodes(), 4);
    ASSERT_TRUE(view->Table().IsPending(3));
    EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.value(0).toStdString();
    TypeIntoCell(*view, 3, 1, "6.5");
    for (const auto& stage : m.Model().m_stages)
        EXPECT_EQ(Levels(stage), (std::vector<double>{10, 8, 6.5, 5, -1}));
    EXPECT_EQ(view->Table().CellText(3, 1), "6.50");

    TypeIntoCell(*view, 3, 2, "");
    for (int stage : {1, 2})
        EXPECT_DOUBLE_EQ(m.Model().m_stages[stage].m_vNodes[2].m_dEIVal, 1e5) << "stage " << stage;
    EXPECT_EQ(m.ui.m_messages.value(0), "Please enter a value for EI below node.");
    EXPECT_FALSE(view->Table().CellText(3, 2).isEmpty());
}

TEST(InputTableViews, PastedLayersReplaceTheRowsTheyCover)
{
    struct Case
    {
        const char* name;
        bool usUnits;
        std::vector<double> levels;  // stored, m, from the top down
        std::vector<int> materials;
        QStringList shown;           // the level column afterwards
    };
    const double ft = 0.3048;
    // Left layers (8 m, M2) (5 m, M3) (2 m, M5); "1 M1 / 6 M2" pasted over rows 1 and 2.
    const Case cases[] = {
        {"metres", false, {6.0, 2.0, 1.0}, {2, 5, 1}, {"6.00", "2.00", "1.00"}},
        {"feet", true, {2.0, 6 * ft, 1 * ft}, {5, 2, 1}, {"6.56", "6.00", "1.00"}},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        if (c.usUnits)
            m.UseUSCustomaryUnits();
        std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Material layers");
        ASSERT_TRUE(view);
        QApplication::clipboard()->setText("1\tM1\n6\tM2\n");
        view->SetCurrentCell(1, 1);
        view->OnEditPaste();
        for (int stage : {1, 2}) {
            const auto& layers = m.Model().m_stages[stage].m_vLeftLayers;
            ASSERT_EQ(layers.size(), c.levels.size()) << c.name << ", stage " << stage;
            for (size_t i = 0; i < layers.size(); ++i) {
                EXPECT_NEAR(layers[i].GetTopLevel(), c.levels[i], 1e-6) << c.name << ", layer " << i + 1;
                EXPECT_EQ(layers[i].GetMaterial(), c.materials[i]) << c.name << ", layer " << i + 1;
            }
        }
        for (int rec = 1; rec <= 3; ++rec)
            EXPECT_EQ(view->Table().CellText(rec, 1), c.shown[rec - 1]) << c.name << ", row " << rec;
        EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.join('|').toStdString();
    }
}

// Clicks a cell of the grid, with Shift to stretch the selection to it.
void ClickCell(InputTableView& view, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    QTableView& grid = view.Grid();
    const QRect rect = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Two layers pasted over a two-row selection replace those rows, whether the
// block, the record numbers or the current cell alone was selected, from
// the ribbon's Paste or from Ctrl+V.
TEST(InputTableViews, PastedLayersReplaceTheSelectedRows)
{
    struct Selection
    {
        const char* name;
        std::function<void(InputTableView&)> select;
    };
    const Selection selections[] = {
        {"a 2x2 block", [](InputTableView& v) { ClickCell(v, 0, 1); ClickCell(v, 1, 2, Qt::ShiftModifier); }},
        {"the record numbers", [](InputTableView& v) { ClickCell(v, 0, 0); ClickCell(v, 1, 0, Qt::ShiftModifier); }},
        {"the first cell", [](InputTableView& v) { ClickCell(v, 0, 1); }},
    };
    const std::pair<const char*, std::function<void(InputTableView&)>> pastes[] = {
        {"Paste", [](InputTableView& v) { v.OnEditPaste(); }},
        {"Ctrl+V", [](InputTableView& v) { QTest::keyClick(&v.Grid(), Qt::Key_V, Qt::ControlModifier); }},
    };
    for (bool usUnits : {false, true})
        for (const Selection& selection : selections)
            for (const auto& [pasteName, paste] : pastes) {
                const std::string name = std::string(selection.name) + ", " + pasteName + (usUnits ? ", US" : "");
                InputTestModel m;
                if (usUnits)
                    m.UseUSCustomaryUnits();
                std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Material layers");
                ASSERT_TRUE(view);
                QApplication::clipboard()->setText("1\tM1\n6\tM2\n");
                selection.select(*view);
                paste(*view);
                const auto& layers = m.Model().m_stages[1].m_vLeftLayers;
                ASSERT_EQ(layers.size(), 3u) << name;
                EXPECT_EQ(layers[0].GetMaterial(), usUnits ? 5 : 2) << name;
                EXPECT_EQ(layers[2].GetMaterial(), 1) << name;
                EXPECT_EQ(view->Table().CellText(3, 1), "1.00") << name;
                EXPECT_TRUE(m.ui.m_messages.isEmpty()) << name << ": " << m.ui.m_messages.join('|').toStdString();
            }
}

// The top left corner of the first word on a PDF's first page, in points
// (pdftotext's boxes); empty without poppler-utils.
std::optional<QPointF> FirstWordCorner(const QString& pdf)
{
    QProcess text;
    text.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    if (!text.waitForFinished())
        return std::nullopt;
    const QRegularExpressionMatch word = QRegularExpression("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"")
                                             .match(QString::fromUtf8(text.readAllStandardOutput()));
    if (!word.hasMatch())
        return std::nullopt;
    return QPointF(word.captured(1).toDouble(), word.captured(2).toDouble());
}

// A printed table starts at the page's margins, those of Print Setup.
TEST(InputTableViews, APrintedTableStartsAtThePagesMargins)
{
    const double pointsPerMm = 72.0 / 25.4;
    for (double marginMm : {5.0, 20.0}) {
        InputTestModel m;
        std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Materials");
        ASSERT_TRUE(view);
        Pelix::PageSetup::SetPage(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                              QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                              QPageLayout::Millimeter));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("materials.pdf");
        ASSERT_TRUE(view->ExportPdf(pdf));
        Pelix::PageSetup::Reset();
        const std::optional<QPointF> corner = FirstWordCorner(pdf);
        if (!corner)
            GTEST_SKIP() << "poppler-utils missing";
        EXPECT_NEAR(corner->x() / pointsPerMm, marginMm, 2.0) << marginMm << " mm";
        EXPECT_NEAR(corner->y() / pointsPerMm, marginMm, 5.0) << marginMm << " mm";
    }
}

// A new layer typed without its material waits for it: another page or
// closing the view asks first (Cancel keeps it, to be completed), and a new
// stage shown says it was given up.
TEST(InputTableViews, ALayerTypedWithoutItsMaterialIsNeverDroppedSilently)
{
    using Answer = IKervDocUIServices::Answer;
    const QString waiting = "Choose the layer's material (column \"Material\"); \"None\" for no soil.";
    struct Case
    {
        const char* name;
        std::function<void(InputTableView&, CKervDoc&)> leave;
        bool asks;
    };
    const Case cases[] = {
        {"another page", [](InputTableView& v, CKervDoc&) { v.findChild<QTabBar*>()->setCurrentIndex(1); }, true},
        {"the view closed", [](InputTableView& v, CKervDoc&) { v.close(); }, true},
        {"another stage",
         [](InputTableView&, CKervDoc& doc) {
             doc.m_nCurrentStage = 2;
             doc.UpdateAllViews(nullptr, UpdateHint::StageNext);
         },
         false},
    };
    for (const Case& c : cases) {
        InputTestModel m;
        std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Material layers");
        ASSERT_TRUE(view);
        TypeIntoCell(*view, 4, 1, "1");
        ASSERT_TRUE(view->Table().IsPending(4)) << c.name;
        m.ui.m_queuedAnswers = {Answer::Cancel};
        c.leave(*view, m.doc);
        if (!c.asks) {
            EXPECT_EQ(m.ui.m_messages.value(0), "Record 4 was not stored and is discarded: " + waiting) << c.name;
            continue;
        }
        EXPECT_EQ(m.ui.m_messages.value(0), "Record 4 is not stored: " + waiting + "\nDiscard it?") << c.name;
        EXPECT_TRUE(view->isVisible()) << c.name;
        EXPECT_EQ(view->Table().GetPage(), 0) << c.name;
        ASSERT_TRUE(view->Table().IsPending(4)) << c.name;
        // Completed, the layer is stored on its side.
        EXPECT_TRUE(view->Model().setData(view->Model().index(3, 2), "M1", Qt::EditRole)) << c.name;
        const auto& layers = m.Model().m_stages[1].m_vLeftLayers;
        ASSERT_EQ(layers.size(), 4u) << c.name;
        EXPECT_FLOAT_EQ(static_cast<float>(layers.back().GetTopLevel()), 1.0f) << c.name;
        EXPECT_EQ(layers.back().GetMaterial(), 1) << c.name;
    }
}

// A row typed but not stored in one table outlives a change made in another
// table: renaming, deleting or pasting materials keeps a layer waiting for its
// level or material and a node row inserted in Node Data, the material it
// chose followed by name; only a row whose chosen material is deleted is
// given up, and the user is told.
TEST(InputTableViews, ARowTypedButNotStoredOutlivesAnotherTablesChange)
{
    using Answer = IKervDocUIServices::Answer;
    const auto rename = [](InputTableView& materials) { TypeIntoCell(materials, 1, 1, "Clay"); };
    const auto paste = [](InputTableView& materials) {
        QApplication::clipboard()->setText("Clay\n");
        materials.SetCurrentCell(1, 1);
        materials.OnEditPaste();
    };
    const auto deleteMaterial = [](int material) {
        return [material](InputTableView& materials) {
            SelectRecords(materials, material, material);
            materials.OnEditDelete();
        };
    };
    struct Case
    {
        const char* name;
        const char* table;
        std::function<void(InputTableView&, InputTestModel&)> type;
        std::function<void(InputTableView&)> change;
        int row;
        QString shown;  // the kept row's cell afterwards (level or material)
        std::function<void(InputTableView&, InputTestModel&)> complete;  // then stored as expected
    };
    const auto typeLevel = [](InputTableView& v, InputTestModel&) { TypeIntoCell(v, 4, 1, "1"); };
    const auto chooseM3 = [](InputTableView& v, InputTestModel&) {
        EXPECT_TRUE(v.Model().setData(v.Model().index(3, 2), "M3", Qt::EditRole));
    };
    const auto insertNode = [](InputTableView& v, InputTestModel&) {
        SelectRecords(v, 3, 3);
        v.OnEditInsert();
    };
    const auto layerStored = [](int material) {
        return [material](InputTableView& v, InputTestModel& m) {
            if (v.Table().CellText(4, 1).isEmpty())
                TypeIntoCell(v, 4, 1, "1");
            else
                EXPECT_TRUE(v.Model().setData(v.Model().index(3, 2), "M2", Qt::EditRole));
            const auto& layers = m.Model().m_stages[1].m_vLeftLayers;
            ASSERT_EQ(layers.size(), 4u);
            EXPECT_FLOAT_EQ(static_cast<float>(layers.back().GetTopLevel()), 1.0f);
            EXPECT_EQ(layers.back().GetMaterial(), material);
        };
    };
    const auto nodeStored = [](InputTableView& v, InputTestModel& m) {
        TypeIntoCell(v, 3, 1, "6.5");
        for (const auto& stage : m.Model().m_stages)
            EXPECT_EQ(Levels(stage), (std::vector<double>{10, 8, 6.5, 5, 0}));
    };
    const Case cases[] = {
        {"layer level, material renamed", "Material layers", typeLevel, rename, 4, "1.00", layerStored(2)},
        {"layer level, material pasted", "Material layers", typeLevel, paste, 4, "1.00", layerStored(2)},
        {"layer level, material 1 deleted", "Material layers", typeLevel, deleteMaterial(1), 4, "1.00",
         layerStored(1)},
        // M3 is entry 4 before material 1 goes and entry 3 after: the row keeps M3, not M4.
        {"layer material M3, material 1 deleted", "Material layers", chooseM3, deleteMaterial(1), 4, "M3",
         layerStored(2)},
        {"held node, material renamed", "Node Data", insertNode, rename, 3, "", nodeStored},
        {"held node, material 1 deleted", "Node Data", insertNode, deleteMaterial(1), 3, "", nodeStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        std::unique_ptr<InputTableView> view = ShowTable(m.doc, c.table);
        ASSERT_TRUE(view);
        c.type(*view, m);
        ASSERT_TRUE(view->Table().IsPending(c.row));
        const int rows = view->Table().RowCount();
        std::unique_ptr<InputTableView> materials = ShowTable(m.doc, "Materials");
        m.ui.m_queuedAnswers = {Answer::Ok};
        c.change(*materials);
        for (const QString& message : m.ui.m_messages)
            EXPECT_FALSE(message.contains("discarded")) << message.toStdString();
        ASSERT_TRUE(view->Table().IsPending(c.row));
        EXPECT_EQ(view->Table().RowCount(), rows);
        const int field = QString(c.shown).startsWith('M') ? 2 : 1;
        EXPECT_EQ(view->Table().CellText(c.row, field), c.shown);
        m.ui.m_messages.clear();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->Grid().setFocus();
        c.complete(*view, m);
        EXPECT_FALSE(view->Table().IsPending(c.row));
        EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.join('|').toStdString();
    }
    // The material the waiting layer chose is deleted: the layer cannot stand and the user is told.
    InputTestModel m;
    std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Material layers");
    ASSERT_TRUE(view);
    chooseM3(*view, m);
    std::unique_ptr<InputTableView> materials = ShowTable(m.doc, "Materials");
    m.ui.m_queuedAnswers = {Answer::Ok};
    deleteMaterial(3)(*materials);
    ASSERT_EQ(m.Model().m_materials.size(), 4u);
    EXPECT_TRUE(m.ui.m_messages.value(1).startsWith("Record 4 was not stored and is discarded: "))
        << m.ui.m_messages.join('|').toStdString();
    EXPECT_FALSE(view->Table().IsPending(4));
    EXPECT_EQ(view->Table().CellText(4, 2), "");
}

// Deleting a material that layers and nodes use asks first, naming them;
// Cancel changes nothing, OK deletes it and those layers have no soil.
TEST(InputTableViews, DeletingAMaterialInUseAsksWhereItIsUsed)
{
    using Answer = IKervDocUIServices::Answer;
    for (Answer answer : {Answer::Cancel, Answer::Ok}) {
        InputTestModel m;
        std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Materials");
        ASSERT_TRUE(view);
        m.ui.m_queuedAnswers = {answer};
        SelectRecords(*view, 3, 3);
        view->OnEditDelete();
        QString uses;
        for (int stage = 0; stage < 3; ++stage)
            uses += QString("  Stage %1 (Stage %1): left layer 2; node 3\n").arg(stage);
        EXPECT_EQ(m.ui.m_messages.value(0), "Material 3 \"M3\" is used by:\n" + uses +
                                                "Deleting it leaves them without that soil (\"None\"). Delete it?");
        if (answer == Answer::Cancel) {
            EXPECT_EQ(m.Model().m_materials.size(), 5u);
            for (size_t s = 0; s < 3; ++s) {
                EXPECT_EQ(m.Model().m_stages[s].m_vLeftLayers[1].GetMaterial(), 3);
                EXPECT_EQ(m.Model().m_stages[s].m_vNodes[2].m_nLeftZone, 3);
            }
            EXPECT_FALSE(m.doc.IsModified());
            EXPECT_EQ(view->Table().RecordCount(), 5);
        } else {
            EXPECT_EQ(m.Model().m_materials.size(), 4u);
            EXPECT_EQ(m.Model().m_stages[2].m_vLeftLayers[1].GetMaterial(), 0);
        }
    }
    // A material nothing uses goes without a question.
    InputTestModel m;
    std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Materials");
    ASSERT_TRUE(view->Model().Change([](Pelix::RecordTable& t) { return t.OnEditInsert(6, 1); }));
    SelectRecords(*view, 6, 6);
    view->OnEditDelete();
    EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.join('|').toStdString();
    EXPECT_EQ(m.Model().m_materials.size(), 5u);
}

// The user's agreement that results go ends with the edit it was given for:
// a record left pending by it deletes nothing, and the next edit asks again
// before the results there are then are deleted.
TEST(InputTableViews, AgreementToDeleteResultsEndsWithItsEdit)
{
    InputTestModel m;
    AddLoadsWaterAndFactors(m.Model());
    m.doc.m_factorViewCode = 1;
    std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Eurocode 7 Partial factor sets");
    ASSERT_TRUE(view);
    const Pelix::RecordTable& table = view->Table();
    auto fieldHeaded = [&](const QString& text) {
        for (const auto& cell : table.HeaderCells())
            if (cell.m_nFirstRow == 2 && cell.m_sText == text)
                return cell.m_nFirstCol;
        return 0;
    };
    const int loads = fieldHeaded("Loads");
    const int factor = fieldHeaded(Pelix::VekGlobal::FactorParam::Description(Pelix::VekGlobal::FactorType(36)));
    ASSERT_GT(loads, 0);
    ASSERT_GT(factor, 0);
    const int mine = table.RecordCount();
    // "Mine" multiplies its loads; a multiplying factor may be 0.
    ASSERT_EQ(table.CellText(mine, loads), "Multiply");
    TypeIntoCell(*view, mine, factor, "0");
    ASSERT_EQ(LastFamilySet(m.Model()).GetFactor(Pelix::VekGlobal::FactorType(36), false), 0.0);

    m.AddResults();
    const QString question = "This change will invalidate your results and they will be deleted.";
    // Dividing by that 0 is no valid set: the record waits, the results stay.
    EXPECT_TRUE(view->Model().setData(view->Model().index(mine - 1, loads), "Divide", Qt::EditRole));
    EXPECT_EQ(m.ui.m_messages.value(0), question);
    ASSERT_TRUE(view->Table().IsPending(mine));
    ASSERT_TRUE(m.doc.ResultsExist());
    m.ui.m_messages.clear();
    TypeIntoCell(*view, mine, factor, "1.2");
    EXPECT_EQ(m.ui.m_messages.value(0), question) << m.ui.m_messages.join('|').toStdString();
    EXPECT_FALSE(m.doc.ResultsExist());
    EXPECT_EQ(LastFamilySet(m.Model()).m_nLoadApplication, 2);
}

// A refusal writes a converted limit rounded outwards to the figures that
// hold it (99.9 GPa is 2086454.9 ksf, written 2086455; 10 km is 32808.3990
// ft, written 32808.4): the Materials table takes a value at
// the limit its refusal writes and refuses one just beyond it, in metric and
// in US units, whether the limit converts or not.
TEST(InputTableViews, TheMaterialsTableTakesTheRangeItsRefusalWrites)
{
    using F = MaterialTable::MaterialField;
    using M = Pelix::Data::VekKervMaterial;
    namespace D = Pelix::Dimension;
    const struct
    {
        int field;
        bool upper;
        double M::*stored;
        int dimension;
    } limits[] = {
        {F::E0, true, &M::m_dEref, D::Stress},      {F::E0, false, &M::m_dEref, D::Stress},
        {F::UnitWeight, true, &M::m_dUnitWeight, D::UnitWeight},
        {F::Y0, true, &M::m_dRefLevel, D::Length}, {F::Y0, false, &M::m_dRefLevel, D::Length},
        {F::K0, true, &M::m_dKref, D::None},        {F::C0, true, &M::m_dRefCohesion, D::Stress},
    };
    const QRegularExpression range("(?:between|greater than) (\\S+) and (?:at most )?(\\S+)\\.$");
    for (const bool us : {false, true})
        for (const auto& c : limits) {
            InputTestModel m;
            if (us)
                m.UseUSCustomaryUnits();
            std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Materials");
            ASSERT_TRUE(view);
            SCOPED_TRACE(view->Table().ColumnName(c.field).toStdString() + (c.upper ? ", upper limit" : ", lower limit"));
            TypeIntoCell(*view, 1, c.field, c.upper ? "1e30" : "-1e30");
            const QString refusal = m.ui.m_messages.value(0);
            const QRegularExpressionMatch match = range.match(refusal);
            ASSERT_TRUE(match.hasMatch()) << refusal.toStdString();
            const QString written = match.captured(c.upper ? 2 : 1);
            const double limit = written.toDouble();
            // Beyond by more than a value held in single precision lies off a limit it was typed at.
            const double step = limit == 0 ? 1e-6 : std::fabs(limit) * 2e-6;
            m.ui.m_messages.clear();
            TypeIntoCell(*view, 1, c.field, QString::number(c.upper ? limit + step : limit - step, 'g', 9));
            EXPECT_EQ(m.ui.m_messages.value(0), refusal);
            m.ui.m_messages.clear();
            TypeIntoCell(*view, 1, c.field, written);
            EXPECT_FALSE(m.ui.m_messages.join('|').contains("Please enter")) << m.ui.m_messages.join('|').toStdString();
            const double conversion = c.dimension == D::None ? 1.0 : m.Model().Units().Conversion(c.dimension);
            EXPECT_NEAR(m.Model().m_materials[0].*c.stored * conversion, limit, std::fabs(limit) * 1e-6);
        }
}

// A documented range holds in US units as in SI: typed in the model's units,
// a value at or just inside a documented limit is taken and stored as typed
// (E0 9.98e10 and 100 Pa, a unit weight of 998000 N/m³, y0 -9998 m), one just
// beyond it is refused.
TEST(InputTableViews, TheMaterialsTableTakesTheDocumentedRangeInEveryUnitSet)
{
    using F = MaterialTable::MaterialField;
    using M = Pelix::Data::VekKervMaterial;
    namespace D = Pelix::Dimension;
    const struct
    {
        int field;
        double M::*stored;
        int dimension;
        double value; // stored
        bool taken;
    } cases[] = {
        {F::E0, &M::m_dEref, D::Stress, 9.99e10, true},        {F::E0, &M::m_dEref, D::Stress, 9.98e10, true},
        {F::E0, &M::m_dEref, D::Stress, 9.991e10, false},      {F::E0, &M::m_dEref, D::Stress, 100.0, true},
        {F::E0, &M::m_dEref, D::Stress, 99.9, false},          {F::UnitWeight, &M::m_dUnitWeight, D::UnitWeight, 998000.0, true},
        {F::UnitWeight, &M::m_dUnitWeight, D::UnitWeight, 999000.0, true},
        {F::UnitWeight, &M::m_dUnitWeight, D::UnitWeight, 999100.0, false},
        {F::Y0, &M::m_dRefLevel, D::Length, -9998.0, true},    {F::Y0, &M::m_dRefLevel, D::Length, -10000.0, true},
        {F::Y0, &M::m_dRefLevel, D::Length, -10000.1, false},  {F::Y0, &M::m_dRefLevel, D::Length, 9999.5, true},
    };
    for (const bool us : {false, true})
        for (const auto& c : cases) {
            InputTestModel m;
            if (us)
                m.UseUSCustomaryUnits();
            std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Materials");
            ASSERT_TRUE(view);
            const double conversion = m.Model().Units().Conversion(c.dimension);
            const QString typed = QString::number(c.value * conversion, 'g', 12);
            SCOPED_TRACE(view->Table().ColumnName(c.field).toStdString() + " " + typed.toStdString());
            const double before = m.Model().m_materials[0].*c.stored;
            TypeIntoCell(*view, 1, c.field, typed);
            const QString said = m.ui.m_messages.join('|');
            EXPECT_EQ(said.contains("Please enter"), !c.taken) << said.toStdString();
            const double now = m.Model().m_materials[0].*c.stored;
            EXPECT_NEAR(now, c.taken ? c.value : before, std::fabs(c.value) * 1e-6);
        }
}

// Every level lies within 10 km of the datum, as the data check holds it
// (10 km = 32808.3990 ft, written 32808.4, outwards): each table that takes a level
// refuses one beyond, typed or pasted, in its cell and in its column's words,
// and keeps what it had. Typed at the top row above 10 km, or at the bottom
// row below -10 km, the level is otherwise in order.
TEST(InputTableViews, ALevelOutOfRangeIsRefusedInItsCell)
{
    // Every stage's node, layer, EI profile and water levels, then the surcharges'.
    const auto EveryLevel = [](const KervData& model) {
        std::vector<double> levels;
        for (const auto& stage : model.m_stages) {
            for (const auto& node : stage.m_vNodes)
                levels.push_back(node.m_dLevel);
            for (int side = 0; side < 2; ++side) {
                for (const auto& layer : stage.Layers(side))
                    levels.push_back(layer.GetTopLevel());
                for (const auto& point : stage.Water(side).m_vPoints)
                    levels.push_back(point.m_dLevel);
            }
            for (const auto& point : stage.m_vWallEIProfile)
                levels.push_back(point.m_dLevel);
        }
        for (const auto& surcharge : model.m_surcharges)
            levels.push_back(surcharge.m_dLevelLoad);
        return levels;
    };
    struct Case
    {
        const char* title;
        int field;
        const char* column;  // the header's words before the unit
    };
    const Case cases[] = {
        {"Node Data", 1, "Level"},           {"Node Levels", 1, "Level"},
        {"Wall EI profile", 1, "Level"},     {"Material layers", 1, "Level at top"},
        {"Water data", 1, "Level"},          {"Surcharges", LoadTable::Level, "Level"},
    };
    const struct
    {
        Pelix::Data::CUnit::System system;
        const char* unit;
        const char* bound;
        const char* far;
    } unitSets[] = {{Pelix::Data::CUnit::System::Metric, "[m]", "10000", "20000"},
                    {Pelix::Data::CUnit::System::USCustomary, "[ft]", "32808.4", "70000"}};
    for (const auto& units : unitSets)
        for (const Case& c : cases)
            for (bool top : {true, false})
                for (bool paste : {false, true}) {
                    SCOPED_TRACE(std::string(c.title) + " " + units.unit + (top ? " top" : " bottom") +
                                 (paste ? " pasted" : " typed"));
                    InputTestModel m;
                    m.Model().Units().SetSystem(units.system);
                    AddLoadsWaterAndFactors(m.Model());
                    const KervData before = m.Model();
                    std::unique_ptr<InputTableView> view = ShowTable(m.doc, c.title);
                    ASSERT_TRUE(view);
                    const int rec = top ? 1 : view->Table().RecordCount();
                    const QString value = QString(top ? "" : "-") + units.far;
                    const QString shown = view->Table().CellText(rec, c.field);
                    if (paste) {
                        QApplication::clipboard()->setText(value + "\n");
                        view->SetCurrentCell(rec, c.field);
                        view->OnEditPaste();
                    } else {
                        TypeIntoCell(*view, rec, c.field, value);
                    }
                    // A paste may name the record it refuses first.
                    const QString refusal = QString("%1 %2: Please enter a value between -%3 and %3.")
                                                .arg(c.column, units.unit, units.bound);
                    EXPECT_TRUE(m.ui.m_messages.value(0).endsWith(refusal))
                        << m.ui.m_messages.join('|').toStdString();
                    EXPECT_EQ(view->Table().CellText(rec, c.field), shown);
                    EXPECT_FALSE(m.doc.IsModified());
                    EXPECT_EQ(EveryLevel(m.Model()), EveryLevel(before));
                }
}

// Insert record chosen from the menu of a row's Node cell (read-only) leaves
// the cursor on the new row's first cell that takes typing: a level typed
// there and Return store the node, which takes its place in order.
TEST(InputTableViews, TypingAfterInsertGoesToTheNewRowsFirstEditableCell)
{
    InputTestModel m;
    std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Node Data");
    ASSERT_TRUE(view);
    view->SetCurrentCell(3, 0);
    QAction* insert = nullptr;
    for (QAction* action : view->Grid().actions())
        if (action->text() == "Insert record")
            insert = action;
    ASSERT_TRUE(insert);
    insert->trigger();
    ASSERT_TRUE(view->Table().IsPending(3));
    EXPECT_EQ(view->CurrentRecord(), 3);
    EXPECT_EQ(view->CurrentField(), 1);
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClick(&view->Grid(), Qt::Key_Minus);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != &view->Grid()) << "no editor opened";
    QTest::keyClicks(editor, "15.5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.join('|').toStdString();
    for (const auto& stage : m.Model().m_stages)
        EXPECT_EQ(Levels(stage), (std::vector<double>{10, 8, 5, 0, -15.5}));
}

// The last node ends the wall: an EI there is refused where it is typed or
// pasted, as automation's SetNodeEI refuses it, and so is a level that leaves
// a node of the wall below every other. The table and the model stay as they
// were; 0 there, and an EI on a node above, are taken. Metric and US.
TEST(InputTableViews, NodeDataRefusesAWallBelowTheLastNode)
{
    const struct
    {
        const char* name;
        int rec, field;
        QString pasted; // empty: typed
        const char* value;
    } cases[] = {
        {"EI typed on the last node", 4, 2, {}, "50"},
        {"EI pasted on the last node", 4, 2, "50\n", nullptr},
        {"levels and EI pasted over the last two nodes", 3, 1, "4\t60\n-1\t50\n", nullptr},
        {"a walled node's level typed below the last", 3, 1, {}, "-1"},
        {"the last node's level typed above a walled node", 4, 1, {}, "20"},
    };
    for (const auto system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (system == Pelix::Data::CUnit::System::Metric ? " metric" : " US"));
            InputTestModel m;
            m.Model().Units().SetSystem(system);
            const KervData before = m.Model();
            std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Node Data");
            ASSERT_TRUE(view);
            const QString shown = view->Table().CellText(c.rec, c.field);
            if (c.pasted.isEmpty()) {
                TypeIntoCell(*view, c.rec, c.field, c.value);
            } else {
                QApplication::clipboard()->setText(c.pasted);
                view->SetCurrentCell(c.rec, c.field);
                view->OnEditPaste();
            }
            ASSERT_EQ(m.ui.m_messages.size(), 1) << m.ui.m_messages.join('|').toStdString();
            EXPECT_TRUE(m.ui.m_messages[0].contains(QStringLiteral(" is refused: the wall ends at the last node")))
                << m.ui.m_messages[0].toStdString();
            EXPECT_TRUE(m.ui.m_messages[0].contains(m.Model().Units().Label(Pelix::Dimension::NodeEI)))
                << m.ui.m_messages[0].toStdString();
            EXPECT_EQ(view->Table().CellText(c.rec, c.field), shown);
            EXPECT_FALSE(m.doc.IsModified());
            for (size_t s = 0; s < before.m_stages.size(); ++s) {
                EXPECT_EQ(Levels(m.Model().m_stages[s]), Levels(before.m_stages[s]));
                EXPECT_EQ(m.Model().m_stages[s].m_vNodes.back().m_dEIVal, 0.0);
            }
        }

    // 0 on the last node and an EI above it are taken without a word.
    InputTestModel m;
    std::unique_ptr<InputTableView> view = ShowTable(m.doc, "Node Data");
    ASSERT_TRUE(view);
    TypeIntoCell(*view, 4, 2, "0");
    TypeIntoCell(*view, 3, 2, "70");
    EXPECT_TRUE(m.ui.m_messages.isEmpty()) << m.ui.m_messages.join('|').toStdString();
    EXPECT_NEAR(m.Model().m_stages[1].m_vNodes[2].m_dEIVal, 70e3, 1.0);
    EXPECT_EQ(m.Model().m_stages[1].m_vNodes[3].m_dEIVal, 0.0);
}
