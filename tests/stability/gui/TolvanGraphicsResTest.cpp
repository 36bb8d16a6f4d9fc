// The stability graphics on the recorder: extents, wall and toe, struts,
// surcharges and wall loads drawn by stage, diagram axes, and a picture of
// a propped wall.
#include "stability/gui/core/TolvanGraphicsRes.h"

#include "app/KervDataCheck.h"
#include "app/KervDoc.h"
#include "app/KervDocUIServices.h"
#include "graphics/core/ModelDrawing.h"
#include "common/SeismicCantilever.h"
#include "platform/gui/core/PlotRecorder.h"
#include "stability/StabilityCheckRunner.h"
#include "stability/StabilityTestModel.h"
#include "stability/TolvanResultCode.h"
#include "stability/TolvanSetResults.h"
#include "stability/gui/core/StabilityCheckCommand.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>

using Pelix::PlotPrimitive;
using Pelix::PlotRecorder;

namespace {

const QSizeF c_size(1000, 800);

PlotRecorder Record(TolvanGraphicsRes& plot)
{
    PlotRecorder rec(96.0);
    plot.Draw(rec, QRectF(QPointF(0, 0), c_size), 96.0);
    return rec;
}

Pelix::Data::VekSurcharge Surcharge(double pressure, int side, double level, int stageIn, int stageOut,
                                    double offset = -1.0, double width = -1.0)
{
    Pelix::Data::VekSurcharge s;
    s.SetVertLoadIntensity(pressure);
    s.SetLoadSide(side);
    s.SetLevelLoad(level);
    s.SetStageIn(stageIn);
    s.SetStageOut(stageOut);
    s.SetIsUniformLoad(offset < 0.0 ? 1 : 0);
    s.SetOffsetLoad(offset);
    s.SetWidthLoad(width);
    return s;
}

Pelix::Data::VekKervWallLoad WallLoad(const char* name, int distribution, double top, double bottom,
                                      double topValue, double bottomValue, int stageIn = 1)
{
    Pelix::Data::VekKervWallLoad load =
        StabilityTestModel::WallPressure(distribution, top, bottom, topValue, bottomValue);
    load.SetName(QLatin1String(name));
    load.SetStageIn(stageIn);
    load.m_dLoad = topValue;
    return load;
}

// A wall dug 6 m, propped at -1 m about which it rotates; a second strut
// comes in a later stage. Loaded: surcharges on both sides (one removed in
// the dig, one pulling upwards) and wall loads, some too small to draw.
StabilityTestModel Propped(bool loaded = false)
{
    using Pelix::Data::VekKervWallLoad;
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -6.0);
    m.model.m_stages[1].SetName(QStringLiteral("Dig"));
    const int strut = m.AddStrut(-1.0, 1);
    m.AddStrut(-2.0, 5);
    m.UseFreeEarth(1, strut);
    if (loaded) {
        m.model.m_surcharges = {Surcharge(10000.0, 0, 0.0, 0, -1), Surcharge(20000.0, 1, -6.0, 1, -1, 1.0, 2.0),
                                Surcharge(7000.0, 1, -6.0, 0, 1), Surcharge(-5000.0, 0, 0.0, 1, -1, 0.5, 1.0)};
        m.model.m_wallLoads = {WallLoad("Push", VekKervWallLoad::PointLoad, -3.0, -3.0, 50000.0, 0.0),
                               WallLoad("Pull", VekKervWallLoad::PointLoad, -4.0, -4.0, -30000.0, 0.0),
                               WallLoad("Band", VekKervWallLoad::UniformPressure, -1.0, -3.0, 10000.0, 0.0),
                               WallLoad("Tiny", VekKervWallLoad::LinearPressure, 0.0, -4.0, 0.0, 0.0005),
                               WallLoad("Later", VekKervWallLoad::PointLoad, -2.0, -2.0, 1000.0, 0.0, 2)};
    }
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(runner.DefaultSettings());
    return m;
}

void SavePicture(TolvanGraphicsRes& plot, const char* name)
{
    QImage image(QSize(1000, 800), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.Render(painter, QRectF(QPointF(0, 0), c_size), 96.0);
    painter.end();
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/%1.png").arg(QLatin1String(name)));
}

} // namespace

