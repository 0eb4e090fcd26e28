#pragma once
// The model a user meets after the lognormal window's "Continue" with the start values: the
// target law, the chain, the up/down split and the maps built. The state is large for a stack,
// so BuiltStartModel puts it on the heap.

#include <memory>

#include "model/model_state.h"

namespace pricemaps::testing {

// Sets the start values in `m` and builds the model from them.
void BuildStartModel(ModelState& m);

std::unique_ptr<ModelState> BuiltStartModel();

}  // namespace pricemaps::testing
