#include "analysis/lognormal_calibration.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "model/decimal_text.h"
#include "model/model_state.h"
#include "model/target_distribution.h"

namespace pricemaps::analysis {
namespace {

// The z with P(Z > z) = mass for a standard normal Z, by halving: P(Z > z) = erfc(z/√2)/2 falls
// from 1 to 0 as z runs over the line, and [-40, 40] holds every mass a double can tell from 0 and 1.
double StandardNormalQuantileAbove(double mass) {
  double below = -40;
  double above = 40;
  for (int k = 0; k < 200 && above - below > 1e-15 * std::max(1.0, std::fabs(above)); ++k) {
    const double middle = (below + above) / 2;
    if (std::erfc(middle / std::sqrt(2.0)) / 2 > mass) {
      below = middle;
    } else {
      above = middle;
    }
  }
  return (below + above) / 2;
}

// The least number of at most three significant digits that is not below x (x > 0).
double RoundUpToThreeDigits(double x) {
  const int exponent = static_cast<int>(std::floor(std::log10(x))) - 2;
  // Scale by a power of ten that is exact as a double, dividing where the power is negative.
  const double unit = std::pow(10.0, std::abs(exponent));
  double digits = exponent >= 0 ? x / unit : x * unit;
  digits = std::ceil(digits * (1 - 1e-15));  // a number already of three digits stays as it is
  double rounded = exponent >= 0 ? digits * unit : digits / unit;
  if (rounded < x) rounded = exponent >= 0 ? (digits + 1) * unit : (digits + 1) / unit;
  return rounded;
}

}  // namespace

LognormalFit FitLognormal(const std::vector<double>& prices) {
  LogPriceMoments moments;
  for (double price : prices) moments.Price(price);
  return FitLognormalToMoments(moments);
}

LognormalFit FitLognormalToMoments(const LogPriceMoments& moments) {
  if (moments.Prices() == 0) throw std::invalid_argument("a lognormal law cannot be fitted to no price");
  if (moments.NotAbove0() > 0) {
    throw std::invalid_argument("price " + std::to_string(moments.FirstNotAbove0()) +
                                " is not a finite number above 0");
  }
  LognormalFit fit;
  fit.prices = moments.Prices();
  fit.mu = moments.MeanLog();
  fit.sigma = std::sqrt(moments.SquaresAboutMean() / static_cast<double>(moments.Prices()));
  return fit;
}

double LognormalQuantileAbove(const LognormalFit& fit, double tailMass) {
  return std::exp(fit.mu + StandardNormalQuantileAbove(tailMass) * fit.sigma);
}

double CalibratedRangeEnd(const LognormalFit& fit, double largestPrice) {
  const double end = std::max(largestPrice, LognormalQuantileAbove(fit, kCalibrationTailMass));
  // exp overflows for a law that spreads over hundreds of decades; its rounding up may overflow
  // near the largest double. Neither may reach the conversion of a logarithm to a whole number.
  if (!std::isfinite(end) || !(end > 0)) return INFINITY;
  const double rounded = RoundUpToThreeDigits(end);
  return std::isfinite(rounded) ? rounded : INFINITY;
}

Outcome BuildCalibratedLaw(const LognormalFit& fit, double KK) {
  if (!std::isfinite(KK)) {
    return Outcome::Failure("the price above which it leaves " + ShortestNumberText(kCalibrationTailMass) +
                            " of its mass lies beyond the largest double (KK may be at most 1e300)");
  }
  auto model = std::make_unique<ModelState>();
  SetStartValues(*model);
  model->mu = fit.mu;
  model->sigma = fit.sigma;
  model->KK = KK;
  return BuildTargetDistribution(*model);
}

}  // namespace pricemaps::analysis
