// Surcharge stresses at the wall: elastic strip terms against their closed
// forms, the strip-load method's bounds and the trial wedge against Rankine
// and Coulomb.
#include "calc/SurchargeStress.h"

#include "RankineFormulas.h"
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using SurchargeStress::NodeZone;
using SurchargeStress::Stresses;
using SurchargeStress::Surcharge;
using SurchargeStress::WedgeSoil;

Surcharge Strip(double offset, double width, double pressure, int stageIn = 0, int stageOut = -1)
{
    Surcharge s;
    s.level = 0.0;
    s.pressure = pressure;
    s.offset = offset;
    s.width = width;
    s.Ks = 1.0;
    s.stageIn = stageIn;
    s.stageOut = stageOut;
    return s;
}

struct RunningSums
{
    std::vector<double> kaDepth;
    std::vector<double> assigned;
};

RunningSums Sums(std::size_t count)
{
    return {std::vector<double>(count, 0.0), std::vector<double>(count, 0.0)};
}

// Node j of a side discretised every 0.5 m below level 0.
NodeZone Node(int j)
{
    return {-0.5 * j, j == 0 ? 0.0 : 0.25, 0.25};
}

TEST(SurchargeStress, FromTheModel)
{
    Pelix::Data::VekSurcharge model;
    model.m_nIsUniformLoad = 0;
    model.m_dLevelLoad = -1.0;
    model.m_dOffsetLoad = 2.0;
    model.m_dWidthLoad = 3.0;
    model.m_dKs = 0.5;
    model.m_nLoadSide = 7; // any value other than 0 is the right side
    model.m_nStageIn = 1;
    model.m_nStageOut = 4;
    const Surcharge s = SurchargeStress::FromModel(model, 12e3);
    EXPECT_EQ(s.level, -1.0);
    EXPECT_EQ(s.pressure, 12e3);
    EXPECT_FALSE(s.IsUniform());
    EXPECT_EQ(s.Ks, 0.5);
    EXPECT_EQ(s.side, 1);
    EXPECT_EQ(s.stageIn, 1);
    EXPECT_EQ(s.stageOut, 4);
    EXPECT_TRUE(SurchargeStress::FromModel(Pelix::Data::VekSurcharge{}, 0.0).IsUniform());
    model.m_nIsUniformLoad = 1;
    EXPECT_TRUE(SurchargeStress::FromModel(model, 12e3).IsUniform());
}

TEST(SurchargeStress, WhenASurchargeActs)
{
    const NodeZone below{-2.0, 0.25, 0.25};
    struct Case { const char* name; Surcharge s; int stage; int side; NodeZone zone; bool acts; };
    Surcharge uniform = Strip(-1.0, 0.0, 10e3, 1, 3);
    Surcharge strip = Strip(1.0, 2.0, 10e3, 1, 3);
    Surcharge rightSide = strip;
    rightSide.side = 1;
    Surcharge notInstalled = strip;
    notInstalled.stageIn = -1;
    const Case cases[] = {
        {"before its install stage", strip, 0, 0, below, false},
        {"in its install stage", strip, 1, 0, below, true},
        {"strip in its removal stage", strip, 3, 0, below, true},
        {"uniform in its removal stage", uniform, 3, 0, below, false},
        {"after removal", strip, 4, 0, below, false},
        {"other side", rightSide, 2, 0, below, false},
        {"never installed", notInstalled, 2, 0, below, false},
        {"zone wholly above the load", strip, 2, 0, NodeZone{1.0, 0.25, 0.25}, false},
        {"zone bottom at the load", strip, 2, 0, NodeZone{0.25, 0.25, 0.25}, false},
        {"zone bottom just below the load", strip, 2, 0, NodeZone{0.2, 0.25, 0.25}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SurchargeStress::Acts(c.s, c.stage, c.side, c.zone), c.acts);
    }
}

TEST(SurchargeStress, ElasticTermsOfAUniformLoadAndAVeryWideStrip)
{
    // A uniform load adds q; a strip from the wall to far away tends to the
    // same vertical stress q and, in its install stage, Ks q horizontally.
    auto sums = Sums(1);
    const NodeZone deep{-5.0, 0.25, 0.25};
    const Stresses uniform = SurchargeStress::StripLoadMethod({Strip(-1.0, 0.0, 10e3)}, 0, 0, deep, 0.3, sums.kaDepth, sums.assigned);
    EXPECT_DOUBLE_EQ(uniform.t, 10e3);
    EXPECT_EQ(uniform.s1, 0.0);

    Surcharge wide = Strip(0.0, 1e7, 10e3);
    wide.Ks = 0.4;
    sums = Sums(1);
    const Stresses strip = SurchargeStress::StripLoadMethod({wide}, 0, 0, deep, 0.3, sums.kaDepth, sums.assigned);
    EXPECT_EQ(strip.t, 0.0);
    EXPECT_NEAR(strip.s1, 10e3, 1e-2);
    EXPECT_NEAR(strip.s2, 0.4 * 10e3, 1e-2);

    // A load level inside the zone above the node: only the part of the zone
    // below the load counts, (h + Lb) / T.
    sums = Sums(1);
    const NodeZone straddling{-0.1, 0.25, 0.25};
    EXPECT_NEAR(SurchargeStress::StripLoadMethod({Strip(-1.0, 0.0, 10e3)}, 0, 0, straddling, 0.3, sums.kaDepth, sums.assigned).t,
                10e3 * 0.35 / 0.5, 1e-9);
}