TEST(TolvanGraphicsRes, ProppedWall)
{
    StabilityTestModel m = Propped();
    ASSERT_EQ(m.Final(1).m_nResultCode, 0);
    TolvanGraphicsRes plot(m.model, 1, 0);
    plot.CalcExtents();
    const double toe = m.Final(1).GetToeLevel();
    // A third of the wall's height below the toe, a tenth above the ground.
    const double ymin = toe - (0.0 - toe) / 3.0;
    EXPECT_NEAR(plot.m_extents.ymin, ymin, 1e-9);
    EXPECT_NEAR(plot.m_extents.ymax, 0.1f * -ymin, 1e-6);
    EXPECT_NEAR(plot.m_extents.xmax, -plot.m_extents.xmin, 1e-12);

    const PlotRecorder rec = Record(plot);
    const QStringList texts = rec.Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Toe")));
    // The toe level with its unit, spaced as the strut force's.
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^-[0-9.]+ m$"))).size(), 1) << qPrintable(texts.join('|'));
    EXPECT_TRUE(texts.contains(QStringLiteral("STAGE 1 : Dig - Factor set Unfactored")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Strut 1"))); // drawn as the rotation strut
    EXPECT_FALSE(texts.contains(QStringLiteral("Strut 2"))); // not yet installed
    // Its force, the horizontal force the check found; no factor to tell.
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^-?[0-9.]+ kN/m horizontal$"))).size(), 1);
    for (const char* entry : {"Actual Pressures", "Water Pressure", "Moment", "Shear"})
        EXPECT_TRUE(texts.contains(QLatin1String(entry))) << entry;
    // The rotation strut (a shaft and two barbs) and the legend line share a pen.
    EXPECT_EQ(rec.WithPen(PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(1)).size(), 4u);
    // Pressures (two sides, twice), moment and shear: six polylines; the ground markers, outlined in the
    // model's colour, one a side.
    const QColor model = Pelix::PlotBase::LineColor(0);
    int polylines = 0;
    for (const auto& p : rec.Primitives())
        polylines += p.kind == PlotPrimitive::Kind::Polyline && p.pen != model ? 1 : 0;
    EXPECT_EQ(polylines, 6);
    EXPECT_EQ(rec.WithPen(PlotPrimitive::Kind::Polyline, model).size(), 2u);
    // Three axes, each a rounded value.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(plot.m_axes[slot].m_bShown) << slot;
    EXPECT_EQ(plot.m_axes[1].m_sTitle, QStringLiteral("Bending Moment [kN·m/m]"));

    // Switching every diagram off leaves no legend and the later axes hidden.
    plot.m_bShowPressures = plot.m_bShowBending = plot.m_bShowShear = false;
    plot.SetAxisScales();
    const QStringList bare = Record(plot).Texts();
    EXPECT_FALSE(bare.contains(QStringLiteral("Moment")));
    EXPECT_FALSE(plot.m_axes[1].m_bShown);
    EXPECT_FALSE(plot.m_axes[2].m_bShown);

    plot.m_bShowPressures = plot.m_bShowBending = plot.m_bShowShear = true;
    SavePicture(plot, "stability-graphics");
}

// Surcharges and wall loads acting in the shown stage: their labels, the
// span each surcharge's arrows cover and which way the arrows point.
TEST(TolvanGraphicsRes, SurchargesAndWallLoads)
{
    StabilityTestModel m = Propped(true);
    ASSERT_EQ(m.Final(1).m_nResultCode, 0);
    TolvanGraphicsRes plot(m.model, 1, 0);
    plot.m_bShowPressures = plot.m_bShowBending = plot.m_bShowShear = false;
    const PlotRecorder rec = Record(plot);
    const QStringList texts = rec.Texts();
    for (const char* shown : {"10.00 kPa", "20.00 kPa", "-5.00 kPa", "Push", "Pull", "Band"})
        EXPECT_TRUE(texts.contains(QLatin1String(shown))) << shown;
    for (const char* hidden : {"7.00 kPa", "Tiny", "Later"})
        EXPECT_FALSE(texts.contains(QLatin1String(hidden))) << hidden;

    const QColor colour = Pelix::PlotBase::LineColor(5);
    const double sx = plot.ScaleX(), sy = plot.ScaleY();
    // Surcharge arrows: vertical shafts (pen width 1) from the tail to the
    // load level, grouped by level and direction.
    struct Span { int left = INT_MAX, right = INT_MIN, arrows = 0; };
    std::map<std::pair<int, bool>, Span> spans;
    for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Line, colour)) {
        if (p.penWidth != 1 || p.points[0].x() != p.points[1].x())
            continue;
        Span& span = spans[{p.points[1].y(), p.points[0].y() < p.points[1].y()}];
        span.left = std::min(span.left, p.points[1].x());
        span.right = std::max(span.right, p.points[1].x());
        ++span.arrows;
    }
    const int ground = 0, dig = static_cast<int>(-6.0 * sy);
    const struct { int level; bool up; double left, right; } expected[] = {
        // left, the whole side: from beyond the ground marker and its level
        // "0" (14 mm from the edge) to the wall
        {ground, false, plot.Mapping().Extents().xmin * sx + 140, 0.0},
        {dig, false, 1.0 * sx, 3.0 * sx},               // right strip 1 m out, 2 m wide
        {ground, true, -1.5 * sx, -0.5 * sx},           // left strip pulling upwards
    };
    EXPECT_EQ(spans.size(), std::size(expected));
    for (const auto& e : expected) {
        const Span& span = spans[{e.level, e.up}];
        EXPECT_NEAR(span.left, e.left, 2.0) << e.level << e.up;
        EXPECT_NEAR(span.right, e.right, 2.0) << e.level << e.up;
        EXPECT_GE(span.arrows, 5) << e.level << e.up;
    }

    // Wall-load arrows (pen width 2): a pushing point load has its tip at
    // the wall, a pulling one at the far end; the band's arrows run from its
    // top to its bottom.
    std::map<int, std::set<int>> tips; // barb starts by level
    for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Line, colour))
        if (p.penWidth == 2 && p.points[0].y() != p.points[1].y())
            tips[p.points[0].y()].insert(p.points[0].x());
    const int reach = static_cast<int>(0.25f * static_cast<float>(plot.m_extents.xmax) * sx);
    EXPECT_EQ(tips[static_cast<int>(-3.0 * sy)], (std::set<int>{0}));
    EXPECT_EQ(tips[static_cast<int>(-4.0 * sy)], (std::set<int>{reach}));
    int bandArrows = 0;
    for (const auto& [y, xs] : tips)
        if (y <= static_cast<int>(-1.0 * sy) && y >= static_cast<int>(-3.0 * sy) && xs.count(0))
            ++bandArrows;
    EXPECT_GE(bandArrows, 4);
    EXPECT_TRUE(tips.count(static_cast<int>(-1.0 * sy)));

    // A model only checked for stability shows every surcharge and strut;
    // the shear keeps the spikes of the struts installed in the stage only.
    plot.m_bShowShear = true;
    const auto shearPoints = [&] {
        const auto shear = Record(plot).WithPen(PlotPrimitive::Kind::Polyline, colour);
        return shear.size() == 1 ? shear.front().points.size() : 0;
    };
    const int points = shearPoints();
    m.model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
    const QStringList all = Record(plot).Texts();
    EXPECT_TRUE(all.contains(QStringLiteral("7.00 kPa")));
    EXPECT_TRUE(all.contains(QStringLiteral("Strut 2")));
    EXPECT_GT(points, 0);
    EXPECT_EQ(shearPoints(), points);

    plot.m_bShowPressures = plot.m_bShowBending = true;
    m.model.m_nodeGenParams.m_bStabilityCheckOnly = 0;
    SavePicture(plot, "stability-graphics-loads");
}

