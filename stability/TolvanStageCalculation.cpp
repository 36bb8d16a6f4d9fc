/*
 * Runs the limit-equilibrium check of one stage of a wall and stores the resulting rows in the
 * model's result set. Run first builds a factored copy of the stage's soil, water and surcharges,
 * chooses fixed or free earth and, for free earth with several struts, cuts the wall at the lowest
 * one. RunPasses then builds the solver's lists from that copy, solves and stores the rows, pass
 * after pass, until the toe stops moving or a pass fails. The steps share the record m_r and the
 * copy, so each relies on what earlier ones wrote and their order matters. Lists that hold both
 * sides are interleaved, with the back at even and the front at odd places.
 */
#include "stability/TolvanStageCalculation.h"

#include "stability/TolvanEarthCoefficients.h"
#include "stability/TolvanFactorKind.h"
#include "stability/TolvanPointStruts.h"
#include "stability/TolvanResultCode.h"
#include "stability/TolvanRetainedSide.h"
#include "stability/TolvanRotationStrut.h"

#include "calc/KervData.h"
#include "platform/util/Level.h"

#include <algorithm>
#include <cmath>
#include <limits>

using Pelix::Data::TolvanLayer;
using Pelix::Data::TolvanLevelResult;
using Pelix::Data::VekGroundWater;
using Pelix::Data::VekKervMaterial;
using Pelix::Data::VekKervStabilityResult;
using Pelix::Data::VekKervStage;
using Pelix::Data::VekLayer;
using Pelix::Data::VekStabilityCalcData;
using Pelix::Data::VekSurcharge;

namespace {

// Soil layer tops less than this above the lowest strut are taken as at it
// when the wall is cut there.
const float kCutAllowance = 0.01f;
// BuildSurchargeLists leaves this offset, with a width of 0, on uniform surcharges; strips
// overwrite it with their own.
const float kUniformOffset = 1.0e20f;
// Water points and loads this close to an entry's level are at that entry.
const float kOneLevel = static_cast<float>(Pelix::kLevelTolerance);

bool IsUniform(const VekSurcharge& s) { return s.GetIsUniformLoad() != 0; }

// The entry carries a level and nothing else; callers add a material or a pore pressure where they
// have one.
TolvanLayer EntryAt(double level)
{
    TolvanLayer entry;
    entry.SetLevel(level);
    return entry;
}

} // namespace

TolvanStageResult TolvanAnalyseStage(KervData& model, int stage, float interval,
                                     const Pelix::Data::VekPartialFactorSet& factorSet, int resultSet)
{
    return TolvanStageCalculation(model, stage, interval, factorSet, resultSet).Run();
}

TolvanStageCalculation::TolvanStageCalculation(KervData& model, int stage, float interval,
                                               const Pelix::Data::VekPartialFactorSet& factorSet, int resultSet)
    : m_model(model), m_nStage(stage), m_fInterval(interval), m_factorSet(factorSet), m_nResultSet(resultSet)
{
}

TolvanStageResult TolvanStageCalculation::Run()
{
    // This comes first because it replaces the whole record and sets the result list pointers that
    // later steps use.
    ResetRecord();
    // A seismic stage carries the seismic wall loads of this check and set.
    if (m_model.IsStageSeismic(m_nStage))
        m_model.TolvanSeismicLoad(m_nStage, &m_factorSet);
    // The analysis' rule: the set's factor only where the set applies it.
    m_r.m_fEffectsFactor = static_cast<float>(m_factorSet.AppliedEffectsFactor());
    m_r.ComputeWallLoadForces();
    m_r.m_nFirstPass = 1;
    // Decided before anything is built, because the surcharges, water entries, struts and stress
    // at the top all depend on whether and where the wall is cut.
    DecideMultiProp();
    m_r.m_nLevelCount = TolvanStageResult::LevelCountFor(m_fInterval);
    BuildFactoredCopy();
    KeepSeismicLoads();
    // Resizing to the stage number plus one also drops the entries of later stages, so stages are
    // to be checked in ascending order: checking stage 2 after stage 5 would discard entries 3 to
    // 5.
    m_model.m_stabilityStrutParams.resize(m_nStage + 1);
    m_r.m_pFinalResults->resize(m_nStage + 1);
    m_r.m_pFirstPassResults->resize(m_nStage + 1);
    ChooseMechanism();
    // Exactly one branch may run, since both put the acting surcharges into the copy.
    if (m_bMultiProp)
        CutAtLowestStrut();
    else
        CopyActingSurcharges();
    // On refusal the returned record carries the failure code that CanRun set, and no pass is run.
    if (!CanRun())
        return std::move(m_r);
    // The base level is measured from the first back layer, so this has to follow CanRun, which
    // makes sure there is one, and the cut, which may lower it.
    FinishSetUp();
    StoreMaterialKa();
    RunPasses();
    return std::move(m_r);
}

// ---------------------------------------------------------------- helpers

double TolvanStageCalculation::Factor(int kind) const
{
    return m_factorSet.GetFactor(static_cast<Pelix::VekGlobal::FactorType>(kind), true);
}

float TolvanStageCalculation::StrengthArgument() const
{
    // CalculateKh is given the reciprocal of the strength factor: a factor of 0.8 is passed as
    // 1.25. Without a factor set the value is 1, which leaves the strength as it is.
    return m_r.m_bFactored ? static_cast<float>(1.0 / Factor(KindStrength)) : 1.0f;
}

bool TolvanStageCalculation::ActsInStage(int stageIn, int stageOut) const
{
    return TolvanActsInStage(m_nStage, stageIn, stageOut);
}

double TolvanStageCalculation::FactorSurcharge(VekSurcharge& surcharge) const
{
    double factor = 1.0;
    // Mode 2 takes the load's own factor and mode 3 the set's factor of the load's type; other
    // modes keep 1.
    if (surcharge.GetLoadFactoring() == 2)
        factor = surcharge.GetLoadFactor();
    else if (surcharge.GetLoadFactoring() == 3)
        factor = Factor(surcharge.GetFactorType());
    surcharge.SetVertLoadIntensity(static_cast<float>(surcharge.GetVertLoadIntensity()) * static_cast<float>(factor));
    // The factor is now part of the intensity, so the load's own factor returns to 1 to keep it
    // from counting twice. An intensity of 10 with a factor of 1.5 is stored as 15, and the 1.5 is
    // returned for the record of origins.
    surcharge.SetLoadFactor(1.0);
    return factor;
}

VekKervStage& TolvanStageCalculation::Stage() const { return m_model.m_stages[m_nStage]; }

