/*
 * Runs each model file of a folder and gathers verdict lines, counts and an HTML report. RunBatch
 * either has RunFile analyse and save the file in place, or has CompareCopy open a copy and
 * compare it through the derived class's OpenFile, GetDocument and CompareResults. Each run starts
 * by clearing the lines and the report of the last one.
 */
#include "shell/VekTestProcedure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace Pelix {

namespace {

const QString kDocumentEnd = QStringLiteral("</body>\n</html>\n");

} // namespace

// Lists the folder itself and not its subfolders. The extension must be set beforehand, which the
// derived constructor does.
QStringList CVekTestProcedure::ModelFiles(const QString& folder) const
{
    const QDir dir(folder);
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.") + m_sModelExtension}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

CVekTestProcedure::Outcome CVekTestProcedure::RunBatch(const QString& folder, bool compare)
{
    m_testResults.clear();
    m_sReport.clear();
    Outcome outcome;
    // The directory and the copies in it are removed when the function returns.
    QTemporaryDir copies;
    if (compare) {
        QStringList modules;
        ListModules(modules);
        m_sReport = QStringLiteral("<html>\n<body>\n<p>") + modules.join(QStringLiteral("<br>")).toHtmlEscaped() +
                    QStringLiteral("</p>\n");
    }
    for (const QString& path : ModelFiles(folder)) {
        const bool passed = compare ? CompareCopy(path, copies.path()) : RunFile(path);
        // CompareCopy adds its own verdict line, so only an update adds one here.
        if (!compare)
            AddResult(path, passed ? QStringLiteral("analysed and saved") : QStringLiteral("FAILED"));
        ++(passed ? outcome.m_nPassed : outcome.m_nFailed);
    }
    // Needed when no comparison closed the document, for example with no models in the folder.
    if (compare && !m_sReport.endsWith(kDocumentEnd))
        m_sReport += kDocumentEnd;
    return outcome;
}

CVekTestProcedure::Outcome CVekTestProcedure::Update(const QString& folder) { return RunBatch(folder, false); }

// The comparison runs on a copy, so the model file is never touched.
bool CVekTestProcedure::CompareCopy(const QString& path, const QString& copyFolder)
{
    const QString copy = QDir(copyFolder).filePath(QFileInfo(path).fileName());
    QFile::remove(copy);
    if (copyFolder.isEmpty() || !QFile::copy(path, copy)) {
        AddResult(path, QStringLiteral("could not be copied"));
        return false;
    }
    // QFile::copy carries the permissions over, so a read-only model would give a read-only copy.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    OpenFile(copy);
    // OpenFile returns nothing, so a missing document is the sign that it failed.
    if (!GetDocument()) {
        AddResult(path, QStringLiteral("could not be opened"));
        return false;
    }
    // Each comparison ends its own document; the report holds them in turn.
    if (m_sReport.endsWith(kDocumentEnd))
        m_sReport.chop(kDocumentEnd.size());
    m_sReport += QStringLiteral("<h3>") + QFileInfo(path).fileName().toHtmlEscaped() + QStringLiteral("</h3>\n");
    QString part;
    QTextStream stream(&part);
    const int result = CompareResults(stream);
    stream.flush();
    m_sReport += part;
    const bool identical = result == 0;
    // The line carries the name of the model and not the path of its copy.
    AddResult(path, identical ? QStringLiteral("Identical") : QStringLiteral("**Different**"));
    return identical;
}

void CVekTestProcedure::AddResult(const QString& path, const QString& verdict)
{
    m_testResults << QFileInfo(path).fileName() + QStringLiteral(": ") + verdict;
}

} // namespace Pelix
