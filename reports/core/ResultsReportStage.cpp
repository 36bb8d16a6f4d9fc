// The per-stage results section of the Output report: heading, changes at
// the stage, calculation details, the summary or full node results, notes
// and banners, seismic Kp, extremes, loads present and strut forces.
#include "reports/core/ResultsReport.h"

#include "app/AnalysisFailures.h"
#include "calc/EnvelopeSearch.h"
#include "calc/KervData.h"
#include "platform/gui/core/ReportWriter.h"
#include "platform/util/Level.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportRows.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using Pelix::CVutFormat;
using namespace Pelix::Data;
namespace Dim = Pelix::Dimension;

namespace {

// Turns the stored results of one analysis stage into report text, led by WriteStageResults. It
// works with two indices: s selects the result shown, and d = DataStage(s) the model stage that
// describes it. Some steps leave state for later ones: ScanUndrained sets the flags for the notes,
// TakeStagePeaks the peaks used by WithoutStageRoundOff, and the full node table fills
// m_topWaterRows before WriteNotesAndBanners reads it. The extremes are folded into members from
// stage to stage, so the stages have to be written in order. A stage that failed ends with its
// failure text.
const char* const kFactorWarning =
    "Warning: Kerv has features to simplify application of partial factors in line with \r\n"
    "various code standards.  However, there are alternative ways of complying with \r\n"
    "these standards, including manual adjustment of certain values.  The features in the program do not \r\n"
    "automatically make a design code compliant and the user must continue to check the output carefully to \r\n"
    "ensure the assumptions and adjustments to characteristic values are as they require.  \r\n"
    "Note that pore pressures and strut pre-stress are not factored.  If a strut pre-stress is \r\n"
    "used to model a structural force, and other effects of actions are being factored, the user \r\n"
    "may wish to factor the input value of strut pre-stress.";

// ScanUndrained and WriteNodeResultRow both compare with this value. They have to agree, as the
// first decides which pore pressure notes are printed and the second how the cells those notes
// explain are shown.
constexpr int kUndrained = 2;

bool StrutActive(const VekKervStrut& strut, int stage)
{
    // The stage of removal no longer counts: a strut in at 1 and out at 3 is active in stages 1
    // and 2. An out stage of -1 means it stays, and a negative in stage means it is not installed.
    return strut.GetStageIn() >= 0 && strut.GetStageIn() <= stage &&
           (strut.GetStageOut() > stage || strut.GetStageOut() == -1);
}

// The soil-state letters of one side of a node result.
QString SoilStateLetters(int bits, int zone)
{
    // The blank holds the first place when neither 0x10 nor 0x40 is set, so 0x01 gives " a" while
    // 0x11 gives "ra".
    QString text = QStringLiteral(" ");
    if (zone != 0) {
        if (bits & 0x10)
            text = QStringLiteral("r");
        // Assigns instead of appending, so with both bits set the result is "m" and not "rm".
        if (bits & 0x40)
            text = QStringLiteral("m");
        // Within each pair the lower bit wins: 0x03 yields "a" alone. The active and passive pairs
        // are independent of each other, so 0x05 yields both letters.
        if (bits & 0x01)
            text += QLatin1Char('a');
        else if (bits & 0x02)
            text += QLatin1Char('A');
        if (bits & 0x04)
            text += QLatin1Char('p');
        else if (bits & 0x08)
            text += QLatin1Char('P');
        if (bits & 0x20)
            text += QLatin1Char('*');
    }
    // Tested outside the zone condition, so these two warning letters are added even for a side
    // with zone 0. Their meaning is given in the notes of WriteNotesAndBanners.
    if (bits & 0x80)
        text += QLatin1Char('s');
    if (bits & 0x100)
        text += QLatin1Char('u');
    return text;
}

} // namespace

// Maps a result index to the model stage that holds its data. An ordinary stage is its own data
// stage; a generated one takes the first model stage with integral bridge calculations. If there
// is none, the index comes back unchanged and ModelStage has to judge it, which is why
// WriteStageResults tests the pointer it gets.
int ResultsReport::DataStage(int stage) const
{
    if (!IsGeneratedStage(stage))
        return stage;
    const auto& stages = m_ctx->model->m_stages;
    for (std::size_t i = 0; i < stages.size(); ++i)
        if (stages[i].m_Analysis.GetIntegralBridgeCalcs())
            return int(i);
    return stage;
}

// Zones number materials from 1, with 0 for a side without soil. Numbers outside 1 to the material
// count give null, so callers can pass a node's zone directly and must test the result.
const VekKervMaterial* ResultsReport::Material(int number) const
{
    const auto& materials = m_ctx->model->m_materials;
    return number >= 1 && number <= int(materials.size()) ? &materials[std::size_t(number - 1)] : nullptr;
}

// Checks the three pointers that the other writers then use without testing: StageResult(s),
// ShownSet() and ModelStage(d). Calling one of those writers on its own needs the same checks
// first.
void ResultsReport::WriteStageResults(int s)
{
    const VekKervResult* result = StageResult(s);
    const VekKervSetResult* set = ShownSet();
    if (!result || !set)
        return;
    const int d = DataStage(s);
    const VekKervStage* data = ModelStage(d);
    if (!data)
        return;
    const VekPartialFactorSet& factors = set->m_FactorSet;
    // Kept as 0 or 1 because it serves twice: as the condition for the ** marks and notes, and as
    // the emphasis flag of the moment and shear cells.
    m_bFactorEffects = FactorsEffects(*set) ? 1 : 0;
    ScanUndrained(*data);

    QString heading = StageResultText(s, 1);
    // The set name is added when there are several results to tell apart; with a single one the
    // heading would gain nothing from it.
    if (m_ctx->model->m_setResults.size() > 1)
        heading += QStringLiteral(" (") + factors.Name() + QStringLiteral(")");
    Heading(heading);
    // The flag is cleared after the text is written, so the long warning stands at the first stage
    // reported and is not repeated at the next ones.
    if (m_ctx->model->m_nodeGenParams.GetFactorSetType() != Pelix::VekGlobal::FactorSetNone &&
        m_bFactorWarningPending) {
        CVutFormat::AddBlankLine(*m_buf);
        CVutFormat::AddString(*m_buf, QString::fromLatin1(kFactorWarning), 1);
        CVutFormat::AddBlankLine(*m_buf);
        m_bFactorWarningPending = false;
    }
    // Changes and calculation details come ahead of the error test, so a failed stage still shows
    // what was altered and how the iterations went.
    WriteStageChanges(s, d);
    const bool summary = m_view->summary != 0;
    if (!summary)
        WriteCalculationDetails(*result, *data);
    // Node results of a failed stage must not reach the tables, the peaks or the running extremes,
    // so the method leaves before those steps.
    if (result->m_nError != 0) {
        WriteStageFailure(s, *result);
        return;
    }
    // Has to run before the tables below, whose displacements, moments and shears are cleaned of
    // round-off against these peaks.
    TakeStagePeaks(*result);
    if (summary) {
        WriteSummaryResults(s, d);
    } else {
        WriteGroundLevels(d);
        WriteFullResultsTable(s, d);
        WriteNotesAndBanners(*result, d);
        WriteSeismicKp(d);
        WriteIntegralBridgeTables(s, d);
        WriteExtremes(s, d);
        WriteLoadsPresent(d);
    }
    WriteStrutForces(*result, s, d);
    // The closing summary needs the other bridge results complete, hence the test for the last
    // result: with 6 results it is written at s = 5.
    if (!summary && data->m_Analysis.GetIntegralBridgeCalcs() && s + 1 == StageResultCount())
        WriteIntegralBridgeSummary(s);
}

