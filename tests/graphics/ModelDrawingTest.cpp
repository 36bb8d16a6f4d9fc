// What the model drawings of the three plot views share: which stages show
// a surcharge.
#include "PlotRecording.h"
#include "ResultsFixture.h"

#include "graphics/core/DataEntryPlot.h"
#include "graphics/core/ResultsPlot.h"
#include "graphics/core/TolvanGraphicsDataPlot.h"

#include <gtest/gtest.h>

using namespace Pelix;
using namespace Pelix::Data;

// A surcharge applied in stage 1 and removed in stage 3 is drawn in stages
// 1 and 2 only (not in the stage that removes it), and one never removed
// from its stage on, in the results plot, the graphical input view and the
// Data Entry View alike.
TEST(ModelDrawing, SurchargeDrawnFromItsStageUntilItsRemoval)
{
    struct Case { int in, out; std::vector<bool> drawn; };
    for (const Case& c : {Case{1, 3, {false, true, true, false}}, Case{2, -1, {false, false, true, true}},
                          Case{0, 1, {true, false, false, false}}}) {
        auto doc = AnalysedProppedWall();
        auto& surcharges = doc->ModelData().m_surcharges;
        ASSERT_FALSE(surcharges.empty());
        surcharges.resize(1);
        surcharges[0].SetStageIn(c.in);
        surcharges[0].SetStageOut(c.out);
        ResultsPlot results(doc.get());
        results.OnInitialUpdate(false);
        TolvanGraphicsDataPlot input(*doc);
        DataEntryPlot entry(*doc);
        ASSERT_EQ(doc->ModelData().m_stages.size(), c.drawn.size());
        for (int stage = 0; stage < static_cast<int>(c.drawn.size()); ++stage) {
            doc->m_nCurrentStage = stage;
            for (PlotBase* plot : std::initializer_list<PlotBase*>{&results, &input, &entry}) {
                const PlotRecorder rec = RecordPlot(*plot, QSizeF(1018, 598));
                bool labelled = false;
                for (const PlotPrimitive& p : rec.Primitives())
                    labelled = labelled || (p.kind == PlotPrimitive::Kind::Text && p.textColour == PlotBase::LineColor(5));
                EXPECT_EQ(labelled, c.drawn[static_cast<std::size_t>(stage)])
                    << qPrintable(plot->GetTitle()) << ": in " << c.in << ", out " << c.out << ", stage " << stage;
            }
        }
    }
}
