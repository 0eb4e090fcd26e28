#pragma once
// How long the chain takes to reach a state, and which of two price regions it reaches first:
// the linear systems of first-step analysis, solved exactly up to rounding.

#include <Eigen/Core>
#include <string>
#include <vector>

namespace pricemaps::analysis {

// The mean first-passage times into `target`: steps(i) is the expected number of steps from state i
// until the chain first stands in `target` (steps(target) = 0). They solve
// steps(i) = 1 + sum over j != target of P(i, j)·steps(j) for every i != target.
// A state from which the chain can never reach `target` has no finite time: then `stranded` lists
// every such state (in increasing order) and `steps` is empty.
struct PassageTimes {
  Eigen::VectorXd steps;
  std::vector<int> stranded;
};
// P is a row-stochastic square matrix; 0 <= target < P.rows() (else std::invalid_argument).
PassageTimes MeanPassageTimes(const Eigen::MatrixXd& P, int target);

// The probabilities that the chain reaches a state at or above `high` before a state at or below
// `low`: probability(i) is 1 for i >= high, 0 for i <= low, and between them solves
// probability(i) = sum over j of P(i, j)·probability(j). A state between them from which the chain
// can reach neither region has no such probability: then `stranded` lists every such state and
// `probability` is empty.
struct HittingProbabilities {
  Eigen::VectorXd probability;
  std::vector<int> stranded;
};
// P is a row-stochastic square matrix; 0 <= low < high < P.rows() (else std::invalid_argument).
HittingProbabilities HighBeforeLow(const Eigen::MatrixXd& P, int low, int high);

// The states as the cells 1..200 they stand for, runs of neighbours written as "a-b": "cell 57",
// "cells 1-40, 57, 120-200"; how a message names the stranded states.
std::string CellsText(const std::vector<int>& states);

}  // namespace pricemaps::analysis
