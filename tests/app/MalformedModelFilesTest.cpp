// Malformed model files, as a careless user or an attacker writes them: the
// whole text a lone value, a level far beyond any wall, a module under
// another module's key, a text holding a NUL. kerv_run_model refuses each
// (exit 1) saying what is wrong, never analyses it, and writes no file.
#include "DataFileTestSupport.h"

#include <QDir>

#include "KervTestPaths.h"

using namespace DataFileTest;

namespace {

const QString kCantilever = QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json");
const QString kPropped = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/ProppedWallLevelsMeet.json");

struct Case
{
    const char* what;
    const QString* model; // the model edited; null: the replacement is the whole file
    const char* from;     // replaced once in the model
    const char* to;
    std::vector<const char*> said;
};

const Case kCases[] = {
    {"a number as the whole text", nullptr, "", "1", {"Not a Pelix file", "the JSON text is not an object"}},
    {"a string as the whole text", nullptr, "", R"("PELIXKVD")", {"Not a Pelix file", "the JSON text is not an object"}},
    {"a rigid boundary below the end of any list", &kCantilever, R"("RigidBoundaryLevel": -15)",
     R"("RigidBoundaryLevel": -1e100)",
     {"Node generation error: RigidBoundaryLevel -1e+100 m is out of range (-10000 to 10000 m)",
      "The nodes could not be generated"}},
    {"a rigid boundary far below any wall", &kCantilever, R"("RigidBoundaryLevel": -15)",
     R"("RigidBoundaryLevel": -1e18)",
     {"Node generation error: RigidBoundaryLevel -1e+18 m is out of range (-10000 to 10000 m)"}},
    {"a strut far above the wall", &kPropped, R"("LevelStrut": -3.3)", R"("LevelStrut": 1e300)",
     {"Strut 1: LevelStrut 1e+300 m is out of range (-10000 to 10000 m)"}},
    {"Struts under the key of R DH Curves", &kPropped, R"("Key": 205030)", R"("Key": 205140)",
     {R"(module "Struts": the key is 205140, but a "Struts" module has the key 205030)"}},
    {"Stages under the key of Units", &kPropped, R"("Key": 205050)", R"("Key": 200020)",
     {R"(module "Stages": the key is 200020, but a "Stages" module has the key 205050)"}},
    {"Materials under the key of Stages", &kPropped, R"("Key": 205020)", R"("Key": 205050)",
     {R"(module "Materials": the key is 205050, but a "Materials" module has the key 205020)"}},
    {"a NUL in the program's name", &kPropped, R"("Program": "Kerv")", R"("Program": "Kerv\u0000")",
     {"Cannot read file", R"(field "Program" holds a NUL character (\u0000))"}},
    {"a NUL in a material's name", &kPropped, R"("Name": "Sand")", R"("Name": "Sand\u0000 and more")",
     {R"(module "Materials", record 1: field "Name" holds a NUL character (\u0000))"}},
};

QByteArray Edited(const Case& c)
{
    if (!c.model)
        return QByteArray(c.to);
    QByteArray bytes = ReadBytes(*c.model);
    const qsizetype at = bytes.indexOf(c.from);
    EXPECT_GE(at, 0) << c.what;
    return bytes.replace(at, qsizetype(std::strlen(c.from)), c.to);
}

TEST(MalformedModelFiles, TheRunnerRefusesEachSayingWhatIsWrongAndWritesNothing)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString model = dir.filePath(QStringLiteral("model.json"));
        const QByteArray bytes = Edited(c);
        WriteBytes(model, bytes);
        const QString results = dir.filePath(QStringLiteral("results.json"));
        const ModelRun run = RunModel({model, results});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
        for (const char* words : c.said)
            EXPECT_TRUE(run.output.contains(QString::fromUtf8(words))) << words << "\n" << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(model)) << qPrintable(run.output);
        // Nothing analysed: no result set is printed, and the cause is never
        // a warning about close levels, which would name none.
        EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("close proximity"))) << qPrintable(run.output);
        EXPECT_EQ(ReadBytes(model), bytes);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("model.json")});
    }
}

// A file written as intended from the same models analyses: each refusal
// above is of the edit alone.
TEST(MalformedModelFiles, TheModelsAsWrittenAnalyse)
{
    for (const QString* model : {&kCantilever, &kPropped}) {
        const ModelRun run = RunModel({*model});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(QLatin1String("Factor set"))) << qPrintable(run.output);
    }
}

} // namespace
