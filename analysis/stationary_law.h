#pragma once
// The stationary law of a chain given as a matrix: the law pi with pi·P = pi, which a long run
// visits in proportion. It is unique when the chain has one recurrent class; the transient states
// then have probability 0.

#include <Eigen/Core>
#include <optional>
#include <string>
#include <vector>

namespace pricemaps::analysis {

struct StationaryLaw {
  std::optional<Eigen::VectorXd> law;  // none when it is not unique
  std::vector<std::vector<int>> recurrentClasses;  // more than one: each has a stationary law of its own
};

// By the state reduction of Grassmann, Taksar and Heyman on the recurrent class: it subtracts
// nothing, so every probability keeps its relative precision however small. P is square with
// rows that are laws (all-zero rows belong to no class; std::invalid_argument for a matrix that
// is not square).
StationaryLaw StationaryLawOf(const Eigen::MatrixXd& P);

}  // namespace pricemaps::analysis
