// The data check's findings on coded fields: a code outside its set would be
// analysed as some other setting without a word. Fields are named as the
// tables and forms show them.
#include "app/KervDataCheck.h"

#include "app/KervDoc.h"

#include <algorithm>

using namespace Pelix::Data;

namespace {

// "0 (ZENF matrices), 1 (Mindlin), 2 (springs)"
QString AllowedText(std::initializer_list<KervDataCheck::Code> allowed)
{
    // One entry per code in the order the caller lists them, so the message reads in the same
    // order as the braces at the call. An empty list would give an empty string.
    QStringList parts;
    // Chaining arg() is sound here because the first substitution is a plain number and cannot
    // bring in a new place marker for the second.
    for (const KervDataCheck::Code& code : allowed)
        parts << QStringLiteral("%1 (%2)").arg(code.value).arg(QString::fromUtf8(code.meaning));
    return parts.join(QStringLiteral(", "));
}

// The design codes (FactorSetType), whose partial factor sets the analysis runs.
const std::initializer_list<KervDataCheck::Code> kDesignCodes = {
    {0, "no factoring"}, {1, "Eurocode 7"}, {2, "AASHTO"}, {3, "Direct Kp"}, {4, "CIRIA C580"}};

} // namespace

// Searches the same list that CheckCodes accepts for FactorSetType, so a design code added there
// is both allowed and named. 2 gives "AASHTO"; 5 matches nothing and gives null, which the caller
// must test before using it as text. The pointer is to a string literal, so it stays valid and
// must not be freed.
const char* KervDataCheck::DesignCodeName(int code)
{
    const auto found = std::find_if(kDesignCodes.begin(), kDesignCodes.end(),
                                    [code](const Code& known) { return known.value == code; });
    return found == kDesignCodes.end() ? nullptr : found->meaning;
}

// Stays silent on a match and otherwise adds one error, without stopping the caller, so one run
// reports each bad code. An analysis method of 3 in stage 2 reads "Stage 2: Analysis method is 3,
// which is not one of its codes 0 (ZENF), 1 (Mindlin), 2 (Spring)".
void KervDataCheck::CheckCode(const QString& item, const char* field, int value, std::initializer_list<Code> allowed)
{
    if (std::any_of(allowed.begin(), allowed.end(), [value](const Code& code) { return code.value == value; }))
        return;
    // The four texts go in through a single arg() call, which replaces all markers in one pass.
    // The item can hold a material's name, and with chained calls a "%2" typed in that name would
    // be taken for a marker. This form takes strings only, hence QString::number.
    Error(QStringLiteral("ERROR : %1: %2 is %3, which is not one of its codes %4")
              .arg(item, QString::fromUtf8(field), QString::number(value), AllowedText(allowed)));
}

