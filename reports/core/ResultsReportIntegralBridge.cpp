// The integral-bridge sections of the Output report: the echo of the
// settings, materials and curves, and the material-parameter and stress
// tables of a stage.
#include "reports/core/ResultsReport.h"

#include "calc/KervData.h"
#include "platform/gui/core/ReportWriter.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportRows.h"
#include "support/TextHelpers.h"

using Pelix::CVutFormat;
using namespace Pelix::Data;
using Pelix::Util::CNumFormat;
using Pelix::Util::NumFormat;
namespace Dim = Pelix::Dimension;

namespace {

QString YesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }

// The curve a material's reference chooses (0 and 1 choose none); null for none.
const VekCurve* ChosenCurve(const std::vector<VekCurve>& curves, int reference)
{
    // References count curves from 2: reference 2 gives index 0 and reference 4 gives index 2.
    // References 0 and 1 give a negative index, and one past the list fails the upper check, so
    // both return null. The pointer leads into the caller's vector and holds good only while that
    // vector is not resized.
    const int index = reference - 2;
    return index >= 0 && index < int(curves.size()) ? &curves[std::size_t(index)] : nullptr;
}

// Printed under both bridge tables; the rows it speaks of are those to which BridgeRows gives
// emphasis 2.
const QString kItalicNote =
    QStringLiteral("Note: Italicized data correpsond to nodes in soil zone influenced by the abutment movement.");


// The stage that asked for the integral-bridge analysis: the generated stages follow it.
int FirstBridgeStage(const KervData& model)
{
    // Returns the lowest zero-based index, or -1 when no stage asks. BridgeSidesOf adds 2 to the
    // result, which relies on stage d being a bridge stage, as WriteIntegralBridgeTables checks
    // first.
    for (int d = 0; d < int(model.m_stages.size()); ++d)
        if (model.m_stages[std::size_t(d)].m_Analysis.GetIntegralBridgeCalcs())
            return d;
    return -1;
}
} // namespace

// --- Input echo -------------------------------------------------------------------

void ResultsReport::WriteIntegralBridgeData()
{
    const KervData& model = *m_ctx->model;
    const VekKervIntegralBridgeData& ib = model.m_integralBridgeData;
    const CUnit& units = *m_ctx->units;
    // Converts a stored value to the shown unit and puts the unit label after it. The format must
    // take exactly one double, since that is what is passed: a stored 1.5 with "%.3f" and a
    // conversion of 1000 prints 1500.000.
    const auto measure = [&](const char* format, double stored, int dimension) {
        return QString::asprintf(format, stored * units.Conversion(dimension)) + " " + Label(dimension);
    };
    Heading(QStringLiteral("Integral bridge data"));
    Paragraph(QStringLiteral("Analysis type: %1").arg(ib.GetAnalysisFull_PD6694() ? "Full" : "Legacy"));
    // The wall side is a setting of the legacy analysis; for a full one BridgeSidesOf does not
    // look at it and counts the left as analysed.
    if (!ib.GetAnalysisFull_PD6694())
        Paragraph(QStringLiteral("Analysis location : %1 of wall").arg(ib.IsAnalysisAtWallBack() ? "left" : "right"));
    Paragraph("Initial value of H' at right of wall : " + measure("%.3f", ib.GetInitialHfront(), Dim::Length));
    Paragraph("Initial value of d'<sub>d</sub> at right of wall : " +
              measure("%.3f", ib.GetInitialDfront(), Dim::Displacement));
    Paragraph("Initial value of H' at left of wall  : " + measure("%.3f", ib.GetInitialHback(), Dim::Length));
    Paragraph("Initial value of d'<sub>d</sub> at left of wall  : " +
              measure("%.3f", ib.GetInitialDback(), Dim::Displacement));
    Paragraph(QString::asprintf("%% Tolerance on d'<sub>d</sub>/H' : %.2f", ib.GetDbyHTol()));
    Paragraph(QString::asprintf("Maximum number of iterations : %d", ib.GetMaxIter()));
    Paragraph(QString::asprintf("Index of strut modelling deck contraction/expansion : %d", ib.GetDeckStrutIndex()));
    Paragraph("Use OCR in calculation of K0: " + YesNo(ib.UseOCRInK0()));
    Paragraph("Use earth pressures from last stage prior to integral bridge analysis stage as the at-rest pressures: " +
              YesNo(ib.UseAtRestProfileAsPeFromLastNonIBAStage()));
    const CNumFormat threeDecimals(NumFormat::Decimal, 3, 0.0, true);
    Paragraph("Tolerance for intersection of earth pressure profiles: " +
              ReportNumberShowing(ib.m_dIntersectionTolerance, threeDecimals));
    Paragraph("Use nodal rotational strain instead of constant average rotational strain: " +
              YesNo(ib.UseNodalRotationalStrain()));
    Paragraph("Threshold nodal rotational strain below which strain ratcheting effects will be ignored: " +
              ReportNumberShowing(ib.m_dThresholdRotationalStrain, threeDecimals));
    Paragraph("Use threshold nodal rotational strain instead of intersection of earth pressure profiles in calculating H': " +
              YesNo(ib.m_bUseThresholdStrainForH));
    WriteIntegralBridgeMaterials();
    WriteStiffnessCurves();
    WriteKdCurves();
}

