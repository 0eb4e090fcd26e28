#include "analysis/check_figures.h"

#include <algorithm>
#include <cmath>

#include "analysis/chain_connectivity.h"
#include "analysis/map_transition_law.h"
#include "analysis/spectral_gap.h"
#include "maps/map_evaluation.h"
#include "model/target_law_departure.h"
#include "model/work_cancelled.h"

namespace pricemaps::analysis {
namespace {

// Tolerances. A row is summed from up to 101 entries, each with a rounding of its own; the
// residuals compare products of numbers below 1 whose roundings are near 1e-17. The pieces of a
// cell are laid out by a running end that gathers one rounding per slot (up to 400 of about
// 1e-16 each), and a share is a length divided by h = 0.005: up to 400 · 1.1e-16 / 0.005 ≈ 9e-12.
constexpr double kRowSumTolerance = 1e-12;
constexpr double kSmallestEntryTolerance = -1e-12;
constexpr double kBalanceTolerance = 1e-15;
constexpr double kStationarityTolerance = 1e-14;
// Relative: a down entry is its up entry times a quotient of two cell probabilities, each with a
// rounding, so a balanced pair differs by a few units in the last place of its flows; the flows
// into a cell, in balance with those out of it, sum to it within the roundings of its row.
constexpr double kRelativeBalanceTolerance = 1e-14;
constexpr double kRelativeStationarityTolerance = 1e-13;
constexpr double kMapRangeTolerance = 1e-15;
constexpr double kMapLawTolerance = 1e-11;
// A chain whose |lambda2| comes closer to 1 than this needs more than 1e9 steps to forget its
// start: for any run of this program it never does.
constexpr double kLargestSecondEigenvalue = 1 - 1e-9;
// The grid on which the maps are evaluated: 64 points per cell.
constexpr int kMapGridPoints = NN * 64;

// The running largest and smallest of a figure. A NaN wins and stays: a figure that cannot be
// computed must never look small (or large) enough to pass, and std::max and std::min would drop
// it whenever it comes second.
double Larger(double largest, double value) { return std::isnan(value) || value > largest ? value : largest; }
double Smaller(double smallest, double value) {
  return std::isnan(value) || value < smallest ? value : smallest;
}

double LargestRowSumError(const Grid<double, NN, NN>& M) {
  double largest = 0;
  for (int i = 1; i <= NN; ++i) {
    double sum = 0;
    for (int j = 1; j <= NN; ++j) sum = sum + M(i, j);
    largest = Larger(largest, std::fabs(sum - 1));
  }
  return largest;
}

double SmallestEntry(const Grid<double, NN, NN>& M) {
  double smallest = M(1, 1);
  for (int i = 1; i <= NN; ++i) {
    for (int j = 1; j <= NN; ++j) smallest = Smaller(smallest, M(i, j));
  }
  return smallest;
}

double LargestBalanceResidual(const Grid<double, NN, NN>& P, const Table<double, 1, NN>& pi) {
  double largest = 0;
  for (int i = 1; i <= NN; ++i) {
    for (int j = i + 1; j <= NN; ++j) {
      largest = Larger(largest, std::fabs(pi(i) * P(i, j) - pi(j) * P(j, i)));
    }
  }
  return largest;
}

double LargestStationarityResidual(const Grid<double, NN, NN>& P, const Table<double, 1, NN>& pi) {
  double largest = 0;
  for (int j = 1; j <= NN; ++j) {
    double flow = 0;
    for (int i = 1; i <= NN; ++i) flow = flow + pi(i) * P(i, j);
    largest = Larger(largest, std::fabs(flow - pi(j)));
  }
  return largest;
}

// The same two residuals relative to the flows they compare, so that a cell of probability 1e-300
// counts as much as one of the bulk: |pi(i)·P(i, j) - pi(j)·P(j, i)| over the larger of the two
// flows, for every pair with a flow, and |sum of the flows into j - pi(j)| over pi(j).
double LargestRelativeBalanceResidual(const Grid<double, NN, NN>& P, const Table<double, 1, NN>& pi) {
  double largest = 0;
  for (int i = 1; i <= NN; ++i) {
    for (int j = i + 1; j <= NN; ++j) {
      const double there = pi(i) * P(i, j);
      const double back = pi(j) * P(j, i);
      const double larger = std::max(std::fabs(there), std::fabs(back));
      if (larger > 0 || std::isnan(there) || std::isnan(back)) largest = Larger(largest, std::fabs(there - back) / larger);
    }
  }
  return largest;
}

double LargestRelativeStationarityResidual(const Grid<double, NN, NN>& P, const Table<double, 1, NN>& pi) {
  double largest = 0;
  for (int j = 1; j <= NN; ++j) {
    double flow = 0;
    for (int i = 1; i <= NN; ++i) flow = flow + pi(i) * P(i, j);
    largest = Larger(largest, std::fabs(flow - pi(j)) / pi(j));
  }
  return largest;
}

// How far the map's values on the grid leave [0, 1]; a NaN value counts as infinitely far.
double LargestDistanceFromUnitInterval(const ModelState& m, double (*map)(const ModelState&, double)) {
  double largest = 0;
  for (int k = 0; k <= kMapGridPoints; ++k) {
    const double y = map(m, static_cast<double>(k) / kMapGridPoints);
    largest = Larger(largest, std::isnan(y) ? INFINITY : std::max({0.0, -y, y - 1}));
  }
  return largest;
}

double LargestDifference(const Grid<double, NN, NN>& a, const Grid<double, NN, NN>& b) {
  double largest = 0;
  for (int i = 1; i <= NN; ++i) {
    for (int j = 1; j <= NN; ++j) {
      largest = Larger(largest, std::fabs(a(i, j) - b(i, j)));
    }
  }
  return largest;
}

}  // namespace

bool CheckFigure::Passes() const {
  switch (rule) {
    case Rule::AtMost:
      return value <= bound;
    case Rule::AtLeast:
      return value >= bound;
    case Rule::Finite:
      return std::isfinite(value);
    case Rule::Reported:
      return true;
  }
  return false;
}

bool CheckFigure::Exceeds() const { return rule == Rule::Reported && !(value <= bound); }

std::vector<CheckFigure> CheckConstruction(const ModelState& m) {
  using Rule = CheckFigure::Rule;
  const auto& P = m.transMatrix;
  const auto& pi = m.targetProb;
  std::vector<CheckFigure> figures = {
      {"nbandRowSumError", LargestRowSumError(P), Rule::AtMost, kRowSumTolerance},
      {"upRowSumError", LargestRowSumError(m.upMatrix), Rule::AtMost, kRowSumTolerance},
      {"downRowSumError", LargestRowSumError(m.downMatrix), Rule::AtMost, kRowSumTolerance},
      {"nbandSmallestEntry", SmallestEntry(P), Rule::AtLeast, kSmallestEntryTolerance},
      {"upSmallestEntry", SmallestEntry(m.upMatrix), Rule::AtLeast, kSmallestEntryTolerance},
      {"downSmallestEntry", SmallestEntry(m.downMatrix), Rule::AtLeast, kSmallestEntryTolerance},
      {"detailedBalanceResidual", LargestBalanceResidual(P, pi), Rule::AtMost, kBalanceTolerance},
      {"stationarityResidual", LargestStationarityResidual(P, pi), Rule::AtMost, kStationarityTolerance},
      {"relativeBalanceResidual", LargestRelativeBalanceResidual(P, pi), Rule::AtMost, kRelativeBalanceTolerance},
      {"relativeStationarityResidual", LargestRelativeStationarityResidual(P, pi), Rule::AtMost,
       kRelativeStationarityTolerance},
  };
  StopIfCancelled();
  const ChainConnectivity connectivity = ConnectivityOf(P);
  figures.push_back({"irreducible", connectivity.irreducible ? 1.0 : 0.0, Rule::AtLeast, 1});
  figures.push_back({"aperiodic", connectivity.aperiodic ? 1.0 : 0.0, Rule::AtLeast, 1});
  figures.push_back({"upMapRangeDistance", LargestDistanceFromUnitInterval(m, &UpMap), Rule::AtMost,
                     kMapRangeTolerance});
  figures.push_back({"downMapRangeDistance", LargestDistanceFromUnitInterval(m, &DownMap), Rule::AtMost,
                     kMapRangeTolerance});
  figures.push_back(
      {"mapLawDifference", LargestDifference(RandomMapCellLaw(m), P), Rule::AtMost, kMapLawTolerance});
  StopIfCancelled();
  const SpectralGap gap = ReversibleSpectralGap(P, pi);
  figures.push_back(
      {"secondEigenvalueModulus", gap.secondEigenvalueModulus, Rule::AtMost, kLargestSecondEigenvalue});
  figures.push_back({"relaxationTime", gap.relaxationTime, Rule::Finite, 0});
  figures.push_back({"targetLawDeparture", TargetLawDeparture(m), Rule::Reported, kTargetDepartureBound});
  return figures;
}

}  // namespace pricemaps::analysis