// A stage the check skipped has no rows: soil only, no wall or diagrams,
// and a result set past the sets draws the same.
TEST(TolvanGraphicsRes, StageWithoutRows)
{
    StabilityTestModel m = Propped();
    for (int set : {0, 7}) {
        TolvanGraphicsRes plot(m.model, 0, set);
        const PlotRecorder rec = Record(plot);
        EXPECT_FALSE(rec.Texts().contains(QStringLiteral("Toe"))) << set;
        // No curve: the only polylines are the ground markers, in the model's colour.
        for (const auto& p : rec.Primitives())
            EXPECT_FALSE(p.kind == PlotPrimitive::Kind::Polyline && p.pen != Pelix::PlotBase::LineColor(0)) << set;
        EXPECT_TRUE(plot.m_extents.IsValid()) << set;
    }
}

// Each result set steps, prints and draws by its own codes: the weak set
// failed stage 2, which the strong one passed.
TEST(TolvanGraphicsRes, EachSetFollowsItsOwnCodes)
{
    TwoFactorSets m;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    ASSERT_TRUE(runner.RunChecks(runner.DefaultSettings()));
    ASSERT_NE(m.Final(2, 0).m_nResultCode, 0);
    ASSERT_EQ(m.Final(2, 1).m_nResultCode, 0);
    for (auto& set : m.model.m_setResults)
        set.m_vPlotList = {1, 2};
    const struct { int set; int last; std::vector<int> printed; } cases[] = {
        {0, 1, {1, 2}}, // the failed stage prints with its reason
        {1, 2, {1, 2}},
    };
    for (const auto& c : cases) {
        TolvanGraphicsRes plot(m.model, 1, c.set);
        EXPECT_EQ(plot.LastSucceededStage(), c.last) << c.set;
        EXPECT_EQ(plot.NextSucceededStage(), c.last == 2 ? 2 : -1) << c.set;
        EXPECT_EQ(plot.StagesToPrint(), c.printed) << c.set;
        // The plot reaches a third of the wall's height below the set's own toe.
        plot.CalcExtents();
        EXPECT_NEAR(plot.m_extents.ymin, 4.0 / 3.0 * m.Final(1, c.set).GetToeLevel(), 1e-9) << c.set;
        plot.SetStage(2);
        EXPECT_EQ(plot.PreviousSucceededStage(), 1) << c.set;
    }
}

// A free-earth stage whose check failed (passive resistance below the
// active, so that no toe balances the wall) says so and why on the plot, and
// its rotation strut carries no force label; a passed stage has no note.
TEST(TolvanGraphicsRes, FailedStageSaysWhy)
{
    StabilityTestModel m = Propped();
    TolvanGraphicsRes passed(m.model, 1, 0);
    EXPECT_TRUE(Record(passed).Texts().filter(QStringLiteral("failed")).isEmpty());

    m.model.m_materials[0].m_dKp = 0.2;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(runner.DefaultSettings());
    ASSERT_EQ(m.Final(1).m_nResultCode, static_cast<int>(TolvanResultCode::NoToeBalances));
    TolvanGraphicsRes plot(m.model, 1, 0);
    const QStringList texts = Record(plot).Texts();
    // In lines as wide as the frame holds.
    EXPECT_TRUE(texts.join(' ').contains(QStringLiteral("Stability check failed: ")
                                         + GetFailureReason(static_cast<int>(TolvanResultCode::NoToeBalances), 1)))
        << qPrintable(texts.join('|'));
    EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("kN/m$"))).isEmpty()) << qPrintable(texts.join('|'));
    SavePicture(plot, "stability-graphics-failed");
    // A skipped stage gives its reason too.
    plot.SetStage(0);
    EXPECT_TRUE(Record(plot).Texts().contains(QStringLiteral("Analysis skipped: Initial stage")));
}

// With a factor on effects of actions the shear spike at the strut reaches
// the factored shear just above it: 1.35 x Ka g z^2 / 2 = 4.5 kN/m at 1 m.
TEST(TolvanGraphicsRes, ShearSpikeCarriesTheShearsFactor)
{
    FactoredProppedWall m;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(runner.DefaultSettings());
    const auto& result = m.Final(1);
    ASSERT_EQ(result.m_nResultCode, 0);
    TolvanGraphicsRes plot(m.model, 1, 0);
    plot.m_bShowPressures = plot.m_bShowBending = false;
    const PlotRecorder rec = Record(plot);
    const auto shear = rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(5));
    ASSERT_EQ(shear.size(), 1u);
    // Logical x per N/m, from the row at -3 m.
    const auto row = std::find_if(result.m_vRows.begin(), result.m_vRows.end(),
                                  [](const auto& r) { return std::abs(r.m_dElevation + 3.0) < 1e-6; });
    ASSERT_NE(row, result.m_vRows.end());
    std::vector<int> atStrut, atThree;
    for (const QPoint& p : shear.front().points) {
        if (p.y() == static_cast<int>(-1.0 * plot.ScaleY()))
            atStrut.push_back(p.x());
        if (p.y() == static_cast<int>(-3.0 * plot.ScaleY()))
            atThree.push_back(p.x());
    }
    ASSERT_EQ(atThree.size(), 1u);
    const double perNewton = atThree.front() / row->m_dShearForce;
    EXPECT_TRUE(std::any_of(atStrut.begin(), atStrut.end(), [&](int x) { return std::abs(x - perNewton * 4500.0) <= 2.0; }))
        << "spike ends not at 4.5 kN/m";
}

