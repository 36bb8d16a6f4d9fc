// Rebuilding the full Output report of a large model: the report written
// (30 stages, 150 nodes, 3 result sets, every section selected, full form)
// and laid out in a QTextDocument, as the Output view does on a broadcast.
#include "platform/gui/core/ReportRender.h"
#include "reports/core/ResultsReport.h"
#include "tests/reports/ReportFixtures.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

void FullReport(benchmark::State& state)
{
    ReportFixtures::FixtureReport fixture(30, 150, 3);
    OutputSelection& selection = fixture.context.selection;
    for (int* flag : {&selection.m_bSelNotes, &selection.m_bSelStageChanges, &selection.m_bSelFullResults,
                      &selection.m_bSelMaterialLayers, &selection.m_bSelWallEIProfile})
        *flag = 1;
    fixture.view.summary = 0;
    ResultsReport report(fixture.prefs);
    for (auto _ : state) {
        report.WriteOutput(fixture.doc, fixture.context, fixture.view);
        auto text = Pelix::ReportToTextDocument(fixture.doc, QFont());
        benchmark::DoNotOptimize(text->blockCount());
    }
}
BENCHMARK(FullReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
