// The integral-bridge phase of an analysis: the generated stages, their
// titles, the d'/H' iterations, the thermal struts and the failures.
#include "IntegralBridgeTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <numeric>

using namespace analysistest;
using namespace ibtest;
using Pelix::Data::VekKervResult;

namespace {

constexpr int IBStage = 2;

double NetThermalForce(const KervData& model, int stage)
{
    double net = 0.0;
    for (const Pelix::Data::VekKervStrut& s : model.m_struts)
        if (s.IsIBAGneratedStrut() && s.IsActive(stage))
            net += s.m_dPrestress;
    return net;
}

QStringList Names(const KervData& model)
{
    QStringList names;
    for (const Pelix::Data::VekKervStage& s : model.m_stages)
        names << s.Name();
    return names;
}

// A PD 6694-1 abutment whose granular backfill is dense (Dr 0.8, 18 kN/m3),
// phi'max 38 degrees, softening along the Lumo curve.
wallmodel::WallModel DenseBackfillAbutment()
{
    wallmodel::WallModel w = Abutment(true, true);
    Pelix::Data::VekKervMaterial& backfill = w.model.m_materials[0];
    backfill.m_dIBPhiMaxTriaxial = 38.0;
    backfill.m_nIBStiffnessCurve = 2;
    backfill.m_dIBRelativeDensity = 0.8;
    backfill.m_dIBUnitWeight = 18000.0;
    return w;
}

TEST(IntegralBridgeAnalysis, PD6694RunsBothSidesToConvergence)
{
    wallmodel::WallModel w = Abutment(true);
    RecordingCallback cb;
    ASSERT_TRUE(Analyse(w.model, &cb)) << cb.messages.join("\n").toStdString();
    // Results do not depend on d'/H' in this model, so each side settles on its second pass.
    const QStringList titles{
        "INITIAL WINTER CONTRACTION - d'/H' ITERATION (LEFT): 1\r\n",
        "SUMMER EXPANSION - d'/H' ITERATION (LEFT): 1\r\n",
        "INITIAL WINTER CONTRACTION - d'/H' ITERATION (LEFT): 2\r\n",
        "SUMMER EXPANSION - d'/H' ITERATION (LEFT): 2\r\n",
        "WINTER CONTRACTION - d'/H' ITERATION (RIGHT): 1\r\n",
        "WINTER CONTRACTION - d'/H' ITERATION (RIGHT): 2\r\n",
    };
    EXPECT_EQ(cb.progress, titles);
    ASSERT_EQ(w.model.m_stages.size(), 5u);
    // A stage's name is its title without the line break, so that messages naming the stage read on one line.
    EXPECT_EQ(Names(w.model).mid(IBStage), (QStringList{titles[2].trimmed(), titles[3].trimmed(), titles[5].trimmed()}));

    const Pelix::Data::VekKervSetResult& set = w.model.m_setResults[0];
    ASSERT_EQ(set.m_vResults.size(), 5u);
    for (int s = IBStage; s < 5; ++s) {
        // Every generated stage is marked, the stage the analysis replaced first.
        EXPECT_TRUE(set.m_vResults[s].IsIBAStage()) << s;
        EXPECT_EQ(set.m_vResults[s].GetError(), 0);
        EXPECT_EQ(set.m_vResults[s].GetIBAStageName(), w.model.m_stages[s].Name());
        EXPECT_EQ(set.m_vResults[s].m_vNodeResults.size(), static_cast<size_t>(Nodes));
    }
    // The iteration records: the initial values, then those the first pass measured.
    ASSERT_EQ(set.m_vIBIterLeft.size(), 2u);
    ASSERT_EQ(set.m_vIBIterRight.size(), 2u);
    EXPECT_FLOAT_EQ(set.m_vIBIterLeft[0].GetD(), 0.01);
    EXPECT_FLOAT_EQ(set.m_vIBIterLeft[0].GetH(), 5.0);
    EXPECT_FLOAT_EQ(set.m_vIBIterLeft[0].GetDbyH(), 0.002);
    const Pelix::Data::VekKervIBIterDetails& left = set.m_vIBIterLeft[1];
    EXPECT_GT(left.GetD(), 0.0);
    EXPECT_GT(left.GetH(), 0.0);
    EXPECT_FLOAT_EQ(left.GetDbyH(), static_cast<float>(left.GetD()) / static_cast<float>(left.GetH()));
    // The stages keep the d' and H' they were analysed with.
    EXPECT_FLOAT_EQ(w.model.m_stages[IBStage].GetHBack(), left.GetH());
    EXPECT_FLOAT_EQ(w.model.m_stages[4].GetHFront(), set.m_vIBIterRight[1].GetH());

    int d = 0;
    for (const QString& m : cb.messages)
        d += m.startsWith("\r\nLeft side: d' = ") || m.startsWith("Right side: d' = ");
    EXPECT_EQ(d, 4);
    const QString first = QString::asprintf("\r\nLeft side: d' = %.2f mm, H' = %.2f m, d'/H' = %.2e, d'/H' error = ",
                                            left.GetD() * 1000.0, left.GetH(), left.GetDbyH());
    EXPECT_TRUE(cb.messages.filter("Left side").value(0).startsWith(first)) << cb.messages.join("|").toStdString();

    // What the run saved of the model, and the deck strut back in service.
    EXPECT_EQ(set.m_IBResults.GetOriginalStrut().GetStageIn(), 1);
    EXPECT_TRUE(set.m_IBResults.GetOriginalIBStage().m_Analysis.GetIntegralBridgeCalcs());
    EXPECT_EQ(w.model.m_struts[0].GetStageIn(), 1);
    EXPECT_EQ(w.model.IBStageCopy().m_vNodes.size(), static_cast<size_t>(Nodes));
}

// The back side's d' and H' settle on one answer wherever they start: a pass
// that happens to give back the d'/H' it was given has not converged while its
// H', and so the depth the K* pressures reach, is still the guessed one.
TEST(IntegralBridgeAnalysis, PD6694BackSideSettlesOnOneAnswerFromAnyStart)
{
    struct Start
    {
        double d, H;
    };
    const Start starts[] = {{0.01, 5.0}, {0.004, 3.0}, {0.02, 6.0}, {0.001, 2.0}};
    constexpr double tolerance = 0.05; // the d'/H' tolerance of the abutment, 5 %
    std::vector<Pelix::Data::VekKervIBIterDetails> answers;
    for (const Start& start : starts) {
        SCOPED_TRACE(testing::Message() << "start d' " << start.d << " m, H' " << start.H << " m");
        wallmodel::WallModel w = DenseBackfillAbutment();
        Pelix::Data::VekKervIntegralBridgeData& ib = w.model.m_integralBridgeData;
        ib.m_dInitialDback = start.d;
        ib.m_dInitialHback = start.H;
        ib.m_dInitialHfront = 2.0; // the front zone clear of the toe
        ib.m_nMaxIter = 40;        // the front side closes in slowly
        RecordingCallback cb;
        ASSERT_TRUE(Analyse(w.model, &cb)) << cb.messages.join("\n").toStdString();
        const Pelix::Data::VekKervIBIterDetails& converged = w.model.m_setResults[0].m_vIBIterLeft.back();
        answers.push_back(converged);

        // The summer expansion of the converged pass: K* in the densified zone
        // by PD 6694-1 9.4.3, K* = K0 + (C d'/H')^0.6 Kp;t, with K0 = 1 - sin 30
        // = 0.5, C = 20 (40 MPa soil) and Kp;t = 7.232 (EN 1997-1 Annex C.2 for
        // phi 38 degrees, delta phi/2, worked by hand).
        constexpr int summer = 3;
        const Pelix::Data::VekKervStage& stage = w.model.m_stages[summer];
        ASSERT_TRUE(stage.Name().startsWith("SUMMER EXPANSION - d'/H' ITERATION (LEFT)"));
        EXPECT_FLOAT_EQ(stage.GetHBack(), converged.GetH());
        const double ratio = static_cast<float>(stage.GetDBack()) / static_cast<float>(stage.GetHBack());
        const double kStar = 0.5 + std::pow(20.0 * ratio, 0.6) * 7.232;
        const VekKervResult& r = StageResult(w.model, summer);
        int inZone = 0;
        for (int node = 1; node < Nodes - 1; ++node)
            if (Depth(node) <= stage.GetHBack()) {
                EXPECT_NEAR(r.m_vNodeResults[node].m_dIBKpLeft, kStar, 2e-4 * kStar) << node;
                ++inZone;
            }
        EXPECT_GT(inZone, 0);
    }
    for (const Pelix::Data::VekKervIBIterDetails& a : answers) {
        EXPECT_NEAR(a.GetH(), answers[0].GetH(), tolerance * answers[0].GetH());
        EXPECT_NEAR(a.GetD(), answers[0].GetD(), tolerance * answers[0].GetD());
        EXPECT_NEAR(a.GetDbyH(), answers[0].GetDbyH(), tolerance * answers[0].GetDbyH());
    }
}

// The front side's starting guess leaves the back side's answer alone: the
// back pair is analysed with the ground in front as the ordinary stages left it,
// and the front's densified zone enters only the front's own pass. Were the
// front's guess modelled in the back pair, the back's answer would rest on it
// (the back passes never run again once the front settles).
TEST(IntegralBridgeAnalysis, PD6694FrontStartLeavesTheBackAnswerAlone)
{
    struct Start
    {
        double d, H;
    };
    const Start fronts[] = {{0.01, 2.0}, {0.004, 3.0}, {0.01137, 4.375}};
    std::vector<std::pair<Pelix::Data::VekKervIBIterDetails, double>> backs; // converged record, summer moment
    std::vector<double> frontRatios;                                           // the front's converged d'/H'
    for (const Start& front : fronts) {
        SCOPED_TRACE(testing::Message() << "front start d' " << front.d << " m, H' " << front.H << " m");
        wallmodel::WallModel w = DenseBackfillAbutment();
        Pelix::Data::VekKervIntegralBridgeData& ib = w.model.m_integralBridgeData;
        ib.m_dInitialDfront = front.d;
        ib.m_dInitialHfront = front.H;
        RecordingCallback cb;
        ASSERT_TRUE(Analyse(w.model, &cb)) << cb.messages.join("\n").toStdString();
        constexpr int summer = 3;
        const VekKervResult& r = StageResult(w.model, summer);
        backs.emplace_back(w.model.m_setResults[0].m_vIBIterLeft.back(), r.GetMaxBM());
        frontRatios.push_back(w.model.m_setResults[0].m_vIBIterRight.back().GetDbyH());

        // In the back pair the soil in front keeps the coefficients of its own
        // material, dug ground below the formation level included: no
        // integral-bridge coefficients, the sand's own passive coefficient.
        const Pelix::Data::VekKervMaterial& sand = w.model.m_materials[0];
        for (int node = ibtest::LastDug + 1; node <= ibtest::Toe; ++node)
            EXPECT_DOUBLE_EQ(r.m_vNodeResults[node].m_dIBKpRight, sand.GetKp()) << node;
        // The stages of the back pair say they had no front zone.
        EXPECT_EQ(w.model.m_stages[summer].GetHFront(), 0.0);
        // The front's own pass has its zone: K*, well under the sand's passive coefficient, below the dig.
        const int winter = summer + 1;
        EXPECT_LT(StageResult(w.model, winter).m_vNodeResults[ibtest::LastDug + 1].m_dIBKpRight, 0.9 * sand.GetKp());
    }
    for (const auto& [back, moment] : backs) {
        EXPECT_EQ(back.GetD(), backs[0].first.GetD());
        EXPECT_EQ(back.GetH(), backs[0].first.GetH());
        EXPECT_EQ(moment, backs[0].second);
    }
    // The front settles on one d'/H' from each start, within the 5 % tolerance of their mean.
    const double mean = std::accumulate(frontRatios.begin(), frontRatios.end(), 0.0) / double(frontRatios.size());
    for (double ratio : frontRatios)
        EXPECT_NEAR(ratio, mean, 0.05 * mean);
}

TEST(IntegralBridgeAnalysis, ThermalForceAlternatesByHalfTheDeckPrestress)
{
    wallmodel::WallModel w = Abutment(true);
    ASSERT_TRUE(Analyse(w.model));
    // Left formation level above the right: contraction pulls (negative), expansion pushes.
    EXPECT_DOUBLE_EQ(NetThermalForce(w.model, IBStage), -0.5 * DeckPrestress);
    EXPECT_DOUBLE_EQ(NetThermalForce(w.model, IBStage + 1), 0.5 * DeckPrestress);
    EXPECT_DOUBLE_EQ(NetThermalForce(w.model, IBStage + 2), -0.5 * DeckPrestress);
    EXPECT_EQ(std::count_if(w.model.m_struts.begin(), w.model.m_struts.end(),
                            [](const Pelix::Data::VekKervStrut& s) { return s.IsIBAGneratedStrut(); }),
              3);
}

// The force of the deck at the wall head: that of the thermal struts active
// in the stage together.
double DeckForce(const KervData& model, int stage)
{
    double force = 0.0;
    for (std::size_t j = 0; j < model.m_struts.size(); ++j)
        if (model.m_struts[j].IsIBAGneratedStrut() && model.m_struts[j].IsActive(stage))
            force += StageResult(model, stage).m_vStrutResults.at(j).m_dStrutForce;
    return force;
}

// However many thermal struts a cycle has added, the wall meets one deck: its
// force is the deck stiffness times the head's movement since the phase began,
// plus the thermal force of the season, half the deck prestress either way.
TEST(IntegralBridgeAnalysis, TheDeckKeepsOneStrutStiffnessThroughTheCycles)
{
    struct Case
    {
        const char* name;
        bool pd6694;
        double seasons[3]; // thermal force of each generated stage, in half prestresses
    };
    const Case cases[] = {{"PD 6694-1: winter, summer, winter", true, {-1.0, 1.0, -1.0}},
                          {"legacy back side: summer, winter, summer", false, {1.0, -1.0, 1.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wallmodel::WallModel w = Abutment(c.pd6694);
        ASSERT_TRUE(Analyse(w.model));
        const double before = StageResult(w.model, IBStage - 1).m_vNodeResults[0].m_fDisplacement;
        for (int k = 0; k < 3; ++k) {
            const double head = StageResult(w.model, IBStage + k).m_vNodeResults[0].m_fDisplacement;
            const double expected = DeckStiffness * (head - before) + c.seasons[k] * 0.5 * DeckPrestress;
            EXPECT_NEAR(DeckForce(w.model, IBStage + k), expected, 1.0) << "stage " << IBStage + k;
        }
    }
}

TEST(IntegralBridgeAnalysis, LegacyBackSideCycles)
{
    wallmodel::WallModel w = Abutment(false);
    RecordingCallback cb;
    ASSERT_TRUE(Analyse(w.model, &cb)) << cb.messages.join("\n").toStdString();
    const QStringList titles{
        "INITIAL SUMMER EXPANSION\r\n",
        "WINTER CONTRACTION - d'/H' ITERATION 1\r\n",
        "SUMMER EXPANSION - d'/H' ITERATION 1\r\n",
        "INITIAL SUMMER EXPANSION\r\n",
        "WINTER CONTRACTION - d'/H' ITERATION 2\r\n",
        "SUMMER EXPANSION - d'/H' ITERATION 2\r\n",
    };
    EXPECT_EQ(cb.progress, titles);
    ASSERT_EQ(w.model.m_stages.size(), 5u);
    const Pelix::Data::VekKervSetResult& set = w.model.m_setResults[0];
    EXPECT_EQ(set.m_vIBIterLeft.size(), 2u);
    EXPECT_TRUE(set.m_vIBIterRight.empty());
    // Half cycle out, then a full cycle each way.
    EXPECT_DOUBLE_EQ(NetThermalForce(w.model, IBStage), 0.5 * DeckPrestress);
    EXPECT_DOUBLE_EQ(NetThermalForce(w.model, IBStage + 1), -0.5 * DeckPrestress);
    EXPECT_DOUBLE_EQ(NetThermalForce(w.model, IBStage + 2), 0.5 * DeckPrestress);
}

// The generated stages' names read alike in the report, the plot titles and
// the runner: a dash between two parts of a name has a blank either side.
TEST(IntegralBridgeAnalysis, EveryGeneratedStageNameSetsItsDashApart)
{
    struct Case
    {
        const char* name;
        bool pd6694;
        bool back;
        bool atRest;
    };
    const Case cases[] = {{"PD 6694-1 from the at-rest profile", true, true, true},
                          {"legacy back side from the at-rest profile", false, true, true},
                          {"legacy front side from the at-rest profile", false, false, true},
                          {"legacy front side", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wallmodel::WallModel w = Abutment(c.pd6694);
        w.model.m_integralBridgeData.m_cAnalysisAtWallBack = c.back ? 1 : 0;
        w.model.m_integralBridgeData.m_bUseAtRestProfileFromLastNonIBAStage = c.atRest;
        RecordingCallback cb;
        Analyse(w.model, &cb);
        ASSERT_GE(cb.progress.size(), 2) << cb.messages.join("\n").toStdString();
        EXPECT_EQ(cb.progress.filter(QStringLiteral("K0 PRESSURE")).isEmpty(), !c.atRest);
        EXPECT_FALSE(cb.progress.filter(QStringLiteral(" - d'/H' ITERATION")).isEmpty());
        for (const QString& title : cb.progress)
            EXPECT_FALSE(title.contains(QRegularExpression(QStringLiteral("\\S-|-\\S")))) << title.toStdString();
    }
}

TEST(IntegralBridgeAnalysis, IterationLimitGivesStatus12)
{
    struct Case
    {
        bool pd6694;
        const char* message;
    };
    for (const Case& c : {Case{true, "Integral bridge analysis: Convergence not achieved for left side d'/H' values."},
                          Case{false, "Integral bridge analysis: Convergence not achieved for d'/H' values."}}) {
        wallmodel::WallModel w = Abutment(c.pd6694);
        w.model.m_integralBridgeData.m_nMaxIter = 1;
        RecordingCallback cb;
        EXPECT_FALSE(Analyse(w.model, &cb));
        EXPECT_TRUE(cb.messages.contains(c.message)) << cb.messages.join("|").toStdString();
        EXPECT_EQ(w.model.m_setResults[0].m_vResults.back().GetError(), 12);
        EXPECT_EQ(cb.completed, 1);
        EXPECT_EQ(w.model.m_struts[0].GetStageIn(), 1);
    }
}

TEST(IntegralBridgeAnalysis, SecondFactorSetSeesTheUserStagesAndTheDeckStrut)
{
    wallmodel::WallModel w = Abutment(true);
    ASSERT_TRUE(Analyse(w.model));
    CKervAnalysis second(nullptr, &w.model, 0, 1, false);
    ASSERT_TRUE(second.Do());
    ASSERT_EQ(w.model.m_setResults.size(), 2u);
    const auto& a = w.model.m_setResults[0].m_vResults;
    const auto& b = w.model.m_setResults[1].m_vResults;
    ASSERT_EQ(a.size(), b.size());
    for (int s = 0; s < IBStage; ++s)
        for (int i = 0; i < Nodes; ++i) {
            EXPECT_EQ(a[s].m_vNodeResults[i].m_fDisplacement, b[s].m_vNodeResults[i].m_fDisplacement);
            EXPECT_EQ(a[s].m_vNodeResults[i].m_fBendingMoment, b[s].m_vNodeResults[i].m_fBendingMoment);
        }
    EXPECT_EQ(a[1].m_vStrutResults[0].m_dStrutForce, b[1].m_vStrutResults[0].m_dStrutForce);
    EXPECT_EQ(w.model.m_setResults[1].m_IBResults.GetOriginalStrut().GetStageIn(), 1);
    EXPECT_EQ(w.model.m_stages.size(), 5u);
}

TEST(IntegralBridgeAnalysis, UnusableDataFailsWithStatus12)
{
    struct Case
    {
        int stages;
        int deckStrut;
        const char* message;
    };
    for (const Case& c :
         {Case{1, 1, "Integral bridge analysis: the integral bridge stage needs a stage before it."},
          Case{3, 0, "Integral bridge analysis: Invalid deck strut index referenced in integral bridge analysis data."},
          Case{3, 2, "Integral bridge analysis: Invalid deck strut index referenced in integral bridge analysis data."}}) {
        wallmodel::WallModel w = Abutment(true);
        w.model.m_stages.resize(c.stages);
        w.model.m_stages.back().m_Analysis.SetIntegralBridgeCalcs(true);
        w.model.m_integralBridgeData.m_nDeckStrutIndex = c.deckStrut;
        RecordingCallback cb;
        EXPECT_FALSE(Analyse(w.model, &cb));
        EXPECT_TRUE(cb.messages.contains(c.message)) << cb.messages.join("|").toStdString();
        EXPECT_EQ(w.model.m_setResults[0].m_vResults.back().GetError(), 12);
        EXPECT_TRUE(cb.progress.isEmpty());
    }
}

TEST(IntegralBridgeAnalysis, OnlyTheLastStageStartsThePhase)
{
    wallmodel::WallModel w = Abutment(true);
    w.model.m_stages[1].m_Analysis.SetIntegralBridgeCalcs(true);
    w.model.m_stages[2].m_Analysis.SetIntegralBridgeCalcs(false);
    RecordingCallback cb;
    ASSERT_TRUE(Analyse(w.model, &cb));
    EXPECT_TRUE(cb.progress.isEmpty());
    EXPECT_EQ(w.model.m_stages.size(), 3u);
}

} // namespace
