#pragma once
// The transitions of a series of cells, counted once: every likelihood of the series, under any
// chain, is a sum over these counts, so a fit reads the series once and never again.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pricemaps::analysis {

// One pair of cells that the series steps between, with how often and where first.
struct TransitionCount {
  int from = 0;  // cells 1..200
  int to = 0;
  std::uint64_t count = 0;
  std::size_t firstStep = 0;  // the first step t (from entry t to entry t + 1 of the series)
};

struct TransitionCounts {
  std::vector<TransitionCount> pairs;  // in increasing (from, to), each pair once, counts above 0
  std::uint64_t transitions = 0;       // the steps of the series: one less than its entries
  int widestJump = 0;                  // the largest |to - from| of any step
  std::size_t widestJumpStep = 0;      // the first step that jumps that far
  int firstCell = 0;                   // the cell the series starts in (0 for an empty series)
};

// The counts of a series of cells 1..200; a cell outside that range is refused with
// std::invalid_argument naming its entry.
TransitionCounts CountTransitions(const std::vector<int>& cells);

// The number of rows the series leaves (cells that some step starts from).
int RowsLeft(const TransitionCounts& counts);

}  // namespace pricemaps::analysis