// Looks at the soil on both sides of every node and records which kinds of undrained material
// occur. An effective parameter reference below 1 means pore pressures given by the user,
// otherwise they are calculated. Both flags can end up true, and both notes are then printed.
void ResultsReport::ScanUndrained(const VekKervStage& stage)
{
    // Cleared first, since the flags are members and would carry over from the stage written
    // before.
    m_bUserPorePressure = m_bCalculatedPorePressure = false;
    for (const VekKervNode& node : stage.m_vNodes)
        for (int side : {0, 1})
            if (const VekKervMaterial* m = Material(node.GetZone(side)); m && m->GetDrain_Undrain() == kUndrained)
                (m->m_nEffParamRef < 1 ? m_bUserPorePressure : m_bCalculatedPorePressure) = true;
}

// Collects the lines before it writes, so that a stage without changes gets no heading. Struts,
// surcharges and wall loads are numbered from 1 by their position in the model, the same numbers
// the other tables use.
void ResultsReport::WriteStageChanges(int s, int d)
{
    const KervData& model = *m_ctx->model;
    QStringList lines;
    for (std::size_t k = 0; k < model.m_struts.size(); ++k) {
        const VekKervStrut& strut = model.m_struts[k];
        if (strut.GetStageIn() == s)
            lines << QStringLiteral("Strut no. %1 inserted at this stage").arg(k + 1);
        else if (strut.GetStageOut() == d && d >= 1)
            lines << QStringLiteral("Strut no. %1 removed at this stage").arg(k + 1);
    }
    for (std::size_t k = 0; k < model.m_surcharges.size(); ++k) {
        const VekSurcharge& surcharge = model.m_surcharges[k];
        // An item whose in and out stages are equal is reported as applied, because the removal is
        // tested second. Removal needs s of at least 1, so an out stage of 0 produces no line.
        if (surcharge.GetStageIn() == s)
            lines << QStringLiteral("Surcharge no. %1 applied at this stage").arg(k + 1);
        else if (surcharge.GetStageOut() == s && s >= 1)
            lines << QStringLiteral("Surcharge no. %1 removed at this stage").arg(k + 1);
    }
    for (std::size_t k = 0; k < model.m_wallLoads.size(); ++k) {
        const VekKervWallLoad& load = model.m_wallLoads[k];
        if (load.GetStageIn() == s)
            lines << QStringLiteral("Wall load no. %1 inserted at this stage").arg(k + 1);
        else if (load.GetStageOut() == s && s >= 1)
            lines << QStringLiteral("Wall load no. %1 removed at this stage").arg(k + 1);
    }
    if (lines.isEmpty())
        return;
    Heading(QStringLiteral("Surcharge, strut or wall load changes"));
    for (const QString& line : lines) {
        CVutFormat::AddString(*m_buf, line, 0);
        CVutFormat::AddBlankLine(*m_buf);
    }
    CVutFormat::AddBlankLine(*m_buf);
}

// Reports the E profiles and the iteration log of a stage, also of one that failed. Log lines are
// sorted into table rows and messages, and the table is written first; a message logged between
// two iterations therefore appears below the table, with the order among messages kept.
void ResultsReport::WriteCalculationDetails(const VekKervResult& result, const VekKervStage& data)
{
    // An empty log suppresses the section, including the E values and the note on minimum fluid
    // pressure.
    if (result.m_vIterLog.isEmpty())
        return;
    Heading(QStringLiteral("Calculation details"));
    // The profile's line heads its values: soil springs give none, and get no line.
    const int method = data.m_Analysis.GetAnalysisMethod();
    if (method == 0 || method == 1)
        Paragraph(QStringLiteral("E Profiles assumed for calculation") +
                  (data.m_Analysis.GetGenerate() != 0 ? QStringLiteral(" (generated):") : QStringLiteral(" (specified):")));
    const QString label = m_ctx->units->Label(Dim::Stress, false);
    const auto e = [this](double stored) { return ReportNumber(stored, Dim::Stress, *m_ctx->units, m_fmtSigFig); };
    const VekKervCalcDetail& detail = result.m_CalcDetail;
    // Method 0 has a profile with depth and gives two values a side, at ground level and at the
    // bottom node. Method 1 has one E a side, read from the same ground level getter.
    if (method == 0) {
        Paragraph(QStringLiteral("On the LEFT:  E at ground level = %1   E at bottom node = %2 %3")
                      .arg(e(detail.GetEGLeft()), e(detail.GetEBLeft()), label));
        Paragraph(QStringLiteral("On the RIGHT: E at ground level = %1   E at bottom node = %2 %3")
                      .arg(e(detail.GetEGRight()), e(detail.GetEBRight()), label));
    } else if (method == 1) {
        Paragraph(QStringLiteral("On the LEFT: E = %1 %2").arg(e(detail.GetEGLeft()), label));
        Paragraph(QStringLiteral("On the RIGHT: E = %1 %2").arg(e(detail.GetEGRight()), label));
    }
    if (data.m_Analysis.GetMefp() != 0)
        Paragraph(QStringLiteral("Minimum equivalent fluid pressure used in this stage."));
    // The log's rows of numbers make the iteration table; its messages are
    // text below it, except a failed stage's reasons, which its failure
    // section says.
    const QStringList reasons = result.m_nError != 0 ? FailureReasons(result) : QStringList();
    QStringList rows;
    QStringList messages;
    // Lines are trimmed before they are compared with the failure reasons; leading or trailing
    // blanks in the log would otherwise let a reason appear here and again in WriteStageFailure.
    // Blank lines are dropped.
    for (const QString& line : result.m_vIterLog) {
        if (IsIterationRow(line))
            rows << IterationLogRow(line);
        else if (!line.trimmed().isEmpty() && !reasons.contains(line.trimmed()))
            messages << line.trimmed();
    }
    if (!rows.isEmpty())
        WriteIterationTable(rows);
    for (const QString& message : messages)
        Paragraph(message);
}

