#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace Pelix {

class CVuDoc;

// The batch test: re-runs every model file of a folder with this program,
// either comparing the results stored in each file with new ones (on a copy
// of the file, never the file itself) or analysing each file and saving it
// in place. The program answers the per-file operations.
class CVekTestProcedure
{
public:
    struct Outcome
    {
        int m_nPassed = 0;
        int m_nFailed = 0;
    };

    CVekTestProcedure() = default;
    virtual ~CVekTestProcedure() = default;
    CVekTestProcedure(const CVekTestProcedure&) = delete;
    CVekTestProcedure& operator=(const CVekTestProcedure&) = delete;

    // Writes the comparison of the current document's stored and new
    // results; 0 when identical, -1 when different.
    virtual int CompareResults(QTextStream& report) = 0;
    // The full paths of the program's libraries.
    virtual void ListModules(QStringList& modules) = 0;
    // Analyses the model at path and saves it there; false when it failed.
    virtual bool RunFile(const QString& path) = 0;
    // Opens the model at path for a comparison, re-analysing it.
    virtual void OpenFile(const QString& path) = 0;
    virtual CVuDoc* GetDocument() = 0;

    // compare: every model is compared on a copy; else each is analysed and saved.
    Outcome RunBatch(const QString& folder, bool compare);
    // Analyses and saves every model, renewing its stored results.
    Outcome Update(const QString& folder);

    // The model files of a folder, by name.
    QStringList ModelFiles(const QString& folder) const;
    // One line per model run: its name and verdict.
    const QStringList& TestResultLines() const { return m_testResults; }
    // The HTML report of the comparisons of the last run.
    const QString& Report() const { return m_sReport; }

    QString m_sModelExtension;
    QString m_sReferenceExtension;
    bool m_bSensitivity = false;
    bool m_bVersionFlag = false;
    bool m_bFurtherFlag = false;

private:
    bool CompareCopy(const QString& path, const QString& copyFolder);
    void AddResult(const QString& path, const QString& verdict);

    QStringList m_testResults;
    QString m_sReport;
};

} // namespace Pelix
