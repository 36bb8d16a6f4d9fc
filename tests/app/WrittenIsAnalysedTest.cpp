// What a model file says is what is analysed, or the data check refuses it:
// lists out of their order, wall loads off the wall. kerv_run_model exits 1
// naming the stage, the side, the record and the level in the model's units,
// from JSON and .kvd alike, and writes no results.
#include "DataFileTestSupport.h"

#include "platform/util/CUnit.h"

#include <QJsonArray>

#include <functional>

#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

const QString kBase = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");
const QString kBridge = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeAbutment.json");

// The minimal cantilever (wall 0 to -7 m, sand, dug on the right to -2 m in
// stage 1) with a second material, gravel, edited, saved in a unit system.
QString SaveEdited(const QTemporaryDir& dir, const std::function<void(KervData&)>& edit, CUnit::System system,
                   const QString& name, bool handNodes = false)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_TRUE(doc.OnOpenDocument(kBase));
    KervData& m = doc.ModelData();
    VekKervMaterial gravel = m.m_materials.front();
    gravel.SetName(QStringLiteral("Gravel"));
    gravel.m_dPhi = 38.0;
    gravel.m_dEref = 80e6;
    m.m_materials.push_back(gravel);
    if (handNodes) {
        EXPECT_TRUE(doc.GenerateNodes());
        m.m_nodeGenParams.m_nNodeGeneration = 0;
    }
    m.Units().SetSystem(system);
    edit(m);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(doc.OnSaveDocument(path));
    return path;
}

// A case run through kerv_run_model saved in each unit system, as JSON and as
// .kvd: refused with the refusal the system's text gives, naming it once and
// writing no results, or analysed (exit 0) where that text is empty.
void ExpectRefusedOrAnalysed(const std::string& what, const std::function<void(KervData&)>& edit, bool handNodes,
                             const std::function<QString(bool metric)>& refusal)
{
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("results.json"));
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary})
        for (const char* name : {"edited.json", "edited.kvd"}) {
            const bool metric = system == CUnit::System::Metric;
            SCOPED_TRACE(what + (metric ? ", metric, " : ", US customary, ") + name);
            const ModelRun run = RunModel({SaveEdited(dir, edit, system, QString::fromLatin1(name), handNodes), results});
            const QString told = refusal(metric);
            if (told.isEmpty()) {
                EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
                EXPECT_FALSE(run.output.contains(QLatin1String("ERROR"))) << qPrintable(run.output);
                QFile::remove(results);
                continue;
            }
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.output.count(told), 1) << qPrintable(told) << "\n" << qPrintable(run.output);
            EXPECT_FALSE(QFile::exists(results)) << "no results written";
        }
}

} // namespace

