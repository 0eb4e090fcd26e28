#pragma once
// The n-band transition matrix (n = 2s+1) in detailed balance with the target law.

#include "model/model_state.h"

namespace pricemaps {

// Builds transMatrix from s, c(1..s), d(1..s) and targetProb. The matrix is cleared first, so the
// result depends on the current inputs alone. A row whose entries overflow (coefficients far outside
// the band the windows describe, such as a large negative c(i)) becomes the identity row, so every
// entry is finite and every row sums to 1.
void BuildTransitionMatrix(ModelState& m);

}  // namespace pricemaps
