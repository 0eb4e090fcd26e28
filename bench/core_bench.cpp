// Timings of the model routines that run on a button press: the target law, the whole rebuild of
// the chain and the maps, and the 300000 random steps of the empirical density.
#include <benchmark/benchmark.h>

#include <memory>

#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"

namespace pricemaps {
namespace {

std::unique_ptr<ModelState> StartModel(int s) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->s = s;
  // The start coefficients reach s = 20; a wider band gets coefficients summing to 0.95.
  if (s > 20) {
    for (int i = 1; i <= s; ++i) {
      m->c(i) = 0.95 / s;
      m->d(i) = 0.91;
    }
  }
  BuildTargetDistribution(*m);
  return m;
}

void BM_BuildTargetDistribution(benchmark::State& state) {
  auto m = StartModel(13);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildTargetDistribution(*m));
    benchmark::DoNotOptimize(m->targetProb(37));
  }
}
BENCHMARK(BM_BuildTargetDistribution);

void BM_RebuildModel(benchmark::State& state) {
  auto m = StartModel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    RebuildModel(*m);
    benchmark::DoNotOptimize(m->downLastBranch(NN));
  }
}
BENCHMARK(BM_RebuildModel)->Arg(13)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_RandomSteps300000(benchmark::State& state) {
  auto m = StartModel(13);
  RebuildModel(*m);
  for (auto _ : state) {
    double x = StartPoint(*m, m->KK / 2);
    for (int step = 0; step < 300000; ++step) x = RandomStep(*m, x);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_RandomSteps300000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pricemaps