void ResultsReport::WriteIntegralBridgeMaterials()
{
    const KervData& model = *m_ctx->model;
    const VekKervIntegralBridgeData& ib = model.m_integralBridgeData;
    Heading(QStringLiteral("Material data"));
    m_nColumns = 6;
    CVutFormat::StartTable(*m_buf, m_nColumns, {5, 15, 10, 15, 10, 10, 15, 15}, 0, nullptr, QString());
    // Placement by column: numbers centred, names and choices at the left.
    const unsigned placement[] = {0x200000, 0x100000, 0x100000, 0x200000, 0x200000, 0x200000, 0x100000, 0x100000};
    const QStringList titles = {"No.", "Name", "Soil type", "&phi; <sub>Max,triaxial</sub>",
                                "&gamma; <sub>120 years</sub>", "D<sub>r</sub>", "K* curve", "Stiffness curve"};
    const QStringList units = {"", "", "", "", Label(Dim::UnitWeight), "", "", ""};
    // Both header rows take their flags from the same placement array, so neither list may grow
    // past its eight entries without extending it.
    for (const QStringList& row : {titles, units}) {
        CVutFormat::StartTableRow(*m_buf);
        for (int c = 0; c < row.size(); ++c)
            CVutFormat::AddTableHeader(*m_buf, row[c], placement[c] | 1u, 1, 1);
        CVutFormat::EndTableRow(*m_buf);
    }
    for (std::size_t i = 0; i < model.m_materials.size(); ++i) {
        const VekKervMaterial& m = model.m_materials[i];
        QStringList cells = {QString::number(i + 1), m.Name()};
        // A cohesive material shows none of the granular parameters: the five cells after the soil
        // type are dashes, which keeps the row at eight cells.
        if (m.m_cIBCohesive != 0) {
            cells << "Cohesive" << "-" << "-" << "-" << "-" << "-";
        } else {
            const VekCurve* kd = ChosenCurve(ib.m_vKpCurves, m.m_nIBKdCurve);
            const VekCurve* stiffness = ChosenCurve(ib.m_vStiffnessCurves, m.m_nIBStiffnessCurve);
            // A reference past the end of its list names no curve.
            const auto curveName = [](const VekCurve* curve, int reference, const QString& none) {
                // Three outcomes: a curve that was found prints its name, a reference below 2
                // prints the given word, and the rest print a dash. With two curves, reference 3
                // names the second, 1 gives "Automatic" or "None", and 4 gives "-".
                return curve ? curve->Name() : reference < 2 ? none : QStringLiteral("-");
            };
            cells << "Granular" << ReportNumber(m.m_dIBPhiMaxTriaxial, m_fmtReport)
                  << Num(m.m_dIBUnitWeight, Dim::UnitWeight) << DoubleToString(m.m_dIBRelativeDensity)
                  << curveName(kd, m.m_nIBKdCurve, "Automatic") << curveName(stiffness, m.m_nIBStiffnessCurve, "None");
        }
        DataRow(*m_buf, cells);
    }
    CVutFormat::EndTable(*m_buf);
}