VekStabilityCalcData& TolvanStageCalculation::Copy() const
{
    // The reference points into vectors, so it is valid only after BuildFactoredCopy has sized the
    // list and until either vector is resized.
    return m_model.m_setResults[m_nResultSet].m_vStabCalcData[m_nStage];
}

VekKervStabilityResult& TolvanStageCalculation::FinalEntry() const { return (*m_r.m_pFinalResults)[m_nStage]; }

VekKervStabilityResult& TolvanStageCalculation::FirstPassEntry() const
{
    return (*m_r.m_pFirstPassResults)[m_nStage];
}

const std::vector<VekLayer>& TolvanStageCalculation::CopyLayers(int side) const
{
    // Side 0 is the back and 1 the front here, whereas the stage's own lists go by left and right;
    // m_bBackIsLeft links the two.
    return side == 0 ? Copy().m_vBackLayers : Copy().m_vFrontLayers;
}

// Index of the first soil layer of the copy's side whose top is at or above
// the level and whose bottom (the next top, or the base raised by the
// allowance) lies below it; -1 for none.
int TolvanStageCalculation::SoilLayerContaining(int side, float level, float bottomAllowance) const
{
    const std::vector<VekLayer>& layers = CopyLayers(side);
    for (size_t j = 0; j < layers.size(); ++j) {
        const float top = static_cast<float>(layers[j].GetTopLevel());
        const float bottom = j + 1 < layers.size() ? static_cast<float>(layers[j + 1].GetTopLevel())
                                                   : m_r.m_fBaseLevel + bottomAllowance;
        // A level on a boundary belongs to the layer below it: with tops at 10 and 6, level 6
        // gives index 1, because the first layer's bottom does not lie below it. A level above the
        // first top finds no layer.
        if (top >= level && bottom < level)
            return static_cast<int>(j);
    }
    return -1;
}

const VekKervMaterial* TolvanStageCalculation::MaterialOf(int materialNumber) const
{
    // Material numbers count from 1, so number 3 is element 2 of the list, and 0 means no
    // material.
    if (materialNumber < 1 || materialNumber > static_cast<int>(m_model.m_materials.size()))
        return nullptr;
    return &m_model.m_materials[materialNumber - 1];
}

bool TolvanStageCalculation::IsCohesive(const VekKervMaterial& material) const
{
    // A soil with no cohesion at its reference level still counts when its cohesion changes with
    // depth.
    return material.GetRefCohesion() > 0.0 || material.GetCohesionGradient() != 0.0;
}

// ---------------------------------------------------------------- set-up

void TolvanStageCalculation::ResetRecord()
{
    m_r = TolvanStageResult();
    m_r.m_pModel = &m_model;
    m_r.m_nStage = m_nStage;
    m_r.m_pFactorSet = &m_factorSet;
    m_r.m_bFactored = m_model.m_nodeGenParams.GetFactorSetType() != Pelix::VekGlobal::FactorSetNone;
    m_bBackIsLeft = TolvanBackSide(Stage()) == 0;
    m_r.m_bBackIsLeft = m_bBackIsLeft;
    // The list only grows here, so the results of other sets stay. The reference below must be
    // taken after this, since growing can move the elements.
    if (static_cast<int>(m_model.m_setResults.size()) <= m_nResultSet)
        m_model.m_setResults.resize(m_nResultSet + 1);
    Pelix::Data::VekKervSetResult& setResult = m_model.m_setResults[m_nResultSet];
    // The record points into the set's own lists, so its rows are reached through the model and
    // the pointers last only while the list of sets is not resized.
    m_r.m_pFinalResults = &setResult.m_vStabResults;
    m_r.m_pFirstPassResults = &setResult.m_vStabResults2;
}

void TolvanStageCalculation::DecideMultiProp()
{
    int lowest = 0;
    const int active = m_model.GetActiveStrutsinCurrentStage(m_nStage, lowest);
    Pelix::Data::VekKervStabilityCheckParams& block = Stage().m_StabilityParams;
    // Fixed earth is not cut, however many struts act.
    m_bMultiProp = active >= 2 && !block.IsFixedEarth();
    if (m_bMultiProp)
        m_fCutLevel = static_cast<float>(m_model.m_struts[lowest].GetLevelStrut());
    // The decision is written back to the stage because TolvanSetResults later reads it to tell
    // whether the struts acted as point forces.
    block.SetMultiPropFreeEarth(m_bMultiProp);
}

void TolvanStageCalculation::FillCopySides(int backSide)
{
    VekStabilityCalcData& copy = Copy();
    const VekKervStage& stage = Stage();
    // Layers without a material are left out so that the first layer of the copy is the ground
    // surface; the base level and the toe balance read it as such.
    const auto withMaterial = [](const std::vector<VekLayer>& from, std::vector<VekLayer>& to) {
        to.clear();
        for (const VekLayer& layer : from) {
            if (layer.GetMaterial() >= 1)
                to.push_back(layer);
        }
    };
    withMaterial(stage.Layers(backSide), copy.m_vBackLayers);
    withMaterial(stage.Layers(1 - backSide), copy.m_vFrontLayers);
    // The water is copied, so the factor and the toe point applied later leave the stage's own
    // profile alone.
    copy.m_BackWater = stage.Water(backSide);
    copy.m_FrontWater = stage.Water(1 - backSide);
}

void TolvanStageCalculation::KeepSeismicLoads()
{
    std::vector<Pelix::Data::VekKervWallLoad>& kept = Copy().m_vSeismicLoads;
    // Cleared first, so that loads kept by an earlier check do not remain when the stage is no
    // longer seismic. The set keeps its own copy because the model's generated loads belong to the
    // last set checked.
    kept.clear();
    if (m_model.IsStageSeismic(m_nStage))
        kept = m_model.GeneratedSeismicLoads();
}

void TolvanStageCalculation::BuildFactoredCopy()
{
    m_model.m_setResults[m_nResultSet].m_vStabCalcData.resize(m_nStage + 1);
    VekStabilityCalcData& copy = Copy();
    FillCopySides(m_bBackIsLeft ? 0 : 1);
    // The two lists run in parallel: entry i of the origins gives the input index and the factor
    // of surcharge i, so they are cleared and filled together.
    copy.m_vSurcharges.clear();
    copy.m_vSurchargeOrigins.clear();
    // FillCopySides has just refreshed both profiles from the stage, so the factor does not build
    // up over repeated checks.
    copy.m_BackWater.ApplyWaterFactor(Factor(KindWater));
    copy.m_FrontWater.ApplyWaterFactor(Factor(KindWater));
    DryWaterAtRigidBoundary(copy.m_BackWater);
    DryWaterAtRigidBoundary(copy.m_FrontWater);
}