TEST(SurchargeStress, StripHorizontalIncrementOnlyWhenAppliedOrRemoved)
{
    const Surcharge strip = Strip(1.0, 2.0, 10e3, 1, 3);
    const NodeZone zone{-2.0, 0.25, 0.25};
    const auto at = [&](int stage) {
        auto sums = Sums(1);
        return SurchargeStress::StripLoadMethod({strip}, stage, 0, zone, 0.3, sums.kaDepth, sums.assigned);
    };
    const Stresses applied = at(1);
    const Stresses between = at(2);
    const Stresses removed = at(3);
    EXPECT_GT(applied.s2, 0.0);
    EXPECT_EQ(between.s2, 0.0);
    EXPECT_DOUBLE_EQ(removed.s2, -applied.s2);
    EXPECT_DOUBLE_EQ(between.s1, applied.s1);
    // In its removal stage the strip adds nothing else.
    EXPECT_EQ(removed.s1, 0.0);
    EXPECT_EQ(removed.s3, 0.0);
    // Closed form 2q/pi (alpha +/- sin(alpha) cos(alpha + 2 delta)) at offset 1,
    // width 2, depth 2: delta = atan(0.5), alpha = atan(1.5) - delta.
    const double delta = std::atan(0.5);
    const double alpha = std::atan(1.5) - delta;
    EXPECT_NEAR(between.s1, 2e4 / std::numbers::pi * (alpha + std::sin(alpha) * std::cos(alpha + 2 * delta)), 1e-9);
    EXPECT_NEAR(applied.s2, 2e4 / std::numbers::pi * (alpha - std::sin(alpha) * std::cos(alpha + 2 * delta)), 1e-9);
}

TEST(SurchargeStress, StripCumulativeForceIsContinuousAndBounded)
{
    const double K = 1.0 / 3.0;
    const double lambda = std::sqrt(K);
    struct Case { const char* name; double offset; double width; };
    for (const Case& c : {Case{"wide", 2.0, 3.0}, Case{"narrow", 4.0, 1.0}}) {
        SCOPED_TRACE(c.name);
        const double full = c.width * 10e3 * lambda;
        const double M = (1.0 - K) * c.offset / (2.0 * lambda);
        EXPECT_EQ(SurchargeStress::StripCumulativeForce(M, K, 10e3, c.offset, c.width), 0.0);
        double previous = 0.0;
        for (double d = M; d < 30.0; d += 1e-3) {
            const double p = SurchargeStress::StripCumulativeForce(d, K, 10e3, c.offset, c.width);
            EXPECT_LE(p, full + 1e-9);
            EXPECT_GE(p, previous - 1e-9);
            EXPECT_LT(p - previous, 10e3 * 1e-3 * 1.5); // no jump between the pieces
            previous = p;
        }
        EXPECT_DOUBLE_EQ(previous, full);
    }
}

TEST(SurchargeStress, StripLoadMethodDownAColumn)
{
    // Ka = 1/3, strip 2 m from the wall, 3 m wide: no force above
    // M = (1 - K) offset / (2 sqrt K); the total tends to width |q| sqrt(K);
    // no node gets more than |q| T Ka.
    const double Ka = 1.0 / 3.0;
    const double M = (1.0 - Ka) * 2.0 / (2.0 * std::sqrt(Ka));
    for (double q : {10e3, -10e3}) {
        SCOPED_TRACE(q);
        const std::vector<Surcharge> loads = {Strip(2.0, 3.0, q)};
        auto sums = Sums(1);
        double total = 0.0;
        for (int j = 0; j <= 60; ++j) {
            const NodeZone zone = Node(j);
            const Stresses s = SurchargeStress::StripLoadMethod(loads, 0, 0, zone, Ka, sums.kaDepth, sums.assigned);
            const double depth = -(zone.level - zone.below);
            if (depth <= M) {
                EXPECT_EQ(s.s3, 0.0) << j;
            }
            EXPECT_LE(std::abs(s.s3), std::abs(q) * zone.Tributary() * Ka + 1e-9) << j;
            EXPECT_GE(s.s3 * q, 0.0);
            total += s.s3;
        }
        EXPECT_NEAR(total, std::copysign(3.0 * std::abs(q) * std::sqrt(Ka), q), 1e-6);
    }
}

