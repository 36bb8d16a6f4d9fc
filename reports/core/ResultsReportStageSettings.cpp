// The per-stage echo of passive softening, water, analysis settings and
// convergence control.
#include "reports/core/ResultsReport.h"

#include "app/StageDataKind.h"
#include "calc/KervData.h"
#include "platform/gui/core/ReportWriter.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportRows.h"

#include <cmath>

using Pelix::CVutFormat;
using namespace Pelix::Data;
namespace Dim = Pelix::Dimension;

namespace {
// The GetDrain_Undrain() value taken as undrained, both when a strength is softened and when
// deciding whether the softening tables are written.
constexpr int kUndrainedCode = 2;
// A softening depth no larger than this in magnitude counts as none. That also keeps a zero depth
// out of the division in UndrainedStrength.
constexpr double kNoDepth = 1e-4;
} // namespace

// Returns the cohesion at the node's level for the material on one side (0 left, 1 right), reduced
// where softening applies, and sets softened to say whether it was. Formation and depth must be
// those of the same side. A zone without a material gives 0 and is not softened.
double ResultsReport::UndrainedStrength(const VekKervNode& node, int side, double formation, double depth,
                                        double softening, bool& softened) const
{
    const VekKervMaterial* m = Material(node.GetZone(side));
    const double z = node.GetLevel();
    // Cohesion varies linearly with level, and a positive gradient makes it grow downwards: 20 at
    // reference level 10 with gradient 2 gives 20 + (10 - 7) * 2 = 26 at level 7.
    double cu = m ? m->m_dRefCohesion + (m->m_dRefLevel - z) * m->m_dCohesionGradient : 0.0;
    // Softening grows linearly from nothing at the formation to the global
    // percentage at the softening depth below it; a node at the formation
    // (z == formation) keeps nothing of its strength.
    softened = std::fabs(depth) > kNoDepth && formation >= z && m && m->GetDrain_Undrain() == kUndrainedCode;
    // The percentage is the share of strength kept, not lost. With formation 5, depth 2 and 80%, a
    // node at 4 keeps (5 - 4) * 0.8 / 2 = 0.4 of its strength and one at 2 keeps 0.8. At level 3
    // the sloping part also gives 0.8, so the two branches meet without a jump.
    if (softened)
        cu *= z < formation - depth ? softening / 100.0 : (formation - z) * (softening / 100.0) / depth;
    return cu;
}

