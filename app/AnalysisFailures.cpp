#include "app/AnalysisFailures.h"

#include "calc/KervData.h"

namespace {

// The stage's messages without its iteration rows (tab-separated numbers).
QStringList Reasons(const QStringList& log)
{
    QStringList reasons;
    for (const QString& line : log)
        if (!line.contains(QLatin1Char('\t')) && !line.startsWith(QStringLiteral("Large value")) &&
            !line.trimmed().isEmpty())
            reasons << line.trimmed();
    return reasons;
}

} // namespace

QString AnalysisFailure::Text() const
{
    QString text = QStringLiteral("Factor set %1, stage %2").arg(m_sSetName).arg(m_nStage);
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
            failure.m_sStageName = s < model.m_stages.size() ? model.m_stages[s].Name() : result.m_sIBAStageName.trimmed();
            failure.m_nStatus = result.m_nError;
            failure.m_vReasons = Reasons(result.m_vIterLog);
            failures.push_back(failure);
            break;
        }
    }
    return failures;
}
