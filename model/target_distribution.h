#pragma once
// The lognormal target law on [0, KK] and its 200 cell probabilities.

#include "model/model_state.h"
#include "model/outcome.h"

namespace pricemaps {

// The lognormal density at price x with the state's mu, sigma and pi; 0 at x = 0.
double LognormalDensity(const ModelState& m, double x);

// The sum of the density at the midpoints of 20 equal parts of [a, b]; proportional to the
// probability of [a, b] (the common width factor is removed by the normalisation).
double CellProbability(const ModelState& m, double a, double b);

// Fills priceStep, targetProb(1..200), probMax and densityMax. A law that cannot give 200 finite
// probabilities summing to 1 (KK <= 0, sigma = 0, a non-finite input, no mass in the range) is
// refused: the state is left exactly as it was and the reason is returned. Cells whose
// probability underflows (to 0 or to a subnormal number) are raised to a tiny positive floor, so
// the chain built on the law stays finite (such cells are then practically never visited).
Outcome BuildTargetDistribution(ModelState& m);

}  // namespace pricemaps
