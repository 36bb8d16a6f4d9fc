// The integral-bridge sections of the Output report on the hand-built
// bridge fixtures: the settings, materials and curves echo, the H' and d'd
// lines of each side, node selection and italics, the rotational-strain
// columns, and stresses computed here from the tributary length and the
// pore pressure.
#include "ReportFixtures.h"

#include "platform/gui/core/ReportRender.h"
#include "reports/core/ResultsReport.h"

#include <gtest/gtest.h>

using namespace ReportFixtures;
using Pelix::ReportBlock;
using Pelix::ReportTable;

namespace {

const QString kLeftMaterials = QStringLiteral("Material parameters used in integral bridge analysis (Left side)");
const QString kRightMaterials = QStringLiteral("Material parameters used in integral bridge analysis (Right side)");
const QString kLeftStresses = QStringLiteral("Stresses used/calculated in integral bridge analysis (Left side)");
const QString kRightStresses = QStringLiteral("Stresses used/calculated in integral bridge analysis (Right side)");

struct BridgeReport
{
    KervData model;
    Pelix::Data::CPrefData prefs;
    ReportContext context;
    ReportViewState view;
    Pelix::ReportDocument doc;

    explicit BridgeReport(bool full)
    {
        BuildBridgeFixture(model, full);
        context.model = &model;
        context.units = &model.Units();
        context.prefs = &prefs;
        context.selection.m_bSelFullResults = 1;
        view.summary = 0;
    }
    Pelix::ReportDocument& Write()
    {
        ResultsReport report(prefs);
        report.WriteOutput(doc, context, view);
        return doc;
    }
    Pelix::Data::VekKervStage& Stage() { return model.m_stages[1]; }
    Pelix::Data::VekKervSetResult& Set() { return model.m_setResults[0]; }
    // Index of the n-th block that is a heading with this text; -1 for none.
    int HeadingIndex(const QString& text, int occurrence = 0) const
    {
        int seen = -1;
        const auto& blocks = doc.Blocks();
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i].kind == ReportBlock::Kind::Heading && blocks[i].text == text && ++seen == occurrence)
                return int(i);
        return -1;
    }
    const ReportTable* TableAfter(const QString& heading, int occurrence = 0) const
    {
        const int at = HeadingIndex(heading, occurrence);
        const auto& blocks = doc.Blocks();
        for (std::size_t j = std::size_t(at + 1); at >= 0 && j < blocks.size(); ++j)
            if (blocks[j].kind == ReportBlock::Kind::Table)
                return &blocks[j].table;
        return nullptr;
    }
    // The paragraphs between a heading and the next table.
    QStringList ParagraphsAfter(const QString& heading, int occurrence = 0) const
    {
        QStringList out;
        const auto& blocks = doc.Blocks();
        for (int j = HeadingIndex(heading, occurrence) + 1; j > 0 && j < int(blocks.size()); ++j) {
            if (blocks[std::size_t(j)].kind == ReportBlock::Kind::Table)
                break;
            if (blocks[std::size_t(j)].kind == ReportBlock::Kind::Paragraph)
                out << blocks[std::size_t(j)].text;
        }
        return out;
    }
    QStringList Paragraphs() const { return ReportFixtures::Paragraphs(doc); }
};

// The data row of a node (by its number from 1) in a node table; null for none.
const Pelix::ReportRow* NodeRow(const ReportTable* table, int number)
{
    for (const auto& row : table->rows)
        if (!row.cells.empty() && !row.cells.front().header && row.cells.front().text == QString::number(number))
            return &row;
    return nullptr;
}

QStringList NodeNumbers(const ReportTable* table)
{
    QStringList out;
    for (const auto& row : table->rows)
        if (!row.cells.empty() && !row.cells.front().header)
            out << row.cells.front().text;
    return out;
}

} // namespace

