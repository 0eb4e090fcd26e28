/*
 * Walks one random path and tallies the cell of each point before moving it, so a stopped run
 * keeps the counts made so far.
 */
#include "maps/visit_count.h"

#include "maps/map_evaluation.h"

namespace pricemaps {
bool CountVisits(ModelState& m, double initialPrice, std::uint64_t steps, Table<double, 1, NN>& counts,
                 const StopCheck& stop) {
  double x = StartPoint(m, initialPrice);
  for (std::uint64_t step = 1; step <= steps; ++step) {
    const int j = UnitCell(x);
    counts(j) = counts(j) + 1;
    x = RandomStep(m, x);
    if (step % kStopCheckSteps == 0 && stop && stop()) return false;
  }
  return true;
}

}  // namespace pricemaps
