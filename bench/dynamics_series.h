#pragma once
// The series the timings of the dynamics fit run on: a path of the model's chain, as cells and
// as prices (the middle of each cell), and the fit that `calibrate --dynamics --s 13` makes of it.

#include <cstdint>
#include <vector>

#include "analysis/dynamics_fit.h"
#include "model/model_state.h"

namespace pricemaps::bench {

std::vector<int> SimulatedCells(const ModelState& m, std::uint64_t transitions);
std::vector<double> SimulatedPrices(const ModelState& m, std::uint64_t transitions);

// The prices' counts on the cells of the calibrated range.
analysis::DynamicsLikelihood CountedAtCalibratedRange(const std::vector<double>& prices);
// calibrate --dynamics --s 13 of the prices in memory (the lognormal start, the range, the cells,
// the counts, the search and the standard errors), on one core.
analysis::DynamicsFit FitPricesAtS13(const std::vector<double>& prices);

}  // namespace pricemaps::bench
