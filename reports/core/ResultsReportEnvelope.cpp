// The results envelope with the failure reason, the minimum-equivalent-
// fluid-pressure parameters and the integral-bridge summaries.
#include "reports/core/ResultsReport.h"

#include "calc/CKervAnalysisStatus.h"
#include "calc/KervData.h"
#include "platform/gui/core/ReportWriter.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportRows.h"

#include <algorithm>

using Pelix::CVutFormat;
using namespace Pelix::Data;
namespace Dim = Pelix::Dimension;

namespace {

// The reason a failed stage result gives for its status; empty for an
// unlisted failure.
QString FailureReason(int status)
{
    // A status of 0 also ends in the default and gives an empty reason.
    switch (status) {
    case AnalysisStatus::ExcessiveDisplacement: return QStringLiteral("EXCESSIVE DISPLACEMENT");
    case AnalysisStatus::NegativeEffectiveStress: return QStringLiteral("NEGATIVE EFFECTIVE STRESS");
    case AnalysisStatus::NoConvergence: return QStringLiteral("LACK OF CONVERGENCE");
    // A non-finite result, an unsolvable undrained stress path or a feature the analysis cannot
    // take: the stage's failure section names which.
    case AnalysisStatus::NotAnalysable: return QStringLiteral("A STATE THE ANALYSIS CANNOT SOLVE");
    case AnalysisStatus::IntegralBridgeDH:
        return QStringLiteral("INTEGRAL BRIDGE ANALYSIS FAILURE : MAX. NUMBER OF ITERATIONS EXCEEDED");
    default: return QString();
    }
}

} // namespace

// Builds the text without testing that the stage failed, so callers check the status first. Status
// NoConvergence at stage 3 gives "STAGE 3 FAILED DUE TO LACK OF CONVERGENCE"; a missing result
// counts as status 0 and leaves the reason empty.
QString ResultsReport::StageFailedText(int s) const
{
    const VekKervResult* result = StageResult(s);
    return QStringLiteral("STAGE %1 FAILED DUE TO %2").arg(s).arg(FailureReason(result ? result->m_nError : 0));
}

