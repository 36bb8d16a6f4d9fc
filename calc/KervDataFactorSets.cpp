// KervData: partial factor sets, result sets and the envelope queries.
#include "calc/KervData.h"
#include "calc/EnvelopeSearch.h"
#include "calc/KervHostServices.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

using namespace Pelix::Data;
using Pelix::VekGlobal::FactorSetType;
using Pelix::VekGlobal::FactorType;

namespace {

// How a built-in set starts from the working set. AASHTOService is the
// AASHTO defaults with the permanent loads at 1.00, as AASHTO LRFD Table
// 3.4.1-1 gives them for the Service limit states.
enum class Start { New, AASHTODefaults, AASHTOService, NullFactors, Previous };

// The permanent loads of AASHTO LRFD: DC (max) to CR, SH.
constexpr int kFirstPermanentLoad = 6;
// Both ends of the range are included, so it spans the sixteen ids 6 to 21. The factors that the
// AASHTO rows set themselves have ids of 22 and above and lie outside it.
constexpr int kLastPermanentLoad = 21;

// One row of the table below: a starting point plus the changes made to it. An empty optional
// means that the working set keeps the value it has at that point, which is not the same as a row
// giving 0 or false.
struct BuiltInSet
{
    const char* name;
    FactorSetType type;
    Start start;
    // Applied after the start, so a pair here wins over a default for the same id.
    std::vector<std::pair<int, double>> factors; // FactorType id, value
    std::optional<int> loadApplication;
    std::optional<int> soilApplication;
    std::optional<int> kApplication;
    std::optional<bool> effectsAvailable;
    std::optional<bool> effectsUsed;
    std::optional<double> effectsFactor;
};

using namespace Pelix::VekGlobal;

// The built-in sets in their order. Each starts from the one before it and
// changes only what its row gives.
const std::vector<BuiltInSet>& BuiltInSets()
{
    // Row order matters, because a row with Start::Previous inherits all that the rows before it
    // left behind. Strength III, for instance, sets factor 27 to 0 and Strength IV keeps that 0
    // without naming it; Strength V has to give 1.35 again, but still carries the 0 that Strength
    // IV put in 35. This is also why each Extreme Event row after the first zeroes the factor that
    // its predecessor raised. Inserting, moving or editing a row therefore changes the Previous
    // rows that follow it.
    static const std::vector<BuiltInSet> sets = {
        {"SLS", FactorSetNone, Start::New, {}, 1, 2, 2, {}, {}, {}},
        {"Strength I", FactorSetAASHTO, Start::AASHTODefaults, {{27, 1.75}}, 1, 0, 1, {}, {}, {}},
        {"Strength II", FactorSetAASHTO, Start::Previous, {{27, 1.35}}, {}, {}, {}, {}, {}, {}},
        {"Strength III", FactorSetAASHTO, Start::Previous, {{27, 0}, {33, 1.4}}, {}, {}, {}, {}, {}, {}},
        {"Strength IV", FactorSetAASHTO, Start::Previous, {{33, 0}, {35, 0}}, {}, {}, {}, {}, {}, {}},
        {"Strength V", FactorSetAASHTO, Start::Previous, {{27, 1.35}, {32, 1}, {33, 0.4}}, {}, {}, {}, {}, {}, {}},
        {"Extreme Event I (Earthquake)", FactorSetAASHTO, Start::AASHTODefaults, {{23, 1}, {27, 1}}, {}, {}, {}, {}, {}, {}},
        {"Extreme Event II (Blast)", FactorSetAASHTO, Start::Previous, {{23, 0}, {22, 1}, {27, 0.5}}, {}, {}, {}, {}, {}, {}},
        {"Extreme Event III (Ice)", FactorSetAASHTO, Start::Previous, {{22, 0}, {24, 1}}, {}, {}, {}, {}, {}, {}},
        {"Extreme Event IV (Traffic collision)", FactorSetAASHTO, Start::Previous, {{24, 0}, {25, 1}}, {}, {}, {}, {}, {}, {}},
        {"Extreme Event V (Vessel collision)", FactorSetAASHTO, Start::Previous, {{25, 0}, {26, 1}}, {}, {}, {}, {}, {}, {}},
        {"Service I", FactorSetAASHTO, Start::AASHTOService, {{27, 1}, {28, 0.5}, {30, 0.5}, {32, 1}, {33, 0.3}}, {}, {}, {}, {}, {}, {}},
        {"Service II", FactorSetAASHTO, Start::Previous, {{27, 1.3}, {28, 0}, {30, 1}, {32, 0}, {33, 0}, {35, 0}}, {}, {}, {}, {}, {}, {}},
        {"Service III", FactorSetAASHTO, Start::Previous, {{27, 0.8}, {28, 0.5}, {35, 1}}, {}, {}, {}, {}, {}, {}},
        {"Service IV", FactorSetAASHTO, Start::Previous, {{27, 0}, {28, 0}, {33, 0.7}}, {}, {}, {}, {}, {}, {}},
        {"DA1-1", FactorSetEurocode7, Start::NullFactors, {{36, 0}, {37, 1.1111}}, {}, 2, 0, true, true, 1.35},
        {"DA1-2", FactorSetEurocode7, Start::NullFactors, {{0, 1.25}, {1, 1.25}, {2, 1.4}, {36, 0}, {37, 1.3}}, {}, {}, {}, {}, false, 1.0},
        {"Approach A (2003)", FactorSetCIRIAC580, Start::NullFactors, {{0, 1.2}, {1, 1.2}, {2, 1.5}, {4, 2}, {36, 0.95}, {37, 1.5}, {38, 0.95}, {39, 1}}, {}, {}, {}, false, {}, {}},
        {"Approach B (2003)", FactorSetCIRIAC580, Start::NullFactors, {{37, 1.5}, {39, 1.35}}, {}, {}, {}, {}, {}, {}},
        {"Approach C (2003)", FactorSetCIRIAC580, Start::NullFactors, {{0, 1.2}, {1, 1.2}, {2, 1.5}, {4, 2}, {36, 1}, {37, 1.3}}, {}, {}, {}, {}, {}, {}},
    };
    return sets;
}

// Turns the working set, which still holds the preceding row's result, into this row's set. The
// start has to come first: Start::New replaces the whole object and would wipe out a name, type or
// factor set earlier.
void ApplyBuiltInRow(const BuiltInSet& row, VekPartialFactorSet& set)
{
    switch (row.start) {
    case Start::New:
        set = VekPartialFactorSet();
        break;
    case Start::AASHTODefaults:
        set.SetAASHTODefaults();
        break;
    case Start::AASHTOService:
        set.SetAASHTODefaults();
        // Runs after the defaults are loaded, to override them, and before the row's own factors.
        // Service II to IV get these 1.0 values too, as they start from Previous.
        for (int id = kFirstPermanentLoad; id <= kLastPermanentLoad; ++id)
            set.SetFactor(static_cast<FactorType>(id), 1.0);
        break;
    case Start::NullFactors:
        set.SetNullFactors();
        break;
    case Start::Previous:
        break;
    }
    set.SetName(QString::fromUtf8(row.name));
    set.m_nType = row.type;
    for (auto [id, value] : row.factors)
        set.SetFactor(static_cast<FactorType>(id), value);
    // value_or falls back on the set's present value, so an empty field changes nothing. Strength
    // II gives no applications and thus keeps the 1, 0 and 1 of Strength I.
    set.m_nLoadApplication = row.loadApplication.value_or(set.m_nLoadApplication);
    set.m_nSoilApplication = row.soilApplication.value_or(set.m_nSoilApplication);
    set.m_nKApplication = row.kApplication.value_or(set.m_nKApplication);
    set.m_bEffectsFactorAvailable = row.effectsAvailable.value_or(set.m_bEffectsFactorAvailable);
    set.m_bEffectsFactorUsed = row.effectsUsed.value_or(set.m_bEffectsFactorUsed);
    set.m_dEffectsFactor = row.effectsFactor.value_or(set.m_dEffectsFactor);
}

// The load-factor type that loads take when the model changes to a code.
int DefaultLoadFactorType(FactorSetType code)
{
    // The results are FactorType ids, not factor values. They match the ids used in the table: 27
    // is 1.75 in Strength I, and 37 is 1.3 in DA1-2.
    switch (code) {
    case FactorSetNone:
    case FactorSetDirectKp:
        return 40;
    case FactorSetEurocode7:
    case FactorSetCIRIAC580:
        return 37;
    case FactorSetAASHTO:
        return 27;
    }
    return 0;
}

} // namespace

