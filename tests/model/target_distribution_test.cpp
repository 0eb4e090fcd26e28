#include "model/target_distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "maps/rebuild_model.h"
#include "support/non_finite.h"
#include "support/same_state.h"

namespace pricemaps {
namespace {

using pricemaps::testing::kNaN;
using pricemaps::testing::kInf;

std::unique_ptr<ModelState> StartState() {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  return m;
}

double Sum(const Table<double, 1, NN>& p) {
  double total = 0;
  for (int i = 1; i <= NN; ++i) total += p(i);
  return total;
}

TEST(TargetDistribution, DefaultLawMatchesKnownFigures) {
  auto m = StartState();
  ASSERT_TRUE(BuildTargetDistribution(*m));

  EXPECT_EQ(m->priceStep, 0.1);
  EXPECT_NEAR(m->targetProb(1), 2.7523e-6, 0.00005e-6);
  int mode = 0;
  for (int i = 1; i <= NN; ++i) {
    EXPECT_GT(m->targetProb(i), 0) << "cell " << i;
    if (m->targetProb(i) == m->probMax) mode = i;
  }
  EXPECT_EQ(mode, 37);
  EXPECT_NEAR(m->probMax, 0.0087144, 0.00000005);
  EXPECT_NEAR(m->densityMax, 0.065942, 0.0000005);
  EXPECT_NEAR(Sum(m->targetProb), 1.0, 1e-15);

  // One normalisation only: no floor was needed, so each cell is its cell sum over the total.
  double total = 0;
  for (int i = 1; i <= NN; ++i) total += CellProbability(*m, 0.1 * (i - 1), 0.1 * i);
  for (int i = 1; i <= NN; ++i)
    EXPECT_EQ(m->targetProb(i), CellProbability(*m, 0.1 * (i - 1), 0.1 * i) / total) << i;
}

TEST(TargetDistribution, DensityIsZeroAtPriceZeroAndUsesTheTenDigitPi) {
  auto m = StartState();
  const double params[][2] = {{2.3, 1}, {0, 0.5}, {-3, 4}, {1, -0.2}, {50, 1e-3}};
  for (const auto& p : params) {
    m->mu = p[0];
    m->sigma = p[1];
    EXPECT_EQ(LognormalDensity(*m, 0), 0.0) << p[0] << " " << p[1];
  }
  // At x = 1 with mu = 0 the exponent vanishes and the density is 1/(sigma*sqrt(2*pi)), with the
  // ten-digit pi to the last bit (the full pi differs from it in the tenth digit).
  m->mu = 0;
  m->sigma = 1;
  EXPECT_EQ(LognormalDensity(*m, 1), 1 / std::sqrt(3.141592654 * 2));
  EXPECT_NE(LognormalDensity(*m, 1), 1 / std::sqrt(M_PI * 2));
  EXPECT_NEAR(LognormalDensity(*m, 1), 0.3989422803, 1e-10);
  m->pi = 4;  // the field is what the density uses, not a constant of its own
  EXPECT_NEAR(LognormalDensity(*m, 1), 1 / std::sqrt(8.0), 1e-15);
}

TEST(TargetDistribution, NegativeSigmaGivesTheLawOfItsMagnitudeButNoDensityMaximum) {
  auto positive = StartState();
  auto negative = StartState();
  positive->sigma = 0.7;
  negative->sigma = -0.7;
  ASSERT_TRUE(BuildTargetDistribution(*positive));
  ASSERT_TRUE(BuildTargetDistribution(*negative));
  EXPECT_TRUE(negative->targetProb == positive->targetProb);
  EXPECT_EQ(negative->probMax, positive->probMax);
  EXPECT_GT(positive->densityMax, 0);
  EXPECT_EQ(negative->densityMax, 0.0);
}

// A plot of the law scales the density to the peak of the cell probabilities; a law whose density
// is nowhere above 0 at the cell ends has no such scale and is not taken on.
TEST(TargetDistribution, OnlyALawWithADensityAbove0HasADensityScale) {
  const struct {
    const char* name;
    double sigma;
    bool scaled;
  } cases[] = {
      {"start values", 1, true},
      {"narrow", 0.05, true},
      {"negative", -1, false},
      {"negative narrow", -0.05, false},
      {"vanishing at every cell end", 1e-5, false},
  };
  for (const auto& c : cases) {
    auto m = StartState();
    m->sigma = c.sigma;
    ASSERT_TRUE(BuildTargetDistribution(*m)) << c.name;
    const Outcome checked = CheckDensityScale(*m);
    EXPECT_EQ(checked.ok, c.scaled) << c.name;
    if (c.scaled) {
      EXPECT_EQ(DensityScale(*m), m->probMax / m->densityMax) << c.name;
      EXPECT_GT(DensityScale(*m), 0) << c.name;
    } else {
      EXPECT_EQ(DensityScale(*m), 0) << c.name;
      EXPECT_EQ(checked.shortReason, "Problem with value of sigma  !!!") << c.name;
      EXPECT_NE(checked.reason.find("sigma"), std::string::npos) << c.name;
    }
  }
}

TEST(TargetDistribution, DoublingTheRangeDoublesTheCells) {
  auto m = StartState();
  m->KK = 40;
  ASSERT_TRUE(BuildTargetDistribution(*m));
  EXPECT_EQ(m->priceStep, 0.2);
  int mode = 0;
  for (int i = 1; i <= NN; ++i)
    if (m->targetProb(i) == m->probMax) mode = i;
  EXPECT_EQ(mode, 19);  // prices 3.6 to 3.8 hold the mode exp(1.3)
  EXPECT_NEAR(Sum(m->targetProb), 1.0, 1e-14);
}

struct RefusedLaw {
  const char* name;
  double mu, sigma, KK;
  const char* reason;
  const char* shortReason;  // the lognormal window's warning
};

class RefusedLawTest : public ::testing::TestWithParam<RefusedLaw> {};

TEST_P(RefusedLawTest, LeavesEveryFieldAsItWas) {
  const RefusedLaw& law = GetParam();
  // A previous, different law is in place together with a built chain; a refusal must not
  // touch any of it.
  auto m = StartState();
  m->mu = 1.5;
  m->sigma = 0.6;
  m->KK = 12;
  ASSERT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  m->mu = law.mu;
  m->sigma = law.sigma;
  m->KK = law.KK;
  auto before = std::make_unique<ModelState>(*m);

  const Outcome outcome = BuildTargetDistribution(*m);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.reason, law.reason);
  EXPECT_EQ(outcome.shortReason, law.shortReason);
  // A NaN input is unequal even to itself: it must still be NaN, and is then set aside.
  for (auto field : {&ModelState::mu, &ModelState::sigma, &ModelState::KK}) {
    if (!std::isnan((*before).*field)) continue;
    EXPECT_TRUE(std::isnan((*m).*field));
    (*m).*field = (*before).*field = 0;
  }
  EXPECT_TRUE(testing::SameState(*m, *before));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedLawTest,
    ::testing::Values(
        RefusedLaw{"KKZero", 2.3, 1, 0, "KK must be above 0, not 0",
                   "Problem with value of KK  !!!"},
        RefusedLaw{"KKNegative", 2.3, 1, -20, "KK must be above 0, not -20",
                   "Problem with value of KK  !!!"},
        RefusedLaw{"SigmaZero", 2.3, 0, 20, "sigma must not be 0",
                   "Problem with value of sigma  !!!"},
        RefusedLaw{"MuNaN", kNaN, 1, 20, "mu, sigma and KK must be finite numbers",
                   "Problem with the law: mu, sigma and KK must be finite numbers  !!!"},
        RefusedLaw{"SigmaInfinite", 2.3, kInf, 20, "mu, sigma and KK must be finite numbers",
                   "Problem with the law: mu, sigma and KK must be finite numbers  !!!"},
        // Below 1e-300 the start point 0.0001/KK of a path overflows; above 1e300 its cents do.
        RefusedLaw{"KKSubnormal", 0, 1e308, 1e-320, "KK must lie from 1e-300 to 1e300, not 1e-320",
                   "Problem with value of KK  !!!"},
        RefusedLaw{"KKHuge", 2.3, 1, 1e301, "KK must lie from 1e-300 to 1e300, not 1e+301",
                   "Problem with value of KK  !!!"},
        RefusedLaw{"KKInfinite", 2.3, 1, kInf, "mu, sigma and KK must be finite numbers",
                   "Problem with the law: mu, sigma and KK must be finite numbers  !!!"},
        RefusedLaw{"KKMinusInfinite", 2.3, 1, -kInf, "mu, sigma and KK must be finite numbers",
                   "Problem with value of KK  !!!"},
        RefusedLaw{"MuFarAboveRange", 60, 1, 20, "the law puts no mass on [0, KK]",
                   "Problem with the law: the law puts no mass on [0, KK]  !!!"},
        RefusedLaw{"SigmaSquareUnderflows", 2.3, 1e-170, 20, "the law puts no mass on [0, KK]",
                   "Problem with the law: the law puts no mass on [0, KK]  !!!"},
        RefusedLaw{"TinyRange", 2.3, 1, 1e-300, "the law puts no mass on [0, KK]",
                   "Problem with the law: the law puts no mass on [0, KK]  !!!"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnderflowingLaw {
  const char* name;
  double mu, sigma;
};

class UnderflowingLawTest : public ::testing::TestWithParam<UnderflowingLaw> {};

// Laws whose far cells underflow to 0 are kept, with those cells raised to a tiny floor, so the
// chain built on them is a true chain: finite entries in [0, 1], rows summing to 1.
TEST_P(UnderflowingLawTest, IsFlooredAndGivesAFiniteChain) {
  auto m = StartState();
  m->mu = GetParam().mu;
  m->sigma = GetParam().sigma;
  // Without the floor some cells of these laws are exactly 0, and others are so small that
  // their quotients would overflow.
  double total = 0;
  for (int i = 1; i <= NN; ++i) total += CellProbability(*m, 0.1 * (i - 1), 0.1 * i);
  int zero = 0;
  int underflowing = 0;
  for (int i = 1; i <= NN; ++i) {
    const double raw = CellProbability(*m, 0.1 * (i - 1), 0.1 * i);
    if (raw == 0) ++zero;
    if (raw / total < 1e-300) ++underflowing;
  }
  ASSERT_GT(zero, 0);
  ASSERT_LT(underflowing, NN);

  ASSERT_TRUE(BuildTargetDistribution(*m));
  int floored = 0;
  for (int i = 1; i <= NN; ++i) {
    ASSERT_TRUE(std::isfinite(m->targetProb(i)));
    EXPECT_GE(m->targetProb(i), 0.99e-300) << i;
    if (m->targetProb(i) < 1e-299) ++floored;
  }
  EXPECT_EQ(floored, underflowing);
  EXPECT_NEAR(Sum(m->targetProb), 1.0, 1e-15);

  RebuildModel(*m);
  for (int k = 1; k <= NN; ++k) {
    double row = 0;
    for (int j = 1; j <= NN; ++j) {
      const double p = m->transMatrix(k, j);
      ASSERT_TRUE(std::isfinite(p)) << k << "," << j;
      EXPECT_GE(p, 0) << k << "," << j;
      EXPECT_LE(p, 1) << k << "," << j;
      row += p;
    }
    EXPECT_NEAR(row, 1.0, 1e-12) << "row " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Laws, UnderflowingLawTest,
                         ::testing::Values(UnderflowingLaw{"Narrow", 2.3, 0.02},
                                           UnderflowingLaw{"FarAbove", 37, 1},
                                           UnderflowingLaw{"FartherAbove", 40, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pricemaps
