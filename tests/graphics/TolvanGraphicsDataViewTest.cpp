// The "Graphical input" window driven with QTest mouse and key scripts and
// scripted dialogs or its own typed into; screenshots of it on the bundled
// example and on a stability-only model; a model drawn from an empty stage
// and analysed.
#include "PlotRecording.h"
#include "ResultsFixture.h"
#include "TolvanInputFixture.h"

#include "app/UpdateHint.h"
#include "common/LabelsSideBySide.h"
#include "common/Screenshot.h"
#include "graphics/DataStatusPane.h"
#include "graphics/GraphicsViews.h"
#include "graphics/core/ModelDrawing.h"
#include "graphics/TolvanDataFrame.h"
#include "graphics/TolvanGraphicsData.h"
#include "platform/gui/ViewRegistry.h"
#include "platform/gui/core/CommandIds.h"
#include "platform/gui/core/CommandRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace Pelix::Data;
using Mode = TolvanInputEditMode;

namespace {

// A shown frame whose view is driven at world points.
class Window
{
public:
    Window(CKervDoc& doc, IInputDialogs& dialogs) : Window(doc, &dialogs) {}
    // With the program's own dialogs.
    explicit Window(CKervDoc& doc) : Window(doc, nullptr) {}
    Window(CKervDoc& doc, IInputDialogs* dialogs) : m_frame(doc, dialogs)
    {
        m_frame.resize(760, 900);
        m_frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
        m_frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    }

    TolvanDataFrame& Frame() { return m_frame; }
    TolvanGraphicsData& View() { return m_frame.View(); }

    void Run(int id)
    {
        const Pelix::CommandMap::Entry* entry = View().Commands().Find(id);
        ASSERT_NE(entry, nullptr) << id;
        entry->m_handler(id);
    }
    Pelix::CCmdUI State(int id)
    {
        Pelix::CCmdUI ui(id);
        if (const Pelix::CommandMap::Entry* entry = View().Commands().Find(id); entry && entry->m_update)
            entry->m_update(ui);
        return ui;
    }
    void SetMode(Mode mode) { m_frame.setProperty("m_nEditMode", static_cast<int>(mode)); }

    // The device point of a world point in the view as drawn now.
    QPoint At(QPointF world)
    {
        View().grab();   // draws: the mapping follows the model
        return View().Plot().Mapping().WorldToDevice(world).toPoint();
    }
    void Drag(QPointF from, QPointF to)
    {
        const QPoint a = At(from);
        const QPoint b = At(to);
        QTest::mouseMove(&View(), a);
        QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, a);
        QTest::mouseMove(&View(), b);
        QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, b);
    }
    void Click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint p = At(at);
        QTest::mouseMove(&View(), p);
        QTest::mouseClick(&View(), Qt::LeftButton, modifiers, p);
    }
    void RightClick(QPointF at)
    {
        const QPoint p = At(at);
        QTest::mouseMove(&View(), p);
        QTest::mousePress(&View(), Qt::RightButton, Qt::NoModifier, p);
        QTest::mouseRelease(&View(), Qt::RightButton, Qt::NoModifier, p);
    }

private:
    TolvanDataFrame m_frame;
};

// Answers the next modal dialog as a user does: keeps what its edits show,
// types each text over the edit of that name (select all, the keys) and
// presses Enter.
class TypeIntoNextDialog
{
public:
    // (edit name, text) in the order typed.
    using Typed = std::vector<std::pair<QString, QString>>;

    explicit TypeIntoNextDialog(Typed typed = {}) : m_typed(std::move(typed))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }
    bool Done() const { return m_bDone; }
    QString Shown(const QString& name) const { return m_shown.value(name); }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (m_bDone || !dialog || !dialog->isVisible())
            return;
        m_bDone = true;
        for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            m_shown[edit->objectName()] = edit->text();
        for (const auto& [name, text] : m_typed) {
            QLineEdit* edit = dialog->findChild<QLineEdit*>(name);
            if (!edit) {
                dialog->reject();
                return;
            }
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    }

    Typed m_typed;
    QMap<QString, QString> m_shown;
    bool m_bDone = false;
    QTimer m_timer;
};

