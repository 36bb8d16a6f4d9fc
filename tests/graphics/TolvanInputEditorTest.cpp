// The mouse edits of the graphical input, driven with world co-ordinates and
// scripted dialogs: soil zones, dig/fill, water, surcharges and struts, each
// with the results question after the dialog and only for a real change.
#include "TolvanInputFixture.h"

#include "app/UpdateHint.h"
#include "platform/util/CUnit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Pelix::Data;
using Mode = TolvanInputEditMode;

namespace {

// Tests compare the recorded message list with this text as a whole, so a changed wording, an
// extra question or a missing one all fail.
const QString c_resultsQuestion = QStringLiteral("This change will invalidate your results and they will be deleted.");

// Switches only the unit system. The stored model stays in metres and newtons, while mouse
// positions and dialog values are then read in feet and the matching force unit.
void UseFeet(KervData& model) { model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary); }

} // namespace

// --- Protocol -------------------------------------------------------------------------

TEST(TolvanInputEditor, TrackingCapturesInsideThePlotInAnEditMode)
{
    TolvanInputFixture f;
    // The same move is sent twice, first without and then with an edit mode, so the mode alone
    // accounts for the capture.
    f.editor.OnMouseMove({-2.0, 4.0}, true, false, false);
    EXPECT_EQ(f.editor.m_bCaptured, 0);   // no edit mode
    f.editor.m_nEditMode = Mode::Water;
    f.editor.OnMouseMove({-2.0, 4.0}, true, false, false);
    EXPECT_EQ(f.editor.m_bCaptured, 1);
    // The level is written with one decimal and padded on the left to six characters, so the
    // leading spaces are part of the expected text.
    EXPECT_EQ(f.editor.m_sLevelText, "   4.0");
    EXPECT_FLOAT_EQ(f.editor.m_fMouseX, -2.0f);
    // At level 40 the first flag is false, which tells the editor that the pointer is outside the
    // plot. Leaving has to give up the capture and blank the level text, or the last level would
    // stay on display.
    f.editor.OnMouseMove({-2.0, 40.0}, false, false, false);
    EXPECT_EQ(f.editor.m_bCaptured, 0);
    EXPECT_TRUE(f.editor.m_sLevelText.isEmpty());
    // An inactive view does not track.
    f.editor.OnActivateView(false);
    // The x differs from the last tracked one on purpose: m_fMouseX still being -2 shows that the
    // whole move was ignored, not just the capture.
    f.editor.OnMouseMove({-1.0, 2.0}, true, false, false);
    EXPECT_EQ(f.editor.m_bCaptured, 0);
    EXPECT_FLOAT_EQ(f.editor.m_fMouseX, -2.0f);
}

// Runs one press and one move for each edit mode. Dig/fill is the exception without a band,
// because its click only picks a side.
TEST(TolvanInputEditor, RubberBandStartsAtThePressInEveryMode)
{
    const struct
    {
        Mode mode;
        bool band;
    } cases[] = {{Mode::SoilZones, true}, {Mode::Water, true}, {Mode::Surcharges, true}, {Mode::Struts, true},
                 {Mode::DigFill, false}};
    for (const auto& c : cases) {
        TolvanInputFixture f;
        f.editor.m_nEditMode = c.mode;
        f.editor.OnMouseMove({-3.0, 6.0}, true, false, false);
        f.editor.OnLButtonDown({-3.0, 6.0}, true, false);
        f.editor.OnMouseMove({-1.0, 6.1}, true, true, false);
        // This has to be an ASSERT: the lines below dereference the optional, which is undefined
        // when it is empty.
        ASSERT_EQ(f.plot.m_rubber.has_value(), c.band) << int(c.mode);
        if (!c.band)
            continue;
        EXPECT_EQ(f.plot.m_rubber->m_start, QPointF(-3.0, 6.0)) << int(c.mode);
        EXPECT_EQ(f.plot.m_rubber->m_mode, c.mode);
        // A surcharge line stays level with its start.
        EXPECT_DOUBLE_EQ(f.plot.m_rubber->m_end.y(), c.mode == Mode::Surcharges ? 6.0 : 6.1);
    }
}

