#include "stability/TolvanRotationStrut.h"

#include "stability/TolvanRetainedSide.h"
#include "stability/TolvanStageSkip.h"

#include "calc/KervData.h"
#include "platform/util/Dimension.h"
#include "platform/util/Level.h"

std::optional<int> TolvanRotationStrut(const KervData& model, int stage,
                                       const Pelix::Data::VekKervStabilityCheckParams& block)
{
    if (block.IsFixedEarth())
        return std::nullopt;
    int lowest = -1;
    const int active = model.GetActiveStrutsinCurrentStage(stage, lowest);
    const int strut = active >= 2 ? lowest : block.GetRotationStrutIndex();
    if (strut < 0 || strut >= static_cast<int>(model.m_struts.size()))
        return std::nullopt;
    return strut;
}

QString TolvanRotationStrutProblem(const KervData& model, int stage,
                                   const Pelix::Data::VekKervStabilityCheckParams& block)
{
    const std::optional<int> strut = TolvanRotationStrut(model, stage, block);
    // Every stage the check analyses is compared with its own dig, whatever
    // made it analysed (a dig or fill, a new prop, a surcharge, water,
    // seismic loading); a stage it skips (a prop put in before any dig) is
    // not analysed, so no mechanism of it is refused.
    if (!strut || TolvanSkipCode(model, stage) != 0)
        return QString();
    const Pelix::Data::VekKervStage& s = model.m_stages[stage];
    const std::optional<double> dig = TolvanGroundLevel(s.Layers(1 - TolvanBackSide(s)));
    const double level = model.m_struts[*strut].GetLevelStrut();
    if (!dig || Pelix::AboveLevel(level, *dig))
        return QString();
    const double f = model.Units().Conversion(Pelix::Dimension::Length);
    const QString unit = model.Units().Label(Pelix::Dimension::Length, false, false);
    const auto shown = [&](double z) { return QString::number(z * f, 'f', 3) + QLatin1Char(' ') + unit; };
    const QString where = Pelix::BelowLevel(level, *dig) ? QStringLiteral("below") : QStringLiteral("at");
    return QStringLiteral("Stage %1 : Strut %2 at %3 is %4 the dig level of the stage (%5). Free earth needs a "
                          "support above the dig; choose fixed earth for this stage.")
        .arg(stage)
        .arg(*strut + 1)
        .arg(shown(level), where, shown(*dig));
}
