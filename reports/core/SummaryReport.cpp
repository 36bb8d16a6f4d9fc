/*
 * Fills a report document with either a stability table per factor set or the extreme
 * displacements, shears and moments of the full analysis. WriteOutput stores the document, model
 * and units first; the private writers and formatting helpers read them from the members, so they
 * depend on that call. The full summary goes from failed stages to the overall extremes, with the
 * set each came from, and then to a table of wall nodes per set. Both kinds of extremes are
 * bounded by LastStageWithNodes, so a failed stage and those after it stay out.
 */
#include "reports/core/SummaryReport.h"

#include "app/AnalysisFailures.h"
#include "calc/EnvelopeSearch.h"
#include "calc/KervData.h"
#include "platform/data/CPrefData.h"
#include "platform/data/FactorParam.h"
#include "platform/data/VekKervKeyResult.h"
#include "platform/gui/core/ReportWriter.h"
#include "reports/core/ReportNumbers.h"
#include "reports/core/ReportRows.h"

#include <algorithm>
#include <array>

using Pelix::CVutFormat;
using namespace Pelix::Data;
namespace Dim = Pelix::Dimension;

namespace {

// Flags for the first header row of a table. The rows beneath it, with units or Max and Min, take
// kUnitRow.
constexpr unsigned kHeadingRow = 0x400001;
constexpr unsigned kUnitRow = 0x400000;

} // namespace

// Takes the decimal number format once, here. The preferences object itself is not kept.
SummaryReport::SummaryReport(const CPrefData& prefs) : m_fmtReport(prefs.NumFormat(Pelix::Util::NumFormat::Decimal))
{
}

void SummaryReport::WriteOutput(Pelix::ReportDocument& buf, const KervData& model, const CUnit& units)
{
    // These are plain pointers that own nothing. They are set again on each call, so the three
    // objects need to live just as long as the call.
    m_buf = &buf;
    m_model = &model;
    m_units = &units;
    buf.Clear();
    // Either condition is enough, and the two summaries exclude each other: a model with stability
    // results gets no full summary, even if it holds full results as well.
    if (model.m_nodeGenParams.m_bStabilityCheckOnly != 0 || model.TolvanAnalysisDone(false))
        WriteStabilitySummary();
    else
        WriteFullSummary();
}

void SummaryReport::WriteStabilitySummary()
{
    Heading(QStringLiteral("RESULTS SUMMARY FOR STABILITY CHECK"));
    Heading(QStringLiteral("Analysis results for ") + CodeDescription() + QStringLiteral(" partial factor sets."));
    for (const VekKervSetResult& set : m_model->m_setResults) {
        Heading(QStringLiteral("Results for factor set ") + set.m_FactorSet.Name() + QStringLiteral(":"));
        CVutFormat::AddBlankLine(*m_buf);
        m_nColumns = 5;
        CVutFormat::StartTable(*m_buf, m_nColumns, {25, 8, 8, 8, 25}, 0, nullptr, QString());
        HeaderRow(*m_buf, {"Stage", "Method", "Analysis", "Level"}, kHeadingRow);
        HeaderRow(*m_buf, {"", "", "Complete", Label(Dim::Length)}, kUnitRow);
        for (std::size_t i = 0; i < set.m_vStabResults.size(); ++i) {
            const VekKervStabilityResult& result = set.m_vStabResults[i];
            // Results and stages are paired by position. A result beyond the last stage prints a
            // dash for its name and, with no stage to ask, reads as Free.
            const VekKervStage* stage = i < m_model->m_stages.size() ? &m_model->m_stages[i] : nullptr;
            // Any result code other than 0 reads as Failed. The toe level is asked for only when
            // the result has rows; otherwise a dash takes its place.
            DataRow(*m_buf, {stage ? stage->Name() : QStringLiteral("-"),
                             stage && stage->m_StabilityParams.IsFixedEarth() ? "Fixed" : "Free",
                             result.m_nResultCode != 0 ? "Failed" : "Success",
                             result.m_vRows.empty() ? QStringLiteral("-") : Num(result.GetToeLevel(), Dim::Length)});
        }
        CVutFormat::EndTable(*m_buf);
        CVutFormat::AddBlankLine(*m_buf);
    }
}

void SummaryReport::WriteFullSummary()
{
    Heading(QStringLiteral("RESULTS SUMMARY FOR FULL ANALYSIS"));
    Heading(QStringLiteral("Maximum and minimum values across all cases analysed for ") + CodeDescription() +
            QStringLiteral(" partial factor sets."));
    CVutFormat::AddBlankLine(*m_buf);
    if (m_model->m_setResults.empty()) {
        // Without result sets there are no extremes to show.
        CVutFormat::AddString(*m_buf, QStringLiteral("No results."), 0);
        return;
    }
    // The failures must come first, because their closing line speaks of the extremes below.
    WriteFailures();
    WriteKeyValues();
    Heading(QStringLiteral("Maximum and minimum values of displacement, bending moment and shear at each node for ") +
            CodeDescription() + QStringLiteral(" partial factor sets."));
    for (int i = 0; i < int(m_model->m_setResults.size()); ++i)
        WriteNodeExtremes(i);
}