// Choosing another mode replaces the active one, and choosing the active mode again returns to
// None. CanDigFill depends on the shown stage and on both of its sides having layers.
TEST(TolvanInputEditor, ModeCommandsToggleAndDigFillNeedsGroundOnBothSidesAfterStageZero)
{
    TolvanInputFixture f;
    f.editor.ToggleMode(Mode::Struts);
    EXPECT_EQ(f.editor.m_nEditMode, Mode::Struts);
    f.editor.ToggleMode(Mode::Water);
    EXPECT_EQ(f.editor.m_nEditMode, Mode::Water);
    f.editor.ToggleMode(Mode::Water);
    EXPECT_EQ(f.editor.m_nEditMode, Mode::None);
    EXPECT_TRUE(f.editor.CanDigFill());
    f.Stage(1).m_vRightLayers.clear();
    EXPECT_FALSE(f.editor.CanDigFill());
    // The right layers of stage 1 stay cleared, so this last check is about the stage itself: the
    // first stage, index 0, takes no dig/fill.
    f.doc.m_nCurrentStage = 0;
    EXPECT_FALSE(f.editor.CanDigFill());
}

// Uses mode None, where no edit can follow, so the broadcast comes from the press itself. The hint
// list is compared whole: exactly one hint goes out, and the document stays unmodified.
TEST(TolvanInputEditor, RightPressBroadcastsNodeDataInEveryMode)
{
    TolvanInputFixture f;
    f.RightClick({2.0, 3.0}, Mode::None);
    EXPECT_EQ(f.hints, (QList<long>{UpdateHint::NodeDataChanged}));
    EXPECT_FLOAT_EQ(f.plot.m_fMarkLevel, 3.0f);   // not snapped
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(TolvanInputEditor, ProblemRangeTakesTheSnapIntervalAndLevels)
{
    TolvanInputFixture f;
    // A scripted Ok changes the values the dialog was opened with. Fields the lambda leaves alone
    // go back as shown, which is why the top is still 10.5 afterwards.
    f.dialogs.m_params.Ok([](ParamsValues& v) {
        v.m_fSnapInterval = 0.5f;
        v.m_fMinLevel = -20.0f;
    });
    f.editor.OnProblemRange();
    ASSERT_EQ(f.dialogs.m_params.m_shown.size(), 1u);
    // The proposed range reaches half a metre past the model at both ends: 10.5 over the ground
    // top at 10 and -20.5 under the lower boundary.
    EXPECT_FLOAT_EQ(f.dialogs.m_params.m_shown[0].m_fMaxLevel, 10.5f);
    EXPECT_FLOAT_EQ(f.dialogs.m_params.m_shown[0].m_fMinLevel, -20.5f);   // the rigid boundary at -20
    EXPECT_FLOAT_EQ(f.dialogs.m_params.m_shown[0].m_fSnapInterval, 0.1f);
    EXPECT_FLOAT_EQ(f.editor.m_fSnapInterval, 0.5f);
    EXPECT_FLOAT_EQ(f.doc.m_fProblemBottom, -20.0f);
    EXPECT_FLOAT_EQ(f.doc.m_fProblemTop, 10.5f);
    // The range and the snap interval are view settings, so accepting them neither marks the
    // document as modified nor sends a hint, and results are not at stake.
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_TRUE(f.hints.isEmpty());
    f.dialogs.m_params.Cancel();
    f.editor.OnProblemRange();
    EXPECT_FLOAT_EQ(f.editor.m_fSnapInterval, 0.5f);
}

// --- Soil zones ----------------------------------------------------------------------

TEST(TolvanInputEditor, SoilZonePickAddsAZoneAtTheSnappedReleaseLevel)
{
    TolvanInputFixture f;
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 2; });
    f.Drag({-2.0, 5.0}, {-2.0, 5.15}, Mode::SoilZones);
    ASSERT_EQ(f.dialogs.m_soil.m_shown.size(), 1u);
    EXPECT_EQ(f.dialogs.m_soil.m_shown[0].m_sPrompt, "Material for new soil zone:");
    EXPECT_EQ(f.dialogs.m_soil.m_shown[0].m_entries, (QStringList{"None", "Clay", "Sand", "Gravel"}));
    EXPECT_EQ(f.dialogs.m_soil.m_shown[0].m_nIndex, 0);
    ASSERT_EQ(f.Tops(1, 0).size(), 4u);
    // The release at 5.15 snaps to 5.2 with the interval of 0.1. The new zone therefore starts at
    // 5.2, just over the existing one topped 5.
    EXPECT_NEAR(f.Tops(1, 0)[1], 5.2, 1e-6);
    // Material numbers are positions in the dialog list, with 0 for "None". The new zone gets Sand
    // (2) although the zone below is Sand too: adding a zone does not join equal neighbours,
    // unlike a change of material by right press.
    EXPECT_EQ(f.Materials(1, 0), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(f.Tops(1, 1), (std::vector<double>{10.0, 5.0, 0.0}));
    EXPECT_TRUE(f.doc.IsModified());
    // The order matters here: results are declared invalid before the node data is refreshed. Both
    // hints go out although this test adds no results.
    EXPECT_EQ(f.hints, (QList<long>{UpdateHint::ResultsInvalidated, UpdateHint::NodeDataChanged}));
    EXPECT_FALSE(f.plot.m_rubber);
    // The marker shows the level snapped at the press.
    EXPECT_FLOAT_EQ(f.plot.m_fMarkLevel, 5.0f);
    EXPECT_EQ(f.editor.m_sSelectionFrom, "5.00");
}