// Stage k's zone tops and materials of one side, as "top:material" texts.
QStringList Zones(const KervData& model, int stage, int side)
{
    QStringList zones;
    for (const VekLayer& zone : model.m_stages[static_cast<std::size_t>(stage)].Layers(side))
        zones << QStringLiteral("%1:%2").arg(zone.GetTopLevel()).arg(zone.GetMaterial());
    return zones;
}

} // namespace

TEST(TolvanGraphicsData, ShowsTheBundledExample)
{
    auto doc = AnalysedProppedWall();
    doc->m_nCurrentStage = 3;
    ScriptedInputDialogs dialogs;
    Window w(*doc, dialogs);
    w.SetMode(Mode::Water);
    EXPECT_EQ(w.View().EditMode(), 2);
    EXPECT_EQ(w.Frame().windowTitle(), "Graphical input");
    EXPECT_FALSE(SaveScreenshot(w.Frame(), "graphical-input-propped-wall").isEmpty());
}

TEST(TolvanGraphicsData, ShowsAStabilityOnlyModel)
{
    auto doc = AnalysedProppedWall();
    KervData& model = doc->ModelData();
    model.m_setResults.clear();
    model.m_nodeGenParams.m_bStabilityCheckOnly = 1;
    model.m_nodeGenParams.m_bOverrideToeLevel = 0;
    model.m_nodeGenParams.m_nStabilityToeFlag = 1;
    model.m_dLowestStabilityToeLevel = -8.5;
    model.m_tolvanOptions.m_nCollapseMechanism = 1;
    model.m_tolvanOptions.m_dStrutLevel = -3.0;
    doc->m_nCurrentStage = 1;
    ScriptedInputDialogs dialogs;
    Window w(*doc, dialogs);
    EXPECT_TRUE(w.View().Plot().IsStrutShown(model.m_struts[0], 1));   // every strut shows
    EXPECT_FALSE(SaveScreenshot(w.Frame(), "graphical-input-stability-only").isEmpty());
}

TEST(TolvanGraphicsData, ModeCommandsAndTheMainFramesAssignment)
{
    TolvanInputFixture f;
    Window w(f.doc, f.dialogs);
    w.Run(ID_GRAPHICAL_SURCHARGES);
    EXPECT_EQ(w.View().EditMode(), 3);
    EXPECT_TRUE(w.State(ID_GRAPHICAL_SURCHARGES).m_bChecked);
    EXPECT_FALSE(w.State(ID_GRAPHICAL_STRUTS).m_bChecked);
    w.Run(ID_GRAPHICAL_SURCHARGES);
    EXPECT_EQ(w.View().EditMode(), 0);
    w.Run(ID_DIG_FILL);
    EXPECT_TRUE(w.State(ID_DIG_FILL).m_bEnabled);
    EXPECT_TRUE(w.State(ID_DIG_FILL).m_bChecked);
    f.doc.m_nCurrentStage = 0;
    EXPECT_FALSE(w.State(ID_DIG_FILL).m_bEnabled);
    EXPECT_FALSE(w.State(ID_DIG_FILL).m_bChecked);
    w.SetMode(Mode::SoilZones);
    EXPECT_EQ(w.Frame().property("m_nEditMode").toInt(), 1);
    EXPECT_TRUE(w.State(ID_GRAPHICAL_SOIL_ZONES).m_bChecked);
    // The problem range dialog.
    f.dialogs.m_params.Ok([](ParamsValues& v) { v.m_fSnapInterval = 0.25f; });
    w.Run(ID_PROBLEM_RANGE);
    EXPECT_FLOAT_EQ(w.View().Editor().m_fSnapInterval, 0.25f);
}

