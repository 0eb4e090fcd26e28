/*
 * Answers both questions in the same order: check the arguments, look for states that cannot reach
 * the absorbing set, and only then solve by state reduction. A stranded state has no finite time
 * or no defined probability, so finding one returns the list with the solution left empty. Callers
 * therefore look at the stranded list before reading the vector.
 */
#include "analysis/passage_times.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "analysis/chain_arguments.h"
#include "analysis/chain_connectivity.h"
#include "analysis/state_reduction.h"

namespace pricemaps::analysis {
namespace {

// Gives the indices, in increasing order, of the asked states that do not reach the set; both
// vectors hold one entry a state.
std::vector<int> Stranded(const std::vector<bool>& reaches, const std::vector<bool>& asked) {
  std::vector<int> stranded;
  for (std::size_t i = 0; i < reaches.size(); ++i) {
    if (asked[i] && !reaches[i]) stranded.push_back(static_cast<int>(i));
  }
  return stranded;
}

}  // namespace

PassageTimes MeanPassageTimes(const Eigen::MatrixXd& P, const std::vector<bool>& target) {
  RequireSquareChain(P);
  const std::size_t n = static_cast<std::size_t>(P.rows());
  if (target.size() != n) {
    throw std::invalid_argument("the target set has " + std::to_string(target.size()) + " entries, the chain " +
                                std::to_string(n) + " states");
  }
  bool any = false;
  for (const bool in : target) any = any || in;
  if (!any) throw std::invalid_argument("the target set holds no state");
  PassageTimes result;
  // Every state is asked here, since a mean time is wanted from each one.
  result.stranded = Stranded(StatesReaching(P, target), std::vector<bool>(n, true));
  if (!result.stranded.empty()) return result;
  result.steps = StepsBeforeAbsorption(P, target);
  for (const double steps : result.steps) {
    // No state is stranded at this point, so an infinite entry means a time too large for a
    // double, not an unreachable target.
    if (std::isinf(steps)) ++result.beyondLargest;
  }
  return result;
}

PassageTimes MeanPassageTimes(const Eigen::MatrixXd& P, int target) {
  RequireSquareChain(P);
  RequireState(P, target, "the target");
  std::vector<bool> set(static_cast<std::size_t>(P.rows()), false);
  set[static_cast<std::size_t>(target)] = true;
  return MeanPassageTimes(P, set);
}

std::vector<bool> StatesAtOrBelow(Eigen::Index states, int state) {
  std::vector<bool> region(static_cast<std::size_t>(states), false);
  // A negative state gives an empty region, and one past the end gives the whole chain.
  for (Eigen::Index i = 0; i < states && i <= state; ++i) region[static_cast<std::size_t>(i)] = true;
  return region;
}

std::vector<bool> StatesAtOrAbove(Eigen::Index states, int state) {
  std::vector<bool> region(static_cast<std::size_t>(states), false);
  // Starting from at least 0 keeps a negative state from turning into a huge index; it gives the
  // whole chain.
  for (Eigen::Index i = std::max<Eigen::Index>(state, 0); i < states; ++i) region[static_cast<std::size_t>(i)] = true;
  return region;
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
    // With low 2 and high 5 in a chain of 8 states, the ends are 0-2 and 5-7, and only 3 and 4 lie
    // between.
    ends[i] = state <= low || state >= high;
    between[i] = !ends[i];
  }
  HittingProbabilities result;
  // Only the states between are asked: those in the ends have their probability by definition,
  // wherever they lead.
  result.stranded = Stranded(StatesReaching(P, ends), between);
  if (!result.stranded.empty()) return result;

  std::vector<bool> highEnd(n, false);
  for (std::size_t i = static_cast<std::size_t>(high); i < n; ++i) highEnd[i] = true;
  // Absorption happens in either end, but only the part of it in the high end counts towards the
  // chance.
  result.probability = ChanceAbsorbedInto(P, ends, highEnd);
  // States already in the high region have probability 1 by definition, so it is set directly.
  for (Eigen::Index i = high; i < static_cast<Eigen::Index>(n); ++i) result.probability(i) = 1;
  return result;
}

std::string CellsText(const std::vector<int>& states) {
  // Appended in turn: GCC 12 takes a text put before a temporary string for an overlapping copy.
  std::string text = states.size() == 1 ? "cell " : "cells ";
  // Expects increasing states, as neighbours are joined only when each is one more than the last:
  // 0, 1, 2, 56 gives "cells 1-3, 57".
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