// The rotation strut's force at equilibrium shows as a spike in the shear
// diagram at its level.
TEST(TolvanGraphicsRes, RotationStrutSpikeInTheShear)
{
    StabilityTestModel m = Propped();
    const auto& result = m.Final(1);
    ASSERT_EQ(result.m_nResultCode, 0);
    ASSERT_GT(std::abs(result.m_dStrutForce), 1000.0);
    TolvanGraphicsRes plot(m.model, 1, 0);
    plot.m_bShowPressures = plot.m_bShowBending = false;
    const PlotRecorder rec = Record(plot);
    const auto shear = rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(5));
    ASSERT_EQ(shear.size(), 1u);
    const auto& points = shear.front().points;
    // The logical x per unit of shear, from a row away from the strut.
    const auto rowAt = [&](double level) {
        return std::find_if(result.m_vRows.begin(), result.m_vRows.end(),
                            [&](const auto& r) { return std::abs(r.m_dElevation - level) < 1e-6; });
    };
    const auto far = rowAt(-3.0), atStrut = rowAt(-1.0);
    ASSERT_NE(far, result.m_vRows.end());
    ASSERT_NE(atStrut, result.m_vRows.end());
    const auto xsAt = [&](double level) {
        std::vector<int> xs;
        for (const QPoint& p : points)
            if (p.y() == static_cast<int>(level * plot.ScaleY()))
                xs.push_back(p.x());
        return xs;
    };
    ASSERT_EQ(xsAt(-3.0).size(), 1u);
    const double perNewton = xsAt(-3.0).front() / far->m_dShearForce;
    const std::vector<int> xs = xsAt(-1.0);
    const auto near = [&](double shear) {
        return std::any_of(xs.begin(), xs.end(), [&](int x) { return std::abs(x - perNewton * shear) <= 2.0; });
    };
    EXPECT_TRUE(near(atStrut->m_dShearForce));
    EXPECT_TRUE(near(atStrut->m_dShearForce + result.m_dStrutForce)); // the spike
}

// A free-earth stage held by several props is drawn from its lowest prop
// down (IntegralBridgeExpansionFails.json as read from disk, stage 2: props
// at -1 and 0 m, dug 5 m): the shear starts at the prop at 0 and steps there
// to the prop's force, the shear just below it.
TEST(TolvanGraphicsRes, ShearBelowSeveralPropsStartsAtTheLowest)
{
    SilentDocUIServices docUi;
    CKervDoc doc(&docUi);
    doc.SetAutomationMode(true);
    ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json")));
    KervData& model = doc.ModelData();
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(model, ui);
    runner.PresetStageBlocks();
    runner.RunChecks(runner.DefaultSettings());
    const auto& result = model.m_setResults[0].m_vStabResults[2];
    ASSERT_EQ(result.m_nResultCode, 0);
    ASSERT_TRUE(model.m_stages[2].m_StabilityParams.IsMultiPropFreeEarth());
    TolvanGraphicsRes plot(model, 2, 0);
    plot.m_bShowPressures = plot.m_bShowBending = false;
    const PlotRecorder rec = Record(plot);
    const auto shear = rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(5));
    ASSERT_EQ(shear.size(), 1u);
    const auto& points = shear.front().points;
    ASSERT_GT(points.size(), 4);
    // The logical x per N/m, from the row 0.3 m below the prop.
    const auto& below = result.m_vRows[3];
    ASSERT_EQ(points[4].y(), static_cast<int>(below.m_dElevation * plot.ScaleY()));
    const double perNewton = points[4].x() / below.m_dShearForce;
    const int prop = static_cast<int>(-1.0 * plot.ScaleY());
    EXPECT_EQ(points[0].y(), prop);
    EXPECT_EQ(points[1].y(), prop);
    EXPECT_NEAR(points[0].x(), 0.0, 2.0);
    EXPECT_NEAR(points[1].x(), -perNewton * result.m_dStrutForce, 2.0);
}

