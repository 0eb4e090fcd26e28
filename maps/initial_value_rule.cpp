/*
 * Tries the price arithmetic once on a candidate start and turns an infinite or NaN result into a
 * failure.
 */
#include "maps/initial_value_rule.h"

#include <cmath>
#include <string>

#include "maps/map_evaluation.h"

namespace pricemaps {

Outcome CheckInitialValue(const ModelState& m, double v) {
  const double x = StartPoint(m, v);
  // Grouped as in CentPrice, so both overflow for the same x.
  const bool finite = std::isfinite(x) && std::isfinite(m.KK * x) && std::isfinite(m.KK * (x * 100));
  if (finite) return Outcome::Success();
  return Outcome::Failure(std::string(kProblemInitialValue));
}

}  // namespace pricemaps