// The drag from 5.0 to 5.3 spans three snap intervals and is refused before any dialog opens. The
// 0.15 of the previous test is under the limit of two.
TEST(TolvanInputEditor, SoilZoneDragOfMoreThanTwoSnapIntervalsOrWithoutMoveDoesNothing)
{
    TolvanInputFixture f;
    f.Drag({-2.0, 5.0}, {-2.0, 5.3}, Mode::SoilZones);
    f.Click({-2.0, 5.0}, Mode::SoilZones);
    EXPECT_EQ(f.dialogs.RunCount(), 0);
    EXPECT_EQ(f.Tops(1, 0), (std::vector<double>{10.0, 5.0, 0.0}));
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(TolvanInputEditor, NewSoilZoneAsksAboutResultsOnlyAfterTheMaterialDialog)
{
    TolvanInputFixture f;
    f.AddResults();
    f.dialogs.m_soil.Cancel();
    // Equal start and end still count as a pick, because Drag sends a move between press and
    // release. Click sends none and adds no zone.
    f.Drag({3.0, 3.0}, {3.0, 3.0}, Mode::SoilZones);
    EXPECT_TRUE(f.ui.m_messages.isEmpty());
    EXPECT_TRUE(f.HasResults());
    EXPECT_EQ(f.Tops(1, 1), (std::vector<double>{10.0, 5.0, 0.0}));
    // Cancel of the question: zones and results as they were.
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 1; });
    // Applies to the next question only. The last drag of this test is therefore answered with OK
    // without further set-up.
    f.CancelNextQuestion();
    f.Drag({3.0, 3.0}, {3.0, 3.0}, Mode::SoilZones);
    EXPECT_EQ(f.ui.m_messages, QStringList{c_resultsQuestion});
    EXPECT_TRUE(f.HasResults());
    EXPECT_EQ(f.Tops(1, 1), (std::vector<double>{10.0, 5.0, 0.0}));
    EXPECT_FALSE(f.doc.IsModified());
    // OK: the results and the seismic loads go, then the zone is added.
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 1; });
    f.Drag({3.0, 3.0}, {3.0, 3.0}, Mode::SoilZones);
    EXPECT_FALSE(f.HasResults());
    // Wall loads depend on the deleted results, so they must not outlive them.
    EXPECT_TRUE(f.Model().m_wallLoads.empty());
    EXPECT_EQ(f.Tops(1, 1), (std::vector<double>{10.0, 5.0, 3.0, 0.0}));
}

