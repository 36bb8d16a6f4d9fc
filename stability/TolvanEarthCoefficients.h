#pragma once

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
    // backIsLeft: the stage retains its left side, which chooses the passive factor.
    static TolvanEarthCoefficients Design(const Pelix::Data::VekKervMaterial& material,
                                          const Pelix::Data::VekPartialFactorSet& factorSet, bool factored,
                                          bool backIsLeft);
    // The coefficients the model states (characteristic values).
    static TolvanEarthCoefficients Stated(const Pelix::Data::VekKervMaterial& material);
};
