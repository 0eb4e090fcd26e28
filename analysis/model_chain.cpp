/*
 * Copies the model's tables, indexed from 1, into Eigen objects indexed from 0; later changes to
 * the model do not reach the copies.
 */
#include "analysis/model_chain.h"

namespace pricemaps::analysis {

Eigen::MatrixXd ModelChain(const ModelState& m) {
  Eigen::MatrixXd P(NN, NN);
  for (int i = 1; i <= NN; ++i) {
    for (int j = 1; j <= NN; ++j) P(i - 1, j - 1) = m.transMatrix(i, j);
  }
  return P;
}

Eigen::VectorXd ModelTargetLaw(const ModelState& m) {
  Eigen::VectorXd pi(NN);
  for (int i = 1; i <= NN; ++i) pi(i - 1) = m.targetProb(i);
  return pi;
}

}  // namespace pricemaps::analysis
