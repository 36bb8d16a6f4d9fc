// Integral-bridge phase: the generated winter-contraction and summer-expansion
// stages that replace the analysis of the last stage, iterated until d'/H'
// settles (PD 6694-1 on both sides, or the legacy one-sided cycle).
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>

using namespace Pelix::Data;

namespace {

const QString kAtRestFailed = QStringLiteral("Error in calculations of earth pressures using d' as zero.");
const QString kLeftNotConverged =
    QStringLiteral("Integral bridge analysis: Convergence not achieved for left side d'/H' values.");
const QString kRightNotConverged =
    QStringLiteral("Integral bridge analysis: Convergence not achieved for right side d'/H' values.");
const QString kLegacyNotConverged =
    QStringLiteral("Integral bridge analysis: Convergence not achieved for d'/H' values.");

// The format is handed to asprintf unchecked, so it must hold exactly one %d for the iteration
// number.
QString Titled(const char* format, int iteration)
{
    return QString::asprintf(format, iteration);
}

void AppendIterRecord(std::vector<VekKervIBIterDetails>& list, float d, float h)
{
    VekKervIBIterDetails record;
    record.SetD(d);
    record.SetH(h);
    record.SetDbyH(d / h);
    list.push_back(record);
}

// Generated stages start as copies of the stage that asked for the phase, so they answer true as
// well. PrepareIntegralBridge relies on this to find them.
bool AsksForPhase(const VekKervStage& stage)
{
    return stage.m_Analysis.GetIntegralBridgeCalcs();
}

} // namespace

// The input counts struts from 1. The result is a valid index only once IntegralBridgeDataProblem
// has come back empty, because nothing is checked here.
int CKervAnalysis::DeckStrutIndex() const
{
    return m_pModel->m_integralBridgeData.GetDeckStrutIndex() - 1;
}

// Looks the strut up afresh on each call. Don't hold the reference across a step that adds or
// removes struts, since the list may move.
VekKervStrut& CKervAnalysis::DeckStrut() const
{
    return m_pModel->m_struts[static_cast<std::size_t>(DeckStrutIndex())];
}

// Reads the excavation level at the last stage of the list as it stands at the call, which during
// the phase can be a generated stage.
double CKervAnalysis::FormationLevel(bool leftSide) const
{
    return m_pModel->GetExcavLevel(static_cast<int>(m_pModel->m_stages.size()) - 1, leftSide);
}

// Walks the nodes from the top down and returns the one before the first node below the level.
// With nodes at 0, -1, -2 and -3 and a level of -1.5, node 2 is the first below, so the result is
// 1. It is -1 when even the top node is below the level, and the last node when none is.
int CKervAnalysis::NodeAtOrAbove(double level) const
{
    const std::vector<VekKervNode>& nodes = m_pModel->m_stages[0].m_vNodes;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (Pelix::BelowLevel(nodes[i].m_dLevel, level))
            return static_cast<int>(i) - 1;
    return static_cast<int>(nodes.size()) - 1;
}

// Returns an empty text when the phase can run, otherwise the message for the user. The phase
// reads the results of the stage before its own, so stage 0 can't ask for it. IBStageIndex must be
// set before the call.
QString CKervAnalysis::IntegralBridgeDataProblem() const
{
    if (IBStageIndex < 1)
        return QStringLiteral("Integral bridge analysis: the integral bridge stage needs a stage before it.");
    const int deck = m_pModel->m_integralBridgeData.GetDeckStrutIndex();
    if (deck < 1 || deck > static_cast<int>(m_pModel->m_struts.size()))
        return QStringLiteral("Integral bridge analysis: Invalid deck strut index referenced in integral bridge "
                              "analysis data.");
    return {};
}

