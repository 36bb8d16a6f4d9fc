// Names read back as written, and texts holding placeholders (%1, %2, %L1,
// %%) printed as written: both readers keep every character of a name, a
// leading U+FEFF too; the runner, the data check and the analysis failures
// never take a name or a path for a placeholder.
#include "DataFileTestSupport.h"

#include "app/AnalysisFailures.h"

#include "KervTestPaths.h"

#include <functional>

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

// Puts awkward names into a model and checks that each comes out unchanged by one route: save and
// reopen, a run of the saved file, the data check, the list of analysis failures, or the messages
// given on opening. Most tests open a sample model, rename parts of it in memory and then take the
// route; the last edits the JSON itself. Expected texts are joined with + and not filled in by
// arg(), so no placeholder in them can be replaced before the comparison.
const QString kMinimal = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json");
const QString kFails = QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/UndrainedStressPathFails.json");
// arg() would replace %1, %2 and %L1, and printf-style formatting would turn %% into a single %,
// so either kind of formatting applied to the name shows up as a changed text.
const QString kPlaceholders = QStringLiteral("Dig %1 then %2 %L1 %%");

} // namespace

TEST(NamesReadAsWritten, EachReaderKeepsEveryCharacterOfStageMaterialAndWallLoadNames)
{
    // Each name catches a different loss: U+FEFF dropped as a byte order mark, leading spaces
    // trimmed, placeholders substituted, and characters that take two or three bytes in UTF-8
    // garbled.
    const QString names[] = {QChar(0xFEFF) + QStringLiteral("Dig"), QStringLiteral("  spaces"), kPlaceholders,
                             QStringLiteral("Sand \u00e9 \u2013 \u4e2d")};
    for (const char* extension : {"kvd", "json"}) {
        for (const QString& name : names) {
            // The two-argument arg() fills both markers in one pass. Chained calls would put the
            // extension into the %1 that the name itself brings in.
            const QString what = QStringLiteral("%1 in .%2").arg(name, QLatin1String(extension));
            QTemporaryDir dir;
            SilentDocUIServices ui;
            CKervDoc doc(&ui);
            ASSERT_TRUE(doc.OnOpenDocument(kMinimal));
            KervData& model = doc.ModelData();
            model.m_stages[1].SetName(name);
            model.m_materials[0].SetName(name);
            VekKervWallLoad load;
            load.SetName(name);
            load.m_nStageIn = 1;
            model.m_wallLoads = {load};
            const QString path = dir.filePath(QStringLiteral("names.") + QLatin1String(extension));
            ASSERT_TRUE(doc.OnSaveDocument(path)) << qPrintable(what);
            // A second document has to take the names from the file; the first still holds them in
            // memory.
            CKervDoc reopened(&ui);
            ASSERT_TRUE(reopened.OnOpenDocument(path)) << qPrintable(what);
            const KervData& read = reopened.ModelData();
            EXPECT_EQ(read.m_stages[1].Name(), name) << qPrintable(what);
            EXPECT_EQ(read.m_materials[0].Name(), name) << qPrintable(what);
            // Must stop the test here on a mismatch, as the next line indexes element 0.
            ASSERT_EQ(read.m_wallLoads.size(), 1u) << qPrintable(what);
            EXPECT_EQ(read.m_wallLoads[0].Name(), name) << qPrintable(what);
        }
    }
}

TEST(NamesReadAsWritten, TheRunnerPrintsStageNamesAndPathsHoldingPlaceholdersAsWritten)
{
    QTemporaryDir dir;
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(kMinimal));
    doc.ModelData().m_stages[1].SetName(kPlaceholders);
    // The file name holds placeholders too, so the path and the stage name are both tested in one
    // run.
    const QString path = dir.filePath(QStringLiteral("model %1 %2 %L1 %%.json"));
    ASSERT_TRUE(doc.OnSaveDocument(path));
    const ModelRun run = RunModel({path});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(kPlaceholders + QStringLiteral(": status 0"))) << qPrintable(run.output);
    EXPECT_TRUE(run.output.contains(path + QStringLiteral(": "))) << qPrintable(run.output);
}

TEST(NamesReadAsWritten, TheDataCheckNamesMaterialsHoldingPlaceholdersAsWritten)
{
    struct Case
    {
        const char* name;
        std::function<void(VekKervMaterial&)> edit;
        const char* expected;  // after "Material 1 (<name>)"
    };
    // The weight is set in N/m³ and reported in kN/m³: 5000 reads as 5, below water's roughly 9.8.
    const Case cases[] = {
        {"a drainage code outside its list", [](VekKervMaterial& m) { m.m_nDrain_Undrain = 3; },
         ": Drained/undrained is 3, which is not one of its codes"},
        {"soil lighter than water below the water table", [](VekKervMaterial& m) { m.m_dUnitWeight = 5000.0; },
         " has a unit weight of 5 kN/m³, less than the unit weight of water"},
    };
    for (const Case& c : cases) {
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(kFails));
        VekKervMaterial& material = doc.ModelData().m_materials[0];
        material.SetName(kPlaceholders);
        c.edit(material);
        QString report;
        doc.PrepareAndCheck(report);
        // The expected text runs on directly from the closing bracket, so a change at the end of
        // the name also fails the match.
        const QString expected = QStringLiteral("Material 1 (") + kPlaceholders + QStringLiteral(")") + c.expected;
        EXPECT_TRUE(report.contains(expected)) << c.name << "\n" << qPrintable(report);
    }
}

TEST(NamesReadAsWritten, AFailedAnalysisNamesFactorSetsAndStagesHoldingPlaceholdersAsWritten)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(kFails));
    KervData& model = doc.ModelData();
    // The old name stays as a suffix, which keeps differently named sets distinct; the check below
    // matches only the prefix, so it holds whichever set fails first.
    for (VekPartialFactorSet& set : model.m_factorSets)
        set.SetName(QStringLiteral("Set %1 %2 %L1 %% ") + set.Name());
    // The number in the message is the index in m_stages: element 2 is reported as "stage 2".
    model.m_stages[2].SetName(kPlaceholders);
    QString report;
    doc.AnalyseChecked(nullptr, report);
    const std::vector<AnalysisFailure> failures = AnalysisFailures(model);
    // Calling front() on an empty vector is undefined, so the test ends here if nothing failed.
    ASSERT_FALSE(failures.empty());
    const QString text = failures.front().Text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Factor set Set %1 %2 %L1 %% "))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral(", stage 2 (") + kPlaceholders + QStringLiteral(") failed")))
        << qPrintable(text);
}

TEST(NamesReadAsWritten, AModuleNameHoldingPlaceholdersIsToldAsWritten)
{
    QTemporaryDir dir;
    QJsonObject model = ReadJson(kMinimal);
    // The unknown key 999999 makes the reader report the module by name. Opening must still
    // succeed, with the report going to the UI messages.
    model[QStringLiteral("Notes %1 %2 %L1 %%")] =
        QJsonObject{{QStringLiteral("Key"), 999999}, {QStringLiteral("RecordVersion"), 1},
                    {QStringLiteral("Records"), QJsonArray()}};
    const QString path = dir.filePath(QStringLiteral("module.json"));
    WriteJson(path, model);
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(ui.m_messages.join('|').contains(
        QStringLiteral("module \"Notes %1 %2 %L1 %%\": key 999999 is not a module of this version")))
        << qPrintable(ui.m_messages.join('|'));
}
