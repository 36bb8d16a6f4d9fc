// The "Data Entry View" on screen: mouse scripts through its frame, the
// status pane, the frame's commands, pictures of the bundled example, and
// surcharge arrows in metres and in feet.
#include "DataEntryFixture.h"
#include "PlotRecording.h"
#include "ResultsFixture.h"
#include "common/Screenshot.h"

#include "graphics/DataFrame.h"
#include "graphics/DataStatusPane.h"
#include "graphics/GraphicsData.h"
#include "graphics/core/DataEntryPlot.h"
#include "graphics/core/ModelDrawing.h"
#include "platform/gui/core/PlotRecorder.h"
#include "platform/util/CUnit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

using Mode = CKervDoc::GraphicalInputMode;

namespace {

// The device point of a world point in the view's last drawing.
QPoint At(GraphicsData& view, double x, double level)
{
    return view.Plot().Mapping().WorldToDevice(QPointF(x, level)).toPoint();
}

// A mouse move without a button (QTest's needs a window system to arrive).
void MoveTo(QWidget& widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

void ShowFrame(DataFrame& frame)
{
    frame.resize(520, 760);
    frame.show();
    frame.grab();  // lays the plot out
}

} // namespace

TEST(DataEntryView, MouseEditsThroughTheFrame)
{
    DataEntryModel m;
    DataFrame frame(m.doc);
    frame.View().SetDialogs(m.dialogs);
    ShowFrame(frame);
    GraphicsData& view = frame.View();

    MoveTo(view, At(view, 2.0, 3.0));
    EXPECT_TRUE(view.IsCaptured());
    EXPECT_EQ(frame.Pane().LevelText(), "   3.0") << "one decimal";
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(view, 2.0, 3.0));
    ASSERT_EQ(m.Stage(1).NumNodes(), 5);
    EXPECT_NEAR(m.Levels(1)[3], 3.0, 0.051);

    // Soil zones: select two nodes, then the right press asks for the zone.
    frame.OnSoilZonesMode();
    EXPECT_EQ(m.doc.m_graphicalInputMode, Mode::SoilZones);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, At(view, -2.0, 8.0));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, At(view, -2.0, 5.0));
    EXPECT_EQ(frame.Pane().SelectionFromText(), "2");
    EXPECT_EQ(frame.Pane().SelectionToText(), "3");
    frame.grab();
    SaveScreenshot(frame, "graphics_data_entry_selection");
    m.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 2; });
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, At(view, -2.0, 5.0));
    EXPECT_EQ(m.Stage(1).m_vNodes[1].GetLeftZone(), 2);
    EXPECT_EQ(m.Stage(1).m_vNodes[2].GetLeftZone(), 2);
    EXPECT_EQ(frame.Pane().SelectionFromText(), " ");

    // A press outside the plot area edits nothing.
    frame.OnNodeLevelsMode();
    MoveTo(view, QPoint(2, 2));
    EXPECT_FALSE(view.IsCaptured());
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(m.Stage(1).NumNodes(), 5);
}

// Another window made active takes the mouse from the view: no capture,
// the arrow cursor, an empty level box.
TEST(DataEntryView, DeactivatedViewLetsTheMouseGo)
{
    DataEntryModel m;
    DataFrame frame(m.doc);
    ShowFrame(frame);
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    GraphicsData& view = frame.View();
    MoveTo(view, At(view, 2.0, 3.0));
    ASSERT_TRUE(view.IsCaptured());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(view.IsCaptured());
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(frame.Pane().LevelText().trimmed().isEmpty());
}

