/*
 * Drives the stability check over the analysed factor sets and the stages, and puts the model back
 * when a step after the copy stops it. Execute prepares and checks the input, copies the model,
 * presets the stage blocks, has the settings confirmed and then calls RunChecks. There a stage is
 * either stored as skipped or run by CheckStage, whose code RecordOutcome turns into lowest toe
 * levels and success flags. GenerateNodesIfAsked decides from those flags and levels, so it has a
 * meaning only after RunChecks, which resets them at its start.
 */
#include "stability/StabilityCheckRunner.h"

#include "stability/TolvanIntervalRetry.h"
#include "stability/TolvanResultCode.h"
#include "stability/TolvanRotationStrut.h"
#include "stability/TolvanStageCalculation.h"
#include "stability/TolvanStageSkip.h"

#include "calc/KervData.h"
#include "platform/util/Degree.h"

#include <algorithm>
#include <cmath>

using Pelix::Data::VekKervStabilityCheckParams;
using Pelix::Data::VekKervStabilityResult;
using Pelix::Data::VekKervStage;
using Pelix::Data::VekLayer;

namespace {

// The single-precision 1e37 that stands for "no toe level".
const double kNoToeLevel = static_cast<double>(1.0e37f);

// Counts only layers with a material number above 0; a list holding nothing but layers without a
// material counts as no soil, just like an empty list.
int MaterialLayerCount(const std::vector<VekLayer>& layers)
{
    return static_cast<int>(
        std::count_if(layers.begin(), layers.end(), [](const VekLayer& l) { return l.GetMaterial() > 0; }));
}

} // namespace

// Both references are kept, not copied, so the model and the services must outlive the runner.
StabilityCheckRunner::StabilityCheckRunner(KervData& model, IStabilityUiServices& ui) : m_model(model), m_ui(ui) {}

bool StabilityCheckRunner::Execute()
{
    // Comes first because the checks below read the soil zones that it brings up to date. It also
    // runs before the copy is taken, so what it changes stays in the model even when the check is
    // stopped.
    m_ui.PrepareModel();
    // The order matters: the backup is written only once both checks have passed. The two checks
    // show their own message; a refused backup ends the check here without one.
    if (!CheckSoilZones() || !CheckInput() || !m_ui.SaveBackup())
        return false;
    // Cancelling the settings or the runs, or a check refusing the choices,
    // leaves the model and its earlier results as they were.
    const KervData before = m_model;
    // Returns false so that each way out below can put the model back and report failure in one
    // statement.
    const auto restore = [&] {
        m_model = before;
        return false;
    };
    // Must follow the copy, since it overwrites the mechanism choices of each stage; restore then
    // brings the earlier choices back.
    PresetStageBlocks();
    StabilityCheckSettings settings = DefaultSettings();
    if (!m_ui.ConfirmSettings(settings))
        return restore();
    // Tested after the confirmation because ConfirmSettings receives the settings by reference and
    // may change them.
    if (const QString problem = settings.RangeProblem(); !problem.isEmpty()) {
        m_ui.ShowMessage(problem);
        return restore();
    }
    if (!CheckFreeEarthStruts() || !CheckSlopingGround() || !RunChecks(settings))
        return restore();
    ShowRefusals();
    m_ui.ShowResults();
    GenerateNodesIfAsked(settings.m_bGenerateNodes);
    // Reached only when the runs were completed, so a check that was cancelled or refused does not
    // mark the model as modified.
    m_ui.MarkModified();
    return true;
}

bool StabilityCheckRunner::CheckSoilZones()
{
    // Stops at the first stage that lacks soil on either side. The stage number in the message
    // counts from 0, as the index does.
    for (size_t s = 0; s < m_model.m_stages.size(); ++s) {
        const VekKervStage& stage = m_model.m_stages[s];
        if (MaterialLayerCount(stage.m_vLeftLayers) == 0 || MaterialLayerCount(stage.m_vRightLayers) == 0) {
            m_ui.ShowMessage(QString::asprintf("Stage %d : Right and left soil layers must be entered.",
                                               static_cast<int>(s)));
            return false;
        }
    }
    return true;
}

void StabilityCheckRunner::PresetStageBlocks()
{
    for (size_t s = 0; s < m_model.m_stages.size(); ++s) {
        VekKervStabilityCheckParams& block = m_model.m_stages[s].m_StabilityParams;
        int strut = 0;
        const bool propped = m_model.GetActiveStrutsinCurrentStage(static_cast<int>(s), strut) >= 1;
        block.m_bFixedEarth = !propped;
        // Set before the refusal test below, which is given this block. With strut 2 active the
        // block gets free earth about strut 2; if that is refused, only the mechanism goes back to
        // fixed earth and the index stays 2. Without an active strut the index is -1.
        block.m_nRotationStrutIndex = propped ? strut : -1;
        block.m_bBalancePorePressure = false;
        // Never offer free earth about a strut the check would refuse.
        if (!block.m_bFixedEarth && !TolvanRotationStrutProblem(m_model, static_cast<int>(s), block).isEmpty())
            block.m_bFixedEarth = true;
    }
}

