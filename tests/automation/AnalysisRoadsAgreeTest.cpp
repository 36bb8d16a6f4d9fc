// The three roads to an analysis, the window's "Solution Progress" view, the
// automation object's Analyse and kerv_run_model, accept and refuse the same
// models, analyse a file's stale generated loads away alike, and leave
// results that the report shows.
#include "AutomationTestHost.h"

#include "platform/data/CPrefData.h"
#include "platform/gui/core/ReportDocument.h"
#include "reports/core/ResultsReport.h"
#include "shell/KvdcalView.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <numeric>

#include "KervTestPaths.h"

namespace {

const QString kMinimal = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");
const QString kExample = QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd");
const QString kSeismicExample = QStringLiteral(KERV_SOURCE_DIR "/tests/regression/ProppedWallSeismic.kvd");

// The window: the document opened as the program opens it, nodes generated
// as Analyse does, and the progress view's check.
bool WindowAccepts(const QString& path)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    if (doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        doc.GenerateNodes();
    QWidget frame;
    KvdcalView* view = new KvdcalView(&doc, &frame);
    view->OnInitialUpdate();
    return view->CheckStatus() != 1;
}

bool AutomationAccepts(const QString& path)
{
    AutomationTestHost host;
    CKervComAuto automation(host);
    EXPECT_EQ(automation.Open(path), 0);
    try {
        automation.Analyse(0);
        return true;
    } catch (const KervAutomationError&) {
        return false;
    }
}

QString RunnerOutput(const QString& path, const QString& results = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{path};
    if (!results.isEmpty())
        args << results;
    process.start(QStringLiteral(KERV_BINARY_DIR "/examples/kerv_run_model"), args);
    EXPECT_TRUE(process.waitForFinished(120000));
    return QString::fromUtf8(process.readAll());
}

bool RunnerAccepts(const QString& path)
{
    return !RunnerOutput(path).contains(QLatin1String("Must correct errors before proceeding"));
}

// The runner's results, from the first factor set on.
QString RunnerResults(const QString& path)
{
    const QString output = RunnerOutput(path);
    return output.mid(output.indexOf(QLatin1String("Factor set")));
}

// The window's run: the progress view's check starts the analysis by itself.
// The window's Analyse: nodes generated, then the progress view's analysis.
double WindowStrutForce(const QString& path, short stage)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    if (doc.ModelData().m_nodeGenParams.IsNodeGenerationAutomatic() != 0)
        doc.GenerateNodes();
    QWidget frame;
    KvdcalView* view = new KvdcalView(&doc, &frame);
    view->OnInitialUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->StatusText() == QStringLiteral("Analysis complete"); }, 60000));
    const auto& results = doc.ModelData().m_setResults;
    if (results.empty() || int(results[0].m_vResults.size()) <= stage)
        return 0.0;
    return results[0].m_vResults[std::size_t(stage)].m_vStrutResults.at(0).GetStrutForce();
}

double AutomationStrutForce(const QString& path, short stage)
{
    AutomationTestHost host;
    CKervComAuto automation(host);
    EXPECT_EQ(automation.Open(path), 0);
    automation.Analyse(0);
    return automation.GetStrutForce(stage, 0);
}

// The seismic example saved as JSON, its last stage then made static in the
// file: the file still holds the load its seismic analysis generated.
QString SeismicExampleMadeStatic(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("static.json"));
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        EXPECT_TRUE(doc.OnOpenDocument(kSeismicExample));
        EXPECT_TRUE(doc.OnSaveDocument(path));
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    EXPECT_TRUE(bytes.contains("\"Generated Soil Seismic Load\""));
    EXPECT_EQ(bytes.count("\"DoSeismic\":1"), 1);
    bytes.replace("\"DoSeismic\":1", "\"DoSeismic\":0");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

