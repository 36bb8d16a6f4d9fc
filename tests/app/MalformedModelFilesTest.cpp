// Malformed model files, as a careless user or an attacker writes them: the
// whole text a lone value, a level far beyond any wall, a module under
// another module's key or a known key under another name, a text or a name
// holding a NUL, a NUL byte after the text. kerv_run_model refuses each
// (exit 1) saying what is wrong, never analyses it, and writes no file.
#include "DataFileTestSupport.h"

#include "app/KervDataHelpers.h"

#include <QDir>

#include "KervTestPaths.h"

#include <algorithm>
#include <string_view>

using namespace DataFileTest;
using namespace std::string_view_literals;

namespace {

// The edits in kCases search these two files for exact text, so changing a number, a key or even
// the spacing in either model can leave a case with nothing to replace. TheModelsAsWrittenAnalyse
// runs both unedited.
const QString kCantilever = QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json");
const QString kPropped = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/ProppedWallLevelsMeet.json");

// One edit of a model and the words the runner must answer with. Edited() turns the first fields
// into file bytes in one of three ways: the replacement alone, the model with it added at the end,
// or the model with one passage exchanged.
struct Case
{
    // Names the case in the trace of a failed check, since all rows run inside one test.
    const char* what;
    const QString* model; // the model edited; null: the replacement is the whole file
    // Must match the model byte for byte, including line breaks and indentation where the passage
    // spans lines. Only the first match is replaced, so the text has to be long enough to reach
    // the intended place.
    const char* from;     // replaced once in the model; empty: the replacement is added at its end
    // A view carries its length. The row "\0xyz"sv is four bytes long, while the same literal
    // without the sv suffix would be measured up to its first NUL and come out empty.
    std::string_view to;  // may hold a NUL byte
    // Each entry has to occur somewhere in the output, in any order. They are substrings, so a row
    // may give only the telling part of a longer message.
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
    {"a module of another name under the key of Struts", &kPropped, R"("Loads": {)",
     R"("Foo": { "Key": 205030, "RecordVersion": 2, "Records": [
    {"StageIn": 2, "StageOut": -1, "LevelStrut": -1, "Stiffness": 100000000, "Angle": 0} ] },
  "Loads": {)",
     {R"(module "Foo": the key 205030 is the key of the "Struts" module, not of one named "Foo")"}},
    {"a NUL in a module's name", &kPropped, R"("Materials": {)", R"("Materials\u0000": {)",
     {R"(the name "Materials\u0000" holds a NUL character (\u0000))"}},
    {"a NUL in a field's name", &kPropped, R"("Name": "Sand")", R"("Na\u0000me": "Sand")",
     {R"(the name "Na\u0000me" in Materials > Records[1] holds a NUL character (\u0000))"}},
    {"a NUL byte after the text", &kPropped, "", "\0xyz"sv, {"malformed JSON at byte", "a NUL byte"}},
    {"a lone low surrogate in a material's name", &kPropped, R"("Name": "Sand")", R"("Name": "Sand\udc00")",
     {"malformed JSON at byte", "The surrogate pair in string is invalid"}},
    {"a lone high surrogate in a material's name", &kPropped, R"("Name": "Sand")", R"("Name": "Sand\ud800")",
     {"malformed JSON at byte", "The surrogate pair in string is invalid"}},
    {"a user toe far below any wall", &kCantilever, R"("UserToeLevel": -6)", R"("UserToeLevel": -1e100)",
     {"Node generation error: UserToeLevel -1e+100 m is out of range (-10000 to 10000 m)",
      "The nodes could not be generated: UserToeLevel -1e+100 m is out of range (-10000 to 10000 m)"}},
    {"a user toe just beyond the range", &kCantilever, R"("UserToeLevel": -6)", R"("UserToeLevel": -20000)",
     {"Node generation error: UserToeLevel -20000 m is out of range (-10000 to 10000 m)"}},
    {"a rigid boundary just above the range", &kCantilever, R"("RigidBoundaryLevel": -15)",
     R"("RigidBoundaryLevel": 10001)",
     {"Node generation error: RigidBoundaryLevel 10001 m is out of range (-10000 to 10000 m)"}},
    {"a design code with no factor set (Direct Kp)", &kCantilever, R"("UserToeLevel": -6)",
     R"("UserToeLevel": -6, "FactorSetType": 3)",
     {"ERROR : No factor set to analyse: the model has no partial factor set of design code 3 (Direct Kp, "
      "FactorSetType), and no unfactored set is analysed as well (IncludeUnfactored off).",
      "Must correct errors before proceeding"}},
    {"the only factor set of the design code not used in analysis", &kCantilever, R"("Node Generation": {)",
     R"("Partial Factor Sets": { "Key": 205147, "RecordVersion": 1, "Records": [ { "Name": "SLS", "UseInAnalysis": false } ] },
  "Node Generation": {)",
     {"ERROR : No factor set to analyse: no partial factor set of design code 0 (no factoring, FactorSetType) is used "
      "in analysis (SLS: UseInAnalysis off), and no unfactored set is analysed as well (IncludeUnfactored off).",
      "Must correct errors before proceeding"}},
    {"both factor sets of Eurocode 7 not used in analysis", &kPropped,
     R"("Node Generation": { "Key": 205136, "RecordVersion": 3, "Records": [
    {"NodeGeneration": 1,)",
     R"("Partial Factor Sets": { "Key": 205147, "RecordVersion": 1, "Records": [
    { "Name": "DA1-1", "UseInAnalysis": false }, { "Name": "DA1-2", "UseInAnalysis": false } ] },
  "Node Generation": { "Key": 205136, "RecordVersion": 3, "Records": [
    {"NodeGeneration": 1, "FactorSetType": 1,)",
     {"ERROR : No factor set to analyse: no partial factor set of design code 1 (Eurocode 7, FactorSetType) is used "
      "in analysis (DA1-1, DA1-2: UseInAnalysis off)"}},
    {"Node Generation of record version 0", &kCantilever, R"("Key": 205136, "RecordVersion": 3)",
     R"("Key": 205136, "RecordVersion": 0)",
     {R"(module "Node Generation": the record version is 0, below the first version of a "Node Generation" module (1))"}},
    {"Node Generation of record version -1", &kCantilever, R"("Key": 205136, "RecordVersion": 3)",
     R"("Key": 205136, "RecordVersion": -1)",
     {R"(module "Node Generation": the record version is -1, below the first version of a "Node Generation" module (1))"}},
    {"a rigid boundary far below any wall in feet", &kCantilever,
     R"("Node Generation": { "Key": 205136, "RecordVersion": 3, "Records": [
    { "NodeGeneration": 1, "RigidBoundaryLevel": -15)",
     R"("Units": { "Key": 200020, "RecordVersion": 1, "Records": [ { "Dimension": 2, "Unit": 2 } ] },
  "Node Generation": { "Key": 205136, "RecordVersion": 3, "Records": [
    { "NodeGeneration": 1, "RigidBoundaryLevel": -1e308)",
     {"Node generation error: RigidBoundaryLevel -3.28084e+308 ft is out of range (-32808.4 to 32808.4 ft)"}},
};

// Builds the bytes of the file for one case. The order of the tests matters: a null model is
// settled before it would be read, and an empty search text before it would be searched for.
QByteArray Edited(const Case& c)
{
    // The size is passed explicitly because the constructor would otherwise stop at the first NUL
    // and lose the rest of the replacement.
    const QByteArray to(c.to.data(), qsizetype(c.to.size()));
    if (!c.model)
        return to;
    QByteArray bytes = ReadBytes(*c.model);
    // An empty text would be found at position 0, and the replacement would land in front of the
    // model instead of behind it.
    if (!*c.from)
        return bytes + to;
    const qsizetype at = bytes.indexOf(c.from);
    // Fails the case when the model no longer holds the text, so a changed model file shows up
    // here by name. An ASSERT cannot be used, as it needs a function returning void.
    EXPECT_GE(at, 0) << c.what;
    // The length removed is that of the search text, not of the replacement, so the two may
    // differ: "RigidBoundaryLevel": -15 takes out 25 bytes whatever goes in, and the comma after
    // it stays.
    return bytes.replace(at, qsizetype(std::strlen(c.from)), to);
}

TEST(MalformedModelFiles, TheRunnerRefusesEachSayingWhatIsWrongAndWritesNothing)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so the listing at the end of the loop sees only what this
        // run left behind. It is removed with the object at the end of the pass.
        QTemporaryDir dir;
        const QString model = dir.filePath(QStringLiteral("model.json"));
        // Kept after writing, to compare with the file once the runner has finished.
        const QByteArray bytes = Edited(c);
        WriteBytes(model, bytes);
        // The runner is given a place to save results, which makes the absence of that file
        // afterwards meaningful.
        const QString results = dir.filePath(QStringLiteral("results.json"));
        const ModelRun run = RunModel({model, results});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
        for (const char* words : c.said)
            EXPECT_TRUE(run.output.contains(QString::fromUtf8(words))) << words << "\n" << qPrintable(run.output);
        // The message has to name the refused file by the path it was given, beside saying what is
        // wrong.
        EXPECT_TRUE(run.output.contains(model)) << qPrintable(run.output);
        // Nothing analysed: no result set is printed, and the cause is never
        // a warning about close levels or a comparison of the rigid boundary
        // with the toe, which would name none.
        EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Results saved"))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("close proximity"))) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Rigid boundary level cannot be above"))) << qPrintable(run.output);
        // The runner must also leave its input as it was, byte for byte.
        EXPECT_EQ(ReadBytes(model), bytes);
        // The whole listing is compared, so a results file, or a leftover under some other name,
        // fails the case.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("model.json")});
    }
}