// The ground is labelled on both sides, also where the dug side's list
// starts with a removed layer, and the soil, the water line and the toe
// mark reach the edges of the plot as the view maps it.
TEST(TolvanGraphicsRes, GroundLabelsAndFillsToTheMappedEdges)
{
    StabilityTestModel m = Propped();
    m.model.m_stages[1].m_vRightLayers = {Pelix::Data::VekLayer(0.0, 0), Pelix::Data::VekLayer(-6.0, 1)};
    StabilityTestModel::SetWaterTable(m.model.m_stages[1].m_RightWater, -7.0);
    TolvanGraphicsRes plot(m.model, 1, 0);
    plot.m_bShowPressures = plot.m_bShowBending = plot.m_bShowShear = false;
    PlotRecorder rec(96.0);
    plot.Draw(rec, QRectF(0, 0, 2000, 600), 96.0); // wider than the extents: the mapping widens x
    const Pelix::PlotExtents& shown = plot.Mapping().Extents();
    ASSERT_LT(shown.xmin, plot.m_extents.xmin - 0.1);
    const QStringList texts = rec.Texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("0"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("-6"))) << texts.join('|').toStdString();
    const int left = static_cast<int>(shown.xmin * plot.ScaleX());
    const int right = static_cast<int>(shown.xmax * plot.ScaleX());
    int leftmost = INT_MAX, rightmost = INT_MIN;
    for (const PlotPrimitive& p : rec.Primitives())
        if (p.kind == PlotPrimitive::Kind::Rectangle && p.brushStyle != Pelix::PlotBrushStyle::None) // soil
            for (const QPoint& q : p.points) {
                leftmost = std::min(leftmost, q.x());
                rightmost = std::max(rightmost, q.x());
            }
    EXPECT_EQ(leftmost, left);
    EXPECT_EQ(rightmost, right);
    bool waterToEdge = false, toeToEdge = false;
    // A line reaches the edge at either end.
    const auto reaches = [&](const PlotPrimitive& p) { return std::max(p.points[0].x(), p.points[1].x()) == right; };
    for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(2)))
        waterToEdge = waterToEdge || reaches(p);
    for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(8)))
        toeToEdge = toeToEdge || reaches(p);
    EXPECT_TRUE(waterToEdge);
    EXPECT_TRUE(toeToEdge);
}

// Levels read alike in the stability plot and the input views: the toe and
// the ground levels in the form the reports write levels (two decimals),
// in metres and in feet; not the toe to four figures beside a ground of one.
TEST(TolvanGraphicsRes, LevelsInTheFormOfTheInputViews)
{
    using Pelix::Data::CUnit;
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        StabilityTestModel m = Propped();
        m.model.m_stages[1].m_vRightLayers = {Pelix::Data::VekLayer(-1.23456, 1)};
        m.model.Units().SetSystem(system);
        TolvanGraphicsRes plot(m.model, 1, 0);
        const QStringList texts = Record(plot).Texts();
        const double c = m.model.Units().Conversion(Pelix::Dimension::Length);
        const QString unit = m.model.Units().Label(Pelix::Dimension::Length, false, false);
        const QString where = system == CUnit::System::Metric ? "metric: " : "US: ";
        const QString toe = ModelDrawing::ReportValueLabel(c * m.Final(1).m_vRows.back().m_dElevation, unit);
        EXPECT_TRUE(texts.contains(toe)) << qPrintable(where + toe + " in " + texts.join('|'));
        const QString ground = ModelDrawing::ReportValue(c * -1.23456);
        EXPECT_TRUE(texts.contains(ground)) << qPrintable(where + ground + " in " + texts.join('|'));
    }
}

// A water profile of two points on the dug side: two piezometers, or with
// the first water point only, the table its first point gives (2 m of head
// over -7 m) and nothing of the second point.
TEST(TolvanGraphicsRes, FirstWaterPointOnlyDrawsTheTableAlone)
{
    StabilityTestModel m = Propped();
    auto& water = m.model.m_stages[1].m_RightWater;
    water.SetUnitWeight(10000.0);
    water.m_vPoints = {Pelix::Data::VekGroundWater::Point(0.0, -7.0, 20000.0),
                       Pelix::Data::VekGroundWater::Point(0.0, -9.0, 40000.0)};
    for (int firstOnly : {0, 1}) {
        m.model.m_tolvanOptions.m_bFirstWaterPointOnly = firstOnly;
        TolvanGraphicsRes plot(m.model, 1, 0);
        plot.m_bShowPressures = plot.m_bShowBending = plot.m_bShowShear = false;
        const PlotRecorder rec = Record(plot);
        int piezometers = 0, tables = 0;
        for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Ellipse, Pelix::PlotBase::LineColor(2)))
            piezometers += p.points[0].x() > 0;
        for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(2)))
            if (std::max(p.points[0].x(), p.points[1].x()) > 0) {
                ++tables;
                EXPECT_EQ(p.points[0].y(), static_cast<int>(-5.0 * plot.ScaleY()));
            }
        EXPECT_EQ(piezometers, firstOnly ? 0 : 2) << "first point only " << firstOnly;
        EXPECT_EQ(tables, firstOnly ? 1 : 0) << "first point only " << firstOnly;
    }
}

namespace {

// Accepts the stability check's dialog as it stands.
class AcceptingStabilityPrompter : public IStabilityCheckPrompter
{
public:
    bool RunDialog(CKervDoc&, StabilityCheckChoices&) override { return true; }
    bool NodeGenerationDataUnsaved(CKervDoc&) override { return false; }
    void GenerateNodes(CKervDoc&) override {}
};

} // namespace

