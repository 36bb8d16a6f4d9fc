// The batch test: comparisons on copies, its verdicts and report, the
// sensitivity table, and the command line.
#include "shell/BatchTestCommandLine.h"
#include "shell/TestProcedure.h"
#include "shell/TestView.h"

#include "AnalysisTestFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// A digest of the raw bytes, so two equal hashes mean the file was not rewritten with even one
// changed byte.
QByteArray Hash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Text mode turns CR LF into a plain newline, so callers can split and compare on newline alone on
// each platform.
QString ReadText(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    return QString::fromUtf8(file.readAll());
}

// A folder of analysed copies of the example, named as given.
struct ModelFolder
{
    QTemporaryDir dir;

    // The copies start alike; Update then analyses them and stores the results in the files, which
    // gives later runs something to compare with and Edit something to change.
    explicit ModelFolder(const QStringList& names)
    {
        for (const QString& name : names)
            QFile::copy(shelltest::ExampleModelPath(), Path(name));
        CTestProcedure procedure;
        procedure.Update(dir.path());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Changes the results stored in one model, as another program version might have.
    void Edit(const QString& name, const std::function<void(KervData&)>& change) const
    {
        // A fatal assertion here leaves only Edit, not the calling test, which then goes on with
        // the model unedited.
        SilentDocUIServices ui;
        CKervDoc doc(&ui);
        ASSERT_TRUE(doc.OnOpenDocument(Path(name)));
        change(doc.ModelData());
        ASSERT_TRUE(doc.OnSaveDocument(Path(name)));
    }
};

// Needs a first result set with at least one stage. Only displacements of that set's last stage
// change; moments, shears and the other sets stay as analysed, so a verdict rests on this one
// quantity.
void ScaleLastStageDisplacements(KervData& model, float factor)
{
    for (auto& node : model.m_setResults[0].m_vResults.back().m_vNodeResults)
        node.m_fDisplacement *= factor;
}

// Text is appended to printed, so a caller that reuses the string clears it between runs. The
// return value is the exit code: 0 when all models agree, 1 on a difference, 2 for a missing
// folder.
int RunCommandLine(const QStringList& arguments, QString& printed)
{
    QTextStream out(&printed);
    return BatchTestCommandLine::Run(arguments, out);
}

} // namespace

TEST(BatchTest, ComparesCopiesAndJudgesEachModel)
{
    ModelFolder folder({"A.kvd", "B.kvd", "C.kvd", "D.kvd"});
    // A factor of 1.01 is a change of 1 %, a hundred times the 0.01 % tolerance; the 1.00001 used
    // for C is 0.001 %, a tenth of it.
    folder.Edit("B.kvd", [](KervData& m) { ScaleLastStageDisplacements(m, 1.01f); });
    folder.Edit("C.kvd", [](KervData& m) { ScaleLastStageDisplacements(m, 1.00001f); }); // within 0.01 %
    // The second set now stores one stage fewer than a new analysis produces, so D differs by its
    // stage count and not by a value.
    folder.Edit("D.kvd", [](KervData& m) { m.m_setResults[1].m_vResults.pop_back(); });
    // Hashed after the edits, so the later comparison covers the batch run alone.
    QMap<QString, QByteArray> before;
    for (const QString name : {"A.kvd", "B.kvd", "C.kvd", "D.kvd"})
        before[name] = Hash(folder.Path(name));

    const AnalysisRunMode mode = GetAnalysisRunMode();
    Pelix::CVekTestProcedure::Outcome outcome;
    QString report;
    QStringList lines;
    {
        CTestProcedure procedure;
        outcome = procedure.RunBatch(folder.dir.path(), true);
        report = procedure.Report();
        lines = procedure.TestResultLines();
        EXPECT_TRUE(procedure.Messages().m_messages.isEmpty()) << procedure.Messages().m_messages.join("|").toStdString();
    }
    // Checked once the procedure is destroyed: a batch must leave the process-wide run mode as it
    // found it.
    EXPECT_EQ(GetAnalysisRunMode(), mode);
    EXPECT_EQ(lines, (QStringList{"A.kvd: Identical", "B.kvd: **Different**", "C.kvd: Identical",
                                  "D.kvd: **Different**"}));
    EXPECT_EQ(outcome.m_nPassed, 2);
    EXPECT_EQ(outcome.m_nFailed, 2);
    for (const QString& name : before.keys())
        EXPECT_EQ(Hash(folder.Path(name)), before[name]) << name.toStdString();

    // The report: one table head per result set, the last stage's rows with
    // the versions, the verdicts.
    const QString version = Pelix::Data::CProgTitles().ProgramVersion(false, false, false);
    // Stored results carry the "(old)" mark and new ones do not; the version is the same because
    // this program also wrote the stored ones.
    EXPECT_TRUE(report.contains("<tr><td>" + version + " (old)</td><td>3</td>"));
    EXPECT_TRUE(report.contains("<tr><td>" + version + "</td><td>3</td>"));
    // Four models with two result sets each give 4 x 2 = 8 heads.
    EXPECT_EQ(report.count("<td>Version</td>"), 8);
    EXPECT_EQ(report.count("</table>Identical\n"), 2);
    // Matches B alone: the newline straight after the verdict excludes D, whose verdict goes on
    // with its reason.
    EXPECT_EQ(report.count("</table>**Different**\n"), 1);
    EXPECT_EQ(report.count("</table>**Different** (Total stage count missmatch)\n"), 1);
    EXPECT_TRUE(report.endsWith("</body>\n</html>\n"));
    EXPECT_TRUE(report.contains("libKervCal.so")) << report.left(300).toStdString();
    // The whole batch shares one HTML document, closed once after the last model.
    EXPECT_EQ(report.count("</html>"), 1);
}

