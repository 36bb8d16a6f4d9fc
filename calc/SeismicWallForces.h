#pragma once

#include <optional>
#include <vector>

// Pseudo-static seismic forces on the retained side of a wall: the dynamic
// earth-pressure increment (Mononobe-Okabe or Wood) and the hydrodynamic
// water pressure of highly permeable soil, lumped at the nodes of the
// retained column, and the same on a layer model for the stability check.
namespace SeismicWallForces {

// What the seismic forces need of one soil material in one stage.
struct Material
{
    double kh = 0.0;        // horizontal seismic coefficient
    double phi = 0.0;       // design angle of shearing resistance (radians)
    double delta = 0.0;     // wall friction (radians)
    double beta = 0.0;      // ground slope (radians)
    double Ka = 0.0;        // static active coefficient: the active formula at theta = 0
    double gammaBulk = 0.0; // unit weights (N/m3)
    double gammaDry = 0.0;
    double gammaSat = 0.0;
    double fp = 0.0;        // Wood factor
    bool permeable = false; // highly permeable: water moves with the soil
};

// The retained column of one stage. Nodes are top first; the column runs
// from node a (first soil node of the retained side) to node b (first soil
// node of the excavated side).
struct Column
{
    std::vector<double> levels;    // node levels of the stage
    std::vector<double> sigmaV;    // retained-side vertical effective stress per node
    std::vector<int> material;     // retained-side 0-based material per node (a..b)
    int a = 0;
    int b = 0;
    std::optional<double> waterLevel; // first water point of the retained side
    double gammaW = 0.0;           // unit weight of water of the retained side
    double kvRatio = 0.0;          // kv / kh
    std::vector<Material> materials;

    // Top of the retained soil: the top node, or midway between the last node
    // without soil and the first with soil (the formation-level convention).
    double TopLevel() const;
    // Formation level of the excavated side: midway between nodes b-1 and b.
    double BottomLevel() const;
    double Height() const { return TopLevel() - BottomLevel(); }
};

// Node forces of one generation (per run of wall), with the angles used.
struct NodeForces
{
    std::vector<double> soil;   // F[k]
    std::vector<double> water;  // W[k]
    std::vector<double> theta;  // seismic angle above water per node
    std::vector<double> thetaW; // seismic angle below water per node
};

// Mononobe-Okabe increment over the static active pressure; direction +1 or
// -1 is the sign of the vertical acceleration (kv = direction * kvRatio * kh).
NodeForces MononobeOkabe(const Column& column, double direction);

// Wood's increment for a wall that does not yield (EN 1998-5 E.9).
NodeForces Wood(const Column& column);

// Westergaard's hydrodynamic force of segment k..k+1 (zTop, zMid, zBottom)
// added to water[k] and water[k+1] where the material is highly permeable.
void AddHydrodynamicForces(const Column& column, int k, double zTop, double zMid, double zBottom,
                           std::vector<double>& water);

// One layer of the stability check's retained-side layer model.
struct Layer
{
    double top = 0.0;
    double bottom = 0.0;
    double kh = 0.0;
    int material = 0; // 0-based
    bool belowWater = false;
    double Thickness() const { return top - bottom; }
};

// Mononobe-Okabe increment of a layer model: sum of dK * t * (overburden
// weight above the layer + half its own weight).
double LayerMononobeOkabe(const std::vector<Layer>& layers, const std::vector<Material>& materials,
                          double gammaW, double kvRatio, double direction);

// Wood's force of a layer model: mean Fp * sum(gamma t) * sum(kh t).
double LayerWood(const std::vector<Layer>& layers, const std::vector<Material>& materials);

} // namespace SeismicWallForces