// Puts the model back to its defined stages if an earlier factor set left generated ones in it,
// then notes whether the last stage asks for the phase. The clean-up has to come first, because
// both the test of the last stage and IBStageIndex depend on the final length of the list.
void CKervAnalysis::PrepareIntegralBridge()
{
    IBRequested = false;
    IBInProgress = false;
    IBSnapshot = IBWorkingState();
    std::vector<VekKervStage>& stages = m_pModel->m_stages;
    const auto first = std::find_if(stages.begin(), stages.end(), AsksForPhase);
    const int count = static_cast<int>(stages.size());
    bool generatedLeft = false;
    // Either procedure leaves at most three stages in place of the defined one, so the last three
    // are enough to look at. With 6 stages these are 3, 4 and 5. Stage 0 is left out.
    for (int k = std::max(1, count - 3); k < count; ++k)
        generatedLeft = generatedLeft || AsksForPhase(stages[k]);
    // Only an earlier set of this run that reached the phase generated stages
    // and kept the stage as defined.
    const bool earlierPhase = first != stages.end() &&
                              m_pModel->IntegralBridgeReplacedStage(static_cast<std::size_t>(first - stages.begin()),
                                                                    static_cast<std::size_t>(m_nResultSet));
    // With generated stages 3, 4 and 5, the erase leaves 0 to 2 and the stored copy returns as
    // stage 3. The iterator `first` is invalid after the erase and must not be used below. The
    // generated struts go too, so that they don't pile up from set to set.
    if (generatedLeft && earlierPhase) {
        // The generated stages of an earlier run go; the stage as defined comes back.
        stages.erase(first, stages.end());
        stages.push_back(m_pModel->IBStageCopy());
        std::erase_if(m_pModel->m_struts, [](const VekKervStrut& s) { return s.IsIBAGneratedStrut(); });
    }
    // Only the last stage can start the phase; the same setting on an earlier stage has no effect
    // here.
    if (!stages.empty() && AsksForPhase(stages.back())) {
        IBRequested = true;
        IBStageIndex = static_cast<int>(stages.size()) - 1;
    }
    // The data check guards DeckStrut(), which would index outside the strut list for a bad deck
    // index. IBRequested stays true in that case, and IntegralBridgePhase repeats the check and
    // reports the problem. The strut is saved here, before the phase takes it out of service, for
    // RestoreDeckStrut to read.
    if (IBRequested && IntegralBridgeDataProblem().isEmpty()) {
        ResultSet().m_IBResults.SetOriginalStrut(DeckStrut());
        IBDeckPrestress = static_cast<float>(DeckStrut().GetPrestress());
    }
}

// Clearing m_bContinue is what stops the iteration loops and makes later passes return at once.
// The reason goes to the last stage result of the set, so at least one result must exist.
void CKervAnalysis::FailIntegralBridge(const QString& message)
{
    m_bContinue = false;
    m_nStatus = AnalysisStatus::IntegralBridgeDH;
    m_pCallback->AddMessage(message);
    // The stage keeps the reason with its status, as every failed stage does.
    VekKervResult& failed = ResultSet().m_vResults.back();
    failed.SetError(AnalysisStatus::IntegralBridgeDH);
    failed.m_vIterLog.push_back(message);
}

// Puts back just the two stage numbers that IntegralBridgePhase overwrites; the strut's other
// values are left as they are.
void CKervAnalysis::RestoreDeckStrut()
{
    const VekKervStrut& original = ResultSet().m_IBResults.GetOriginalStrut();
    DeckStrut().SetStageIn(original.GetStageIn());
    DeckStrut().SetStageOut(original.GetStageOut());
}