// A side whose water starts at or below the rigid boundary with no pressure is
// dry in the wall analysis (it has no node below that level); the check's levels
// run far deeper, so such a profile is emptied rather than read as a water table.
void TolvanStageCalculation::DryWaterAtRigidBoundary(VekGroundWater& water) const
{
    if (water.m_vPoints.empty())
        return;
    const VekGroundWater::Point& top = water.m_vPoints.front();
    // Both conditions are needed: a profile that starts with a pressure is kept, whatever its
    // level.
    if (top.m_dPressure == 0.0 && Pelix::AtOrBelowLevel(top.m_dLevel, m_model.m_nodeGenParams.GetBaseLevel()))
        water.m_vPoints.clear();
}

void TolvanStageCalculation::ChooseMechanism()
{
    const Pelix::Data::VekKervStabilityCheckParams& block = Stage().m_StabilityParams;
    // From here on 1 stands for fixed earth and 2 for free earth.
    m_r.m_nMechanism = block.IsFixedEarth() ? 1 : 2;
    if (m_r.m_nMechanism == 2) {
        const int strut = block.GetRotationStrutIndex();
        // An index outside the list leaves the level as it was; CanRun then refuses the run,
        // unless the wall is cut and takes its level from the lowest strut.
        if (strut >= 0 && strut < static_cast<int>(m_model.m_struts.size()))
            m_r.m_fStrutLevel = static_cast<float>(m_model.m_struts[strut].GetLevelStrut());
    }
    m_r.m_fInterval = m_fInterval;
    m_r.m_nIterationLimit = m_model.m_tolvanOptions.GetIterationLimit();
}

std::vector<std::pair<int, VekSurcharge>> TolvanStageCalculation::ActingSurchargesBackSided() const
{
    std::vector<std::pair<int, VekSurcharge>> acting;
    for (int i = 0; i < static_cast<int>(m_model.m_surcharges.size()); ++i) {
        const VekSurcharge& surcharge = m_model.m_surcharges[i];
        if (!ActsInStage(surcharge.GetStageIn(), surcharge.GetStageOut()))
            continue;
        VekSurcharge load = surcharge;
        // When the right side is the back, the sides are swapped so that load side 0 means the
        // back in the copy. The swap is made on a local load, and the index beside it still names
        // the model's surcharge.
        if (!m_bBackIsLeft)
            load.SetLoadSide(load.GetLoadSide() == 0 ? 1 : 0);
        acting.emplace_back(i, load);
    }
    return acting;
}

void TolvanStageCalculation::AddFactoredSurcharge(VekSurcharge load, int input)
{
    // The copy serves this one stage, so the load's stage range is narrowed to it, whatever range
    // the input has.
    load.SetStageIn(m_nStage);
    load.SetStageOut(m_nStage + 1);
    const double factor = FactorSurcharge(load);
    Copy().m_vSurcharges.push_back(load);
    Copy().m_vSurchargeOrigins.push_back({input, factor});
}

void TolvanStageCalculation::CopyActingSurcharges()
{
    for (const auto& [input, load] : ActingSurchargesBackSided())
        AddFactoredSurcharge(load, input);
}

void TolvanStageCalculation::CutAtLowestStrut()
{
    const float cut = m_fCutLevel;
    m_r.m_nMechanism = 2;
    // The cut level also goes into the model's options, from which StoreRows takes the strut level
    // it records.
    m_model.m_tolvanOptions.SetLevelStrut(cut);
    m_r.m_fStrutLevel = static_cast<float>(m_model.m_tolvanOptions.GetLevelStrut());

    VekStabilityCalcData& copy = Copy();
    // Kept before the layers are cut, because the cut lowers the first top, and TotalStressAtTop
    // needs the water pressure at the original one.
    if (!copy.m_vBackLayers.empty())
        m_fRetainedTop = static_cast<float>(copy.m_vBackLayers.front().GetTopLevel());
    CutBackLayers(cut);

    // Surcharges above the cut act at the cut level, strips spread down to it.
    for (auto [input, load] : ActingSurchargesBackSided()) {
        const float level = static_cast<float>(load.GetLevelLoad());
        if (level > cut) {
            if (!IsUniform(load)) {
                // The strip widens by half the depth on each side and keeps its total load. A
                // strip 2 wide at offset 3 with intensity 30, lying 4 above the cut, becomes 6
                // wide at offset 1 with intensity 10: 60 per unit length before and after. The
                // offset stops at 0, so the strip does not reach past the wall.
                const float depth = level - cut;
                const float width = static_cast<float>(load.GetWidthLoad());
                const float newWidth = width + depth;
                const float newOffset = std::max(static_cast<float>(load.GetOffsetLoad()) - depth / 2.0f, 0.0f);
                load.SetVertLoadIntensity(static_cast<float>(load.GetVertLoadIntensity()) * width / newWidth);
                load.SetWidthLoad(newWidth);
                load.SetOffsetLoad(newOffset);
            }
            load.SetLevelLoad(cut);
        }
        AddFactoredSurcharge(load, input);
    }

    // The soil above the cut on the back side becomes a uniform surcharge.
    double typeFactor = 1.0;
    // This factor comes on top of the unit weight factor already in SoilWeightAboveCut; set types
    // without a case keep 1.
    switch (m_model.m_nodeGenParams.GetFactorSetType()) {
    case Pelix::VekGlobal::FactorSetEurocode7:
    case Pelix::VekGlobal::FactorSetCIRIAC580:
        typeFactor = Factor(KindSoilAboveCut);
        break;
    case Pelix::VekGlobal::FactorSetAASHTO:
        typeFactor = Factor(KindSoilAboveCutAASHTO);
        break;
    default:
        break;
    }
    VekSurcharge weight;
    // Side 0 is the back here, as for the surcharges copied above, even when the back is the right
    // side of the model.
    weight.SetLoadSide(0);
    weight.SetIsUniformLoad(1);
    weight.SetLevelLoad(cut);
    weight.SetStageIn(m_nStage);
    weight.SetStageOut(m_nStage + 1);
    weight.SetLoadFactor(1.0);
    weight.SetVertLoadIntensity(SoilWeightAboveCut(cut) * static_cast<float>(typeFactor));
    copy.m_vSurcharges.push_back(weight);
    // Input -1 marks a load that comes from no surcharge of the model, while its factor still
    // counts in GroundFactored.
    copy.m_vSurchargeOrigins.push_back({-1, typeFactor});
}