// Expects rows that IterationLogRow has already converted, because the unit row printed here names
// the report's units and not those of the log.
void ResultsReport::WriteIterationTable(const QStringList& rows)
{
    m_nColumns = 7;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"Iter no.", "Inc max displ", "Node no.", "Disp error.", "Node no.", "Press error", "Node no."}, 0x200001);
    CVutFormat::StartTableRow(*m_buf);
    const QString disp = Label(Dim::Displacement);
    const std::pair<QString, unsigned> units[] = {{"", 0}, {disp, 0x200000}, {"", 0}, {disp, 0x200000}, {"", 0},
                                                  {Label(Dim::Stress), 0x200000}};
    for (const auto& [text, flags] : units)
        CVutFormat::AddTableHeader(*m_buf, text, flags, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    // The row goes in as one string, its seven fields still separated by tabs.
    for (const QString& row : rows)
        DataRow(*m_buf, {row});
    CVutFormat::EndTable(*m_buf);
    CVutFormat::AddBlankLine(*m_buf);
}

// Shows selected nodes instead of the full table: struts, wall top, toe, dig levels and the places
// of greatest moment and shear. They are gathered in a map keyed by node index, which puts the
// rows in order down the wall and allows one label per node. A strut gets two rows, as moment and
// shear can jump across it.
void ResultsReport::WriteSummaryResults(int s, int d)
{
    const KervData& model = *m_ctx->model;
    const VekKervResult& result = *StageResult(s);
    const VekKervStage& data = *ModelStage(d);
    // Labelled nodes by index; the first label given to a node stays.
    std::map<int, QString> labels;
    // emplace leaves an existing entry alone, so the order of the calls is the order of priority.
    // A strut at node 0 keeps its strut label, and "Top wall node" is not shown.
    const auto label = [&labels](int node, const QString& text) { labels.emplace(node, text); };
    for (std::size_t k = 0; k < model.m_struts.size(); ++k)
        if (StrutActive(model.m_struts[k], s))
            label(model.m_struts[k].GetNodeStrut() - 1, QStringLiteral("strut %1").arg(k + 1));
    label(0, QStringLiteral("Top wall node"));
    // Stage 0 has no wall and so no toe to label.
    if (d > 0)
        label(model.GetToeNode(d), QStringLiteral("Wall toe"));
    label(data.TopNode(0), DigLevelLabel(d, 0));
    label(data.TopNode(1), DigLevelLabel(d, 1));
    label(result.NodeMaxMoment(), QStringLiteral("Max BM"));
    // Stays -1 if no peak is found; such a node is shown as "-" by the range test in the loop.
    int shearNode = -1;
    const double maxShear = StageShearPeak(s, shearNode);
    const QString maxShearText = QStringLiteral("Max Shear");
    // If the node is labelled already, that label stays and its row prints the node's own
    // m_fShearForce. The searched peak is printed in a row whose text is exactly this one, so the
    // comparison below depends on the shared string.
    label(shearNode, maxShearText);

    Heading(QStringLiteral("Summary Results"));
    m_nColumns = 6;
    CVutFormat::StartTable(*m_buf, m_nColumns, {15, 7, 10, 10, 10, 10}, 0, nullptr, QString());
    const QString factored = m_bFactorEffects ? QStringLiteral("**") : QString();
    HeaderRow(*m_buf, {" ", "Node", "Level", QStringLiteral("Displacement %1").arg(Label(Dim::Displacement)),
               QStringLiteral("Moment%1 %2").arg(factored, Label(Dim::MomentPerRun)),
               QStringLiteral("Shear%1 %2").arg(factored, Label(Dim::ForcePerRun))},
              0x400001);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, Label(Dim::Length), 0x400000, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    for (const auto& [node, text] : labels) {
        // A label whose node lies outside the stage shows no values.
        const bool valid = node >= 0 && node < int(result.m_vNodeResults.size()) && node < data.NumNodes();
        const VekKervNodeResult* r = valid ? &result.m_vNodeResults[std::size_t(node)] : nullptr;
        // Struts are recognised by their label text. Another label containing this lower-case word
        // would be given an Above and a Below row too.
        const bool strut = text.contains(QLatin1String("strut"));
        DataRow(*m_buf, {strut ? QStringLiteral("Above ") + text : text, valid ? QString::number(node + 1) : QStringLiteral("-"),
                 valid ? Num(data.m_vNodes[std::size_t(node)].GetLevel(), Dim::Length) : QStringLiteral("-"),
                 r ? ForReport(WithoutStageRoundOff(r->m_fDisplacement, Dim::Displacement), Dim::Displacement)
                   : QStringLiteral("-"),
                 r ? ForReport(WithoutStageRoundOff(r->m_fBendingMoment, Dim::MomentPerRun), Dim::MomentPerRun)
                   : QStringLiteral("-"),
                 !r ? QStringLiteral("-")
                    : ForReport(WithoutStageRoundOff(text == maxShearText ? maxShear : double(r->m_fShearForce),
                                                     Dim::ForcePerRun),
                                Dim::ForcePerRun)});
        // The stored moment is the one above the strut, and subtracting the strut's moment gives
        // the one below: 120 with a strut moment of 150 gives -30. The shear below is stored
        // separately and needs no subtraction.
        if (strut)
            DataRow(*m_buf, {QStringLiteral("Below ") + text, "", "", "",
                     r ? ForReport(WithoutStageRoundOff(double(r->m_fBendingMoment) - r->m_fStrutBendingMoment,
                                                        Dim::MomentPerRun),
                                   Dim::MomentPerRun)
                       : "-",
                     r ? ForReport(WithoutStageRoundOff(r->m_fStrutShearForce, Dim::ForcePerRun), Dim::ForcePerRun)
                       : "-"});
    }
    CVutFormat::EndTable(*m_buf);
    if (m_bFactorEffects)
        FactoredEffectsNote(*m_buf, EffectsFactorText(ShownSet()->m_FactorSet));
}