void ResultsReport::WriteStiffnessCurves()
{
    WriteCurves(QStringLiteral("Stiffness curves data"), m_ctx->model->DoRfgCurvesExist(),
                m_ctx->model->m_integralBridgeData.m_vStiffnessCurves, QStringLiteral("R<sub>F,G</sub>"));
}

void ResultsReport::WriteKdCurves()
{
    WriteCurves(QStringLiteral("K*<sub>d</sub> curves data"), m_ctx->model->DoUserDefinedKpCurvesExist(),
                m_ctx->model->m_integralBridgeData.m_vKpCurves, QStringLiteral("K*<sub>d</sub>"));
}

// Shared by the two curve sections, which differ in heading, list and title of the value column.
// The caller passes anyPoints from the model's own test; when it is false the section ends after
// one sentence, whatever the list holds.
void ResultsReport::WriteCurves(const QString& heading, bool anyPoints, const std::vector<VekCurve>& curves,
                                const QString& valueTitle)
{
    Heading(heading);
    if (!anyPoints) {
        Paragraph(QStringLiteral("No curves defined."));
        return;
    }
    // The abscissae in five significant figures, tiny values as 0.
    const Pelix::Util::CNumFormat ratio(Pelix::Util::NumFormat::Engineering, 5, 1e-7, false);
    for (const VekCurve& curve : curves) {
        CVutFormat::AddBlankLine(*m_buf);
        Paragraph(curve.Name());
        m_nColumns = 3;
        CVutFormat::StartTable(*m_buf, m_nColumns, {5, 10, 10}, 0, nullptr, QString());
        HeaderRow(*m_buf, {"No.", "d'<sub>d</sub>/H'", valueTitle}, 0x200001);
        for (std::size_t k = 0; k < curve.m_vPoints.size(); ++k)
            DataRow(*m_buf, {QString::number(k + 1), ReportNumber(curve.m_vPoints[k].m_dX, ratio),
                             ReportNumber(curve.m_vPoints[k].m_dY, m_fmtReport)});
        CVutFormat::EndTable(*m_buf);
    }
}

// --- Stage tables -----------------------------------------------------------------

ResultsReport::BridgeSides ResultsReport::BridgeSidesOf(int s, int d) const
{
    const KervData& model = *m_ctx->model;
    const VekKervIntegralBridgeData& ib = model.m_integralBridgeData;
    const bool full = ib.GetAnalysisFull_PD6694();
    const int stages = int(model.m_stages.size());
    BridgeSides sides;
    // The strain columns need the nodal strain option and one of the closing stages: with six
    // stages that is d = 5 in a legacy run and d = 4 or 5 in a full one.
    sides.strain = ib.UseNodalRotationalStrain() &&
                   (full ? (d == stages - 1 || d == stages - 2) : d == stages - 1);
    // A legacy run analyses the side chosen in the settings, so exactly one of left and right is
    // true. In a full run left is true for each stage and right depends on two conditions: with
    // six stages and a first bridge stage of 3, it is true for d = 5 alone; with seven stages d
    // would have to be both 6 and 5, so it stays false.
    sides.left = full || ib.IsAnalysisAtWallBack();
    // PD 6694-1: the front's zone is modelled only in the front's own pass, the last generated stage.
    sides.right = full ? d == stages - 1 && d == FirstBridgeStage(model) + 2 : !ib.IsAnalysisAtWallBack();
    // StageResultCount counts from 1 while s counts from 0: with four results the last is s = 3.
    sides.lastResult = s + 1 == StageResultCount();
    sides.full = full;
    return sides;
}

