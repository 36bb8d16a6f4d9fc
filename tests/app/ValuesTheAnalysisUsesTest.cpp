// What a file says is what is analysed, or the file is refused saying what is
// wrong: values the analysis would change or cannot use, levels that are one
// level, and files that are no model at all, through kerv_run_model and the
// document's own open and data check, from JSON and binary files, in SI and
// US units.
#include "DataFileTestSupport.h"

#include "platform/util/CUnit.h"

#include <QFile>
#include <QJsonArray>

#include <functional>

#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

const QString kCantilever = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");

// A JSON model edited as a user writes one by hand.
using JsonEdit = std::function<void(QJsonObject&)>;

// The stage records of a JSON model, edited in place.
void EditStages(QJsonObject& model, const std::function<void(QJsonArray&)>& edit)
{
    QJsonObject stages = model.value(QStringLiteral("Stages")).toObject();
    QJsonArray records = stages.value(QStringLiteral("Records")).toArray();
    edit(records);
    stages[QStringLiteral("Records")] = records;
    model[QStringLiteral("Stages")] = stages;
}

// A field of stage n's "Analysis" set.
JsonEdit StageAnalysis(int n, const QJsonObject& fields)
{
    return [n, fields](QJsonObject& model) {
        EditStages(model, [&](QJsonArray& records) {
            QJsonObject stage = records[n].toObject();
            QJsonObject analysis = stage.value(QStringLiteral("Analysis")).toObject();
            for (auto it = fields.begin(); it != fields.end(); ++it)
                analysis[it.key()] = it.value();
            stage[QStringLiteral("Analysis")] = analysis;
            records[n] = stage;
        });
    };
}

// Every stage on the soil model.
JsonEdit SoilModel(int method)
{
    return [method](QJsonObject& model) {
        for (int n = 0; n < 2; ++n)
            StageAnalysis(n, {{QStringLiteral("AnalysisMethod"), method}})(model);
    };
}

JsonEdit WrittenByProgram(const char* version)
{
    return [version](QJsonObject& model) {
        QJsonObject header = model.value(QStringLiteral("Header")).toObject();
        header[QStringLiteral("ProgramVersion")] = QString::fromLatin1(version);
        model[QStringLiteral("Header")] = header;
    };
}

// The top of the right side's second layer (the dig) of stage 1.
JsonEdit DigTo(double level)
{
    return [level](QJsonObject& model) {
        EditStages(model, [level](QJsonArray& records) {
            QJsonObject stage = records[1].toObject();
            QJsonArray layers = stage.value(QStringLiteral("RightLayers")).toArray();
            QJsonObject dig = layers[1].toObject();
            dig[QStringLiteral("TopLevel")] = level;
            layers[1] = dig;
            stage[QStringLiteral("RightLayers")] = layers;
            records[1] = stage;
        });
    };
}

class ValuesTheAnalysisUses : public ::testing::Test
{
protected:
    // The cantilever with the edits, as a JSON file.
    QString Json(const std::vector<JsonEdit>& edits, const QString& name = QStringLiteral("model.json"))
    {
        QJsonObject model = ReadJson(kCantilever);
        for (const JsonEdit& edit : edits)
            edit(model);
        const QString path = dir.filePath(name);
        WriteJson(path, model);
        return path;
    }

    // The same model as this program saves it: binary, in the unit system.
    QString Saved(const QString& json, CUnit::System system)
    {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        EXPECT_TRUE(doc.OnOpenDocument(json));
        doc.ModelData().Units().SetSystem(system);
        const QString path = dir.filePath(system == CUnit::System::Metric ? QStringLiteral("si.kvd") : QStringLiteral("us.kvd"));
        EXPECT_TRUE(doc.OnSaveDocument(path));
        return path;
    }

    QTemporaryDir dir;
};

} // namespace