// Converts one tab-separated log line to the report's units. A line that does not have the
// expected form is returned exactly as it was logged, so nothing is lost when the log holds
// something else.
QString ResultsReport::IterationLogRow(const QString& line) const
{
    // The engine logs displacements in mm and pressures in kPa: fields 2, 4 and 6 of an iteration row.
    QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() != 7)
        return line;
    // The conversions start from metres and pascals, so the log's mm and kPa are brought there
    // first by 1e-3 and 1e3. For a report in mm the two steps cancel and the factor is 1.
    const double toDisplacement = 1e-3 * m_ctx->units->Conversion(Dim::Displacement);
    const double toStress = 1e3 * m_ctx->units->Conversion(Dim::Stress);
    const std::pair<int, double> converted[] = {{1, toDisplacement}, {3, toDisplacement}, {5, toStress}};
    for (const auto& [field, factor] : converted) {
        const QString& text = fields[field];
        bool number = false;
        const double value = text.toDouble(&number);
        // Gives back the untouched line, not the partly converted fields, which would mix units
        // within one row.
        if (!number)
            return line;
        // The places the log gave, and as many more as the unit is smaller.
        const int places = text.contains(QLatin1Char('.')) ? int(text.size() - text.indexOf(QLatin1Char('.')) - 1) : 0;
        // Keeps the precision of the log. A logged 12.3 shown in metres has factor 0.001, so 3
        // places are added to its 1 and it reads 0.0123. In inches the factor is 0.03937, 2 places
        // are added and it reads 0.484. A factor of 1 or more adds none; the 1e-9 stops rounding
        // noise at exact powers of ten from adding a place.
        const int more = std::max(0, int(std::ceil(-std::log10(factor) - 1e-9)));
        fields[field] = QString::number(value * factor, 'f', places + more);
    }
    return fields.join(QLatin1Char('\t'));
}

// The level in the text is that of the dig, even when the row belongs to a lower node. With a dig
// at -3.00 and the first soil node at -3.50 the label reads "Below dig level (L) -3.00", while the
// Level column shows -3.50.
QString ResultsReport::DigLevelLabel(int d, int side) const
{
    const VekKervStage& data = *ModelStage(d);
    const double dig = m_ctx->model->GetExcavLevel(d, side == 0);
    const int node = data.TopNode(side);
    // The dig lies between nodes: the row shows the first node in the soil below it.
    const bool atNode = node < data.NumNodes() && Pelix::SameLevel(data.m_vNodes[std::size_t(node)].GetLevel(), dig);
    return QString::asprintf(atNode ? "Dig level (%s) %.2f" : "Below dig level (%s) %.2f", side == 0 ? "L" : "R",
                             dig * m_ctx->units->Conversion(Dim::Length));
}


// Writes three header rows and then a row per node result, with an extra row beneath a node that
// carries an active strut or a point load. The same 19 columns serve both kinds of row, so cell
// counts have to be kept equal when a column is added.
void ResultsReport::WriteFullResultsTable(int s, int d)
{
    const KervData& model = *m_ctx->model;
    const VekKervResult& result = *StageResult(s);
    const VekKervStage& data = *ModelStage(d);
    m_nColumns = 19;
    // WriteNodeResultRow appends to this list. Emptying it here keeps the nodes of an earlier
    // stage out of the note that WriteNotesAndBanners prints after this table.
    m_topWaterRows.clear();
    // Nineteen widths, one a column: node, level and displacement, five stresses of the left side,
    // letters and zone of each side, five stresses of the right side, then moment and shear.
    CVutFormat::StartTable(*m_buf, m_nColumns, {4, 6, 6, 7, 7, 7, 7, 8, 5, 3, 3, 5, 7, 7, 7, 7, 8, 8, 7}, 0, nullptr,
                           QString());
    const auto cell = [this](const QString& text, unsigned flags, int span = 1) {
        CVutFormat::AddTableHeader(*m_buf, text, flags, span, 1);
    };
    CVutFormat::StartTableRow(*m_buf);
    for (int i = 0; i < 3; ++i)
        cell(QString(), 0);
    cell("Stress", 0x400001, 4);
    cell("Pore", 0x400001);
    for (int i = 0; i < 4; ++i)
        cell(QString(), 0);
    cell("Stress", 0x400001, 4);
    cell("Pore", 0x400001);
    CVutFormat::EndTableRow(*m_buf);
    CVutFormat::StartTableRow(*m_buf);
    for (const char* t : {"Node", "Level", "Disp", "Vt", "Ve", "Pt", "Pe", "Pressure"})
        cell(t, 0x200001);
    cell("Soil", 0x400001, 4);
    for (const char* t : {"Vt", "Ve", "Pt", "Pe", "Pressure"})
        cell(t, 0x200001);
    cell(m_bFactorEffects ? "BM**" : "BM", 0x200001);
    cell(m_bFactorEffects ? "SF**" : "SF", 0x200001);
    CVutFormat::EndTableRow(*m_buf);
    CVutFormat::StartTableRow(*m_buf);
    const QString stress = Label(Dim::Stress);
    cell(QString(), 0);
    cell(Label(Dim::Length), 0x200000);
    cell(Label(Dim::Displacement), 0x200000);
    for (int i = 0; i < 5; ++i)
        cell(stress, 0x200000);
    cell("Left", 0x200000, 2);
    cell("Right", 0x100000, 2);
    for (int i = 0; i < 5; ++i)
        cell(stress, 0x200000);
    cell(Label(Dim::MomentPerRun), 0x200000);
    cell(Label(Dim::ForcePerRun), 0x200000);
    CVutFormat::EndTableRow(*m_buf);

    const unsigned effects = unsigned(m_bFactorEffects);
    for (int i = 0; i < int(result.m_vNodeResults.size()); ++i) {
        WriteNodeResultRow(s, i);
        const VekKervNodeResult& r = result.m_vNodeResults[std::size_t(i)];
        const QString level = i < data.NumNodes() ? Num(data.m_vNodes[std::size_t(i)].GetLevel(), Dim::Length)
                                                  : QStringLiteral("-");
        // GetNodeStrut counts nodes from 1 while i counts from 0. One match is enough, because the
        // node result already holds the jump in moment and shear.
        const auto strutHere = std::find_if(model.m_struts.begin(), model.m_struts.end(), [&](const VekKervStrut& strut) {
            return strut.GetNodeStrut() == i + 1 && StrutActive(strut, s);
        });
        const auto loadHere = std::find_if(model.m_wallLoads.begin(), model.m_wallLoads.end(),
                                           [&](const VekKervWallLoad& load) {
                                               // A load spread over the model's nodes can leave
                                               // tiny shares behind; up to 0.001 in size they do
                                               // not earn an extra row.
                                               return std::fabs(load.GetNodeForce(i)) > 0.001 && load.LoadInStage(d);
                                           });
        if (strutHere == model.m_struts.end() && loadHere == model.m_wallLoads.end())
            continue;
        CVutFormat::StartTableRow(*m_buf);
        CVutFormat::AddTableData(*m_buf, QString(), 0, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, level, 0, 1, 1, true);
        // A strut fills the moment column, giving 2 + 15 + 2 = 19 cells. A point load changes the
        // shear but not the moment, so that column stays blank as well: 2 + 16 + 1 = 19.
        const int blanks = strutHere != model.m_struts.end() ? 15 : 16;
        for (int k = 0; k < blanks; ++k)
            CVutFormat::AddTableData(*m_buf, QString(), 0, 1, 1, true);
        // Below the strut or load, in the number style of the node rows above.
        if (strutHere != model.m_struts.end())
            CVutFormat::AddTableData(
                *m_buf,
                Num(WithoutStageRoundOff(double(r.m_fBendingMoment) - r.m_fStrutBendingMoment, Dim::MomentPerRun),
                    Dim::MomentPerRun),
                effects, 1, 1, true);
        CVutFormat::AddTableData(*m_buf, NodeShear(r.m_fStrutShearForce), effects, 1, 1, true);
        CVutFormat::EndTableRow(*m_buf);
    }
    CVutFormat::EndTable(*m_buf);
}

