#pragma once
// Builds the lookup index of one map from its five branch tables (see model/map_index.h).

#include "model/map_index.h"
#include "model/model_state.h"

namespace pricemaps {

// Rewrites `index` whole; its storage is kept for the new index, so a rebuild allocates nothing
// once the index has been as large.
void IndexMap(const ModelState& m, const Table<int, 1, NN>& minTarget,
              const Table<int, 1, NN>& maxTarget, const Grid<double, NN, 2 * NN>& W,
              const Table<int, 1, NN>& firstBranch, const Table<int, 1, NN>& lastBranch,
              MapIndex& index);

}  // namespace pricemaps
