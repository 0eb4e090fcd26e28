#pragma once
// A lookup index over the branch tables of one map, so that an evaluation finds the slot that
// holds a point without walking every slot of its cell. It holds, per cell, the running slot
// ends exactly as the walk over the slots sums them (same additions in the same order), and per
// slot the start height and the kind of its branch; a table of small buckets points close to
// the slot of a point. The map's build writes it together with the five tables it is made
// from; a cell whose running ends are not increasing is marked to be walked slot by slot instead.

#include <cstdint>
#include <vector>

namespace pricemaps {

struct MapIndex {
  enum class CellMode : std::uint8_t {
    kStill,    // no slot covers any length: every point of the cell stays where it is
    kIndexed,  // look the slot up
    kWalk,     // ends not increasing (or not finite): walk the slots as the tables say
  };
  struct Cell {
    CellMode mode = CellMode::kStill;
    std::int32_t count = 0;   // slots that cover some length
    std::int32_t bound = 0;   // bounds[bound] is the cell's left end, then each slot's end
    std::int32_t branch = 0;  // branches[branch]: that of the first slot that counts
    double first = 0;         // the cell's left end and its last slot's end, as in bounds
    double last = 0;
    bool operator==(const Cell&) const = default;
  };
  // The branch of a slot that holds x from its left end a to its right end b: it starts at
  // height h·(twiceHeight/2), and its value changes by h·(x − a)/((b − a)·divisorScale), the
  // scale 1 for a rising branch, 2 for a half branch and −1 for a falling one. Four bytes a slot
  // keep a wide band's tables small enough for the cache.
  struct Slot {
    std::int16_t twiceHeight = 0;
    std::int16_t divisorScale = 1;
    bool operator==(const Slot&) const = default;
  };

  double h = 0;             // the cell width the ends were summed with; 0 until the first build
  std::vector<Cell> cells;  // indexed by cell 1..200 (entry 0 unused)
  // Both end with one entry more than the last cell uses (an infinite end, a plain slot), so a
  // lookup may read one slot past the one it expects.
  std::vector<double> bounds;
  std::vector<Slot> branches;
  // The unit interval in equal buckets, bucketsPerCell to each cell (cell j's are the
  // (j − 1)·bucketsPerCell-th on): for each, the number (1..count) of the cell's slot that holds
  // the bucket's left end, or its nearest slot. A point's bucket comes from the point alone, so
  // the lookup of both maps can start before the random step has chosen one.
  int bucketsPerCell = 1;
  std::vector<std::uint16_t> buckets;

  bool operator==(const MapIndex&) const = default;
};

}  // namespace pricemaps
