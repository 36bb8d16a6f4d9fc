// kerv_run_model as a user runs it: what it prints, in which units, what it
// refuses to write and what the results file it writes holds.
#include "DataFileTestSupport.h"

#include "platform/data/CProgTitles.h"
#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "KervTestPaths.h"

#include <algorithm>
#include <cmath>

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

const QString kRunnerModel = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");

// The figures of the dug stage's line: displacement and its level, bending
// moment and its level, each with its unit.
struct StageLine
{
    double displacement = 0, displacementLevel = 0, moment = 0, momentLevel = 0;
    QStringList units;
};

StageLine DugStage(const QString& output)
{
    static const QRegularExpression line(
        QStringLiteral("Excavate to -2 m: status 0, displacement (\\S+) (\\S+) at (\\S+) (\\S+), bending moment (\\S+) (\\S+) at "
                       "(\\S+) (\\S+)"));
    const QRegularExpressionMatch m = line.match(output);
    StageLine s;
    EXPECT_TRUE(m.hasMatch()) << qPrintable(output);
    if (!m.hasMatch())
        return s;
    s.displacement = m.captured(1).toDouble();
    s.displacementLevel = m.captured(3).toDouble();
    s.moment = m.captured(5).toDouble();
    s.momentLevel = m.captured(7).toDouble();
    s.units = {m.captured(2), m.captured(4), m.captured(6), m.captured(8)};
    return s;
}

TEST(HeadlessRunner, PrintsTheResultsInTheModelsUnits)
{
    QTemporaryDir dir;
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(kRunnerModel));
    doc.ModelData().Units().SetSystem(CUnit::System::USCustomary);
    const QString customaryPath = dir.filePath(QStringLiteral("customary.json"));
    ASSERT_TRUE(doc.OnSaveDocument(customaryPath));

    const ModelRun metricRun = RunModel({kRunnerModel});
    const ModelRun customaryRun = RunModel({customaryPath});
    ASSERT_EQ(metricRun.exitCode, 0) << qPrintable(metricRun.output);
    ASSERT_EQ(customaryRun.exitCode, 0) << qPrintable(customaryRun.output);
    const StageLine metric = DugStage(metricRun.output);
    const StageLine customary = DugStage(customaryRun.output);
    EXPECT_EQ(metric.units, (QStringList{"mm", "m", "kN·m/m", "m"}));
    EXPECT_EQ(customary.units, (QStringList{"in", "ft", "kip·ft/ft", "ft"}));
    EXPECT_GT(std::abs(metric.displacement), 1.0) << "a cantilever dug 2 m moves millimetres";
    // 1 in = 25.4 mm, 1 ft = 0.3048 m, 1 kN·m/m = 1000 N = 0.2248089 kip·ft/ft; each
    // figure is within half its last printed place of the other converted.
    EXPECT_NEAR(customary.displacement, metric.displacement / 25.4, 0.005 + 0.005 / 25.4);
    EXPECT_NEAR(customary.displacementLevel, metric.displacementLevel / 0.3048, 0.005 + 0.005 / 0.3048);
    EXPECT_NEAR(customary.moment, metric.moment * 0.2248089, 0.05 + 0.05 * 0.2248089);
    EXPECT_NEAR(customary.momentLevel, metric.momentLevel / 0.3048, 0.005 + 0.005 / 0.3048);
}

TEST(HeadlessRunner, RefusesAResultsPathOfAFormatItDoesNotWrite)
{
    QTemporaryDir dir;
    for (const char* name : {"results.txt", "results"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        const ModelRun run = RunModel({kRunnerModel, path});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.output.contains(QStringLiteral("Cannot write results to %1: a results file is a binary data file "
                                                       "(.kvd) or a JSON data file (.json)")
                                            .arg(path)))
            << qPrintable(run.output);
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    for (const char* name : {"results.kvd", "results.JSON"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(RunModel({kRunnerModel, path}).exitCode, 0);
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.ModelData().m_setResults.size(), 1u);
    }
}

// Each node result's Id is its node's number; a stage's NumIt is the
// iterations it used: none for the initial stage in balance, and for the dug
// stage the number of its last iteration row.
TEST(HeadlessRunner, JsonResultsHoldNodeNumbersAndTheIterationsUsed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.json"));
    ASSERT_EQ(RunModel({kRunnerModel, path}).exitCode, 0);
    const QJsonObject file = QJsonDocument::fromJson(ReadBytes(path)).object();
    const QJsonArray stages =
        file[QStringLiteral("Kerv Results")][QStringLiteral("Records")][0][QStringLiteral("SetResult")][QStringLiteral("Results")].toArray();
    ASSERT_EQ(stages.size(), 2);
    EXPECT_EQ(stages[0][QStringLiteral("NumIt")].toInt(), 0);
    const QJsonArray log = stages[1][QStringLiteral("IterLog")].toArray();
    ASSERT_FALSE(log.isEmpty());
    const QString lastRow = log.last().toString();
    ASSERT_TRUE(lastRow.contains(QLatin1Char('\t'))) << qPrintable(lastRow);
    EXPECT_EQ(stages[1][QStringLiteral("NumIt")].toInt(), lastRow.section(QLatin1Char('\t'), 0, 0).toInt());
    for (int s = 0; s < 2; ++s) {
        const QJsonArray nodes = stages[s][QStringLiteral("NodeResults")].toArray();
        ASSERT_GT(nodes.size(), 5);
        for (int i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i][QStringLiteral("Id")].toInt(), i + 1) << "stage " << s;
    }
}