// Lists that run from the top down (a side's soil layers and water points,
// the wall EI profile of generated nodes): an entry above the one before it
// is refused, naming the list, the stage, the side and both entries.
TEST(DataCheckListOrder, AListThatRisesIsRefusedNamingItsStageSideAndEntries)
{
    struct Case
    {
        const char* what;
        std::function<void(KervData&)> edit;
        const char* metric; // nullptr: analysed
        const char* customary;
        bool handNodes = false;
    };
    const Case cases[] = {
        // Read sorted, the gravel would go: every left node would be sand.
        {"stage 0 left layers sand, gravel from -4 m, sand from -1 m",
         [](KervData& m) { m.m_stages[0].m_vLeftLayers = {{0.0, 1}, {-4.0, 2}, {-1.0, 1}}; },
         "ERROR: Left material layer levels are not entered in descending order-(Stage 0): layer 3 (TopLevel -1.000 m) "
         "is above layer 2 (TopLevel -4.000 m)",
         "ERROR: Left material layer levels are not entered in descending order-(Stage 0): layer 3 (TopLevel -3.281 "
         "ft) is above layer 2 (TopLevel -13.123 ft)"},
        {"stage 1 right layers rising below the dig",
         [](KervData& m) { m.m_stages[1].m_vRightLayers = {{0.0, 0}, {-3.0, 1}, {-2.0, 2}}; },
         "ERROR: Right material layer levels are not entered in descending order-(Stage 1): layer 3 (TopLevel -2.000 "
         "m) is above layer 2 (TopLevel -3.000 m)",
         "ERROR: Right material layer levels are not entered in descending order-(Stage 1): layer 3 (TopLevel -6.562 "
         "ft) is above layer 2 (TopLevel -9.843 ft)"},
        // Read as written or sorted, the wall fails its stage.
        {"stage 1 wall EI profile 5e7 from 0 m, 1e6 from -3 m, 1e8 from -1 m",
         [](KervData& m) { m.m_stages[1].m_vWallEIProfile = {{5e7, 0.0}, {1e6, -3.0}, {1e8, -1.0}}; },
         "ERROR: Wall EI profile levels are not entered in descending order-(Stage 1): point 3 (Level -1.000 m) is "
         "above point 2 (Level -3.000 m)",
         "ERROR: Wall EI profile levels are not entered in descending order-(Stage 1): point 3 (Level -3.281 ft) is "
         "above point 2 (Level -9.843 ft)"},
        {"stage 1 right water points rising",
         [](KervData& m) { m.m_stages[1].m_RightWater.m_vPoints = {{0.0, -5.0, 20000.0}, {0.0, -3.0, 0.0}}; },
         "ERROR: Right piezometric data levels are not entered in descending order-(Stage 1): point 2 (Level -3.000 m) "
         "is above point 1 (Level -5.000 m)",
         "ERROR: Right piezometric data levels are not entered in descending order-(Stage 1): point 2 (Level -9.843 "
         "ft) is above point 1 (Level -16.404 ft)"},
        // Nodes by hand carry their own EI: the profile is not read.
        {"nodes by hand with a rising wall EI profile",
         [](KervData& m) { m.m_stages[1].m_vWallEIProfile = {{1e8, 0.0}, {5e7, -3.0}, {1e8, -1.0}}; }, nullptr,
         nullptr, true},
        {"nodes by hand with stage 0's left layers rising",
         [](KervData& m) { m.m_stages[0].m_vLeftLayers = {{0.0, 1}, {-4.0, 2}, {-1.0, 1}}; },
         "ERROR: Left material layer levels are not entered in descending order-(Stage 0): layer 3 (TopLevel -1.000 m) "
         "is above layer 2 (TopLevel -4.000 m)",
         "ERROR: Left material layer levels are not entered in descending order-(Stage 0): layer 3 (TopLevel -3.281 "
         "ft) is above layer 2 (TopLevel -13.123 ft)",
         true},
        {"layers, profile and water from the top down",
         [](KervData& m) {
             for (VekKervStage& stage : m.m_stages) {
                 stage.m_vLeftLayers = {{0.0, 1}, {-4.0, 2}};
                 stage.m_LeftWater.m_vPoints = {{0.0, -3.0, 0.0}, {0.0, -6.0, 30000.0}};
             }
             m.m_stages[1].m_vWallEIProfile = {{1e8, 0.0}, {5e7, -3.0}};
         },
         nullptr, nullptr},
    };
    for (const Case& c : cases)
        ExpectRefusedOrAnalysed(c.what, c.edit, c.handNodes, [&c](bool metric) {
            return QString::fromUtf8(metric ? c.metric : c.customary);
        });
}

