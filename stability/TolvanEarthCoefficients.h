#pragma once

#include "platform/data/VekGlobal.h"

namespace Pelix::Data {
class VekKervMaterial;
class VekPartialFactorSet;
} // namespace Pelix::Data

// The earth-pressure coefficients of a material as the limit-equilibrium
// check of a partial-factor set uses them.
struct TolvanEarthCoefficients
{
    float m_fKa = 0.0f;  // active
    float m_fKp = 0.0f;  // passive
    float m_fKac = 0.0f; // active, on cohesion
    float m_fKpc = 0.0f; // passive, on cohesion

    // factored: the model's design code factors (not "no factoring");
    // leftSoil: the material lies on the wall's left, so its passive
    // coefficients take the set's direct Kp factor of the left side, as the
    // soil-structure analysis applies it (else that of the right side).
    static TolvanEarthCoefficients Design(const Pelix::Data::VekKervMaterial& material,
                                          const Pelix::Data::VekPartialFactorSet& factorSet, bool factored,
                                          bool leftSoil);
    // The set's direct factor on Kp of the soil on one side of the wall, as applied.
    static float PassiveFactor(const Pelix::Data::VekPartialFactorSet& factorSet, bool leftSoil);
    // The factor type of that factor: "Direct Kp: left" or "Direct Kp: right".
    static Pelix::VekGlobal::FactorType PassiveFactorType(bool leftSoil);
    // The coefficients the model states (characteristic values).
    static TolvanEarthCoefficients Stated(const Pelix::Data::VekKervMaterial& material);
};
