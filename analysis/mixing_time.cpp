#include "analysis/mixing_time.h"

#include <algorithm>
#include <optional>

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

// Half the sum of |laws(i, j) - pi(j)| for each row i: the distance to pi of the law of each row.
Eigen::VectorXd RowDistances(const Eigen::MatrixXd& laws, const Eigen::VectorXd& pi) {
  return 0.5 * (laws.rowwise() - pi.transpose()).cwiseAbs().rowwise().sum();
}

// The slowest start's mixing time from the powers of the chain themselves: row i of P^n is the
// law after n steps from start i, and each start's distance never grows from one step to the
// next, so the first n at which every row lies within eps is the largest of the starts' mixing
// times, and the slowest start is the first row still farther than eps one step before. Doubling
// and halving as for one start, with one product of two matrices a step for all the starts at once
// (a product that runs at the machine's full speed, where a law times a matrix a start does not).
// Nothing where the doubling meets the limit or the floor of the computation: there each start's
// own law says what it reached, and FromStart answers start by start.
std::optional<MixingTime> WorstByPowers(ChainPowers& powers, const Eigen::VectorXd& pi, double eps,
                                        std::uint64_t limit) {
  const Eigen::Index states = powers.States();
  const Eigen::MatrixXd identity = Eigen::MatrixXd::Identity(states, states);
  MixingTime answer;
  double distance = RowDistances(identity, pi).maxCoeff();
  if (distance <= eps) {
    // Every start is within eps before its first step: the first start answers, as start by start.
    answer.distance = TotalVariationDistance(identity.row(0), pi);
    return answer;
  }
  // Doubling: `done` steps (0 or 2^(k-1)) leave some start farther than eps.
  std::uint64_t done = 0;
  int k = 0;
  for (;; ++k) {
    StopIfCancelled();
    const std::uint64_t reached = std::uint64_t{1} << k;
    if (reached >= limit) return std::nullopt;
    const double next = RowDistances(powers.PowerOfTwo(k), pi).maxCoeff();
    if (next <= eps) break;
    if (next < kRoundingRegion && next >= distance) return std::nullopt;
    distance = next;
    done = reached;
  }
  // Halving the last doubling: the largest n below 2^k at which some start is still farther than
  // eps, bit by bit from the top, `laws` the laws after `done` steps.
  Eigen::MatrixXd laws = done == 0 ? identity : powers.PowerOfTwo(k - 1);
  Eigen::MatrixXd further;
  for (int bit = k - 2; bit >= 0; --bit) {
    StopIfCancelled();
    StochasticProductInto(laws, powers.PowerOfTwo(bit), further, powers.Team());
    if (RowDistances(further, pi).maxCoeff() > eps) {
      laws.swap(further);
      done += std::uint64_t{1} << bit;
    }
  }
  const Eigen::VectorXd before = RowDistances(laws, pi);
  Eigen::Index slowest = 0;
  while (!(before(slowest) > eps)) ++slowest;  // one row is: the largest of them is
  answer.start = static_cast<int>(slowest);
  answer.steps = done + 1;
  answer.distance = TotalVariationDistance(LawAfterSteps(powers, laws.row(slowest), 1), pi);
  return answer;
}

}  // namespace

MixingTime MixingTimeFrom(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi, int start, double eps,
                          std::uint64_t limit, WorkTeam* team) {
  RequireSquareChain(P);
  RequireLaw(P, pi);
  RequireState(P, start, "the start");
  MixingTime answer;
  answer.start = start;
  if (!Settles(P, answer)) return answer;
  ChainPowers powers(P, team);
  return FromStart(powers, pi, start, eps, limit);
}

MixingTime WorstMixingTime(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi, double eps,
                           std::uint64_t limit, WorkTeam* team) {
  RequireSquareChain(P);
  RequireLaw(P, pi);
  MixingTime worst;
  if (!Settles(P, worst)) return worst;
  ChainPowers powers(P, team);
  if (const std::optional<MixingTime> byPowers = WorstByPowers(powers, pi, eps, limit)) return *byPowers;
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
