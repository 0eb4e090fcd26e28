#include "analysis/transition_counts.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "model/model_state.h"

namespace pricemaps::analysis {

TransitionCounts CountTransitions(const std::vector<int>& cells) {
  for (std::size_t t = 0; t < cells.size(); ++t) {
    if (cells[t] < 1 || cells[t] > NN) {
      throw std::invalid_argument("entry " + std::to_string(t) + " of the series, " + std::to_string(cells[t]) +
                                  ", is no cell of 1 to " + std::to_string(NN));
    }
  }
  TransitionCounts counts;
  if (cells.empty()) return counts;
  counts.firstCell = cells[0];
  counts.transitions = cells.size() - 1;
  // A dense table while counting (one pass over a long series), compacted afterwards.
  std::vector<std::uint64_t> table(static_cast<std::size_t>(NN) * NN, 0);
  std::vector<std::size_t> first(static_cast<std::size_t>(NN) * NN, 0);
  for (std::size_t t = 0; t + 1 < cells.size(); ++t) {
    const std::size_t at = static_cast<std::size_t>(cells[t] - 1) * NN + static_cast<std::size_t>(cells[t + 1] - 1);
    if (table[at]++ == 0) first[at] = t;
    const int jump = std::abs(cells[t + 1] - cells[t]);
    if (jump > counts.widestJump) {
      counts.widestJump = jump;
      counts.widestJumpStep = t;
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
  int last = 0;
  for (const TransitionCount& pair : counts.pairs) {
    if (pair.from != last) ++rows;
    last = pair.from;
  }
  return rows;
}

}  // namespace pricemaps::analysis
