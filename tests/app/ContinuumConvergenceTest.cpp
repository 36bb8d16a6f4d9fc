// The continuum soil models at the program's default convergence settings
// stop close to the answer the same iteration reaches when run to the end,
// and the ZENF model gives its node flexibility by the interpolation along
// the grid's diagonals on ordinary meshes. The walls are those of the
// regression corpus, opened and analysed as the program does.
#include "app/KervDoc.h"
#include "app/KervDataCheck.h"
#include "calc/CKervAnalysis.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include "KervTestPaths.h"

using namespace Pelix::Data;

namespace {

// Largest magnitudes of one stage.
struct StageExtremes
{
    double displacement = 0.0;
    double moment = 0.0;
};

std::vector<std::vector<StageExtremes>> LargestPerStage(const KervData& model)
{
    std::vector<std::vector<StageExtremes>> sets;
    for (const VekKervSetResult& set : model.m_setResults) {
        sets.emplace_back();
        for (const VekKervResult& r : set.m_vResults) {
            EXPECT_EQ(r.m_nError, 0);
            StageExtremes a;
            for (const VekKervNodeResult& n : r.m_vNodeResults) {
                a.displacement = std::max(a.displacement, std::abs(double(n.m_fDisplacement)));
                a.moment = std::max(a.moment, std::abs(double(n.m_fBendingMoment)));
            }
            sets.back().push_back(a);
        }
    }
    return sets;
}

// A regression wall meshed with the given element ratio alone (a maximum
// element length longer than the wall, as its file was meshed when these
// answers were worked) and analysed; the edit changes the model before the
// analysis.
KervData AnalysedRegressionWall(const char* file, double ratio, const std::function<void(KervData&)>& edit = {})
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/") + QString::fromLatin1(file)));
    KervData& model = doc.ModelData();
    model.m_nodeGenParams.m_dElementRatio = ratio;
    model.m_nodeGenParams.m_dMaxElementLength = 1000.0;
    if (edit)
        edit(model);
    QString report;
    EXPECT_EQ(doc.AnalyseChecked(nullptr, report), CheckDataClean) << qPrintable(report);
    CKervAnalysis::DataFileDir.clear();
    return model;
}

// Displacement 1e-9 m and pressure 1 Pa: the iteration run to its end.
void RunToTheEnd(KervData& model)
{
    for (VekKervStage& stage : model.m_stages) {
        stage.m_Converge.m_dDisplacementTolerance = 1e-9;
        stage.m_Converge.m_dPressureTolerance = 1.0;
        stage.m_Converge.m_nMaxIterations = 5000;
    }
}

// Every stage of every set, on the shipped mesh (element ratio 2) and two
// refined ones, stops within 0.5 % of the tightly converged largest
// displacement and moment at the default settings the files carry.
TEST(ContinuumConvergence, DefaultSettingsStopNearTheConvergedAnswer)
{
    for (const char* file : {"ProppedWallMindlin.kvd", "ProppedWallZenf.kvd"})
        for (const double ratio : {2.0, 1.1, 1.03}) {
            SCOPED_TRACE(std::string(file) + ", element ratio " + std::to_string(ratio));
            const auto atDefaults = LargestPerStage(AnalysedRegressionWall(file, ratio));
            const auto converged = LargestPerStage(AnalysedRegressionWall(file, ratio, RunToTheEnd));
            ASSERT_EQ(atDefaults.size(), converged.size());
            for (size_t k = 0; k < converged.size(); ++k)
                for (size_t s = 1; s < converged[k].size(); ++s) {
                    const StageExtremes& a = atDefaults[k][s];
                    const StageExtremes& c = converged[k][s];
                    EXPECT_NEAR(a.displacement, c.displacement, 0.005 * c.displacement) << "set " << k << " stage " << s;
                    EXPECT_NEAR(a.moment, c.moment, 0.005 * c.moment) << "set " << k << " stage " << s;
                }
        }
}

