/*
 * Runs one factor set of a wall model through its construction stages and leaves the outcome in
 * one result set of the same model. Do() resets the arrays of the run, then takes each stage
 * through SetUp(), AnalyseStage() and StoreStageResult(). A later stage starts from the stored
 * displacements, rotations, frozen pore pressures and maxima of the stage before, so the stages
 * must run in order. m_nStatus and m_bContinue are shared by the steps: a failing step sets both,
 * the steps after it are skipped, and the loop ends once the stage has been stored. The large
 * matrices live in a workspace that lasts for the run.
 */
#include "calc/CKervAnalysis.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"

#include "calc/ZenfMatrixFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Pelix::Data;
using Pelix::VekGlobal::FactorType;

// One directory for the whole process, not one per analysis; the benches assign it before they
// construct an analysis.
QString CKervAnalysis::DataFileDir;

// A null callback is replaced by the shared dummy, so the rest of the class calls m_pCallback
// without a check. The model is changed in place by the run. Neither index is checked here or
// where it is used.
CKervAnalysis::CKervAnalysis(IAnalysisCallback* callback, KervData* model, int factorSet, int resultSet,
                             bool reuseResultSet)
    : m_pCallback(callback ? callback : &DummyAnalysisCallback::Instance()),
      m_pModel(model),
      m_bReuseResultSet(reuseResultSet),
      m_nResultSet(resultSet),
      m_nFactorSet(factorSet)
{
    Pelix::Matrix::UseMachineIndependentBlocking();
}

CKervAnalysis::~CKervAnalysis() = default;

// The soil stiffness and ZENF work matrices are sized for the first stage of
// a continuum model; the spring model never reads them. A new size forgets
// what the keys held.
void CKervAnalysis::Workspace::Size(int n, bool continuum)
{
    // With an unchanged size nothing is touched: the matrices keep their contents from the stage
    // before, which is what the keys vouch for.
    if (wallStiffness.rows() != n) {
        for (Matrix* m : {&wallStiffness, &rotationFlexibility, &momentTransfer, &totalFlexibility, &bandProduct,
                          &totalStiffness})
            m->setZero(n, n);
        for (Matrix* m : {&couplingBand, &rotationBand, &translationBand, &strutCoupling, &strutRotation})
            m->setZero(3, n);
        // Emptying these makes the row test below true for a continuum model, which then gets new
        // ones of size n, while a spring model holds no memory for them.
        for (Matrix* m : {&zenfNodeWork, &leftSoil, &rightSoil, &soilFlexibility})
            m->resize(0, 0);
        // The matrices have just been zeroed, so a key left standing could match and pass zeros
        // off as finished work.
        wallKey.clear();
        soilKey = {};
    }
    if (continuum && leftSoil.rows() != n) {
        for (Matrix* m : {&zenfNodeWork, &leftSoil, &rightSoil, &soilFlexibility})
            m->setZero(n, n);
        zenfWork.setZero(ZenfMatrixFile::GridSize, ZenfMatrixFile::GridSize);
    }
}

// Tells whether a result computed from these inputs still stands. On false the new inputs are
// already stored as the key, so the caller must then do the computation, or the next call would
// report a match for work never done.
bool CKervAnalysis::KeepKey(std::vector<double>& key, const std::vector<double>& inputs)
{
    // The sizes are compared first so that memcmp stays within both arrays. The comparison is by
    // bits: 0.0 and -0.0 count as different and merely cost a recomputation, whereas a NaN matches
    // itself, which == would not allow.
    if (key.size() == inputs.size() && std::memcmp(key.data(), inputs.data(), inputs.size() * sizeof(double)) == 0)
        return true;
    key = inputs;
    return false;
}

bool CKervAnalysis::InvertMatrix(Matrix& matrix)
{
    return Pelix::Matrix::InvertFullPivoting(matrix);
}

VekPartialFactorSet& CKervAnalysis::FactorSet() const
{
    return m_pModel->m_factorSets[m_nFactorSet];
}

VekKervSetResult& CKervAnalysis::ResultSet() const
{
    return m_pModel->m_setResults[m_nResultSet];
}

// The reference points into a vector that Do() extends by one entry per stage, so it must not be
// held from one stage to the next.
VekKervResult& CKervAnalysis::StageResult(int stage) const
{
    return ResultSet().m_vResults[stage];
}

double CKervAnalysis::Factor(int type) const
{
    return FactorSet().GetFactor(static_cast<FactorType>(type), true);
}

double CKervAnalysis::Level(int node) const
{
    return m_Stage.m_vNodes[node].m_dLevel;
}

