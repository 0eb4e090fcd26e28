/*
 * Checks turning a requested count into whole steps, and counting the cells a random path visits.
 * Each counting test runs CountVisits on a freshly built start model, then compares the sum over
 * all cells with the steps asked for, as each step adds one visit. The model's random sequence
 * moves on with the steps, so its state tells whether any were taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "maps/map_evaluation.h"
#include "maps/step_count.h"
#include "maps/visit_count.h"
#include "support/built_model.h"

namespace pricemaps {
namespace {

using pricemaps::testing::BuiltStartModel;

// NaN and counts below 1 give 0, and counts from 2^62 up, infinity included, give kMostWholeSteps.
TEST(WholeSteps, IsTheWholePartOfACountAndNeverOverflows) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double count;
    std::uint64_t steps;
  } cases[] = {
      {kNaN, 0},          {-kInf, 0},         {-3, 0},
      {0, 0},             {0.999, 0},         {1, 1},
      {2.7, 2},           {1000, 1000},       {1e12, 1000000000000u},
      {0x1p62, kMostWholeSteps}, {1e300, kMostWholeSteps}, {kInf, kMostWholeSteps},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeSteps(c.count), c.steps) << c.count;
}

// Visits are whole numbers, which doubles add without rounding at these sizes, so the tests can
// compare totals exactly.
double Total(const Table<double, 1, NN>& counts) {
  double total = 0;
  for (int i = 1; i <= NN; ++i) total += counts(i);
  return total;
}

// Both sources are copies, so drawing from them here leaves the model's own sequence where it was.
bool SameSequence(RandomSource a, RandomSource b) {
  for (int k = 0; k < 4; ++k)
    if (a.Next() != b.Next()) return false;
  return true;
}

TEST(CountVisits, CountsTheStartPointAndNotThePointAfterTheLastStep) {
  auto m = BuiltStartModel();
  const int startCell = UnitCell(StartPoint(*m, 10));
  Table<double, 1, NN> counts;

  // No step: nothing counted, nothing drawn from the random sequence.
  const RandomSource before = m->random;
  EXPECT_TRUE(CountVisits(*m, 10, 0, counts));
  EXPECT_EQ(Total(counts), 0);
  EXPECT_TRUE(SameSequence(m->random, before));

  // One step: the start point alone is counted, and one step is taken.
  EXPECT_TRUE(CountVisits(*m, 10, 1, counts));
  EXPECT_EQ(Total(counts), 1);
  EXPECT_EQ(counts(startCell), 1);
  EXPECT_FALSE(SameSequence(m->random, before));
}

TEST(CountVisits, AddsToTheCountsItIsGiven) {
  auto m = BuiltStartModel();
  Table<double, 1, NN> counts;
  counts.Fill(2);
  EXPECT_TRUE(CountVisits(*m, m->KK / 2, 1000, counts));
  EXPECT_EQ(Total(counts), 2 * NN + 1000);
  for (int i = 1; i <= NN; ++i) EXPECT_GE(counts(i), 2) << i;
  // A second run from the same start continues the random sequence, and counts as many again.
  EXPECT_TRUE(CountVisits(*m, m->KK / 2, 1000, counts));
  EXPECT_EQ(Total(counts), 2 * NN + 2000);
}

TEST(CountVisits, AStopEndsTheCountAtTheCheckThatSaidStop) {
  auto m = BuiltStartModel();
  Table<double, 1, NN> counts;
  int asked = 0;
  EXPECT_FALSE(CountVisits(*m, m->KK / 2, 1000000, counts, [&] { return ++asked == 2; }));
  EXPECT_EQ(asked, 2);
  // The stop is asked after each block of 65536 counted steps, so the second question comes at
  // 131072 of the 1000000, and those visits stay in the counts.
  EXPECT_EQ(Total(counts), 2 * 65536);
}

}  // namespace
}  // namespace pricemaps
