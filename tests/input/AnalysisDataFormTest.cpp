/*
 * Checks the analysis data form without a window, by the cycle that an edit takes: Load reads the
 * current stage, Values hands out a copy in display units, Edit gives the changed copy back and
 * Apply checks and stores it. The tests cover what the form enables, what it says about springs,
 * how a refused Apply leaves the document as it was, and how an accepted one converts units,
 * reaches equal stages and deletes results. Since nothing reaches the model before Apply, each
 * test compares model and document state after it.
 */
#include "InputTestModel.h"

#include "input/core/AnalysisDataForm.h"

#include <gtest/gtest.h>

#include <functional>

using Answer = IKervDocUIServices::Answer;
namespace Dimension = Pelix::Dimension;

// Each row sets stage, node count, soil model and modulus option, then lists the expected states.
// Apply and Undo are off after Load and on after Edit.
TEST(AnalysisDataForm, EnableStatesFollowStageSoilModelAndYoungsModulusOption)
{
    struct Case
    {
        const char* name;
        int stage, nodes, soil, generated;
        bool spring, relaxation, poisson, interface, eValues, eGradients, boundary, seismic;
    };
    // The rows sit on the limits: 5 nodes in stage 0 still leave springs off, 6 turn them on. Wall
    // relaxation and seismic are on in the stage 2 rows alone, Poisson's ratio with soil model 1
    // alone, the interface with soil model 0 alone. Gradients need soil model 0 and a specified
    // modulus.
    const Case cases[] = {
        {"stage 1 ZENF specified", 1, 4, 0, 0, false, false, false, true, true, true, true, false},
        {"stage 2 Mindlin specified", 2, 4, 1, 0, false, true, true, false, true, false, true, true},
        {"generated modulus", 2, 4, 0, 1, false, true, false, true, false, false, true, true},
        {"springs with six nodes", 2, 6, 2, 0, true, true, false, false, true, false, true, true},
        {"stage 0", 0, 5, 1, 0, false, false, true, false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        m.doc.m_nCurrentStage = c.stage;
        // The node count has to be in the model before the form is built and loaded, as the spring
        // state depends on it.
        m.Model().m_stages[static_cast<size_t>(c.stage)].m_vNodes.resize(static_cast<size_t>(c.nodes));
        AnalysisDataForm form(m.doc);
        form.Load();
        EXPECT_FALSE(form.Enables().m_bApplyUndo);
        AnalysisDataValues v = form.Values();
        v.m_nSoilModel = c.soil;
        v.m_nYoungGenerated = c.generated;
        form.Edit(v);
        const AnalysisDataEnables e = form.Enables();
        EXPECT_EQ(e.m_bSpring, c.spring);
        EXPECT_EQ(e.m_bWallRelaxation, c.relaxation);
        EXPECT_EQ(e.m_bPoissonAndPlanLength, c.poisson);
        EXPECT_EQ(e.m_bInterface, c.interface);
        EXPECT_EQ(e.m_bEValues, c.eValues);
        EXPECT_EQ(e.m_bEGradients, c.eGradients);
        EXPECT_EQ(e.m_bBoundary, c.boundary);
        EXPECT_EQ(e.m_bSeismic, c.seismic);
        EXPECT_TRUE(e.m_bApplyUndo);
    }
}

// Springs analyse with the boundary distances from stage 1 on; the form lets
// them be typed and says what each stage takes, and why springs are greyed.
TEST(AnalysisDataForm, SpringsSayWhatTheyUseAndWhyTheyAreUnavailable)
{
    InputTestModel m;
    AnalysisDataForm form(m.doc);
    form.Load();
    EXPECT_EQ(form.SpringUnavailableReason(), "Springs need more than 5 nodes; this stage has 4.");
    // The nodes grow in the model without a new Load and the reason clears, so the form looks at
    // the current count when asked.
    m.Model().m_stages[1].m_vNodes.resize(6);
    EXPECT_TRUE(form.SpringUnavailableReason().isEmpty());
    AnalysisDataValues v = form.Values();
    v.m_nSoilModel = 2;
    form.Edit(v);
    EXPECT_TRUE(form.Enables().m_bBoundary);
    EXPECT_TRUE(form.BoundaryDistanceNote().contains("spring length of every node")) << form.BoundaryDistanceNote().toStdString();
    m.doc.m_nCurrentStage = 0;
    // Load takes up stage 0 and would drop the edit, so the same spring values are given to the
    // form again; the note then names the table instead of the node lengths.
    form.Load();
    form.Edit(v);
    EXPECT_TRUE(form.BoundaryDistanceNote().contains("Spring lengths table"));
}

// Runs each refusal on a stage that has results and changed wall data, then checks that results,
// stored settings, the modified flag and the hints are untouched.
TEST(AnalysisDataForm, RefusedApplyKeepsResultsAndStoresNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(AnalysisDataValues&)> edit;
        QList<Answer> answers;
        // Matched as a part of the last message, so a row may give just its beginning.
        QString message;
    };
    const Case cases[] = {
        {"results question cancelled", [](AnalysisDataValues&) {}, {Answer::Cancel},
         "This change will invalidate your results and they will be deleted."},
        {"wall relaxation above 100", [](AnalysisDataValues& v) { v.m_dWallRelaxation = 101; }, {},
         "Wall relaxation (%): Please enter a number between 0 and 100."},
        {"strength retention below 0", [](AnalysisDataValues& v) { v.m_dRetentionRight = -1; }, {},
         "Strength retention (%) Right: Please enter a number between 0 and 100."},
        {"negative softening depth", [](AnalysisDataValues& v) { v.m_dSofteningDepthLeft = -2; }, {},
         "Softening depth must be a positive value."},
        {"zero boundary distance", [](AnalysisDataValues& v) { v.m_dBoundaryRight = 0; }, {},
         "The boundary distances must be at least"},
        {"negative E at the rigid boundary",
         [](AnalysisDataValues& v) {
             // The modulus is set to specified so that the E range applies to the typed value.
             v.m_nYoungGenerated = 0;
             v.m_dELeft = -1000;
         },
         {}, "E at the rigid boundary -1000 kPa is out of range (greater than 0 and at most 99900000 kPa)."},
        // A specified modulus of 0 is no soil stiffness: the data check refuses it from a file alike.
        {"E at the rigid boundary 0, specified",
         [](AnalysisDataValues& v) {
             v.m_nYoungGenerated = 0;
             // The left value is in range, so the refusal has to come from the 0 on the right; the
             // message names no side.
             v.m_dELeft = 5000;
             v.m_dERight = 0;
         },
         {}, "E at the rigid boundary 0 kPa is out of range (greater than 0 and at most 99900000 kPa)."},
        {"E gradient too large to store", [](AnalysisDataValues& v) { v.m_dEGradientRight = 1e308; }, {},
         "E gradient 1e+308"},
        {"Poisson's ratio 0.5 with Mindlin",
         [](AnalysisDataValues& v) {
             v.m_nSoilModel = 1;
             // The upper limit is exclusive: 0.5 itself is refused, as 0.6 is in the next row.
             v.m_dPoisson = 0.5;
         },
         {}, "Global Poisson's ratio: Mindlin needs a value of at least 0.0001 and below 0.5."},
        {"Poisson's ratio 0.6 with Mindlin",
         [](AnalysisDataValues& v) {
             v.m_nSoilModel = 1;
             v.m_dPoisson = 0.6;
         },
         {}, "Global Poisson's ratio: Mindlin needs"},
        {"relaxation over changed EI cancelled",
         [](AnalysisDataValues& v) { v.m_dWallRelaxation = 20; }, {Answer::Cancel},
         "Wall relaxation cannot be applied to a stage in which EI values have already been changed.  Those "
         "changes will be removed and wall relaxation applied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputTestModel m;
        // Marks the stage's EI values as changed, without which the relaxation row would get no
        // question about them.
        m.Model().m_stages[1].SetChange(true, StageDataKind::WallData);
        m.AddResults();
        // The relaxation row queues a single Cancel and expects the EI question as the last
        // message, so that question comes ahead of the one about results.
        m.ui.m_queuedAnswers = c.answers;
        const auto before = m.Model().m_stages[1].m_Analysis;
        AnalysisDataForm form(m.doc);
        form.Load();
        AnalysisDataValues v = form.Values();
        // Changes one valid field in each row, unless the row sets Poisson's ratio itself. In the
        // first row it is the sole change, and in the others a partial store would show as 0.42 in
        // the model.
        v.m_dPoisson = 0.42;
        c.edit(v);
        form.Edit(v);
        EXPECT_FALSE(form.Apply());
        // Stops the row here when nothing was said, because last() must not be called on an empty
        // list.
        ASSERT_FALSE(m.ui.m_messages.isEmpty());
        EXPECT_TRUE(m.ui.m_messages.last().contains(c.message)) << m.ui.m_messages.last().toStdString();
        EXPECT_EQ(m.Model().m_setResults.size(), 1u) << "results kept";
        EXPECT_EQ(m.Model().m_stages[1].m_Analysis.m_dPoissonRatio, before.m_dPoissonRatio);
        EXPECT_EQ(m.Model().m_stages[1].m_Analysis.m_dWallRelaxation, before.m_dWallRelaxation);
        EXPECT_FALSE(m.doc.IsModified());
        EXPECT_TRUE(m.ui.m_explorerHints.isEmpty());
    }
}

TEST(AnalysisDataForm, ApplyConvertsUnitsDeletesResultsAndCopiesToEqualStages)
{
    InputTestModel m;
    m.UseUSCustomaryUnits();
    // The copy would count as equal to the stage it came from; its own Poisson's ratio, set next,
    // makes it differ, so Apply must pass it by.
    m.Model().m_stages.push_back(m.Model().m_stages[2]);
    m.Model().m_stages[3].m_Analysis.m_dPoissonRatio = 0.1;  // stage 3 has its own settings
    m.Model().m_stages[3].SetName("Stage 3");
    m.AddResults();
    AnalysisDataForm form(m.doc);
    form.Load();
    const auto& units = m.Model().Units();
    const double length = units.Conversion(Dimension::Length);
    const double stress = units.Conversion(Dimension::Stress);
    // With a factor of 1 the checks below would pass even if nothing were converted.
    ASSERT_NE(length, 1.0);
    AnalysisDataValues v = form.Values();
    v.m_nSoilModel = 0;
    v.m_nYoungGenerated = 0;
    v.m_dELeft = 2000;
    v.m_dERight = 2000;
    v.m_dEGradientLeft = 300;
    v.m_dBoundaryLeft = 50;
    v.m_dSofteningDepthRight = 0;
    v.m_bSeismic = true;  // not the last stage: stored off
    form.Edit(v);
    // No answer is queued here, and the results question does not stop the Apply.
    ASSERT_TRUE(form.Apply());

    EXPECT_TRUE(m.Model().m_setResults.empty());
    // The form edits stage 1; stage 2 had equal settings and receives the same values.
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        const auto& a = m.Model().m_stages[static_cast<size_t>(s)].m_Analysis;
        EXPECT_EQ(a.m_nAnalysisMethod, 0);
        EXPECT_NEAR(a.m_dELeft, 2000 / stress, 1e-6 * 2000 / stress);
        // A gradient is a stress per length.
        EXPECT_NEAR(a.m_dEGradientLeft, 300 * length / stress, 1e-6 * 300 * length / stress);
        // Stored is shown divided by the factor: 50 ft become 15.24 m. Compared in single
        // precision.
        EXPECT_FLOAT_EQ(static_cast<float>(a.m_dBoundaryDistLeft), static_cast<float>(50 / length));
    }
    EXPECT_EQ(m.Model().m_stages[3].m_Analysis.m_dPoissonRatio, 0.1);
    EXPECT_FALSE(m.Model().m_stages[1].IsSeismic());
    EXPECT_TRUE(m.doc.IsModified());
    ASSERT_FALSE(m.ui.m_explorerHints.isEmpty());
    // The order matters here: the hint about the results goes out first and hint 5 last.
    EXPECT_EQ(m.ui.m_explorerHints.front(), UpdateHint::ResultsInvalidated);
    EXPECT_EQ(m.ui.m_explorerHints.back(), 5);
    EXPECT_FALSE(form.IsChanged());

    // A fresh Load converts the stored gradient back, so the 300 typed has to survive the trip
    // through stored units.
    form.Load();
    EXPECT_NEAR(form.Values().m_dEGradientLeft, 300, 1e-3);
}
