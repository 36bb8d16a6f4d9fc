#pragma once

#include "stability/IStabilityUiServices.h"

#include <QStringList>

#include <functional>
#include <vector>

class KervData;

namespace Pelix::Data {
class VekKervStabilityCheckParams;
class VekPartialFactorSet;
} // namespace Pelix::Data

// The stability check of a whole model, without a GUI: checks the input,
// presets each stage's mechanism, runs the limit-equilibrium check of every
// analysed partial-factor set and stage with up to three intervals, stores
// codes, intervals and toe levels in the model and generates nodes from the
// lowest toe level when asked. The GUI command and automation drive it
// through the UI services.
class StabilityCheckRunner
{
public:
    StabilityCheckRunner(KervData& model, IStabilityUiServices& ui);

    // The whole check; false when a check of the input or of the settings'
    // range stopped it, or the settings or the runs were cancelled (the
    // model is then as it was before).
    bool Execute();

    // Each stage needs soil with a material on both sides.
    bool CheckSoilZones();
    // No value the check reads is one the data check refuses.
    bool CheckInput();
    // Free earth about the lowest active strut, fixed earth where no strut
    // is active or free earth about that strut would be refused.
    void PresetStageBlocks();
    // The settings that the command offers: the model's options.
    StabilityCheckSettings DefaultSettings() const;
    // Every free-earth stage needs an active strut.
    bool CheckFreeEarthStruts();
    // The factored angle of friction must not be below the ground slope.
    bool CheckSlopingGround();
    // Runs every analysed set and stage and stores the results; false when
    // the progress display cancelled it (the model is then half-checked:
    // Execute puts it back).
    bool RunChecks(const StabilityCheckSettings& settings);
    // Node generation from the lowest toe level after RunChecks.
    void GenerateNodesIfAsked(bool asked);

    // Indices of the partial-factor sets analysed, in model order (result set i is the i-th).
    std::vector<int> AnalysedFactorSets() const { return AnalysedFactorSets(m_model); }
    static std::vector<int> AnalysedFactorSets(const KervData& model);
    // Whether the stage's data of a kind (calc/StageDataKind.h) differs from
    // the previous stage's, as the document compares it.
    bool StageDataChanged(int stage, int kind) const;

    bool AllSucceeded() const { return m_bAllSucceeded; }
    bool NoneSucceeded() const { return m_bNoneSucceeded; }
    bool NoHardFailure() const { return m_bNoHardFailure; }

private:
    // CheckStage's answer when goOn said stop.
    static constexpr int kCancelled = -1000;
    // Whether this check has found a toe level to generate nodes from.
    bool ToeLevelFound() const;
    int FirstAnalysedStage() const;
    void StoreSkipped(int resultSet, int stage, int code);
    // The runs of one stage, each after goOn allows it; kCancelled when it does not.
    int CheckStage(const Pelix::Data::VekPartialFactorSet& factorSet, int resultSet, int stage, float interval,
                   const std::function<bool()>& goOn);
    void RecordOutcome(int resultSet, int stage, int code);
    // One message naming every stage whose choices the check refused.
    void ShowRefusals();

    KervData& m_model;
    IStabilityUiServices& m_ui;
    bool m_bAllSucceeded = true;
    bool m_bNoneSucceeded = true;
    bool m_bNoHardFailure = true;
    QStringList m_refusals; // why stages were refused, once each
};