// Adds the row of one node, with the left side's stresses, the soil letters and zones in the
// middle, and the right side's stresses. It also notes in m_topWaterRows where the pore pressure
// shown differs from the stored one.
void ResultsReport::WriteNodeResultRow(int s, int node)
{
    const VekKervNodeResult& r = StageResult(s)->m_vNodeResults[std::size_t(node)];
    const VekKervStage* stage = ModelStage(s);
    const VekKervNode* n = stage && node < stage->NumNodes() ? &stage->m_vNodes[std::size_t(node)] : nullptr;
    const bool toe = s > 0 && node == m_ctx->model->GetToeNode(s);
    // Below the toe a node holds soil only: no displacement, moment or shear of the wall.
    const bool wall = node < m_ctx->model->WallNodeCount(DataStage(s));
    const QString none = QStringLiteral("-");
    const unsigned effects = unsigned(m_bFactorEffects);
    CVutFormat::StartTableRow(*m_buf);
    const auto add = [this](const QString& text, unsigned flags) { CVutFormat::AddTableData(*m_buf, text, flags, 1, 1, true); };
    // The asterisk refers to the line "* Wall toe level" that ToeLevelText supplies below the
    // table.
    add(toe ? QStringLiteral("*%1").arg(node + 1) : QString::number(node + 1), toe ? 0x200003 : 0x200000);
    add(n ? Num(n->GetLevel(), Dim::Length) : QStringLiteral("-"), 0);
    add(wall ? Num(WithoutStageRoundOff(r.m_fDisplacement, Dim::Displacement), Dim::Displacement) : none, 0);
    // One side of the wall, gathered so that the same lambda can write both. The vertical and
    // horizontal stresses are effective ones; pore is the value the analysis used, which total
    // stresses are formed with.
    struct Side
    {
        double vertical, horizontal, pore;
        int bits, zone;
    };
    const Side left{r.m_dVertStressLeft, r.m_dHorizStressLeft, m_ctx->model->AnalysedPorePressure(s, node, 0, r.m_dPorePressureLeft),
                    r.m_nStatusLeft, n ? n->GetLeftZone() : 0};
    const Side right{r.m_dVertStressRight, r.m_dHorizStressRight,
                     m_ctx->model->AnalysedPorePressure(s, node, 1, r.m_dPorePressureRight), r.m_nStatusRight,
                     n ? n->GetRightZone() : 0};
    // AnalysedPorePressure is given the stored value, and a different answer marks a node the note
    // must explain. Node index 4 with a change on both sides adds "5 left" and "5 right".
    for (const auto& [side, stored, name] : {std::tuple{&left, r.m_dPorePressureLeft, "left"},
                                             std::tuple{&right, r.m_dPorePressureRight, "right"}})
        if (side->pore != stored)
            m_topWaterRows << QStringLiteral("%1 %2").arg(node + 1).arg(QLatin1String(name));
    const auto stresses = [&](const Side& side) {
        const VekKervMaterial* m = Material(side.zone);
        const bool undrained = m && m->GetDrain_Undrain() == kUndrained;
        // The same division as in ScanUndrained, so cells in brackets or italics come with the
        // note that explains them.
        const bool userDefined = undrained && m->m_nEffParamRef < 1;
        const auto bracket = [userDefined](const QString& t) { return userDefined ? "(" + t + ")" : t; };
        // Total is effective plus pore pressure: 40 and 20 give 60. Totals stay out of brackets,
        // since for user-defined pore pressures the note below calls them correct and just the
        // effective and pore values nominal.
        add(Num(side.vertical + side.pore, Dim::Stress), 0);
        add(bracket(Num(side.vertical, Dim::Stress)), 0x200000);
        add(Num(side.horizontal + side.pore, Dim::Stress), 0);
        add(bracket(Num(side.horizontal, Dim::Stress)), 0x200000);
        add(bracket(Num(side.pore, Dim::Stress)), undrained && !userDefined ? 0x200002 : 0x200000);
    };
    stresses(left);
    add(SoilStateLetters(left.bits, left.zone), 0);
    add(QString::number(left.zone), 0);
    add(QString::number(right.zone), 0);
    add(SoilStateLetters(right.bits, right.zone), 0);
    stresses(right);
    add(wall ? Num(WithoutStageRoundOff(r.m_fBendingMoment, Dim::MomentPerRun), Dim::MomentPerRun) : none, effects);
    add(wall ? NodeShear(r.m_fShearForce) : none, effects);
    CVutFormat::EndTableRow(*m_buf);
}

