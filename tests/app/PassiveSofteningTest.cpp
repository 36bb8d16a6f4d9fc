// Softening of undrained soil below the formation, read from a data file and
// analysed as the Analyse command does: each node's passive limit against
// the hand value from the strength ramp.
#include "DataFileTestSupport.h"

#include "app/KervDataCheck.h"

#include <QTemporaryDir>

#include <cmath>

#include "KervTestPaths.h"

using namespace DataFileTest;
using namespace Pelix::Data;

namespace {

// A cantilever on springs, toe -8 m, dug to -2 m on the right; dry. Clay:
// unit weight 20 kN/m3, cu 40 kPa at the ground rising by 5 kPa/m, phi 0,
// no adhesion, so Kp = 1 and Kpc = 2 sqrt(1 + cw/c) = 2; undrained
// (Drain_Undrain 2) or, for the drained case, the same values drained.
constexpr double kGamma = 20000.0;
constexpr double kDig = -2.0;
constexpr double kToe = -8.0;

QString Model(int drainage, double depth, double retention)
{
    const QString stage = QStringLiteral(
        R"({ "Name": "%1", "LeftLayers": [ { "TopLevel": 0, "Material": { "Ref": 1 } } ], "RightLayers": %2,
      "LeftWater": { "Points": [ { "Level": -20, "Pressure": 0 } ] },
      "RightWater": { "Points": [ { "Level": -20, "Pressure": 0 } ] },
      "WallEIProfile": [ { "Value": 50000000, "Level": 0 } ],
      "Analysis": { "AnalysisMethod": 2, "BoundaryDistLeft": 10, "BoundaryDistRight": 10%3 } })");
    const QString softening =
        QStringLiteral(R"(, "SofteningDepthRight": %1, "StrengthRetentionRight": %2)").arg(depth).arg(retention);
    return QStringLiteral(R"({
  "Header": { "Magic": "PELIXKVD", "FileFormatVersion": 2, "Program": "Kerv", "ProgramVersion": "20.0.1.0",
              "FileVersion": "20.0.1.0", "Titles": [ "Softening" ] },
  "Materials": { "Key": 205020, "RecordVersion": 6, "Records": [
    { "Name": "Clay", "Eref": 20000000, "UnitWeight": 20000, "Kref": 1, "Kratio": 1, "Phi": 0,
      "RefCohesion": 40000, "RefLevel": 0, "CohesionGradient": 5000, "Drain_Undrain": %1 } ] },
  "Stages": { "Key": 205050, "RecordVersion": 3, "Records": [ %2, %3 ] },
  "Node Generation": { "Key": 205136, "RecordVersion": 3, "Records": [
    { "NodeGeneration": 1, "RigidBoundaryLevel": -20, "OverrideToeLevel": 1, "UserToeLevel": -8,
      "MaxElementLength": 0.2 } ] }
})")
        .arg(drainage)
        .arg(stage.arg(QStringLiteral("Initial condition"), QStringLiteral(R"([ { "TopLevel": 0, "Material": { "Ref": 1 } } ])"),
                       QString()))
        .arg(stage.arg(QStringLiteral("Dig to -2 m"),
                       QStringLiteral(R"([ { "TopLevel": 0, "Material": { "Ref": 0 } }, { "TopLevel": -2, "Material": { "Ref": 1 } } ])"),
                       softening));
}

// The clay's cu at a level, Pa.
double Cohesion(double level) { return 40000.0 + 5000.0 * (0.0 - level); }

} // namespace

// On the dug side the passive limit of a node z below the formation, with
// b its length of wall, is (gamma z Kp + c Kpc) b. Softening to a depth d
// with retention R multiplies an undrained cu by R z / d above the
// softening surface and by R below it: 0 at the formation even at 100 %.
// A drained material and a side without a depth keep their strength.
TEST(PassiveSoftening, UndrainedStrengthRisesFromZeroAtTheFormationToTheRetainedFraction)
{
    struct Case
    {
        const char* name;
        int drainage;
        double depth, retention;
        bool softened;
    };
    const Case cases[] = {
        {"undrained, 3 m, 100 %", 2, 3.0, 100.0, true},
        {"undrained, 3 m, 40 %", 2, 3.0, 40.0, true},
        {"undrained, no depth", 2, 0.0, 40.0, false},
        {"drained, 3 m, 40 %", 1, 3.0, 40.0, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            SCOPED_TRACE(testing::Message() << c.name << (system == CUnit::System::Metric ? ", m" : ", ft"));
            const QString path = dir.filePath(QStringLiteral("softening.json"));
            WriteBytes(path, Model(c.drainage, c.depth, c.retention).toUtf8());
            SilentDocUIServices ui;
            CKervDoc doc(&ui);
            doc.SetAutomationMode(true);
            ASSERT_TRUE(doc.OnOpenDocument(path)) << qPrintable(ui.m_log.join('\n'));
            doc.ModelData().Units().SetSystem(system);
            QString report;
            ASSERT_NE(doc.AnalyseChecked(nullptr, report), CheckDataErrors) << qPrintable(report);
            const KervData& model = doc.ModelData();
            const VekKervResult& dug = model.m_setResults.at(0).m_vResults.at(1);
            ASSERT_EQ(dug.m_nError, 0);
            const std::vector<VekKervNode>& nodes = model.m_stages[1].m_vNodes;
            int checked = 0;
            bool aboveSurface = false, belowSurface = false;
            for (std::size_t k = 1; k + 1 < nodes.size(); ++k) {
                const double level = nodes[k].GetLevel();
                // On springs the toe node stands for the wall above it only.
                if (level > kDig || std::abs(level - kToe) < 1e-3)
                    continue;
                const double z = kDig - level;
                const double b = 0.5 * (nodes[k - 1].GetLevel() - nodes[k + 1].GetLevel());
                double kept = 1.0;
                if (c.softened)
                    kept = c.retention / 100.0 * (z < c.depth ? z / c.depth : 1.0);
                const double expected = (kGamma * z * 1.0 + Cohesion(level) * kept * 2.0) * b;
                EXPECT_NEAR(dug.m_vNodeResults[k].m_dPassiveRight, expected, 1e-4 * expected) << "node at " << level;
                // The retained side has no depth: its cu is whole.
                const double retained = (kGamma * -level + Cohesion(level) * 2.0) * b;
                EXPECT_NEAR(dug.m_vNodeResults[k].m_dPassiveLeft, retained, 1e-4 * retained) << "node at " << level;
                aboveSurface = aboveSurface || z < c.depth - 0.5;
                belowSurface = belowSurface || z > c.depth + 0.5;
                ++checked;
            }
            EXPECT_GT(checked, 30);
            EXPECT_TRUE(!c.softened || (aboveSurface && belowSurface));
        }
    }
}