// Reads the stage copy that SetUp() makes, so the answer belongs to the stage last set up.
bool CKervAnalysis::UsesSprings() const
{
    return m_Stage.m_Analysis.m_nAnalysisMethod == SoilModelSprings;
}

// Reports through the callback which features the model uses. Only the last stage is asked about
// integral bridge and seismic settings, because Do() acts on them in that stage alone.
void CKervAnalysis::DoLogging()
{
    m_pCallback->LogFeature(QStringLiteral("analyse"));
    m_pCallback->LogFeature(QStringLiteral("feature::factored::") +
                            Pelix::VekGlobal::FactorSetParam::String(FactorSet().m_nType));
    if (!m_pModel->m_wallLoads.empty())
        m_pCallback->LogFeature(QStringLiteral("feature::wall_loads"));
    if (m_pModel->m_stages.empty())
        return;
    const VekKervStage& last = m_pModel->m_stages.back();
    if (last.m_Analysis.GetIntegralBridgeCalcs()) {
        const VekKervIntegralBridgeData& ib = m_pModel->m_integralBridgeData;
        m_pCallback->LogFeature(QStringLiteral("feature::integral_bridge"));
        m_pCallback->LogFeature(ib.GetAnalysisFull_PD6694() ? QStringLiteral("feature::integral_bridge::full")
                                                            : QStringLiteral("feature::integral_bridge::legacy"));
        const QString advanced = QStringLiteral("feature::integral_bridge::Advanced::");
        if (ib.UseOCRInK0())
            m_pCallback->LogFeature(advanced + QStringLiteral("OCR_Enhanced_K0"));
        if (ib.UseAtRestProfileAsPeFromLastNonIBAStage())
            m_pCallback->LogFeature(advanced + QStringLiteral("EP_LastStage_K0"));
        if (std::abs(ib.m_dIntersectionTolerance) > 0.001)
            m_pCallback->LogFeature(advanced + QStringLiteral("Intersection_Tolerance"));
        if (ib.UseNodalRotationalStrain())
            m_pCallback->LogFeature(advanced + QStringLiteral("Nodal_Rotational_Strain"));
        if (ib.m_bUseThresholdStrainForH)
            m_pCallback->LogFeature(advanced + QStringLiteral("Nodal_Rotational_Strain_Based_H"));
    }
    if (last.m_Seismic.GetDoSeismic()) {
        if (last.m_Seismic.m_nMethod == 0)
            m_pCallback->LogFeature(QStringLiteral("feature::seismic::MO"));
        else if (last.m_Seismic.m_nMethod == 1)
            m_pCallback->LogFeature(QStringLiteral("feature::seismic::woods"));
    }
}

// Turns each wall load into node forces, scaled by the factor of its load type. Do() calls it once
// for all loads and then before each stage for the seismic ones, since those of the last stage are
// generated only when that stage is reached.
void CKervAnalysis::CalcWallLoadForces(bool seismicOnly)
{
    // The levels come from the first stage and serve the loads of every stage, so the stages have
    // to share one mesh.
    std::vector<double> levels;
    for (const VekKervNode& node : m_pModel->m_stages[0].m_vNodes)
        levels.push_back(node.m_dLevel);
    const bool autoNodes = m_pModel->m_nodeGenParams.IsNodeGenerationAutomatic() != 0;
    for (VekKervWallLoad& load : m_pModel->m_wallLoads)
        if (!seismicOnly || load.GetIsSeismic())
            load.CalcNodeForces(levels, autoNodes, Factor(load.m_nLoadType));
}

void CKervAnalysis::AllocateRunArrays()
{
    // Do() takes this count from the first stage. SetUp() reads the count again for each stage but
    // does not resize these arrays, so no stage may have more nodes than the first. In the
    // two-column arrays indexed by side, column 0 is the left side and column 1 the right.
    const int n = m_nNodes;
    m_NodeFlags = IntPairs::Zero(n, 2);
    m_Cohesion = Pairs::Zero(n, 2);
    m_SoilForce = Pairs::Zero(n, 2);
    m_NodePair = Pairs::Zero(n, 2);
    m_UniformStress = Pairs::Zero(n, 2);
    m_StripStress = Pairs::Zero(n, 2);
    m_StripIncrement = Pairs::Zero(n, 2);
    m_WedgeForce = Pairs::Zero(n, 2);
    for (Eigen::VectorXd* v : {&m_vElementLength, &m_vTributary, &m_vBendingMoment, &m_vWallShear, &m_vWallMoment,
                               &m_vNodalMoment, &m_vDisplacement, &m_vIncrement, &m_vRotationIncrement,
                               &m_vRotation, &m_vOutOfBalance, &m_vNodalForce})
        *v = Eigen::VectorXd::Zero(n);
    m_NodeState.assign(n, SideSlots{});
    m_vSurchargeKaDepth.assign(m_pModel->m_surcharges.size(), 0.0);
    m_vSurchargeAssigned.assign(m_pModel->m_surcharges.size(), 0.0);
    m_nZenfSize = ZenfMatrixFile::GridSize;
    m_bOutOfBalance = false;
    // A new workspace per run starts with empty keys, so nothing computed for an earlier run can
    // be reused.
    m_Work = std::make_unique<Workspace>();
}