// Finds the largest magnitudes of displacement, moment and shear in the stage. They are kept in
// stored units, so values have to be compared with them before conversion.
void ResultsReport::TakeStagePeaks(const VekKervResult& result)
{
    // Reset for each stage; a large peak from an earlier one would distort the round-off test of a
    // lightly loaded stage.
    m_peaks = {};
    for (const VekKervNodeResult& r : result.m_vNodeResults) {
        m_peaks.displacement = std::max(m_peaks.displacement, std::fabs(double(r.m_fDisplacement)));
        // Both sides of a strut count. A moment of 20 above with a strut moment of 150 is -130
        // below, so the peak is 130 and not 20.
        m_peaks.moment = std::max({m_peaks.moment, std::fabs(double(r.m_fBendingMoment)),
                                   std::fabs(double(r.m_fBendingMoment) - r.m_fStrutBendingMoment)});
        m_peaks.shear = std::max({m_peaks.shear, std::fabs(double(r.m_fShearForce)), std::fabs(double(r.m_fStrutShearForce))});
    }
}

// Passes the stored value to WithoutRoundOff together with the stage's peak of the same quantity,
// so that what counts as noise depends on the size of the stage's results.
double ResultsReport::WithoutStageRoundOff(double stored, int dimension) const
{
    // A dimension other than displacement or moment falls to the shear peak, so a new kind of
    // quantity needs a peak and a branch of its own.
    const double peak = dimension == Dim::Displacement ? m_peaks.displacement
                        : dimension == Dim::MomentPerRun ? m_peaks.moment
                                                         : m_peaks.shear;
    return WithoutRoundOff(stored, peak);
}

QString ResultsReport::NodeShear(float shear) const
{
    // Done before the unit factor is applied, because the shear peak is in stored units.
    shear = float(WithoutStageRoundOff(shear, Dim::ForcePerRun));
    // In the unit the shear columns are headed with, in single precision.
    const float shearFactor = float(m_ctx->units->Conversion(Dim::ForcePerRun));
    return ReportNumber(double(shear * shearFactor), m_fmtReport);
}

// Explains the signs used in the node table: stage 0 and nodes below the toe, adjusted pore
// pressures, brackets, italics, warning letters and the ** marks. It must follow
// WriteFullResultsTable, which collects the rows named in the water table note.
void ResultsReport::WriteNotesAndBanners(const VekKervResult& result, int d)
{
    if (d == 0) {
        CVutFormat::AddBlankLine(*m_buf);
        Paragraph(QStringLiteral("NOTE: Displacements from STAGE 0 are disregarded in later stages"));
        CVutFormat::AddString(*m_buf,
                              QStringLiteral("Stage 0 has no wall: its nodes hold soil only, and their displacement, "
                                             "bending moment and shear are shown as -."),
                              0);
    }
    CVutFormat::AddBlankLine(*m_buf);
    Paragraph(QStringLiteral("Vt, Ve : vertical total and effective stress\nPt, Pe : horizontal total and effective stress\n"));
    // Present just when a row showed a pore pressure other than the stored one. The row names are
    // joined by commas, for example "5 left, 5 right".
    if (!m_topWaterRows.isEmpty()) {
        CVutFormat::AddString(*m_buf,
                              QStringLiteral("Note: at the first node below the water table (node %1) the pore pressure shown is the\n"
                                             "value the analysis uses for the node's length of wall: the water force down to half way\n"
                                             "to the next node, divided by that length.  It is not the hydrostatic pressure at the node's\n"
                                             "level; Vt and Pt there are Ve and Pe plus this value.\n")
                                  .arg(m_topWaterRows.join(QStringLiteral(", "))),
                              1);
        CVutFormat::AddBlankLine(*m_buf);
    }
    if (d > 0) {
        const VekKervStage& data = *ModelStage(d);
        const int toe = m_ctx->model->GetToeNode(d);
        CVutFormat::AddBlankLine(*m_buf);
        CVutFormat::AddString(*m_buf, ToeLevelText(data, toe), 3);
        CVutFormat::AddBlankLine(*m_buf);
        // The toe index is 0-based, so a further result exists below it when toe + 1 is less than
        // the count. A wall that reaches the last node gets no such note.
        if (toe >= 0 && toe + 1 < int(result.m_vNodeResults.size()))
            CVutFormat::AddString(*m_buf,
                                  QStringLiteral("Nodes below the wall toe (node %1) hold soil only: their displacement, "
                                                 "bending moment and shear are shown as -.")
                                      .arg(toe + 1),
                                  0);
        CVutFormat::AddBlankLine(*m_buf);
        if (m_bUserPorePressure) {
            CVutFormat::AddString(*m_buf,
                                  QStringLiteral("Note: for undrained materials with user-defined pore pressures, the total stresses are correct, but\n"
                                                 "the pore pressures are the nominal values given by the user.  For these cases, tabulated pore pressures\n"
                                                 "and effective stresses are usually unrealistic, and are shown in brackets.\n"),
                                  1);
            CVutFormat::AddBlankLine(*m_buf);
        }
        if (m_bCalculatedPorePressure) {
            CVutFormat::AddString(*m_buf,
                                  QStringLiteral("Undrained pore pressures calculated by the program are shown in italics.\n"
                                                 "Users are advised to inspect these and amend data if necessary.\n"),
                                  1);
            CVutFormat::AddBlankLine(*m_buf);
            CVutFormat::AddString(*m_buf,
                                  QStringLiteral("Warnings for undrained pore pressure values:\n"
                                                 "'s' - initial stress outside effective strength limits\n"
                                                 "'u' - undrained strength unreasonably low for stress state\n"),
                                  1);
        }
        if (m_bFactorEffects)
            FactoredEffectsNote(*m_buf, EffectsFactorText(ShownSet()->m_FactorSet));
        // Both warnings are asked for at the bottom node, and either, both or neither may be
        // printed.
        const int bottom = data.GetBottomNode();
        if (result.GetResidWarning(bottom))
            CVutFormat::AddString(*m_buf, QStringLiteral("WARNING - Residual moment > 1% of peak moment in wall\n"), 0);
        if (result.GetBaseWarning(bottom))
            CVutFormat::AddString(*m_buf, QStringLiteral("WARNING - Wall base moment > 20% of average wall moment\n"), 0);
    }
    CVutFormat::AddBlankLine(*m_buf);
}

// Returns a line with "-" when the toe lies outside the stage's nodes, so the caller can print it
// without a test and no node is read out of range.
QString ResultsReport::ToeLevelText(const VekKervStage& stage, int toe) const
{
    if (toe < 0 || toe >= stage.NumNodes())
        return QStringLiteral("* Wall toe level: -");
    const double level = stage.m_vNodes[std::size_t(toe)].GetLevel() * m_ctx->units->Conversion(Dim::Length);
    return QString::asprintf("* Wall toe level: %.2f", level);
}

