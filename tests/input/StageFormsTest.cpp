/*
 * Checks the convergence and seismic forms, first as plain form objects and then through their
 * views. A form is used in a fixed order: Load takes the stage's values, Edit hands in changed
 * ones, and Apply checks them, asks before results are lost and writes to the model. Apply returns
 * false when a value is refused or the question is cancelled, and then the stage and the results
 * stay as they were. Messages gather in the test model's interface, which takes its answers from a
 * queue; with the queue empty, the question lets Apply go on.
 */
#include "InputTestModel.h"

#include "common/FieldTyping.h"
#include "common/Screenshot.h"
#include "input/ConvergenceView.h"
#include "input/SeismicView.h"
#include "input/core/ConvergenceForm.h"
#include "input/core/SeismicForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Answer = IKervDocUIServices::Answer;
namespace Dimension = Pelix::Dimension;

// Apply writes to the shown stage 1 and on to the later stages whose controls equal its own.
// Stages 2 and 3 therefore take the 500 iterations, stage 4 keeps its 77, and stage 0, which comes
// before the shown one, keeps 200. The outcome is the same for both node generation settings.
TEST(ConvergenceForm, ApplyCopiesToFollowingEqualStagesAndLabelsCarryOneUnit)
{
    for (int automatic : {0, 1}) {
        SCOPED_TRACE(automatic);
        InputTestModel m;
        m.Model().m_nodeGenParams.m_nNodeGeneration = automatic;
        // Stages added here are copies of stage 2, so they start with equal controls and count as
        // following stages.
        m.Model().m_stages.resize(5, m.Model().m_stages[2]);
        m.Model().m_stages[4].m_Converge.m_nMaxIterations = 77;  // stage 4 has its own controls
        ConvergenceForm form(m.doc);
        // Loading repeatedly shows that the label is built afresh each time; a unit appended to
        // the previous text would appear three times.
        for (int i = 0; i < 3; ++i)
            form.Load();
        EXPECT_EQ(form.PressureToleranceLabel(), "Tolerance for pressure convergence " +
                                                     m.Model().Units().Label(Dimension::Stress, true));
        ConvergenceValues v = form.Values();
        v.m_nMaxIterations = 500;
        v.m_dMaxIncDisplacement = 0.25;
        form.Edit(v);
        ASSERT_TRUE(form.Apply());
        for (int s : {1, 2, 3})
            EXPECT_EQ(m.Model().m_stages[static_cast<size_t>(s)].m_Converge.m_nMaxIterations, 500) << s;
        EXPECT_EQ(m.Model().m_stages[4].m_Converge.m_nMaxIterations, 77);
        EXPECT_EQ(m.Model().m_stages[0].m_Converge.m_nMaxIterations, 200);
        EXPECT_FLOAT_EQ(static_cast<float>(m.Model().m_stages[1].m_Converge.m_dMaxIncDisplacement), 0.25f);
        EXPECT_TRUE(m.doc.IsModified());
    }
}

// Cancelling drops the typed 9 and the form shows the stored 200 again. This differs from a value
// out of range, which stays in the form for correction.
TEST(ConvergenceForm, CancelledResultsQuestionKeepsResultsAndValues)
{
    InputTestModel m;
    m.AddResults();
    m.ui.m_queuedAnswers = {Answer::Cancel};
    ConvergenceForm form(m.doc);
    form.Load();
    ConvergenceValues v = form.Values();
    v.m_nMaxIterations = 9;
    form.Edit(v);
    EXPECT_FALSE(form.Apply());
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);
    EXPECT_EQ(m.Model().m_stages[1].m_Converge.m_nMaxIterations, 200);
    EXPECT_EQ(form.Values().m_nMaxIterations, 200) << "the form reloads";
}

