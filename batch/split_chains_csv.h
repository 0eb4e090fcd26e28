#pragma once
// The up chain and the down chain of the built model, as pricemaps-batch prints them, so that a
// user can see that every row is a probability row.

#include <iosfwd>

#include "model/model_state.h"

namespace pricemaps::batch {

// The 200 x 200 up matrix, row k on line k, no header.
void WriteUpChainCsv(const ModelState& m, std::ostream& out);
// The 200 x 200 down matrix, row k on line k, no header.
void WriteDownChainCsv(const ModelState& m, std::ostream& out);

}  // namespace pricemaps::batch
