// The per-stage geometry echo: node table or summary line, soil layers and
// the wall EI profile.
#include "reports/core/ResultsReport.h"

#include "app/StageDataKind.h"
#include "calc/KervData.h"
#include "platform/gui/core/ReportWriter.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportRows.h"

using Pelix::CVutFormat;
using namespace Pelix::Data;
namespace Dim = Pelix::Dimension;

namespace {
constexpr int kSpringModel = 2;
} // namespace

// Asks the context's callback whether one kind of data differs for the stage. The callback may be
// unset, and the answer is then false, so WriteStageGeometry treats the data as unchanged instead
// of calling an empty function.
bool ResultsReport::StageDataChanged(int stage, int kind) const
{
    return m_ctx->stageDataChanged && m_ctx->stageDataChanged(stage, kind);
}

// Stage 0 is written whatever the change flags say; a later stage gets nothing unless its soil
// zones or its wall data changed. In summary view the output is a single line of ground levels,
// otherwise it is the node table followed by the toe level.
void ResultsReport::WriteStageGeometry(int stage)
{
    const KervData& model = *m_ctx->model;
    const VekKervStage* data = ModelStage(stage);
    if (!data)
        return;
    const bool soilChanged = StageDataChanged(stage, StageDataKind::SoilZones);
    // Stage 0 is kept out because it has no wall whose EI could have changed.
    const bool wallChanged = stage > 0 && StageDataChanged(stage, StageDataKind::WallData);
    if (stage > 0 && !soilChanged && !wallChanged)
        return;
    const CUnit& units = *m_ctx->units;
    const double length = units.Conversion(Dim::Length);
    if (m_view->summary) {
        CVutFormat::AddBlankLine(*m_buf);
        QString line = QString::asprintf("Ground level %s LEFT:\t%.2f\tRIGHT:\t%.2f", qPrintable(Label(Dim::Length)),
                                         model.GetExcavLevel(stage, true) * length,
                                         model.GetExcavLevel(stage, false) * length);
        if (soilChanged)
            line += QStringLiteral("\tSoil zones changed");
        // The wording continues the soil remark when there is one: both changes give "Soil zones
        // changed and wall EI changed", a wall change alone gives "Wall EI changed" after its own
        // tab.
        if (wallChanged)
            line += soilChanged ? QStringLiteral(" and wall EI changed") : QStringLiteral("\tWall EI changed");
        CVutFormat::AddString(*m_buf, line, 0);
        CVutFormat::AddBlankLine(*m_buf);
        return;
    }
    Heading(QStringLiteral("Geometry"));
    // Soil and Boundary each span two columns, so the five headings of the first row cover 1 + 1 +
    // 2 + 2 + 1 = 7. The second header row and the data rows must supply seven cells to line up
    // with them.
    m_nColumns = 7;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Node"), 0x400001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Level"), 0x400001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Soil"), 0x400001, 2, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Boundary"), 0x400001, 2, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("EI below node"), 0x400001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    for (const QString& t : {Label(Dim::Length), QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Left"),
                             QStringLiteral("Right")})
        CVutFormat::AddTableHeader(*m_buf, t, 0x400001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, Label(Dim::NodeEI), 0, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    // With no wall in the first stage, its toe is looked up in stage 1; later stages ask for
    // themselves. The result is a zero-based node index, as it is compared with i below.
    const int toe = model.GetToeNode(std::max(stage, 1));
    // What the analysis takes as the boundary: a spring model's node spring
    // lengths in the first stage, the stage's boundary distances after it.
    const bool springs = data->m_Analysis.GetAnalysisMethod() == kSpringModel && stage == 0;
    const double nodeEI = units.Conversion(Dim::NodeEI);
    for (int i = 0; i < data->NumNodes(); ++i) {
        const VekKervNode& node = data->m_vNodes[std::size_t(i)];
        const bool isToe = i == toe;
        // The first stage has no wall: no EI below its nodes.
        const QString ei = stage == 0 ? QString() : FormatNumberForReport(node.GetEIVal() * nodeEI, *m_ctx->prefs);
        // The boundary distances belong to the stage's analysis and not to a node, so they repeat
        // in each row, while spring lengths differ from node to node.
        const QStringList boundary =
            springs ? QStringList{ForReport(node.GetLeftSpringLength(), Dim::Length),
                                  ForReport(node.GetRightSpringLength(), Dim::Length)}
                    : QStringList{Num(data->m_Analysis.m_dBoundaryDistLeft, Dim::Length),
                                  Num(data->m_Analysis.m_dBoundaryDistRight, Dim::Length)};
        // The toe row gets a star and its own flags: with toe = 11 the row for i = 11 reads "*
        // 12", because printed node numbers start at 1.
        DataRow(*m_buf,
                QStringList{isToe ? QStringLiteral("* %1").arg(i + 1) : QString::number(i + 1), Num(node.GetLevel(), Dim::Length),
                            QString::number(node.GetLeftZone()), QString::number(node.GetRightZone())} +
                    boundary + QStringList{ei},
                isToe ? 3u : 0u);
    }
    CVutFormat::EndTable(*m_buf);
    if (toe >= 1) {
        CVutFormat::AddBlankLine(*m_buf);
        CVutFormat::AddString(*m_buf, ToeLevelText(*data, toe), 3);
        CVutFormat::AddBlankLine(*m_buf);
    }
}

