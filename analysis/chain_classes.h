#pragma once
// The structure of a chain: its communicating classes (the states that can each reach the other),
// which of them the chain can leave (transient) and which it never leaves once there (recurrent),
// the period of each class (the gcd of the lengths of its cycles), and the absorbing states.

#include <Eigen/Core>
#include <vector>

namespace pricemaps::analysis {

struct ChainClass {
  std::vector<int> states;  // in increasing order
  bool recurrent = false;   // no positive entry leads out of the class
  int period = 0;           // the gcd of the lengths of the class's cycles; 0 when it has none
};

// What a state's row says, for the states outside every class.
enum class StateRole {
  InClass,     // the row is a law: the state belongs to classes[classOf[i]]
  NeverLeft,   // an all-zero row that some other state steps into: seen, never left
  Unvisited,   // an all-zero row and column: of an estimated chain, a cell the series never visits
};

struct ChainStructure {
  std::vector<ChainClass> classes;  // numbered by their lowest state
  std::vector<int> classOf;         // the class of each state, -1 outside every class
  std::vector<StateRole> role;
  std::vector<bool> absorbing;      // the state's only positive entry is its own
};

// From the graph of the positive entries of a square P (else std::invalid_argument). A state of an
// all-zero row belongs to no class; a class that can step into one counts as transient, since the
// chain does not say that it ever comes back.
ChainStructure StructureOf(const Eigen::MatrixXd& P);

}  // namespace pricemaps::analysis
