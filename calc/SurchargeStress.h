#pragma once

#include "platform/data/VekSurcharge.h"

#include <vector>

// Stresses that surcharges on one side add at a soil node of the wall: the
// uniform vertical stress t, the strip vertical stress s1, the strip
// horizontal increment s2 of the stages that apply or remove a strip, and the
// lateral force increment s3 of the surcharges' earth-pressure wedge, either
// by the strip-load method or by trial wedges.
namespace SurchargeStress {

// One surcharge of the model, its pressure already factored.
struct Surcharge
{
    double level = 0.0;    // level of the loaded surface
    double pressure = 0.0; // factored pressure q (signed)
    double offset = -1.0;  // wall to near edge; negative: uniform over the whole side
    double width = 0.0;
    double Ks = 0.0;       // horizontal stress factor of a strip
    int side = 0;          // 0 left, 1 right
    int stageIn = 0;
    int stageOut = -1;     // negative: never removed

    bool IsUniform() const { return offset < 0.0; }
};

// The model's surcharge with its factored pressure (KervData::GetFactoredLoad).
Surcharge FromModel(const Pelix::Data::VekSurcharge& surcharge, double factoredPressure);

// A soil node: its level and the half elements above (L) and below (Lb).
struct NodeZone
{
    double level = 0.0;
    double above = 0.0;
    double below = 0.0;
    double Tributary() const { return above + below; }
};

// The soil of the node as the trial wedge needs it.
struct WedgeSoil
{
    double designPhiDegrees = 0.0; // phi'd: sets the first trial angle
    double phi = 0.0;              // radians, unfactored
    double deltaRatio = 0.0;       // delta / phi
    double cohesion = 0.0;         // c0
    double adhesionRatio = 0.0;    // cw / c
    double unitWeight = 0.0;
    double Ka = 0.0;               // unfactored active coefficient
};

struct Stresses
{
    double t = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    double s3 = 0.0;
};

// True when the surcharge loads the node zone of this side in this stage (a
// strip still acts in its removal stage, where its increment is taken back).
bool Acts(const Surcharge& s, int stage, int side, const NodeZone& zone);

// The running sums persist down one side within one stage, one entry per
// surcharge; the caller sets them to 0 before walking down the side:
// kaDepthSum, the sum of Ka over the depth below each strip, and
// assignedForce, the lateral force already given to the nodes above.

// Strip-load method with the node's factored Ka.
Stresses StripLoadMethod(const std::vector<Surcharge>& surcharges, int stage, int side, const NodeZone& zone,
                         double Ka, std::vector<double>& kaDepthSum, std::vector<double>& assignedForce);

// Trial-wedge method with the node's soil: a strip's force down to the node
// is the largest wedge thrust with every acting load less the largest
// without the strip.
Stresses TrialWedgeMethod(const std::vector<Surcharge>& surcharges, int stage, int side, const NodeZone& zone,
                          const WedgeSoil& soil, std::vector<double>& assignedForce);

// Horizontal thrust on a vertical wall of height H from the Coulomb wedge whose
// slip plane meets the surface at distance x, carrying a surcharge force Q
// (per run) on its surface, with cohesion c on the slip plane, adhesion cw
// and friction tan(delta) on the wall.
float WedgeThrust(float x, float H, float unitWeight, float surchargeForce, float tanPhi, float tanDelta,
                  float c, float cw);

// Cumulative lateral force of a strip at depth d below it (strip-load
// method), with K the mean Ka over that depth and |q| the pressure.
double StripCumulativeForce(double d, double K, double absPressure, double offset, double width);

} // namespace SurchargeStress
