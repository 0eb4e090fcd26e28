#pragma once
// Builds the lookup index of one map from its five branch tables (see model/map_index.h).

#include "model/map_index.h"
#include "model/model_state.h"

namespace pricemaps {

MapIndex IndexMap(const ModelState& m, const Table<int, 1, NN>& minTarget,
                  const Table<int, 1, NN>& maxTarget, const Grid<double, NN, 2 * NN>& W,
                  const Table<int, 1, NN>& firstBranch, const Table<int, 1, NN>& lastBranch);

}  // namespace pricemaps