TEST(TolvanGraphicsData, MouseScriptEditsTheModel)
{
    TolvanInputFixture f;
    Window w(f.doc, f.dialogs);
    // Tracking: the pane shows the level under the mouse in an edit mode.
    w.SetMode(Mode::SoilZones);
    QTest::mouseMove(&w.View(), w.At({-2.0, 4.0}));
    EXPECT_EQ(w.Frame().Pane().LevelText().trimmed(), "4.0");
    EXPECT_EQ(w.View().cursor().shape(), Qt::CrossCursor);
    // A soil zone picked at 3 on the right, Sand.
    f.dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 2; });
    w.Drag({2.0, 3.0}, {2.0, 3.02});
    EXPECT_EQ(Zones(f.Model(), 1, 1), (QStringList{"10:1", "5:2", "3:2", "0:3"}));
    EXPECT_EQ(w.Frame().Pane().SelectionFromText(), "3.00");
    // Keys do nothing.
    QTest::keyClick(&w.View(), Qt::Key_Delete);
    EXPECT_EQ(Zones(f.Model(), 1, 1).size(), 4);
    // Dig the left side to 4.
    w.SetMode(Mode::DigFill);
    f.dialogs.m_level.Ok([](LevelValues& v) { v.m_fLevel = 4.0f; });
    w.Click({-2.0, 6.0});
    w.RightClick({-2.0, 6.0});
    EXPECT_EQ(Zones(f.Model(), 1, 0), (QStringList{"4:2", "0:3"}));
    // A water point at 1 on the right; Shift-click removes it again.
    w.SetMode(Mode::Water);
    f.dialogs.m_piezo.Ok();
    w.Click({2.0, 1.0});
    ASSERT_EQ(f.Stage(1).m_RightWater.NumPoints(), 1);
    EXPECT_NEAR(f.Stage(1).m_RightWater.m_vPoints[0].m_dLevel, 1.0, 0.051);
    w.Click({2.0, 1.0}, Qt::ShiftModifier);
    EXPECT_EQ(f.Stage(1).m_RightWater.NumPoints(), 0);
    // A surcharge over the whole right side and a strut.
    w.SetMode(Mode::Surcharges);
    f.dialogs.m_load.Ok([](LoadValues& v) { v.m_fLoad = 10.0f; });
    w.Drag({0.05, 10.0}, {3.0, 10.0});
    ASSERT_EQ(f.Model().m_surcharges.size(), 1u);
    EXPECT_EQ(f.Model().m_surcharges[0].GetLoadSide(), 1);
    EXPECT_DOUBLE_EQ(f.Model().m_surcharges[0].GetOffsetLoad(), -1.0);
    w.SetMode(Mode::Struts);
    f.dialogs.m_strut.Ok([](StrutValues& v) { v.m_fForce = 50.0f; });
    w.Click({1.0, 8.0});
    ASSERT_EQ(f.Model().m_struts.size(), 1u);
    EXPECT_NEAR(f.Model().m_struts[0].GetLevelStrut(), 8.0, 0.051);
    EXPECT_EQ(f.Model().m_struts[0].GetStageIn(), 1);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_FALSE(SaveScreenshot(w.Frame(), "graphical-input-edited").isEmpty());
}

// The drawing asks only the pressure: a strip drawn in the window gets the
// Ks of a strip on an unyielding wall, which the data check takes, not the
// -1 that marks a uniform load.
TEST(TolvanGraphicsData, DrawnStripPassesTheDataCheck)
{
    TolvanInputFixture f;
    Window w(f.doc, f.dialogs);
    w.SetMode(Mode::Surcharges);
    f.dialogs.m_load.Ok([](LoadValues& v) { v.m_fLoad = 50.0f; });
    w.Drag({-6.0, 10.0}, {-1.0, 10.0});
    ASSERT_EQ(f.Model().m_surcharges.size(), 1u);
    const VekSurcharge& strip = f.Model().m_surcharges[0];
    EXPECT_EQ(strip.GetIsUniformLoad(), 0);
    EXPECT_EQ(strip.m_dKs, 1.0);
    int status = 0;
    QString report;
    f.doc.CheckData(status, report);
    EXPECT_FALSE(report.contains(QStringLiteral("Surcharge 1"))) << report.toStdString();
}

TEST(TolvanGraphicsData, CancelledGesturesLeaveModelAndResults)
{
    TolvanInputFixture f;
    f.AddResults();
    const KervData before = f.Model();
    Window w(f.doc, f.dialogs);
    w.SetMode(Mode::SoilZones);
    f.dialogs.m_soil.Cancel();
    w.Drag({2.0, 3.0}, {2.0, 3.02});
    w.SetMode(Mode::Water);
    f.dialogs.m_piezo.Ok([](PiezoValues& v) { v.m_fLevel = 2.0f; });
    f.CancelNextQuestion();
    w.Click({-2.0, 2.0});
    w.SetMode(Mode::Struts);
    f.dialogs.m_strut.Cancel();
    w.Click({1.0, 8.0});
    w.SetMode(Mode::Surcharges);
    f.dialogs.m_load.Cancel();
    w.Drag({-4.0, 10.0}, {-1.0, 10.0});
    w.SetMode(Mode::DigFill);
    f.dialogs.m_level.Cancel();
    w.Click({2.0, 6.0});
    w.RightClick({2.0, 6.0});
    EXPECT_TRUE(f.HasResults());
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(Zones(f.Model(), 1, 0), Zones(before, 1, 0));
    EXPECT_EQ(Zones(f.Model(), 1, 1), Zones(before, 1, 1));
    EXPECT_EQ(f.Stage(1).m_LeftWater.NumPoints(), 2);
    EXPECT_TRUE(f.Model().m_struts.empty());
    EXPECT_TRUE(f.Model().m_surcharges.empty());
    EXPECT_EQ(f.dialogs.RunCount(), 5);
}