TEST(AnalysisRoads, AcceptAndRefuseTheSameModels)
{
    QFile minimalFile(kMinimal);
    ASSERT_TRUE(minimalFile.open(QIODevice::ReadOnly));
    const QByteArray minimal = minimalFile.readAll();
    struct Case
    {
        const char* name;
        const char* from;
        const char* to;
        bool accepted;
    };
    const Case cases[] = {
        {"the minimal cantilever", "", "", true},
        {"K0 left out", R"("Kref": 0.5, )", "", false},
        {"soil model code 3", R"("Analysis": { "BoundaryDistLeft": 20)", R"("Analysis": { "AnalysisMethod": 3, "BoundaryDistLeft": 20)", false},
        {"a layer of a material that does not exist (mended on load)", R"("Material": { "Ref": 1 } } ],
      "RightLayers": [ { "TopLevel": 0, "Material": { "Ref": 0 } })",
         R"("Material": { "Ref": 7 } } ],
      "RightLayers": [ { "TopLevel": 0, "Material": { "Ref": 0 } })",
         true},
        {"no boundary distance", R"("Analysis": { "BoundaryDistLeft": 20)", R"("Analysis": { "BoundaryDistLeft": 0)", false},
        {"negative phi", R"("Phi": 30,)", R"("Phi": -5,)", false},
        {"toe above the wall top", R"("UserToeLevel": -7)", R"("UserToeLevel": 3)", false},
        {"a dig below the toe", R"({ "TopLevel": -2, "Material")", R"({ "TopLevel": -9, "Material")", false},
        {"a negative unit weight", R"("UnitWeight": 19000)", R"("UnitWeight": -19000)", false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = minimal;
        if (*c.from) {
            ASSERT_GE(bytes.count(c.from), 1);
            bytes.replace(bytes.indexOf(c.from), qsizetype(std::strlen(c.from)), c.to);
        }
        const QString path = dir.filePath(QStringLiteral("model.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_EQ(WindowAccepts(path), c.accepted) << "window";
        EXPECT_EQ(AutomationAccepts(path), c.accepted) << "automation";
        EXPECT_EQ(RunnerAccepts(path), c.accepted) << "kerv_run_model";
    }
}

// The example cut short inside its stages (its first 3000 bytes): the
// automation object's Open and kerv_run_model tell why as the window does,
// first that the file is damaged or cut short, then where its data ran out.
TEST(AnalysisRoads, AFileCutShortIsToldDamagedAlike)
{
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("Cut.kvd"));
    {
        QFile whole(kExample);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(cut);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.read(3000));
    }
    const QString told = QStringLiteral("The file is damaged or cut short: it cannot be opened.\n") + cut +
                         QStringLiteral(": module \"Stages\": the module claims 5406 bytes, 1761 remain");
    AutomationTestHost host;
    CKervComAuto automation(host);
    try {
        automation.Open(cut);
        ADD_FAILURE() << "the cut file opened";
    } catch (const KervAutomationError& error) {
        EXPECT_EQ(error.Message().toStdString(), told.toStdString()) << "automation";
    }
    const QString printed = RunnerOutput(cut);
    EXPECT_TRUE(printed.contains(told)) << "kerv_run_model: " << printed.toStdString();
}

// A generated seismic load acts only in the analysis that generated it: a file
// whose last stage is no longer seismic analyses as the wall never shaken.
TEST(AnalysisRoads, AGeneratedSeismicLoadNeverOutlivesItsAnalysis)
{
    QTemporaryDir dir;
    const QString shaken = SeismicExampleMadeStatic(dir);
    const short last = 3;
    const double expected = AutomationStrutForce(kExample, last);
    ASSERT_GT(expected, 0.0);
    EXPECT_DOUBLE_EQ(AutomationStrutForce(shaken, last), expected) << "automation";
    EXPECT_DOUBLE_EQ(WindowStrutForce(shaken, last), WindowStrutForce(kExample, last)) << "window";
    const QString results = RunnerResults(kExample);
    ASSERT_TRUE(results.contains(QLatin1String("strut force"))) << results.toStdString();
    EXPECT_EQ(RunnerResults(shaken).toStdString(), results.toStdString()) << "kerv_run_model";
}

struct QuietMessages : IReportMessages
{
    void ReportMessage(const QString&) override {}
};

// The stage-result headings of the full Output report of each result set of
// a file as it opens, with the stage lists it stored.
QStringList StageResultHeadingsAsOpened(const QString& path)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    Pelix::Data::CPrefData prefs;
    QuietMessages messages;
    QStringList headings;
    for (int set = 0; set < int(doc.ModelData().m_setResults.size()); ++set) {
        ReportContext context;
        context.model = &doc.ModelData();
        context.units = &doc.ModelData().Units();
        context.prefs = &prefs;
        context.messages = &messages;
        context.resultSet = set;
        context.selection.m_bSelFullResults = 1;
        ReportViewState view;
        Pelix::ReportDocument report;
        ResultsReport(prefs).WriteOutput(report, context, view);
        for (const Pelix::ReportBlock& b : report.Blocks())
            if (b.kind == Pelix::ReportBlock::Kind::Heading && b.text.startsWith(QLatin1String("RESULTS FOR STAGE")))
                headings << b.text;
    }
    return headings;
}

