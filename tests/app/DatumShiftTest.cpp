// A wall gives one answer at whatever datum its levels are typed: every level
// of a JSON model moved by a datum shift (as a site's levels move it), opened,
// meshed, checked and analysed as kerv_run_model does, in metric and in US
// customary units.
#include "DataFileTestSupport.h"

#include "calc/CKervAnalysis.h"
#include "platform/util/CUnit.h"
#include "platform/util/Level.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

constexpr double kFoot = 0.3048; // m
// Datums a site gives levels at, in the model's length unit.
const double kDatumShifts[] = {0.1, 0.3, -0.7, 1.1, 23.7, -4.2, 37.3, 101.35, -4.0};

// The model shown in US customary units: its Units module as the program writes it.
QJsonObject InUsUnits(const QJsonObject& model, const QString& folder)
{
    const QString metric = folder + QStringLiteral("/metric.json");
    const QString customary = folder + QStringLiteral("/customary.json");
    WriteJson(metric, model);
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(metric)) << qPrintable(ui.m_log.join('\n'));
    doc.ModelData().Units().SetSystem(CUnit::System::USCustomary);
    EXPECT_TRUE(doc.OnSaveDocument(customary));
    QJsonObject shown = model;
    shown[QStringLiteral("Units")] = ReadJson(customary).value(QStringLiteral("Units"));
    return shown;
}

// What an engineer reads of a stage: largest moment, displacements, strut forces.
using Answers = std::map<std::string, double>;

struct ModelRunResult
{
    bool checked = false;
    std::vector<Answers> stages; // set by set, stage by stage
    KervData model;
    QString report;
};

// Opens, generates, checks and analyses a model as kerv_run_model does.
ModelRunResult AnalyseAsTheRunnerDoes(const QJsonObject& model, const QString& path)
{
    WriteJson(path, model);
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    ModelRunResult run;
    if (!doc.OnOpenDocument(path))
        return run;
    run.checked = doc.AnalyseChecked(nullptr, run.report) != CheckDataErrors;
    run.model = doc.ModelData();
    for (const VekKervSetResult& set : run.model.m_setResults)
        for (const VekKervResult& result : set.m_vResults) {
            Answers a{{"status", result.m_nError}};
            for (const VekKervNodeResult& r : result.m_vNodeResults) {
                a["largest |moment| (N·m/m)"] = std::max(a["largest |moment| (N·m/m)"], std::abs(double(r.m_fBendingMoment)));
                a["largest |displacement| (m)"] =
                    std::max(a["largest |displacement| (m)"], std::abs(double(r.m_fDisplacement)));
            }
            if (!result.m_vNodeResults.empty())
                a["top displacement (m)"] = result.m_vNodeResults.front().m_fDisplacement;
            for (std::size_t k = 0; k < result.m_vStrutResults.size(); ++k)
                a["strut " + std::to_string(k + 1) + " force (N/m)"] = result.m_vStrutResults[k].m_dStrutForce;
            run.stages.push_back(a);
        }
    return run;
}

// Within 0.1 %, or 1 µm, 1 N·m/m, 1 N/m of a value near zero.
void ExpectSameAnswers(const ModelRunResult& base, const ModelRunResult& shifted, const std::string& label)
{
    ASSERT_TRUE(shifted.checked) << label << " refused:\n" << qPrintable(shifted.report);
    ASSERT_EQ(base.stages.size(), shifted.stages.size()) << label;
    for (std::size_t s = 0; s < base.stages.size(); ++s)
        for (const auto& [name, value] : base.stages[s]) {
            const double floor = name.find("(m)") != std::string::npos ? 1e-6 : 1.0;
            const double other = shifted.stages[s].count(name) ? shifted.stages[s].at(name) : std::nan("");
            EXPECT_NEAR(other, value, std::max(1e-3 * std::abs(value), floor)) << label << ", result " << s << ": " << name;
        }
}

QJsonObject Example(const char* name)
{
    return ReadJson(QStringLiteral(KERV_SOURCE_DIR "/") + QString::fromLatin1(name));
}

// The example cantilever on a 0.5 m mesh whose wall stiffens above -3.3 m:
// 50,000 kN·m²/m from 0 m, 5,000 from -3.3 m.
QJsonObject CantileverWithEIChange()
{
    QJsonObject model = Example("examples/models/Cantilever.json");
    EachRecord(model, "Node Generation", [](QJsonObject& g) { g[QStringLiteral("MaxElementLength")] = 0.5; });
    QJsonObject generation = model.value(QStringLiteral("Node Generation")).toObject();
    generation[QStringLiteral("RecordVersion")] = 3;
    model[QStringLiteral("Node Generation")] = generation;
    EachRecord(model, "Stages", [](QJsonObject& stage) {
        stage[QStringLiteral("WallEIProfile")] = QJsonArray{QJsonObject{{"Value", 50e6}, {"Level", 0.0}},
                                                            QJsonObject{{"Value", 5e6}, {"Level", -3.3}}};
    });
    return model;
}

