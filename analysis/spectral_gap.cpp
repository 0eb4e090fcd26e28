#include "analysis/spectral_gap.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace pricemaps::analysis {

SpectralGap ReversibleSpectralGap(const Grid<double, NN, NN>& P, const Table<double, 1, NN>& pi) {
  Eigen::MatrixXd S(NN, NN);
  for (int i = 1; i <= NN; ++i) {
    for (int j = 1; j <= NN; ++j) S(i - 1, j - 1) = std::sqrt(pi(i)) * P(i, j) / std::sqrt(pi(j));
  }
  const Eigen::MatrixXd symmetric = (S + S.transpose()) / 2;
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(symmetric, Eigen::EigenvaluesOnly);
  SpectralGap gap;
  if (solver.info() != Eigen::Success) {
    // A chain with a NaN entry, or none that the solver can settle: no figure to give.
    gap.secondEigenvalueModulus = gap.relaxationTime = NAN;
    return gap;
  }
  // Ascending: the last is the eigenvalue 1 of the stationary law; the second largest modulus is
  // that of the next one down or of the most negative one.
  const Eigen::VectorXd& lambda = solver.eigenvalues();
  gap.secondEigenvalueModulus = std::max(std::fabs(lambda(NN - 2)), std::fabs(lambda(0)));
  gap.relaxationTime = 1 / (1 - gap.secondEigenvalueModulus);
  return gap;
}

}  // namespace pricemaps::analysis
