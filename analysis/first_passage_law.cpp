#include "analysis/first_passage_law.h"

#include <Eigen/LU>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "analysis/chain_arguments.h"
#include "analysis/chain_connectivity.h"
#include "analysis/chain_products.h"

namespace pricemaps::analysis {
namespace {

// The taboo probabilities are kept scaled by a power of two, which is exact: without it a long
// tail would sink into the subnormal numbers, where every product costs a hundred times more.
constexpr int kRescaleExponent = 512;
constexpr int kRescaleEvery = 16;

void RequireTarget(const Eigen::MatrixXd& P, const std::vector<bool>& target) {
  if (target.size() != static_cast<std::size_t>(P.rows())) {
    throw std::invalid_argument("the target has " + std::to_string(target.size()) + " flags, the chain " +
                                std::to_string(P.rows()) + " states");
  }
}

bool IsRowNeverLeft(const Eigen::MatrixXd& P, Eigen::Index i) {
  for (Eigen::Index j = 0; j < P.cols(); ++j) {
    if (P(i, j) != 0) return false;
  }
  return true;
}

// The states the chain can visit from `start` before it first stands in the target (the start
// included, when it lies outside).
std::vector<bool> VisitedOnTheWay(const Eigen::MatrixXd& P, int start, const std::vector<bool>& target) {
  const std::size_t n = target.size();
  std::vector<bool> seen(n, false);
  if (target[static_cast<std::size_t>(start)]) return seen;
  std::vector<int> queue{start};
  seen[static_cast<std::size_t>(start)] = true;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int i = queue[next];
    for (std::size_t j = 0; j < n; ++j) {
      if (!seen[j] && !target[j] && P(i, static_cast<Eigen::Index>(j)) > 0) {
        seen[j] = true;
        queue.push_back(static_cast<int>(j));
      }
    }
  }
  return seen;
}

// The chain with the target states made absorbing: from them it stays where it is.
Eigen::MatrixXd WithTargetAbsorbing(const Eigen::MatrixXd& P, const std::vector<bool>& target) {
  Eigen::MatrixXd A = P;
  for (Eigen::Index i = 0; i < A.rows(); ++i) {
    if (target[static_cast<std::size_t>(i)]) {
      A.row(i).setZero();
      A(i, i) = 1;
    }
  }
  return A;
}

double MassInside(const Eigen::RowVectorXd& law, const std::vector<bool>& target) {
  double sum = 0;
  for (Eigen::Index j = 0; j < law.size(); ++j) {
    if (target[static_cast<std::size_t>(j)]) sum += law(j);
  }
  return sum;
}

Eigen::RowVectorXd StartLaw(Eigen::Index states, int start) {
  Eigen::RowVectorXd law = Eigen::RowVectorXd::Zero(states);
  law(start) = 1;
  return law;
}

void NormaliseLaw(Eigen::RowVectorXd& law) {
  const double sum = law.sum();
  if (sum > 0) law /= sum;
}

}  // namespace

FirstPassageLaw::FirstPassageLaw(const Eigen::MatrixXd& P, int start, const std::vector<bool>& target) {
  RequireSquareChain(P);
  RequireState(P, start, "the start");
  RequireTarget(P, target);
  states_ = static_cast<int>(P.rows());
  const std::size_t n = target.size();
  reach_.startsInside = target[static_cast<std::size_t>(start)];
  const std::vector<bool> reaches = StatesReaching(P, target);
  reach_.reachable = reaches[static_cast<std::size_t>(start)];
  const std::vector<bool> onTheWay = VisitedOnTheWay(P, start, target);
  for (std::size_t i = 0; i < n; ++i) {
    if (!onTheWay[i]) continue;
    if (!reaches[i]) reach_.maybeNever = true;
    if (IsRowNeverLeft(P, static_cast<Eigen::Index>(i))) reach_.rowsNeverLeft.push_back(static_cast<int>(i));
  }
  reach_.maybeNever = reach_.maybeNever && reach_.reachable;

  taboo_.assign(n, 0.0);
  next_.assign(n, 0.0);
  into_.assign(n, 0.0);
  arrives_.assign(n, 0.0);
  rows_.assign(n, BandRow{});
  if (reach_.startsInside) {
    cumulative_ = 1;
    vanished_ = true;
    return;
  }
  if (!reach_.reachable) {
    never_ = 1;
    vanished_ = true;
    return;
  }
  // Q and r over the states on the way; no other state ever holds taboo mass.
  for (std::size_t i = 0; i < n; ++i) {
    if (!onTheWay[i]) continue;
    const Eigen::Index row = static_cast<Eigen::Index>(i);
    int first = -1, last = -1;
    double into = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const double entry = P(row, static_cast<Eigen::Index>(j));
      if (target[j]) {
        into += entry;
      } else if (entry != 0) {
        if (first < 0) first = static_cast<int>(j);
        last = static_cast<int>(j);
      }
    }
    into_[i] = into;
    if (first >= 0) {
      rows_[i] = BandRow{first, last - first + 1, entries_.size()};
      for (int j = first; j <= last; ++j) {
        entries_.push_back(target[static_cast<std::size_t>(j)] ? 0.0 : P(row, j));
      }
    }
  }

  // The chance of arriving from each state, and of never arriving: first-step analysis on the
  // states that can arrive, (I - Q)·h = r and (I - Q)·g = the step to where it never arrives. Each
  // is solved for itself, so that a small chance of never arriving is not 1 less a near 1.
  std::fill(arrives_.begin(), arrives_.end(), 1.0);
  if (reach_.maybeNever) {
    std::vector<int> kept;
    for (std::size_t i = 0; i < n; ++i) {
      if (reaches[i] && !target[i]) kept.push_back(static_cast<int>(i));
    }
    const Eigen::Index m = static_cast<Eigen::Index>(kept.size());
    Eigen::MatrixXd A(m, m);
    Eigen::MatrixXd b(m, 2);
    for (Eigen::Index r = 0; r < m; ++r) {
      const int i = kept[static_cast<std::size_t>(r)];
      for (Eigen::Index c = 0; c < m; ++c) A(r, c) = (r == c ? 1.0 : 0.0) - P(i, kept[static_cast<std::size_t>(c)]);
      double into = 0, lost = 0;
      for (std::size_t j = 0; j < n; ++j) {
        if (target[j]) {
          into += P(i, static_cast<Eigen::Index>(j));
        } else if (!reaches[j]) {
          lost += P(i, static_cast<Eigen::Index>(j));
        }
      }
      b(r, 0) = into;
      b(r, 1) = lost;
    }
    const Eigen::MatrixXd x = A.partialPivLu().solve(b);
    std::fill(arrives_.begin(), arrives_.end(), 0.0);
    for (Eigen::Index r = 0; r < m; ++r) {
      const std::size_t i = static_cast<std::size_t>(kept[static_cast<std::size_t>(r)]);
      arrives_[i] = std::clamp(x(r, 0), 0.0, 1.0);
      if (kept[static_cast<std::size_t>(r)] == start) never_ = std::clamp(x(r, 1), 0.0, 1.0);
    }
  }
  taboo_[static_cast<std::size_t>(start)] = 1;
}

