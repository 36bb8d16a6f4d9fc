// The hand-written JSON models of examples/models, which docs/file-format.md
// walks through: each opens, passes the data check and analyses, and its
// results pass the checks an engineer makes by hand.
#include "DataFileTestSupport.h"
#include "common/WallHandChecks.h"

#include "app/KervDataCheck.h"
#include "calc/CKervAnalysis.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

// The examples' soil: medium dense sand, gamma 19 kN/m3, phi' 30 deg, smooth
// wall, level ground: Rankine Ka = tan^2(45 - phi'/2) = 1/3.
constexpr double kGamma = 19000.0;
const double kKa = std::pow(std::tan((45.0 - 15.0) * M_PI / 180.0), 2);

struct Analysed
{
    KervData model;
    QString report;
};

Analysed Analyse(const char* name)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    Analysed out;
    const QString path = QStringLiteral(KERV_SOURCE_DIR "/examples/models/") + QString::fromLatin1(name);
    EXPECT_TRUE(doc.OnOpenDocument(path)) << qPrintable(ui.m_log.join('\n'));
    const int status = doc.AnalyseChecked(nullptr, out.report);
    EXPECT_NE(status, CheckDataErrors) << qPrintable(out.report);
    // Each passes the data check without a finding: the ZENF wall's mesh
    // keeps its nodes as far apart as the ZENF matrices ask.
    EXPECT_EQ(out.report.toStdString(), "");
    EXPECT_TRUE(ui.m_log.filter(QStringLiteral("unknown field")).isEmpty()) << qPrintable(ui.m_log.join('\n'));
    out.model = doc.ModelData();
    return out;
}

const VekKervResult& LastResult(const KervData& model)
{
    const VekKervSetResult& set = model.m_setResults.at(0);
    for (const VekKervResult& r : set.m_vResults)
        EXPECT_EQ(r.m_nError, 0);
    return set.m_vResults.back();
}

// Above the dig the retained (left) soil's active limit is Ka gamma z over
// each node's length, 1/2 Ka gamma (z2^2 - z1^2); where the soil has yielded
// it bears that.
void ExpectActiveAboveTheDig(const VekKervStage& stage, const VekKervResult& result, double dig)
{
    int yielded = 0;
    for (std::size_t i = 0; i < stage.m_vNodes.size(); ++i) {
        const auto [top, bottom] = WallHandChecks::Tributary(stage, i);
        if (bottom < -dig)
            break;
        const double limit = 0.5 * kKa * kGamma * (bottom * bottom - top * top);
        const VekKervNodeResult& r = result.m_vNodeResults[i];
        // Levels are held in single precision.
        EXPECT_NEAR(r.m_dActiveLeft, limit, 1e-6 * limit) << "level " << stage.m_vNodes[i].m_dLevel;
        if (r.m_nStatusLeft == 0)
            continue;
        ++yielded;
        // Within 5 %, or the pressure tolerance of the iteration (0.1 kPa) over the node's length.
        EXPECT_NEAR(r.m_dHorizStressLeft * (top - bottom), limit, std::max(0.05 * limit, 100.0 * (top - bottom)))
            << "level " << stage.m_vNodes[i].m_dLevel;
    }
    EXPECT_GT(yielded, 0);
}

// Below the toe the soil is pushed by the wall above it: just under the
// toe, where the wall's last pushes spread, its movement may swell a little
// (within 2 % of the toe's on a fine mesh); from the largest on down it dies
// away with depth.
void ExpectMovementDyingAwayBelowTheToe(const VekKervStage& stage, const VekKervResult& result)
{
    const std::size_t toe = WallHandChecks::ToeNode(stage);
    ASSERT_LT(toe + 2, stage.m_vNodes.size());
    const auto movement = [&](std::size_t i) { return std::abs(double(result.m_vNodeResults[i].m_fDisplacement)); };
    std::size_t largest = toe;
    for (std::size_t i = toe; i < stage.m_vNodes.size(); ++i)
        if (movement(i) > movement(largest))
            largest = i;
    EXPECT_LE(movement(largest), 1.02 * movement(toe)) << "level " << stage.m_vNodes[largest].m_dLevel;
    for (std::size_t i = largest; i + 1 < stage.m_vNodes.size(); ++i)
        EXPECT_LE(movement(i + 1), movement(i) + 1e-6) << "level " << stage.m_vNodes[i + 1].m_dLevel;
}

