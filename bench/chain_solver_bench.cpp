// Passage times and hitting probabilities by state reduction in extended precision, beside the
// double LU of I - Q with partial pivoting that they replace (written out here as it was), on the
// model's chain at s = 13 and s = 50: the price of answers that keep their digits in every cell.
#include <benchmark/benchmark.h>

#include <Eigen/LU>
#include <vector>

#include "analysis/chain_connectivity.h"
#include "analysis/model_chain.h"
#include "analysis/passage_times.h"
#include "bench/bench_model.h"

namespace pricemaps::bench {
namespace {

// The cell of price 7.25 and the barriers of cells 41 and 91 (prices 4 and 9).
constexpr int kTarget = 72;
constexpr int kLow = 40;
constexpr int kHigh = 90;

// (I - Q)·x = b on the states marked `kept`, by Eigen's LU with partial pivoting, after the same
// check of which states reach the absorbing ones that the solvers make.
Eigen::VectorXd LuOnKept(const Eigen::MatrixXd& P, const std::vector<int>& kept, const Eigen::VectorXd& b) {
  std::vector<bool> goal(static_cast<std::size_t>(P.rows()), true);
  for (const int state : kept) goal[static_cast<std::size_t>(state)] = false;
  benchmark::DoNotOptimize(analysis::StatesReaching(P, goal).size());
  const auto n = static_cast<Eigen::Index>(kept.size());
  Eigen::MatrixXd A(n, n);
  for (Eigen::Index r = 0; r < n; ++r) {
    for (Eigen::Index c = 0; c < n; ++c) {
      A(r, c) = (r == c ? 1.0 : 0.0) - P(kept[static_cast<std::size_t>(r)], kept[static_cast<std::size_t>(c)]);
    }
  }
  return A.partialPivLu().solve(b);
}

void BM_PassageStateReduction(benchmark::State& state) {
  const Eigen::MatrixXd P = analysis::ModelChain(*BuiltModel(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(analysis::MeanPassageTimes(P, kTarget).steps.data());
}
BENCHMARK(BM_PassageStateReduction)->ArgName("s")->Arg(13)->Arg(50)->ComputeStatistics("min", LeastOf);

void BM_PassageLU(benchmark::State& state) {
  const Eigen::MatrixXd P = analysis::ModelChain(*BuiltModel(static_cast<int>(state.range(0))));
  std::vector<int> kept;
  for (int i = 0; i < P.rows(); ++i) {
    if (i != kTarget) kept.push_back(i);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(LuOnKept(P, kept, Eigen::VectorXd::Ones(static_cast<Eigen::Index>(kept.size()))).data());
  }
}
BENCHMARK(BM_PassageLU)->ArgName("s")->Arg(13)->Arg(50)->ComputeStatistics("min", LeastOf);

void BM_HittingStateReduction(benchmark::State& state) {
  const Eigen::MatrixXd P = analysis::ModelChain(*BuiltModel(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(analysis::HighBeforeLow(P, kLow, kHigh).probability.data());
}
BENCHMARK(BM_HittingStateReduction)->ArgName("s")->Arg(13)->Arg(50)->ComputeStatistics("min", LeastOf);

void BM_HittingLU(benchmark::State& state) {
  const Eigen::MatrixXd P = analysis::ModelChain(*BuiltModel(static_cast<int>(state.range(0))));
  std::vector<int> kept;
  for (int i = kLow + 1; i < kHigh; ++i) kept.push_back(i);
  for (auto _ : state) {
    Eigen::VectorXd intoHigh(static_cast<Eigen::Index>(kept.size()));
    for (std::size_t k = 0; k < kept.size(); ++k) {
      intoHigh(static_cast<Eigen::Index>(k)) = P.row(kept[k]).tail(P.cols() - kHigh).sum();
    }
    benchmark::DoNotOptimize(LuOnKept(P, kept, intoHigh).data());
  }
}
BENCHMARK(BM_HittingLU)->ArgName("s")->Arg(13)->Arg(50)->ComputeStatistics("min", LeastOf);

}  // namespace
}  // namespace pricemaps::bench