void CKervAnalysis::IntegralBridgePhase(int)
{
    const QString problem = IntegralBridgeDataProblem();
    if (!problem.isEmpty()) {
        FailIntegralBridge(problem);
        return;
    }
    IBInProgress = true;
    StageResult(IBStageIndex).SetIsIBAStage(true);
    // This reference points into the stage list, which grows as soon as a pass appends a stage.
    // Its last use must stay ahead of the procedures below.
    const VekKervStage& ibStage = m_pModel->m_stages[IBStageIndex];
    // The copy is taken before the first pass names and loads the stage in place. Later passes
    // build their stages from this copy, and PrepareIntegralBridge restores the defined stage from
    // it.
    m_pModel->IBStageCopy() = ibStage;
    // Saves the state at the end of the ordinary stages. The passes restore it before they run, so
    // that no pass starts from the displacements and forces of the one before.
    CacheIBAResultVariables();
    VekKervSetResult& set = ResultSet();
    set.m_IBResults.SetOriginalIBStage(ibStage);
    set.m_vIBIterLeft.clear();
    set.m_vIBIterRight.clear();
    // The generated thermal struts take the deck strut's place.
    DeckStrut().SetStageIn(-1);
    DeckStrut().SetStageOut(-1);
    m_pModel->m_workStages[4] = m_pModel->m_workStages[3] = m_pModel->IBStageCopy();
    if (m_pModel->m_integralBridgeData.GetAnalysisFull_PD6694())
        RunPD6694Procedure();
    else
        RunLegacyProcedure();
    // Reached after a failure too, as both procedures report one through m_bContinue and simply
    // return. The deck strut is thus restored in either case.
    IBInProgress = false;
    // The deck strut is back in service for the next factor set of the run.
    RestoreDeckStrut();
}

// Called before the at-rest run, which needs the depths for its zone nodes, and again after it, so
// that the first real pass starts from the input values.
void CKervAnalysis::LoadIBValues()
{
    const VekKervIntegralBridgeData& ib = m_pModel->m_integralBridgeData;
    IBHBack = static_cast<float>(ib.GetInitialHback());
    IBHFront = static_cast<float>(ib.GetInitialHfront());
    IBDBack = static_cast<float>(ib.GetInitialDback());
    IBDFront = static_cast<float>(ib.GetInitialDfront());
    IBMaxIterations = ib.GetMaxIter();
    IBDbyHTolerance = static_cast<float>(ib.GetDbyHTol());
}

// Analyses one generated stage without thermal load, fills the at-rest profile and removes the
// stage again. On false, m_bContinue is already cleared and the caller must give up the phase.
bool CKervAnalysis::RunAtRestProfile(bool pd6694)
{
    RestoreIBAResultVariables();
    if (pd6694)
        IBA_PD6694_1(true, true);
    else
        IBA_Legacy(true);
    if (!m_bContinue) {
        m_pCallback->AddMessage(kAtRestFailed);
        return false;
    }
    // Pe of the last ordinary stage: its horizontal effective pressures.
    const std::vector<VekKervNodeResult>& before = StageResult(IBStageIndex - 1).m_vNodeResults;
    // Each node gets a fresh default result first, so nodes without a result in the earlier stage
    // keep the default and nothing is left from an earlier profile.
    IBAtRestProfile.assign(m_pModel->m_stages[0].m_vNodes.size(), VekKervNodeResult());
    for (size_t i = 0; i < IBAtRestProfile.size() && i < before.size(); ++i) {
        IBAtRestProfile[i].SetK0HeffLeft(before[i].m_dHorizStressLeft);
        IBAtRestProfile[i].SetK0HeffRight(before[i].m_dHorizStressRight);
    }
    RemoveIBAGeneratedStages(false);
    return true;
}

// The factor 0.005 is the percentage (0.01) times the half of the mean. With a tolerance of 5,
// depths of 6.0 and 6.2 m give 5 x 0.005 x 12.2 = 0.305, which covers the difference of 0.2, so
// they count as settled. Depths of 6.0 and 6.4 m give 0.31 against 0.4 and do not.
bool CKervAnalysis::DepthSettled(float h, float H) const
{
    // H' sets which nodes take the integral-bridge pressures: within the tolerance of its mean.
    return IBDbyHTolerance * 0.005 * std::abs(h + H) >= std::abs(h - H);
}

// Compares the pair a pass was given (the last record) with the pair measured from it (d, h). With
// a tolerance of 5, 0.012 / 6.0 = 0.00200 against 0.0126 / 6.1 = 0.00207 differs by about 0.00007,
// within 5 % of the mean, about 0.00010. The depths pass as well, so this has converged. The list
// must not be empty.
bool CKervAnalysis::IBConverged(const std::vector<VekKervIBIterDetails>& list, float d, float h) const
{
    const float D = static_cast<float>(list.back().GetD());
    const float H = static_cast<float>(list.back().GetH());
    const float used = std::abs(D / H);
    const float computed = std::abs(d / h);
    const float mean = static_cast<float>(0.5 * (computed + used));
    // K* follows d'/H' and acts down to H': both must have settled, or a pass
    // that happens to give back its own d'/H' would stop on the guessed depth.
    return IBDbyHTolerance * 0.01 * mean >= std::abs(computed - used) && DepthSettled(h, H);
}