void CKervAnalysis::PrepareResultSet()
{
    VekKervSetResult fresh;
    fresh.TakeFactorSet(FactorSet(), m_nFactorSet + 1);
    // Without reuse a set is appended, yet ResultSet() goes on using the index given to the
    // constructor, so the caller must pass the index the new set will have.
    if (!m_bReuseResultSet)
        m_pModel->m_setResults.push_back(fresh);
    // Reuse on a model without results still needs a set to fill: a bench passing index 0 gets it
    // created on the first run and refilled on later ones.
    if (m_pModel->m_setResults.empty())
        m_pModel->m_setResults.push_back(fresh);
    // Stage results are addressed by stage number and appended one by one, so the list has to
    // start empty for entry s to be stage s.
    ResultSet().m_vResults.clear();
    ResultSet().m_vSeismicLoads.clear();
}

// Returns false when a stage failed. The result set then ends with the failed stage, which holds
// its status and log: a failure in stage 2, counted from 0, leaves three entries.
bool CKervAnalysis::Do()
{
    m_bContinue = true;
    m_nStatus = AnalysisStatus::Success;
    m_nNodes = static_cast<int>(m_pModel->m_stages[0].m_vNodes.size());
    // Generated seismic loads belong to the run that makes them: none of an
    // earlier run, or of a stage no longer seismic, may act in this one.
    m_pModel->DeleteSeismicLoads();
    CalcWallLoadForces(false);
    m_pModel->CreateMaterialBackup();
    m_fEffectsFactor = static_cast<float>(FactorSet().AppliedEffectsFactor());
    AllocateRunArrays();
    PrepareResultSet();
    PrepareIntegralBridge();

    const int stageCount = static_cast<int>(m_pModel->m_stages.size());
    for (int s = 0; s < stageCount; ++s) {
        // The entry must exist before any step of the stage runs, because failure messages are
        // appended to the log of StageResult(m_nStage).
        ResultSet().m_vResults.emplace_back();
        m_nStage = s;
        const bool last = s == stageCount - 1;
        // The integral bridge setting counts in the last stage only, and it comes before the
        // seismic one: with both set, the break below skips the seismic branch.
        if (last && m_pModel->m_stages[s].m_Analysis.GetIntegralBridgeCalcs()) {
            IntegralBridgePhase(s); // analyses the last stage
            break;
        }
        m_bSeismicMOPassive = false;
        if (last && m_pModel->m_stages[s].m_Seismic.GetDoSeismic()) {
            GenerateSeismicLoads(s);
            const VekKervStage& stage = m_pModel->m_stages[s];
            m_bSeismicSide = stage.TopNode(0) >= stage.TopNode(1);
            m_bSeismicMOPassive = stage.m_Seismic.GetUseMOPassive();
        }
        // Gives node forces to seismic loads generated just above, which the call before the loop
        // could not have seen.
        CalcWallLoadForces(true);
        m_pCallback->OnStageStart(s);
        StageResult(s).m_vStrutResults.resize(m_pModel->m_struts.size());
        SetUp(s);
        if (m_bContinue)
            AnalyseStage(s);
        // Called for a failed stage too, so that its status and iteration count are recorded
        // before the loop ends.
        StoreStageResult(s);
        if (!m_bContinue)
            break;
    }
    m_pCallback->OnAnalysisComplete();
    return m_bContinue;
}

