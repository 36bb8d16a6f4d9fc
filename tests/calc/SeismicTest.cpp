// Seismic coefficients and wall forces checked against EN 1998-5 (7.3.2.2,
// Annex E), the Rankine and Coulomb closed forms and hand calculation.
#include "calc/SeismicCoefficients.h"
#include "calc/SeismicWallForces.h"

#include "RankineFormulas.h"
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

namespace {

TEST(SeismicCoefficients, HorizontalCoefficientIsAlphaSOverR)
{
    // EN 1998-5 7.3.2.2: kh = alpha S / r, alpha = ag / g.
    EXPECT_NEAR(*SeismicCoefficients::HorizontalCoefficient(2.5, 9.81, 1.2, 2.0), 0.1529, 5e-5);
    EXPECT_DOUBLE_EQ(*SeismicCoefficients::HorizontalCoefficient(1.962, 9.81, 1.0, 1.0), 0.2);
    EXPECT_FALSE(SeismicCoefficients::HorizontalCoefficient(2.5, 9.81, 1.2, 0.0).has_value());
    EXPECT_FALSE(SeismicCoefficients::HorizontalCoefficient(2.5, 0.0, 1.2, 2.0).has_value());
}

TEST(SeismicCoefficients, ReduceToRankineWithoutAcceleration)
{
    for (double phiDeg : {20.0, 25.0, 30.0, 35.0, 40.0}) {
        SCOPED_TRACE(phiDeg);
        const double phi = Rad(phiDeg);
        EXPECT_NEAR(SeismicCoefficients::ActiveLowBeta(0.0, phi, 0.0, 0.0), RankineKa(phi), 1e-12);
        EXPECT_NEAR(SeismicCoefficients::Passive(0.0, phi, 0.0), RankineKp(phi), 1e-12);
    }
    // EN 1997-1 Annex C.2, delta = 0: Ka 0.333 / Kp 3.000 at 30 degrees, 0.217 / 4.599 at 40.
    EXPECT_NEAR(SeismicCoefficients::Active(0.0, Rad(30.0), 0.0, 0.0), 0.333, 5e-4);
    EXPECT_NEAR(SeismicCoefficients::Passive(0.0, Rad(40.0), 0.0), 4.599, 5e-4);
}

TEST(SeismicCoefficients, MononobeOkabeMatchesEn1998Annex)
{
    // EN 1998-5 Annex E, psi = 90 deg, beta = 0, phi = 30 deg, delta = 0.
    struct Case { double kh, kvDown; double theta, active, passive; };
    const Case cases[] = {
        // kh = 0.24 with kv = -0.12 (tan theta = kh / (1 + 0.12)).
        {0.24, 0.12, 12.095, 0.4856, 2.600},
        {0.10, 0.0, std::atan(0.10) * 180.0 / std::numbers::pi, 0.3966, 2.821},
        {0.20, 0.0, std::atan(0.20) * 180.0 / std::numbers::pi, 0.4733, 2.629},
        {0.30, 0.0, std::atan(0.30) * 180.0 / std::numbers::pi, 0.5693, 2.418},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kh);
        const double theta = SeismicCoefficients::SeismicAngle(c.kh, c.kvDown);
        EXPECT_NEAR(theta * 180.0 / std::numbers::pi, c.theta, 5e-4);
        EXPECT_NEAR(SeismicCoefficients::Active(theta, Rad(30.0), 0.0, 0.0), c.active, 5e-5);
        EXPECT_NEAR(SeismicCoefficients::Passive(theta, Rad(30.0), 0.0), c.passive, 5e-4);
    }
}

