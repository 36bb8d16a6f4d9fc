// The stability report in US units: every converted input value it echoes
// reads as the same field of the input tables.
#include "stability/gui/core/TolvanReport.h"

#include "app/KervDoc.h"
#include "input/core/LayerTable.h"
#include "input/core/MaterialTable.h"
#include "input/core/SurchargeTables.h"
#include "input/core/WallLoadTables.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"
#include "stability/StabilityCheckRunner.h"
#include "stability/StabilityTestModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace Dim = Pelix::Dimension;

const Pelix::ReportTable* TableAfter(const Pelix::ReportDocument& doc, const QString& heading)
{
    bool found = false;
    for (const Pelix::ReportBlock& block : doc.Blocks()) {
        found = found || (block.kind == Pelix::ReportBlock::Kind::Heading && block.text == heading);
        if (found && block.kind == Pelix::ReportBlock::Kind::Table)
            return &block.table;
    }
    return nullptr;
}

template <class Table> std::unique_ptr<Table> Open(CKervDoc& doc, int page = 0)
{
    auto table = std::make_unique<Table>(doc);
    table->Rebuild();
    if (page != 0) {
        table->SetPage(page);
        table->Rebuild();
    }
    return table;
}

// The propped wall of the factored set, in US units, with every kind of
// input the report echoes: a cohesive sand (c' 100 psf, 2 psf/ft more per
// foot of depth), water on both sides, a strip surcharge, a wall pressure
// and the strut's prestress.
FactoredProppedWall UsWall()
{
    FactoredProppedWall m(Pelix::Data::CUnit::System::USCustomary);
    Pelix::Data::VekKervMaterial& sand = m.model.m_materials[0];
    const double psf = 47.880259; // Pa
    const double foot = 0.3048;   // m
    sand.m_dRefCohesion = 100.0 * psf;
    sand.m_dCohesionGradient = 2.0 * psf / foot;
    sand.m_dKac = 1.1547;
    sand.m_dKpc = 3.4641;
    for (int stage = 0; stage < 2; ++stage) {
        StabilityTestModel::SetWaterTable(m.model.m_stages[stage].m_LeftWater, -2.0);
        StabilityTestModel::SetWaterTable(m.model.m_stages[stage].m_RightWater, -7.0);
    }
    Pelix::Data::VekSurcharge strip;
    strip.SetStageIn(1);
    strip.SetVertLoadIntensity(10000.0);
    strip.SetIsUniformLoad(0);
    strip.SetOffsetLoad(1.0);
    strip.SetWidthLoad(2.0);
    m.model.m_surcharges.push_back(strip);
    Pelix::Data::VekKervWallLoad pressure = StabilityTestModel::WallPressure(1, -1.5, -2.5, 5000.0, 5000.0);
    pressure.m_nStageIn = 1;
    m.model.m_wallLoads.push_back(pressure);
    m.model.m_struts[0].m_dPrestress = 10000.0;
    return m;
}

struct Pair
{
    const char* what;
    QString report;
    QString table;
};

} // namespace