// Builds the soil matrices, adds the effect of the struts, combines both with the wall, iterates,
// and derives the wall forces last. Each step fills workspace matrices that later steps read, so
// the order is fixed, and m_bContinue is tested between steps so that none works on the output of
// a failed one.
void CKervAnalysis::AnalyseStage(int s)
{
    Workspace& m = *m_Work;
    m.Size(m_nNodes, !UsesSprings());
    SoilMatrix(StageResult(s), false, false);
    if (!m_bContinue)
        return;
    CheckMinEffStress();
    StrutEffects(m.rotationFlexibility, m.momentTransfer, m.wallStiffness, m.couplingBand, m.rotationBand,
                 m.translationBand);
    // A first stage in balance has nothing to solve: it skips the wall matrix and the iteration,
    // and its iteration count stays 0. Later stages always go through both.
    if (m_bContinue && (s > 0 || m_bOutOfBalance)) {
        WallMatrix(m.totalFlexibility, m.zenfWork, m.zenfNodeWork, m.leftSoil, m.rightSoil, m.wallStiffness,
                   m.momentTransfer, m.rotationFlexibility, m.couplingBand, m.rotationBand, m.translationBand);
        if (m_bContinue) {
            Iterate(m.totalFlexibility, m.leftSoil, m.rightSoil, StageResult(s), false, false);
            m_NodePair = m_SoilForce;
        }
    }
    using namespace AnalysisStatus;
    // A stage that did not converge or moved too far still gets its forces, and StoreStageResult()
    // keeps them and lets the run go on. The last two statuses listed also get forces here, but
    // StoreStageResult() ends the run on them.
    if (m_nStatus == Success || m_nStatus == ExcessiveDisplacement || m_nStatus == NoConvergence ||
        m_nStatus == IntegralBridgeDH || m_nStatus == 13)
        CalculateForces(m.momentTransfer, m.wallStiffness, m.rotationFlexibility, m.couplingBand, m.rotationBand,
                        m.translationBand);
}

void CKervAnalysis::StoreStageResult(int s)
{
    // The values are filled into a copy, which starts with the strut forces and log lines already
    // recorded for the stage, and moved back when complete.
    VekKervResult result = StageResult(s);
    result.m_nError = m_nStatus;
    result.m_nNumIt = m_nIterations;
    if (!UsesSprings()) {
        // Best-fit modulus line: the right side takes the left's value when undefined.
        auto rightOrLeft = [](double right, double left) {
            return std::abs(right) < 1e-6 || std::abs(right) > 1e16 ? left : right;
        };
        result.m_CalcDetail.m_dEGLeft = m_dBestFitModulus[0];
        result.m_CalcDetail.m_dEGRight = rightOrLeft(m_dBestFitModulus[1], m_dBestFitModulus[0]);
        result.m_CalcDetail.m_dEBLeft = m_dBestFitModulus[2];
        result.m_CalcDetail.m_dEBRight = rightOrLeft(m_dBestFitModulus[3], m_dBestFitModulus[2]);
    }
    using namespace AnalysisStatus;
    if (m_nStatus == Success || m_nStatus == ExcessiveDisplacement || m_nStatus == NoConvergence) {
        StoreNodeResults(result, s);
        StoreStrutResults(result, s);
    } else {
        m_bContinue = false;
    }
    StageResult(s) = std::move(result);
    // Runs after the move above because it inspects, and if need be clears, the stored entry and
    // not the local copy.
    FailOnNonFiniteResult(s);
    if (s > 0)
        m_vWallEI.resize(0);
}

// A value that is not a finite number fails the stage: its results go, so
// the model can still be stored and read back.
void CKervAnalysis::FailOnNonFiniteResult(int s)
{
    VekKervResult& result = StageResult(s);
    const QString problem = Pelix::FileIO::StorageProblem(result);
    if (problem.isEmpty())
        return;
    result.m_CalcDetail = VekKervCalcDetail();
    result.m_vNodeResults.clear();
    // The entries are blanked but their number is kept, since strut results are addressed by the
    // strut's index in the model.
    result.m_vStrutResults.assign(result.m_vStrutResults.size(), VekKervStrutResult());
    if (!m_bContinue)
        return; // failed already, with its own cause
    FailWithCause(AnalysisStatus::NotAnalysable,
                  QStringLiteral("The stage's results hold a value that is not a finite number (%1): check the "
                                 "model's data")
                      .arg(problem));
    // The status was copied into the result before this check, so the new one has to be written
    // again.
    result.m_nError = m_nStatus;
}