TEST(IntegralBridgeEcho, SettingsLinesFollowTheSoilSectionWhateverTheSelection)
{
    BridgeReport legacy(false);
    legacy.context.selection = OutputSelection();
    legacy.Write();
    const QStringList lines = legacy.ParagraphsAfter("Integral bridge data");
    // Nothing selected: no "INITIAL DATA", yet the bridge data are echoed.
    EXPECT_EQ(legacy.HeadingIndex("INITIAL DATA"), -1);
    const QStringList expected = {
        "Analysis type: Legacy",
        "Analysis location : left of wall",
        "Initial value of H' at right of wall : 5.000 [m]",
        "Initial value of d'<sub>d</sub> at right of wall : 10.000 [mm]",
        "Initial value of H' at left of wall  : 5.000 [m]",
        "Initial value of d'<sub>d</sub> at left of wall  : 10.000 [mm]",
        "% Tolerance on d'<sub>d</sub>/H' : 5.00",
        "Maximum number of iterations : 20",
        "Index of strut modelling deck contraction/expansion : 1",
        "Use OCR in calculation of K0: No",
        "Use earth pressures from last stage prior to integral bridge analysis stage as the at-rest pressures: No",
        "Tolerance for intersection of earth pressure profiles: 1.000",
        "Use nodal rotational strain instead of constant average rotational strain: No",
        "Threshold nodal rotational strain below which strain ratcheting effects will be ignored: 0.0005",
        "Use threshold nodal rotational strain instead of intersection of earth pressure profiles in calculating H': No",
    };
    EXPECT_EQ(lines, expected);

    BridgeReport full(true);
    full.model.m_integralBridgeData.m_nDeckStrutIndex = 3;
    full.model.m_integralBridgeData.m_dDbyHTol = 2.5;
    full.model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
    full.Write();
    const QStringList us = full.ParagraphsAfter("Integral bridge data");
    EXPECT_EQ(us.value(0), "Analysis type: Full");
    EXPECT_FALSE(us.join('\n').contains("Analysis location"));
    // H' converted to feet (5 m), the tolerance and the strut index as stored.
    EXPECT_EQ(us.value(1), QString::asprintf("Initial value of H' at right of wall : %.3f [ft]", 5.0 / 0.3048));
    EXPECT_TRUE(us.contains("% Tolerance on d'<sub>d</sub>/H' : 2.50"));
    EXPECT_TRUE(us.contains("Index of strut modelling deck contraction/expansion : 3"));
    EXPECT_TRUE(us.contains("Use nodal rotational strain instead of constant average rotational strain: Yes"));
    // The section sits between the soil section and the loads.
    BridgeReport order(true);
    order.context.selection.m_bSelSoilProperties = order.context.selection.m_bSelStruts = 1;
    order.Write();
    const QStringList headings = Headings(order.doc);
    EXPECT_LT(headings.indexOf("Soil properties"), headings.indexOf("Integral bridge data"));
    EXPECT_LT(headings.indexOf("Integral bridge data"), headings.indexOf("Stiffness curves data"));
}

