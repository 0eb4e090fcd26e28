#include "maps/map_index_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace pricemaps {

namespace {

// The branch of slot i of cell j, by the same tests in the same order as the walk over the slots.
MapIndex::Slot BranchOf(int j, int A, int B, int i) {
  auto shape = [](int twiceHeight, int divisorScale) {
    return MapIndex::Slot{static_cast<std::int16_t>(twiceHeight),
                          static_cast<std::int16_t>(divisorScale)};
  };
  if (i < j + A - 1) return shape(2 * ((j - 1) - (i - (2 * A - 1))), -1);
  if (i < 2 * j - 1) return shape(2 * (i - j), 1);
  if (i == 2 * j - 1) return shape(2 * (j - 1), 2);
  if (i == 2 * j) return shape(2 * (j - 1) + 1, 2);
  if (i <= j + B) return shape(2 * (i - j - 1), 1);
  return shape(2 * (1 + 2 * B + j - i), -1);
}

}  // namespace

void IndexMap(const ModelState& m, const MapTables& tables, MapIndex& index) {
  const auto& minTarget = tables.minTarget;
  const auto& maxTarget = tables.maxTarget;
  const auto& W = tables.W;
  const auto& firstBranch = tables.firstBranch;
  const auto& lastBranch = tables.lastBranch;
  index.h = m.h;
  index.cells.assign(NN + 1, MapIndex::Cell{});
  index.bounds.clear();
  index.branches.clear();
  const double h = m.h;
  for (int j = 1; j <= NN; ++j) {
    MapIndex::Cell& cell = index.cells[j];
    const int F = firstBranch(j);
    const int L = std::min(lastBranch(j), 2 * NN);
    if (F < 1) continue;  // no branches: every point stays
    if (F > L) {
      cell.mode = MapIndex::CellMode::kWalk;
      continue;
    }
    // The running ends, summed as the walk sums them; a slot whose end does not move covers
    // nothing and is left out.
    const auto firstBound = index.bounds.size();
    const auto firstSlot = index.branches.size();
    double left = h * (j - 1);
    double right = left;
    index.bounds.push_back(left);
    bool increasing = true;
    for (int i = F; i <= L; ++i) {
      right = right + h * W(j, i);
      if (!std::isfinite(right) || right < left) {
        increasing = false;
        break;
      }
      if (right > left) {
        index.bounds.push_back(right);
        index.branches.push_back(BranchOf(j, minTarget(j), maxTarget(j), i));
      }
      left = right;
    }
    const int count = static_cast<int>(index.branches.size() - firstSlot);
    if (!increasing || count == 0) {
      index.bounds.resize(firstBound);
      index.branches.resize(firstSlot);
      cell.mode = increasing ? MapIndex::CellMode::kStill : MapIndex::CellMode::kWalk;
      continue;
    }
    cell.mode = MapIndex::CellMode::kIndexed;
    cell.count = count;
    cell.bound = static_cast<std::int32_t>(firstBound);
    cell.branch = static_cast<std::int32_t>(firstSlot);
    cell.first = index.bounds[firstBound];
    cell.last = index.bounds[firstBound + count];
  }
  // One end and one slot more than any cell has: a lookup reads the slot after the one it
  // expects before it knows which of the two holds its point, also in the last indexed cell.
  index.bounds.push_back(std::numeric_limits<double>::infinity());
  index.branches.push_back(MapIndex::Slot{});
  // As many buckets to a cell as the power of two at or above the most slots a cell has: about
  // one slot end a bucket in the fullest cells, while the table of both maps stays small enough
  // for the cache even at the widest band.
  int most = 1;
  for (int j = 1; j <= NN; ++j) most = std::max(most, index.cells[j].count);
  const int perCell = static_cast<int>(std::bit_ceil(static_cast<unsigned>(most)));
  index.bucketsPerCell = perCell;
  index.buckets.assign(static_cast<std::size_t>(NN) * perCell, 1);
  // The buckets' left ends need not be exact: they only say where a search starts.
  const double bucketWidth = 1.0 / (static_cast<double>(NN) * perCell);
  for (int j = 1; j <= NN; ++j) {
    const MapIndex::Cell& cell = index.cells[j];
    if (cell.mode != MapIndex::CellMode::kIndexed) continue;
    // Each bucket starts its search at the slot that holds its left end; the search moves on
    // from there in either direction, so a bucket a rounding off only costs a step.
    const double* bounds = index.bounds.data() + cell.bound;
    int k = 1;
    for (int b = 0; b < perCell; ++b) {
      const int bucket = (j - 1) * perCell + b;
      const double bucketLeft = bucket * bucketWidth;
      while (k < cell.count && bucketLeft >= bounds[k]) ++k;
      index.buckets[bucket] = static_cast<std::uint16_t>(k);
    }
  }
}

}  // namespace pricemaps
