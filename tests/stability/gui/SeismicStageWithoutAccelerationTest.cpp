// A seismic last stage whose design ground acceleration is 0 changes
// nothing: the bundled cantilever on soil springs, dug 2 m in that stage,
// analysed and checked for stability as written (through its file) with the
// stage seismic and without, gives one answer whatever the wall friction,
// the ground slope, the water and the factor sets.
#include "KervTestPaths.h"
#include "app/KervDataCheck.h"
#include "app/KervDoc.h"
#include "stability/TolvanResultCode.h"
#include "stability/gui/core/StabilityCheckCommand.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The suite is built as one unit: its helpers keep a namespace of their own.
namespace no_acceleration {
namespace {

// Accepts the stability check's dialog as it stands.
class AcceptingPrompter : public IStabilityCheckPrompter
{
public:
    bool RunDialog(CKervDoc&, StabilityCheckChoices&) override { return true; }
    bool NodeGenerationDataUnsaved(CKervDoc&) override { return false; }
    void GenerateNodes(CKervDoc&) override {}
};

struct Soil
{
    const char* name;
    double deltaRatio;  // delta / phi'
    double beta;        // ground slope, degrees
    bool water;         // water 1.5 m down, drawn down to the dig in front; the soil highly permeable
    bool eurocode7;     // Eurocode 7's sets (DA1-1, DA1-2) instead of no factoring
    bool us;            // the model shown in US units
};

// Applies a change to each object of an array.
template <class Change> QJsonArray EachOf(QJsonArray array, Change change)
{
    for (QJsonValueRef value : array) {
        QJsonObject object = value.toObject();
        change(object);
        value = object;
    }
    return array;
}

QJsonObject Water(double level)
{
    return QJsonObject{{"Points", QJsonArray{QJsonObject{{"Level", level}, {"Pressure", 0.0}}}}};
}

// The bundled cantilever (sand, phi' 30 degrees, dug 2 m in stage 1) on
// soil springs 10 m long, its stage 1 seismic with ag 0 (kh = ag / g x S / r)
// or not.
QJsonObject Cantilever(const Soil& soil, bool seismic)
{
    QFile file(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject model = QJsonDocument::fromJson(file.readAll()).object();

    QJsonObject materials = model["Materials"].toObject();
    materials["Records"] = EachOf(materials["Records"].toArray(), [&](QJsonObject& m) {
        m["WallSoilfric_Ratio"] = soil.deltaRatio;
        m["Beta"] = soil.beta;
        // The seismic stiffness is the static one, as the materials table fills it in.
        m["Seismic"] = QJsonObject{{"DryDensity", 18000.0}, {"SatDensity", 20000.0}, {"Pervious", soil.water ? 1 : 0},
                                   {"KhCalculated", 1}, {"R", 1.0}, {"SmallStrainE", m.value("Eref").toDouble()},
                                   {"SmallStrainEGradient", m.value("EGradient").toDouble()}};
    });
    model["Materials"] = materials;

    QJsonObject stages = model["Stages"].toObject();
    QJsonArray records = EachOf(stages["Records"].toArray(), [&](QJsonObject& stage) {
        QJsonObject analysis = stage["Analysis"].toObject();
        analysis["AnalysisMethod"] = 2;
        analysis["BoundaryDistLeft"] = 10.0;
        analysis["BoundaryDistRight"] = 10.0;
        stage["Analysis"] = analysis;
        if (soil.water) {
            stage["LeftWater"] = Water(-1.5);
            stage["RightWater"] = Water(-1.5);
        }
    });
    QJsonObject dug = records[1].toObject();
    if (soil.water)
        dug["RightWater"] = Water(-2.0); // drawn down to the dig
    dug["Seismic"] = QJsonObject{{"DoSeismic", seismic ? 1 : 0}, {"Ag", 0.0}, {"G", 9.81}, {"SoilS", 1.2},
                                 {"KvKhRatio", 0.5}};
    records[1] = dug;
    stages["Records"] = records;
    model["Stages"] = stages;

    QJsonObject nodeGeneration = model["Node Generation"].toObject();
    nodeGeneration["Records"] = EachOf(nodeGeneration["Records"].toArray(), [&](QJsonObject& params) {
        params["FactorSetType"] = soil.eurocode7 ? 1 : 0;
    });
    model["Node Generation"] = nodeGeneration;
    return model;
}

struct Answer
{
    std::vector<double> displacement; // every node of the last stage, each result set in turn
    std::vector<double> moment;
    std::vector<double> toe;          // the stability check's toe of stage 1, each set
    std::vector<double> checkMoment;  // its largest moment, each set
    std::vector<double> generated;    // pressures of the generated seismic loads
};

Answer AnalyseAndCheck(const QJsonObject& json, bool us)
{
    Answer a;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Cantilever.json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(json).toJson());
    file.close();

    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    KervData& model = doc.ModelData();
    if (us)
        model.Units().SetSystem(Pelix::Data::CUnit::System::USCustomary);
    QString report;
    EXPECT_NE(doc.AnalyseChecked(nullptr, report), CheckDataErrors) << report.toStdString();
    EXPECT_FALSE(model.m_setResults.empty());
    for (const auto& set : model.m_setResults) {
        EXPECT_EQ(set.m_vResults.size(), 2u);
        if (set.m_vResults.size() != 2u)
            return a;
        const auto& last = set.m_vResults.back();
        EXPECT_EQ(last.m_nError, 0);
        for (const auto& node : last.m_vNodeResults) {
            a.displacement.push_back(node.GetDisplacement());
            a.moment.push_back(node.GetBendingMoment());
        }
    }
    for (const auto& load : model.m_wallLoads)
        if (load.GetIsSeismic())
            a.generated.insert(a.generated.end(), {load.m_dTopPressure, load.m_dBasePressure, load.m_dLoad});

    AcceptingPrompter prompter;
    EXPECT_TRUE(StabilityCheckCommand(doc, prompter).Execute());
    for (const auto& set : model.m_setResults) {
        const auto& result = set.m_vStabResults.at(1);
        EXPECT_EQ(result.m_nResultCode, static_cast<int>(TolvanResultCode::Success));
        a.toe.push_back(result.GetToeLevel());
        double largest = 0.0;
        for (const auto& row : result.m_vRows)
            largest = std::max(largest, std::abs(row.m_dBendingMoment));
        a.checkMoment.push_back(largest);
    }
    return a;
}

void ExpectSame(const std::vector<double>& seismic, const std::vector<double>& still, double tolerance, const char* what)
{
    ASSERT_EQ(seismic.size(), still.size()) << what;
    ASSERT_FALSE(still.empty()) << what;
    for (std::size_t i = 0; i < still.size(); ++i)
        EXPECT_NEAR(seismic[i], still[i], tolerance) << what << " " << i;
}

double Largest(const std::vector<double>& values)
{
    double largest = 0.0;
    for (double v : values)
        largest = std::max(largest, std::abs(v));
    return largest;
}

} // namespace
} // namespace no_acceleration

