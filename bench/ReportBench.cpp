// Rebuilding the full Output report of a large model: the report written
// (30 stages, 150 nodes, 3 result sets, every section selected, full form)
// and built into a QTextDocument, as the Output view does on a broadcast;
// then the same with the whole document laid out at a page width (the view
// lays out lazily, a part at a time, while it shows the top).
#include "platform/gui/core/ReportRender.h"
#include "reports/core/ResultsReport.h"
#include "tests/reports/ReportFixtures.h"

#include <QFont>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

struct LargeReport : ReportFixtures::FixtureReport
{
    ResultsReport report{prefs};

    LargeReport() : FixtureReport(30, 150, 3)
    {
        OutputSelection& selection = context.selection;
        for (int* flag : {&selection.m_bSelNotes, &selection.m_bSelStageChanges, &selection.m_bSelFullResults,
                          &selection.m_bSelMaterialLayers, &selection.m_bSelWallEIProfile})
            *flag = 1;
        view.summary = 0;
    }
    std::unique_ptr<QTextDocument> Rebuild()
    {
        report.WriteOutput(doc, context, view);
        return Pelix::ReportToTextDocument(doc, QFont());
    }
};

void FullReport(benchmark::State& state)
{
    LargeReport large;
    for (auto _ : state)
        benchmark::DoNotOptimize(large.Rebuild()->blockCount());
}
BENCHMARK(FullReport)->Unit(benchmark::kMillisecond);

void FullReportLaidOut(benchmark::State& state)
{
    LargeReport large;
    for (auto _ : state) {
        auto text = large.Rebuild();
        text->setTextWidth(1000);
        benchmark::DoNotOptimize(text->pageCount());
    }
}
BENCHMARK(FullReportLaidOut)->Unit(benchmark::kMillisecond);

} // namespace
