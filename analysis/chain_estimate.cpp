#include "analysis/chain_estimate.h"

namespace pricemaps::analysis {

ChainEstimate EstimateChain(const std::vector<int>& series, int states) {
  ChainEstimate estimate;
  estimate.counts = Eigen::MatrixXd::Zero(states, states);
  for (std::size_t k = 1; k < series.size(); ++k) estimate.counts(series[k - 1], series[k]) += 1;
  estimate.transitions = series.empty() ? 0 : series.size() - 1;
  estimate.probabilities = Eigen::MatrixXd::Zero(states, states);
  for (int i = 0; i < states; ++i) {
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