bool StabilityCheckRunner::CheckInput()
{
    const QString problem = m_ui.InputProblem();
    if (problem.isEmpty())
        return true;
    m_ui.ShowMessage(problem);
    return false;
}

StabilityCheckSettings StabilityCheckRunner::DefaultSettings() const
{
    StabilityCheckSettings settings;
    const double interval = m_model.m_tolvanOptions.GetInterval();
    // Exactly zero counts as not set and becomes 1 m; likewise an iteration limit of 0 becomes
    // 1000 below. Other values pass unchanged, even those out of range, and are left for
    // RangeProblem to refuse.
    settings.m_fInterval = interval == 0.0 ? 1.0f : static_cast<float>(interval);
    const int limit = m_model.m_tolvanOptions.GetIterationLimit();
    settings.m_nIterationLimit = limit == 0 ? 1000 : limit;
    settings.m_bGenerateNodes = true;
    return settings;
}

int StabilityCheckRunner::FirstAnalysedStage() const
{
    // The initial stage counts only when the model is set to a stability check alone. Only the
    // strut check uses this; RunChecks starts at stage 0 and lets the skip code decide.
    return m_model.m_nodeGenParams.m_bStabilityCheckOnly != 0 ? 0 : 1;
}

bool StabilityCheckRunner::CheckFreeEarthStruts()
{
    const int stageCount = static_cast<int>(m_model.m_stages.size());
    for (int s = FirstAnalysedStage(); s < stageCount; ++s) {
        if (m_model.m_stages[s].m_StabilityParams.IsFixedEarth())
            continue;
        bool anyActive = false;
        // Ends at the first active strut. A model without struts never enters the loop, so a
        // free-earth stage in it is refused.
        for (size_t i = 0; i < m_model.m_struts.size() && !anyActive; ++i)
            anyActive = m_model.StrutActive(s, static_cast<int>(i));
        if (!anyActive) {
            m_ui.ShowMessage(
                QString::asprintf("Stage %d : For free earth mechanism, there should be at least one active strut.", s));
            return false;
        }
    }
    return true;
}

bool StabilityCheckRunner::CheckSlopingGround()
{
    for (int set : AnalysedFactorSets()) {
        const Pelix::Data::VekPartialFactorSet& factorSet = m_model.m_factorSets[set];
        const double f = factorSet.GetFactor(Pelix::VekGlobal::FactorTanPhi, true);
        for (size_t m = 0; m < m_model.m_materials.size(); ++m) {
            const Pelix::Data::VekKervMaterial& material = m_model.m_materials[m];
            const double factoredPhi = std::atan(std::tan(material.GetPhi() * Pelix::kDegree) * f) / Pelix::kDegree;
            // The absolute value treats ground rising and falling from the wall alike. A slope
            // equal to the angle is accepted, and materials whose GetIEpc is not 1 are not tested.
            if (std::fabs(material.GetBeta()) > factoredPhi && material.GetIEpc() == 1) {
                m_ui.ShowMessage(
                    QStringLiteral("\r\nERROR: factored phi lower than angle of sloping ground (material %1, set %2).")
                        .arg(static_cast<int>(m) + 1)
                        .arg(factorSet.Name())
                    + QStringLiteral("\r\nEarth pressure calculation would be incorrect.\r\n"));
                return false;
            }
        }
    }
    return true;
}

std::vector<int> StabilityCheckRunner::AnalysedFactorSets(const KervData& model)
{
    std::vector<int> sets;
    const Pelix::Data::VekKervNodeGenParam& params = model.m_nodeGenParams;
    for (size_t i = 0; i < model.m_factorSets.size(); ++i) {
        const Pelix::Data::VekPartialFactorSet& set = model.m_factorSets[i];
        // An unfactored set needs only the include option; its own use-in-analysis flag is not
        // asked. A set meeting both conditions is still listed once. With an unfactored set at
        // index 0, a used set of the current type at 1 and an unused one at 2, the answer is {0,
        // 1}, or {1} without the option, and result set 0 then belongs to factor set 1.
        const bool unfactored = params.GetIncludeUnfactored() && set.m_nType == Pelix::VekGlobal::FactorSetNone;
        const bool current = set.m_nType == params.GetFactorSetType() && set.m_bUseInAnalysis;
        if (unfactored || current)
            sets.push_back(static_cast<int>(i));
    }
    return sets;
}

bool StabilityCheckRunner::StageDataChanged(int stage, int kind) const
{
    return TolvanStageDataChanged(m_model, stage, kind);
}

