// The results plot's pressures read as the analysis held each node's soil
// and as the Output report prints them: at the top, the toe, a change of
// spacing and a strut node, on every soil model, metric and US.
#include "ResultsFixture.h"

#include "calc/CKervAnalysis.h"
#include "calc/CKervAnalysisStatus.h"
#include "graphics/core/ResultsPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include "KervTestPaths.h"

using Pelix::Data::CUnit;
using Pelix::Data::VekKervNodeResult;
using Pelix::Data::VekKervStage;

namespace {

// Colour indices of the results plot's pressure families.
constexpr int c_water = 2;
constexpr int c_passive = 4;
constexpr int c_total = 6;
constexpr int c_active = 7;
constexpr int c_effective = 8;

// The value a curve of a family and side draws at a level, as stored (the
// left side's drawn to the left); none where it has no point there.
std::optional<double> PressureValueAt(const ResultCurves& curves, int colour, bool limit, int side, double level)
{
    for (const ResultCurve& c : curves)
        if (c.colour == colour && c.limit == limit && c.left == (side == 0))
            for (const QPointF& p : c.points)
                if (std::fabs(p.y() - level) < 1e-9)
                    return side == 0 ? -p.x() : p.x();
    return std::nullopt;
}

struct PressureModel
{
    const char* name;
    QString path;
    bool springs;   // every stage analysed on springs
};

} // namespace

// Where the analysis holds a node's soil at its active or passive limit
// (the report's "A" and "P"), the limit the plot draws there is the
// pressure it draws: a limit force is spread over the length of wall the
// analysis gave the node, which on springs ends at the toe. The total and
// effective pressures and the water are the report's Pt, Pe and pore
// pressure (at the first node below the water, the value standing for the
// node's length of wall). MinimalCantilever.json on Mindlin soil and on
// springs (its toe at -7 m held at both limits in stage 1), the two-layer
// propped wall (springs in its first stages, Mindlin after; its toe at
// -12 m in stage 2) and the bundled propped wall (ZENF), metric and US.
TEST(ResultsPlotPressures, LimitsPressuresAndWaterReadAsTheAnalysisHeldThem)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    const PressureModel models[] = {
        {"cantilever on Mindlin soil", QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json"), false},
        {"cantilever on springs", QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/MinimalCantilever.json"), true},
        {"two-layer propped wall", QStringLiteral(KERV_SOURCE_DIR "/bench/models/TwoLayerProppedWall.json"), false},
        {"propped wall on ZENF soil", QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"), false},
    };
    int springsToeLimits = 0;
    for (const PressureModel& m : models) {
        const KervData analysed = AnalysedFile(m.path, [&](KervData& model) {
            if (m.springs)
                for (VekKervStage& stage : model.m_stages)
                    stage.m_Analysis.m_nAnalysisMethod = 2;
        });
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            CKervDoc doc;
            doc.SetAutomationMode(true);
            doc.ModelData() = analysed;
            KervData& model = doc.ModelData();
            model.Units().SetSystem(system);
            const double cs = model.Units().Conversion(Pelix::Dimension::Stress);
            ResultsPlot plot(&doc);
            plot.OnInitialUpdate(false);
            ASSERT_FALSE(model.m_setResults.empty()) << m.name;
            const auto& results = model.m_setResults[0].m_vResults;
            int stagesRead = 0;
            for (int s = 1; s < int(model.m_stages.size()) && s < int(results.size()); ++s) {
                if (results[std::size_t(s)].GetError() != 0)
                    continue;
                ++stagesRead;
                const VekKervStage& stage = model.m_stages[std::size_t(s)];
                const bool springs = stage.m_Analysis.m_nAnalysisMethod == 2;
                const int toe = model.GetToeNode(s);
                for (const bool effective : {false, true}) {
                    plot.m_bShowEffectivePressure = effective ? 1 : 0;
                    plot.m_bShowTotalPressure = effective ? 0 : 1;
                    const ResultCurves curves = plot.PressureCurves(0, s);
                    for (int i = 0; i < stage.NumNodes(); ++i)
                        for (int side = 0; side < 2; ++side) {
                            SCOPED_TRACE(testing::Message()
                                         << m.name << (system == CUnit::System::Metric ? ", metric" : ", US")
                                         << ", stage " << s << ", node " << i + 1 << (side == 0 ? " left" : " right")
                                         << (effective ? ", effective" : ", total"));
                            const VekKervNodeResult& r = results[std::size_t(s)].m_vNodeResults[std::size_t(i)];
                            const double z = stage.m_vNodes[std::size_t(i)].GetLevel();
                            const double stored = side == 0 ? r.GetPorePressureLeft() : r.GetPorePressureRight();
                            const double u = model.AnalysedPorePressure(s, i, side, stored);
                            const double stress = side == 0 ? r.m_dHorizStressLeft : r.m_dHorizStressRight;
                            const double tolerance = 1e-6 * (std::fabs(stress) + std::fabs(u) + 1.0) * cs;
                            if (effective) {
                                if (const auto water = PressureValueAt(curves, c_water, false, side, z)) {
                                    EXPECT_NEAR(*water, u * cs, tolerance);
                                }
                            }
                            if (stage.m_vNodes[std::size_t(i)].GetZone(side) <= 0)
                                continue;
                            const auto pressure = PressureValueAt(curves, effective ? c_effective : c_total, false, side, z);
                            ASSERT_TRUE(pressure.has_value());
                            EXPECT_NEAR(*pressure, (stress + (effective ? 0.0 : u)) * cs, tolerance);
                            // The limits of the top node stand a quarter of its element down.
                            const double limitLevel =
                                i == 0 ? z - (z - stage.m_vNodes[1].GetLevel()) / 4.0 : z;
                            const int bits = side == 0 ? r.m_nStatusLeft : r.m_nStatusRight;
                            if (bits & NodeStatusFlag::MinimumFluidPressure)
                                continue;
                            for (const auto& [flag, colour] : {std::pair{NodeStatusFlag::NearLowerLimit, c_active},
                                                               std::pair{NodeStatusFlag::NearUpperLimit, c_passive}}) {
                                if (!(bits & flag) || (colour == c_passive && (bits & NodeStatusFlag::AboveRedistributed)))
                                    continue;
                                const auto limit = PressureValueAt(curves, colour, true, side, limitLevel);
                                ASSERT_TRUE(limit.has_value());
                                // Held within 1 % of the limit force, which carries the water.
                                const double total = std::fabs(*limit) + (effective ? std::fabs(u * cs) : 0.0);
                                EXPECT_NEAR(*limit, *pressure, 0.011 * total + tolerance)
                                    << (colour == c_active ? "active" : "passive");
                                if (springs && i == toe)
                                    ++springsToeLimits;
                            }
                        }
                }
            }
            EXPECT_GT(stagesRead, 0) << m.name;
        }
    }
    EXPECT_GT(springsToeLimits, 0) << "a toe on springs held at a limit is read";
}