// Values that would keep a stage iterating for hours, or never let it
// converge, are refused when applied, naming the field, the value and its
// range in the model's units; nothing is stored, no result deleted, and the
// form keeps the value for correction. The limits themselves are taken.
TEST(ConvergenceForm, ValuesOutsideTheirRangesAreRefusedNamingTheRange)
{
    // Each case changes one aspect of freshly loaded values through its edit function, so the
    // remaining fields stay valid and only the named field can cause a refusal.
    struct Case
    {
        const char* what;
        std::function<void(ConvergenceValues&)> edit;
        const char* metric; // what is said; empty: taken
        const char* customary;
    };
    // The typed number is taken in the shown unit, while the limit is one quantity converted for
    // display: 1000 mm is 39.37008 in (divided by 25.4), and 10 m is 32.8084 ft.
    const Case cases[] = {
        {"2147483647 iterations", [](ConvergenceValues& v) { v.m_nMaxIterations = 2147483647; },
         "Maximum number of iterations 2147483647 is out of range (1 to 100000).",
         "Maximum number of iterations 2147483647 is out of range (1 to 100000)."},
        {"a displacement tolerance of 0", [](ConvergenceValues& v) { v.m_dDisplacementTolerance = 0.0; },
         "Tolerance for displacement convergence 0 mm is out of range (greater than 0 and at most 1000 mm).",
         "Tolerance for displacement convergence 0 in is out of range (greater than 0 and at most 39.37008 in)."},
        {"a negative pressure tolerance", [](ConvergenceValues& v) { v.m_dPressureTolerance = -1.0; },
         "Tolerance for pressure convergence -1 kPa is out of range (greater than 0 and at most 1000 kPa).",
         "Tolerance for pressure convergence -1 ksf is out of range (greater than 0 and at most 20.885435 ksf)."},
        {"a damping of 1e12", [](ConvergenceValues& v) { v.m_dDamping = 1e12; },
         "Damping coefficient 1e+12 is out of range (greater than 0 and at most 2).",
         "Damping coefficient 1e+12 is out of range (greater than 0 and at most 2)."},
        {"a negative largest displacement increment", [](ConvergenceValues& v) { v.m_dMaxIncDisplacement = -1.0; },
         "Maximum incremental displacement -1 m is out of range (greater than 0 and at most 10 m).",
         "Maximum incremental displacement -1 ft is out of range (greater than 0 and at most 32.8084 ft)."},
        {"the largest values taken",
         [](ConvergenceValues& v) {
             // Both values are the upper limits themselves, which shows that the ranges include
             // their upper end.
             v.m_nMaxIterations = 100000;
             v.m_dDamping = 2.0;
         },
         "", ""},
    };
    for (const Pelix::Data::CUnit::System system :
         {Pelix::Data::CUnit::System::Metric, Pelix::Data::CUnit::System::USCustomary})
        for (const Case& c : cases) {
            const bool metric = system == Pelix::Data::CUnit::System::Metric;
            SCOPED_TRACE(std::string(c.what) + (metric ? ", metric" : ", US customary"));
            InputTestModel m;
            m.Model().Units().SetSystem(system);
            // Results are present so that a refusal can be seen to come before the question about
            // deleting them.
            m.AddResults();
            // A copy, not a reference: it has to keep the old values whatever Apply does to the
            // stage.
            const Pelix::Data::VekKervConverge before = m.Model().m_stages[1].m_Converge;
            ConvergenceForm form(m.doc);
            form.Load();
            ConvergenceValues v = form.Values();
            c.edit(v);
            form.Edit(v);
            const QString told = QString::fromUtf8(metric ? c.metric : c.customary);
            // An empty expected text means the value is taken, so Apply must succeed exactly when
            // nothing is to be told.
            EXPECT_EQ(form.Apply(), told.isEmpty());
            if (told.isEmpty()) {
                EXPECT_EQ(m.Model().m_stages[1].m_Converge.m_nMaxIterations, v.m_nMaxIterations);
                continue;
            }
            // The whole list is compared: the refusal is the only message, and no question about
            // the results went before or after it.
            EXPECT_EQ(m.ui.m_messages, QStringList{told});
            const Pelix::Data::VekKervConverge& after = m.Model().m_stages[1].m_Converge;
            EXPECT_EQ(after.m_nMaxIterations, before.m_nMaxIterations) << "nothing stored";
            EXPECT_EQ(after.m_dDisplacementTolerance, before.m_dDisplacementTolerance);
            EXPECT_EQ(after.m_dPressureTolerance, before.m_dPressureTolerance);
            EXPECT_EQ(after.m_dDamping, before.m_dDamping);
            EXPECT_EQ(m.Model().m_setResults.size(), 1u) << "no result deleted";
            EXPECT_TRUE(form.IsChanged()) << "the value stays for correction";
        }
}