void CKervAnalysis::StoreNodeResults(VekKervResult& result, int s) const
{
    // Multiplies only the moments and shears of the wall; displacements, rotations, stresses and
    // pressures are stored without it.
    const float e = m_fEffectsFactor;
    auto single = [](double v) { return static_cast<float>(v); };
    // Below the toe there is no wall: the running sums there hold only the soil
    // column's residual out-of-balance, not a moment or shear of the wall.
    auto wallForce = [&](int i, double v) { return i < m_nWallNodes ? single(v) * e : 0.0f; };
    // The larger of this stage's slot 6 and the stored maximum of the stage before.
    auto maxSlot6 = [&](int i, int side) -> double {
        // Comparing with the stored maximum of one stage back is enough to give a running maximum:
        // 80, 60, 70 stores 80 each time. A zero restarts it: after 80, a stage with 0 stores 0,
        // and a following 50 stores 50.
        const double now = m_NodeState[i][side][VerticalStressStrip];
        if (now == 0.0 || s == 0)
            return now;
        const VekKervNodeResult& before = StageResult(s - 1).m_vNodeResults[i];
        const double earlier = side == 0 ? before.m_dMaxVertStressLeft : before.m_dMaxVertStressRight;
        return now > earlier ? now : earlier;
    };
    result.m_vNodeResults.resize(m_nNodes);
    for (int i = 0; i < m_nNodes; ++i) {
        VekKervNodeResult& r = result.m_vNodeResults[i];
        const SideSlots& state = m_NodeState[i];
        // The first stage stores its increment as the displacement; SetUpLaterStage() then starts
        // stage 1 from zero displacement.
        r.m_fDisplacement = single(s > 0 ? m_vDisplacement[i] : m_vIncrement[i]);
        r.m_fRotation = single(m_vRotation[i]);
        r.m_dVertStressLeft = state[0][VerticalStressStrip];
        r.m_dHorizStressLeft = state[0][HorizontalStress];
        r.m_dPorePressureLeft = m_vPorePressure[0][i];
        r.m_dVertStressRight = state[1][VerticalStressStrip];
        r.m_dHorizStressRight = state[1][HorizontalStress];
        r.m_dPorePressureRight = m_vPorePressure[1][i];
        r.m_fBendingMoment = wallForce(i, m_vBendingMoment[i]);
        r.m_fShearForce = wallForce(i, m_NodePair(i, 0));
        r.m_dActiveLeft = state[0][ActiveLimit];
        r.m_dPassiveLeft = state[0][PassiveLimit];
        r.m_dActiveRight = state[1][ActiveLimit];
        r.m_dPassiveRight = state[1][PassiveLimit];
        r.m_fStrutBendingMoment = wallForce(i, m_vNodalMoment[i]);
        r.m_fStrutShearForce = wallForce(i, m_NodePair(i, 1));
        r.m_nStatusLeft = m_NodeFlags(i, 0);
        r.m_nStatusRight = m_NodeFlags(i, 1);
        r.m_dVertEffStressLeft = state[0][VerticalStress];
        r.m_dVertEffStressRight = state[1][VerticalStress];
        r.m_dMaxVertStressLeft = maxSlot6(i, 0);
        r.m_dMaxVertStressRight = maxSlot6(i, 1);
    }
}

void CKervAnalysis::StoreStrutResults(VekKervResult& result, int s) const
{
    // Stored beside the strut forces and not multiplied into them here, unlike the wall moments
    // and shears in StoreNodeResults().
    const double factor = FactorSet().AppliedEffectsFactor();
    for (size_t j = 0; j < m_pModel->m_struts.size(); ++j) {
        const VekKervStrut& strut = m_pModel->m_struts[j];
        // The deck strut the generated thermal struts replace is out of the
        // model while they stand, yet keeps the largest force it carried.
        const bool replaced = IBInProgress && static_cast<int>(j) == DeckStrutIndex();
        const int stageIn = replaced ? ResultSet().m_IBResults.GetOriginalStrut().GetStageIn() : strut.m_nStageIn;
        // A negative stage means the strut is never installed; a stage beyond s means it is not in
        // yet. Its entry stays as it was.
        if (stageIn < 0 || stageIn > s)
            continue;
        VekKervStrutResult& r = result.m_vStrutResults[j];
        // The axial force is resolved by the strut's angle in degrees: 100 at 60 degrees gives 50
        // horizontally. The moment is read at the strut's node, whose number counts from 1.
        if (!replaced) {
            // Kept in double precision as the axial force is: a horizontal strut prints one number for both.
            r.m_dHorizForce = std::cos(M_PI * strut.m_dAngle / 180.0) * r.m_dStrutForce;
            r.m_dMoment = m_vNodalMoment[strut.m_nNodeStrut - 1];
        }
        // The force of largest size since the strut went in, with its sign (+ compression, - tension).
        for (int t = stageIn; t < s; ++t) {
            // Sizes are compared without sign but the signed value is kept: with 100 held so far,
            // earlier forces of 120 and -150 leave -150. On equal size the value already held
            // stays.
            const double earlier = StageResult(t).m_vStrutResults[j].m_dStrutForce;
            if (std::fabs(earlier) > std::fabs(r.m_dMaxForce))
                r.m_dMaxForce = earlier;
        }
        r.m_dFactor = factor;
    }
}

