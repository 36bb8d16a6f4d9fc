// The results plot labels the seismic load of the result set it shows:
// the one that set's analysis generated, whichever set was analysed last.
#include "PlotRecording.h"
#include "ResultsFixture.h"

#include "app/KervDataCheck.h"
#include "common/SeismicCantilever.h"
#include "common/SeismicHandChecks.h"
#include "graphics/core/ResultsPlot.h"

#include <gtest/gtest.h>

// DA1-1 leaves tan phi' alone and DA1-2 divides it by 1.25; the soil
// load's label is its even pressure (Kad - Ka) gamma H / 2 (its load factor
// is 1 in both sets), written as the plot writes it, with the report's sign:
// it pushes the wall to the right, towards the dig, so it is negative.
TEST(SeismicLoadsPlot, EachResultSetLabelsTheLoadOfItsOwnAnalysis)
{
    using namespace SeismicCantilever;
    CKervDoc doc;
    doc.SetAutomationMode(true);
    doc.ModelData() = Model();
    QString findings;
    ASSERT_NE(doc.AnalyseChecked(nullptr, findings), CheckDataErrors) << findings.toStdString();
    ASSERT_EQ(doc.ModelData().m_setResults.size(), 2u);
    doc.m_nCurrentStage = 1;
    auto plot = WallCurvesPlot(doc);
    const struct { int set; double tanPhiFactor; } cases[] = {{0, 1.0}, {1, 1.25}, {0, 1.0}};
    for (const auto& c : cases) {
        doc.m_nCurrentResultSet = c.set;
        const double pressure = SeismicHandChecks::IncrementK(30.0, c.tanPhiFactor, kKh) * kUnitWeight * kRetainedHeight / 2.0;
        const QString label = QString::asprintf("%.2f kPa", -pressure);
        const QStringList texts = RecordPlot(*plot, QSizeF(1200, 900)).Texts();
        EXPECT_TRUE(texts.contains(label)) << c.set << " " << label.toStdString() << "\n"
                                           << texts.join('|').toStdString();
    }
}