TEST(TolvanGraphicsData, OpensAsGraphicalInputAndTakesItsCommandsThroughTheRegistry)
{
    QMdiArea area;
    Pelix::CommandRegistry commands;
    Pelix::ViewRegistry views(area);
    views.Attach(commands);
    RegisterGraphicsViews(views, commands);
    area.resize(900, 900);
    area.show();
    TolvanInputFixture f;
    QWidget* view = views.OpenView(f.doc, IDS_GRAPHICAL_INPUT);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(views.OpenView(f.doc, QStringLiteral("Graphical input")), view);
    view->setProperty("m_nEditMode", 2);   // as the main frame's water command does
    EXPECT_TRUE(commands.Query(ID_GRAPHICAL_WATER).m_bChecked);
    EXPECT_EQ(commands.Action(ID_GRAPHICAL_STRUTS)->text(), "Struts");
    EXPECT_TRUE(commands.Execute(ID_GRAPHICAL_STRUTS));
    EXPECT_EQ(view->property("m_nEditMode").toInt(), 4);
    EXPECT_FALSE(SaveScreenshot(area, "graphical-input-in-window").isEmpty());
    views.CloseAllViews(f.doc);
}

TEST(TolvanGraphicsData, ModelDrawnFromAnEmptyStageIsAnalysed)
{
    // The bundled example's materials and settings; its stages, loads and results gone.
    auto doc = AnalysedProppedWall();
    KervData& model = doc->ModelData();
    const KervData example = model;
    model.m_setResults.clear();
    model.m_struts.clear();
    model.m_surcharges.clear();
    model.m_stages.resize(1);
    VekKervStage& initial = model.m_stages[0];
    initial.m_vNodes.clear();
    for (int side = 0; side < 2; ++side) {
        initial.Layers(side).clear();
        initial.Water(side).m_vPoints.clear();
    }
    doc->m_nCurrentStage = 0;
    doc->m_fProblemBottom = -20.0f;
    doc->m_fProblemTop = 2.0f;
    ScriptedInputDialogs dialogs;
    Window w(*doc, dialogs);
    // Stage 0: the ground on both sides, then the water.
    w.SetMode(Mode::SoilZones);
    for (const double x : {-3.0, 3.0}) {
        dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 1; });
        w.Drag({x, 0.0}, {x, 0.01});
        dialogs.m_soil.Ok([](SoilValues& v) { v.m_nIndex = 2; });
        w.Drag({x, -6.0}, {x, -6.01});
    }
    EXPECT_EQ(Zones(model, 0, 0), (QStringList{"0:1", "-6:2"}));
    EXPECT_EQ(Zones(model, 0, 1), (QStringList{"0:1", "-6:2"}));
    w.SetMode(Mode::Water);
    for (const double x : {-3.0, 3.0}) {
        dialogs.m_piezo.Ok();
        w.Click({x, -3.0});
    }
    // The later stages with the example's settings, their ground and water
    // begun as a copy of the stage before (the stage operations' job).
    const auto nextStage = [&](const VekKervStage& like) {
        VekKervStage stage = like;
        const VekKervStage& previous = model.m_stages.back();
        stage.m_vNodes.clear();
        for (int side = 0; side < 2; ++side) {
            stage.Layers(side) = previous.Layers(side);
            stage.Water(side) = previous.Water(side);
        }
        model.m_stages.push_back(stage);
        doc->m_nCurrentStage = static_cast<int>(model.m_stages.size()) - 1;
    };
    // Stage 1: the wall in, dig the right side to -1.5, the surcharge on the left.
    nextStage(example.m_stages[1]);
    w.SetMode(Mode::DigFill);
    dialogs.m_level.Ok([](LevelValues& v) { v.m_fLevel = -1.5f; });
    w.Click({3.0, -1.0});
    w.RightClick({3.0, -1.0});
    w.SetMode(Mode::Surcharges);
    dialogs.m_load.Ok([](LoadValues& v) { v.m_fLoad = 10.0f; });
    w.Drag({-5.0, 0.0}, {-0.05, 0.0});
    // Stage 2: the prop at -1.
    nextStage(example.m_stages[2]);
    w.SetMode(Mode::Struts);
    dialogs.m_strut.Ok();
    w.Click({1.0, -1.0});
    // Stage 3: dig to -5 and lower the water in the dig.
    nextStage(example.m_stages[3]);
    w.SetMode(Mode::DigFill);
    dialogs.m_level.Ok([](LevelValues& v) { v.m_fLevel = -5.0f; });
    w.Click({3.0, -4.0});
    w.RightClick({3.0, -4.0});
    w.SetMode(Mode::Water);
    dialogs.m_piezo.Ok([](PiezoValues& v) { v.m_fLevel = -5.0f; });
    w.RightClick({3.0, -3.0});
    EXPECT_FALSE(SaveScreenshot(w.Frame(), "graphical-input-drawn").isEmpty());

    // The drawn model is the example's.
    EXPECT_EQ(Zones(model, 3, 1), (QStringList{"-5:1", "-6:2"}));
    ASSERT_EQ(model.m_struts.size(), 1u);
    EXPECT_NEAR(model.m_struts[0].GetLevelStrut(), -1.0, 1e-6);
    EXPECT_EQ(model.m_struts[0].GetStageIn(), 2);
    ASSERT_EQ(model.m_surcharges.size(), 1u);
    EXPECT_EQ(model.m_surcharges[0].GetStageIn(), 1);
    EXPECT_DOUBLE_EQ(model.m_surcharges[0].GetVertLoadIntensity(), 10000.0);
    EXPECT_NEAR(model.m_stages[3].m_RightWater.m_vPoints[0].m_dLevel, -5.0, 1e-6);

    // The tables give the loads what the mouse cannot: the surcharge's
    // factoring, the prop's stiffness.
    VekSurcharge& surcharge = model.m_surcharges[0];
    surcharge.SetLoadFactoring(example.m_surcharges[0].GetLoadFactoring());
    surcharge.SetFactorType(example.m_surcharges[0].GetFactorType());
    VekKervStrut& prop = model.m_struts[0];
    const VekKervStrut& exampleProp = example.m_struts[0];
    EXPECT_EQ(prop.GetStageIn(), exampleProp.GetStageIn());
    prop.m_dStiffness = exampleProp.m_dStiffness;
    prop.m_dPrestress = exampleProp.m_dPrestress;
    prop.m_dAngle = exampleProp.m_dAngle;
    prop.m_dLeverArm = exampleProp.m_dLeverArm;

    // Nodes, the data check and the analysis.
    ASSERT_TRUE(doc->GenerateNodes());
    int status = 0;
    QString report;
    doc->CheckData(status, report);
    doc->RunAnalysis(nullptr, false);
    ASSERT_TRUE(model.FullAnalysisDone(false));
    const auto& results = model.m_setResults[0].m_vResults;
    ASSERT_EQ(results.size(), 4u);
    for (const auto& stage : results)
        EXPECT_EQ(stage.GetError(), 0) << &stage - &results[0];
    const auto& expected = example.m_setResults[0].m_vResults;
    EXPECT_NEAR(results[3].GetMaxBM(), expected[3].GetMaxBM(), 1e-6 * std::fabs(expected[3].GetMaxBM()));
}