// The enable states are read after Edit and without Apply, so they follow the values being edited
// and not those stored in the stage. The two cases are opposite in each input and expect the
// opposite of each flag.
TEST(SeismicForm, EnableStatesFollowMethodLoadApplicationAndDesignCode)
{
    struct Case
    {
        const char* name;
        int method, soilLoad, waterLoad;
        Pelix::VekGlobal::FactorSetType code;
        bool moPassive, soilFraction, basePercent, waterFraction, loadType;
    };
    const Case cases[] = {
        {"M-O, distributed, no code", 0, 0, 0, Pelix::VekGlobal::FactorSetNone, true, false, true, false, false},
        {"Woods, point loads, a code", 1, 1, 1, static_cast<Pelix::VekGlobal::FactorSetType>(1), false, true, false,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        // The factor set belongs to the model and not to the form's values, so it is set before
        // the form loads.
        m.Model().m_nodeGenParams.SetFactorSetType(c.code);
        SeismicForm form(m.doc);
        form.Load();
        SeismicValues v = form.Values();
        v.m_nMethod = c.method;
        v.m_nSoilLoadMethod = c.soilLoad;
        v.m_nWaterLoadMethod = c.waterLoad;
        form.Edit(v);
        const SeismicEnables e = form.Enables();
        EXPECT_EQ(e.m_bMOPassive, c.moPassive);
        EXPECT_EQ(e.m_bSoilFraction, c.soilFraction);
        EXPECT_EQ(e.m_bSoilBasePercent, c.basePercent);
        EXPECT_EQ(e.m_bWaterFraction, c.waterFraction);
        EXPECT_EQ(e.m_bLoadType, c.loadType);
        // The list of load types is filled only when the choice is enabled.
        EXPECT_EQ(form.LoadTypes().isEmpty(), !c.loadType);
    }
}

// The form remembers the stage it was loaded from. Loaded on stage 2, it still writes there after
// the current stage has become 1, so values are never stored in a stage the user did not see them
// for.
TEST(SeismicForm, ApplyWritesTheShownStageInAccelerationUnits)
{
    InputTestModel m;
    m.UseUSCustomaryUnits();
    m.doc.m_nCurrentStage = 2;
    SeismicForm form(m.doc);
    form.Load();
    m.doc.m_nCurrentStage = 1;  // the user moved on without a reload
    const double factor = m.Model().Units().Conversion(Dimension::Acceleration);
    // With a factor of 1 a forgotten conversion would pass unnoticed.
    ASSERT_NE(factor, 1.0);
    SeismicValues v = form.Values();
    v.m_dAg = 3.0;
    v.m_dSoilBasePercent = 40;
    form.Edit(v);
    // The top percentage is 200 less the base percentage, here 200 - 40 = 160, which keeps the
    // mean over the height at 100.
    EXPECT_EQ(form.TopPercentText(), "% at base to 160.00% at top");
    ASSERT_TRUE(form.Apply());
    // The typed 3 ft/s² is divided by the factor, about 3.2808, and stored as about 0.9144 m/s².
    EXPECT_FLOAT_EQ(static_cast<float>(m.Model().m_stages[2].m_Seismic.m_dAg), static_cast<float>(3.0 / factor));
    EXPECT_EQ(m.Model().m_stages[1].m_Seismic.m_dAg, 0.0);
    EXPECT_EQ(m.Model().m_stages[2].m_Seismic.m_dSoilBasePercent, 40);
}

// Changing this one flag is enough to enable Apply. A cancelled question leaves both the flag and
// the results alone; the second attempt, with no answer queued, stores the flag and deletes the
// results.
TEST(SeismicForm, MOPassiveAloneAppliesAndCancelKeepsResults)
{
    InputTestModel m;
    m.AddResults();
    SeismicForm form(m.doc);
    form.Load();
    SeismicValues v = form.Values();
    v.m_bUseMOPassive = true;
    form.Edit(v);
    EXPECT_TRUE(form.Enables().m_bApplyUndo);

    m.ui.m_queuedAnswers = {Answer::Cancel};
    EXPECT_FALSE(form.Apply());
    EXPECT_EQ(m.Model().m_setResults.size(), 1u);
    EXPECT_FALSE(m.Model().m_stages[1].m_Seismic.GetUseMOPassive());

    form.Edit(v);
    ASSERT_TRUE(form.Apply());
    EXPECT_TRUE(m.Model().m_stages[1].m_Seismic.GetUseMOPassive());
    EXPECT_TRUE(m.Model().m_setResults.empty());
    // Selecting a stage loads the form again; the deletion of results does not.
    EXPECT_TRUE(SeismicForm::ReloadsOn(UpdateHint::StageSelected));
    EXPECT_FALSE(SeismicForm::ReloadsOn(UpdateHint::ResultsInvalidated));
}

// Every field of the convergence and seismic forms typed back as shown (a
// 0.05 m displacement increment shows as 0.164042 ft, a 1.5 m/s² ground
// acceleration as 4.92126 ft/s²) is no change: Apply asks nothing and
// deletes nothing. A real change still asks and deletes the results.
TEST(StageForms, ValuesTypedBackAsShownAreNoChange)
{
    struct Case
    {
        bool seismic;
        bool us;
        const char* shown;  // the changed field's text
        const char* typed;  // its new text, or null
        double stored;      // the changed quantity afterwards, base units
    };
    // A shown text is rounded, so reading it back does not give the stored number: 0.05 m is
    // 0.16404199 ft, shown as 0.164042, which converts to 0.0500000016 m. A plain comparison of
    // numbers would take that for a change. A real entry is converted as usual, 0.1 ft becoming
    // 0.03048 m.
    const Case cases[] = {
        {false, false, "0.05", nullptr, 0.05},
        {false, true, "0.164042", nullptr, 0.05},
        {false, false, "0.05", "0.1", 0.1},
        {false, true, "0.164042", "0.1", 0.1 * 0.3048},
        {true, false, "1.5", nullptr, 1.5},
        {true, true, "4.92126", nullptr, 1.5},
        {true, false, "1.5", "2", 2.0},
        {true, true, "4.92126", "2", 2.0 * 0.3048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seismic ? "seismic, " : "convergence, ") + (c.us ? "US, " : "metric, ") +
                     (c.typed ? c.typed : "no change"));
        InputTestModel m;
        // The units are set before the view is built, so its fields are filled in them from the
        // start.
        if (c.us)
            m.UseUSCustomaryUnits();
        // A reference, so the checks after Apply read the stage as it then stands; the copy in
        // before keeps the earlier values.
        auto& stage = m.Model().m_stages[1];
        stage.m_Converge.m_dMaxIncDisplacement = 0.05;
        stage.m_Seismic.m_dAg = 1.5;
        m.AddResults();
        const auto before = stage;
        std::unique_ptr<QWidget> view;
        if (c.seismic)
            view = std::make_unique<SeismicView>(m.doc);
        else
            view = std::make_unique<ConvergenceView>(m.doc);
        TypeShownTextsBack(*view);
        if (c.typed) {
            QLineEdit* changed = nullptr;
            // The field is found by its text, so no other line edit of the view may show the same
            // number; new defaults in the test model can break this.
            for (QLineEdit* edit : view->findChildren<QLineEdit*>())
                if (edit->text() == c.shown)
                    changed = edit;
            ASSERT_NE(changed, nullptr) << c.shown;
            // With everything selected the first key replaces the old text instead of adding to
            // it.
            changed->selectAll();
            QTest::keyClicks(changed, c.typed);
        }
        ClickEnabledButton(*view, "Apply");  // typing enabled it
        // This is the decisive check for unchanged texts, since the tolerance of 1e-6 below would
        // also accept a slightly shifted value.
        EXPECT_EQ(m.ui.m_messages,
                  c.typed ? QStringList{"This change will invalidate your results and they will be deleted."}
                          : QStringList{});
        EXPECT_EQ(m.Model().m_setResults.size(), c.typed ? 0u : 1u);
        const double stored = c.seismic ? stage.m_Seismic.m_dAg : stage.m_Converge.m_dMaxIncDisplacement;
        EXPECT_NEAR(stored, c.stored, 1e-6);
        if (!c.typed) {
            // Exact comparison: fields typed back as shown must keep their stored numbers to the
            // last digit.
            EXPECT_EQ(stage.m_Converge.m_dDisplacementTolerance, before.m_Converge.m_dDisplacementTolerance);
            EXPECT_EQ(stage.m_Seismic.m_dG, before.m_Seismic.m_dG);
        }
    }
}

// Each view is sized to its hint before it is shown and saved, so the picture holds the whole
// form. The window title joins the document's title and the form's name.
TEST(StageForms, Screenshots)
{
    InputTestModel m;
    m.doc.SetTitle("Model");
    ConvergenceView convergence(m.doc);
    convergence.resize(convergence.sizeHint());
    convergence.show();
    EXPECT_EQ(convergence.windowTitle(), "Model : Convergence control");
    EXPECT_FALSE(SaveScreenshot(convergence, "convergence-form").isEmpty());
    // Chosen before the seismic view is built, so the picture shows the form of a model with a
    // design code.
    m.Model().m_nodeGenParams.SetFactorSetType(static_cast<Pelix::VekGlobal::FactorSetType>(1));
    SeismicView seismic(m.doc);
    seismic.resize(seismic.sizeHint());
    seismic.show();
    EXPECT_EQ(seismic.windowTitle(), "Model : Seismic analysis options");
    EXPECT_FALSE(SaveScreenshot(seismic, "seismic-form").isEmpty());
}
