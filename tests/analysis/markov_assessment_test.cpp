// The chi-square tests of order and of time-homogeneity: their statistics against the formulas of
// Anderson and Goodman computed directly, the pooling rule on hand-made tables, and how they judge
// a long path of the model (first order and homogeneous by construction) and a series made second
// order on purpose.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "analysis/markov_assessment.h"
#include "analysis/model_chain.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/sanitized_build.h"

namespace pricemaps::analysis {
namespace {

double Uniform(std::mt19937_64& engine) { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

std::vector<int> PathOf(const Eigen::MatrixXd& P, int start, std::size_t length, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::vector<int> path{start};
  while (path.size() < length) {
    const int i = path.back();
    double u = Uniform(engine);
    int j = 0;
    while (j + 1 < P.cols() && (u -= P(i, j)) >= 0) ++j;
    path.push_back(j);
  }
  return path;
}

// A walk on `states` states whose move repeats the previous move (up, down or stay) with
// probability `keep`, else is drawn afresh; it stops at the ends. Its next state depends on the
// one before the present: second order.
std::vector<int> MomentumWalk(int states, std::size_t length, double keep, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::vector<int> walk{states / 2};
  int move = 0;
  while (walk.size() < length) {
    if (Uniform(engine) >= keep) move = static_cast<int>(Uniform(engine) * 3) - 1;
    walk.push_back(std::clamp(walk.back() + move, 0, states - 1));
  }
  return walk;
}

// The Pearson statistic of a table with no pooling: sum of (O - E)² / E over its cells.
double Pearson(const Eigen::MatrixXd& O) {
  const double total = O.sum();
  double statistic = 0;
  for (Eigen::Index r = 0; r < O.rows(); ++r) {
    for (Eigen::Index c = 0; c < O.cols(); ++c) {
      const double E = O.row(r).sum() * O.col(c).sum() / total;
      statistic += (O(r, c) - E) * (O(r, c) - E) / E;
    }
  }
  return statistic;
}

// A second-order series on 3 states whose every move has a chance of at least 0.1, so that every
// table of both tests is full.
std::vector<int> FullSecondOrder(std::size_t length, std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::vector<int> series{0, 1};
  while (series.size() < length) {
    const int i = series[series.size() - 2], j = series.back();
    const double toZero = 0.1 + 0.1 * i + 0.15 * j, toOne = 0.25 + 0.05 * i;
    const double u = Uniform(engine);
    series.push_back(u < toZero ? 0 : u < toZero + toOne ? 1 : 2);
  }
  return series;
}

TEST(MarkovAssessment, PoolingRuleLeavesOutSparseRowsAndEmptyColumnsAndPoolsNeighbours) {
  // Full counts: nothing is pooled, and the statistic is Pearson's of the whole table.
  Eigen::MatrixXd full(2, 3);
  full << 30, 12, 18, 20, 25, 15;
  const TableChiSquare whole = PooledChiSquare(full);
  EXPECT_NEAR(whole.statistic, Pearson(full), 1e-12);
  EXPECT_EQ(whole.df, 2);
  // Row 2 holds 4 counts (< 5): left out. Column 2 is empty: left out. With 2 rows kept, a group
  // closes at 10 counts: columns {1} (12), {3, 4} (3 + 8), {5} (6) is short and joins the one
  // before, so the groups are {1}, {3, 4, 5}.
  Eigen::MatrixXd sparse(3, 5);
  sparse << 7, 0, 1, 5, 4,  //
      1, 0, 1, 1, 1,        //
      5, 0, 2, 3, 2;
  Eigen::MatrixXd pooled(2, 2);
  pooled << 7, 10, 5, 7;
  const TableChiSquare kept = PooledChiSquare(sparse);
  EXPECT_NEAR(kept.statistic, Pearson(pooled), 1e-12);
  EXPECT_EQ(kept.df, 1);
  // One row left: no degrees of freedom.
  Eigen::MatrixXd lone(2, 2);
  lone << 40, 50, 1, 2;
  EXPECT_EQ(PooledChiSquare(lone).df, 0);
  EXPECT_EQ(PooledChiSquare(lone).statistic, 0);
}

TEST(MarkovAssessment, StatisticsAreTheFormulasOfAndersonAndGoodman) {
  // Three states and a long series, so that every count is large and nothing is pooled.
  const std::vector<int> series = FullSecondOrder(6000, 7);
  // Order: sum over j, i, k of n_ij·(p_ijk - p_jk)² / p_jk with p_ijk = n_ijk / n_ij and
  // p_jk = sum over i of n_ijk / sum over i of n_ij.
  std::map<std::tuple<int, int, int>, double> nijk;
  for (std::size_t t = 2; t < series.size(); ++t) nijk[{series[t - 2], series[t - 1], series[t]}] += 1;
  double order = 0;
  for (int j = 0; j < 3; ++j) {
    double nj = 0, njk[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) {
        njk[k] += nijk[{i, j, k}];
        nj += nijk[{i, j, k}];
      }
    }
    for (int i = 0; i < 3; ++i) {
      const double nij = nijk[{i, j, 0}] + nijk[{i, j, 1}] + nijk[{i, j, 2}];
      for (int k = 0; k < 3; ++k) {
        const double p = njk[k] / nj;
        const double d = nijk[{i, j, k}] / nij - p;
        order += nij * d * d / p;
      }
    }
  }
  const ChiSquareTest orderTest = OrderTest(series, 3);
  EXPECT_NEAR(orderTest.statistic, order, 1e-9 * order);
  EXPECT_EQ(orderTest.df, 3 * 2 * 2);
  // Homogeneity over 4 parts: sum over t, i, j of n_i(t)·(p_ij(t) - p_ij)² / p_ij.
  const int parts = 4;
  const std::size_t T = series.size() - 1;
  double nt[4][3][3] = {};
  for (std::size_t t = 1; t <= T; ++t) nt[(t - 1) * parts / T][series[t - 1]][series[t]] += 1;
  double homogeneity = 0;
  for (int i = 0; i < 3; ++i) {
    double ni = 0, nij[3] = {0, 0, 0};
    for (int t = 0; t < parts; ++t) {
      for (int j = 0; j < 3; ++j) {
        nij[j] += nt[t][i][j];
        ni += nt[t][i][j];
      }
    }
    for (int t = 0; t < parts; ++t) {
      const double nit = nt[t][i][0] + nt[t][i][1] + nt[t][i][2];
      for (int j = 0; j < 3; ++j) {
        const double p = nij[j] / ni;
        const double d = nt[t][i][j] / nit - p;
        homogeneity += nit * d * d / p;
      }
    }
  }
  const ChiSquareTest homogeneityTest = HomogeneityTest(series, 3, parts);
  EXPECT_NEAR(homogeneityTest.statistic, homogeneity, 1e-9 * homogeneity);
  EXPECT_EQ(homogeneityTest.df, 3 * 3 * 2);
  // The p-value is the chi-square law's upper tail: for 12 degrees of freedom, e^(-x/2)·(sum of
  // (x/2)^k / k! for k < 6).
  double term = 1, sum = 0;
  const double half = orderTest.statistic / 2;
  for (int k = 0; k < 6; ++k, term *= half / k) sum += term;
  EXPECT_NEAR(orderTest.pValue, std::exp(-half) * sum, 1e-12);
}

Eigen::MatrixXd StartModelChain() {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  EXPECT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  return ModelChain(*m);
}

TEST(MarkovAssessment, LongPathsOfTheModelAreRarelyRejected) {
  const Eigen::MatrixXd P = StartModelChain();
  const int seeds = pricemaps::testing::kSanitizedBuild ? 5 : 20;
  int rejected = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    const std::vector<int> path = PathOf(P, 100, 20001, static_cast<std::uint64_t>(seed));
    const ChiSquareTest order = OrderTest(path, 200);
    const ChiSquareTest homogeneity = HomogeneityTest(path, 200, 4);
    EXPECT_GT(order.df, 40);
    EXPECT_GT(homogeneity.df, 40);
    if (order.pValue < 0.01) ++rejected;
    if (homogeneity.pValue < 0.01) ++rejected;
  }
  // 2·20 tests at the 1% level: more than 3 rejections has a chance below 1% for a test that holds
  // its level.
  EXPECT_LE(rejected, 3);
}

TEST(MarkovAssessment, ASecondOrderSeriesIsRejected) {
  const std::vector<int> walk = MomentumWalk(200, 20001, 0.5, 11);
  const ChiSquareTest order = OrderTest(walk, 200);
  EXPECT_LT(order.pValue, 1e-6);
}

TEST(MarkovAssessment, SimulatedPValuesAreReproducibleOnAnyNumberOfThreads) {
  const std::vector<int> walk = MomentumWalk(30, 3001, 0.5, 3);
  const MarkovAssessment one = AssessMarkovSeries(walk, 30, 4, 19, 42, 1);
  const MarkovAssessment four = AssessMarkovSeries(walk, 30, 4, 19, 42, 4);
  ASSERT_TRUE(one.order.simulatedPValue && four.order.simulatedPValue);
  EXPECT_EQ(*one.order.simulatedPValue, *four.order.simulatedPValue);
  EXPECT_EQ(*one.homogeneity.simulatedPValue, *four.homogeneity.simulatedPValue);
  // No series simulated from a first-order chain is as far from first order as this walk.
  EXPECT_EQ(*one.order.simulatedPValue, 1.0 / 20);
  // A path of the model is first order and homogeneous: its simulations are often as extreme.
  const std::vector<int> path = PathOf(StartModelChain(), 100, 3001, 5);
  const MarkovAssessment model = AssessMarkovSeries(path, 200, 4, 19, 42);
  EXPECT_GT(*model.order.simulatedPValue, 0.1);
  EXPECT_GT(*model.homogeneity.simulatedPValue, 0.1);
  const MarkovAssessment stopped = AssessMarkovSeries(walk, 30, 4, 1000, 42, 2, [] { return true; });
  EXPECT_TRUE(stopped.stopped);
  EXPECT_FALSE(stopped.order.simulatedPValue);
}

TEST(MarkovAssessment, NoTransitionIsCountedAcrossAGap) {
  // Two halves of a series joined by a gap test as the two halves would, counted together: the
  // triples and transitions that would span the join are not counted.
  const std::vector<int> first = FullSecondOrder(3000, 1), second = FullSecondOrder(3000, 2);
  std::vector<int> joined = first;
  joined.push_back(kSeriesGap);
  joined.insert(joined.end(), second.begin(), second.end());
  std::vector<int> glued = first;
  glued.insert(glued.end(), second.begin(), second.end());
  const ChiSquareTest gapped = OrderTest(joined, 3);
  EXPECT_NE(gapped.statistic, OrderTest(glued, 3).statistic);
  // Moving the join by one place inside the gap changes nothing but which side holds it.
  std::vector<int> twice = first;
  twice.push_back(kSeriesGap);
  twice.push_back(kSeriesGap);
  twice.insert(twice.end(), second.begin(), second.end());
  EXPECT_EQ(OrderTest(twice, 3).statistic, gapped.statistic);
}

TEST(MarkovAssessment, FewestTransitionsEachTestNeeds) {
  EXPECT_EQ(OrderTestLeastTransitions(), 21u);
  EXPECT_EQ(HomogeneityTestLeastTransitions(4), 20u);
  EXPECT_EQ(HomogeneityTestLeastTransitions(10), 50u);
  // Below them no table can hold two rows of two groups.
  const std::vector<int> shortWalk = MomentumWalk(3, 20, 0.3, 5);
  EXPECT_EQ(OrderTest(shortWalk, 3).df, 0);
  EXPECT_THROW(HomogeneityTest(shortWalk, 3, 1), std::invalid_argument);
  EXPECT_THROW(OrderTest({0, 3}, 3), std::invalid_argument);
}

}  // namespace
}  // namespace pricemaps::analysis
