// Data-entry drawing: extents and the recorded primitives of the drawing steps.
#include "DataEntryFixture.h"
#include "PlotRecording.h"

#include "graphics/core/ProblemRange.h"
#include "platform/gui/core/PlotRecorder.h"

#include <gtest/gtest.h>

using namespace Pelix;
using namespace Pelix::Data;
using Kind = PlotPrimitive::Kind;

namespace {

// One view size for all recordings, so that pixel widths and arrow counts from two of them can be
// compared.
PlotRecorder Record(DataEntryPlot& plot)
{
    return RecordPlot(plot, QSizeF(600, 900));
}

// Vertical surcharge shafts: lines of the surcharge colour with equal x.
int SurchargeArrows(const PlotRecorder& rec)
{
    int n = 0;
    // Each true comparison adds 1; level lines and slanted ones in the same colour are left out.
    for (const PlotPrimitive& p : rec.WithPen(Kind::Line, PlotBase::LineColor(5)))
        n += p.points[0].x() == p.points[1].x() && p.points[0].y() != p.points[1].y();
    return n;
}

int Count(const QStringList& texts, const QString& text) { return static_cast<int>(texts.count(text)); }

} // namespace

// The plot's extents are worked out in turn from the nodes with the document's range, from a range
// that is set, and from surcharge strips. Each step builds on the state the one before it left, so
// their order matters.
TEST(DataEntryDraw, ExtentsFollowNodesRangesAndStrips)
{
    DataEntryModel m({12.0, 8.0, -20.0});
    m.doc.m_fProblemBottom = -15.0f;
    m.doc.m_fProblemTop = 10.0f;
    m.plot.CalcExtents();
    EXPECT_DOUBLE_EQ(m.plot.m_extents.ymin, -20.0);
    // The lowest node, -20, lies below the document's bottom of -15 and sets ymin. The top is the
    // highest node plus a tenth of the document's range: 12 + 0.1 * 25 = 14.5. The height is then
    // 34.5 and the width 0.65 of it, about 22.4.
    EXPECT_DOUBLE_EQ(m.plot.m_extents.ymax, 12.0 + 0.1 * (10.0 + 15.0)) << "the top node raises the top";
    const double height = m.plot.m_extents.Height();
    EXPECT_NEAR(m.plot.m_extents.Width(), 0.65 * height, 1e-4);

    ProblemRange range;
    range.m_bProblemRangeSet = 1;
    range.m_fProblemBottom = -5.0f;
    range.m_fProblemTop = 4.0f;
    // A range that is set wins over the nodes, which reach from 12 to -20, and gets no margin.
    m.plot.SetProblemRange(&range);
    m.plot.CalcExtents();
    EXPECT_DOUBLE_EQ(m.plot.m_extents.ymin, -5.0);
    EXPECT_DOUBLE_EQ(m.plot.m_extents.ymax, 4.0);

    // The strip ends at 20 + 5 = 25 from the wall, far beyond the 2.925 that the height of 9
    // gives. Both sides widen alike, whichever side carries the strip.
    m.Model().m_surcharges = {SurchargeStrip(1, 20.0, 5.0)};
    m.plot.CalcExtents();
    EXPECT_DOUBLE_EQ(m.plot.m_extents.xmax, 25.0);
    EXPECT_DOUBLE_EQ(m.plot.m_extents.xmin, -25.0);
    m.Model().m_surcharges = {SurchargeStrip(0, 20.0, 5.0)};
    m.plot.CalcExtents();
    EXPECT_DOUBLE_EQ(m.plot.m_extents.xmin, -25.0);
    EXPECT_DOUBLE_EQ(m.plot.m_extents.xmax, 25.0);
    m.Model().m_surcharges = {SurchargeStrip(0, -1.0, 0.0)};
    m.plot.CalcExtents();
    EXPECT_NEAR(m.plot.m_extents.xmax, 0.65 * 9.0 / 2.0, 1e-4) << "a whole-side surcharge keeps the width";
}

