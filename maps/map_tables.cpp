/*
 * Turns each chain matrix, up and down, into the slot tables from which the piecewise linear maps
 * are evaluated. Row j's positive entries give its target range, then the slot widths, then the
 * first and last slot in use. The lookup index is built last because it reads all five tables.
 */
#include "maps/map_tables.h"

#include "maps/map_index_builder.h"

namespace pricemaps {

namespace {

// The five tables of one map, built from the chain matrix M of that map.
void BuildMap(const Grid<double, NN, NN>& M, Table<int, 1, NN>& minTarget,
              Table<int, 1, NN>& maxTarget, Grid<double, NN, 2 * NN>& W,
              Table<int, 1, NN>& firstBranch, Table<int, 1, NN>& lastBranch) {
  for (int j = 1; j <= NN; ++j) {
    minTarget(j) = 0;
    maxTarget(j) = 0;
  }
  for (int j = 1; j <= NN; ++j) {
    // Scanning downwards leaves the smallest positive column, and 0 stays when the row has none.
    for (int k = NN; k >= 1; --k)
      if (M(j, k) > 0) minTarget(j) = k;
    for (int k = 1; k <= NN; ++k)
      if (M(j, k) > 0) maxTarget(j) = k;
  }

  W.Fill(0);
  for (int j = 1; j <= NN; ++j) {
    const int A = minTarget(j);
    const int B = maxTarget(j);
    W(j, 2 * j) = M(j, j) / 2;
    W(j, 2 * j - 1) = M(j, j) / 2;
    // A row without a positive entry has no target cells, so it gets no blocks beside the
    // diagonal (they would start at state 0).
    if (A == 0) continue;
    // Each entry is halved over two mirrored slots, so the branches climb and then return: with j
    // = 3 and B = 5, column 4 gets slots 7 and 10, column 5 gets 8 and 9.
    if (B > j) {
      for (int i = 1; i <= B - j; ++i) {
        W(j, 2 * j + i) = M(j, j + i) / 2;
        W(j, 2 * B + 1 - i) = M(j, j + i) / 2;
      }
    }
    // With j = 5 and A = 3, column 4 gets slots 8 and 5, column 3 gets 7 and 6.
    if (A < j) {
      for (int i = 1; i <= j - A; ++i) {
        W(j, 2 * j - 1 - i) = M(j, j - i) / 2;
        W(j, 2 * A - 2 + i) = M(j, j - i) / 2;
      }
    }
  }

  for (int j = 1; j <= NN; ++j) {
    firstBranch(j) = 0;
    lastBranch(j) = 0;
  }
  for (int j = 1; j <= NN; ++j) {
    // A firstBranch left at 0 makes the cell keep its points in place.
    for (int i = 2 * NN; i >= 1; --i)
      if (W(j, i) > 0) firstBranch(j) = i;
    for (int i = 1; i <= 2 * NN; ++i)
      if (W(j, i) > 0) lastBranch(j) = i;
  }
}

}  // namespace

MapTables UpTables(const ModelState& m) {
  return {m.upMinTarget, m.upMaxTarget, m.upBranchWidth, m.upFirstBranch, m.upLastBranch};
}

MapTables DownTables(const ModelState& m) {
  return {m.downMinTarget, m.downMaxTarget, m.downBranchWidth, m.downFirstBranch,
          m.downLastBranch};
}

void BuildUpMap(ModelState& m) {
  BuildMap(m.upMatrix, m.upMinTarget, m.upMaxTarget, m.upBranchWidth, m.upFirstBranch,
           m.upLastBranch);
  IndexMap(m, UpTables(m), m.upIndex);
}

void BuildDownMap(ModelState& m) {
  BuildMap(m.downMatrix, m.downMinTarget, m.downMaxTarget, m.downBranchWidth,
           m.downFirstBranch, m.downLastBranch);
  IndexMap(m, DownTables(m), m.downIndex);
}

}  // namespace pricemaps
