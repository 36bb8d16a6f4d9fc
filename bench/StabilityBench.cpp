// The stability check of the bundled example (every analysed factor set and
// stage) at the intervals around the finest one the check accepts: the cost
// grows with the square of the number of calculation levels, which is what
// sets that bound.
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
    state.SetLabel(QStringLiteral("interval %1 m").arg(static_cast<double>(settings.m_fInterval)).toStdString());
}
BENCHMARK(ExampleCheck)->Arg(100)->Arg(50)->Arg(20)->Arg(10)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
