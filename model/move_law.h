#pragma once
// The law of the one-step cell move of the model's chain when it runs in its target law:
// P(move = j) = sum over k of targetProb(k) transMatrix(k, k + j), for j = -50 .. 50.

#include <vector>

#include "model/model_state.h"

namespace pricemaps {

// Moves from -kMaxS to +kMaxS cells; the law of move j is at index j + kMaxS.
inline constexpr int kMoveLawSize = 2 * kMaxS + 1;

std::vector<double> ModelMoveLaw(const ModelState& m);

}  // namespace pricemaps