// Writes the softening input of both sides, then the resulting strength node by node. Nothing is
// written unless at least one side has a softening depth and the soil below at least one
// excavation level is undrained.
void ResultsReport::WritePassiveSoftening(int stage)
{
    const KervData& model = *m_ctx->model;
    const VekKervStage* data = ModelStage(stage);
    if (!data || data->m_vNodes.empty())
        return;
    const VekKervAnalysis& a = data->m_Analysis;
    // These three arrays are indexed by side, 0 left and 1 right, like GetZone and the side
    // argument of UndrainedStrength, so the order of their entries must stay the same.
    const double w[2] = {model.GetExcavLevel(stage, true), model.GetExcavLevel(stage, false)};
    const double h[2] = {a.m_dSofteningDepthLeft, a.m_dSofteningDepthRight};
    const double p[2] = {a.m_dStrengthRetentionLeft, a.m_dStrengthRetentionRight};
    // An index at or past the stage's node count gives no material, which the undrained test below
    // takes as not undrained.
    const auto formationMaterial = [&](int side) {
        const int node = model.FindNodeBelow(w[side]);
        return node < data->NumNodes() ? Material(data->m_vNodes[std::size_t(node)].GetZone(side)) : nullptr;
    };
    const auto undrained = [](const VekKervMaterial* m) { return m && m->GetDrain_Undrain() == kUndrainedCode; };
    if ((std::fabs(h[0]) < kNoDepth && std::fabs(h[1]) < kNoDepth) ||
        !(undrained(formationMaterial(0)) || undrained(formationMaterial(1))))
        return;
    const QString length = Label(Dim::Length);
    Heading(QStringLiteral("Passive softening details"));
    m_nColumns = 3;
    CVutFormat::StartTable(*m_buf, m_nColumns, {33, 9, 9}, 0, nullptr, QString());
    HeaderRow(*m_buf, {"", "Left", "Right"}, 0x200001, 0);
    DataRow(*m_buf, {QStringLiteral("Excavation level %1").arg(length), Num(w[0], Dim::Length), Num(w[1], Dim::Length)});
    DataRow(*m_buf, {QStringLiteral("Depth below excavation level %1").arg(length), Num(h[0], Dim::Length),
                     Num(h[1], Dim::Length)});
    DataRow(*m_buf, {QStringLiteral("Global softening (%) "), ReportNumber(p[0], m_fmtReport), ReportNumber(p[1], m_fmtReport)});
    CVutFormat::EndTable(*m_buf);

    Heading(QStringLiteral("Undrained Shear Strength details"));
    m_nColumns = 6;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    // Node and Level take one column and Soil and Cohesion two, which fills the six columns. The
    // header row after this one splits the two pairs into Left and Right.
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Node"), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Level"), 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Soil"), 0x400001, 2, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Cohesion ") + Label(Dim::Stress), 0x400001, 2, 1);
    CVutFormat::EndTableRow(*m_buf);
    HeaderRow(*m_buf, {"", length, "Left", "Right", "Left", "Right"}, 0x200001, 0);
    // Stage 0 uses the toe node of stage 1.
    const int toe = model.GetToeNode(std::max(stage, 1));
    for (int i = 0; i < data->NumNodes(); ++i) {
        const VekKervNode& node = data->m_vNodes[std::size_t(i)];
        const unsigned flags = i == toe ? 3u : 0u;
        CVutFormat::StartTableRow(*m_buf);
        const auto add = [this](const QString& text, unsigned f) { CVutFormat::AddTableData(*m_buf, text, f, 1, 1, true); };
        // Node numbers are printed from 1 while the index starts at 0, so the toe at index 11
        // reads "* 12".
        add(i == toe ? QStringLiteral("* %1").arg(i + 1) : QString::number(i + 1), flags);
        add(Num(node.GetLevel(), Dim::Length), flags);
        add(QString::number(node.GetLeftZone()), flags);
        add(QString::number(node.GetRightZone()), flags);
        for (int side : {0, 1}) {
            bool softened = false;
            const double cu = UndrainedStrength(node, side, w[side], h[side], p[side], softened);
            // The strength cells carry the softening mark in place of the toe's flags, so a toe
            // row without softening has plain strength cells.
            add(Num(cu, Dim::Stress), softened ? 1u : 0u);
        }
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
}

// Writes one table for each side that has water points. Stage 0 is written whenever it has points;
// a later stage also needs its water data to have changed, so a change that leaves both sides
// without points prints nothing.
void ResultsReport::WriteWaterData(int stage)
{
    const VekKervStage* data = ModelStage(stage);
    if (!data || (data->Water(0).NumPoints() == 0 && data->Water(1).NumPoints() == 0))
        return;
    if (stage > 0 && !StageDataChanged(stage, StageDataKind::WaterData))
        return;
    for (int side : {0, 1}) {
        const VekGroundWater& water = data->Water(side);
        if (water.NumPoints() == 0)
            continue;
        Heading(side == 0 ? QStringLiteral("Water data on LEFT side") : QStringLiteral("Water data on RIGHT side"));
        m_nColumns = 4;
        CVutFormat::StartTable(*m_buf, m_nColumns);
        HeaderRow(*m_buf, {"No.", "Level", "Pressure", "Unit wt."}, 0x200001);
        HeaderRow(*m_buf, {"", Label(Dim::Length), Label(Dim::Stress), Label(Dim::UnitWeight)}, 0x200000, 0);
        for (int i = 0; i < water.NumPoints(); ++i) {
            const auto& point = water.m_vPoints[std::size_t(i)];
            // The unit weight belongs to the water of the whole side, not to a point, so it
            // repeats on all rows of the table.
            DataRow(*m_buf, {QString::number(i + 1), Num(point.m_dLevel, Dim::Length), Num(point.m_dPressure, Dim::Stress),
                             Num(water.GetUnitWeight(), Dim::UnitWeight)});
        }
        CVutFormat::EndTable(*m_buf);
    }
}

