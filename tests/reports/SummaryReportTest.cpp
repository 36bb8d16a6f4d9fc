// The summary report: which summary, key values and their ties, the
// per-node tables, and no start values shown as results.
#include "ReportFixtures.h"

#include "platform/gui/core/ReportRender.h"
#include "reports/core/SummaryReport.h"

#include <QRegularExpression>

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

// A set whose analysis stopped says so, with the stage and the reason,
// before extremes that cover only the stages before.
TEST(SummaryReport, AFailedStageIsNamedWithItsSetAndReason)
{
    KervData model;
    BuildModel(model, 3, 4, 2);
    auto& failed = model.m_setResults[1].m_vResults[2];
    failed.m_nError = 9;
    failed.m_vIterLog = {"1\t0.1\t1\t0.1000\t1\t0.10\t1", "Failed to Converge",
                         "Convergence incomplete at end of 200 iterations"};
    const QString text = Pelix::ReportToPlainText(Summary(model));
    EXPECT_TRUE(text.contains("ANALYSIS FAILED")) << text.toStdString();
    EXPECT_TRUE(text.contains("Factor set Set B, stage 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Convergence incomplete at end of 200 iterations")) << text.toStdString();
    EXPECT_FALSE(text.contains("Set A, stage"));
    // The failed stage's unconverged results (16 mm at node 4 of Set B,
    // stage 2) stay out of the extremes, as the note says: the largest
    // displacement is 8 mm, Set A stage 2 and Set B stage 1, the first set named.
    EXPECT_TRUE(text.contains(QRegularExpression("Maximum Displacement \\[mm\\]\\s+8\\s+4\\s+Set A")))
        << text.toStdString();
}

// Set B factors the effects of actions by 1.35: its moments and shears are
// marked where they are shown, and the note says what the mark means.
TEST(SummaryReport, FactoredMomentsAndShearsAreMarked)
{
    KervData model;
    BuildEurocodeFixture(model);
    model.m_setResults[1].m_vResults[2].m_nError = 0;
    // Set B's shears are the lower: the key row of the minimum shear names it.
    const QString text = Pelix::ReportToPlainText(Summary(model));
    EXPECT_TRUE(text.contains(QRegularExpression("Minimum Shear \\[kN/m\\].*Set B \\*\\*"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Maximum Shear \\[kN/m\\].*Set A\\n")));
    EXPECT_FALSE(text.contains(QRegularExpression("Displacement \\[mm\\].*\\*\\*")));
    // Set B's own table names its factor; the key table names it with the set.
    EXPECT_EQ(text.count("** The values of BM and SF are multiplied by the partial factor for effects of actions, 1.35.\n"), 1);
    EXPECT_EQ(
        text.count("** The values of BM and SF are multiplied by the partial factor for effects of actions, 1.35 (Set B).\n"), 1);
    const Pelix::ReportDocument doc = Summary(model);
    QStringList headers;
    for (const Pelix::ReportBlock& b : doc.Blocks())
        if (b.kind == Pelix::ReportBlock::Kind::Table && b.table.rows.size() > 1 && b.table.columns == 7)
            headers << Texts(b.table.rows[0]).join('|');
    EXPECT_EQ(headers, (QStringList{"Node|Displacement||Shear||Moment|", "Node|Displacement||Shear**||Moment**|"}));
}
