#pragma once

#include "platform/data/TolvanLayer.h"
#include "platform/data/VekGroundWater.h"
#include "platform/data/VekKervStabilityResult.h"
#include "platform/data/VekKervWallLoad.h"
#include "platform/data/VekPartialFactorSet.h"

#include <vector>

class KervData;

// Which way the wall moves against the soil: normal (back active, front
// passive) or reversed (below the pivot of a fixed-earth wall).
enum class CalculationDirection : int { Normal = 1, Reversed = 2 };

// The working record of the limit-equilibrium check of one stage. Lists are
// interleaved where they hold both sides: back item k at 2k, front at 2k + 1.
// Layer entry i of side s reaches from m_EntryLevels[2i+s] down to
// m_EntryLevels[2i+2+s]; its active and passive pressures sit at
// [4i] back top, [4i+1] back bottom, [4i+2] front top, [4i+3] front bottom.
// All working values are single precision.
class TolvanStageResult
{
public:
    // Number of calculation intervals reaching 100 m below the back ground.
    static int LevelCountFor(float interval);
    // The base of the check's ground: that many intervals below the top of
    // the back ground it analyses (the check and its report share this rule).
    static float BaseLevelBelow(float backGround, float interval);

    // Index of the last layer entry of a side (0 back, 1 front) within the
    // tolerance (at least 0.001) of the level; -1 for none.
    int FindLayerAtLevel(float level, float tolerance, int side) const;

    // Pore pressure at a level from a water profile: 0 above its top point,
    // linear between points, hydrostatic below the lowest. While the pore
    // pressure at the toe is balanced only the first point counts in the
    // first pass and the first two afterwards.
    float PorePressureAt(float unitWeight, float level, const Pelix::Data::VekGroundWater& profile) const;

    // Collects the wall loads acting in the stage with the factored force of
    // each point load (a stored load P counts as P x its partial factor in
    // the sense of StoredLoadSense).
    void ComputeWallLoadForces();
    // A positive stored wall load pushes the wall towards the left: from the
    // front towards the back when the back is the left side (-1), from the
    // back towards the front when it is the right side (+1).
    float StoredLoadSense() const { return m_bBackIsLeft ? -1.0f : 1.0f; }

    // Lateral force and pressure of the strip surcharges at each calculation
    // level; clamps negative active pressures to 0.
    void StripSurchargePressures(int backLayerCount, int surchargeCount, float h);

    // Force and moment (about the reference level, lever downwards) of a
    // linear pressure segment, cut at the cut level and at the reference level.
    static void TrapezoidForceAndMoment(float top, float bottom, float pressureTop, float pressureBottom,
                                        float cutLevel, float referenceLevel, float& moment, float& force);

    // Force and moment (lever upwards from the cut level) of point forces
    // between the limits, plus the rotation strut in free earth.
    static void PointForcesAbove(int mechanism, float cutLevel, float& moment, float& force,
                                 float upperLimit, float lowerLimit, int count,
                                 const std::vector<float>& levels, const std::vector<float>& forces,
                                 float rotationStrutForce, float rotationStrutLevel);

    // Net moment about the cut level (lever upwards) and net force of
    // everything between the upper limit (above 1e19: none) and the cut level,
    // above the lower limit. A result level index j (0 the top) records the
    // pressures at the cut there; kNoResultLevel records nothing (a trial cut).
    static constexpr int kNoResultLevel = -1;
    void NetMomentAndForce(int mechanism, int j, float upperLimit, float lowerLimit, float cutLevel,
                           CalculationDirection direction, float& moment, float& force);

    // Moment about the strut level (lever downwards) of everything between the
    // lower level and the strut level.
    void MomentBelowStrut(float lowerLevel, float strutLevel, float& moment) const;

    void FixedEarthSolve();
    void FreeEarthSolve();

