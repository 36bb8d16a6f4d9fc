// Seismic members of KervData: the seismic passive coefficient and the
// generated wall loads of a seismic last stage.
#include "calc/KervData.h"

#include "calc/KervHostServices.h"
#include "calc/SeismicCoefficients.h"
#include "platform/util/Degree.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>

using Pelix::kDegree;
using Pelix::Data::VekKervMaterial;
using Pelix::Data::VekKervStage;
using Pelix::Data::VekKervWallLoad;
using Pelix::Data::VekPartialFactorSet;

namespace {

// Used by CalcSeismicKh alone; the load and Kp calculations work with the empty optional of
// SeismicKh instead.
constexpr double kNoR = 9.9e50; // shown for a calculated kh whose r is 0
// Water forces no larger than this are left out, so that no loads of practically zero size are
// added to the wall.
constexpr double kSmallForce = 0.001;
const QString kSoilLoadName = QStringLiteral("Generated Soil Seismic Load");
const QString kWaterLoadName = QStringLiteral("Generated Water Seismic Load");

// Without a set the factor is 1, which leaves the value unfactored. GenerateWoodsLoads relies on
// this by passing a null set.
double Factor(const VekPartialFactorSet* set, Pelix::VekGlobal::FactorType type)
{
    return set ? set->GetFactor(type, true) : 1.0;
}

// Design phi' in radians: the set's factor multiplies tan(phi').
double DesignPhi(const VekKervMaterial& m, const VekPartialFactorSet* set)
{
    // For phi' of 30 degrees and a factor of 0.8 this gives atan(0.577 x 0.8), about 24.8 degrees,
    // returned as 0.433 radians.
    return std::atan(Factor(set, Pelix::VekGlobal::FactorTanPhi) * std::tan(m.GetPhi() * kDegree));
}

// The retained side is the one whose soil starts higher (left when equal is false).
bool RetainedLeft(const VekKervStage& stage)
{
    // Nodes are numbered from the top down, so the smaller index is the higher start. Top nodes 2
    // on the left and 8 on the right make the left side the retained one.
    return stage.TopNode(0) < stage.TopNode(1);
}

int RetainedSide(const VekKervStage& stage)
{
    return RetainedLeft(stage) ? 0 : 1;
}

// Sign of the generated loads: -1 when the left side is retained.
double LoadSign(bool retainedLeft)
{
    return retainedLeft ? -1.0 : 1.0;
}

// Sets what point and distributed loads have in common. Stage, load type and the generated mark
// are added later by AddGeneratedLoad.
VekKervWallLoad NamedLoad(const QString& name, int distribution, double top, double bottom)
{
    VekKervWallLoad load;
    load.SetName(name);
    load.m_nLoadDistribution = distribution;
    load.m_dTopLevel = top;
    load.m_dBaseLevel = bottom;
    return load;
}

VekKervWallLoad PointLoad(const QString& name, double force, double level)
{
    // A point load has no extent, so its top and base levels are the same.
    VekKervWallLoad load = NamedLoad(name, VekKervWallLoad::PointLoad, level, level);
    load.m_dLoad = force;
    return load;
}

VekKervWallLoad DistributedLoad(const QString& name, double top, double bottom, double topPressure,
                                double basePressure)
{
    VekKervWallLoad load = NamedLoad(name, VekKervWallLoad::LinearPressure, top, bottom);
    load.m_dTopPressure = topPressure;
    load.m_dBasePressure = basePressure;
    return load;
}

// Last node of the list whose level is within 0.001 of the level; -1 none.
int NodeAtLevel(const std::vector<Pelix::Data::VekKervNode>& nodes, double level)
{
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        if (Pelix::SameLevel(nodes[i].GetLevel(), level))
            return i;
    }
    return -1;
}

int NearestNode(const std::vector<Pelix::Data::VekKervNode>& nodes, double level)
{
    // The list must hold a node, since 0 is returned even for an empty one. Of two nodes equally
    // near, the first is kept because only a strictly smaller distance replaces it.
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(nodes.size()); ++i) {
        if (std::abs(nodes[i].GetLevel() - level) < std::abs(nodes[nearest].GetLevel() - level))
            nearest = i;
    }
    return nearest;
}

} // namespace

// The material is an index from 0 here. An entered kh is returned directly; a calculated one may
// be unset, which SeismicMaterialProblem turns into the message that r is 0. Callers have to
// handle the unset case.
std::optional<double> KervData::SeismicKh(int material, int stage) const
{
    const auto& seismic = m_materials[material].m_Seismic;
    if (!seismic.m_cKhCalculated)
        return seismic.m_dKh;
    const auto& settings = m_stages[stage].m_Seismic;
    return SeismicCoefficients::HorizontalCoefficient(settings.m_dAg, settings.m_dG, settings.m_dSoilS, seismic.m_dR);
}

