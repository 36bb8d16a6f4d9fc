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
#include <QRegularExpression>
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

// Files whole but refused by a rule, a binary one whose job title holds a
// NUL character and a JSON one with a second node-generation record: the
// automation object's Open and kerv_run_model say only why, naming the
// field or the module, never that the file is damaged.
TEST(AnalysisRoads, AWholeFileARuleRefusesIsToldWhyAlike)
{
    QTemporaryDir dir;
    const QString title = dir.filePath(QStringLiteral("Title.kvd"));
    const QString twice = dir.filePath(QStringLiteral("Twice.json"));
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(kExample));
        Pelix::Data::CTitles titles = doc.ModelData().Titles();
        titles.m_sJobTitle = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        doc.ModelData().SetTitle(titles);
        ASSERT_TRUE(doc.OnSaveDocument(title));
    }
    {
        QFile file(kMinimal);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject model = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject module = model["Node Generation"].toObject();
        QJsonArray records = module["Records"].toArray();
        QJsonObject second = records[0].toObject();
        second["UserToeLevel"] = -8;
        records.append(second);
        module["Records"] = records;
        model["Node Generation"] = module;
        QFile out(twice);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(model).toJson());
    }
    const std::pair<QString, QString> cases[] = {
        {title, QStringLiteral("Cannot read file\n%1\ntext 1 of the header's field \"Titles\" holds a NUL character "
                               "(\\u0000), which no text may hold")
                    .arg(title)},
        {twice, QStringLiteral("%1: module \"Node Generation\": the module holds 2 records; a \"Node Generation\" "
                               "module holds one")
                    .arg(twice)},
    };
    for (const auto& [path, told] : cases) {
        SCOPED_TRACE(path.toStdString());
        AutomationTestHost host;
        CKervComAuto automation(host);
        try {
            automation.Open(path);
            ADD_FAILURE() << "the file opened";
        } catch (const KervAutomationError& error) {
            EXPECT_EQ(error.Message().toStdString(), told.toStdString()) << "automation";
        }
        const QString printed = RunnerOutput(path);
        EXPECT_TRUE(printed.contains(told)) << "kerv_run_model: " << printed.toStdString();
    }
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

// The example cantilever written as a file from before the maximum element
// length (a node-generation record of version 2: none set), with the rigid
// boundary at -20 m, ratio 2 and the node limit given; in the unit system
// given (saved so by the program, the record then put back to version 2).
// With setsDefault the record is of version 3 and sets 0.2 m itself.
QString CantileverOfAnOlderFile(const QTemporaryDir& dir, int maxNodes, Pelix::Data::CUnit::System system,
                                bool setsDefault = false)
{
    const QString path = dir.filePath(QStringLiteral("older-%1-%2%3.json")
                                          .arg(maxNodes)
                                          .arg(int(system))
                                          .arg(setsDefault ? QStringLiteral("-set") : QString()));
    const auto rewrite = [&](const QString& from) {
        QFile in(from);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(in.readAll()).object();
        in.close();
        QJsonObject module = root.value(QStringLiteral("Node Generation")).toObject();
        QJsonArray records = module.value(QStringLiteral("Records")).toArray();
        QJsonObject record = records.at(0).toObject();
        record.insert(QStringLiteral("RigidBoundaryLevel"), -20);
        record.insert(QStringLiteral("ElementRatio"), 2);
        record.insert(QStringLiteral("MaxNodes"), maxNodes);
        record.remove(QStringLiteral("MaxElementLength"));
        if (setsDefault)
            record.insert(QStringLiteral("MaxElementLength"), 0.2);
        records.replace(0, record);
        module.insert(QStringLiteral("Records"), records);
        module.insert(QStringLiteral("RecordVersion"), setsDefault ? 3 : 2);
        root.insert(QStringLiteral("Node Generation"), module);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(root).toJson());
    };
    rewrite(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    if (system != Pelix::Data::CUnit::System::Metric) {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        doc.SetAutomationMode(true);
        EXPECT_TRUE(doc.OnOpenDocument(path));
        doc.ModelData().Units().SetSystem(system);
        EXPECT_TRUE(doc.OnSaveDocument(path));
        rewrite(path);
    }
    return path;
}

struct WallAnswer
{
    double displacement = 0.0; // the largest of the last stage
    double moment = 0.0;
    QString log;
};

