#include "batch/csv_output.h"

#include <ostream>
#include <string>

#include "maps/map_evaluation.h"
#include "maps/visit_count.h"
#include "model/target_distribution.h"
#include "runfile/file_numbers.h"

namespace pricemaps::batch {
namespace {

// Long runs look at the stop check this often.
constexpr std::uint64_t kStopInterval = 65536;

std::string Text(double value) { return ShortestNumberText(value); }

bool ShouldStop(const StopCheck& stop, std::uint64_t step) {
  return step % kStopInterval == 0 && stop && stop();
}

}  // namespace

void WriteTargetCsv(const ModelState& m, std::ostream& out) {
  out << "cell,targetProb,density\n";
  for (int i = 1; i <= NN; ++i) {
    out << i << ',' << Text(m.targetProb(i)) << ',' << Text(LognormalDensity(m, m.priceStep * i)) << '\n';
  }
}

void WriteChainCsv(const ModelState& m, std::ostream& out) {
  for (int k = 1; k <= NN; ++k) {
    for (int j = 1; j <= NN; ++j) out << (j > 1 ? "," : "") << Text(m.transMatrix(k, j));
    out << '\n';
  }
}

void WriteSplitCsv(const ModelState& m, std::ostream& out) {
  out << "state,upMass,downMass,probUp,probDown\n";
  for (int i = 1; i <= NN; ++i) {
    out << i << ',' << Text(m.upMass(i)) << ',' << Text(m.downMass(i)) << ',' << Text(m.probUp(i))
        << ',' << Text(m.probDown(i)) << '\n';
  }
}

void WriteMapsCsv(const ModelState& m, const std::vector<double>& points, std::ostream& out) {
  out << "x,up,down\n";
  for (double x : points) out << Text(x) << ',' << Text(UpMap(m, x)) << ',' << Text(DownMap(m, x)) << '\n';
}

bool WritePathCsv(ModelState& m, double initial, std::uint64_t steps, std::ostream& out,
                  const StopCheck& stop) {
  out << "step,price\n";
  double x = StartPoint(m, initial);
  out << "0," << Text(m.KK * x) << '\n';
  for (std::uint64_t step = 1; step <= steps; ++step) {
    x = RandomStep(m, x);
    out << step << ',' << Text(m.KK * x) << '\n';
    // A closed or full output ends the run instead of drawing on unseen.
    if (!out || ShouldStop(stop, step)) return false;
  }
  return static_cast<bool>(out);
}

bool WriteDensityCsv(ModelState& m, double initial, std::uint64_t steps, std::ostream& out,
                     const StopCheck& stop) {
  Table<double, 1, NN> count;
  if (!CountVisits(m, initial, steps, count, stop)) return false;
  out << "cell,count\n";
  for (int i = 1; i <= NN; ++i) out << i << ',' << static_cast<std::uint64_t>(count(i)) << '\n';
  return static_cast<bool>(out);
}

}  // namespace pricemaps::batch
