#pragma once

#include "platform/data/FactorParam.h"

#include <QString>

#include <vector>

namespace Pelix::Data {
class CUnit;
class VekGroundWater;
}
class KervData;

// The values one numeric input field accepts, the same wherever the value
// comes from: the input tables and forms, the data files, the data check and
// automation. A value outside min..max is refused; a table asks before it
// keeps one outside lowWarn..highWarn; a rule may refuse its min itself. Limits are in stored SI units, except
// for the few fields whose limits hold for the shown number in any unit set
// (shownLimits). A value that is not finite is always refused.
struct FieldRule
{
    struct Limits
    {
        double min;
        double lowWarn;
        double highWarn;
        double max;
        // The min itself is refused too ("greater than 0").
        bool minExcluded = false;
    };

    const char* name;  // the field's shown name, for messages
    int dimension;     // Pelix::Dimension of the value; None: shown as stored
    bool perLength;    // a gradient: the dimension per length
    bool shownLimits;  // the limits are shown values
    Limits limits;
    // The words of the field's column header in the input tables, where they
    // differ from name (its unit follows them).
    const char* column = nullptr;

    // Factor from a stored to a shown value.
    double Conversion(const Pelix::Data::CUnit& units) const;
    // The shown unit in brackets ("[MPa/m]"); empty for a value without units.
    QString UnitText(const Pelix::Data::CUnit& units) const;
    // The limits as shown in the unit set.
    Limits Shown(const Pelix::Data::CUnit& units) const;
    // Empty when the shown value is accepted, else the reason, naming the
    // field, the value and the accepted range, with the unit after each
    // number; or, when shownName is given, the field as that table column,
    // whose name carries the unit ("Unit weight [kN/m³] 25000 is out of range
    // (0 to 999)").
    QString Refusal(double shownValue, const Pelix::Data::CUnit& units, const QString& shownName = {}) const;
    // The same for a stored value.
    QString RefusalOfStored(double storedValue, const Pelix::Data::CUnit& units, const QString& shownName = {}) const;
    // The field as its column header reads, with the shown unit ("Unit weight
    // [kN/m³]", "Delta / phi ratio").
    QString Heading(const Pelix::Data::CUnit& units) const;
};

