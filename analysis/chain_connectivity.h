#pragma once
// Whether every state of a chain can reach every other (irreducible) and whether its returns
// keep no fixed rhythm (aperiodic): together they make a long run forget its start. And which
// states can reach a given set at all, which decides whether a passage or hitting question has an
// answer.

#include <Eigen/Core>
#include <vector>

#include "model/model_state.h"

namespace pricemaps::analysis {

struct ChainConnectivity {
  bool irreducible = false;
  bool aperiodic = false;  // the period of an irreducible chain is 1; a reducible one is not asked
  int period = 0;          // of an irreducible chain: the gcd of its return times; 0 when reducible
};

// From the graph of the positive entries of P (the model's chain, cells 1..200).
ChainConnectivity ConnectivityOf(const Grid<double, NN, NN>& P);
// The same for any square chain, states 0..n-1.
ChainConnectivity ConnectivityOf(const Eigen::MatrixXd& P);

// For each state of P (0..n-1): whether the chain can get from it into a state marked in `goal`
// along positive entries, in any number of steps (a state of the goal reaches it in none).
std::vector<bool> StatesReaching(const Eigen::MatrixXd& P, const std::vector<bool>& goal);

}  // namespace pricemaps::analysis
