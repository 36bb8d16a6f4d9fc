// Surcharges at a whole wall, analysed stage by stage as the program runs a
// model.
//
// A strip on a cantilever pushes the wall towards the dig while it acts and
// lets it come back when it is removed, on either side of the wall and with
// each soil model. The wall: sand (phi' 35 deg, gamma 18 kN/m3, K0 = Kr =
// 0.5, E 30 MPa), soil over 20 m, EI 100 MN.m2/m, toe -10 m, nodes every
// 0.2 m to -20 m; stage 1 digs one side to -2 m, stage 2 puts a strip of
// 50 kPa from 1 m to 3 m behind the wall on the other side, stage 3 takes it
// away.
//
// Retained soil at its active limit carries a surcharge's lateral force: a
// wall held by two props whose retained soil yields everywhere is a beam on
// two supports under known loads.
#include "AnalysisTestSupport.h"

#include "KervTestPaths.h"
#include "RankineFormulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

using namespace analysistest;

namespace {

constexpr double kPressure = 50e3;   // Pa
constexpr double kOffset = 1.0;      // m, wall to the strip's near edge
constexpr double kWidth = 2.0;       // m
constexpr double kSpringLength = 20.0;
constexpr double kModulus = 30e6;    // Pa
constexpr int kDug = 1, kApplied = 2, kRemoved = 3;

// Horizontal stress at depth z on the line of the wall under a strip load q
// from a to b behind it: the Boussinesq strip solution for an elastic
// half-space (Poulos and Davis 1974, Elastic Solutions for Soil and Rock
// Mechanics, 3.4.1), sigma_x = q/pi (alpha - sin alpha cos(alpha + 2 delta)),
// delta the angle to the near edge and alpha the angle the strip subtends,
// doubled for an unyielding wall (the image of the load across the wall).
double DoubledStripStress(double q, double a, double b, double z)
{
    const double delta = std::atan(a / z);
    const double alpha = std::atan(b / z) - delta;
    return 2.0 * q / std::numbers::pi * (alpha - std::sin(alpha) * std::cos(alpha + 2.0 * delta));
}

// Rankine coefficients of a smooth wall for phi' 35 deg: (1 -+ sin phi) / (1 +- sin phi).
wallmodel::Soil Sand()
{
    const double s = std::sin(35.0 * std::numbers::pi / 180.0);
    wallmodel::Soil sand;
    sand.unitWeight = 18000.0;
    sand.E = kModulus;
    sand.K0 = 0.5;
    sand.Kr = 0.5;
    sand.Ka = (1.0 - s) / (1.0 + s);
    sand.Kp = (1.0 + s) / (1.0 - s);
    return sand;
}

// Undrained clay of the same weight and stiffness, whose pore pressures the
// analysis works out from the drained values of material `drained`: Ka = Kp
// = 1, Kac = Kpc = 2, cu 100 kPa, Kr 1. Returns its material number.
int AddUndrainedClay(wallmodel::WallModel& w, int drained)
{
    wallmodel::Soil clay;
    clay.unitWeight = 18000.0;
    clay.E = kModulus;
    clay.K0 = clay.Kr = clay.Ka = clay.Kp = 1.0;
    clay.c = 100e3;
    clay.Kac = clay.Kpc = 2.0;
    const int m = w.AddMaterial(clay);
    w.model.m_materials.back().m_nDrain_Undrain = 2;
    w.model.m_materials.back().m_nEffParamRef = drained;
    return m;
}

struct StripWallCase
{
    const char* name;
    int soilModel;
    double level;   // of the strip
    bool undrained; // the loaded side undrained clay from stage 1
};

// The wall with the strip on `loaded` (0 left, 1 right) and the dig on the other side.
wallmodel::WallModel StripWall(int loaded, const StripWallCase& c)
{
    constexpr int nodes = 101; // 0 to -20 m
    wallmodel::WallModel w(0.0, 0.2, nodes, kSpringLength);
    const int sand = w.AddMaterial(Sand());
    w.SetSoil(0, 0, 0, nodes - 1, sand);
    w.SetSoil(0, 1, 0, nodes - 1, sand);
    const int dug = w.AddStage();
    w.SetWall(dug, 50, 1e8); // toe node 50, at -10 m
    w.SetSoil(dug, 1 - loaded, 0, 9, 0); // formation -2 m (node 10)
    if (c.undrained)
        w.SetSoil(dug, loaded, 0, nodes - 1, AddUndrainedClay(w, sand));
    w.AddStage();
    w.AddStage();
    for (Pelix::Data::VekKervStage& stage : w.model.m_stages)
        stage.m_Analysis.m_nAnalysisMethod = c.soilModel;
    Pelix::Data::VekSurcharge strip;
    strip.m_nStageIn = kApplied;
    strip.m_nStageOut = kRemoved;
    strip.m_nLoadSide = loaded;
    strip.m_dLevelLoad = c.level;
    strip.m_dVertLoadIntensity = kPressure;
    strip.m_nIsUniformLoad = 0;
    strip.m_dOffsetLoad = kOffset;
    strip.m_dWidthLoad = kWidth;
    strip.m_dKs = 1.0;
    w.model.m_surcharges.push_back(strip);
    return w;
}

const Pelix::Data::VekKervNodeResult& Node(const KervData& model, int stage, int node)
{
    return StageResult(model, stage).m_vNodeResults.at(node);
}

double TopDisplacement(const KervData& model, int stage) { return Node(model, stage, 0).m_fDisplacement; }

// The change of the loaded side's horizontal total stress from stage `from`
// to stage `to` at a node, less the change its spring makes as the wall
// moves (a wall moving right, positive, unloads the left and loads the right
// by E / spring length per metre). In dry sand the total stress is the
// effective one; in undrained clay of Kr 1 a change of pore pressure moves
// the effective stress by as much the other way.
double ElasticIncrement(const KervData& model, int loaded, int from, int to, int node)
{
    const auto stress = [&](int stage) {
        const Pelix::Data::VekKervNodeResult& r = Node(model, stage, node);
        return loaded == 0 ? r.m_dHorizStressLeft + r.m_dPorePressureLeft
                           : r.m_dHorizStressRight + r.m_dPorePressureRight;
    };
    const double move = Node(model, to, node).m_fDisplacement - Node(model, from, node).m_fDisplacement;
    const double spring = (loaded == 0 ? -1.0 : 1.0) * kModulus / kSpringLength * move;
    return stress(to) - stress(from) - spring;
}

class StripSurchargeWall : public ::testing::Test
{
protected:
    void SetUp() override { CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf"); }
    void TearDown() override { CKervAnalysis::DataFileDir.clear(); }
};

TEST_F(StripSurchargeWall, PushesTowardsTheDigWhileItActsOnEitherSide)
{
    const StripWallCase cases[] = {
        {"springs", CKervAnalysis::SoilModelSprings, 0.0, false},
        {"springs, the strip's level inside node 1's zone", CKervAnalysis::SoilModelSprings, -0.15, false},
        {"springs, undrained clay behind", CKervAnalysis::SoilModelSprings, 0.0, true},
        {"Mindlin", CKervAnalysis::SoilModelMindlin, 0.0, false},
        {"ZENF", CKervAnalysis::SoilModelZenf, 0.0, false},
    };
    for (const StripWallCase& c : cases) {
        for (const int loaded : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) +
                         (loaded == 0 ? ": strip on the left, dig on the right" : ": strip on the right, dig on the left"));
            wallmodel::WallModel w = StripWall(loaded, c);
            ASSERT_TRUE(Analyse(w.model));
            for (int stage = 0; stage <= kRemoved; ++stage)
                ASSERT_EQ(StageResult(w.model, stage).m_nError, 0) << "stage " << stage;
            // Towards the dig is positive (to the right) for a strip on the left.
            const double towardsDig = loaded == 0 ? 1.0 : -1.0;
            const double dug = towardsDig * TopDisplacement(w.model, kDug);
            const double applied = towardsDig * TopDisplacement(w.model, kApplied);
            const double removed = towardsDig * TopDisplacement(w.model, kRemoved);
            EXPECT_GT(dug, 0.002);
            EXPECT_GT(applied - dug, 0.002) << "applying the strip moves the wall towards the dig";
            EXPECT_LT(removed, applied - 0.002) << "removing it lets the wall come back";
            EXPECT_GT(removed, dug) << "not beyond where it was (the yielded soil keeps part of the move)";

            // Where the strip's level lies inside a node's zone, only the
            // share of the zone below the level, G = (h + Lb) / T, is loaded,
            // at the depth hs = (h + Lb) / 2 of the middle of that share:
            // node 1 at -0.2 m, zone -0.1 to -0.3 m, level -0.15 m: h = 0.05,
            // G = 0.75, hs = 0.075. The reported vertical stress less the
            // effective one is the strip's G times 2q/pi (alpha + sin alpha cos(alpha + 2 delta)).
            if (c.level < 0.0) {
                const double G = 0.75, hs = 0.075;
                const double delta = std::atan(kOffset / hs);
                const double alpha = std::atan((kOffset + kWidth) / hs) - delta;
                const double s1 = 2.0 * G * kPressure / std::numbers::pi *
                                  (alpha + std::sin(alpha) * std::cos(alpha + 2.0 * delta));
                const Pelix::Data::VekKervNodeResult& r = Node(w.model, kApplied, 1);
                const double strip = loaded == 0 ? r.m_dVertStressLeft - r.m_dVertEffStressLeft
                                                 : r.m_dVertStressRight - r.m_dVertEffStressRight;
                EXPECT_GT(s1, 1.0);
                EXPECT_NEAR(strip, s1, 1e-9 * s1);
                const Pelix::Data::VekKervNodeResult& above = Node(w.model, kApplied, 0);
                EXPECT_EQ(loaded == 0 ? above.m_dVertStressLeft - above.m_dVertEffStressLeft
                                      : above.m_dVertStressRight - above.m_dVertEffStressRight,
                          0.0)
                    << "node 0's zone lies above the strip";
            }
            if (c.soilModel != CKervAnalysis::SoilModelSprings)
                continue;

            // Deep nodes whose loaded-side soil stays elastic take the doubled
            // elastic strip stress when it is applied and give it back when it is removed.
            for (const int node : {29, 39, 48}) { // -5.8, -7.8, -9.6 m
                const double z = c.level - w.Level(node);
                SCOPED_TRACE("node at " + std::to_string(w.Level(node)) + " m");
                for (int stage = kDug; stage <= kRemoved; ++stage) {
                    const Pelix::Data::VekKervNodeResult& r = Node(w.model, stage, node);
                    ASSERT_EQ(loaded == 0 ? r.m_nStatusLeft : r.m_nStatusRight, 0) << "elastic in stage " << stage;
                }
                const double hand = DoubledStripStress(kPressure, kOffset, kOffset + kWidth, z);
                EXPECT_GT(hand, 500.0);
                EXPECT_NEAR(ElasticIncrement(w.model, loaded, kDug, kApplied, node), hand, 1e-3 * hand);
                EXPECT_NEAR(ElasticIncrement(w.model, loaded, kApplied, kRemoved, node), -hand, 1e-3 * hand);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// A wall at its active limit. Nodes every 0.25 m from 0 to -6 m, the wall
// (EI 100 MN.m2/m) down to its toe on the last node, held by props of
// 0.5 MN/m per metre at the top and at the toe; soil springs of E 5 MPa over
// 5 m. Stage 1 installs the wall and the props, digs all the soil on the
// right and applies the surcharges on the left: the wall moves some 0.1 m
// to the right and the retained soil yields at every node, so each node
// carries its active limit (sigma'v Ka + s3 / b) b, with s3 the strip's
// lateral force given to the node and b its length (half an element at the
// top and at the toe). With those forces the wall is a beam on two supports:
// its prop forces and moments follow by statics, and each end moves by its
// prop's force / the prop's stiffness (the toe, the mesh's last node, too:
// its prop holds it, not the rigid boundary).

constexpr double kSpacing = 0.25, kDepth = 6.0, kProp = 5e5, kGamma = 18e3;
constexpr int kToe = 24, kNodes = kToe + 1;
constexpr double kNoHandValue = std::numeric_limits<double>::quiet_NaN();

struct Layer
{
    double Ka;
    double K0; // also Kr
    bool calculated = false; // coefficients from phi' 30 deg, a stale Ka of 0.2 stored
};

struct Strip
{
    double pressure;
    double offset; // negative: a uniform surcharge
    double width;
};

struct ActiveCase
{
    const char* name;
    bool stripLoadMethod; // else trial wedges
    Layer upper;          // down to -2 m
    Layer lower;
    std::vector<Strip> loads; // the strip first
    // Hand value of the strip's lateral pressure s3 / b at a node (NaN where
    // the case has none); `bottom` is the depth of the node's zone below the load.
    std::function<double(int node, double bottom)> lateral;
    double total = kNoHandValue; // the strip's lateral force over the wall
    double tolerance = 1e-5;     // on each node's lateral force, of q b Ka
};

double Depth(int node) { return node * kSpacing; }

// Node length b of the wall on springs: half an element at the top and the toe.
double Length(int node) { return node == 0 || node == kToe ? kSpacing / 2.0 : kSpacing; }

const Layer& LayerAt(const ActiveCase& c, int node) { return Depth(node) <= 2.0 ? c.upper : c.lower; }

wallmodel::WallModel ProppedWall(const ActiveCase& c)
{
    wallmodel::WallModel w(0.0, kSpacing, kNodes, 5.0);
    w.model.ToggleStripCalcMode(c.stripLoadMethod);
    const auto material = [&w](const Layer& layer) {
        wallmodel::Soil soil;
        soil.unitWeight = kGamma;
        soil.E = 5e6;
        soil.K0 = soil.Kr = layer.K0;
        soil.Ka = layer.calculated ? 0.2 : layer.Ka;
        soil.Kp = 1.0 / soil.Ka;
        const int m = w.AddMaterial(soil);
        Pelix::Data::VekKervMaterial& stored = w.model.m_materials.back();
        stored.m_dPhi = 30.0; // the trial wedge's friction angle
        if (layer.calculated)
            stored.m_nIEpc = 1;
        return m;
    };
    const int upper = material(c.upper);
    const int lower = material(c.lower);
    for (int side : {0, 1}) {
        w.SetSoil(0, side, 0, 8, upper); // 0 to -2 m
        w.SetSoil(0, side, 9, kNodes - 1, lower);
    }
    const int stage = w.AddStage();
    w.SetWall(stage, kToe, 1e8);
    w.SetSoil(stage, 1, 0, kToe, 0);
    w.AddStrut(stage, 0, kProp);
    w.AddStrut(stage, kToe, kProp);
    for (const Strip& load : c.loads) {
        Pelix::Data::VekSurcharge s;
        s.m_nStageIn = stage;
        s.m_nLoadSide = 0;
        s.m_dLevelLoad = 0.0;
        s.m_dVertLoadIntensity = load.pressure;
        s.m_nIsUniformLoad = load.offset < 0.0 ? 1 : 0;
        s.m_dOffsetLoad = load.offset;
        s.m_dWidthLoad = load.width;
        s.m_dKs = load.offset < 0.0 ? -1.0 : 1.0;
        w.model.m_surcharges.push_back(s);
    }
    return w;
}

// Coulomb's wedge behind a smooth vertical wall of height h in soil of
// phi' 30 deg: the slip plane at tan(alpha) = h / x carries the soil's
// weight gamma h x / 2 and the loads on the surface up to x; the wall takes
// (W + Q) tan(alpha - phi'). The largest over x, scanned finely.
double LargestWedgeThrust(double h, const std::vector<Strip>& loads, bool withStrip)
{
    const double phi = Rad(30.0);
    double largest = 0.0;
    for (double x = 1e-3 * h; x < 3.0 * h; x += 2e-4 * h) {
        double Q = 0.0;
        for (std::size_t i = withStrip ? 0 : 1; i < loads.size(); ++i) {
            const Strip& s = loads[i];
            Q += s.pressure * (s.offset < 0.0 ? x : std::clamp(x - s.offset, 0.0, s.width));
        }
        largest = std::max(largest, (kGamma * h * x / 2.0 + Q) * std::tan(std::atan2(h, x) - phi));
    }
    return largest;
}

// The strip's lateral pressure at every node by trial wedges: the strip's
// thrust down to a node is the wedge's largest thrust with the strip less
// that without it; each node takes what the nodes above have not, at most q b Ka.
std::vector<double> WedgeLateralPressures(const std::vector<Strip>& loads, double Ka)
{
    std::vector<double> pressures(kToe + 1, 0.0);
    double given = 0.0;
    for (int node = 1; node <= kToe; ++node) {
        const double h = Depth(node);
        const double thrust = LargestWedgeThrust(h, loads, true) - LargestWedgeThrust(h, loads, false);
        const double force = std::min(loads[0].pressure * Length(node) * Ka, std::max(0.0, thrust - given));
        given += force;
        pressures[node] = force / Length(node);
    }
    return pressures;
}

TEST_F(StripSurchargeWall, RetainedSoilAtItsActiveLimitCarriesTheStripsLateralForce)
{
    constexpr double q = 20e3, Ka = 1.0 / 3.0;
    const Layer sand{Ka, 0.5};
    const Layer computed{Ka, 0.5, true}; // Rankine at phi' 30 deg: 1/3
    // A strip from the wall to 1 km away acts on the wedge as a uniform
    // load: by trial wedges the strip's thrust down to depth h is q h Ka, by
    // the strip-load method (offset 0: M = N = 0) the cumulative force is
    // d K q; either way every node below the load gets q Ka. By trial wedges
    // node 0, at the load's level, gets nothing.
    const auto wide = [](bool node0) {
        return [node0](int node, double) { return node > 0 || node0 ? q * Ka : 0.0; };
    };
    // A strip 1 to 3 m away with a uniform load of the same pressure: the
    // strip's own wedge thrust, nothing down to 1.25 m (the program tries
    // slip planes 1 deg apart, the scan here 2e-4 h: 1 % of q b Ka a node).
    const std::vector<Strip> stripAndUniform = {{q, 1.0, 2.0}, {q, -1.0, 0.0}};
    const std::vector<double> wedge = WedgeLateralPressures(stripAndUniform, Ka);
    // Strip-load method, one sand, a strip 2 to 3 m from the wall: no force
    // down to M = (1 - Ka) offset / (2 sqrt Ka) = 1.1547 m; all of width q
    // sqrt(Ka) = 11.547 kN/m by O = (offset + width) / sqrt(Ka) = 5.196 m.
    const double M = (1.0 - Ka) * 2.0 / (2.0 * std::sqrt(Ka));
    // Strip-load method, Ka 0.6 down to -2 m on Ka 0.2, a strip 0.5 to
    // 5.5 m from the wall. In the upper layer the force grows at K q per
    // metre from N = 0.5 / sqrt(0.6) = 0.645 m, the node's own q Ka; below,
    // the mean Ka over the depth stays above 0.2 and the force would grow
    // faster than q Ka2, so each node takes its cap q b Ka2 (M = 0.129 m
    // lies below node 0's zone, which gets nothing).
    const Layer loose{0.6, 0.7}, dense{0.2, 0.5};
    const ActiveCase cases[] = {
        {"trial wedges, a wide strip", false, sand, sand, {{q, 0.0, 1000.0}}, wide(false)},
        {"trial wedges, calculated coefficients", false, computed, computed, {{q, 0.0, 1000.0}}, wide(false)},
        {"trial wedges, a strip 1 to 3 m away with a uniform load", false, sand, sand, stripAndUniform,
         [&wedge](int node, double) { return wedge[node]; }, kNoHandValue, 1e-2},
        {"strip-load method, a wide strip", true, sand, sand, {{q, 0.0, 1000.0}}, wide(true)},
        {"strip-load method, a strip 2 to 3 m away", true, sand, sand, {{q, 2.0, 1.0}},
         [M](int, double bottom) { return bottom <= M ? 0.0 : kNoHandValue; }, 1.0 * q * std::sqrt(Ka)},
        {"strip-load method, a strip on a looser layer", true, loose, dense, {{q, 0.5, 5.0}},
         [&](int node, double) { return node == 0 ? 0.0 : node >= 4 ? q * (node <= 8 ? 0.6 : 0.2) : kNoHandValue; }},
    };
    for (const ActiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        wallmodel::WallModel w = ProppedWall(c);
        RecordingCallback cb;
        const bool ok = Analyse(w.model, &cb);
        ASSERT_TRUE(ok) << cb.messages.join("\n").toStdString() << cb.errors.join("\n").toStdString();
        const Pelix::Data::VekKervResult& r = StageResult(w.model, 1);
        ASSERT_EQ(r.m_nError, 0);
        const double uniform = c.loads.size() > 1 ? c.loads[1].pressure : 0.0;

        // Each node's active limit by hand, and the soil there at it.
        std::vector<double> force(kToe + 1, 0.0);
        bool allByHand = true;
        double stripForce = 0.0;
        for (int node = 0; node <= kToe; ++node) {
            SCOPED_TRACE("node " + std::to_string(node));
            const Pelix::Data::VekKervNodeResult& n = r.m_vNodeResults[node];
            const double b = Length(node);
            // Node 0 carries a quarter of its element's weight.
            const double sv = (node == 0 ? kGamma * kSpacing / 4.0 : kGamma * Depth(node)) + uniform;
            const double ka = LayerAt(c, node).Ka;
            stripForce += n.m_dActiveLeft - sv * ka * b;
            EXPECT_LE(n.m_dActiveLeft - sv * ka * b, q * b * ka * (1.0 + 1e-9)) << "no node more than q b Ka";
            EXPECT_NEAR(n.m_dHorizStressLeft * b, n.m_dActiveLeft, 1e-6 * n.m_dActiveLeft + 1e-6) << "yielded";
            const double lateral = c.lateral(node, Depth(node) + (node == kToe ? 0.0 : kSpacing / 2.0));
            if (std::isnan(lateral)) {
                allByHand = false;
                continue;
            }
            force[node] = (sv * ka + lateral) * b;
            EXPECT_NEAR(n.m_dActiveLeft, force[node], c.tolerance * q * ka * b + 1e-9 * force[node]);
        }
        if (!std::isnan(c.total)) {
            EXPECT_NEAR(stripForce, c.total, 1e-6 * c.total);
        }
        if (!allByHand)
            continue;

        // Statics of a beam on two props: the top prop takes the moment of the
        // soil forces about the toe; moments from the forces above each node.
        double total = 0.0, aboutToe = 0.0;
        for (int node = 0; node <= kToe; ++node) {
            total += force[node];
            aboutToe += force[node] * (kDepth - Depth(node));
        }
        const double top = aboutToe / kDepth;
        const double toe = total - top;
        EXPECT_GT(toe, 0.3 * total) << "the toe prop takes the rest";
        EXPECT_NEAR(r.m_vStrutResults[0].m_dStrutForce, top, 1e-4 * top);
        EXPECT_NEAR(r.m_vNodeResults[0].m_fDisplacement, top / kProp, 1e-4 * top / kProp);
        EXPECT_NEAR(r.m_vStrutResults[1].m_dStrutForce, toe, 1e-4 * total);
        EXPECT_NEAR(r.m_vNodeResults[kToe].m_fDisplacement, toe / kProp, 1e-4 * total / kProp);
        double largest = 0.0;
        for (int c2 = 1; c2 < kToe; ++c2) {
            double moment = -top * Depth(c2); // the top prop pushes left, the soil right
            for (int j = 0; j < c2; ++j)
                moment += force[j] * (Depth(c2) - Depth(j));
            largest = std::max(largest, std::abs(moment));
            EXPECT_NEAR(r.m_vNodeResults[c2].m_fBendingMoment, -moment, 2e-4 * top * kDepth) << "node " << c2;
        }
        EXPECT_GT(largest, 0.1 * top * kDepth);
    }
}

} // namespace
