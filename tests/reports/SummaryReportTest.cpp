// The summary report: which summary, key values and their ties, the
// per-node tables, and no start values shown as results.
#include "ReportFixtures.h"

#include "platform/gui/core/ReportRender.h"
#include "reports/core/SummaryReport.h"

#include <gtest/gtest.h>

using namespace ReportFixtures;

namespace {

Pelix::ReportDocument Summary(const KervData& model)
{
    Pelix::Data::CPrefData prefs;
    SummaryReport report(prefs);
    Pelix::ReportDocument doc;
    report.WriteOutput(doc, model, model.Units());
    return doc;
}

// The cells of the key-value table's row whose first cell starts with name.
QStringList KeyRow(const Pelix::ReportDocument& doc, const QString& name)
{
    for (const auto& b : doc.Blocks())
        for (const auto& row : b.table.rows)
            if (!row.cells.empty() && row.cells[0].text.startsWith(name)) {
                QStringList out;
                for (const auto& c : row.cells)
                    out << c.text;
                return out;
            }
    return {};
}

} // namespace

TEST(SummaryReport, StabilityResultsComeFirst)
{
    KervData model;
    BuildModel(model, 3, 4, 1);
    model.m_setResults[0].m_vStabResults.resize(2);
    model.m_setResults[0].m_vStabResults[1].m_nResultCode = 4;
    model.m_setResults[0].m_vStabResults[1].m_vRows.resize(1);
    model.m_setResults[0].m_vStabResults[1].m_vRows[0].m_dElevation = -7.25;
    model.m_stages[1].m_StabilityParams.m_bFixedEarth = true;
    const auto doc = Summary(model);
    const QStringList headings = Headings(doc);
    ASSERT_FALSE(headings.isEmpty());
    EXPECT_EQ(headings[0], "RESULTS SUMMARY FOR STABILITY CHECK");
    EXPECT_FALSE(headings.contains("RESULTS SUMMARY FOR FULL ANALYSIS"));
    EXPECT_EQ(KeyRow(doc, "Stage 0"), (QStringList{"Stage 0", "Free", "Success", "-"}));
    EXPECT_EQ(KeyRow(doc, "Excavate 1"), (QStringList{"Excavate 1", "Fixed", "Failed", "-7.25"}));
    // A stability-only model without results still gets the stability summary.
    KervData only;
    only.m_nodeGenParams.m_bStabilityCheckOnly = 1;
    EXPECT_EQ(Headings(Summary(only)).value(0), "RESULTS SUMMARY FOR STABILITY CHECK");
}

TEST(SummaryReport, NoResultSetsSayNoResults)
{
    KervData model;
    BuildModel(model, 2, 3, 0);
    const auto doc = Summary(model);
    const QString text = Pelix::ReportToPlainText(doc);
    EXPECT_TRUE(text.contains("No results.")) << text.toStdString();
    EXPECT_FALSE(text.contains("Dummy"));
    EXPECT_FALSE(text.contains("e+"));
}

TEST(SummaryReport, KeyValuesTakeTheStrictExtremeAndTiesKeepTheFirstSet)
{
    KervData model;
    BuildModel(model, 3, 4, 2);
    // Same displacements in both sets: the first set is named.
    model.m_setResults[1].m_vResults = model.m_setResults[0].m_vResults;
    // Set B alone has the largest moment, at node 3 of stage 1.
    model.m_setResults[1].m_vResults[1].m_vNodeResults[2].m_fBendingMoment = 50000.0f;
    const auto doc = Summary(model);
    // Stage 2, node 4: 0.001 * 4 * 2 m = 8 mm.
    EXPECT_EQ(KeyRow(doc, "Maximum Displacement"), (QStringList{"Maximum Displacement [mm]", "8", "4", "  Set A"}));
    EXPECT_EQ(KeyRow(doc, "Maximum Bending Moment"),
              (QStringList{"Maximum Bending Moment [kN·m/m]", "50", "3", "  Set B"}));
}

TEST(SummaryReport, OneRowPerNodeOfStageZeroForEverySet)
{
    KervData model;
    BuildModel(model, 3, 6, 2);
    model.m_setResults[1].m_vResults.resize(1); // a set with stage 0 alone
    const auto doc = Summary(model);
    int nodeTables = 0;
    for (const auto& b : doc.Blocks())
        if (b.kind == Pelix::ReportBlock::Kind::Table && b.table.columns == 7) {
            ++nodeTables;
            EXPECT_EQ(b.table.rows.size(), 3u + 6u);
        }
    EXPECT_EQ(nodeTables, 2);
    const QString text = Pelix::ReportToPlainText(doc);
    for (const char* sentinel : {"1e+20", "100000000000000000000", "3.40282"})
        EXPECT_FALSE(text.contains(sentinel)) << sentinel;
}
