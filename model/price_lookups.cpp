#include "model/price_lookups.h"

#include <cmath>

namespace pricemaps {

double StartPoint(const ModelState& m, double v) { return StartPoint(m.KK, v); }

double StartPoint(double KK, double v) { return (v + 0.0001) / KK; }

int PriceCell(const ModelState& m, double x) { return PriceCell(m.KK, x); }

int PriceCell(double KK, double x) {
  const double scaled = x * 200 / KK;
  if (!(scaled >= 0)) return 1;  // below 0, or not a number
  // Compared as a double first, so a huge quotient never reaches the conversion to int.
  if (scaled >= NN) return NN;
  return static_cast<int>(scaled) + 1;  // Int: scaled lies in [0, NN), where truncation is the floor
}

double ProbUpAtPrice(const ModelState& m, double x) { return m.probUp(PriceCell(m, x)); }

double MinProbUpAtPrice(const ModelState& m, double x) { return m.upMass(PriceCell(m, x)); }

double MaxProbUpAtPrice(const ModelState& m, double x) { return 1 - m.downMass(PriceCell(m, x)); }

}  // namespace pricemaps
