// The Output and summary reports on models analysed for real: the bundled
// propped example and a wall whose prop is removed before the last stage
// (shear extremes on both sides of their struts) and the
// regression corpus's integral-bridge abutment (the iteration summary).
#include "ReportFixtures.h"

#include "app/KervDataCheck.h"
#include "calc/CKervAnalysis.h"
#include "calc/CKervAnalysisStatus.h"
#include "input/core/LayerTable.h"
#include "input/core/PartialFactorTable.h"
#include "platform/gui/core/ReportLayout.h"
#include "platform/gui/core/ReportRender.h"
#include "reports/core/ResultsReport.h"
#include "reports/core/SummaryReport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <numeric>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include "KervTestPaths.h"

using namespace ReportFixtures;
using Pelix::ReportBlock;
using Pelix::ReportTable;
using Pelix::Data::CUnit;
namespace Dim = Pelix::Dimension;

namespace {

// A model file analysed as the Analyse command does (coefficients and
// nodes brought up to date and the data checked first), after an edit.
std::unique_ptr<CKervDoc> Analysed(const QString& path, const std::function<void(CKervDoc&)>& edit = {})
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    auto doc = std::make_unique<CKervDoc>();
    doc->SetAutomationMode(true);
    if (!doc->OnOpenDocument(path))
        return nullptr;
    if (edit)
        edit(*doc);
    QString report;
    if (doc->AnalyseChecked(nullptr, report) == CheckDataErrors)
        return nullptr;
    return doc;
}

// The index of the result set analysed with the factor set of that name; -1 for none.
int SetNamed(const KervData& model, const char* name)
{
    for (int i = 0; i < int(model.m_setResults.size()); ++i)
        if (model.m_setResults[std::size_t(i)].m_FactorSet.Name() == QLatin1String(name))
            return i;
    return -1;
}

// The full Output report of one result set listing the given stages.
Pelix::ReportDocument FullReport(KervData& model, int set, const std::vector<int>& stages, bool summary = false)
{
    Pelix::Data::CPrefData prefs;
    RecordedMessages messages;
    ReportContext context;
    context.model = &model;
    context.units = &model.Units();
    context.prefs = &prefs;
    context.messages = &messages;
    context.resultSet = set;
    context.selection.m_bSelFullResults = 1;
    ReportViewState view;
    view.summary = summary ? 1 : 0;
    model.m_setResults[std::size_t(set)].m_vPlotList = stages;
    Pelix::ReportDocument doc;
    ResultsReport(prefs).WriteOutput(doc, context, view);
    return doc;
}

const ReportTable* TableAfter(const Pelix::ReportDocument& doc, const QString& heading)
{
    const auto& blocks = doc.Blocks();
    bool seen = false;
    for (const ReportBlock& b : blocks) {
        if (b.kind == ReportBlock::Kind::Heading && b.text == heading)
            seen = true;
        else if (seen && b.kind == ReportBlock::Kind::Table)
            return &b.table;
    }
    return nullptr;
}

// The smallest and largest shear of a stage result, counting the shear
// just below every strut acting in the stage.
// The unit of a printed number's last place.
double LastPlace(const QString& number)
{
    const int dot = number.indexOf('.');
    return dot < 0 ? 1.0 : std::pow(10.0, -(number.size() - dot - 1));
}

std::pair<double, double> ShearRange(const KervData& model, const Pelix::Data::VekKervResult& result, int stage)
{
    double low = 1e30, high = -1e30;
    const auto take = [&](double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    };
    for (const auto& node : result.m_vNodeResults)
        take(node.GetShearForce());
    for (const auto& strut : model.m_struts)
        if (strut.IsActive(stage))
            take(result.m_vNodeResults[std::size_t(strut.GetNodeStrut() - 1)].GetStrutShearForce());
    return {low, high};
}

} // namespace

TEST(AnalysedReport, ShearExtremesTakeInTheShearBelowTheStrut)
{
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"));
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    ASSERT_FALSE(model.m_setResults.empty());
    ASSERT_FALSE(model.m_struts.empty());
    const double perRun = model.Units().Conversion(Dim::ForcePerRun);
    bool strutDecides = false;
    for (int set = 0; set < int(model.m_setResults.size()); ++set) {
        const auto& results = model.m_setResults[std::size_t(set)].m_vResults;
        for (int s = 1; s < int(results.size()); ++s) {
            SCOPED_TRACE(QStringLiteral("set %1 stage %2").arg(set).arg(s).toStdString());
            const auto [low, high] = ShearRange(model, results[std::size_t(s)], s);
            strutDecides = strutDecides || low < results[std::size_t(s)].GetMinShear() ||
                           high > results[std::size_t(s)].GetMaxShear();
            // Listing the stage alone makes its extremes table hold its own extremes.
            const Pelix::ReportDocument full = FullReport(model, set, {s});
            const ReportTable* extremes = TableAfter(full, "EXTREME values so far");
            ASSERT_TRUE(extremes);
            const QStringList row = Texts(extremes->rows.back());
            ASSERT_EQ(row.size(), 6);
            EXPECT_NEAR(row[4].toDouble(), low * perRun, 0.01);
            EXPECT_NEAR(row[5].toDouble(), high * perRun, 0.01);

            // The summary form's "Max Shear" row, or the strut row that holds it.
            const double peak = std::fabs(low) > std::fabs(high) ? low : high;
            const Pelix::ReportDocument summary = FullReport(model, set, {s}, true);
            const ReportTable* rows = TableAfter(summary, "Summary Results");
            ASSERT_TRUE(rows);
            double largest = 0.0;
            for (const auto& r : rows->rows)
                if (!r.cells.empty() && !r.cells.back().header)
                    largest = std::max(largest, std::fabs(r.cells.back().text.toDouble()));
            EXPECT_NEAR(largest, std::fabs(peak) * perRun, 0.01);
            for (const auto& r : rows->rows) {
                if (!r.cells.empty() && r.cells.front().text == "Max Shear") {
                    EXPECT_NEAR(r.cells.back().text.toDouble(), peak * perRun, 0.01);
                }
            }
        }
    }
    // The example exercises the fault: somewhere the strut's shear is the extreme.
    EXPECT_TRUE(strutDecides);
}