// Prints a banner for the error code, then the analysis's own reasons and a closing sentence.
// Codes without a text of their own name the stage number instead.
void ResultsReport::WriteStageFailure(int s, const VekKervResult& result)
{
    QString text;
    switch (result.m_nError) {
    case 9: text = QStringLiteral("Analysis not converged within specified number of iterations"); break;
    case 6: text = QStringLiteral("Displacement excessive at iteration %1").arg(result.m_nNumIt); break;
    case 7: text = QStringLiteral("Vertical effective stress < 0 "); break;
    default: text = QStringLiteral("Stage %1 failed").arg(s); break;
    }
    text = text.toUpper();
    // Made from the finished text, so the lines of asterisks have its exact length, including the
    // iteration number.
    const QString stars(text.size(), QLatin1Char('*'));
    CVutFormat::AddBlankLine(*m_buf);
    CVutFormat::AddString(*m_buf, stars + "\n" + text + "\n" + stars, 1);
    CVutFormat::AddBlankLine(*m_buf);
    // The analysis's own words for what went wrong, where the banner does not already say it.
    for (const QString& reason : FailureReasons(result))
        if (reason.compare(text.trimmed(), Qt::CaseInsensitive) != 0)
            Paragraph(reason);
    Paragraph(QStringLiteral("This stage has no results: its analysis stopped before it reached a solution."));
}

// Lists the seismic Kp of both sides for each node of the last stage. They are printed whether or
// not the analysis used them, and the sentence above the table says which was the case.
void ResultsReport::WriteSeismicKp(int d)
{
    KervData& model = *m_ctx->model;
    const VekKervStage& data = *ModelStage(d);
    // Earlier stages and stages without seismic loading have no such table.
    if (!data.IsSeismic() || d + 1 != int(model.m_stages.size()))
        return;
    // A user-specified Kp is never recalculated: said once, above the table.
    QStringList userKp;
    for (const VekKervNode& node : data.m_vNodes)
        for (int side : {0, 1})
            if (const VekKervMaterial* m = Material(node.GetZone(side)); m && m->GetIEpc() == 2) {
                const QString message =
                    QStringLiteral("Kp is user specified for material %1, so seismic Kp cannot be calculated.")
                        .arg(node.GetZone(side));
                // Many nodes share a material, so each message is kept once. Two different
                // materials with a given Kp still produce two messages.
                if (!userKp.contains(message))
                    userKp << message;
            }
    // The analysis limits the passive pressures by these values only when asked to.
    const QString used =
        data.m_Seismic.GetUseMOPassive()
            ? QStringLiteral("For this stage seismic Kp values have been used. Calculated values for each\n"
                             "node on the passive side are shown below.")
            : QStringLiteral("For this stage static Kp values have been used. Seismic Kp values calculated for\n"
                             "each node on the passive side are shown below for information only.");
    CVutFormat::AddString(*m_buf, used, 1);
    CVutFormat::AddBlankLine(*m_buf);
    for (const QString& message : userKp) {
        CVutFormat::AddString(*m_buf, message, 1);
        // The message goes to the report in any case and to the message receiver as well when the
        // context has one.
        if (m_ctx->messages)
            m_ctx->messages->ReportMessage(message);
    }
    m_nColumns = 3;
    CVutFormat::StartTable(*m_buf, m_nColumns, {8, 8, 8}, 0, nullptr, QString());
    HeaderRow(*m_buf, {"Node", "Kp left", "Kp right"}, 0x200001);
    const VekPartialFactorSet* factors = &ShownSet()->m_FactorSet;
    for (int i = 0; i < data.NumNodes(); ++i) {
        const auto kp = [&](int side) {
            const VekKervMaterial* m = Material(data.m_vNodes[std::size_t(i)].GetZone(side));
            // Matches the message above the table: the cell shows "-" and CalculateKp is not
            // called for such a material.
            if (m && m->GetIEpc() == 2)
                return QStringLiteral("-");
            return ReportNumber(model.CalculateKp(i, d, side == 0, factors), m_fmtReport);
        };
        DataRow(*m_buf, {QString::number(i + 1), kp(0), kp(1)});
    }
    CVutFormat::EndTable(*m_buf);
}

// Searches one stage for the minimum or maximum of a kind and drops the node where it was found,
// as the running extremes keep values alone. StageShearPeak is the one that needs the place.
double ResultsReport::StageExtreme(EnvelopeKind kind, int s, bool minimum) const
{
    int node = -1;
    return EnvelopeSearch(*m_ctx->model, kind, minimum, true).Stage(StageResult(s)->m_vNodeResults, s, node);
}

// Finds the shear of largest magnitude and returns it with its sign, setting node to its place. A
// low of -120 at node 8 and a high of 95 at node 3 give -120 and 8. For -100 at node 5 and 100 at
// node 9 the tie goes to node 5.
double ResultsReport::StageShearPeak(int s, int& node) const
{
    int lowest = -1, highest = -1;
    const auto& nodes = StageResult(s)->m_vNodeResults;
    const double low = EnvelopeSearch(*m_ctx->model, EnvelopeKind::Shear, true).Stage(nodes, s, lowest);
    const double high = EnvelopeSearch(*m_ctx->model, EnvelopeKind::Shear, false).Stage(nodes, s, highest);
    // The larger magnitude; of equal ones the upper node.
    const bool lowWins = std::fabs(low) > std::fabs(high) || (std::fabs(low) == std::fabs(high) && lowest < highest);
    node = lowWins ? lowest : highest;
    return lowWins ? low : high;
}

// Folds this stage into the running extremes and prints them, so the table covers the stages
// written up to here and not this stage alone. A repeated call for the same stage changes nothing,
// as minimum and maximum are unaffected by a value already counted.
void ResultsReport::WriteExtremes(int s, int d)
{
    // Leaves before the fold, which keeps stage 0 out of the extremes, in line with the note that
    // its displacements are disregarded later.
    if (d <= 0)
        return;
    FoldExtremes(s);
    Heading(QStringLiteral("EXTREME values so far"));
    m_nColumns = 6;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Displacements %1").arg(Label(Dim::Displacement)), 0x400001, 2, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Moments %1").arg(Label(Dim::MomentPerRun)), 0x400001, 2, 1);
    CVutFormat::AddTableHeader(*m_buf, QStringLiteral("Shears %1").arg(Label(Dim::ForcePerRun)), 0x400001, 2, 1);
    CVutFormat::EndTableRow(*m_buf);
    HeaderRow(*m_buf, {"Min", "Max", "Min", "Max", "Min", "Max"}, 0x200000);
    DataRow(*m_buf, {Num(m_dMinDisp, Dim::Displacement), Num(m_dMaxDisp, Dim::Displacement), Num(m_dMinMoment, Dim::MomentPerRun),
             Num(m_dMaxMoment, Dim::MomentPerRun), Num(m_dMinShear, Dim::ForcePerRun), Num(m_dMaxShear, Dim::ForcePerRun)});
    CVutFormat::EndTable(*m_buf);
}