TEST(ExampleModels, CantileverPassesHandChecks)
{
    const Analysed a = Analyse("Cantilever.json");
    ASSERT_EQ(a.model.m_stages.size(), 2u);
    const VekKervStage& dug = a.model.m_stages[1];
    const VekKervResult& r = LastResult(a.model);
    // No strut: the soil's pushes balance, against the active thrust 1/2 Ka gamma H^2 on the dig.
    const double thrust = 0.5 * kKa * kGamma * 2.0 * 2.0;
    EXPECT_NEAR(WallHandChecks::NetHorizontalForce(dug, r), 0.0, 0.01 * thrust);
    ExpectActiveAboveTheDig(dug, r, 2.0);
    ExpectMovementDyingAwayBelowTheToe(dug, r);
    // The head moves towards the dig (the right) more than the toe.
    EXPECT_GT(std::abs(r.m_vNodeResults.front().m_fDisplacement),
              std::abs(r.m_vNodeResults[WallHandChecks::ToeNode(dug)].m_fDisplacement));
}

TEST(ExampleModels, ProppedWallPassesHandChecks)
{
    const Analysed a = Analyse("ProppedWall.json");
    ASSERT_EQ(a.model.m_stages.size(), 3u);
    const VekKervStage& dug = a.model.m_stages[2];
    const VekKervResult& r = LastResult(a.model);
    ASSERT_EQ(r.m_vStrutResults.size(), 1u);
    // The prop holds what the soil does not: the net push of the soil equals
    // the prop force, which lies between a tenth of the active thrust on the
    // dig and the at-rest thrust 1/2 K0 gamma L^2 of the retained soil over
    // the whole 10 m wall (the continuum carries retained soil from below
    // the dig onto the prop, so the dug height's own thrust is no bound).
    const double prop = r.m_vStrutResults[0].m_dStrutForce;
    const double thrust = 0.5 * kKa * kGamma * 5.0 * 5.0;
    EXPECT_GT(prop, 0.1 * thrust);
    EXPECT_LT(prop, 0.5 * 0.5 * kGamma * 10.0 * 10.0);
    EXPECT_NEAR(WallHandChecks::NetHorizontalForce(dug, r), prop, 0.01 * thrust);
    ExpectMovementDyingAwayBelowTheToe(dug, r);
}

// The wall ends at its toe: below it the nodes are soil only, and carry no
// wall moment or shear, so no extreme of the summary can be found there.
TEST(ExampleModels, WallForcesEndAtTheToe)
{
    for (const char* name : {"Cantilever.json", "ProppedWall.json"}) {
        SCOPED_TRACE(name);
        const Analysed a = Analyse(name);
        const std::vector<VekKervResult>& results = a.model.m_setResults.at(0).m_vResults;
        ASSERT_EQ(results.size(), a.model.m_stages.size());
        for (std::size_t s = 1; s < results.size(); ++s) {
            const std::size_t toe = WallHandChecks::ToeNode(a.model.m_stages[s]);
            const std::vector<VekKervNodeResult>& nodes = results[s].m_vNodeResults;
            ASSERT_LT(toe + 1, nodes.size()) << "the examples' soil goes on below the toe";
            for (std::size_t i = toe + 1; i < nodes.size(); ++i) {
                EXPECT_EQ(nodes[i].m_fBendingMoment, 0.0f) << "stage " << s << " node " << i + 1;
                EXPECT_EQ(nodes[i].m_fShearForce, 0.0f) << "stage " << s << " node " << i + 1;
                EXPECT_EQ(nodes[i].m_fStrutBendingMoment, 0.0f) << "stage " << s << " node " << i + 1;
                EXPECT_EQ(nodes[i].m_fStrutShearForce, 0.0f) << "stage " << s << " node " << i + 1;
            }
        }
        const int stages = static_cast<int>(results.size()) - 1;
        const std::size_t lastToe = WallHandChecks::ToeNode(a.model.m_stages.back());
        using Envelope = double (KervData::*)(int&, int, int, bool) const;
        const std::pair<const char*, Envelope> envelopes[] = {{"largest moment", &KervData::GetMaxMoment},
                                                              {"smallest moment", &KervData::GetMinMoment},
                                                              {"largest shear", &KervData::GetMaxShear},
                                                              {"smallest shear", &KervData::GetMinShear}};
        for (const auto& [what, envelope] : envelopes) {
            int node = -1;
            (a.model.*envelope)(node, stages, 0, true);
            EXPECT_GE(node, 0) << what;
            EXPECT_LE(static_cast<std::size_t>(node), lastToe) << what;
        }
    }
}

