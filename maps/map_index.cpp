#include "maps/map_index.h"

#include <algorithm>
#include <bit>
#include <cmath>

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

MapIndex IndexMap(const ModelState& m, const Table<int, 1, NN>& minTarget,
                  const Table<int, 1, NN>& maxTarget, const Grid<double, NN, 2 * NN>& W,
                  const Table<int, 1, NN>& firstBranch, const Table<int, 1, NN>& lastBranch) {
  MapIndex index;
  index.h = m.h;
  index.cells.resize(NN + 1);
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
    cell.bucket = static_cast<std::int32_t>(index.buckets.size());
    cell.bucketCount = static_cast<std::int32_t>(std::bit_ceil(static_cast<unsigned>(count)) * 2);
    const double* bounds = index.bounds.data() + firstBound;
    const double length = bounds[count] - bounds[0];
    const double perLength = cell.bucketCount / length;
    cell.bucketsPerLength = std::isfinite(perLength) ? perLength : 0;
    cell.bucketOffset = bounds[0] * cell.bucketsPerLength;
    cell.first = bounds[0];
    cell.last = bounds[count];
    // Each bucket starts its search at the slot that holds its left end; the search moves on
    // from there in either direction, so a bucket a rounding off only costs a step.
    int k = 1;
    for (int b = 0; b < cell.bucketCount; ++b) {
      const double bucketLeft = bounds[0] + length * b / cell.bucketCount;
      while (k < count && bucketLeft >= bounds[k]) ++k;
      index.buckets.push_back(static_cast<std::uint16_t>(k));
    }
  }
  return index;
}

}  // namespace pricemaps
