/*
 * Draws a path of cells from the model's chain, turns the cells into prices, and makes from the
 * prices alone either their transition counts or a finished fit. The random seed is fixed, so the
 * same model and length give the same series again.
 */
#include "bench/dynamics_series.h"

#include <algorithm>

#include "analysis/dynamics_bootstrap.h"
#include "analysis/lognormal_calibration.h"
#include "analysis/questions/dynamics_questions.h"
#include "model/price_lookups.h"

namespace pricemaps::bench {

std::vector<int> SimulatedCells(const ModelState& m, std::uint64_t transitions) {
  analysis::BandChain chain;
  // The series {1} has no transition in it; it only serves to construct the object whose
  // BuildChain fills `chain`.
  analysis::DynamicsLikelihood(analysis::CountTransitions({1}), m.KK).BuildChain(analysis::ParametersOf(m), chain);
  RandomSource random(3);
  return analysis::SimulateCells(chain, 100, transitions, random);
}

std::vector<double> SimulatedPrices(const ModelState& m, std::uint64_t transitions) {
  std::vector<double> prices;
  // Cells count from 1, so cell 100 gives 99.5 price steps, the middle between 99 and 100.
  for (int cell : SimulatedCells(m, transitions)) prices.push_back(m.priceStep * (cell - 0.5));
  return prices;
}

analysis::DynamicsLikelihood CountedAtCalibratedRange(const std::vector<double>& prices) {
  const analysis::LognormalFit law = analysis::FitLognormal(prices);
  // `prices` must not be empty, because the iterator from max_element is dereferenced.
  const double KK = analysis::CalibratedRangeEnd(law, *std::max_element(prices.begin(), prices.end()));
  ModelState cells;
  cells.KK = KK;
  std::vector<int> states;
  states.reserve(prices.size());
  for (double price : prices) states.push_back(PriceCell(cells, price));
  return analysis::DynamicsLikelihood(analysis::CountTransitions(states), KK);
}

analysis::DynamicsFit FitPricesAtS13(const std::vector<double>& prices) {
  analysis::KeptSeries series;
  for (double price : prices) series.Price(price);
  analysis::DynamicsRequest request;
  request.s = 13;
  request.threads = 1;
  const auto answer = analysis::DynamicsFitQuestion(series, request);
  // Without an answer the caller gets a default-constructed fit and no error.
  return answer ? answer->fit : analysis::DynamicsFit{};
}

}  // namespace pricemaps::bench