void TolvanStageCalculation::CutBackLayers(float cutLevel)
{
    std::vector<VekLayer>& layers = Copy().m_vBackLayers;
    const float top = cutLevel + kCutAllowance;
    size_t above = 0;
    while (above < layers.size() && static_cast<float>(layers[above].GetTopLevel()) > top)
        ++above;
    // The last layer that starts above the cut is the one the cut goes through, so it stays and
    // those before it go. With tops at 10, 6 and 2 and a cut at 4, two layers start above; the
    // first is erased and the one from 6 is lowered to 4 below.
    if (above > 1)
        layers.erase(layers.begin(), layers.begin() + static_cast<long>(above - 1));
    // The cut wall starts at the strut: the soil above it acts only as the
    // surcharge of its weight, so none is left on the wall above the strut.
    if (!layers.empty()) {
        // Ground that starts clearly below the strut keeps its level: with the cut at 4, a first
        // top at 3 is not raised.
        const float first = static_cast<float>(layers.front().GetTopLevel());
        if (first > top || std::fabs(first - cutLevel) < kCutAllowance)
            layers.front().SetTopLevel(cutLevel);
    }
}

float TolvanStageCalculation::SoilWeightAboveCut(float cutLevel) const
{
    // The stage's own layers are read because the copy has already lost the soil above the cut.
    const std::vector<VekLayer>& layers = Stage().Layers(m_bBackIsLeft ? 0 : 1);
    const float top = cutLevel + kCutAllowance;
    const float unitWeightFactor = static_cast<float>(Factor(KindUnitWeight));
    float weight = 0.0f;
    for (size_t i = 0; i < layers.size(); ++i) {
        const float layerTop = static_cast<float>(layers[i].GetTopLevel());
        const VekKervMaterial* material = MaterialOf(layers[i].GetMaterial());
        // Layers that start below the cut and layers without a material add no weight.
        if (layerTop < top || material == nullptr)
            continue;
        const bool last = i + 1 == layers.size();
        const float bottom =
            last || static_cast<float>(layers[i + 1].GetTopLevel()) < top ? cutLevel
                                                                           : static_cast<float>(layers[i + 1].GetTopLevel());
        // With tops at 10, 6 and 2, unit weights of 18 and 20 for the upper two, and a cut at 4,
        // the first layer gives 4 x 18 = 72 and the second, stopped at the cut, 2 x 20 = 40, so
        // the sum is 112 at a unit weight factor of 1.
        weight += (layerTop - bottom) * static_cast<float>(material->GetUnitWeight()) * unitWeightFactor;
    }
    return weight;
}

// A run needs a positive interval, soil with a material on both sides and,
// in free earth about one strut, an existing rotation strut; free earth
// refuses a rotation strut below the dig.
bool TolvanStageCalculation::CanRun()
{
    const VekStabilityCalcData& copy = Copy();
    const int strut = Stage().m_StabilityParams.GetRotationStrutIndex();
    // A cut wall turns about its lowest strut, so the block's own strut index is not required
    // there.
    const bool strutMissing =
        m_r.m_nMechanism == 2 && !m_bMultiProp && (strut < 0 || strut >= static_cast<int>(m_model.m_struts.size()));
    const bool strutBelowDig =
        m_r.m_nMechanism == 2 && !TolvanRotationStrutProblem(m_model, m_nStage, Stage().m_StabilityParams).isEmpty();
    if (m_r.m_nLevelCount > 0 && !copy.m_vBackLayers.empty() && !copy.m_vFrontLayers.empty() && !strutMissing
        && !strutBelowDig)
        return true;
    // A strut at or below the dig has its own code, which takes precedence when soil or a valid
    // interval is missing as well.
    TolvanResultCode code = TolvanResultCode::FreeStrutBelowDig;
    if (!strutBelowDig)
        code = m_r.m_nMechanism == 1 ? TolvanResultCode::FixedNoSolution : TolvanResultCode::FreeNoSolution;
    m_r.m_nResultCode = static_cast<int>(code);
    // Rows of an earlier check are removed so that they cannot be taken for results of this one.
    FinalEntry().m_vRows.clear();
    FirstPassEntry().m_vRows.clear();
    return false;
}

void TolvanStageCalculation::FinishSetUp()
{
    // The passes count as settled once the toe moves by no more than this from one pass to the
    // next.
    m_r.m_fToeTolerance = 0.001f;
    m_r.m_fToeLevel = 0.0f;
    m_r.m_fToePorePressure = 0.0f;
    m_r.m_bBalancePorePressure = Stage().m_StabilityParams.IsBalancePorePressure();
    // For a cut wall the first back top is already the cut level, so the depth of the levels is
    // measured from there.
    m_r.m_fBaseLevel =
        TolvanStageResult::BaseLevelBelow(static_cast<float>(Copy().m_vBackLayers.front().GetTopLevel()), m_fInterval);
}

void TolvanStageCalculation::StoreMaterialKa()
{
    m_r.m_nMaterialCount = static_cast<int>(m_model.m_materials.size());
    m_r.m_MaterialKa.clear();
    const float activeFactor = static_cast<float>(Factor(KindActive));
    for (const VekKervMaterial& material : m_model.m_materials) {
        // A material of type 2 brings its own coefficient; for others it is calculated from the
        // factored strength. The active factor is applied to both below.
        const float ka = material.GetIEpc() == 2 ? static_cast<float>(material.GetKa())
                                                 : static_cast<float>(material.CalculateKh(true, StrengthArgument()));
        // Values are stored in list order, so material number n is found at place n - 1.
        m_r.m_MaterialKa.push_back(ka * activeFactor);
    }
}

// ---------------------------------------------------------------- passes

