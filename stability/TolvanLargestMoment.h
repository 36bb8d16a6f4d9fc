#pragma once

#include "stability/TolvanPointStruts.h"

#include <vector>

namespace Pelix::Data {
class TolvanLevelResult;
}

// The largest bending moment of a wall checked by limit equilibrium, and the
// level where it acts.
struct TolvanLargestMoment
{
    double m_dMoment = 0.0;        // N·m/m, signed as the rows store it
    double m_dElevation = 0.0;     // m
    bool m_bBetweenLevels = false; // at a level of zero shear between two rows, not at a row
};

// The largest moment (by magnitude) of a stage's rows. The rows give the
// moment and shear at the check's levels only; the largest moment lies where
// the shear passes through zero, mostly between two levels. Between two rows
// the net pressure on the wall (earth and water, back less front) runs from
// the upper row's value so that the moment reaches the lower row's, and the
// point forces inside the interval step the shear: for pressures linear
// between the levels, as the check takes the ground's, the zero-shear level
// and its moment are exact. effectsFactor is the factor the rows' moments,
// shears and the point forces carry (their pressures do not); pointForces
// step the shear down by their force (the shear just below a force is the
// shear above it less the force). No rows: a moment of 0 at level 0.
TolvanLargestMoment TolvanFindLargestMoment(const std::vector<Pelix::Data::TolvanLevelResult>& rows,
                                            double effectsFactor, const std::vector<TolvanPointStrut>& pointForces);
