/*
 * Reads the stored stability results of one result set and derives values from them for display.
 * The constructor looks the set up once, and the lookups by stage go through At, which turns an
 * index outside a list into null. A missing set, stage or record therefore ends in a neutral
 * answer such as null, an empty list or a factor of 1. FactoredPointForces supplies the strut
 * forces with which LargestMoment steps the shear of the stored rows.
 */
#include "stability/TolvanSetResults.h"

#include "calc/KervData.h"
#include "platform/data/FactorParam.h"
#include "stability/TolvanFactorKind.h"
#include "stability/TolvanResultCode.h"

#include <algorithm>

using Pelix::Data::VekKervStabilityResult;

TolvanSetResults::TolvanSetResults(const KervData& model, int resultSet) : m_model(model)
{
    // This points into the model's vector of sets. A check that has to lengthen that vector can
    // move its elements, so build a new object after running one.
    m_pSet = At(model.m_setResults, resultSet);
}

template <class T> const T* TolvanSetResults::At(const std::vector<T>& list, int i)
{
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
}

int TolvanSetResults::StageCount() const { return m_pSet ? static_cast<int>(m_pSet->m_vStabResults.size()) : 0; }

const VekKervStabilityResult* TolvanSetResults::Final(int stage) const
{
    return m_pSet ? At(m_pSet->m_vStabResults, stage) : nullptr;
}

const VekKervStabilityResult* TolvanSetResults::FirstPass(int stage) const
{
    return m_pSet ? At(m_pSet->m_vStabResults2, stage) : nullptr;
}

const Pelix::Data::VekStabilityCalcData* TolvanSetResults::CalcData(int stage) const
{
    return m_pSet ? At(m_pSet->m_vStabCalcData, stage) : nullptr;
}

std::vector<const Pelix::Data::VekKervWallLoad*> TolvanSetResults::WallLoads(int stage) const
{
    const Pelix::Data::VekStabilityCalcData* data = CalcData(stage);
    std::vector<const Pelix::Data::VekKervWallLoad*> loads;
    // The model's generated loads are those of the last set checked or analysed.
    for (const Pelix::Data::VekKervWallLoad& load : m_model.m_wallLoads)
        if (!data || !load.GetIsSeismic())
            loads.push_back(&load);
    // The loads recorded for this set take the place of the model's seismic loads skipped above;
    // adding both would count the seismic load twice.
    if (data)
        for (const Pelix::Data::VekKervWallLoad& load : data->m_vSeismicLoads)
            loads.push_back(&load);
    return loads;
}

double TolvanSetResults::SurchargeFactor(int stage, int surcharge) const
{
    // The surcharge made from the soil above a cut is recorded with input -1, so it matches no
    // index of the model's list.
    if (const Pelix::Data::VekStabilityCalcData* data = CalcData(stage))
        for (const auto& origin : data->m_vSurchargeOrigins)
            if (origin.m_nInput == surcharge)
                return origin.m_dFactor;
    return 1.0;
}

const Pelix::Data::VekPartialFactorSet* TolvanSetResults::FactorSet() const
{
    return m_pSet ? &m_pSet->m_FactorSet : nullptr;
}

float TolvanSetResults::EffectsFactor() const
{
    return m_pSet ? static_cast<float>(m_pSet->m_FactorSet.AppliedEffectsFactor()) : 1.0f;
}

bool TolvanSetResults::GroundFactored(int stage) const
{
    if (!m_pSet)
        return false;
    const Pelix::Data::VekPartialFactorSet& set = m_pSet->m_FactorSet;
    // A factor counts as a change when it is active for the set's type and differs from 1.
    const auto changes = [&set](TolvanFactorKind kind) {
        const auto type = static_cast<Pelix::VekGlobal::FactorType>(kind);
        return Pelix::VekGlobal::FactorParam::IsActive(type, set.m_nType) && set.GetFactor(type, true) != 1.0;
    };
    // Strength factors have no effect on a model without a factor set, so they are tested only
    // when it has one.
    const bool strengths = m_model.m_nodeGenParams.GetFactorSetType() != Pelix::VekGlobal::FactorSetNone;
    if ((strengths && std::any_of(std::begin(kTolvanStrengthKinds), std::end(kTolvanStrengthKinds), changes)) ||
        std::any_of(std::begin(kTolvanGroundKinds), std::end(kTolvanGroundKinds), changes))
        return true;
    const Pelix::Data::VekStabilityCalcData* data = CalcData(stage);
    return data && std::any_of(data->m_vSurchargeOrigins.begin(), data->m_vSurchargeOrigins.end(),
                               [](const auto& origin) { return origin.m_dFactor != 1.0; });
}

bool TolvanSetResults::WaterFactored() const
{
    // BuildFactoredCopy scales the water with this same factor.
    return m_pSet && m_pSet->m_FactorSet.GetFactor(static_cast<Pelix::VekGlobal::FactorType>(KindWater), true) != 1.0;
}

std::vector<TolvanPointStrut> TolvanSetResults::FactoredPointForces(int stage) const
{
    const auto* s = At(m_model.m_stages, stage);
    if (!s)
        return {};
    const Pelix::Data::VekKervStabilityCheckParams& block = s->m_StabilityParams;
    std::vector<TolvanPointStrut> forces = TolvanPointStruts(m_model, stage, block.IsMultiPropFreeEarth());
    // The stored strut force is unfactored, so it joins the list before the scaling below: 50 000
    // N/m with an effects factor of 1.35 becomes 67 500 N/m.
    if (const VekKervStabilityResult* result = Final(stage); result && !block.IsFixedEarth())
        forces.push_back({result->m_dStrutLevel, result->m_dStrutForce});
    // Effects of actions are factored after the solvers, the wall's point forces with them.
    for (TolvanPointStrut& force : forces)
        force.m_dForce *= EffectsFactor();
    return forces;
}

std::optional<TolvanLargestMoment> TolvanSetResults::LargestMoment(int stage) const
{
    const VekKervStabilityResult* result = Final(stage);
    if (!result || result->m_vRows.empty())
        return std::nullopt;
    // The rows' shears already carry the effects factor, so the point forces must carry it too or
    // the zero-shear level would shift.
    return TolvanFindLargestMoment(result->m_vRows, EffectsFactor(), FactoredPointForces(stage));
}

bool TolvanSetResults::Succeeded(int stage) const
{
    const VekKervStabilityResult* result = Final(stage);
    return result && result->m_nResultCode == static_cast<int>(TolvanResultCode::Success);
}

double TolvanSetResults::FinalInterval(int stage) const
{
    // An interval of 0 or less counts as not known and the search moves on.
    if (const VekKervStabilityResult* result = Final(stage); result && result->m_dFinalInterval > 0.0)
        return result->m_dFinalInterval;
    if (const auto* s = At(m_model.m_stages, stage); s && s->m_StabilityParams.m_dFinalInterval > 0.0)
        return s->m_StabilityParams.m_dFinalInterval;
    return m_model.m_tolvanOptions.GetInterval();
}