// Appends to m_factorSets without clearing it, so sets already there stay in front and a second
// call adds the built-in ones again.
void KervData::CreateDefaultPartialFactorSets()
{
    // Declared outside the loop on purpose: the rows that start from Previous need the state left
    // by the row before. push_back stores a copy, so later rows don't alter the sets already in
    // the list.
    VekPartialFactorSet working;
    for (const BuiltInSet& row : BuiltInSets()) {
        ApplyBuiltInRow(row, working);
        m_factorSets.push_back(working);
    }
}

bool KervData::IsInCodeList(QString /*code*/, VekPartialFactorSet set) const
{
    return std::find(m_factorSets.begin(), m_factorSets.end(), set) != m_factorSets.end();
}

// Looks through the sets of all codes, not just the current one. The name must match exactly,
// including case, and a user-defined set of the same name does not count.
bool KervData::IsStandardPartialFactorSet(QString name) const
{
    return std::any_of(m_factorSets.begin(), m_factorSets.end(), [&](const VekPartialFactorSet& set) {
        return !set.m_bUserDefined && set.Name() == name;
    });
}

int KervData::NumStandardPartialFactorSets(FactorSetType type) const
{
    return static_cast<int>(std::count_if(m_factorSets.begin(), m_factorSets.end(), [type](const VekPartialFactorSet& set) {
        return !set.m_bUserDefined && set.m_nType == type;
    }));
}