TEST(DataEntryView, ProblemRangeAndStrata)
{
    DataEntryModel m;
    DataFrame frame(m.doc);
    ShowFrame(frame);
    ScriptedInputDialogs dialogs;
    dialogs.m_params.Ok([](ParamsValues& v) { v.m_fSnapInterval = 0.5f; });
    frame.OnProblemRange(&dialogs);
    EXPECT_FLOAT_EQ(frame.View().Plot().m_fSnapInterval, 0.5f);
    EXPECT_EQ(frame.Range().m_bProblemRangeSet, 0) << "levels left as they were";
    dialogs.m_params.Ok([](ParamsValues& v) {
        v.m_fMinLevel = -20.0f;
        v.m_fMaxLevel = 12.0f;
    });
    frame.OnProblemRange(&dialogs);
    EXPECT_EQ(frame.Range().m_bProblemRangeSet, 1);
    frame.View().Plot().CalcExtents();
    EXPECT_DOUBLE_EQ(frame.View().Plot().m_extents.ymin, -20.0);
    EXPECT_DOUBLE_EQ(frame.View().Plot().m_extents.ymax, 12.0);
    dialogs.m_params.Cancel();
    frame.OnProblemRange(&dialogs);
    EXPECT_FLOAT_EQ(frame.Range().m_fProblemBottom, -20.0f);

    frame.OnToggleStrata();
    EXPECT_EQ(frame.View().Plot().m_bShowStrata, 0);
    m.doc.m_graphicalInputMode = Mode::Water;
    EXPECT_EQ(frame.HelpTopic(), 165);
    m.doc.m_graphicalInputMode = Mode::NodeLevels;
    EXPECT_EQ(frame.HelpTopic(), 167);
}

TEST(DataEntryView, PicturesOfTheBundledExample)
{
    std::unique_ptr<CKervDoc> doc = AnalysedProppedWall();
    DataFrame frame(*doc);
    ShowFrame(frame);
    SaveScreenshot(frame, "graphics_data_entry_propped_wall");
    doc->ModelData().m_nodeGenParams.m_nNodeGeneration = 0;
    doc->m_nCurrentStage = 1;
    frame.grab();
    SaveScreenshot(frame, "graphics_data_entry_propped_wall_manual");
}

// A surcharge's arrows keep their paper length in feet (8 mm: the same
// logical length as in metres) and end below their pressure label, which
// none of them reaches into.
TEST(DataEntryView, SurchargeArrowsKeepTheirPaperLengthInFeet)
{
    using Pelix::PlotPrimitive;
    using Pelix::Data::CUnit;
    struct Case
    {
        CUnit::System system;
        const char* label;
        const char* picture;
    };
    for (const Case& c : {Case{CUnit::System::Metric, "10.00 kPa", "graphics_data_entry_surcharge_metric"},
                          Case{CUnit::System::USCustomary, "0.209 ksf", "graphics_data_entry_surcharge_us"}}) {
        DataEntryModel m;
        m.Model().Units().SetSystem(c.system);
        m.Model().m_surcharges = {SurchargeStrip(1, 1.0, 3.0)};
        DataFrame frame(m.doc);
        ShowFrame(frame);
        SaveScreenshot(frame, c.picture);
        const Pelix::PlotRecorder drawn = RecordPlot(frame.View().Plot(), frame.View().size());
        const auto& primitives = drawn.Primitives();
        const auto label = std::find_if(primitives.begin(), primitives.end(), [&](const PlotPrimitive& p) {
            return p.kind == PlotPrimitive::Kind::Text && p.text == c.label;
        });
        ASSERT_NE(label, primitives.end()) << c.label;
        Pelix::PlotRecorder measure(c_plotDpi);
        measure.SetFont(QStringLiteral("Arial"), label->fontSize, label->italic);
        const QRect box = ModelDrawing::TextBox(measure, label->points[0], label->text, label->align);
        int shafts = 0;
        for (const PlotPrimitive& p : drawn.WithPen(PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(5))) {
            const QPoint a = p.points[0], b = p.points[1];
            if (a.x() != b.x())
                continue;
            ++shafts;
            EXPECT_EQ(std::abs(a.y() - b.y()), ModelDrawing::c_inputSurchargeArrow) << c.label;
            if (a.x() >= box.left() && a.x() <= box.right()) {
                EXPECT_LE(std::max(a.y(), b.y()), box.top()) << c.label << ": an arrow reaches into its label";
            }
        }
        EXPECT_GT(shafts, 2) << c.label;
    }
}