// Settles the back side first with pairs of winter and summer stages, then the front side with one
// further winter stage on top of the kept back pair. Each measured d' and H' is fed straight into
// the next pass, without averaging.
void CKervAnalysis::RunPD6694Procedure()
{
    const VekKervIntegralBridgeData& ib = m_pModel->m_integralBridgeData;
    VekKervSetResult& set = ResultSet();
    IBBackSide = IBFrontSide = true;
    LoadIBValues();
    // Until a pass has worked out strains node by node, every node starts from the same ratio,
    // that of the back side.
    IBNodeRotationalStrain.assign(m_pModel->m_stages[0].m_vNodes.size(), ib.GetInitialDback() / ib.GetInitialHback());
    if (ib.UseAtRestProfileAsPeFromLastNonIBAStage() && !RunAtRestProfile(true))
        return;
    LoadIBValues();
    // Both lists get their starting record before any pass runs, because the convergence tests
    // read the last record.
    AppendIterRecord(set.m_vIBIterLeft, IBDBack, IBHBack);
    AppendIterRecord(set.m_vIBIterRight, IBDFront, IBHFront);
    IBLeftIterationCount = IBRightIterationCount = IBIterationCount = 1;
    // The back pair is settled with the ground in front as it stood after the
    // ordinary stages: were the front's densified zone modelled with its
    // starting guess, the back's answer would rest on that guess, which the
    // back passes never revisit. The front then settles from the back's
    // answer, with both zones in place.
    IBFrontSide = false;
    RestoreIBAResultVariables();
    IBA_PD6694_1(true, false);
    while (m_bContinue) {
        ++IBLeftIterationCount;
        ++IBIterationCount;
        // Tested before the iteration limit, so the last permitted pass can still converge.
        if (IBConverged(set.m_vIBIterLeft, IBDBack, IBHBack)) {
            // Converged: keep the values the converged pass was given.
            IBDBack = static_cast<float>(set.m_vIBIterLeft.back().GetD());
            IBHBack = static_cast<float>(set.m_vIBIterLeft.back().GetH());
            // From here on the saved state is the one after the converged back pair, which is
            // where each front pass has to start.
            CacheIBAResultVariables();
            break;
        }
        // The count begins at 1 for the first pass and is raised after each pass. A limit of 10
        // therefore allows ten passes: after the tenth the count is 11 and the analysis fails.
        if (IBLeftIterationCount > IBMaxIterations) {
            FailIntegralBridge(kLeftNotConverged);
            break;
        }
        // The order matters: record the measured pair as the next input, drop the generated
        // stages, restore the saved state, then run. IBDBack and IBHBack are not reset, so they
        // carry the new values into the pass.
        AppendIterRecord(set.m_vIBIterLeft, IBDBack, IBHBack);
        RemoveIBAGeneratedStages(false);
        RestoreIBAResultVariables();
        IBA_PD6694_1(true, false);
    }
    IBFrontSide = true;
    RestoreIBAResultVariables();
    // After a failure on the left this returns at once, because m_bContinue is false, and the loop
    // below is not entered.
    IBA_PD6694_1(false, false);
    while (m_bContinue) {
        ++IBRightIterationCount;
        ++IBIterationCount;
        if (IBConverged(set.m_vIBIterRight, IBDFront, IBHFront)) {
            IBDFront = static_cast<float>(set.m_vIBIterRight.back().GetD());
            IBHFront = static_cast<float>(set.m_vIBIterRight.back().GetH());
            return;
        }
        if (IBRightIterationCount > IBMaxIterations) {
            FailIntegralBridge(kRightNotConverged);
            return;
        }
        AppendIterRecord(set.m_vIBIterRight, IBDFront, IBHFront);
        // Keeps the left pair, so only the front's winter stage is analysed again.
        RemoveIBAGeneratedStages(true);
        RestoreIBAResultVariables();
        IBA_PD6694_1(false, false);
    }
}

