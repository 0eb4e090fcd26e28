#pragma once
// The console report of the timings, followed by the ratios they were run for: each figure is the
// least wall time a timing took over its repetitions (the machines are shared, and interference
// only ever adds time), and the ratios pair figures of the same run: the random step against the
// alias sampler and against the lean one (the physical limit of a step; also with the program's
// own draws taken off), the long path drawing
// against its steps alone and against the bare rasterising of its segments, the batch tool's path
// table and plotted path against its density of as many steps, the walk against the lookup, every
// handler against one frame. Given the JSON output of an earlier run
// (another build of the same timings), it also sets each figure beside that one's.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace pricemaps::bench {

class RatioReport : public benchmark::ConsoleReporter {
 public:
  // `before` is the path of an earlier run's JSON output, or empty.
  RatioReport(OutputOptions options, std::string before);

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  // The least wall time of each timing in milliseconds, by its name ("BM_Form6Draw").
  std::map<std::string, double> least_;
  std::string beforePath_;
};

}  // namespace pricemaps::bench
