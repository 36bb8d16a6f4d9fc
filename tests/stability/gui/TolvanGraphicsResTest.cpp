// The stability graphics on the recorder: extents, wall and toe, struts
// drawn by stage, diagram axes, and a picture of a propped wall.
#include "stability/gui/core/TolvanGraphicsRes.h"

#include "platform/gui/core/PlotRecorder.h"
#include "stability/StabilityCheckRunner.h"
#include "stability/StabilityTestModel.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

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

// A wall dug 6 m, propped at -1 m about which it rotates; a second strut
// comes in a later stage.
StabilityTestModel Propped()
{
    StabilityTestModel m;
    m.AddStage(0.0, 0.0);
    m.AddStage(0.0, -6.0);
    m.model.m_stages[1].SetName(QStringLiteral("Dig"));
    const int strut = m.AddStrut(-1.0, 1);
    m.AddStrut(-2.0, 5);
    m.UseFreeEarth(1, strut);
    SilentStabilityUiServices ui;
    StabilityCheckRunner runner(m.model, ui);
    runner.RunChecks(runner.DefaultSettings());
    return m;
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
    EXPECT_TRUE(texts.contains(QStringLiteral("STAGE 1 : Dig")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Strut 1"))); // drawn as the rotation strut
    EXPECT_FALSE(texts.contains(QStringLiteral("Strut 2"))); // not yet installed
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^-?[0-9.]+kN/m$"))).size(), 1); // its force
    for (const char* entry : {"Actual Pressures", "Water Pressure", "Moment", "Shear"})
        EXPECT_TRUE(texts.contains(QLatin1String(entry))) << entry;
    // The rotation strut (a shaft and two barbs) and the legend line share a pen.
    EXPECT_EQ(rec.WithPen(PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(1)).size(), 4u);
    // Pressures (two sides, twice), moment and shear: six polylines.
    int polylines = 0;
    for (const auto& p : rec.Primitives())
        polylines += p.kind == PlotPrimitive::Kind::Polyline ? 1 : 0;
    EXPECT_EQ(polylines, 6);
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
    QImage image(QSize(1000, 800), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot.Render(painter, QRectF(QPointF(0, 0), c_size), 96.0);
    painter.end();
    QDir().mkpath(QStringLiteral("screenshots"));
    image.save(QStringLiteral("screenshots/stability-graphics.png"));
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
        for (const auto& p : rec.Primitives())
            EXPECT_NE(p.kind, PlotPrimitive::Kind::Polyline) << set;
        EXPECT_TRUE(plot.m_extents.IsValid()) << set;
    }
}