// Takes r from the caller and not from the material, and replaces an unset coefficient by kNoR so
// that there is always a number to show.
double KervData::CalcSeismicKh(int /*material*/, int stage, double r) const
{
    const auto& settings = m_stages[stage].m_Seismic;
    return SeismicCoefficients::HorizontalCoefficient(settings.m_dAg, settings.m_dG, settings.m_dSoilS, r)
        .value_or(kNoR);
}

bool KervData::IsStageSeismic(int stage) const
{
    // Only the last stage can count as seismic: of five stages it is index 4, and the setting on
    // an earlier one has no effect here.
    return stage >= 0 && stage + 1 == static_cast<int>(m_stages.size()) && m_stages[stage].IsSeismic();
}

double KervData::CalcKHighBeta(double theta, double phi, double delta, double beta)
{
    return SeismicCoefficients::ActiveHighBeta(theta, phi, delta, beta);
}

double KervData::CalcKLowBeta(double theta, double phi, double delta, double beta)
{
    return SeismicCoefficients::ActiveLowBeta(theta, phi, delta, beta);
}

double KervData::CalcKPassive(double theta, double phi, double beta)
{
    return SeismicCoefficients::Passive(theta, phi, beta);
}

// A stage below 0 leaves kh unset (the layer model carries its own).
SeismicWallForces::Material KervData::SeismicMaterial(int material, int stage, const VekPartialFactorSet* set) const
{
    const VekKervMaterial& m = m_materials[material];
    SeismicWallForces::Material out;
    // NaN marks a missing kh, either because the caller asked for none or because r is 0.
    // SeismicInputProblem rejects the second case before MakeSeismicLoads uses the forces.
    out.kh = stage < 0 ? std::numeric_limits<double>::quiet_NaN()
                       : SeismicKh(material, stage).value_or(std::numeric_limits<double>::quiet_NaN());
    // The design angle comes first because delta and Ka are derived from it. The wall friction is
    // therefore reduced along with phi'.
    out.phi = DesignPhi(m, set);
    out.delta = m.GetWallSoilfric_Ratio() * out.phi;
    out.beta = m.GetBeta() * kDegree;
    // The static part of the increment is the same Mononobe-Okabe formula at
    // theta = 0 with the same delta and beta, so a stage without acceleration
    // adds nothing to the static thrust.
    out.Ka = SeismicCoefficients::Active(0.0, out.phi, out.delta, out.beta);
    out.gammaBulk = m.GetUnitWeight();
    out.gammaDry = m.m_Seismic.m_dDryDensity;
    out.gammaSat = m.m_Seismic.m_dSatDensity;
    out.fp = m.m_Seismic.m_dFp;
    out.permeable = m.m_Seismic.m_cPervious != 0;
    return out;
}

// Finds the results of the stage before this one, or null if there are none. The pointer refers
// into m_setResults and stops being valid once those results are replaced.
const Pelix::Data::VekKervResult* KervData::PreviousStageResult(int stage, int resultSet) const
{
    // A negative set number means the last result set. With no sets at all this stays at -1 and is
    // caught by the next test.
    const int filled = resultSet < 0 ? static_cast<int>(m_setResults.size()) - 1 : resultSet;
    if (stage <= 0 || filled < 0 || filled >= static_cast<int>(m_setResults.size()))
        return nullptr;
    const auto& results = m_setResults[filled].m_vResults;
    if (stage - 1 >= static_cast<int>(results.size()) || results[stage - 1].m_vNodeResults.empty())
        return nullptr;
    return &results[stage - 1];
}

// Gathers what the wall force formulas need for the retained side: node levels, soils, previous
// effective stresses, water and material data. The water is also copied to m_seismicWater, so each
// call overwrites that member.
SeismicWallForces::Column KervData::SeismicColumn(int stage, const VekPartialFactorSet* set, int resultSet)
{
    const VekKervStage& s = m_stages[stage];
    const int side = RetainedSide(s);
    SeismicWallForces::Column c;
    // a is the node where the retained soil starts and b the node where the lower side's soil
    // starts, which is the formation. The order holds whichever side is retained.
    c.a = std::min(s.TopNode(0), s.TopNode(1));
    c.b = std::max(s.TopNode(0), s.TopNode(1));
    for (const auto& node : s.m_vNodes) {
        c.levels.push_back(node.GetLevel());
        // Zones count from 1 while the column's materials are indexed from 0, so a node without
        // soil gets -1.
        c.material.push_back(node.GetZone(side) - 1);
    }
    // Vertical effective stresses of the previous stage in the result set being filled.
    c.sigmaV.assign(c.levels.size(), 0.0);
    if (const auto* previous = PreviousStageResult(stage, resultSet)) {
        const auto& nodes = previous->m_vNodeResults;
        for (std::size_t k = 0; k < std::min(nodes.size(), c.sigmaV.size()); ++k)
            c.sigmaV[k] = side == 0 ? nodes[k].m_dVertEffStressLeft : nodes[k].m_dVertEffStressRight;
    }
    m_seismicWater = s.Water(side);
    // The first water point gives the water level. With no points the column keeps its own initial
    // level.
    if (m_seismicWater.NumPoints() > 0)
        c.waterLevel = m_seismicWater.m_vPoints.front().m_dLevel;
    c.gammaW = m_seismicWater.GetUnitWeight();
    c.kvRatio = s.m_Seismic.m_dKvKhRatio;
    c.materials = SeismicMaterials(stage, set);
    return c;
}

