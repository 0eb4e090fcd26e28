#pragma once
// How long the chain takes to reach a set of states, and which of two price regions it reaches
// first: the linear systems of first-step analysis, solved by state reduction
// (analysis/state_reduction.h), right to a few roundings relatively in every state, however
// ill-conditioned the chain.

#include <Eigen/Core>
#include <string>
#include <vector>

namespace pricemaps::analysis {

// The mean first-passage times into a set of states: steps(i) is the expected number of steps
// from state i until the chain first stands in the set (0 in the set). They solve
// steps(i) = 1 + sum over j outside the set of P(i, j)·steps(j) for every i outside it.
// A state from which the chain can never reach the set has no finite time: then `stranded` lists
// every such state (in increasing order) and `steps` is empty. A time above the largest double
// (about 1.8e308) is +infinity, and `beyondLargest` counts those states; every other time is the
// double nearest the exact one, up to a few units in its last place. The chain's stay
// probabilities P(i, i) are not read: a state stays with what its moves leave of 1.
struct PassageTimes {
  Eigen::VectorXd steps;
  std::vector<int> stranded;
  int beyondLargest = 0;
};
// P is a square matrix of chances (0 or more), rows summing to 1 up to rounding; `target` holds
// one entry a state, at least one of them true (else std::invalid_argument).
PassageTimes MeanPassageTimes(const Eigen::MatrixXd& P, const std::vector<bool>& target);
// Into the single state `target`, 0 <= target < P.rows() (else std::invalid_argument).
PassageTimes MeanPassageTimes(const Eigen::MatrixXd& P, int target);

// The regions of passage and hitting: the states 0..state, and state..n-1, of a chain of n states.
std::vector<bool> StatesAtOrBelow(Eigen::Index states, int state);
std::vector<bool> StatesAtOrAbove(Eigen::Index states, int state);

// The probabilities that the chain reaches a state at or above `high` before a state at or below
// `low`: probability(i) is 1 for i >= high, 0 for i <= low, and between them solves
// probability(i) = sum over j of P(i, j)·probability(j). A state between them from which the chain
// can reach neither region has no such probability: then `stranded` lists every such state and
// `probability` is empty. Each probability is right to a few units in its last place, relatively,
// so a chance of 1e-200 has all its digits and one of 1 - 1e-10 is not rounded up to 1. They are
// not clamped to [0, 1]: the solution in extended precision lies within far less than half a
// unit of a double's last place of the exact one, so its rounding never leaves [0, 1].
struct HittingProbabilities {
  Eigen::VectorXd probability;
  std::vector<int> stranded;
};
// P as for MeanPassageTimes; 0 <= low < high < P.rows() (else std::invalid_argument).
HittingProbabilities HighBeforeLow(const Eigen::MatrixXd& P, int low, int high);

// The states as the cells 1..200 they stand for, runs of neighbours written as "a-b": "cell 57",
// "cells 1-40, 57, 120-200"; how a message names the stranded states.
std::string CellsText(const std::vector<int>& states);

}  // namespace pricemaps::analysis
