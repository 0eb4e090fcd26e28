// The law of the first passage on the model's own chain, against a recursion that shares no step
// with it (the probabilities of first arriving from every state at once, backwards, in extended
// precision), against the powers of the absorbing chain, and against the mean passage times.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cmath>
#include <memory>
#include <vector>

#include "analysis/first_passage_law.h"
#include "analysis/model_chain.h"
#include "analysis/passage_times.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/sanitized_build.h"

namespace pricemaps::analysis {
namespace {

Eigen::MatrixXd ModelChainWithBand(int s, double c, double mu = 2.3, double sigma = 1) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->mu = mu;
  m->sigma = sigma;
  m->s = s;
  for (int i = 1; i <= s; ++i) m->c(i) = c;
  EXPECT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  return ModelChain(*m);
}

// f_n(i) = P(first arrival at step n | start i): f_1(i) = P(i, target), and
// f_(n+1)(i) = sum over j outside the target of P(i, j)·f_n(j), over the whole matrix.
std::vector<long double> BackwardLaw(const Eigen::MatrixXd& P, int start, const std::vector<bool>& target, int steps) {
  const int n = static_cast<int>(P.rows());
  std::vector<long double> f(static_cast<std::size_t>(n)), g(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    long double into = 0;
    for (int j = 0; j < n; ++j) into += target[static_cast<std::size_t>(j)] ? static_cast<long double>(P(i, j)) : 0;
    f[static_cast<std::size_t>(i)] = into;
  }
  std::vector<long double> law{f[static_cast<std::size_t>(start)]};
  for (int step = 2; step <= steps; ++step) {
    for (int i = 0; i < n; ++i) {
      long double sum = 0;
      for (int j = 0; j < n; ++j) {
        if (!target[static_cast<std::size_t>(j)]) sum += static_cast<long double>(P(i, j)) * f[static_cast<std::size_t>(j)];
      }
      g[static_cast<std::size_t>(i)] = sum;
    }
    f.swap(g);
    law.push_back(f[static_cast<std::size_t>(start)]);
  }
  return law;
}

// The states of the target: the one state, every state at or below it, or at or above it.
enum class Aim { Cell, Below, Above };
std::vector<bool> TargetStates(int states, int state, Aim aim) {
  std::vector<bool> target(static_cast<std::size_t>(states));
  for (int j = 0; j < states; ++j) {
    target[static_cast<std::size_t>(j)] = aim == Aim::Cell ? j == state : aim == Aim::Below ? j <= state : j >= state;
  }
  return target;
}

struct TargetCase {
  int cell;
  Aim region;
};

TEST(FirstPassageLaw, AgreesWithTheBackwardRecursionAndSumsToOne) {
  const Eigen::MatrixXd P = ModelChainWithBand(13, 0.04);
  const int steps = pricemaps::testing::kSanitizedBuild ? 300 : 1500;
  const int start = 100;
  for (const TargetCase& c : {TargetCase{140, Aim::Cell}, TargetCase{80, Aim::Below},
                              TargetCase{115, Aim::Above}}) {
    const std::vector<bool> target = TargetStates(200, c.cell, c.region);
    const std::vector<long double> reference = BackwardLaw(P, start, target, steps);
    FirstPassageLaw law(P, start, target);
    EXPECT_FALSE(law.Reach().maybeNever);
    long double sum = 0;
    for (int n = 1; n <= steps; ++n) {
      const double f = law.Next();
      ASSERT_NEAR(f, static_cast<double>(reference[static_cast<std::size_t>(n - 1)]), 1e-14) << c.cell << " step " << n;
      sum += reference[static_cast<std::size_t>(n - 1)];
    }
    EXPECT_NEAR(law.Cumulative(), static_cast<double>(sum), 1e-14);
    EXPECT_GT(law.Later(), 1e-6);  // the question leaves a real tail
    EXPECT_NEAR(law.Cumulative() + law.Later() + law.Never(), 1.0, 1e-14);
  }
}

TEST(FirstPassageLaw, CumulativeAfterAMillionStepsIsThatOfTheSquaredChain) {
  // A narrow band and a narrow law far below the top cells: after a million steps about half the
  // ways have not yet arrived.
  const Eigen::MatrixXd P = ModelChainWithBand(1, 0.5, 1.7, 0.4);
  const std::uint64_t steps = pricemaps::testing::kSanitizedBuild ? 100'000 : 1'000'000;
  const std::vector<bool> target = TargetStates(200, 189, Aim::Above);
  FirstPassageLaw law(P, 100, target);
  for (std::uint64_t n = 0; n < steps; ++n) law.Next();
  const double squared = CumulativeBySquaring(P, 100, target, steps);
  EXPECT_GT(law.Cumulative(), pricemaps::testing::kSanitizedBuild ? 0.01 : 0.3);
  EXPECT_LT(law.Cumulative(), 0.99);
  EXPECT_NEAR(law.Cumulative(), squared, 1e-12);
  // The rows of the matrix sum to 1 only up to rounding, and a million steps add those roundings.
  EXPECT_NEAR(law.Cumulative() + law.Later(), 1.0, 1e-11);
}

TEST(FirstPassageLaw, MeanOfTheLawIsThePassageTime) {
  const Eigen::MatrixXd P = ModelChainWithBand(13, 0.04);
  const int target = 60;
  const PassageTimes times = MeanPassageTimes(P, target);
  for (int start : {100, 59, 199}) {
    FirstPassageLaw law(P, start, TargetStates(200, target, Aim::Cell));
    double mean = 0;
    while (law.Later() > 1e-18 || law.Step() == 0) {
      const double f = law.Next();
      mean += static_cast<double>(law.Step()) * f;
    }
    EXPECT_NEAR(mean, times.steps(start), 1e-10 * times.steps(start)) << start;
    // The rows sum to 1 only up to rounding: the sum of the whole law is held at 1, never past it.
    EXPECT_LE(law.Cumulative(), 1.0);
    EXPECT_NEAR(law.Cumulative(), 1.0, 1e-14);
  }
}

// The model's chain with cell 1 made absorbing: from the middle, the chain reaches cell 150 only
// if it does not fall into cell 1 first.
Eigen::MatrixXd WithATrap() {
  Eigen::MatrixXd P = ModelChainWithBand(13, 0.04);
  P.row(0).setZero();
  P(0, 0) = 1;
  return P;
}

TEST(FirstPassageLaw, ATargetReachedWithSomeProbabilityHasAChanceOfNever) {
  const Eigen::MatrixXd P = WithATrap();
  const std::vector<bool> target = TargetStates(200, 149, Aim::Cell);
  FirstPassageLaw law(P, 100, target);
  EXPECT_TRUE(law.Reach().reachable);
  EXPECT_TRUE(law.Reach().maybeNever);
  EXPECT_GT(law.Never(), 1e-6);
  EXPECT_LT(law.Never(), 1 - 1e-6);
  // By 1e12 steps every way has ended in cell 1 or in the target.
  EXPECT_NEAR(1 - law.Never(), CumulativeBySquaring(P, 100, target, kMostAnalysedSteps), 1e-12);
  for (int n = 0; n < 5000; ++n) law.Next();
  EXPECT_NEAR(law.Cumulative() + law.Later() + law.Never(), 1.0, 1e-13);
  // A level beyond the chance of arriving is never reached.
  const auto quantiles = PassageQuantiles(P, 100, target, {0.5 * (1 - law.Never()), 1 - 0.5 * law.Never()},
                                          kMostAnalysedSteps);
  EXPECT_TRUE(quantiles[0].has_value());
  EXPECT_FALSE(quantiles[1].has_value());
}

TEST(FirstPassageLaw, StartsInsideUnreachableAndRowsNeverLeft) {
  Eigen::MatrixXd P = WithATrap();
  // From the trap the target is never reached; from inside the target it is at once.
  FirstPassageLaw trapped(P, 0, TargetStates(200, 149, Aim::Cell));
  EXPECT_FALSE(trapped.Reach().reachable);
  EXPECT_EQ(trapped.Never(), 1);
  FirstPassageLaw inside(P, 160, TargetStates(200, 149, Aim::Above));
  EXPECT_TRUE(inside.Reach().startsInside);
  EXPECT_EQ(inside.Next(), 0);
  EXPECT_EQ(inside.Cumulative(), 1);
  EXPECT_EQ(PassageQuantiles(P, 160, TargetStates(200, 149, Aim::Above), {0.5}, 100)[0], 0u);
  // A row never left on the way says nothing of what follows: the law is not asked of it.
  P.row(120).setZero();
  FirstPassageLaw blind(P, 100, TargetStates(200, 149, Aim::Cell));
  EXPECT_EQ(blind.Reach().rowsNeverLeft, std::vector<int>{120});
  FirstPassageLaw notOnTheWay(P, 100, TargetStates(200, 110, Aim::Above));
  EXPECT_TRUE(notOnTheWay.Reach().rowsNeverLeft.empty());
}

TEST(FirstPassageLaw, QuantilesAreTheStepsWhereTheTableCrossesTheLevels) {
  const Eigen::MatrixXd P = ModelChainWithBand(13, 0.04);
  const std::vector<bool> target = TargetStates(200, 40, Aim::Below);
  const std::vector<double> levels{0.1, 0.5, 0.9};
  const auto quantiles = PassageQuantiles(P, 100, target, levels, kMostAnalysedSteps);
  FirstPassageLaw law(P, 100, target);
  for (std::size_t l = 0; l < levels.size(); ++l) {
    ASSERT_TRUE(quantiles[l].has_value());
    while (law.Step() + 1 < *quantiles[l]) law.Next();
    EXPECT_LT(law.Cumulative(), levels[l]) << levels[l];
    law.Next();
    EXPECT_GE(law.Cumulative(), levels[l]) << levels[l];
  }
  EXPECT_FALSE(PassageQuantiles(P, 100, target, {0.999}, 10)[0].has_value());
}

TEST(FirstPassageLaw, ALongTailKeepsItsDigitsDownToTheSubnormalNumbers) {
  // From cell 1 into every cell above it: the chain stays with P(1, 1) a step, so the law is
  // geometric, P(T = n) = P(1, 1)^(n - 1)·(1 - P(1, 1)), down to where a double holds no more.
  const Eigen::MatrixXd P = ModelChainWithBand(13, 0.04);
  FirstPassageLaw law(P, 0, TargetStates(200, 1, Aim::Above));
  const long double stay = P(0, 0);
  long double exact = 1 - stay;
  for (int n = 1; n <= 1100; ++n, exact *= stay) {
    const double f = law.Next();
    ASSERT_NEAR(f, static_cast<double>(exact), 1e-13 * static_cast<double>(exact) + 1e-323) << n;
  }
  EXPECT_EQ(law.Next(), 0);
}

}  // namespace
}  // namespace pricemaps::analysis
