// The chain estimated from a series of cells, and the lognormal law fitted to a series of prices:
// exact on small hand-made series, and recovering the law that made a long random series.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

#include "analysis/chain_estimate.h"
#include "analysis/lognormal_calibration.h"
#include "maps/map_evaluation.h"
#include "support/built_model.h"

namespace pricemaps::analysis {
namespace {

TEST(ChainEstimate, CountsEveryStepOfTheSeries) {
  const ChainEstimate estimate = EstimateChain({0, 1, 1, 2, 0, 1}, 4);
  Eigen::MatrixXd counts = Eigen::MatrixXd::Zero(4, 4);
  counts(0, 1) = 2;
  counts(1, 1) = 1;
  counts(1, 2) = 1;
  counts(2, 0) = 1;
  EXPECT_EQ(estimate.counts, counts);
  EXPECT_EQ(estimate.transitions, 5u);
  EXPECT_EQ(estimate.rowsNeverLeft, 1);  // state 3 never seen, and state 1's last visit ends the series
  Eigen::MatrixXd law = Eigen::MatrixXd::Zero(4, 4);
  law(0, 1) = 1;
  law(1, 1) = 0.5;
  law(1, 2) = 0.5;
  law(2, 0) = 1;
  EXPECT_EQ(estimate.probabilities, law);

  EXPECT_THROW(EstimateChain({0, 4}, 4), std::invalid_argument);
  EXPECT_THROW(EstimateChain({0, -1}, 4), std::invalid_argument);
  const ChainEstimate one = EstimateChain({2}, 4);
  EXPECT_EQ(one.transitions, 0u);
  EXPECT_EQ(one.rowsNeverLeft, 4);
}

// The visited states and the classes they form along the steps observed: a cycle is one class, a
// way there and never back splits them, and a state only ever entered is a class of its own.
TEST(ChainEstimate, CountsTheCommunicatingClassesOfTheStepsObserved) {
  struct Case {
    std::vector<int> series;
    int visited, classes;
  } cases[] = {
      {{0, 1, 1, 2, 0, 1}, 3, 1},
      {{0, 1, 0, 2, 3, 2}, 4, 2},
      {{0, 1, 2}, 3, 3},
      {{3, 3}, 1, 1},
      {{5}, 0, 0},
  };
  for (const Case& c : cases) {
    const ChainEstimate estimate = EstimateChain(c.series, 6);
    EXPECT_EQ(estimate.visitedStates, c.visited) << c.series.size();
    EXPECT_EQ(estimate.communicatingClasses, c.classes) << c.series.size();
  }
}

// The random map's path over 2,000,000 steps from the middle: on each row left at least 10,000
// times every estimated entry lies within 6 standard errors sqrt(p(1 - p)/n) of the chain's entry.
TEST(ChainEstimate, LongPathOfTheModelRecoversItsChain) {
  auto m = testing::BuiltStartModel();
  std::vector<int> cells;
  double x = StartPoint(*m, m->KK / 2);
  for (int k = 0; k <= 2'000'000; ++k) {
    cells.push_back(UnitCell(x) - 1);
    x = RandomStep(*m, x);
  }
  const ChainEstimate estimate = EstimateChain(cells, NN);
  int wellVisited = 0;
  for (int i = 0; i < NN; ++i) {
    const double n = estimate.counts.row(i).sum();
    if (n < 10'000) continue;
    ++wellVisited;
    for (int j = 0; j < NN; ++j) {
      const double p = m->transMatrix(i + 1, j + 1);
      EXPECT_LE(std::fabs(estimate.probabilities(i, j) - p), 6 * std::sqrt(p * (1 - p) / n) + 1e-12)
          << "cell " << i + 1 << " to " << j + 1 << " over " << n;
    }
  }
  EXPECT_GT(wellVisited, 60);
}

// A plain and fixed way from the engine's bits to normal draws, the same on every platform.
std::vector<double> LognormalDraws(double mu, double sigma, int count) {
  std::mt19937_64 engine(20261226);
  auto uniform = [&] { return (static_cast<double>(engine() >> 11) + 0.5) * 0x1.0p-53; };
  std::vector<double> prices;
  while (static_cast<int>(prices.size()) < count) {
    const double r = std::sqrt(-2 * std::log(uniform()));
    const double angle = 2 * M_PI * uniform();
    prices.push_back(std::exp(mu + sigma * r * std::cos(angle)));
    prices.push_back(std::exp(mu + sigma * r * std::sin(angle)));
  }
  return prices;
}

TEST(LognormalCalibration, FitRecoversTheLawThatDrewThePrices) {
  const LognormalFit exact = FitLognormal({std::exp(1.0), std::exp(3.0)});
  EXPECT_NEAR(exact.mu, 2, 1e-15);
  EXPECT_NEAR(exact.sigma, 1, 1e-15);  // divided by n = 2, not by n - 1
  EXPECT_EQ(exact.prices, 2u);
  EXPECT_THROW(FitLognormal({}), std::invalid_argument);
  EXPECT_THROW(FitLognormal({1, 0}), std::invalid_argument);
  EXPECT_THROW(FitLognormal({1, NAN}), std::invalid_argument);

  // 200,000 draws: within 5 standard errors, sigma/sqrt(n) for mu and sigma/sqrt(2n) for sigma.
  for (const auto& [mu, sigma] : {std::pair{2.3, 1.0}, std::pair{-0.5, 0.05}, std::pair{6.0, 2.5}}) {
    const int n = 200'000;
    const LognormalFit fit = FitLognormal(LognormalDraws(mu, sigma, n));
    EXPECT_NEAR(fit.mu, mu, 5 * sigma / std::sqrt(n)) << mu;
    EXPECT_NEAR(fit.sigma, sigma, 5 * sigma / std::sqrt(2.0 * n)) << sigma;
  }
}

TEST(LognormalCalibration, RangeHoldsTheSeriesAndAllButTheStatedMass) {
  const LognormalFit fit{2.3, 1, 1000};
  const double above = LognormalQuantileAbove(fit, kCalibrationTailMass);
  EXPECT_NEAR(std::erfc((std::log(above) - fit.mu) / (fit.sigma * std::sqrt(2.0))) / 2, kCalibrationTailMass, 1e-12);
  const double KK = CalibratedRangeEnd(fit, 10);
  EXPECT_GE(KK, above);
  EXPECT_LT(KK, above * 1.01);  // rounded up to three digits: at most 1 % more
  EXPECT_EQ(KK, 220);           // exp(2.3 + 3.0902·1) = 219.25...

  // The largest price wins where the law's end lies below it; three digits, rounded up.
  const LognormalFit narrow{0, 0.001, 10};
  struct Case {
    double largest, expected;
  } cases[] = {{123.4, 124}, {0.012345, 1.01}, {100, 100}, {999.1, 1000}, {5e6 + 1, 5.01e6}};
  for (const Case& c : cases) EXPECT_EQ(CalibratedRangeEnd(narrow, c.largest), c.expected) << c.largest;
  const LognormalFit tiny{-6, 0.001, 10};  // the law's end near 0.00249
  EXPECT_EQ(CalibratedRangeEnd(tiny, 0.0001), 0.00249);
}

}  // namespace
}  // namespace pricemaps::analysis
