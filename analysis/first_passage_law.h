#pragma once
// The law of the time T the chain takes to first stand in a set of states (the target): the
// probability that T = n for n = 1, 2, ... from one start, the probability that T <= n, the steps
// by which T has come with a given probability, and the probability that T never comes.
//
// The law is followed as taboo probabilities: v_n(i) = P(X_n = i, T > n) for the states i outside
// the target, v_(n+1) = v_n·Q with Q the chain with the target taken out, and
// P(T = n + 1) = v_n·r with r(i) the probability of stepping from i into the target. The chain's
// rows are stored over the columns their positive entries span, so that a step of an n-band chain
// costs 200·n products, not 200². A start inside the target is T = 0.

#include <Eigen/Core>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/law_after_steps.h"

namespace pricemaps::analysis {

// The most steps the table of the law follows: 1e7 rows.
inline constexpr std::uint64_t kMostLawSteps = 10'000'000;

// What the chain's structure says of the passage from one start, before any step is taken.
struct PassageReach {
  bool startsInside = false;       // the start lies in the target: T = 0
  bool reachable = false;          // the chain can get from the start into the target
  bool maybeNever = false;         // and it can also get, from the start, where it never arrives
  std::vector<int> rowsNeverLeft;  // states of an all-zero row that the start reaches outside the
                                   // target: the chain says nothing of what follows there
};

class FirstPassageLaw {
 public:
  // P: a square matrix whose rows are laws (or all 0: a row never left); `target` one flag a state;
  // 0 <= start < P.rows(). Else std::invalid_argument.
  FirstPassageLaw(const Eigen::MatrixXd& P, int start, const std::vector<bool>& target);

  const PassageReach& Reach() const { return reach_; }
  // P(T = infinity): 0 where every way from the start leads into the target, 1 where none does.
  double Never() const { return never_; }

  // Moves on one step and gives P(T = n) for the new n (from 1 on).
  double Next();
  std::uint64_t Step() const { return step_; }
  // P(T <= n) for the present n: the probabilities so far summed with compensation, so that ten
  // million terms lose no more than a few roundings. A chain's rows sum to 1 only up to rounding,
  // which can carry the sum a few units past 1: it is held at 1, as a probability is.
  double Cumulative() const { return std::min(1.0, cumulative_ + compensation_); }
  // P(n < T < infinity): the taboo probabilities weighed by the chance of arriving from each state
  // (no difference of near-equal numbers, so a small tail keeps its digits).
  double Later() const;

 private:
  struct BandRow {
    int first = 0;  // the first column of the row's span; the entries follow in `entries`
    int count = 0;
    std::size_t at = 0;
  };
  void Rescale();

  PassageReach reach_;
  int states_ = 0;
  std::vector<BandRow> rows_;   // Q, over the states outside the target
  std::vector<double> entries_;
  std::vector<double> into_;    // r: the step into the target from each state
  std::vector<double> arrives_; // the probability of ever arriving from each state
  std::vector<double> taboo_, next_;
  int exponent_ = 0;            // the true taboo probabilities are taboo_·2^exponent_
  bool vanished_ = false;       // every further probability is below the smallest double
  double never_ = 0;
  std::uint64_t step_ = 0;
  double cumulative_ = 0, compensation_ = 0;
};

// P(T <= n) for n up to kMostAnalysedSteps, from the powers of the chain with the target states
// made absorbing: about 40 squarings of the matrix, whatever n. The same arguments as the law's;
// a row never left on the way makes no answer (the caller asks Reach() first). The squarings run
// on `team`'s threads (none: the calling thread), the same bits on any.
double CumulativeBySquaring(const Eigen::MatrixXd& P, int start, const std::vector<bool>& target,
                            std::uint64_t n, WorkTeam* team = nullptr);

// The least n with P(T <= n) >= q for each q of `levels` (each in (0, 1), else
// std::invalid_argument), found by halving on the powers of the absorbing chain: 0 from a start
// inside the target, none for a level that is not reached by `limit` steps (a level above
// 1 - Never() among them). The squarings on `team`'s threads as above.
std::vector<std::optional<std::uint64_t>> PassageQuantiles(const Eigen::MatrixXd& P, int start, const std::vector<bool>& target,
                                            const std::vector<double>& levels, std::uint64_t limit,
                                            WorkTeam* team = nullptr);

}  // namespace pricemaps::analysis
