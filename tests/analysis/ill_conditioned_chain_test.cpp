// Passage times and hitting probabilities on chains whose linear systems are as ill-conditioned as
// a double allows (narrow target laws whose cells hold chances down to 1e-300), against Gaussian
// elimination in several hundred digits: exact for the chain as stored, and with none of the
// solver's steps (it subtracts, as the textbook elimination does, and needs the digits for it).
#include <gtest/gtest.h>

#include <Eigen/Core>
// GCC 12 at -O3 sees array bounds passed in Boost's fixed-size integers where none are
// (-Warray-bounds in cpp_int's shifts and bit tests, a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <boost/multiprecision/cpp_bin_float.hpp>
#pragma GCC diagnostic pop
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analysis/model_chain.h"
#include "analysis/passage_times.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/sanitized_build.h"

namespace pricemaps::analysis {
namespace {

template <unsigned Bits>
using BinaryFloat = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<Bits, boost::multiprecision::digit_base_2>, boost::multiprecision::et_off>;
// 1100 bits: a stay probability 1 - (sum of the moves) is exact to 1e-330 whatever the moves'
// exponents, and an elimination that cancels 300 digits of a pivot (the narrow laws' answers
// reach 1e301) keeps 30 more.
using Exact = BinaryFloat<1100>;
// A well-conditioned chain (answers below 1e8) needs far fewer: 256 bits keep 60 digits.
using Bits256 = BinaryFloat<256>;

// Solves x(i) - sum over free j of P(i, j)·x(j) = b(i) for the free states (x = 0 elsewhere) by
// Gaussian elimination without pivoting on I - Q, which is diagonally dominant, kept in its band.
// The stay probability of a state is 1 minus its moves, as the chain means it.
template <class Number>
std::vector<Number> EliminationSolve(const Eigen::MatrixXd& P, const std::vector<bool>& free,
                                     const std::vector<Number>& b) {
  const int n = static_cast<int>(P.rows());
  int width = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (P(i, j) != 0) width = std::max(width, std::abs(i - j));
    }
  }
  // Row i holds the columns i - width .. i + width.
  std::vector<Number> band(static_cast<std::size_t>(n * (2 * width + 1)));
  auto A = [&](int i, int j) -> Number& { return band[static_cast<std::size_t>(i * (2 * width + 1) + j - i + width)]; };
  std::vector<Number> rhs = b;
  for (int i = 0; i < n; ++i) {
    if (!free[static_cast<std::size_t>(i)]) {
      A(i, i) = 1;
      rhs[static_cast<std::size_t>(i)] = 0;
      continue;
    }
    Number moves = 0;
    for (int j = std::max(0, i - width); j <= std::min(n - 1, i + width); ++j) {
      if (j != i) moves += Number(P(i, j));
    }
    const Number stay = 1 - moves;
    A(i, i) = 1 - stay;
    for (int j = std::max(0, i - width); j <= std::min(n - 1, i + width); ++j) {
      if (j != i && free[static_cast<std::size_t>(j)]) A(i, j) = -Number(P(i, j));
    }
  }
  for (int k = 0; k < n; ++k) {
    for (int i = k + 1; i <= std::min(n - 1, k + width); ++i) {
      if (A(i, k) == 0) continue;
      const Number factor = A(i, k) / A(k, k);
      for (int j = k; j <= std::min(n - 1, k + width); ++j) A(i, j) -= factor * A(k, j);
      rhs[static_cast<std::size_t>(i)] -= factor * rhs[static_cast<std::size_t>(k)];
    }
  }
  std::vector<Number> x(static_cast<std::size_t>(n));
  for (int k = n - 1; k >= 0; --k) {
    Number sum = rhs[static_cast<std::size_t>(k)];
    for (int j = k + 1; j <= std::min(n - 1, k + width); ++j) sum -= A(k, j) * x[static_cast<std::size_t>(j)];
    x[static_cast<std::size_t>(k)] = sum / A(k, k);
  }
  return x;
}

// In the digits the setting needs, converted to the widest for the comparison.
std::vector<Exact> ExactSolve(const Eigen::MatrixXd& P, const std::vector<bool>& free, const std::vector<Exact>& b,
                              bool wellConditioned) {
  if (!wellConditioned) return EliminationSolve(P, free, b);
  const std::vector<Bits256> x = EliminationSolve(P, free, std::vector<Bits256>(b.begin(), b.end()));
  return std::vector<Exact>(x.begin(), x.end());
}