// With nodal rotational strains, the change of d' itself is measured against the largest
// displacement of the last stage. For a largest displacement of 0.020 and a tolerance of 5 the
// limit is 0.001, so a change of 0.0008 passes. Otherwise the d'/H' ratios are compared with their
// mean, as in IBConverged. H' must have settled in both cases.
bool CKervAnalysis::LegacyConverged(const std::vector<VekKervIBIterDetails>& list, float d, float h) const
{
    const float D = static_cast<float>(list.back().GetD());
    const float H = static_cast<float>(list.back().GetH());
    float reference = 0.0f;
    float error = 0.0f;
    if (m_pModel->m_integralBridgeData.UseNodalRotationalStrain()) {
        reference = static_cast<float>(std::abs(ResultSet().m_vResults.back().GetMaxDisp()));
        error = std::abs(d - D);
    } else {
        reference = 0.5f * (std::abs(d / h) + std::abs(D / H));
        error = std::abs(std::abs(d / h) - std::abs(D / H));
    }
    return reference * IBDbyHTolerance * 0.01 >= error && DepthSettled(h, H);
}

// Treats one side only, the back or the front as the input says, and repeats the whole cycle of
// three generated stages until d' and H' settle.
void CKervAnalysis::RunLegacyProcedure()
{
    const VekKervIntegralBridgeData& ib = m_pModel->m_integralBridgeData;
    VekKervSetResult& set = ResultSet();
    IBBackSide = ib.IsAnalysisAtWallBack();
    IBFrontSide = !IBBackSide;
    LoadIBValues();
    const double strain = IBBackSide ? ib.GetInitialDback() / ib.GetInitialHback()
                                     : ib.GetInitialDfront() / ib.GetInitialHfront();
    IBNodeRotationalStrain.assign(m_pModel->m_stages[0].m_vNodes.size(), strain);
    if (ib.UseAtRestProfileAsPeFromLastNonIBAStage() && !RunAtRestProfile(false))
        return;
    LoadIBValues();
    std::vector<VekKervIBIterDetails>& list = IBBackSide ? set.m_vIBIterLeft : set.m_vIBIterRight;
    // References to the members that MeasureSide overwrites. After each pass d and h hold the
    // measured values without being copied, while the last record in the list still holds those
    // the pass was given.
    float& d = IBBackSide ? IBDBack : IBDFront;
    float& h = IBBackSide ? IBHBack : IBHFront;
    AppendIterRecord(list, d, h);
    IBIterationCount = 1;
    RestoreIBAResultVariables();
    IBA_Legacy(false);
    while (m_bContinue) {
        ++IBIterationCount;
        if (LegacyConverged(list, d, h))
            return;
        if (IBIterationCount > IBMaxIterations) {
            FailIntegralBridge(kLegacyNotConverged);
            return;
        }
        AppendIterRecord(list, d, h);
        RemoveIBAGeneratedStages(false);
        RestoreIBAResultVariables();
        IBA_Legacy(false);
    }
}

// Keeps the stage list and the result list the same length and moves m_nStage on to the new stage,
// which GiveIBValues then addresses. References to stages or results taken before the call may be
// invalid after it.
void CKervAnalysis::AppendIBStage()
{
    m_pModel->m_stages.push_back(m_pModel->IBStageCopy());
    ResultSet().m_vResults.emplace_back().SetIsIBAStage(true);
    const int n = static_cast<int>(m_pModel->m_stages.size());
    m_pModel->SetPlotList(n - 1, n - 1, m_nResultSet);
    ++m_nStage;
}

void CKervAnalysis::NameIBStage(int stage, const QString& title)
{
    m_pCallback->OnIntegralBridgeProgress(title);
    // The progress log takes the title as a line; the stage's name is the title alone.
    const QString name = title.trimmed();
    m_pModel->m_stages[stage].SetName(name);
    StageResult(stage).SetIBAStageName(name);
}