// Overwrites the factor type of every surcharge and wall load, including generated seismic loads,
// since these share m_wallLoads. Individual choices are lost, which is why the user is told at the
// end.
void KervData::UpdateLoadFactorTypeAfterCodeChange(FactorSetType newCode)
{
    const int type = DefaultLoadFactorType(newCode);
    for (VekSurcharge& surcharge : m_surcharges)
        surcharge.SetFactorType(type);
    for (VekKervWallLoad& load : m_wallLoads)
        load.SetLoadType(type);
    // Only the last stage is examined for seismic input; the empty test has to come first because
    // back() needs an element.
    if (!m_stages.empty() && m_stages.back().IsSeismic())
        m_stages.back().m_Seismic.m_nLoadFactorType = type;
    KervHost().MessageBox(QStringLiteral("Due to change in code, all the load factors have been reset. "
                                         "Please check and update the same."));
}

double KervData::GetFactoredLoad(int surcharge, const VekPartialFactorSet* set) const
{
    const VekSurcharge& s = m_surcharges[surcharge];
    switch (s.GetLoadFactoring()) {
    case 2:
        return s.UserSpecFactoredIntensity(true);
    case 3:
        return s.GetVertLoadIntensity() * set->GetFactor(static_cast<FactorType>(s.GetFactorType()), true);
    default:
        return s.GetVertLoadIntensity();
    }
}

void KervData::CalcLoadNodes(const VekPartialFactorSet* set)
{
    // Without stage 0 there are no node levels to spread the loads over, so the loads keep the
    // node forces they had.
    if (m_stages.empty())
        return;
    // The levels of stage 0 serve for all wall loads, whatever stage a load belongs to.
    std::vector<double> levels;
    for (const VekKervNode& node : m_stages[0].m_vNodes)
        levels.push_back(node.GetLevel());
    const bool automaticNodes = m_nodeGenParams.IsNodeGenerationAutomatic() != 0;
    // Each load looks up the factor of its own load type, so two loads can get different factors
    // from the same set. The set must not be null once there are wall loads.
    for (VekKervWallLoad& load : m_wallLoads)
        load.CalcNodeForces(levels, automaticNodes, set->GetFactor(static_cast<FactorType>(load.GetLoadType()), true));
}

bool KervData::RunsFactorSet(const VekPartialFactorSet& set) const
{
    // Unfactored sets let in by the first condition need no m_bUseInAnalysis. With Eurocode 7 as
    // the current code and unfactored analysis included, SLS runs beside whichever of DA1-1 and
    // DA1-2 are marked for use.
    return (m_nodeGenParams.GetIncludeUnfactored() && set.m_nType == FactorSetNone) ||
           (set.m_nType == m_nodeGenParams.GetFactorSetType() && set.m_bUseInAnalysis);
}