TEST(SeismicCoefficients, WallFrictionAndSlope)
{
    // theta = 0 reduces to Coulomb for a vertical wall: phi 30, delta 20 gives 0.2973.
    EXPECT_NEAR(SeismicCoefficients::Active(0.0, Rad(30.0), Rad(20.0), 0.0), 0.2973, 5e-5);
    // Hand calculation of E.3: phi 30, delta 20, theta 12.095 deg gives 0.4686.
    const double theta = std::atan(0.24 / 1.12);
    EXPECT_NEAR(SeismicCoefficients::Active(theta, Rad(30.0), Rad(20.0), 0.0), 0.4686, 5e-5);
    // Slope 10 deg below phi - theta: E.3 with beta, kh 0.1: 0.4571.
    EXPECT_NEAR(SeismicCoefficients::Active(std::atan(0.1), Rad(30.0), 0.0, Rad(10.0)), 0.4571, 5e-5);
    // Slope above phi - theta: E.4, cos^2(phi - theta) / (cos theta cos(theta + delta)).
    const double t = std::atan(0.3);
    const double expected = std::pow(std::cos(Rad(30.0) - t), 2) / (std::cos(t) * std::cos(t));
    EXPECT_NEAR(SeismicCoefficients::Active(t, Rad(30.0), 0.0, Rad(20.0)), expected, 1e-12);
    EXPECT_DOUBLE_EQ(SeismicCoefficients::Active(t, Rad(30.0), 0.0, Rad(20.0)),
                     SeismicCoefficients::ActiveHighBeta(t, Rad(30.0), 0.0, Rad(20.0)));
}

// A retained column of 11 nodes at 0, -1, ..., -10, one material, retained
// soil from node 0 and formation midway between nodes 9 and 10 (H = 9.5).
SeismicWallForces::Column UniformColumn(const SeismicWallForces::Material& m, double effectiveWeight)
{
    SeismicWallForces::Column c;
    for (int k = 0; k <= 10; ++k) {
        c.levels.push_back(-k);
        c.sigmaV.push_back(effectiveWeight * k);
        c.material.push_back(0);
    }
    // The engine stores a quarter element of bulk weight at the top node.
    c.sigmaV[0] = m.gammaBulk * 0.25;
    c.a = 0;
    c.b = 10;
    c.gammaW = 10000.0;
    c.materials = {m};
    return c;
}

SeismicWallForces::Material Sand(double kh, bool permeable)
{
    SeismicWallForces::Material m;
    m.kh = kh;
    m.phi = Rad(30.0);
    m.Ka = RankineKa(m.phi);
    m.gammaBulk = 18000.0;
    m.gammaDry = 18000.0;
    m.gammaSat = 20000.0;
    m.fp = 1.0;
    m.permeable = permeable;
    return m;
}

double SoilTotal(const SeismicWallForces::Column& c, const SeismicWallForces::NodeForces& f)
{
    return std::accumulate(f.soil.begin() + c.a, f.soil.begin() + c.b, 0.0);
}