// A set whose analysis stopped at a stage says so before its extremes,
// which then cover only the stages before.
void SummaryReport::WriteFailures()
{
    const std::vector<AnalysisFailure> failures = AnalysisFailures(*m_model);
    if (failures.empty())
        return;
    Heading(QStringLiteral("ANALYSIS FAILED"));
    for (const AnalysisFailure& failure : failures)
        CVutFormat::AddString(*m_buf, failure.Text(), 0);
    CVutFormat::AddString(*m_buf, QStringLiteral("The extremes below cover only the stages before each failure."), 0);
    CVutFormat::AddBlankLine(*m_buf);
}

// Searches all sets for six overall extremes, writes them as one table and adds a note on the
// factors behind the marked values.
void SummaryReport::WriteKeyValues()
{
    struct Key
    {
        const char* text;
        int dimension;
        EnvelopeKind kind;
        bool maximum;
        VekKervKeyResult result;
        const VekPartialFactorSet* factored = nullptr; // a moment or shear of a set that factors effects: its factors
    };
    // A maximum starts far below and a minimum far above any real result, so the first set with a
    // value replaces the start value. The node and the "Dummy" name are placeholders until then.
    std::array<Key, 6> keys{{
        {"Maximum Displacement", Dim::Displacement, EnvelopeKind::Displacement, true, {-1e20, 1, "Dummy"}},
        {"Minimum Displacement", Dim::Displacement, EnvelopeKind::Displacement, false, {1e20, 1, "Dummy"}},
        {"Maximum Shear", Dim::ForcePerRun, EnvelopeKind::Shear, true, {-1e20, 1, "Dummy"}},
        {"Minimum Shear", Dim::ForcePerRun, EnvelopeKind::Shear, false, {1e20, 1, "Dummy"}},
        {"Maximum Bending Moment", Dim::MomentPerRun, EnvelopeKind::Moment, true, {-1e20, 1, "Dummy"}},
        {"Minimum Bending Moment", Dim::MomentPerRun, EnvelopeKind::Moment, false, {1e20, 1, "Dummy"}},
    }};
    for (int i = 0; i < int(m_model->m_setResults.size()); ++i) {
        // Taken per set, because one set may fail at an earlier stage than another.
        const int last = LastStageWithNodes(i);
        for (Key& key : keys) {
            // Run receives this variable as its node, and what it holds afterwards is stored as
            // the place of the extreme.
            int node = -1;
            // Over the wall's nodes, down to each stage's toe.
            const double value = EnvelopeSearch(*m_model, key.kind, !key.maximum, true).Run(node, last, i, true);
            // Strictly beyond: a tie keeps the earlier set.
            if (key.maximum ? value > key.result.m_dValue : value < key.result.m_dValue) {
                const VekKervSetResult& set = m_model->m_setResults[std::size_t(i)];
                key.result.Set(value, node, set.m_FactorSet.Name());
                // Assigned on every replacement, also with null, so an extreme that passes from a
                // factored set to an unfactored one loses its mark. Displacements are not marked,
                // as the factors apply to moments and shears.
                key.factored = key.dimension != Dim::Displacement && FactorsEffects(set) ? &set.m_FactorSet : nullptr;
            }
        }
    }
    m_nColumns = 4;
    CVutFormat::StartTable(*m_buf, m_nColumns, {25, 8, 8, 14}, 0, nullptr, QString());
    HeaderRow(*m_buf, {"Variable", "Value", "Node", "Set"}, kHeadingRow);
    for (const Key& key : keys) {
        // An entry that no set has filled shows dashes for node and set, which keeps the
        // placeholders out of the report.
        const bool found = !IsNoValue(key.result.m_dValue);
        DataRow(*m_buf, {QLatin1String(key.text) + QLatin1Char(' ') + Label(key.dimension), Num(key.result.m_dValue, key.dimension),
                         found ? QString::number(key.result.m_nNode + 1) : QStringLiteral("-"),
                         QStringLiteral("  ") + (found ? key.result.m_sSetName : QStringLiteral("-")) +
                             (key.factored ? QStringLiteral(" **") : QString())});
    }
    CVutFormat::EndTable(*m_buf);
    CVutFormat::AddBlankLine(*m_buf);
    // The note names the factor of each set whose values are marked.
    QStringList factors;
    // One set may hold several extremes, such as the largest shear and the largest moment. Its
    // text is then the same each time and goes into the note once.
    for (const Key& key : keys) {
        const QString factor = key.factored ? EffectsFactorText(*key.factored) + QStringLiteral(" (") +
                                                  key.factored->Name() + QLatin1Char(')')
                                            : QString();
        if (!factor.isEmpty() && !factors.contains(factor))
            factors << factor;
    }
    if (!factors.isEmpty())
        FactoredEffectsNote(*m_buf, factors.join(QStringLiteral(", ")));
}

