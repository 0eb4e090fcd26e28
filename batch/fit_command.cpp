/*
 * Counts the visits of a simulated run, measures them against the target law and prints a header
 * and one row, writing nothing until both steps are done.
 */
#include "batch/fit_command.h"

#include <ostream>

#include "batch/csv_writer.h"
#include "maps/independent_chains.h"
#include "model/density_fit.h"

namespace pricemaps::batch {

bool WriteFitCsv(ModelState& m, double initial, std::uint64_t steps, int chains, int threads,
                 std::ostream& out, const StopCheck& stop) {
  Table<double, 1, NN> counts;
  // The counts are used only after a complete run; a stopped one returns before the header, so no
  // half table appears.
  if (!CountVisitsOfChains(m, initial, steps, chains, threads, counts, stop)) return false;
  const DensityFit fit = MeasureDensityFit(m, counts);
  out << "steps,total_variation,kolmogorov,largest_cell_difference\n";
  // The cast prints the step count as a whole number: a double of 1000000 would come out as 1e+06
  // under the stream's default format.
  out << static_cast<std::uint64_t>(fit.steps) << ',' << CsvNumberText(fit.totalVariation) << ','
      << CsvNumberText(fit.kolmogorov) << ',' << CsvNumberText(fit.largestCellDifference)
      << '\n';
  // A failed stream gives false as well, so the return value alone does not tell a stop from a
  // write error.
  return static_cast<bool>(out);
}

}  // namespace pricemaps::batch
