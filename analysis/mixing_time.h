#pragma once
// The mixing time of the chain from a start: the least n for which the law after n steps lies
// within a total variation distance eps of the target law.

#include <Eigen/Core>
#include <cstdint>

#include "analysis/law_after_steps.h"

namespace pricemaps::analysis {

// The usual convention for "close to the target law".
inline constexpr double kDefaultMixingDistance = 0.25;

struct MixingTime {
  enum class Status {
    Reached,      // `steps` is the mixing time
    Reducible,    // some state cannot reach some other: the law from a start need not approach pi
    Periodic,     // the law keeps a rhythm of `period` steps and never settles
    BeyondLimit,  // the distance after `limit` steps is still above eps (`distance`)
    BelowFloor,   // eps lies below the smallest distance the computation reaches (`distance`), at
                  // `steps`: the rounding of the laws, not the chain, decides below it
  };
  Status status = Status::Reached;
  std::uint64_t steps = 0;
  int start = 0;        // the start state (the slowest one for WorstMixingTime)
  double distance = 0;  // the distance after `steps` steps, or after `limit` for BeyondLimit
  int period = 0;       // for Periodic
};

// From state `start` of P, against the target law pi; 0 < eps < 1. A start outside the chain or a
// law of another size is refused with std::invalid_argument. The distance to pi never grows
// from one step to the next, so the least n is found by doubling (the law after 1, 2, 4, ... steps,
// each from the one before by the power P^(2^k)) until a law lies within eps, then by halving the
// last doubling: about 2·log2(n) products of a law with a matrix, and only the powers up to n.
// A distance that no longer falls from one doubling to the next below 1e-12 is the floor of the
// computation (the rounding of the powers, about 1e-16 on the model's chains): an eps below it is
// BelowFloor, with that floor.
// Both make their products of two matrices on `team`'s threads (none: the calling thread), the
// same bits on any.
MixingTime MixingTimeFrom(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi, int start, double eps,
                          std::uint64_t limit = kMostAnalysedSteps, WorkTeam* team = nullptr);
// The largest mixing time over every start state, with that state in `start` (the lowest of equals):
// the least n at which every row of P^n lies within eps, by doubling and halving over the matrix
// powers. Where that meets the limit or the floor, each start answers as MixingTimeFrom does,
// and the first start that does not reach eps gives the answer.
MixingTime WorstMixingTime(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi, double eps,
                           std::uint64_t limit = kMostAnalysedSteps, WorkTeam* team = nullptr);

}  // namespace pricemaps::analysis
