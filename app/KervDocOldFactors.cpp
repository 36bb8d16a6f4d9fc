// CKervDoc: the single factor-of-safety record of old files mapped onto
// the design code and the partial factor sets.
#include "app/KervDoc.h"

using namespace Pelix::Data;
using namespace Pelix::VekGlobal;

namespace {

// A design code of the old record and what it selects today.
struct OldCode
{
    // Matched whole and case-sensitively against the record's m_sCode, so a name that differs even
    // in its year falls through to the own-code set.
    const char* code;
    FactorSetType type;
    bool includeUnfactored;
    // Each entry must equal a set's Name() exactly; one that matches no set is skipped without a
    // message.
    std::vector<const char*> deselected; // built-in sets not used in analysis
    bool unsupported;                    // analysed unfactored, with a message
};

// The table is built on the first call and shared by later ones, so callers get a reference to
// constant data that stays valid.
const std::vector<OldCode>& OldCodes()
{
    static const std::vector<OldCode> codes = {
        {"EC7 DA1 Combination 1 (2011)", FactorSetEurocode7, false, {"DA1-2"}, false},
        {"EC7 DA1 Combination 2 (2011)", FactorSetEurocode7, false, {"DA1-1"}, false},
        {"CIRIA C580: Approach A (2003)", FactorSetCIRIAC580, false, {"Approach B (2003)", "Approach C (2003)"}, false},
        {"CIRIA C580: Approach B (2003)", FactorSetCIRIAC580, false, {"Approach C (2003)", "Approach A (2003)"}, false},
        {"CIRIA C580: Approach C (2003)", FactorSetCIRIAC580, false, {"Approach A (2003)", "Approach B (2003)"}, false},
        {"Unfactored", FactorSetNone, true, {}, false},
        {"BD 42/00: Approach A (2000)", FactorSetNone, true, {}, true},
        {"BS8002 (1994)", FactorSetNone, true, {}, true},
    };
    return codes;
}

// The Direct Kp set of a record whose Direct Kp factors were in use.
VekPartialFactorSet DirectKpSet(const VekKervFactSafetyValues& old)
{
    VekPartialFactorSet set;
    set.SetName(QStringLiteral("Direct Kp"));
    set.m_nType = FactorSetDirectKp;
    set.m_bUserDefined = true;
    set.m_nKApplication = 2;
    set.SetNullFactors();
    set.SetFactor(FactorDirectKpLeft, old.m_dDirectKpLeft);
    set.SetFactor(FactorDirectKpRight, old.m_dDirectKpRight);
    return set;
}

// A Eurocode 7 set named after a code that has no set of its own today.
VekPartialFactorSet OwnCodeSet(const VekKervFactSafetyValues& old)
{
    VekPartialFactorSet set;
    set.SetName(old.m_sCode);
    set.m_nType = FactorSetEurocode7;
    set.m_bUserDefined = true;
    set.m_nSoilApplication = 2;
    // Four soil factors are taken from the record; the others keep what a new VekPartialFactorSet
    // starts with.
    set.SetFactor(FactorTanPhi, old.m_dTanPhi);
    set.SetFactor(FactorCohesion, old.m_dCohesion);
    set.SetFactor(FactorUndrainedShear, old.m_dCu);
    set.SetFactor(FactorYoungsModulus, old.m_dYoungsModulus);
    set.m_bEffectsFactorAvailable = true;
    // The factor's value is carried over even when this flag is false, so it is kept but not
    // marked as used.
    set.m_bEffectsFactorUsed = old.m_bEffectsFactorApplied;
    set.m_dEffectsFactor = old.m_dEffects;
    return set;
}

} // namespace

// The tests run in order of precedence and the first that holds decides: factors not in use, then
// Direct Kp, then the code's name. A record with Direct Kp in use and the code "Unfactored"
// therefore gets the Direct Kp set, and its code is never looked at.
void CKervDoc::MapOldPartialFactors()
{
    const VekKervFactSafetyValues& old = m_model.m_factSafetyValues;
    VekKervNodeGenParam& params = m_model.m_nodeGenParams;
    const auto select = [&params](FactorSetType type, bool includeUnfactored) {
        params.SetFactorSetType(type);
        params.m_bIncludeUnfactored = includeUnfactored;
    };
    if (!old.m_bFactorsInUse) {
        select(FactorSetNone, true);
        return;
    }
    if (old.m_bDirectKpInUse) {
        select(FactorSetDirectKp, false);
        // Appended without a search for an existing "Direct Kp" set, so a second call on the same
        // model would add another.
        m_model.m_factorSets.push_back(DirectKpSet(old));
        return;
    }
    for (const OldCode& code : OldCodes()) {
        if (old.m_sCode != QLatin1String(code.code))
            continue;
        select(code.type, code.includeUnfactored);
        // Only flags of sets already in m_factorSets are cleared, and none is switched on. "EC7
        // DA1 Combination 1 (2011)" clears DA1-2 and leaves DA1-1 with the flag it had.
        for (const char* name : code.deselected)
            DeselectFactorSet(QString::fromLatin1(name));
        if (code.unsupported)
            Tell(QStringLiteral("The  partial factor set  \"%1\" is not supported in the current version. Unfactored "
                                "analysis is set in the current version.")
                     .arg(old.m_sCode));
        return;
    }
    // Reached by a code name the table lacks, an empty one included. Both DA1 sets are deselected
    // before the record's own set is appended, so the search by name cannot hit the new set.
    select(FactorSetEurocode7, false);
    DeselectFactorSet(QStringLiteral("DA1-1"));
    DeselectFactorSet(QStringLiteral("DA1-2"));
    m_model.m_factorSets.push_back(OwnCodeSet(old));
}

// Stops at the first set of that name, so a later duplicate keeps its flag; false means that no
// set matched.
bool CKervDoc::DeselectFactorSet(const QString& name)
{
    for (VekPartialFactorSet& set : m_model.m_factorSets) {
        if (set.Name() == name) {
            set.m_bUseInAnalysis = false;
            return true;
        }
    }
    return false;
}
