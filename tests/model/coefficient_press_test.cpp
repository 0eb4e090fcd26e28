#include "model/coefficient_press.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "model/uneven_scale.h"
#include "support/non_finite.h"
#include "support/same_state.h"

namespace pricemaps {
namespace {

using pricemaps::testing::kNaN;

struct ColumnCase {
  int s;
  double x;
  std::optional<int> column;
};

// Both plots run from −0.01 to s + 0.02: the margins are columns 0 and s + 1, and with s = 50 the
// right margin would be slot 51, beyond the tables.
const ColumnCase kColumns[] = {
    {13, -0.01, 0},   {13, -0.0001, 0}, {13, 0, 1},       {13, 0.5, 1},
    {13, 2.5, 3},     {13, 12.999, 13}, {13, 13, 14},     {13, 13.02, 14},
    {13, 14.5, std::nullopt},           {13, -1.5, std::nullopt},
    {50, -0.01, 0},   {50, 49.5, 50},   {50, 49.9999, 50}, {50, 50, std::nullopt},
    {50, 50.02, std::nullopt},          {49, 49.01, 50},  {1, 0.5, 1},      {1, 1.01, 2},
    {13, 1e30, std::nullopt},           {13, -1e30, std::nullopt},        {13, kNaN, std::nullopt},
};

TEST(CoefficientColumn, PressesFallInTheirColumnAndNeverOutsideTheTables) {
  for (const ColumnCase& t : kColumns) {
    EXPECT_EQ(CoefficientColumn(t.s, t.x), t.column) << "s " << t.s << " x " << t.x;
  }
}

struct CutCase {
  double value;
  double stored;
};

// Towards minus infinity, on the double product v·10000: 0.57·10000 lies just below 5700.
const CutCase kCuts[] = {
    {0.123456, 0.1234}, {0.05, 0.05}, {0.55, 0.55},     {0.57, 0.5699},  {0.9999, 0.9999},
    {0.99999, 0.9999},  {0, 0},       {-0.00001, -0.0001}, {-0.002, -0.002},
};

TEST(CutToFourDecimals, CutsTowardsMinusInfinity) {
  for (const CutCase& t : kCuts) EXPECT_EQ(CutToFourDecimals(t.value), t.stored) << t.value;
}

class CoefficientPlots : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<ModelState>();
    SetStartValues(*m);  // s = 13, c(1..20) = 0.04 (sum 0.52), d(1..20) = 0.91
  }
  std::unique_ptr<ModelState> m;
};

struct CPressCase {
  const char* name;
  double x, y;
  int column;
  double value;  // shown, within 1e-15
  bool accepted;
  double stored;  // c(column) afterwards
};

const CPressCase kCPresses[] = {
    {"LowerHalfColumnThree", 2.5, 0.25, 3, 0.05, true, 0.05},
    // 0.48 + 0.55 = 1.03: refused, yet the boxes show where the press landed.
    {"SumRuleRefuses", 2.5, 0.75, 3, 0.55, false, 0.04},
    // 0.48 + 0.5 = 0.98.
    {"SumRuleTakesHalf", 6.2, UnevenScale(0.5), 7, 0.5, true, 0.5},
    {"FourDecimals", 0.3, UnevenScale(0.123456), 1, 0.123456, true, 0.1234},
    // The margins are slots like the others, outside the sum: 0.52 − c(0) + 0.5 with c(0) = 0, and
    // 0.52 − c(14) + 0.5 with the unused c(14) = 0.04.
    {"LeftMarginRefusedBySum", -0.005, UnevenScale(0.5), 0, 0.5, false, 0},
    {"LeftMarginTaken", -0.005, UnevenScale(0.3), 0, 0.3, true, 0.3},
    {"RightMarginTaken", 13.01, UnevenScale(0.5), 14, 0.5, true, 0.5},
    {"TopMargin", 4.5, 1.005, 5, 1.009, false, 0.04},
};

TEST_F(CoefficientPlots, PressInTheUpperPlot) {
  for (const CPressCase& t : kCPresses) {
    SetUp();
    const double oldHeight = UnevenScale(m->c(t.column));
    const std::optional<CoefficientPress> press = PressCPlot(*m, t.x, t.y);
    ASSERT_TRUE(press) << t.name;
    EXPECT_EQ(press->column, t.column) << t.name;
    EXPECT_NEAR(press->value, t.value, 1e-15) << t.name;
    EXPECT_EQ(press->accepted, t.accepted) << t.name;
    EXPECT_EQ(m->c(t.column), t.stored) << t.name;
    if (t.accepted) {
      EXPECT_EQ(press->warning, "") << t.name;
      EXPECT_EQ(m->c(t.column), CutToFourDecimals(press->value)) << t.name;
      // The old point is drawn over, the new one drawn at the stored value.
      EXPECT_EQ(press->erasedHeight, oldHeight) << t.name;
      EXPECT_EQ(press->drawnHeight, UnevenScale(m->c(t.column))) << t.name;
    } else {
      EXPECT_EQ(press->warning, "Problem with value of c()  !!!") << t.name;
    }
    for (int i = 0; i <= kMaxS; ++i) {
      if (i != t.column) {
        EXPECT_EQ(m->c(i), i >= 1 && i <= 20 ? 0.04 : 0) << t.name << " " << i;
      }
      EXPECT_EQ(m->d(i), i >= 1 && i <= 20 ? 0.91 : 0) << t.name << " " << i;
    }
  }
}