// A model analysed and then checked: the analysis generates Westergaard
// water loads at nodes ("Generated Water Seismic Load"), the check a
// pressure per below-water layer ("Generated Water Seismic Load 1"). Once
// the Output report of set 0 has put that set's analysis loads back into
// the model, the stability graphics still draw the loads the set's check
// applied.
TEST(TolvanGraphicsRes, DrawsTheSeismicLoadsTheSetsCheckApplied)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    KervData& model = doc.ModelData();
    model = SeismicCantilever::Model(-1.0);
    model.m_materials[0].m_Seismic.m_cPervious = 1;
    QString findings;
    ASSERT_NE(doc.AnalyseChecked(nullptr, findings), CheckDataErrors) << findings.toStdString();
    AcceptingStabilityPrompter prompter;
    ASSERT_TRUE(StabilityCheckCommand(doc, prompter).Execute());
    ASSERT_EQ(model.m_setResults.size(), 2u);
    model.RegenerateSeismicLoads(&model.m_setResults[0].m_FactorSet, 0);
    ASSERT_TRUE(std::any_of(model.m_wallLoads.begin(), model.m_wallLoads.end(), [](const auto& load) {
        return load.Name() == QStringLiteral("Generated Water Seismic Load");
    }));

    TolvanGraphicsRes plot(model, 1, 0);
    // The texts in the order drawn, a label's lines one after another (a label beside its load may break).
    const QString texts = Record(plot).Texts().join(QLatin1Char(' '));
    // Each label gives the load's value after its name.
    const QString value = QStringLiteral(" -?[0-9.]+ (kPa|kN/m)( to -?[0-9.]+ kPa)?");
    EXPECT_TRUE(texts.contains(QRegularExpression(QStringLiteral("Generated Water Seismic Load 1") + value))) << texts.toStdString();
    EXPECT_FALSE(texts.contains(QRegularExpression(QStringLiteral("Generated Water Seismic Load") + value))) << texts.toStdString();
}

// The rotation strut's label gives the force the check found, which no
// factor on effects of actions multiplies, and says so beside a shear
// diagram that carries the factor (1.35 here).
TEST(TolvanGraphicsRes, RotationStrutLabelSaysItIsUnfactored)
{
    FactoredProppedWall m;
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(runner.DefaultSettings());
    ASSERT_EQ(m.Final(1).m_nResultCode, 0);
    TolvanGraphicsRes plot(m.model, 1, 0);
    const QStringList labels =
        Record(plot).Texts().filter(QRegularExpression(QStringLiteral("^-?[0-9.]+ kN/m horizontal, unfactored$")));
    ASSERT_EQ(labels.size(), 1);
    const double shown = labels.front().split(' ').front().toDouble();
    EXPECT_NEAR(shown, m.Final(1).m_dStrutForce / 1000.0, 5e-4 * std::abs(shown));
}

// A wall dug 6 m with water at the ground on both sides (Ka 1/3, Kp 3,
// gamma 14 kN/m3), free earth about a strut at -1 m: the pore pressure,
// gamma_w times the depth (9.81 kN/m3 x 8.47 m = 83 kPa at the toe), exceeds
// every effective pressure, and the pressure axis reads the drawn diagrams
// at their own values: where the toe's pore pressure is drawn the axis reads
// 9.81 x the toe's depth.
TEST(TolvanGraphicsRes, PressureAxisReadsTheDrawnPorePressure)
{
    StabilityTestModel m;
    m.model.m_materials[0].m_dUnitWeight = 14000.0;
    for (double front : {0.0, -6.0}) {
        const int stage = m.AddStage(0.0, front);
        Pelix::Data::VekKervStage& s = m.model.m_stages[stage];
        StabilityTestModel::SetWaterTable(s.m_LeftWater, 0.0);
        StabilityTestModel::SetWaterTable(s.m_RightWater, front);
        s.m_LeftWater.SetUnitWeight(9810.0);
        s.m_RightWater.SetUnitWeight(9810.0);
    }
    m.UseFreeEarth(1, m.AddStrut(-1.0, 1));
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(runner.DefaultSettings());
    const auto& result = m.Final(1);
    ASSERT_EQ(result.m_nResultCode, 0);
    const double toe = result.GetToeLevel();
    TolvanGraphicsRes plot(m.model, 1, 0);
    plot.m_bShowBending = plot.m_bShowShear = false;
    const PlotRecorder rec = Record(plot);
    const auto pore = rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(2));
    ASSERT_EQ(pore.size(), 2u); // left and right
    ASSERT_FALSE(pore.front().points.isEmpty());
    const QPoint atToe = pore.front().points.back();
    ASSERT_EQ(atToe.y(), static_cast<int>(toe * plot.ScaleY()));
    ASSERT_TRUE(plot.m_axes[0].m_bShown);
    const double read = std::abs(atToe.x()) / plot.ScaleX() * plot.m_axes[0].m_dValuePerWorld;
    const double hand = 9.81 * -toe; // kPa
    EXPECT_GT(hand, 80.0);
    EXPECT_NEAR(read, hand, 0.01 * hand);
}

// The shear diagram has its own scale, which fills the plot in any unit
// system: in US units a shear of a few kip/ft over a plot some 30 ft wide
// still spans at least a third of the half-width, as the moment does.
TEST(TolvanGraphicsRes, ShearAndMomentFillThePlotInEveryUnitSystem)
{
    for (Pelix::Data::CUnit::System system : {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary}) {
        StabilityTestModel m = Propped();
        m.model.Units().SetSystem(system);
        TolvanGraphicsRes plot(m.model, 1, 0);
        plot.m_bShowPressures = false;
        plot.m_bShowBending = plot.m_bShowShear = true;
        const PlotRecorder rec = Record(plot);
        const int half = static_cast<int>(plot.m_extents.xmax * plot.ScaleX());
        for (int colour : {3, 5}) {
            int reach = 0;
            for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(colour)))
                for (const QPoint& q : p.points)
                    reach = std::max(reach, std::abs(q.x()));
            EXPECT_GE(reach, half / 3) << (colour == 3 ? "moment" : "shear")
                                       << (system == Pelix::Data::CUnit::System::Metric ? " metric" : " US");
            EXPECT_LE(reach, half + 2);
        }
    }
}

