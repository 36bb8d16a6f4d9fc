#pragma once

#include "platform/fileio/FieldIO.h"
#include "platform/data/FactorParam.h"
#include "platform/data/VekGlobal.h"
#include "platform/util/NamedEntity.h"

#include <array>

namespace Pelix::Data {

// A partial factor set of one design code: one factor per FactorType, how
// each category of factors is applied, and the factor on effects of actions.
class VekPartialFactorSet : public Cloneable<VekPartialFactorSet, NamedEntity>
{
public:
    VekPartialFactorSet();

    // The stored factor; with applied, the multiplier it stands for: the
    // factor itself when its category's application is 1 (multiply), its
    // reciprocal otherwise (divide).
    double GetFactor(VekGlobal::FactorType type, bool applied) const;
    void SetFactor(VekGlobal::FactorType type, double value);
    // The factor of the type divides the value it factors (its category's application is not 1).
    bool Divides(VekGlobal::FactorType type) const { return Application(type) != 1; }

    // Every factor to its AASHTO LRFD default (FactorParam::AASHTODefault).
    void SetAASHTODefaults();
    // Every factor to 1, i.e. no factoring.
    void SetNullFactors();

    double FactorOnEffectsOfActions() const { return m_dEffectsFactor; }
    // The factor on effects of actions in force: the set's factor when it
    // offers one and applies it, else 1.
    double AppliedEffectsFactor() const
    {
        return m_bEffectsFactorAvailable && m_bEffectsFactorUsed ? m_dEffectsFactor : 1.0;
    }

    bool HasLoadFactors() const;
    bool HasSoilFactors() const;
    bool HasKFactors() const;

    // Same name, code and values (the id is not compared).
    bool operator==(const VekPartialFactorSet& other) const;

    VekGlobal::FactorSetType m_nType = VekGlobal::FactorSetNone; // design code
    std::array<double, VekGlobal::NumFactorTypes> m_dFactors{};   // one per FactorType
    int m_nLoadApplication = 1;                                   // 1 multiply, other divide
    int m_nSoilApplication = 2;                                   // 1 multiply, other divide
    int m_nKApplication = 1;                                      // 1 multiply, other divide
    bool m_bEffectsFactorUsed = false;      // the factor on effects of actions is applied
    bool m_bEffectsFactorAvailable = false; // the set offers a factor on effects of actions
    double m_dEffectsFactor = 1.0;          // factor on effects of actions
    bool m_bUserDefined = false;            // false for a built-in set
    // A new set is selected, so that a built-in set, which the data file
    // stores only when it is deselected, keeps its selection on reloading.
    bool m_bUseInAnalysis = true;

private:
    int Application(VekGlobal::FactorType type) const;

public:
    // Data-file record: the fields in this order (docs/file-format.md).
    template <class Io, class Self> static void Transfer(Io& io, Self& s)
    {
        FileIO::TransferName(io, s);
        FileIO::TransferEnum(io, "Type", s.m_nType, VekGlobal::NumFactorSetTypes);
        io.Values("Factors", s.m_dFactors);
        io.Int("LoadApplication", s.m_nLoadApplication);
        io.Int("SoilApplication", s.m_nSoilApplication);
        io.Int("KApplication", s.m_nKApplication);
        io.Bool("EffectsFactorUsed", s.m_bEffectsFactorUsed);
        io.Bool("EffectsFactorAvailable", s.m_bEffectsFactorAvailable);
        io.Double("EffectsFactor", s.m_dEffectsFactor);
        io.Bool("UserDefined", s.m_bUserDefined);
        io.Bool("UseInAnalysis", s.m_bUseInAnalysis);
    }
    PELIX_DATA_RECORD(VekPartialFactorSet)
};

} // namespace Pelix::Data
