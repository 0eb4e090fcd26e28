#pragma once
// The split of the chain into an up chain and a down chain, mixed with probability probUp.

#include "model/model_state.h"

namespace pricemaps {

// upMass, downMass, probUp and probDown from transMatrix and alphaN.
void SplitUpDown(ModelState& m);

// upMatrix and downMatrix from transMatrix, probUp and probDown. A state whose up (down)
// probability is not above 0 or not finite can never choose that chain, and one so small that the
// quotients overflow cannot be divided out of it; its row of that chain is the identity row, so
// every row stays a finite probability row.
void BuildUpDownMatrices(ModelState& m);

}  // namespace pricemaps