// Tabulates, node by node, the smallest and largest displacement, moment and shear over the stages
// up to s. WriteStageSections calls it with the last stage result, whose status decides whether s
// itself is covered.
void ResultsReport::WriteResultsEnvelope(int s)
{
    const VekKervResult* last = StageResult(s);
    const VekKervStage* stage0 = ModelStage(0);
    // Stage 0 supplies the node levels, so it must exist. With s at least 2, stage 1 is still left
    // to cover when s has failed.
    if (!last || !stage0 || s <= 1)
        return;
    // Names the stages that remain when the last one failed: s = 2 gives "STAGE 1", s = 5 gives
    // "STAGES 1 TO 4", followed by the failure text of s.
    if (last->m_nError != 0)
        Heading(QStringLiteral("ENVELOPE FOR %1 ONLY.  %2\n")
                    .arg(s == 2 ? QStringLiteral("STAGE 1") : QStringLiteral("STAGES 1 TO %1").arg(s - 1), StageFailedText(s)));
    Heading(QStringLiteral("Results Envelope"));
    // Moments and shears carry the set's factor on effects of actions, marked as everywhere else.
    const VekKervSetResult* shown = ShownSet();
    // False when there is no shown set, which is why the note after the table can use shown
    // without another null test.
    const bool factored = shown && FactorsEffects(*shown);
    const QString mark = factored ? QStringLiteral("**") : QString();
    // The spans of the first heading row, 1 + 1 + 2 + 2 + 2, the cells of the second row and the
    // cells of each data row all come to 8. A new quantity has to be added in all three places.
    m_nColumns = 8;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Node"), 0x400001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Level"), 0x400001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Displacements %1").arg(Label(Dim::Displacement)), 0x400001, 2, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Moments%1 %2").arg(mark, Label(Dim::MomentPerRun)), 0x400001,
                               2, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Shears%1 %2").arg(mark, Label(Dim::ForcePerRun)), 0x400001, 2,
                               1);
    CVutFormat::EndTableRow(*m_buf);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, Label(Dim::Length), 0x400000, 1, 1);
    for (int i = 0; i < 3; ++i) {
        CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Min"), 0x400000, 1, 1);
        CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Max"), 0x400000, 1, 1);
    }
    CVutFormat::EndTableRow(*m_buf);
    const KervData& model = *m_ctx->model;
    const int set = m_ctx->resultSet;
    // The last stage result can lie beyond the model stages, so the index is held to the last one:
    // with 5 model stages, s = 7 asks for stage 4. The stage 0 test above ensures that the list is
    // not empty.
    const int toe = model.GetToeNode(s < int(model.m_stages.size()) ? s : int(model.m_stages.size()) - 1);
    // A failed stage's unconverged results stay out: the envelope covers the stages its heading names.
    const int lastCovered = last->m_nError != 0 ? s - 1 : s;
    // The wall's nodes only: the table ends at the toe.
    const int rows = std::min(stage0->NumNodes(), model.WallNodeCount(s));
    // The row count is the smaller of stage 0's nodes and the wall's nodes, so the level lookup
    // stays inside stage 0's node list.
    for (int n = 0; n < rows; ++n) {
        // Calls one of the six model queries through a member pointer, so all of them get the same
        // last stage and result set. The node is passed as a copy, so a query that alters its
        // argument cannot disturb the loop.
        const auto extreme = [&](auto query) {
            int node = n;
            return (model.*query)(node, lastCovered, set, true);
        };
        // Only the toe node's row gets flags. The comparison uses the index from 0, while the
        // printed node number is one higher.
        const unsigned flags = n == toe ? 3u : 0u;
        DataRow(*m_buf,
                {QString::number(n + 1), Num(stage0->m_vNodes[std::size_t(n)].GetLevel(), Dim::Length),
                 Num(extreme(&KervData::GetMinDisp), Dim::Displacement),
                 Num(extreme(&KervData::GetMaxDisp), Dim::Displacement),
                 Num(extreme(&KervData::GetMinMoment), Dim::MomentPerRun),
                 Num(extreme(&KervData::GetMaxMoment), Dim::MomentPerRun),
                 Num(extreme(&KervData::GetMinShear), Dim::ForcePerRun),
                 Num(extreme(&KervData::GetMaxShear), Dim::ForcePerRun)},
                flags);
    }
    CVutFormat::EndTable(*m_buf);
    if (factored)
        FactoredEffectsNote(*m_buf, EffectsFactorText(shown->m_FactorSet));
}

// WriteStageSections calls this only for an input stage whose analysis has a nonzero GetMefp() and
// when stage changes or full results are selected.
void ResultsReport::WriteMefpParameters(int r)
{
    const VekKervStage* stage = ModelStage(r);
    if (!stage)
        return;
    Heading(QStringLiteral("Minimum equivalent fluid pressure parameters"));
    m_nColumns = 22;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Material"), 0x400001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Left"), 0x400001, 3, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Right"), 0x400001, 3, 1);
    CVutFormat::EndTableRow(*m_buf);
    // The same three parameters stand under Left and under Right. The last argument gives the
    // empty cell over the material names flags of its own.
    HeaderRow(*m_buf, {"", "a", "yo", "b", "a", "yo", "b"}, 0x400001, 0);
    const CUnit& units = *m_ctx->units;
    const QString stress = units.Label(Dim::Stress), length = units.Label(Dim::Length);
    const QString perLength = "[" + stress + "/" + length + "]";
    HeaderRow(*m_buf, {"", perLength, "[" + length + "]", "[" + stress + "]", perLength, "[" + length + "]", "[" + stress + "]"},
              0x400000, 0);
    // The a values are a stress per length, so they convert by the ratio of the two factors. With
    // a stress factor of 1000 and a length factor of 100 the ratio is 10, and a stored 5 is shown
    // as 50.
    const double gradient = units.Conversion(Dim::Stress) / units.Conversion(Dim::Length);
    // Entries follow the material numbering, which starts at 1: entry 0 belongs to material 1. An
    // entry without a material keeps its values and shows a dash for the name.
    for (std::size_t i = 0; i < stage->m_vMefp.size(); ++i) {
        const VekKervMefp& m = stage->m_vMefp[i];
        const VekKervMaterial* material = Material(int(i) + 1);
        // The a values are already converted and go straight to ReportNumber, while Num converts
        // the others itself. Passing a through Num would convert it twice.
        DataRow(*m_buf, {material ? material->Name() : QStringLiteral("-"),
                         ReportNumber(float(m.m_dALeft * gradient), m_fmtReport), Num(m.m_dYoLeft, Dim::Length),
                         Num(m.m_dBLeft, Dim::Stress), ReportNumber(float(m.m_dARight * gradient), m_fmtReport),
                         Num(m.m_dYoRight, Dim::Length), Num(m.m_dBRight, Dim::Stress)});
    }
    CVutFormat::EndTable(*m_buf);
}