// An integral-bridge curve is read between its points in order of rising X
// (the wall-movement strain d'/H'): a point out of that order would be passed
// over, so a K*d or RF,G curve a material uses is refused so, naming the curve
// and both points; a point at the X of the one before (a step) is taken.
TEST(DataCheckListOrder, AnIntegralBridgeCurveWhoseXFallsIsRefused)
{
    const auto withCurve = [](const char* list, const QJsonArray& points) {
        QJsonObject model = ReadJson(kBridge);
        EachRecord(model, QStringLiteral("Materials"), [&](QJsonObject& material) {
            if (QLatin1String(list) == QLatin1String("KpCurves"))
                material[QStringLiteral("IBKdCurve")] = 2;
        });
        EachRecord(model, QStringLiteral("Integral Bridge Data"), [&](QJsonObject& data) {
            data[QLatin1String(list)] = QJsonArray{QJsonObject{{"Name", "Site"}, {"Points", points}}};
        });
        return model;
    };
    const auto point = [](double x, double y) { return QJsonObject{{"X", x}, {"Y", y}}; };
    const struct
    {
        const char* what;
        QJsonObject model;
        const char* refusal; // nullptr: analysed
    } cases[] = {
        {"a stiffness curve whose third point falls back",
         withCurve("StiffnessCurves", {point(1e-4, 1000), point(1e-2, 250), point(1e-3, 600)}),
         "ERROR : The stiffness curve \"Site\" has its points out of order: point 3 (X 0.001) comes after point 2 (X "
         "0.01); give the points in order of rising X (d'/H')."},
        {"a K*d curve whose second point falls back",
         withCurve("KpCurves", {point(1e-3, 2.0), point(1e-4, 1.5), point(1e-2, 3.0)}),
         "ERROR : The K* curve \"Site\" has its points out of order: point 2 (X 0.0001) comes after point 1 (X 0.001); "
         "give the points in order of rising X (d'/H')."},
        {"a stiffness curve with a step", withCurve("StiffnessCurves", {point(1e-4, 1000), point(1e-3, 600),
                                                                         point(1e-3, 500), point(1e-2, 250)}),
         nullptr},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("bridge.json"));
        WriteJson(path, c.model);
        const ModelRun run = RunModel({path});
        if (!c.refusal) {
            EXPECT_FALSE(run.output.contains(QLatin1String("out of order"))) << qPrintable(run.output);
            EXPECT_FALSE(run.output.contains(QLatin1String("Must correct errors"))) << qPrintable(run.output);
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.output.count(QString::fromUtf8(c.refusal)), 1) << qPrintable(run.output);
    }
}

