// The exact lognormal cell masses against the distribution function in 50 digits (Boost.Math over
// Boost.Multiprecision), tails included, and the cell law's distance from them where the 20-point
// sums per cell are coarse.
#include <gtest/gtest.h>

#include <boost/math/special_functions/erf.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <memory>
#include <span>

#include "model/decimal_text.h"
#include "model/target_distribution.h"
#include "model/target_law_departure.h"
#include "support/sanitized_build.h"

namespace pricemaps {
namespace {

using Digits50 = boost::multiprecision::cpp_bin_float_50;

// The masses conditioned on [0, KK] from F(x) = erfc(-u)/2, u = (ln x - mu)/(sigma·sqrt 2), in 50
// digits; above the median from 1 - F(x) = erfc(u)/2, whose values there are as small as the
// masses (50 digits do not hold 1 - 1e-60 apart from 1).
Table<Digits50, 1, NN> ReferenceMasses(double mu, double sigma, double KK) {
  const Digits50 median = exp(Digits50(mu));
  auto u = [&](const Digits50& x) { return (log(x) - Digits50(mu)) / (Digits50(sigma) * sqrt(Digits50(2))); };
  auto F = [&](const Digits50& x) -> Digits50 { return x == 0 ? Digits50(0) : boost::math::erfc(-u(x)) / 2; };
  auto Q = [&](const Digits50& x) -> Digits50 { return boost::math::erfc(u(x)) / 2; };
  Table<Digits50, 1, NN> mass;
  const Digits50 step = Digits50(KK) / 200;
  Digits50 total = 0;
  for (int i = 1; i <= NN; ++i) {
    const Digits50 a = step * (i - 1), b = step * i;
    mass(i) = a >= median ? Q(a) - Q(b) : F(b) - F(a);
    total += mass(i);
  }
  for (int i = 1; i <= NN; ++i) mass(i) /= total;
  return mass;
}

TEST(TargetLawDeparture, ExactCellMassesAgreeWithTheDistributionFunctionInFiftyDigits) {
  struct Law {
    double mu, sigma, KK;
  };
  // A wide law (its lower tail coarse in the sums), the widest, a narrow one with tails down to
  // 1e-300 on both sides, and the start values; under the sanitizers, whose 50-digit erfc is many
  // times slower, the two that hold the tails.
  const Law kLaws[] = {{2.3, 5, 20}, {2.3, 0.02, 20}, {2.3, 100, 20}, {2.3, 1, 20}};
  for (const Law law : std::span<const Law>(kLaws).first(pricemaps::testing::kSanitizedBuild ? 2 : 4)) {
    const Table<double, 1, NN> exact = ExactCellMasses(law.mu, law.sigma, law.KK);
    const Table<Digits50, 1, NN> reference = ReferenceMasses(law.mu, law.sigma, law.KK);
    for (int i = 1; i <= NN; ++i) {
      const Digits50& expected = reference(i);
      if (expected < Digits50(1e-300)) {
        // Beyond the doubles' normal range: 0 or a subnormal near the truth.
        EXPECT_LT(exact(i), 1e-299) << law.sigma << ", cell " << i << ": " << exact(i) << " against " << expected.str(5);
        continue;
      }
      // The far tails keep their digits: each difference is taken on the side where it is small.
      const double relative = static_cast<double>(abs((Digits50(exact(i)) - expected) / expected));
      EXPECT_LT(relative, 1e-11) << "sigma " << law.sigma << ", cell " << i << ": " << exact(i) << " against "
                                 << expected.str(17);
    }
  }
}

TEST(TargetLawDeparture, MeasuredWhenTheLawIsBuiltWhichStaysAsItWas) {
  struct Case {
    double sigma;
    double departure;  // as measured, to two digits; 0: below the bound
  };
  // The 20-point sums are coarse near 0 for a wide law, and for a law far narrower than a cell.
  for (const Case c : {Case{1, 0}, Case{0.1, 0}, Case{3, 2.2e-4}, Case{5, 0.031}, Case{10, 0.18}, Case{100, 0.48},
                       Case{0.02, 1.2e-5}}) {
    auto m = std::make_unique<ModelState>();
    SetStartValues(*m);
    m->sigma = c.sigma;
    const Outcome built = BuildTargetDistribution(*m);
    ASSERT_TRUE(built) << c.sigma;
    // The cell law is that of the 20-point sums, to the last bit.
    const Table<double, 1, NN> before = m->targetProb;
    double total = 0;
    Table<double, 1, NN> sums;
    for (int i = 1; i <= NN; ++i) total = total + (sums(i) = CellProbability(*m, m->priceStep * (i - 1), m->priceStep * i));
    bool floored = false;
    for (int i = 1; i <= NN; ++i) floored = floored || sums(i) / total < 1e-300;
    if (!floored) {
      for (int i = 1; i <= NN; ++i) EXPECT_EQ(before(i), sums(i) / total) << c.sigma << ", cell " << i;
    }
    const double departure = TargetLawDeparture(*m);
    if (c.departure == 0) {
      EXPECT_LE(departure, kTargetDepartureBound) << c.sigma;
      EXPECT_EQ(built.reason, "") << c.sigma;
    } else {
      EXPECT_NEAR(departure, c.departure, 0.05 * c.departure) << c.sigma;
      EXPECT_NE(built.reason.find("the cell law lies " + ShortestNumberText(departure) + " in total variation"),
                std::string::npos)
          << built.reason;
      EXPECT_EQ(built.shortReason.rfind("Cells ", 0), 0u) << built.shortReason;
    }
  }
  // At sigma 5 the first cell holds 0.290 by the sums where the law puts 0.322.
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->sigma = 5;
  ASSERT_TRUE(BuildTargetDistribution(*m));
  EXPECT_NEAR(m->targetProb(1), 0.290256, 1e-6);
  EXPECT_NEAR(ExactCellMasses(m->mu, m->sigma, m->KK)(1), 0.321701, 1e-6);
}

}  // namespace
}  // namespace pricemaps