// How far a double answer lies from the exact one, relatively; an exact answer beyond the largest
// double must be +infinity.
double RelativeError(double answer, const Exact& exact) {
  if (exact > Exact(std::numeric_limits<double>::max())) return answer == INFINITY ? 0 : INFINITY;
  if (exact == 0) return answer == 0 ? 0 : INFINITY;
  return static_cast<double>(abs((Exact(answer) - exact) / exact));
}

struct Setting {
  const char* name;
  double sigma;
  int s;
  double c;
  bool wellConditioned;
};
// The narrow laws where a double LU printed nonsense, the smallest sigma the model accepts among
// them; and the start values with the narrowest and the widest band, well conditioned.
const Setting kSettings[] = {
    {"sigma 0.1", 0.1, 13, 0.04, false},
    {"sigma 0.02", 0.02, 13, 0.04, false},
    {"smallest sigma", 6.830592155163346e-05, 13, 0.04, false},
    {"start values", 1, 13, 0.04, true},
    {"s = 1", 1, 1, 0.5, true},
    {"s = 50", 1, 50, 0.0199, true},
};

std::unique_ptr<ModelState> ModelOf(const Setting& setting) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->sigma = setting.sigma;
  m->s = setting.s;
  for (int i = 1; i <= setting.s; ++i) m->c(i) = setting.c;
  EXPECT_TRUE(BuildUsableTargetDistribution(*m)) << setting.name;
  RebuildModel(*m);
  return m;
}

// The relative agreement asked of every cell; the solver keeps a few roundings.
constexpr double kAgreement = 1e-12;

// Targets spread over the range, the tails and the cells beside the bulk among them.
std::vector<int> SpreadTargets(const Setting& setting) {
  // Every 40th cell, and under the sanitizers or on the wide band (15 times the work a target)
  // every 100th: the elimination in many digits is what takes the time, and the cells between
  // differ in their numbers, not in the code they run.
  const int every = pricemaps::testing::kSanitizedBuild || setting.s > 13 ? 100 : 40;
  std::vector<int> targets;
  for (int t = 0; t < NN; t += every) targets.push_back(t);
  for (const int t : {99, 100, 113, NN - 1}) targets.push_back(t);
  return targets;
}

TEST(IllConditionedChain, PassageIntoEachCellAgreesWithExactElimination) {
  for (const Setting& setting : kSettings) {
    const auto m = ModelOf(setting);
    const Eigen::MatrixXd P = ModelChain(*m);
    for (const int target : SpreadTargets(setting)) {
      std::vector<bool> free(NN, true);
      free[static_cast<std::size_t>(target)] = false;
      const std::vector<Exact> exact = ExactSolve(P, free, std::vector<Exact>(NN, Exact(1)), setting.wellConditioned);
      const PassageTimes times = MeanPassageTimes(P, target);
      ASSERT_TRUE(times.stranded.empty());
      for (int i = 0; i < NN; ++i) {
        EXPECT_LT(RelativeError(times.steps(i), exact[static_cast<std::size_t>(i)]), kAgreement)
            << setting.name << ", from cell " << i + 1 << " into cell " << target + 1 << ": " << times.steps(i)
            << " against " << exact[static_cast<std::size_t>(i)].str(17);
      }
      EXPECT_EQ(times.beyondLargest, 0);
    }
  }
}

TEST(IllConditionedChain, PassageIntoARegionAgreesWithExactElimination) {
  for (const Setting& setting : kSettings) {
    if (setting.s > 13 && pricemaps::testing::kSanitizedBuild) continue;
    const auto m = ModelOf(setting);
    const Eigen::MatrixXd P = ModelChain(*m);
    for (const int edge : {0, 60, 99, 140}) {
      for (const bool below : {true, false}) {
        const std::vector<bool> region = below ? StatesAtOrBelow(NN, edge) : StatesAtOrAbove(NN, edge);
        std::vector<bool> free(NN);
        for (int i = 0; i < NN; ++i) free[static_cast<std::size_t>(i)] = !region[static_cast<std::size_t>(i)];
        const std::vector<Exact> exact = ExactSolve(P, free, std::vector<Exact>(NN, Exact(1)), setting.wellConditioned);
        const PassageTimes times = MeanPassageTimes(P, region);
        ASSERT_TRUE(times.stranded.empty());
        for (int i = 0; i < NN; ++i) {
          EXPECT_LT(RelativeError(times.steps(i), exact[static_cast<std::size_t>(i)]), kAgreement)
              << setting.name << ", from cell " << i + 1 << (below ? " to at or below " : " to at or above ")
              << edge + 1;
        }
      }
    }
  }
}