// Every wall load acts on the wall, from its top down to its toe, in each
// stage it acts in: a pressure above the top would be lumped onto the top
// node, one below the toe would load soil nodes, and a point load at a node
// below the toe would push the soil. Each kind, placed each way (by its level
// with generated nodes, at a node or node 0 with nodes by hand), is refused
// so, naming the load, the level and the wall's extent; a pressure reaching
// past the top or the toe is refused whole. Levels within 1 mm of the top or
// the toe are on them.
TEST(DataCheckWallLoadsOnWall, AWallLoadOffTheWallIsRefusedWhateverItsKindAndPlacing)
{
    // The hand nodes of the cantilever: its toe node, and its last node on the rigid boundary (-15 m).
    int toeNode = 0, lastNode = 0;
    {
        QTemporaryDir probe;
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(SaveEdited(probe, [](KervData&) {}, CUnit::System::Metric,
                                                  QStringLiteral("nodes.json"), true)));
        toeNode = doc.ModelData().GetToeNode(1) + 1;
        lastNode = doc.ModelData().m_stages[1].NumNodes();
        ASSERT_NEAR(doc.ModelData().m_stages[1].m_vNodes[toeNode - 1].m_dLevel, -7.0, 1e-4);
        ASSERT_NEAR(doc.ModelData().m_stages[1].m_vNodes[lastNode - 1].m_dLevel, -15.0, 1e-4);
    }
    const auto pressure = [](int distribution, double top, double base) {
        return [=](KervData& m) {
            VekKervWallLoad load;
            load.m_nStageIn = 1;
            load.m_nLoadDistribution = distribution;
            load.m_dTopLevel = top;
            load.m_dBaseLevel = base;
            load.m_dTopPressure = 20e3;
            load.m_dBasePressure = 10e3;
            m.m_wallLoads.push_back(load);
        };
    };
    const auto point = [](int node, double level) {
        return [=](KervData& m) {
            VekKervWallLoad load;
            load.m_nStageIn = 1;
            load.m_nNode = node;
            load.m_dTopLevel = level;
            load.m_dLoad = 10e3;
            m.m_wallLoads.push_back(load);
        };
    };
    const QString wall = QStringLiteral(" is not on the wall, which stands from %1 down to its toe at %2 in stage 1: ");
    const QString lastName = QString::number(lastNode);
    struct Case
    {
        QString what;
        std::function<void(KervData&)> edit;
        bool handNodes;
        QString metric; // empty: analysed
        QString customary;
    };
    const QString uniform = QStringLiteral("ERROR : Wall load 1 (stages 1 to -1) is a uniform pressure (TopLevel, "
                                           "BaseLevel): ");
    const QString linear = QStringLiteral("ERROR : Wall load 1 (stages 1 to -1) is a linear pressure (TopLevel, "
                                          "BaseLevel): ");
    const QString byLevel = QStringLiteral("ERROR : Wall load 1 (stages 1 to -1) is a point load at its level "
                                           "(TopLevel): ");
    const QString atNode = QStringLiteral("ERROR : Wall load 1 (stages 1 to -1) is a point load at a node (Node): ");
    const Case cases[] = {
        {"a uniform pressure from 5 m to 3 m, above the wall", pressure(VekKervWallLoad::UniformPressure, 5.0, 3.0),
         false, uniform + "Level Top 5.000 m", uniform + "Level Top 16.404 ft"},
        {"a linear pressure from -8 m to -10 m, below the toe", pressure(VekKervWallLoad::LinearPressure, -8.0, -10.0),
         false, linear + "Level Top -8.000 m", linear + "Level Top -26.247 ft"},
        {"a uniform pressure from 1 m to -2 m, reaching above the top",
         pressure(VekKervWallLoad::UniformPressure, 1.0, -2.0), false, uniform + "Level Top 1.000 m",
         uniform + "Level Top 3.281 ft"},
        {"a linear pressure from -5 m to -9 m, reaching below the toe",
         pressure(VekKervWallLoad::LinearPressure, -5.0, -9.0), false, linear + "Level Bottom -9.000 m",
         linear + "Level Bottom -29.528 ft"},
        {"a point load at -8 m, below the toe", point(0, -8.0), false, byLevel + "Level Top -8.000 m",
         byLevel + "Level Top -26.247 ft"},
        {"a linear pressure from -8 m to -10 m on nodes by hand",
         pressure(VekKervWallLoad::LinearPressure, -8.0, -10.0), true, linear + "Level Top -8.000 m",
         linear + "Level Top -26.247 ft"},
        {"a point load at the last node by hand, below the toe", point(lastNode, 0.0), true,
         atNode + "Node " + lastName + " (at -15.000 m)", atNode + "Node " + lastName + " (at -49.213 ft)"},
        {"a point load at node 0 by hand, placed at -8 m", point(0, -8.0), true, byLevel + "Level Top -8.000 m",
         byLevel + "Level Top -26.247 ft"},
        {"a uniform pressure over the whole wall, within 1 mm of its top and toe",
         pressure(VekKervWallLoad::UniformPressure, 0.0005, -7.0005), false, {}, {}},
        {"a linear pressure over the whole wall by hand", pressure(VekKervWallLoad::LinearPressure, 0.0, -7.0), true,
         {}, {}},
        {"a point load at the toe node by hand", point(toeNode, 0.0), true, {}, {}},
    };
    for (const Case& c : cases)
        ExpectRefusedOrAnalysed(c.what.toStdString(), c.edit, c.handNodes, [&](bool metric) {
            if (c.metric.isEmpty())
                return QString();
            const QString kind = c.metric.contains(QLatin1String("pressure")) ? QStringLiteral("a pressure")
                                 : c.metric.contains(QLatin1String("(Node)"))
                                     ? QStringLiteral("a point load at a node")
                                     : QStringLiteral("a point load placed by its level");
            return (metric ? c.metric : c.customary) +
                   wall.arg(metric ? "0.000 m" : "0.000 ft", metric ? "-7.000 m" : "-22.966 ft") + kind +
                   QStringLiteral(" acts on the wall, from its top to its toe");
        });
}

namespace {

// Nodes by hand of every stage: the node nearest a level and the one below it
// set to the two levels.
std::function<void(KervData&)> NodesAt(double upper, double lower)
{
    return [=](KervData& m) {
        for (VekKervStage& stage : m.m_stages) {
            std::vector<VekKervNode>& nodes = stage.m_vNodes;
            std::size_t k = 0;
            while (k + 2 < nodes.size() && nodes[k + 1].m_dLevel > upper)
                ++k;
            nodes[k].m_dLevel = upper;
            nodes[k + 1].m_dLevel = lower;
        }
    };
}

// A prop of stage 1 at a level.
std::function<void(KervData&)> StrutAt(double level)
{
    return [=](KervData& m) {
        VekKervStrut strut;
        strut.m_nStageIn = 1;
        strut.m_dLevelStrut = level;
        strut.m_dStiffness = 1e8;
        m.m_struts.push_back(strut);
    };
}

} // namespace