// The material number counts from 1, as in the messages, and is lowered by one for SeismicKh. An
// empty string means kh is available.
QString KervData::SeismicMaterialProblem(int material, int stage) const
{
    if (!SeismicKh(material - 1, stage))
        return QStringLiteral("r is 0 for material %1, so seismic kh cannot be calculated.").arg(material);
    return {};
}

QString KervData::SeismicInputProblem(int stage) const
{
    const VekKervStage& s = m_stages[stage];
    const int a = std::min(s.TopNode(0), s.TopNode(1));
    const int b = std::max(s.TopNode(0), s.TopNode(1));
    const int retained = RetainedSide(s);
    // Both ends are included, so the formation node needs soil on the retained side as well. The
    // second condition stops the loop if the lower soil start lies beyond the node list.
    for (int k = a; k <= b && k < s.NumNodes(); ++k) {
        const int material = s.m_vNodes[k].GetZone(retained);
        if (material <= 0 || material > static_cast<int>(m_materials.size()))
            return QStringLiteral("Node %1 of the retained side has no soil, so seismic loads cannot be generated.")
                .arg(k + 1);
        if (QString problem = SeismicMaterialProblem(material, stage); !problem.isEmpty())
            return problem;
    }
    if (!s.m_Seismic.GetUseMOPassive())
        return {};
    // The passive side of the seismic stage: the side whose soil starts lower.
    const int passive = s.TopNode(0) >= s.TopNode(1) ? 0 : 1;
    // A node without soil is passed over here, whereas on the retained side it is an error. For
    // equal soil starts the passive side is the left, matching RetainedSide, which then gives the
    // right.
    for (const auto& node : s.m_vNodes) {
        const int material = node.GetZone(passive);
        if (material <= 0 || material > static_cast<int>(m_materials.size()))
            continue;
        if (m_materials[material - 1].GetIEpc() == 2)
            return UserSpecifiedKpMessage(material);
        if (QString problem = SeismicMaterialProblem(material, stage); !problem.isEmpty())
            return problem;
    }
    return {};
}

QString KervData::UserSpecifiedKpMessage(int material)
{
    return QStringLiteral("Kp is user specified for material %1, so seismic Kp cannot be calculated.").arg(material);
}

// Gives the seismic passive coefficient of one node and side. Where there is no soil, Kp is user
// specified or kh cannot be calculated, the result is 0; the last two are also reported to the
// user once.
double KervData::CalculateKp(int node, int stage, bool leftSide, const VekPartialFactorSet* set)
{
    const VekKervStage& s = m_stages[stage];
    const int side = leftSide ? 0 : 1;
    const int material = s.m_vNodes[node].GetZone(side);
    if (material <= 0)
        return 0.0;
    const VekKervMaterial& m = m_materials[material - 1];
    if (m.GetIEpc() == 2) {
        ReportCalcProblemOnce(UserSpecifiedKpMessage(material));
        return 0.0;
    }
    const auto kh = SeismicKh(material - 1, stage);
    if (!kh) {
        ReportCalcProblemOnce(SeismicMaterialProblem(material, stage));
        return 0.0;
    }
    const auto& water = s.Water(side);
    const bool belowWater = water.NumPoints() > 0 && Pelix::AtOrBelowLevel(s.m_vNodes[node].GetLevel(), water.m_vPoints.front().m_dLevel);
    // The sign of kv follows m_nSeisDirection, so the direction must have been settled by
    // MakeSeismicLoads before this is called.
    const double kv = m_nSeisDirection * *kh * s.m_Seismic.m_dKvKhRatio;
    double ratio = 1.0;
    if (belowWater) {
        // EN 1998-5 E.6 / E.7: gamma / (gamma - gamma_w), with gamma_d driving a highly permeable soil.
        const double gammaFactor = Factor(set, Pelix::VekGlobal::FactorUnitWeight);
        const double driving = m.m_Seismic.m_cPervious ? m.m_Seismic.m_dDryDensity : m.m_Seismic.m_dSatDensity;
        // With a factor of 1, weights of 20 saturated and 16 dry and water at 10, the ratio is 20
        // / 10 = 2 for ordinary soil and 16 / 10 = 1.6 for highly permeable soil. The factored
        // saturated weight has to exceed that of water.
        ratio = gammaFactor * driving / (gammaFactor * m.m_Seismic.m_dSatDensity - water.GetUnitWeight());
    }
    const double theta = SeismicCoefficients::SeismicAngle(*kh, kv, ratio);
    return CalcKPassive(theta, DesignPhi(m, set), m.GetBeta() * kDegree);
}

void KervData::DeleteSeismicLoads()
{
    // Loads that are not seismic stay in the list in their old order. The generating methods call
    // this first, so repeated runs replace the loads and do not pile them up.
    std::erase_if(m_wallLoads, [](const VekKervWallLoad& load) { return load.GetIsSeismic(); });
}

