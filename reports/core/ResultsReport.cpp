/*
 * Writes a whole report into a ReportDocument: the model's input first, then the listed stages of
 * the shown result set in turn. WriteOutput stores the buffer, context and view in members that
 * the section writers and lookups read, so it has to run before them. The stage walk picks a
 * heading for each listed stage, and with it the input stage whose data the sections describe,
 * which can be an earlier one. Lookups by index give null outside their range, and the walk and
 * the sections branch on that.
 */
#include "reports/core/ResultsReport.h"

#include "calc/KervData.h"
#include "platform/data/CPrefData.h"
#include "platform/gui/core/ReportWriter.h"
#include "reports/core/ReportNumbers.h"

#include <limits>

using Pelix::CVutFormat;
using namespace Pelix::Data;

namespace {
constexpr int kHeadingLevel = 1;
constexpr int kHeadingFlags = 4;
} // namespace

ResultsReport::ResultsReport(const CPrefData& prefs)
    : m_fmtReport(prefs.NumFormat(Pelix::Util::NumFormat::Decimal)),
      m_fmtSigFig(prefs.NumFormat(Pelix::Util::NumFormat::Engineering))
{
}

void ResultsReport::WriteOutput(Pelix::ReportDocument& buf, ReportContext& context, ReportViewState& view)
{
    // Borrowed pointers, kept after the return. StageResultText and the lookups go through m_ctx
    // and its model without a test, so they need an earlier WriteOutput whose context still exists
    // and has a model.
    m_buf = &buf;
    m_ctx = &context;
    m_view = &view;
    // Cleared before the model test, so a context without a model leaves an empty document and not
    // the previous report.
    buf.Clear();
    if (!context.model)
        return;
    KervData& model = *context.model;
    const VekKervSetResult* set = ShownSet();
    // The shown set's own generated seismic loads and the wall-load node
    // forces of its factors; without a valid set they stay as they are.
    if (const VekPartialFactorSet* factors = set ? ShownFactorSet() : nullptr) {
        // Both calls change the model itself. They come before the first section is written, so
        // that input and results are read from the same state of the loads.
        model.RegenerateSeismicLoads(factors, context.resultSet);
        model.CalcLoadNodes(factors);
    }
    // The warning flag and the running extremes start afresh for each report; otherwise a second
    // run on the same object would carry over the first one's values. The minima start at 1e20 and
    // the maxima at -1e20, so the first ordinary value compared replaces both.
    m_bFactorWarningPending = true;
    m_dMinDisp = m_dMinShear = m_dMinMoment = 1e20;
    m_dMaxDisp = m_dMaxShear = m_dMaxMoment = -1e20;

    WriteInitialData();
    if (!set)
        return;
    // Under automation the caller's summary choice is overwritten: one listed stage or none gives
    // 0, two or more give 1.
    if (context.automation)
        view.summary = set->m_vPlotList.size() > 1 ? 1 : 0;
    if ((model.TolvanAnalysisDone(false) || model.FullAnalysisDone(false)) && !set->m_vPlotList.empty())
        WriteStageWalk(*set);
}

void ResultsReport::WriteInitialData()
{
    const OutputSelection& sel = m_ctx->selection;
    if (sel.AnyInitialData())
        Heading(QStringLiteral("INITIAL DATA"));
    if (sel.m_bSelNotes && !m_ctx->notes.isEmpty()) {
        Heading(QStringLiteral("Notes"));
        CVutFormat::AddString(*m_buf, m_ctx->notes, 0);
        CVutFormat::AddBlankLine(*m_buf);
    }
    WriteSoilProperties();
    if (m_ctx->model->IsIntegralBridgeAnalysisSelected())
        WriteIntegralBridgeData();
    WriteSurcharges();
    WriteWallLoads();
    WriteStruts();
}

// Two lookups: the shown set's index leads through the map to an index into m_factorSets. A
// missing entry, a negative index or one past the end gives null, and WriteOutput then leaves the
// loads alone.
const VekPartialFactorSet* ResultsReport::ShownFactorSet() const
{
    const KervData& model = *m_ctx->model;
    const auto map = model.m_resultSetToPFSetMap.find(m_ctx->resultSet);
    if (map == model.m_resultSetToPFSetMap.end() || map->second < 0 || map->second >= int(model.m_factorSets.size()))
        return nullptr;
    return &model.m_factorSets[std::size_t(map->second)];
}

