// Every converted number of the Output report's input echo and stage
// tables, in metric and in US units, against the value the input tables
// and forms show for the same field of the same model.
#include "ReportFixtures.h"

#include "input/core/AnalysisDataForm.h"
#include "input/core/ConvergenceForm.h"
#include "input/core/EIProfileTable.h"
#include "input/core/LayerTable.h"
#include "input/core/MaterialTable.h"
#include "input/core/NodeTables.h"
#include "input/core/SurchargeTables.h"
#include "input/core/WallLoadTables.h"
#include "reports/core/ResultsReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace ReportFixtures;
using Pelix::ReportBlock;
using Pelix::ReportTable;
using System = Pelix::Data::CUnit::System;

namespace {

// The stage-settings model with generated nodes (the strut levels and the
// wall EI profile are shown) and a seismic last stage.
struct EchoedModel
{
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
    Pelix::Data::CPrefData prefs;
    RecordedMessages messages;
    Pelix::ReportDocument report;

    explicit EchoedModel(System system, const std::function<void(Pelix::Data::CUnit&)>& chooseUnits = {})
    {
        KervData& model = doc.ModelData();
        BuildStageSettingsFixture(model);
        model.m_nodeGenParams.m_nNodeGeneration = 1;
        model.m_stages.back().m_Seismic.m_cDoSeismic = 1;
        model.m_materials[0].m_Seismic.m_dSmallStrainE = 80e6;
        model.m_materials[0].m_Seismic.m_dSmallStrainEGradient = 4e6;
        model.m_stages[2].m_Converge.m_dDisplacementTolerance = 0.002;
        model.m_stages[2].m_Converge.m_dPressureTolerance = 1500.0;
        model.m_stages[2].m_Converge.m_dMaxIncDisplacement = 0.05;
        model.Units().SetSystem(system);
        if (chooseUnits)
            chooseUnits(model.Units());
        ReportContext context = ReportContext::Of(doc, prefs, &messages);
        for (int* flag : {&context.selection.m_bSelSoilProperties, &context.selection.m_bSelSurcharges,
                          &context.selection.m_bSelWallLoads, &context.selection.m_bSelStruts,
                          &context.selection.m_bSelStageChanges, &context.selection.m_bSelFullResults,
                          &context.selection.m_bSelMaterialLayers, &context.selection.m_bSelWallEIProfile})
            *flag = 1;
        ReportViewState view;
        view.summary = 0;
        ResultsReport(prefs).WriteOutput(report, context, view);
    }