QString KervData::GenerateSeismicLoads(const VekPartialFactorSet* set, int stage, int resultSet)
{
    // Clearing the record makes each request show its problem again, even if the same message
    // appeared in an earlier one. RegenerateSeismicLoads does not do this and drops the returned
    // text.
    m_reportedCalcProblems.clear();
    const QString problem = MakeSeismicLoads(set, stage, resultSet);
    if (!problem.isEmpty())
        ReportCalcProblemOnce(problem);
    return problem;
}

void KervData::RegenerateSeismicLoads(const VekPartialFactorSet* set, int resultSet)
{
    // An invalid or empty result set leaves the present loads as they are, unlike the last branch
    // below, which removes them.
    if (resultSet < 0 || resultSet >= static_cast<int>(m_setResults.size()) || m_setResults[resultSet].m_vResults.empty())
        return;
    // The analysis generates them as it reaches a seismic last stage that is
    // not an integral-bridge stage.
    const int stage = static_cast<int>(m_stages.size()) - 1;
    // The last stage was reached only if the set holds a result for it: with five stages there
    // must be at least five results.
    const bool reached = stage < static_cast<int>(m_setResults[resultSet].m_vResults.size());
    if (reached && IsStageSeismic(stage) && !m_stages[stage].m_Analysis.GetIntegralBridgeCalcs())
        MakeSeismicLoads(set, stage, resultSet);
    else
        DeleteSeismicLoads();
}

void KervData::RecoverSetSeismicLoads()
{
    // RegenerateSeismicLoads rewrites both the wall loads and the direction for each set, so they
    // are saved here and put back after the loop.
    const std::vector<VekKervWallLoad> loads = m_wallLoads;
    const int direction = m_nSeisDirection;
    for (int k = 0; k < static_cast<int>(m_setResults.size()); ++k) {
        VekKervSetResult& set = m_setResults[k];
        // A set that already has its loads keeps them, and one without results has no stresses to
        // derive them from.
        if (!set.m_vSeismicLoads.empty() || set.m_vResults.empty())
            continue;
        // The set's own factors and its index are passed together, so strength and effective
        // stresses come from the same analysis. The loads are then copied before the next set
        // overwrites them.
        RegenerateSeismicLoads(&set.m_FactorSet, k);
        set.m_vSeismicLoads = GeneratedSeismicLoads();
    }
    m_wallLoads = loads;
    m_nSeisDirection = direction;
}

std::vector<VekKervWallLoad> KervData::GeneratedSeismicLoads() const
{
    std::vector<VekKervWallLoad> generated;
    std::copy_if(m_wallLoads.begin(), m_wallLoads.end(), std::back_inserter(generated),
                 [](const VekKervWallLoad& load) { return load.GetIsSeismic(); });
    return generated;
}

// Checks the input, then generates the loads by Wood's method or by Mononobe-Okabe, and returns
// the problem text or an empty string. The old loads go first, so a failed attempt leaves no
// generated loads behind.
QString KervData::MakeSeismicLoads(const VekPartialFactorSet* set, int stage, int resultSet)
{
    DeleteSeismicLoads();
    // The direction is reset before the checks, so it is -1 after a failure and with Wood's method
    // too, which does not compare the two directions.
    m_nSeisDirection = -1;
    if (QString problem = SeismicInputProblem(stage); !problem.isEmpty())
        return problem;
    if (m_stages[stage].m_Seismic.GetMethod() == 1) {
        GenerateWoodsLoads(stage);
        return {};
    }
    // Wood's method has returned by now; only Mononobe-Okabe is refused for lack of previous
    // stresses.
    if (!PreviousStageResult(stage, resultSet)) {
        return QStringLiteral("Mononobe-Okabe seismic loads need the effective stresses of the "
                              "stage before stage %1, which has no results.")
            .arg(stage + 1);
    }
    const auto& nodes = m_stages[stage].m_vNodes;
    // Sum of the soil forces above the formation (nodes without soil on a side).
    const auto exposedSum = [&] {
        double sum = 0.0;
        for (std::size_t k = 0; k < nodes.size() && k < m_vSeisSoilForce.size(); ++k) {
            if (nodes[k].GetLeftZone() == 0 || nodes[k].GetRightZone() == 0)
                sum += m_vSeisSoilForce[k];
        }
        return sum;
    };
    // Each run overwrites the stored forces and the wall loads, so the sum has to be read before
    // the next run. The downward case goes second because its state can then stay in place.
    GenerateMOLoads(set, stage, 1.0, resultSet);
    const double upward = exposedSum();
    GenerateMOLoads(set, stage, -1.0, resultSet);
    // The upward case is run again only if it gave more, which restores its forces and loads. With
    // sums of 120 up and 110 down the direction becomes 1; for equal sums the downward result
    // stands.
    if (exposedSum() < upward) {
        GenerateMOLoads(set, stage, 1.0, resultSet);
        m_nSeisDirection = 1;
    }
    return {};
}