namespace FieldRules {

// Materials
extern const FieldRule MaterialE;
extern const FieldRule MaterialUnitWeight;
extern const FieldRule MaterialK0;
extern const FieldRule MaterialPhi;
extern const FieldRule MaterialDeltaPhi;
extern const FieldRule MaterialBeta;
extern const FieldRule MaterialCwC;
extern const FieldRule MaterialKa;
extern const FieldRule MaterialKp;
extern const FieldRule MaterialKac;
extern const FieldRule MaterialKpc;
extern const FieldRule MaterialKr;
extern const FieldRule MaterialCohesion;
extern const FieldRule MaterialReferenceLevel;
extern const FieldRule MaterialCohesionGradient;
extern const FieldRule MaterialEGradient;
extern const FieldRule MaterialDrainage;  // the drainage entry's number
extern const FieldRule MaterialShapeFactor;

// Seismic material values
extern const FieldRule SeismicDryDensity;
extern const FieldRule SeismicSaturatedDensity;
extern const FieldRule SeismicR;
extern const FieldRule SeismicKh;
extern const FieldRule SeismicFp;
extern const FieldRule SmallStrainE;
extern const FieldRule SmallStrainEGradient;

// Nodes and wall
extern const FieldRule NodeEI;
extern const FieldRule SpringLength;
extern const FieldRule WallProfileEI;

// Node generation: the ratio of the longest to the shortest element.
extern const FieldRule ElementRatio;
extern const FieldRule MaxElementLength;
extern const FieldRule MaxNodes;
// The number of intervals of a range of toe levels: one data file each, and one more (0: one file).
extern const FieldRule ToeIntervals;

// A stage's convergence control
extern const FieldRule MaxIterations;
extern const FieldRule DisplacementTolerance;
extern const FieldRule PressureTolerance;
extern const FieldRule Damping;
extern const FieldRule MaxIncDisplacement;

// The integral-bridge analysis's d'/H' iterations, each a full stage analysis.
extern const FieldRule IntegralBridgeMaxIter;
// Its assumed initial H' and d'd on each side of the wall, and its tolerance on d'd/H' (%).
extern const FieldRule IntegralBridgeInitialH;
extern const FieldRule IntegralBridgeInitialD;
extern const FieldRule IntegralBridgeTolerance;

// Stage analysis settings
extern const FieldRule StageERigidBoundary;
// A stage whose moduli come from the materials (generated) does not read its
// own modulus at the rigid boundary: it may keep the 0 a new stage holds,
// which the rule above, for a specified modulus, refuses.
inline bool UnreadModulus(bool generated, double value) { return generated && value == 0.0; }
extern const FieldRule StageEGradient;
// Every soil model needs it on both sides: from stage 1 on it is also the
// spring length of every node of the spring model.
extern const FieldRule BoundaryDistance;
// The wall's bending stiffness is relaxed by this percentage of its EI.
extern const FieldRule WallRelaxation;
// Passive softening of each side: the depth of the softening surface below
// the side's formation level, and the part of the undrained strength kept there.
extern const FieldRule SofteningDepth;
extern const FieldRule StrengthRetention;
// Empty when both boundary distances (shown values) are accepted, else why not.
QString BoundaryDistancesRefusal(double shownLeft, double shownRight, const Pelix::Data::CUnit& units);
// The Mindlin half-space needs Poisson's ratio from 0.0001 up to, not
// including, 0.5 (its influence factors divide by 1 - 2 nu): empty when
// accepted, else why not.
QString MindlinPoissonRefusal(double poisson);

// The unit weight of water (stored) a new point of the water profile
// proposes: the profile's own once it has points; for a new profile 62.4 pcf
// where unit weights show in customary units, else 10 kN/m³.
double ProposedWaterUnitWeight(const Pelix::Data::VekGroundWater& water, const Pelix::Data::CUnit& units);

// Water
// Water that weighs less than nothing would lift the soil it lies in: a unit
// weight of water is 0 or more. Empty when the stored value is accepted,
// else the value shown in the unit set and why it is refused ("-10 kN/m³ is
// out of range: it must be 0 or more"), the words of the water table and the
// data check alike.
QString WaterUnitWeightRefusal(double stored, const Pelix::Data::CUnit& units);
extern const FieldRule WaterLevel;
// Any level of the model: a node, a layer's top, a point of the wall's EI profile.
extern const FieldRule Level;
extern const FieldRule WaterPressure;

// Nodes
// The wall ends at a stage's last node: no wall lies below it, so its EI
// there is 0. A stored EI above this one there (N·m²/m) is cleared when a
// data file is opened.
constexpr double c_dBottomNodeEILimit = 1e-4;
// Empty when the stored EI may stand at node (from 0) of a stage of nodes
// nodes, else why not, naming the value in the unit set.
QString BottomNodeEIRefusal(int node, int nodes, double storedEI, const Pelix::Data::CUnit& units);

// Struts
extern const FieldRule StrutPrestress;
extern const FieldRule StrutStiffness;
extern const FieldRule StrutAngle;
extern const FieldRule StrutLeverArm;

// Surcharges and partial factors: a factor that divides, one on a soil
// property or an earth pressure coefficient, and the factor on effects of
// actions (PartialFactor); a load factor that multiplies, which may be 0 (a
// favourable action left out: MultiplyingFactor).
extern const FieldRule PartialFactor;
extern const FieldRule MultiplyingFactor;
// The rule of a factor of the category, as it multiplies or divides.
const FieldRule& PartialFactorRule(Pelix::VekGlobal::FactorCategory category, bool divides);
extern const FieldRule SurchargeOffset;
extern const FieldRule SurchargeWidth;
extern const FieldRule SurchargeKs;

// Wall loads (values as stored)
extern const FieldRule WallLoadLevel;
// A point load placed at a node (nodes by hand) names a node of the wall, or
// 0 to stand at its level: empty when node is one of 0 to nodes, else why not.
QString WallLoadNodeRefusal(int node, int nodes);
// A point load placed by its level (generated nodes, or node 0 by hand) acts
// on the wall: in each stage it is applied in, its level (stored, m) lies
// from the wall's top node down to its toe node. Empty when it does, else
// why not, in the model's units.
QString PointLoadLevelRefusal(const KervData& model, double level, int stageIn, int stageOut);
// Any level of a wall load (a point load's, at its level or its node, or
// either end of a pressure) lies on the wall in each stage the load acts in,
// from its top node down to its toe node. Empty when it does, else why not:
// the subject with the level in the model's units for its %1 ("Level Top
// %1"), the wall's extent and the stage, and what kind of load acts there.
QString OffWallRefusal(const KervData& model, const QString& subject, double level, int stageIn, int stageOut,
                       const QString& kind);
extern const FieldRule WallLoadForce;
extern const FieldRule WallLoadPressure;

// Every rule above, once each.
const std::vector<const FieldRule*>& All();

} // namespace FieldRules
