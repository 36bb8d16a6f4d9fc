// kerv_run_model as a user runs it: what it prints, in which units, what it
// refuses to write and what the results file it writes holds.
#include "DataFileTestSupport.h"

#include "platform/util/CUnit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "KervTestPaths.h"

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

// A stage that fails is told as the window tells it, without the engine's
// iteration rows.
TEST(HeadlessRunner, AFailedStageIsToldInWords)
{
    QTemporaryDir dir;
    QByteArray json = ReadBytes(kRunnerModel);
    const QByteArray dug = R"("Name": "Excavate to -2 m",)";
    ASSERT_EQ(json.count(dug), 1);
    json.replace(dug, dug + R"( "Converge": { "MaxIterations": 1 },)");
    const QString path = dir.filePath(QStringLiteral("one iteration.json"));
    WriteBytes(path, json);
    const ModelRun run = RunModel({path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QLatin1String("ANALYSIS FAILED: Factor set ")) &&
                run.output.contains(QLatin1String(", stage 1 (Excavate to -2 m) failed: Failed to Converge")))
        << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QLatin1String("Failed to converge\nCalculation terminating"))) << qPrintable(run.output);
    EXPECT_FALSE(run.output.contains(QLatin1Char('\t'))) << qPrintable(run.output);
    EXPECT_FALSE(run.output.contains(QLatin1Char('\r'))) << qPrintable(run.output);
}

} // namespace