// A right press edits the zone that contains the clicked level on the clicked side. If the new
// material equals that of a neighbouring zone, the two become one.
TEST(TolvanInputEditor, ZoneMaterialByRightPress)
{
    TolvanInputFixture f;
    // At 4 on the left: the zone topped 5 (Sand) becomes Gravel and joins the one below.
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 3; });
    f.RightClick({-2.0, 4.0}, Mode::SoilZones);
    ASSERT_EQ(f.dialogs.m_soil.m_shown.size(), 1u);
    EXPECT_EQ(f.dialogs.m_soil.m_shown[0].m_sPrompt, "LEFT material for this soil zone:");
    EXPECT_EQ(f.dialogs.m_soil.m_shown[0].m_nIndex, 2);
    // Level 4 lies between the tops 5 and 0, so the Sand zone is changed. Once it is Gravel like
    // the zone below, the top at 0 is dropped and materials 1, 2, 3 become 1, 3.
    EXPECT_EQ(f.Tops(1, 0), (std::vector<double>{10.0, 5.0}));
    EXPECT_EQ(f.Materials(1, 0), (std::vector<int>{1, 3}));
    // An applied change clears the marker and the selection text. A cancelled dialog leaves the
    // marker in place, as the next test shows.
    EXPECT_FLOAT_EQ(f.plot.m_fMarkLevel, TolvanGraphicsDataPlot::c_fNoMark);
    EXPECT_EQ(f.editor.m_sSelectionFrom, " ");
    // At 7 on the right: the zone topped 10.
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 2; });
    f.RightClick({2.0, 7.0}, Mode::SoilZones);
    // Shown dialogs accumulate over the test, so index 1 is the second right press.
    EXPECT_EQ(f.dialogs.m_soil.m_shown[1].m_sPrompt, "RIGHT material for this soil zone:");
    EXPECT_EQ(f.dialogs.m_soil.m_shown[1].m_nIndex, 1);
    // Here the upper zone turns from Clay to Sand and joins the Sand below it, so the top at 5
    // goes and the one at 10 remains.
    EXPECT_EQ(f.Tops(1, 1), (std::vector<double>{10.0, 0.0}));
    EXPECT_EQ(f.Materials(1, 1), (std::vector<int>{2, 3}));
}

// Five right presses that must not write anything, each stopped at a different point. Results are
// present throughout, so any press that got too far would show as an extra message.
TEST(TolvanInputEditor, ZoneMaterialRefusedOrUnchangedLeavesModelAndResults)
{
    TolvanInputFixture f;
    f.AddResults();
    // Above the ground no zone is found: nothing is written.
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 2; });
    f.RightClick({-2.0, 12.0}, Mode::SoilZones);
    EXPECT_EQ(f.dialogs.m_soil.m_shown[0].m_nIndex, 0);
    // "None" is no material.
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 0; });
    f.RightClick({-2.0, 7.0}, Mode::SoilZones);
    EXPECT_EQ(f.ui.m_messages, QStringList{"Invalid material:changes ignored"});
    // The zone's own material: no change.
    f.dialogs.m_soil.Ok();
    f.RightClick({-2.0, 7.0}, Mode::SoilZones);
    // Cancel of the dialog keeps the marker.
    f.dialogs.m_soil.Cancel();
    f.RightClick({-2.0, 7.0}, Mode::SoilZones);
    EXPECT_FLOAT_EQ(f.plot.m_fMarkLevel, 7.0f);
    // Cancel of the results question.
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 3; });
    f.CancelNextQuestion();
    f.RightClick({-2.0, 7.0}, Mode::SoilZones);
    EXPECT_EQ(f.Materials(1, 0), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(f.HasResults());
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.ui.m_messages.size(), 2);   // the message and one question
}

// --- Dig/fill -------------------------------------------------------------------------

TEST(TolvanInputEditor, DigFillOnThePickedSide)
{
    TolvanInputFixture f;
    f.dialogs.m_level.Ok([](LevelValues& v) { v.m_fLevel = 4.0f; });
    f.Click({-2.0, 6.0}, Mode::DigFill);   // picks the left side
    f.RightClick({-2.0, 6.0}, Mode::DigFill);
    ASSERT_EQ(f.dialogs.m_level.m_shown.size(), 1u);
    EXPECT_EQ(f.dialogs.m_level.m_shown[0].m_nDigFill, 1);
    EXPECT_EQ(f.dialogs.m_level.m_shown[0].m_sPrompt, "Excavate/fill to level[m]");
    EXPECT_FLOAT_EQ(f.dialogs.m_level.m_shown[0].m_fLevel, 6.0f);   // starts at the clicked level
    // Excavating from 10 to 4 removes the zone topped 10, which lies wholly above the new level,
    // and lowers the top at 5 to 4. The zone topped 0 is untouched.
    EXPECT_EQ(f.Tops(1, 0), (std::vector<double>{4.0, 0.0}));
    EXPECT_EQ(f.Tops(1, 1), (std::vector<double>{10.0, 5.0, 0.0}));
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.hints.last(), UpdateHint::NodeDataChanged);
}

