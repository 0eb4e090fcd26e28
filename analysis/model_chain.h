#pragma once
// The model's n-band chain and its target law as Eigen objects for the analysis: state k
// (0..199) is cell k + 1.

#include <Eigen/Core>

#include "model/model_state.h"

namespace pricemaps::analysis {

// transMatrix, entry (k, j) at (k - 1, j - 1).
Eigen::MatrixXd ModelChain(const ModelState& m);
// targetProb, cell k at k - 1.
Eigen::VectorXd ModelTargetLaw(const ModelState& m);

}  // namespace pricemaps::analysis