TEST(SeismicStageWithoutAcceleration, AnalysisAndStabilityCheckGiveTheStaticAnswer)
{
    using namespace no_acceleration;
    const Soil soils[] = {
        {"smooth wall, level ground, dry", 0.0, 0.0, false, false, false},
        {"delta/phi' 0.67, dry", 0.67, 0.0, false, false, false},
        {"delta = phi', ground rising at 10 degrees", 1.0, 10.0, false, false, false},
        {"delta/phi' 0.5, water, highly permeable", 0.5, 0.0, true, false, false},
        {"delta/phi' 0.67 under Eurocode 7's sets", 0.67, 0.0, false, true, false},
        {"delta/phi' 0.5, ground rising at 10 degrees, Eurocode 7, US units", 0.5, 10.0, false, true, true},
    };
    for (const Soil& soil : soils) {
        SCOPED_TRACE(soil.name);
        const Answer seismic = AnalyseAndCheck(Cantilever(soil, true), soil.us);
        const Answer still = AnalyseAndCheck(Cantilever(soil, false), soil.us);
        // The seismic stage did generate its loads, of no pressure.
        ASSERT_FALSE(seismic.generated.empty());
        EXPECT_LT(Largest(seismic.generated), 1.0e-9);
        // Single-precision node results: to a millionth of the largest.
        ExpectSame(seismic.displacement, still.displacement, 1.0e-6 * Largest(still.displacement), "displacement");
        ExpectSame(seismic.moment, still.moment, 1.0e-6 * Largest(still.moment), "moment");
        ExpectSame(seismic.toe, still.toe, 1.0e-9, "stability toe");
        ExpectSame(seismic.checkMoment, still.checkMoment, 1.0e-6 * Largest(still.checkMoment), "stability moment");
    }
}
