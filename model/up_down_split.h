#pragma once
// The split of the chain into an up chain and a down chain, mixed with probability probUp.

#include "model/model_state.h"

namespace pricemaps {

// upMass, downMass, probUp and probDown from transMatrix and alphaN.
void SplitUpDown(ModelState& m);

// upMatrix and downMatrix from transMatrix, probUp and probDown. A state whose up (down)
// probability is not above 0 or not finite can never choose that chain, and one so small that the
// quotients overflow cannot be divided out of it; its row of that chain is the identity row. A
// probability below the mass of the row's moves gives the row its moves in proportion to their
// mass. Every row so stays a probability row: entries in [0, 1] summing to 1 up to rounding.
void BuildUpDownMatrices(ModelState& m);

}  // namespace pricemaps
