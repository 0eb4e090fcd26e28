// Timings of pricemaps-batch as a user runs it: the built program started with its arguments,
// standard output sent to a file (as "> file" does), timed from the start to the end of the
// process. The long path against the density of as many steps shows what writing the table
// costs beside the steps themselves; the plotted path against the density shows the drawing.
// estimate of a long series is timed against the plain reader of bench/plain_series_reader.h,
// which reads the same file in this process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_model.h"
#include "bench/plain_series_reader.h"
#include "bench/series_file.h"

extern char** environ;

namespace pricemaps::bench {
namespace {

// Runs pricemaps-batch with `args`, its standard output into `output` and its standard error
// into /dev/null; false unless it ended with status 0.
bool RunBatchTool(const std::vector<std::string>& args, const std::string& output) {
  std::vector<std::string> words{PRICEMAPS_BATCH_EXE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One command of the tool with N steps (the timing's argument), e.g. {"path"} or
// {"plot", "path"} (then the figure's file name follows N).
void RunTimed(benchmark::State& state, std::vector<std::string> command, bool figure) {
  QTemporaryDir dir;
  const std::string output = QDir(dir.path()).filePath(QStringLiteral("out.csv")).toStdString();
  command.push_back(std::to_string(state.range(0)));
  if (figure) command.push_back(QDir(dir.path()).filePath(QStringLiteral("path.png")).toStdString());
  for (auto _ : state) {
    if (!RunBatchTool(command, output)) {
      state.SkipWithError("pricemaps-batch failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BatchPath(benchmark::State& state) { RunTimed(state, {"path"}, false); }
BENCHMARK(BM_BatchPath)
    ->ArgName("steps")
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

void BM_BatchDensity(benchmark::State& state) { RunTimed(state, {"density"}, false); }
BENCHMARK(BM_BatchDensity)
    ->ArgName("steps")
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

void BM_BatchPlotPath(benchmark::State& state) { RunTimed(state, {"plot", "path"}, true); }
BENCHMARK(BM_BatchPlotPath)
    ->ArgName("steps")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

}  // namespace

const std::string& SeriesFile(std::int64_t rows) {
  static QTemporaryDir dir;
  static std::map<std::int64_t, std::string> files;
  auto [place, added] = files.emplace(rows, std::string());
  if (added) {
    const std::string file =
        QDir(dir.path()).filePath(QStringLiteral("series-%1.csv").arg(rows)).toStdString();
    if (RunBatchTool({"--seed", "3", "path", std::to_string(rows - 1)}, file)) place->second = file;
  }
  return place->second;
}

namespace {

// `pricemaps-batch estimate FILE` of the series. (Its peak memory is measured apart, with
// /usr/bin/time: a process started from this one inherits this one's resident set as its
// high-water mark.)
void BM_BatchEstimate(benchmark::State& state) {
  const std::string& file = SeriesFile(state.range(0));
  QTemporaryDir dir;
  const std::string output = QDir(dir.path()).filePath(QStringLiteral("estimate.csv")).toStdString();
  for (auto _ : state) {
    if (file.empty() || !RunBatchTool({"estimate", file}, output)) {
      state.SkipWithError("pricemaps-batch failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BatchEstimate)
    ->ArgName("rows")
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

// The plain reader of the same file, in this process: the prices only, and the prices counted
// into transitions between cells.
template <bool kTransitions>
void BM_PlainSeriesReader(benchmark::State& state) {
  const std::string& file = SeriesFile(state.range(0));
  for (auto _ : state) {
    const PlainSeries series = kTransitions ? PlainSeriesTransitions(file, 20) : PlainSeriesSum(file);
    if (series.prices != static_cast<std::uint64_t>(state.range(0))) {
      state.SkipWithError("the plain reader did not read every price");
      break;
    }
    benchmark::DoNotOptimize(series);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainSeriesReader<false>)
    ->Name("BM_PlainSeriesReader")
    ->ArgName("rows")
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);
BENCHMARK(BM_PlainSeriesReader<true>)
    ->Name("BM_PlainSeriesTransitions")
    ->ArgName("rows")
    ->Arg(10000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", LeastOf);

}  // namespace
}  // namespace pricemaps::bench
