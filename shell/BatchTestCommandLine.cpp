/*
 * Runs the batch test without a dialog. Run reads the folder and the optional report path from the
 * arguments, compares the models, prints the lines and turns the outcome into an exit status.
 */
#include "shell/BatchTestCommandLine.h"

#include "shell/TestProcedure.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace BatchTestCommandLine {

namespace {

const QString kBatchTest = QStringLiteral("--batch-test");
const QString kReport = QStringLiteral("--report");

constexpr int kUsageError = 2;

// Gives "models" for "--batch-test models", and an empty string both when the option is absent and
// when it stands last. Run therefore also asks whether the report option is present, to tell these
// two cases apart.
QString ValueAfter(const QStringList& arguments, const QString& option)
{
    const int at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

bool WriteReport(const QString& path, const QString& html)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream(&file) << html;
    return true;
}

} // namespace

bool Requested(const QStringList& arguments) { return arguments.contains(kBatchTest); }

int Run(const QStringList& arguments, QTextStream& out)
{
    const QString folder = ValueAfter(arguments, kBatchTest);
    const QString reportPath = ValueAfter(arguments, kReport);
    if (folder.isEmpty() || !QDir(folder).exists() || (arguments.contains(kReport) && reportPath.isEmpty())) {
        out << "usage: kerv --batch-test DIR [--report FILE.html]\n";
        return kUsageError;
    }
    CTestProcedure procedure;
    const Pelix::CVekTestProcedure::Outcome outcome = procedure.RunBatch(folder, true);
    for (const QString& line : procedure.TestResultLines())
        out << line << "\n";
    out << outcome.m_nPassed << " passed, " << outcome.m_nFailed << " failed\n";
    // The results go out before the report is tried, so they are printed even when its file cannot
    // be opened.
    out.flush();
    if (!reportPath.isEmpty() && !WriteReport(reportPath, procedure.Report())) {
        out << "cannot write " << reportPath << "\n";
        // This status wins over the outcome of the models, even when all of them passed.
        return kUsageError;
    }
    return outcome.m_nFailed == 0 ? 0 : 1;
}

} // namespace BatchTestCommandLine