    // A table of the document at a stage and page, defined and loaded.
    template <class Table> std::unique_ptr<Table> Open(int stage, int page = 0)
    {
        doc.m_nCurrentStage = stage;
        auto table = std::make_unique<Table>(doc);
        table->Rebuild();
        table->SetPage(page);
        return table;
    }
};

// The blocks of the initial data (stage -1) or of one listed stage.
std::pair<std::size_t, std::size_t> Section(const Pelix::ReportDocument& doc, int stage)
{
    const auto& blocks = doc.Blocks();
    const auto isStage = [&](std::size_t i, int s) {
        return blocks[i].kind == ReportBlock::Kind::Heading &&
               (s < 0 ? blocks[i].text.startsWith("STAGE ") : blocks[i].text.startsWith(QStringLiteral("STAGE %1 :").arg(s)));
    };
    std::size_t first = 0;
    if (stage >= 0)
        while (first < blocks.size() && !isStage(first, stage))
            ++first;
    std::size_t last = first + 1;
    while (last < blocks.size() && !isStage(last, -1))
        ++last;
    return {first, last};
}

// The nth table after a heading within a section; null when there is none.
const ReportTable* TableUnder(const Pelix::ReportDocument& doc, int stage, const QString& heading, int nth = 0)
{
    const auto [first, last] = Section(doc, stage);
    const auto& blocks = doc.Blocks();
    bool seen = false;
    for (std::size_t i = first; i < last; ++i) {
        if (blocks[i].kind == ReportBlock::Kind::Heading)
            seen = seen || blocks[i].text == heading;
        else if (seen && blocks[i].kind == ReportBlock::Kind::Table && nth-- == 0)
            return &blocks[i].table;
    }
    return nullptr;
}

// The record a report row shows: its leading number ("* 7" for a toe
// node), or its place among the data rows when it has none.
int RecordOf(const Pelix::ReportRow& row, int place)
{
    QString first = row.cells.front().text;
    first.remove(QLatin1Char('*'));
    bool ok = false;
    const int number = first.trimmed().toInt(&ok);
    return ok ? number : place;
}

// A report number and the number shown elsewhere agree to the figures shown.
void ExpectSameNumber(const QString& report, double shown, const std::string& where)
{
    bool ok = false;
    const double printed = report.toDouble(&ok);
    ASSERT_TRUE(ok) << where << ": \"" << report.toStdString() << "\"";
    EXPECT_NEAR(printed, shown, std::max(0.006, 0.006 * std::fabs(shown)))
        << where << ": report " << report.toStdString() << ", shown " << shown;
}

// One converted column of a report table and the table field that shows it.
struct ColumnCheck
{
    int stage;          // -1: the initial data
    const char* heading;
    int nth;            // the table's place after the heading
    int column;
    std::function<double(EchoedModel&, int record)> shown;
};

template <class Table> std::function<double(EchoedModel&, int)> Field(int stage, int field, int page = 0)
{
    return [=](EchoedModel& m, int record) { return m.Open<Table>(stage, page)->CellText(record, field).toDouble(); };
}

// A field the table shows once, in its first record, for every row of the report.
template <class Table> std::function<double(EchoedModel&, int)> FirstRecordField(int stage, int field, int page)
{
    return [=](EchoedModel& m, int) { return m.Open<Table>(stage, page)->CellText(1, field).toDouble(); };
}

std::function<double(EchoedModel&, int)> AnalysisForm(int stage, double AnalysisDataValues::*left,
                                                      double AnalysisDataValues::*right, int column)
{
    return [=](EchoedModel& m, int) {
        m.doc.m_nCurrentStage = stage;
        AnalysisDataForm form(m.doc);
        form.Load();
        return form.Values().*(column == 1 ? left : right);
    };
}

using Mat = MaterialTable;
using Load = LoadTable;
using Wall = WallLoadsTab;

const std::vector<ColumnCheck>& ColumnChecks()
{
    static const std::vector<ColumnCheck> checks = {
        {-1, "Soil properties", 0, 2, Field<Mat>(0, Mat::UnitWeight)},
        {-1, "Soil properties", 1, 1, Field<Mat>(0, Mat::C0)},
        {-1, "Soil properties", 1, 2, Field<Mat>(0, Mat::Y0)},
        {-1, "Soil properties", 1, 3, Field<Mat>(0, Mat::CGradient)},
        {-1, "Soil properties", 1, 4, Field<Mat>(0, Mat::E0)},
        {-1, "Soil properties", 1, 5, Field<Mat>(0, Mat::EGradient)},
        {-1, "Parameters used to calculate seismic dynamic loads", 0, 1, Field<CSeismicMatsTable>(0, 2)},
        {-1, "Parameters used to calculate seismic dynamic loads", 0, 2, Field<CSeismicMatsTable>(0, 3)},
        {-1, "Parameters used to calculate seismic dynamic loads", 0, 8, Field<CSeismicMatsTable>(0, 9)},
        {-1, "Parameters used to calculate seismic dynamic loads", 0, 9, Field<CSeismicMatsTable>(0, 10)},
        {-1, "Surcharge properties", 0, 4, Field<Load>(0, Load::Level)},
        {-1, "Surcharge properties", 0, 5, Field<Load>(0, Load::Pressure)},
        {-1, "Surcharge properties", 0, 8, Field<Load>(0, Load::Offset)},
        {-1, "Surcharge properties", 0, 9, Field<Load>(0, Load::Width)},
        {-1, "Wall Loads", 0, 4, Field<Wall>(0, Wall::TopLevel)},
        {-1, "Wall Loads", 0, 5, Field<Wall>(0, Wall::BottomLevel)},
        {-1, "Wall Loads", 0, 6, Field<Wall>(0, Wall::Load)},
        {-1, "Wall Loads", 0, 7, Field<Wall>(0, Wall::TopPressure)},
        {-1, "Wall Loads", 0, 8, Field<Wall>(0, Wall::BottomPressure)},
        {-1, "Strut properties", 0, 4, Field<StrutTable>(0, 3)},
        {-1, "Strut properties", 0, 5, Field<StrutTable>(0, 4)},
        {-1, "Strut properties", 0, 6, Field<StrutTable>(0, 5)},
        {-1, "Strut properties", 0, 8, Field<StrutTable>(0, 7)},
        {0, "Geometry", 0, 1, Field<DataTable>(0, 1)},
        {0, "Material Layers : BACK", 0, 1, Field<LayerTable>(0, 1, 0)},
        {0, "Material Layers : FRONT", 0, 1, Field<LayerTable>(0, 1, 1)},
        {1, "Wall EI profile", 0, 1, Field<EIProfileTable>(1, 1)},
        {1, "Wall EI profile", 0, 2, Field<EIProfileTable>(1, 2)},
        {0, "Water data on LEFT side", 0, 1, Field<WaterDataTable>(0, 1, 0)},
        {0, "Water data on LEFT side", 0, 2, Field<WaterDataTable>(0, 2, 0)},
        {0, "Water data on LEFT side", 0, 3, FirstRecordField<WaterDataTable>(0, 3, 0)},
        {2, "Water data on RIGHT side", 0, 1, Field<WaterDataTable>(2, 1, 1)},
        {2, "Water data on RIGHT side", 0, 2, Field<WaterDataTable>(2, 2, 1)},
        {3, "Minimum equivalent fluid pressure parameters", 0, 1, Field<MefpTable>(3, 2)},
        {3, "Minimum equivalent fluid pressure parameters", 0, 2, Field<MefpTable>(3, 3)},
        {3, "Minimum equivalent fluid pressure parameters", 0, 3, Field<MefpTable>(3, 4)},
        {3, "Minimum equivalent fluid pressure parameters", 0, 4, Field<MefpTable>(3, 5)},
        {3, "Minimum equivalent fluid pressure parameters", 0, 5, Field<MefpTable>(3, 6)},
        {3, "Minimum equivalent fluid pressure parameters", 0, 6, Field<MefpTable>(3, 7)},
    };
    return checks;
}

// The rows of the analysis-details table of stage 1 (specified E) and the form's values.
struct FormRowCheck
{
    const char* rowStart;
    double AnalysisDataValues::*left;
    double AnalysisDataValues::*right;
};

const FormRowCheck kAnalysisRows[] = {
    {"E at rigid boundary", &AnalysisDataValues::m_dELeft, &AnalysisDataValues::m_dERight},
    {"E gradient", &AnalysisDataValues::m_dEGradientLeft, &AnalysisDataValues::m_dEGradientRight},
    {"Boundary distances", &AnalysisDataValues::m_dBoundaryLeft, &AnalysisDataValues::m_dBoundaryRight},
};

// The number at the end of a report paragraph that starts with text.
QString ParagraphNumber(const Pelix::ReportDocument& doc, int stage, const QString& text)
{
    const auto [first, last] = Section(doc, stage);
    for (std::size_t i = first; i < last; ++i) {
        const ReportBlock& b = doc.Blocks()[i];
        if (b.kind == ReportBlock::Kind::Paragraph && b.text.startsWith(text))
            return b.text.section(QLatin1Char(':'), -1).trimmed();
    }
    return {};
}

} // namespace

