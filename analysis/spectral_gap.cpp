#include "analysis/spectral_gap.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "analysis/chain_arguments.h"

namespace pricemaps::analysis {

SpectralGap ReversibleSpectralGap(const Grid<double, NN, NN>& P, const Table<double, 1, NN>& pi) {
  Eigen::MatrixXd chain(NN, NN);
  Eigen::VectorXd law(NN);
  for (int i = 1; i <= NN; ++i) {
    law(i - 1) = pi(i);
    for (int j = 1; j <= NN; ++j) chain(i - 1, j - 1) = P(i, j);
  }
  return ReversibleSpectralGap(chain, law);
}

SpectralGap ReversibleSpectralGap(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi) {
  RequireSquareChain(P);
  RequireLaw(P, pi);
  const Eigen::Index n = P.rows();
  Eigen::MatrixXd S(n, n);
  for (Eigen::Index i = 0; i < n; ++i) {
    for (Eigen::Index j = 0; j < n; ++j) S(i, j) = std::sqrt(pi(i)) * P(i, j) / std::sqrt(pi(j));
  }
  const Eigen::MatrixXd symmetric = (S + S.transpose()) / 2;
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(symmetric, Eigen::EigenvaluesOnly);
  SpectralGap gap;
  if (n < 2 || solver.info() != Eigen::Success) {
    // A chain with a NaN entry, or none that the solver can settle, or a single state: no figure
    // to give.
    gap.secondEigenvalueModulus = gap.relaxationTime = NAN;
    return gap;
  }
  // Ascending: the last is the eigenvalue 1 of the stationary law; the second largest modulus is
  // that of the next one down or of the most negative one.
  const Eigen::VectorXd& lambda = solver.eigenvalues();
  gap.secondEigenvalueModulus = std::max(std::fabs(lambda(n - 2)), std::fabs(lambda(0)));
  gap.relaxationTime = 1 / (1 - gap.secondEigenvalueModulus);
  return gap;
}

}  // namespace pricemaps::analysis