TEST(IllConditionedChain, HittingAgreesWithExactEliminationAndStaysInTheUnitInterval) {
  struct Ends {
    int low, high;  // cells, 1..200
  };
  const Ends kEnds[] = {{81, 121}, {84, 118}, {1, 200}, {99, 101}, {60, 170}, {100, 114}, {2, 30}};
  for (const Setting& setting : kSettings) {
    if (setting.s > 13 && pricemaps::testing::kSanitizedBuild) continue;
    const auto m = ModelOf(setting);
    const Eigen::MatrixXd P = ModelChain(*m);
    for (const Ends& ends : kEnds) {
      const int low = ends.low - 1, high = ends.high - 1;
      std::vector<bool> free(NN, false);
      std::vector<Exact> intoHigh(NN, Exact(0));
      for (int i = low + 1; i < high; ++i) {
        free[static_cast<std::size_t>(i)] = true;
        for (int j = high; j < NN; ++j) intoHigh[static_cast<std::size_t>(i)] += Exact(P(i, j));
      }
      const std::vector<Exact> exact = ExactSolve(P, free, intoHigh, setting.wellConditioned);
      const HittingProbabilities hitting = HighBeforeLow(P, low, high);
      ASSERT_TRUE(hitting.stranded.empty());
      for (int i = 0; i < NN; ++i) {
        const Exact expected = i <= low ? Exact(0) : i >= high ? Exact(1) : exact[static_cast<std::size_t>(i)];
        EXPECT_LT(RelativeError(hitting.probability(i), expected), kAgreement)
            << setting.name << ", cell " << i + 1 << " between " << ends.low << " and " << ends.high << ": "
            << hitting.probability(i) << " against " << expected.str(17);
        EXPECT_GE(hitting.probability(i), 0);
        EXPECT_LE(hitting.probability(i), 1) << setting.name << " cell " << i + 1 << " " << ends.low << "-" << ends.high << " " << expected.str(25);
      }
    }
  }
}

// A birth-death chain whose lower climbs have a chance of 1e-120 a step against falls of 0.5,
// and whose climb from state 4 has a chance of 1e-300: its passage upwards from state 3 or below
// takes longer than the largest double and is infinite, and the sums of its elimination leave the
// range of a double (so the solver works in extended precision). The expected time to climb from
// i to i + 1 is (1 + down(i)·climb(i - 1)) / up(i), with no climb below state 0; a passage upwards
// is the sum of its climbs.
TEST(IllConditionedChain, PassageBeyondTheLargestDoubleIsInfiniteAndTheRestExact) {
  const std::vector<double> up = {1e-120, 1e-120, 1e-120, 1e-120, 1e-300, 0.5, 0.5, 0};
  const std::vector<double> down = {0, 0.5, 0.5, 0.5, 0, 0, 0.4, 0.3};
  const int n = static_cast<int>(up.size());
  Eigen::MatrixXd P = Eigen::MatrixXd::Zero(n, n);
  for (int i = 0; i < n; ++i) {
    if (i + 1 < n) P(i, i + 1) = up[static_cast<std::size_t>(i)];
    if (i > 0) P(i, i - 1) = down[static_cast<std::size_t>(i)];
    P(i, i) = 1 - P.row(i).sum();
  }
  std::vector<Exact> climb(static_cast<std::size_t>(n));
  for (int i = 0; i + 1 < n; ++i) {
    const Exact before = i > 0 ? climb[static_cast<std::size_t>(i - 1)] : Exact(0);
    climb[static_cast<std::size_t>(i)] = (1 + Exact(down[static_cast<std::size_t>(i)]) * before) / Exact(up[static_cast<std::size_t>(i)]);
  }
  const int target = n - 1;
  const PassageTimes times = MeanPassageTimes(P, target);
  ASSERT_TRUE(times.stranded.empty());
  for (int i = 0; i < n; ++i) {
    Exact exact = 0;
    for (int k = i; k < target; ++k) exact += climb[static_cast<std::size_t>(k)];
    EXPECT_LT(RelativeError(times.steps(i), exact), kAgreement) << "from " << i << ": " << times.steps(i) << " against "
                                                                << exact.str(17);
  }
  EXPECT_EQ(times.beyondLargest, 4);  // from states 0-3; from 4 about 1e300 steps
  EXPECT_TRUE(std::isfinite(times.steps(4)));
}

}  // namespace
}  // namespace pricemaps::analysis