void TolvanStageCalculation::RunPasses()
{
    // No toe yet: the first pass can never count as settled.
    float previousToe = std::numeric_limits<float>::quiet_NaN();
    bool toePointAdded = false;
    float balancedToePressure = 0.0f;
    m_nPass = 0;
    m_r.m_EntryCounts.assign(2, 0);
    // Each pass starts again from the copy because the toe balance may have changed its water. A
    // successful check takes at least two passes, as the first has no earlier toe to compare with.
    for (;;) {
        ++m_nPass;
        BuildSoilLayerLists();
        BuildStrutLists();
        BuildSurchargeLists();
        // The order is fixed: the entries need the soil base, the pore pressures need the sorted
        // entries, and the earth pressures need both. BuildLayerEntries also replaces the entry
        // counts that BuildSoilLayerLists set.
        BuildLayerEntries();
        ComputeEntryPorePressures();
        ComputeEarthPressures(0);
        ComputeEarthPressures(1);
        // The level lists are sized and zeroed once; later passes reuse them without clearing.
        if (m_nPass == 1) {
            SizeLevelLists();
            FirstPassEntry().m_vRows.clear();
        }
        FinalEntry().m_vRows.clear();
        m_r.StripSurchargePressures(static_cast<int>(Copy().m_vBackLayers.size()), m_r.m_nSurchargeCount,
                                    m_fInterval);
        if (m_r.m_nMechanism == 1)
            m_r.FixedEarthSolve();
        else
            m_r.FreeEarthSolve();
        StoreRows();

        bool settled = false;
        if (m_r.m_nResultCode == static_cast<int>(TolvanResultCode::Success)) {
            // The last level of the result is the toe.
            const float toe = m_r.m_LevelElevations[m_r.m_nResultLevelCount - 1];
            settled = std::fabs(toe - previousToe) <= m_r.m_fToeTolerance;
            // A pass that settles is a success even when it is the last one allowed.
            if (!settled && m_nPass > m_r.m_nIterationLimit) {
                m_r.m_nResultCode = static_cast<int>(TolvanResultCode::FixedNoSolution);
            } else {
                // The recorded pore pressure is the one this pass was solved with. The pressure
                // balanced for the new toe is worked out just below and first acts in the next
                // pass.
                previousToe = toe;
                m_r.m_fToeLevel = toe;
                m_r.m_fToePorePressure = balancedToePressure;
                // A settled pass is not balanced again, so the water in the copy remains the water
                // that its result was found with.
                if (m_r.m_bBalancePorePressure && !settled && BalanceToePorePressure(toe, toePointAdded))
                    balancedToePressure = static_cast<float>(Copy().m_BackWater.m_vPoints[1].m_dPressure);
            }
        }
        m_model.m_id.SetRef(m_r.m_nResultCode);
        m_r.m_nFirstPass = 0;
        if (settled || m_r.m_nResultCode != 0)
            break;
    }
    // The toe point belongs to the iteration, not to the ground, so it is taken out of both
    // profiles before the copy is left for later readers. It sits at index 1, where
    // BalanceToePorePressure puts it.
    if (toePointAdded) {
        for (VekGroundWater* water : {&Copy().m_BackWater, &Copy().m_FrontWater})
            water->m_vPoints.erase(water->m_vPoints.begin() + 1);
    }
}

void TolvanStageCalculation::BuildSoilLayerLists()
{
    const std::vector<VekLayer>& back = Copy().m_vBackLayers;
    const std::vector<VekLayer>& front = Copy().m_vFrontLayers;
    const int backCount = static_cast<int>(back.size());
    const int frontCount = static_cast<int>(front.size());
    const int most = std::max(backCount, frontCount);
    m_r.m_EntryCounts = {backCount, frontCount};
    m_r.m_LayerMaterials.assign(2 * most, 0);
    // Two more places than layers, since each side ends with the base level. The shorter side
    // leaves zeros in its unused places.
    m_r.m_LayerTopLevels.assign(2 * most + 2, 0.0f);
    for (int k = 0; k < most; ++k) {
        if (k < backCount) {
            m_r.m_LayerTopLevels[2 * k] = static_cast<float>(back[k].GetTopLevel());
            m_r.m_LayerMaterials[2 * k] = back[k].GetMaterial();
        }
        if (k < frontCount) {
            m_r.m_LayerTopLevels[2 * k + 1] = static_cast<float>(front[k].GetTopLevel());
            m_r.m_LayerMaterials[2 * k + 1] = front[k].GetMaterial();
        }
    }
    // The base closes each side right after its own last layer: with 3 back and 2 front layers it
    // goes to places 6 and 5.
    m_r.m_LayerTopLevels[2 * backCount] = m_r.m_fBaseLevel;
    m_r.m_LayerTopLevels[2 * frontCount + 1] = m_r.m_fBaseLevel;
}

void TolvanStageCalculation::BuildStrutLists()
{
    // The force of the rotation strut starts at 0 in each pass; the struts listed below act with
    // their given forces.
    m_r.m_fStrutForce = 0.0f;
    m_r.m_StrutLevels.clear();
    m_r.m_StrutForces.clear();
    // On a cut wall this list is empty: the soil above the cut is a load, and the lowest strut is
    // the support about which the wall turns.
    for (const TolvanPointStrut& strut : TolvanPointStruts(m_model, m_nStage, m_bMultiProp)) {
        m_r.m_StrutLevels.push_back(static_cast<float>(strut.m_dLevel));
        m_r.m_StrutForces.push_back(static_cast<float>(strut.m_dForce));
    }
    m_r.m_nStrutCount = static_cast<int>(m_r.m_StrutLevels.size());
}

void TolvanStageCalculation::BuildSurchargeLists()
{
    const std::vector<VekSurcharge>& surcharges = Copy().m_vSurcharges;
    m_r.m_nSurchargeCount = static_cast<int>(surcharges.size());
    m_r.m_SurchargeOffsets.assign(surcharges.size(), kUniformOffset);
    m_r.m_SurchargeWidths.assign(surcharges.size(), 0.0f);
    m_r.m_SurchargeLevels.assign(surcharges.size(), 0.0f);
    m_r.m_SurchargeIntensities.assign(surcharges.size(), 0.0f);
    for (size_t k = 0; k < surcharges.size(); ++k) {
        const VekSurcharge& s = surcharges[k];
        m_r.m_SurchargeLevels[k] = static_cast<float>(s.GetLevelLoad());
        // The intensity is read in the same way as in UniformSurchargeAbove, so both use the same
        // factored load.
        m_r.m_SurchargeIntensities[k] = static_cast<float>(s.UserSpecFactoredIntensity(m_r.m_bFactored));
        if (!IsUniform(s)) {
            m_r.m_SurchargeOffsets[k] = static_cast<float>(s.GetOffsetLoad());
            m_r.m_SurchargeWidths[k] = static_cast<float>(s.GetWidthLoad());
        }
    }
}