// The window's Analyse: nodes generated, the progress view's check in its
// log and its analysis; the last stage's largest displacement and moment, m and N·m/m.
WallAnswer WindowAnswer(const QString& path)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    WallAnswer answer;
    if (!doc.GenerateNodes()) {
        answer.log = ui.m_messages.join('\n');
        return answer;
    }
    QWidget frame;
    KvdcalView* view = new KvdcalView(&doc, &frame);
    view->OnInitialUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->StatusText() == QStringLiteral("Analysis complete"); }, 60000));
    answer.log = view->LogText();
    const auto& results = doc.ModelData().m_setResults;
    if (results.empty())
        return answer;
    for (const Pelix::Data::VekKervNodeResult& r : results[0].m_vResults.back().m_vNodeResults) {
        answer.displacement = std::max(answer.displacement, std::abs(double(r.m_fDisplacement)));
        answer.moment = std::max(answer.moment, std::abs(double(r.m_fBendingMoment)));
    }
    return answer;
}

// The runner's printed displacement and moment of the last stage, in the
// model's units, and all it printed.
WallAnswer RunnerAnswer(const QString& path)
{
    WallAnswer answer;
    answer.log = RunnerOutput(path);
    static const QRegularExpression line(QStringLiteral("displacement (-?[0-9.]+) \\S+ at \\S+ \\S+, bending moment "
                                                        "(-?[0-9.]+) "));
    QRegularExpressionMatchIterator matches = line.globalMatch(answer.log);
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        answer.displacement = std::abs(m.captured(1).toDouble());
        answer.moment = std::abs(m.captured(2).toDouble());
    }
    return answer;
}

// An older file sets no maximum element length: its user never chose the
// default's 0.2 m. Where 0.2 m needs more nodes (102) than the file's own
// limit (100), the window's Analyse and kerv_run_model mesh it within the
// limit, their logs name the length, and the answer is within 3 % of the
// same file's with room for the default mesh; in metres and in feet alike.
// A file that sets 0.2 m itself is refused, as its limit says.
TEST(AnalysisRoads, AnOlderFileOverItsNodeLimitAnalysesWithinIt)
{
    using Pelix::Data::CUnit;
    QTemporaryDir dir;
    const QRegularExpression note(QStringLiteral(
        "NOTE : The model sets no maximum element length, and the default (0.2 m|0.656168 ft) needs more nodes than "
        "its limit of 100: the nodes were generated with elements of at most ([0-9.]+) (m|ft)\\."));
    double metricLength = 0.0;
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        const bool metric = system == CUnit::System::Metric;
        SCOPED_TRACE(metric ? "metric" : "US");
        const QString limited = CantileverOfAnOlderFile(dir, 100, system);
        const QString roomy = CantileverOfAnOlderFile(dir, 1000, system);
        for (const auto& [road, answer] : {std::pair{"window", &WindowAnswer}, std::pair{"kerv_run_model", &RunnerAnswer}}) {
            SCOPED_TRACE(road);
            const WallAnswer within = answer(limited);
            const WallAnswer reference = answer(roomy);
            const QRegularExpressionMatch told = note.match(within.log);
            ASSERT_TRUE(told.hasMatch()) << qPrintable(within.log);
            EXPECT_EQ(told.captured(3), metric ? QStringLiteral("m") : QStringLiteral("ft"));
            const double length = told.captured(2).toDouble() * (metric ? 1.0 : 0.3048);
            EXPECT_GT(length, 0.2);
            if (metric)
                metricLength = length;
            else
                EXPECT_NEAR(length, metricLength, 5e-7);
            EXPECT_FALSE(reference.log.contains(QStringLiteral("NOTE : The model sets no"))) << "0.2 m fits 1000 nodes";
            ASSERT_GT(reference.displacement, 0.0);
            EXPECT_NEAR(within.displacement, reference.displacement, 0.03 * reference.displacement);
            EXPECT_NEAR(within.moment, reference.moment, 0.03 * reference.moment);
        }
        const QString setsDefault = CantileverOfAnOlderFile(dir, 100, system, true);
        const QString refusal =
            QStringLiteral("Total number of nodes exceeds the user specified limit (the element ratio 2 and the maximum "
                           "element length %1 need 102 nodes; the limit is 100).")
                .arg(metric ? QStringLiteral("0.2 m") : QStringLiteral("0.656168 ft"));
        EXPECT_TRUE(WindowAnswer(setsDefault).log.contains(refusal)) << "window";
        EXPECT_TRUE(RunnerAnswer(setsDefault).log.contains(refusal)) << "kerv_run_model";
    }
}

} // namespace
