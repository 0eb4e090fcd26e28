// Passage times, hitting probabilities, the law after n steps and mixing times on the model's own
// chain, narrow (s = 1), as the program starts (s = 13) and wide (s = 50), each against a direct
// computation that shares no step with the analysis.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "analysis/law_after_steps.h"
#include "analysis/mixing_time.h"
#include "analysis/model_chain.h"
#include "analysis/passage_times.h"
#include "analysis/spectral_gap.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/sanitized_build.h"

namespace pricemaps::analysis {
namespace {

struct Band {
  int s;
  double c;
};
const Band kBands[] = {{1, 0.5}, {13, 0.04}, {50, 0.0199}};

// The bands of the two longest cases. Under AddressSanitizer their matrix products run many times
// slower, and they take the band the program starts with only: the other two differ in their
// numbers, which the normal build checks, not in the code they run.
std::span<const Band> LongCaseBands() {
  return pricemaps::testing::kSanitizedBuild ? std::span<const Band>(kBands).subspan(1, 1)
                                             : std::span<const Band>(kBands);
}

std::unique_ptr<ModelState> BuiltModel(const Band& band) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->s = band.s;
  for (int i = 1; i <= band.s; ++i) m->c(i) = band.c;
  EXPECT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  return m;
}

// The chain's spectral decomposition: D^(1/2)·P·D^(-1/2) = U·diag(lambda)·U^T with D = diag(pi),
// so that P^n(i, j) = sqrt(pi(j)/pi(i))·sum over k of U(i, k)·lambda(k)^n·U(j, k).
struct Spectrum {
  Eigen::MatrixXd U;
  Eigen::VectorXd lambda;
  Eigen::VectorXd pi;

