#include "maps/map_evaluation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "maps/map_tables.h"

namespace pricemaps {

double RisingBranch(const ModelState& m, double a, double b, double c, double x) {
  return c + (m.h * (x - a)) / (b - a);
}

double HalfRisingBranch(const ModelState& m, double a, double b, double c, double x) {
  return c + (m.h * (x - a)) / ((b - a) * 2);
}

double FallingBranch(const ModelState& m, double a, double b, double c, double x) {
  return c + (m.h * (-(x - a))) / (b - a);
}

int UnitCell(double x) {
  if (!(x >= 0)) return 1;  // below 0 or NaN
  const double scaled = 200 * x;
  // Compared as a double first, so a huge x never reaches the conversion to int. Below that the
  // product is in [0, 200), where the conversion's truncation is the floor.
  if (scaled >= NN) return NN;
  return static_cast<int>(scaled) + 1;
}

namespace {

// One map at x of cell j (x in [0, 1]), walking the slots of the cell one by one.
double WalkCell(const ModelState& m, const MapTables& t, int j, double x) {
  const auto& minTarget = t.minTarget;
  const auto& maxTarget = t.maxTarget;
  const auto& W = t.W;
  const auto& firstBranch = t.firstBranch;
  const auto& lastBranch = t.lastBranch;
  const int A = minTarget(j);
  const int B = maxTarget(j);
  const int F = firstBranch(j);
  const int L = lastBranch(j);
  if (F < 1) return x;  // a cell without branches leaves its points in place

  const double h = m.h;
  double left = h * (j - 1);
  double right = left;
  double result = 0;  // unset
  for (int i = F; i <= std::min(L, 2 * NN); ++i) {
    right = right + h * W(j, i);
    if (x >= left && x < right) {
      if (i < j + A - 1) {
        // Slot i holds M(j, j + 2A - 2 - i) and falls from the top of that cell. When slot 2A-1
        // is the first positive one this is h*((j - 1) - (i - F)); counting from 2A - 1 instead
        // of F keeps the map continuous when the entry next to the diagonal is 0.
        result = FallingBranch(m, left, right, h * ((j - 1) - (i - (2 * A - 1))), x);
      } else if (i < 2 * j - 1) {
        result = RisingBranch(m, left, right, h * (i - j), x);
      } else if (i == 2 * j - 1) {
        result = HalfRisingBranch(m, left, right, h * (j - 1), x);
      } else if (i == 2 * j) {
        result = HalfRisingBranch(m, left, right, h * ((j - 1) + 0.5), x);
      } else if (i <= j + B) {
        result = RisingBranch(m, left, right, h * (i - j - 1), x);
      } else {
        result = FallingBranch(m, left, right, h * (1 + 2 * B + j - i), x);
      }
    }
    // A point no slot has taken yet, or one at which its branch gives exactly 0, maps to itself.
    if (result == 0) result = x;
    left = right;
  }
  return result;
}

double WalkMap(const ModelState& m, const MapTables& t, double x) {
  // The maps act on [0, 1]; anything else stays where it is.
  if (!(x >= 0 && x <= 1)) return x;
  return WalkCell(m, t, UnitCell(x), x);
}

bool IsIndexed(const ModelState& m, const MapIndex& index) {
  return index.h == m.h && index.cells.size() == NN + 1;
}

// The bucket of x (in cell j) in an index's table: from x alone, kept within the cell's buckets.
inline int BucketOf(const MapIndex& index, int j, double x) {
  const int perCell = index.bucketsPerCell;
  const double place = x * (static_cast<double>(NN) * perCell);
  const int bucket = place < NN * perCell ? static_cast<int>(place) : NN * perCell - 1;
  return std::clamp(bucket, (j - 1) * perCell, j * perCell - 1);
}

// `first` when `pick` is true, else `second`, by a mask instead of a jump. The picks below
// depend on the random step's coin toss and on where in its bucket a point falls, both of which
// a jump would mispredict about every other time, and the compiler turns a plain conditional
// choice of these values into a jump.
inline int MaskPick(bool pick, int first, int second) {
  const int mask = -static_cast<int>(pick);
  return (first & mask) | (second & ~mask);
}

inline MapIndex::Slot MaskPick(bool pick, MapIndex::Slot first, MapIndex::Slot second) {
  const auto bits = [](MapIndex::Slot slot) { return std::bit_cast<std::uint32_t>(slot); };
  const std::uint32_t mask = -static_cast<std::uint32_t>(pick);
  return std::bit_cast<MapIndex::Slot>((bits(first) & mask) | (bits(second) & ~mask));
}

inline double MaskPick(bool pick, double first, double second) {
  const std::uint64_t mask = -static_cast<std::uint64_t>(pick);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(first) & mask) |
                               (std::bit_cast<std::uint64_t>(second) & ~mask));
}

template <class T>
inline T* MaskPick(bool pick, T* first, T* second) {
  const std::uintptr_t mask = -static_cast<std::uintptr_t>(pick);
  return reinterpret_cast<T*>((reinterpret_cast<std::uintptr_t>(first) & mask) |
                              (reinterpret_cast<std::uintptr_t>(second) & ~mask));
}

// How a lookup finds the slot of a point once its bucket has said where to start.
enum class SlotSearch {
  // Compare with the next end, then read the slot found: fewest reads, for one map evaluation
  // after another whose points do not wait for each other.
  kCompareThenRead,
  // Read both slots the bucket may hold before the comparison says which, and pick by masks: the
  // reads need not wait for the comparison, which shortens a random step, whose next point waits
  // for this one.
  kReadBothThenPick,
};

