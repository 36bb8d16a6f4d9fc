// JSON models written by hand: a left-out field takes a new model's value,
// and a field the record does not have is named in a warning, never
// silently ignored.
#include "DataFileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>

#include <cmath>
#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

const QString kMinimalModel = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");
const QString kIgnored = QStringLiteral("Fields that this version of Kerv does not know were ignored.");

QString RunModel(const QStringList& args, int& exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(KERV_BINARY_DIR "/examples/kerv_run_model"), args);
    EXPECT_TRUE(process.waitForFinished(120000));
    exitCode = process.exitCode();
    return QString::fromUtf8(process.readAll());
}

TEST(JsonModels, AHandWrittenModelWithLeftOutFieldsAnalyses)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(kMinimalModel)) << qPrintable(ui.m_messages.join('\n'));
    const KervData& model = doc.ModelData();
    ASSERT_EQ(model.m_stages.size(), 2u);
    // Left-out fields, in records, nested objects and list elements, have a new entity's values.
    EXPECT_EQ(model.m_materials[0].m_dShapeFac, VekKervMaterial().m_dShapeFac);
    EXPECT_EQ(model.m_materials[0].m_nDrain_Undrain, VekKervMaterial().m_nDrain_Undrain);
    EXPECT_EQ(model.m_stages[1].m_Analysis.m_dPoissonRatio, VekKervAnalysis().m_dPoissonRatio);
    EXPECT_EQ(model.m_stages[1].m_Converge.m_nMaxIterations, VekKervConverge().m_nMaxIterations);
    EXPECT_EQ(model.m_stages[0].m_LeftWater.m_dUnitWeight, VekGroundWater().m_dUnitWeight);
    EXPECT_TRUE(std::isnan(model.m_stages[0].m_LeftWater.m_vPoints.at(0).m_dX));
    EXPECT_EQ(model.m_stages[1].m_Analysis.m_dBoundaryDistLeft, 20.0);
    // Its nodes are generated automatically at the toe given, so the open generates them.
    EXPECT_GT(model.m_stages[0].NumNodes(), 5);
    EXPECT_EQ(model.m_stages[1].NumNodes(), model.m_stages[0].NumNodes());

    QTemporaryDir dir;
    int exitCode = -1;
    const QString output = RunModel({kMinimalModel, dir.filePath(QStringLiteral("out.json"))}, exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(output);
    EXPECT_EQ(output.count(QLatin1String(": status 0,")), 2) << qPrintable(output);
    EXPECT_FALSE(output.contains(QLatin1String("nan"))) << qPrintable(output);
}

