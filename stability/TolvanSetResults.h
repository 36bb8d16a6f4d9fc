#pragma once

#include "stability/TolvanLargestMoment.h"
#include "stability/TolvanPointStruts.h"

#include <optional>
#include <vector>

class KervData;

namespace Pelix::Data {
class VekKervSetResult;
class VekKervStabilityResult;
class VekKervWallLoad;
class VekPartialFactorSet;
class VekStabilityCalcData;
} // namespace Pelix::Data

// The stored stability results of one result set of a model, stage by
// stage: the result of the last pass and of the first pass, the code, the
// final interval and the ground as the set's check factored it. Every
// view of a set reads through it, so that no set shows another's values.
class TolvanSetResults
{
public:
    // resultSet: any index; one without a set has no results.
    TolvanSetResults(const KervData& model, int resultSet);

    bool Exists() const { return m_pSet != nullptr; }
    // Entries of the set's first stability list (0 without a set).
    int StageCount() const;
    // The stage's entry in the first (last-pass) and second (first-pass)
    // lists; null where the list has none.
    const Pelix::Data::VekKervStabilityResult* Final(int stage) const;
    const Pelix::Data::VekKervStabilityResult* FirstPass(int stage) const;
    // The stage's factored ground of the set's last check; null before one.
    const Pelix::Data::VekStabilityCalcData* CalcData(int stage) const;
    // The wall loads of the model as the set's check of the stage applied
    // them: the model's own loads and the seismic loads generated for this
    // set. Without a record of that check, the model's list as it stands.
    std::vector<const Pelix::Data::VekKervWallLoad*> WallLoads(int stage) const;
    // The factor that the set's check of the stage applied to the model's
    // surcharge of that index; 1 where no check of the stage recorded one.
    double SurchargeFactor(int stage, int surcharge) const;
    // The partial-factor set of the result set; null without a set.
    const Pelix::Data::VekPartialFactorSet* FactorSet() const;
    // The factor on effects of actions that the set's moments and shears
    // carry (as its check applied it); 1 without a set.
    float EffectsFactor() const;
    // Whether the set's check of the stage changed the ground's values by
    // its partial factors: a factor it applies to strengths, unit weights,
    // water, coefficients or surcharges is not 1. WaterFactored: the factor
    // on water pressures is not 1.
    bool GroundFactored(int stage) const;
    bool WaterFactored() const;
    // The point forces that the set's check of the stage applied to the
    // wall, in the same factor as its shears so that they add to them: the
    // acting struts' horizontal forces and, in free earth, the rotation
    // strut's force at equilibrium.
    std::vector<TolvanPointStrut> FactoredPointForces(int stage) const;
    // The largest bending moment of the stage's last-pass rows and its level:
    // the peak where the shear passes through zero, between the rows or at
    // one (TolvanFindLargestMoment). Null without rows.
    std::optional<TolvanLargestMoment> LargestMoment(int stage) const;
    // Whether the stage has an entry whose code is success.
    bool Succeeded(int stage) const;
    // The interval of the stage's last run for this set; a file that kept
    // one interval per stage gives that to every set; the options' interval
    // when neither is known.
    double FinalInterval(int stage) const;

private:
    template <class T> static const T* At(const std::vector<T>& list, int i);

    const KervData& m_model;
    const Pelix::Data::VekKervSetResult* m_pSet = nullptr;
};