// Another window made active takes the mouse from the view: no capture and
// the arrow cursor.
TEST(TolvanGraphicsData, DeactivatedViewLetsTheMouseGo)
{
    TolvanInputFixture f;
    Window w(f.doc, f.dialogs);
    w.SetMode(Mode::SoilZones);
    QTest::mouseMove(&w.View(), w.At({-2.0, 4.0}));
    ASSERT_TRUE(w.View().Editor().m_bCaptured);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(w.View().Editor().m_bCaptured);
    EXPECT_EQ(w.View().cursor().shape(), Qt::ArrowCursor);
}

// The problem range typed in the dialog, as the ribbon's Limits command
// opens it, in the model's length unit: stored in metres, drawn as typed and
// shown as typed when the dialog opens again. Stage 0 has ground on one
// side only, so the range sets the drawing's height.
TEST(TolvanGraphicsData, ProblemRangeTypedInTheModelsLengthUnit)
{
    struct Case
    {
        CUnit::System system;
        double metresPerUnit;
        const char* picture;
    };
    for (const Case& c : {Case{CUnit::System::USCustomary, 0.3048, "graphical-input-range-ft"},
                          Case{CUnit::System::Metric, 1.0, "graphical-input-range-m"}}) {
        TolvanInputFixture f;
        f.Model().Units().SetSystem(c.system);
        f.Stage(0).m_vRightLayers.clear();
        Window w(f.doc);
        {
            TypeIntoNextDialog typing(TypeIntoNextDialog::Typed{{"maximum", "40"}, {"minimum", "-70"}, {"snap", "0.5"}});
            w.Run(ID_PROBLEM_RANGE);
            ASSERT_TRUE(typing.Done());
            // It opened on the range drawn: the document's, in the model's unit.
            EXPECT_NEAR(typing.Shown("maximum").toDouble(), 0.0, 1e-6);
            EXPECT_NEAR(typing.Shown("minimum").toDouble(), -15.0 / c.metresPerUnit, 0.01);
        }
        EXPECT_NEAR(f.doc.m_fProblemTop, 40.0 * c.metresPerUnit, 1e-4);
        EXPECT_NEAR(f.doc.m_fProblemBottom, -70.0 * c.metresPerUnit, 1e-4);
        EXPECT_FLOAT_EQ(w.View().Editor().m_fSnapInterval, 0.5f);
        EXPECT_FALSE(SaveScreenshot(w.Frame(), c.picture).isEmpty());
        EXPECT_NEAR(w.View().Plot().FullExtents().ymax, 40.0, 1e-4);
        EXPECT_NEAR(w.View().Plot().FullExtents().ymin, -70.0, 1e-4);
        // Opened again it shows what was typed; Enter keeps it.
        TypeIntoNextDialog again;
        w.Run(ID_PROBLEM_RANGE);
        ASSERT_TRUE(again.Done());
        EXPECT_NEAR(again.Shown("maximum").toDouble(), 40.0, 1e-3);
        EXPECT_NEAR(again.Shown("minimum").toDouble(), -70.0, 1e-3);
        EXPECT_NEAR(f.doc.m_fProblemTop, 40.0 * c.metresPerUnit, 1e-4);
        EXPECT_NEAR(f.doc.m_fProblemBottom, -70.0 * c.metresPerUnit, 1e-4);
    }
}