  Eigen::RowVectorXd LawAfter(int start, double n) const {
    Eigen::RowVectorXd law(pi.size());
    Eigen::VectorXd powers = lambda.unaryExpr([n](double l) { return std::pow(l, n); });
    // The largest eigenvalue is that of pi, 1 exactly; the solver's rounding of it would grow
    // into the answer over 1e12 steps.
    powers(powers.size() - 1) = 1;
    for (Eigen::Index j = 0; j < pi.size(); ++j) {
      law(j) = std::sqrt(pi(j) / pi(start)) * (U.row(start).transpose().cwiseProduct(powers)).dot(U.row(j).transpose());
    }
    return law;
  }
};

Spectrum SpectrumOf(const Eigen::MatrixXd& P, const Eigen::VectorXd& pi) {
  const Eigen::VectorXd root = pi.cwiseSqrt();
  Eigen::MatrixXd S = root.asDiagonal() * P * root.cwiseInverse().asDiagonal();
  S = (S + S.transpose()) / 2;
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(S);
  return {solver.eigenvectors(), solver.eigenvalues(), pi};
}

TEST(ModelChainAnalysis, PassageTimesMatchTheFundamentalMatrix) {
  for (const Band& band : kBands) {
    const auto m = BuiltModel(band);
    const Eigen::MatrixXd P = ModelChain(*m);
    const Eigen::VectorXd pi = ModelTargetLaw(*m);
    // Z = (I - P + 1·pi^T)^(-1); the mean passage time from i into j is (Z(j, j) - Z(i, j))/pi(j).
    const Eigen::MatrixXd Z =
        (Eigen::MatrixXd::Identity(NN, NN) - P + Eigen::VectorXd::Ones(NN) * pi.transpose()).fullPivLu().inverse();
    for (const int target : {0, 36, 120, NN - 1}) {
      const PassageTimes times = MeanPassageTimes(P, target);
      ASSERT_TRUE(times.stranded.empty());
      double largest = 0;
      for (int i = 0; i < NN; ++i) {
        const double expected = (Z(target, target) - Z(i, target)) / pi(target);
        largest = std::max(largest, std::fabs(times.steps(i) - expected) / std::max(1.0, expected));
      }
      // Relative: the systems of the narrow band are the worst conditioned, with times near 1e7.
      EXPECT_LT(largest, 1e-9) << "s = " << band.s << ", target " << target;
      EXPECT_EQ(times.steps(target), 0);
      // Kac: the mean return time is 1/pi(target).
      EXPECT_NEAR((1 + P.row(target).dot(times.steps)) * pi(target), 1, 1e-9) << band.s;
    }
  }
}

TEST(ModelChainAnalysis, HittingProbabilitiesMatchTheSumOverPathsBetweenTheEnds) {
  for (const Band& band : kBands) {
    const auto m = BuiltModel(band);
    const Eigen::MatrixXd P = ModelChain(*m);
    const int low = 29, high = 69;  // cells 30 and 70
    // From a cell between them the chain moves within (Q) or straight into the high end (R) at
    // each step; the chance to reach the high end first is the sum over k of Q^k·R, summed up to
    // 2^60 steps by doubling: S <- S + Q^(2^t)·S, Q^(2^t) <- its square.
    const int inside = high - low - 1;
    Eigen::MatrixXd Q = P.block(low + 1, low + 1, inside, inside);
    Eigen::VectorXd S = P.block(low + 1, high, inside, NN - high).rowwise().sum();
    for (int t = 0; t < 60; ++t) {
      S += Q * S;
      Q = Q * Q;
    }
    const HittingProbabilities hitting = HighBeforeLow(P, low, high);
    ASSERT_TRUE(hitting.stranded.empty());
    for (int i = 0; i < NN; ++i) {
      const double expected = i <= low ? 0 : i >= high ? 1 : S(i - low - 1);
      EXPECT_NEAR(hitting.probability(i), expected, 1e-10) << "s = " << band.s << ", cell " << i + 1;
    }
  }
}

TEST(ModelChainAnalysis, LawAfterStepsMatchesStepByStepAndTheSpectrum) {
  for (const Band& band : LongCaseBands()) {
    const auto m = BuiltModel(band);
    const Eigen::MatrixXd P = ModelChain(*m);
    const Eigen::VectorXd pi = ModelTargetLaw(*m);
    const Spectrum spectrum = SpectrumOf(P, pi);
    const int start = 100;
    Eigen::RowVectorXd stepped = Eigen::RowVectorXd::Unit(NN, start);
    for (int n = 1; n <= 1000; ++n) {
      stepped = stepped * P;
      if (n == 1 || n == 37 || n == 1000) {
        const Eigen::RowVectorXd law = LawAfterSteps(P, start, static_cast<std::uint64_t>(n));
        EXPECT_LT((law - stepped).cwiseAbs().maxCoeff(), 1e-14) << "s = " << band.s << ", n = " << n;
        EXPECT_LT((law - spectrum.LawAfter(start, n)).cwiseAbs().maxCoeff(), 1e-12) << band.s << ", " << n;
      }
    }
    // Far out the law is the target law, its sum still 1.
    for (const std::uint64_t n : {std::uint64_t{1'000'000}, kMostAnalysedSteps}) {
      const Eigen::RowVectorXd law = LawAfterSteps(P, start, n);
      EXPECT_NEAR(law.sum(), 1, 1e-14);
      EXPECT_LT((law - spectrum.LawAfter(start, static_cast<double>(n))).cwiseAbs().maxCoeff(), 1e-12) << band.s;
      EXPECT_LT((law.transpose() - pi).cwiseAbs().maxCoeff(), 1e-12) << band.s;
    }
  }
}

TEST(ModelChainAnalysis, MixingTimesAreTheFirstStepsWithinEps) {
  for (const Band& band : LongCaseBands()) {
    const auto m = BuiltModel(band);
    const Eigen::MatrixXd P = ModelChain(*m);
    const Eigen::VectorXd pi = ModelTargetLaw(*m);
    const Spectrum spectrum = SpectrumOf(P, pi);
    for (const double eps : {0.25, 0.01}) {
      const MixingTime from = MixingTimeFrom(P, pi, 100, eps);
      ASSERT_EQ(from.status, MixingTime::Status::Reached);
      const double n = static_cast<double>(from.steps);
      EXPECT_LE(TotalVariationDistance(spectrum.LawAfter(100, n), pi), eps) << band.s;
      EXPECT_GT(TotalVariationDistance(spectrum.LawAfter(100, n - 1), pi), eps) << band.s;
    }
    // The slowest start, within the bounds the relaxation time sets on the worst mixing time:
    // (t_rel - 1)·ln(1/(2·eps)) <= t_mix <= t_rel·ln(1/(eps·smallest pi)).
    const double eps = 0.25;
    const MixingTime worst = WorstMixingTime(P, pi, eps);
    ASSERT_EQ(worst.status, MixingTime::Status::Reached);
    const double n = static_cast<double>(worst.steps);
    EXPECT_LE(TotalVariationDistance(spectrum.LawAfter(worst.start, n), pi), eps);
    EXPECT_GT(TotalVariationDistance(spectrum.LawAfter(worst.start, n - 1), pi), eps);
    for (int start = 0; start < NN; start += 11) {
      EXPECT_LE(TotalVariationDistance(spectrum.LawAfter(start, n), pi), eps) << band.s << ", " << start;
    }
    const double relaxation = ReversibleSpectralGap(m->transMatrix, m->targetProb).relaxationTime;
    EXPECT_GE(n, (relaxation - 1) * std::log(1 / (2 * eps))) << band.s;
    EXPECT_LE(n, relaxation * std::log(1 / (eps * pi.minCoeff()))) << band.s;
  }
}

// The slowest start found from the matrix powers is the one each start's own doubling finds: the
// largest of the 200 mixing times, the first start that has it, and its distance.
TEST(ModelChainAnalysis, WorstMixingTimeIsTheLargestOfTheStarts) {
  // Each case asks 200 doublings of its own: the band the program starts with, near and far from
  // the target law (the slowest starts are 198 and 197), and a wide band (slowest start 197).
  struct Case {
    Band band;
    double eps;
  };
  std::vector<Case> cases = {{kBands[1], 0.25}};
  if (!pricemaps::testing::kSanitizedBuild) {
    cases.push_back({kBands[1], 1e-10});
    cases.push_back({kBands[2], 1e-3});
  }
  for (const auto& [band, eps] : cases) {
    const auto m = BuiltModel(band);
    const Eigen::MatrixXd P = ModelChain(*m);
    const Eigen::VectorXd pi = ModelTargetLaw(*m);
    MixingTime largest = MixingTimeFrom(P, pi, 0, eps);
    for (int start = 1; start < NN; ++start) {
      const MixingTime from = MixingTimeFrom(P, pi, start, eps);
      ASSERT_EQ(from.status, MixingTime::Status::Reached) << band.s << ", " << eps << ", " << start;
      if (from.steps > largest.steps) largest = from;
    }
    const MixingTime worst = WorstMixingTime(P, pi, eps);
    ASSERT_EQ(worst.status, MixingTime::Status::Reached) << band.s << ", " << eps;
    EXPECT_EQ(worst.steps, largest.steps) << band.s << ", " << eps;
    EXPECT_EQ(worst.start, largest.start) << band.s << ", " << eps;
    EXPECT_NEAR(worst.distance, largest.distance, 1e-15 + 1e-12 * largest.distance) << band.s << ", " << eps;
  }
}

// Down to the rounding of the laws: a tiny eps is found where the law taken one step at a time
// (products of a law with the chain in extended precision) first comes within it, and an eps
// below the floor of the doubling is refused with that floor, near the 1e-16 the rounding leaves.
TEST(ModelChainAnalysis, MixingDownToTheFloorAndRefusedBelowIt) {
  // How far the laws of the powers of a dozen squarings may lie from the exact ones, in total
  // variation (measured: about 3e-16).
  constexpr double kLawRounding = 5e-16;
  const auto m = BuiltModel(kBands[1]);
  const Eigen::MatrixXd P = ModelChain(*m);
  const Eigen::VectorXd pi = ModelTargetLaw(*m);
  const int start = 100;
  for (const double eps : {1e-12, 2e-15}) {
    const MixingTime mixing = MixingTimeFrom(P, pi, start, eps);
    ASSERT_EQ(mixing.status, MixingTime::Status::Reached) << eps;
    // One step of the band (s = 13) at a time, in extended precision.
    std::vector<long double> law(NN, 0);
    law[start] = 1;
    auto step = [&] {
      std::vector<long double> next(NN, 0);
      for (int i = 0; i < NN; ++i) {
        for (int j = std::max(0, i - 13); j <= std::min(NN - 1, i + 13); ++j) next[static_cast<std::size_t>(j)] += law[static_cast<std::size_t>(i)] * P(i, j);
      }
      law = next;
    };
    auto distance = [&] {
      long double mass = 0, sum = 0;
      for (const long double p : law) mass += p;
      for (int j = 0; j < NN; ++j) sum += std::fabs(law[static_cast<std::size_t>(j)] / mass - static_cast<long double>(pi(j)));
      return static_cast<double>(sum / 2);
    };
    for (std::uint64_t n = 1; n < mixing.steps; ++n) step();
    // The powers of the doubling hold the laws to a few parts in 1e16 of the whole: at the
    // answer the distance has passed eps, one step before it had not, each up to that rounding.
    EXPECT_GT(distance(), eps - kLawRounding) << eps;
    step();
    EXPECT_LE(distance(), eps + kLawRounding) << eps;
  }
  const MixingTime floor = MixingTimeFrom(P, pi, start, 1e-17);
  ASSERT_EQ(floor.status, MixingTime::Status::BelowFloor);
  EXPECT_GT(floor.distance, 1e-17);
  EXPECT_LT(floor.distance, 5e-16);
  EXPECT_EQ(WorstMixingTime(P, pi, 1e-17).status, MixingTime::Status::BelowFloor);
}

}  // namespace
}  // namespace pricemaps::analysis