// One entry per water point. A wall cut at its lowest strut carries no water
// above the cut: points above it add no entry, and the water standing above
// it starts at an entry at the cut with the pore pressure of the whole
// profile there, so the ground below keeps the pore pressure it has uncut.
void TolvanStageCalculation::AddWaterEntries(const VekGroundWater& water, int side)
{
    std::vector<TolvanLayer>& entries = side == 0 ? m_r.m_BackLayers : m_r.m_FrontLayers;
    // Returns an index because adding an entry can move the others in memory. A point at the level
    // of an existing entry shares that entry, and a new one must raise the count as well, because
    // later loops run to the count and not to the size of the list.
    const auto addEntryAt = [&](double level) {
        int index = m_r.FindLayerAtLevel(static_cast<float>(level), kOneLevel, side);
        if (index < 0) {
            entries.push_back(EntryAt(level));
            ++m_r.m_EntryCounts[side];
            index = static_cast<int>(entries.size()) - 1;
        }
        return index;
    };
    bool waterAboveCut = false;
    for (const VekGroundWater::Point& point : water.m_vPoints) {
        if (m_bMultiProp && static_cast<float>(point.m_dLevel) > m_fCutLevel + kOneLevel) {
            waterAboveCut = true;
            continue;
        }
        const int index = addEntryAt(point.m_dLevel);
        if (side == 0)
            entries[index].SetUBack(point.m_dPressure);
        else
            entries[index].SetUFront(point.m_dPressure);
    }
    // No pressure is set on this entry. ComputeEntryPorePressures reads it from the whole profile,
    // including the points skipped here.
    if (waterAboveCut)
        addEntryAt(m_fCutLevel);
}

void TolvanStageCalculation::BuildLayerEntries()
{
    m_r.m_BackLayers.clear();
    m_r.m_FrontLayers.clear();
    m_r.m_EntryCounts = {0, 0};
    for (int side = 0; side < 2; ++side) {
        std::vector<TolvanLayer>& entries = side == 0 ? m_r.m_BackLayers : m_r.m_FrontLayers;
        for (const VekLayer& layer : CopyLayers(side)) {
            TolvanLayer entry = EntryAt(layer.GetTopLevel());
            if (side == 0)
                entry.SetMatBack(layer.GetMaterial());
            else
                entry.SetMatFront(layer.GetMaterial());
            entries.push_back(entry);
            ++m_r.m_EntryCounts[side];
        }
    }
    AddWaterEntries(Copy().m_BackWater, 0);
    AddWaterEntries(Copy().m_FrontWater, 1);
    // A uniform surcharge needs an entry at its level because its pressure is taken once per entry
    // and held down to the next one; without it the load would start too low. Strips are left to
    // StripSurchargePressures, and loads of zero change nothing.
    for (const VekSurcharge& s : Copy().m_vSurcharges) {
        if (!IsUniform(s) || s.UserSpecFactoredIntensity(m_r.m_bFactored) == 0.0)
            continue;
        const int side = s.GetLoadSide() == 0 ? 0 : 1;
        if (m_r.FindLayerAtLevel(static_cast<float>(s.GetLevelLoad()), kOneLevel, side) < 0) {
            (side == 0 ? m_r.m_BackLayers : m_r.m_FrontLayers).push_back(EntryAt(s.GetLevelLoad()));
            ++m_r.m_EntryCounts[side];
        }
    }
    // Subdividing comes after the other entries are in, because its step depends on how many there
    // are and it skips levels already covered. Sorting has to wait until no more are added.
    SubdivideCohesiveLayers(0);
    SubdivideCohesiveLayers(1);
    CloseAndSortEntries();
}

void TolvanStageCalculation::SubdivideCohesiveLayers(int side)
{
    const std::vector<VekLayer>& layers = CopyLayers(side);
    const auto bottomOf = [&](size_t i) {
        return i + 1 < layers.size() ? static_cast<float>(layers[i + 1].GetTopLevel()) : m_r.m_fBaseLevel;
    };
    const auto cohesive = [&](size_t i) {
        const VekKervMaterial* material = MaterialOf(layers[i].GetMaterial());
        return material != nullptr && IsCohesive(*material);
    };
    // The cohesive layers of a side share one step, so their total thickness is needed before any
    // is divided. The short steps matter because ComputeEarthPressures cuts the active pressure
    // off at zero, and close entries show better where it starts.
    float thickness = 0.0f;
    int count = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (cohesive(i)) {
            thickness += static_cast<float>(layers[i].GetTopLevel()) - bottomOf(i);
            ++count;
        }
    }
    if (count == 0)
        return;
    // About 51 entries per side in all, but steps of at least 0.5 m.
    const int share = (51 - m_r.m_EntryCounts[side]) + count;
    // With 4 entries and one cohesive layer of 30 m the share is 51 - 4 + 1 = 48 and the step
    // 0.625 m. A 12 m layer would give 0.25 m and so gets the minimum of 0.5 m, as does a side
    // that already has too many entries for a positive share.
    const float step = share > 0 && thickness / static_cast<float>(share) >= 0.5f
                           ? thickness / static_cast<float>(share)
                           : 0.5f;
    std::vector<TolvanLayer>& entries = side == 0 ? m_r.m_BackLayers : m_r.m_FrontLayers;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!cohesive(i))
            continue;
        const float bottom = bottomOf(i);
        float level = static_cast<float>(layers[i].GetTopLevel());
        while (bottom < level) {
            level -= step;
            // A level within half a step of an existing entry adds none, which keeps thin
            // intervals away from layer tops, water points and loads.
            if (m_r.FindLayerAtLevel(level, step / 2.0f, side) < 0) {
                entries.push_back(EntryAt(level));
                ++m_r.m_EntryCounts[side];
            }
        }
    }
}

void TolvanStageCalculation::CloseAndSortEntries()
{
    for (std::vector<TolvanLayer>* entries : {&m_r.m_BackLayers, &m_r.m_FrontLayers}) {
        // Entries must run from the top down, because each one's interval ends at the entry after
        // it.
        std::stable_sort(entries->begin(), entries->end(),
                         [](const TolvanLayer& a, const TolvanLayer& b) { return a.GetLevel() > b.GetLevel(); });
        // The base is added without being counted, so each list is one longer than its count and
        // the last counted entry also has a lower end.
        entries->push_back(EntryAt(m_r.m_fBaseLevel));
    }
    m_r.m_nEntryCount = std::max(m_r.m_EntryCounts[0], m_r.m_EntryCounts[1]);
}

