#include "analysis/mixing_time.h"

#include <algorithm>

#include "analysis/chain_arguments.h"
#include "analysis/chain_connectivity.h"
#include "analysis/chain_products.h"
#include "model/work_cancelled.h"

namespace pricemaps::analysis {
namespace {

// The answer for a chain whose law from some start need not settle, or nothing to say against it.
bool Settles(const Eigen::MatrixXd& P, MixingTime& answer) {
  const ChainConnectivity connectivity = ConnectivityOf(P);
  if (!connectivity.irreducible) {
    answer.status = MixingTime::Status::Reducible;
    return false;
  }
  if (!connectivity.aperiodic) {
    answer.status = MixingTime::Status::Periodic;
    answer.period = connectivity.period;
    return false;
  }
  return true;
}

// Below this a distance may be the rounding of the laws and no longer the chain's: there a
// doubling that brings no improvement has met the floor of the computation. Above it the distance
// of a chain that passes check still falls by much more than its rounding from one doubling to the
// next (it falls by a factor |lambda2|^n, and the check bounds |lambda2| away from 1).
constexpr double kRoundingRegion = 1e-12;

// law·P^n for a power of two n = 2^k, rescaled to sum 1.
Eigen::RowVectorXd Stepped(ChainPowers& powers, const Eigen::RowVectorXd& law, int k) {
  const Eigen::RowVectorXd next = LawTimesChain(law, powers.PowerOfTwo(k));
  return next / next.sum();
}

MixingTime FromStart(ChainPowers& powers, const Eigen::VectorXd& pi, int start, double eps,
                     std::uint64_t limit) {
  MixingTime answer;
  answer.start = start;
  Eigen::RowVectorXd law = Eigen::RowVectorXd::Zero(powers.States());
  law(start) = 1;
  double distance = TotalVariationDistance(law, pi);
  if (distance <= eps) {
    answer.distance = distance;
    return answer;
  }
  // Doubling: the law after 1, 2, 4, ... steps, each from the one before by the power of its own
  // length, until one lies within eps. `done` steps are known to leave the law farther than eps.
  std::uint64_t done = 0;
  double smallest = distance;
  std::uint64_t smallestAt = 0;
  std::uint64_t within = 0;  // the first doubling found within eps
  for (int k = 0;; ++k) {
    StopIfCancelled();
    const std::uint64_t target = done == 0 ? 1 : 2 * done;  // 2^k; done is 2^(k-1)
    Eigen::RowVectorXd next;
    std::uint64_t reached = target;
    if (target >= limit) {
      reached = limit;
      next = LawAfterSteps(powers, law, limit - done);
    } else {
      next = done == 0 ? Stepped(powers, law, 0) : Stepped(powers, law, k - 1);
    }
    const double nextDistance = TotalVariationDistance(next, pi);
    if (nextDistance <= eps) {
      within = reached;
      break;
    }
    if (reached == limit) {
      answer.status = MixingTime::Status::BeyondLimit;
      answer.steps = limit;
      answer.distance = nextDistance;
      return answer;
    }
    if (nextDistance < kRoundingRegion && nextDistance >= distance) {
      answer.status = MixingTime::Status::BelowFloor;
      answer.steps = nextDistance < smallest ? reached : smallestAt;
      answer.distance = std::min(smallest, nextDistance);
      return answer;
    }
    if (nextDistance < smallest) {
      smallest = nextDistance;
      smallestAt = reached;
    }
    distance = nextDistance;
    law = next;
    done = reached;
  }
  // Bisection between `done` (farther than eps) and `within` (within it): the largest n below
  // `within` whose law is still farther, bit by bit from the top.
  for (int k = 63; k >= 0; --k) {
    StopIfCancelled();
    const std::uint64_t stride = std::uint64_t{1} << k;
    if (stride >= within - done || done + stride >= within) continue;
    const Eigen::RowVectorXd further = Stepped(powers, law, k);
    if (TotalVariationDistance(further, pi) > eps) {
      law = further;
      done += stride;
    }
  }
  answer.steps = done + 1;
  answer.distance = TotalVariationDistance(LawAfterSteps(powers, law, 1), pi);
  return answer;
}

}  // namespace

MixingTime MixingTimeFrom(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi, int start, double eps,
                          std::uint64_t limit) {
  RequireSquareChain(P);
  RequireLaw(P, pi);
  RequireState(P, start, "the start");
  MixingTime answer;
  answer.start = start;
  if (!Settles(P, answer)) return answer;
  ChainPowers powers(P);
  return FromStart(powers, pi, start, eps, limit);
}

MixingTime WorstMixingTime(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi, double eps,
                           std::uint64_t limit) {
  RequireSquareChain(P);
  RequireLaw(P, pi);
  MixingTime worst;
  if (!Settles(P, worst)) return worst;
  ChainPowers powers(P);
  for (int start = 0; start < P.rows(); ++start) {
    StopIfCancelled();
    const MixingTime from = FromStart(powers, pi, start, eps, limit);
    if (start == 0 || from.steps > worst.steps) worst = from;
    // One start beyond the limit, or below the floor, makes the whole answer so.
    if (from.status != MixingTime::Status::Reached) return from;
  }
  return worst;
}

}  // namespace pricemaps::analysis