    std::vector<int> m_EntryCounts;             // [0] back, [1] front entries
    std::vector<int> m_LayerMaterials;          // interleaved soil-layer materials (1-based, 0 none)
    std::vector<float> m_EntryLevels;           // interleaved entry levels, 2n + 2
    std::vector<float> m_EntryPorePressures;    // interleaved pore pressures at the entry levels
    std::vector<float> m_LevelEffectivePressures; // interleaved effective pressure per result level
    std::vector<float> m_LevelPorePressures;    // interleaved pore pressure per result level
    std::vector<float> m_LayerTopLevels;        // interleaved soil-layer tops, base after each side's last
    std::vector<float> m_LevelElevations;       // elevation of each result level
    std::vector<float> m_SurchargeOffsets;      // strip offset from the wall; 1e20 uniform
    std::vector<float> m_SurchargeWidths;       // strip width; 0 uniform
    std::vector<float> m_SurchargeLevels;       // level the load acts at
    std::vector<float> m_SurchargeIntensities;  // factored intensity
    std::vector<float> m_MaterialKa;            // factored active coefficient per material
    std::vector<float> m_ActivePressures;       // 4 per entry
    std::vector<float> m_PassivePressures;      // 4 per entry
    std::vector<float> m_LevelSurchargeForces;  // strip force on each calculation level's share of wall
    std::vector<float> m_LevelSurchargePressures; // the same as a pressure
    std::vector<float> m_BendingMoments;        // per result level, unfactored
    std::vector<float> m_ShearForces;           // per result level, unfactored
    std::vector<float> m_StrutLevels;           // struts acting as point forces
    std::vector<float> m_StrutForces;           // their horizontal forces
    std::vector<float> m_WallLoadForces;        // per wall load in m_WallLoads: factored point force, 0 for a pressure
    std::vector<float> m_WallLoadLevels;        // per wall load: level of a point load, top of a pressure
    std::vector<const Pelix::Data::VekKervWallLoad*> m_WallLoads; // the model's wall loads acting in the stage

    int m_nResultCode = 0;
    int m_nEntryCount = 0;
    int m_nMaterialCount = 0;
    int m_nMechanism = 1;        // 1 fixed earth, 2 free earth
    int m_nIterationLimit = 0;
    float m_fStrutLevel = 0.0f;  // rotation strut of a free-earth wall
    float m_fStrutForce = 0.0f;  // its force at equilibrium
    float m_fInterval = 0.0f;    // calculation interval h
    float m_fSolverToeLevel = 0.0f;
    float m_fBaseLevel = 0.0f;   // back ground level - N h
    int m_nSurchargeCount = 0;
    int m_nStrutCount = 0;
    int m_nResultLevelCount = 0;
    int m_nFirstPass = 1;
    bool m_bBalancePorePressure = false;
    float m_fToePorePressure = 0.0f;
    float m_fToeLevel = 0.0f;
    float m_fToeTolerance = 0.001f;
    int m_nLevelCount = 0;       // N
    float m_fEffectsFactor = 1.0f;
    int m_nStage = 0;
    std::vector<Pelix::Data::VekKervStabilityResult>* m_pFinalResults = nullptr;     // rows of the last pass
    std::vector<Pelix::Data::VekKervStabilityResult>* m_pFirstPassResults = nullptr; // rows of the first pass
    const Pelix::Data::VekPartialFactorSet* m_pFactorSet = nullptr; // the set of the run (caller's copy)
    KervData* m_pModel = nullptr;                                    // the model checked
    bool m_bFactored = false;     // the model's factor-set type is not "no factoring"
    bool m_bBackIsLeft = true;    // the stage's left side is the back (retained) side
    std::vector<Pelix::Data::TolvanLayer> m_FrontLayers; // front entries, highest first, closed at the base
    std::vector<Pelix::Data::TolvanLayer> m_BackLayers;  // back entries, same order

private:
    void SideMomentAndForce(int side, int j, float upperLimit, float lowerLimit, float cutLevel,
                            CalculationDirection direction, float& moment, float& force);
    void WallLoadsAbove(float topLimit, float lowerLimit, float cutLevel, float& moment, float& force) const;
    void StripForcesAbove(float lowerLimit, float cutLevel, float& moment, float& force) const;
    float WallLoadsBelowStrut(float lowerLevel, float strutLevel) const;
    float StripForcesBelowStrut(float lowerLevel, float strutLevel) const;
    static float StripForceToDepth(float depth, float offset, float width, float intensity, float meanKa,
                                   float tiny);
    float CalculationLevel(int j) const { return m_EntryLevels[0] - static_cast<float>(j) * m_fInterval; }
    float FrontGroundLevel() const { return m_LayerTopLevels[1]; }
    void NetMomentAndForceBothWays(int j, float pivot, float toe, float cutLevel, float& moment, float& force);
    int BracketRotation(int scanned, int signChanges) const;
    void StoreFixedEarthLevels(int r, float pivot, float toe);
    bool BalancedAbove(float lowest, float strutLevel, float momentAbove) const;
};
