#include "model/target_law_departure.h"

#include <cmath>
#include <cstdio>

#include "model/decimal_text.h"

namespace pricemaps {
namespace {

// (ln x - mu) / (sigma·sqrt(2)): the argument of erfc for the distribution function at x.
double Standardised(double x, double mu, double sigma) {
  return (std::log(x) - mu) / (sigma * std::sqrt(2.0));
}

// The mass of [a, b] (0 <= a < b), unconditioned. Below the median F(x) = erfc(-u)/2, above it
// 1 - F(x) = erfc(u)/2; the difference is taken between the two values of the side the cell lies
// on, where both are small where the mass is small.
double CellMass(double a, double b, double mu, double sigma) {
  const double ub = Standardised(b, mu, sigma);
  if (a == 0) return ub <= 0 ? std::erfc(-ub) / 2 : 1 - std::erfc(ub) / 2;
  const double ua = Standardised(a, mu, sigma);
  if (ua >= 0) return (std::erfc(ua) - std::erfc(ub)) / 2;
  if (ub <= 0) return (std::erfc(-ub) - std::erfc(-ua)) / 2;
  // The median lies inside the cell: both halves are sizeable.
  return (2 - std::erfc(ub) - std::erfc(-ua)) / 2;
}

}  // namespace

Table<double, 1, NN> ExactCellMasses(double mu, double sigma, double KK) {
  Table<double, 1, NN> mass;
  const double spread = std::fabs(sigma);
  const double step = KK / 200;
  double total = 0;
  for (int i = 1; i <= NN; ++i) {
    mass(i) = CellMass(step * (i - 1), step * i, mu, spread);
    total += mass(i);
  }
  for (int i = 1; i <= NN; ++i) mass(i) = total > 0 && std::isfinite(total) ? mass(i) / total : 0;
  return mass;
}

double TargetLawDeparture(const ModelState& m) {
  const Table<double, 1, NN> exact = ExactCellMasses(m.mu, m.sigma, m.KK);
  double sum = 0;
  double exactTotal = 0;
  for (int i = 1; i <= NN; ++i) {
    sum += std::fabs(m.targetProb(i) - exact(i));
    exactTotal += exact(i);
  }
  return exactTotal > 0 ? sum / 2 : NAN;
}

std::string TargetDepartureText(const ModelState& m, double departure) {
  return "the cell law lies " + ShortestNumberText(departure) + " in total variation from the lognormal law of mu " +
         ShortestNumberText(m.mu) + ", sigma " + ShortestNumberText(m.sigma) +
         " (above " + ShortestNumberText(kTargetDepartureBound) +
         ": its sums of 20 density values per cell are coarse for this law); target --exact shows the exact cell "
         "masses";
}

std::string TargetDepartureShortText(double departure) {
  char text[64];
  std::snprintf(text, sizeof text, "Cells %.2g off the lognormal", departure);
  return text;
}

}  // namespace pricemaps
