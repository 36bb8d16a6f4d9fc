// Bad input never becomes a result: values that are not finite numbers and
// references that point at nothing are refused by the reader or the data
// check with a message naming the item; kerv_run_model exits 1 on them.
// Failed opens and saves say which file and why; re-analysis replaces the
// results it finds.
#include "DataFileTestSupport.h"


#include <functional>
#include <limits>
#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

const QString kExample = QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd");

class BadInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.OnOpenDocument(kExample)) << qPrintable(ui.m_messages.join('\n'));
        ASSERT_TRUE(doc.GenerateNodes());
    }

    // The data check's report; expects it to find errors.
    QString CheckFindsErrors()
    {
        int status = 0;
        QString report;
        doc.CheckData(status, report);
        EXPECT_EQ(status, CheckDataErrors) << qPrintable(report);
        return report;
    }

    QTemporaryDir dir;
    SilentDocUIServices ui;
    CKervDoc doc{&ui};
};

// A double field of the example model, where the reader and the check find it.
struct Field
{
    const char* what;
    std::function<double&(KervData&)> value;
    const char* module;  // reader: module and record
    const char* field;
    const char* item;    // data check
};

const Field kFields[] = {
    {"material phi", [](KervData& m) -> double& { return m.m_materials[0].m_dPhi; }, "\"Materials\", record 1", "Phi",
     "Material 1 - "},
    {"material unit weight", [](KervData& m) -> double& { return m.m_materials[1].m_dUnitWeight; },
     "\"Materials\", record 2", "UnitWeight", "Material 2 - "},
    {"material K0", [](KervData& m) -> double& { return m.m_materials[0].m_dKref; }, "\"Materials\", record 1", "Kref",
     "Material 1 - "},
    {"layer level", [](KervData& m) -> double& { return m.m_stages[1].m_vLeftLayers[1].m_dTopLevel; },
     "\"Stages\", record 2", "TopLevel", "Material layers, left side of stage 1, layer 2: the level at top"},
    {"water level", [](KervData& m) -> double& { return m.m_stages[0].m_LeftWater.m_vPoints[0].m_dLevel; },
     "\"Stages\", record 1", "Level", "Water data, left side of stage 0, point 1: the level"},
    {"surcharge", [](KervData& m) -> double& { return m.m_surcharges[0].m_dVertLoadIntensity; },
     "\"Loads\", record 1", "VertLoadIntensity", "Surcharge 1"},
};

const std::pair<double, const char*> kNonFinite[] = {
    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {std::numeric_limits<double>::infinity(), "Infinity"},
    {-std::numeric_limits<double>::infinity(), "-Infinity"},
};

TEST_F(BadInput, NonFiniteValuesAreRefusedByTheCheckAndByTheReader)
{
    constexpr double kMarker = 4242.4242;
    for (const Field& f : kFields) {
        const double good = f.value(doc.ModelData());
        // Set through the API: the check refuses it.
        for (const auto& [bad, text] : kNonFinite) {
            f.value(doc.ModelData()) = bad;
            const QString report = CheckFindsErrors();
            EXPECT_TRUE(report.contains(QLatin1String(f.item)) && report.contains(QLatin1String(f.field)) &&
                        report.contains(QLatin1String(text)))
                << f.what << " " << text << ": " << qPrintable(report);
        }
        // Written by hand into a JSON file: the reader refuses it.
        f.value(doc.ModelData()) = kMarker;
        const QString marked = dir.filePath(QStringLiteral("marked.json"));
        ASSERT_TRUE(doc.OnSaveDocument(marked));
        f.value(doc.ModelData()) = good;
        const QByteArray json = ReadBytes(marked);
        ASSERT_EQ(json.count("4242.4242"), 1) << f.what;
        for (const auto& [bad, text] : kNonFinite) {
            const QString path = dir.filePath(QStringLiteral("broken %1.json").arg(QString::fromUtf8(text)));
            WriteBytes(path, QByteArray(json).replace("4242.4242", text));
            const ModelRun run = RunModel({path});
            EXPECT_EQ(run.exitCode, 1) << f.what << " " << text;
            // A field inside a list element is named with its place in the list before what it holds.
            for (const QString& part : {path, QStringLiteral("module ") + QLatin1String(f.module),
                                        QStringLiteral("field \"%1\" ").arg(QLatin1String(f.field)),
                                        QStringLiteral("holds %1, not a finite number").arg(QLatin1String(text))})
                EXPECT_TRUE(run.output.contains(part)) << f.what << " " << text << ": " << qPrintable(run.output);
        }
    }
}