// One map at x of cell j (x in [0, 1]), from its index: the slot that holds x is searched from
// slot k of the cell, where x's bucket points, and only its branch is evaluated, with the walk's
// expression on the walk's own running ends, so the value is the walk's to the last bit. `walk`
// gives the map's tables for a cell the index leaves to the walk.
template <SlotSearch kSearch, class Tables>
inline double LookUpCell(const ModelState& m, const MapIndex::Cell& cell, const double* allBounds,
                         const MapIndex::Slot* branches, int k, Tables walk, int j, double x) {
  if (cell.mode != MapIndex::CellMode::kIndexed) [[unlikely]] {
    if (cell.mode == MapIndex::CellMode::kStill) return x;
    return WalkCell(m, walk(), j, x);
  }
  // A point left of the cell's first slot (200·x rounded up into this cell) or right of its
  // last end is held by no slot.
  if (!(x >= cell.first && x < cell.last)) [[unlikely]] return x;
  const double* bounds = allBounds + cell.bound;
  const MapIndex::Slot* slots = branches + cell.branch;
  while (x < bounds[k - 1]) [[unlikely]] --k;
  // Most buckets hold at most one slot end: the slot is k or the next one, found without a jump.
  double a = 0;
  double b = 0;
  MapIndex::Slot slot;
  if constexpr (kSearch == SlotSearch::kReadBothThenPick) {
    const double lower = bounds[k - 1];
    const double end = bounds[k];
    const double upper = bounds[k + 1];
    const bool next = x >= end;
    a = MaskPick(next, end, lower);
    b = MaskPick(next, upper, end);
    slot = MaskPick(next, slots[k], slots[k - 1]);
    k += next;
  } else {
    k += x >= bounds[k];
    a = bounds[k - 1];
    b = bounds[k];
    slot = slots[k - 1];
  }
  if (x >= b) [[unlikely]] {
    while (x >= bounds[k]) ++k;
    a = bounds[k - 1];
    b = bounds[k];
    slot = slots[k - 1];
  }
  // The falling branch's h·(−(x − a))/(b − a) is h·(x − a)/((b − a)·−1) exactly: negating is
  // exact, and so is each rounding of a negated operand.
  const double h = m.h;
  const double value =
      h * (0.5 * slot.twiceHeight) + (h * (x - a)) / ((b - a) * slot.divisorScale);
  // A branch value of exactly 0 gives the point itself, as in the walk.
  return value == 0 ? x : value;
}

double LookUpMap(const ModelState& m, const MapIndex& index, MapTables (*tables)(const ModelState&),
                 double x) {
  if (!(x >= 0 && x <= 1)) return x;
  const int j = UnitCell(x);
  if (!IsIndexed(m, index)) [[unlikely]] return WalkCell(m, tables(m), j, x);
  return LookUpCell<SlotSearch::kCompareThenRead>(
      m, index.cells[j], index.bounds.data(), index.branches.data(),
      index.buckets[BucketOf(index, j, x)], [&] { return tables(m); }, j, x);
}

}  // namespace

double UpMap(const ModelState& m, double x) { return LookUpMap(m, m.upIndex, UpTables, x); }

double DownMap(const ModelState& m, double x) { return LookUpMap(m, m.downIndex, DownTables, x); }

double RandomStep(ModelState& m, double x) { return RandomStep(m, m.random, x); }

double RandomStep(const ModelState& m, RandomSource& random, double x) {
  const int j = UnitCell(x);
  const double r = random.Next();
  if (!(x >= 0 && x <= 1)) return x;
  const bool up = r < m.probUp(j);
  if (!IsIndexed(m, m.upIndex) || !IsIndexed(m, m.downIndex)) [[unlikely]] {
    return WalkCell(m, up ? UpTables(m) : DownTables(m), j, x);
  }
  // Up or down is a coin toss, which a branch would mispredict every other step, and it waits
  // for the cell's probability: meanwhile both maps find where to start their search, and the
  // one tossed is picked by a mask, without a branch.
  const MapIndex& upIndex = m.upIndex;
  const MapIndex& downIndex = m.downIndex;
  const int upStart = upIndex.buckets[BucketOf(upIndex, j, x)];
  const int downStart = downIndex.buckets[BucketOf(downIndex, j, x)];
  const MapIndex::Cell* cell = MaskPick(up, &upIndex.cells[j], &downIndex.cells[j]);
  const double* bounds = MaskPick(up, upIndex.bounds.data(), downIndex.bounds.data());
  const MapIndex::Slot* branches = MaskPick(up, upIndex.branches.data(), downIndex.branches.data());
  const int start = MaskPick(up, upStart, downStart);
  return LookUpCell<SlotSearch::kReadBothThenPick>(
      m, *cell, bounds, branches, start, [&] { return up ? UpTables(m) : DownTables(m); }, j, x);
}

double WalkUpMap(const ModelState& m, double x) { return WalkMap(m, UpTables(m), x); }

double WalkDownMap(const ModelState& m, double x) { return WalkMap(m, DownTables(m), x); }

double WalkRandomStep(ModelState& m, double x) {
  const int j = UnitCell(x);
  const double r = m.random.Next();
  if (r < m.probUp(j)) return WalkUpMap(m, x);
  return WalkDownMap(m, x);
}

double CentPrice(const ModelState& m, double x) { return std::floor(m.KK * (x * 100)) / 100; }

double MaxOf(double a, double b) { return b > a ? b : a; }

double MinOf(double a, double b) { return b > a ? a : b; }

}  // namespace pricemaps
