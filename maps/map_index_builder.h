#pragma once
// Builds the lookup index of one map (model/map_index.h) from its five branch tables.

#include "maps/map_tables.h"
#include "model/map_index.h"
#include "model/model_state.h"

namespace pricemaps {

// Rewrites `index` whole; its storage is kept for the new index, so a rebuild allocates nothing
// once the index has been as large.
void IndexMap(const ModelState& m, const MapTables& tables, MapIndex& index);

}  // namespace pricemaps