// Nodes entered by hand below the wall's toe (EI 0 from 0 m down to -6 m):
// the wall band ends at the toe and the squares of the nodes below it are
// hollow, in metres and in feet; with the toe on the last node every square
// is filled. Stage 0, before the wall goes in, has no wall: every square is
// hollow, as the results plot draws none and the report prints "-".
TEST(DataEntryView, NodesBelowTheToeAreHollow)
{
    using Pelix::PlotPrimitive;
    using Pelix::Data::CUnit;
    struct Case
    {
        CUnit::System system;
        int stage;
        int toe;            // index of the first node without EI
        int hollow;         // squares left hollow, the lowest ones
        const char* picture;
    };
    for (const Case& c : {Case{CUnit::System::Metric, 1, 3, 2, "graphics_data_entry_below_toe_metric"},
                          Case{CUnit::System::USCustomary, 2, 3, 2, "graphics_data_entry_below_toe_us"},
                          Case{CUnit::System::Metric, 0, 3, 6, "graphics_data_entry_below_toe_stage0"},
                          Case{CUnit::System::Metric, 1, 5, 0, "graphics_data_entry_toe_last_node"}}) {
        SCOPED_TRACE(c.picture);
        DataEntryModel m({10.0, 8.0, 5.0, 0.0, -3.0, -6.0});
        m.Model().Units().SetSystem(c.system);
        for (int s = 1; s < 3; ++s)
            for (int k = c.toe; k < 6; ++k)
                m.Stage(s).m_vNodes[std::size_t(k)].SetEIVal(0.0);
        m.doc.m_nCurrentStage = c.stage;
        DataFrame frame(m.doc);
        ShowFrame(frame);
        SaveScreenshot(frame, c.picture);
        const Pelix::PlotBase& plot = frame.View().Plot();
        const Pelix::PlotRecorder drawn = RecordPlot(frame.View().Plot(), frame.View().size());
        // Level (display units) and whether filled, of the squares in the wall's
        // colour and of the pale ones below the toe, which a fine mesh would
        // otherwise run together into what reads as wall.
        std::vector<std::pair<double, bool>> squares;
        for (const PlotPrimitive& p : drawn.WithPen(PlotPrimitive::Kind::Rectangle, Pelix::PlotBase::LineColor(8)))
            squares.emplace_back((p.points[0].y() + p.points[1].y()) / 2.0 / plot.ScaleY(),
                                 p.brushStyle == Pelix::PlotBrushStyle::Solid);
        ASSERT_EQ(squares.size(), std::size_t(6 - c.hollow));
        for (const PlotPrimitive& p : drawn.WithPen(PlotPrimitive::Kind::Rectangle, DataEntryPlot::BelowToeNodeColor()))
            squares.emplace_back((p.points[0].y() + p.points[1].y()) / 2.0 / plot.ScaleY(),
                                 p.brushStyle == Pelix::PlotBrushStyle::Solid);
        ASSERT_EQ(squares.size(), 6u);
        EXPECT_GT(DataEntryPlot::BelowToeNodeColor().lightness(), Pelix::PlotBase::LineColor(8).lightness() + 60);
        const double conv = m.Model().Units().Conversion(Pelix::Dimension::Length);
        const double unit = 2.0 / plot.ScaleY();   // two logical units: the corners are truncated
        for (std::size_t k = 0; k < squares.size(); ++k) {
            EXPECT_NEAR(squares[k].first, m.Stage(c.stage).m_vNodes[k].GetLevel() * conv, unit) << k;
            EXPECT_EQ(squares[k].second, int(k) < 6 - c.hollow) << "node " << k + 1;
        }
        if (c.stage == 0)
            continue;
        int lowestTick = std::numeric_limits<int>::max();
        for (const PlotPrimitive& p : drawn.WithPen(PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(8)))
            if (p.points[0].y() == p.points[1].y())
                lowestTick = std::min(lowestTick, p.points[0].y());
        EXPECT_NEAR(lowestTick / plot.ScaleY(), m.Stage(c.stage).m_vNodes[std::size_t(c.toe)].GetLevel() * conv, unit)
            << "the band ends at the toe";
    }
}
