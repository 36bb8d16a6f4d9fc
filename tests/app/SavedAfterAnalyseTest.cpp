// A model saved after Analyse, whether the analysis passed or failed, reads
// again as the model the user left with its results, and analyses again to
// the same results. Every shipped model in both formats; and the
// integral-bridge abutment failing at each point of its analysis: before the
// integral-bridge stage, in the at-rest run, in each stage the analysis
// generates, on d'/H' not settling, and in one factor set before or after
// another that reached the integral-bridge stage.
#include "DataFileTestSupport.h"

#include "calc/CKervAnalysis.h"
#include "calc/CKervAnalysisStatus.h"
#include "platform/data/VekGlobal.h"
#include "platform/util/CUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "KervTestPaths.h"

#include <algorithm>
#include <functional>

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

// A model file opened as kerv_run_model and automation open it.
struct OpenedModel
{
    explicit OpenedModel(const QString& path)
    {
        doc.SetAutomationMode(true);
        opened = doc.OnOpenDocument(path);
    }
    KervData& Model() { return doc.ModelData(); }

    SilentDocUIServices ui;
    CKervDoc doc{&ui};
    bool opened = false;
};

// The first failed stage of a result set: its index and status.
struct Failure
{
    int set;
    int stage;
    int status;
};

std::vector<Failure> Failures(const KervData& model)
{
    std::vector<Failure> failures;
    for (std::size_t set = 0; set < model.m_setResults.size(); ++set) {
        const auto& results = model.m_setResults[set].m_vResults;
        const auto failed = std::find_if(results.begin(), results.end(),
                                         [](const VekKervResult& r) { return r.GetError() != 0; });
        if (failed != results.end())
            failures.push_back({int(set), int(failed - results.begin()), failed->GetError()});
    }
    return failures;
}

bool operator==(const Failure& a, const Failure& b)
{
    return a.set == b.set && a.stage == b.stage && a.status == b.status;
}

void PrintTo(const Failure& f, std::ostream* os) { *os << "set " << f.set << " stage " << f.stage << " status " << f.status; }

// What Analyse gave: the data check's status, the stage names, and per
// result set every stage result and the first that failed.
struct Outcome
{
    int check = 0;
    std::vector<QString> stageNames;
    std::vector<std::vector<QByteArray>> results;
    std::vector<Failure> failures;
};

Outcome Analyse(CKervDoc& doc)
{
    Outcome outcome;
    QString report;
    outcome.check = doc.AnalyseChecked(nullptr, report);
    for (const VekKervStage& stage : doc.ModelData().m_stages)
        outcome.stageNames.push_back(stage.Name());
    for (const VekKervSetResult& set : doc.ModelData().m_setResults) {
        outcome.results.emplace_back();
        for (const VekKervResult& result : set.m_vResults)
            outcome.results.back().push_back(RecordBytes(result));
    }
    outcome.failures = Failures(doc.ModelData());
    return outcome;
}

void ExpectSameOutcome(const Outcome& a, const Outcome& b)
{
    EXPECT_EQ(a.check, b.check);
    EXPECT_EQ(a.stageNames, b.stageNames);
    ASSERT_EQ(a.results.size(), b.results.size());
    for (std::size_t set = 0; set < a.results.size(); ++set) {
        ASSERT_EQ(a.results[set].size(), b.results[set].size()) << "set " << set;
        for (std::size_t k = 0; k < a.results[set].size(); ++k)
            EXPECT_EQ(a.results[set][k], b.results[set][k]) << "set " << set << " stage " << k;
    }
}

// The model without the marks of what changes in each stage, which the
// reader sets from the stages' data.
KervData WithoutChangeMarks(KervData model)
{
    for (VekKervStage& stage : model.m_stages)
        stage.m_nChangeMarks = 0;
    return model;
}

// The stages and struts of the model as the user left it, ready to analyse:
// its file opened and its nodes generated, without results.
struct UserModel
{
    std::vector<VekKervStage> stages;
    std::vector<VekKervStrut> struts;
};