TEST(TolvanInputEditor, DigFillLevelsConvertByLength)
{
    TolvanInputFixture f;
    UseFeet(f.Model());
    f.dialogs.m_level.Ok([](LevelValues& v) { v.m_fLevel = 13.12336f; });   // 4 m
    f.Click({5.0, 20.0}, Mode::DigFill);
    f.RightClick({5.0, 20.0}, Mode::DigFill);
    EXPECT_EQ(f.dialogs.m_level.m_shown[0].m_sPrompt, "Excavate/fill to level[ft]");
    EXPECT_FLOAT_EQ(f.dialogs.m_level.m_shown[0].m_fLevel, 20.0f);   // the clicked level, in feet
    ASSERT_EQ(f.Tops(1, 1).size(), 2u);
    // 13.12336 ft times 0.3048 gives 4.0 m. The tolerance covers the float that the dialog passes
    // the level in.
    EXPECT_NEAR(f.Tops(1, 1)[0], 4.0, 1e-5);
}

TEST(TolvanInputEditor, DigFillCancelledOrOnASideWithoutZonesChangesNothing)
{
    TolvanInputFixture f;
    f.AddResults();
    f.Stage(1).m_vRightLayers.clear();
    f.dialogs.m_level.Ok([](LevelValues& v) { v.m_fLevel = 2.0f; });
    f.Click({2.0, 6.0}, Mode::DigFill);
    f.RightClick({2.0, 6.0}, Mode::DigFill);
    EXPECT_TRUE(f.Stage(1).m_vRightLayers.empty());
    f.dialogs.m_level.Cancel();
    f.Click({-2.0, 6.0}, Mode::DigFill);
    f.RightClick({-2.0, 6.0}, Mode::DigFill);
    f.dialogs.m_level.Ok([](LevelValues& v) { v.m_fLevel = 1.0f; });
    f.CancelNextQuestion();
    f.RightClick({-2.0, 6.0}, Mode::DigFill);
    EXPECT_EQ(f.Tops(1, 0), (std::vector<double>{10.0, 5.0, 0.0}));
    EXPECT_TRUE(f.HasResults());
    EXPECT_FALSE(f.doc.IsModified());
    // One question for three attempts: a side without zones and a cancelled dialog both end before
    // it, and only the last attempt, with a real new level, reaches it.
    EXPECT_EQ(f.ui.m_messages, QStringList{c_resultsQuestion});
}

// --- Water ----------------------------------------------------------------------------

TEST(TolvanInputEditor, WaterReleaseNearAPointEditsItElseAddsOneInLevelOrder)
{
    TolvanInputFixture f;
    f.dialogs.m_piezo.Ok([](PiezoValues& v) { v.m_fPressure = 15.0f; });
    f.Click({-2.0, 3.04}, Mode::Water);
    ASSERT_EQ(f.dialogs.m_piezo.m_shown.size(), 1u);
    const PiezoValues edited = f.dialogs.m_piezo.m_shown[0];
    EXPECT_EQ(edited.m_nAdd, 0);
    EXPECT_FLOAT_EQ(edited.m_fLevel, 3.0f);
    EXPECT_FLOAT_EQ(edited.m_fPressure, 20.0f);   // kPa
    EXPECT_FLOAT_EQ(edited.m_fUnitWeight, 10.0f);
    EXPECT_EQ(f.WaterLevels(1, 0), (std::vector<double>{5.0, 3.0}));
    // The dialog works in kPa and the model in Pa, so 15 is stored as 15000.
    EXPECT_DOUBLE_EQ(f.Stage(1).m_LeftWater.m_vPoints[1].m_dPressure, 15000.0);
    // At 3.2 a new point, sorted between the two.
    f.dialogs.m_piezo.Ok();
    f.Click({-2.0, 3.2}, Mode::Water);
    const PiezoValues added = f.dialogs.m_piezo.m_shown[1];
    EXPECT_EQ(added.m_nAdd, 1);
    EXPECT_FLOAT_EQ(added.m_fLevel, 3.2f);
    EXPECT_FLOAT_EQ(added.m_fPressure, 0.0f);
    // The expected level is written as 3.2f because the dialog hands over a float. Widened to
    // double it differs from 3.2, and this comparison is exact.
    EXPECT_EQ(f.WaterLevels(1, 0), (std::vector<double>{5.0, 3.2f, 3.0}));
    // A new point carries NaN as its m_dX. NaN compares unequal even to itself, hence isnan.
    EXPECT_TRUE(std::isnan(f.Stage(1).m_LeftWater.m_vPoints[1].m_dX));
    // The right side has its own water; on the wall nothing happens.
    f.dialogs.m_piezo.Ok();
    f.Click({2.0, 8.0}, Mode::Water);
    EXPECT_EQ(f.WaterLevels(1, 1), (std::vector<double>{8.0}));
    f.Click({0.0, 8.0}, Mode::Water);
    EXPECT_EQ(f.dialogs.m_piezo.m_shown.size(), 3u);
    // Three accepted edits, three refreshes: the click on the wall at x = 0 belongs to neither
    // side and sends nothing.
    EXPECT_EQ(f.hints.count(UpdateHint::NodeDataChanged), 3);
}