void ResultsReport::WriteAnalysisDetails(int stage)
{
    const VekKervStage* data = ModelStage(stage);
    if (!data || (stage > 0 && !StageDataChanged(stage, StageDataKind::AnalysisMethod)))
        return;
    const VekKervAnalysis& a = data->m_Analysis;
    const auto with = [](bool on) { return on ? QStringLiteral("with") : QStringLiteral("without"); };
    // 0 and 1 have names of their own and any other value reads as Spring. The same number decides
    // below whether the wall friction line (0) or the Poisson's ratio line (1) is added.
    const int model = a.GetAnalysisMethod();
    const QString word = model == 0 ? QStringLiteral("ZENF") : model == 1 ? QStringLiteral("Mindlin") : QStringLiteral("Spring");
    Heading(QStringLiteral("Analysis details"));
    Paragraph(QStringLiteral("%1 model %2 redistribution").arg(word, with(a.m_nRedistribute != 0)));
    if (model == 0)
        Paragraph(QStringLiteral("and %1 friction at wall/soil interface").arg(with(a.m_nWallSoilInterface != 0)));
    const CUnit& units = *m_ctx->units;
    m_nColumns = 3;
    CVutFormat::StartTable(*m_buf, m_nColumns, {25, 9, 9}, 0, nullptr, QString());
    HeaderRow(*m_buf, {"", "Left", "Right"}, 0x200001, 0);
    // A generated profile has no input values to echo, so one row replaces the stiffness and
    // gradient rows.
    if (a.GetGenerate() != 0) {
        DataRow(*m_buf, {QStringLiteral("E profile Generated")});
    } else {
        const auto e = [&](double stored) { return ReportNumber(stored, Dim::Stress, units, m_fmtSigFig); };
        // A gradient is stress per length, so its factor is the quotient of the two. With a stress
        // factor of 0.001 and a length factor of 100 it is 0.00001, and a stored 5000000 prints as
        // 50.
        const double gradient = units.Conversion(Dim::Stress) / units.Conversion(Dim::Length);
        DataRow(*m_buf, {QStringLiteral("E profile Specified")});
        DataRow(*m_buf, {QStringLiteral("E at rigid boundary %1:").arg(Label(Dim::Stress)), e(a.m_dELeft), e(a.m_dERight)});
        DataRow(*m_buf, {QStringLiteral("E gradient [%1/%2]:").arg(units.Label(Dim::Stress), units.Label(Dim::Length)),
                         ReportNumber(a.m_dEGradientLeft * gradient, m_fmtReport),
                         ReportNumber(a.m_dEGradientRight * gradient, m_fmtReport)});
    }
    DataRow(*m_buf, {QStringLiteral("Boundary distances %1 : ").arg(Label(Dim::Length)),
                     Num(a.m_dBoundaryDistLeft, Dim::Length), Num(a.m_dBoundaryDistRight, Dim::Length)});
    CVutFormat::EndTable(*m_buf);
    if (stage >= 2)
        Paragraph(QString::asprintf("Wall relaxation %4.0f%%", a.GetWallRelaxation()));
    // The bytes behind qPrintable live until the end of the whole statement, long enough for
    // asprintf to read them. Moving the pointer into a variable first would leave it dangling.
    if (model == 1)
        Paragraph(QString::asprintf("Global Poisson's ratio %5.2f, Wall plan length %s ", a.m_dPoissonRatio,
                                    qPrintable(Label(Dim::Length))) +
                  Num(a.m_dPlanLength, Dim::Length));
}

// Echoes the solver's limits for stage 0, and for a later stage when they differ from what came
// before.
void ResultsReport::WriteConvergenceControl(int stage)
{
    const VekKervStage* data = ModelStage(stage);
    if (!data || (stage > 0 && !StageDataChanged(stage, StageDataKind::ConvergenceControl)))
        return;
    const VekKervConverge& c = data->m_Converge;
    Heading(QStringLiteral("Convergence control parameters"));
    Paragraph(QStringLiteral("Maximum number of iterations :  %1").arg(c.m_nMaxIterations));
    Paragraph(QStringLiteral("Tolerance for displacement convergence %1 : %2")
                  .arg(Label(Dim::Displacement), Showing(c.m_dDisplacementTolerance, Dim::Displacement)));
    Paragraph(QStringLiteral("Tolerance for pressure convergence %1 : %2")
                  .arg(Label(Dim::Stress), Showing(c.m_dPressureTolerance, Dim::Stress)));
    Paragraph(QStringLiteral("Damping coefficient : %1").arg(ReportNumber(c.m_dDamping, m_fmtReport)));
    // This limit is shown in length units, whereas the displacement tolerance above uses
    // displacement units, so the two numbers may not compare directly.
    Paragraph(QStringLiteral("Maximum incremental displacement %1 : %2")
                  .arg(Label(Dim::Length), Num(c.m_dMaxIncDisplacement, Dim::Length)));
}
