#pragma once
// The tables of the piecewise-linear up and down maps, built from the up and down chains.

#include "model/model_state.h"

namespace pricemaps {

// Overwrite the five up-map (down-map) tables from upMatrix (downMatrix). A row with no positive
// entry gets no branches (its first and last branch stay 0) and its maps leave points in place.
// Each build also rebuilds the map's lookup index (upIndex, downIndex) from its new tables.
void BuildUpMap(ModelState& m);
void BuildDownMap(ModelState& m);

}  // namespace pricemaps