void CKervAnalysis::SetUp(int s)
{
    // A copy, so a change made to the model's stage after this point does not reach the steps that
    // read m_Stage.
    m_Stage = m_pModel->m_stages[s];
    m_nStage = s;
    m_nNodes = static_cast<int>(m_Stage.m_vNodes.size());
    m_nZenfSize = 101;
    m_nIterations = 0; // a stage in balance is not iterated
    // While this is 0, StoreNodeResults() writes zero wall moments and shears. SetUpLaterStage()
    // sets the real count.
    m_nWallNodes = 0;
    if (s == 0)
        SetUpFirstStage();
    else
        SetUpLaterStage(s);
    // Cohesion needs the material numbers, and the top water step overwrites pore pressures, so
    // both must follow the stage set-up above, which fills them.
    SetUpCohesion();
    SetUpTopWater(s);
    m_NodeFlags.setZero();
}

void CKervAnalysis::SetUpFirstStage()
{
    // The lists are emptied because the loop below appends; later stages overwrite the entries by
    // index and rely on there being one per node.
    for (int side = 0; side < 2; ++side) {
        m_vBoundaryDistance[side].clear();
        m_vMaterial[side].clear();
        m_vPorePressure[side].clear();
    }
    const int n = m_nNodes;
    const bool springs = UsesSprings();
    for (int i = 0; i < n; ++i) {
        const VekKervNode& node = m_Stage.m_vNodes[i];
        // Nodes run from the top downwards, so the lengths are positive; the last node has no
        // element below it and gets 0. Later stages do not recompute these lengths.
        m_vElementLength[i] = i + 1 < n ? node.m_dLevel - m_Stage.m_vNodes[i + 1].m_dLevel : 0.0;
        m_vMaterial[0].push_back(node.m_nLeftZone);
        m_vMaterial[1].push_back(node.m_nRightZone);
        m_vBoundaryDistance[0].push_back(springs ? node.m_dLeftSpringLength : m_Stage.m_Analysis.m_dBoundaryDistLeft);
        m_vBoundaryDistance[1].push_back(springs ? node.m_dRightSpringLength : m_Stage.m_Analysis.m_dBoundaryDistRight);
        m_vPorePressure[0].push_back(m_pModel->GetDataPWP(node.m_dLevel, m_Stage, 1));
        m_vPorePressure[1].push_back(m_pModel->GetDataPWP(node.m_dLevel, m_Stage, 2));
    }
    for (Eigen::VectorXd* v : {&m_vBendingMoment, &m_vWallMoment, &m_vWallShear, &m_vNodalMoment, &m_vDisplacement,
                               &m_vIncrement, &m_vRotationIncrement, &m_vRotation, &m_vOutOfBalance, &m_vNodalForce})
        v->setZero();
    SetTributaryLengths();
    BuildMaterialRecords();
    m_dDirectKpReciprocal = {1.0 / Factor(44), 1.0 / Factor(45)};
}

double CKervAnalysis::HalfElementBelow(int node) const
{
    // On springs the node below the toe holds only soil: the toe's springs,
    // limits and loads end at the toe, where the wall ends.
    return m_Stage.HalfElementBelow(node, m_nStage == 0);
}

void CKervAnalysis::SetTributaryLengths()
{
    for (int i = 0; i < m_nNodes; ++i)
        m_vTributary[i] = m_Stage.TributaryLength(i, m_nStage == 0);
}

// Makes one record per material, in the model's order, with the partial factors already applied,
// so that readers must not apply them again. Material number k reads record k - 1, as number 0
// stands for no soil.
void CKervAnalysis::BuildMaterialRecords()
{
    const double invTanFactor = 1.0 / Factor(0);
    m_vRecords.clear();
    for (const VekKervMaterial& mat : m_pModel->m_materials) {
        MaterialRecord r{};
        // Entered coefficients that are both 1 are those of a soil without friction, and select
        // the undrained strength factor: Ka = 1 and Kp = 1 take Factor(2), Ka = 0.33 and Kp = 3
        // take Factor(1).
        const bool undrained = std::abs(mat.m_dKa - 1.0) <= 1e-6 && std::abs(mat.m_dKp - 1.0) <= 1e-6;
        const double cohesionFactor = undrained ? Factor(2) : Factor(1);
        const bool calculated = (mat.m_nIEpc == 1);
        r[RecUnitWeight] = mat.m_dUnitWeight * Factor(3);
        r[RecE0] = mat.m_dEref * Factor(4);
        r[RecK0] = mat.m_dKref * Factor(43);
        // Calculated coefficients take the friction factor through invTanFactor, while entered
        // ones are used as given. Factor(42) scales the active coefficients only.
        r[RecKa] = Factor(42) * (calculated ? mat.CalculateKh(true, invTanFactor) : mat.m_dKa);
        r[RecKp] = calculated ? mat.CalculateKh(false, invTanFactor) : mat.m_dKp;
        r[RecKac] = Factor(42) * (calculated ? mat.CalculateKac(true, invTanFactor) : mat.m_dKac);
        r[RecKpc] = calculated ? mat.CalculateKpc(true, invTanFactor) : mat.m_dKpc;
        r[RecKr] = mat.m_dKratio;
        r[RecC0] = mat.m_dRefCohesion * cohesionFactor;
        r[RecY0] = mat.m_dRefLevel;
        r[RecCohesionGradient] = mat.m_dCohesionGradient * cohesionFactor;
        r[RecEGradient] = mat.m_dEGradient * Factor(4);
        r[RecDensifiedUnitWeight] =
            Factor(3) * (mat.m_cIBUseBulkUnitWeight ? mat.m_dUnitWeight : mat.m_dIBUnitWeight);
        r[RecPhiDesign] = mat.DesignPhi(invTanFactor);
        m_vRecords.push_back(r);
    }
}