void KervData::StoreSeismicForces(const SeismicWallForces::Column& column, SeismicWallForces::NodeForces forces)
{
    // The vectors are moved out of the passed forces, which are this method's own copy. Storing
    // them together with the materials keeps the members in step, and two empty arguments empty
    // them all.
    m_vSeisSoilForce = std::move(forces.soil);
    m_vSeisWaterForce = std::move(forces.water);
    m_vSeisTheta = std::move(forces.theta);
    m_vSeisThetaDash = std::move(forces.thetaW);
    m_vSeisMaterial = column.material;
}

bool KervData::HasRetainedColumn(int stage) const
{
    const VekKervStage& s = m_stages[stage];
    const int a = std::min(s.TopNode(0), s.TopNode(1));
    const int b = std::max(s.TopNode(0), s.TopNode(1));
    // There must be at least one segment of retained soil above the formation. Soil starting at
    // the same node on both sides gives false, and then no loads are generated.
    return a < b && b < s.NumNodes();
}

void KervData::ClearSeismicForces()
{
    DeleteSeismicLoads();
    StoreSeismicForces({}, {});
}

void KervData::GenerateMOLoads(const VekPartialFactorSet* set, int stage, double direction, int resultSet)
{
    // With no retained column the forces and loads of an earlier run are removed, so they cannot
    // be taken for the result of this one.
    if (!HasRetainedColumn(stage)) {
        ClearSeismicForces();
        return;
    }
    const auto column = SeismicColumn(stage, set, resultSet);
    // The forces are stored before the loads are created, because CreateSeismicStruts sums the
    // stored members and gets no forces passed in.
    StoreSeismicForces(column, SeismicWallForces::MononobeOkabe(column, direction));
    CreateSeismicStruts(stage, column.a, column.b, RetainedLeft(m_stages[stage]));
}

void KervData::GenerateWoodsLoads(int stage)
{
    if (!HasRetainedColumn(stage)) {
        ClearSeismicForces();
        return;
    }
    // A null set means unfactored strength, and -1 takes the stresses of the last result set, or
    // zeros if it has none for the previous stage.
    const auto column = SeismicColumn(stage, nullptr, -1);
    StoreSeismicForces(column, SeismicWallForces::Wood(column));
    CreateSeismicStruts(stage, column.a, column.b, RetainedLeft(m_stages[stage]));
}

void KervData::CalcSeisWaterLoad(int node, double zTop, double zMid, double zBot, int stage)
{
    const auto column = SeismicColumn(stage, nullptr, -1);
    // The resize keeps forces already stored and fills new places with 0, so the hydrodynamic part
    // is handed a vector with one entry per node.
    m_vSeisWaterForce.resize(column.levels.size(), 0.0);
    SeismicWallForces::AddHydrodynamicForces(column, node, zTop, zMid, zBot, m_vSeisWaterForce);
}

void KervData::AddGeneratedLoad(VekKervWallLoad load, int stage)
{
    // Completes a load whose name, shape and size the caller has set. The load type comes from the
    // stage's seismic settings, so soil and water loads share it.
    load.m_nStageIn = stage;
    load.m_nStageOut = -1;
    load.m_nLoadType = m_stages[stage].m_Seismic.m_nLoadFactorType;
    load.m_bGenerated = true;
    m_wallLoads.push_back(std::move(load));
}

