#include "shell/AnalysisProgressText.h"

#include "platform/util/CUnit.h"
#include "platform/util/Dimension.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace AnalysisProgressText {

namespace {

QString Separator() { return QString(73, QLatin1Char('=')) + QStringLiteral("\r\n"); }

QString Blanks(int count) { return QString(count, QLatin1Char(' ')); }

// The engine's iteration rows: millimetres and kilopascals in every unit set.
constexpr double kEngineDisplacementPerMetre = 1000.0;
constexpr double kEngineStressPerPascal = 0.001;

// Shown to the same fineness as the engine's figure: more decimals for a
// larger unit (inches, feet), fewer for a smaller one (psf).
QString InUnits(const QString& figure, int decimals, double engineFactor, double shownFactor)
{
    const int extra = int(std::lround(std::log10(engineFactor / shownFactor)));
    return QString::number(figure.toDouble() / engineFactor * shownFactor, 'f', std::max(0, decimals + extra));
}

} // namespace

QString ColumnHeader(const Pelix::Data::CUnit& units)
{
    const QString displacement = units.Label(Pelix::Dimension::Displacement, true);
    const QString stress = units.Label(Pelix::Dimension::Stress, true);
    // One cell per column of the iteration rows, a tab before each next one.
    const QStringList lines = {
        QStringLiteral("Iteration\tInc. Max.\tNode\tDisplacement\tNode\tPressure\tNode"),
        QStringLiteral("number\tdisplacement\tnumber\terror\tnumber\terror\tnumber"),
        QStringLiteral("\t%1\t\t%1\t\t%2").arg(displacement, stress),
    };
    return lines.join(QLatin1Char('\n'));
}

QString RowInUnits(const QString& line, const Pelix::Data::CUnit& units)
{
    QStringList cells = line.split(QLatin1Char('\t'));
    if (cells.size() != kColumnCount)
        return line;
    for (const QString& cell : std::as_const(cells)) {
        bool number = false;
        cell.toDouble(&number);
        if (!number)
            return line;
    }
    const double displacement = units.Conversion(Pelix::Dimension::Displacement);
    const double stress = units.Conversion(Pelix::Dimension::Stress);
    // Increment (1 decimal in mm), displacement error (4 in mm), pressure error (2 in kPa).
    cells[1] = InUnits(cells[1], 1, kEngineDisplacementPerMetre, displacement);
    cells[3] = InUnits(cells[3], 4, kEngineDisplacementPerMetre, displacement);
    cells[5] = InUnits(cells[5], 2, kEngineStressPerPascal, stress);
    return cells.join(QLatin1Char('\t'));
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