TEST(IntegralBridgeEcho, MaterialRowsByTypeAndCurveChoice)
{
    BridgeReport r(true);
    auto& materials = r.model.m_materials;
    materials.push_back(materials[0]);
    materials.back().SetName("No curves");
    materials.back().m_nIBKdCurve = 1;
    materials.back().m_nIBStiffnessCurve = 0;
    materials.push_back(materials[0]);
    materials.back().SetName("Past the list");
    materials.back().m_nIBKdCurve = 5;
    r.Write();
    const ReportTable* table = r.TableAfter("Material data");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns, 6);
    EXPECT_EQ(table->widths, (std::vector<int>{5, 15, 10, 15, 10, 10, 15, 15}));
    ASSERT_EQ(table->rows.size(), 6u);
    EXPECT_EQ(table->rows[0].cells[3].text, "&phi; <sub>Max,triaxial</sub>");
    EXPECT_EQ(table->rows[0].cells[1].flags, 0x100001u);
    EXPECT_EQ(table->rows[0].cells[3].flags, 0x200001u);
    EXPECT_EQ(Texts(table->rows[1]), (QStringList{"", "", "", "", "[kN/m³]", "", "", ""}));
    EXPECT_EQ(Texts(table->rows[2]),
              (QStringList{"1", "Sand", "Granular", "45", "20.5", "0.75", "K*d dense <sand>", "RFG backfill"}));
    // A cohesive material: five "-" whatever its curve choices.
    EXPECT_EQ(Texts(table->rows[3]), (QStringList{"2", "Clay <firm>", "Cohesive", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(Texts(table->rows[4]).mid(6), (QStringList{"Automatic", "None"}));
    EXPECT_EQ(Texts(table->rows[5]).value(6), "-");
}

TEST(IntegralBridgeEcho, CurveTablesAndFamiliesWithoutPoints)
{
    BridgeReport legacy(false);
    legacy.Write();
    // No K*d curve: the heading and the line only.
    EXPECT_EQ(legacy.ParagraphsAfter("K*<sub>d</sub> curves data").value(0), "No curves defined.");
    const QStringList stiffness = legacy.ParagraphsAfter("Stiffness curves data");
    EXPECT_EQ(stiffness.value(0), "RFG backfill");
    const ReportTable* first = legacy.TableAfter("Stiffness curves data");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Texts(first->rows[0]), (QStringList{"No.", "d'<sub>d</sub>/H'", "R<sub>F,G</sub>"}));
    EXPECT_EQ(first->widths, (std::vector<int>{5, 10, 10}));
    ASSERT_EQ(first->rows.size(), 4u);
    EXPECT_EQ(Texts(first->rows[1]), (QStringList{"1", "0.00001", "2"}));
    EXPECT_EQ(Texts(first->rows[2]), (QStringList{"2", "0.0005", "1.6"}));
    // A curve without points: its name and the header row alone.
    const auto& blocks = legacy.doc.Blocks();
    const auto empty = std::find_if(blocks.begin(), blocks.end(),
                                    [](const ReportBlock& b) { return b.text == "Not yet measured"; });
    ASSERT_NE(empty, blocks.end());
    const auto table = std::find_if(empty, blocks.end(), [](const ReportBlock& b) { return b.kind == ReportBlock::Kind::Table; });
    ASSERT_NE(table, blocks.end());
    EXPECT_EQ(table->table.rows.size(), 1u);

    BridgeReport none(true);
    none.model.m_integralBridgeData.m_vStiffnessCurves[0].m_vPoints.clear();
    none.Write();
    EXPECT_EQ(none.ParagraphsAfter("Stiffness curves data").value(0), "No curves defined.");
}

// The H', d'd and ratio lines of both sides, by analysis kind, location and
// stage result.
TEST(IntegralBridgeTables, SideTextsFromRecordsOrTheStage)
{
    struct Case
    {
        const char* name;
        bool full;
        bool atBack;
        int occurrence; // which stage section: 0 the first (stage 1), 2 the last (stage 3)
        QStringList left;
        QStringList right;
    };
    const Case cases[] = {
        // Legacy at the back: the left from the last left record, even with
        // the stage's H' at the back 0; the right from the stage's front values.
        {"legacy left", false, true, 2,
         {"H'(Left) = 3.5000 [m]", "d'<sub>d</sub>(Left) = 5.0000 [mm]", "d'<sub>d</sub>/H'(Left) = 0.001429"},
         {"H'(Right) = 2.0000 [m]", "d'<sub>d</sub>(Right) = 4.0000 [mm]", "d'<sub>d</sub>/H'(Right) = 0.002"}},
        // Legacy at the front: the left from the stage's back values (H' 0:
        // N.A.); the right from the last right record in the last result only.
        {"legacy right, last", false, false, 2,
         {"H'(Left) = 0.0000 [m]", "d'<sub>d</sub>(Left) = 0.0000 [mm]", "d'<sub>d</sub>/H'(Left) = N.A."},
         {"H'(Right) = 2.6000 [m]", "d'<sub>d</sub>(Right) = 3.0000 [mm]", "d'<sub>d</sub>/H'(Right) = 0.001154"}},
        {"legacy right, earlier", false, false, 0,
         {"H'(Left) = 0.0000 [m]", "d'<sub>d</sub>(Left) = 0.0000 [mm]", "d'<sub>d</sub>/H'(Left) = N.A."},
         {"H'(Right) = 2.0000 [m]", "d'<sub>d</sub>(Right) = 4.0000 [mm]", "d'<sub>d</sub>/H'(Right) = 0.002"}},
        // PD 6694-1: the back pair is analysed without a zone in front, so an
        // earlier stage gives no front values.
        {"full, earlier", true, true, 0,
         {"H'(Left) = 3.5000 [m]", "d'<sub>d</sub>(Left) = 5.0000 [mm]", "d'<sub>d</sub>/H'(Left) = 0.001429"},
         {"H'(Right) = - [m]", "d'<sub>d</sub>(Right) = - [mm]", "d'<sub>d</sub>/H'(Right) = -"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeReport r(c.full);
        r.model.m_integralBridgeData.m_cAnalysisAtWallBack = c.atBack ? 1 : 0;
        r.Write();
        EXPECT_EQ(r.ParagraphsAfter(kLeftMaterials, c.occurrence), c.left);
        EXPECT_EQ(r.ParagraphsAfter(kRightMaterials, c.occurrence), c.right);
    }
}

TEST(IntegralBridgeTables, RatioNotApplicableOnlyForTheHItDividesBy)
{
    // A record of H' 0 is not applicable, whatever the stage's H' at the back.
    BridgeReport zero(true);
    zero.Set().m_vIBIterLeft.back().SetH(0.0);
    zero.Write();
    EXPECT_EQ(zero.ParagraphsAfter(kLeftMaterials).value(2), "d'<sub>d</sub>/H'(Left) = N.A.");
    // An empty record list: nothing to show.
    BridgeReport empty(true);
    empty.Set().m_vIBIterLeft.clear();
    empty.Write();
    EXPECT_EQ(empty.ParagraphsAfter(kLeftMaterials),
              (QStringList{"H'(Left) = - [m]", "d'<sub>d</sub>(Left) = - [mm]", "d'<sub>d</sub>/H'(Left) = -"}));
}

TEST(IntegralBridgeTables, RowsOfSoilNodesItalicInTheDensifiedZone)
{
    BridgeReport r(true);
    // No soil at node 4 on the left: the rows jump from 3 to 5.
    r.Stage().m_vNodes[3].SetLeftZone(0);
    r.Write();
    const ReportTable* left = r.TableAfter(kLeftMaterials);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(NodeNumbers(left), (QStringList{"3", "5", "6"}));
    EXPECT_EQ(NodeNumbers(r.TableAfter(kLeftStresses)), (QStringList{"3", "5", "6"}));
    EXPECT_EQ(NodeNumbers(r.TableAfter(kRightMaterials)), (QStringList{"2", "3", "4", "5", "6"}));
    const double excavation = r.model.GetExcavLevel(1, true);
    for (int number : {3, 5, 6}) {
        SCOPED_TRACE(number);
        const Pelix::ReportRow* row = NodeRow(left, number);
        ASSERT_NE(row, nullptr);
        // Densified: at or above the formation less H' at the back (3 m).
        const bool densified = -(number - 1) >= excavation - 3.0;
        const auto& rfg = row->cells[row->cells.size() - 2];
        EXPECT_EQ(row->cells.front().flags, densified ? 2u : 0u);
        EXPECT_EQ(row->cells.back().flags, densified ? 2u : 0u);
        EXPECT_EQ(rfg.text == "N.A.", !densified);
        EXPECT_EQ(rfg.flags, densified ? 2u : 0u);
        EXPECT_EQ(NodeRow(r.TableAfter(kLeftStresses), number)->cells.back().flags, densified ? 2u : 0u);
    }
}

TEST(IntegralBridgeTables, RotationalStrainColumnsByAnalysisAndStage)
{
    struct Case
    {
        const char* name;
        bool full;
        bool nodalStrain;
        int stages; // model stages (the bridge stage is stage 1)
        std::size_t cells;
    };
    const Case cases[] = {
        {"full, last stage", true, true, 2, 13},
        {"full, next-to-last stage", true, true, 3, 13},
        {"legacy, last stage", false, true, 2, 13},
        {"legacy, next-to-last stage", false, true, 3, 11},
        {"no nodal strain", true, false, 2, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeReport r(c.full);
        r.model.m_integralBridgeData.m_cUseNodalRotationalStrain = c.nodalStrain ? 1 : 0;
        if (c.stages == 3)
            r.model.m_stages.push_back(r.model.m_stages[0]);
        r.Write();
        const ReportTable* table = r.TableAfter(kLeftMaterials);
        ASSERT_NE(table, nullptr);
        for (const auto& row : table->rows)
            EXPECT_EQ(row.cells.size(), c.cells);
        EXPECT_EQ(table->columns, 0);
        EXPECT_EQ(table->rows[0].cells[c.cells - 1].flags, 0x400001u);
        EXPECT_EQ(table->rows[0].cells[c.cells - 2].flags, 0x200001u);
        EXPECT_EQ(r.TableAfter(kRightMaterials)->rows[0].cells[c.cells - 2].flags, 0x400001u);
        EXPECT_EQ(r.TableAfter(kLeftStresses)->rows[0].cells.size(), 10u);
    }
}

// Active and passive pressures: the force over the node's tributary length
// less the pore pressure at its level, computed here.
TEST(IntegralBridgeTables, StressesFromTributaryLengthAndPorePressure)
{
    BridgeReport r(true);
    // Soil on the right of the top node; water on the right from level 0.
    r.Stage().m_vNodes[0].SetRightZone(1);
    r.Stage().m_RightWater.m_vPoints = {{0.0, 0.0, 0.0}, {0.0, -6.0, 58860.0}};
    r.Write();
    const auto& results = r.Set().m_vResults;
    const auto kpa = [](const Pelix::ReportRow* row, int column) { return row->cells[std::size_t(column)].text.toDouble(); };
    // The first stage section shows stage result 1; node 3 (level -2) on the
    // left: t = (L(1) - L(3)) / 2 = 1 m, u at -2 m = 9.81 kPa.
    const Pelix::ReportRow* node3 = NodeRow(r.TableAfter(kLeftStresses), 3);
    ASSERT_NE(node3, nullptr);
    const auto& n3 = results[1].m_vNodeResults[2];
    EXPECT_NEAR(kpa(node3, 6), (n3.m_dActiveLeft / 1.0 - 9810.0) / 1000.0, 0.006);
    EXPECT_NEAR(kpa(node3, 9), (n3.m_dPassiveLeft / 1.0 - 9810.0) / 1000.0, 0.006);
    EXPECT_NEAR(kpa(node3, 5), n3.m_dVertEffStressLeft / 1000.0, 0.006);
    EXPECT_NEAR(kpa(node3, 7), n3.m_dK0HeffLeft / 1000.0, 0.006);
    EXPECT_NEAR(kpa(node3, 8), n3.m_dHorizStressLeft / 1000.0, 0.006);
    // The top node: t = (L(0) - L(1)) / 2 = 0.5 m, u a quarter spacing below it.
    const Pelix::ReportRow* top = NodeRow(r.TableAfter(kRightStresses), 1);
    ASSERT_NE(top, nullptr);
    const auto& n1 = results[1].m_vNodeResults[0];
    const double uTop = 58860.0 * 0.25 / 6.0;
    EXPECT_NEAR(kpa(top, 6), (n1.m_dActiveRight / 0.5 - uTop) / 1000.0, 0.006);
    EXPECT_NEAR(kpa(top, 9), (n1.m_dPassiveRight / 0.5 - uTop) / 1000.0, 0.006);
    // The last node (6, level -5): t = (L(4) - L(5)) / 2 = 0.5 m, u at its level.
    const Pelix::ReportRow* last = NodeRow(r.TableAfter(kRightStresses), 6);
    const auto& n6 = results[1].m_vNodeResults[5];
    EXPECT_NEAR(kpa(last, 6), (n6.m_dActiveRight / 0.5 - 58860.0 * 5.0 / 6.0) / 1000.0, 0.006);
}

TEST(IntegralBridgeTables, NoTributaryLengthPrintsDash)
{
    // One node: no spacing to take a length from.
    BridgeReport one(true);
    for (auto& stage : one.model.m_stages)
        stage.m_vNodes.resize(1, stage.m_vNodes[0]);
    one.Stage().m_vNodes[0].SetLeftZone(1);
    for (auto& result : one.Set().m_vResults)
        result.m_vNodeResults.resize(1);
    one.Write();
    const Pelix::ReportRow* row = NodeRow(one.TableAfter(kLeftStresses), 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->cells[6].text, "-");
    EXPECT_EQ(row->cells[9].text, "-");
    // Coincident levels around a node.
    BridgeReport flat(true);
    flat.Stage().m_vNodes[1].SetLevel(-3.0);
    flat.Stage().m_vNodes[2].SetLevel(-3.0);
    flat.Stage().m_vNodes[3].SetLevel(-3.0);
    flat.Write();
    EXPECT_EQ(NodeRow(flat.TableAfter(kLeftStresses), 3)->cells[6].text, "-");
}

TEST(IntegralBridgeTables, PlaceInTheStageSectionAndSummaryOfTheLastStage)
{
    BridgeReport r(true);
    r.Write();
    const QStringList headings = Headings(r.doc);
    // Every bridge stage section has the four tables before its extremes.
    EXPECT_EQ(headings.count(kLeftMaterials), 3);
    const int firstTables = headings.indexOf(kLeftMaterials);
    EXPECT_LT(headings.indexOf("RESULTS FOR STAGE 1 : Deck cast"), firstTables);
    EXPECT_EQ(headings.mid(firstTables, 5),
              (QStringList{kLeftMaterials, kRightMaterials, kLeftStresses, kRightStresses, "EXTREME values so far"}));
    // The analysis summary once, in the last stage section, before the iterations.
    EXPECT_EQ(headings.count("Integral Bridge Analysis Summary"), 1);
    EXPECT_GT(headings.indexOf("Integral Bridge Analysis Summary"), headings.lastIndexOf(kRightStresses));
    EXPECT_LT(headings.indexOf("Integral Bridge Analysis Summary"),
              headings.indexOf("INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY"));
    EXPECT_EQ(r.Paragraphs().count(
                  "Note: Italicized data correpsond to nodes in soil zone influenced by the abutment movement."),
              12);

    // The summary form has none of them.
    BridgeReport summary(true);
    summary.view.summary = 1;
    summary.Write();
    EXPECT_EQ(summary.HeadingIndex(kLeftMaterials), -1);
    EXPECT_EQ(summary.HeadingIndex("Integral Bridge Analysis Summary"), -1);
    // A stage without the bridge switch has none.
    BridgeReport plain(true);
    plain.Stage().m_Analysis.SetIntegralBridgeCalcs(false);
    for (auto& result : plain.Set().m_vResults)
        result.SetIsIBAStage(false);
    plain.Write();
    EXPECT_EQ(plain.HeadingIndex(kLeftMaterials), -1);
}

// A model in feet whose modulus unit stayed kPa: the summary's pressures
// are the node table's total horizontal stresses (Pt) in the stress unit,
// and every stress of the stress tables is in that unit too.
TEST(IntegralBridgeReport, PressuresInTheStressUnitOfTheRestOfTheReport)
{
    BridgeReport r(true);
    r.model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
    ASSERT_TRUE(r.model.Units().SetCurSel(Pelix::Dimension::Modulus, 1)); // kPa
    r.Write();
    const QString stress = r.model.Units().Label(Pelix::Dimension::Stress, true);
    ASSERT_EQ(stress, "[ksf]");
    const ReportTable* summary = r.TableAfter("Integral Bridge Analysis Summary");
    ASSERT_TRUE(summary);
    EXPECT_EQ(Texts(summary->rows[1]).mid(5), (QStringList{stress, stress}));
    // Node 2: left Pt of the expansion stage (2), right Pt of the contraction stage (3).
    const auto& expansion = r.Set().m_vResults[2].m_vNodeResults[1];
    const auto& contraction = r.Set().m_vResults[3].m_vNodeResults[1];
    const double ksf = r.model.Units().Conversion(Pelix::Dimension::Stress);
    const QStringList row = Texts(summary->rows[3]);
    EXPECT_NEAR(row[5].toDouble(), (expansion.m_dHorizStressLeft + expansion.m_dPorePressureLeft) * ksf, 0.0005);
    EXPECT_NEAR(row[6].toDouble(), (contraction.m_dHorizStressRight + contraction.m_dPorePressureRight) * ksf, 0.0005);
    for (const QString& heading : {kLeftStresses, kRightStresses}) {
        const ReportTable* table = r.TableAfter(heading);
        ASSERT_TRUE(table);
        EXPECT_EQ(Texts(table->rows[1]).mid(5), QStringList(5, stress)) << heading.toStdString();
    }
}
