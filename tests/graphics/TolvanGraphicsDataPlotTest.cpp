// The drawing of the graphical input on a recorder: extents, soil zones,
// the wall's bands, water, surcharges, struts and the stage title.
#include "TolvanInputFixture.h"

#include "platform/gui/core/PlotRecorder.h"
#include "platform/util/CUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Pelix;
using namespace Pelix::Data;
using Kind = PlotPrimitive::Kind;

namespace {

// A drawing at fixed scales: sx logical units per world unit on both axes.
PlotRecorder DrawAtScale(TolvanGraphicsDataPlot& plot, double scale, double dpi = 96.0)
{
    plot.m_nScaleMode = 1;
    plot.m_dScaleX = plot.m_dScaleY = scale;
    PlotRecorder recorder(dpi);
    plot.Draw(recorder, QRectF(0, 0, 700 * dpi / 96.0, 900 * dpi / 96.0), dpi);
    return recorder;
}

std::vector<PlotPrimitive> Of(const PlotRecorder& recorder, Kind kind, const QColor& pen)
{
    return recorder.WithPen(kind, pen);
}

// The wall's bands: solid rectangles in the wall's colour, as (width, top, bottom).
std::vector<std::array<int, 3>> WallBands(const PlotRecorder& recorder)
{
    std::vector<std::array<int, 3>> bands;
    for (const PlotPrimitive& p : recorder.Primitives())
        if (p.kind == Kind::Rectangle && p.brushStyle == PlotBrushStyle::Solid)
            bands.push_back({std::abs(p.points[1].x() - p.points[0].x()), p.points[0].y(), p.points[1].y()});
    return bands;
}

// Vertical lines of the surcharge pen: the arrow shafts.
int SurchargeShafts(const PlotRecorder& recorder, int length)
{
    int shafts = 0;
    for (const PlotPrimitive& p : Of(recorder, Kind::Line, PlotBase::LineColor(5)))
        if (p.points[0].x() == p.points[1].x() && std::abs(p.points[0].y() - p.points[1].y()) == length)
            ++shafts;
    return shafts;
}

VekSurcharge Surcharge(int side, double offset, double width, double intensity)
{
    VekSurcharge s;
    s.SetStageIn(1);
    s.SetLoadSide(side);
    s.SetLevelLoad(10.0);
    s.SetOffsetLoad(offset);
    s.SetWidthLoad(width);
    s.SetIsUniformLoad(offset < 0.0 ? 1 : 0);
    s.SetVertLoadIntensity(intensity);
    return s;
}

} // namespace

TEST(TolvanGraphicsDataPlot, ExtentsFromTheZonesOfEveryStageAndTheRigidBoundary)
{
    TolvanInputFixture f;
    f.Model().m_nodeGenParams.m_dRigidBoundaryLevel = -5.0;
    f.plot.CalcExtents();
    EXPECT_DOUBLE_EQ(f.plot.m_extents.ymin, -5.5);
    EXPECT_DOUBLE_EQ(f.plot.m_extents.ymax, 10.5);
    EXPECT_NEAR(f.plot.m_extents.xmax, 5.6, 1e-9);
    EXPECT_NEAR(f.plot.m_extents.xmin, -5.6, 1e-9);
    EXPECT_EQ(f.plot.m_sVerticalAxisTitle, "Reduced Level [m]");
    // Every zone top at one level with nothing below: ten metres of room.
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side)
            f.Stage(k).Layers(side) = {VekLayer(2.0, 1)};
    f.Model().m_nodeGenParams.m_dRigidBoundaryLevel = 3.0;
    f.plot.CalcExtents();
    EXPECT_DOUBLE_EQ(f.plot.m_extents.ymax, 2.5);
    EXPECT_DOUBLE_EQ(f.plot.m_extents.ymin, -7.5);
    // A later stage without zones on a side adds nothing and reads none.
    f.Stage(1).m_vRightLayers.clear();
    f.Stage(1).m_vLeftLayers = {VekLayer(6.0, 1)};
    f.plot.CalcExtents();
    EXPECT_DOUBLE_EQ(f.plot.m_extents.ymax, 6.5);
    // Stage 0 without ground on either one side: the drawing spans the problem range.
    f.doc.m_fProblemBottom = -12.0f;
    f.doc.m_fProblemTop = 3.0f;
    for (int bare = 0; bare < 2; ++bare) {
        f.Stage(0).Layers(bare).clear();
        f.Stage(0).Layers(1 - bare) = {VekLayer(2.0, 1)};
        f.Draw();
        EXPECT_DOUBLE_EQ(f.plot.FullExtents().ymin, -12.0) << "side " << bare << " bare";
        EXPECT_DOUBLE_EQ(f.plot.FullExtents().ymax, 3.0) << "side " << bare << " bare";
    }
}