// A stage that fails is told as the window tells it: in the analysis's own
// words, never as the engine's iteration rows; an integral-bridge analysis
// whose d'/H' never settles says so.
TEST(HeadlessRunner, AFailedStageIsToldInWords)
{
    QTemporaryDir dir;
    QByteArray json = ReadBytes(kRunnerModel);
    const QByteArray dug = R"("Name": "Excavate to -2 m",)";
    ASSERT_EQ(json.count(dug), 1);
    json.replace(dug, dug + R"( "Converge": { "MaxIterations": 1 },)");
    const QString oneIteration = dir.filePath(QStringLiteral("one iteration.json"));
    WriteBytes(oneIteration, json);
    const struct
    {
        QString model;
        const char* failure;
        const char* log;
    } cases[] = {
        {oneIteration, ", stage 1 (Excavate to -2 m) failed: Failed to Converge", "Failed to converge\nCalculation terminating"},
        {QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json"),
         ", stage 3 (SUMMER EXPANSION - d'/H' ITERATION (LEFT): 20) failed: Integral bridge analysis: Convergence not "
         "achieved for left side d'/H' values.\n",
         nullptr},
    };
    for (const auto& c : cases) {
        const ModelRun run = RunModel({c.model});
        SCOPED_TRACE(qPrintable(c.model));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(QLatin1String("ANALYSIS FAILED: Factor set ")) &&
                    run.output.contains(QLatin1String(c.failure)))
            << qPrintable(run.output);
        if (c.log) {
            EXPECT_TRUE(run.output.contains(QLatin1String(c.log))) << qPrintable(run.output);
        }
        EXPECT_FALSE(run.output.contains(QLatin1Char('\t'))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1Char('\r'))) << qPrintable(run.output);
    }
}

// The results file of a failed integral-bridge model, failed before its
// integral-bridge stage (springs, metric), in the first stage that analysis
// generates (Mindlin, US units) or on its right side (Mindlin), is the model:
// analysed again it fails alike, as either format.
TEST(HeadlessRunner, AResultsFileOfAFailedIntegralBridgeModelFailsAgainAlike)
{
    QTemporaryDir dir;
    // What the runner says of the analysis: not the paths it read and wrote.
    const auto analysis = [](const QString& output) {
        QStringList lines = output.split(QLatin1Char('\n'));
        lines.removeFirst();
        lines.removeIf([](const QString& line) {
            return line.startsWith(QLatin1String("Results saved to ")) || line.startsWith(QLatin1String("No results path"));
        });
        return lines;
    };
    for (const char* name : {"ib_springs_stiff.json", "ib_mindlin_stiff__us.json", "ib_mindlin_wt.json"}) {
        const QString model = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/integral-bridge/") + QLatin1String(name);
        for (const char* format : {"kvd", "json"}) {
            SCOPED_TRACE(std::string(name) + " saved as " + format);
            const QString saved = dir.filePath(QStringLiteral("results.") + QLatin1String(format));
            const ModelRun first = RunModel({model, saved});
            ASSERT_EQ(first.exitCode, 1) << qPrintable(first.output);
            ASSERT_TRUE(first.output.contains(QLatin1String("ANALYSIS FAILED: "))) << qPrintable(first.output);
            const ModelRun again = RunModel({saved});
            EXPECT_EQ(again.exitCode, 1);
            EXPECT_EQ(analysis(again.output), analysis(first.output));
        }
    }
}

