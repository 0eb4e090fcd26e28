#pragma once
// The lognormal law that a series of prices suggests, and a price range for the model that holds
// the series and nearly all of that law.

#include <cstddef>
#include <vector>

#include "analysis/log_price_moments.h"
#include "model/outcome.h"

namespace pricemaps::analysis {

// The mass of the fitted law that a calibrated range may leave above its end: one in a thousand.
// A smaller mass widens the range, and with it the 200 cells, so that the law's bulk falls into
// ever fewer of them; this mass keeps the cells near the law's mode narrow for a sigma up to about 1.
inline constexpr double kCalibrationTailMass = 1e-3;

struct LognormalFit {
  double mu = 0;     // the mean of the natural logarithms of the prices
  double sigma = 0;  // their standard deviation, the sum of squares divided by n (not n - 1)
  std::size_t prices = 0;
};

// The maximum-likelihood fit; every price must be a finite number above 0 and there must be at
// least one (else std::invalid_argument).
LognormalFit FitLognormal(const std::vector<double>& prices);
// The same from the moments taken as the series was read.
LognormalFit FitLognormalToMoments(const LogPriceMoments& moments);

// The point above which the law of `fit` leaves `tailMass` (0 < tailMass < 1):
// exp(mu + z·sigma) with z the standard normal quantile of 1 - tailMass.
double LognormalQuantileAbove(const LognormalFit& fit, double tailMass);

// The range end for the model: the larger of the largest price and the point above which the
// fitted law leaves kCalibrationTailMass, rounded up to three significant digits so that it reads
// as a setting a person would type. +infinity when that point, or its rounding, lies beyond the
// largest double (a fitted sigma of hundreds, from prices such as 1e-300 and 1).
double CalibratedRangeEnd(const LognormalFit& fit, double largestPrice);

// Builds the target law of the calibrated settings (the start values with the fit's mu and sigma
// and that KK), as a model built from them will: its refusal when the law is too narrow for 200
// cells of that range, so that settings that cannot build a model are refused before they are given;
// an infinite KK is refused as beyond every range.
Outcome BuildCalibratedLaw(const LognormalFit& fit, double KK);

}  // namespace pricemaps::analysis
