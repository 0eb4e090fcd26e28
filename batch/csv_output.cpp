/*
 * Prints the model's figures and the results of its random walks as comma-separated tables. The
 * tables of the built model go through a CsvWriter in one pass over cells, matrix entries or
 * points. The path writes its rows while it walks, so a stopped run leaves a partial table,
 * whereas the density counts all visits first and prints afterwards.
 */
#include "batch/csv_output.h"

#include <ostream>

#include "batch/csv_writer.h"
#include "batch/path_rows_writer.h"
#include "maps/map_evaluation.h"
#include "maps/independent_chains.h"
#include "maps/visit_count.h"
#include "model/target_distribution.h"
#include "model/target_law_departure.h"

namespace pricemaps::batch {

void WriteTargetCsv(const ModelState& m, bool exact, std::ostream& out) {
  CsvWriter csv(out);
  csv.Text(exact ? "cell,targetProb,density,exact\n" : "cell,targetProb,density\n");
  // Worked out once before the loop; without `exact` this is a placeholder that no row reads.
  const Table<double, 1, NN> masses = exact ? ExactCellMasses(m.mu, m.sigma, m.KK) : Table<double, 1, NN>{};
  for (int i = 1; i <= NN; ++i) {
    csv.Whole(static_cast<std::uint64_t>(i));
    csv.Char(',');
    csv.Number(m.targetProb(i));
    csv.Char(',');
    csv.Number(LognormalDensity(m, m.priceStep * i));
    if (exact) {
      csv.Char(',');
      csv.Number(masses(i));
    }
    csv.Char('\n');
  }
  csv.Finish();
}

void WriteMatrixCsv(const Grid<double, NN, NN>& matrix, std::ostream& out) {
  CsvWriter csv(out);
  for (int k = 1; k <= NN; ++k) {
    for (int j = 1; j <= NN; ++j) {
      if (j > 1) csv.Char(',');
      csv.Number(matrix(k, j));
    }
    csv.Char('\n');
  }
  csv.Finish();
}

void WriteChainCsv(const ModelState& m, std::ostream& out) { WriteMatrixCsv(m.transMatrix, out); }

void WriteSplitCsv(const ModelState& m, std::ostream& out) {
  CsvWriter csv(out);
  csv.Text("state,upMass,downMass,probUp,probDown\n");
  for (int i = 1; i <= NN; ++i) {
    csv.Whole(static_cast<std::uint64_t>(i));
    // The order here must match the header's columns, since nothing else ties a value to its name.
    for (double value : {m.upMass(i), m.downMass(i), m.probUp(i), m.probDown(i)}) {
      csv.Char(',');
      csv.Number(value);
    }
    csv.Char('\n');
  }
  csv.Finish();
}

void WriteMapsCsv(const ModelState& m, const std::vector<double>& points, std::ostream& out) {
  CsvWriter csv(out);
  csv.Text("x,up,down\n");
  for (double x : points) {
    csv.Number(x);
    csv.Char(',');
    csv.Number(UpMap(m, x));
    csv.Char(',');
    csv.Number(DownMap(m, x));
    csv.Char('\n');
  }
  csv.Finish();
}

bool WritePathCsv(ModelState& m, double initial, std::uint64_t steps, std::ostream& out,
                  const StopCheck& stop) {
  out << "step,price\n";
  PathRowsWriter rows(out, 0);
  // The walk runs on x, and only the printed price is scaled by KK. The start point gets a row of
  // its own, so 3 steps give 4 rows.
  double x = StartPoint(m, initial);
  rows.Add(m.KK * x);
  for (std::uint64_t step = 1; step <= steps; ++step) {
    x = RandomStep(m, x);
    rows.Add(m.KK * x);
    // A closed or full output ends the run instead of drawing on unseen.
    if (step % kStopCheckSteps == 0 && (rows.Failed() || (stop && stop()))) {
      // The result is not needed: the run was cut short, so the answer is false either way.
      rows.Finish();
      return false;
    }
  }
  // A run shorter than kStopCheckSteps never reaches the check in the loop, so a failed output
  // shows only here.
  return rows.Finish();
}

bool WriteDensityCsv(ModelState& m, double initial, std::uint64_t steps, int chains, int threads,
                     std::ostream& out, const StopCheck& stop) {
  Table<double, 1, NN> count;
  if (!CountVisitsOfChains(m, initial, steps, chains, threads, count, stop)) return false;
  CsvWriter csv(out);
  csv.Text("cell,count\n");
  for (int i = 1; i <= NN; ++i) {
    csv.Whole(static_cast<std::uint64_t>(i));
    csv.Char(',');
    // Written as a whole number because the shortest form of a double would turn 100000 into
    // 1e+05.
    csv.Whole(static_cast<std::uint64_t>(count(i)));
    csv.Char('\n');
  }
  return csv.Finish();
}

}  // namespace pricemaps::batch
