// The fit of the dynamics: on series simulated from known settings, from starts away from the
// truth, the fitted log-likelihood is never below the truth's; what the series cannot tell is said
// so; and the bootstrap is the same on any number of threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "analysis/dynamics_bootstrap.h"
#include "analysis/dynamics_fit.h"
#include "support/sanitized_build.h"

namespace pricemaps::analysis {
namespace {

struct Truth {
  double mu, sigma, KK;
  int s;
  DynamicsShape shape;
  double c, d;
};

DynamicsParameters TrueParameters(const Truth& t) {
  DynamicsParameters p;
  p.mu = t.mu;
  p.sigma = t.sigma;
  p.s = t.s;
  for (int i = 1; i <= t.s; ++i) {
    // The free shape's coefficients fall with the jump, as a real series' do.
    const double fall = t.shape == DynamicsShape::Free ? 1.5 - static_cast<double>(i) / t.s : 1.0;
    p.c(i) = t.c * fall;
    p.d(i) = t.d;
  }
  return p;
}

std::vector<int> Simulated(const Truth& t, std::uint64_t transitions, std::uint64_t seed) {
  const DynamicsLikelihood builder(CountTransitions({1}), t.KK);
  BandChain chain;
  EXPECT_TRUE(builder.BuildChain(TrueParameters(t), chain));
  RandomSource random(seed);
  return SimulateCells(chain, 100, transitions, random);
}

// A start away from the truth: the law's mu and sigma off by a third of sigma and by a quarter.
DynamicsFitOptions AwayFrom(const Truth& t) {
  DynamicsFitOptions options;
  options.shape = t.shape;
  options.s = t.s;
  options.start.mu = t.mu + t.sigma / 3;
  options.start.sigma = t.sigma * 1.25;
  return options;
}

// Steep laws, where the d fallback is used, and wide ones, where it is not; bands of 3, 13 and 30.
const Truth kTruths[] = {
    {2.3, 1.0, 20, 3, DynamicsShape::Constant, 0.2, 0.6},   {1.0, 0.2, 20, 13, DynamicsShape::Constant, 0.04, 0.5},
    {2.3, 1.0, 20, 30, DynamicsShape::Constant, 0.015, 0.8}, {1.2, 0.3, 20, 3, DynamicsShape::Free, 0.15, 0.4},
};
// The free shape at s = 13 and 30 takes a second or more a fit: bench/dynamics_fit_study.cpp
// checks it the same way.

TEST(DynamicsFit, NeverBelowTheTruthsLikelihood) {
  // Under the sanitizers every evaluation is many times slower: a steep and a free case.
  const std::vector<Truth> truths = testing::kSanitizedBuild ? std::vector<Truth>{kTruths[1], kTruths[3]}
                                                             : std::vector<Truth>(std::begin(kTruths), std::end(kTruths));
  for (const Truth& t : truths) {
    SCOPED_TRACE("s " + std::to_string(t.s) + (t.shape == DynamicsShape::Free ? " free" : " constant"));
    const DynamicsLikelihood data(CountTransitions(Simulated(t, 20'000, 11)), t.KK);
    DynamicsFitOptions options = AwayFrom(t);
    options.standardErrors = false;
    if (t.shape == DynamicsShape::Free) options.starts = 1;
    const DynamicsFit fit = FitDynamics(data, options);
    const double truth = data.LogLikelihood(TrueParameters(t));
    EXPECT_GE(fit.logLikelihood, truth);
    EXPECT_NE(fit.status, DynamicsFit::Status::Cancelled);
    // The fitted point is a model's: its likelihood is the one reported, and it obeys the rules.
    EXPECT_EQ(data.LogLikelihood(fit.parameters), fit.logLikelihood);
    double sum = 0;
    for (int i = 1; i <= t.s; ++i) {
      EXPECT_GE(fit.parameters.c(i), 0);
      EXPECT_GT(fit.parameters.d(i), 0);
      EXPECT_LT(fit.parameters.d(i), 1);
      sum += fit.parameters.c(i);
    }
    EXPECT_LT(sum, 1);
    EXPECT_NEAR(fit.parameters.mu, t.mu, 0.2 * t.sigma);
  }
}

// The start values' law uses c's share for every up entry: nothing in the series depends on d,
// which is reported as not determined, without a standard error, and kept at the start value.
TEST(DynamicsFit, SaysWhatTheSeriesDoesNotDetermine) {
  const Truth t = {2.3, 1.0, 20, 13, DynamicsShape::Constant, 0.04, 0.91};
  const DynamicsLikelihood data(CountTransitions(Simulated(t, 50'000, 5)), t.KK);
  const DynamicsFit fit = FitDynamics(data, AwayFrom(t));
  ASSERT_EQ(fit.table.size(), 4u);
  EXPECT_EQ(fit.table[3].name, "d");
  EXPECT_FALSE(fit.table[3].determined);
  EXPECT_FALSE(fit.table[3].standardError.has_value());
  EXPECT_EQ(fit.parameters.d(1), 0.91);
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(fit.table[j].name);
    EXPECT_TRUE(fit.table[j].determined);
    ASSERT_TRUE(fit.table[j].standardError.has_value()) << fit.standardErrorNote;
    // Within 4 standard errors of the truth, and the error of a sensible size.
    const double truth = j == 0 ? t.mu : j == 1 ? t.sigma : t.c;
    EXPECT_LT(std::fabs(fit.table[j].value - truth), 4 * *fit.table[j].standardError);
    EXPECT_LT(*fit.table[j].standardError, 0.2 * truth);
  }
  EXPECT_FALSE(fit.notes.empty());
}

// A law whose median lies above KK: the series climbs towards the top of the range.
TEST(DynamicsFit, SaysWhenTheMedianLiesOutsideTheRange) {
  const Truth t = {4.0, 0.5, 20, 3, DynamicsShape::Constant, 0.2, 0.5};
  const DynamicsLikelihood data(CountTransitions(Simulated(t, 20'000, 3)), t.KK);
  DynamicsFitOptions options = AwayFrom(t);
  options.standardErrors = false;
  const DynamicsFit fit = FitDynamics(data, options);
  EXPECT_TRUE(fit.medianOutsideRange);
  EXPECT_GT(fit.parameters.mu, std::log(20.0));
}

TEST(DynamicsFit, RefusesABandNarrowerThanTheSeriesJumps) {
  const DynamicsLikelihood data(CountTransitions({50, 52, 57, 55}), 20);
  DynamicsFitOptions options;
  options.start.mu = 2;
  options.start.sigma = 1;
  options.s = 4;
  EXPECT_THROW(FitDynamics(data, options), std::invalid_argument);
  const DynamicsLikelihood none(CountTransitions({50}), 20);
  options.s = 5;
  EXPECT_THROW(FitDynamics(none, options), std::invalid_argument);
}

// The s of least BIC, tried from the widest jump up: for a series of s = 3 the choice is 3 or
// near it, never a band the series' jumps do not fill.
TEST(DynamicsFit, ChoosesSByBic) {
  const Truth t = {1.0, 0.2, 20, 3, DynamicsShape::Constant, 0.2, 0.5};
  const DynamicsLikelihood data(CountTransitions(Simulated(t, 20'000, 8)), t.KK);
  DynamicsFitOptions options = AwayFrom(t);
  options.s = 0;
  options.largestS = 6;
  options.standardErrors = false;
  const DynamicsFit fit = FitDynamics(data, options);
  ASSERT_FALSE(fit.bicOfS.empty());
  EXPECT_EQ(fit.bicOfS.front().first, data.counts().widestJump);
  EXPECT_EQ(fit.bicOfS.back().first, 6);
  double least = fit.bicOfS.front().second;
  for (const auto& [s, bic] : fit.bicOfS) least = std::min(least, bic);
  EXPECT_EQ(fit.criteria.bic, least);
  EXPECT_EQ(fit.parameters.s, 3);
}

TEST(DynamicsBootstrap, SameOnAnyNumberOfThreadsAndStops) {
  const Truth t = {1.0, 0.2, 20, 3, DynamicsShape::Constant, 0.2, 0.5};
  const DynamicsLikelihood data(CountTransitions(Simulated(t, 5'000, 2)), t.KK);
  DynamicsFitOptions options = AwayFrom(t);
  options.standardErrors = false;
  const DynamicsFit fit = FitDynamics(data, options);
  BootstrapOptions bootstrap;
  bootstrap.replicates = testing::kSanitizedBuild ? 3 : 6;
  bootstrap.seed = 42;
  bootstrap.threads = 1;
  const DynamicsBootstrap one = BootstrapDynamics(data, fit, bootstrap);
  bootstrap.threads = 3;
  const DynamicsBootstrap three = BootstrapDynamics(data, fit, bootstrap);
  EXPECT_EQ(one.estimates, three.estimates);
  EXPECT_EQ(one.statistics, three.statistics);
  ASSERT_TRUE(one.pValue.has_value());
  EXPECT_GT(*one.pValue, 0);
  EXPECT_LE(*one.pValue, 1);
  ASSERT_EQ(one.intervals.size(), fit.table.size());
  ASSERT_TRUE(one.intervals[0].has_value());
  EXPECT_LE(one.intervals[0]->first, one.intervals[0]->second);
  bootstrap.seed = 43;
  EXPECT_NE(BootstrapDynamics(data, fit, bootstrap).estimates, one.estimates);

  // A cancel stops the work and says so, with no intervals.
  std::atomic<int> asked{0};
  WorkControl control;
  control.cancelled = [&] { return ++asked > 1; };
  bootstrap.replicates = 1000;
  const DynamicsBootstrap stopped = BootstrapDynamics(data, fit, bootstrap, control);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_TRUE(stopped.intervals.empty());
}

TEST(DynamicsBootstrap, PercentilesInterpolate) {
  EXPECT_DOUBLE_EQ(Percentile({3, 1, 2, 4}, 0.5), 2.5);
  EXPECT_DOUBLE_EQ(Percentile({3, 1, 2, 4}, 0), 1);
  EXPECT_DOUBLE_EQ(Percentile({3, 1, 2, 4}, 1), 4);
}

}  // namespace
}  // namespace pricemaps::analysis