TEST(BatchTest, CommandLinePrintsOneLinePerModelAndFailsOnADifference)
{
    ModelFolder folder({"A.kvd", "B.kvd"});
    QString printed;
    // The report lands among the models, yet the later run still counts two: other files in the
    // folder are not taken as models.
    const QString report = folder.Path("report.html");
    EXPECT_EQ(RunCommandLine({"--batch-test", folder.dir.path(), "--report", report}, printed), 0);
    EXPECT_EQ(printed, "A.kvd: Identical\nB.kvd: Identical\n2 passed, 0 failed\n");
    EXPECT_TRUE(ReadText(report).contains("<h3>B.kvd</h3>"));

    // A fall of 2 % must count as a difference just as a rise does.
    folder.Edit("B.kvd", [](KervData& m) { ScaleLastStageDisplacements(m, 0.98f); });
    printed.clear();
    EXPECT_EQ(RunCommandLine({"--batch-test", folder.dir.path()}, printed), 1);
    EXPECT_TRUE(printed.endsWith("B.kvd: **Different**\n1 passed, 1 failed\n")) << printed.toStdString();

    printed.clear();
    EXPECT_EQ(RunCommandLine({"--batch-test", folder.Path("missing")}, printed), 2);
    EXPECT_TRUE(BatchTestCommandLine::Requested({"--batch-test", "x"}));
    EXPECT_FALSE(BatchTestCommandLine::Requested({"model.kvd"}));
}

// Toe-level variants of one model share one table; its header is written once.
TEST(BatchTest, SensitivityTableCollectsTheToeVariants)
{
    ModelFolder folder({"Wall_Toe1.kvd", "Wall_Toe2.kvd"});
    // The toe suffix is cut with all its digits, so Toe1 and Toe12 lead to the same table. A name
    // without the suffix is kept whole, extension included.
    EXPECT_EQ(CTestProcedure::SensitivityTablePath("/m/Wall_Toe12.kvd"), "/m/Wall_Analyses.txt");
    EXPECT_EQ(CTestProcedure::SensitivityTablePath("/m/Wall.kvd"), "/m/Wall.kvd_Analyses.txt");
    {
        CTestProcedure procedure;
        procedure.m_bSensitivity = true;
        // With false there is no comparison: each model is analysed and saved in place, and the
        // result lines say so instead of giving a verdict.
        procedure.RunBatch(folder.dir.path(), false);
        EXPECT_EQ(procedure.TestResultLines(),
                  (QStringList{"Wall_Toe1.kvd: analysed and saved", "Wall_Toe2.kvd: analysed and saved"}));
    }
    const QStringList lines = ReadText(folder.Path("Wall_Analyses.txt")).split('\n');
    // Entries 0 to 4 are the heading, 5 and 6 the two variants, and the eighth is what split
    // leaves after the last newline. A header repeated for the second variant would raise the
    // count.
    ASSERT_EQ(lines.size(), 8) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[0], "Kerv - Sensitivity Analysis");
    EXPECT_EQ(lines[2], "Filename\tToe level [m]\tMax Disp [mm]\tBending Moment [kN·m/m]\t\tShear Force [kN/m]");
    EXPECT_EQ(lines[3], "\t\t\tMin\tMax\tMin\tMax");
    EXPECT_TRUE(lines[5].startsWith(folder.Path("Wall_Toe1.kvd") + "\t"));
    const QStringList fields = lines[6].split('\t');
    // File, toe level, displacement, then minimum and maximum of moment and of shear: 3 + 2 + 2 =
    // 7.
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[0], folder.Path("Wall_Toe2.kvd"));
    EXPECT_NEAR(fields[2].toDouble(), 15.3, 0.1); // the second set's maximum displacement, mm

    // A model without results yields an empty string, not a row of empty fields.
    KervData single;
    EXPECT_EQ(CTestProcedure::SensitivityLine("x", single), "");
}

TEST(BatchTest, ResultsViewText)
{
    // The "EOF" entry is not printed as text; it becomes the empty line between the verdicts and
    // the totals.
    EXPECT_EQ(CTestView::BuildText({"A.kvd: Identical", "EOF", "1 passed, 0 failed"}),
              "Results of batch testing\n\nA.kvd: Identical\n\n1 passed, 0 failed");
}
