// The stability check of the bundled example (every analysed factor set and
// stage, with its retries) at the intervals around the finest one the check
// accepts: the cost grows with the square of the number of calculation
// levels. The finest interval, which is also the floor of the retries, must
// complete the example within 2 s per set ("per_set", wall-clock seconds);
// 0.01 m took about 1.1 s per set on a fully loaded 8-core build machine.
#include "app/KervDoc.h"
#include "app/KervDocUIServices.h"
#include "stability/StabilityCheckRunner.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void ExampleCheck(benchmark::State& state)
{
    SilentDocUIServices ui;
    CKervDoc doc(&ui);
    if (!doc.OnOpenDocument(QStringLiteral(KERV_SOURCE_DIR "/examples/models/ProppedWall.kvd"))) {
        state.SkipWithError("the example does not open");
        return;
    }
    SilentStabilityUiServices silent;
    StabilityCheckRunner runner(doc.ModelData(), silent);
    runner.PresetStageBlocks();
    StabilityCheckSettings settings = runner.DefaultSettings();
    settings.m_fInterval = static_cast<float>(state.range(0)) / 1000.0f;
    for (auto _ : state)
        runner.RunChecks(settings);
    // The bound asks for the whole check within 2 s per analysed set.
    const double sets = static_cast<double>(runner.AnalysedFactorSets().size());
    state.counters["sets"] = sets;
    state.counters["per_set"] = benchmark::Counter(sets, benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
    state.SetLabel(QStringLiteral("interval %1 m").arg(static_cast<double>(settings.m_fInterval)).toStdString());
}
BENCHMARK(ExampleCheck)
    ->Arg(100)
    ->Arg(50)
    ->Arg(25)
    ->Arg(20)
    ->Arg(15)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