TEST(TolvanGraphicsDataPlot, ExtentsInFeet)
{
    TolvanInputFixture f;
    f.Model().Units().SetSystem(CUnit::System::USCustomary);
    f.plot.CalcExtents();
    EXPECT_NEAR(f.plot.m_extents.ymax, 10.5 / 0.3048, 1e-4);
    EXPECT_EQ(f.plot.m_sVerticalAxisTitle, "Reduced Level [ft]");
}

TEST(TolvanGraphicsDataPlot, SoilZonesWithTheirMaterialsAndGroundLevels)
{
    TolvanInputFixture f;
    f.Stage(1).m_vLeftLayers = {VekLayer(10.3, 1), VekLayer(5.0, 2), VekLayer(0.0, 3)};
    f.Stage(1).m_vRightLayers = {VekLayer(10.3, 1), VekLayer(6.0, 0), VekLayer(5.0, 2)};
    const PlotRecorder rec = DrawAtScale(f.plot, 100.0);
    const QStringList texts = rec.Texts();
    EXPECT_EQ(texts.count("[1]"), 2);
    EXPECT_EQ(texts.count("[2]"), 2);
    EXPECT_EQ(texts.count("[3]"), 1);   // the zone without material is not drawn
    EXPECT_EQ(texts.count("10.3"), 2);  // one ground level a side
    EXPECT_TRUE(texts.contains("STAGE 1 : Dig"));
    // No zones at all: nothing drawn, nothing read.
    f.Stage(1).m_vLeftLayers.clear();
    f.Stage(1).m_vRightLayers.clear();
    EXPECT_FALSE(DrawAtScale(f.plot, 100.0).Texts().contains("[1]"));
}

TEST(TolvanGraphicsDataPlot, WallBandsNarrowWithTheCubeRootOfTheStiffness)
{
    TolvanInputFixture f;
    f.Stage(1).m_vWallEIProfile = {VekLevelRelatedParameter(100.0, 5.0), VekLevelRelatedParameter(12.5, 0.0)};
    f.Model().m_nodeGenParams.m_bOverrideToeLevel = 1;
    f.Model().m_nodeGenParams.m_dUserToeLevel = -6.0;
    const auto bands = WallBands(DrawAtScale(f.plot, 100.0, 600.0));
    ASSERT_EQ(bands.size(), 3u);
    // Band widths 2w, w and w/2 (each edge truncated from the band above).
    const int w = bands[0][0] / 2;
    EXPECT_EQ(w, 16);   // a fifteenth of an inch
    EXPECT_EQ(bands[0], (std::array<int, 3>{2 * w, 1000, 500}));
    EXPECT_NEAR(bands[1][0], w, 2);
    EXPECT_NEAR(bands[2][0], w / 2, 2);
    EXPECT_EQ(bands[1][1], 500);
    EXPECT_EQ(bands[1][2], 0);
    EXPECT_EQ(bands[2][2], -600);   // down to the user's toe
    // Stage 0 has no wall.
    f.doc.m_nCurrentStage = 0;
    EXPECT_TRUE(WallBands(DrawAtScale(f.plot, 100.0)).empty());
}