// Two levels less than 1 mm apart are one level; 1 mm apart, as typed in
// metres or in feet, they are two. Typed nodes 1 mm apart are two nodes; a
// side's layer tops or the wall EI profile's entries less than 1 mm apart
// would have the lower hide the upper, and are refused naming both; a strut
// within 1 mm above the wall top is at the top.
TEST(DataCheckLevelsApart, LevelsLessThanOneMillimetreApartAreOneLevelAndOneMillimetreApartAreTwo)
{
    constexpr double foot = 0.3048;
    const QString oneLevel = QStringLiteral(" are less than 1 mm apart, and levels that close are one level: the "
                                            "lower entry would hide the upper. Keep one of them, or set them at "
                                            "least 1 mm apart");
    const QString twoLevels = QStringLiteral("ERROR : The nodes could not be generated: Total number of nodes exceeds "
                                             "the user specified limit (the element ratio 2 needs");
    struct Case
    {
        const char* what;
        std::function<void(KervData&)> edit;
        bool handNodes;
        QString metric; // empty: analysed
        QString customary;
    };
    const Case cases[] = {
        {"typed nodes at -3 m and -3.001 m", NodesAt(-3.0, -3.001), true, {}, {}},
        {"typed nodes at -10 ft and 1 mm below, typed in feet", NodesAt(-10.0 * foot, -10.00328084 * foot), true, {},
         {}},
        {"stage 0 left layers sand, gravel from -2 m, sand from -2.0005 m",
         [](KervData& m) { m.m_stages[0].m_vLeftLayers = {{0.0, 1}, {-2.0, 2}, {-2.0005, 1}}; }, false,
         "ERROR: Left material layer levels at one level-(Stage 0): layer 2 (TopLevel -2.0000 m) and layer 3 "
         "(TopLevel -2.0005 m)" + oneLevel,
         "ERROR: Left material layer levels at one level-(Stage 0): layer 2 (TopLevel -6.5617 ft) and layer 3 "
         "(TopLevel -6.5633 ft)" + oneLevel},
        {"stage 1 right layers from -4 m and -3.9995 m, rising within 1 mm",
         [](KervData& m) { m.m_stages[1].m_vRightLayers = {{0.0, 0}, {-2.0, 1}, {-4.0, 2}, {-3.9995, 1}}; }, false,
         "ERROR: Right material layer levels at one level-(Stage 1): layer 3 (TopLevel -4.0000 m) and layer 4 "
         "(TopLevel -3.9995 m)" + oneLevel,
         "ERROR: Right material layer levels at one level-(Stage 1): layer 3 (TopLevel -13.1234 ft) and layer 4 "
         "(TopLevel -13.1217 ft)" + oneLevel},
        {"stage 1 wall EI profile entries at -3 m and -3.0005 m",
         [](KervData& m) { m.m_stages[1].m_vWallEIProfile = {{5e7, 0.0}, {1e6, -3.0}, {1e8, -3.0005}}; }, false,
         "ERROR: Wall EI profile levels at one level-(Stage 1): point 2 (Level -3.0000 m) and point 3 (Level "
         "-3.0005 m)" + oneLevel,
         "ERROR: Wall EI profile levels at one level-(Stage 1): point 2 (Level -9.8425 ft) and point 3 (Level "
         "-9.8442 ft)" + oneLevel},
        // Two levels: an element of 1 mm, graded out at the element ratio, needs more nodes than the limit.
        {"left layer tops 1 mm apart",
         [](KervData& m) {
             for (VekKervStage& stage : m.m_stages)
                 stage.m_vLeftLayers = {{0.0, 1}, {-2.0, 2}, {-2.001, 1}};
             m.m_nodeGenParams.m_dElementRatio = 2.0;
         },
         false, twoLevels, twoLevels},
        {"wall EI profile entries 1 mm apart",
         [](KervData& m) {
             m.m_stages[1].m_vWallEIProfile = {{1e8, 0.0}, {5e7, -3.0}, {1e8, -3.001}};
             m.m_nodeGenParams.m_dElementRatio = 2.0;
         },
         false, twoLevels, twoLevels},
        {"a strut 0.5 mm above the wall top", StrutAt(0.0005), false, {}, {}},
        {"a strut 0.5 mm below the wall top", StrutAt(-0.0005), false, {}, {}},
    };
    for (const Case& c : cases)
        ExpectRefusedOrAnalysed(c.what, c.edit, c.handNodes, [&c](bool metric) { return metric ? c.metric : c.customary; });
}