UserModel Prepared(const QString& path)
{
    OpenedModel user(path);
    EXPECT_TRUE(user.opened) << qPrintable(user.ui.m_log.join('\n'));
    QString report;
    user.doc.PrepareAndCheck(report);
    return {user.Model().m_stages, user.Model().m_struts};
}

// Analyses the model at path, saves it as each format, and checks that each
// file opens as the model saved, that deleting its results gives back the
// user's model, and that it analyses to the same results. Returns the first
// analysis's outcome.
Outcome ExpectSavedModelAnalysesAgain(const QString& path, const QTemporaryDir& dir)
{
    const UserModel user = Prepared(path);
    OpenedModel analysed(path);
    EXPECT_TRUE(analysed.opened) << qPrintable(analysed.ui.m_log.join('\n'));
    const Outcome first = Analyse(analysed.doc);
    for (const char* format : {"kvd", "json"}) {
        SCOPED_TRACE(format);
        const QString saved = dir.filePath(QStringLiteral("saved.") + QLatin1String(format));
        EXPECT_TRUE(analysed.doc.OnSaveDocument(saved)) << qPrintable(analysed.ui.m_log.join('\n'));
        OpenedModel again(saved);
        EXPECT_TRUE(again.opened) << qPrintable(again.ui.m_log.join('\n'));
        if (!again.opened)
            continue;
        ExpectSameModelData(WithoutChangeMarks(analysed.Model()), WithoutChangeMarks(again.Model()));
        again.doc.ClearAllResultSets(true);
        ExpectSameRecords(user.stages, again.Model().m_stages, "the user's stage");
        ExpectSameRecords(user.struts, again.Model().m_struts, "the user's strut");
        ExpectSameOutcome(first, Analyse(again.doc));
    }
    return first;
}

// A model file of the source tree, by its path there.
struct ShippedModel
{
    QString relative;
    QString Path() const { return QStringLiteral(KERV_SOURCE_DIR "/") + relative; }
};

void PrintTo(const ShippedModel& m, std::ostream* os) { *os << m.relative.toStdString(); }

// A gtest name from a file name.
std::string TestName(const ShippedModel& m)
{
    return QFileInfo(m.relative).fileName().replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"))
        .toStdString();
}

// Every model the program and its tests keep as files, the integral-bridge
// models that fail in and before their integral-bridge stages included.
std::vector<ShippedModel> ShippedModels()
{
    const struct
    {
        const char* folder;
        const char* pattern;
    } places[] = {{"examples/models", "*.kvd"},  {"examples/models", "*.json"},
                  {"tests/regression", "*.kvd"}, {"tests/app/models", "*.json"},
                  {"tests/app/models/integral-bridge", "*.json"}};
    std::vector<ShippedModel> models;
    for (const auto& place : places) {
        const QDir dir(QStringLiteral(KERV_SOURCE_DIR "/") + QLatin1String(place.folder));
        for (const QString& name : dir.entryList({QLatin1String(place.pattern)}, QDir::Files, QDir::Name))
            models.push_back({QLatin1String(place.folder) + QLatin1Char('/') + name});
    }
    return models;
}