void ResultsReport::WriteStageWalk(const VekKervSetResult& set)
{
    const int results = StageResultCount();
    bool iterationSummaryWritten = false;
    for (int stage : set.m_vPlotList) {
        // A listed stage that is neither a stage result nor a model stage is passed over.
        if (stage < 0 || (!StageResult(stage) && !ModelStage(stage)))
            continue;
        const int inputStage = WriteHeadingFor(stage, set);
        // Due once, at the last stage result and only when that is a generated stage: with 6
        // results, at stage 5. The flag keeps a list that names this stage twice from repeating
        // the summary.
        const bool iterationSummary =
            !iterationSummaryWritten && stage + 1 == results && IsGeneratedStage(stage);
        iterationSummaryWritten = iterationSummaryWritten || iterationSummary;
        // A stage result can lack a model stage. It then gets its heading only, because
        // WriteStageSections reads the input stage without a null test.
        if (ModelStage(inputStage))
            WriteStageSections(stage, inputStage, iterationSummary);
        // The walk ends once the input stage's result carries an error, but only after that
        // stage's sections are written, so the failing stage still appears.
        const VekKervResult* input = StageResult(inputStage);
        if (input && input->m_nError != 0)
            break;
    }
}

// Steps back at most two stages, and only within the generated ones. With generated stages from 4
// on, stage 4 returns 4, stage 5 returns 4, stage 6 returns 4 and stage 7 returns 5.
int ResultsReport::WriteHeadingFor(int stage, const VekKervSetResult&)
{
    if (stage <= 0 || !m_ctx->model->FullAnalysisDone(false)) {
        WriteStageHeading(stage);
        return stage;
    }
    if (IsGeneratedStage(stage - 1)) {
        WriteGeneratedStageHeading(stage);
        return stage > 1 && IsGeneratedStage(stage - 2) ? stage - 2 : stage - 1;
    }
    if (IsGeneratedStage(stage))
        WriteGeneratedStageHeading(stage);
    else
        WriteStageHeading(stage);
    return stage;
}

// The input sections take inputStage, while the results and the envelope take the listed stage
// itself. ModelStage(inputStage) must not be null.
void ResultsReport::WriteStageSections(int stage, int inputStage, bool iterationSummary)
{
    const OutputSelection& sel = m_ctx->selection;
    const bool changes = sel.m_bSelStageChanges || sel.m_bSelFullResults;
    if (changes)
        WriteStageGeometry(inputStage);
    if (sel.m_bSelMaterialLayers)
        WriteMaterialLayers(inputStage);
    if (sel.m_bSelWallEIProfile)
        WriteWallEIProfile(inputStage);
    if (sel.m_bSelFullResults)
        WritePassiveSoftening(inputStage);
    if (changes) {
        WriteWaterData(inputStage);
        WriteAnalysisDetails(inputStage);
        WriteConvergenceControl(inputStage);
    }
    if (changes && ModelStage(inputStage)->m_Analysis.GetMefp() != 0)
        WriteMefpParameters(inputStage);
    if (sel.m_bSelFullResults)
        WriteStageResults(stage);
    if (iterationSummary)
        WriteIntegralBridgeIterations();
    // The envelope spans the stages, so it follows the last stage result; a list that leaves that
    // stage out gets no envelope.
    if (sel.m_bSelFullResults && stage + 1 == StageResultCount())
        WriteResultsEnvelope(stage);
}

void ResultsReport::WriteStageHeading(int stage)
{
    const VekKervStage* model = ModelStage(stage);
    QString name = model ? model->Name() : QString();
    // The name is put in capitals except for a stage with integral-bridge calculations, which
    // keeps its own case.
    if (model && !model->m_Analysis.GetIntegralBridgeCalcs())
        name = name.toUpper();
    Heading(QStringLiteral("STAGE %1 : %2").arg(stage).arg(name));
}

void ResultsReport::WriteGeneratedStageHeading(int stage)
{
    const VekKervResult* result = StageResult(stage);
    Heading(QStringLiteral("STAGE %1 : %2").arg(stage).arg(result ? result->GetIBAStageName() : QString()));
}