// The bundled examples are written as docs/file-format.md asks a model to be
// written: every module at the record version this program writes (the
// version the module has when the program saves the example again), and
// the maximum element length a new model takes.
TEST(ExampleModels, GiveTheRecordVersionsThisProgramWrites)
{
    QTemporaryDir dir;
    for (const char* name : {"Cantilever.json", "ProppedWall.json", "ProppedWall.kvd"}) {
        SCOPED_TRACE(name);
        const QString path = QStringLiteral(KERV_SOURCE_DIR "/examples/models/") + QString::fromLatin1(name);
        const bool json = path.endsWith(QLatin1String(".json"));
        const QString saved = dir.filePath(QStringLiteral("saved.") + (json ? QStringLiteral("json") : QStringLiteral("kvd")));
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        EXPECT_EQ(doc.ModelData().m_nodeGenParams.m_dMaxElementLength, VekKervNodeGenParam::kDefaultMaxElementLength);
        ASSERT_TRUE(doc.OnSaveDocument(saved));
        // Each module's key and record version.
        const auto versions = [json](const QString& file) {
            std::map<int, int> byKey;
            if (json) {
                const QJsonObject root = QJsonDocument::fromJson(ReadBytes(file)).object();
                for (const QString& module : root.keys())
                    if (root.value(module).toObject().contains(QStringLiteral("RecordVersion")))
                        byKey[root.value(module).toObject().value(QStringLiteral("Key")).toInt()] =
                            root.value(module).toObject().value(QStringLiteral("RecordVersion")).toInt();
            } else {
                for (const Pelix::FileIO::ModuleHeader& frame : ModuleFrames(ReadBytes(file)))
                    byKey[frame.key] = frame.version;
            }
            return byKey;
        };
        const std::map<int, int> given = versions(path);
        const std::map<int, int> written = versions(saved);
        EXPECT_TRUE(given.count(KervModuleKey::NodeGeneration));
        for (const auto& [key, version] : given) {
            ASSERT_TRUE(written.count(key)) << "module " << key;
            EXPECT_EQ(version, written.at(key)) << "module " << key;
        }
    }
}

const QString kNoLimitRecord = QStringLiteral("\"RecordVersion\": 2, \"Records\": [\n    { \"NodeGeneration\": 1,");