// The bundled example keeps its strut to the last stage; the second wall's
// prop acts in stage 2 only and is removed in stage 3.
TEST(AnalysedReport, SummaryViewAndEnvelopeShearsTakeInTheShearBelowEveryStrut)
{
    for (const char* path : {KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd",
                             KERV_SOURCE_DIR "/tests/reports/models/PropRemovedWall.json"}) {
        SCOPED_TRACE(path);
        auto doc = Analysed(QString::fromUtf8(path));
        ASSERT_TRUE(doc);
        KervData& model = doc->ModelData();
        ASSERT_FALSE(model.m_setResults.empty());
        const int last = int(model.m_stages.size()) - 1;
        double low = 1e30, high = -1e30, nodesLow = 1e30, nodesHigh = -1e30;
        for (const auto& set : model.m_setResults) {
            ASSERT_EQ(int(set.m_vResults.size()), last + 1);
            for (int s = 0; s <= last; ++s) {
                const auto& result = set.m_vResults[std::size_t(s)];
                ASSERT_EQ(result.GetError(), 0) << "stage " << s;
                const auto [l, h] = ShearRange(model, result, s);
                low = std::min(low, l);
                high = std::max(high, h);
                nodesLow = std::min(nodesLow, result.GetMinShear());
                nodesHigh = std::max(nodesHigh, result.GetMaxShear());
            }
        }
        // The model exercises the fault: a strut's step holds an extreme.
        EXPECT_TRUE(low < nodesLow || high > nodesHigh);

        Pelix::Data::CPrefData prefs;
        Pelix::ReportDocument summary;
        SummaryReport(prefs).WriteOutput(summary, model, model.Units());
        const double perRun = model.Units().Conversion(Dim::ForcePerRun);
        int found = 0;
        for (const ReportBlock& b : summary.Blocks())
            for (const auto& r : b.table.rows) {
                if (r.cells.size() < 2)
                    continue;
                if (r.cells[0].text.startsWith("Maximum Shear")) {
                    ++found;
                    EXPECT_NEAR(r.cells[1].text.toDouble(), high * perRun, 0.01);
                }
                if (r.cells[0].text.startsWith("Minimum Shear")) {
                    ++found;
                    EXPECT_NEAR(r.cells[1].text.toDouble(), low * perRun, 0.01);
                }
            }
        EXPECT_EQ(found, 2);

        // The Output report's envelope at the strut node, over every stage of set 1.
        const auto& results = model.m_setResults[0].m_vResults;
        const int strutNode = model.m_struts[0].GetNodeStrut() - 1;
        double nodeLow = 1e30, nodeHigh = -1e30;
        for (int s = 0; s <= last; ++s) {
            const auto& r = results[std::size_t(s)].m_vNodeResults[std::size_t(strutNode)];
            for (double v : {double(r.GetShearForce()), model.m_struts[0].IsActive(s) ? double(r.GetStrutShearForce()) : r.GetShearForce()}) {
                nodeLow = std::min(nodeLow, v);
                nodeHigh = std::max(nodeHigh, v);
            }
        }
        const Pelix::ReportDocument full = FullReport(model, 0, {last});
        const ReportTable* envelope = TableAfter(full, "Results Envelope");
        ASSERT_TRUE(envelope);
        const auto row = std::find_if(envelope->rows.begin(), envelope->rows.end(), [&](const auto& r) {
            return !r.cells.empty() && r.cells.front().text == QString::number(strutNode + 1);
        });
        ASSERT_NE(row, envelope->rows.end());
        ASSERT_EQ(row->cells.size(), 8u) << Texts(*row).join('|').toStdString();
        EXPECT_NEAR(row->cells[6].text.toDouble(), nodeLow * perRun, 0.01);
        EXPECT_NEAR(row->cells[7].text.toDouble(), nodeHigh * perRun, 0.01);
    }
}

TEST(AnalysedReport, IntegralBridgeIterationSummaryFollowsARealAnalysis)
{
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/IntegralBridgeAbutment.kvd"));
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    ASSERT_FALSE(model.m_setResults.empty());
    const auto& results = model.m_setResults[0].m_vResults;
    // Every generated stage is marked, the last one included.
    ASSERT_GE(results.size(), 3u);
    EXPECT_TRUE(results.back().IsIBAStage());
    EXPECT_TRUE(results[results.size() - 2].IsIBAStage());
    std::vector<int> all(results.size());
    for (int s = 0; s < int(all.size()); ++s)
        all[std::size_t(s)] = s;
    const Pelix::ReportDocument full = FullReport(model, 0, all);
    const QStringList headings = Headings(full);
    EXPECT_EQ(headings.count("INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY"), 1);
    // The generated stages are headed by their generated names.
    for (std::size_t s = results.size() - 2; s < results.size(); ++s)
        EXPECT_TRUE(headings.contains(QStringLiteral("STAGE %1 : %2").arg(s).arg(results[s].GetIBAStageName())))
            << results[s].GetIBAStageName().toStdString();
}

// The regression abutment's full PD 6694-1 analysis iterates the left side
// 4 times and the right side 11 times; the last generated stages are titled
// with those counts. The iteration summary gives every pass its row,
// numbered on through both sides, and its last right row holds the d'd and
// H' the last stage was given, in metric and US units.
TEST(AnalysedReport, IntegralBridgeIterationSummaryHasARowForEveryTitledIteration)
{
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/regression/IntegralBridgeAbutment.kvd"));
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    const auto& results = model.m_setResults[0].m_vResults;
    // The count a side's last titled stage gives ("... (LEFT): 4").
    const auto titledCount = [&](const QString& side) {
        int count = 0;
        for (const auto& r : results)
            if (r.GetIBAStageName().contains(side))
                count = r.GetIBAStageName().section(':', -1).trimmed().toInt();
        return count;
    };
    const int left = titledCount(QStringLiteral("(LEFT)")), right = titledCount(QStringLiteral("(RIGHT)"));
    ASSERT_GT(left, 0);
    ASSERT_GT(right, 1);
    std::vector<int> all(results.size());
    std::iota(all.begin(), all.end(), 0);
    using System = Pelix::Data::CUnit::System;
    for (const System system : {System::Metric, System::USCustomary}) {
        SCOPED_TRACE(system == System::Metric ? "metric" : "US");
        model.Units().SetSystem(system);
        const Pelix::ReportDocument full = FullReport(model, 0, all);
        const ReportTable* summary = TableAfter(full, "INTEGRAL BRIDGE ANALYSIS ITERATION DETAILS SUMMARY");
        ASSERT_TRUE(summary);
        QStringList labels;
        for (const auto& row : summary->rows)
            if (!row.cells.front().header)
                labels << row.cells.front().text;
        ASSERT_EQ(labels.size(), left + right) << labels.join('|').toStdString();
        for (int i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i], QStringLiteral("%1 [%2]").arg(i + 1).arg(i < left ? "Left" : "Right"));
        const QStringList last = Texts(summary->rows.back());
        const auto& stage = model.m_stages.back();
        const auto& units = model.Units();
        EXPECT_NEAR(last[4].toDouble(), stage.GetDFront() * units.Conversion(Dim::Displacement),
                    0.5 * LastPlace(last[4]));
        EXPECT_NEAR(last[5].toDouble(), stage.GetHFront() * units.Conversion(Dim::Length), 0.5 * LastPlace(last[5]));
    }
}