// A stage whose damping above 1 makes its iteration diverge names the
// damping as the cause and what to use, whether its increments pass the
// stage's limit (Mindlin at 1.3, ZENF at 1.5, every convergence value at the
// top of its range) or its errors never settle (springs at 2); a stage that
// would need more iterations than a stage can be given says that it does not
// converge and names no count.
TEST(HeadlessRunner, DampingThatMakesAStageDivergeIsNamedAndNoCountBeyondTheFormIsAdvised)
{
    QTemporaryDir dir;
    const QByteArray example = ReadBytes(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    const QByteArray analysis = R"("Analysis": { "AnalysisMethod": 1,)";
    ASSERT_EQ(example.count(analysis), 2);
    const char* divergedBy = "made the iteration diverge: above 1 each correction of the soil forces overshoots. Use a "
                             "damping coefficient of 1 or below";
    const struct
    {
        const char* what;
        int method;
        const char* converge;
        const char* failure;
        const char* advice;
    } cases[] = {
        {"Mindlin", 1, R"("Damping": 1.3)", "Displacement excessive at iteration 3. The largest displacement increment, 1.098 m",
         "The damping coefficient of 1.3 "},
        {"ZENF", 0, R"("Damping": 1.5)", "Displacement excessive at iteration", "The damping coefficient of 1.5 "},
        {"every value at the top of its range", 1, R"("Damping": 2, "MaxIncDisplacement": 10, "MaxIterations": 100000)",
         "exceeds the stage's limit of 10 m", "The damping coefficient of 2 "},
        {"springs", 2, R"("Damping": 2)", "Failed to Converge. Convergence incomplete at end of 200 iterations. ",
         "The damping coefficient of 2 "},
        {"a creeping stage", 1, R"("Damping": 1e-7, "MaxIterations": 100)",
         "Convergence incomplete at end of 100 iterations. The stage does not converge: at the rate its errors fell "
         "over its last 40 iterations, it would need more than the 100000 iterations a stage can be given",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray json = example;
        json.replace(analysis, QByteArray(R"("Converge": { )") + c.converge + R"( }, "Analysis": { "AnalysisMethod": )" +
                                   QByteArray::number(c.method) + ",");
        const QString model = dir.filePath(QStringLiteral("damped.json"));
        WriteBytes(model, json);
        const ModelRun run = RunModel({model});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(QLatin1String(c.failure))) << qPrintable(run.output);
        if (c.advice) {
            EXPECT_TRUE(run.output.contains(QLatin1String(c.advice) + QLatin1String(divergedBy))) << qPrintable(run.output);
        } else {
            EXPECT_FALSE(run.output.contains(QLatin1String("damping coefficient of"))) << qPrintable(run.output);
        }
        EXPECT_FALSE(run.output.contains(QLatin1String("needs about"))) << qPrintable(run.output);
    }
}

// Each set's heading says whether its moments and strut forces carry the
// factor on effects of actions, and which; a strut's force is printed along
// the strut and horizontally (an anchor at 20 degrees: horizontal = axial x
// cos 20 degrees); a stage that failed prints no figures of its unfinished
// iteration.
TEST(HeadlessRunner, SaysWhatItsFiguresAre)
{
    const ModelRun factored = RunModel({QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd")});
    ASSERT_EQ(factored.exitCode, 0) << qPrintable(factored.output);
    for (const char* heading : {"Factor set DA1-1 (bending moments and strut forces multiplied by the factor on effects "
                                "of actions, 1.35)\n",
                                "Factor set DA1-2 (bending moments and strut forces not factored)\n"})
        EXPECT_TRUE(factored.output.contains(QLatin1String(heading))) << heading << qPrintable(factored.output);

    QTemporaryDir dir;
    QByteArray json = ReadBytes(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json"));
    ASSERT_EQ(json.count(R"("Angle": 0)"), 1);
    json.replace(R"("Angle": 0)", R"("Angle": 20)");
    const QString anchored = dir.filePath(QStringLiteral("anchored.json"));
    WriteBytes(anchored, json);
    const ModelRun anchor = RunModel({anchored});
    ASSERT_EQ(anchor.exitCode, 0) << qPrintable(anchor.output);
    static const QRegularExpression force(QStringLiteral("strut 1 force (\\S+) kN/m axial \\((\\S+) kN/m horizontal\\)"));
    const QStringList dug = anchor.output.split(QLatin1Char('\n')).filter(QLatin1String("Excavate right side to -5 m: "));
    ASSERT_EQ(dug.size(), 1) << qPrintable(anchor.output);
    const QRegularExpressionMatch m = force.match(dug[0]);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(anchor.output);
    const double axial = m.captured(1).toDouble(), horizontal = m.captured(2).toDouble();
    EXPECT_GT(axial, 50.0);
    EXPECT_NEAR(horizontal, axial * std::cos(20.0 * M_PI / 180.0), 0.1);

    const ModelRun failed = RunModel({QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json")});
    EXPECT_EQ(failed.exitCode, 1);
    // The back side's d'/H' never settles within the model's 20 passes.
    EXPECT_TRUE(failed.output.contains(QLatin1String("  SUMMER EXPANSION - d'/H' ITERATION (LEFT): 20: status 12, failed: no results\n")))
        << qPrintable(failed.output);
    EXPECT_TRUE(failed.output.contains(QLatin1String("stage 3 (SUMMER EXPANSION - d'/H' ITERATION (LEFT): 20) failed")))
        << "the failure reads on one line";
}

namespace {

// An edit of the example cantilever: every occurrence of a text replaced.
struct Edit
{
    QByteArray from, to;
};

// The example cantilever (wall top 0, rigid boundary -15 m, Mindlin soil)
// with a range of toe levels: its own toe at -6 m, then -7 and -8 (two
// intervals), or the range given, and the edits; saved by the program in the
// unit system given, as wall.json.
QString ToeRangeModel(const QString& folder, CUnit::System system,
                      const QByteArray& range = R"("VaryingToeLevel": 1, "ToeRangeLevel": -8, "ToeIntervals": 2)",
                      const std::vector<Edit>& edits = {})
{
    QByteArray json = ReadBytes(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    const QByteArray toe = R"("UserToeLevel": -6)";
    EXPECT_EQ(json.count(toe), 1);
    json.replace(toe, toe + ", " + range);
    for (const Edit& edit : edits) {
        EXPECT_GT(json.count(edit.from), 0) << edit.from.constData();
        json.replace(edit.from, edit.to);
    }
    const QString path = QDir(folder).filePath(QStringLiteral("wall.json"));
    WriteBytes(path, json);
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    doc.ModelData().Units().SetSystem(system);
    EXPECT_TRUE(doc.OnSaveDocument(path));
    return path;
}

QStringList Listing(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

} // namespace

// A model with a range of toe levels is not analysed: one model per toe is
// written beside it for the user to analyse, and the output names them in
// place of a missing-nodes error. Anything already at one of their paths (a
// link that points at nothing too) is never replaced: nothing is written, and
// the entry in the way is named. On soil springs a toe may rest on the rigid
// boundary.
TEST(HeadlessRunner, AToeRangeWritesOneModelPerToeAndReplacesNoFileThatIsThere)
{
    struct Case
    {
        const char* name;
        CUnit::System system;
        QStringList there;        // toe-level files the user has already
        bool withResults;
        QString link = {};        // a link at this toe-level path to a file that is not there
        QByteArray range = R"("VaryingToeLevel": 1, "ToeRangeLevel": -8, "ToeIntervals": 2)";
        std::vector<Edit> edits = {};
        std::vector<double> toes = {-6.0, -7.0, -8.0};
    };
    const Case cases[] = {
        {"metric, nothing in the way", CUnit::System::Metric, {}, false},
        {"US units, nothing in the way, a results path", CUnit::System::USCustomary, {}, true},
        {"metric, the second toe's file there", CUnit::System::Metric, {"wall_Toe2.json"}, false},
        {"US units, two of them there, a results path", CUnit::System::USCustomary,
         {"wall_Toe1.json", "wall_Toe3.json"}, true},
        {"metric, a link to nowhere at the first toe's path", CUnit::System::Metric, {}, false, "wall_Toe1.json"},
        {"US units, a link to nowhere at the last toe's path", CUnit::System::USCustomary, {}, true, "wall_Toe3.json"},
        {"soil springs, the last toe on the rigid boundary", CUnit::System::Metric, {}, false, {},
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -15, "ToeIntervals": 1)",
         {{R"("AnalysisMethod": 1)", R"("AnalysisMethod": 2)"}}, {-6.0, -15.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString model = ToeRangeModel(dir.path(), c.system, c.range, c.edits);
        for (const QString& name : c.there)
            WriteBytes(dir.filePath(name), name.toUtf8() + " is the user's own");
        const QString nowhere = dir.filePath(QStringLiteral("elsewhere/none.json"));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        if (!c.link.isEmpty()) {
            ASSERT_TRUE(QFile::link(nowhere, dir.filePath(c.link)));
        }
        const QStringList before = Listing(dir.path());
        const QByteArray modelBytes = ReadBytes(model);
        const QString results = dir.filePath(QStringLiteral("results.json"));
        const ModelRun run = RunModel(c.withResults ? QStringList{model, results} : QStringList{model});

        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Nodes have not been generated"))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << qPrintable(run.output);
        EXPECT_EQ(ReadBytes(model), modelBytes);
        EXPECT_FALSE(QFileInfo::exists(results));
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        const QStringList inTheWay = c.link.isEmpty() ? c.there : QStringList{c.link};
        if (!inTheWay.isEmpty()) {
            const QString named = QStringLiteral("No toe-level file was written: %1 is there already")
                                      .arg(QDir::toNativeSeparators(dir.filePath(inTheWay.first())));
            EXPECT_EQ(run.output.count(named), 1) << qPrintable(run.output);
            EXPECT_EQ(run.output.contains(QLatin1String("and 1 more of the model's toe-level files")), c.there.size() == 2)
                << qPrintable(run.output);
            EXPECT_TRUE(run.output.contains(QLatin1String("Must correct errors before proceeding"))) << qPrintable(run.output);
            EXPECT_EQ(Listing(dir.path()), before);
            for (const QString& name : c.there)
                EXPECT_EQ(ReadBytes(dir.filePath(name)), name.toUtf8() + " is the user's own");
            continue;
        }
        EXPECT_FALSE(run.output.contains(QLatin1String("Must correct errors"))) << qPrintable(run.output);
        // What to do with the files: what the window offers, nothing an installed program lacks.
        EXPECT_TRUE(run.output.contains(QLatin1String(
            "The program will generate a set of\ndata files with different wall toe levels.  Open each of them\nand "
            "Analyse it.\n")))
            << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QLatin1String(
            "The model has a range of toe levels, so it is not analysed itself: one model per toe level was written "
            "beside it. Open and analyse each of them:\n")))
            << qPrintable(run.output);
        QStringList written{QStringLiteral("elsewhere"), QStringLiteral("wall.json")};
        for (std::size_t n = 1; n <= c.toes.size(); ++n)
            written << QStringLiteral("wall_Toe%1.json").arg(n);
        EXPECT_EQ(Listing(dir.path()), written);
        for (std::size_t n = 1; n <= c.toes.size(); ++n) {
            const QString copy = dir.filePath(QStringLiteral("wall_Toe%1.json").arg(n));
            EXPECT_TRUE(run.output.contains(QDir::toNativeSeparators(copy) + QLatin1Char('\n'))) << qPrintable(run.output);
            SilentDocUIServices ui;
            CKervDoc doc(&ui);
            ASSERT_TRUE(doc.OnOpenDocument(copy));
            EXPECT_EQ(doc.ModelData().m_nodeGenParams.m_dUserToeLevel, c.toes[n - 1]);
            EXPECT_FALSE(doc.ModelData().m_nodeGenParams.IsVaryingToeLevel());
            EXPECT_EQ(doc.ModelData().Units().Label(Pelix::Dimension::Length),
                      c.system == CUnit::System::Metric ? "m" : "ft");
        }
        // What it names is what to analyse next: the last copy analyses.
        const ModelRun next = RunModel({dir.filePath(QStringLiteral("wall_Toe%1.json").arg(c.toes.size()))});
        EXPECT_EQ(next.exitCode, 0) << qPrintable(next.output);
    }
}

// A toe range is checked whole before any of its files is written, every
// toe as a single toe is: a toe level out of the range of a level, at or
// above the wall top or below the rigid boundary, a toe whose nodes cannot be
// generated (a clash with a soil boundary, the node limit; the first, a middle
// or the last toe), on Mindlin or ZENF soil a toe on the rigid boundary, or a
// VaryingToeLevel that is not one of its codes, is refused naming the toe or
// the field, its value and what is wrong, and the folder is left as it was.
TEST(HeadlessRunner, AToeRangeThatCannotBeWrittenWholeIsRefusedBeforeAnyFileIsWritten)
{
    // Soil from -7 m as above it, on the left of both stages: a boundary at the middle toe.
    const Edit boundaryAtMinus7{R"("LeftLayers": [ { "TopLevel": 0, "Material": { "Ref": 1 } } ])",
                                R"("LeftLayers": [ { "TopLevel": 0, "Material": { "Ref": 1 } }, )"
                                R"({ "TopLevel": -7, "Material": { "Ref": 1 } } ])"};
    struct Case
    {
        const char* name;
        CUnit::System system;
        QByteArray range;
        QString refusal;  // after "No toe-level file was written: "
        std::vector<Edit> edits = {};
    };
    const Case cases[] = {
        {"the far end out of the range of a level", CUnit::System::Metric,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -1e100, "ToeIntervals": 2)",
         "ToeRangeLevel -1e+100 m is out of range (-10000 to 10000 m)."},
        {"the far end above the wall top, US units", CUnit::System::USCustomary,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": 5, "ToeIntervals": 2)",
         "ToeRangeLevel 16.4042 ft is not below the top of the wall (level 0 ft, the first record of the \"Wall Data\" "
         "table of stage 1); every toe level of the range must be below it."},
        {"the far end at the wall top", CUnit::System::Metric,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": 0, "ToeIntervals": 3)",
         "ToeRangeLevel 0 m is not below the top of the wall (level 0 m, the first record of the \"Wall Data\" table "
         "of stage 1); every toe level of the range must be below it."},
        {"the far end below the rigid boundary", CUnit::System::Metric,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -30, "ToeIntervals": 2)",
         "ToeRangeLevel -30 m is below the rigid boundary (RigidBoundaryLevel -15 m); every toe level of the range "
         "must be at or above it."},
        {"the far end below the rigid boundary, US units", CUnit::System::USCustomary,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -30, "ToeIntervals": 2)",
         "ToeRangeLevel -98.4252 ft is below the rigid boundary (RigidBoundaryLevel -49.2126 ft); every toe level of "
         "the range must be at or above it."},
        {"VaryingToeLevel 2", CUnit::System::Metric, R"("VaryingToeLevel": 2, "ToeRangeLevel": -8, "ToeIntervals": 2)",
         "VaryingToeLevel is 2, which is not one of its codes 0 (no), 1 (yes)."},
        {"VaryingToeLevel -1, US units", CUnit::System::USCustomary,
         R"("VaryingToeLevel": -1, "ToeRangeLevel": -8, "ToeIntervals": 2)",
         "VaryingToeLevel is -1, which is not one of its codes 0 (no), 1 (yes)."},
        {"a soil boundary at the middle toe", CUnit::System::Metric,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -8, "ToeIntervals": 2)",
         "Toe level 2 of the range (from UserToeLevel towards ToeRangeLevel) at -7 m: the nodes could not be "
         "generated: There is a clash between a fixed node and soil boundary at -7.00 m",
         {boundaryAtMinus7}},
        {"a soil boundary at the last toe, US units", CUnit::System::USCustomary,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -7, "ToeIntervals": 1)",
         "ToeRangeLevel -22.9659 ft: the nodes could not be generated: There is a clash between a fixed node and soil "
         "boundary at -22.97 ft",
         {boundaryAtMinus7}},
        {"more nodes than the limit at the middle toe (toes -7, -6, -5 m)", CUnit::System::Metric,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -5, "ToeIntervals": 2, "MaxNodes": 100)",
         "Toe level 2 of the range (from UserToeLevel towards ToeRangeLevel) at -6 m: the nodes could not be "
         "generated: Total number of nodes exceeds the user specified limit (the element ratio 1.015 and the maximum "
         "element length 0.2 m need 131 nodes; the limit is 100).",
         {{R"("UserToeLevel": -6,)", R"("UserToeLevel": -7,)"}}},
        {"the last toe on the rigid boundary, Mindlin soil", CUnit::System::Metric,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -15, "ToeIntervals": 3)",
         "ToeRangeLevel -15 m is on the rigid boundary (RigidBoundaryLevel): stage 1 (Mindlin soil) would end the "
         "wall at the mesh's last node, which the data check refuses; on Mindlin and ZENF soil every toe level of the "
         "range must lie above the rigid boundary."},
        {"the first toe on the rigid boundary, ZENF soil, US units", CUnit::System::USCustomary,
         R"("VaryingToeLevel": 1, "ToeRangeLevel": -10, "ToeIntervals": 1)",
         "UserToeLevel -49.2126 ft is on the rigid boundary (RigidBoundaryLevel): stage 1 (ZENF soil) would end",
         {{R"("UserToeLevel": -6,)", R"("UserToeLevel": -15,)"}, {R"("AnalysisMethod": 1)", R"("AnalysisMethod": 0)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString model = ToeRangeModel(dir.path(), c.system, c.range, c.edits);
        const QStringList before = Listing(dir.path());
        const QByteArray modelBytes = ReadBytes(model);
        const QString results = dir.filePath(QStringLiteral("results.json"));
        const ModelRun run = RunModel({model, results});

        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QStringLiteral("No toe-level file was written: ") + c.refusal))
            << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QLatin1String("Must correct errors before proceeding"))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("wall_Toe"))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << qPrintable(run.output);
        EXPECT_EQ(Listing(dir.path()), before);
        EXPECT_EQ(ReadBytes(model), modelBytes);
    }
}