// Writes to stage m_nStage, so a new stage must be appended first. A side that is not asked for
// keeps what the stage already holds.
void CKervAnalysis::GiveIBValues(bool back, bool front)
{
    VekKervStage& stage = m_pModel->m_stages[m_nStage];
    if (back) {
        stage.SetHBack(IBHBack);
        stage.SetDBack(IBDBack);
    }
    if (front) {
        stage.SetHFront(IBHFront);
        stage.SetDFront(IBDFront);
    }
}

// Turns formation level and H' into node numbers. With the formation at -5 m and H' = 6 m, the
// densified zone ends at the last node at or above -11 m. The numbers don't follow H' by
// themselves and must be set again when it changes.
void CKervAnalysis::SetZoneNodes(bool left, bool right)
{
    if (left) {
        const double L = FormationLevel(true);
        m_pModel->m_nIBLeftExcavNode = NodeAtOrAbove(L);
        m_pModel->m_nIBLeftDensifiedNode = NodeAtOrAbove(L - IBHBack);
    }
    if (right) {
        const double R = FormationLevel(false);
        m_pModel->m_nIBRightExcavNode = NodeAtOrAbove(R);
        m_pModel->m_nIBRightDensifiedNode = NodeAtOrAbove(R - IBHFront);
    }
}

// Gets d' and H' from the last two stages of the list, so it must run straight after the second of
// them has been analysed. The results replace the side's current values and become the input of
// the next pass.
void CKervAnalysis::MeasureSide(bool leftSide)
{
    const int last = static_cast<int>(m_pModel->m_stages.size()) - 1;
    float d = 0.0f, H = 0.0f;
    CalculateDandH(StageResult(last), StageResult(last - 1), leftSide, d, H);
    const std::vector<VekKervNode>& nodes = m_pModel->m_stages[0].m_vNodes;
    // With the formation at -5 m and the bottom node at -17 m, this is the case of H' = 12 m.
    if (!nodes.empty() && Pelix::SameLevel(FormationLevel(leftSide) - H, nodes.back().m_dLevel))
        // Say why a d'/H' may come out near 0: where the pressures never come back to the
        // at-rest profile (as in ground the dig has unloaded), the search ends at the bottom node.
        m_pCallback->AddMessage(QString::asprintf(
            "%s side: the effective pressures stay off the at-rest profile down to the bottom of the model, so H' "
            "runs to the bottom node, %.2f m below the formation level, and d' is read at its mid-depth.\r\n",
            leftSide ? "Left" : "Right", static_cast<double>(H)));
    if (leftSide) {
        // The error has to be worked out before the members are overwritten below, as they still
        // hold the values this pass was given.
        const float error = std::abs(std::abs(IBDBack / IBHBack) - std::abs(d / H));
        m_pCallback->AddMessage(
            QString::asprintf("\r\nLeft side: d' = %.2f mm, H' = %.2f m, d'/H' = %.2e, d'/H' error = %.2e\r\n",
                              d * 1000.0, static_cast<double>(H), static_cast<double>(d / H),
                              static_cast<double>(error)));
        IBDBack = d;
        IBHBack = H;
    } else {
        const float error = std::abs(IBDFront / IBHFront - d / H);
        m_pCallback->AddMessage(
            QString::asprintf("Right side: d' = %.2f mm, H' = %.2f m, d'/H' = %.2e, d'/H' error = %.2e\r\n",
                              d * 1000.0, static_cast<double>(H), static_cast<double>(d / H),
                              static_cast<double>(error)));
        IBDFront = d;
        IBHFront = H;
    }
}