TEST(TolvanReportUnits, EveryConvertedInputReadsAsItsInputField)
{
    CKervDoc doc;
    doc.ModelData() = UsWall().model;
    KervData& model = doc.ModelData();
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(model, ui);
    ASSERT_TRUE(runner.RunChecks(runner.DefaultSettings()));
    ASSERT_EQ(model.m_setResults[0].m_vStabResults[1].m_nResultCode, 0);
    ASSERT_TRUE(doc.SetCurrentStage(1));

    TolvanReport report;
    Pelix::ReportDocument written;
    report.WriteOutput(written, model, model.Units(), 0, {});
    const auto cell = [&](const QString& heading, int row, int column) {
        const Pelix::ReportTable* table = TableAfter(written, heading);
        return table && row < static_cast<int>(table->rows.size())
                       && column < static_cast<int>(table->rows[row].cells.size())
                   ? table->rows[row].cells[column].text
                   : QStringLiteral("(no cell)");
    };

    auto materials = Open<MaterialTable>(doc);
    auto layers = Open<LayerTable>(doc);
    auto water = Open<WaterDataTable>(doc);
    auto rightWater = Open<WaterDataTable>(doc, 1);
    auto surcharges = Open<LoadTable>(doc);
    auto wallLoads = Open<WallLoadsTab>(doc);
    auto struts = Open<StrutTable>(doc);
    using M = MaterialTable::MaterialField;
    using S = LoadTable::SurchargeField;
    using W = WallLoadsTab::WallLoadField;
    const QString materialsHeading = QStringLiteral("Materials");
    const QString surchargeHeading = QStringLiteral("Surcharge Loads");
    const QString wallHeading = QStringLiteral("Wall Loads");
    const QString strutHeading = QStringLiteral("Strut properties");
    const QString waterLeft = QStringLiteral("Water data : at Left side of Wall");
    const QString waterRight = QStringLiteral("Water data : at Right side of Wall");
    const Pair pairs[] = {
        {"unit weight", cell(materialsHeading, 2, 2), materials->CellText(1, M::UnitWeight)},
        {"c'", cell(materialsHeading, 2, 7), materials->CellText(1, M::C0)},
        {"c' gradient", cell(materialsHeading, 2, 8), materials->CellText(1, M::CGradient)},
        {"left layer top", cell(QStringLiteral("Material Layers : LEFT"), 2, 1), layers->CellText(1, 1)},
        {"left water level", cell(waterLeft, 2, 1), water->CellText(1, 1)},
        {"left water pressure", cell(waterLeft, 2, 2), water->CellText(1, 2)},
        {"right water level", cell(waterRight, 2, 1), rightWater->CellText(1, 1)},
        {"surcharge level", cell(surchargeHeading, 2, 2), surcharges->CellText(1, S::Level)},
        {"surcharge pressure", cell(surchargeHeading, 2, 3), surcharges->CellText(1, S::Pressure)},
        {"surcharge offset", cell(surchargeHeading, 2, 6), surcharges->CellText(1, S::Offset)},
        {"surcharge width", cell(surchargeHeading, 2, 7), surcharges->CellText(1, S::Width)},
        {"wall load top", cell(wallHeading, 2, 2), wallLoads->CellText(1, W::TopLevel)},
        {"wall load base", cell(wallHeading, 2, 3), wallLoads->CellText(1, W::BottomLevel)},
        {"wall load pressure", cell(wallHeading, 2, 5), wallLoads->CellText(1, W::TopPressure)},
        {"strut level", cell(strutHeading, 2, 1), struts->CellText(1, 3)},
        {"strut prestress", cell(strutHeading, 2, 2), struts->CellText(1, 4)},
    };
    for (const Pair& p : pairs) {
        bool reportNumber = false, tableNumber = false;
        const double shown = p.report.toDouble(&reportNumber);
        const double typed = p.table.toDouble(&tableNumber);
        ASSERT_TRUE(reportNumber && tableNumber)
            << p.what << ": report '" << p.report.toStdString() << "', table '" << p.table.toStdString() << "'";
        // The report shows four figures, the table its own decimals.
        EXPECT_NEAR(shown, typed, 5e-4 * std::abs(typed) + 0.006) << p.what;
    }

    // The unit rows say the same units as the tables' headers.
    const Pelix::Data::CUnit& units = model.Units();
    const QString stress = units.Label(Dim::Stress, false, false), length = units.Label(Dim::Length, false, false);
    EXPECT_EQ(cell(materialsHeading, 1, 7), QStringLiteral("[%1]").arg(stress));
    EXPECT_EQ(cell(materialsHeading, 1, 8), QStringLiteral("[%1/%2]").arg(stress, length));
    EXPECT_EQ(cell(materialsHeading, 1, 2), units.Label(Dim::UnitWeight, true, false));
    EXPECT_EQ(cell(strutHeading, 1, 2), units.Label(Dim::ForcePerRun, true, false));
}