// Kr has no value that suits every soil: a material that leaves it out
// keeps its horizontal stress however deep the dig, and the check says so.
TEST(JsonModels, AMaterialWithoutKrIsWarnedOf)
{
    QFile minimal(kMinimalModel);
    ASSERT_TRUE(minimal.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(minimal.readAll());
    ASSERT_TRUE(text.contains(QLatin1String("\"Kratio\": 0.5, ")));
    text.remove(QLatin1String("\"Kratio\": 0.5, "));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NoKr.json"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(text.toUtf8());
    written.close();

    int exitCode = -1;
    const QString output = RunModel({path}, exitCode);
    EXPECT_TRUE(output.contains(QLatin1String("WARNING : Material 1: Kr 0 lies outside the usual range 0.1 to 1.01: the "
                                              "horizontal stress of soil in place hardly changes")))
        << qPrintable(output);
    const QString given = RunModel({kMinimalModel}, exitCode);
    EXPECT_FALSE(given.contains(QLatin1String(": Kr "))) << qPrintable(given);
}

// Ka, Kp, Kac and Kpc that a model leaves out (or gives as 0) are computed
// from phi' without a word; only a value the file gives that differs from the
// computed one is said to be replaced.
TEST(JsonModels, LeftOutCoefficientsAreComputedSilently)
{
    const QString kReplaced = QStringLiteral("Computed values of Ka, Kp, Kac or Kpc differ");
    const QByteArray minimal = ReadBytes(kMinimalModel);
    ASSERT_FALSE(minimal.contains("\"Ka\""));
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(kMinimalModel));
    EXPECT_TRUE(ui.m_messages.filter(kReplaced).isEmpty()) << qPrintable(ui.m_messages.join('|'));
    const VekKervMaterial& sand = doc.ModelData().m_materials.at(0);
    EXPECT_EQ(sand.m_dKa, static_cast<double>(static_cast<float>(sand.CalculateKh(true, 1.0))));
    EXPECT_EQ(sand.m_dKpc, static_cast<double>(static_cast<float>(sand.CalculateKpc(1, 1.0))));

    struct Case
    {
        const char* ka;
        bool told;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coefficients.json"));
    for (const Case& c : {Case{"", false}, Case{R"("Ka": 0, "Kp": 0,)", false}, Case{R"("Ka": 0.9,)", true}}) {
        QByteArray edited = minimal;
        WriteBytes(path, edited.replace(R"("Phi": 30,)", QByteArray(R"("Phi": 30, )") + c.ka));
        int exitCode = -1;
        const QString output = RunModel({path}, exitCode);
        EXPECT_EQ(exitCode, 0) << c.ka << ": " << qPrintable(output);
        EXPECT_EQ(output.contains(kReplaced), c.told) << c.ka << ": " << qPrintable(output);
    }
}

// kerv_run_model explains itself, says when nothing was saved, finds the
// soil matrices beside itself (a ZENF model from the build tree), and keeps
// the usage log and the window's questions off the terminal.
TEST(JsonModels, TheHeadlessRunnerSaysWhatItDid)
{
    int exitCode = -1;
    const QString help = RunModel({QStringLiteral("--help")}, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(help.startsWith(QLatin1String("Usage: kerv_run_model MODEL [RESULTS]"))) << qPrintable(help);

    const QString zenf = QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json");
    const QString output = RunModel({zenf}, exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(output);
    EXPECT_TRUE(output.contains(QLatin1String("No results path was given: nothing was saved."))) << qPrintable(output);
    for (const char* absent : {"kerv.usage", "Press 'Cancel'", "overwriting the old values", "Failure to open ZENF"})
        EXPECT_FALSE(output.contains(QLatin1String(absent))) << absent << ": " << qPrintable(output);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a folder.json"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString refused = RunModel({folder}, exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(refused.contains(QLatin1String("a folder, not a file"))) << qPrintable(refused);
}

// Each unknown field is named with its module and record; the rest of the
// file reads as written.
TEST(JsonModels, UnknownFieldsAreNamedInAWarning)
{
    const QByteArray minimal = ReadBytes(kMinimalModel);
    struct Case
    {
        const char* what;
        const char* from;
        const char* to;
        const char* warning;
    };
    const Case cases[] = {
        {"misspelt record field", R"("Phi": 30,)", R"("Phi": 30, "Phii": 31,)",
         R"(module "Materials", record 1: unknown field "Phii" was ignored)"},
        {"field of a nested object", R"("BoundaryDistRight": 20 } },)", R"("BoundaryDistRight": 20, "Bogus": 1 } },)",
         R"(module "Stages", record 1: unknown field "Bogus" was ignored)"},
        {"field of a list element", R"("Value": 100000000, "Level": 0 } ],
      "Analysis": { "BoundaryDistLeft": 20, "BoundaryDistRight": 20 } }
  ] },)",
         R"("Value": 100000000, "Level": 0, "Levle": -1 } ],
      "Analysis": { "BoundaryDistLeft": 20, "BoundaryDistRight": 20 } }
  ] },)",
         R"(module "Stages", record 2: unknown field "Levle" was ignored)"},
        {"module frame", R"("Key": 205020,)", R"("Key": 205020, "Note": "soils",)",
         R"(module "Materials": unknown field "Note" was ignored)"},
        {"header", R"("Magic": "PELIXKVD",)", R"("Magic": "PELIXKVD", "Author": "me",)",
         R"(header: unknown field "Author" was ignored)"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("edited.json"));
    for (const Case& c : cases) {
        QByteArray edited = minimal;
        ASSERT_EQ(edited.count(c.from), 1) << c.what;
        WriteBytes(path, edited.replace(c.from, c.to));
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << c.what;
        ASSERT_EQ(ui.m_messages.filter(kIgnored).size(), 1) << c.what << ": " << qPrintable(ui.m_messages.join('|'));
        const QString message = ui.m_messages.filter(kIgnored).front();
        EXPECT_TRUE(message.contains(path)) << c.what;
        EXPECT_TRUE(message.contains(QLatin1String(c.warning))) << c.what << ": " << qPrintable(message);
        EXPECT_EQ(doc.ModelData().m_materials.at(0).m_dPhi, 30.0) << c.what;
    }
    // Under automation the warning goes to the log, which kerv_run_model prints.
    int exitCode = -1;
    const QString output = RunModel({path}, exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(output);
    EXPECT_TRUE(output.contains(QLatin1String(cases[std::size(cases) - 1].warning))) << qPrintable(output);
}

} // namespace