// A left pass analyses the last stage in place as a half-cycle winter contraction, then appends a
// full summer expansion and measures the back. A right pass appends one full winter contraction to
// that pair and measures the front. The caller restores the saved state and removes old stages
// beforehand.
void CKervAnalysis::IBA_PD6694_1(bool leftPass, bool atRest)
{
    if (!m_bContinue)
        return;
    m_pModel->m_workStages[1] = m_pModel->IBStageCopy();
    if (leftPass) {
        const int n = static_cast<int>(m_pModel->m_stages.size());
        SetZoneNodes(true, true);
        GiveIBValues(true, IBFrontSide);
        m_pModel->SetPlotList(n - 1, n - 1, m_nResultSet);
        QString title;
        if (atRest) {
            title = QStringLiteral("K0 PRESSURE CALCS - INITIAL WINTER CONTRACTION\r\n");
        } else {
            ApplyThermalLoad(true, false);
            title = Titled("INITIAL WINTER CONTRACTION - d'/H' ITERATION (LEFT): %d\r\n", IBLeftIterationCount);
        }
        NameIBStage(n - 1, title);
        AnalyseIBStage(n - 1, atRest, true);
        // The at-rest run needs just this one stage, with no thermal load on it, and measures
        // nothing.
        if (!m_bContinue || atRest)
            return;
        AppendIBStage();
        ApplyThermalLoad(false, true);
        GiveIBValues(true, IBFrontSide);
        NameIBStage(m_nStage, Titled("SUMMER EXPANSION - d'/H' ITERATION (LEFT): %d\r\n", IBLeftIterationCount));
        AnalyseIBStage(m_nStage, false, false);
        if (m_bContinue)
            MeasureSide(true);
        return;
    }
    AppendIBStage();
    ApplyThermalLoad(false, false);
    // Both sides get their values: the back its converged pair, the front the pair being iterated.
    GiveIBValues(true, true);
    NameIBStage(m_nStage, Titled("WINTER CONTRACTION - d'/H' ITERATION (RIGHT): %d\r\n", IBRightIterationCount));
    AnalyseIBStage(m_nStage, atRest, true);
    if (m_bContinue) {
        m_pModel->m_nIBRightDensifiedNode = NodeAtOrAbove(FormationLevel(false) - IBHFront);
        MeasureSide(false);
    }
}

// Runs a half cycle in place and two full cycles as appended stages. The back side starts with
// expansion and the front side with contraction, so the last stage moves in the same direction as
// the first.
void CKervAnalysis::IBA_Legacy(bool atRest)
{
    if (!m_bContinue)
        return;
    m_pModel->m_workStages[1] = m_pModel->IBStageCopy();
    const bool back = !IBFrontSide;
    const int n = static_cast<int>(m_pModel->m_stages.size());
    SetZoneNodes(back, !back);
    GiveIBValues(back, !back);
    QString title;
    if (atRest) {
        title = back ? QStringLiteral("K0 PRESSURE CALCULATIONS - INITIAL SUMMER EXPANSION\r\n")
                     : QStringLiteral("K0 PRESSURE CALCULATIONS - INITIAL WINTER CONTRACTION\r\n");
    } else {
        ApplyThermalLoad(true, back);
        title = back ? QStringLiteral("INITIAL SUMMER EXPANSION\r\n") : QStringLiteral("INITIAL WINTER CONTRACTION\r\n");
    }
    NameIBStage(n - 1, title);
    AnalyseIBStage(n - 1, atRest, IBFrontSide);
    if (!m_bContinue || atRest)
        return;
    // A full cycle against the initial direction, then back again.
    const char* winter = "WINTER CONTRACTION - d'/H' ITERATION %d\r\n";
    const char* summer = "SUMMER EXPANSION - d'/H' ITERATION %d\r\n";
    // For the back side this runs winter, then summer; for the front side summer, then winter.
    // AnalyseIBStage takes a contraction flag, hence the negation of the expansion flag below.
    for (const bool expansion : {!back, back}) {
        AppendIBStage();
        ApplyThermalLoad(false, expansion);
        GiveIBValues(back, !back);
        NameIBStage(m_nStage, Titled(expansion ? summer : winter, IBIterationCount));
        AnalyseIBStage(m_nStage, false, !expansion);
        if (!m_bContinue)
            return;
    }
    // Compares the two full-cycle stages; the initial half cycle has no part in d' and H'.
    MeasureSide(back);
}
