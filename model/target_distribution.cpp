#include "model/target_distribution.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "model/decimal_text.h"
#include "model/target_law_departure.h"

namespace pricemaps {

namespace {

// The smallest probability a cell may hold. Every probability then lies in [1e-300, 1], so every
// quotient pi(k+i)/pi(k) that the chain is built from lies in [1e-300, 1e300]: finite and never 0.
// A cell raised to this floor is, for the simulation, never visited.
constexpr double kProbabilityFloor = 1e-300;

// The price range a run can use. Prices are turned into points by dividing by KK and written in
// cents as KK * (x * 100): within these bounds both stay finite for every price of the range and
// for start prices far beyond it.
constexpr double kSmallestKK = 1e-300;
constexpr double kLargestKK = 1e300;

// A refused law. The short reason is the warning of the lognormal window, which names the box to
// mend: KK when it is not above 0, sigma when it is 0, and the law as a whole otherwise.
Outcome RefusedLaw(const ModelState& m, const std::string& why) {
  if (!(m.KK > 0)) return Outcome::Failure(why, "Problem with value of KK  !!!");
  if (m.sigma == 0) return Outcome::Failure(why, "Problem with value of sigma  !!!");
  return Outcome::Failure(why, "Problem with the law: " + why + "  !!!");
}

}  // namespace

double LognormalDensity(const ModelState& m, double x) {
  if (x == 0) return 0;
  const double g = std::log(x) - m.mu;
  const double e = -(g * g) / ((m.sigma * m.sigma) * 2);
  const double n = std::exp(e);
  const double r = std::sqrt(m.pi * 2);
  return n / ((x * m.sigma) * r);
}

double CellProbability(const ModelState& m, double a, double b) {
  const double w = (b - a) / 20;
  double total = 0;
  for (int j = 1; j <= 20; ++j) total = total + LognormalDensity(m, a + w * ((j - 1) + 0.5));
  return total;
}

Outcome BuildTargetDistribution(ModelState& m) {
  if (!std::isfinite(m.mu) || !std::isfinite(m.sigma) || !std::isfinite(m.KK))
    return RefusedLaw(m, "mu, sigma and KK must be finite numbers");
  if (m.KK <= 0) return RefusedLaw(m, "KK must be above 0, not " + ShortestNumberText(m.KK));
  if (m.KK < kSmallestKK || m.KK > kLargestKK) {
    return Outcome::Failure("KK must lie from 1e-300 to 1e300, not " + ShortestNumberText(m.KK),
                            "Problem with value of KK  !!!");
  }
  if (m.sigma == 0) return RefusedLaw(m, "sigma must not be 0");

  // Everything is computed aside and committed only once the law is known to be usable, so a
  // refused law leaves the previous one in place.
  const double priceStep = m.KK / 200;
  Table<double, 1, NN> prob;
  double total = 0;
  for (int i = 1; i <= NN; ++i) {
    prob(i) = CellProbability(m, priceStep * (i - 1), priceStep * i);
    total = total + prob(i);
  }
  // With a negative sigma every density value is negative, and so is the total; the quotients
  // are the same as for |sigma|. Below DBL_MIN the division could overflow.
  if (!std::isfinite(total) || !(std::fabs(total) >= DBL_MIN))
    return RefusedLaw(m, "the law puts no mass on [0, KK]");
  for (int i = 1; i <= NN; ++i) prob(i) = prob(i) / total;

  // Cells whose share underflowed (to 0, or to a subnormal number whose quotients would
  // overflow) are raised to the floor; only then is the table normalised a second time, so a law
  // without such cells keeps its values to the last bit.
  bool floored = false;
  for (int i = 1; i <= NN; ++i) {
    if (prob(i) < kProbabilityFloor) {
      prob(i) = kProbabilityFloor;
      floored = true;
    }
  }
  if (floored) {
    double sum = 0;
    for (int i = 1; i <= NN; ++i) sum = sum + prob(i);
    for (int i = 1; i <= NN; ++i) prob(i) = prob(i) / sum;
  }

  double probMax = 0;
  double densityMax = 0;
  for (int i = 1; i <= NN; ++i) {
    if (prob(i) > probMax) probMax = prob(i);
    const double f = LognormalDensity(m, priceStep * i);
    if (f > densityMax) densityMax = f;
  }

  m.priceStep = priceStep;
  m.targetProb = prob;
  m.probMax = probMax;
  m.densityMax = densityMax;
  // The cell law stays as built; how far it lies from the law it names is told with it.
  const double departure = TargetLawDeparture(m);
  if (departure > kTargetDepartureBound) {
    return Outcome::SuccessWithNote(TargetDepartureText(m, departure), TargetDepartureShortText(departure));
  }
  return Outcome::Success();
}

double DensityScale(const ModelState& m) {
  if (!(m.densityMax > 0)) return 0;
  const double r = m.probMax / m.densityMax;
  return std::isfinite(r) ? r : 0;
}

Outcome CheckDensityScale(const ModelState& m) {
  if (DensityScale(m) > 0) return Outcome::Success();
  return Outcome::Failure("sigma = " + ShortestNumberText(m.sigma) +
                              " gives a density that is above 0 at no cell end (sigma is below 0 or too small)",
                          "Problem with value of sigma  !!!");
}

Outcome BuildUsableTargetDistribution(ModelState& m) {
  Outcome built = BuildTargetDistribution(m);
  if (!built) return built;
  if (Outcome scaled = CheckDensityScale(m); !scaled) return scaled;
  return built;
}

}  // namespace pricemaps