// Turns the stored node forces into wall loads: one soil load, as a point or a trapezoid, and the
// water as one resultant or as a point load per node. a and b limit the retained column.
void KervData::CreateSeismicStruts(int stage, int a, int b, int retainedLeft)
{
    DeleteSeismicLoads();
    const VekKervStage& s = m_stages[stage];
    const auto& settings = s.m_Seismic;
    SeismicWallForces::Column column;
    for (const auto& node : s.m_vNodes)
        column.levels.push_back(node.GetLevel());
    column.a = a;
    column.b = b;
    const double zTop = column.TopLevel();
    const double zBot = column.BottomLevel();
    const double height = zTop - zBot;
    const double sign = LoadSign(retainedLeft != 0);
    const auto sumOver = [&](const std::vector<double>& forces) {
        // The range runs from a up to but not including b: with a = 0 and b = 4 nodes 0 to 3 are
        // added. The end is capped at the vector's size, and the vector must reach at least to a.
        return std::accumulate(forces.begin() + a, forces.begin() + std::min<std::size_t>(b, forces.size()), 0.0);
    };

    const double soil = sumOver(m_vSeisSoilForce);
    if (settings.m_nSoilLoadMethod == 1) {
        // The fraction is measured upwards from the formation: with zBot 2, a height of 6 and a
        // fraction of 0.5 the load acts at level 5.
        const double level = zBot + settings.m_dSoilFraction * height;
        VekKervWallLoad load = PointLoad(kSoilLoadName, sign * soil, level);
        // Node numbers in a load count from 1. If no node lies at that level the search gives -1
        // and the number becomes 0.
        load.m_nNode = NodeAtLevel(m_stages[0].m_vNodes, level) + 1;
        AddGeneratedLoad(std::move(load), stage);
    } else if (height > 0.0) {
        // Trapezoid of mean pressure q with the given share at the base.
        const double q = sign * soil / height;
        // A force of 60 over a height of 6 gives q = 10. With 80 percent at the base that is 8
        // below and 2 x 10 - 8 = 12 above, so the mean, and with it the total force, is kept.
        const double base = settings.m_dSoilBasePercent / 100.0 * q;
        AddGeneratedLoad(DistributedLoad(kSoilLoadName, zTop, zBot, 2.0 * q - base, base), stage);
    }

    if (settings.m_nWaterLoadMethod == 1) {
        const auto& water = s.Water(retainedLeft ? 0 : 1);
        const double total = sumOver(m_vSeisWaterForce);
        // Without water, or with a negligible total, there is no resultant to place; the soil load
        // added above remains.
        if (water.NumPoints() == 0 || total <= kSmallForce)
            return;
        const double zw = water.m_vPoints.front().m_dLevel;
        if (Pelix::AtOrBelowLevel(zw, zBot))
            return;
        const double level = zBot + settings.m_dWaterFraction * (zw - zBot);
        // The resultant is moved to a real node, the nearest one if none lies at the calculated
        // level, and takes that node's level so that number and position agree.
        int node = NodeAtLevel(s.m_vNodes, level);
        if (node < 0)
            node = NearestNode(s.m_vNodes, level);
        VekKervWallLoad load = PointLoad(kWaterLoadName, sign * total, s.m_vNodes[node].GetLevel());
        load.m_nNode = node + 1;
        AddGeneratedLoad(std::move(load), stage);
        return;
    }
    // Otherwise each node keeps its own force at its own level. As in the sums, node b is left
    // out.
    for (int k = a; k < b && k < static_cast<int>(m_vSeisWaterForce.size()); ++k) {
        if (std::abs(m_vSeisWaterForce[k]) > kSmallForce)
            AddGeneratedLoad(PointLoad(kWaterLoadName, sign * m_vSeisWaterForce[k], column.levels[k]), stage);
    }
}

std::vector<SeismicWallForces::Layer> KervData::SeismicLayers() const
{
    std::vector<SeismicWallForces::Layer> layers;
    // The layer vectors are parallel and must have equal length, since one index reads all of
    // them. Material numbers are stored from 1 and become indices from 0 here.
    for (std::size_t i = 0; i < m_vSeisLayerTop.size(); ++i) {
        layers.push_back({m_vSeisLayerTop[i], m_vSeisLayerBottom[i], m_vSeisLayerKh[i], m_vSeisLayerMaterial[i] - 1,
                          m_vSeisLayerBelowWater[i]});
    }
    return layers;
}

std::vector<SeismicWallForces::Material> KervData::SeismicMaterials(int stage, const VekPartialFactorSet* set) const
{
    std::vector<SeismicWallForces::Material> materials;
    for (int m = 0; m < static_cast<int>(m_materials.size()); ++m)
        materials.push_back(SeismicMaterial(m, stage, set));
    return materials;
}

double KervData::TolvanMO(double gammaW, int stage, int direction, const VekPartialFactorSet* set)
{
    // Works on the layers stored by CollectSeismicLayers, so these have to be filled before the
    // call.
    return SeismicWallForces::LayerMononobeOkabe(SeismicLayers(), SeismicMaterials(stage, set), gammaW,
                                                 m_stages[stage].m_Seismic.m_dKvKhRatio, direction);
}

double KervData::TolvanWoods()
{
    // The stage of -1 leaves the materials' kh unset; each layer brings its own. The null set
    // keeps the strengths unfactored.
    return SeismicWallForces::LayerWood(SeismicLayers(), SeismicMaterials(-1, nullptr));
}

// Appends to the stored layers without clearing them, so a caller starting afresh must call
// ClearSeismicLayers first, as TolvanSeismicLoad does.
void KervData::CollectSeismicLayers(int stage, int side, double formation, double waterLevel)
{
    for (const SeismicWallForces::Layer& layer : TolvanLayers(stage, side, formation, waterLevel)) {
        m_vSeisLayerTop.push_back(layer.top);
        m_vSeisLayerBottom.push_back(layer.bottom);
        m_vSeisLayerKh.push_back(layer.kh);
        m_vSeisLayerMaterial.push_back(layer.material + 1);
        m_vSeisLayerBelowWater.push_back(layer.belowWater);
    }
}