// Generate 0 specifies the moduli at the bottom node: 0 there is no soil
// stiffness, refused on every soil model from a file of this program (JSON
// and binary, SI and US), by the data check that the runner, the window and
// automation all run.
TEST_F(ValuesTheAnalysisUses, ASpecifiedModulusOfZeroIsRefusedOnEverySoilModel)
{
    struct Case
    {
        const char* what;
        double left, right;
        const char* field; // the one refused by its range
    };
    const Case cases[] = {
        {"both 0", 0.0, 0.0, "ELeft"},
        {"left 0", 0.0, 4e7, "ELeft"},
        {"right 0", 4e7, 0.0, "ERight"},
        {"below the least the check takes", 4e7, 5e-5, nullptr},
    };
    for (const int method : {0, 1, 2})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", soil model " + std::to_string(method));
            const QString json = Json({SoilModel(method), StageAnalysis(1, {{QStringLiteral("Generate"), 0},
                                                                              {QStringLiteral("ELeft"), c.left},
                                                                              {QStringLiteral("ERight"), c.right}})});
            for (const QString& path : {json, Saved(json, CUnit::System::Metric), Saved(json, CUnit::System::USCustomary)}) {
                SCOPED_TRACE(qPrintable(path));
                SilentDocUIServices ui;
                CKervDoc doc(&ui);
                ASSERT_TRUE(doc.OnOpenDocument(path));
                EXPECT_EQ(doc.ModelData().m_stages[1].m_Analysis.m_nGenerate, 0) << "read as written";
                EXPECT_TRUE(ui.m_messages.isEmpty()) << qPrintable(ui.m_messages.join('\n'));
                const ModelRun run = RunModel({path});
                EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
                EXPECT_EQ(run.output.count(QLatin1String("ERROR : Zero E value(s) (Stage 1)")), 1) << qPrintable(run.output);
                if (c.field) {
                    EXPECT_TRUE(run.output.contains(QStringLiteral("ERROR : Stage 1, analysis data (%1): E at the rigid boundary")
                                                        .arg(QLatin1String(c.field))))
                        << qPrintable(run.output);
                }
                EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << "nothing analysed";
            }
        }
    // A modulus that is given is analysed; one a generated stage keeps is not read.
    for (const double e : {1e-4, 4e7}) {
        const ModelRun given = RunModel({Json({StageAnalysis(1, {{QStringLiteral("Generate"), 0},
                                                                 {QStringLiteral("ELeft"), e},
                                                                 {QStringLiteral("ERight"), 4e7}})})});
        EXPECT_EQ(given.exitCode, 0) << e << qPrintable(given.output);
    }
    const ModelRun unread = RunModel({Json({StageAnalysis(1, {{QStringLiteral("Generate"), 1}, {QStringLiteral("ELeft"), 0}})})});
    EXPECT_EQ(unread.exitCode, 0) << qPrintable(unread.output);
}

// Older programs stored a ZENF or Mindlin stage whose moduli come from the
// materials as moduli of 0: such a file opens with them generated, and says
// so in the window and the runner alike. Springs never had that meaning.
TEST_F(ValuesTheAnalysisUses, AnOlderFilesZeroModuliAreGeneratedAndSaidSo)
{
    const JsonEdit zero = StageAnalysis(1, {{QStringLiteral("Generate"), 0}, {QStringLiteral("ELeft"), 0}, {QStringLiteral("ERight"), 0}});
    for (const int method : {0, 1, 2}) {
        SCOPED_TRACE("soil model " + std::to_string(method));
        const QString path = Json({SoilModel(method), zero, WrittenByProgram("19.4.0.0")});
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const bool generated = method < 2;
        EXPECT_EQ(doc.ModelData().m_stages[1].m_Analysis.m_nGenerate, generated ? 1 : 0);
        const QString told = QStringLiteral("Stage(s) 1 take their Young's modulus from the materials (Generate 1)");
        EXPECT_EQ(ui.m_messages.join('\n').contains(told), generated) << qPrintable(ui.m_messages.join('\n'));
        const ModelRun run = RunModel({path});
        EXPECT_EQ(run.output.contains(told), generated) << qPrintable(run.output);
        EXPECT_EQ(run.exitCode, generated ? 0 : 1) << qPrintable(run.output);
    }
}

