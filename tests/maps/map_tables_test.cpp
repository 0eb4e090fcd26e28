/*
 * Checks how one row of a chain matrix becomes the slot widths, branch range and target range of a
 * map cell. Each hand-written row goes into the up or the down matrix, both maps are built, and
 * the resulting tables are compared slot by slot with widths worked out by hand. The chain without
 * entries must come out empty in every row. A last test rebuilds the start model's maps over their
 * own tables and sums the widths of each cell.
 */
#include "maps/map_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "support/built_model.h"
#include "support/same_state.h"

namespace pricemaps {
namespace {

enum class Chain { Up, Down };

struct RowCase {
  const char* name;
  Chain chain;
  int j;
  std::vector<std::pair<int, double>> entries;  // (state k, M(j, k))
  // Lowest and highest state with a positive entry, both 0 when there is none; a zero or negative
  // diagonal does not count.
  int minTarget, maxTarget;
  int firstSlot;                 // the slot that `slots` starts at
  std::vector<double> slots;     // expected widths from firstSlot on; every other slot holds 0
  // First and last slot of positive width, or 0 and 0; empty slots may lie between them.
  int firstBranch, lastBranch;
};

// Demands zero widths as well as zero ranges, so a stale width fails even where no branch would
// reach it.
void ExpectEmptyRow(const MapTables& t, int j, const std::string& what) {
  EXPECT_EQ(t.minTarget(j), 0) << what << " row " << j;
  EXPECT_EQ(t.maxTarget(j), 0) << what << " row " << j;
  EXPECT_EQ(t.firstBranch(j), 0) << what << " row " << j;
  EXPECT_EQ(t.lastBranch(j), 0) << what << " row " << j;
  for (int i = 1; i <= 2 * NN; ++i) EXPECT_EQ(t.W(j, i), 0) << what << " " << j << "," << i;
}

class RowLayoutTest : public ::testing::TestWithParam<RowCase> {};

// One hand-set row in otherwise empty matrices, built over tables full of stale values: the row
// is laid out as given, and every row without a positive entry ends up with no branches.
TEST_P(RowLayoutTest, LaysOutTheRow) {
  const RowCase& c = GetParam();
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  for (auto* t : {&m->upMinTarget, &m->upMaxTarget, &m->upFirstBranch, &m->upLastBranch,
                  &m->downMinTarget, &m->downMaxTarget, &m->downFirstBranch, &m->downLastBranch})
    t->Fill(3);
  // No row expects 0.125, so a slot that the build fails to overwrite shows up.
  m->upBranchWidth.Fill(0.125);
  m->downBranchWidth.Fill(0.125);
  auto& M = c.chain == Chain::Up ? m->upMatrix : m->downMatrix;
  for (const auto& [k, value] : c.entries) M(c.j, k) = value;

  BuildUpMap(*m);
  BuildDownMap(*m);

  // Taken after both builds, so a build that wrote into the other chain's tables would be noticed.
  const MapTables built = c.chain == Chain::Up ? UpTables(*m) : DownTables(*m);
  const MapTables other = c.chain == Chain::Up ? DownTables(*m) : UpTables(*m);
  EXPECT_EQ(built.minTarget(c.j), c.minTarget);
  EXPECT_EQ(built.maxTarget(c.j), c.maxTarget);
  EXPECT_EQ(built.firstBranch(c.j), c.firstBranch);
  EXPECT_EQ(built.lastBranch(c.j), c.lastBranch);
  for (int i = 1; i <= 2 * NN; ++i) {
    const int offset = i - c.firstSlot;
    // Exact comparison works because halving a double loses nothing: 0.3 / 2 is the very double
    // written as 0.15.
    const double expected =
        offset >= 0 && offset < static_cast<int>(c.slots.size()) ? c.slots[offset] : 0.0;
    EXPECT_EQ(built.W(c.j, i), expected) << "slot " << i;
  }
  for (int j = 1; j <= NN; ++j) {
    if (j != c.j) ExpectEmptyRow(built, j, "built");
    ExpectEmptyRow(other, j, "other");
  }
}

// Each entry is split into two equal slots. The diagonal of row j takes slots 2j - 1 and 2j; an up
// row then goes out to its highest state and back. For j = 10 with 0.5, 0.3, 0.2, slots 19 and 20
// hold 0.25, 21 to 24 hold 0.15, 0.1, 0.1, 0.15. A down row puts its folded slots before the
// diagonal, from twice its lowest state minus 1. A negative diagonal keeps its negative halves but
// stays outside the branch range.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowLayoutTest,
    ::testing::Values(
        RowCase{"UpTopRowIdentity", Chain::Up, 200, {{200, 1}}, 200, 200, 399, {0.5, 0.5},
                399, 400},
        RowCase{"DownBottomRowIdentity", Chain::Down, 1, {{1, 1}}, 1, 1, 1, {0.5, 0.5}, 1, 2},
        RowCase{"UpRowThreeStates", Chain::Up, 10, {{10, 0.5}, {11, 0.3}, {12, 0.2}}, 10, 12,
                19, {0.25, 0.25, 0.15, 0.1, 0.1, 0.15}, 19, 24},
        RowCase{"DownRowThreeStates", Chain::Down, 10, {{8, 0.2}, {9, 0.3}, {10, 0.5}}, 8, 10,
                15, {0.15, 0.1, 0.1, 0.15, 0.25, 0.25}, 15, 20},
        RowCase{"UpRowGapNextToDiagonal", Chain::Up, 10, {{10, 0.6}, {12, 0.4}}, 10, 12, 19,
                {0.3, 0.3, 0, 0.2, 0.2, 0}, 19, 23},
        RowCase{"UpRowZeroDiagonal", Chain::Up, 10, {{10, 0}, {11, 0.6}, {12, 0.4}}, 11, 12,
                19, {0, 0, 0.3, 0.2, 0.2, 0.3}, 21, 24},
        RowCase{"UpRowSlightlyNegativeDiagonal", Chain::Up, 10,
                {{10, -1e-3}, {11, 0.6}, {12, 0.4}}, 11, 12, 19,
                {-5e-4, -5e-4, 0.3, 0.2, 0.2, 0.3}, 21, 24},
        RowCase{"DownRowGapNextToDiagonal", Chain::Down, 10, {{8, 0.5}, {10, 0.5}}, 8, 10, 15,
                {0, 0.25, 0.25, 0, 0.25, 0.25}, 16, 20},
        RowCase{"UpRowReachingTheTop", Chain::Up, 195, {{195, 0.5}, {200, 0.5}}, 195, 200, 389,
                {0.25, 0.25, 0, 0, 0, 0, 0.25, 0.25, 0, 0, 0, 0}, 389, 396},
        RowCase{"DownRowReachingTheBottom", Chain::Down, 6, {{1, 0.5}, {6, 0.5}}, 1, 6, 1,
                {0, 0, 0, 0, 0.25, 0.25, 0, 0, 0, 0, 0.25, 0.25}, 5, 12},
        RowCase{"RowWithoutPositiveEntry", Chain::Up, 10, {{10, -0.2}, {11, 0}}, 0, 0, 19,
                {-0.1, -0.1}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Fails if a build added to the widths already there instead of replacing them.
TEST(MapTables, RebuildingFromTheSameChainsChangesNothing) {
  auto m = testing::BuiltStartModel();
  const auto before = std::make_unique<ModelState>(*m);
  BuildUpMap(*m);
  BuildDownMap(*m);
  EXPECT_TRUE(testing::SameState(*m, *before));

  // The default chains: every cell's branches tile the cell.
  for (int j = 1; j <= NN; ++j) {
    double up = 0;
    double down = 0;
    for (int i = 1; i <= 2 * NN; ++i) {
      up += m->upBranchWidth(j, i);
      down += m->downBranchWidth(j, i);
    }
    // Widths are fractions of a cell, so their sum is the chain's row sum; the tolerance allows
    // for rounding.
    EXPECT_NEAR(up, 1.0, 1e-14) << j;
    EXPECT_NEAR(down, 1.0, 1e-14) << j;
  }
}

}  // namespace
}  // namespace pricemaps