TEST(DataEntryDraw, StripsDrawTheSameArrowsOnEitherSide)
{
    int counts[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        DataEntryModel m;
        m.Model().m_surcharges = {SurchargeStrip(side, 2.0, 2.0)};
        counts[side] = SurchargeArrows(Record(m.plot));
        // Without this check two empty drawings would pass the comparison below as equal.
        EXPECT_GT(counts[side], 2) << side;
    }
    EXPECT_EQ(counts[0], counts[1]);

    DataEntryModel m;
    // One strip has almost no pressure, the other almost no width; either alone must be enough to
    // suppress the arrows.
    m.Model().m_surcharges = {SurchargeStrip(1, 2.0, 2.0, 1e-7), SurchargeStrip(0, 2.0, 0.0001)};
    EXPECT_EQ(SurchargeArrows(Record(m.plot)), 0) << "tiny pressure or width";
}

// Neighbouring nodes of one zone are drawn as a single fill with a single label, so the counts
// below are of runs, not of nodes.
TEST(DataEntryDraw, ZoneRunsBoundariesAndTitles)
{
    DataEntryModel m({10, 8, 6, 4, 2});
    for (VekKervStage& stage : m.Model().m_stages) {
        // Three runs from the top: zone 1, zone 2, zone 1 again. The two runs of zone 1 must not
        // be joined across zone 2.
        const int left[] = {1, 1, 2, 1, 1};
        for (int i = 0; i < 5; ++i)
            stage.m_vNodes[static_cast<std::size_t>(i)].SetLeftZone(left[i]);
    }
    m.doc.m_nCurrentStage = 0;
    PlotRecorder rec = Record(m.plot);
    const auto fills = rec.WithPen(Kind::Rectangle, PlotBase::FillColor(0));
    int leftFills = 0;
    for (const PlotPrimitive& p : fills)
        leftFills += p.points[0].x() < 0 || p.points[1].x() < 0;
    EXPECT_EQ(leftFills, 2) << "two runs of zone 1 on the left";
    const QStringList texts = rec.Texts();
    EXPECT_EQ(Count(texts, "[1]"), 2 + 1) << "two on the left, one on the right";
    EXPECT_EQ(Count(texts, "[2]"), 2);
    EXPECT_TRUE(texts.contains("STAGE 0 : Stage 0"));
    EXPECT_FALSE(texts.contains("Cannot edit data in automatic node generation mode!"));
    // The level axis says what it holds, in the model's unit.
    EXPECT_TRUE(texts.contains("Level [m]")) << qPrintable(texts.join('|'));
    // Units are read when the plot is drawn, so the next recording shows the change; metric is put
    // back before the last check.
    m.Model().Units().SetSystem(CUnit::System::USCustomary);
    EXPECT_TRUE(Record(m.plot).Texts().contains("Level [ft]"));
    m.Model().Units().SetSystem(CUnit::System::Metric);

    m.Model().m_nodeGenParams.m_nNodeGeneration = 1;
    EXPECT_TRUE(Record(m.plot).Texts().contains("Cannot edit data in automatic node generation mode!"));
}

TEST(DataEntryDraw, WallBandFollowsEI)
{
    // The band's level ticks, from the top down, each measured by the x of its end point. Upright
    // lines of the same colour are skipped.
    const auto bandWidths = [](DataEntryModel& m) {
        std::vector<int> widths;
        for (const PlotPrimitive& p : Record(m.plot).WithPen(Kind::Line, PlotBase::LineColor(8)))
            if (p.points[0].y() == p.points[1].y())
                widths.push_back(p.points[1].x());
        return widths;
    };
    DataEntryModel m;
    m.doc.m_nCurrentStage = 0;
    EXPECT_TRUE(bandWidths(m).empty()) << "no band in the first stage";
    m.doc.m_nCurrentStage = 1;
    // The second node gets an EI that must halve its tick against the first.
    m.Stage(1).m_vNodes[1].SetEIVal(0.5e5);
    const std::vector<int> widths = bandWidths(m);
    // Three nodes with EI give three ticks, and the node below them closes the band with a fourth.
    ASSERT_EQ(widths.size(), 4u) << "a tick at each node down to the first without EI";
    EXPECT_EQ(widths[1], widths[0] / 2);
    EXPECT_EQ(widths[3], widths[2]) << "the last tick takes the width above it";
    for (VekKervNode& node : m.Stage(1).m_vNodes)
        node.SetEIVal(1e-5);
    EXPECT_TRUE(bandWidths(m).empty());
}

