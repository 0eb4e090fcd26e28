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
  std::size_t firstPlace = 0;  // the place (from 0) of the entry that the first such step arrives at
};

struct TransitionCounts {
  std::vector<TransitionCount> pairs;  // in increasing (from, to), each pair once, counts above 0
  std::uint64_t transitions = 0;       // the steps counted: one less than the entries, less the gaps
  int widestJump = 0;                  // the largest |to - from| of any step
  std::size_t widestJumpPlace = 0;     // the place of the entry the first step that far arrives at
  int firstCell = 0;                   // the cell the series starts in (0 for an empty series)
};

// The counts of a series of cells 1..200; a cell outside that range is refused with
// std::invalid_argument naming its entry. `gapsBefore` holds, in increasing order, the places of
// the entries that follow a gap (a value skipped while reading): no step is counted across one.
TransitionCounts CountTransitions(const std::vector<int>& cells, const std::vector<std::size_t>& gapsBefore = {});

// The number of rows the series leaves (cells that some step starts from).
int RowsLeft(const TransitionCounts& counts);

}  // namespace pricemaps::analysis
