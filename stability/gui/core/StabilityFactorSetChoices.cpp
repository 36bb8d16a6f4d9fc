/*
 * Lists the names of the analysed factor sets, matched by position to the result sets.
 */
#include "stability/gui/core/StabilityFactorSetChoices.h"

#include "calc/KervData.h"
#include "stability/StabilityCheckRunner.h"

QStringList StabilityFactorSetChoices(const KervData& model)
{
    QStringList names;
    for (int set : StabilityCheckRunner::AnalysedFactorSets(model)) {
        // Analysed sets beyond the last result set have nothing to show.
        if (names.size() >= static_cast<qsizetype>(model.m_setResults.size()))
            break;
        names << model.m_factorSets[set].Name();
    }
    return names;
}
