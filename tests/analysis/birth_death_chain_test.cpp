// Passage times, hitting probabilities, the law after n steps and mixing times on small hand-made
// chains whose answers are known in closed form, and the chains that leave a question unanswered.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "analysis/chain_connectivity.h"
#include "analysis/law_after_steps.h"
#include "analysis/mixing_time.h"
#include "analysis/passage_times.h"

namespace pricemaps::analysis {
namespace {

// A birth-death chain on states 0..n-1: up with up[i], down with down[i], else stay.
struct BirthDeath {
  std::vector<double> up, down;
  Eigen::MatrixXd P;
  Eigen::VectorXd pi;  // its stationary law, by detailed balance pi(i+1)/pi(i) = up[i]/down[i+1]
};

BirthDeath MakeBirthDeath(const std::vector<double>& up, const std::vector<double>& down) {
  BirthDeath chain{up, down, {}, {}};
  const int n = static_cast<int>(up.size());
  chain.P = Eigen::MatrixXd::Zero(n, n);
  chain.pi = Eigen::VectorXd(n);
  chain.pi(0) = 1;
  for (int i = 0; i < n; ++i) {
    if (i + 1 < n) chain.P(i, i + 1) = up[static_cast<std::size_t>(i)];
    if (i > 0) chain.P(i, i - 1) = down[static_cast<std::size_t>(i)];
    chain.P(i, i) = 1 - chain.P.row(i).sum();
    if (i + 1 < n) chain.pi(i + 1) = chain.pi(i) * up[static_cast<std::size_t>(i)] / down[static_cast<std::size_t>(i + 1)];
  }
  chain.pi /= chain.pi.sum();
  return chain;
}

// Uneven rates, so that no symmetry hides a wrong index.
BirthDeath Uneven() {
  return MakeBirthDeath({0.30, 0.25, 0.40, 0.10, 0.35, 0.20, 0.45, 0.15, 0.30, 0.0},
                        {0.0, 0.20, 0.35, 0.15, 0.40, 0.10, 0.25, 0.30, 0.20, 0.50});
}

// Relative to the size of the answer: the solves lose a few digits to the condition of the system.
constexpr double kRelative = 1e-12;

TEST(BirthDeathChain, PassageTimesMatchTheSumsOverTheStationaryLaw) {
  const BirthDeath chain = Uneven();
  const int n = static_cast<int>(chain.up.size());
  // The expected time to go from i to i+1 is (pi(0) + ... + pi(i)) / (pi(i)·up[i]); from i to i-1
  // it is (pi(i) + ... + pi(n-1)) / (pi(i)·down[i]). A passage sums the single moves on its way.
  std::vector<double> upOne(static_cast<std::size_t>(n)), downOne(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    upOne[static_cast<std::size_t>(i)] = chain.pi.head(i + 1).sum() / (chain.pi(i) * chain.up[static_cast<std::size_t>(i)]);
    downOne[static_cast<std::size_t>(i)] = chain.pi.tail(n - i).sum() / (chain.pi(i) * chain.down[static_cast<std::size_t>(i)]);
  }
  for (int target : {0, 4, n - 1}) {
    const PassageTimes times = MeanPassageTimes(chain.P, target);
    ASSERT_TRUE(times.stranded.empty());
    ASSERT_EQ(times.steps.size(), n);
    for (int i = 0; i < n; ++i) {
      double expected = 0;
      for (int k = i; k < target; ++k) expected += upOne[static_cast<std::size_t>(k)];
      for (int k = i; k > target; --k) expected += downOne[static_cast<std::size_t>(k)];
      EXPECT_NEAR(times.steps(i), expected, kRelative * expected) << "from " << i << " to " << target;
    }
    // Kac: the mean return time to the target is 1/pi(target).
    const double back = 1 + chain.P.row(target).dot(times.steps);
    EXPECT_NEAR(back, 1 / chain.pi(target), kRelative / chain.pi(target)) << target;
  }
}

TEST(BirthDeathChain, HittingProbabilitiesMatchTheGamblersRuinSums) {
  const BirthDeath chain = Uneven();
  const int n = static_cast<int>(chain.up.size());
  // The chance of reaching high before low from i is W(i)/W(high) with W(low) = 0 and
  // W(k+1) - W(k) = prod over j = low+1..k of down[j]/up[j].
  struct Ends {
    int low, high;
  };
  for (const Ends ends : {Ends{0, n - 1}, Ends{2, 7}, Ends{3, 4}, Ends{0, 1}}) {
    const HittingProbabilities hitting = HighBeforeLow(chain.P, ends.low, ends.high);
    ASSERT_TRUE(hitting.stranded.empty());
    std::vector<double> W(static_cast<std::size_t>(n), 0);
    double step = 1;
    for (int k = ends.low; k < ends.high; ++k) {
      if (k > ends.low) step *= chain.down[static_cast<std::size_t>(k)] / chain.up[static_cast<std::size_t>(k)];
      W[static_cast<std::size_t>(k + 1)] = W[static_cast<std::size_t>(k)] + step;
    }
    for (int i = 0; i < n; ++i) {
      const double expected = i <= ends.low ? 0 : i >= ends.high ? 1 : W[static_cast<std::size_t>(i)] / W[static_cast<std::size_t>(ends.high)];
      EXPECT_NEAR(hitting.probability(i), expected, 1e-14) << i << " in " << ends.low << ".." << ends.high;
    }
  }
}

// The two-state chain: its law after n steps is pi + (1 - a - b)^n·(start - pi).
TEST(BirthDeathChain, LawAfterStepsOfTwoStates) {
  const double a = 0.3, b = 0.1;
  Eigen::MatrixXd P(2, 2);
  P << 1 - a, a, b, 1 - b;
  const Eigen::Vector2d pi(b / (a + b), a / (a + b));
  for (const std::uint64_t n : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{7}, std::uint64_t{64},
                                std::uint64_t{1000}, kMostAnalysedSteps}) {
    const Eigen::RowVectorXd law = LawAfterSteps(P, 0, n);
    const double expected0 = pi(0) + std::pow(1 - a - b, static_cast<double>(n)) * (1 - pi(0));
    EXPECT_NEAR(law(0), expected0, 1e-15) << n;
    EXPECT_NEAR(law.sum(), 1, 1e-15) << n;
    EXPECT_NEAR(TotalVariationDistance(law, pi), std::fabs(expected0 - pi(0)), 1e-15) << n;
  }
  // Its mixing time: the least n with (1 - pi(0))·0.6^n <= eps.
  for (const double eps : {0.25, 0.01, 1e-6}) {
    const MixingTime mixing = MixingTimeFrom(P, pi, 0, eps);
    ASSERT_EQ(mixing.status, MixingTime::Status::Reached);
    const auto expected = static_cast<std::uint64_t>(std::ceil(std::log(eps / (1 - pi(0))) / std::log(1 - a - b)));
    EXPECT_EQ(mixing.steps, expected) << eps;
    EXPECT_LE(mixing.distance, eps);
  }
}

TEST(BirthDeathChain, QuestionsWithoutAnAnswer) {
  // State 4 never leaves: nothing reaches 0 from it, and a chain started there never mixes.
  BirthDeath trap = MakeBirthDeath({0.3, 0.3, 0.3, 0.3, 0.0}, {0.0, 0.3, 0.3, 0.3, 0.0});
  EXPECT_EQ(MeanPassageTimes(trap.P, 0).stranded, std::vector<int>{4});
  EXPECT_TRUE(MeanPassageTimes(trap.P, 0).steps.size() == 0);
  EXPECT_TRUE(MeanPassageTimes(trap.P, 4).stranded.empty());
  EXPECT_EQ(MixingTimeFrom(trap.P, trap.pi, 0, 0.25).status, MixingTime::Status::Reducible);

  // States 2 and 3 hold each other and leave neither: from them neither end is ever reached.
  Eigen::MatrixXd closed = Eigen::MatrixXd::Identity(6, 6);
  closed.row(1) << 0.5, 0, 0.5, 0, 0, 0;
  closed.row(2) << 0, 0, 0.5, 0.5, 0, 0;
  closed.row(3) << 0, 0, 0.5, 0.5, 0, 0;
  closed.row(4) << 0, 0, 0, 0, 0.5, 0.5;
  EXPECT_EQ(HighBeforeLow(closed, 0, 5).stranded, (std::vector<int>{2, 3}));

  // A walk that must move every step: period 2, its law never settles.
  BirthDeath walk = MakeBirthDeath({1, 0.5, 0.5, 0.5, 0}, {0, 0.5, 0.5, 0.5, 1});
  EXPECT_EQ(ConnectivityOf(walk.P).period, 2);
  const MixingTime periodic = MixingTimeFrom(walk.P, walk.pi, 0, 0.25);
  EXPECT_EQ(periodic.status, MixingTime::Status::Periodic);
  EXPECT_EQ(periodic.period, 2);
  // Its passage and hitting questions still have answers.
  EXPECT_TRUE(MeanPassageTimes(walk.P, 4).stranded.empty());
  EXPECT_NEAR(MeanPassageTimes(walk.P, 4).steps(0), 16, 1e-12);  // 1 + 3 + 5 + 7

  // Two states that change places once in 1e13 steps: still far from the target law at 1e12.
  Eigen::MatrixXd slow(2, 2);
  slow << 1 - 1e-13, 1e-13, 1e-13, 1 - 1e-13;
  const MixingTime beyond = MixingTimeFrom(slow, Eigen::Vector2d(0.5, 0.5), 0, 0.25);
  EXPECT_EQ(beyond.status, MixingTime::Status::BeyondLimit);
  EXPECT_NEAR(beyond.distance, 0.5 * std::exp(-0.2), 1e-3);  // 0.5·(1 - 2e-13)^1e12
  EXPECT_EQ(WorstMixingTime(slow, Eigen::Vector2d(0.5, 0.5), 0.25).status, MixingTime::Status::BeyondLimit);
  // An eps above every start's distance before its first step: no step is needed, from any start.
  const MixingTime none = WorstMixingTime(slow, Eigen::Vector2d(0.5, 0.5), 0.6);
  EXPECT_EQ(none.status, MixingTime::Status::Reached);
  EXPECT_EQ(none.steps, 0u);
  EXPECT_EQ(none.start, 0);
  EXPECT_EQ(none.distance, 0.5);
  // Within the limit it is found to the step: (1 - 2e-13)^n·0.5 <= 0.45.
  const MixingTime near = MixingTimeFrom(slow, Eigen::Vector2d(0.5, 0.5), 0, 0.45);
  ASSERT_EQ(near.status, MixingTime::Status::Reached);
  EXPECT_NEAR(static_cast<double>(near.steps), std::log(0.9) / std::log1p(-2e-13), 1e3);
}

// What a script may hand over wrongly is refused by name, never read outside a matrix.
TEST(BirthDeathChain, WrongSizesAndStatesAreRefused) {
  const BirthDeath chain = Uneven();
  EXPECT_THROW(MeanPassageTimes(chain.P, 10), std::invalid_argument);
  EXPECT_THROW(MeanPassageTimes(chain.P, -1), std::invalid_argument);
  EXPECT_THROW(MeanPassageTimes(Eigen::MatrixXd::Identity(3, 4), 0), std::invalid_argument);
  EXPECT_THROW(HighBeforeLow(chain.P, 5, 5), std::invalid_argument);
  EXPECT_THROW(HighBeforeLow(chain.P, 2, 10), std::invalid_argument);
  EXPECT_THROW(LawAfterSteps(chain.P, 10, 3), std::invalid_argument);
  EXPECT_THROW(LawAfterSteps(Eigen::MatrixXd(), 0, 3), std::invalid_argument);
  EXPECT_THROW(MixingTimeFrom(chain.P, Eigen::VectorXd::Ones(3), 0, 0.25), std::invalid_argument);
  EXPECT_THROW(WorstMixingTime(chain.P, Eigen::VectorXd::Ones(3), 0.25), std::invalid_argument);
  try {
    MeanPassageTimes(chain.P, 12);
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "the target 12 is no state of a chain of 10 states (0 to 9)");
  }
}

// How a message names the states left without an answer: as cells, runs of neighbours as ranges.
TEST(CellsText, NamesStatesAsCellsWithRunsOfNeighboursAsRanges) {
  const struct {
    std::vector<int> states;
    const char* text;
  } cases[] = {
      {{56}, "cell 57"},
      {{0, 1}, "cells 1-2"},
      {{0, 2}, "cells 1, 3"},
      {{0, 1, 2, 39, 56, 119, 120, 199}, "cells 1-3, 40, 57, 120-121, 200"},
  };
  for (const auto& c : cases) EXPECT_EQ(CellsText(c.states), c.text);
}

}  // namespace
}  // namespace pricemaps::analysis