// The bundled example's DA1-1 multiplies moments and shears by its factor on
// effects of actions (1.35), DA1-2 does not: the envelope's moment and shear
// columns are marked "**" with the note under the table for DA1-1 only, as
// its stage tables are, in metric and US units.
TEST(AnalysedReport, EnvelopeMarksFactoredMomentsAndShears)
{
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"));
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    const int last = int(model.m_stages.size()) - 1;
    const struct { const char* set; bool factored; } cases[] = {{"DA1-1", true}, {"DA1-2", false}};
    using System = Pelix::Data::CUnit::System;
    for (const System system : {System::Metric, System::USCustomary}) {
        model.Units().SetSystem(system);
        const QString moment = model.Units().Label(Dim::MomentPerRun, true);
        const QString shear = model.Units().Label(Dim::ForcePerRun, true);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.set) + (system == System::Metric ? " metric" : " US"));
            const int set = SetNamed(model, c.set);
            ASSERT_GE(set, 0);
            const Pelix::ReportDocument full = FullReport(model, set, {last});
            const ReportTable* envelope = TableAfter(full, "Results Envelope");
            ASSERT_TRUE(envelope);
            const QString mark = c.factored ? QStringLiteral("**") : QString();
            const QStringList titles = Texts(envelope->rows[0]);
            EXPECT_TRUE(titles.contains(QStringLiteral("Moments%1 %2").arg(mark, moment)))
                << titles.join('|').toStdString();
            EXPECT_TRUE(titles.contains(QStringLiteral("Shears%1 %2").arg(mark, shear)))
                << titles.join('|').toStdString();
            // The note follows the envelope (the last thing written) only when factored.
            const QString text = Pelix::ReportToPlainText(full);
            const QString after = text.mid(text.lastIndexOf(QStringLiteral("Results Envelope")));
            EXPECT_EQ(after.contains(QStringLiteral("** The values of BM and SF are multiplied")), c.factored);
        }
    }
}

// Every note on factored values names the factor on effects of actions the
// analysis took: the bundled example's DA1-1 multiplies by 1.35 (EN 1997-1
// Table A.3, set A1: 1.35 on permanent unfavourable actions), in the notes
// under its stage tables, its envelope and its summary, and beside its
// factored strut forces, in metric and US units alike. DA1-2 factors no
// effects, and a copy of DA1-1 made in the partial factor table with the
// factor switched off takes none: neither prints a note or factored struts.
TEST(AnalysedReport, FactoredValuesNameTheFactorOnEffectsOfActions)
{
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"), [](CKervDoc& d) {
        PartialFactorTable table(d, 1);
        table.Rebuild();
        const int copy = table.RecordCount() + 1;
        ASSERT_TRUE(table.SetCellText(copy, 1, "DA1-1"));
        const int use = table.FieldCount() - 1;
        ASSERT_TRUE(table.SetCellText(copy, use, "Yes"));
        ASSERT_TRUE(table.SetCellText(copy, use + 1, "1.35"));
        ASSERT_TRUE(table.SetCellText(copy, use, "No")) << table.LastRefusal().toStdString();
    });
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    std::vector<int> stages(model.m_stages.size());
    std::iota(stages.begin(), stages.end(), 0);
    const struct { const char* set; bool factored; } cases[] = {{"DA1-1", true}, {"DA1-2", false}, {"Copy of DA1-1", false}};
    using System = Pelix::Data::CUnit::System;
    for (const System system : {System::Metric, System::USCustomary}) {
        model.Units().SetSystem(system);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.set) + (system == System::Metric ? " metric" : " US"));
            const int set = SetNamed(model, c.set);
            ASSERT_GE(set, 0);
            EXPECT_NEAR(model.m_setResults[std::size_t(set)].m_FactorSet.FactorOnEffectsOfActions(),
                        QLatin1String(c.set) == QLatin1String("DA1-2") ? 1.0 : 1.35, 1e-6);
            const QString text = Pelix::ReportToPlainText(FullReport(model, set, stages));
            const QString note =
                QStringLiteral("** The values of BM and SF are multiplied by the partial factor for effects of actions, 1.35.");
            const QString struts =
                QStringLiteral("Factored Strut Forces\n=====================\nThe forces below are multiplied by the partial factor for effects of actions, 1.35.");
            // Each stage after the first, then the envelope; each stage's strut table has its factored twin.
            EXPECT_EQ(text.count(note), c.factored ? int(stages.size()) : 0) << text.toStdString();
            const int strutTables = int(text.count(QStringLiteral("\nStrut Forces\n")));
            EXPECT_GT(strutTables, 0);
            EXPECT_EQ(text.count(struts), c.factored ? strutTables : 0) << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("multiplied by the partial factor")), c.factored);
            EXPECT_EQ(text.contains(QStringLiteral("Factored Strut Forces")), c.factored);
        }
        Pelix::Data::CPrefData prefs;
        Pelix::ReportDocument summary;
        SummaryReport(prefs).WriteOutput(summary, model, model.Units());
        const QString text = Pelix::ReportToPlainText(summary);
        EXPECT_TRUE(text.contains(
            QStringLiteral("** The values of BM and SF are multiplied by the partial factor for effects of actions, 1.35.\n")))
            << text.toStdString();
    }
}

namespace {

// The propped example dug to -9.5 m in its last stage (in the layer table),
// analysed: that stage fails by excessive displacement.
std::unique_ptr<CKervDoc> AnalysedTooDeep()
{
    return Analysed(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json"), [](CKervDoc& d) {
        d.m_nCurrentStage = 2;
        LayerTable front(d);
        front.Rebuild();
        front.SetPage(1);
        ASSERT_TRUE(front.SetCellText(2, 1, "-9.5"));
    });
}

} // namespace