// Numbers the sets that run from 0 without gaps, in list order. If SLS, DA1-1 and DA1-2 run from
// the built-in list alone, the map is 0 to 0, 1 to 15 and 2 to 16. It is a snapshot: call this
// again after changing the factor sets, their use flags, the code or the unfactored option.
void KervData::RecreateResultSetToPFSetMap()
{
    m_resultSetToPFSetMap.clear();
    int k = 0;
    for (size_t j = 0; j < m_factorSets.size(); ++j)
        if (RunsFactorSet(m_factorSets[j]))
            m_resultSetToPFSetMap[k++] = static_cast<int>(j);
}

int KervData::GetPFSetIndexFromResultSetIndex(int resultSet)
{
    // The index should be one that RecreateResultSetToPFSetMap entered. operator[] adds a missing
    // key with value 0, which is also why the method cannot be const.
    return m_resultSetToPFSetMap[resultSet];
}

bool KervData::TolvanAnalysisDone(bool second) const
{
    // One result set with stability results is enough; this does not tell whether all of them were
    // analysed. The flag selects which of the two result lists is examined.
    return std::any_of(m_setResults.begin(), m_setResults.end(), [second](const VekKervSetResult& set) {
        return !(second ? set.m_vStabResults2 : set.m_vStabResults).empty();
    });
}

bool KervData::FullAnalysisDone(bool second) const
{
    return std::any_of(m_setResults.begin(), m_setResults.end(), [second](const VekKervSetResult& set) {
        return !(second ? set.m_vResults2 : set.m_vResults).empty();
    });
}

double KervData::GetMinDisp(int& node, int stageCount, int resultSet, bool mainList) const
{
    // The boolean given to EnvelopeSearch asks for the minimum when true and the maximum when
    // false. The six envelope getters differ only in this flag and in the quantity searched.
    return EnvelopeSearch(*this, EnvelopeKind::Displacement, true).Run(node, stageCount, resultSet, mainList);
}

double KervData::GetMaxDisp(int& node, int stageCount, int resultSet, bool mainList) const
{
    return EnvelopeSearch(*this, EnvelopeKind::Displacement, false).Run(node, stageCount, resultSet, mainList);
}

double KervData::GetMinMoment(int& node, int stageCount, int resultSet, bool mainList) const
{
    return EnvelopeSearch(*this, EnvelopeKind::Moment, true).Run(node, stageCount, resultSet, mainList);
}

double KervData::GetMaxMoment(int& node, int stageCount, int resultSet, bool mainList) const
{
    return EnvelopeSearch(*this, EnvelopeKind::Moment, false).Run(node, stageCount, resultSet, mainList);
}

double KervData::GetMinShear(int& node, int stageCount, int resultSet, bool mainList) const
{
    return EnvelopeSearch(*this, EnvelopeKind::Shear, true).Run(node, stageCount, resultSet, mainList);
}

double KervData::GetMaxShear(int& node, int stageCount, int resultSet, bool mainList) const
{
    return EnvelopeSearch(*this, EnvelopeKind::Shear, false).Run(node, stageCount, resultSet, mainList);
}

void KervData::SetPlotList(int stage, int position, int resultSet)
{
    std::vector<int>& plot = m_setResults[resultSet].m_vPlotList;
    if (position < static_cast<int>(plot.size()))
        plot[position] = stage;
    else
        plot.push_back(position);
    // Every entry after the position goes back to its own index, up to the last stage, so choices
    // made earlier for later positions are discarded. Set positions in ascending order to keep
    // them.
    for (int q = position + 1; q < static_cast<int>(m_stages.size()); ++q) {
        if (q < static_cast<int>(plot.size()))
            plot[q] = q;
        else
            plot.push_back(q);
    }
    // The set sorts the stages and drops duplicates, so the list can shrink and a stage can end up
    // at another position. With five stages listed as 0 to 4, putting stage 3 at position 1 gives
    // 0, 3, 2, 3, 4 and finally 0, 2, 3, 4.
    const std::set<int> distinct(plot.begin(), plot.end());
    plot.assign(distinct.begin(), distinct.end());
}

int KervData::GetPlotList(int position, int resultSet)
{
    const std::vector<int>& plot = m_setResults[resultSet].m_vPlotList;
    if (position >= 0 && position < static_cast<int>(plot.size()))
        return plot[position];
    // A position past the end fills the list as a side effect of reading it. For an empty list,
    // four stages and position 0, the list becomes 0, 1, 2, 3 and the call returns 0.
    SetPlotList(position, position, resultSet);
    return position;
}

QString KervData::ProgramVersion(bool full) const
{
    return ProgTitles().ProgramVersion(false, false, full);
}