void TolvanStageCalculation::ComputeEntryPorePressures()
{
    const int n = m_r.m_nEntryCount;
    m_r.m_EntryLevels.assign(2 * n + 2, 0.0f);
    m_r.m_EntryPorePressures.assign(2 * n + 2, 0.0f);
    // Four places per interval: top and bottom for each side, at 4 * i + 2 * side + k. The bottom
    // on the front side of interval 3 is at 12 + 2 + 1 = 15. Intervals without soil keep the zeros
    // set here.
    m_r.m_ActivePressures.assign(4 * n, 0.0f);
    m_r.m_PassivePressures.assign(4 * n, 0.0f);
    for (int side = 0; side < 2; ++side) {
        const VekGroundWater& water = side == 0 ? Copy().m_BackWater : Copy().m_FrontWater;
        const std::vector<TolvanLayer>& entries = side == 0 ? m_r.m_BackLayers : m_r.m_FrontLayers;
        const float unitWeight = static_cast<float>(water.GetUnitWeight());
        // The loop includes the closing entry at the base, which the last interval needs for its
        // bottom pressure.
        for (int i = 0; i <= m_r.m_EntryCounts[side]; ++i) {
            const float level = static_cast<float>(entries[i].GetLevel());
            m_r.m_EntryLevels[2 * i + side] = level;
            m_r.m_EntryPorePressures[2 * i + side] = m_r.PorePressureAt(unitWeight, level, water);
        }
    }
}

// Sum of the factored uniform surcharges of a side acting at the level (the
// back side takes those up to 2 mm below it).
float TolvanStageCalculation::UniformSurchargeAbove(int side, float level) const
{
    float q = 0.0f;
    for (const VekSurcharge& s : Copy().m_vSurcharges) {
        const float intensity = static_cast<float>(s.UserSpecFactoredIntensity(m_r.m_bFactored));
        // Strips are not added here, since their pressure varies with depth and is worked out
        // separately.
        if (!IsUniform(s) || intensity == 0.0f || (s.GetLoadSide() == 0) != (side == 0))
            continue;
        const float lowest = side == 0 ? level - 0.002f : level;
        if (static_cast<float>(s.GetLevelLoad()) >= lowest)
            q += intensity;
    }
    return q;
}

float TolvanStageCalculation::Cohesion(const VekKervMaterial& material, float level, bool leftSoil) const
{
    if (!IsCohesive(material))
        return 0.0f;
    // Cohesion grows below the reference level and shrinks above it: with 20 at level 5 and a
    // gradient of 2, it is 28 at level 1 and 16 at level 7.
    float c = static_cast<float>(material.GetRefCohesion())
              + static_cast<float>(material.GetCohesionGradient())
                    * (static_cast<float>(material.GetRefLevel()) - level);
    if (!m_r.m_bFactored)
        return c;
    if (material.GetIEpc() == 2) {
        // The passive factor of the soil's own side applies once to the whole
        // passive pressure: Kpc and c each take its square root.
        return c * std::sqrt(TolvanEarthCoefficients::PassiveFactor(m_factorSet, leftSoil));
    }
    // Both coefficients equal to 1 mean a soil without friction, so its cohesion is an undrained
    // strength and takes that factor. The small tolerance allows for rounding in the stored
    // values.
    const bool undrained = std::fabs(material.GetKa() - 1.0) < 1e-6 && std::fabs(material.GetKp() - 1.0) < 1e-6;
    return c * static_cast<float>(Factor(undrained ? KindUndrainedStrength : KindCohesion));
}

// The total vertical stress at a side's first entry, besides its uniform
// surcharges: the water standing there. Where the wall is cut at its lowest
// strut, the retained soil above the cut is a surcharge of its total weight,
// so the stress of the water above it is that at the top of the retained
// soil, not the pore pressure at the cut.
float TolvanStageCalculation::TotalStressAtTop(int side) const
{
    if (side != 0 || !m_bMultiProp)
        return m_r.m_EntryPorePressures[side];
    const VekGroundWater& water = Copy().m_BackWater;
    // Taking the higher level matters when the retained ground starts below the strut; the stress
    // is then read at the cut.
    return m_r.PorePressureAt(static_cast<float>(water.GetUnitWeight()), std::max(m_fRetainedTop, m_fCutLevel), water);
}

void TolvanStageCalculation::ComputeEarthPressures(int side)
{
    const float unitWeightFactor = static_cast<float>(Factor(KindUnitWeight));
    const std::vector<VekLayer>& layers = CopyLayers(side);
    // The coefficients depend on whether the soil lies left or right of the wall, not on back or
    // front: the front soil is the left one when the back is on the right.
    const bool leftSoil = (side == 0) == m_bBackIsLeft;

    float sv = TotalStressAtTop(side); // total vertical stress
    float u = m_r.m_EntryPorePressures[side];
    for (int i = 0; i < m_r.m_EntryCounts[side]; ++i) {
        const float level = m_r.m_EntryLevels[2 * i + side];
        const float next = m_r.m_EntryLevels[2 * i + 2 + side];
        const int layer = SoilLayerContaining(side, level, 0.0f);
        const VekKervMaterial* material = layer < 0 ? nullptr : MaterialOf(layers[layer].GetMaterial());
        // Total stress and pore pressure are set equal at the next entry, so water standing on the
        // ground adds nothing to the effective stress of the soil below.
        if (material == nullptr) {
            // Above the soil (water standing on the ground): no earth pressure.
            sv = u = m_r.m_EntryPorePressures[2 * i + 2 + side];
            continue;
        }
        const float q = UniformSurchargeAbove(side, level);
        const TolvanEarthCoefficients k =
            TolvanEarthCoefficients::Design(*material, m_factorSet, m_r.m_bFactored, leftSoil);
        // Copied out because the loop below uses the name k for the two ends of the interval.
        const float ka = k.m_fKa, kp = k.m_fKp, kac = k.m_fKac, kpc = k.m_fKpc;
        for (int k = 0; k < 2; ++k) {
            const float z = k == 0 ? level : next;
            if (k == 1) {
                u = m_r.m_EntryPorePressures[2 * i + 2 + side];
                // The stress grows only at the bottom end, and the next interval starts from that
                // value, so sv and u must not be reset between intervals.
                sv += (level - next) * static_cast<float>(material->GetUnitWeight()) * unitWeightFactor;
            }
            const float c = Cohesion(*material, z, leftSoil);
            const float effective = sv - u + q;
            // Soil cannot pull on the wall, so a negative pressure becomes 0. With ka 0.3, kac 1.1
            // and c 5, an effective stress of 40 gives 12 - 5.5 = 6.5, while 10 gives 3 - 5.5 and
            // is stored as 0.
            m_r.m_ActivePressures[4 * i + 2 * side + k] = std::max(effective * ka - kac * c, 0.0f);
            m_r.m_PassivePressures[4 * i + 2 * side + k] = std::max(effective * kp + kpc * c, 0.0f);
        }
    }
}