// The propped example dug to -9.5 m in its last stage fails there: the
// envelope under the failure heading holds stage 1 alone, not the failed
// stage's unconverged numbers, and so does stage 1's "EXTREME values so far".
TEST(AnalysedReport, EnvelopeAndExtremesOfAFailedLastStageCoverTheStagesBeforeIt)
{
    auto doc = AnalysedTooDeep();
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    ASSERT_EQ(model.m_setResults.size(), 1u);
    const auto& results = model.m_setResults[0].m_vResults;
    ASSERT_EQ(results.size(), 3u);
    ASSERT_EQ(results[1].GetError(), 0);
    ASSERT_EQ(results[2].GetError(), 6) << "the dig to -9.5 m fails by excessive displacement";
    ASSERT_FALSE(results[2].m_vNodeResults.empty());

    const Pelix::ReportDocument full = FullReport(model, 0, {0, 1, 2});
    EXPECT_TRUE(Headings(full).contains("ENVELOPE FOR STAGE 1 ONLY.  STAGE 2 FAILED DUE TO EXCESSIVE DISPLACEMENT\n"));
    const auto& units = model.Units();
    const double disp = units.Conversion(Dim::Displacement), moment = units.Conversion(Dim::MomentPerRun);
    const double perRun = units.Conversion(Dim::ForcePerRun);
    const auto& stage1 = results[1].m_vNodeResults;
    const int strutNode = model.m_struts[0].GetNodeStrut() - 1;

    // Envelope over stage 1 alone: each node's own displacement and moment,
    // the moment below the strut counting at its node.
    const ReportTable* envelope = TableAfter(full, "Results Envelope");
    ASSERT_TRUE(envelope);
    int rows = 0;
    for (const auto& row : envelope->rows) {
        if (row.cells.front().header)
            continue;
        const int n = row.cells.front().text.toInt() - 1;
        ASSERT_GE(n, 0);
        ASSERT_LT(n, int(stage1.size()));
        const auto& r = stage1[std::size_t(n)];
        SCOPED_TRACE(Texts(row).join('|').toStdString());
        EXPECT_NEAR(row.cells[2].text.toDouble(), r.GetDisplacement() * disp, 0.01);
        EXPECT_NEAR(row.cells[3].text.toDouble(), r.GetDisplacement() * disp, 0.01);
        const double below = n == strutNode ? r.GetBendingMoment() - r.GetStrutBendingMoment() : r.GetBendingMoment();
        EXPECT_NEAR(row.cells[4].text.toDouble(), std::min<double>(r.GetBendingMoment(), below) * moment, 0.01);
        EXPECT_NEAR(row.cells[5].text.toDouble(), std::max<double>(r.GetBendingMoment(), below) * moment, 0.01);
        ++rows;
    }
    const int wallNodes = model.WallNodeCount(1);
    ASSERT_LT(wallNodes, int(stage1.size())) << "nodes run on below the toe";
    EXPECT_EQ(rows, wallNodes) << "a row per node of the wall, down to its toe";

    // The failed stage's extremes table: stage 1's extremes over the wall.
    double lowDisp = 1e30, highDisp = -1e30, lowMoment = 1e30, highMoment = -1e30;
    for (int n = 0; n < wallNodes; ++n) {
        const auto& r = stage1[std::size_t(n)];
        lowDisp = std::min<double>(lowDisp, r.GetDisplacement());
        highDisp = std::max<double>(highDisp, r.GetDisplacement());
        for (double m : {double(r.GetBendingMoment()),
                         n == strutNode ? double(r.GetBendingMoment()) - r.GetStrutBendingMoment() : double(r.GetBendingMoment())}) {
            lowMoment = std::min(lowMoment, m);
            highMoment = std::max(highMoment, m);
        }
    }
    const auto [lowShear, highShear] = ShearRange(model, results[1], 1);
    std::vector<const ReportTable*> extremes;
    bool seen = false;
    for (const ReportBlock& b : full.Blocks()) {
        if (b.kind == ReportBlock::Kind::Heading)
            seen = b.text == "EXTREME values so far";
        else if (seen && b.kind == ReportBlock::Kind::Table) {
            extremes.push_back(&b.table);
            seen = false;
        }
    }
    ASSERT_EQ(extremes.size(), 1u) << "stage 1's; the failed stage 2 shows none";
    for (const ReportTable* table : extremes) {
        const QStringList row = Texts(table->rows.back());
        ASSERT_EQ(row.size(), 6);
        EXPECT_NEAR(row[0].toDouble(), lowDisp * disp, 0.01);
        EXPECT_NEAR(row[1].toDouble(), highDisp * disp, 0.01);
        EXPECT_NEAR(row[2].toDouble(), lowMoment * moment, 0.01);
        EXPECT_NEAR(row[3].toDouble(), highMoment * moment, 0.01);
        EXPECT_NEAR(row[4].toDouble(), lowShear * perRun, 0.01);
        EXPECT_NEAR(row[5].toDouble(), highShear * perRun, 0.01);
    }
}

// A failed stage's nodes hold where its analysis stopped, not results: its
// section, in the summary and the full form alike, says that it failed and
// why, in the analysis's words, and shows no values (no node tables, no
// extremes, no strut forces), as the runner and the automation give none;
// the stage before it, which converged, has its tables and no failure.
TEST(AnalysedReport, AFailedStageShowsItsFailureAndNoValues)
{
    auto tooDeep = AnalysedTooDeep();
    auto bridge = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json"));
    ASSERT_TRUE(tooDeep && bridge);
    const struct
    {
        KervData& model;
        int failed;
        const char* banner;
        const char* reason;
    } cases[] = {
        {tooDeep->ModelData(), 2, "DISPLACEMENT EXCESSIVE AT ITERATION", "The largest displacement increment"},
        {bridge->ModelData(), 3, "STAGE 3 FAILED", "Integral bridge analysis: Convergence not achieved for left side d'/H' values."},
    };
    for (const auto& c : cases) {
        const auto& results = c.model.m_setResults.at(0).m_vResults;
        ASSERT_EQ(int(results.size()), c.failed + 1);
        ASSERT_NE(results.back().GetError(), 0);
        ASSERT_FALSE(results.back().m_vNodeResults.empty()) << "the nodes hold the stopped analysis's values";
        for (bool summary : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2 form").arg(c.banner).arg(summary ? "summary" : "full").toStdString());
            const Pelix::ReportDocument failed = FullReport(c.model, 0, {c.failed}, summary);
            const QStringList headings = Headings(failed);
            for (const char* table : {"Summary Results", "Strut Forces", "EXTREME values so far", "Integral Bridge Analysis Summary"})
                EXPECT_FALSE(headings.contains(QLatin1String(table))) << table;
            EXPECT_TRUE(headings.filter(QStringLiteral("Ground level left")).isEmpty());
            const QStringList paragraphs = Paragraphs(failed);
            EXPECT_EQ(paragraphs.filter(QLatin1String(c.banner)).size(), 1) << paragraphs.join('|').toStdString();
            EXPECT_EQ(paragraphs.filter(QLatin1String(c.reason)).size(), 1) << paragraphs.join('|').toStdString();
            EXPECT_TRUE(paragraphs.contains(QStringLiteral("This stage has no results: its analysis stopped before it reached "
                                                           "a solution.")));
            EXPECT_TRUE(paragraphs.filter(QStringLiteral("\t")).isEmpty()) << "no iteration row stands as the reason";
            const Pelix::ReportDocument before = FullReport(c.model, 0, {c.failed - 1}, summary);
            EXPECT_TRUE(Headings(before).contains(summary ? QStringLiteral("Summary Results") : QStringLiteral("EXTREME values so far")));
            EXPECT_TRUE(Paragraphs(before).filter(QStringLiteral("FAILED")).isEmpty());
            EXPECT_TRUE(Paragraphs(before).filter(QStringLiteral("has no results")).isEmpty());
        }
    }
}