TEST_F(BadInput, ReferencesToNothingAreRefusedByTheCheckAndStayOpenable)
{
    struct Case
    {
        const char* what;
        std::function<void(KervData&)> edit;
        const char* finding;
        const char* repair; // a layer's material or a removal stage is mended on load, in every road, saying so
    };
    const Case cases[] = {
        {"layer material 99", [](KervData& m) { m.m_stages[1].m_vLeftLayers[0].SetMaterial(99); },
         "Soil layer 1 on the left side of stage 1 refers to material 99",
         "Stage 1, left layer 1: material 99 became material 2"},
        {"layer material -1", [](KervData& m) { m.m_stages[2].m_vRightLayers[1].SetMaterial(-1); },
         "Soil layer 2 on the right side of stage 2 refers to material -1",
         "Stage 2, right layer 2: material -1 became material 2"},
        {"strut stage", [](KervData& m) { m.m_struts[0].SetStageIn(9); }, "Strut 1 refers to a stage", nullptr},
        // A removal stage after the last stage means never removed: the file reads it so.
        {"strut removal stage", [](KervData& m) { m.m_struts[0].SetStageOut(4); }, "Strut 1 refers to a stage",
         "Strut 1: removal stage 4 read as -1 (never removed)"},
        {"surcharge stage", [](KervData& m) { m.m_surcharges[0].SetStageIn(-2); }, "Surcharge 1 refers to a stage",
         nullptr},
    };
    const KervData original = doc.ModelData();
    for (const Case& c : cases) {
        doc.ModelData() = original;
        c.edit(doc.ModelData());
        EXPECT_TRUE(CheckFindsErrors().contains(QLatin1String(c.finding))) << c.what;
        const QString path = dir.filePath(QStringLiteral("dangling.kvd"));
        ASSERT_TRUE(doc.OnSaveDocument(path)) << c.what;
        const ModelRun run = RunModel({path});
        if (c.repair) {
            EXPECT_EQ(run.exitCode, 0) << c.what;
            EXPECT_TRUE(run.output.contains(QLatin1String(c.repair))) << c.what << ": " << qPrintable(run.output);
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.output.contains(QLatin1String(c.finding))) << c.what << ": " << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << c.what;
    }
    // Zones and strut nodes are checked on the nodes the analysis uses.
    doc.ModelData() = original;
    doc.ModelData().m_stages[1].m_vNodes[3].m_nLeftZone = 99;
    doc.ModelData().m_struts[0].SetNodeStrut(999);
    const QString report = CheckFindsErrors();
    EXPECT_TRUE(report.contains(QLatin1String("Soil zone refers to a missing material (Stage 1)"))) << qPrintable(report);
    EXPECT_TRUE(report.contains(QLatin1String("Invalid node referenced for strut 1"))) << qPrintable(report);
    // With nodes by hand, a point wall load names its node.
    doc.ModelData() = original;
    doc.ModelData().m_nodeGenParams.m_nNodeGeneration = 0;
    VekKervWallLoad load;
    load.m_nStageIn = 1;
    load.m_nNode = 999;
    load.m_dLoad = 1000.0;
    doc.ModelData().m_wallLoads.push_back(load);
    EXPECT_TRUE(CheckFindsErrors().contains(QLatin1String("Wall load 1 (stages 1 to -1) is a point load at a node (Node): Node 999 is out of range (1 to ")));
}