// A left water profile of three points (19.62, 39.24 and 58.86 kPa at -4, -6
// and -8 m, water 9.81 kN/m3) is drawn point by point with each pressure;
// with the options' first point only, just the first point is drawn, as the
// water table its head puts 2 m above it, with its pressure.
TEST(TolvanGraphicsRes, FirstWaterPointOnly)
{
    StabilityTestModel m = Propped();
    Pelix::Data::VekGroundWater& water = m.model.m_stages[1].m_LeftWater;
    water.SetUnitWeight(9810.0);
    water.m_vPoints = {Pelix::Data::VekGroundWater::Point(0.0, -4.0, 19620.0),
                       Pelix::Data::VekGroundWater::Point(0.0, -6.0, 39240.0),
                       Pelix::Data::VekGroundWater::Point(0.0, -8.0, 58860.0)};
    const QColor blue = Pelix::PlotBase::LineColor(2);
    const struct { int firstOnly; int points; std::vector<double> tables; QStringList labels; } cases[] = {
        {0, 3, {}, {"19.62", "39.24", "58.86"}},
        {1, 0, {-2.0}, {"19.62"}},
    };
    for (const auto& c : cases) {
        m.model.m_tolvanOptions.m_bFirstWaterPointOnly = c.firstOnly;
        TolvanGraphicsRes plot(m.model, 1, 0);
        plot.m_bShowPressures = plot.m_bShowBending = plot.m_bShowShear = false;
        const PlotRecorder rec = Record(plot);
        EXPECT_EQ(rec.WithPen(PlotPrimitive::Kind::Ellipse, blue).size(), static_cast<size_t>(c.points)) << c.firstOnly;
        std::vector<double> tables;
        for (const PlotPrimitive& line : rec.WithPen(PlotPrimitive::Kind::Line, blue))
            tables.push_back(line.points[0].y() / plot.ScaleY());
        ASSERT_EQ(tables.size(), c.tables.size()) << c.firstOnly;
        for (size_t i = 0; i < tables.size(); ++i)
            EXPECT_NEAR(tables[i], c.tables[i], 0.01) << c.firstOnly;
        QStringList labels;
        for (const PlotPrimitive& p : rec.Primitives())
            if (p.kind == PlotPrimitive::Kind::Text && p.textColour == blue)
                labels << p.text;
        EXPECT_EQ(labels, c.labels) << c.firstOnly;
    }
}

// A strut's arrow points the way its horizontal force acts on the wall: a
// push at the wall, a pull (negative force) away from it.
TEST(TolvanGraphicsRes, StrutArrowsPointTheWayTheirForceActs)
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -3.0);
    m.AddStrut(-1.0, 1, 5000.0);
    m.AddStrut(-2.0, 1, -5000.0);
    TolvanGraphicsRes plot(m.model, 1, 0);
    plot.m_bShowPressures = plot.m_bShowBending = plot.m_bShowShear = false;
    const PlotRecorder rec = Record(plot);
    std::map<int, std::set<int>> tips; // barb starts by level
    for (const PlotPrimitive& p : rec.WithPen(PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(0)))
        if (p.penWidth == 4 && p.points[0].y() != p.points[1].y())
            tips[p.points[0].y()].insert(p.points[0].x());
    const int reach = static_cast<int>(0.25f * static_cast<float>(plot.m_extents.xmax) * plot.ScaleX());
    EXPECT_EQ(tips[static_cast<int>(-1.0 * plot.ScaleY())], (std::set<int>{0}));
    EXPECT_EQ(tips[static_cast<int>(-2.0 * plot.ScaleY())], (std::set<int>{reach}));
}

// The seismic cantilever (EC8 Mononobe-Okabe, kh 0.2) analysed and checked:
// the plot labels the seismic soil load the set's check applied with its
// pressures and unit, as the check's report lists them, in metric and US
// units, and draws it in a colour of its own that the legend names, apart
// from the shear curve's magenta.
TEST(TolvanGraphicsRes, SeismicLoadIsLabelledWithItsValueInItsOwnColour)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    KervData& model = doc.ModelData();
    model = SeismicCantilever::Model();
    QString findings;
    ASSERT_NE(doc.AnalyseChecked(nullptr, findings), CheckDataErrors) << findings.toStdString();
    AcceptingStabilityPrompter prompter;
    ASSERT_TRUE(StabilityCheckCommand(doc, prompter).Execute());
    const auto* data = TolvanSetResults(model, 0).CalcData(1);
    ASSERT_TRUE(data);
    const auto soil = std::find_if(data->m_vSeismicLoads.begin(), data->m_vSeismicLoads.end(),
                                   [](const auto& load) { return load.GetIsSeismic(); });
    ASSERT_NE(soil, data->m_vSeismicLoads.end());
    ASSERT_EQ(soil->GetLoadDistribution(), Pelix::Data::VekKervWallLoad::LinearPressure);
    using System = Pelix::Data::CUnit::System;
    for (const auto& [system, unit] : {std::pair{System::Metric, "kPa"}, std::pair{System::USCustomary, "ksf"}}) {
        SCOPED_TRACE(unit);
        model.Units().SetSystem(system);
        const double toShown = model.Units().Conversion(Pelix::Dimension::Stress);
        TolvanGraphicsRes plot(model, 1, 0);
        const PlotRecorder rec = Record(plot);
        // A pressure that is the same at top and base is given once.
        const QRegularExpression label(QStringLiteral("^%1 (-?[0-9.]+) %2(?: to (-?[0-9.]+) %2)?$")
                                           .arg(QRegularExpression::escape(soil->Name()), QLatin1String(unit)));
        std::vector<PlotPrimitive> labels;
        for (const PlotPrimitive& p : rec.Primitives())
            if (p.kind == PlotPrimitive::Kind::Text && label.match(p.text).hasMatch())
                labels.push_back(p);
        ASSERT_EQ(labels.size(), 1u) << rec.Texts().join('|').toStdString();
        const QRegularExpressionMatch m = label.match(labels.front().text);
        EXPECT_NEAR(m.captured(1).toDouble(), soil->m_dTopPressure * toShown, 0.005 * std::abs(soil->m_dTopPressure * toShown) + 1e-4);
        const double base = m.captured(2).isEmpty() ? m.captured(1).toDouble() : m.captured(2).toDouble();
        EXPECT_NEAR(base, soil->m_dBasePressure * toShown, 0.005 * std::abs(soil->m_dBasePressure * toShown) + 1e-4);
        const QColor shear = Pelix::PlotBase::LineColor(5);
        EXPECT_NE(labels.front().textColour, shear);
        EXPECT_TRUE(rec.WithPen(PlotPrimitive::Kind::Line, labels.front().textColour).size() > 3) << "arrows in the label's colour";
        const auto legend = std::find_if(rec.Primitives().begin(), rec.Primitives().end(), [](const PlotPrimitive& p) {
            return p.kind == PlotPrimitive::Kind::Text && p.text == QStringLiteral("Seismic load");
        });
        ASSERT_NE(legend, rec.Primitives().end()) << rec.Texts().join('|').toStdString();
        EXPECT_EQ(legend->textColour, labels.front().textColour);
    }
}