bool StabilityCheckRunner::RunChecks(const StabilityCheckSettings& settings)
{
    // The confirmed values become the model's own options, so DefaultSettings offers them the next
    // time. The changed intervals of retries are not written here.
    m_model.m_tolvanOptions.m_dInterval = settings.m_fInterval;
    m_model.m_tolvanOptions.m_nIterationLimit = settings.m_nIterationLimit;
    // These start true and are only ever cleared by RecordOutcome. When all stages are skipped,
    // both the all and the none flag therefore stay true, which is why GenerateNodesIfAsked tests
    // for none first.
    m_bAllSucceeded = true;
    m_bNoneSucceeded = true;
    m_bNoHardFailure = true;
    m_refusals.clear();
    m_model.m_nodeGenParams.m_nStabilityRunFlag = 0;
    // Larger than any real level, so the first toe found replaces it in the comparisons of
    // RecordOutcome.
    m_model.m_dLowestStabilityToeLevel = kNoToeLevel;
    // Each check finds its own lowest toe levels.
    for (VekKervStage& stage : m_model.m_stages)
        stage.m_StabilityParams.m_dLowestToeLevel = kNoToeLevel;

    const std::vector<int> sets = AnalysedFactorSets();
    const int stageCount = static_cast<int>(m_model.m_stages.size());
    // Skipped stages count too, so the progress jumps over them and still ends at the total.
    const int total = static_cast<int>(sets.size()) * stageCount;
    for (size_t r = 0; r < sets.size(); ++r) {
        const int resultSet = static_cast<int>(r);
        // Results are kept by position in the analysed list, not by factor-set index. The position
        // grows by one each time, so adding a single entry is enough.
        if (static_cast<int>(m_model.m_setResults.size()) < resultSet + 1) {
            Pelix::Data::VekKervSetResult setResult;
            setResult.m_FactorSet = m_model.m_factorSets[sets[r]];
            setResult.SetName(setResult.m_FactorSet.Name());
            m_model.m_setResults.push_back(setResult);
        }
        for (int s = 0; s < stageCount; ++s) {
            VekKervStabilityCheckParams& block = m_model.m_stages[s].m_StabilityParams;
            // Both values are stored before the skip code is asked for and the stage analysed, as
            // both calls are given the model.
            block.m_bChangeFlags = TolvanChangeFlags(m_model, s);
            block.m_bExcavationOrFill = TolvanDigsOrFills(m_model, s);
            const int skip = TolvanSkipCode(m_model, s);
            if (skip != 0) {
                // A skipped stage bypasses RecordOutcome, so it counts neither as a success nor as
                // a failure.
                StoreSkipped(resultSet, s, skip);
                continue;
            }
            // The set as it stands now is the one checked.
            const Pelix::Data::VekPartialFactorSet factorSet = m_model.m_factorSets[sets[r]];
            const QString what = QStringLiteral("Factor set %1 (%2 of %3): stage %4")
                                     .arg(factorSet.Name(), QString::number(resultSet + 1),
                                          QString::number(sets.size()), QString::number(s));
            // The number done is the same for each retry of a stage. With 4 stages and 2 sets,
            // stage 2 of the second set reports 1 * 4 + 2 = 6 of 8.
            const int code = CheckStage(factorSet, resultSet, s, settings.m_fInterval,
                                        [&] { return m_ui.Progress(resultSet * stageCount + s, total, what); });
            if (code == kCancelled)
                return false;
            RecordOutcome(resultSet, s, code);
        }
    }
    // The answer is ignored, because with the runs finished there is nothing left to cancel.
    m_ui.Progress(total, total, QString());
    return true;
}

// A skipped stage gets an empty result carrying its code at its own index in
// the first list, and (except the initial stage) in the second.
void StabilityCheckRunner::StoreSkipped(int resultSet, int stage, int code)
{
    Pelix::Data::VekKervSetResult& setResult = m_model.m_setResults[resultSet];
    VekKervStabilityResult skipped;
    skipped.m_nResultCode = code;
    std::vector<std::vector<VekKervStabilityResult>*> lists = {&setResult.m_vStabResults};
    if (code != static_cast<int>(TolvanResultCode::SkippedInitialStage))
        lists.push_back(&setResult.m_vStabResults2);
    for (std::vector<VekKervStabilityResult>* list : lists) {
        // Grows the list only when it is too short: stage 3 in an empty list makes four entries,
        // the first three being default results. Entries of later stages are kept.
        if (static_cast<int>(list->size()) <= stage)
            list->resize(stage + 1);
        (*list)[stage] = skipped;
    }
    m_model.m_stages[stage].m_StabilityParams.m_nResultCode = code;
}

