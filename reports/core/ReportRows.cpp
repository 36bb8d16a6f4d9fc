/*
 * Writes table rows and the note on factored effects into a report through CVutFormat. Each row is
 * opened, given one cell per text in list order, and closed, so the number of texts sets the
 * number of columns.
 */
#include "reports/core/ReportRows.h"

#include "platform/data/VekKervSetResult.h"
#include "platform/gui/core/ReportWriter.h"

using Pelix::CVutFormat;

void HeaderRow(Pelix::ReportDocument& buf, const QStringList& texts, unsigned flags)
{
    HeaderRow(buf, texts, flags, flags);
}

void HeaderRow(Pelix::ReportDocument& buf, const QStringList& texts, unsigned flags, unsigned emptyFlags)
{
    CVutFormat::StartTableRow(buf);
    // Empty headings can carry flags of their own; the shorter overload passes the same flags for
    // both.
    for (const QString& t : texts)
        CVutFormat::AddTableHeader(buf, t, t.isEmpty() ? emptyFlags : flags, 1, 1);
    CVutFormat::EndTableRow(buf);
}

bool FactorsEffects(const Pelix::Data::VekKervSetResult& set)
{
    // Both flags are needed: a factor that is available but not used leaves the effects
    // unfactored.
    return set.m_FactorSet.m_bEffectsFactorAvailable && set.m_FactorSet.m_bEffectsFactorUsed;
}

QString EffectsFactorText(const Pelix::Data::VekPartialFactorSet& factors)
{
    return QString::number(factors.AppliedEffectsFactor());
}

void FactoredEffectsNote(Pelix::ReportDocument& buf, const QString& factor)
{
    // The factor arrives as finished text, such as EffectsFactorText returns: 1.35 reads "1.35"
    // and 1.0 reads "1".
    CVutFormat::AddString(
        buf, QStringLiteral("** The values of BM and SF are multiplied by the partial factor for effects of actions, %1.\n").arg(factor),
        1);
    CVutFormat::AddBlankLine(buf);
}

void DataRow(Pelix::ReportDocument& buf, const QStringList& texts, unsigned flags)
{
    CVutFormat::StartTableRow(buf);
    for (const QString& t : texts)
        CVutFormat::AddTableData(buf, t, flags, 1, 1, true);
    CVutFormat::EndTableRow(buf);
}
