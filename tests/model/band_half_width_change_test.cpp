#include "model/band_half_width_change.h"
#include "support/same_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace pricemaps {
namespace {

double SumOfC(const ModelState& m) {
  double sum = 0;
  for (int i = 1; i <= m.s; ++i) sum = sum + m.c(i);
  return sum;
}

class ChangeOfS : public ::testing::Test {
 protected:
  void SetUp() override {
    m = std::make_unique<ModelState>();
    SetStartValues(*m);  // s = 13, c(1..20) = 0.04 (sum 0.52), d(1..20) = 0.91
  }
  std::unique_ptr<ModelState> m;
};

// Anything but 1 <= v < 51 is refused and changes nothing; an empty box reads as 0.
TEST_F(ChangeOfS, RefusedValuesChangeNothing) {
  const double refused[] = {51,   0.9, 0, -3, 0.999999, 51.5, 1e300, -1e300,
                            std::numeric_limits<double>::quiet_NaN()};
  const auto before = std::make_unique<ModelState>(*m);
  for (double v : refused) {
    const Outcome result = ChangeS(*m, v);
    EXPECT_FALSE(result.ok) << v;
    EXPECT_EQ(result.shortReason, "Problem with value of s  !!!") << v;
    EXPECT_EQ(m->s, 13) << v;
    EXPECT_TRUE(testing::SameState(*m, *before)) << v;
  }
}

struct WholePartCase {
  double v;
  int s;
};

const WholePartCase kWholeParts[] = {{50.7, 50}, {50.999, 50}, {1, 1}, {1.9, 1}, {13, 13}, {20.5, 20}};

TEST_F(ChangeOfS, TakesTheWholePart) {
  for (const WholePartCase& t : kWholeParts) {
    SetUp();
    const Outcome result = ChangeS(*m, t.v);
    EXPECT_TRUE(result.ok) << t.v;
    EXPECT_EQ(result.shortReason, "") << t.v;
    EXPECT_EQ(m->s, t.s) << t.v;
  }
}

// From 13 to 20 the seven new c's share half of the 0.48 left below 1.
TEST_F(ChangeOfS, GrowingBandSharesHalfOfWhatIsLeft) {
  ASSERT_TRUE(ChangeS(*m, 20).ok);
  EXPECT_EQ(m->s, 20);
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(m->c(i), 0.04) << i;
    EXPECT_EQ(m->d(i), 0.91) << i;
  }
  for (int i = 14; i <= 20; ++i) {
    EXPECT_EQ(m->c(i), 0x1.18de5ab277f46p-5) << i;  // 0.034285714285714294
    EXPECT_NEAR(m->c(i), 0.48 / 2 / 7, 1e-16) << i;
    EXPECT_EQ(m->d(i), 0.1) << i;
  }
  EXPECT_NEAR(SumOfC(*m), 0.76, 1e-15);
  EXPECT_EQ(m->c(21), 0);
  EXPECT_EQ(m->d(21), 0);
}

// Shrinking keeps every slot; growing again overwrites all slots from the then current s + 1 on.
TEST_F(ChangeOfS, ShrinkKeepsTheSlotsAndGrowthOverwritesThem) {
  ASSERT_TRUE(ChangeS(*m, 20).ok);
  const auto wide = std::make_unique<ModelState>(*m);
  ASSERT_TRUE(ChangeS(*m, 10).ok);
  EXPECT_EQ(m->s, 10);
  EXPECT_TRUE(m->c == wide->c);
  EXPECT_TRUE(m->d == wide->d);
  // Staying at the same s changes nothing either.
  ASSERT_TRUE(ChangeS(*m, 10.5).ok);
  EXPECT_TRUE(m->c == wide->c);

  ASSERT_TRUE(ChangeS(*m, 20).ok);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(m->c(i), 0.04) << i;
  for (int i = 11; i <= 20; ++i) {
    EXPECT_NEAR(m->c(i), 0.6 / 2 / 10, 1e-16) << i;  // c(1..10) sum to 0.4
    EXPECT_EQ(m->d(i), 0.1) << i;
  }
  EXPECT_NEAR(SumOfC(*m), 0.7, 1e-15);
}

// The right-margin slot s + 1 is overwritten when the band grows past it; up to 50 every slot
// lies within the tables.
TEST_F(ChangeOfS, GrowthToTheLastSlot) {
  m->c(14) = 0.3;
  m->d(14) = 0.7;
  ASSERT_TRUE(ChangeS(*m, 50.7).ok);
  EXPECT_EQ(m->s, 50);
  for (int i = 14; i <= 50; ++i) {
    EXPECT_NEAR(m->c(i), 0.24 / 37, 1e-16) << i;
    EXPECT_EQ(m->d(i), 0.1) << i;
  }
  EXPECT_NEAR(SumOfC(*m), 0.76, 1e-14);
  EXPECT_EQ(m->c(0), 0);
  // A full band leaves c(1..s) summing to (1 + old sum)/2 again and again, below 1.
  ASSERT_TRUE(ChangeS(*m, 1).ok);
  ASSERT_TRUE(ChangeS(*m, 50).ok);
  EXPECT_NEAR(SumOfC(*m), (1 + 0.04) / 2, 1e-15);
}

// With almost nothing left below 1 the new share rounds the sum up to exactly 1 (0.9999999999999999
// plus half of 1.1e-16): refused with the warning for s, changing nothing.
TEST_F(ChangeOfS, ABandWhoseSharesRoundTheSumUpTo1IsRefused) {
  m->s = 1;
  m->c(1) = 0.9999999999999999;
  const auto before = std::make_unique<ModelState>(*m);
  const Outcome result = ChangeS(*m, 2);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.shortReason, "Problem with value of s  !!!");
  EXPECT_EQ(result.reason, "with s = 2, c(1) + ... + c(2) = 1 is not below 1");
  EXPECT_EQ(m->s, 1);
  EXPECT_TRUE(m->c == before->c);
  EXPECT_TRUE(m->d == before->d);
  // A fraction, taken as its whole part by the window, is refused when the caller asks so.
  EXPECT_TRUE(ChangeS(*m, 1.5).ok);
  EXPECT_FALSE(ChangeS(*m, 1.5, SFraction::Refused).ok);
}

}  // namespace
}  // namespace pricemaps
