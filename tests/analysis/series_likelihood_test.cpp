// The likelihood of a series under a chain: the model's chain rebuilt by the fit's fast builder
// bit for bit, the sum checked against one taken step by step in extended precision, and the free
// chain and its test against closed forms on small series.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "analysis/chain_likelihood.h"
#include "analysis/dynamics_bootstrap.h"
#include "analysis/dynamics_likelihood.h"
#include "analysis/jump_law.h"
#include "analysis/model_chain.h"
#include "model/target_distribution.h"
#include "model/transition_matrix.h"

namespace pricemaps::analysis {
namespace {

struct Settings {
  double mu, sigma, KK;
  int s;
  double c, d;         // c(i) = c · (1 + spread · i / s) and likewise d, so the free shape is met too
  double spread;
};

std::unique_ptr<ModelState> Built(const Settings& x) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->mu = x.mu;
  m->sigma = x.sigma;
  m->KK = x.KK;
  m->s = x.s;
  for (int i = 1; i <= x.s; ++i) {
    m->c(i) = x.c * (1 + x.spread * i / x.s);
    m->d(i) = std::min(0.99, x.d * (1 + x.spread * i / x.s));
  }
  EXPECT_TRUE(BuildTargetDistribution(*m).ok);
  BuildTransitionMatrix(*m);
  return m;
}

// Laws and bands of every kind: the start values (c's share everywhere), a steep law where many up
// entries take the d fallback, a law beyond the range whose cells reach the probability floor,
// bands of 1 and 50, and coefficients that differ from band to band.
const Settings kCases[] = {
    {2.3, 1.0, 20, 13, 0.04, 0.91, 0.0},   {1.0, 0.2, 20, 13, 0.04, 0.5, 0.0},
    {1.0, 0.05, 20, 3, 0.2, 0.3, 0.5},     {2.3, 1.0, 20, 1, 0.3, 0.6, 0.0},
    {2.3, 1.0, 20, 50, 0.015, 0.2, 0.3},   {7.0, 0.3, 20, 30, 0.02, 0.7, -0.5},
    {0.5, 0.8, 1000, 13, 0.06, 0.9, 0.2},
};

TEST(DynamicsLikelihood, BuildsTheModelsChainToTheLastBit) {
  const TransitionCounts none = CountTransitions({1});
  for (const Settings& x : kCases) {
    SCOPED_TRACE("mu " + std::to_string(x.mu) + " sigma " + std::to_string(x.sigma) + " s " + std::to_string(x.s));
    const auto m = Built(x);
    const DynamicsLikelihood fast(none, x.KK);
    BandChain chain;
    BranchPattern branches;
    ASSERT_TRUE(fast.BuildChain(ParametersOf(*m), chain, &branches));
    int mismatches = 0;
    for (int k = 1; k <= NN; ++k) {
      for (int j = 1; j <= NN; ++j) {
        const double a = chain(k, j);
        const double b = m->transMatrix(k, j);
        if (std::signbit(a) != std::signbit(b) || !(a == b)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// The fallback count of the steep law: 540 of the 2,509 up entries.
TEST(DynamicsLikelihood, TellsWhichUpEntriesTookTheFallback) {
  const auto m = Built(kCases[1]);
  const DynamicsLikelihood fast(CountTransitions({1}), 20);
  BandChain chain;
  BranchPattern branches;
  ASSERT_TRUE(fast.BuildChain(ParametersOf(*m), chain, &branches));
  int fallbacks = 0;
  for (std::uint8_t b : branches) fallbacks += b;
  EXPECT_EQ(fallbacks, 540);
  ASSERT_TRUE(fast.BuildChain(ParametersOf(*Built(kCases[0])), chain, &branches));
  fallbacks = 0;
  for (std::uint8_t b : branches) fallbacks += b;
  EXPECT_EQ(fallbacks, 0);
}

// The sum over the series' steps one by one, in long double, against the sum over the counts.
TEST(DynamicsLikelihood, AgreesWithTheSumOverTheStepsOnTheModelsChain) {
  for (const Settings& x : {kCases[0], kCases[1], kCases[4]}) {
    const auto m = Built(x);
    const DynamicsLikelihood fast(CountTransitions({1}), x.KK);
    BandChain chain;
    ASSERT_TRUE(fast.BuildChain(ParametersOf(*m), chain));
    RandomSource random(7);
    const std::vector<int> cells = SimulateCells(chain, 100, 20'000, random);
    long double reference = 0;
    for (std::size_t t = 0; t + 1 < cells.size(); ++t) reference += std::log(static_cast<long double>(m->transMatrix(cells[t], cells[t + 1])));

    const TransitionCounts counts = CountTransitions(cells);
    const SeriesLikelihood model = LikelihoodUnderModel(counts, *m);
    EXPECT_NEAR(model.logLikelihood, static_cast<double>(reference), 1e-11 * std::fabs(static_cast<double>(reference)));
    EXPECT_EQ(model.transitions, 20'000u);
    EXPECT_EQ(model.zeroProbabilityTransitions, 0u);
    EXPECT_DOUBLE_EQ(model.meanLogLikelihood, model.logLikelihood / 20'000);
    // The fit's own evaluation is the same sum on the same chain: equal to the bit.
    const DynamicsLikelihood onSeries(counts, x.KK);
    EXPECT_EQ(onSeries.LogLikelihood(ParametersOf(*m)), model.logLikelihood);
  }
}

TEST(SeriesLikelihood, AJumpWiderThanTheBandHasProbabilityZero) {
  const auto m = Built({2.3, 1.0, 20, 3, 0.1, 0.5, 0.0});
  // Steps: 50->52, 52->60 (8 cells, beyond s = 3), 60->59, 59->40 (19 cells).
  const TransitionCounts counts = CountTransitions({50, 52, 60, 59, 40});
  const SeriesLikelihood result = LikelihoodUnderModel(counts, *m);
  EXPECT_EQ(result.zeroProbabilityTransitions, 2u);
  ASSERT_TRUE(result.firstZeroPlace.has_value());
  EXPECT_EQ(*result.firstZeroPlace, 2u);  // the step into entry 2, 60
  EXPECT_TRUE(std::isinf(result.logLikelihood) && result.logLikelihood < 0);
  EXPECT_EQ(counts.widestJump, 19);
  EXPECT_EQ(counts.widestJumpPlace, 4u);
  // Across a gap before entries 2 and 4 no step is counted: 50->52 and 60->59 remain.
  const TransitionCounts split = CountTransitions({50, 52, 60, 59, 40}, {2, 4});
  EXPECT_EQ(split.transitions, 2u);
  EXPECT_EQ(split.widestJump, 2);
  EXPECT_EQ(LikelihoodUnderModel(split, *m).zeroProbabilityTransitions, 0u);
}

// Cells 1 2 1 2 2 1: row 1 goes to 2 twice (one successor), row 2 to 1 twice and to 2 once.
TEST(SeriesLikelihood, FreeChainOfASmallSeries) {
  const TransitionCounts counts = CountTransitions({1, 2, 1, 2, 2, 1});
  EXPECT_EQ(counts.transitions, 5u);
  EXPECT_NEAR(FreeChainLogLikelihood(counts), 2 * std::log(2.0 / 3) + std::log(1.0 / 3), 1e-15);
  EXPECT_EQ(FreeChainParameters(counts), 1);
  EXPECT_EQ(RowsLeft(counts), 2);
  EXPECT_THROW(CountTransitions({1, 201}), std::invalid_argument);
  EXPECT_THROW(CountTransitions({0, 3}), std::invalid_argument);
}

// With two degrees of freedom the chi-square tail is exp(-x / 2); with one it is erfc(sqrt(x / 2)).
TEST(SeriesLikelihood, LikelihoodRatioTestAgainstClosedForms) {
  const LikelihoodRatioTest two = TestAgainstFreeChain(-110, 4, -100, 6);
  EXPECT_DOUBLE_EQ(two.statistic, 20);
  EXPECT_EQ(two.degreesOfFreedom, 2);
  ASSERT_TRUE(two.pValue.has_value());
  EXPECT_NEAR(*two.pValue / std::exp(-10.0), 1, 1e-12);
  const LikelihoodRatioTest one = TestAgainstFreeChain(-101.5, 4, -100, 5);
  ASSERT_TRUE(one.pValue.has_value());
  EXPECT_NEAR(*one.pValue / std::erfc(std::sqrt(1.5)), 1, 1e-12);
  // No degree of freedom left: no p-value, never a made-up one.
  EXPECT_FALSE(TestAgainstFreeChain(-110, 4, -100, 4).pValue.has_value());
  const InformationCriteria criteria = Criteria(-100, 4, 1000);
  EXPECT_DOUBLE_EQ(criteria.aic, 208);
  EXPECT_DOUBLE_EQ(criteria.bic, 4 * std::log(1000.0) + 200);
}

TEST(SeriesLikelihood, ParametersOfEachShape) {
  EXPECT_EQ(ModelParameters(DynamicsShape::Constant, 13), 4);
  EXPECT_EQ(ModelParameters(DynamicsShape::Free, 13), 28);
  EXPECT_EQ(ShapeOf(*Built(kCases[0])), DynamicsShape::Constant);
  EXPECT_EQ(ShapeOf(*Built(kCases[2])), DynamicsShape::Free);
}

// The law of the move: counted on a small series, and for the model's chain a law (it sums to 1)
// that a long path of the chain matches.
TEST(JumpLaw, OfASeriesAndOfTheModelsChain) {
  const std::vector<double> counted = SeriesJumpLaw(CountTransitions({10, 12, 12, 9, 11}));
  EXPECT_DOUBLE_EQ(counted[kMaxS + 2], 0.5);
  EXPECT_DOUBLE_EQ(counted[kMaxS + 0], 0.25);
  EXPECT_DOUBLE_EQ(counted[kMaxS - 3], 0.25);
  const auto m = Built(kCases[1]);
  const std::vector<double> exact = ModelJumpLaw(*m);
  // The model's law is that of its chain as a matrix, summed apart.
  const std::vector<double> ofMatrix = ChainJumpLaw(ModelChain(*m), ModelTargetLaw(*m));
  for (int j = 0; j < kJumpLawSize; ++j) EXPECT_NEAR(exact[j], ofMatrix[j], 1e-15);
  double total = 0;
  for (double p : exact) total += p;
  EXPECT_NEAR(total, 1, 1e-12);
  for (int j = m->s + 1; j <= kMaxS; ++j) EXPECT_EQ(exact[kMaxS + j], 0);
  // Detailed balance makes the law of the move symmetric.
  for (int j = 1; j <= m->s; ++j) EXPECT_NEAR(exact[kMaxS + j], exact[kMaxS - j], 1e-12);
  const DynamicsLikelihood builder(CountTransitions({1}), m->KK);
  BandChain chain;
  ASSERT_TRUE(builder.BuildChain(ParametersOf(*m), chain));
  RandomSource random(9);
  const std::vector<double> path = SeriesJumpLaw(CountTransitions(SimulateCells(chain, 40, 200'000, random)));
  for (int j = -m->s; j <= m->s; ++j) {
    const double p = exact[kMaxS + j];
    EXPECT_NEAR(path[kMaxS + j], p, 6 * std::sqrt(p * (1 - p) / 200'000) + 1e-3) << j;
  }
}

}  // namespace
}  // namespace pricemaps::analysis