TEST(TolvanInputEditor, WaterRightPressEditKeepsThePointsInLevelOrder)
{
    TolvanInputFixture f;
    f.dialogs.m_piezo.Ok([](PiezoValues& v) { v.m_fLevel = 6.0f; });
    // A right press takes the nearest point at any such distance: 3.5 is 0.5 from the point at 3
    // and 1.5 from the one at 5. A left click only 0.2 away added a new point instead.
    f.RightClick({-2.0, 3.5}, Mode::Water);   // the point at 3 moves above the one at 5
    ASSERT_EQ(f.dialogs.m_piezo.m_shown.size(), 1u);
    EXPECT_EQ(f.dialogs.m_piezo.m_shown[0].m_nAdd, 0);
    EXPECT_FLOAT_EQ(f.dialogs.m_piezo.m_shown[0].m_fLevel, 3.0f);
    EXPECT_EQ(f.WaterLevels(1, 0), (std::vector<double>{6.0, 5.0}));
    // The pressure moves with its point: the 20 kPa that belonged to level 3 is now first in the
    // list.
    EXPECT_DOUBLE_EQ(f.Stage(1).m_LeftWater.m_vPoints[0].m_dPressure, 20000.0);
}

TEST(TolvanInputEditor, WaterEditWithoutChangeOrCancelledKeepsResults)
{
    TolvanInputFixture f;
    f.AddResults();
    f.dialogs.m_piezo.Ok();                 // the point as it was
    f.RightClick({-2.0, 5.0}, Mode::Water);
    f.dialogs.m_piezo.Cancel();
    f.Click({-2.0, 4.0}, Mode::Water);
    f.dialogs.m_piezo.Ok([](PiezoValues& v) { v.m_fLevel = 4.5f; });
    f.CancelNextQuestion();
    f.Click({-2.0, 4.0}, Mode::Water);
    EXPECT_TRUE(f.HasResults());
    EXPECT_EQ(f.WaterLevels(1, 0), (std::vector<double>{5.0, 3.0}));
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.ui.m_messages, QStringList{c_resultsQuestion});
}

TEST(TolvanInputEditor, ShiftClickDeletesTheNearestWaterPointOfTheSide)
{
    TolvanInputFixture f;
    f.Click({-2.0, 4.5}, Mode::Water, true);
    // 4.5 is 0.5 from the point at 5 and 1.5 from the one at 3, so the upper point goes. Deleting
    // needs no dialog.
    EXPECT_EQ(f.WaterLevels(1, 0), (std::vector<double>{3.0}));
    f.Click({2.0, 4.5}, Mode::Water, true);   // no water on the right
    EXPECT_TRUE(f.WaterLevels(1, 1).empty());
    EXPECT_EQ(f.dialogs.RunCount(), 0);
    EXPECT_EQ(f.hints.count(UpdateHint::NodeDataChanged), 1);
}

// --- Surcharges -----------------------------------------------------------------------