void SummaryReport::WriteNodeExtremes(int set)
{
    const VekKervSetResult& result = m_model->m_setResults[std::size_t(set)];
    Heading(QStringLiteral("Results for factor set ") + result.m_FactorSet.Name());
    CVutFormat::AddBlankLine(*m_buf);
    m_nColumns = 7;
    CVutFormat::StartTable(*m_buf, m_nColumns, {6, 12, 12, 12, 12, 12, 12}, 0, nullptr, QString());
    // The whole table belongs to one set, so the asterisks go on the column headings. The table of
    // overall extremes mixes sets and marks single rows instead.
    const bool factored = FactorsEffects(result);
    HeaderRow(*m_buf, {"Node", "Displacement", "", factored ? "Shear**" : "Shear", "", factored ? "Moment**" : "Moment", ""},
              kHeadingRow);
    HeaderRow(*m_buf, {"", "Max", "Min", "Max", "Min", "Max", "Min"}, kUnitRow);
    const QString disp = Label(Dim::Displacement), shear = Label(Dim::ForcePerRun), moment = Label(Dim::MomentPerRun);
    HeaderRow(*m_buf, {"", disp, disp, shear, shear, moment, moment}, kUnitRow);
    const int last = LastStageWithNodes(set);
    // The wall's nodes: the rows end at the toe of the last stage covered
    // (every node where no stage after stage 0 is, as the rows cover none).
    const int stage0Nodes = m_model->m_stages.empty() ? 0 : m_model->m_stages[0].NumNodes();
    // With 40 nodes in stage 0 and 28 wall nodes at the last stage covered, 28 rows are written.
    // If last is 0 or -1, all 40 are.
    const int nodes = last > 0 ? std::min(stage0Nodes, m_model->WallNodeCount(last)) : stage0Nodes;
    for (int n = 0; n < nodes; ++n) {
        // Takes the KervData query as a member pointer, so the six columns share the same stage
        // limit and set. The query gets a copy of n, so nothing it does to its node argument can
        // disturb the loop.
        const auto at = [&](auto query, int dimension) {
            int node = n;
            return Num((m_model->*query)(node, last, set, true), dimension);
        };
        DataRow(*m_buf, {QString::number(n + 1), at(&KervData::GetMaxDisp, Dim::Displacement),
                         at(&KervData::GetMinDisp, Dim::Displacement), at(&KervData::GetMaxShear, Dim::ForcePerRun),
                         at(&KervData::GetMinShear, Dim::ForcePerRun), at(&KervData::GetMaxMoment, Dim::MomentPerRun),
                         at(&KervData::GetMinMoment, Dim::MomentPerRun)});
    }
    CVutFormat::EndTable(*m_buf);
    CVutFormat::AddBlankLine(*m_buf);
    if (factored)
        FactoredEffectsNote(*m_buf, EffectsFactorText(result.m_FactorSet));
}

// Counts the results with nodes and returns the count less one, or -1 if there are none. Using a
// count as a stage index relies on those results standing at the front without gaps.
int SummaryReport::LastStageWithNodes(int set) const
{
    int count = 0;
    for (const VekKervResult& r : m_model->m_setResults[std::size_t(set)].m_vResults) {
        // Stops rather than skips: with results good, good, failed, good the count is 2 and the
        // answer is 1, so the good stage after the failure is left out too.
        if (r.m_nError != 0)
            break;
        if (!r.m_vNodeResults.empty())
            ++count;
    }
    return count - 1;
}

QString SummaryReport::CodeDescription() const
{
    return Pelix::VekGlobal::FactorSetParam::Description(m_model->m_nodeGenParams.GetFactorSetType());
}

void SummaryReport::Heading(const QString& text)
{
    CVutFormat::AddHeader(*m_buf, text, 1, 4);
}

// Uses the same units as Label, so a value and the unit in its heading agree.
QString SummaryReport::Num(double stored, int dimension) const
{
    return ReportNumber(stored, dimension, *m_units, m_fmtReport);
}

QString SummaryReport::Label(int dimension) const
{
    return m_units->Label(dimension, true);
}
