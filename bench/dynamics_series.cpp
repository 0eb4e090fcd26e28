#include "bench/dynamics_series.h"

#include <algorithm>

#include "analysis/dynamics_bootstrap.h"
#include "analysis/lognormal_calibration.h"
#include "model/price_lookups.h"

namespace pricemaps::bench {

std::vector<int> SimulatedCells(const ModelState& m, std::uint64_t transitions) {
  analysis::BandChain chain;
  analysis::DynamicsLikelihood(analysis::CountTransitions({1}), m.KK).BuildChain(analysis::ParametersOf(m), chain);
  RandomSource random(3);
  return analysis::SimulateCells(chain, 100, transitions, random);
}

std::vector<double> SimulatedPrices(const ModelState& m, std::uint64_t transitions) {
  std::vector<double> prices;
  for (int cell : SimulatedCells(m, transitions)) prices.push_back(m.priceStep * (cell - 0.5));
  return prices;
}

analysis::DynamicsLikelihood CountedAtCalibratedRange(const std::vector<double>& prices) {
  const analysis::LognormalFit law = analysis::FitLognormal(prices);
  const double KK = analysis::CalibratedRangeEnd(law, *std::max_element(prices.begin(), prices.end()));
  ModelState cells;
  cells.KK = KK;
  std::vector<int> states;
  states.reserve(prices.size());
  for (double price : prices) states.push_back(PriceCell(cells, price));
  return analysis::DynamicsLikelihood(analysis::CountTransitions(states), KK);
}

analysis::DynamicsFit FitPricesAtS13(const std::vector<double>& prices) {
  const analysis::LognormalFit law = analysis::FitLognormal(prices);
  const analysis::DynamicsLikelihood data = CountedAtCalibratedRange(prices);
  analysis::DynamicsFitOptions options;
  options.s = 13;
  options.start.mu = law.mu;
  options.start.sigma = law.sigma;
  options.threads = 1;
  return analysis::FitDynamics(data, options);
}

}  // namespace pricemaps::bench
