#include "model/uneven_scale.h"

#include <gtest/gtest.h>

namespace pricemaps {
namespace {

struct ScalePoint {
  double value;
  double height;
};

// The values 0..0.1 fill the lower half of the plot, 0.1..1 the upper half.
const ScalePoint kScalePoints[] = {
    {0, 0}, {0.05, 0.25}, {0.1, 0.5}, {0.28, 0.6}, {0.55, 0.75}, {1, 1},
};

TEST(UnevenScale, KnownValuesAndTheirInverse) {
  for (const ScalePoint& p : kScalePoints) {
    EXPECT_NEAR(UnevenScale(p.value), p.height, 1e-15) << p.value;
    EXPECT_NEAR(UnevenScaleInverse(p.height), p.value, 1e-15) << p.height;
  }
  // The lower half is exact: a height of 0.25 reads as 0.05 to the last bit.
  EXPECT_EQ(UnevenScaleInverse(0.25), 0.05);
  EXPECT_EQ(UnevenScale(0.05), 0.25);
}

// Both halves meet at 0.1 / 0.5, and the scale rises everywhere, so a higher press always gives a
// larger value. Below 0 and above 1 (the plot's margins) the halves simply continue.
TEST(UnevenScale, ContinuousRisingAndInvertedEverywhere) {
  EXPECT_NEAR(UnevenScale(0.1 - 1e-12), 0.5, 1e-11);
  EXPECT_NEAR(UnevenScaleInverse(0.5 - 1e-12), 0.1, 1e-12);
  EXPECT_NEAR(UnevenScale(-0.002), -0.01, 1e-17);
  EXPECT_NEAR(UnevenScaleInverse(1.005), 1.009, 1e-15);
  double previous = UnevenScale(-0.01);
  for (int k = -9; k <= 1010; ++k) {
    const double y = k / 1000.0;
    const double height = UnevenScale(y);
    EXPECT_GT(height, previous) << y;
    EXPECT_NEAR(UnevenScaleInverse(height), y, 1e-15) << y;
    previous = height;
  }
}

// The upper half multiplies by 5 (or 9) before it divides by 9 (or 5); the one-rounding quotient
// 5/9 gives a different last bit for these values.
TEST(UnevenScale, UpperHalfMultipliesBeforeItDivides) {
  EXPECT_EQ(UnevenScale(0.489490361114548), 0x1.6ec9d2937021cp-1);
  EXPECT_EQ(UnevenScaleInverse(0.8811400412289709), 0x1.92756adf63663p-1);
}

}  // namespace
}  // namespace pricemaps
