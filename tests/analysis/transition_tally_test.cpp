// The cell in which the tally counts a price is PriceCell's, to the last price of every cell: the
// prices on both sides of each boundary of the 200 cells, for KK whose 200 / KK is no exact
// double, where a multiplication by 200 / KK in place of the division puts some of them in the
// cell next door.
#include <gtest/gtest.h>

#include <Eigen/Core>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <vector>

#include "analysis/transition_tally.h"
#include "model/model_state.h"
#include "model/price_lookups.h"

namespace pricemaps::analysis {
namespace {

// The least price of [0, KK] in a cell above `cell`, found by walking from k * KK / 200 one double
// at a time (no bisection, unlike the tally).
double FirstPriceAbove(double KK, int cell) {
  double x = static_cast<double>(static_cast<long double>(KK) * cell / NN);
  while (x > 0 && PriceCell(KK, x) > cell) x = std::nextafter(x, 0.0);
  while (PriceCell(KK, x) <= cell) x = std::nextafter(x, KK);
  return x;
}

TEST(TransitionTally, CountsEveryPriceInTheCellOfPriceCell) {
  int misplacedByAMultiplication = 0;
  for (const double KK : {20.0, 3.0, 0.3, 7.77, 1e6, 1e-3, 123456.789, 1.0 / 3}) {
    TransitionTally tally(KK);
    Eigen::MatrixXd expected = Eigen::MatrixXd::Zero(NN, NN);
    const auto add = [&](double from, double to) {
      tally.Price(from);
      tally.Price(to);
      tally.Gap();
      expected(PriceCell(KK, from) - 1, PriceCell(KK, to) - 1) += 1;
    };
    const double scale = NN / KK;
    const auto byMultiplication = [&](double x) { return std::min(NN, static_cast<int>(x * scale) + 1); };
    for (int cell = 1; cell < NN; ++cell) {
      const double first = FirstPriceAbove(KK, cell);
      const double last = std::nextafter(first, 0.0);
      ASSERT_EQ(PriceCell(KK, last), cell) << KK;
      add(last, first);
      add(first, last);
      misplacedByAMultiplication += (byMultiplication(first) != PriceCell(KK, first)) +
                                    (byMultiplication(last) != PriceCell(KK, last));
    }
    add(0.0, KK);
    add(-0.0, std::nextafter(KK, 0.0));
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> anywhere(0, KK);
    for (int k = 0; k < 2000; ++k) add(anywhere(random), anywhere(random));
    EXPECT_EQ((tally.Counts() - expected).cwiseAbs().sum(), 0) << "prices counted in another cell, KK = " << KK;
  }
  // Without this the table would not show the division kept.
  EXPECT_GT(misplacedByAMultiplication, 0);
}

// Prices handed in blocks of any length count as the same prices one by one: the transitions,
// the prices outside [0, KK] (the first of them in a later block, at its place) and the gaps
// between blocks, for a KK with cells and one without.
TEST(TransitionTally, PricesInBlocksCountAsOneByOne) {
  for (const double KK : {20.0, 7.77, 0.0}) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> around(-0.1 * KK - 1, 1.1 * KK + 1);
    std::vector<double> prices(5000);
    std::uniform_real_distribution<double> inside(0, KK);
    for (std::size_t k = 0; k < prices.size(); ++k) prices[k] = k < 1000 ? inside(random) : around(random);
    prices[3000] = std::numeric_limits<double>::quiet_NaN();
    TransitionTally oneByOne(KK);
    TransitionTally inBlocks(KK);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (std::size_t at = 0; at < prices.size();) {
      const std::size_t count = std::min(length(random), prices.size() - at);
      for (std::size_t k = at; k < at + count; ++k) oneByOne.Price(prices[k]);
      EXPECT_EQ(inBlocks.PriceBlock(std::span<const double>(prices.data() + at, count)), count);
      at += count;
      if (count % 3 == 0) {
        oneByOne.Gap();
        inBlocks.Gap();
      }
    }
    EXPECT_EQ(inBlocks.Prices(), prices.size());
    EXPECT_EQ(inBlocks.Transitions(), oneByOne.Transitions()) << KK;
    EXPECT_GT(inBlocks.Outside(), 1u);
    EXPECT_GE(inBlocks.FirstOutside(), 1000u);
    EXPECT_EQ(inBlocks.Outside(), oneByOne.Outside()) << KK;
    EXPECT_EQ(inBlocks.FirstOutside(), oneByOne.FirstOutside()) << KK;
    EXPECT_EQ(inBlocks.FirstOutsidePrice(), oneByOne.FirstOutsidePrice()) << KK;
    EXPECT_EQ((inBlocks.Counts() - oneByOne.Counts()).cwiseAbs().sum(), 0) << KK;
  }
}

// A KK that is no positive number has no cells to find: the tally still puts each price where
// PriceCell does.
TEST(TransitionTally, AKKWithoutCellsCountsAsPriceCellDoes) {
  TransitionTally tally(0);
  tally.Price(0);
  tally.Price(0);
  EXPECT_EQ(tally.Transitions(), 1u);
  EXPECT_EQ(tally.Counts()(PriceCell(0.0, 0.0) - 1, PriceCell(0.0, 0.0) - 1), 1);
}

}  // namespace
}  // namespace pricemaps::analysis