// A copy of a JSON results file whose result sets hold no stage list, as
// a run that never listed them wrote it.
QString WithoutStageLists(const QString& path, const QString& copy)
{
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject module = root.value(QStringLiteral("Kerv Results")).toObject();
    QJsonArray records = module.value(QStringLiteral("Records")).toArray();
    for (QJsonValueRef record : records) {
        QJsonObject r = record.toObject();
        QJsonObject set = r.value(QStringLiteral("SetResult")).toObject();
        EXPECT_TRUE(set.contains(QStringLiteral("PlotList")));
        set.remove(QStringLiteral("PlotList"));
        r.insert(QStringLiteral("SetResult"), set);
        record = r;
    }
    module.insert(QStringLiteral("Records"), records);
    root.insert(QStringLiteral("Kerv Results"), module);
    QFile out(copy);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(root).toJson());
    return copy;
}

// Every road's results reach the report: an automation Analyse lists every
// stage result, and the runner's results file, a file saved after that
// Analyse and a results file without stage lists open with them all, each
// factor set of the bundled example with every stage.
TEST(AnalysisRoads, SavedResultsOpenWithTheirStageResultsInTheReport)
{
    QTemporaryDir dir;
    const QString runner = dir.filePath(QStringLiteral("runner.json"));
    RunnerOutput(kExample, runner);
    const QString scripted = dir.filePath(QStringLiteral("scripted.json"));
    int expected = 0;
    {
        AutomationTestHost host;
        CKervComAuto automation(host);
        ASSERT_EQ(automation.Open(kExample), 0);
        automation.Analyse(0);
        const KervData& model = automation.Document()->ModelData();
        for (const auto& set : model.m_setResults) {
            expected += int(set.m_vResults.size());
            std::vector<int> every(set.m_vResults.size());
            std::iota(every.begin(), every.end(), 0);
            EXPECT_EQ(set.m_vPlotList, every) << "listed by the analysis";
        }
        ASSERT_EQ(model.m_setResults.size(), 2u) << "DA1-1 and DA1-2";
        automation.SaveAs(scripted);
    }
    const QString listless = WithoutStageLists(runner, dir.filePath(QStringLiteral("listless.json")));
    for (const QString& path : {runner, scripted, listless}) {
        SCOPED_TRACE(path.toStdString());
        const QStringList headings = StageResultHeadingsAsOpened(path);
        EXPECT_EQ(headings.size(), expected) << headings.join('\n').toStdString();
        EXPECT_TRUE(headings.filter(QStringLiteral("RESULTS FOR STAGE 3 : ")).size() == 2);
    }
}

// The runner's results file names each result set after the factor set it
// was analysed with and numbers it by that set's place in the model's list.
TEST(AnalysisRoads, RunnersResultSetsKeepTheirFactorSetsNameAndNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.json"));
    RunnerOutput(kExample, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray records =
        root.value(QStringLiteral("Kerv Results")).toObject().value(QStringLiteral("Records")).toArray();
    QStringList names, ids;
    for (const QJsonValue& record : records) {
        const QJsonObject set = record.toObject().value(QStringLiteral("SetResult")).toObject();
        names << set.value(QStringLiteral("Name")).toString();
        ids << QString::number(set.value(QStringLiteral("Id")).toInt());
    }
    SilentDocUIServices ui;
    CKervDoc model(&ui);
    ASSERT_TRUE(model.OnOpenDocument(kExample));
    model.ModelData().RecreateResultSetToPFSetMap();
    QStringList expectedNames, expectedIds;
    for (const auto& [resultSet, factorSet] : model.ModelData().m_resultSetToPFSetMap) {
        expectedNames << model.ModelData().m_factorSets[std::size_t(factorSet)].Name();
        expectedIds << QString::number(factorSet + 1);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("DA1-1"), QStringLiteral("DA1-2")}));
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(ids, expectedIds);
}

} // namespace