struct Model
{
    const char* name;
    QJsonObject json;
};

// Every node of every stage from 1 that stands at a change of the wall EI
// profile takes the lower entry's EI: a value holds from its level down.
void ExpectLowerEIAtEachChange(const KervData& model, const std::string& label)
{
    for (std::size_t s = 1; s < model.m_stages.size(); ++s) {
        const VekKervStage& stage = model.m_stages[s];
        for (std::size_t e = 1; e < stage.m_vWallEIProfile.size(); ++e) {
            const VekLevelRelatedParameter& change = stage.m_vWallEIProfile[e];
            const auto node = std::find_if(stage.m_vNodes.begin(), stage.m_vNodes.end(), [&](const VekKervNode& n) {
                return Pelix::SameLevel(n.GetLevel(), change.GetLevel());
            });
            ASSERT_NE(node, stage.m_vNodes.end()) << label << ": no node at the EI change " << change.GetLevel();
            EXPECT_NEAR(node->GetEIVal(), change.GetValue(), 1e-6 * change.GetValue())
                << label << ", stage " << s << ": node at the EI change " << change.GetLevel();
        }
    }
}

TEST(DatumShift, EveryModelGivesOneAnswerAtEveryDatumInMetricAndUSUnits)
{
    QTemporaryDir dir;
    const std::vector<Model> models = {
        {"Cantilever.json", Example("examples/models/Cantilever.json")},
        {"ProppedWall.json", Example("examples/models/ProppedWall.json")},
        {"Cantilever.json with an EI change at -3.3 m", CantileverWithEIChange()},
        {"ProppedWallLevelsMeet.json", Example("tests/app/models/ProppedWallLevelsMeet.json")},
    };
    for (const Model& m : models) {
        for (const bool us : {false, true}) {
            const QJsonObject model = us ? InUsUnits(m.json, dir.path()) : m.json;
            const double unit = us ? kFoot : 1.0;
            const std::string name = std::string(m.name) + (us ? " in US units" : " in metric units");
            const ModelRunResult base = AnalyseAsTheRunnerDoes(model, dir.filePath(QStringLiteral("base.json")));
            ASSERT_TRUE(base.checked) << name << " refused:\n" << qPrintable(base.report);
            ASSERT_FALSE(base.stages.empty()) << name;
            for (const Answers& a : base.stages)
                EXPECT_EQ(a.at("status"), 0) << name;
            ExpectLowerEIAtEachChange(base.model, name);
            for (const double shift : kDatumShifts) {
                const std::string label = name + " moved by " + std::to_string(shift) + (us ? " ft" : " m");
                const ModelRunResult moved = AnalyseAsTheRunnerDoes(Shifted(model, shift * unit), dir.filePath(QStringLiteral("moved.json")));
                ExpectSameAnswers(base, moved, label);
                ExpectLowerEIAtEachChange(moved.model, label);
            }
        }
    }
}

// A site datum near the top of the levels' documented range (10 km) holds in
// feet as in metres: the example cantilever with its top at +9999.5 m (32806.8
// ft, every level within the range) is taken and analysed alike in both.
TEST(DatumShift, AModelNearTheTopOfTheLevelRangeAnalysesInMetresAndFeet)
{
    QTemporaryDir dir;
    const QJsonObject metric = Example("examples/models/Cantilever.json");
    const ModelRunResult base = AnalyseAsTheRunnerDoes(metric, dir.filePath(QStringLiteral("base.json")));
    ASSERT_TRUE(base.checked) << qPrintable(base.report);
    for (const bool us : {false, true}) {
        const QJsonObject model = Shifted(us ? InUsUnits(metric, dir.path()) : metric, 9999.5);
        const std::string label = us ? "at +32806.8 ft" : "at +9999.5 m";
        const ModelRunResult moved = AnalyseAsTheRunnerDoes(model, dir.filePath(QStringLiteral("moved.json")));
        EXPECT_FALSE(moved.report.contains(QLatin1String("out of range"))) << label << ":\n" << qPrintable(moved.report);
        ExpectSameAnswers(base, moved, label);
    }
}

} // namespace