TEST(TolvanGraphicsDataPlot, WallNeverReadsWhatIsNotThere)
{
    TolvanInputFixture f;
    // An EI of zero keeps the width; the stability toe's "none" value is no toe.
    f.Stage(1).m_vWallEIProfile = {VekLevelRelatedParameter(0.0, 5.0), VekLevelRelatedParameter(50.0, 0.0)};
    f.Model().m_nodeGenParams.m_nStabilityToeFlag = 1;
    f.Model().m_dLowestStabilityToeLevel = KervData::c_dNoStabilityToeLevel;
    auto bands = WallBands(DrawAtScale(f.plot, 100.0));
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1][0], bands[0][0]);
    EXPECT_EQ(bands[2][2], static_cast<int>(f.plot.Mapping().Extents().ymin * 100.0));
    // A stability toe that is there ends the wall.
    f.Model().m_dLowestStabilityToeLevel = -4.0;
    bands = WallBands(DrawAtScale(f.plot, 100.0));
    EXPECT_EQ(bands.back()[2], -400);
    // Without left zones the wall stands on the right ground.
    f.Stage(1).m_vLeftLayers.clear();
    f.Stage(1).m_vRightLayers = {VekLayer(8.0, 1)};
    bands = WallBands(DrawAtScale(f.plot, 100.0));
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands[0][1], 800);
}

TEST(TolvanGraphicsDataPlot, WaterTableAndPiezometers)
{
    TolvanInputFixture f;
    f.Stage(1).m_LeftWater.m_vPoints = {VekGroundWater::Point(0.0, 6.0, 10000.0), VekGroundWater::Point(0.0, 4.0, 12300.0),
                                        VekGroundWater::Point(0.0, 2.0, 0.0)};
    f.plot.m_bShowWaterPressures = true;
    const PlotRecorder rec = DrawAtScale(f.plot, 100.0);
    const PlotExtents& e = f.plot.Mapping().Extents();
    const int g = static_cast<int>((e.xmax - e.xmin) / 6.0);
    // The table at the first point's piezometric level, 7 m, across the left side.
    const auto lines = Of(rec, Kind::Line, PlotBase::LineColor(2));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].points[0], QPoint(static_cast<int>(-e.xmax * 100.0), 700));
    EXPECT_EQ(lines[0].points[1], QPoint(0, 700));
    const auto marks = Of(rec, Kind::Polygon, PlotBase::LineColor(2));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].points[0], QPoint(-300, 700));   // 3 length units from the wall
    const auto points = Of(rec, Kind::Ellipse, PlotBase::LineColor(2));
    ASSERT_EQ(points.size(), 2u);
    const auto centre = [](const PlotPrimitive& p) { return (p.points[0] + p.points[1]) / 2; };
    EXPECT_EQ(centre(points[0]), QPoint(-2 * g * 100, 400));   // two widths out
    EXPECT_EQ(centre(points[1]), QPoint(-g * 100, 200));       // one width out
    EXPECT_TRUE(rec.Texts().contains("12.3"));                 // its pore pressure, kPa

    // First water point only: the table of the first point, and no piezometers.
    f.Model().m_tolvanOptions.m_bFirstWaterPointOnly = 1;
    const PlotRecorder first = DrawAtScale(f.plot, 100.0);
    const auto tables = Of(first, Kind::Line, PlotBase::LineColor(2));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].points[1], QPoint(0, 700));
    EXPECT_EQ(Of(first, Kind::Polygon, PlotBase::LineColor(2)).size(), 1u);
    EXPECT_TRUE(Of(first, Kind::Ellipse, PlotBase::LineColor(2)).empty());
    EXPECT_FALSE(first.Texts().contains("12.3"));
}