TEST(TolvanInputEditor, SurchargeLinesTable)
{
    // Lines are drawn from `from` to `to` in either direction. Offset is the distance from the
    // wall at x = 0 to the nearer end, and width is the length: 4 to 1 gives offset 1 and width 3.
    // An end close to the wall makes the load uniform, with -1 for offset and width.
    const struct
    {
        double from, to;
        int side;
        int uniform;
        double offset, width;
        double ks; // a strip's Ks; -1 marks a uniform load
    } cases[] = {
        {-6.0, -1.0, 0, 0, 1.0, 5.0, 1.0},    // a strip on the left
        {-6.0, -0.1, 0, 1, -1.0, -1.0, -1.0}, // reaching the wall: the whole side
        {4.0, 1.0, 1, 0, 1.0, 3.0, 1.0},      // a strip on the right, drawn towards the wall
        {0.05, 4.0, 1, 1, -1.0, -1.0, -1.0},  // the whole right side
    };
    for (const auto& c : cases) {
        TolvanInputFixture f;
        f.dialogs.m_load.Ok([](LoadValues& v) { v.m_fLoad = 20.0f; });
        // The release is slightly higher than the press, yet the load must lie at exactly 10.0,
        // the level of the start.
        f.Drag({c.from, 10.0}, {c.to, 10.04}, Mode::Surcharges);
        ASSERT_EQ(f.Model().m_surcharges.size(), 1u) << c.from;
        const VekSurcharge& s = f.Model().m_surcharges[0];
        EXPECT_EQ(s.GetLoadSide(), c.side) << c.from;
        EXPECT_EQ(s.GetIsUniformLoad(), c.uniform) << c.from;
        EXPECT_NEAR(s.GetOffsetLoad(), c.offset, 1e-6) << c.from;
        EXPECT_NEAR(s.GetWidthLoad(), c.width, 1e-6) << c.from;
        // Exact comparison is meant: the value is a fixed setting or the marker -1, not a computed
        // result.
        EXPECT_EQ(s.m_dKs, c.ks) << c.from;
        EXPECT_DOUBLE_EQ(s.GetLevelLoad(), 10.0);
        EXPECT_DOUBLE_EQ(s.GetVertLoadIntensity(), 20000.0);   // 20 kPa
        EXPECT_EQ(s.GetStageIn(), 1);                       // shown in the stage it was drawn in
        EXPECT_TRUE(f.plot.IsSurchargeShown(s, 1));
        EXPECT_EQ(f.dialogs.m_load.m_shown[0].m_sPrompt, "Pressure [kPa]");
    }
}

TEST(TolvanInputEditor, SurchargeAcrossTheWallOrWithoutADragAddsNothing)
{
    TolvanInputFixture f;
    f.AddResults();
    f.dialogs.m_load.Ok([](LoadValues& v) { v.m_fLoad = 20.0f; });
    f.Drag({-3.0, 10.0}, {2.0, 10.0}, Mode::Surcharges);
    EXPECT_EQ(f.ui.m_messages, QStringList{"Kerv cannot decide whether load is at left or right.\n"
                                           "Please redraw or enter it into the table instead!"});
    f.Click({-3.0, 10.0}, Mode::Surcharges);
    f.dialogs.m_load.Cancel();
    f.Drag({-3.0, 10.0}, {-1.0, 10.0}, Mode::Surcharges);
    f.dialogs.m_load.Ok();
    f.CancelNextQuestion();
    f.Drag({-3.0, 10.0}, {-1.0, 10.0}, Mode::Surcharges);
    EXPECT_TRUE(f.Model().m_surcharges.empty());
    EXPECT_TRUE(f.HasResults());
    EXPECT_FALSE(f.doc.IsModified());
    // Four gestures but three load dialogs, so one gesture ends before the dialog opens.
    EXPECT_EQ(f.dialogs.m_load.m_shown.size(), 3u);
}

// --- Struts ---------------------------------------------------------------------------