// Replaces the stiffness in the records built for the first stage, with the same factor. Nothing
// puts the former values back, which suits its one caller here: the last stage.
void CKervAnalysis::ApplySeismicStiffness()
{
    for (size_t k = 0; k < m_vRecords.size(); ++k) {
        const VekKervMaterial& mat = m_pModel->m_materials[k];
        m_vRecords[k][RecE0] = Factor(4) * mat.m_Seismic.m_dSmallStrainE;
        m_vRecords[k][RecEGradient] = Factor(4) * mat.m_Seismic.m_dSmallStrainEGradient;
    }
}

void CKervAnalysis::SetUpLaterStage(int s)
{
    if (s == static_cast<int>(m_pModel->m_stages.size()) - 1 && m_Stage.m_Seismic.GetDoSeismic())
        ApplySeismicStiffness();
    const int n = m_nNodes;
    m_nWallNodes = n;
    // The first node with practically no stiffness is the toe and still counts as a wall node:
    // stiffnesses 50, 50, 50, 0, 0 give four wall nodes, 0 to 3. If no node falls below the limit,
    // all n count.
    for (int i = 0; i < n; ++i)
        if (m_Stage.m_vNodes[i].m_dEIVal < 1e-4) {
            m_nWallNodes = i + 1;
            break;
        }
    m_vWallEI.resize(m_nWallNodes);
    for (int i = 0; i < m_nWallNodes; ++i)
        m_vWallEI[i] = m_Stage.m_vNodes[i].m_dEIVal;
    SetTributaryLengths();

    const std::vector<VekKervNode>& before = m_pModel->m_stages[s - 1].m_vNodes;
    const VekKervResult& previous = StageResult(s - 1);
    for (int i = 0; i < n; ++i) {
        const VekKervNode& node = m_Stage.m_vNodes[i];
        // Soil placed in this stage gets a negative material number.
        m_vMaterial[0][i] = node.m_nLeftZone > 0 && before[i].m_nLeftZone == 0 ? -node.m_nLeftZone : node.m_nLeftZone;
        // The sign lasts for one stage only: a zone that goes from 0 to 3 is stored as -3 now and
        // as 3 in the next stage, when the stage before already has 3.
        m_vMaterial[1][i] =
            node.m_nRightZone > 0 && before[i].m_nRightZone == 0 ? -node.m_nRightZone : node.m_nRightZone;
        m_vBoundaryDistance[0][i] = m_Stage.m_Analysis.m_dBoundaryDistLeft;
        m_vBoundaryDistance[1][i] = m_Stage.m_Analysis.m_dBoundaryDistRight;
        m_vPorePressure[0][i] = m_pModel->GetDataPWP(node.m_dLevel, m_Stage, 1);
        m_vPorePressure[1][i] = m_pModel->GetDataPWP(node.m_dLevel, m_Stage, 2);
        m_vBendingMoment[i] = 0.0;
        m_vIncrement[i] = 0.0;
        m_vRotationIncrement[i] = 0.0;
        m_vOutOfBalance[i] = 0.0;
        // Stage-0 displacements do not carry on; rotations do.
        m_vDisplacement[i] = s == 1 ? 0.0 : previous.m_vNodeResults[i].m_fDisplacement;
        m_vRotation[i] = previous.m_vNodeResults[i].m_fRotation;
    }
}

