#include "analysis/chain_estimate.h"

#include <stdexcept>
#include <string>

namespace pricemaps::analysis {

ChainEstimate EstimateChain(const std::vector<int>& series, int states) {
  if (states < 1) throw std::invalid_argument("a chain needs at least one state");
  for (std::size_t k = 0; k < series.size(); ++k) {
    if (series[k] < 0 || series[k] >= states) {
      throw std::invalid_argument("entry " + std::to_string(k) + " of the series, " + std::to_string(series[k]) +
                                  ", is no state of 0 to " + std::to_string(states - 1));
    }
  }
  Eigen::MatrixXd counts = Eigen::MatrixXd::Zero(states, states);
  for (std::size_t k = 1; k < series.size(); ++k) counts(series[k - 1], series[k]) += 1;
  return EstimateFromCounts(std::move(counts), series.empty() ? 0 : series.size() - 1);
}

ChainEstimate EstimateFromCounts(Eigen::MatrixXd counts, std::uint64_t transitions) {
  ChainEstimate estimate;
  estimate.counts = std::move(counts);
  estimate.transitions = transitions;
  const Eigen::Index states = estimate.counts.rows();
  estimate.probabilities = Eigen::MatrixXd::Zero(states, states);
  for (Eigen::Index i = 0; i < states; ++i) {
    const double left = estimate.counts.row(i).sum();
    if (left > 0) {
      estimate.probabilities.row(i) = estimate.counts.row(i) / left;
    } else {
      ++estimate.rowsNeverLeft;
    }
  }
  return estimate;
}

}  // namespace pricemaps::analysis
