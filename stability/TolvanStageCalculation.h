#pragma once

#include "stability/TolvanStageResult.h"

#include "platform/data/VekStabilityCalcData.h"

class KervData;

namespace Pelix::Data {
class VekKervMaterial;
class VekKervStage;
} // namespace Pelix::Data

// The limit-equilibrium check of one stage for one partial-factor set at one
// calculation interval: builds the stage's factored copy of the ground with
// the retained side as back side (cut at the lowest strut when several props
// hold a free-earth wall), then runs passes of layer entries, earth pressures
// and a solver until the toe level settles, storing the rows of the first and
// the last pass in the result set's stability lists.
TolvanStageResult TolvanAnalyseStage(KervData& model, int stage, float interval,
                                     const Pelix::Data::VekPartialFactorSet& factorSet, int resultSet);

class TolvanStageCalculation
{
public:
    TolvanStageCalculation(KervData& model, int stage, float interval,
                           const Pelix::Data::VekPartialFactorSet& factorSet, int resultSet);

    TolvanStageResult Run();

private:
    // Set-up.
    void ResetRecord();
    void DecideMultiProp();
    void BuildFactoredCopy();
    // Keeps the seismic loads this set's check applied with the set's ground.
    void KeepSeismicLoads();
    void FillCopySides(int backSide);
    void DryWaterAtRigidBoundary(Pelix::Data::VekGroundWater& water) const;
    void ChooseMechanism();
    // The surcharges acting in the stage with their index in the model's list.
    std::vector<std::pair<int, Pelix::Data::VekSurcharge>> ActingSurchargesBackSided() const;
    void AddFactoredSurcharge(Pelix::Data::VekSurcharge load, int input);
    void CopyActingSurcharges();
    void CutAtLowestStrut();
    void CutBackLayers(float cutLevel);
    float SoilWeightAboveCut(float cutLevel) const;
    void FinishSetUp();
    void StoreMaterialKa();
    bool CanRun();

    // Passes.
    void RunPasses();
    void BuildSoilLayerLists();
    void BuildStrutLists();
    void BuildSurchargeLists();
    void BuildLayerEntries();
    void AddWaterEntries(const Pelix::Data::VekGroundWater& water, int side);
    void SubdivideCohesiveLayers(int side);
    void CloseAndSortEntries();
    void ComputeEntryPorePressures();
    void ComputeEarthPressures(int side);
    float TotalStressAtTop(int side) const;
    void SizeLevelLists();
    void StoreRows();
    bool BalanceToePorePressure(float toe, bool& toePointAdded);

    // Helpers.
    double Factor(int kind) const;
    float StrengthArgument() const;
    // Factors the intensity and returns the factor applied.
    double FactorSurcharge(Pelix::Data::VekSurcharge& surcharge) const;
    bool ActsInStage(int stageIn, int stageOut) const;
    const std::vector<Pelix::Data::VekLayer>& CopyLayers(int side) const;
    int SoilLayerContaining(int side, float level, float bottomAllowance) const;
    const Pelix::Data::VekKervMaterial* MaterialOf(int materialNumber) const;
    bool IsCohesive(const Pelix::Data::VekKervMaterial& material) const;
    float UniformSurchargeAbove(int side, float level) const;
    // leftSoil: the material lies on the wall's left (the side whose passive factor it takes).
    float Cohesion(const Pelix::Data::VekKervMaterial& material, float level, bool leftSoil) const;
    Pelix::Data::VekKervStage& Stage() const;
    Pelix::Data::VekStabilityCalcData& Copy() const;
    Pelix::Data::VekKervStabilityResult& FinalEntry() const;
    Pelix::Data::VekKervStabilityResult& FirstPassEntry() const;

    KervData& m_model;
    const int m_nStage;
    const float m_fInterval;
    const Pelix::Data::VekPartialFactorSet& m_factorSet;
    const int m_nResultSet;

    TolvanStageResult m_r;
    bool m_bBackIsLeft = true;   // the stage's left side is the back side
    bool m_bMultiProp = false;   // several props: the wall is cut at the lowest
    float m_fCutLevel = 0.0f;    // level of the lowest active strut (multi-prop)
    float m_fRetainedTop = 0.0f; // top of the retained soil before the cut (multi-prop)
    int m_nPass = 0;
};
