#pragma once
// The chain that an observed series of states suggests: the maximum-likelihood transition matrix,
// each row the transitions out of its state over all transitions out of it.

#include <Eigen/Core>
#include <cstdint>
#include <vector>

namespace pricemaps::analysis {

struct ChainEstimate {
  Eigen::MatrixXd counts;         // counts(i, j): the steps of the series from state i to state j
  Eigen::MatrixXd probabilities;  // counts(i, j) over the sum of row i; a row never left is all 0
  std::uint64_t transitions = 0;  // the steps of the series: one less than its states
  int rowsNeverLeft = 0;          // the states that no step of the series starts from
  // The states that some step of the series starts from or ends in, and the communicating classes
  // they form along the steps observed (states that each reach the other): one class is an
  // irreducible estimate; more is a reducible one, which some question of the chain cannot answer.
  int visitedStates = 0;
  int communicatingClasses = 0;
};

// From states 0..states-1 in the order observed; an entry of `series` outside that range is
// refused with std::invalid_argument.
ChainEstimate EstimateChain(const std::vector<int>& series, int states);
// The same from the counts already made (a square matrix of whole numbers) and the number of
// transitions they hold.
ChainEstimate EstimateFromCounts(Eigen::MatrixXd counts, std::uint64_t transitions);

}  // namespace pricemaps::analysis
