#include "plots/price_path_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pricemaps::plots {
namespace {

// A path whose price at step k is k / 8, so that every price told names its own step.
PricePathRecord PathOf(std::int64_t steps) {
  PricePathRecord path;
  path.Start(1, 1 / 8.0);
  for (std::int64_t k = 2; k <= steps; ++k) path.Add(static_cast<double>(k) / 8);
  return path;
}

TEST(PricePathRecord, TellsEveryStepOfAPathThatFits) {
  const PricePathRecord path = PathOf(1000);
  EXPECT_EQ(path.Stride(), 1);
  for (double x : {1.0, 1.4, 2.6, 500.0, 999.5, 1000.0, 1000.5, 0.5}) {
    const auto point = path.Nearest(x);
    ASSERT_TRUE(point) << x;
    EXPECT_EQ(point->step, std::clamp<std::int64_t>(std::llround(x), 1, 1000)) << x;
    EXPECT_EQ(point->price, static_cast<double>(point->step) / 8) << x;
  }
  for (double x : {0.49, 1000.51, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(path.Nearest(x)) << x;
  }
}

TEST(PricePathRecord, ALongPathKeepsEvenlySpacedStepsOverItsWholeLength) {
  const std::int64_t steps = 3 * static_cast<std::int64_t>(PricePathRecord::kMostKept) + 17;
  const PricePathRecord path = PathOf(steps);
  EXPECT_EQ(path.Stride(), 4);
  EXPECT_EQ(path.LastStep(), steps);
  const double n = static_cast<double>(steps);
  for (double x : {1.0, 2.0, 3.0, n / 3 + 1, n / 2 + 0.3, n - 2, n}) {
    const auto point = path.Nearest(x);
    ASSERT_TRUE(point) << x;
    // A step the path had, with its own price, within half a stride of the pointer (or the
    // last kept step near the end).
    EXPECT_EQ((point->step - 1) % path.Stride(), 0) << x;
    EXPECT_EQ(point->price, static_cast<double>(point->step) / 8) << x;
    EXPECT_LE(std::fabs(static_cast<double>(point->step) - x), path.Stride()) << x;
  }
}

TEST(PricePathRecord, ClearedOrNeverStartedTellsNothing) {
  PricePathRecord path;
  EXPECT_FALSE(path.Nearest(1));
  path = PathOf(10);
  path.Clear();
  EXPECT_TRUE(path.Empty());
  EXPECT_FALSE(path.Nearest(5));
}

}  // namespace
}  // namespace pricemaps::plots
