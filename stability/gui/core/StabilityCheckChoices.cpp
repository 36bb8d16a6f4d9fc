/*
 * Prepares the copies that the stability check dialog edits and writes them back on Commit.
 */
#include "stability/gui/core/StabilityCheckChoices.h"

#include "calc/KervData.h"
#include "platform/util/Dimension.h"

StabilityCheckChoices::StabilityCheckChoices(const KervData& model, const StabilityCheckSettings& settings,
                                             Pelix::ITablePrompter* prompter)
    : m_settings(settings), m_sLengthUnit(model.Units().Label(Pelix::Dimension::Length, false, false)),
      m_dLengthFactor(model.Units().Conversion(Pelix::Dimension::Length)), m_table(model, prompter)
{
    const Pelix::Data::VekKervNodeGenParam& params = model.m_nodeGenParams;
    const bool checkOnly = params.m_bStabilityCheckOnly != 0;
    // Node generation is switched off in the copied settings when the toe level is overridden or
    // the problem is check-only, whatever the caller passed; the box is disabled in both cases.
    if (params.m_bOverrideToeLevel == 1 || checkOnly)
        m_settings.m_bGenerateNodes = false;
    m_bGenerateNodesEnabled = params.m_bOverrideToeLevel == 0 && params.IsNodeGenerationAutomatic() == 1 && !checkOnly;
}

void StabilityCheckChoices::Commit(KervData& model, StabilityCheckSettings& settings)
{
    m_table.Commit(model);
    settings = m_settings;
}