QString ResultsReport::StageResultText(int stage, int kind) const
{
    if (kind == 1) {
        const VekKervStage* model = ModelStage(stage);
        const QString name = IsGeneratedStage(stage) ? StageResult(stage)->GetIBAStageName()
                             : model                 ? model->Name()
                                                     : QString();
        return QStringLiteral("RESULTS FOR STAGE %1 : %2").arg(stage).arg(name);
    }
    if (kind == 2) {
        const auto level = [this, stage](int side) {
            const double value = GroundLevel(stage, side);
            // The dash is padded to six characters, the least width "%6.2f" gives, so the text
            // after it keeps its place.
            return IsNoValue(value) ? QStringLiteral("%1").arg(QStringLiteral("-"), 6) : QString::asprintf("%6.2f", value);
        };
        return QStringLiteral("Ground level left = %1 \t\tGround level right = %2").arg(level(0), level(1));
    }
    return QString();
}

void ResultsReport::WriteGroundLevels(int stage)
{
    Heading(StageResultText(stage, 2));
    for (int i = 0; i < 2; ++i) {
        CVutFormat::AddString(*m_buf, QString(), 0);
        CVutFormat::AddBlankLine(*m_buf);
    }
}

// Searches from the first node for one with soil on this side. The ground level is taken halfway
// between that node and the one before: nodes at 10.0 and 9.0 with soil from the second give 9.5.
// Soil at the very first node gives that node's own level. The largest float stands for no soil or
// no stage.
double ResultsReport::GroundLevel(int stage, int side) const
{
    const VekKervStage* model = ModelStage(stage);
    if (!model)
        return std::numeric_limits<float>::max();
    const auto& nodes = model->m_vNodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].GetZone(side) == 0)
            continue;
        const double level = i == 0 ? nodes[i].GetLevel() : (nodes[i].GetLevel() + nodes[i - 1].GetLevel()) / 2.0;
        return float(level * m_ctx->units->Conversion(Pelix::Dimension::Length));
    }
    return std::numeric_limits<float>::max();
}

const VekKervSetResult* ResultsReport::ShownSet() const
{
    const auto& sets = m_ctx->model->m_setResults;
    const int i = m_ctx->resultSet;
    return i >= 0 && i < int(sets.size()) ? &sets[std::size_t(i)] : nullptr;
}

const VekKervResult* ResultsReport::StageResult(int stage) const
{
    const VekKervSetResult* set = ShownSet();
    return set && stage >= 0 && stage < int(set->m_vResults.size()) ? &set->m_vResults[std::size_t(stage)] : nullptr;
}

const VekKervStage* ResultsReport::ModelStage(int stage) const
{
    const auto& stages = m_ctx->model->m_stages;
    return stage >= 0 && stage < int(stages.size()) ? &stages[std::size_t(stage)] : nullptr;
}

// Gives 0 without a shown set, so a test of stage + 1 against it then fails for every stage from 0
// up.
int ResultsReport::StageResultCount() const
{
    const VekKervSetResult* set = ShownSet();
    return set ? int(set->m_vResults.size()) : 0;
}

bool ResultsReport::IsGeneratedStage(int stage) const
{
    // The generated stages are the last ones; files saved by earlier versions
    // mark only the first of them.
    for (int k = stage; k >= 0; --k) {
        const VekKervResult* result = StageResult(k);
        if (result && result->IsIBAStage())
            return true;
    }
    return false;
}

void ResultsReport::Heading(const QString& text)
{
    CVutFormat::AddHeader(*m_buf, text, kHeadingLevel, kHeadingFlags);
}

void ResultsReport::Paragraph(const QString& text)
{
    CVutFormat::AddString(*m_buf, text, 0);
    CVutFormat::AddBlankLine(*m_buf);
}

// The no-value test comes before the unit conversion, since multiplying the marker would turn it
// into an ordinary number.
QString ResultsReport::ForReport(double stored, int dimension) const
{
    return IsNoValue(stored) ? QStringLiteral("-")
                             : FormatNumberForReport(stored * m_ctx->units->Conversion(dimension), *m_ctx->prefs);
}

QString ResultsReport::Num(double stored, int dimension) const
{
    return ReportNumber(stored, dimension, *m_ctx->units, m_fmtReport);
}

QString ResultsReport::Showing(double stored, int dimension) const
{
    return ReportNumberShowing(stored, dimension, *m_ctx->units, m_fmtReport);
}

QString ResultsReport::Label(int dimension) const
{
    return m_ctx->units->Label(dimension, true);
}
