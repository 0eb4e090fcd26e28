#pragma once
// The models the timings run on: the start values at band half-width s = 13, or a wide band of
// s = 50 whose coefficients sum to 0.95, with the target law and the whole chain built.

#include <memory>

#include "model/model_state.h"

namespace pricemaps::bench {

std::unique_ptr<ModelState> BuiltModel(int s);

// Writes the same state into an existing record (the windows' registry holds a reference to it).
void BuildModelInto(ModelState& m, int s);

}  // namespace pricemaps::bench