TEST(ReportUnits, EveryConvertedEchoColumnShowsWhatTheInputTablesShow)
{
    for (const System system : {System::Metric, System::USCustomary}) {
        EchoedModel m(system);
        const std::string units = system == System::Metric ? "metric" : "US";
        for (const ColumnCheck& check : ColumnChecks()) {
            const std::string where = units + ", stage " + std::to_string(check.stage) + ", " + check.heading +
                                      " table " + std::to_string(check.nth) + " column " + std::to_string(check.column);
            const ReportTable* table = TableUnder(m.report, check.stage, check.heading, check.nth);
            ASSERT_TRUE(table) << where << "\n" << Headings(m.report).join('\n').toStdString();
            int compared = 0, place = 0;
            for (const Pelix::ReportRow& row : table->rows) {
                if (row.cells.empty() || row.cells.front().header)
                    continue;
                ++place;
                if (int(row.cells.size()) <= check.column || row.cells[std::size_t(check.column)].text == "-")
                    continue;
                const int record = RecordOf(row, place);
                ExpectSameNumber(row.cells[std::size_t(check.column)].text, check.shown(m, record),
                                 where + " record " + std::to_string(record));
                ++compared;
            }
            EXPECT_GT(compared, 0) << where;
        }

        const ReportTable* details = TableUnder(m.report, 1, "Analysis details");
        ASSERT_TRUE(details) << units;
        for (const FormRowCheck& check : kAnalysisRows) {
            int found = 0;
            for (const Pelix::ReportRow& row : details->rows)
                if (row.cells.size() == 3 && row.cells[0].text.startsWith(check.rowStart)) {
                    ++found;
                    for (int column : {1, 2})
                        ExpectSameNumber(row.cells[std::size_t(column)].text,
                                         AnalysisForm(1, check.left, check.right, column)(m, 0),
                                         units + ", " + check.rowStart);
                }
            EXPECT_EQ(found, 1) << units << ", " << check.rowStart;
        }

        m.doc.m_nCurrentStage = 2;
        ConvergenceForm convergence(m.doc);
        convergence.Load();
        const ConvergenceValues& c = convergence.Values();
        ExpectSameNumber(ParagraphNumber(m.report, 2, "Tolerance for displacement convergence"),
                         c.m_dDisplacementTolerance, units + ", displacement tolerance");
        ExpectSameNumber(ParagraphNumber(m.report, 2, "Tolerance for pressure convergence"), c.m_dPressureTolerance,
                         units + ", pressure tolerance");
        ExpectSameNumber(ParagraphNumber(m.report, 2, "Maximum incremental displacement"), c.m_dMaxIncDisplacement,
                         units + ", maximum incremental displacement");
    }
}

