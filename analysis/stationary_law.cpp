#include "analysis/stationary_law.h"

#include "analysis/chain_arguments.h"
#include "analysis/chain_classes.h"

namespace pricemaps::analysis {

StationaryLaw StationaryLawOf(const Eigen::MatrixXd& P) {
  RequireSquareChain(P);
  const ChainStructure structure = StructureOf(P);
  StationaryLaw result;
  for (const ChainClass& c : structure.classes) {
    if (c.recurrent) result.recurrentClasses.push_back(c.states);
  }
  if (result.recurrentClasses.size() != 1) return result;
  const std::vector<int>& states = result.recurrentClasses.front();
  const Eigen::Index n = static_cast<Eigen::Index>(states.size());
  Eigen::MatrixXd A(n, n);
  for (Eigen::Index i = 0; i < n; ++i) {
    for (Eigen::Index j = 0; j < n; ++j) A(i, j) = P(states[static_cast<std::size_t>(i)], states[static_cast<std::size_t>(j)]);
  }
  // Censor the states from the last down: the chain watched only on 0..k-1 moves from i to j
  // directly or by way of k, A(i, j) + A(i, k)·A(k, j)/s, where s is the chance of leaving k for
  // 0..k-1 (a sum of positive entries, in place of 1 - A(k, k)).
  for (Eigen::Index k = n - 1; k > 0; --k) {
    double s = 0;
    for (Eigen::Index j = 0; j < k; ++j) s += A(k, j);
    for (Eigen::Index i = 0; i < k; ++i) A(i, k) /= s;
    for (Eigen::Index i = 0; i < k; ++i) {
      const double via = A(i, k);
      if (via == 0) continue;
      for (Eigen::Index j = 0; j < k; ++j) A(i, j) += via * A(k, j);
    }
  }
  Eigen::VectorXd classLaw(n);
  classLaw(0) = 1;
  for (Eigen::Index k = 1; k < n; ++k) {
    double sum = 0;
    for (Eigen::Index i = 0; i < k; ++i) sum += classLaw(i) * A(i, k);
    classLaw(k) = sum;
  }
  classLaw /= classLaw.sum();
  Eigen::VectorXd law = Eigen::VectorXd::Zero(P.rows());
  for (Eigen::Index k = 0; k < n; ++k) law(states[static_cast<std::size_t>(k)]) = classLaw(k);
  result.law = std::move(law);
  return result;
}

}  // namespace pricemaps::analysis