// Values only ever widen the range: a minimum moment of -80 from stage 2 stands when stage 3
// reaches just -50. The six members are kept in stored units and converted when printed.
void ResultsReport::FoldExtremes(int s)
{
    // Over the wall's nodes; shears and moments on both sides of every strut
    // and point load of the stage.
    m_dMinDisp = std::min(m_dMinDisp, StageExtreme(EnvelopeKind::Displacement, s, true));
    m_dMaxDisp = std::max(m_dMaxDisp, StageExtreme(EnvelopeKind::Displacement, s, false));
    m_dMinShear = std::min(m_dMinShear, StageExtreme(EnvelopeKind::Shear, s, true));
    m_dMaxShear = std::max(m_dMaxShear, StageExtreme(EnvelopeKind::Shear, s, false));
    m_dMinMoment = std::min(m_dMinMoment, StageExtreme(EnvelopeKind::Moment, s, true));
    m_dMaxMoment = std::max(m_dMaxMoment, StageExtreme(EnvelopeKind::Moment, s, false));
}

// Names the surcharges and wall loads acting in the stage, including those applied earlier,
// whereas WriteStageChanges names those that come or go.
void ResultsReport::WriteLoadsPresent(int d)
{
    const KervData& model = *m_ctx->model;
    bool any = false;
    const auto line = [&](const QString& text) {
        Paragraph(text);
        any = true;
    };
    for (std::size_t k = 0; k < model.m_surcharges.size(); ++k) {
        const VekSurcharge& s = model.m_surcharges[k];
        // The out stage itself is excluded, so in at 1 and out at 3 is present in 1 and 2. A
        // negative out stage means it is not removed, a negative in stage that it is not applied.
        if (s.GetStageIn() >= 0 && s.GetStageIn() <= d && (s.GetStageOut() > d || s.GetStageOut() < 0))
            line(QStringLiteral("Surcharge %1 present in this stage").arg(k + 1));
    }
    for (std::size_t k = 0; k < model.m_wallLoads.size(); ++k)
        if (model.m_wallLoads[k].LoadInStage(d))
            line(QStringLiteral("Wall load %1 present in this stage").arg(k + 1));
    if (any)
        CVutFormat::AddBlankLine(*m_buf);
}

void ResultsReport::WriteStrutForces(const VekKervResult& result, int s, int d)
{
    const KervData& model = *m_ctx->model;
    // Removal is not looked at, on purpose: a strut taken out earlier still has a maximum force to
    // report and keeps the table alive.
    const auto installed = [s](const VekKervStrut& strut) { return strut.GetStageIn() >= 0 && strut.GetStageIn() <= s; };
    if (std::none_of(model.m_struts.begin(), model.m_struts.end(), installed))
        return;
    WriteStrutTable(result, s, d, false);
    const VekPartialFactorSet& factors = ShownSet()->m_FactorSet;
    // A second table is added when the set has a factor on effects, uses it, and it differs from 1
    // by more than 0.0001; at 1 it would repeat the first table.
    if (factors.m_bEffectsFactorAvailable && factors.m_bEffectsFactorUsed &&
        std::fabs(factors.m_dEffectsFactor - 1.0) > 0.0001)
        WriteStrutTable(result, s, d, true);
}

// Serves both the plain and the factored table. The factored values are read from the results' own
// getters and not multiplied here, so the factor in the opening sentence is for information.
void ResultsReport::WriteStrutTable(const VekKervResult& result, int s, int d, bool factored)
{
    const KervData& model = *m_ctx->model;
    Heading(factored ? QStringLiteral("Factored Strut Forces") : QStringLiteral("Strut Forces"));
    if (factored)
        CVutFormat::AddString(*m_buf,
                              QStringLiteral("The forces below are multiplied by the partial factor for effects of actions, %1.\n")
                                  .arg(EffectsFactorText(ShownSet()->m_FactorSet)),
                              1);
    m_nColumns = 6;
    CVutFormat::StartTable(*m_buf, m_nColumns);
    HeaderRow(*m_buf, {"No.", "Node no.", "Axial force", "Horiz force", "Moment", "Max strut force"}, 0x400001);
    CVutFormat::StartTableRow(*m_buf);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    CVutFormat::AddTableHeader(*m_buf, QString(), 0, 1, 1);
    for (int dim : {Dim::ForcePerRun, Dim::ForcePerRun, Dim::MomentPerRun, Dim::ForcePerRun})
        CVutFormat::AddTableHeader(*m_buf, Label(dim), 0x200000, 1, 1);
    CVutFormat::EndTableRow(*m_buf);
    // Results are matched to struts by position. The loop stops at the shorter list, which avoids
    // reading a strut result that was not stored.
    for (std::size_t i = 0; i < model.m_struts.size() && i < result.m_vStrutResults.size(); ++i) {
        const VekKervStrut& strut = model.m_struts[i];
        // Struts not yet installed at s, or with an in stage of -1, have no row; the number
        // printed stays the strut's own.
        if (strut.GetStageIn() > s || strut.GetStageIn() == -1)
            continue;
        const VekKervStrutResult& r = result.m_vStrutResults[i];
        const double maxForce = factored ? r.GetFactMaxForce() : r.GetMaxForce();
        // An installed strut shows its current forces and its maximum. A removed one keeps its
        // number, node and maximum force, with the three current values left blank instead of
        // shown as 0.
        if (strut.GetStageOut() > d || strut.GetStageOut() == -1)
            DataRow(*m_buf, {QString::number(i + 1), QString::number(strut.GetNodeStrut()),
                     Num(factored ? r.GetFactStrutForce() : r.GetStrutForce(), Dim::ForcePerRun),
                     Num(factored ? r.GetFactHorizForce() : r.GetHorizForce(), Dim::ForcePerRun),
                     Num(factored ? r.GetFactMoment() : r.GetMoment(), Dim::MomentPerRun), Num(maxForce, Dim::ForcePerRun)});
        else
            DataRow(*m_buf, {QString::number(i + 1), QString::number(strut.GetNodeStrut()), "", "", "",
                     Num(maxForce, Dim::ForcePerRun)});
    }
    CVutFormat::EndTable(*m_buf);
}
