/*
 * Tallies one-step moves into a table indexed by move + kMaxS, weighting counted pairs by their
 * share of all steps and chain entries by the probability of the state they leave.
 */
#include "analysis/jump_law.h"

#include <algorithm>
#include <cstdlib>


namespace pricemaps::analysis {

std::vector<double> SeriesJumpLaw(const TransitionCounts& counts) {
  std::vector<double> law(kJumpLawSize, 0.0);
  if (counts.transitions == 0) return law;
  const double n = static_cast<double>(counts.transitions);
  for (const TransitionCount& pair : counts.pairs) {
    const int jump = pair.to - pair.from;
    // With 1 of 10 steps wider than kMaxS, the table sums to 0.9.
    if (std::abs(jump) <= kMaxS) law[static_cast<std::size_t>(jump + kMaxS)] += static_cast<double>(pair.count) / n;
  }
  return law;
}

std::vector<double> ChainJumpLaw(const Eigen::MatrixXd& chain, const Eigen::VectorXd& pi) {
  std::vector<double> law(kJumpLawSize, 0.0);
  const int states = static_cast<int>(chain.rows());
  for (int k = 0; k < states; ++k) {
    // Clamped to existing states: from k = 0 no downward move is read.
    for (int j = std::max(0, k - kMaxS); j <= std::min(states - 1, k + kMaxS); ++j) {
      law[static_cast<std::size_t>(j - k + kMaxS)] += pi(k) * chain(k, j);
    }
  }
  return law;
}

}  // namespace pricemaps::analysis
