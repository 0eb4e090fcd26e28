#pragma once
// The tables of the piecewise-linear up and down maps, built from the up and down chains, and
// the view of one map's five tables that the evaluation, the index and the tests read them by.

#include "model/model_state.h"

namespace pricemaps {

// The five tables of one map.
struct MapTables {
  const Table<int, 1, NN>& minTarget;
  const Table<int, 1, NN>& maxTarget;
  const Grid<double, NN, 2 * NN>& W;  // the slots' widths
  const Table<int, 1, NN>& firstBranch;
  const Table<int, 1, NN>& lastBranch;
};

MapTables UpTables(const ModelState& m);
MapTables DownTables(const ModelState& m);

// Overwrite the five up-map (down-map) tables from upMatrix (downMatrix). A row with no positive
// entry gets no branches (its first and last branch stay 0) and its maps leave points in place.
// Each build also rebuilds the map's lookup index (upIndex, downIndex) from its new tables.
void BuildUpMap(ModelState& m);
void BuildDownMap(ModelState& m);

}  // namespace pricemaps