// Writes one table per side, 0 as BACK and 1 as FRONT, and leaves out both heading and table for a
// side without layers.
void ResultsReport::WriteMaterialLayers(int stage)
{
    const VekKervStage* data = ModelStage(stage);
    if (!data)
        return;
    for (int side : {0, 1}) {
        const auto& layers = data->Layers(side);
        if (layers.empty())
            continue;
        Heading(side == 0 ? QStringLiteral("Material Layers : BACK") : QStringLiteral("Material Layers : FRONT"));
        m_nColumns = 3;
        CVutFormat::StartTable(*m_buf, m_nColumns);
        HeaderRow(*m_buf, {"No.", "Top level", "Description"}, 0x400001);
        HeaderRow(*m_buf, {"", Label(Dim::Length)}, 0x400000);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            // A layer whose material is not found gets no row, but the printed number is the
            // layer's position: with the second of three not found, the rows read 1 and 3.
            const VekKervMaterial* material = Material(layers[i].GetMaterial());
            if (material)
                DataRow(*m_buf, {QString::number(i + 1), Num(layers[i].GetTopLevel(), Dim::Length), material->Name()});
        }
        CVutFormat::EndTable(*m_buf);
    }
}

// The profile is echoed from stage 1 onwards, when node generation is automatic and the stage has
// profile entries; otherwise not even the heading appears.
void ResultsReport::WriteWallEIProfile(int stage)
{
    const VekKervStage* data = ModelStage(stage);
    if (!data || stage < 1 || m_ctx->model->m_nodeGenParams.IsNodeGenerationAutomatic() == 0 ||
        data->m_vWallEIProfile.empty())
        return;
    const CUnit& units = *m_ctx->units;
    Heading(QStringLiteral("Wall EI profile"));
    m_nColumns = 3;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"No.", "Top level", "EI"}, 0x400001);
    HeaderRow(*m_buf,
              {"", Label(Dim::Length),
               QStringLiteral("[%1/%2]").arg(units.Label(Dim::ProfileEI), units.Label(Dim::Length))},
              0x400000);
    // EI per unit length of wall: the profile's force x length^2 over the shown run length.
    const double ei = units.Conversion(Dim::ProfileEI) / units.Conversion(Dim::Length);
    for (std::size_t i = 0; i < data->m_vWallEIProfile.size(); ++i) {
        const VekLevelRelatedParameter& p = data->m_vWallEIProfile[i];
        // If the conversion is 1e6 for the profile's EI and 1000 for length, ei is 1000 and a
        // stored 50 is shown as 50000.
        DataRow(*m_buf, {QString::number(i + 1), Num(p.GetLevel(), Dim::Length),
                         FormatNumberForReport(p.GetValue() * ei, *m_ctx->prefs)});
    }
    CVutFormat::EndTable(*m_buf);
}
