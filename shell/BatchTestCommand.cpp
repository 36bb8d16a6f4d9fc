/*
 * Runs the batch test from the desktop. OnBatchTest takes the options from a modal dialog, runs
 * the comparison or updates the stored results, writes the HTML report into the tested folder and
 * collects the result lines. The run is finished before the results window is created, so that
 * window gets only text.
 */
#include "shell/BatchTestCommand.h"

#include "shell/LongWorkGuard.h"
#include "shell/TestProcedure.h"
#include "shell/TestView.h"
#include "shell/VekTestDlg.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace BatchTestCommand {

namespace {

const QString kReportName = QStringLiteral("TestResults.html");

// The comparisons' report beside the models; its path, or empty when not written.
QString WriteReport(const QString& folder, const QString& html)
{
    const QString path = QDir(folder).filePath(kReportName);
    QFile file(path);
    if (html.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return QString();
    QTextStream(&file) << html;
    return path;
}

} // namespace

// The answer is fixed when the program is compiled; nothing changes it at run time.
bool IsInHouseBuild()
{
#ifdef KERV_INHOUSE_BUILD
    return true;
#else
    return false;
#endif
}

void OnBatchTest(QWidget* parent)
{
    VekTestDlg dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Declared outside the block because the lines outlive the procedure; the end of the block
    // also releases the busy guard before the window appears.
    QStringList lines;
    {
        const LongWorkGuard busy;
        CTestProcedure procedure;
        procedure.m_bSensitivity = dialog.Sensitivity();
        const auto outcome = dialog.UpdateStored() ? procedure.Update(dialog.Folder())
                                                   : procedure.RunBatch(dialog.Folder(), dialog.Compare());
        lines = procedure.TestResultLines();
        lines << QStringLiteral("%1 passed, %2 failed").arg(outcome.m_nPassed).arg(outcome.m_nFailed);
        const QString report = WriteReport(dialog.Folder(), procedure.Report());
        if (!report.isEmpty())
            lines << QStringLiteral("Report: ") + report;
    }
    auto* view = new CTestView(lines, parent);
    view->setWindowFlag(Qt::Window);
    // The window deletes itself when closed, so no pointer to it is kept here.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
}

} // namespace BatchTestCommand