void CKervAnalysis::SetUpCohesion()
{
    for (int side = 0; side < 2; ++side) {
        const VekKervAnalysis& settings = m_Stage.m_Analysis;
        const float depth = static_cast<float>(side == 0 ? settings.m_dSofteningDepthLeft : settings.m_dSofteningDepthRight);
        const float fraction = static_cast<float>(side == 0 ? settings.m_dStrengthRetentionLeft
                                                            : settings.m_dStrengthRetentionRight) /
                               100.0f;
        const double excavation = m_Stage.ExcavLevel(side);
        for (int i = 0; i < m_nNodes; ++i) {
            // The sign only marks soil placed in this stage; the record is found by the number's
            // size.
            const int k = std::abs(m_vMaterial[side][i]);
            if (k == 0) {
                m_Cohesion(i, side) = 0.0;
                continue;
            }
            const MaterialRecord& r = Record(k - 1);
            const double level = Level(i);
            // Strength changes linearly with depth below the reference level: 20 at level 0 with a
            // gradient of 2 gives 30 at level -5.
            double c = r[RecC0] + (r[RecY0] - level) * r[RecCohesionGradient];
            // Undrained cohesion reduced near the formation level.
            if (std::abs(depth) > 1e-4 && m_pModel->m_materials[k - 1].m_nDrain_Undrain == 2) {
                // Within the softening depth the strength rises linearly from 0 at the excavation
                // level to the retained fraction, which then holds further down. With a depth of 1
                // m and 50 % retained, 0.25 m down keeps 0.125 of c, and 1 m or deeper keeps 0.5.
                // The outer test on the depth also keeps the division from meeting zero.
                if (level < excavation - depth)
                    c = fraction * c;
                else
                    c = (fraction / depth) * (excavation - level) * c;
            }
            m_Cohesion(i, side) = c;
        }
    }
}

bool CKervAnalysis::IsFrozenPorePressure(int material) const
{
    return m_pModel->m_materials[material].IsFrozenPorePressure();
}

// Finds the top water node of each side and its pressure, and puts back frozen pore pressures. It
// overwrites the pressures SetUpLaterStage() has just computed and reads the results of the stage
// before, which must therefore be stored.
void CKervAnalysis::SetUpTopWater(int s)
{
    m_dTopWaterPressure = {0.0, 0.0};
    m_nTopWaterNode = {m_Stage.TopWaterNode(0), m_Stage.TopWaterNode(1)};
    std::array<bool, 2> frozenSeen{false, false};
    for (int k = 0; k < m_nNodes; ++k) {
        for (int side = 0; side < 2; ++side) {
            const int material = m_vMaterial[side][k];
            // Soil placed in this stage has a negative number and so takes the stage's own water,
            // having no earlier pressure to keep. The first stage has no stage before it and
            // freezes nothing.
            if (material < 1 || s == 0 || !IsFrozenPorePressure(material - 1)) {
                if (k == m_nTopWaterNode[side])
                    m_dTopWaterPressure[side] = m_Stage.TopWaterNodePressure(side);
                continue;
            }
            // Frozen pore pressures carry over from the stage before.
            const VekKervNodeResult& before = StageResult(s - 1).m_vNodeResults[k];
            m_vPorePressure[side][k] = side == 0 ? before.m_dPorePressureLeft : before.m_dPorePressureRight;
            // Nodes are visited from the top, so only the first frozen one on a side can raise the
            // top water node. With that node at 10 and the first frozen one at 6, the top moves to
            // 6 with its kept pressure, and node 10 no longer matches the test above.
            if (!frozenSeen[side]) {
                frozenSeen[side] = true;
                if (k < m_nTopWaterNode[side]) {
                    m_nTopWaterNode[side] = k;
                    m_dTopWaterPressure[side] = m_vPorePressure[side][k];
                }
            }
        }
    }
}

void CKervAnalysis::AppendStageMessage(const QString& text)
{
    StageResult(m_nStage).m_vIterLog.push_back(text);
}

// Builds its text from m_nStatus and m_nSide, so both must be set before the call. The two unnamed
// parameters are ignored.
void CKervAnalysis::krvl4c(int iteration, int, int node, const QString& where)
{
    AppendStageMessage(AnalysisStatus::Message(m_nStatus, iteration, m_nSide, node) + where);
}

// The status is set first because the stage's log line is worded from it. The callback receives
// logLine instead. Clearing m_bContinue only asks the run to stop: the caller still has to return.
void CKervAnalysis::Fail(int status, const QString& logLine, int iteration, int node, const QString& where)
{
    m_nStatus = status;
    m_pCallback->AddMessage(logLine);
    krvl4c(iteration, 0, node, where);
    m_bContinue = false;
}

// Tells the callback and the stage's log alike, but leaves the status and m_bContinue alone, so
// the run goes on.
void CKervAnalysis::Advise(const QString& advice)
{
    m_pCallback->AddMessage(advice);
    AppendStageMessage(advice);
}

// For failures whose status text alone does not say enough: the stage's log gets the general
// message first and the cause on the line after it.
void CKervAnalysis::FailWithCause(int status, const QString& cause)
{
    Fail(status, QStringLiteral("Error:  ") + cause);
    AppendStageMessage(cause);
}