std::vector<SeismicWallForces::Layer> KervData::TolvanLayers(int stage, int side, double formation, double waterLevel) const
{
    std::vector<SeismicWallForces::Layer> layers;
    const auto& zones = m_stages[stage].Layers(side);
    std::vector<std::pair<int, double>> soil; // material, top
    for (const auto& zone : zones) {
        // Only zones that start above the formation and have a material take part; the rest of the
        // retained side adds no thrust.
        if (Pelix::AboveLevel(zone.GetTopLevel(), formation) && zone.GetMaterial() != 0)
            soil.emplace_back(zone.GetMaterial(), zone.GetTopLevel());
    }
    bool belowWater = false;
    for (std::size_t i = 0; i < soil.size(); ++i) {
        const int material = soil[i].first;
        const double top = soil[i].second;
        // A layer ends where the next one starts and the last at the formation, so the zones must
        // run from top to bottom. Tops of 10 and 7 with a formation of 4 give 10 to 7 and 7 to 4.
        const double bottom = i + 1 < soil.size() ? soil[i + 1].second : formation;
        // An unset kh is stored as 0, which alone does not show that r is 0. TolvanSeismicVertical
        // and TolvanSeismicLoad therefore check each layer's material before they use the layers.
        const auto add = [&](double t, double b, bool wet) {
            layers.push_back({t, b, SeismicKh(material - 1, stage).value_or(0.0), material - 1, wet});
        };
        // When the water level meets a layer's top no split is needed, and a split would add a
        // layer of no height. Once set, the flag holds for the deeper layers too.
        if (!belowWater && Pelix::SameLevel(top, waterLevel)) {
            belowWater = true;
        } else if (!belowWater && Pelix::BelowLevel(bottom, waterLevel) && Pelix::BelowLevel(waterLevel, top)) {
            // The layer is cut at the water level, so each part is wholly dry or wholly wet. Water
            // at 8 in a layer from 10 to 7 gives a dry part from 10 to 8 and a wet one from 8 to
            // 7.
            add(top, waterLevel, false);
            add(waterLevel, bottom, true);
            belowWater = true;
            continue;
        }
        add(top, bottom, belowWater);
    }
    return layers;
}

KervData::TolvanRetainedColumn KervData::TolvanRetained(int stage) const
{
    const VekKervStage& s = m_stages[stage];
    const double eL = GetExcavLevel(stage, true);
    const double eR = GetExcavLevel(stage, false);
    // Here the retained side follows from the excavation levels, not from the top soil nodes as in
    // RetainedSide. For equal levels it is the right side.
    const bool retainedLeft = Pelix::BelowLevel(eR, eL);
    TolvanRetainedColumn column;
    column.side = retainedLeft ? 0 : 1;
    column.formation = std::min(eL, eR);
    column.sign = LoadSign(retainedLeft);
    const auto& water = s.Water(column.side);
    const bool hasWater = water.NumPoints() > 0;
    // Without water points the level is taken from the rigid boundary and the water's unit weight
    // is 0, so the later steps need no separate case for a dry side.
    column.waterLevel = hasWater ? water.m_vPoints.front().m_dLevel : m_nodeGenParams.m_dRigidBoundaryLevel;
    column.gammaW = hasWater ? water.GetUnitWeight() : 0.0;
    return column;
}

int KervData::TolvanSeismicDirection(const std::vector<SeismicWallForces::Layer>& layers, double gammaW, int stage,
                                     const VekPartialFactorSet* set) const
{
    const std::vector<SeismicWallForces::Material> materials = SeismicMaterials(stage, set);
    const double ratio = m_stages[stage].m_Seismic.m_dKvKhRatio;
    // Both directions are calculated from the passed layers without touching members, so this can
    // serve TolvanSeismicVertical as well as the load generation.
    const double up = SeismicWallForces::LayerMononobeOkabe(layers, materials, gammaW, ratio, 1);
    const double down = SeismicWallForces::LayerMononobeOkabe(layers, materials, gammaW, ratio, -1);
    // The larger thrust; a tie takes (1 - kv).
    return std::abs(down) < std::abs(up) ? 1 : -1;
}

KervData::TolvanSeismicKv KervData::TolvanSeismicVertical(int stage, const VekPartialFactorSet* set) const
{
    TolvanSeismicKv kv;
    if (stage < 0 || stage >= static_cast<int>(m_stages.size()))
        return kv;
    const TolvanRetainedColumn column = TolvanRetained(stage);
    const std::vector<SeismicWallForces::Layer> layers = TolvanLayers(stage, column.side, column.formation, column.waterLevel);
    for (const SeismicWallForces::Layer& layer : layers) {
        // One material without a usable kh discards the values gathered so far and returns a
        // default result, not a partial list.
        if (!SeismicMaterialProblem(layer.material + 1, stage).isEmpty())
            return {};
        // Each distinct kh is listed once, in the order of the layers from the top down.
        if (std::find(kv.kh.begin(), kv.kh.end(), layer.kh) == kv.kh.end())
            kv.kh.push_back(layer.kh);
    }
    // With no layers there is no thrust to compare, so the direction keeps its initial value.
    if (!layers.empty())
        kv.direction = TolvanSeismicDirection(layers, column.gammaW, stage, set);
    return kv;
}

void KervData::ClearSeismicLayers()
{
    // The vectors are emptied together because SeismicLayers reads them by a common index.
    m_vSeisLayerTop.clear();
    m_vSeisLayerBottom.clear();
    m_vSeisLayerKh.clear();
    m_vSeisLayerMaterial.clear();
    m_vSeisLayerBelowWater.clear();
}