// The ZENF wall on its shipped mesh (nodes several grid steps apart), run
// to the end, gives the answers of the interpolation along the grid's
// diagonals (worked with it, tightly converged): first factor set, stage 1
// 5.87 mm and 19.5 kN·m/m; stage 3 9.76 mm, 121.0 kN·m/m, strut 123.7 kN/m
// (factored).
TEST(ContinuumConvergence, ZenfWallOnItsShippedMeshGivesTheInterpolatedAnswers)
{
    const KervData model = AnalysedRegressionWall("ProppedWallZenf.kvd", 2.0, RunToTheEnd);
    const auto answers = LargestPerStage(model);
    ASSERT_GE(answers.at(0).size(), 4u);
    EXPECT_NEAR(answers[0][1].displacement, 5.87e-3, 0.005 * 5.87e-3);
    EXPECT_NEAR(answers[0][1].moment, 19.5e3, 0.005 * 19.5e3);
    EXPECT_NEAR(answers[0][3].displacement, 9.76e-3, 0.005 * 9.76e-3);
    EXPECT_NEAR(answers[0][3].moment, 121.0e3, 0.005 * 121.0e3);
    const VekKervResult& last = model.m_setResults[0].m_vResults[3];
    ASSERT_FALSE(last.m_vStrutResults.empty());
    EXPECT_NEAR(last.m_vStrutResults[0].GetFactStrutForce(), 123.7e3, 0.005 * 123.7e3);
}

// The Mindlin cantilever of tests/app/models/MindlinCantileverTwoDigs.json
// (dug to -1.5 and then -3.5 m in sand, water at -1 m, EI 200 then 80 MN·m²/m
// from -6 m, toe -8 m, rigid boundary -25 m), meshed with elements of at most
// `element` m and analysed as kerv_run_model does; the edit changes the model
// after its open. Its last stage holds the wall near its limit: the retained
// soil is active down to the pivot and passive at the toe, a change from one
// limit to the other within about 0.3 m that the mesh must resolve.
KervData AnalysedToeAtItsLimit(double element, const std::function<void(KervData&)>& edit = {})
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MindlinCantileverTwoDigs.json")))
        << qPrintable(ui.m_log.join('\n'));
    KervData& model = doc.ModelData();
    model.m_nodeGenParams.m_dMaxElementLength = element;
    if (edit)
        edit(model);
    QString report;
    EXPECT_NE(doc.AnalyseChecked(nullptr, report), CheckDataErrors) << qPrintable(report);
    return model;
}

const VekKervResult& LastStage(const KervData& model)
{
    return model.m_setResults.at(0).m_vResults.back();
}

