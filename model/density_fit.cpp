/*
 * Totals the visit counts first, then compares their shares with the target law in one pass that
 * carries both cumulative sums.
 */
#include "model/density_fit.h"

#include <cmath>

namespace pricemaps {

DensityFit MeasureDensityFit(const ModelState& m, const Table<double, 1, NN>& counts) {
  DensityFit fit;
  for (int i = 1; i <= NN; ++i) fit.steps += counts(i);
  double sum = 0;
  double countedCumulative = 0;
  double targetCumulative = 0;
  for (int i = 1; i <= NN; ++i) {
    const double counted = fit.steps > 0 ? counts(i) / fit.steps : 0.0;
    const double difference = std::fabs(counted - m.targetProb(i));
    sum += difference;
    if (difference > fit.largestCellDifference) fit.largestCellDifference = difference;
    countedCumulative += counted;
    targetCumulative += m.targetProb(i);
    const double gap = std::fabs(countedCumulative - targetCumulative);
    if (gap > fit.kolmogorov) fit.kolmogorov = gap;
  }
  // A misplaced share shows up in two cells: 0.5, 0.5 against 0.7, 0.3 sums to 0.4, so the
  // distance is 0.2.
  fit.totalVariation = sum / 2;
  return fit;
}

}  // namespace pricemaps