int StabilityCheckRunner::CheckStage(const Pelix::Data::VekPartialFactorSet& factorSet, int resultSet, int stage,
                                     float interval, const std::function<bool()>& goOn)
{
    TolvanIntervalRetry retry(interval);
    int code = 0;
    for (;;) {
        if (!goOn())
            return kCancelled;
        // The analysis must leave an entry for this stage in the set's first result list, because
        // the code and interval are written to it by index after the loop.
        code = TolvanAnalyseStage(m_model, stage, retry.Interval(), factorSet, resultSet).m_nResultCode;
        if (!retry.AfterRun(code))
            break;
    }
    // The set keeps its own code and interval; the stage block keeps those
    // of the last set checked, as files have always held them.
    VekKervStabilityResult& entry = m_model.m_setResults[resultSet].m_vStabResults[stage];
    entry.m_nResultCode = code;
    // AfterRun also adjusts the interval after the last run. Starting at 1 m with the toe below
    // the base each time, the runs use 1, 2 and 4 m and the value stored is 8 m.
    entry.m_dFinalInterval = retry.Interval();
    VekKervStabilityCheckParams& block = m_model.m_stages[stage].m_StabilityParams;
    block.m_dFinalInterval = entry.m_dFinalInterval;
    block.m_nResultCode = code;
    return code;
}

void StabilityCheckRunner::RecordOutcome(int resultSet, int stage, int code)
{
    VekKervStabilityCheckParams& block = m_model.m_stages[stage].m_StabilityParams;
    Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    if (code == static_cast<int>(TolvanResultCode::Success)) {
        m_bNoneSucceeded = false;
        const VekKervStabilityResult& result = m_model.m_setResults[resultSet].m_vStabResults[stage];
        if (!result.m_vRows.empty()) {
            // The last row is taken as the toe. A success without rows still counts as a success
            // but gives no level.
            const double toe = result.m_vRows.back().m_dElevation;
            block.m_dLowestToeLevel = std::min(block.m_dLowestToeLevel, toe);
            // Strictly lower, so of equal toe levels the first one found keeps its stage.
            if (toe < m_model.m_dLowestStabilityToeLevel) {
                m_model.m_dLowestStabilityToeLevel = toe;
                m_model.m_nLowestStabilityToeStage = stage;
            }
        }
        // Keeps the no-level value out of the node generation parameters when successes so far
        // have had no rows.
        if (ToeLevelFound()) {
            params.m_dCalculatedToeLevel = m_model.m_dLowestStabilityToeLevel;
            params.m_nStabilityToeFlag = 1;
        }
        return;
    }
    m_bAllSucceeded = false;
    if (code == static_cast<int>(TolvanResultCode::FreeStrutBelowDig)) {
        const QString refusal = TolvanRotationStrutProblem(m_model, stage, block);
        // A stage is run again for each factor set and would be refused with the same text, so a
        // repeated text is dropped.
        if (!m_refusals.contains(refusal))
            m_refusals.append(refusal);
    }
    // A free toe above the passive ground, or a code of zero or less, clears only the
    // all-succeeded flag; nodes can then still be generated without a warning.
    if (code > 0 && code != static_cast<int>(TolvanResultCode::FreeToeAbovePassive))
        m_bNoHardFailure = false;
    params.m_nStabilityRunFlag = 0;
    // Leaves a level that an earlier set found for this stage untouched, since the minimum can
    // only lower the value.
    block.m_dLowestToeLevel = std::min(block.m_dLowestToeLevel, kNoToeLevel);
}

void StabilityCheckRunner::ShowRefusals()
{
    if (!m_refusals.isEmpty())
        m_ui.ShowMessage(m_refusals.join(QLatin1Char('\n')));
}

// The constant is a single-precision value widened to double, so a level that has passed through
// single precision still compares equal to it and counts as not found.
bool StabilityCheckRunner::ToeLevelFound() const { return m_model.m_dLowestStabilityToeLevel < kNoToeLevel; }

void StabilityCheckRunner::GenerateNodesIfAsked(bool asked)
{
    const Pelix::Data::VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    // Leaves without a message unless generation was asked for, is automatic and no toe level
    // overrides the calculated one.
    if (!asked || params.IsNodeGenerationAutomatic() != 1 || params.m_bOverrideToeLevel != 0)
        return;
    // Every stage skipped (or no toe found) leaves nothing to generate nodes from.
    if (m_bNoneSucceeded || !ToeLevelFound()) {
        m_ui.ShowMessage(QStringLiteral(
            "Node generation is not being performed as stability check was not successful for any stage."));
    } else if (m_bAllSucceeded || m_bNoHardFailure) {
        m_ui.GenerateNodes();
    } else {
        // Nodes are generated here as well; the message comes first to say that the level rests on
        // the successful stages alone.
        m_ui.ShowMessage(QStringLiteral("Some stages have failed in stability analysis. Node generation is being "
                                        "performed using lowest toe level from successfully analysed stages"));
        m_ui.GenerateNodes();
    }
}