// H' divides the assumed initial displacement d' into the wall's rotational
// strain: an H' of 0 is refused before the analysis, on either side.
TEST_F(ValuesTheAnalysisUses, AnIntegralBridgeInitialHOfZeroIsRefused)
{
    const QString base = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeAbutment.json");
    for (const char* field : {"InitialHback", "InitialHfront"})
        for (const double h : {0.0, 1e-3}) {
            SCOPED_TRACE(std::string(field) + " " + std::to_string(h));
            QJsonObject model = ReadJson(base);
            QJsonObject bridge = model.value(QStringLiteral("Integral Bridge Data")).toObject();
            QJsonArray records = bridge.value(QStringLiteral("Records")).toArray();
            QJsonObject record = records[0].toObject();
            record[QLatin1String(field)] = h;
            records[0] = record;
            bridge[QStringLiteral("Records")] = records;
            model[QStringLiteral("Integral Bridge Data")] = bridge;
            const QString path = dir.filePath(QStringLiteral("bridge.json"));
            WriteJson(path, model);
            const ModelRun run = RunModel({path});
            const QString refusal = QStringLiteral("ERROR : Integral bridge data (%1): H' at left or right of wall 0 m "
                                                   "is out of range (greater than 0 and at most 10000000000 m)")
                                        .arg(QLatin1String(field));
            EXPECT_EQ(run.output.contains(refusal), h == 0.0) << qPrintable(run.output);
            EXPECT_EQ(run.exitCode, h == 0.0 ? 1 : 0) << qPrintable(run.output);
            EXPECT_FALSE(run.output.contains(QLatin1String("Infinity"))) << qPrintable(run.output);
        }
}

// Generated nodes: two levels that are one level (less than 1 mm apart) are
// refused by name, not as a mesh of thousands of nodes; 1 mm apart they are
// two levels. A strut above the wall's top is named with its level.
TEST_F(ValuesTheAnalysisUses, NodeGenerationNamesLevelsThatAreOneAndAStrutAboveTheWall)
{
    struct Case
    {
        const char* what;
        std::vector<JsonEdit> edits;
        const char* metric; // the refusal; none: analysed
        const char* customary;
    };
    const JsonEdit strutAboveTop = [](QJsonObject& model) {
        QJsonObject strut{{QStringLiteral("LevelStrut"), 0.5}, {QStringLiteral("Stiffness"), 1e8},
                          {QStringLiteral("StageIn"), 1}};
        model[QStringLiteral("Struts")] = QJsonObject{{QStringLiteral("Key"), 205030},
                                                       {QStringLiteral("RecordVersion"), 2},
                                                       {QStringLiteral("Records"), QJsonArray{strut}}};
    };
    const Case cases[] = {
        {"a dig 0.5 mm above the toe", {DigTo(-6.9995)},
         "Node generation error: the top of right layer 2 of stage 1 at level -6.9995 m and the wall's toe at level "
         "-7 m are less than 1 mm apart, and levels that close are one level",
         "Node generation error: the top of right layer 2 of stage 1 at level -22.9642 ft and the wall's toe at level "
         "-22.9659 ft are less than 1 mm apart, and levels that close are one level"},
        // Two levels: an element of 1 mm, graded out at the model's element ratio, needs more nodes than its limit.
        {"a dig 1 mm above the toe", {DigTo(-6.999)}, "the element ratio 1.015 needs 7391 nodes",
         "the element ratio 1.015 needs 7391 nodes"},
        {"a strut above the wall top", {strutAboveTop},
         "Node generation error: Strut 1 at level 0.5 m stands above the wall top at 0 m",
         "Node generation error: Strut 1 at level 1.64042 ft stands above the wall top at 0 ft"},
    };
    for (const Case& c : cases) {
        const QString json = Json(c.edits);
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            const bool metric = system == CUnit::System::Metric;
            SCOPED_TRACE(std::string(c.what) + (metric ? ", metric" : ", US customary"));
            for (const QString& path : metric ? QStringList{json, Saved(json, system)} : QStringList{Saved(json, system)}) {
                const ModelRun run = RunModel({path});
                const char* refusal = metric ? c.metric : c.customary;
                EXPECT_EQ(run.exitCode, refusal ? 1 : 0) << qPrintable(run.output);
                if (refusal) {
                    EXPECT_TRUE(run.output.contains(QString::fromUtf8(refusal))) << qPrintable(run.output);
                }
                EXPECT_EQ(run.output.contains(QLatin1String("are less than 1 mm apart")),
                          QString::fromUtf8(refusal).contains(QLatin1String("are less than 1 mm apart")))
                    << qPrintable(run.output);
                EXPECT_FALSE(run.output.contains(QLatin1String("Coincident soil node"))) << qPrintable(run.output);
            }
        }
    }
}

