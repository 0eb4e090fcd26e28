// The series reader in this process, on the series that estimate is timed on
// (bench/series_file.h): into a sink that adds the prices up (the reader's own work) and into the
// transition tally (estimate's reading without the start of the tool), beside the plain readers
// of bench/plain_series_reader.h in the same run.
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "analysis/price_series_reader.h"
#include "analysis/transition_tally.h"
#include "bench/bench_model.h"
#include "bench/series_file.h"

namespace pricemaps::bench {
namespace {

// A sink as cheap as a sink can be, so that what is timed is the reading.
class PriceSum : public analysis::PriceSink {
 public:
  void Price(double price) override { sum += price; }
  std::size_t PriceBlock(std::span<const double> prices) override {
    for (const double price : prices) sum += price;
    return prices.size();
  }
  double sum = 0;
};

// The series read into a sink made afresh for each read.
template <class Made>
void ReadInto(benchmark::State& state, Made made) {
  const std::string& file = SeriesFile(state.range(0));
  for (auto _ : state) {
    auto sink = made();
    const analysis::SeriesRead read = analysis::ReadPriceSeriesFile(file, {}, sink);
    if (file.empty() || !read.ok() || read.prices != static_cast<std::uint64_t>(state.range(0))) {
      state.SkipWithError("the series reader did not read every price");
      break;
    }
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SeriesReaderSum(benchmark::State& state) {
  ReadInto(state, [] { return PriceSum(); });
}
BENCHMARK(BM_SeriesReaderSum)
    ->ArgName("rows")
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

// KK = 20, the model's, as estimate counts the series.
void BM_SeriesReaderTally(benchmark::State& state) {
  ReadInto(state, [] { return analysis::TransitionTally(20); });
}
BENCHMARK(BM_SeriesReaderTally)
    ->ArgName("rows")
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

}  // namespace
}  // namespace pricemaps::bench
