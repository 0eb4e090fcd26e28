/*
 * Tallies the steps of a cell series in a dense NN by NN table, then lists the entries above 0 row
 * by row. RowsLeft relies on that order to count rows in one pass.
 */
#include "analysis/transition_counts.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "model/model_state.h"

namespace pricemaps::analysis {

TransitionCounts CountTransitions(const std::vector<int>& cells, const std::vector<std::size_t>& gapsBefore) {
  // The whole series is checked first, because the cells index the table below directly.
  for (std::size_t t = 0; t < cells.size(); ++t) {
    if (cells[t] < 1 || cells[t] > NN) {
      throw std::invalid_argument("entry " + std::to_string(t) + " of the series, " + std::to_string(cells[t]) +
                                  ", is no cell of 1 to " + std::to_string(NN));
    }
  }
  TransitionCounts counts;
  if (cells.empty()) return counts;
  counts.firstCell = cells[0];
  // A dense table while counting (one pass over a long series), compacted afterwards.
  std::vector<std::uint64_t> table(static_cast<std::size_t>(NN) * NN, 0);
  std::vector<std::size_t> first(static_cast<std::size_t>(NN) * NN, 0);
  // Only moves forward, so the places must increase: with {3, 1} the step arriving at 1 would
  // still be counted.
  std::size_t nextGap = 0;
  for (std::size_t t = 1; t < cells.size(); ++t) {
    while (nextGap < gapsBefore.size() && gapsBefore[nextGap] < t) ++nextGap;
    // Cells 5, 7, 9 with a gap before place 1 count only the step from 7 to 9.
    if (nextGap < gapsBefore.size() && gapsBefore[nextGap] == t) continue;
    ++counts.transitions;
    const std::size_t at = static_cast<std::size_t>(cells[t - 1] - 1) * NN + static_cast<std::size_t>(cells[t] - 1);
    if (table[at]++ == 0) first[at] = t;
    const int jump = std::abs(cells[t] - cells[t - 1]);
    // Strictly wider, so a tie keeps the earlier place.
    if (jump > counts.widestJump) {
      counts.widestJump = jump;
      counts.widestJumpPlace = t;
    }
  }
  for (int from = 1; from <= NN; ++from) {
    for (int to = 1; to <= NN; ++to) {
      const std::size_t at = static_cast<std::size_t>(from - 1) * NN + static_cast<std::size_t>(to - 1);
      if (table[at] > 0) counts.pairs.push_back({from, to, table[at], first[at]});
    }
  }
  return counts;
}

int RowsLeft(const TransitionCounts& counts) {
  int rows = 0;
  // 0 is no cell, so the first pair always opens a row.
  int last = 0;
  for (const TransitionCount& pair : counts.pairs) {
    if (pair.from != last) ++rows;
    last = pair.from;
  }
  return rows;
}

}  // namespace pricemaps::analysis
