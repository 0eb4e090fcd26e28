/*
 * Adds tables of ratios to the normal console output of the benchmarks. While the timings run,
 * ReportRuns reduces them to one figure per run name, the least wall time in milliseconds, kept in
 * least_. Finalize then looks the names of the fixed tables up in that map, so it has to come
 * after the last ReportRuns. An earlier run's JSON is reduced to a map of the same form, which
 * lets both runs go through the same lookups. Goals are printed as text beside the ratios and are
 * not tested.
 */
#include "bench/ratio_report.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace pricemaps::bench {

namespace {

// One common unit lets timings registered in different units be divided by each other: 1500 us and
// 1.5 ms both become 1.5.
double Milliseconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond: return value / 1e6;
    case benchmark::kMicrosecond: return value / 1e3;
    case benchmark::kMillisecond: return value;
    case benchmark::kSecond: return value * 1e3;
  }
  return value;
}

// The same conversion for the unit names in the JSON output; "ms" and any unknown text leave the
// value unchanged.
double Milliseconds(double value, const QString& unit) {
  if (unit == QLatin1String("ns")) return value / 1e6;
  if (unit == QLatin1String("us")) return value / 1e3;
  if (unit == QLatin1String("s")) return value * 1e3;
  return value;
}

// emplace leaves an existing entry alone, so a second figure has to be compared by hand: 5.2, then
// 4.8, then 5.0 leaves 4.8.
void KeepLeast(std::map<std::string, double>& least, const std::string& name, double ms) {
  auto [place, added] = least.emplace(name, ms);
  if (!added) place->second = std::min(place->second, ms);
}

// The least wall time of each timing of an earlier run's JSON output (every repetition, or the
// "min" figure when only aggregates were written).
std::map<std::string, double> ReadLeast(const std::string& path) {
  std::map<std::string, double> least;
  QFile file(QString::fromStdString(path));
  // An unreadable file does not stop the report: the map stays empty, the ratios before show "-"
  // and the last table gets no rows.
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "Cannot read %s: %s\n", path.c_str(),
                 file.errorString().toLocal8Bit().constData());
    return least;
  }
  // Text that is not valid JSON, or has no "benchmarks" array, gives an empty array here and so an
  // empty map, without a message.
  const QJsonArray runs =
      QJsonDocument::fromJson(file.readAll()).object().value("benchmarks").toArray();
  for (const QJsonValue& value : runs) {
    const QJsonObject run = value.toObject();
    if (run.value("error_occurred").toBool()) continue;
    const bool aggregate = run.value("run_type").toString() == QLatin1String("aggregate");
    // The other aggregates must stay out: a standard deviation of 0.1 ms would otherwise pass for
    // the least time of a 10 ms timing.
    if (aggregate && run.value("aggregate_name").toString() != QLatin1String("min")) continue;
    // Keyed by run_name, which repetitions and aggregates of a timing share, and not by name,
    // where an aggregate carries a suffix such as "_min".
    KeepLeast(least, run.value("run_name").toString().toStdString(),
              Milliseconds(run.value("real_time").toDouble(), run.value("time_unit").toString()));
  }
  return least;
}

// One row of the ratio table. The names are compared literally with the full run name, including
// arguments and suffixes such as "/iterations:3/real_time".
struct Pair {
  const char* what;
  const char* numerator;
  const char* denominator;
  const char* goal;  // empty when the ratio is only shown
  // The default lets rows without a subtraction leave this entry out.
  const char* less = "";  // a timing taken off the numerator first, if any
};

