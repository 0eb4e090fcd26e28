// The moments of the logarithms taken price by price: mu and sigma of a long series to the last
// digit a double holds, against sums carried out in 50 digits; a repeated price spreads by
// exactly 0.
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "analysis/log_price_moments.h"
#include "analysis/lognormal_calibration.h"

namespace pricemaps::analysis {
namespace {

using Wide = boost::multiprecision::cpp_bin_float_50;

// 200,000 prices of a lognormal law (mu 2.1, sigma 0.4): a plain running sum of their logarithms
// is off by some 20 units in the last place of the mean, which 17 printed digits would show.
TEST(LogPriceMoments, MuAndSigmaOfALongSeriesAreRightToTheLastDigit) {
  std::mt19937_64 bits(2024);
  const auto uniform = [&] { return (static_cast<double>(bits() >> 11) + 0.5) * 0x1p-53; };
  std::vector<double> prices;
  for (int k = 0; k < 100'000; ++k) {
    const double radius = std::sqrt(-2 * std::log(uniform()));
    const double angle = 2 * M_PI * uniform();
    prices.push_back(std::exp(2.1 + 0.4 * radius * std::cos(angle)));
    prices.push_back(std::exp(2.1 + 0.4 * radius * std::sin(angle)));
  }
  Wide sum = 0;
  for (double price : prices) sum += std::log(price);
  const Wide mean = sum / prices.size();
  Wide squares = 0;
  for (double price : prices) squares += (std::log(price) - mean) * (std::log(price) - mean);
  const double mu = static_cast<double>(mean);
  const double sigma = static_cast<double>(sqrt(squares / prices.size()));

  const LognormalFit fit = FitLognormal(prices);
  EXPECT_LE(std::fabs(fit.mu - mu), std::nextafter(mu, 3.0) - mu) << fit.mu << " against " << mu;
  EXPECT_LE(std::fabs(fit.sigma - sigma), 2 * (std::nextafter(sigma, 1.0) - sigma)) << fit.sigma << " against " << sigma;
}

TEST(LogPriceMoments, ARepeatedPriceSpreadsByExactly0) {
  LogPriceMoments moments;
  for (int k = 0; k < 1000; ++k) moments.Price(3.3);
  EXPECT_EQ(moments.MeanLog(), std::log(3.3));
  EXPECT_EQ(moments.SquaresAboutMean(), 0);
  // A price not above 0 is counted apart, its place kept.
  moments.Price(0);
  moments.Price(-1);
  EXPECT_EQ(moments.Prices(), 1002u);
  EXPECT_EQ(moments.NotAbove0(), 2u);
  EXPECT_EQ(moments.FirstNotAbove0(), 1000u);
}

}  // namespace
}  // namespace pricemaps::analysis