// A copy that cannot be written (its name one character too long for the
// file system, the tenth of ten) takes the nine written before it away again,
// and the output says so and which they were.
TEST(HeadlessRunner, AToeRangeCopyThatCannotBeWrittenTakesTheCopiesBeforeItAway)
{
    QTemporaryDir dir;
    // With the longest name the file system takes (255), "_Toe9.json" fits, "_Toe10.json" does not.
    const QString base(255 - 10, QLatin1Char('w'));
    const QString model = dir.filePath(base + QStringLiteral(".json"));
    ASSERT_TRUE(QFile::rename(ToeRangeModel(dir.path(), CUnit::System::Metric,
                                            R"("VaryingToeLevel": 1, "ToeRangeLevel": -10.5, "ToeIntervals": 9)"),
                              model));
    const QStringList before = Listing(dir.path());
    const ModelRun run = RunModel({model});

    EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
    const QString path = QDir::toNativeSeparators(dir.filePath(base));
    EXPECT_TRUE(run.output.contains(QStringLiteral("No toe-level file was written: %1_Toe10.json could not be written (")
                                        .arg(path)))
        << qPrintable(run.output);
    QStringList removed;
    for (int n = 1; n <= 9; ++n)
        removed << QStringLiteral("%1_Toe%2.json").arg(path).arg(n);
    EXPECT_TRUE(run.output.contains(QStringLiteral("The toe-level files written before it were removed again: %1.")
                                        .arg(removed.join(", "))))
        << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QLatin1String("Must correct errors before proceeding"))) << qPrintable(run.output);
    EXPECT_EQ(Listing(dir.path()), before);
}

