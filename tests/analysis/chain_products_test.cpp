// The chain products agree with a product summed in extended precision, whichever build of them
// this CPU runs: a mix-up of rows and columns between the two builds, or a product of the wrong
// factors, is off by far more than rounding. Shared among threads, they give the same bits on any
// number of them, the last, narrower band of rows included.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cmath>
#include <memory>

#include "analysis/chain_products.h"
#include "analysis/law_after_steps.h"
#include "analysis/model_chain.h"
#include "analysis/questions/chain_questions.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"

namespace pricemaps::analysis {
namespace {

Eigen::MatrixXd StartValuesChain() {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  EXPECT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  return ModelChain(*m);
}

long double ExactEntry(const Eigen::MatrixXd& a, const Eigen::MatrixXd& b, Eigen::Index i,
                       Eigen::Index j) {
  long double sum = 0;
  for (Eigen::Index k = 0; k < a.cols(); ++k) sum += static_cast<long double>(a(i, k)) * b(k, j);
  return sum;
}

TEST(ChainProducts, ASquareAndALawTimesTheChainAgreeWithAnExtendedPrecisionSum) {
  const Eigen::MatrixXd P = StartValuesChain();
  // An uneven second factor: P itself is nearly symmetric about its band, which could hide a
  // transposed operand.
  Eigen::MatrixXd Q = P;
  for (Eigen::Index i = 0; i < Q.rows(); ++i) Q.row(i) *= 1.0 + 0.01 * static_cast<double>(i);
  const Eigen::MatrixXd PQ = ChainProduct(P, Q);
  for (Eigen::Index i = 0; i < P.rows(); ++i) {
    for (Eigen::Index j = 0; j < P.cols(); ++j) {
      const long double exact = ExactEntry(P, Q, i, j);
      EXPECT_LE(std::fabs(static_cast<long double>(PQ(i, j)) - exact), 1e-15L * (1 + std::fabs(exact)))
          << "entry (" << i + 1 << ", " << j + 1 << ")";
    }
  }
  Eigen::RowVectorXd law = Eigen::RowVectorXd::Zero(P.rows());
  law(0) = 0.25;
  law(99) = 0.5;
  law(199) = 0.25;
  const Eigen::RowVectorXd next = LawTimesChain(law, Q);
  for (Eigen::Index j = 0; j < P.cols(); ++j) {
    long double exact = 0;
    for (Eigen::Index k = 0; k < P.rows(); ++k) exact += static_cast<long double>(law(k)) * Q(k, j);
    EXPECT_LE(std::fabs(static_cast<long double>(next(j)) - exact), 1e-16L) << "cell " << j + 1;
  }
}

// A chain of two full bands and a last of 5 rows, its rows uneven.
Eigen::MatrixXd UnevenChain(Eigen::Index states) {
  Eigen::MatrixXd P(states, states);
  for (Eigen::Index i = 0; i < states; ++i) {
    for (Eigen::Index j = 0; j < states; ++j) P(i, j) = 1.0 / (1.0 + static_cast<double>((3 * i + 7 * j) % 11));
    P.row(i) /= P.row(i).sum();
  }
  return P;
}

TEST(ChainProducts, ABandedProductIsTheSameOnAnyTeamAndRightInItsLastNarrowerBand) {
  const Eigen::Index states = 2 * kProductBandRows + 5;
  const Eigen::MatrixXd P = UnevenChain(states);
  Eigen::MatrixXd Q = P;
  for (Eigen::Index i = 0; i < states; ++i) Q.row(i) *= 1.0 + 0.1 * static_cast<double>(i);
  Eigen::MatrixXd alone;
  ChainProductInto(P, Q, alone);
  Eigen::MatrixXd rescaled;
  StochasticProductInto(P, Q, rescaled);
  for (Eigen::Index i = 0; i < states; ++i) {
    long double rowSum = 0;
    for (Eigen::Index j = 0; j < states; ++j) rowSum += ExactEntry(P, Q, i, j);
    for (Eigen::Index j = 0; j < states; ++j) {
      const long double exact = ExactEntry(P, Q, i, j);
      EXPECT_LE(std::fabs(static_cast<long double>(alone(i, j)) - exact), 1e-15L * exact) << i << ", " << j;
      EXPECT_LE(std::fabs(static_cast<long double>(rescaled(i, j)) - exact / rowSum), 1e-15L * exact / rowSum)
          << i << ", " << j;
    }
  }
  for (const unsigned threads : {1u, 2u, 8u}) {
    WorkTeam team(threads);
    Eigen::MatrixXd shared;
    ChainProductInto(P, Q, shared, &team);
    EXPECT_TRUE(shared == alone) << threads << " threads";
    StochasticProductInto(P, Q, shared, &team);
    EXPECT_TRUE(shared == rescaled) << threads << " threads";
  }
}

TEST(ChainProducts, TheLawAfterNStepsAndAPowerAreTheSameBitsOnOneTwoAndEightThreads) {
  const CellChain chain{StartValuesChain(), Eigen::VectorXd(), 20};
  const Eigen::RowVectorXd one = NStepQuestion(chain, 100, kMostAnalysedSteps, 1)->law;
  WorkTeam lone(1);
  ChainPowers onePowers(chain.P, &lone);
  const Eigen::MatrixXd onePower = onePowers.PowerOfTwo(20);
  for (const unsigned threads : {2u, 8u}) {
    EXPECT_TRUE(NStepQuestion(chain, 100, kMostAnalysedSteps, threads)->law == one) << threads << " threads";
    WorkTeam team(threads);
    ChainPowers powers(chain.P, &team);
    EXPECT_TRUE(powers.PowerOfTwo(20) == onePower) << threads << " threads";
  }
  // And the same as the products on the calling thread alone.
  EXPECT_TRUE(LawAfterSteps(chain.P, 100, kMostAnalysedSteps) == one);
}

TEST(ChainProducts, FactorsOfDifferentSizesAreRefused) {
  const Eigen::MatrixXd a = Eigen::MatrixXd::Identity(3, 3);
  const Eigen::MatrixXd b = Eigen::MatrixXd::Identity(4, 4);
  EXPECT_THROW(ChainProduct(a, b), std::invalid_argument);
  EXPECT_THROW(LawTimesChain(Eigen::RowVectorXd::Ones(4), a), std::invalid_argument);
}

}  // namespace
}  // namespace pricemaps::analysis