// The first stage has no wall (the node table greys its EI): its Geometry
// prints no EI below the nodes.
TEST(ReportUnits, TheFirstStageHasNoWallAndItsGeometryNoEI)
{
    EchoedModel m(System::Metric);
    const ReportTable* table = TableUnder(m.report, 0, "Geometry");
    ASSERT_TRUE(table);
    int rows = 0;
    for (const Pelix::ReportRow& row : table->rows) {
        if (row.cells.empty() || row.cells.front().header)
            continue;
        ++rows;
        ASSERT_EQ(row.cells.size(), 7u);
        EXPECT_EQ(row.cells[6].text, QString()) << "node " << row.cells[0].text.toStdString();
    }
    EXPECT_GT(rows, 0);
}

// A unit set of the user's own: force in kip and lengths in feet, but loads
// per run in kN/m and "per run" in /m. The strut table's prestress and
// stiffness are printed in the units the window's strut table shows, and
// their headers say so: 1e4 N/m = 0.6852 kip/ft, 2e8 N/m/m = 4177 kip/ft/ft.
TEST(ReportUnits, StrutFiguresAreHeadedWithTheUnitsTheyAreIn)
{
    using Pelix::Data::CUnit;
    EchoedModel m(System::USCustomary, [](CUnit& units) {
        ASSERT_TRUE(units.SetCurSel(Dim::ForcePerRun, 1));
        ASSERT_TRUE(units.SetCurSel(Dim::PerRun, 0));
    });
    const ReportTable* table = TableUnder(m.report, -1, "Strut properties", 0);
    ASSERT_TRUE(table);
    ASSERT_GE(table->rows.size(), 3u);
    QStringList header;
    for (const auto& cell : table->rows[1].cells)
        header << cell.text;
    EXPECT_EQ(header.mid(5, 2), QStringList({"[kip/ft]", "[kip/ft/ft]"})) << header.join('|').toStdString();
    const auto& top = table->rows[2].cells;
    EXPECT_NEAR(top[5].text.toDouble(), 0.6852, 0.00005);
    EXPECT_NEAR(top[6].text.toDouble(), 4177.0, 0.5);
    ExpectSameNumber(top[6].text, Field<StrutTable>(0, 5)(m, 1), "stiffness as the strut table shows it");
}