// A binary file whose modules a careless tool wrote again, or under another
// module's key, with valid checksums: each module is read once, so the
// runner refuses the file naming the module; one without "Stages" says that
// the module is missing, as a JSON file does.
TEST(MalformedModelFiles, TheRunnerReadsEachModuleOfABinaryFileOnce)
{
    const BinaryParts propped = SplitBinary(ReadBytes(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd")));
    // Gives the position of a module rather than an iterator, because the callers apply it to
    // their own copies of the parts, where an iterator into propped would be invalid.
    const auto module = [&](int key) {
        const auto found = std::find_if(propped.modules.begin(), propped.modules.end(),
                                        [key](const QByteArray& m) { return ModuleKey(m) == key; });
        EXPECT_NE(found, propped.modules.end()) << key;
        return found - propped.modules.begin();
    };
    // Puts a second copy of the module directly behind the first: one at position 2 is repeated at
    // 3, and the later modules move up by one. No byte inside a module changes, unlike in the two
    // cases below that reseal.
    const auto doubled = [&](int key) {
        BinaryParts parts = propped;
        const auto at = module(key);
        parts.modules.insert(parts.modules.begin() + at + 1, parts.modules[static_cast<std::size_t>(at)]);
        return parts.Joined();
    };
    // The contents of Loads under the key of Struts. The expected message calls it a second
    // "Struts" module, so in the binary file the key alone decides what a module is taken for; the
    // JSON cases above have a name to disagree with the key.
    QByteArray loadsAsStruts;
    {
        BinaryParts parts = propped;
        // A reference into the local copy, so the bytes written through it are the ones Joined()
        // puts together, while propped stays intact for the next case.
        QByteArray& loads = parts.modules[static_cast<std::size_t>(module(KervModuleKey::Loads))];
        const int struts = KervModuleKey::Struts;
        // The key fills the first four bytes of a module, lowest byte first: 205030 is 0x000320E6
        // and is written as E6 20 03 00.
        for (int i = 0; i < 4; ++i)
            loads[i] = static_cast<char>((struts >> (8 * i)) & 0xFF);
        loadsAsStruts = parts.Joined();
        // Done on the joined bytes, after the edit. With the old checksums the file could be
        // refused for those, and the case would not reach the check of the key.
        ResealChecksums(loadsAsStruts);
    }
    QByteArray withoutStages;
    {
        BinaryParts parts = propped;
        // Takes out the whole module, so what is left is a file of intact modules that lacks one a
        // model needs.
        parts.modules.erase(parts.modules.begin() + module(KervModuleKey::Stages));
        withoutStages = parts.Joined();
    }
    QByteArray nodeGenerationOfVersion0;
    {
        BinaryParts parts = propped;
        QByteArray& nodeGeneration = parts.modules[static_cast<std::size_t>(module(KervModuleKey::NodeGeneration))];
        // The four bytes after the key hold the record version. Clearing them all gives version 0,
        // one below the first version the message names.
        for (int i = 4; i < 8; ++i)
            nodeGeneration[i] = 0;
        nodeGenerationOfVersion0 = parts.Joined();
        // Resealed for the same reason as above: the refusal has to come from the record version.
        ResealChecksums(nodeGenerationOfVersion0);
    }
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString said;
    } cases[] = {
        {"Struts twice", doubled(KervModuleKey::Struts),
         R"(module "Struts": the file holds a second "Struts" module (key 205030); a file holds each module once)"},
        {"Materials twice", doubled(KervModuleKey::Materials),
         R"(module "Materials": the file holds a second "Materials" module (key 205020))"},
        {"Stages twice", doubled(KervModuleKey::Stages),
         R"(module "Stages": the file holds a second "Stages" module (key 205050))"},
        {"Loads under the key of Struts", loadsAsStruts,
         R"(module "Struts": the file holds a second "Struts" module (key 205030))"},
        {"no Stages", withoutStages, R"(the module "Stages" is missing: a model needs it)"},
        {"Node Generation of record version 0", nodeGenerationOfVersion0,
         R"(module "Node Generation": the record version is 0, below the first version of a "Node Generation" module (1))"},
    };
    // The same steps as for the JSON cases, each in its own directory and with a results path that
    // must stay unused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString model = dir.filePath(QStringLiteral("model.kvd"));
        WriteBytes(model, c.bytes);
        const QString results = dir.filePath(QStringLiteral("results.json"));
        const ModelRun run = RunModel({model, results});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(c.said)) << qPrintable(run.output);
        EXPECT_TRUE(run.output.contains(model)) << qPrintable(run.output);
        EXPECT_FALSE(run.output.contains(QLatin1String("Factor set"))) << qPrintable(run.output);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("model.kvd")});
    }
    // The file as written analyses.
    const ModelRun whole = RunModel({QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd")});
    // Shows that the refusals above come from the changes to the modules and not from the binary
    // model they start with.
    EXPECT_EQ(whole.exitCode, 0) << qPrintable(whole.output);
}

// A file written as intended from the same models analyses: each refusal
// above is of the edit alone.
TEST(MalformedModelFiles, TheModelsAsWrittenAnalyse)
{
    for (const QString* model : {&kCantilever, &kPropped}) {
        const ModelRun run = RunModel({*model});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
        // The words whose absence the tests above take as proof that nothing was analysed; here
        // they must appear, or those checks would prove nothing. The match is case sensitive, so
        // "No factor set to analyse" and "FactorSetType" in a refusal do not count as a result
        // set.
        EXPECT_TRUE(run.output.contains(QLatin1String("Factor set"))) << qPrintable(run.output);
    }
}

} // namespace