// Soft clay (cu 5 kPa, shape factor 0) turned undrained under a 2 m dig: its
// stress path has no solution, a state the analysis cannot solve. The
// envelope's heading says that, and the stage's section the analysis's words.
TEST(AnalysedReport, TheEnvelopeOfAStageTheAnalysisCannotSolveSaysSo)
{
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/UndrainedStressPathFails.json"));
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    const auto& results = model.m_setResults.at(0).m_vResults;
    ASSERT_EQ(results.size(), 3u);
    ASSERT_EQ(results[1].GetError(), AnalysisStatus::Success);
    ASSERT_EQ(results[2].GetError(), AnalysisStatus::NotAnalysable);
    const Pelix::ReportDocument full = FullReport(model, 0, {0, 1, 2});
    EXPECT_TRUE(Headings(full).contains(
        "ENVELOPE FOR STAGE 1 ONLY.  STAGE 2 FAILED DUE TO A STATE THE ANALYSIS CANNOT SOLVE\n"))
        << Headings(full).join('|').toStdString();
    EXPECT_FALSE(Paragraphs(full).filter("The undrained stress path has no solution on the RIGHT side at node 112").isEmpty())
        << Paragraphs(full).join('|').toStdString();
}

// A stage's log holds rows of numbers, one per reported iteration, and
// messages in words: why it failed, what to try, a note on a large error.
// The rows make the iteration table of "Calculation details"; a message is
// text, never a row of that table (in one cell it was wrapped into the
// narrow "Iter no." column on paper and pushed the text export's table some
// 200 columns to the right). A failed stage's reasons stand once, in its
// failure section; a converged stage's note stands under its table.
TEST(AnalysedReport, LogMessagesAreTextBesideTheIterationTable)
{
    auto tooDeep = AnalysedTooDeep();
    auto unloaded = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeFrontUnloaded.json"));
    auto expansion = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeExpansionFails.json"));
    auto converged = AnalysedTooDeep();
    ASSERT_TRUE(tooDeep && unloaded && expansion && converged);
    // The note the analysis logs in place of an iteration row whose error is too large to print.
    QStringList& log = converged->ModelData().m_setResults.at(0).m_vResults.at(1).m_vIterLog;
    ASSERT_GE(log.size(), 2);
    log.insert(1, QStringLiteral("Large value in disp error"));
    const struct
    {
        const char* name;
        KervData& model;
        int stage;
        int status;
    } cases[] = {
        {"dug too deep", tooDeep->ModelData(), 2, AnalysisStatus::ExcessiveDisplacement},
        {"bridge front unloaded", unloaded->ModelData(), 5, AnalysisStatus::ExcessiveDisplacement},
        {"bridge expansion", expansion->ModelData(), 3, AnalysisStatus::IntegralBridgeDH},
        {"converged with a note", converged->ModelData(), 1, AnalysisStatus::Success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& result = c.model.m_setResults.at(0).m_vResults.at(std::size_t(c.stage));
        ASSERT_EQ(result.GetError(), c.status);
        QStringList messages;
        int rows = 0;
        for (const QString& line : result.m_vIterLog) {
            if (line.contains(QLatin1Char('\t')))
                ++rows;
            else
                messages << line.trimmed();
        }
        ASSERT_GT(rows, 0);
        ASSERT_FALSE(messages.isEmpty());

        const Pelix::ReportDocument doc = FullReport(c.model, 0, {c.stage});
        const ReportTable* iterations = TableAfter(doc, QStringLiteral("Calculation details"));
        ASSERT_TRUE(iterations);
        const Pelix::ReportTableLayout laid = Pelix::ReportTableLayout::Of(*iterations);
        EXPECT_EQ(laid.columns, 7);
        int dataRows = 0;
        for (const auto& row : laid.rows) {
            if (row.front().header)
                continue;
            ++dataRows;
            EXPECT_EQ(row.size(), 7u) << row.front().text.toStdString();
            for (const Pelix::ReportLaidCell& cell : row) {
                bool number = false;
                cell.text.toDouble(&number);
                EXPECT_TRUE(number) << "an iteration cell holds " << cell.text.toStdString();
            }
        }
        EXPECT_EQ(dataRows, rows);
        // Each message once, as a paragraph (the one the banner says, in its capitals).
        const QStringList paragraphs = Paragraphs(doc);
        for (const QString& message : messages)
            EXPECT_EQ(paragraphs.filter(message, Qt::CaseInsensitive).size(), 1)
                << message.toStdString() << "\n" << paragraphs.join('|').toStdString();

        // The text export: the table's heading starts the line, as in every stage, and each message is a line of its own.
        const QStringList text = Pelix::ReportToPlainText(doc).split(QLatin1Char('\n'));
        const QStringList heading = text.filter(QStringLiteral("Iter no."));
        ASSERT_EQ(heading.size(), 1);
        EXPECT_TRUE(heading.front().startsWith(QStringLiteral("Iter no."))) << heading.front().toStdString();
        const int rule = int(text.indexOf(heading.front())) + 2;
        ASSERT_LT(rule, text.size());
        EXPECT_EQ(text[rule], QString(heading.front().size(), QLatin1Char('-'))) << "the table is as wide as its heading";
        for (const QString& message : messages)
            EXPECT_EQ(text.filter(message, Qt::CaseInsensitive).size(), 1) << message.toStdString();
        // The HTML export: a message is a paragraph, never in a table cell.
        const QString html = Pelix::ReportToHtml(doc);
        for (const QString& message : messages) {
            const QString escaped = Pelix::ReportTextToHtml(message);
            EXPECT_FALSE(html.contains(QLatin1String(">") + escaped + QLatin1String("</td>"))) << message.toStdString();
        }
    }
}

// The free toe of a wall on springs carries no moment, but an analysis can
// leave round-off there: -0.000002419 kN·m/m beside a largest moment of some
// kN·m/m was printed as a value in metric units and as 0 in US units. The
// summary and the full node table both print round-off of the stage's
// largest as 0, metric and US alike, while the moments beside it, which are
// real, keep their value.
TEST(AnalysedReport, RoundOffOfTheStagesLargestReadsZero)
{
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/examples/models/Cantilever.json"), [](CKervDoc& d) {
        for (Pelix::Data::VekKervStage& stage : d.ModelData().m_stages)
            stage.m_Analysis.m_nAnalysisMethod = CKervAnalysis::SoilModelSprings;
    });
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    const int dug = int(model.m_stages.size()) - 1;
    auto& nodes = model.m_setResults.at(0).m_vResults.at(std::size_t(dug)).m_vNodeResults;
    const int toe = model.GetToeNode(dug);
    ASSERT_GT(toe, 1);
    ASSERT_LT(toe, int(nodes.size()));
    nodes[std::size_t(toe)].m_fBendingMoment = -2.419e-3f;   // N·m/m
    double largest = 0.0;
    for (const auto& n : nodes)
        largest = std::max(largest, std::fabs(double(n.GetBendingMoment())));
    ASSERT_GT(largest, 1e3);
    ASSERT_GT(std::fabs(double(nodes[std::size_t(toe - 1)].GetBendingMoment())), 1e-4 * largest);
    for (CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        model.Units().SetSystem(system);
        const bool metric = system == CUnit::System::Metric;
        // The summary's toe row: label, node, level, displacement, moment, shear.
        const Pelix::ReportDocument summaryForm = FullReport(model, 0, {dug}, true);
        const ReportTable* summary = TableAfter(summaryForm, QStringLiteral("Summary Results"));
        ASSERT_TRUE(summary);
        const auto toeRow = std::find_if(summary->rows.begin(), summary->rows.end(),
                                         [](const auto& row) { return row.cells.front().text == QLatin1String("Wall toe"); });
        ASSERT_NE(toeRow, summary->rows.end());
        EXPECT_EQ(toeRow->cells.at(4).text, QStringLiteral("0")) << (metric ? "metric" : "US");
        // The full table's rows of the toe and the node above it: the moment is the 18th cell.
        const Pelix::ReportDocument full = FullReport(model, 0, {dug});
        const ReportTable* table = nullptr;
        for (const ReportBlock& b : full.Blocks())
            if (b.kind == ReportBlock::Kind::Table && b.table.rows.size() > nodes.size())
                table = &b.table;
        ASSERT_TRUE(table);
        const auto row = [&](int node) {
            const auto found = std::find_if(table->rows.begin(), table->rows.end(), [&](const auto& r) {
                return r.cells.front().text == QString::number(node + 1) || r.cells.front().text == QStringLiteral("*%1").arg(node + 1);
            });
            return found == table->rows.end() ? QStringList() : Texts(*found);
        };
        EXPECT_EQ(row(toe).value(17), QStringLiteral("0")) << (metric ? "metric" : "US");
        EXPECT_NE(row(toe - 1).value(17).toDouble(), 0.0) << (metric ? "metric" : "US");
    }
}