// Arguments it does not take are refused as wrong arguments, saying what is
// wrong, with its usage; --help and --version alone print and end, and with
// other arguments are wrong arguments (never an exit 0 that analysed
// nothing); a results path it cannot write is named as the results path,
// not taken for the model.
TEST(HeadlessRunner, ArgumentsItDoesNotTakeAreRefusedAndTheResultsPathIsNamedAsSuch)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("out.json"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/out.json"));
    const QString version = CProgTitles().ProgramVersion(true, true, true);
    struct Case
    {
        QStringList args;
        int exitCode;
        QStringList says;
        QStringList saysNot;
    };
    const Case cases[] = {
        {{"--version"}, 0, {version + "\n"}, {"Usage:", "Cannot open file"}},
        {{"--help"}, 0, {"Usage: kerv_run_model MODEL [RESULTS]", "2 wrong arguments (an unknown option"}, {}},
        {{kRunnerModel, "--help"}, 2, {"--help is given alone, without other arguments\n", "Usage: kerv_run_model MODEL [RESULTS]"},
         {"Factor set"}},
        {{kRunnerModel, "--version"}, 2, {"--version is given alone, without other arguments\n", "Usage: kerv_run_model"},
         {version + "\n", "Factor set"}},
        {{kRunnerModel, folder, "-h"}, 2, {"-h is given alone, without other arguments\n"}, {"Factor set"}},
        {{}, 2, {"No model file was given\n", "Usage: kerv_run_model MODEL [RESULTS]"}, {}},
        {{kRunnerModel, folder, kRunnerModel}, 2,
         {"Too many arguments (3): a MODEL and at most one RESULTS path are taken\n", "Usage: kerv_run_model"},
         {"Factor set"}},
        {{""}, 2, {"The model path is empty\n", "Usage: kerv_run_model"}, {"QFSFileEngine", "Cannot open file"}},
        {{kRunnerModel, ""}, 2, {"The results path is empty\n"}, {"Factor set", "No results path was given"}},
        {{"--verbose"}, 2, {"Unknown option --verbose\n", "Usage: kerv_run_model MODEL [RESULTS]"}, {"Cannot open file"}},
        {{kRunnerModel, "-o", folder}, 2, {"Unknown option -o\n"}, {"Factor set"}},
        {{kRunnerModel, folder}, 1, {"The results path cannot be written: " + folder + " is a folder, not a file"},
         {"Cannot open file", "Factor set"}},
        {{kRunnerModel, missingFolder}, 1, {"The results path cannot be written: cannot open " + missingFolder},
         {"Factor set"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(' ')));
        const ModelRun run = RunModel(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.output);
        for (const QString& text : c.says)
            EXPECT_TRUE(run.output.contains(text)) << qPrintable(text) << "\n" << qPrintable(run.output);
        for (const QString& text : c.saysNot)
            EXPECT_FALSE(run.output.contains(text)) << qPrintable(text) << "\n" << qPrintable(run.output);
    }
    EXPECT_EQ(Listing(dir.path()), QStringList{"out.json"});
    EXPECT_TRUE(QDir(folder).isEmpty());
}

