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

// Iterations the deepening cantilever's last stage needs at the default
// settings (200 a stage), on uniform meshes of 1/k m. Counters: the nodes,
// the iterations of the last stage and its status (9: not converged).
// Recorded 2026-12-15, last stage, Mindlin / ZENF:
//
//   nodes   without the acceleration          with it
//      55   203 / 201 (both status 9 at 200)   62 / 55
//     163   209 / 199 (Mindlin status 9)       61 / 63
//     487   218 / 202 (both status 9 at 200)   66 / 62
//
// "Without" was counted on the same wall written as a data file and run by
// examples/RunModel.cpp with the limit raised to 1000 (that file gives 57 /
// 64, 58 / 55 and 62 / 61 with the acceleration). Run to 1e-9 m and 1 Pa
// the last stage took 457 / 458 iterations on 55 nodes and 425 / 440 on
// 487 without it, 141 / 129 and 133 / 128 with it.
void DeepeningCantileverIterations(benchmark::State& state, int soilModel)
{
    UseShippedZenfMatrices();
    wallmodel::WallModel wall = benchmodels::DeepeningCantilever(static_cast<int>(state.range(0)), soilModel);
    for (auto _ : state) {
        CKervAnalysis analysis(nullptr, &wall.model, 0, 0, true);
        analysis.Do();
    }
    const Pelix::Data::VekKervResult& last = wall.model.m_setResults.at(0).m_vResults.back();
    state.counters["nodes"] = wall.Nodes();
    state.counters["iterations"] = last.m_nNumIt;
    state.counters["status"] = last.m_nError;
}

void DeepeningCantileverMindlin(benchmark::State& state)
{
    DeepeningCantileverIterations(state, CKervAnalysis::SoilModelMindlin);
}
BENCHMARK(DeepeningCantileverMindlin)->Arg(3)->Arg(9)->Arg(27)->Unit(benchmark::kMillisecond);

void DeepeningCantileverZenf(benchmark::State& state)
{
    DeepeningCantileverIterations(state, CKervAnalysis::SoilModelZenf);
}
BENCHMARK(DeepeningCantileverZenf)->Arg(3)->Arg(9)->Arg(27)->Unit(benchmark::kMillisecond);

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