// examples/models/ProppedWall.json with its prop moved from -1 m to the wall
// top, written as a file from before the maximum element length: its
// node-generation record of version 2, without the field.
QString PropAtTheTop()
{
    QFile file(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString example = QString::fromUtf8(file.readAll());
    const QString strut = QStringLiteral("\"LevelStrut\": -1,");
    const QString record = QStringLiteral("\"RecordVersion\": 3, \"Records\": [\n    { \"NodeGeneration\": 1,");
    const QString limit = QStringLiteral(", \"MaxElementLength\": 0.2");
    EXPECT_TRUE(example.contains(strut) && example.contains(record) && example.contains(limit));
    return QString(example)
        .replace(strut, QStringLiteral("\"LevelStrut\": 0,"))
        .replace(record, kNoLimitRecord)
        .remove(limit);
}

// The model with a node-generation record of version 3 that sets the limit.
QString WithMaxElementLength(const QString& model, const char* limit)
{
    return QString(model).replace(kNoLimitRecord,
                                  QStringLiteral("\"RecordVersion\": 3, \"Records\": [\n    { \"MaxElementLength\": %1, "
                                                 "\"NodeGeneration\": 1,")
                                      .arg(QString::fromLatin1(limit)));
}

// The text written as the file name in dir: its path.
QString Written(const QTemporaryDir& dir, const char* name, const QString& text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    return path;
}

// The propped example with its prop moved to the wall top: its file sets no
// maximum element length (record version 2), and its nodes are generated to
// a new model's 0.2 m, not by the grading alone (which left the 10 m wall in
// one element and reported no moment at all). With ZENF and with springs the
// largest moment and the prop force come within 5 % of the 0.1 m mesh's.
TEST(ExampleModels, PropAtTheTopWithoutAMaxElementLengthGivesTheFineMeshAnswer)
{
    const QString propAtTop = PropAtTheTop();
    QTemporaryDir dir;
    const auto analysed = [&dir](QString text, int method, const char* name) {
        text.replace(QStringLiteral("\"AnalysisMethod\": 0"), QStringLiteral("\"AnalysisMethod\": %1").arg(method));
        const QString path = Written(dir, name, text);
        CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        EXPECT_TRUE(doc.OnOpenDocument(path));
        QString report;
        EXPECT_NE(doc.AnalyseChecked(nullptr, report), CheckDataErrors) << qPrintable(report);
        CKervAnalysis::DataFileDir.clear();
        return doc.ModelData();
    };
    const QString fine = WithMaxElementLength(propAtTop, "0.1");
    for (const int method : {0, 2}) {
        SCOPED_TRACE(method == 0 ? "ZENF" : "springs");
        const KervData none = analysed(propAtTop, method, "none.json");
        const KervData tenth = analysed(fine, method, "tenth.json");
        EXPECT_EQ(none.m_nodeGenParams.m_dMaxElementLength, 0.0) << "the file's value is kept";
        EXPECT_GE(WallHandChecks::ToeNode(none.m_stages[2]), 50u) << "0.2 m elements on the 10 m wall";
        const VekKervResult& r = LastResult(none);
        const VekKervResult& f = LastResult(tenth);
        const auto largestMoment = [](const VekKervResult& result) {
            double m = 0.0;
            for (const VekKervNodeResult& n : result.m_vNodeResults)
                m = std::max(m, std::abs(double(n.m_fBendingMoment)));
            return m;
        };
        EXPECT_GT(largestMoment(f), 100e3);
        EXPECT_NEAR(largestMoment(r), largestMoment(f), 0.05 * largestMoment(f));
        ASSERT_EQ(r.m_vStrutResults.size(), 1u);
        ASSERT_EQ(f.m_vStrutResults.size(), 1u);
        EXPECT_NEAR(r.m_vStrutResults[0].m_dStrutForce, f.m_vStrutResults[0].m_dStrutForce,
                    0.05 * f.m_vStrutResults[0].m_dStrutForce);
    }
}

// A maximum element length that leaves the wall in one element (the prop at
// the top, 20 m) is refused by the data check before the analysis, through
// the runner: no result is reported as a success.
TEST(ExampleModels, AWallMeshedInOneElementIsRefusedBeforeTheAnalysis)
{
    QTemporaryDir dir;
    const QString path = Written(dir, "coarse.json", WithMaxElementLength(PropAtTheTop(), "20"));
    const ModelRun run = RunModel({path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QStringLiteral(
        "ERROR : The wall is meshed too coarsely to be analysed (Stage 1): one element from node 1 (at 0.000 m) down to "
        "its toe, node 2 (at -10.000 m), cannot follow its bending; it needs at least 3 elements. Lower the maximum "
        "element length of the node generation.")))
        << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QLatin1String("Must correct errors before proceeding")));
    EXPECT_FALSE(run.output.contains(QLatin1String("Factor set")));
}

} // namespace
