#pragma once
// The fit command of pricemaps-batch: how well the empirical density of a run fits the target law.

#include <cstdint>
#include <iosfwd>

#include "maps/visit_count.h"
#include "model/model_state.h"

namespace pricemaps::batch {

// steps,total_variation,kolmogorov,largest_cell_difference: one row for the visits of `steps`
// random steps from `initial` (counted as the density command counts them, over `chains`
// independent chains on `threads` threads) against targetProb. Returns false when stopped
// (nothing is printed then).
bool WriteFitCsv(ModelState& m, double initial, std::uint64_t steps, int chains, int threads,
                 std::ostream& out, const StopCheck& stop);

}  // namespace pricemaps::batch
