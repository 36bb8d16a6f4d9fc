#include "shell/AnalysisProgressText.h"

#include "calc/CKervAnalysis.h"

#include <QStringList>

namespace AnalysisProgressText {

namespace {

QString Separator() { return QString(73, QLatin1Char('=')) + QStringLiteral("\r\n"); }

QString Blanks(int count) { return QString(count, QLatin1Char(' ')); }

} // namespace

QString ColumnHeader()
{
    const QString displacement = QString::fromLatin1(CKervAnalysis::IterationLogDisplacementLabel);
    const QString stress = QString::fromLatin1(CKervAnalysis::IterationLogPressureLabel);
    // One cell per column of the iteration rows, a tab before each next one.
    const QStringList lines = {
        QStringLiteral("Iteration\tInc. Max.\tNode\tDisplacement\tNode\tPressure\tNode"),
        QStringLiteral("number\tdisplacement\tnumber\terror\tnumber\terror\tnumber"),
        QStringLiteral("\t%1\t\t%1\t\t%2").arg(displacement, stress),
    };
    return lines.join(QLatin1Char('\n'));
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