// Water at -2.05 m on both sides of the propped example (meshed coarsely),
// between two nodes.
// At the first node below the water the analysis takes the pore pressure
// as the water force down to half way to the next node over the node's
// length of wall; the table prints that pressure, and the vertical total
// stress the analysis used (the weight of soil above the node), so that
// every row adds up: Vt = Ve + u and Pt = Pe + u. Hand values: gamma
// 19 kN/m3 from the ground at 0, gamma-w 10 kN/m3.
TEST(AnalysedReport, TotalStressesAddUpAtTheFirstNodeBelowTheWater)
{
    constexpr double water = -2.05, gamma = 19000.0, gammaW = 10000.0;
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.json"), [&](CKervDoc& d) {
        // The coarse mesh of ratio 2 alone (a maximum element length longer
        // than the wall), on which the two pore pressures differ.
        d.ModelData().m_nodeGenParams.m_dElementRatio = 2.0;
        d.ModelData().m_nodeGenParams.m_dMaxElementLength = 1000.0;
        for (auto& stage : d.ModelData().m_stages)
            for (int side : {0, 1})
                stage.Water(side).m_vPoints = {{0.0, water, 0.0}};
    });
    ASSERT_TRUE(doc);
    KervData& model = doc->ModelData();
    ASSERT_EQ(model.m_setResults.size(), 1u);
    const auto& stage = model.m_stages[0];
    const auto level = [&](int k) { return stage.m_vNodes[std::size_t(k)].GetLevel(); };
    const int top = stage.TopWaterNode(0);
    ASSERT_GT(top, 0);
    ASSERT_LT(level(top), water) << "the water lies between two nodes";
    ASSERT_GT(level(top - 1), water);
    const double below = level(top) - level(top + 1), above = level(top - 1) - level(top);
    const double depth = water - (level(top) - 0.5 * below);
    const double topPore = 0.5 * gammaW * depth * depth / (0.5 * (above + below));
    // The analysis's own node pore pressure would be gammaW (water - level).
    ASSERT_GT(std::abs(topPore - gammaW * (water - level(top))), 100.0);

    using System = Pelix::Data::CUnit::System;
    for (const System system : {System::Metric, System::USCustomary}) {
        SCOPED_TRACE(system == System::Metric ? "metric" : "US");
        model.Units().SetSystem(system);
        const double stress = model.Units().Conversion(Dim::Stress);
        const Pelix::ReportDocument full = FullReport(model, 0, {0, 1, 2});
        int tables = 0;
        for (const ReportBlock& b : full.Blocks()) {
            if (b.kind != ReportBlock::Kind::Table || b.table.columns != 19)
                continue;
            ++tables;
            for (const auto& row : b.table.rows) {
                if (row.cells.front().header)
                    continue;
                const QStringList t = Texts(row);
                SCOPED_TRACE(t.join('|').toStdString());
                if (t[0].isEmpty()) // a level row (dig level, strut) between nodes carries no stresses
                    continue;
                const int n = QString(t[0]).remove('*').toInt() - 1; // '*' marks the toe
                // Each printed figure lies within half a unit of its last place.
                const double half = 0.5 * LastPlace(t[3]) + 1e-9;
                for (int first : {3, 12}) {
                    EXPECT_NEAR(t[first].toDouble(), t[first + 1].toDouble() + t[first + 4].toDouble(), 3 * half);
                    EXPECT_NEAR(t[first + 2].toDouble(), t[first + 3].toDouble() + t[first + 4].toDouble(), 3 * half);
                }
                const double u = n == top ? topPore : std::max(0.0, gammaW * (water - level(n)));
                EXPECT_NEAR(t[7].toDouble(), u * stress, half);
                if (n > 0) { // the top node stands for a quarter of the element below it
                    EXPECT_NEAR(t[3].toDouble(), gamma * -level(n) * stress, half) << "retained side: Vt = gamma z";
                }
            }
        }
        EXPECT_EQ(tables, 3);
        const QString note = QStringLiteral("(node %1 left, %1 right)").arg(top + 1);
        const QString all = (Headings(full) + Paragraphs(full)).join('\n');
        EXPECT_EQ(all.count(note), 3) << "one note under each stage's table";
    }
}

// Units are chosen per quantity: with forces in kip and lengths in feet but
// shears per run left in kN/m, every shear column headed kN/m reads kN/m.
TEST(AnalysedReport, ShearsFollowTheUnitTheirColumnsAreHeadedWith)
{
    auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"));
    ASSERT_NE(doc, nullptr);
    KervData& model = doc->ModelData();
    const int stages = static_cast<int>(model.m_stages.size());
    std::vector<int> listed(static_cast<std::size_t>(stages - 1));
    std::iota(listed.begin(), listed.end(), 1);
    const QString metric = Pelix::ReportToPlainText(FullReport(model, 0, listed));
    Pelix::Data::CUnit& units = model.Units();
    ASSERT_TRUE(units.SetCurSel(Pelix::Dimension::Force, 4));   // kip
    ASSERT_TRUE(units.SetCurSel(Pelix::Dimension::Length, 2));  // ft
    const QString mixed = Pelix::ReportToPlainText(FullReport(model, 0, listed));
    // The shears (the last two columns) of every "EXTREME values so far" table.
    const auto shearLines = [](const QString& text) {
        QStringList lines;
        bool pending = false;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (t.contains(QLatin1String("EXTREME values so far"))) {
                pending = true;
            } else if (pending && !t.isEmpty() && (t.front().isDigit() || t.front() == QLatin1Char('-'))) {
                lines << t.section(QLatin1Char(' '), -2, -1, QString::SectionSkipEmpty);
                pending = false;
            }
        }
        return lines;
    };
    ASSERT_FALSE(shearLines(metric).isEmpty());
    EXPECT_EQ(shearLines(mixed), shearLines(metric)) << "shears headed kN/m are not in kN/m";
}

