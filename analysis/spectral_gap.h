#pragma once
// How fast the n-band chain forgets where a run started: the second largest eigenvalue modulus
// of the chain and its relaxation time, from the chain made symmetric with its stationary law.

#include <Eigen/Core>

#include "model/model_state.h"

namespace pricemaps::analysis {

struct SpectralGap {
  double secondEigenvalueModulus = 0;  // |lambda2|, the largest modulus after the eigenvalue 1
  double relaxationTime = 0;           // 1/(1 - |lambda2|), in steps
};

// A chain P in detailed balance with pi is similar to the symmetric matrix
// S(i, j) = sqrt(pi(i))·P(i, j)/sqrt(pi(j)), so its eigenvalues are real and those of S. What
// rounding leaves of asymmetry is averaged out ((S + S^T)/2) before the eigenvalues are taken.
// Every pi(i) must be above 0.
SpectralGap ReversibleSpectralGap(const Grid<double, NN, NN>& P, const Table<double, 1, NN>& pi);
// The same for a chain of any size (at least 2 states) as Eigen objects, state k at k.
SpectralGap ReversibleSpectralGap(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi);

}  // namespace pricemaps::analysis
