// The chain products agree with a product summed in extended precision, whichever build of them
// this CPU runs: a mix-up of rows and columns between the two builds, or a product of the wrong
// factors, is off by far more than rounding.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <cmath>
#include <memory>

#include "analysis/chain_products.h"
#include "analysis/model_chain.h"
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

TEST(ChainProducts, FactorsOfDifferentSizesAreRefused) {
  const Eigen::MatrixXd a = Eigen::MatrixXd::Identity(3, 3);
  const Eigen::MatrixXd b = Eigen::MatrixXd::Identity(4, 4);
  EXPECT_THROW(ChainProduct(a, b), std::invalid_argument);
  EXPECT_THROW(LawTimesChain(Eigen::RowVectorXd::Ones(4), a), std::invalid_argument);
}

}  // namespace
}  // namespace pricemaps::analysis