// The number of iterations a stage that ran out of them says it needs; 0
// when it names none.
int AdvisedIterations(const VekKervResult& stage)
{
    static const QRegularExpression needs(QStringLiteral("needs about (\\d+)"));
    for (const QString& message : stage.m_vIterLog) {
        const QRegularExpressionMatch match = needs.match(message);
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

// Refining the mesh converges, and a finer mesh that needs more iterations
// than the stage allows says how many. Top displacement of the last stage,
// run to the end (mm): 67.9 (0.2 m, 126 nodes), 77.5 (0.1 m, 274), 78.4
// (0.05 m, 508), 79.2 (0.035 m), 79.8 (0.026 m, 964): the displacement rises
// towards its fine-mesh value, by 9.6 mm from 0.2 to 0.1 m and by 0.8 mm from
// 0.1 to 0.05 m. The 0.2 m mesh is short by the toe: the same mesh with
// 0.025 m elements within 0.6 m of the toe gives 79.3 (see
// docs/verification.md). The largest moment is the limit pressures' and
// stays within 0.3 % (89.7 - 89.9 kN·m/m). The 0.2 m mesh converges in 143
// of the stage's 200 iterations (68.06 mm); the 0.1 m mesh runs out, names
// 390 and takes 327; the 0.05 m mesh names 360 and takes 363. The count is
// an estimate that can be short, and the help tells the user to give half
// as many again: with that the stage converges, and the count is within
// twice what it takes.
TEST(ContinuumConvergence, RefiningAToeAtItsLimitConvergesAndAFineMeshSaysHowManyIterationsItNeeds)
{
    const auto withIterations = [](int iterations) {
        return [iterations](KervData& model) {
            for (VekKervStage& stage : model.m_stages)
                stage.m_Converge.m_nMaxIterations = iterations;
        };
    };
    std::vector<VekKervResult> stages;
    stages.push_back(LastStage(AnalysedToeAtItsLimit(0.2)));
    EXPECT_EQ(stages.back().m_nError, 0) << "0.2 m";
    // The finer meshes run out of the stage's 200 iterations and name a
    // count; given half as many again, as the help says, the stage converges.
    for (const double element : {0.1, 0.05}) {
        SCOPED_TRACE(element);
        const VekKervResult outOfIterations = LastStage(AnalysedToeAtItsLimit(element));
        ASSERT_NE(outOfIterations.m_nError, 0) << "needs more than 200 iterations";
        const int advised = AdvisedIterations(outOfIterations);
        ASSERT_GT(advised, 0) << qPrintable(outOfIterations.m_vIterLog.join('\n'));
        const int given = advised + advised / 2;
        stages.push_back(LastStage(AnalysedToeAtItsLimit(element, withIterations(given))));
        ASSERT_EQ(stages.back().m_nError, 0) << "with half as many again as the " << advised << " iterations it named";
        EXPECT_GE(given, stages.back().GetNumIt());
        EXPECT_LE(advised, 2 * stages.back().GetNumIt());
    }

    std::vector<double> top, moment;
    for (const VekKervResult& r : stages) {
        top.push_back(r.m_vNodeResults.at(0).m_fDisplacement);
        double largest = 0.0;
        for (const VekKervNodeResult& n : r.m_vNodeResults)
            largest = std::max(largest, std::abs(double(n.m_fBendingMoment)));
        moment.push_back(largest);
    }
    for (const double m : moment)
        EXPECT_NEAR(m, moment.back(), 0.01 * moment.back());
    EXPECT_NEAR(top[1], top[2], 0.02 * top[2]) << "0.1 m against 0.05 m";
    // Each halving of the elements moves the answer by less than a quarter of the halving before.
    EXPECT_LT(std::abs(top[2] - top[1]), 0.25 * std::abs(top[1] - top[0]));
}

// A shipped model opened and analysed as kerv_run_model does; the edit
// changes the model before the analysis.
KervData AnalysedShippedModel(const QString& file, const std::function<void(KervData&)>& edit = {})
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    EXPECT_TRUE(doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/") + file)) << qPrintable(ui.m_log.join('\n'));
    KervData& model = doc.ModelData();
    if (edit)
        edit(model);
    QString report;
    doc.AnalyseChecked(nullptr, report);
    CKervAnalysis::DataFileDir.clear();
    return model;
}

// Tolerances a thousandth of the stage's own, with all the iterations a
// stage can be given.
void TolerancesOverAThousand(KervData& model)
{
    for (VekKervStage& stage : model.m_stages) {
        stage.m_Converge.m_dDisplacementTolerance /= 1000.0;
        stage.m_Converge.m_dPressureTolerance /= 1000.0;
        stage.m_Converge.m_nMaxIterations = VekKervConverge::MostIterations;
    }
}

// The largest differences of the node displacements and of the horizontal
// effective stresses (either side) between two results of a stage, and the
// largest displacement of either.
struct StageDifference
{
    double displacement = 0.0;
    double pressure = 0.0;
    double largestDisplacement = 0.0;
};

StageDifference LargestDifference(const VekKervResult& a, const VekKervResult& b)
{
    StageDifference d;
    EXPECT_EQ(a.m_vNodeResults.size(), b.m_vNodeResults.size());
    for (size_t i = 0; i < std::min(a.m_vNodeResults.size(), b.m_vNodeResults.size()); ++i) {
        const VekKervNodeResult& x = a.m_vNodeResults[i];
        const VekKervNodeResult& y = b.m_vNodeResults[i];
        d.displacement = std::max(d.displacement, std::abs(double(x.m_fDisplacement) - double(y.m_fDisplacement)));
        d.pressure = std::max({d.pressure, std::abs(x.m_dHorizStressLeft - y.m_dHorizStressLeft),
                             std::abs(x.m_dHorizStressRight - y.m_dHorizStressRight)});
        d.largestDisplacement = std::max({d.largestDisplacement, std::abs(double(x.m_fDisplacement)),
                                          std::abs(double(y.m_fDisplacement))});
    }
    return d;
}

// The soil model and damping coefficient a shipped model is analysed with:
// its own, or every stage on ZENF, or every stage damped (with the
// iterations a damped stage needs: the file reads 200).
struct ShippedModelRow
{
    const char* file;
    bool zenf = false;
    double damping = 0.0;
};

void EditForRow(const ShippedModelRow& row, KervData& model)
{
    for (VekKervStage& stage : model.m_stages) {
        if (row.zenf)
            stage.m_Analysis.m_nAnalysisMethod = CKervAnalysis::SoilModelZenf;
        if (row.damping > 0.0) {
            stage.m_Converge.m_dDamping = row.damping;
            stage.m_Converge.m_nMaxIterations = 2000;
        }
    }
}

// A stage says it has converged only where it has: at the settings each
// shipped model carries, every stage that converges at tolerances a
// thousandth of them converges within its own iteration limit too, and ends
// within 3 times its displacement and pressure tolerances of the tight
// answer. Displacements are stored in single precision, so their allowance
// also takes the storage's rounding at the stage's largest displacement (a
// bridge abutment's 1e-9 m tolerance is below it). The steps of a stage whose
// yielding nodes trade places rise and fall: judged on its last step alone,
// the Mindlin cantilever's last stage stopped 15.8 times its displacement
// tolerance short, and on ZENF 47 times; judged on the largest of its last
// ten errors carried forward, 5.0 times. Damping below 1 slows the
// iteration: with the rate taken no nearer 1 than 0.9 the cantilever damped
// to 0.25 stopped 10.1 times its tolerance short (ZENF 12.6), and to 0.5,
// 5.8 (6.2) times. Each model is analysed once at each setting.
TEST(ContinuumConvergence, EveryShippedModelStopsWithinThreeTolerancesOfItsTightAnswer)
{
    const char* const cantilever = "tests/app/models/MindlinCantileverTwoDigs.json";
    const ShippedModelRow models[] = {{"examples/models/Cantilever.json"},
                                      {"examples/models/ProppedWall.json"},
                                      {"examples/models/ProppedWall.kvd"},
                                      {"tests/app/models/IntegralBridgeAbutment.json"},
                                      {"tests/app/models/IntegralBridgeExpansionFails.json"},
                                      {"tests/app/models/IntegralBridgeFrontUnloaded.json"},
                                      {cantilever},
                                      {"tests/app/models/MinimalCantilever.json"},
                                      {"tests/app/models/ProppedWallLevelsMeet.json"},
                                      {"tests/app/models/UndrainedStressPathFails.json"},
                                      {"tests/regression/IntegralBridgeAbutment.kvd"},
                                      {"tests/regression/ProppedWallMindlin.kvd"},
                                      {"tests/regression/ProppedWallSeismic.kvd"},
                                      {"tests/regression/ProppedWallSprings.kvd"},
                                      {"tests/regression/ProppedWallZenf.kvd"},
                                      {cantilever, true},
                                      {cantilever, false, 0.25},
                                      {cantilever, false, 0.5},
                                      {cantilever, true, 0.25},
                                      {cantilever, true, 0.5}};
    int compared = 0;
    for (const ShippedModelRow& m : models) {
        SCOPED_TRACE(std::string(m.file) + (m.zenf ? " on ZENF" : "") + " damping " + std::to_string(m.damping));
        const auto edited = [&m](KervData& model) { EditForRow(m, model); };
        const auto tightened = [&m](KervData& model) {
            EditForRow(m, model);
            TolerancesOverAThousand(model);
        };
        const KervData atDefaults = AnalysedShippedModel(QString::fromLatin1(m.file), edited);
        const KervData tight = AnalysedShippedModel(QString::fromLatin1(m.file), tightened);
        ASSERT_EQ(atDefaults.m_setResults.size(), tight.m_setResults.size());
        for (size_t k = 0; k < tight.m_setResults.size(); ++k) {
            const auto& a = atDefaults.m_setResults[k].m_vResults;
            const auto& t = tight.m_setResults[k].m_vResults;
            for (size_t s = 0; s < std::min(a.size(), t.size()) && s < atDefaults.m_stages.size(); ++s) {
                if (t[s].m_nError != 0 || t[s].m_vNodeResults.empty())
                    continue;
                ASSERT_EQ(a[s].m_nError, 0) << "set " << k << " stage " << s << ": "
                                            << qPrintable(a[s].m_vIterLog.join('\n'));
                const VekKervConverge& c = atDefaults.m_stages[s].m_Converge;
                const StageDifference d = LargestDifference(a[s], t[s]);
                // Each stored displacement is within half a float spacing of its value.
                const double stored = std::numeric_limits<float>::epsilon() * d.largestDisplacement;
                EXPECT_LE(d.displacement, 3.0 * c.m_dDisplacementTolerance + stored) << "set " << k << " stage " << s;
                EXPECT_LE(d.pressure, 3.0 * c.m_dPressureTolerance) << "set " << k << " stage " << s << " pressure";
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 40);
}

} // namespace
