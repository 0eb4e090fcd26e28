// Timings of the likelihood and the fit of the dynamics: one evaluation of the likelihood against
// one build of the model's chain, the constant-shape fit of a million prices at s = 13 on one
// core, and the bootstrap on one thread and on every core.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <charconv>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "analysis/dynamics_bootstrap.h"
#include "analysis/dynamics_fit.h"
#include "analysis/lognormal_calibration.h"
#include "analysis/price_series_reader.h"
#include "analysis/questions/dynamics_questions.h"
#include "bench/bench_model.h"
#include "bench/dynamics_series.h"
#include "model/price_lookups.h"
#include "model/target_distribution.h"
#include "model/transition_matrix.h"

namespace pricemaps::bench {
namespace {

using analysis::DynamicsLikelihood;

// The model's own way to its chain: the target law, then the n-band matrix.
void BM_ModelChainBuild(benchmark::State& state) {
  auto m = BuiltModel(13);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildTargetDistribution(*m));
    BuildTransitionMatrix(*m);
    benchmark::DoNotOptimize(m->transMatrix(100, 100));
  }
}
BENCHMARK(BM_ModelChainBuild)->Name("BM_ModelChainBuild/s:13")->ComputeStatistics("min", LeastOf);

// One evaluation as the fit makes it: the same chain, and the sum over a million prices' counts.
void BM_LikelihoodEvaluation(benchmark::State& state) {
  auto m = BuiltModel(13);
  const DynamicsLikelihood likelihood(analysis::CountTransitions(SimulatedCells(*m, 1'000'000)), m->KK);
  const analysis::DynamicsParameters p = analysis::ParametersOf(*m);
  for (auto _ : state) benchmark::DoNotOptimize(likelihood.LogLikelihood(p));
}
BENCHMARK(BM_LikelihoodEvaluation)->Name("BM_LikelihoodEvaluation/s:13")->ComputeStatistics("min", LeastOf);

// Reading a million prices, one a line, with the one series reader into what the fit keeps.
void BM_ReadPrices(benchmark::State& state) {
  auto m = BuiltModel(13);
  QTemporaryDir dir;
  const std::string file = QDir(dir.path()).filePath("prices.txt").toStdString();
  {
    std::ofstream out(file);
    char text[32];
    for (double price : SimulatedPrices(*m, 999'999)) {
      const auto end = std::to_chars(text, text + sizeof text, price);
      out.write(text, end.ptr - text).put('\n');
    }
  }
  for (auto _ : state) {
    analysis::KeptSeries series;
    const analysis::SeriesRead read = analysis::ReadPriceSeriesFile(file, {}, series);
    benchmark::DoNotOptimize(read.prices);
  }
}
BENCHMARK(BM_ReadPrices)->Name("BM_ReadPrices/prices:1000000")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

// The whole fit of `calibrate --dynamics --s 13` from the prices in memory: the lognormal start,
// the range, the cells, the counts and the search, with standard errors, on one core.
void BM_DynamicsFit(benchmark::State& state) {
  auto m = BuiltModel(13);
  const std::vector<double> prices = SimulatedPrices(*m, 1'000'000);
  for (auto _ : state) {
    const analysis::DynamicsFit fit = FitPricesAtS13(prices);
    benchmark::DoNotOptimize(fit.logLikelihood);
  }
}
BENCHMARK(BM_DynamicsFit)->Name("BM_DynamicsFit/prices:1000000")->Unit(benchmark::kMillisecond)
    ->Iterations(3)->UseRealTime()->ComputeStatistics("min", LeastOf);

// The bootstrap of 150 replicates of a series of 20000 transitions, on 1 thread and on every core.
void DynamicsBootstrap(benchmark::State& state, unsigned threads) {
  auto m = BuiltModel(13);
  const std::vector<double> prices = SimulatedPrices(*m, 20'000);
  const analysis::DynamicsFit fit = FitPricesAtS13(prices);
  const DynamicsLikelihood data = CountedAtCalibratedRange(prices);
  analysis::BootstrapOptions options;
  options.replicates = 150;
  options.seed = 1;
  options.threads = threads;
  for (auto _ : state) benchmark::DoNotOptimize(analysis::BootstrapDynamics(data, fit, options).pValue);
  state.counters["threads"] = analysis::ThreadsFor(options.threads);
}
BENCHMARK_CAPTURE(DynamicsBootstrap, one, 1u)->Name("BM_DynamicsBootstrap/threads:1")->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseRealTime()->ComputeStatistics("min", LeastOf);
BENCHMARK_CAPTURE(DynamicsBootstrap, all, 0u)->Name("BM_DynamicsBootstrap/threads:all")->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseRealTime()->ComputeStatistics("min", LeastOf);

}  // namespace
}  // namespace pricemaps::bench
