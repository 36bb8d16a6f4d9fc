#pragma once

#include "stability/IStabilityUiServices.h"
#include "stability/gui/core/CMultipleStageStabilityDataTable.h"

class KervData;

// What the "Stability check" dialog edits: the calculation interval, the
// iteration limit, whether to generate nodes from the lowest toe level, and
// the per-stage grid. Works on copies; Commit (OK) writes them back.
class StabilityCheckChoices
{
public:
    StabilityCheckChoices(const KervData& model, const StabilityCheckSettings& settings,
                          Pelix::ITablePrompter* prompter = nullptr);

    // The settings the dialog shows and edits.
    StabilityCheckSettings m_settings;
    // The model's length unit, in which the dialog shows the interval, and
    // its amount per metre.
    QString m_sLengthUnit;
    double m_dLengthFactor = 1.0;
    // The generate-nodes box takes input (automatic node generation, the
    // calculated toe level and a staged problem).
    bool GenerateNodesEnabled() const { return m_bGenerateNodesEnabled; }
    CMultipleStageStabilityDataTable& Table() { return m_table; }

    // OK: every record of the grid into its stage, the settings to the caller.
    void Commit(KervData& model, StabilityCheckSettings& settings);

private:
    bool m_bGenerateNodesEnabled = false;
    CMultipleStageStabilityDataTable m_table;
};