// Sets the last two stage results side by side, s and the one before it, one as expansion and the
// other as contraction.
void ResultsReport::WriteIntegralBridgeSummary(int s)
{
    const KervData& model = *m_ctx->model;
    // Node levels and the node count need a model stage, so for a generated stage they come from
    // its data stage; the results are still those of s and s - 1.
    int listed = s;
    if (IsGeneratedStage(s))
        listed = DataStage(s);
    const VekKervStage* stage = ModelStage(listed);
    const bool atLeftLegacy =
        !model.m_integralBridgeData.GetAnalysisFull_PD6694() && model.m_integralBridgeData.IsAnalysisAtWallBack();
    // The order of the pair depends on the analysis. For s = 7, an analysis at the wall back
    // without the full PD 6694 option takes expansion from 7 and contraction from 6; otherwise
    // expansion is 6 and contraction 7. At s = 0 the index -1 finds no result and nothing is
    // written.
    const VekKervResult* expansion = StageResult(atLeftLegacy ? s : s - 1);
    const VekKervResult* contraction = StageResult(atLeftLegacy ? s - 1 : s);
    if (!stage || !expansion || !contraction)
        return;
    Heading(QStringLiteral("Integral Bridge Analysis Summary"));
    m_nColumns = 7;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"Node", "Level", "Deflection Expansion", "Deflection Contraction", "Deflection Net",
                       "Pressure LHS", "Pressure RHS"},
              0x400001);
    const QString disp = Label(Dim::Displacement), pressure = Label(Dim::Stress);
    CVutFormat::StartTableRow(*m_buf);
    for (const QString& t : {QString(), Label(Dim::Length), disp, disp, disp})
        CVutFormat::AddTableHeader(*m_buf, t, 0x200001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, pressure, 0x400001, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, pressure, 0x400001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    const double dispConv = m_ctx->units->Conversion(Dim::Displacement);
    // Deflections are the wall's: below its toe a node holds soil only.
    const int wallNodes = model.WallNodeCount(listed);
    // Runs over every node of the stage and not just the wall's, because the pressures are shown
    // below the toe as well.
    for (int n = 0; n < stage->NumNodes(); ++n) {
        // A result may hold fewer nodes than the stage; a node it lacks gives null and shows as
        // dashes.
        const auto node = [n](const VekKervResult* r) {
            return n < int(r->m_vNodeResults.size()) ? &r->m_vNodeResults[std::size_t(n)] : nullptr;
        };
        const VekKervNodeResult* e = node(expansion);
        const VekKervNodeResult* c = node(contraction);
        const bool wall = n < wallNodes;
        // The 0 for a missing node only keeps the arithmetic defined. It is not printed, because
        // the cells test e and c again.
        const float eDisp = e ? float(e->m_fDisplacement * dispConv) : 0.0f;
        const float cDisp = c ? float(c->m_fDisplacement * dispConv) : 0.0f;
        // The net deflection is contraction minus expansion, so 12 in expansion and 4 in
        // contraction give -8. The left pressure comes from the expansion result and the right one
        // from the contraction result, each as horizontal stress plus pore pressure.
        DataRow(*m_buf, {QString::number(n + 1), Num(stage->m_vNodes[std::size_t(n)].GetLevel(), Dim::Length),
                         e && wall ? ReportNumberShowing(eDisp, m_fmtReport) : "-",
                         c && wall ? ReportNumberShowing(cDisp, m_fmtReport) : "-",
                         e && c && wall ? ReportNumberShowing(float(cDisp - eDisp), m_fmtReport) : "-",
                         e ? Showing(e->m_dHorizStressLeft + e->m_dPorePressureLeft, Dim::Stress) : "-",
                         c ? Showing(c->m_dHorizStressRight + c->m_dPorePressureRight, Dim::Stress) : "-"});
    }
    CVutFormat::EndTable(*m_buf);
}