void TolvanStageCalculation::SizeLevelLists()
{
    const int n = m_r.m_nLevelCount;
    m_r.m_LevelSurchargeForces.assign(n, 0.0f);
    m_r.m_LevelSurchargePressures.assign(n, 0.0f);
    m_r.m_LevelElevations.assign(n, 0.0f);
    m_r.m_BendingMoments.assign(n, 0.0f);
    m_r.m_ShearForces.assign(n, 0.0f);
    // Two values per level, back first and then front; the lists above have one.
    m_r.m_LevelEffectivePressures.assign(2 * n, 0.0f);
    m_r.m_LevelPorePressures.assign(2 * n, 0.0f);
}

void TolvanStageCalculation::StoreRows()
{
    VekKervStabilityResult& entry = FinalEntry();
    // The count is limited to the size the level lists were given, so the loop stays inside them.
    // The rows are appended, which is why RunPasses empties the entry before each pass.
    const int count = std::min(m_r.m_nResultLevelCount, m_r.m_nLevelCount);
    for (int i = 0; i < count; ++i) {
        const float z = m_r.m_LevelElevations[i];
        // The allowance leaves a level less than a millimetre above the base without a layer, and
        // its row then gets material 0.
        const int back = SoilLayerContaining(0, z, 0.001f);
        const int front = SoilLayerContaining(1, z, 0.001f);
        TolvanLevelResult row;
        row.SetElevation(z);
        row.SetBackEffectiveEarthPressure(m_r.m_LevelEffectivePressures[2 * i]);
        row.SetBackPoreWaterPressure(m_r.m_LevelPorePressures[2 * i]);
        row.SetBackMaterial(back < 0 ? 0 : Copy().m_vBackLayers[back].GetMaterial());
        row.SetFrontMaterial(front < 0 ? 0 : Copy().m_vFrontLayers[front].GetMaterial());
        row.SetFrontEffectiveEarthPressure(m_r.m_LevelEffectivePressures[2 * i + 1]);
        row.SetFrontPoreWaterPressure(m_r.m_LevelPorePressures[2 * i + 1]);
        // The effects factor goes on the stored values and not on the solver's lists, so it does
        // not enter the next pass. Pressures are stored without it.
        row.SetBendingMoment(m_r.m_BendingMoments[i] * m_r.m_fEffectsFactor);
        row.SetShearForce(m_r.m_ShearForces[i] * m_r.m_fEffectsFactor);
        entry.m_vRows.push_back(row);
    }
    if (m_r.m_nMechanism == 2) {
        // The force is kept without the effects factor; TolvanSetResults applies it when it lists
        // the point forces.
        entry.m_dStrutLevel = m_r.m_fStrutLevel;
        entry.m_dStrutForce = m_r.m_fStrutForce;
    }
    // The rows of pass 1 are kept apart because later passes replace the final ones.
    if (m_nPass == 1) {
        FirstPassEntry().m_vRows = entry.m_vRows;
        if (m_model.m_tolvanOptions.GetCollapseMechanism() != 0) {
            Pelix::Data::VekLevelRelatedParameter& strut = m_model.m_stabilityStrutParams[m_nStage];
            strut.SetLevel(m_model.m_tolvanOptions.GetLevelStrut());
            strut.SetValue(m_r.m_fStrutForce);
        }
    }
}

// Puts the pore pressure that balances the seepage round the toe into both
// water profiles, as their second point. Returns false, and stops balancing,
// when the toe is not below both water tables (a dry side has nothing to balance).
bool TolvanStageCalculation::BalanceToePorePressure(float toe, bool& toePointAdded)
{
    VekStabilityCalcData& copy = Copy();
    const auto stopBalancing = [&]() {
        // The toe point is at index 1 in both profiles or in neither, so one flag covers both.
        // Clearing the balance flag below keeps later passes from trying again.
        if (toePointAdded) {
            for (VekGroundWater* water : {&copy.m_BackWater, &copy.m_FrontWater})
                water->m_vPoints.erase(water->m_vPoints.begin() + 1);
            toePointAdded = false;
        }
        m_r.m_bBalancePorePressure = false;
        return false;
    };
    // Each profile needs a first point, both to read its water table and because the toe point
    // goes in after it.
    if (copy.m_BackWater.m_vPoints.empty() || copy.m_FrontWater.m_vPoints.empty())
        return stopBalancing();
    const float backGround = static_cast<float>(copy.m_vBackLayers.front().GetTopLevel());
    const float frontGround = static_cast<float>(copy.m_vFrontLayers.front().GetTopLevel());
    const float backTable = static_cast<float>(copy.m_BackWater.m_vPoints.front().m_dLevel);
    const float frontTable = static_cast<float>(copy.m_FrontWater.m_vPoints.front().m_dLevel);
    const float h = backGround - frontGround;
    const float d = frontGround - toe;
    const float ab = backGround - backTable;
    const float af = frontGround - frontTable;
    const float backHead = d + h - ab;  // back water table above the toe
    const float frontHead = d - af;     // front water table above the toe
    // Written as a negated comparison so that a NaN also stops the balancing. With both heads
    // positive the divisor below, which is their sum, cannot be zero.
    if (!(backHead > 0.0f) || !(frontHead > 0.0f))
        return stopBalancing();
    // Equal seepage gradients down the back and up the front of the wall.
    const float u = static_cast<float>(copy.m_FrontWater.GetUnitWeight()) * (2.0f * backHead * frontHead)
                    / ((2.0f * d + h - af) - ab);
    const VekGroundWater::Point toePoint(std::numeric_limits<double>::quiet_NaN(), toe, u);
    // Both sides get the same point, so the pore pressure at the toe is equal on them. With ground
    // at 10 and 6, water tables at 9 and 5 and the toe at 0, the heads are 9 and 5; a unit weight
    // of 10 gives 10 x 2 x 9 x 5 / 14 = 64.3, between the 50 and 90 of still water.
    for (VekGroundWater* water : {&copy.m_BackWater, &copy.m_FrontWater}) {
        // The point is inserted once and overwritten in later passes as the toe moves, so the
        // profiles do not grow.
        if (toePointAdded)
            water->m_vPoints[1] = toePoint;
        else
            water->m_vPoints.insert(water->m_vPoints.begin() + 1, toePoint);
    }
    toePointAdded = true;
    return true;
}
