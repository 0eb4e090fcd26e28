#pragma once
// How far the 200 cell probabilities of the target law lie from the lognormal law they are built
// to stand for. Each cell's probability comes from 20 density values at the midpoints of its
// parts, which is close to the exact mass of the cell while the density changes little across a
// part: it is not for a wide law (sigma of about 3 and above, whose density falls steeply near 0)
// nor for a law far narrower than a cell. The exact masses come from the lognormal distribution
// function, written with erfc so that the tails keep their digits.

#include <string>

#include "model/model_state.h"

namespace pricemaps {

// A total variation between the cell law and the exact masses above this is said (the lognormal
// window, the batch tool, check): the cell law then misstates the lognormal law it names.
inline constexpr double kTargetDepartureBound = 1e-6;

// The exact probability of each cell (i - 1)·priceStep .. i·priceStep under the lognormal law of
// mu and |sigma| conditioned on [0, KK]: (F(b) - F(a)) / F(KK), each difference written from the
// side of the median where it does not cancel (F below the median, 1 - F above it). All 0 when
// the law leaves no mass on [0, KK] that a double can hold.
Table<double, 1, NN> ExactCellMasses(double mu, double sigma, double KK);

// Half the sum over the cells of |targetProb(i) - exact mass(i)|, for the law just built (its
// mu, sigma and KK); NaN when the exact masses cannot be had.
double TargetLawDeparture(const ModelState& m);

// "the cell law lies 0.031 in total variation from the lognormal law of mu 2.3, sigma 5 (its
// 20-point sums per cell are coarse for this law): target --exact shows the exact cell masses",
// and its short form for the lognormal window, "Cells 0.031 off the lognormal law".
std::string TargetDepartureText(const ModelState& m, double departure);
std::string TargetDepartureShortText(double departure);

}  // namespace pricemaps
