/*
 * Works out the four earth-pressure coefficients of one material for one partial-factor set.
 * Design starts from the stated values, recalculates them unless GetIEpc is 2, and multiplies in
 * the set's direct factors when factoring is on. The passive factor depends on the side of the
 * wall, so one material can have different passive values left and right.
 */
#include "stability/TolvanEarthCoefficients.h"

#include "platform/data/VekKervMaterial.h"
#include "platform/data/VekPartialFactorSet.h"

#include <cmath>

namespace {

float AppliedFactor(const Pelix::Data::VekPartialFactorSet& set, Pelix::VekGlobal::FactorType type)
{
    return static_cast<float>(set.GetFactor(type, true));
}

} // namespace

TolvanEarthCoefficients TolvanEarthCoefficients::Stated(const Pelix::Data::VekKervMaterial& material)
{
    return {static_cast<float>(material.GetKa()), static_cast<float>(material.GetKp()),
            static_cast<float>(material.GetKac()), static_cast<float>(material.GetKpc())};
}

TolvanEarthCoefficients TolvanEarthCoefficients::Design(const Pelix::Data::VekKervMaterial& material,
                                                        const Pelix::Data::VekPartialFactorSet& factorSet,
                                                        bool factored, bool leftSoil)
{
    TolvanEarthCoefficients k = Stated(material);
    // With 2 the stated coefficients are kept, so the factor on tan phi does not reach them; only
    // the direct factors below do.
    if (material.GetIEpc() != 2) {
        // Coefficients from the design angle of friction: tan phi' divided by its factor.
        const float strength =
            factored ? static_cast<float>(1.0 / factorSet.GetFactor(Pelix::VekGlobal::FactorTanPhi, true)) : 1.0f;
        k.m_fKa = static_cast<float>(material.CalculateKh(true, strength));
        k.m_fKp = static_cast<float>(material.CalculateKh(false, strength));
        k.m_fKac = static_cast<float>(material.CalculateKac(true, strength));
        k.m_fKpc = static_cast<float>(material.CalculateKpc(true, strength));
    }
    if (factored) {
        // Direct factors on the coefficients; the cohesive passive term takes the root.
        const float passive = PassiveFactor(factorSet, leftSoil);
        const float active = AppliedFactor(factorSet, Pelix::VekGlobal::FactorKa);
        // The passive factor must not be negative, as its root is taken. A factor of 0.81 turns a
        // Kp of 3.0 into 2.43, while Kpc is multiplied by 0.9.
        k.m_fKp *= passive;
        k.m_fKpc *= std::sqrt(passive);
        k.m_fKa *= active;
        k.m_fKac *= active;
    }
    return k;
}

float TolvanEarthCoefficients::PassiveFactor(const Pelix::Data::VekPartialFactorSet& factorSet, bool leftSoil)
{
    return AppliedFactor(factorSet, PassiveFactorType(leftSoil));
}

Pelix::VekGlobal::FactorType TolvanEarthCoefficients::PassiveFactorType(bool leftSoil)
{
    return leftSoil ? Pelix::VekGlobal::FactorDirectKpLeft : Pelix::VekGlobal::FactorDirectKpRight;
}