// Builds the layers of the retained side, checks their materials, and turns the total thrust into
// a soil load and the water pressure into water loads. The stored layers serve as working data and
// are emptied again on the way out.
void KervData::TolvanSeismicLoad(int stage, const VekPartialFactorSet* set)
{
    DeleteSeismicLoads();
    ClearSeismicLayers();
    const auto& settings = m_stages[stage].m_Seismic;
    const TolvanRetainedColumn column = TolvanRetained(stage);
    const double sign = column.sign, gammaW = column.gammaW;

    CollectSeismicLayers(stage, column.side, column.formation, column.waterLevel);
    // The check comes before any load is added, so a material without a usable kh ends in a
    // message and no seismic loads, not in a partial set.
    for (int material : m_vSeisLayerMaterial) {
        if (QString problem = SeismicMaterialProblem(material, stage); !problem.isEmpty()) {
            ReportCalcProblemOnce(problem);
            ClearSeismicLayers();
            return;
        }
    }
    if (m_vSeisLayerTop.empty())
        return;

    double force = 0.0;
    if (settings.GetMethod() == 1) {
        force = sign * TolvanWoods();
    } else {
        force = sign * TolvanMO(gammaW, stage, TolvanSeismicDirection(SeismicLayers(), gammaW, stage, set), set);
    }

    // The layers are stored from the top down, so the first top and the last bottom span the whole
    // retained height.
    const double top = m_vSeisLayerTop.front();
    const double bottom = m_vSeisLayerBottom.back();
    const double height = top - bottom;
    if (settings.m_nSoilLoadMethod == 1) {
        AddGeneratedLoad(PointLoad(kSoilLoadName, force, bottom + height * settings.m_dSoilFraction), stage);
    } else if (height > 0.0) {
        // A force of 90 over a height of 6 with 50 percent at the base gives 90 x 50 / 600 = 7.5
        // below and 30 - 7.5 = 22.5 above. The mean of 15 over the height restores the 90.
        const double base = force * settings.m_dSoilBasePercent / (100.0 * height);
        AddGeneratedLoad(DistributedLoad(kSoilLoadName, top, bottom, 2.0 * force / height - base, base), stage);
    }

    // Westergaard's pressure 7/6 kh u over the below-water layers of highly permeable soil.
    double uTop = 0.0;
    double pointForce = 0.0;
    int counter = 1;
    for (std::size_t i = 0; i < m_vSeisLayerTop.size(); ++i) {
        if (!m_vSeisLayerBelowWater[i])
            continue;
        const double t = m_vSeisLayerTop[i] - m_vSeisLayerBottom[i];
        // The water pressure builds up from layer to layer, starting from 0 at the first wet one.
        // With a unit weight of 10 and layers 2 and 3 thick it runs from 0 to 20 and on to 50.
        const double uBot = uTop + t * gammaW;
        const double kh = m_vSeisLayerKh[i];
        if (m_materials[m_vSeisLayerMaterial[i] - 1].m_Seismic.m_cPervious) {
            if (settings.m_nWaterLoadMethod == 1) {
                // This is the mean pressure times the thickness, with 7/6 and the half of the mean
                // joined as 7/12. For kh 0.2, pressures 0 and 20 and a thickness of 2 the layer
                // adds about 4.67.
                pointForce += (uTop + uBot) * 7.0 * sign * kh * t / 12.0;
            } else {
                AddGeneratedLoad(DistributedLoad(kWaterLoadName + QStringLiteral(" %1").arg(counter),
                                                 m_vSeisLayerTop[i], m_vSeisLayerBottom[i],
                                                 7.0 * sign * kh * uTop / 6.0, 7.0 * sign * kh * uBot / 6.0),
                                 stage);
            }
        }
        // Runs for impermeable wet layers as well: they get no load, but the pressure below them
        // must include their depth. The counter also moves on, so the numbers in the load names
        // can have gaps.
        uTop = uBot;
        ++counter;
    }
    // The summed force acts at the given fraction of the height from the formation to the water
    // level, measured upwards. A sum of exactly 0 means no layer contributed, and no load is
    // added.
    if (settings.m_nWaterLoadMethod == 1 && pointForce != 0.0) {
        AddGeneratedLoad(PointLoad(QStringLiteral("Generated Water Seismic Point Load"), pointForce,
                                   bottom + (column.waterLevel - bottom) * settings.m_dWaterFraction),
                         stage);
    }
    ClearSeismicLayers();
}

void KervData::ReportCalcProblemOnce(const QString& message) const
{
    // A message stays silent until the record is cleared by GenerateSeismicLoads or
    // IntegralBridgeCurveProblem. This keeps a problem met at many nodes from opening a box for
    // each of them.
    if (m_reportedCalcProblems.contains(message))
        return;
    // The message is recorded before the box is shown, so a call made while it is open already
    // finds it.
    m_reportedCalcProblems.insert(message);
    KervHost().MessageBox(message);
}