// A change to a timing's Name, Arg, Iterations or UseRealTime changes its run name and has to be
// repeated here, since a row whose names are not found is left out silently. Most ratios are
// better when small; the bootstrap row has the single thread on top, so there a larger figure is
// better.
const Pair kPairs[] = {
    {"RandomStep / alias sampler, s = 13", "BM_RandomSteps300000/s:13", "BM_AliasSteps300000/s:13",
     "at most 3.5"},
    {"RandomStep / alias sampler, s = 50", "BM_RandomSteps300000/s:50", "BM_AliasSteps300000/s:50",
     "at most 4"},
    {"RandomStep / lean alias sampler, s = 13", "BM_RandomSteps300000/s:13",
     "BM_LeanAliasSteps300000/s:13", "at most 3.5"},
    {"RandomStep / lean alias sampler, s = 50", "BM_RandomSteps300000/s:50",
     "BM_LeanAliasSteps300000/s:50", "at most 4"},
    {"Form4 Draw of 1000000 / its 1000000 RandomSteps", "BM_Form4Draw/iterations:1000000",
     "BM_Form4DrawSteps/iterations:1000000", "at most 2"},
    {"Form4 Draw of 10000000 / its 10000000 RandomSteps", "BM_Form4Draw/iterations:10000000",
     "BM_Form4DrawSteps/iterations:10000000", "at most 2"},
    {"path 10000000 > file / density 10000000", "BM_BatchPath/steps:10000000/real_time",
     "BM_BatchDensity/steps:10000000/real_time", "at most 2.5"},
    {"plot path 1000000 f.png / density 1000000", "BM_BatchPlotPath/steps:1000000/real_time",
     "BM_BatchDensity/steps:1000000/real_time", "at most 2.5"},
    {"estimate of 10000000 rows / plain from_chars reader", "BM_BatchEstimate/rows:10000000/real_time",
     "BM_PlainSeriesReader/rows:10000000/real_time", "at most 1.2"},
    {"estimate of 10000000 rows / plain reader counting transitions", "BM_BatchEstimate/rows:10000000/real_time",
     "BM_PlainSeriesTransitions/rows:10000000/real_time", ""},
    {"RandomStep less the program's draws / lean alias sampler, s = 13",
     "BM_RandomSteps300000/s:13", "BM_LeanAliasSteps300000/s:13", "", "BM_ProgramDraws300000"},
    {"RandomStep less the program's draws / lean alias sampler, s = 50",
     "BM_RandomSteps300000/s:50", "BM_LeanAliasSteps300000/s:50", "", "BM_ProgramDraws300000"},
    {"Form4 Draw of 1000000 / bare rasterising", "BM_Form4Draw/iterations:1000000",
     "BM_BareRasterising/segments:1000000", "at most 1.3"},
    {"walk / lookup, 300000 random steps, s = 13", "BM_WalkSteps300000/s:13",
     "BM_RandomSteps300000/s:13", ""},
    {"walk / lookup, 300000 random steps, s = 50", "BM_WalkSteps300000/s:50",
     "BM_RandomSteps300000/s:50", ""},
    {"walk / lookup, UpMap, s = 50", "BM_WalkUpMap/s:50", "BM_UpMap/s:50", ""},
    {"walk / lookup, DownMap, s = 50", "BM_WalkDownMap/s:50", "BM_DownMap/s:50", ""},
    {"passage: state reduction / double LU, s = 13", "BM_PassageStateReduction/s:13", "BM_PassageLU/s:13",
     "at most 3"},
    {"passage: state reduction / double LU, s = 50", "BM_PassageStateReduction/s:50", "BM_PassageLU/s:50",
     "at most 3"},
    {"hitting: state reduction / double LU, s = 13", "BM_HittingStateReduction/s:13", "BM_HittingLU/s:13",
     "at most 3"},
    {"hitting: state reduction / double LU, s = 50", "BM_HittingStateReduction/s:50", "BM_HittingLU/s:50",
     "at most 3"},
    {"one likelihood evaluation / one chain build, s = 13", "BM_LikelihoodEvaluation/s:13",
     "BM_ModelChainBuild/s:13", "at most 2"},
    {"constant-shape fit of 1000000 prices, s = 13, one core / reading them",
     "BM_DynamicsFit/prices:1000000/iterations:3/real_time", "BM_ReadPrices/prices:1000000/real_time", "at most 3"},
    {"bootstrap of 150 refits, 1 thread / every core (the speed-up)",
     "BM_DynamicsBootstrap/threads:1/iterations:1/real_time", "BM_DynamicsBootstrap/threads:all/iterations:1/real_time",
     "at least 0.7 x the cores"},
};

// The handlers that run on one press, each to take at most one frame.
const char* const kHandlers[] = {
    "BM_Form3Draw/s:13",         "BM_Form3Draw/s:50",        "BM_Form6Draw",
    "BM_Form4Draw/iterations:1000", "BM_Form4EmpiricalDensity", "BM_Form2Continue",
};
constexpr double kFrameMs = 16;

// The before/after goals; every other timing in both runs is shown without one.
const std::pair<const char*, const char*> kSpeedUpGoals[] = {
    {"BM_Form4EmpiricalDensity", "at least 2"},
    {"BM_Form3Draw/s:50", "at least 1.5"},
};

}  // namespace

// The path is only stored here and the file is opened in Finalize, so a wrong path shows up after
// the timings have run.
RatioReport::RatioReport(OutputOptions options, std::string before)
    : ConsoleReporter(options), beforePath_(std::move(before)) {}

