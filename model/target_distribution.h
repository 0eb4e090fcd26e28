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
// probabilities summing to 1 (KK outside 1e-300 to 1e300, sigma = 0, a non-finite input, no mass
// in the range) is refused: the state is left exactly as it was and the reason is returned. Cells
// whose probability underflows (to 0 or to a subnormal number) are raised to a tiny positive
// floor, so the chain built on the law stays finite (such cells are then practically never
// visited). The cell law is then measured against the exact lognormal cell masses
// (model/target_law_departure.h): a total variation above 1e-6 is the success's note, with the
// figure; the cell law itself is kept as built.
Outcome BuildTargetDistribution(ModelState& m);

// The factor probMax / densityMax that brings the density to the height of the cell
// probabilities in a plot of the law just built; 0 when the density has no such height, because
// no density value at the cell ends is above 0 (a negative sigma, or one so small that the
// density vanishes there).
double DensityScale(const ModelState& m);

// The lognormal window moves on only with a law whose density it can draw to scale. A negative
// sigma gives the law of its absolute value but a density below 0 everywhere, and a tiny one a
// density that vanishes at every cell end: both are refused, with the window's warning for sigma
// as the short reason.
Outcome CheckDensityScale(const ModelState& m);

// The law that the lognormal window's "Continue" moves on with: BuildTargetDistribution, then
// CheckDensityScale. The first refusal is returned (else the build's success, with its note); a law refused only by its scale stays built,
// as it does in the window. Every tool that builds a law from user input asks this one.
Outcome BuildUsableTargetDistribution(ModelState& m);

}  // namespace pricemaps
