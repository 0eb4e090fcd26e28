/*
 * Checks that a price is mapped to one of the NN equal cells of [0, KK] and that the three
 * probability lookups read their tables at that same cell. One test walks chosen edge prices, the
 * other a fine grid across the range.
 */
#include "model/price_lookups.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include "support/non_finite.h"

namespace pricemaps {
namespace {

using pricemaps::testing::kNaN;
using pricemaps::testing::kInf;

struct LookupCase {
  const char* name;
  double KK;
  double price;
  int cell;
};

// A cell is KK/200 wide and owns its left end: with KK = 20, price 0.1 opens cell 2. Prices
// outside the range go to the nearest end cell, NaN to cell 1.
const LookupCase kLookupCases[] = {
    {"Zero", 20, 0, 1},
    {"FirstCellInside", 20, 0.05, 1},
    {"SecondCellStart", 20, 0.1, 2},
    {"Middle", 20, 10, 101},
    {"JustBelowKK", 20, 19.9999, 200},
    {"KK", 20, 20, 200},
    {"LastPieceEnd", 20, 20.0 * 3001 / 3000, 200},
    {"LastPieceEndStepped", 20, (1.0 / 3000 * 3001) * 20, 200},
    {"RightMargin", 20, 20.1, 200},
    {"FarAbove", 20, 1e300, 200},
    {"Infinite", 20, kInf, 200},
    {"LeftMargin", 20, -0.01, 1},
    {"FarBelow", 20, -1e300, 1},
    {"MinusInfinite", 20, -kInf, 1},
    {"NotANumber", 20, kNaN, 1},
    {"WideRange", 1000, 5, 2},
    {"WideRangeKK", 1000, 1000, 200},
    {"NarrowRange", 0.5, 0.2499, 100},
};

TEST(PriceLookups, FindTheCellOfThePriceAndReadItsTables) {
  auto m = std::make_unique<ModelState>();
  for (int i = 1; i <= NN; ++i) {
    // Different divisors make a lookup that reads the wrong table fail.
    m->probUp(i) = i / 1000.0;
    m->upMass(i) = i / 2000.0;
    m->downMass(i) = i / 4000.0;
  }
  for (const LookupCase& t : kLookupCases) {
    m->KK = t.KK;
    EXPECT_EQ(PriceCell(*m, t.price), t.cell) << t.name;
    EXPECT_EQ(ProbUpAtPrice(*m, t.price), t.cell / 1000.0) << t.name;
    EXPECT_EQ(MinProbUpAtPrice(*m, t.price), t.cell / 2000.0) << t.name;
    EXPECT_EQ(MaxProbUpAtPrice(*m, t.price), 1 - t.cell / 4000.0) << t.name;
  }
}

// Every price of a cell, on the grid the plot samples (15 per cell), finds that cell.
TEST(PriceLookups, PlotSamplesFallIntoTheirCells) {
  auto m = std::make_unique<ModelState>();
  m->KK = 20;
  const double step = 1.0 / 3000;
  for (int i = 1; i <= 3000; ++i) {
    const double p = i * step * m->KK;
    const int cell = PriceCell(*m, p);
    // Sample 15 lies on the border of cells 1 and 2, where rounding may pick either; sample 14
    // must give 1.
    EXPECT_GE(cell, (i - 1) / 15 + 1) << i;
    EXPECT_LE(cell, std::min(i / 15 + 1, NN)) << i;
  }
}

}  // namespace
}  // namespace pricemaps