namespace {

// The last stage result of the first result set of a results file the runner wrote.
QJsonObject LastStageResult(const QString& path)
{
    const QJsonObject file = QJsonDocument::fromJson(ReadBytes(path)).object();
    const QJsonArray sets = file["Kerv Results"].toObject()["Records"].toArray();
    const QJsonArray stages = sets.first().toObject()["SetResult"].toObject()["Results"].toArray();
    return stages.last().toObject();
}

// The node (from 0) the first strut of a saved model acts at.
int FirstStrutNode(const QString& path)
{
    const QJsonObject file = QJsonDocument::fromJson(ReadBytes(path)).object();
    return file["Struts"].toObject()["Records"].toArray().first().toObject()["NodeStrut"].toInt() - 1;
}

// The node results' values of one name, top node first.
std::vector<double> NodeValues(const QJsonObject& stage, const char* name)
{
    std::vector<double> values;
    for (const QJsonValue& node : stage["NodeResults"].toArray())
        values.push_back(node.toObject()[QLatin1String(name)].toDouble());
    return values;
}

double LargestMagnitude(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end(),
                             [](double a, double b) { return std::fabs(a) < std::fabs(b); });
}

// The propped example with its dig and water on the left and its prop turned to 180 degrees.
QByteArray MirroredProppedWall()
{
    QJsonObject model = QJsonDocument::fromJson(ReadBytes(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json"))).object();
    QJsonObject stages = model["Stages"].toObject();
    QJsonArray records = stages["Records"].toArray();
    for (QJsonValueRef record : records) {
        QJsonObject stage = record.toObject();
        for (const auto& [left, right] : {std::pair{"LeftLayers", "RightLayers"}, std::pair{"LeftWater", "RightWater"}}) {
            const QJsonValue was = stage[QLatin1String(left)];
            stage[QLatin1String(left)] = stage[QLatin1String(right)];
            stage[QLatin1String(right)] = was;
        }
        record = stage;
    }
    stages["Records"] = records;
    model["Stages"] = stages;
    QJsonObject struts = model["Struts"].toObject();
    QJsonArray strutRecords = struts["Records"].toArray();
    QJsonObject prop = strutRecords.first().toObject();
    prop["Angle"] = 180.0;
    strutRecords[0] = prop;
    struts["Records"] = strutRecords;
    model["Struts"] = struts;
    return QJsonDocument(model).toJson();
}

} // namespace

// The signs the runner states (and the documents give for the results file
// and the automation), held against the engine. The cantilever retaining
// sand on its left, dug 2 m on its right, moves and leans toward the dig and
// bends with its left face in tension, the soil above every section pushing
// it to the right. The propped example, dug 5 m on its right, bows toward the
// dig below its prop: its largest moment puts the right face in tension, and
// the prop, holding the wall back, is in compression, its push on the wall
// to the left turning the shear from positive above it to negative below.
// The same wall mirrored (dug on its left, the prop at 180 degrees) reverses
// every sign but the prop's axial force.
TEST(HeadlessRunner, TheSignsItStatesAreTheEngines)
{
    QTemporaryDir dir;
    const QString cantileverResults = dir.filePath(QStringLiteral("cantilever.json"));
    const ModelRun cantilever = RunModel({QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"), cantileverResults});
    ASSERT_EQ(cantilever.exitCode, 0) << qPrintable(cantilever.output);
    EXPECT_TRUE(cantilever.output.contains(
        QLatin1String("Signs: displacement + toward the right; bending moment + with the wall's right face in tension; "
                      "strut force + in compression, its horizontal part + pushing the wall toward the left\n")))
        << qPrintable(cantilever.output);
    const QJsonObject dug = LastStageResult(cantileverResults);
    EXPECT_GT(NodeValues(dug, "Displacement").front(), 0.005);
    EXPECT_GT(NodeValues(dug, "Rotation").front(), 0.0);
    const std::vector<double> moments = NodeValues(dug, "BendingMoment");
    EXPECT_LT(*std::min_element(moments.begin(), moments.end()), -10000.0);
    EXPECT_LE(*std::max_element(moments.begin(), moments.end()), 1e-6);
    EXPECT_GT(NodeValues(dug, "ShearForce")[10], 0.0) << "retained soil above, no passive soil yet";

    const QString propped = dir.filePath(QStringLiteral("propped.json")), mirrored = dir.filePath(QStringLiteral("mirrored.json"));
    const QString mirroredModel = dir.filePath(QStringLiteral("mirrored-model.json"));
    WriteBytes(mirroredModel, MirroredProppedWall());
    ASSERT_EQ(RunModel({QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json"), propped}).exitCode, 0);
    const ModelRun mirror = RunModel({mirroredModel, mirrored});
    ASSERT_EQ(mirror.exitCode, 0) << qPrintable(mirror.output);
    const QJsonObject right = LastStageResult(propped), left = LastStageResult(mirrored);
    const int prop = FirstStrutNode(propped);
    ASSERT_GT(prop, 0);
    ASSERT_EQ(FirstStrutNode(mirrored), prop);
    const struct { const QJsonObject* stage; double sign; } walls[] = {{&right, 1.0}, {&left, -1.0}};
    for (const auto& w : walls) {
        SCOPED_TRACE(w.sign > 0 ? "dug on the right" : "dug on the left");
        EXPECT_GT(w.sign * LargestMagnitude(NodeValues(*w.stage, "Displacement")), 0.005);
        EXPECT_GT(w.sign * LargestMagnitude(NodeValues(*w.stage, "BendingMoment")), 100000.0);
        EXPECT_GT(w.sign * NodeValues(*w.stage, "ShearForce")[prop], 0.0);
        EXPECT_LT(w.sign * NodeValues(*w.stage, "StrutShearForce")[prop], 0.0);
        const QJsonObject strut = (*w.stage)["StrutResults"].toArray().first().toObject();
        EXPECT_GT(strut["StrutForce"].toDouble(), 100000.0);
        EXPECT_NEAR(strut["HorizForce"].toDouble(), w.sign * strut["StrutForce"].toDouble(), 1.0);
    }
}

} // namespace
