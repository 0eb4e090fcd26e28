#pragma once
// The law of the chain's state after n steps, for n up to 1e12, by repeated squaring of the
// transition matrix, and its total variation distance to a target law.

#include <Eigen/Core>
#include <cstdint>
#include <vector>

#include "analysis/work_team.h"
#include "model/input_rules.h"

namespace pricemaps::analysis {

// The most steps the analysis follows: as far as a script's simulations go (kMostSteps, 1e12).
inline constexpr std::uint64_t kMostAnalysedSteps = static_cast<std::uint64_t>(kMostSteps);

// The powers P^(2^k) of a row-stochastic matrix, each the square of the one before, made as they
// are first asked for. After each squaring every row is divided by its sum: the rows of a
// product of stochastic matrices sum to 1, and without this the roundings of 40 squarings would
// add up to a law that no longer does. The squarings run on `team`'s threads (none: the calling
// thread), which must outlive the powers; the powers are the same bits on any team.
class ChainPowers {
 public:
  explicit ChainPowers(Eigen::MatrixXd P, WorkTeam* team = nullptr);
  const Eigen::MatrixXd& PowerOfTwo(int k);  // P^(2^k), k = 0..63
  Eigen::Index States() const { return powers_.front().rows(); }
  WorkTeam* Team() const { return team_; }

 private:
  std::vector<Eigen::MatrixXd> powers_;
  WorkTeam* team_;
};

// law·P^n, rescaled to sum 1 after each product. `law` is a row of probabilities, one a state
// (else std::invalid_argument, as for a matrix that is not square or a start outside it).
Eigen::RowVectorXd LawAfterSteps(ChainPowers& powers, const Eigen::RowVectorXd& law, std::uint64_t n);
// From the single state `start` (0..P.rows()-1), the squarings on `team`'s threads as above.
Eigen::RowVectorXd LawAfterSteps(const Eigen::MatrixXd& P, int start, std::uint64_t n, WorkTeam* team = nullptr);

// Half the sum of |a(i) - b(i)|: the largest difference between the chances the two laws give
// one set of states.
double TotalVariationDistance(const Eigen::RowVectorXd& a, const Eigen::VectorXd& b);

}  // namespace pricemaps::analysis
