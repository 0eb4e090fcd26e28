#include "maps/map_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "maps/map_tables.h"
#include "support/built_model.h"
#include "support/non_finite.h"

namespace pricemaps {
namespace {

using pricemaps::testing::kNaN;
using pricemaps::testing::kInf;

using pricemaps::testing::BuiltStartModel;

constexpr double h = 1.0 / 200.0;

// A state whose only chain rows are the given ones, with its maps built.
std::unique_ptr<ModelState> HandSetModel(std::vector<std::pair<int, double>> upRow, int upJ,
                                         std::vector<std::pair<int, double>> downRow, int downJ) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  for (const auto& [k, v] : upRow) m->upMatrix(upJ, k) = v;
  for (const auto& [k, v] : downRow) m->downMatrix(downJ, k) = v;
  BuildUpMap(*m);
  BuildDownMap(*m);
  return m;
}

TEST(Branches, RiseOrFallByOneCellOrHalfACell) {
  ModelState m;
  SetStartValues(m);
  const double a = 0.1, b = 0.3, c = 0.4;
  struct Case {
    double (*branch)(const ModelState&, double, double, double, double);
    double rise;  // change of the value from a to b
  };
  const Case cases[] = {{RisingBranch, h}, {HalfRisingBranch, h / 2}, {FallingBranch, -h}};
  for (const Case& k : cases) {
    EXPECT_EQ(k.branch(m, a, b, c, a), c);
    EXPECT_NEAR(k.branch(m, a, b, c, b), c + k.rise, 1e-17);
    EXPECT_NEAR(k.branch(m, a, b, c, 0.25), c + 0.75 * k.rise, 1e-17);
  }
}

TEST(UnitCell, StaysWithinTheCellsForEveryPoint) {
  const std::pair<double, int> cases[] = {
      {0, 1},       {0.0049999, 1}, {0.005, 2},  {0.5, 101},  {0.99999, 200}, {1, 200},
      {1.5, 200},   {1e300, 200},   {kInf, 200}, {-0.001, 1}, {-1e300, 1},    {-kInf, 1},
      {kNaN, 1},    {h * 29, 29},   {h * 58, 58}, {h * 116, 116}, {h * 30, 31}};
  for (const auto& [x, cell] : cases) EXPECT_EQ(UnitCell(x), cell) << x;
}

class DefaultMaps : public ::testing::Test {
 protected:
  void SetUp() override { m = BuiltStartModel(); }
  std::unique_ptr<ModelState> m;
};

TEST_F(DefaultMaps, EndsAndCellBoundariesStayInPlace) {
  EXPECT_EQ(UpMap(*m, 0), 0);
  EXPECT_EQ(DownMap(*m, 0), 0);
  EXPECT_EQ(UpMap(*m, 1), 1);
  EXPECT_NEAR(DownMap(*m, 1), 1, 1e-15);
  // A boundary that rounding places at the very end of the cell below (k = 29, 58, 116) lands on
  // a steep last branch, which magnifies the rounding: hence the looser bound.
  for (int k = 0; k <= NN; ++k) {
    const double x = h * k;
    EXPECT_NEAR(UpMap(*m, x), x, 1e-13) << "boundary " << k;
    EXPECT_NEAR(DownMap(*m, x), x, 1e-13) << "boundary " << k;
  }
}

// The top cell of the up map and the bottom cell of the down map carry the identity.
TEST_F(DefaultMaps, IdentityCells) {
  for (double f : {0.0, 0.1, 0.5, 0.77, 0.999}) {
    const double top = h * (199 + f);
    const double bottom = h * f;
    EXPECT_NEAR(UpMap(*m, top), top, 1e-15) << f;
    EXPECT_NEAR(DownMap(*m, bottom), bottom, 1e-15) << f;
  }
  EXPECT_NEAR(UpMap(*m, 0.9975), 0.9975, 1e-15);
  EXPECT_NEAR(DownMap(*m, 0.0025), 0.0025, 1e-15);
}

// The share of cell j that a map lays onto cell k is the chain's M(j, k): the maps carry the
// chains they were built from.
TEST_F(DefaultMaps, EachCellIsSpreadAsItsChainRowSays) {
  constexpr int kSamples = 20000;
  for (const bool up : {true, false}) {
    const auto& M = up ? m->upMatrix : m->downMatrix;
    for (int j : {1, 2, 37, 100, 187, 199, 200}) {
      std::vector<double> share(NN + 1, 0.0);
      for (int q = 0; q < kSamples; ++q) {
        const double x = h * ((j - 1) + (q + 0.5) / kSamples);
        const double y = up ? UpMap(*m, x) : DownMap(*m, x);
        share[UnitCell(y)] += 1.0 / kSamples;
      }
      for (int k = 1; k <= NN; ++k)
        EXPECT_NEAR(share[k], M(j, k), 3e-3) << (up ? "up" : "down") << " " << j << "->" << k;
    }
  }
}

TEST(HandSetMaps, UpMapOfZeroClimbsWhenTheFirstStateHasNoDiagonal) {
  auto m = HandSetModel({{1, 0}, {2, 1}}, 1, {}, 1);
  EXPECT_EQ(UpMap(*m, 0), h);
}

// On a down row reaching state 1, the rising branch through cell 1 starts at exactly 0; that
// point keeps its place instead of being sent to 0.
TEST(HandSetMaps, DownBranchStartingAtZeroLeavesItsLeftEnd) {
  auto m = HandSetModel({}, 1, {{1, 0.2}, {2, 0.3}, {3, 0.5}}, 3);
  const double leftEnd = h * 2 + h * m->downBranchWidth(3, 1) + h * m->downBranchWidth(3, 2);
  ASSERT_GT(leftEnd, h * 2);
  EXPECT_EQ(DownMap(*m, leftEnd), leftEnd);
  const double next = std::nextafter(leftEnd, 1.0);
  EXPECT_GT(DownMap(*m, next), 0);
  EXPECT_LT(DownMap(*m, next), 1e-15);
}

// A linear piece of a cell: from fraction `from` to `to` of the cell, the map runs from
// `start` by `rise` (both in cells).
struct Piece {
  double from, to, start, rise;
};

void ExpectPieces(double (*map)(const ModelState&, double), const ModelState& m, int j,
                  const std::vector<Piece>& pieces) {
  for (const Piece& p : pieces) {
    for (int q = 1; q <= 9; ++q) {
      const double f = p.from + (p.to - p.from) * q / 10;
      const double x = h * ((j - 1) + f);
      const double expected = h * (p.start + p.rise * (f - p.from) / (p.to - p.from));
      EXPECT_NEAR(map(m, x), expected, 1e-15) << "fraction " << f;
    }
  }
}

TEST(HandSetMaps, UpRowOfThreeStatesFoldsAsLaidOut) {
  const int j = 10;
  auto m = HandSetModel({{10, 0.5}, {11, 0.3}, {12, 0.2}}, j, {}, 1);
  ExpectPieces(UpMap, *m, j,
               {{0, 0.25, 9, 0.5},        // lower half of cell 10
                {0.25, 0.5, 9.5, 0.5},    // upper half of cell 10
                {0.5, 0.65, 10, 1},       // up through cell 11
                {0.65, 0.75, 11, 1},      // up through cell 12
                {0.75, 0.85, 12, -1},     // down through cell 12
                {0.85, 1, 11, -1}});      // down through cell 11, ending at h*10
  EXPECT_NEAR(UpMap(*m, std::nextafter(h * j, 0.0)), h * j, 1e-15);
}

// A down row whose entry next to the diagonal is 0: the first falling branch starts at the top
// of the cell whose probability it carries (cell 8), so it folds continuously into the rising
// branch through the same cell.
TEST(HandSetMaps, LeftFallingBranchStartsAtTheTopOfItsCell) {
  const int j = 10;
  auto m = HandSetModel({}, 1, {{8, 0.5}, {10, 0.5}}, j);
  ASSERT_EQ(m->downFirstBranch(j), 16);  // slot 15 (state 9) is empty
  EXPECT_EQ(DownMap(*m, h * (j - 1)), h * 8);
  ExpectPieces(DownMap, *m, j,
               {{0, 0.25, 8, -1},         // down through cell 8
                {0.25, 0.5, 7, 1},        // back up through cell 8
                {0.5, 0.75, 9, 0.5},      // lower half of cell 10
                {0.75, 1, 9.5, 0.5}});    // upper half of cell 10
}

TEST(HandSetMaps, PointsOutsideTheUnitIntervalOrWithoutBranchesStayPut) {
  auto m = BuiltStartModel();
  for (double x : {-0.5, -1e-300, -kInf, 1.0000001, 1.5, 1e300, kInf}) {
    EXPECT_EQ(UpMap(*m, x), x);
    EXPECT_EQ(DownMap(*m, x), x);
  }
  EXPECT_TRUE(std::isnan(UpMap(*m, kNaN)));
  EXPECT_TRUE(std::isnan(DownMap(*m, kNaN)));

  auto empty = HandSetModel({}, 1, {}, 1);  // no positive entry anywhere: no branches
  for (double x : {0.0, 0.3, 0.71, 1.0}) {
    EXPECT_EQ(UpMap(*empty, x), x);
    EXPECT_EQ(DownMap(*empty, x), x);
  }
}

// Tables that claim more slots than a row has are read no further than the row's end.
TEST(HandSetMaps, SlotRangeIsBoundedByTheRow) {
  auto m = BuiltStartModel();
  m->upLastBranch(NN) = 2 * NN + 50;
  m->downLastBranch(NN) = 2 * NN + 50;
  EXPECT_NEAR(UpMap(*m, 0.9999), 0.9999, 1e-15);
  EXPECT_TRUE(std::isfinite(DownMap(*m, 0.9999)));
}

TEST(RandomStep, ChoosesByTheUpProbabilityAndDrawsOncePerStep) {
  auto m = BuiltStartModel();
  struct Case {
    double probUp;  // < 0: keep the chain's own up probabilities
  };
  for (const Case c : {Case{1}, Case{0}, Case{-1}}) {
    if (c.probUp >= 0) m->probUp.Fill(c.probUp);
    RandomSource shadow = m->random;
    double x = StartPoint(*m, 10);
    int ups = 0;
    for (int step = 0; step < 2000; ++step) {
      const double r = shadow.Next();
      const bool up = r < m->probUp(UnitCell(x));
      const double expected = up ? UpMap(*m, x) : DownMap(*m, x);
      ups += up;
      x = RandomStep(*m, x);
      ASSERT_EQ(x, expected) << "step " << step;
    }
    if (c.probUp == 1) {
      EXPECT_EQ(ups, 2000);
    } else if (c.probUp == 0) {
      EXPECT_EQ(ups, 0);
    } else {
      EXPECT_GT(ups, 0);
      EXPECT_LT(ups, 2000);
    }
    EXPECT_EQ(m->random.Next(), shadow.Next());
    m = BuiltStartModel();
  }
  // A point outside the interval still takes its draw.
  RandomSource shadow = m->random;
  EXPECT_EQ(RandomStep(*m, 1.5), 1.5);
  shadow.Next();
  EXPECT_EQ(m->random.Next(), shadow.Next());
}

TEST(Prices, TwoDecimalPricesSurviveTheTripThroughAPoint) {
  ModelState m;
  SetStartValues(m);
  EXPECT_EQ(CentPrice(m, StartPoint(m, 0.57)), 0.57);
  EXPECT_EQ(CentPrice(m, 0.57 / m.KK), 0.56);  // without the offset a cent is lost
  EXPECT_EQ(StartPoint(m, 10), 10.0001 / 20);
  for (int cents = 0; cents < 2000; ++cents) {
    const double price = cents / 100.0;
    EXPECT_EQ(CentPrice(m, StartPoint(m, price)), price) << price;
  }
  EXPECT_EQ(CentPrice(m, 0.123456), 2.46);  // floored, not rounded: 2.46912 -> 2.46
}

TEST(MaxMin, FollowTheirComparisonRule) {
  struct Case {
    double a, b, max, min;
  };
  const Case cases[] = {{0, 0.3, 0.3, 0}, {0.3, 0, 0.3, 0}, {-0.065, 0, 0, -0.065},
                        {1, 1.065, 1.065, 1}, {2, 2, 2, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(MaxOf(c.a, c.b), c.max) << c.a << " " << c.b;
    EXPECT_EQ(MinOf(c.a, c.b), c.min) << c.a << " " << c.b;
  }
  // With a NaN the comparison fails: MaxOf keeps a, MinOf takes b.
  EXPECT_EQ(MaxOf(1, kNaN), 1);
  EXPECT_TRUE(std::isnan(MinOf(1, kNaN)));
}

}  // namespace
}  // namespace pricemaps
