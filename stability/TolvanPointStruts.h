#pragma once

#include <vector>

class KervData;

// A strut that the stability check applies to the wall as a point force.
struct TolvanPointStrut
{
    double m_dLevel = 0.0; // m
    double m_dForce = 0.0; // horizontal force, N/m
};

// Whether an item put in at stageIn and taken out at stageOut (negative:
// never) acts in the stage as the check sees it: put in at the stage, or
// earlier and not yet taken out.
bool TolvanActsInStage(int stage, int stageIn, int stageOut);

// The struts the check of the stage applies as point forces, with their
// horizontal forces, in model order; none for a wall cut at its lowest strut
// (multi-prop free earth).
std::vector<TolvanPointStrut> TolvanPointStruts(const KervData& model, int stage, bool cutAtLowestStrut);