TEST(TolvanInputEditor, StrutReleaseAddsAStrutOfTheShownStage)
{
    TolvanInputFixture f;
    f.dialogs.m_strut.Ok([](StrutValues& v) { v.m_fForce = 100.0f; });
    f.editor.m_nEditMode = Mode::Struts;
    // Press and release are sent separately instead of through Click, so that the band can be
    // checked while the button is still down.
    f.editor.OnLButtonDown({1.0, 2.04}, true, false);
    ASSERT_TRUE(f.plot.m_rubber);   // the press draws a line a quarter of the half-width long
    EXPECT_NEAR(f.plot.m_rubber->m_end.x(), 1.0 + 0.25 * f.plot.Mapping().Extents().xmax, 1e-9);
    f.editor.OnLButtonUp({1.0, 2.04}, true);
    ASSERT_EQ(f.Model().m_struts.size(), 1u);
    const VekKervStrut& strut = f.Model().m_struts[0];
    EXPECT_EQ(f.dialogs.m_strut.m_shown[0].m_sPrompt, "Strut force [kN/m]:");
    // The press at 2.04 snaps to 2.0, and the force of 100 kN/m is stored as 100000 N/m.
    EXPECT_NEAR(strut.GetLevelStrut(), 2.0, 1e-6);
    EXPECT_DOUBLE_EQ(strut.GetHorizontalForce(), 100000.0);
    EXPECT_EQ(strut.GetStageIn(), 1);
    EXPECT_TRUE(strut.IsActive(1));
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(TolvanInputEditor, StrutForcesConvertByForcePerLength)
{
    TolvanInputFixture f;
    UseFeet(f.Model());
    f.dialogs.m_strut.Ok([](StrutValues& v) { v.m_fForce = 1.0f; });
    f.Click({3.0, 6.56168}, Mode::Struts);   // 2 m
    ASSERT_EQ(f.Model().m_struts.size(), 1u);
    const CUnit& units = f.Model().Units();
    EXPECT_EQ(f.dialogs.m_strut.m_shown[0].m_sPrompt,
              QStringLiteral("Strut force [%1/%2]:").arg(units.Label(1, false, false), units.Label(2, false, false)));
    // One force unit per length unit, stored in N/m.
    EXPECT_NEAR(f.Model().m_struts[0].GetHorizontalForce(), units.Conversion(2) / units.Conversion(1), 1e-2);
    // Snapping happens in the shown unit, before conversion: 6.56168 ft becomes 6.6 ft, stored as
    // 2.01168 m and not as 2 m.
    EXPECT_NEAR(f.Model().m_struts[0].GetLevelStrut(), 6.6 * 0.3048, 1e-5);
}

TEST(TolvanInputEditor, ShiftClickDeletesOnlyAStrutOfTheShownStage)
{
    TolvanInputFixture f;
    VekKervStrut shown;
    shown.SetStageIn(1);
    shown.SetLevelStrut(4.0);
    VekKervStrut later;
    later.SetStageIn(2);
    later.SetLevelStrut(1.0);
    // The strut of stage 2 comes first in the list and lies only 0.1 from the click, while the
    // shown one is 2.9 away. A search by position or distance alone would delete the wrong strut.
    f.Model().m_struts = {later, shown};
    f.AddResults();
    f.CancelNextQuestion();
    f.Click({1.0, 1.1}, Mode::Struts, true);
    EXPECT_EQ(f.Model().m_struts.size(), 2u);
    EXPECT_TRUE(f.HasResults());
    f.Click({1.0, 1.1}, Mode::Struts, true);
    ASSERT_EQ(f.Model().m_struts.size(), 1u);
    EXPECT_EQ(f.Model().m_struts[0].GetStageIn(), 2);   // the later stage's strut stays
    EXPECT_FALSE(f.HasResults());
    // No strut shown: nothing happens.
    f.Click({1.0, 1.1}, Mode::Struts, true);
    EXPECT_EQ(f.Model().m_struts.size(), 1u);
}

TEST(TolvanInputEditor, StrutDialogCancelledAddsNothing)
{
    TolvanInputFixture f;
    f.dialogs.m_strut.Cancel();
    f.Click({1.0, 2.0}, Mode::Struts);
    EXPECT_TRUE(f.Model().m_struts.empty());
    EXPECT_FALSE(f.doc.IsModified());
    // The band drawn at the press has to go even when the dialog is cancelled, or it would stay on
    // the plot.
    EXPECT_FALSE(f.plot.m_rubber);
}

// Without stages there is no layer or water list to index, so each gesture has to stop before
// reading the current stage. No dialog may open, even with replies scripted.
TEST(TolvanInputEditor, ModelWithoutStagesIsLeftAlone)
{
    TolvanInputFixture f;
    f.Model().m_stages.clear();   // what an unreadable file leaves
    f.Draw();
    f.dialogs.m_soil.Ok();
    f.dialogs.m_level.Ok();
    f.Drag({-2.0, 5.0}, {-2.0, 5.05}, Mode::SoilZones);
    f.Click({-2.0, 5.0}, Mode::DigFill);
    f.RightClick({-2.0, 5.0}, Mode::DigFill);
    f.Click({-2.0, 5.0}, Mode::Water, true);
    f.Click({2.0, 5.0}, Mode::Struts);
    EXPECT_EQ(f.dialogs.RunCount(), 0);
    EXPECT_FALSE(f.editor.CanDigFill());
    EXPECT_FALSE(f.doc.IsModified());
}