// Lists the depth and displacement records of the integral-bridge iterations. WriteStageWalk asks
// for it at most once in a report, at the last stage result.
void ResultsReport::WriteIntegralBridgeIterations()
{
    const VekKervSetResult* set = ShownSet();
    const VekKervIntegralBridgeData& ib = m_ctx->model->m_integralBridgeData;
    if (!set)
        return;
    const auto& left = set->m_vIBIterLeft;
    const auto& right = set->m_vIBIterRight;
    // The side the analysis is set to decides whether there is anything to show: without records
    // there, the heading is left out too.
    const auto& side = ib.IsAnalysisAtWallBack() ? left : right;
    if (side.empty())
        return;
    Heading(QStringLiteral("INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY"));
    CVutFormat::AddBlankLine(*m_buf);
    CVutFormat::AddBlankLine(*m_buf);
    const QString disp = Label(Dim::Displacement), length = Label(Dim::Length);
    // d'd, H' and their ratio of a record; "-" for a missing record.
    const auto record = [this](const VekKervIBIterDetails* r) -> QStringList {
        if (!r)
            return {"-", "-", "-"};
        // The ratio is taken from the stored values, so it does not change with the units shown:
        // 0.02 over 8 gives 0.0025. An H' of 0 shows a dash in place of a division by zero.
        return {Num(r->GetD(), Dim::Displacement), Num(r->GetH(), Dim::Length),
                r->GetH() != 0.0 ? ReportNumber(r->GetD() / r->GetH(), m_fmtSigFig) : QStringLiteral("-")};
    };
    if (ib.GetAnalysisFull_PD6694()) {
        m_nColumns = 8;
        CVutFormat::StartTable(*m_buf, m_nColumns, {10, 5, 5, 8, 5, 5, 8}, 0, nullptr, QString());
        HeaderRow(*m_buf, {"Iteration No.", "d'<sub>d</sub> left", "H' left", "d'<sub>d</sub>/H' left",
                           "d'<sub>d</sub> right", "H' right", "d'<sub>d</sub>/H' right"},
                  0x400001);
        HeaderRow(*m_buf, {"", disp, length, "", disp, length, ""}, 0x400000);
        // While the left passes are listed, the right columns repeat the first right record, or
        // dashes if there is none.
        const VekKervIBIterDetails* firstRight = right.empty() ? nullptr : &right.front();
        for (std::size_t i = 0; i < left.size(); ++i)
            DataRow(*m_buf, QStringList{QStringLiteral("%1 [Left]").arg(i + 1)} + record(&left[i]) + record(firstRight));
        // Every right pass has its row, the first one too (it ran with the first
        // right record), so the rows count the passes the stage titles count.
        const VekKervIBIterDetails* lastLeft = left.empty() ? nullptr : &left.back();
        // The numbering runs on from the left passes, and the left columns stay at the last left
        // record. With 3 left and 2 right records the rows read "1 [Left]" to "3 [Left]", then "4
        // [Right]" and "5 [Right]".
        for (std::size_t k = 0; k < right.size(); ++k)
            DataRow(*m_buf, QStringList{QStringLiteral("%1 [Right]").arg(left.size() + k + 1)} + record(lastLeft) +
                                record(&right[k]));
        CVutFormat::EndTable(*m_buf);
        // The two-sided table is complete here; what follows is the one-sided layout for an
        // analysis without the full option.
        return;
    }
    // The same test that chose side above, so the headings name the side whose records are listed.
    const bool atLeft = ib.IsAnalysisAtWallBack();
    m_nColumns = 4;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    if (atLeft)
        HeaderRow(*m_buf, {"Iteration No.", "d'<sub>d</sub> left", "H' left", "d'<sub>d</sub>/H' left"}, 0x400001);
    else
        HeaderRow(*m_buf, {"No.", "d'<sub>d</sub> right", "H' right", "d'<sub>d</sub>/H' right"}, 0x400001);
    HeaderRow(*m_buf, {"", disp, length, ""}, 0x400000);
    for (std::size_t i = 0; i < side.size(); ++i)
        DataRow(*m_buf, QStringList{QString::number(i + 1)} + record(&side[i]));
    CVutFormat::EndTable(*m_buf);
    if (atLeft)
        CVutFormat::AddBlankLine(*m_buf);
}
