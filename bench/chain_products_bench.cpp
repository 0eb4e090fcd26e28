// The chain's squarings on a team of threads: one 200 x 200 product with its rows rescaled, shared
// in bands among T threads, and the whole law after 1e12 steps (39 squarings, 13 laws times a
// power) with the team it starts and ends.
#include <benchmark/benchmark.h>

#include <Eigen/Core>

#include "analysis/chain_products.h"
#include "analysis/model_chain.h"
#include "analysis/questions/chain_questions.h"
#include "bench/bench_model.h"

namespace pricemaps::bench {
namespace {

// Each timing on 1, 2, 4, 8 and 15 threads.
void OnThreadCounts(benchmark::internal::Benchmark* timing) {
  timing->ArgName("threads");
  for (const int threads : {1, 2, 4, 8, 15}) timing->Arg(threads);
}

void BM_ChainSquaring(benchmark::State& state) {
  const Eigen::MatrixXd P = analysis::ModelChain(*BuiltModel(13));
  analysis::WorkTeam team(analysis::ProductThreads(static_cast<unsigned>(state.range(0)), P.rows()));
  Eigen::MatrixXd out;
  for (auto _ : state) {
    analysis::StochasticProductInto(P, P, out, &team);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ChainSquaring)
    ->Apply(OnThreadCounts)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

void BM_NStep1e12(benchmark::State& state) {
  const analysis::CellChain chain = analysis::ModelCellChain(*BuiltModel(13));
  for (auto _ : state) {
    const auto after = analysis::NStepQuestion(chain, 100, analysis::kMostAnalysedSteps,
                                               static_cast<unsigned>(state.range(0)));
    benchmark::DoNotOptimize(after->law.data());
  }
}
BENCHMARK(BM_NStep1e12)
    ->Apply(OnThreadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

}  // namespace
}  // namespace pricemaps::bench