// Largest wedge thrust over slip planes meeting the surface up to 5 H away.
float LargestThrust(float H, float gamma, float q, float phi, float delta, float c, float cw)
{
    float largest = -1e20f;
    for (float x = 1e-3f * H; x < 5.0f * H; x += 1e-4f * H)
        largest = std::max(largest, SurchargeStress::WedgeThrust(x, H, gamma, q * x, std::tan(phi), std::tan(delta), c, cw));
    return largest;
}

TEST(SurchargeStress, TrialWedgeReducesToRankineAndCoulomb)
{
    const float H = 4.0f;
    const float phi = static_cast<float>(Rad(30.0));
    const double Ka = RankineKa(Rad(30.0));
    struct Case { const char* name; float gamma; float q; float delta; float c; float cw; double expected; };
    // Coulomb, vertical wall and level ground, horizontal component:
    // Ka = cos^2 phi / (cos delta (1 + sqrt(sin(phi + delta) sin phi / cos delta))^2).
    const double d = Rad(20.0);
    const double coulomb = std::pow(std::cos(Rad(30.0)), 2)
                           / (std::cos(d) * std::pow(1.0 + std::sqrt(std::sin(Rad(50.0)) * std::sin(Rad(30.0)) / std::cos(d)), 2));
    const Case cases[] = {
        {"soil weight: 1/2 gamma H^2 Ka", 18e3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5 * 18e3 * 16.0 * Ka},
        {"uniform surcharge: q H Ka", 0.0f, 10e3f, 0.0f, 0.0f, 0.0f, 10e3 * 4.0 * Ka},
        {"both", 18e3f, 10e3f, 0.0f, 0.0f, 0.0f, (0.5 * 18e3 * 16.0 + 10e3 * 4.0) * Ka},
        {"cohesion: minus 2 c H sqrt(Ka)", 18e3f, 10e3f, 0.0f, 5e3f, 0.0f,
         (0.5 * 18e3 * 16.0 + 10e3 * 4.0) * Ka - 2.0 * 5e3 * 4.0 * std::sqrt(Ka)},
        {"wall friction: Coulomb", 18e3f, 0.0f, static_cast<float>(d), 0.0f, 0.0f, 0.5 * 18e3 * 16.0 * coulomb * std::cos(d)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(LargestThrust(H, c.gamma, c.q, phi, c.delta, c.c, c.cw), c.expected, 2e-4 * std::abs(c.expected));
    }
    // Coulomb with delta = 20 deg at phi = 30 deg: Ka = 0.2973.
    EXPECT_NEAR(coulomb, 0.2973, 5e-5);
}

WedgeSoil Sand()
{
    WedgeSoil soil;
    soil.designPhiDegrees = 30.0;
    soil.phi = Rad(30.0);
    soil.Ka = RankineKa(soil.phi);
    return soil;
}

TEST(SurchargeStress, TrialWedgeDownAColumn)
{
    // A strip from the wall to far away on weightless soil gives the Rankine
    // surcharge thrust q D Ka down to each depth D; nothing at the load level.
    const std::vector<Surcharge> loads = {Strip(0.0, 1000.0, 10e3)};
    const WedgeSoil soil = Sand();
    auto sums = Sums(1);
    double total = 0.0;
    for (int j = 0; j <= 20; ++j) {
        const Stresses s = SurchargeStress::TrialWedgeMethod(loads, 0, 0, Node(j), soil, sums.assigned);
        if (j == 0) {
            EXPECT_EQ(s.s3, 0.0);
        }
        EXPECT_LE(s.s3, 10e3 * Node(j).Tributary() * soil.Ka + 1e-6);
        total += s.s3;
    }
    EXPECT_NEAR(total, 10e3 * 10.0 * soil.Ka, 1e-4 * 10e3 * 10.0 * soil.Ka);

    // With soil weight the wedge exceeds the surcharge share: each node is capped at q T Ka.
    WedgeSoil heavy = soil;
    heavy.unitWeight = 18e3;
    sums = Sums(1);
    const Stresses capped = SurchargeStress::TrialWedgeMethod(loads, 0, 0, Node(6), heavy, sums.assigned);
    EXPECT_NEAR(capped.s3, 10e3 * 0.5 * soil.Ka, 1e-9);
}

TEST(SurchargeStress, TrialWedgeNoForceAtOrAboveAnyLoadLevel)
{
    // A second strip whose level is at the node blanks every strip's wedge there.
    Surcharge higher = Strip(1.0, 2.0, 10e3);
    Surcharge atNode = Strip(1.0, 2.0, 10e3);
    atNode.level = -3.0;
    auto sums = Sums(2);
    const Stresses s = SurchargeStress::TrialWedgeMethod({higher, atNode}, 0, 0, NodeZone{-3.0, 0.25, 0.25}, Sand(), sums.assigned);
    EXPECT_EQ(s.s3, 0.0);
    EXPECT_GT(s.s1, 0.0);
}

} // namespace
