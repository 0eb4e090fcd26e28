#pragma once
// Whether every state of a chain can reach every other (irreducible) and whether its returns
// keep no fixed rhythm (aperiodic): together they make a long run forget its start.

#include "model/model_state.h"

namespace pricemaps::analysis {

struct ChainConnectivity {
  bool irreducible = false;
  bool aperiodic = false;  // the period of an irreducible chain is 1; a reducible one is not asked
};

// From the graph of the positive entries of P.
ChainConnectivity ConnectivityOf(const Grid<double, NN, NN>& P);

}  // namespace pricemaps::analysis