// Struts added with the mouse on either side of the wall, pushing and
// pulling, their forces typed in the program's dialog: a pushing strut's
// head is at the wall, a pulling one's at its far end, pointing away.
TEST(TolvanGraphicsData, StrutsAreDrawnPushingOrPulling)
{
    TolvanInputFixture f;
    Window w(f.doc);
    w.SetMode(Mode::Struts);
    struct Case
    {
        double x;
        double level;
        const char* force;
    };
    const Case cases[] = {{-2.0, 9.0, "50"}, {-2.0, 7.0, "-30"}, {2.0, 4.0, "40"}, {2.0, 2.0, "-20"}};
    for (const Case& c : cases) {
        TypeIntoNextDialog typing(TypeIntoNextDialog::Typed{{"force", c.force}});
        w.Click({c.x, c.level});
        ASSERT_TRUE(typing.Done()) << c.force;
    }
    ASSERT_EQ(f.Model().m_struts.size(), 4u);
    EXPECT_FALSE(SaveScreenshot(w.Frame(), "graphical-input-struts").isEmpty());
    w.View().grab();
    const TolvanGraphicsDataPlot& plot = w.View().Plot();
    const Pelix::PlotRecorder drawn = RecordPlot(w.View().Plot(), w.View().size());
    for (std::size_t k = 0; k < 4; ++k) {
        const VekKervStrut& strut = f.Model().m_struts[k];
        const bool pulling = strut.GetHorizontalForce() < 0.0;
        EXPECT_EQ(pulling, QString(cases[k].force).startsWith('-')) << k;
        const int y = static_cast<int>(strut.GetLevelStrut() * plot.ScaleY());
        // The shaft: the horizontal line at the strut's level from the wall;
        // the head: two lines from its tip, out of that level.
        int far = 0;
        std::vector<QLine> barbs;
        for (const Pelix::PlotPrimitive& p : drawn.WithPen(Pelix::PlotPrimitive::Kind::Line, Pelix::PlotBase::LineColor(1))) {
            const QPoint a = p.points[0], b = p.points[1];
            if (a.y() == y && b.y() == y && std::min(a.x(), b.x()) == 0)
                far = std::max(a.x(), b.x());
            else if (a.y() == y && b.y() != y)
                barbs.emplace_back(a, b);
            else if (b.y() == y && a.y() != y)
                barbs.emplace_back(b, a);
        }
        ASSERT_GT(far, 0) << k;
        ASSERT_EQ(barbs.size(), 2u) << k;
        const int tip = pulling ? far : 0;
        for (const QLine& barb : barbs) {
            EXPECT_EQ(barb.x1(), tip) << k << (pulling ? ": a pulling strut's head at its far end" : ": at the wall");
            // The barbs trail back along the shaft: towards the wall when pulling.
            EXPECT_EQ(barb.x2() < tip, pulling) << k;
        }
    }
}

