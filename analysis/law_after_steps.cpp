/*
 * Carries a law through n steps by the binary digits of n, multiplying it by P^(2^k) for each set
 * bit. One route keeps the powers in ChainPowers for reuse across calls; the other holds just the
 * current power.
 */
#include "analysis/law_after_steps.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/chain_arguments.h"
#include "model/work_cancelled.h"
#include "analysis/chain_products.h"

namespace pricemaps::analysis {

ChainPowers::ChainPowers(Eigen::MatrixXd P, WorkTeam* team) : team_(team) {
  RequireSquareChain(P);
  powers_.push_back(std::move(P));
}

// The reference lasts until a request for a higher power grows the vector, which may move its
// matrices.
const Eigen::MatrixXd& ChainPowers::PowerOfTwo(int k) {
  while (static_cast<int>(powers_.size()) <= k) {
    StopIfCancelled();
    Eigen::MatrixXd square;
    StochasticProductInto(powers_.back(), powers_.back(), square, team_);
    powers_.push_back(std::move(square));
  }
  return powers_[static_cast<std::size_t>(k)];
}

Eigen::RowVectorXd LawAfterSteps(ChainPowers& powers, const Eigen::RowVectorXd& law, std::uint64_t n) {
  if (law.size() != powers.States()) {
    throw std::invalid_argument("the law has " + std::to_string(law.size()) + " entries, the chain " +
                                std::to_string(powers.States()) + " states");
  }
  Eigen::RowVectorXd result = law;
  // For n = 13 (binary 1101) the law meets P, P^4 and P^8; P^2 is made only as a step to P^4.
  for (int k = 0; n != 0; ++k, n >>= 1) {
    StopIfCancelled();
    if ((n & 1) != 0) {
      result = LawTimesChain(result, powers.PowerOfTwo(k));
      const double sum = result.sum();
      // Rows of zeros can leave no mass at all; dividing then would give NaN.
      if (sum > 0) result /= sum;
    }
  }
  return result;
}

Eigen::RowVectorXd LawAfterSteps(const Eigen::MatrixXd& P, int start, std::uint64_t n, WorkTeam* team) {
  RequireSquareChain(P);
  RequireState(P, start, "the start");
  Eigen::RowVectorXd law = Eigen::RowVectorXd::Zero(P.rows());
  law(start) = 1;
  // The same powers and the same products as ChainPowers gives, in the same order, but each power
  // squared into the matrix the one before last held: nothing else asks for them once used.
  Eigen::MatrixXd power = P;
  Eigen::MatrixXd next;
  for (; n != 0; n >>= 1) {
    StopIfCancelled();
    if ((n & 1) != 0) {
      law = LawTimesChain(law, power);
      const double sum = law.sum();
      if (sum > 0) law /= sum;
    }
    // The last set bit needs no further power, so n = 13 costs three squarings, not four.
    if (n > 1) {
      StopIfCancelled();
      StochasticProductInto(power, power, next, team);
      // Swapping reuses both buffers without copying a matrix.
      power.swap(next);
    }
  }
  return law;
}

double TotalVariationDistance(const Eigen::RowVectorXd& a, const Eigen::VectorXd& b) {
  // The transpose turns the row into a column to match b.
  return 0.5 * (a.transpose() - b).cwiseAbs().sum();
}

}  // namespace pricemaps::analysis