TEST_F(BadInput, FailedOpensAndSavesNameTheFileAndTheReason)
{
    const QByteArray good = ReadBytes(kExample);
    QByteArray newer = good;
    newer[8] = Pelix::FileIO::kFileFormatVersion + 1; // the file-format version after the magic
    ASSERT_TRUE(doc.OnSaveDocument(dir.filePath(QStringLiteral("whole.json"))));
    struct Case
    {
        const char* name;
        QByteArray bytes; // none: the path is not written
        const char* first;
        const char* reason;
    };
    QDir(dir.path()).mkdir(QStringLiteral("folder.kvd"));
    const Case cases[] = {
        {"missing.kvd", {}, "Cannot open file", "No such file"},
        {"folder.kvd", {}, "Cannot open file", "a folder, not a file"},
        {"cut.json", ReadBytes(dir.filePath(QStringLiteral("whole.json"))).left(500), "Cannot read file",
         "malformed JSON at byte 500"},
        {"huge.json", ReadBytes(dir.filePath(QStringLiteral("whole.json"))).replace("\"Kref\":", "\"Kref\":1e999,\"X\":"),
         "Cannot read file", "number out of range at byte"},
        {"newer.kvd", newer, "Cannot read file", "file format version 3"},
        {"other.kvd", QByteArray("NOTKERV!").append(good.mid(8)), "Not a Pelix file", "not a Kerv data file"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        if (!c.bytes.isEmpty())
            WriteBytes(path, c.bytes);
        SilentDocUIServices failedUi;
        CKervDoc failed(&failedUi);
        EXPECT_FALSE(failed.OnOpenDocument(path)) << c.name;
        ASSERT_EQ(failedUi.m_messages.size(), 1) << c.name;
        const QStringList lines = failedUi.m_messages[0].split('\n');
        ASSERT_GE(lines.size(), 3) << qPrintable(failedUi.m_messages[0]);
        EXPECT_EQ(lines[0], QLatin1String(c.first)) << c.name;
        EXPECT_EQ(lines[1], path) << c.name;
        EXPECT_TRUE(lines[2].contains(QLatin1String(c.reason))) << c.name << ": " << qPrintable(lines[2]);
    }

    // A results path that cannot be written stops kerv_run_model before the analysis.
    const ModelRun run = RunModel({kExample, dir.filePath(QStringLiteral("no/such/folder/out.json"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.contains(QLatin1String("The results path cannot be written: "))) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(QLatin1String("no/such/folder/out.json"))) << qPrintable(run.output);
    EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << qPrintable(run.output);
}

TEST(BadHeader, ANegativeTitleCountIsNamed)
{
    QTemporaryDir dir;
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(kExample));
    // Header: magic, format version, then program, program version and file version texts.
    QByteArray bytes = ReadBytes(kExample);
    qsizetype at = 12;
    for (int text = 0; text < 3; ++text) {
        const auto length = *reinterpret_cast<const qint32*>(bytes.constData() + at);
        at += 4 + length;
    }
    const qint32 negative = -3;
    bytes.replace(at, 4, reinterpret_cast<const char*>(&negative), 4);
    const QString path = dir.filePath(QStringLiteral("titles.kvd"));
    WriteBytes(path, bytes);
    SilentDocUIServices failedUi;
    CKervDoc failed(&failedUi);
    EXPECT_FALSE(failed.OnOpenDocument(path));
    ASSERT_EQ(failedUi.m_messages.size(), 1);
    EXPECT_TRUE(failedUi.m_messages[0].contains(QLatin1String("title count -3 is negative")))
        << qPrintable(failedUi.m_messages[0]);
}

TEST(Reanalysis, AnalysingAndSavingAgainKeepsTheResultSetsAndTheFileSize)
{
    QTemporaryDir dir;
    QString from = kExample;
    std::vector<qint64> sizes;
    for (int round = 0; round < 3; ++round) {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(from));
        ASSERT_TRUE(doc.GenerateNodes());
        doc.RunAnalysis(nullptr, false);
        ASSERT_EQ(doc.ModelData().m_setResults.size(), 2u) << "round " << round;
        for (const VekKervSetResult& set : doc.ModelData().m_setResults)
            EXPECT_EQ(set.m_vResults.size(), doc.ModelData().m_stages.size()) << "round " << round;
        const QString to = dir.filePath(QStringLiteral("round%1.kvd").arg(round));
        ASSERT_TRUE(doc.OnSaveDocument(to));
        sizes.push_back(QFileInfo(to).size());
        from = to;
    }
    // Each open adds one history entry; nothing else grows.
    EXPECT_LT(sizes[1] - sizes[0], 200) << sizes[0] << " " << sizes[1];
    EXPECT_EQ(sizes[2] - sizes[1], sizes[1] - sizes[0]);
}

} // namespace