TEST(DataEntryDraw, UniformWallLoadHasAtLeastThreeArrows)
{
    DataEntryModel m;
    // The extents must be worked out before xmax is read, since the load's height is derived from
    // it.
    m.plot.CalcExtents();
    const double a = m.plot.m_extents.xmax / 6.0;
    VekKervWallLoad load;
    load.SetName("Berm");
    load.m_nStageIn = 0;
    load.m_nLoadDistribution = VekKervWallLoad::UniformPressure;
    load.m_dTopLevel = 6.0;
    // The load is made very short for the plot's scale: with xmax 6, a is 1 and the load runs from
    // 6.0 to 5.5. So short a load still has to show three arrows.
    load.m_dBaseLevel = 6.0 - 0.5 * a;
    load.m_dTopPressure = 5000.0;
    m.Model().m_wallLoads = {load};
    PlotRecorder rec = Record(m.plot);
    int shafts = 0;
    for (const PlotPrimitive& p : rec.WithPen(Kind::Line, PlotBase::LineColor(5)))
        shafts += p.points[1].x() == 0 && p.points[0].y() == p.points[1].y();
    EXPECT_EQ(shafts, 3);
    EXPECT_TRUE(rec.Texts().contains("Berm"));
}

TEST(DataEntryDraw, StrutsWithoutANodeAreNotDrawn)
{
    DataEntryModel m;
    VekKervStrut strut;
    strut.m_nStageIn = 0;
    strut.m_nStageOut = -1;
    strut.m_nNodeStrut = 2;
    VekKervStrut loose = strut;
    // No node has index 9. The label numbers struts from 1 by their place in the list, so this one
    // would read Strut 2.
    loose.m_nNodeStrut = 9;
    m.Model().m_struts = {strut, loose};
    const QStringList texts = Record(m.plot).Texts();
    EXPECT_TRUE(texts.contains("Strut 1"));
    EXPECT_FALSE(texts.contains("Strut 2"));
}


// Nodes selected in the view, then the node count of the stage changed
// elsewhere (fewer or more nodes): no node is drawn selected, the drawing
// clears the selection.
TEST(DataEntryDraw, SelectionClearedWhenTheNodeCountChanges)
{
    // Two nodes fewer, then one more, each on a new model.
    for (int change : {-2, 1}) {
        DataEntryModel m({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
        m.doc.m_graphicalInputMode = CKervDoc::GraphicalInputMode::WallEI;
        m.Press(0.0, 7.0);
        // The second press extends the selection from level 7 to level 5, which takes in the node
        // at 6: three nodes.
        m.Press(0.0, 5.0, true);
        const auto selectedMarkers = [&] {
            int n = 0;
            // Held in a variable so that the recording outlives the loop over its primitives.
            const auto drawn = Record(m.plot);
            for (const PlotPrimitive& p : drawn.Primitives())
                n += p.kind == Kind::Rectangle && p.brushStyle == PlotBrushStyle::Solid && p.brush == PlotBase::LineColor(7);
            return n;
        };
        // Shows that markers are found at all, so the 0 expected later means something.
        ASSERT_EQ(selectedMarkers(), 3);
        for (VekKervStage& stage : m.Model().m_stages) {
            // The nodes at levels 2 and 1 go, neither of them selected: the changed count alone
            // must clear the selection.
            if (change < 0)
                stage.m_vNodes.resize(stage.m_vNodes.size() - 2);
            else {
                stage.m_vNodes.push_back(stage.m_vNodes.back());
                // The copied node would share the level of the last one; 0 puts it below.
                stage.m_vNodes.back().SetLevel(0.0);
            }
        }
        EXPECT_EQ(selectedMarkers(), 0) << "node count changed by " << change;
        // Holds only after the drawing above, which clears the flags and fits them to the new
        // count: 8 or 11 zeros.
        EXPECT_EQ(m.plot.m_aNodeSelected, std::vector<int>(m.Stage(1).m_vNodes.size(), 0)) << change;
    }
}