void RatioReport::ReportRuns(const std::vector<Run>& runs) {
  // The base class prints the usual console lines first; the loop below only collects figures.
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // Single repetitions and the "min" aggregate both pass, so a figure is found whether or not
    // the timing was repeated.
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min") continue;
    // The adjusted time is per iteration and already in the run's own unit, so that unit has to go
    // into the conversion.
    KeepLeast(least_, run.run_name.str(), Milliseconds(run.GetAdjustedRealTime(), run.time_unit));
  }
}

void RatioReport::Finalize() {
  auto& out = GetOutputStream();
  // A wall time is not negative, so -1 can stand for a timing that was not run, for instance
  // because a filter left it out.
  auto find = [](const std::map<std::string, double>& figures, const char* name) {
    const auto place = figures.find(name);
    return place == figures.end() ? -1.0 : place->second;
  };
  char line[512];
  // With an earlier run, each ratio of that run too (its own figures paired the same way).
  const std::map<std::string, double> before =
      beforePath_.empty() ? std::map<std::string, double>{} : ReadLeast(beforePath_);
  out << "\nRatios of this run (least wall time of the repetitions, ms):\n\n";
  if (beforePath_.empty()) {
    out << "| ratio | numerator | denominator | ratio | goal |\n|---|---:|---:|---:|---|\n";
  } else {
    out << "| ratio | numerator | denominator | ratio | ratio before | goal |\n"
           "|---|---:|---:|---:|---:|---|\n";
  }
  for (const Pair& pair : kPairs) {
    // The numerator, less the timing it is to be taken off, in the figures of one run.
    auto numerator = [&](const std::map<std::string, double>& figures) {
      // With a whole of 10 ms, a part of 2 ms and a denominator of 2 ms the ratio is (10 - 2) / 2
      // = 4. If either figure is missing the result is -1, so that an unreduced time is not shown
      // under a label that says "less".
      const double whole = find(figures, pair.numerator);
      if (*pair.less == '\0' || whole < 0) return whole;
      const double part = find(figures, pair.less);
      return part < 0 ? -1.0 : whole - part;
    };
    const double top = numerator(least_);
    const double bottom = find(least_, pair.denominator);
    // This also drops a row whose subtracted part exceeds the whole, as the numerator is then
    // negative. A denominator of 0 is excluded because it divides.
    if (top < 0 || bottom <= 0) continue;
    const char* goal = *pair.goal != '\0' ? pair.goal : "-";
    if (beforePath_.empty()) {
      std::snprintf(line, sizeof line, "| %s | %.3f | %.3f | %.2fx | %s |\n", pair.what, top, bottom,
                    top / bottom, goal);
    } else {
      const double thenTop = numerator(before);
      const double thenBottom = find(before, pair.denominator);
      char then[32] = "-";
      // A pair the earlier run lacks keeps its row and shows "-" in this column, unlike a pair
      // missing from the present run.
      if (thenTop >= 0 && thenBottom > 0) std::snprintf(then, sizeof then, "%.2fx", thenTop / thenBottom);
      std::snprintf(line, sizeof line, "| %s | %.3f | %.3f | %.2fx | %s | %s |\n", pair.what, top,
                    bottom, top / bottom, then, goal);
    }
    out << line;
  }
  out << "\nHandlers against one frame (" << kFrameMs << " ms):\n\n";
  out << "| handler | ms | within a frame |\n|---|---:|---|\n";
  for (const char* handler : kHandlers) {
    const double ms = find(least_, handler);
    if (ms < 0) continue;
    // The unrounded time is compared, so 16.0004 ms prints as 16.000 and still gets NO.
    std::snprintf(line, sizeof line, "| %s | %.3f | %s |\n", handler, ms,
                  ms <= kFrameMs ? "yes" : "NO");
    out << line;
  }
  if (!beforePath_.empty()) {
    out << "\nBefore (" << beforePath_ << ") and now, ms:\n\n";
    out << "| timing | before | now | before / now | goal |\n|---|---:|---:|---:|---|\n";
    // The rows follow the map's order, by name, and only timings found in both runs appear.
    for (const auto& [name, now] : least_) {
      const double then = find(before, name.c_str());
      if (then < 0 || now <= 0) continue;
      const char* goal = "-";
      for (const auto& [goalName, text] : kSpeedUpGoals) {
        // `name` is a std::string, so this compares the text and not the pointers.
        if (name == goalName) goal = text;
      }
      // Before over now, so above 1 means faster: 12 ms before and 6 ms now print 2.00x.
      std::snprintf(line, sizeof line, "| %s | %.3f | %.3f | %.2fx | %s |\n", name.c_str(), then,
                    now, then / now, goal);
      out << line;
    }
  }
  out.flush();
  ConsoleReporter::Finalize();
}

}  // namespace pricemaps::bench
