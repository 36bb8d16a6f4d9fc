// The stage cost of the bundled examples on the mesh a new model takes: each
// example's nodes generated with the new model's maximum element length,
// then every stage of the first factor set analysed. Counters: the nodes and
// the processor milliseconds per stage.
#include "app/KervDoc.h"
#include "app/KervDocUIServices.h"
#include "calc/CKervAnalysis.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

const char* const kExamples[] = {"examples/models/Cantilever.json", "examples/models/ProppedWall.json"};

void ExampleOnTheDefaultMesh(benchmark::State& state)
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
    const char* example = kExamples[state.range(0)];
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    doc.SetAutomationMode(true);
    if (!doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/") + QString::fromLatin1(example))) {
        state.SkipWithError("the example does not open");
        return;
    }
    KervData& model = doc.ModelData();
    model.m_nodeGenParams.m_dMaxElementLength = Pelix::Data::VekKervNodeGenParam::kDefaultMaxElementLength;
    if (!doc.GenerateNodes()) {
        state.SkipWithError("no mesh");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const double t0 = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
        CKervAnalysis analysis(nullptr, &model, 0, 0, true);
        if (!analysis.Do())
            state.SkipWithError("the analysis failed");
        seconds += static_cast<double>(std::clock()) / CLOCKS_PER_SEC - t0;
    }
    const double stages = static_cast<double>(model.m_stages.size());
    state.counters["nodes"] = static_cast<double>(model.m_stages.front().NumNodes());
    state.counters["ms_per_stage"] = 1000.0 * seconds / (stages * static_cast<double>(state.iterations()));
    state.SetLabel(example);
}
BENCHMARK(ExampleOnTheDefaultMesh)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
