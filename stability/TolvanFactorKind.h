#pragma once

// The partial-factor kinds (factor types of a set) that the check applies.
enum TolvanFactorKind : int {
    KindStrength = 0,
    KindCohesion = 1,
    KindUndrainedStrength = 2,
    KindUnitWeight = 3,
    KindSoilAboveCutAASHTO = 12,
    KindWater = 31,
    KindSoilAboveCut = 39,
    KindActive = 42,
    KindPassiveLeft = 44,
    KindPassiveRight = 45,
};

// The kinds that change the check's ground: strengths (only where the model
// applies a design code), unit weights, soil above the cut, water and the
// earth-pressure coefficients.
inline constexpr TolvanFactorKind kTolvanStrengthKinds[] = {KindStrength, KindCohesion, KindUndrainedStrength};
inline constexpr TolvanFactorKind kTolvanGroundKinds[] = {KindUnitWeight, KindSoilAboveCutAASHTO, KindWater, KindSoilAboveCut,
                                                          KindActive, KindPassiveLeft, KindPassiveRight};