// Takes H', d'd and their ratio from one of two sources, the iteration records of the shown set or
// the stage itself, and leaves dashes where neither applies. ModelStage and ShownSet are
// dereferenced here, so the caller must have made sure that both exist, as
// WriteIntegralBridgeTables does.
QStringList ResultsReport::BridgeSideTexts(int side, int d, const BridgeSides& sides) const
{
    const VekKervStage& stage = *ModelStage(d);
    const VekKervSetResult& set = *ShownSet();
    const bool left = side == 0;
    const auto& records = left ? set.m_vIBIterLeft : set.m_vIBIterRight;
    // The conditional binds last: the left depends on sides.left alone, while the right needs both
    // sides.right and the last result. A right side analysed but not yet at the last result
    // therefore takes the stage's values.
    const bool fromRecord = left ? sides.left : sides.right && sides.lastResult;
    QString h = QStringLiteral("-"), dd = QStringLiteral("-"), ratio = QStringLiteral("-");
    const CUnit& units = *m_ctx->units;
    const auto fixed = [&units](double stored, int dimension) {
        return QString::asprintf("%.4f", stored * units.Conversion(dimension));
    };
    if (fromRecord) {
        // The ratio of the last record, "N.A." when that record's H' is 0;
        // "-" throughout when there is no record.
        if (!records.empty()) {
            const VekKervIBIterDetails& last = records.back();
            h = fixed(last.GetH(), Dim::Length);
            dd = fixed(last.GetD(), Dim::Displacement);
            ratio = last.GetH() == 0.0 ? QStringLiteral("N.A.") : ReportNumber(last.GetDbyH(), m_fmtSigFig);
        }
    } else if (!sides.full || left || sides.right) {
        // Reached by the side a legacy run did not analyse, and by an analysed right side before
        // the last result. In the other stages of a full run the right side keeps its dashes.
        const double stageH = left ? stage.GetHBack() : stage.GetHFront();
        const double stageD = left ? stage.GetDBack() : stage.GetDFront();
        h = fixed(stageH, Dim::Length);
        dd = fixed(stageD, Dim::Displacement);
        // Formed from the stored values before any conversion, so the shown units do not alter it:
        // a stored d'd of 0.02 over an H' of 5 gives 0.004. The test for zero prevents a division
        // by it.
        ratio = stageH == 0.0 ? QStringLiteral("N.A.") : ReportNumber(stageD / stageH, m_fmtSigFig);
    }
    const QString name = left ? QStringLiteral("Left") : QStringLiteral("Right");
    return {QStringLiteral("H'(%1) = %2 %3").arg(name, h, Label(Dim::Length)),
            QStringLiteral("d'<sub>d</sub>(%1) = %2 %3").arg(name, dd, Label(Dim::Displacement)),
            QStringLiteral("d'<sub>d</sub>/H'(%1) = %2").arg(name, ratio)};
}

// Picks the nodes for both tables of a side, so that the material table and the stress table list
// the same rows in the same order.
std::vector<ResultsReport::BridgeRow> ResultsReport::BridgeRows(int s, int d, int side, const BridgeSides& sides) const
{
    const VekKervResult& result = *StageResult(s);
    const VekKervStage& stage = *ModelStage(d);
    std::vector<BridgeRow> rows;
    // Results and stage nodes are matched by index, so the loop stops at the shorter list: 20
    // results and 18 nodes give at most 18 rows.
    for (int i = 0; i < int(result.m_vNodeResults.size()) && i < stage.NumNodes(); ++i) {
        const int zone = stage.m_vNodes[std::size_t(i)].GetZone(side);
        // Zone numbers start at 1, so a lower value names no material and the node is left out.
        // The row stores i, and the nodes after a gap keep their own numbers.
        if (zone < 1)
            continue;
        const bool densified = m_ctx->model->IsNodeinIBADensifiedZone(d, i, side, stage.GetHBack(), stage.GetHFront(),
                                                                      sides.left, sides.right);
        // Emphasis 2 marks a densified node. WriteBridgeMaterialTable also reads it back to decide
        // whether to show R F,G, so it is more than a style.
        rows.push_back({i, zone, densified ? 2u : 0u});
    }
    return rows;
}

// Makes the checks the helpers rely on, for the result, the stage, the shown set and the bridge
// flag, and then works out the sides once so that the four tables agree. The material tables of
// both sides come before the stress tables.
void ResultsReport::WriteIntegralBridgeTables(int s, int d)
{
    const VekKervStage* stage = ModelStage(d);
    if (!StageResult(s) || !stage || !ShownSet() || !stage->m_Analysis.GetIntegralBridgeCalcs())
        return;
    const BridgeSides sides = BridgeSidesOf(s, d);
    for (int side : {0, 1})
        WriteBridgeMaterialTable(s, d, side, sides);
    for (int side : {0, 1})
        WriteBridgeStressTable(s, d, side, sides);
}

