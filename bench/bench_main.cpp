// The benchmark program: one QApplication on the offscreen platform (unless another one is
// asked for), so the window handlers run on real windows, then every timing, then the ratios
// (bench/ratio_report.h). Besides Google Benchmark's own options it takes --before=FILE, the JSON
// output (--benchmark_out=FILE --benchmark_out_format=json) of an earlier run to compare with.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <cstring>
#include <string>

#include "bench/ratio_report.h"

int main(int argc, char** argv) {
  // The plain offscreen platform has one screen of 800 x 800 pixels, on which the larger windows
  // shrink to fit and then draw smaller pictures than a user's: the timings run on the desktop
  // screen of the window tests instead.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PRICEMAPS_TEST_SCREENS "/desktop.json");
  }
  std::string before;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    constexpr const char* kBefore = "--before=";
    if (std::strncmp(argv[i], kBefore, std::strlen(kBefore)) == 0) {
      before = argv[i] + std::strlen(kBefore);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  pricemaps::bench::RatioReport report(isatty(STDOUT_FILENO) != 0
                                           ? benchmark::ConsoleReporter::OO_ColorTabular
                                           : benchmark::ConsoleReporter::OO_Tabular,
                                       before);
  benchmark::RunSpecifiedBenchmarks(&report);
  benchmark::Shutdown();
  return 0;
}
