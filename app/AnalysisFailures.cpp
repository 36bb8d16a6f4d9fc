/*
 * Turns the results of an analysis into failure messages a user can read. AnalysisFailures walks
 * the result sets and stops at the first stage with a non-zero status in each; FailureReasons
 * picks the worded lines out of that stage's log, and Text joins set, stage and reasons into one
 * message.
 */
#include "app/AnalysisFailures.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"

bool IsIterationRow(const QString& line)
{
    return line.contains(QLatin1Char('\t'));
}

QStringList FailureReasons(const Pelix::Data::VekKervResult& result)
{
    QStringList reasons;
    for (const QString& line : result.m_vIterLog)
        if (!IsIterationRow(line) && !line.startsWith(QStringLiteral("Large value")) &&
            !line.trimmed().isEmpty())
            reasons << line.trimmed();
    // Guarantees at least one entry, even for a stage whose log is empty.
    if (reasons.isEmpty())
        reasons << AnalysisStatus::Message(result.m_nError, result.m_nNumIt, 0, 0);
    return reasons;
}

QString AnalysisFailure::Text() const
{
    QString text = QStringLiteral("Factor set %1, stage %2").arg(m_sSetName, QString::number(m_nStage));
    if (!m_sStageName.isEmpty())
        text += QStringLiteral(" (%1)").arg(m_sStageName);
    text += QStringLiteral(" failed");
    if (!m_vReasons.isEmpty())
        text += QStringLiteral(": ") + m_vReasons.join(QStringLiteral(". "));
    return text;
}

std::vector<AnalysisFailure> AnalysisFailures(const KervData& model)
{
    std::vector<AnalysisFailure> failures;
    for (const Pelix::Data::VekKervSetResult& set : model.m_setResults) {
        for (std::size_t s = 0; s < set.m_vResults.size(); ++s) {
            const Pelix::Data::VekKervResult& result = set.m_vResults[s];
            if (result.m_nError == 0)
                continue;
            AnalysisFailure failure;
            failure.m_sSetName = set.m_FactorSet.Name();
            failure.m_nStage = static_cast<int>(s);
            // Results may outnumber the model's stages; past their end the name comes from the
            // result itself.
            failure.m_sStageName = s < model.m_stages.size() ? model.m_stages[s].Name() : result.m_sIBAStageName.trimmed();
            failure.m_nStatus = result.m_nError;
            failure.m_vReasons = FailureReasons(result);
            failures.push_back(failure);
            // Leaves the stage loop only, so the next set is still examined.
            break;
        }
    }
    return failures;
}