TEST(TolvanGraphicsDataPlot, SurchargeArrowsOnEitherSide)
{
    TolvanInputFixture f;
    // A strip of 600 logical units on each side: arrows every 60 units, 11 of them.
    f.Model().m_surcharges = {Surcharge(0, 1.0, 6.0, 10000.0), Surcharge(1, 1.0, 6.0, 10000.0)};
    PlotRecorder rec = DrawAtScale(f.plot, 100.0);
    EXPECT_EQ(SurchargeShafts(rec, 80), 22);
    EXPECT_EQ(rec.Texts().count("10.00 kPa"), 2);
    // Over a whole side: from the wall to the ground marker at the plot's edge.
    f.Model().m_surcharges = {Surcharge(1, -1.0, -1.0, 10000.0)};
    rec = DrawAtScale(f.plot, 100.0);
    const int span = static_cast<int>(f.plot.Mapping().Extents().xmax * 100.0) - 140;
    int step = span / 5;
    while (step > 80)
        step /= 2;
    EXPECT_EQ(SurchargeShafts(rec, 80), span / step + 1);
    // Not yet applied in this stage: not drawn.
    f.Model().m_surcharges[0].SetStageIn(2);
    EXPECT_EQ(SurchargeShafts(DrawAtScale(f.plot, 100.0), 80), 0);
}

// Surcharge arrows keep their paper size in feet (8 mm, heads 2 mm across
// each barb), so that the heads of neighbouring arrows stay apart.
TEST(TolvanGraphicsDataPlot, SurchargeArrowsKeepTheirPaperSizeInFeet)
{
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        TolvanInputFixture f;
        f.Model().Units().SetSystem(system);
        f.Model().m_surcharges = {Surcharge(0, 1.0, 2.0, 10000.0)};
        const PlotRecorder rec = DrawAtScale(f.plot, 100.0);
        EXPECT_GT(SurchargeShafts(rec, 80), 0);
        int barbs = 0;
        for (const PlotPrimitive& p : Of(rec, Kind::Line, PlotBase::LineColor(5)))
            if (p.points[0].x() != p.points[1].x()) {
                ++barbs;
                EXPECT_NEAR(std::abs(p.points[1].x() - p.points[0].x()), 11, 1);   // 20 / cos 30 x sin 30
                EXPECT_NEAR(std::abs(p.points[1].y() - p.points[0].y()), 20, 1);
            }
        EXPECT_GT(barbs, 0);
    }
}

TEST(TolvanGraphicsDataPlot, StrutsKeepTheirNumbersWhenOthersAreHidden)
{
    TolvanInputFixture f;
    VekKervStrut strut;
    strut.SetStageIn(1);
    strut.SetLevelStrut(8.0);
    VekKervStrut later = strut;
    later.SetStageIn(2);
    VekKervStrut pulling = strut;
    pulling.SetHorizontalForce(-50.0);
    f.Model().m_struts = {strut, later, pulling};
    f.Model().m_tolvanOptions.m_nCollapseMechanism = 1;
    f.Model().m_tolvanOptions.m_dStrutLevel = 3.0;
    const QStringList texts = DrawAtScale(f.plot, 100.0).Texts();
    EXPECT_TRUE(texts.contains("Strut 1"));
    EXPECT_FALSE(texts.contains("Strut 2"));
    EXPECT_TRUE(texts.contains("Strut 3"));
    EXPECT_TRUE(texts.contains("Rotation strut"));
    // A stability-only model shows every strut.
    f.Model().m_nodeGenParams.m_bStabilityCheckOnly = 1;
    EXPECT_TRUE(DrawAtScale(f.plot, 100.0).Texts().contains("Strut 2"));
}

TEST(TolvanGraphicsDataPlot, RubberBandAndLevelMarker)
{
    TolvanInputFixture f;
    f.plot.m_fMarkLevel = 4.0f;
    f.plot.m_rubber = TolvanRubberBand{TolvanInputEditMode::Struts, {1.0, 2.0}, {3.0, 2.5}};
    const PlotRecorder rec = DrawAtScale(f.plot, 100.0);
    bool line = false;
    for (const PlotPrimitive& p : Of(rec, Kind::Line, PlotBase::LineColor(1)))
        line = line || (p.points[0] == QPoint(100, 200) && p.points[1] == QPoint(300, 250));
    EXPECT_TRUE(line);
    bool marker = false;
    for (const PlotPrimitive& p : rec.Primitives())
        marker = marker || (p.kind == Kind::Rectangle && p.penStyle == PlotPenStyle::Dash &&
                            (p.points[0].y() + p.points[1].y()) / 2 == 400);
    EXPECT_TRUE(marker);
}