// A strut and a wall load at one level (tests/app/models/
// ProppedWallLevelsMeet.json, stage 3: strut 1 and the point load "Point"
// both at -3.3 m) keep their labels apart, as the Data Entry view keeps
// them, each clear of every other text drawn; metric and US.
TEST(TolvanGraphicsData, LabelsOfAStrutAndAWallLoadAtOneLevelStandApart)
{
    for (const bool us : {false, true}) {
        CKervDoc doc;
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/ProppedWallLevelsMeet.json")));
        if (us)
            doc.ModelData().Units().SetSystem(CUnit::System::USCustomary);
        doc.m_nCurrentStage = 3;
        ScriptedInputDialogs dialogs;
        Window w(doc, dialogs);
        // The window as it opens and large, in its font and twice bigger.
        for (const QSize size : {QSize(760, 900), QSize(1400, 1000)}) {
            for (const bool bigger : {false, true}) {
                const QString name = QStringLiteral("graphical-input-levels-meet-%1-%2x%3%4")
                                         .arg(us ? "us" : "metric")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(bigger ? "-bigger" : "");
                SCOPED_TRACE(qPrintable(name));
                w.Frame().resize(size);
                if (bigger) {
                    w.View().OnTextLarger();
                    w.View().OnTextLarger();
                }
                QCoreApplication::processEvents();
                EXPECT_FALSE(SaveScreenshot(w.Frame(), name).isEmpty());
                Pelix::PlotRecorder rec = RecordPlot(w.View().Plot(), w.View().size());
                std::vector<std::pair<QString, QRect>> boxes;
                for (const Pelix::PlotPrimitive& p : rec.Primitives())
                    if (p.kind == Pelix::PlotPrimitive::Kind::Text && !p.text.trimmed().isEmpty()) {
                        rec.SetFont(QStringLiteral("Arial"), p.fontSize, p.italic);
                        boxes.emplace_back(p.text, ModelDrawing::TextBox(rec, p.points.front(), p.text, p.align));
                    }
                int labels = 0;
                for (const auto& [text, box] : boxes) {
                    if (text != QStringLiteral("Strut 1") && text != QStringLiteral("Point"))
                        continue;
                    ++labels;
                    for (const auto& [other, otherBox] : boxes) {
                        if (&otherBox != &box) {
                            EXPECT_FALSE(box.intersects(otherBox)) << qPrintable(text + " over " + other);
                        }
                    }
                }
                EXPECT_EQ(labels, 2);
                // Not on one baseline side by side either, as the window paints them, where the two would read as
                // one label.
                const QStringList sideBySide =
                    LabelsSideBySide(PaintedTexts(w.View().Plot(), w.View().size(), w.View().logicalDpiX()),
                                     {QStringLiteral("Strut 1"), QStringLiteral("Point")});
                EXPECT_TRUE(sideBySide.isEmpty()) << qPrintable(sideBySide.join(QStringLiteral("; ")));
                if (bigger) {
                    w.View().OnTextSmaller();
                    w.View().OnTextSmaller();
                }
            }
        }
    }
}