void KervDataCheck::CheckCodes()
{
    // Materials are numbered from 1 in the report but stored from 0, so material 1 is
    // m_materials[0].
    for (int i = 1; i <= static_cast<int>(m_model.m_materials.size()); ++i) {
        const VekKervMaterial& m = m_model.m_materials[i - 1];
        const QString item = MaterialItem(i);
        // This field and the next are coded from 1, so a 0 is an error here, while the yes/no
        // fields below accept it.
        CheckCode(item, "Earth pressure coefficients", m.GetIEpc(), {{1, "Calculated"}, {2, "User Specified"}});
        CheckCode(item, "Drained/undrained", m.GetDrain_Undrain(), {{1, "Drained"}, {2, "Undrained"}});
        CheckCode(item, "IBCohesive", m.m_cIBCohesive, {{0, "granular"}, {1, "cohesive"}});
        CheckCode(item, "IBUseBulkUnitWeight", m.m_cIBUseBulkUnitWeight, {{0, "no"}, {1, "yes"}});
        CheckCode(item, "IBExcludeStiffness", m.m_cIBExcludeStiffness, {{0, "no"}, {1, "yes"}});
        CheckCode(item, "Seismic.Pervious", m.m_Seismic.m_cPervious, {{0, "no"}, {1, "yes"}});
        CheckCode(item, "Seismic.KhCalculated", m.m_Seismic.m_cKhCalculated, {{0, "given"}, {1, "calculated"}});
    }
    // Stages keep their index as their number, and stage 0 is checked like the others.
    for (int n = 0; n < StageCount(); ++n) {
        const VekKervStage& stage = m_model.m_stages[n];
        const VekKervAnalysis& a = stage.m_Analysis;
        const QString item = QStringLiteral("Stage %1").arg(n);
        CheckCode(item, "Analysis method", a.m_nAnalysisMethod, {{0, "ZENF"}, {1, "Mindlin"}, {2, "Spring"}});
        CheckCode(item, "Young's modulus", a.m_nGenerate, {{0, "Specified"}, {1, "Generated"}});
        CheckCode(item, "Wall/soil interface", a.m_nWallSoilInterface, {{0, "Free"}, {1, "Fixed"}});
        CheckCode(item, "Analysis.Redistribute", a.m_nRedistribute, {{0, "no"}, {1, "yes"}});
        CheckCode(item, "Analysis.Mefp", a.m_nMefp, {{0, "off"}, {1, "on"}});
        CheckCode(item, "Analysis.IntegralBridgeCalcs", a.m_cIntegralBridgeCalcs, {{0, "off"}, {1, "on"}});
        CheckCode(item, "Analysis.PeakWinter", a.m_cPeakWinter, {{0, "peak summer"}, {1, "peak winter"}});
        CheckCode(item, "Seismic.DoSeismic", stage.m_Seismic.m_cDoSeismic, {{0, "off"}, {1, "on"}});
        // The remaining seismic fields are asked about only where the stage is seismic. A check
        // meant for every stage must stand above this line, since the loop moves on to the next
        // stage here.
        if (!stage.m_Seismic.GetDoSeismic())
            continue;
        CheckCode(item, "Seismic.UseMOPassive", stage.m_Seismic.m_cUseMOPassive, {{0, "no"}, {1, "yes"}});
        CheckCode(item, "Seismic.Method", stage.m_Seismic.m_nMethod, {{0, "Mononobe-Okabe"}, {1, "Wood"}});
        CheckCode(item, "Seismic.SoilLoadMethod", stage.m_Seismic.m_nSoilLoadMethod,
                  {{0, "distributed"}, {1, "point load"}});
        CheckCode(item, "Seismic.WaterLoadMethod", stage.m_Seismic.m_nWaterLoadMethod,
                  {{0, "distributed"}, {1, "point load"}});
    }
    for (std::size_t k = 0; k < m_model.m_surcharges.size(); ++k) {
        const VekSurcharge& s = m_model.m_surcharges[k];
        const QString item = QStringLiteral("Surcharge %1").arg(k + 1);
        CheckCode(item, "LoadSide", s.m_nLoadSide, {{0, "left"}, {1, "right"}});
        CheckCode(item, "IsUniformLoad", s.m_nIsUniformLoad, {{0, "strip"}, {1, "uniform"}});
        // Coded from 1 to 3, so a 0 is refused.
        CheckCode(item, "LoadFactoring", s.m_nLoadFactoring,
                  {{1, "not factored"}, {2, "its own factor"}, {3, "the factor of its FactorType"}});
    }
    for (std::size_t k = 0; k < m_model.m_wallLoads.size(); ++k)
        CheckCode(QStringLiteral("Wall load %1").arg(k + 1), "LoadDistribution",
                  m_model.m_wallLoads[k].m_nLoadDistribution,
                  {{VekKervWallLoad::PointLoad, "point load"},
                   {VekKervWallLoad::UniformPressure, "uniform pressure"},
                   {VekKervWallLoad::LinearPressure, "linear pressure"}});
    const VekKervNodeGenParam& g = m_model.m_nodeGenParams;
    const QString nodeGeneration = QStringLiteral("Node generation data");
    CheckCode(nodeGeneration, "NodeGeneration", g.m_nNodeGeneration, {{0, "nodes entered by hand"}, {1, "generated"}});
    // Uses the shared list, so the codes accepted here and the names DesignCodeName gives cannot
    // drift apart.
    CheckCode(nodeGeneration, "FactorSetType", g.GetFactorSetType(), kDesignCodes);
    CheckCode(nodeGeneration, "StabilityCheckOnly", g.m_bStabilityCheckOnly, {{0, "no"}, {1, "yes"}});
    CheckCode(nodeGeneration, "OverrideToeLevel", g.m_bOverrideToeLevel,
              {{0, "the stability check's toe"}, {1, "UserToeLevel"}});
    CheckCode(nodeGeneration, "VaryingToeLevel", g.m_nVaryingToeLevel, {{0, "no"}, {1, "yes"}});
    CheckCode(nodeGeneration, "StabilityToeFlag", g.m_nStabilityToeFlag,
              {{0, "the toe as given"}, {1, "the stability check's lowest toe"}});
    // Checked whether or not a stage has IntegralBridgeCalcs on, unlike the seismic fields, which
    // depend on their switch.
    const VekKervIntegralBridgeData& ib = m_model.m_integralBridgeData;
    const QString bridge = QStringLiteral("Integral bridge data");
    CheckCode(bridge, "AnalysisAtWallBack", ib.m_cAnalysisAtWallBack, {{0, "no"}, {1, "yes"}});
    CheckCode(bridge, "FullPD6694", ib.m_cFullPD6694, {{0, "legacy"}, {1, "full PD 6694-1"}});
    CheckCode(bridge, "UseOCRInK0", ib.m_cUseOCRInK0, {{0, "no"}, {1, "yes"}});
    CheckCode(bridge, "UseNodalRotationalStrain", ib.m_cUseNodalRotationalStrain,
              {{0, "average rotational strain"}, {1, "nodal rotational strain"}});
}
