#include "analysis/passage_times.h"

#include <Eigen/LU>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "analysis/chain_arguments.h"
#include "analysis/chain_connectivity.h"
#include "model/work_cancelled.h"

namespace pricemaps::analysis {
namespace {

std::vector<int> Stranded(const std::vector<bool>& reaches, const std::vector<bool>& asked) {
  std::vector<int> stranded;
  for (std::size_t i = 0; i < reaches.size(); ++i) {
    if (asked[i] && !reaches[i]) stranded.push_back(static_cast<int>(i));
  }
  return stranded;
}

// The states of `keep`, in increasing order, and the position of each in that list (-1 if not kept).
struct Renumbering {
  std::vector<int> states;
  std::vector<int> position;
};
Renumbering Kept(const std::vector<bool>& keep) {
  Renumbering r;
  r.position.assign(keep.size(), -1);
  for (std::size_t i = 0; i < keep.size(); ++i) {
    if (keep[i]) {
      r.position[i] = static_cast<int>(r.states.size());
      r.states.push_back(static_cast<int>(i));
    }
  }
  return r;
}

// Solves (I - Q)·x = b where Q is P restricted to the kept states. Every kept state reaches a
// state outside the set, so I - Q is invertible; the LU decomposition with partial pivoting keeps
// the rounding near that of the system's condition.
Eigen::VectorXd SolveOnKept(const Eigen::MatrixXd& P, const Renumbering& kept, const Eigen::VectorXd& b) {
  StopIfCancelled();
  const Eigen::Index n = static_cast<Eigen::Index>(kept.states.size());
  Eigen::MatrixXd A(n, n);
  for (Eigen::Index r = 0; r < n; ++r) {
    for (Eigen::Index c = 0; c < n; ++c) {
      A(r, c) = (r == c ? 1.0 : 0.0) - P(kept.states[static_cast<std::size_t>(r)], kept.states[static_cast<std::size_t>(c)]);
    }
  }
  return A.partialPivLu().solve(b);
}

}  // namespace

PassageTimes MeanPassageTimes(const Eigen::MatrixXd& P, int target) {
  RequireSquareChain(P);
  RequireState(P, target, "the target");
  const std::size_t n = static_cast<std::size_t>(P.rows());
  std::vector<bool> goal(n, false);
  goal[static_cast<std::size_t>(target)] = true;
  PassageTimes result;
  result.stranded = Stranded(StatesReaching(P, goal), std::vector<bool>(n, true));
  if (!result.stranded.empty()) return result;

  std::vector<bool> others(n, true);
  others[static_cast<std::size_t>(target)] = false;
  const Renumbering kept = Kept(others);
  const Eigen::VectorXd times =
      SolveOnKept(P, kept, Eigen::VectorXd::Ones(static_cast<Eigen::Index>(kept.states.size())));
  result.steps = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(n));
  for (std::size_t k = 0; k < kept.states.size(); ++k) {
    result.steps(kept.states[k]) = times(static_cast<Eigen::Index>(k));
  }
  return result;
}

HittingProbabilities HighBeforeLow(const Eigen::MatrixXd& P, int low, int high) {
  RequireSquareChain(P);
  RequireState(P, low, "low");
  RequireState(P, high, "high");
  if (low >= high) throw std::invalid_argument("low must lie below high");
  const std::size_t n = static_cast<std::size_t>(P.rows());
  std::vector<bool> ends(n, false);
  std::vector<bool> between(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    const int state = static_cast<int>(i);
    ends[i] = state <= low || state >= high;
    between[i] = !ends[i];
  }
  HittingProbabilities result;
  result.stranded = Stranded(StatesReaching(P, ends), between);
  if (!result.stranded.empty()) return result;

  // Between the ends: x(i) - sum over between j of P(i, j)·x(j) = sum over j >= high of P(i, j).
  const Renumbering kept = Kept(between);
  Eigen::VectorXd intoHigh(static_cast<Eigen::Index>(kept.states.size()));
  for (std::size_t k = 0; k < kept.states.size(); ++k) {
    double sum = 0;
    for (Eigen::Index j = high; j < P.cols(); ++j) sum += P(kept.states[k], j);
    intoHigh(static_cast<Eigen::Index>(k)) = sum;
  }
  const Eigen::VectorXd inside = kept.states.empty() ? Eigen::VectorXd() : SolveOnKept(P, kept, intoHigh);
  result.probability = Eigen::VectorXd::Zero(static_cast<Eigen::Index>(n));
  for (Eigen::Index i = high; i < static_cast<Eigen::Index>(n); ++i) result.probability(i) = 1;
  for (std::size_t k = 0; k < kept.states.size(); ++k) {
    // Rounding may leave a probability a hair outside [0, 1].
    result.probability(kept.states[k]) = std::clamp(inside(static_cast<Eigen::Index>(k)), 0.0, 1.0);
  }
  return result;
}

std::string CellsText(const std::vector<int>& states) {
  // Appended in turn: GCC 12 takes a text put before a temporary string for an overlapping copy.
  std::string text = states.size() == 1 ? "cell " : "cells ";
  for (std::size_t k = 0; k < states.size();) {
    std::size_t last = k;
    while (last + 1 < states.size() && states[last + 1] == states[last] + 1) ++last;
    if (k > 0) text += ", ";
    text += std::to_string(states[k] + 1);
    if (last > k) text.append("-").append(std::to_string(states[last] + 1));
    k = last + 1;
  }
  return text;
}

}  // namespace pricemaps::analysis
