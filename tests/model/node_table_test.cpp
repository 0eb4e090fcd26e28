#include "model/node_table.h"
#include "support/same_state.h"

#include <gtest/gtest.h>

#include <memory>

namespace pricemaps {
namespace {

TEST(NodeTable, PressesAppendAfterTheirWindowsCount) {
  auto m = std::make_unique<ModelState>();
  int count = 0;
  const NodePress first = AddClickedNode(*m, count, 5, 0.3);
  EXPECT_TRUE(first.accepted);
  EXPECT_EQ(first.index, 1);
  EXPECT_EQ(first.warning, "");
  EXPECT_EQ(AddClickedNode(*m, count, 10, 0.5).index, 2);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(m->nodeX(1), 5);
  EXPECT_EQ(m->nodeY(1), 0.3);
  EXPECT_EQ(m->nodeX(2), 10);
  EXPECT_EQ(m->nodeY(2), 0.5);
  // The other window counts its own presses from 1, in the same table.
  int otherCount = 0;
  EXPECT_EQ(AddClickedNode(*m, otherCount, 7, 0.9).index, 1);
  EXPECT_EQ(m->nodeX(1), 7);
  EXPECT_EQ(m->nodeX(2), 10);
  EXPECT_EQ(count, 2);
  // Node 0 belongs to the left end and is never a clicked node.
  EXPECT_EQ(m->nodeX(0), 0);
  EXPECT_EQ(m->nodeY(0), 0);
}

// 200 presses fit, wherever they lie; the next one is refused with its reason and writes nothing.
TEST(NodeTable, FullTableRefusesAndWritesNothing) {
  auto m = std::make_unique<ModelState>();
  int count = 0;
  for (int k = 1; k <= kMaxNodes; ++k) {
    const NodePress press = AddClickedNode(*m, count, 0.05 * k, k / 400.0);
    ASSERT_TRUE(press.accepted) << k;
    ASSERT_EQ(press.index, k);
  }
  EXPECT_EQ(count, 200);
  const auto before = std::make_unique<ModelState>(*m);
  for (int extra = 0; extra < 3; ++extra) {
    const NodePress press = AddClickedNode(*m, count, 19, 0.1);
    EXPECT_FALSE(press.accepted);
    EXPECT_EQ(press.warning, "Too many nodes: at most 200  !!!");
    EXPECT_EQ(count, 200);
  }
  EXPECT_TRUE(testing::SameState(*m, *before));
  // A count beyond the table, or below 0, never leads outside it.
  count = 250;
  EXPECT_FALSE(AddClickedNode(*m, count, 19, 0.1).accepted);
  EXPECT_EQ(count, 250);
  count = -4;
  EXPECT_EQ(AddClickedNode(*m, count, 19, 0.1).index, 1);
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace pricemaps