namespace {

// The cells of a strut's row in the first "Strut Forces" table of a report: number, node, axial force,
// horizontal force, moment and largest force; none without the row.
QStringList StrutRow(const Pelix::ReportDocument& doc, int strut)
{
    if (const ReportTable* table = TableAfter(doc, QStringLiteral("Strut Forces")))
        for (const Pelix::ReportRow& row : table->rows)
            if (!row.cells.empty() && !row.cells.front().header && row.cells.front().text == QString::number(strut)) {
                QStringList cells;
                for (const Pelix::ReportCell& cell : row.cells)
                    cells << cell.text;
                return cells;
            }
    return {};
}

} // namespace

// The last column of a Strut Forces table is the force of largest size the
// strut has carried since it went in, with its sign (+ compression): a prop
// only ever in tension shows its tension, one in tension now after a larger
// compression shows that compression. A horizontal strut's horizontal force
// is its axial force, to the last figure. tests/app/models/
// ProppedWallLevelsMeet.json: props at -3.3 m (0°) and at the top (10°,
// 10 kN/m prestress) go in at stage 2, where the lower one pulls (-1.5 kN/m)
// and the top one pushes; the dig of stage 3 loads the lower one to about
// 157 kN/m and leaves the top one in tension. IntegralBridgeFrontUnloaded.json:
// the summer stage's thermal strut pulls -229.7 kN/m. IntegralBridgeAbutment.json:
// the deck strut carries 177.39 kN/m in stage 1 and keeps that largest force
// in every stage the integral-bridge analysis adds, where the thermal struts
// stand in its place. Metric and US, both forms of the report.
TEST(AnalysedReport, StrutForcesGiveTheLargestForceWithItsSign)
{
    auto meet = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/ProppedWallLevelsMeet.json"));
    auto bridge = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeFrontUnloaded.json"));
    auto abutment = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeAbutment.json"));
    ASSERT_TRUE(meet && bridge && abutment);
    const auto axial = [](CKervDoc& doc, int stage, int strut) {
        return doc.ModelData().m_setResults.at(0).m_vResults.at(std::size_t(stage)).m_vStrutResults.at(std::size_t(strut - 1)).m_dStrutForce;
    };
    EXPECT_NEAR(axial(*meet, 2, 1), -1.5e3, 0.05e3);
    EXPECT_GT(axial(*meet, 2, 2), 1e3);
    EXPECT_NEAR(axial(*meet, 3, 1), 157.4e3, 0.5e3);
    EXPECT_LT(axial(*meet, 3, 2), 0.0);
    EXPECT_NEAR(axial(*bridge, 4, 2), -229.7e3, 0.5e3);
    EXPECT_NEAR(axial(*abutment, 1, 1), 177.39e3, 0.01e3);
    struct Case
    {
        const char* name;
        CKervDoc* doc;
        int stage;
        int strut;
        int largestAt;   // the stage whose axial force is the largest
    };
    std::vector<Case> cases = {{"tension only", meet.get(), 2, 1, 2},
                               {"compression after tension", meet.get(), 3, 1, 3},
                               {"tension after a larger compression", meet.get(), 3, 2, 2},
                               {"integral bridge's thermal strut in tension", bridge.get(), 4, 2, 4}};
    const int abutmentStages = int(abutment->ModelData().m_setResults.at(0).m_vResults.size());
    ASSERT_GT(abutmentStages, 2) << "the integral-bridge analysis adds its stages";
    for (int s = 2; s < abutmentStages; ++s)
        cases.push_back({"deck strut in a stage the integral-bridge analysis adds", abutment.get(), s, 1, 1});
    using System = Pelix::Data::CUnit::System;
    for (const System system : {System::Metric, System::USCustomary})
        for (const bool summary : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (system == System::Metric ? ", metric" : ", US") +
                             (summary ? ", summary" : ", full"));
                KervData& model = c.doc->ModelData();
                model.Units().SetSystem(system);
                const QStringList row = StrutRow(FullReport(model, 0, {c.stage}, summary), c.strut);
                const QStringList largest = StrutRow(FullReport(model, 0, {c.largestAt}, summary), c.strut);
                ASSERT_EQ(row.size(), 6) << row.join('|').toStdString();
                ASSERT_EQ(largest.size(), 6);
                EXPECT_EQ(row[5], largest[2]);
                EXPECT_EQ(row[5].startsWith('-'), axial(*c.doc, c.largestAt, c.strut) < 0.0);
                // A strut at 0° gives one number for both.
                if (std::fabs(model.m_struts[std::size_t(c.strut - 1)].m_dAngle) < 1e-9) {
                    EXPECT_EQ(row[3], row[2]);
                }
            }
}

// A stage's "E Profiles assumed for calculation" line heads the values of
// the profile: on Mindlin and ZENF soil they follow it, whether the stage
// succeeded or failed; soil springs have no profile, and no line. Analysed
// models: a Mindlin wall failing at stage 2 (tests/app/models/
// UndrainedStressPathFails.json), the ZENF example, and an integral-bridge
// abutment on springs whose last generated stage fails (tests/app/models/
// IntegralBridgeFrontUnloaded.json).
TEST(AnalysedReport, TheEProfileLineHeadsItsValues)
{
    struct Case
    {
        const char* path;
        bool profile;
    };
    const Case cases[] = {{"/tests/app/models/UndrainedStressPathFails.json", true},
                          {"/examples/models/ProppedWall.json", true},
                          {"/tests/app/models/IntegralBridgeFrontUnloaded.json", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR) + QLatin1String(c.path));
        ASSERT_TRUE(doc);
        KervData& model = doc->ModelData();
        const int last = static_cast<int>(model.m_setResults.at(0).m_vResults.size()) - 1;
        for (const int stage : {last - 1, last}) {
            const QStringList paragraphs = Paragraphs(FullReport(model, 0, {stage}));
            const qsizetype line = paragraphs.indexOf(QRegularExpression(QStringLiteral("E Profiles assumed for calculation.*")));
            EXPECT_EQ(line >= 0, c.profile) << "stage " << stage;
            if (line >= 0) {
                ASSERT_LT(line + 1, paragraphs.size());
                EXPECT_TRUE(paragraphs[line + 1].startsWith(QStringLiteral("On the LEFT"))) << paragraphs[line + 1].toStdString();
            }
        }
    }
}

