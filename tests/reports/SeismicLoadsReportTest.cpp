// The seismic loads that the Output report lists for a result set: those
// that set's analysis generated, whichever set was analysed last.
#include "ReportFixtures.h"

#include "common/SeismicCantilever.h"
#include "common/SeismicHandChecks.h"
#include "reports/core/ResultsReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const Pelix::ReportTable* WallLoadTable(const Pelix::ReportDocument& doc)
{
    bool found = false;
    for (const Pelix::ReportBlock& block : doc.Blocks()) {
        found = found || (block.kind == Pelix::ReportBlock::Kind::Heading && block.text == QStringLiteral("Wall Loads"));
        if (found && block.kind == Pelix::ReportBlock::Kind::Table)
            return &block.table;
    }
    return nullptr;
}

} // namespace

// Eurocode 7 design approach 1: DA1-1 leaves tan phi' alone, DA1-2 divides
// it by 1.25, so their Mononobe-Okabe loads differ. The even pressure over
// the retained height H is the increment (Kad - Ka) times the previous
// stage's vertical stress gamma z summed over the column, (Kad - Ka) gamma
// H^2 / 2, spread over H.
TEST(SeismicLoadsReport, EachResultSetListsTheLoadsOfItsOwnAnalysis)
{
    CKervDoc doc;
    doc.SetAutomationMode(true);
    KervData& model = doc.ModelData();
    model = SeismicCantilever::Model();
    QString findings;
    ASSERT_NE(doc.AnalyseChecked(nullptr, findings), CheckDataErrors) << findings.toStdString();
    ASSERT_EQ(model.m_setResults.size(), 2u);

    using namespace SeismicCantilever;
    const struct { int set; const char* name; double tanPhiFactor; } cases[] = {{0, "DA1-1", 1.0}, {1, "DA1-2", 1.25}};
    for (const auto& c : cases) {
        ASSERT_EQ(model.m_setResults[c.set].m_FactorSet.Name(), QLatin1String(c.name));
        ASSERT_EQ(model.m_setResults[c.set].m_vResults.back().m_nError, 0) << c.name;
        Pelix::Data::CPrefData prefs;
        ReportContext context;
        context.model = &model;
        context.units = &model.Units();
        context.prefs = &prefs;
        context.resultSet = c.set;
        context.selection.m_bSelWallLoads = 1;
        ReportViewState view;
        Pelix::ReportDocument report;
        ResultsReport(prefs).WriteOutput(report, context, view);
        const Pelix::ReportTable* loads = WallLoadTable(report);
        ASSERT_NE(loads, nullptr) << c.name;
        ASSERT_EQ(loads->rows.size(), 3u) << c.name; // titles, units, the soil load
        const auto& row = loads->rows[2].cells;
        EXPECT_EQ(row[0].text, QStringLiteral("Generated Soil Seismic Load"));
        // Towards the dug right side: negative, as the note under the table says.
        const double pressure = -SeismicHandChecks::IncrementK(30.0, c.tanPhiFactor, kKh) * kUnitWeight * kRetainedHeight / 2.0;
        EXPECT_NEAR(row[7].text.toDouble(), pressure, 0.0051) << c.name; // kPa, to two decimals
        EXPECT_NEAR(row[8].text.toDouble(), pressure, 0.0051) << c.name;
        // The table says what its sign means, so that the negative load reads as a push to the right.
        const auto& blocks = report.Blocks();
        const auto table = std::find_if(blocks.begin(), blocks.end(),
                                        [loads](const Pelix::ReportBlock& b) { return &b.table == loads; });
        ASSERT_TRUE(table != blocks.end() && table + 1 != blocks.end());
        EXPECT_EQ((table + 1)->text,
                  QStringLiteral("Sign: a positive load or pressure pushes the wall to the left, a negative one to the right."));
    }
}

// The paragraph above the seismic Kp table says which passive coefficients the
// analysis limited the pressures by: the seismic ones only when "Apply M-O Kp
// as passive limit" is ticked.
TEST(SeismicLoadsReport, TheKpParagraphSaysWhichCoefficientsTheAnalysisUsed)
{
    const struct { bool moPassive; const char* opening; } cases[] = {
        {true, "For this stage seismic Kp values have been used."},
        {false, "For this stage static Kp values have been used."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opening);
        CKervDoc doc;
        doc.SetAutomationMode(true);
        KervData& model = doc.ModelData();
        model = SeismicCantilever::Model();
        model.m_stages.back().m_Seismic.m_cUseMOPassive = c.moPassive ? 1 : 0;
        QString findings;
        ASSERT_NE(doc.AnalyseChecked(nullptr, findings), CheckDataErrors) << findings.toStdString();
        model.m_setResults[0].m_vPlotList = {0, 1}; // both stages listed, as after a run in the window
        Pelix::Data::CPrefData prefs;
        ReportContext context;
        context.model = &model;
        context.units = &model.Units();
        context.prefs = &prefs;
        context.resultSet = 0;
        context.selection.m_bSelFullResults = 1;
        ReportViewState view;
        view.summary = 0; // the full form carries the table
        Pelix::ReportDocument report;
        ResultsReport(prefs).WriteOutput(report, context, view);
        QStringList kpParagraphs;
        for (const Pelix::ReportBlock& block : report.Blocks())
            if (block.kind == Pelix::ReportBlock::Kind::Paragraph && block.text.startsWith("For this stage"))
                kpParagraphs << block.text;
        ASSERT_EQ(kpParagraphs.size(), 1) << kpParagraphs.join("|").toStdString();
        EXPECT_TRUE(kpParagraphs[0].startsWith(QLatin1String(c.opening))) << kpParagraphs[0].toStdString();
    }
}
