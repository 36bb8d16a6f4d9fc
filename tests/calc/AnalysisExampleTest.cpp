// Runs the cantilever example program and checks what it prints against a
// hand calculation of the same wall.
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include "KervTestPaths.h"

namespace {

// The example's wall: excavation H on the right; above the formation the
// retained fill bears at its active limit Ka * gamma * z, below it the clay
// (springs k = 2 E / spring length, both sides) holds a semi-infinite beam.
// Unloading the right side by gamma * H changes its horizontal stress by
// Kr * gamma * H: a uniform load q on the embedded wall, which only
// translates it by q / k. The cantilever above hands the shear P and moment
// M0 down to the beam (Hetenyi's end load and end moment).
struct HandCalculation
{
    double headDisplacement; // m
    double maxMoment;        // N·m/m
    double maxMomentDepth;   // m below ground
};

HandCalculation CantileverByHand()
{
    const double gamma = 18000.0, H = 3.05, Ka = 0.3, Kr = 0.2, EI = 5e7;
    const double k = 2.0 * 40e6 / 5.0;
    const double lambda = std::pow(k / (4.0 * EI), 0.25);
    const double P = 0.5 * Ka * gamma * H * H;
    const double M0 = P * H / 3.0;
    const double q = Kr * gamma * H;
    const double yFormation = q / k + 2.0 * lambda * P / k + 2.0 * lambda * lambda * M0 / k;
    const double rotation = 2.0 * lambda * lambda * P / k + 4.0 * std::pow(lambda, 3) * M0 / k;
    // Cantilever with a triangular load rising to w at its fixed end: w L^4 / (30 EI).
    const double cantilever = Ka * gamma * H * std::pow(H, 4) / (30.0 * EI);

    // M(x) = P / lambda e^-lx sin lx + M0 e^-lx (cos lx + sin lx) below the formation.
    HandCalculation hand{yFormation + rotation * H + cantilever, 0.0, 0.0};
    for (double x = 0.0; x < 10.0; x += 1e-4) {
        const double e = std::exp(-lambda * x);
        const double m = P / lambda * e * std::sin(lambda * x) + M0 * e * (std::cos(lambda * x) + std::sin(lambda * x));
        if (m > hand.maxMoment) {
            hand.maxMoment = m;
            hand.maxMomentDepth = H + x;
        }
    }
    return hand;
}

TEST(AnalysisExample, CantileverWallMatchesHandCalculation)
{
    QProcess example;
    example.start(QStringLiteral(KERV_BINARY_DIR "/examples/kerv_example_cantilever"), {});
    ASSERT_TRUE(example.waitForFinished(120000));
    ASSERT_EQ(example.exitCode(), 0);
    const QString out = QString::fromUtf8(example.readAllStandardOutput());
    const QRegularExpression line(QStringLiteral(
        R"(stage (\d) \(.*\): status (\d+), iterations (\d+), max displacement (-?[\d.]+) mm at node (\d+), )"
        R"(max bending moment (-?[\d.]+) kN·m/m at node (\d+))"));
    QRegularExpressionMatchIterator it = line.globalMatch(out);
    std::vector<QRegularExpressionMatch> stages;
    while (it.hasNext())
        stages.push_back(it.next());
    ASSERT_EQ(stages.size(), 2u) << out.toStdString();
    EXPECT_EQ(stages[0].captured(2), "0");
    EXPECT_EQ(stages[0].captured(4).toDouble(), 0.0);
    EXPECT_EQ(stages[1].captured(2), "0");

    const HandCalculation hand = CantileverByHand();
    EXPECT_NEAR(std::abs(stages[1].captured(4).toDouble()), hand.headDisplacement * 1000.0,
                0.02 * hand.headDisplacement * 1000.0);
    EXPECT_EQ(stages[1].captured(5), "1"); // at the head
    EXPECT_NEAR(std::abs(stages[1].captured(6).toDouble()), hand.maxMoment / 1000.0, 0.02 * hand.maxMoment / 1000.0);
    // Node of the largest moment: within two nodes (0.1 m apart) of the hand calculation.
    const double depth = (stages[1].captured(7).toInt() - 1) * 0.1;
    EXPECT_NEAR(depth, hand.maxMomentDepth, 0.2);
}

} // namespace