void ResultsReport::WriteBridgeMaterialTable(int s, int d, int side, const BridgeSides& sides)
{
    const bool left = side == 0;
    Heading(QStringLiteral("Material parameters used in integral bridge analysis (%1 side)").arg(left ? "Left" : "Right"));
    CVutFormat::AddBlankLine(*m_buf);
    for (const QString& text : BridgeSideTexts(side, d, sides))
        Paragraph(text);
    CVutFormat::AddBlankLine(*m_buf);
    m_nColumns = 0;
    CVutFormat::StartTable(*m_buf, m_nColumns);

    QStringList titles = {"Node", "Level", "Material index", "Density"};
    QStringList units = {"", Label(Dim::Length), "", Label(Dim::UnitWeight)};
    // The data rows add their strain cells under this same condition; titles, units and cells must
    // change together or the columns shift.
    if (sides.strain) {
        titles << "Assumed rotational strain" << "Calculated rotational strain";
        units << "" << "";
    }
    titles << "k<sub>0</sub>" << "k<sub>a</sub>" << "k<sub>ac</sub>"
           << (left ? "k<sub>p</sub> or k<sup>*</sup><sub>d</sub>" : "k<sub>p</sub> or k<sup>*</sup>") << "k<sub>pc</sub>"
           << "R<sub>F,G</sub>" << "E";
    units << "" << "" << "" << "" << "" << "" << Label(Dim::Modulus);
    // E, and R F,G on the right, carry the other placement.
    const auto headerRow = [this, left](const QStringList& texts, bool unitsRow) {
        CVutFormat::StartTableRow(*m_buf);
        for (int c = 0; c < texts.size(); ++c) {
            // Positions are counted from the end, so the two strain columns do not disturb them: E
            // sits at index 10 of 11 titles, or at 12 of 13.
            const bool last = c + 1 == texts.size();
            const bool rfg = !unitsRow && !left && c + 2 == texts.size();
            CVutFormat::AddTableHeader(*m_buf, texts[c], last || rfg ? 0x400001 : 0x200001, 1, 1);
        }
        CVutFormat::EndTableRow(*m_buf);
    };
    headerRow(titles, false);
    headerRow(units, true);

    const VekKervResult& result = *StageResult(s);
    const VekKervStage& stage = *ModelStage(d);
    for (const BridgeRow& row : BridgeRows(s, d, side, sides)) {
        const VekKervNodeResult& r = result.m_vNodeResults[std::size_t(row.node)];
        const auto plain = [this](double value) { return ReportNumber(value, m_fmtReport); };
        QStringList cells = {QString::number(row.node + 1),
                             Num(stage.m_vNodes[std::size_t(row.node)].GetLevel(), Dim::Length),
                             QString::number(row.zone),
                             Num(left ? r.GetIBDensityLeft() : r.GetIBDensityRight(), Dim::UnitWeight)};
        if (sides.strain)
            cells << ReportNumberShowing(r.GetAssumedNodalRotationalStrain(), m_fmtReport)
                  << ReportNumberShowing(r.GetCalculatedNodalRotationalStrain(), m_fmtReport);
        cells << plain(left ? r.GetIBK0Left() : r.GetIBK0Right()) << plain(left ? r.GetIBKaLeft() : r.GetIBKaRight())
              << plain(left ? r.GetIBKacLeft() : r.GetIBKacRight()) << plain(left ? r.GetIBKpLeft() : r.GetIBKpRight())
              << plain(left ? r.GetIBKpcLeft() : r.GetIBKpcRight());
        const bool densified = row.emphasis == 2;
        CVutFormat::StartTableRow(*m_buf);
        for (const QString& cell : cells)
            CVutFormat::AddTableData(*m_buf, cell, row.emphasis, 1, 1, true);
        // R F,G is shown for densified nodes; another node gets "N.A." in place of its stored
        // value.
        CVutFormat::AddTableData(*m_buf, densified ? plain(left ? r.GetRfgLeft() : r.GetRfgRight()) : QStringLiteral("N.A."),
                                 densified ? row.emphasis : 0u, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, Num(left ? r.GetIBELeft() : r.GetIBERight(), Dim::Modulus), row.emphasis, 1, 1,
                                 true);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
    Paragraph(kItalicNote);
}

void ResultsReport::WriteBridgeStressTable(int s, int d, int side, const BridgeSides& sides)
{
    const bool left = side == 0;
    Heading(QStringLiteral("Stresses used/calculated in integral bridge analysis (%1 side)").arg(left ? "Left" : "Right"));
    CVutFormat::AddBlankLine(*m_buf);
    m_nColumns = 0;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"Node", "Level", "Material index", "Density", "k0", "Ve", "Active pressure", "Pe(At rest)", "Pe",
                       "Passive pressure"},
              0x200001);
    CVutFormat::StartTableRow(*m_buf);
    for (const QString& text : {QString(), Label(Dim::Length), QString(), Label(Dim::UnitWeight), QString()})
        CVutFormat::AddTableHeader(*m_buf, text, 0x200001, 1, 1);
    // Stresses in the unit of every other stress of the report.
    for (int k = 0; k < 5; ++k)
        CVutFormat::AddTableHeader(*m_buf, Label(Dim::Stress), 0x400001, 1, 1);
    CVutFormat::EndTableRow(*m_buf);

    const KervData& model = *m_ctx->model;
    const VekKervResult& result = *StageResult(s);
    const VekKervStage& stage = *ModelStage(d);
    const int n = stage.NumNodes();
    const auto level = [&stage](int j) { return stage.m_vNodes[std::size_t(j)].GetLevel(); };
    for (const BridgeRow& row : BridgeRows(s, d, side, sides)) {
        const int i = row.node;
        const VekKervNodeResult& r = result.m_vNodeResults[std::size_t(i)];
        // Tributary length of the node and the level of its pore pressure;
        // a one-node stage or coincident levels leave no length.
        const double t = stage.TributaryLength(i, d == 0);
        // The top node's pore pressure is taken a quarter of the way down to the next node, the
        // middle of the upper half of that span: levels 10 and 9 give 10 - 0.25 = 9.75. A stage
        // with one node has no level(1) to read, so the node's own level serves.
        const double z = n > 1 && i == 0 ? level(0) - (level(0) - level(1)) * 0.25 : level(i);
        // This call codes the sides as 1 for left and 2 for right, unlike the 0 and 1 of side.
        const double u = model.GetDataPWP(z, d, left ? 1 : 2);
        // Turns a node force into an effective pressure by spreading it over the tributary length
        // and taking off the pore pressure: a force of 60 over 0.5 with u = 20 gives 120 - 20 =
        // 100, before the shown unit is applied. The test on t prevents a division by zero.
        const auto pressure = [&](double force) {
            return t != 0.0 ? Showing(force / t - u, Dim::Stress) : QStringLiteral("-");
        };
        // The active and passive values are node forces and go through pressure; Ve and the two Pe
        // values are shown as stresses directly, with no pore pressure taken off here.
        const QStringList cells = {QString::number(i + 1), Num(level(i), Dim::Length), QString::number(row.zone),
                                   Num(left ? r.GetIBDensityLeft() : r.GetIBDensityRight(), Dim::UnitWeight),
                                   ReportNumber(left ? r.GetIBK0Left() : r.GetIBK0Right(), m_fmtReport),
                                   Showing(left ? r.m_dVertEffStressLeft : r.m_dVertEffStressRight, Dim::Stress),
                                   pressure(left ? r.GetActiveLeft() : r.GetActiveRight()),
                                   Showing(left ? r.GetK0HeffLeft() : r.GetK0HeffRight(), Dim::Stress),
                                   Showing(left ? r.m_dHorizStressLeft : r.m_dHorizStressRight, Dim::Stress),
                                   pressure(left ? r.GetPassiveLeft() : r.GetPassiveRight())};
        DataRow(*m_buf, cells, row.emphasis);
    }
    CVutFormat::EndTable(*m_buf);
    Paragraph(kItalicNote);
}