// The summary of a cantilever on soil springs, analysed, whose nodes run on
// below its toe to the rigid boundary, where the displacement is 0: its key
// values and its per-node table are the wall's, down to the toe, in metric
// and US units; with the toe on the rigid boundary every node is the wall's.
TEST(AnalysedReport, SummaryTakesTheWallsNodesDownToTheToe)
{
    struct Case
    {
        CUnit::System system;
        bool toeOnBase;
    };
    for (const Case& c : {Case{CUnit::System::Metric, false}, Case{CUnit::System::USCustomary, false},
                          Case{CUnit::System::Metric, true}}) {
        SCOPED_TRACE(int(c.system) * 10 + int(c.toeOnBase));
        auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/reports/models/CantileverSprings.json"), [&](CKervDoc& d) {
            KervData& model = d.ModelData();
            model.Units().SetSystem(c.system);
            if (c.toeOnBase)
                model.m_nodeGenParams.m_dUserToeLevel = model.m_nodeGenParams.m_dRigidBoundaryLevel;
        });
        ASSERT_TRUE(doc);
        const KervData& model = doc->ModelData();
        const int toe = model.GetToeNode(1);
        ASSERT_EQ(toe == model.m_stages[1].NumNodes() - 1, c.toeOnBase);
        const auto& results = model.m_setResults.at(0).m_vResults.at(1).m_vNodeResults;
        const auto lowest = std::min_element(results.begin(), results.begin() + toe + 1,
                                             [](const auto& a, const auto& b) { return a.GetDisplacement() < b.GetDisplacement(); });

        Pelix::Data::CPrefData prefs;
        Pelix::ReportDocument summary;
        SummaryReport(prefs).WriteOutput(summary, model, model.Units());
        QStringList key;
        int nodeRows = 0;
        for (const ReportBlock& b : summary.Blocks()) {
            if (b.kind != ReportBlock::Kind::Table)
                continue;
            for (const auto& row : b.table.rows)
                if (!row.cells.empty() && row.cells[0].text.startsWith(QStringLiteral("Minimum Displacement")))
                    for (const auto& cell : row.cells)
                        key << cell.text;
            if (b.table.columns == 7)
                nodeRows = int(b.table.rows.size()) - 3;   // under three header rows
        }
        ASSERT_EQ(key.size(), 4);
        const double shown = lowest->GetDisplacement() * model.Units().Conversion(Dim::Displacement);
        EXPECT_NEAR(key[1].toDouble(), shown, LastPlace(key[1])) << "the toe's, not the base node's 0";
        EXPECT_EQ(key[2].toInt(), int(lowest - results.begin()) + 1);
        EXPECT_EQ(nodeRows, toe + 1) << "one row per node of the wall";
    }
}

// The integral-bridge abutment on Mindlin soil, analysed, whose generated
// nodes run on below its toe (-7.5 m) to the rigid boundary (-20 m): the
// integral-bridge summary gives the wall's deflections down to the toe and
// "-" below it, where the pressures on both sides stay, in metric and US units.
TEST(AnalysedReport, IntegralBridgeSummaryDeflectsTheWallDownToTheToe)
{
    for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
        SCOPED_TRACE(int(system));
        auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/IntegralBridgeAbutment.json"),
                            [&](CKervDoc& d) { d.ModelData().Units().SetSystem(system); });
        ASSERT_TRUE(doc);
        KervData& model = doc->ModelData();
        const auto& results = model.m_setResults.at(0).m_vResults;
        std::vector<int> all(results.size());
        std::iota(all.begin(), all.end(), 0);
        const Pelix::ReportDocument full = FullReport(model, 0, all);
        const ReportTable* summary = TableAfter(full, "Integral Bridge Analysis Summary");
        ASSERT_TRUE(summary);
        int wallRows = 0, soilRows = 0;
        for (const auto& row : summary->rows) {
            if (row.cells.front().header)
                continue;
            const QStringList cells = Texts(row);
            ASSERT_EQ(cells.size(), 7);
            const int node = cells[0].toInt() - 1;
            const bool wall = node <= model.GetToeNode(int(model.m_stages.size()) - 1);
            (wall ? wallRows : soilRows) += 1;
            for (int k = 2; k < 5; ++k)
                EXPECT_EQ(cells[k] == QLatin1String("-"), !wall) << "node " << node + 1 << " column " << k;
            for (int k = 5; k < 7; ++k)
                EXPECT_NE(cells[k], QLatin1String("-")) << "node " << node + 1 << ": the soil's pressure";
        }
        EXPECT_GT(wallRows, 2);
        EXPECT_GT(soilRows, 0) << "nodes run on below the toe";
    }
}

// Stage 0 is the ground before the wall goes in: it has no wall, so every
// row of its node table gives "-" for displacement, moment and shear, as a
// later stage gives the rows below its toe, with a note that says why; a
// later stage gives its wall's rows numbers. IntegralBridgeExpansionFails.json
// (its generated summer stage fails; stage 0 and 1 stand) and the
// ProppedWallLevelsMeet.json, metric and US.
TEST(AnalysedReport, StageZeroHasNoWallAndPrintsNoWallValues)
{
    for (const char* file : {"IntegralBridgeExpansionFails.json", "ProppedWallLevelsMeet.json"})
        for (const CUnit::System system : {CUnit::System::Metric, CUnit::System::USCustomary}) {
            SCOPED_TRACE(std::string(file) + (system == CUnit::System::Metric ? ", metric" : ", US"));
            auto doc = Analysed(QStringLiteral(KERV_SOURCE_DIR "/tests/app/models/") + file);
            ASSERT_TRUE(doc);
            KervData& model = doc->ModelData();
            model.Units().SetSystem(system);
            for (const int stage : {0, 1}) {
                const Pelix::ReportDocument report = FullReport(model, 0, {stage});
                const int wallNodes = stage == 0 ? 0 : model.GetToeNode(stage) + 1;
                int rows = 0;
                bool noted = false;
                for (const ReportBlock& b : report.Blocks()) {
                    noted = noted || b.text.contains(QStringLiteral("Stage 0 has no wall"));
                    if (b.kind != ReportBlock::Kind::Table || b.table.columns != 19)
                        continue;
                    for (const Pelix::ReportRow& row : b.table.rows) {
                        if (row.cells.size() != 19 || row.cells[0].header)
                            continue;
                        bool number = false;
                        const int node = QString(row.cells[0].text).remove('*').toInt(&number);
                        if (!number)
                            continue;
                        ++rows;
                        for (const int column : {2, 17, 18})
                            EXPECT_EQ(row.cells[std::size_t(column)].text == QStringLiteral("-"), node > wallNodes)
                                << "stage " << stage << ", node " << node << ", column " << column;
                    }
                }
                EXPECT_EQ(rows, model.m_stages[0].NumNodes()) << "stage " << stage;
                EXPECT_EQ(noted, stage == 0);
            }
        }
}
