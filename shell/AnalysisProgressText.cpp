#include "shell/AnalysisProgressText.h"

#include "calc/CKervAnalysis.h"

namespace AnalysisProgressText {

namespace {

QString Separator() { return QString(73, QLatin1Char('=')) + QStringLiteral("\r\n"); }

QString Blanks(int count) { return QString(count, QLatin1Char(' ')); }

} // namespace

QString ColumnHeader()
{
    const QString displacement = QString::fromLatin1(CKervAnalysis::IterationLogDisplacementLabel);
    const QString stress = QString::fromLatin1(CKervAnalysis::IterationLogPressureLabel);
    return QStringLiteral("Iteration     Inc. Max.       Node  Displacement    Node    Pressure    Node\n") +
           QStringLiteral(" number  displacement   number       error          number     error       number\n") +
           Blanks(20) + displacement + Blanks(30) + displacement + Blanks(26) + stress;
}

QString StageBanner(int stage)
{
    return QStringLiteral("\r\n") + Separator() + Blanks(68) + QStringLiteral("Stage %1\r\n").arg(stage) +
           Separator() + QStringLiteral("\r\n");
}

QString IntegralBridgeBanner(const QString& stageName)
{
    return QStringLiteral("\r\n") + Separator() + QStringLiteral("        Integral bridge analysis - ") + stageName +
           Separator() + QStringLiteral("\r\n");
}

} // namespace AnalysisProgressText
