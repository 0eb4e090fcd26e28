#pragma once
// Whether a path from a start price can ever move. A path moves from its point x only by the up
// and the down map, so where both give x back it stays at x for ever. That is so above 1 and
// below 0, where no map moves a point (model/input_rules.h, StartAboveRangeWarning); and at the
// ends of the cells, the points k/200, which both maps keep where they are, 1 itself among them:
// exactly, as the maps are computed, for most models (a start at KK - 0.0001 has the point 1, a
// start at KK/2 - 0.0001 the point 1/2). Where rounding leaves a map's value a hair off such a
// point, the path leaves it, and nothing is to be said. A chain that never moves (c(1) = 0 with
// s = 1) keeps every point.

#include "model/input_rules.h"
#include "model/model_state.h"
#include "model/outcome.h"

namespace pricemaps {

// A success, with the warning for a path from v that never moves as its note (the short reason
// the window's), or with no note when the path moves.
Outcome FixedStartWarning(const ModelState& m, double v);

}  // namespace pricemaps