double FirstPassageLaw::Next() {
  ++step_;
  if (vanished_) return 0;
  double arriving = 0;
  std::fill(next_.begin(), next_.end(), 0.0);
  for (std::size_t i = 0; i < taboo_.size(); ++i) {
    const double v = taboo_[i];
    if (v == 0) continue;
    arriving += v * into_[i];
    const BandRow& row = rows_[i];
    double* to = next_.data() + row.first;
    const double* entry = entries_.data() + row.at;
    for (int k = 0; k < row.count; ++k) to[k] += v * entry[k];
  }
  const double probability = std::ldexp(arriving, exponent_);
  taboo_.swap(next_);
  if (step_ % kRescaleEvery == 0) Rescale();
  // Neumaier's compensated sum: the rounding of each addition is kept and added back at the end.
  const double sum = cumulative_ + probability;
  if (std::abs(cumulative_) >= std::abs(probability)) {
    compensation_ += (cumulative_ - sum) + probability;
  } else {
    compensation_ += (probability - sum) + cumulative_;
  }
  cumulative_ = sum;
  return probability;
}

void FirstPassageLaw::Rescale() {
  double largest = *std::max_element(taboo_.begin(), taboo_.end());
  if (largest == 0) {
    vanished_ = true;
    return;
  }
  if (largest < std::ldexp(1.0, -kRescaleExponent)) {
    for (double& v : taboo_) v = std::ldexp(v, kRescaleExponent);
    largest = std::ldexp(largest, kRescaleExponent);
    exponent_ -= kRescaleExponent;
  }
  // The mass left shrinks from step to step: once all of it lies below the smallest subnormal
  // number, so does every probability to come.
  if (std::ldexp(largest * states_, exponent_) == 0) vanished_ = true;
}

double FirstPassageLaw::Later() const {
  if (vanished_) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < taboo_.size(); ++i) sum += taboo_[i] * arrives_[i];
  return std::ldexp(sum, exponent_);
}

double CumulativeBySquaring(const Eigen::MatrixXd& P, int start, const std::vector<bool>& target,
                            std::uint64_t n, WorkTeam* team) {
  RequireSquareChain(P);
  RequireState(P, start, "the start");
  RequireTarget(P, target);
  ChainPowers powers(WithTargetAbsorbing(P, target), team);
  return MassInside(LawAfterSteps(powers, StartLaw(P.rows(), start), n), target);
}

std::vector<std::optional<std::uint64_t>> PassageQuantiles(const Eigen::MatrixXd& P, int start,
                                                           const std::vector<bool>& target,
                                                           const std::vector<double>& levels, std::uint64_t limit,
                                                           WorkTeam* team) {
  RequireSquareChain(P);
  RequireState(P, start, "the start");
  RequireTarget(P, target);
  for (double q : levels) {
    if (!(q > 0 && q < 1)) throw std::invalid_argument("a level of the passage law must lie strictly between 0 and 1");
  }
  std::vector<std::optional<std::uint64_t>> steps(levels.size());
  if (target[static_cast<std::size_t>(start)]) {
    std::fill(steps.begin(), steps.end(), std::uint64_t{0});
    return steps;
  }
  ChainPowers powers(WithTargetAbsorbing(P, target), team);
  const double byLimit = MassInside(LawAfterSteps(powers, StartLaw(P.rows(), start), limit), target);
  int top = 0;
  while (top < 63 && (std::uint64_t{1} << (top + 1)) <= limit) ++top;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    const double q = levels[l];
    if (byLimit < q) continue;
    // The largest n below the answer: P(T <= n) < q, built from the highest power down.
    Eigen::RowVectorXd law = StartLaw(P.rows(), start);
    std::uint64_t below = 0;
    for (int k = top; k >= 0; --k) {
      const std::uint64_t more = std::uint64_t{1} << k;
      if (below + more >= limit) continue;
      Eigen::RowVectorXd further = LawTimesChain(law, powers.PowerOfTwo(k));
      NormaliseLaw(further);
      if (MassInside(further, target) < q) {
        law = std::move(further);
        below += more;
      }
    }
    steps[l] = below + 1;
  }
  return steps;
}

}  // namespace pricemaps::analysis
