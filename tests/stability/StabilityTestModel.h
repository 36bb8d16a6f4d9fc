#pragma once

#include "calc/KervData.h"

// Small models for the stability check: dry sand with user-given
// coefficients (gamma 20 kN/m3, Ka 1/3, Kp 3 unless changed), one stage per
// call with its left and right ground levels.
struct StabilityTestModel
{
    KervData model;

    StabilityTestModel()
    {
        model.m_materials.push_back(Sand(1.0 / 3.0, 3.0));
        Pelix::Data::VekPartialFactorSet set;
        set.SetName(QStringLiteral("Unfactored"));
        model.m_factorSets = {set};
        model.m_tolvanOptions.m_nIterationLimit = 1000;
        model.m_tolvanOptions.m_dInterval = 0.5;
    }

    static Pelix::Data::VekKervMaterial Sand(double ka, double kp)
    {
        Pelix::Data::VekKervMaterial sand;
        sand.SetName(QStringLiteral("Sand"));
        sand.m_nIEpc = 2;
        sand.m_dKa = ka;
        sand.m_dKp = kp;
        sand.m_dUnitWeight = 20000.0;
        sand.m_dPhi = 30.0;
        return sand;
    }

    // A Eurocode 7 set of the name with every factor 1.
    static Pelix::Data::VekPartialFactorSet Eurocode7Set(const QString& name)
    {
        Pelix::Data::VekPartialFactorSet set;
        set.m_nType = Pelix::VekGlobal::FactorSetEurocode7;
        set.SetNullFactors();
        set.SetName(name);
        return set;
    }

    int AddStage(double leftGround, double rightGround, int material = 1)
    {
        Pelix::Data::VekKervStage stage;
        stage.m_vLeftLayers = {Pelix::Data::VekLayer(leftGround, material)};
        stage.m_vRightLayers = {Pelix::Data::VekLayer(rightGround, material)};
        stage.m_StabilityParams.m_bFixedEarth = true;
        model.m_stages.push_back(stage);
        return static_cast<int>(model.m_stages.size()) - 1;
    }

    int AddStrut(double level, int stageIn, double horizontalForce = 0.0)
    {
        Pelix::Data::VekKervStrut strut;
        strut.m_dLevelStrut = level;
        strut.m_nStageIn = stageIn;
        strut.m_dHorizontalForce = horizontalForce;
        model.m_struts.push_back(strut);
        return static_cast<int>(model.m_struts.size()) - 1;
    }

    // Free earth about the strut in the stage.
    void UseFreeEarth(int stage, int strut)
    {
        auto& block = model.m_stages[stage].m_StabilityParams;
        block.m_bFixedEarth = false;
        block.m_nRotationStrutIndex = strut;
    }

    // A wall pressure of the distribution between two levels.
    static Pelix::Data::VekKervWallLoad WallPressure(int distribution, double top, double bottom, double pTop,
                                                     double pBottom)
    {
        Pelix::Data::VekKervWallLoad load;
        load.m_nLoadDistribution = distribution;
        load.m_dTopLevel = top;
        load.m_dBaseLevel = bottom;
        load.m_dTopPressure = pTop;
        load.m_dBasePressure = pBottom;
        return load;
    }

    static void SetWaterTable(Pelix::Data::VekGroundWater& water, double level)
    {
        water.m_vPoints = {Pelix::Data::VekGroundWater::Point(0.0, level, 0.0)};
    }

    const Pelix::Data::VekKervStabilityResult& Final(int stage, int set = 0) const
    {
        return model.m_setResults[set].m_vStabResults[stage];
    }
    const Pelix::Data::VekKervStabilityResult& FirstPass(int stage, int set = 0) const
    {
        return model.m_setResults[set].m_vStabResults2[stage];
    }
};

// Two Eurocode 7 sets that differ in their factors and in which stages
// fail: "Weak" (result set 0) factors the passive coefficient down until the
// deeper dig of stage 2 puts the toe below the base, and its surcharges up by
// 1.3; "Strong" (result set 1) passes every stage with surcharges by 1.111.
// A uniform surcharge of 10 kPa on the retained side from stage 1.
struct TwoFactorSets : StabilityTestModel
{
    static constexpr double c_weakPassive = 0.13;

    TwoFactorSets()
    {
        using namespace Pelix::VekGlobal;
        AddStage(0.0, 0.0);
        AddStage(0.0, -1.0);
        AddStage(0.0, -6.0);
        model.m_nodeGenParams.SetFactorSetType(FactorSetEurocode7);
        Pelix::Data::VekPartialFactorSet weak = Eurocode7Set(QStringLiteral("Weak"));
        Pelix::Data::VekPartialFactorSet strong = Eurocode7Set(QStringLiteral("Strong"));
        for (FactorType passive : {FactorDirectKpLeft, FactorDirectKpRight})
            weak.SetFactor(passive, c_weakPassive);
        weak.SetFactor(c_surchargeFactor, 1.3);
        strong.SetFactor(c_surchargeFactor, 1.111);
        model.m_factorSets = {weak, strong};
        Pelix::Data::VekSurcharge load;
        load.SetVertLoadIntensity(10000.0);
        load.SetLoadSide(0);
        load.SetLevelLoad(0.0);
        load.SetStageIn(1);
        load.SetStageOut(-1);
        load.SetIsUniformLoad(1);
        load.SetLoadFactoring(3);
        load.SetFactorType(c_surchargeFactor);
        model.m_surcharges = {load};
    }

    // The surcharge takes the factor of unfavourable variable actions.
    static constexpr Pelix::VekGlobal::FactorType c_surchargeFactor = static_cast<Pelix::VekGlobal::FactorType>(37);
};

// A wall dug 6 m in dry sand (Ka 1/3, 20 kN/m3), free earth about a strut
// 1 m down, for one Eurocode 7 set whose only factor is 1.35 on effects of
// actions.
struct FactoredProppedWall : StabilityTestModel
{
    explicit FactoredProppedWall(Pelix::Data::CUnit::System system = Pelix::Data::CUnit::System::Metric)
    {
        AddStage(0.0, 0.0);
        AddStage(0.0, -6.0);
        UseFreeEarth(1, AddStrut(-1.0, 1));
        model.m_nodeGenParams.SetFactorSetType(Pelix::VekGlobal::FactorSetEurocode7);
        Pelix::Data::VekPartialFactorSet set = Eurocode7Set(QStringLiteral("DA1-1"));
        set.m_bEffectsFactorAvailable = set.m_bEffectsFactorUsed = true;
        set.m_dEffectsFactor = 1.35;
        model.m_factorSets = {set};
        model.Units().SetSystem(system);
    }
};
