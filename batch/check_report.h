#pragma once
// pricemaps-batch check: the figures of the built model's check (analysis/check_figures.h) as a
// table, and the ones outside their tolerance named.

#include <iosfwd>

#include "model/model_state.h"

namespace pricemaps::batch {

// The exit status of a check with a figure outside its tolerance.
inline constexpr int kExitCheckFailed = 3;

// Writes "name,value" and one line a figure to `out`, names the figures outside their tolerance
// on `err`, and returns 0 when every figure passes, kExitCheckFailed otherwise.
int WriteCheckReport(const ModelState& m, std::ostream& out, std::ostream& err);

}  // namespace pricemaps::batch
