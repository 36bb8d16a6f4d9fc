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
    KervData model;
    ReportFixtures::BuildModel(model, 30, 150, 3);
    Pelix::Data::CPrefData prefs;
    ReportContext context;
    context.model = &model;
    context.units = &model.Units();
    context.prefs = &prefs;
    for (int* flag : {&context.selection.m_bSelNotes, &context.selection.m_bSelStageChanges,
                      &context.selection.m_bSelFullResults, &context.selection.m_bSelMaterialLayers,
                      &context.selection.m_bSelWallEIProfile})
        *flag = 1;
    ReportViewState view;
    view.summary = 0;
    ResultsReport report(prefs);
    for (auto _ : state) {
        Pelix::ReportDocument doc;
        report.WriteOutput(doc, context, view);
        auto text = Pelix::ReportToTextDocument(doc, QFont());
        benchmark::DoNotOptimize(text->blockCount());
    }
}
BENCHMARK(FullReport)->Unit(benchmark::kMillisecond);

void WriteOnly(benchmark::State& state)
{
    KervData model;
    ReportFixtures::BuildModel(model, 30, 150, 3);
    Pelix::Data::CPrefData prefs;
    ReportContext context;
    context.model = &model;
    context.units = &model.Units();
    context.prefs = &prefs;
    context.selection.m_bSelFullResults = 1;
    ReportViewState view;
    view.summary = 0;
    ResultsReport report(prefs);
    for (auto _ : state) {
        Pelix::ReportDocument doc;
        report.WriteOutput(doc, context, view);
        benchmark::DoNotOptimize(Pelix::ReportToHtml(doc).size());
    }
}
BENCHMARK(WriteOnly)->Unit(benchmark::kMillisecond);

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