// The legend says which curves the set's partial factors changed: a set
// whose only factor is 1.35 on effects of actions leaves the pressures as
// they are and multiplies moments and shears; one that divides tan phi' by
// 1.25 factors the pressures and, through them, the moments and shears; a
// set of ones marks nothing.
TEST(TolvanGraphicsRes, LegendMarksTheFactoredCurves)
{
    const struct Case
    {
        double strength, effects;
        QStringList legend;
    } cases[] = {
        {1.0, 1.35, {"Actual Pressures", "Water Pressure", "Moment (x 1.35 on effects)", "Shear (x 1.35 on effects)"}},
        {1.25, 1.0, {"Actual Pressures (factored)", "Water Pressure", "Moment (factored)", "Shear (factored)"}},
        {1.0, 1.0, {"Actual Pressures", "Water Pressure", "Moment", "Shear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.legend.join('|').toStdString());
        FactoredProppedWall m;
        auto& set = m.model.m_factorSets.front();
        set.SetFactor(Pelix::VekGlobal::FactorType(0), c.strength);
        set.m_dEffectsFactor = c.effects;
        SilentStabilityUiServices ui;
        StabilityCheckRunner runner(m.model, ui);
        runner.RunChecks(runner.DefaultSettings());
        ASSERT_EQ(m.Final(1).m_nResultCode, 0);
        TolvanGraphicsRes plot(m.model, 1, 0);
        const QStringList texts = Record(plot).Texts();
        for (const QString& entry : c.legend)
            EXPECT_TRUE(texts.contains(entry)) << entry.toStdString() << ": " << texts.join('|').toStdString();
    }
}

// The 3 m cantilever checked at 1 m: its moment curve passes through the
// peak between the levels -4 and -5 m, at -4.5 m where the shear is zero
// (67.50 kN.m/m by hand, not the 61.11 of the level -4 m), marked there, in
// metres and in feet, dug on either side.
TEST(TolvanGraphicsRes, MomentCurveReachesAndMarksTheLargestMoment)
{
    using Pelix::Data::CUnit;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
    for (const bool dugOnRight : {true, false}) {
        SCOPED_TRACE(testing::Message() << (system == CUnit::System::Metric ? "metres" : "feet")
                                        << (dugOnRight ? ", dug right" : ", dug left"));
        StabilityTestModel m;
        m.model.m_tolvanOptions.m_dInterval = 1.0;
        m.AddStage(0.0, 0.0);
        if (dugOnRight)
            m.AddStage(0.0, -3.0);
        else
            m.AddStage(-3.0, 0.0);
        SilentStabilityUiServices ui;
        StabilityCheckRunner runner(m.model, ui);
        runner.RunChecks(runner.DefaultSettings());
        ASSERT_EQ(m.Final(1).m_nResultCode, 0);
        m.model.Units().SetSystem(system);
        TolvanGraphicsRes plot(m.model, 1, 0);
        plot.m_bShowPressures = plot.m_bShowShear = false;
        const PlotRecorder rec = Record(plot);
        const auto moment = rec.WithPen(PlotPrimitive::Kind::Polyline, Pelix::PlotBase::LineColor(3));
        ASSERT_EQ(moment.size(), 1u);
        const QPolygon& curve = moment.front().points;
        const auto widest = std::max_element(curve.begin(), curve.end(),
                                             [](const QPoint& a, const QPoint& b) { return std::abs(a.x()) < std::abs(b.x()); });
        const double c = m.model.Units().Conversion(Pelix::Dimension::Length);
        EXPECT_NEAR(widest->y(), -4.5 * c * plot.ScaleY(), 1.0);
        // The level -4 m is 61.11 / 67.50 of the peak's width.
        const auto atFour = std::find_if(curve.begin(), curve.end(), [&](const QPoint& p) {
            return std::abs(p.y() - (-4.0 * c * plot.ScaleY())) <= 1.0;
        });
        ASSERT_NE(atFour, curve.end());
        EXPECT_NEAR(static_cast<double>(atFour->x()) / widest->x(), 61.111 / 67.5, 0.01);
        // The peak is marked with a ring of the curve's colour.
        const auto rings = rec.WithPen(PlotPrimitive::Kind::Ellipse, Pelix::PlotBase::LineColor(3));
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(QRect(rings.front().points[0], rings.front().points[1]).normalized().center(), *widest);
    }
}