class SavedAfterAnalyse : public ::testing::TestWithParam<ShippedModel>
{
protected:
    void SetUp() override { CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf"); }
    QTemporaryDir dir;
};

// Analysed in a folder of its own: a model with a range of toe levels writes its copies beside itself.
TEST_P(SavedAfterAnalyse, ReadsBackAsTheModelAndAnalysesToTheSameResults)
{
    const QString copy = dir.filePath(QFileInfo(GetParam().relative).fileName());
    ASSERT_TRUE(QFile::copy(GetParam().Path(), copy));
    ExpectSavedModelAnalysesAgain(copy, dir);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedModel, SavedAfterAnalyse, ::testing::ValuesIn(ShippedModels()),
                         [](const ::testing::TestParamInfo<ShippedModel>& info) { return TestName(info.param); });

// --- The integral-bridge abutment failing at each point of its analysis ---

using JsonChange = std::function<void(QJsonObject&)>;

// Sets a record of a module through change.
void ChangeRecord(QJsonObject& model, const QString& module, int index, const JsonChange& change)
{
    QJsonObject m = model[module].toObject();
    QJsonArray records = m[QStringLiteral("Records")].toArray();
    QJsonObject record = records[index].toObject();
    change(record);
    records[index] = record;
    m[QStringLiteral("Records")] = records;
    model[module] = m;
}

JsonChange StageConvergence(int stage, const QString& field, double value)
{
    return [=](QJsonObject& model) {
        ChangeRecord(model, QStringLiteral("Stages"), stage, [&](QJsonObject& record) {
            QJsonObject converge = record[QStringLiteral("Converge")].toObject();
            converge[field] = value;
            record[QStringLiteral("Converge")] = converge;
        });
    };
}

JsonChange MaxIncDisplacement(int stage, double metres)
{
    return StageConvergence(stage, QStringLiteral("MaxIncDisplacement"), metres);
}

JsonChange BridgeData(const QString& field, const QJsonValue& value)
{
    return [=](QJsonObject& model) {
        ChangeRecord(model, QStringLiteral("Integral Bridge Data"), 0,
                     [&](QJsonObject& record) { record[field] = value; });
    };
}

const JsonChange kLegacyBackSide = BridgeData(QStringLiteral("FullPD6694"), 0);
const JsonChange kLegacyFrontSide = [](QJsonObject& model) {
    kLegacyBackSide(model);
    BridgeData(QStringLiteral("AnalysisAtWallBack"), 0)(model);
};

// Eurocode 7: DA1-1, then DA1-2, which moves the wall further.
const JsonChange kEurocode7 = [](QJsonObject& model) {
    ChangeRecord(model, QStringLiteral("Node Generation"), 0,
                 [](QJsonObject& record) { record[QStringLiteral("FactorSetType")] = 1; });
};

// Eurocode 7 with the built-in sets left out and two of the user's: "Heavy"
// (tan phi', c' and cu factored by 1.5), which moves the wall further, then
// "Light" (no factors).
const JsonChange kHeavyThenLight = [](QJsonObject& model) {
    kEurocode7(model);
    QJsonArray heavyFactors;
    for (int i = 0; i < 46; ++i)
        heavyFactors.append(i <= Pelix::VekGlobal::FactorUndrainedShear ? 1.5 : 1.0);
    const auto set = [](const char* name, bool use) {
        return QJsonObject{{QStringLiteral("Name"), QLatin1String(name)},
                           {QStringLiteral("Type"), 1},
                           {QStringLiteral("UserDefined"), true},
                           {QStringLiteral("UseInAnalysis"), use}};
    };
    QJsonObject heavy = set("Heavy", true);
    heavy[QStringLiteral("Factors")] = heavyFactors;
    model[QStringLiteral("Partial Factor Sets")] =
        QJsonObject{{QStringLiteral("Key"), 205147},
                    {QStringLiteral("RecordVersion"), 1},
                    {QStringLiteral("Records"), QJsonArray{set("DA1-1", false), set("DA1-2", false), heavy,
                                                           set("Light", true)}}};
};

struct FailingAbutment
{
    const char* name;
    std::vector<JsonChange> changes;
    bool customary;
    // The failure of each set that fails.
    std::vector<Failure> failures;
};

void PrintTo(const FailingAbutment& c, std::ostream* os) { *os << c.name; }

const int kExcessive = AnalysisStatus::ExcessiveDisplacement;
const int kNotConverged = AnalysisStatus::NoConvergence;
const int kDH = AnalysisStatus::IntegralBridgeDH;

// The abutment's ordinary stages are 0 and 1, its integral-bridge stage 2;
// the stages the analysis generates follow it.
const FailingAbutment kFailingAbutments[] = {
    {"BeforeTheIntegralBridgeStage", {MaxIncDisplacement(1, 0.001)}, false, {{0, 1, kExcessive}}},
    {"BeforeTheIntegralBridgeStageInUSUnits", {MaxIncDisplacement(1, 0.001)}, true, {{0, 1, kExcessive}}},
    {"InItsFirstGeneratedStage", {MaxIncDisplacement(2, 0.001)}, false, {{0, 2, kExcessive}}},
    {"InItsFirstGeneratedStageInUSUnits", {MaxIncDisplacement(2, 0.001)}, true, {{0, 2, kExcessive}}},
    {"InItsAtRestRun",
     {MaxIncDisplacement(2, 0.001), BridgeData(QStringLiteral("UseAtRestProfileFromLastNonIBAStage"), true)},
     false,
     {{0, 2, kExcessive}}},
    {"OutOfIterationsInItsFirstGeneratedStage",
     {StageConvergence(2, QStringLiteral("MaxIterations"), 10)},
     false,
     {{0, 2, kNotConverged}}},
    {"LeftSideDHNotSettled", {BridgeData(QStringLiteral("MaxIter"), 1)}, false, {{0, 3, kDH}}},
    {"LegacyBackSideFirstStage", {kLegacyBackSide, MaxIncDisplacement(2, 0.001)}, false, {{0, 2, kExcessive}}},
    {"LegacyBackSideSecondStage", {kLegacyBackSide, MaxIncDisplacement(2, 0.01)}, false, {{0, 3, kExcessive}}},
    {"LegacyBackSideDHNotSettled", {kLegacyBackSide, BridgeData(QStringLiteral("MaxIter"), 1)}, false, {{0, 4, kDH}}},
    {"LegacyFrontSideFirstStage", {kLegacyFrontSide, MaxIncDisplacement(2, 0.001)}, false, {{0, 2, kExcessive}}},
    {"LegacyFrontSideDHNotSettledInUSUnits",
     {kLegacyFrontSide, BridgeData(QStringLiteral("MaxIter"), 1)},
     true,
     {{0, 4, kDH}}},
    // DA1-1 reaches the integral-bridge stage, DA1-2 fails before it.
    {"InTheNextSetAfterOneReachedTheIntegralBridgeStage",
     {kEurocode7, MaxIncDisplacement(1, 0.025)},
     false,
     {{0, 3, kDH}, {1, 1, kExcessive}}},
    // DA1-2 fails on its right side.
    {"OnTheRightSideInTheNextSet", {kEurocode7}, false, {{0, 3, kDH}, {1, 4, kNotConverged}}},
    // "Heavy" fails before the integral-bridge stage; "Light" analyses it.
    {"BeforeTheIntegralBridgeStageInTheSetBeforeOneThatPasses",
     {kHeavyThenLight, MaxIncDisplacement(1, 0.025)},
     false,
     {{0, 1, kExcessive}}},
};

// The abutment with the case's changes, written where the test analyses it.
QString WriteAbutment(const FailingAbutment& c, const QTemporaryDir& dir)
{
    QFile source(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeAbutment.json"));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QJsonObject model = QJsonDocument::fromJson(source.readAll()).object();
    for (const JsonChange& change : c.changes)
        change(model);
    const QString path = dir.filePath(QStringLiteral("abutment.json"));
    WriteBytes(path, QJsonDocument(model).toJson());
    if (c.customary) {
        OpenedModel customary(path);
        customary.Model().Units().SetSystem(CUnit::System::USCustomary);
        EXPECT_TRUE(customary.doc.OnSaveDocument(path));
    }
    return path;
}

class FailedIntegralBridgeSaved : public ::testing::TestWithParam<FailingAbutment>
{
protected:
    QTemporaryDir dir;
};

TEST_P(FailedIntegralBridgeSaved, ReadsBackAsTheUsersModelAndFailsAgainAlike)
{
    const FailingAbutment& c = GetParam();
    const QString path = WriteAbutment(c, dir);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(ExpectSavedModelAnalysesAgain(path, dir).failures, c.failures) << "where the case fails";
}

INSTANTIATE_TEST_SUITE_P(FailingAbutment, FailedIntegralBridgeSaved, ::testing::ValuesIn(kFailingAbutments),
                         [](const ::testing::TestParamInfo<FailingAbutment>& info) { return info.param.name; });

} // namespace
