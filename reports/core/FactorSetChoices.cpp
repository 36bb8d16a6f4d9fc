/*
 * Picks the factor set names that the results list offers, in model order.
 */
#include "reports/core/FactorSetChoices.h"

#include "calc/KervData.h"

using namespace Pelix::VekGlobal;

QStringList FactorSetChoices(const KervData& model)
{
    QStringList names;
    const FactorSetType code = model.m_nodeGenParams.GetFactorSetType();
    for (const Pelix::Data::VekPartialFactorSet& set : model.m_factorSets) {
        // Caps the list at the result sets: three eligible sets with two results give the first
        // two names, and no results give none.
        if (names.size() >= qsizetype(model.m_setResults.size()))
            break;
        const bool listed = set.m_nType == FactorSetNone
                                ? code == FactorSetNone || model.m_nodeGenParams.GetIncludeUnfactored()
                                : set.m_nType == code && set.m_bUseInAnalysis;
        if (listed)
            names << set.Name();
    }
    return names;
}