// A list element that is not an object, or a field inside one of the wrong
// type, is named with its list, its place in it and the object that holds
// the list.
TEST_F(ValuesTheAnalysisUses, AListElementThatIsNoObjectNamesItsList)
{
    // Stage 1's record with one value inside it replaced.
    const auto stageOne = [](const std::function<void(QJsonObject&)>& edit) {
        return [edit](QJsonObject& model) {
            EditStages(model, [&](QJsonArray& records) {
                QJsonObject stage = records[1].toObject();
                edit(stage);
                records[1] = stage;
            });
        };
    };
    const auto rightLayer = [](const std::function<void(QJsonObject&)>& edit) {
        return [edit](QJsonObject& stage) {
            QJsonArray layers = stage.value(QStringLiteral("RightLayers")).toArray();
            QJsonObject layer = layers[1].toObject();
            edit(layer);
            layers[1] = layer;
            stage[QStringLiteral("RightLayers")] = layers;
        };
    };
    const struct
    {
        const char* what;
        JsonEdit edit;
        const char* refusal;
    } cases[] = {
        {"a layer that is a number", stageOne([](QJsonObject& stage) {
             QJsonArray layers = stage.value(QStringLiteral("RightLayers")).toArray();
             layers[1] = 7;
             stage[QStringLiteral("RightLayers")] = layers;
         }),
         "module \"Stages\", record 2: element 2 of list \"RightLayers\" is not an object"},
        {"a layer's top that is text",
         stageOne(rightLayer([](QJsonObject& layer) { layer[QStringLiteral("TopLevel")] = QStringLiteral("-2"); })),
         "module \"Stages\", record 2: field \"TopLevel\" of element 2 of list \"RightLayers\" is not a number"},
        {"a layer's material number that is text", stageOne(rightLayer([](QJsonObject& layer) {
             layer[QStringLiteral("Material")] = QJsonObject{{QStringLiteral("Ref"), QStringLiteral("1")}};
         })),
         "module \"Stages\", record 2: field \"Ref\" of \"Material\" of element 2 of list \"RightLayers\" is not an "
         "integer"},
        {"a water point that is a list", stageOne([](QJsonObject& stage) {
             stage[QStringLiteral("LeftWater")] = QJsonObject{{QStringLiteral("Points"), QJsonArray{QJsonArray{}}}};
         }),
         "module \"Stages\", record 2: element 1 of list \"Points\" of \"LeftWater\" is not an object"},
        {"a water point's level that is text", stageOne([](QJsonObject& stage) {
             const QJsonObject point{{QStringLiteral("Level"), QStringLiteral("-3")}, {QStringLiteral("Pressure"), 0}};
             stage[QStringLiteral("RightWater")] = QJsonObject{{QStringLiteral("Points"), QJsonArray{point}}};
         }),
         "module \"Stages\", record 2: field \"Level\" of element 1 of list \"Points\" of \"RightWater\" is not a "
         "number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ModelRun run = RunModel({Json({c.edit})});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.output.contains(QLatin1String(c.refusal))) << qPrintable(run.output);
    }
}

// Only a regular file of a model's size is read: a device that never ends,
// a pipe, or a file larger than any model is refused before it is read, by
// the runner (exit 1) and the document's open alike.
TEST_F(ValuesTheAnalysisUses, WhatIsNoRegularFileOfAModelsSizeIsRefusedUnread)
{
    const QString large = dir.filePath(QStringLiteral("large.json"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(CKervDoc::kLargestModelBytes + 1)); // sparse: nothing is written
    }
    struct Case
    {
        QString path;
        const char* reason;
    };
    const Case cases[] = {
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {large, "larger than any model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        const ModelRun run = RunModel({c.path});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QLatin1String(c.reason))) << qPrintable(run.output);
    }
    // The window's and automation's open (the document's): on the bounded file
    // alone, so that a fault here reads a gigabyte, not memory without end.
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    EXPECT_FALSE(doc.OnOpenDocument(large));
    EXPECT_TRUE(ui.m_messages.join('\n').contains(QLatin1String("larger than any model"))) << qPrintable(ui.m_messages.join('\n'));
}