TEST(SeismicWallForces, MononobeOkabeIncrementOverTheColumn)
{
    // Resultant of the increment: 1/2 gamma* H^2 ((1 + kv) K - Ka) (EN 1998-5 E.1).
    const double h = 9.5;
    struct Case { const char* name; bool wet; bool permeable; double kvRatio; double direction; double gamma; double theta; };
    const Case cases[] = {
        {"dry", false, false, 0.0, 1.0, 18000.0, std::atan(0.2)},
        {"dry, kv down", false, false, 0.5, 1.0, 18000.0, std::atan(0.2 / 1.1)},
        {"dry, kv up", false, false, 0.5, -1.0, 18000.0, std::atan(0.2 / 0.9)},
        // E.6: tan theta = gamma / (gamma - gamma_w) kh; E.7 with gamma_d.
        {"impervious below water", true, false, 0.0, 1.0, 10000.0, std::atan(20000.0 / 10000.0 * 0.2)},
        {"pervious below water", true, true, 0.0, 1.0, 10000.0, std::atan(18000.0 / 10000.0 * 0.2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto column = UniformColumn(Sand(0.2, c.permeable), c.gamma);
        column.kvRatio = c.kvRatio;
        if (c.wet)
            column.waterLevel = 0.0;
        const auto f = SeismicWallForces::MononobeOkabe(column, c.direction);
        const double v = 1.0 + c.direction * c.kvRatio * 0.2;
        const double dK = v * SeismicCoefficients::Active(c.theta, Rad(30.0), 0.0, 0.0) - RankineKa(Rad(30.0));
        EXPECT_NEAR(SoilTotal(column, f), 0.5 * c.gamma * h * h * dK, 1e-6 * c.gamma * h * h);
    }
}

TEST(SeismicWallForces, MononobeOkabeUsesTheTabulatedCoefficient)
{
    // kh 0.24, kv = 0.12 downward on the soil: K = 0.4856 (EN 1998-5 Annex E).
    auto column = UniformColumn(Sand(0.24, false), 18000.0);
    column.kvRatio = 0.5;
    const auto f = SeismicWallForces::MononobeOkabe(column, 1.0);
    const double expected = 0.5 * 18000.0 * 9.5 * 9.5 * (1.12 * 0.4856 - 1.0 / 3.0);
    EXPECT_NEAR(SoilTotal(column, f), expected, 1e-4 * expected);
    EXPECT_NEAR(f.theta[3] * 180.0 / std::numbers::pi, 12.095, 5e-4);
}

TEST(SeismicWallForces, WestergaardTotalOverTheSubmergedDepth)
{
    // Resultant 7/12 kh gamma_w h^2 over the submerged depth h (EN 1998-5 E.8);
    // with free water above the soil, that of the whole depth less that of the water.
    struct Case { double waterLevel; double depth; double freeWater; };
    for (const Case& c : {Case{0.0, 10.0, 0.0}, Case{3.0, 13.0, 3.0}, Case{-2.5, 7.5, 0.0}, Case{-4.0, 6.0, 0.0}}) {
        SCOPED_TRACE(c.waterLevel);
        auto column = UniformColumn(Sand(0.2, true), 10000.0);
        column.waterLevel = c.waterLevel;
        const auto f = SeismicWallForces::MononobeOkabe(column, 1.0);
        const double total = std::accumulate(f.water.begin(), f.water.end(), 0.0);
        const double expected = 7.0 / 12.0 * 0.2 * 10000.0 * (c.depth * c.depth - c.freeWater * c.freeWater);
        EXPECT_NEAR(total, expected, 1e-6 * expected);
    }
    // Impervious soil carries its water: no hydrodynamic force.
    auto column = UniformColumn(Sand(0.2, false), 10000.0);
    column.waterLevel = 0.0;
    const auto f = SeismicWallForces::MononobeOkabe(column, 1.0);
    EXPECT_EQ(std::accumulate(f.water.begin(), f.water.end(), 0.0), 0.0);
}

// Westergaard's force is spread as a pressure linear with depth, so it acts
// at a third of the submerged depth above its base, not at the 0.4 h of the
// parabola (7/8) kh gamma_w sqrt(h z); lumping at the 1 m nodes moves it by
// 0.008 m.
TEST(SeismicWallForces, WestergaardActsAtAThirdOfTheSubmergedDepth)
{
    auto column = UniformColumn(Sand(0.2, true), 10000.0);
    column.waterLevel = 0.0;
    const auto f = SeismicWallForces::MononobeOkabe(column, 1.0);
    double total = 0.0, moment = 0.0;
    for (std::size_t k = 0; k < f.water.size(); ++k) {
        total += f.water[k];
        moment += f.water[k] * (column.levels[k] - (-10.0));
    }
    EXPECT_NEAR(moment / total, 10.0 / 3.0, 0.01);
}

TEST(SeismicWallForces, WoodTotalIsFpKhGammaHSquared)
{
    // EN 1998-5 E.9 (rigid wall): resultant Fp kh gamma H^2, here H = 9.5.
    auto column = UniformColumn(Sand(0.15, false), 18000.0);
    column.materials[0].fp = 1.1;
    const auto dry = SeismicWallForces::Wood(column);
    EXPECT_NEAR(SoilTotal(column, dry), 1.1 * 0.15 * 18000.0 * 9.5 * 9.5, 1e-6);
    // Water at -4: gamma_d over 4 m and gamma_sat over 5.5 m.
    column.waterLevel = -4.0;
    const auto wet = SeismicWallForces::Wood(column);
    EXPECT_NEAR(SoilTotal(column, wet), 1.1 * 0.15 * (18000.0 * 4.0 + 20000.0 * 5.5) * 9.5, 1e-6);
    // Pressure 1.5 P at the top falling to 0.5 P at the base: the top node
    // carries more than the lowest node of the column.
    EXPECT_GT(dry.soil[0] / 0.5, dry.soil[9]);
}

TEST(SeismicWallForces, WoodColumnBelowTheTopNode)
{
    // Retained soil starts at node 2: its top is midway between nodes 1 and 2,
    // so H = -1.5 - (-9.5) = 8.
    auto column = UniformColumn(Sand(0.2, false), 18000.0);
    column.a = 2;
    EXPECT_DOUBLE_EQ(column.TopLevel(), -1.5);
    EXPECT_DOUBLE_EQ(column.Height(), 8.0);
    const auto f = SeismicWallForces::Wood(column);
    EXPECT_EQ(f.soil[0], 0.0);
    EXPECT_EQ(f.soil[1], 0.0);
    EXPECT_GT(f.soil[2], 0.0);
}

TEST(SeismicWallForces, LayerModel)
{
    const auto sand = Sand(0.2, false);
    const double dK = SeismicCoefficients::Active(std::atan(0.2), Rad(30.0), 0.0, 0.0) - RankineKa(Rad(30.0));
    // Two dry layers of one material act as one: 1/2 gamma H^2 dK.
    const std::vector<SeismicWallForces::Layer> dry = {{0.0, -4.0, 0.2, 0, false}, {-4.0, -10.0, 0.2, 0, false}};
    EXPECT_NEAR(SeismicWallForces::LayerMononobeOkabe(dry, {sand}, 10000.0, 0.0, 1.0),
                0.5 * 18000.0 * 100.0 * dK, 1e-6);
    // Below water the layer weighs gamma_sat - gamma_w and theta follows E.6.
    const std::vector<SeismicWallForces::Layer> wet = {{0.0, -4.0, 0.2, 0, false}, {-4.0, -10.0, 0.2, 0, true}};
    const double dKw = SeismicCoefficients::Active(std::atan(2.0 * 0.2), Rad(30.0), 0.0, 0.0) - RankineKa(Rad(30.0));
    const double w1 = 4.0 * 18000.0;
    const double w2 = 6.0 * 10000.0;
    EXPECT_NEAR(SeismicWallForces::LayerMononobeOkabe(wet, {sand}, 10000.0, 0.0, 1.0),
                dK * 4.0 * w1 / 2.0 + dKw * 6.0 * (w1 + w2 / 2.0), 1e-6);
    // Wood: Fp kh gamma H^2 for one material and one kh.
    EXPECT_NEAR(SeismicWallForces::LayerWood(dry, {sand}), 0.2 * 18000.0 * 100.0, 1e-6);
    EXPECT_NEAR(SeismicWallForces::LayerWood(wet, {sand}), 0.2 * (w1 + 6.0 * 20000.0) * 10.0, 1e-6);
    EXPECT_EQ(SeismicWallForces::LayerWood({}, {sand}), 0.0);
}

// The stability check's layer model and the engine's column take kv alike
// (EN 1998-5 E.1, E.2): phi 30, kh 0.2, kv = 0.1 down gives K = 0.45810
// (tan theta = kh / (1 + kv)), 0.1 up K = 0.49266; the increments
// (1 + kv) K - Ka are 1.1 x 0.45810 - 1/3 = 0.17057 and
// 0.9 x 0.49266 - 1/3 = 0.11006.
TEST(SeismicWallForces, LayerModelAndEngineTakeKvAlike)
{
    const auto sand = Sand(0.2, false);
    const std::vector<SeismicWallForces::Layer> dry = {{0.0, -10.0, 0.2, 0, false}};
    struct Case { double direction; double increment; };
    for (const Case& c : {Case{1.0, 0.17057}, Case{-1.0, 0.11006}}) {
        SCOPED_TRACE(c.direction);
        EXPECT_NEAR(SeismicWallForces::LayerMononobeOkabe(dry, {sand}, 10000.0, 0.5, c.direction),
                    0.5 * 18000.0 * 100.0 * c.increment, 1e-4 * 0.5 * 18000.0 * 100.0);
        auto column = UniformColumn(sand, 18000.0);
        column.kvRatio = 0.5;
        EXPECT_NEAR(SoilTotal(column, SeismicWallForces::MononobeOkabe(column, c.direction)),
                    0.5 * 18000.0 * 9.5 * 9.5 * c.increment, 1e-4 * 0.5 * 18000.0 * 9.5 * 9.5);
    }
}

} // namespace
