// Timings of the model routines that run on a button press: the target law, the whole rebuild of
// the chain and the maps, the 300000 random steps of the empirical density beside the alias
// sampler of the same chain, the maps alone, and the run data file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "bench/alias_sampler.h"
#include "bench/bench_model.h"
#include "bench/lean_alias_sampler.h"
#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "runfile/run_file.h"

namespace pricemaps::bench {
namespace {

constexpr int kDensitySteps = 300000;

void BM_BuildTargetDistribution(benchmark::State& state) {
  auto m = BuiltModel(13);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildTargetDistribution(*m));
    benchmark::DoNotOptimize(m->targetProb(37));
  }
}
BENCHMARK(BM_BuildTargetDistribution)->ComputeStatistics("min", LeastOf);

void BM_RebuildModel(benchmark::State& state) {
  auto m = BuiltModel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    RebuildModel(*m);
    benchmark::DoNotOptimize(m->downLastBranch(NN));
  }
}
BENCHMARK(BM_RebuildModel)
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

// The loop of the empirical density: 300000 random steps from the middle price.
void BM_RandomSteps300000(benchmark::State& state) {
  auto m = BuiltModel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double x = StartPoint(*m, m->KK / 2);
    for (int step = 0; step < kDensitySteps; ++step) x = RandomStep(*m, x);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations() * kDensitySteps);
}
BENCHMARK(BM_RandomSteps300000)
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

// The same loop by the plain walk over the slots, as every step was taken before the maps had
// their lookup index.
void BM_WalkSteps300000(benchmark::State& state) {
  auto m = BuiltModel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    double x = StartPoint(*m, m->KK / 2);
    for (int step = 0; step < kDensitySteps; ++step) x = WalkRandomStep(*m, x);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations() * kDensitySteps);
}
BENCHMARK(BM_WalkSteps300000)
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

// The yardstick: as many steps of the same chain (transMatrix) by the alias method, one draw of
// the same generator each.
void BM_AliasSteps300000(benchmark::State& state) {
  auto m = BuiltModel(static_cast<int>(state.range(0)));
  const AliasSampler sampler(m->transMatrix);
  for (auto _ : state) {
    int j = UnitCell(StartPoint(*m, m->KK / 2));
    for (int step = 0; step < kDensitySteps; ++step) j = sampler.Step(m->random, j);
    benchmark::DoNotOptimize(j);
  }
  state.SetItemsProcessed(state.iterations() * kDensitySteps);
}
BENCHMARK(BM_AliasSteps300000)
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

// The physical limit: as many steps of the same chain by the lean alias sampler (a fast
// generator, no branch).
void BM_LeanAliasSteps300000(benchmark::State& state) {
  auto m = BuiltModel(static_cast<int>(state.range(0)));
  LeanAliasSampler sampler(m->transMatrix, 7);
  for (auto _ : state) {
    int j = UnitCell(StartPoint(*m, m->KK / 2));
    for (int step = 0; step < kDensitySteps; ++step) j = sampler.Step(j);
    benchmark::DoNotOptimize(j);
  }
  state.SetItemsProcessed(state.iterations() * kDensitySteps);
}
BENCHMARK(BM_LeanAliasSteps300000)
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", LeastOf);

// The draws alone that 300000 random steps take from the program's generator (mt19937_64, which
// the steps must keep to stay the same paths): the part of a step the lean sampler's faster
// generator does not pay.
void BM_ProgramDraws300000(benchmark::State& state) {
  RandomSource random;
  for (auto _ : state) {
    double sum = 0;
    for (int step = 0; step < kDensitySteps; ++step) sum += random.Next();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDensitySteps);
}
BENCHMARK(BM_ProgramDraws300000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", LeastOf);

// The steps alone of the price window's million-step "Draw": 1000000 random steps of the start
// model from the middle price.
void BM_RandomSteps1000000(benchmark::State& state) {
  auto m = BuiltModel(13);
  for (auto _ : state) {
    double x = StartPoint(*m, m->KK / 2);
    for (int step = 0; step < 1000000; ++step) x = RandomStep(*m, x);
    benchmark::DoNotOptimize(x);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_RandomSteps1000000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", LeastOf);

// One map alone over a fixed set of points spread over the whole interval, by the lookup and by
// the plain walk.
template <double (*Map)(const ModelState&, double)>
void BM_Map(benchmark::State& state) {
  auto m = BuiltModel(static_cast<int>(state.range(0)));
  std::vector<double> points(4096);
  RandomSource source(7);
  for (double& x : points) x = source.Next();
  for (auto _ : state) {
    double sum = 0;
    for (double x : points) sum += Map(*m, x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_Map<UpMap>)
    ->Name("BM_UpMap")
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->ComputeStatistics("min", LeastOf);
BENCHMARK(BM_Map<DownMap>)
    ->Name("BM_DownMap")
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->ComputeStatistics("min", LeastOf);
BENCHMARK(BM_Map<WalkUpMap>)
    ->Name("BM_WalkUpMap")
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->ComputeStatistics("min", LeastOf);
BENCHMARK(BM_Map<WalkDownMap>)
    ->Name("BM_WalkDownMap")
    ->ArgName("s")
    ->Arg(13)
    ->Arg(50)
    ->ComputeStatistics("min", LeastOf);

void BM_WriteRunFile10000(benchmark::State& state) {
  auto m = BuiltModel(13);
  QTemporaryDir dir;
  m->fileName = QDir(dir.path()).filePath(QStringLiteral("run.txt")).toStdString();
  m->saveCount = 10000;
  m->initialValue = m->KK / 2;
  for (auto _ : state) {
    const Outcome written = WriteRunFile(*m);
    if (!written) state.SkipWithError(written.reason.c_str());
  }
}
BENCHMARK(BM_WriteRunFile10000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", LeastOf);

}  // namespace
}  // namespace pricemaps::bench