// The stored four-decimal values are what the next sum rule adds up.
TEST_F(CoefficientPlots, LaterPressesSeeTheStoredValues) {
  ASSERT_TRUE(PressCPlot(*m, 0.5, UnevenScale(0.3))->accepted);     // c(1) = 0.3: sum 0.78
  EXPECT_FALSE(PressCPlot(*m, 1.5, UnevenScale(0.3))->accepted);    // 0.78 − 0.04 + 0.3 = 1.04
  EXPECT_TRUE(PressCPlot(*m, 1.5, UnevenScale(0.25))->accepted);    // 0.99
  EXPECT_NEAR(m->c(2), 0.25, 1e-4);
  EXPECT_FALSE(PressCPlot(*m, 2.5, UnevenScale(0.06))->accepted);   // 0.99 − 0.04 + 0.06 = 1.01
}

// The bottom margin gives a small negative value, which is shown but refused: a negative c would
// give the chain negative transition probabilities. The bottom edge itself, 0, is taken.
TEST_F(CoefficientPlots, BottomMarginReadsBelowZeroAndIsRefused) {
  const std::optional<CoefficientPress> press = PressCPlot(*m, 2.5, -0.01);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->column, 3);
  EXPECT_NEAR(press->value, -0.002, 1e-17);
  EXPECT_FALSE(press->accepted);
  EXPECT_EQ(press->warning, "Problem with value of c()  !!!");
  EXPECT_EQ(m->c(3), 0.04);
  const std::optional<CoefficientPress> zero = PressCPlot(*m, 2.5, 0);
  ASSERT_TRUE(zero);
  EXPECT_TRUE(zero->accepted);
  EXPECT_EQ(m->c(3), 0);
}

struct DPressCase {
  const char* name;
  double x, y;
  int column;
  bool accepted;
  double stored;
};

const DPressCase kDPresses[] = {
    {"Middle", 2.5, 0.5, 3, true, 0.5},
    {"FourDecimals", 0.7, 0.123456, 1, true, 0.1234},
    {"CutBelowTheClick", 9.5, 0.57, 10, true, 0.5699},
    {"TopMargin", 2.5, 1.002, 3, false, 0.91},
    {"BottomMargin", 2.5, -0.005, 3, false, 0.91},
    {"ExactlyOne", 2.5, 1, 3, false, 0.91},
    {"ExactlyZero", 2.5, 0, 3, false, 0.91},
    {"LeftMargin", -0.005, 0.3, 0, true, 0.3},
    {"RightMargin", 13.01, 0.3, 14, true, 0.3},
};

TEST_F(CoefficientPlots, PressInTheLowerPlot) {
  for (const DPressCase& t : kDPresses) {
    SetUp();
    const double old = m->d(t.column);
    const std::optional<CoefficientPress> press = PressDPlot(*m, t.x, t.y);
    ASSERT_TRUE(press) << t.name;
    EXPECT_EQ(press->column, t.column) << t.name;
    EXPECT_EQ(press->value, t.y) << t.name;
    EXPECT_EQ(press->accepted, t.accepted) << t.name;
    EXPECT_EQ(m->d(t.column), t.stored) << t.name;
    if (t.accepted) {
      EXPECT_EQ(press->warning, "") << t.name;
      EXPECT_EQ(press->erasedHeight, old) << t.name;
      // The point goes where the user pressed, not to the cut value.
      EXPECT_EQ(press->drawnHeight, t.y) << t.name;
    } else {
      EXPECT_EQ(press->warning, "Problem with value of d()  !!!") << t.name;
    }
    for (int i = 0; i <= kMaxS; ++i) {
      if (i != t.column) {
        EXPECT_EQ(m->d(i), i >= 1 && i <= 20 ? 0.91 : 0) << t.name << " " << i;
      }
      EXPECT_EQ(m->c(i), i >= 1 && i <= 20 ? 0.04 : 0) << t.name << " " << i;
    }
  }
}

// With s = 50 a press in the right margin addresses no slot: nothing changes, not even the boxes.
TEST_F(CoefficientPlots, PressBeyondTheLastSlotChangesNothing) {
  m->s = 50;
  for (int i = 0; i <= kMaxS; ++i) {
    m->c(i) = 0.01;
    m->d(i) = 0.5;
  }
  const auto before = std::make_unique<ModelState>(*m);
  for (double x : {50.0, 50.01, 50.02}) {
    EXPECT_FALSE(PressCPlot(*m, x, 0.25)) << x;
    EXPECT_FALSE(PressDPlot(*m, x, 0.25)) << x;
  }
  EXPECT_TRUE(testing::SameState(*m, *before));
  // The last real column still takes its presses.
  EXPECT_TRUE(PressCPlot(*m, 49.99, 0.25)->accepted);
  EXPECT_EQ(m->c(50), 0.05);
  EXPECT_TRUE(PressDPlot(*m, 49.99, 0.25)->accepted);
  EXPECT_EQ(m->d(50), 0.25);
}

}  // namespace
}  // namespace pricemaps
