// The staged analysis of each soil model against the dense algebra it cannot
// avoid: one full-pivoting inverse of an n x n matrix, timed in the same run
// and reported as a ratio per stage. A design job end to end beside them.
#include "calc/CKervAnalysis.h"
#include "tests/calc/BenchmarkModels.h"

#include <Eigen/LU>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

Eigen::MatrixXd WellConditioned(int n)
{
    Eigen::MatrixXd a = Eigen::MatrixXd::Random(n, n);
    a.diagonal().array() += n;
    return a;
}

// Processor seconds of the process: the machine may be shared, so ratios
// are taken in processor time rather than wall time.
double CpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Processor seconds of one full-pivoting inverse of an n x n matrix, averaged over a few.
double InverseSeconds(int n)
{
    const Eigen::MatrixXd a = WellConditioned(n);
    const int repeats = std::max(2, static_cast<int>(5e7 / (double(n) * n * n)));
    const double t0 = CpuSeconds();
    for (int r = 0; r < repeats; ++r) {
        Eigen::MatrixXd inv = Eigen::FullPivLU<Eigen::MatrixXd>(a).inverse();
        benchmark::DoNotOptimize(inv.data());
    }
    return (CpuSeconds() - t0) / repeats;
}

void UseShippedZenfMatrices()
{
    CKervAnalysis::DataFileDir = QStringLiteral(KERV_SOURCE_DIR "/res/zenf");
}

void StagedAnalysis(benchmark::State& state, int soilModel)
{
    UseShippedZenfMatrices();
    const int n = static_cast<int>(state.range(0));
    wallmodel::WallModel wall = benchmodels::StagedWall(n, soilModel);
    double seconds = 0.0;
    for (auto _ : state) {
        // The same result set is refilled on every run.
        const double t0 = CpuSeconds();
        CKervAnalysis analysis(nullptr, &wall.model, 0, 0, true);
        const bool ok = analysis.Do();
        seconds += CpuSeconds() - t0;
        if (!ok)
            state.SkipWithError("the analysis failed");
    }
    const double perStage = seconds / static_cast<double>(state.iterations()) / benchmodels::StagedWallStages;
    state.counters["cpu_ms_per_stage"] = perStage * 1e3;
    state.counters["stage_over_inverse"] = perStage / InverseSeconds(n);
}

void StagedSpringAnalysis(benchmark::State& state)
{
    StagedAnalysis(state, CKervAnalysis::SoilModelSprings);
}
BENCHMARK(StagedSpringAnalysis)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void StagedMindlinAnalysis(benchmark::State& state)
{
    StagedAnalysis(state, CKervAnalysis::SoilModelMindlin);
}
BENCHMARK(StagedMindlinAnalysis)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void StagedZenfAnalysis(benchmark::State& state)
{
    StagedAnalysis(state, CKervAnalysis::SoilModelZenf);
}
BENCHMARK(StagedZenfAnalysis)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The design job: every factor set of a propped excavation, Mindlin soil.
void DesignJob(benchmark::State& state)
{
    wallmodel::WallModel job = benchmodels::ProppedExcavationJob();
    for (auto _ : state)
        if (!benchmodels::AnalyseJob(job.model))
            state.SkipWithError("the analysis failed");
}
BENCHMARK(DesignJob)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void FullPivotingInverse(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Eigen::MatrixXd a = WellConditioned(n);
    for (auto _ : state) {
        Eigen::MatrixXd inv = Eigen::FullPivLU<Eigen::MatrixXd>(a).inverse();
        benchmark::DoNotOptimize(inv.data());
    }
}
BENCHMARK(FullPivotingInverse)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
