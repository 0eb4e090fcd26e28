#include "model/node_function.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/node_table.h"

namespace pricemaps {
namespace {

struct ClickedPoint {
  double x, y;
};

struct CellValue {
  int cell;
  double value;
};

struct SampleCase {
  const char* name;
  double storedNode1Height;  // left in the table by an earlier drawing
  std::vector<ClickedPoint> nodes;   // clicked in this order, with KK = 20
  int countAfter;
  std::vector<CellValue> values;  // within 1e-15
  int firstCellOfLastRun;         // cells from here to 200 hold the value of cell 200 exactly
};

const SampleCase kSampleCases[] = {
    // No node: constant at whatever node 1 holds, 0 when nothing was ever clicked.
    {"NoNodeEver", 0, {}, 1, {{1, 0}, {100, 0}, {200, 0}}, 1},
    {"NoNodeSinceEarlierDrawing", 0.7, {}, 1, {{1, 0.7}, {200, 0.7}}, 1},
    // Constant to the first node, straight between, constant from the last node to KK.
    {"ThreeNodes",
     0,
     {{5, 0.3}, {10, 0.5}, {15, 0.4}},
     4,
     {{1, 0.3}, {50, 0.3}, {51, 0.3 + 0.05 * 0.04}, {76, 0.402}, {100, 0.498}, {101, 0.499},
      {150, 0.401}, {151, 0.4}, {200, 0.4}},
     151},
    {"SingleNode", 0.9, {{10, 0.2}}, 2, {{1, 0.2}, {100, 0.2}, {101, 0.2}, {200, 0.2}}, 1},
    // Straight through the whole range: 1 − (i − 0.5)/200.
    {"TwoNodesCornerToCorner",
     0,
     {{0, 1}, {20, 0}},
     2,
     {{1, 0.9975}, {2, 0.9925}, {100, 0.5025}, {101, 0.4975}, {199, 0.0075}, {200, 0.0025}},
     200},
    // A last node right of KK gets no closing node; the last piece runs to it.
    {"NodeRightOfKK",
     0,
     {{5, 0.2}, {20.1, 0.6}},
     2,
     {{1, 0.2}, {50, 0.2}, {51, 0.2 + 0.05 * (0.4 / 15.1)}, {200, 0.2 + 14.95 * (0.4 / 15.1)}},
     200},
    // Decreasing x: at each midpoint the first node in click order at or right of it ends the
    // piece. Left of 15 that is node 1 (so the constant from node 0), right of 15 the closing node
    // after node 2, whose piece from (5, 0.2) is flat at 0.2.
    {"DecreasingX",
     0,
     {{15, 0.8}, {5, 0.2}},
     3,
     {{1, 0.8}, {100, 0.8}, {150, 0.8}, {151, 0.2}, {200, 0.2}},
     151},
    // A node exactly at KK closes the function itself.
    {"LastNodeAtKK", 0, {{10, 0.6}, {20, 0.2}}, 2, {{100, 0.6}, {101, 0.598}, {200, 0.202}}, 200},
};

TEST(SampleNodeFunction, EdgeCasesOfTheDrawnFunction) {
  for (const SampleCase& t : kSampleCases) {
    auto m = std::make_unique<ModelState>();
    SetStartValues(*m);
    m->nodeY(1) = t.storedNode1Height;
    int count = 0;
    for (const ClickedPoint& n : t.nodes) ASSERT_TRUE(AddClickedNode(*m, count, n.x, n.y).accepted);
    const Table<double, 1, NN> v = SampleNodeFunction(*m, count);
    EXPECT_EQ(count, t.countAfter) << t.name;
    for (const CellValue& cv : t.values) {
      EXPECT_NEAR(v(cv.cell), cv.value, 1e-15) << t.name << " cell " << cv.cell;
    }
    for (int i = t.firstCellOfLastRun; i <= NN; ++i) {
      EXPECT_EQ(v(i), v(NN)) << t.name << " cell " << i;
    }
    // Node 0 is the left end at the first node's height; a closing node sits at KK.
    EXPECT_EQ(m->nodeX(0), 0) << t.name;
    EXPECT_EQ(m->nodeY(0), m->nodeY(1)) << t.name;
    if (count > static_cast<int>(t.nodes.size())) {
      EXPECT_EQ(m->nodeX(count), m->KK) << t.name;
      EXPECT_EQ(m->nodeY(count), m->nodeY(count - 1)) << t.name;
    }
  }
}

// The plot hands over single-precision coordinates; the samples follow them.
TEST(SampleNodeFunction, SinglePrecisionNodes) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  int count = 0;
  AddClickedNode(*m, count, 5.0f, 0.3f);
  AddClickedNode(*m, count, 10.0f, 0.5f);
  AddClickedNode(*m, count, 15.0f, 0.4f);
  const Table<double, 1, NN> v = SampleNodeFunction(*m, count);
  EXPECT_NEAR(v(76), 0.402, 1e-7);
  EXPECT_EQ(v(1), static_cast<double>(0.3f));
  EXPECT_EQ(v(200), static_cast<double>(0.4f));
}

// The piece's slope is computed first, then multiplied by the distance from its left node.
TEST(SampleNodeFunction, SlopeBeforeDistance) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  int count = 0;
  AddClickedNode(*m, count, 3, 0.1);
  AddClickedNode(*m, count, 17, 0.9);
  const Table<double, 1, NN> v = SampleNodeFunction(*m, count);
  // Cell 38, midpoint 3.75: the product of 0.75 and the rounded slope 0.8/14.
  EXPECT_EQ(v(38), 0x1.2492492492492p-3);
  EXPECT_NEAR(v(38), 0.1 + 0.75 * 0.8 / 14, 1e-16);
}

// After a calculation the closing node stays in the list, so further presses come after it and
// a second calculation adds a new closing node.
TEST(SampleNodeFunction, PressesAfterACalculationFollowTheClosingNode) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  int count = 0;
  AddClickedNode(*m, count, 10, 0.5);
  SampleNodeFunction(*m, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(AddClickedNode(*m, count, 12, 0.1).index, 3);
  const Table<double, 1, NN> v = SampleNodeFunction(*m, count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(v(1), 0.5);
  // Right of 12 the first node at or right of the midpoint is the old closing node at KK, whose
  // piece starts at (10, 0.5); the new node left of it is passed by.
  EXPECT_EQ(v(200), 0.5);
}

// 200 nodes that end left of KK leave no slot for the closing node: it is used but not stored.
TEST(SampleNodeFunction, FullTableStillEndsConstantAndWritesNothingBeyond) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  int count = 0;
  for (int k = 1; k <= kMaxNodes; ++k) AddClickedNode(*m, count, 0.05 * k, k / 400.0);
  const auto before = std::make_unique<ModelState>(*m);
  const Table<double, 1, NN> v = SampleNodeFunction(*m, count);
  EXPECT_EQ(count, 200);
  for (int k = 1; k <= NN; ++k) {
    EXPECT_EQ(m->nodeX(k), before->nodeX(k)) << k;
    EXPECT_EQ(m->nodeY(k), before->nodeY(k)) << k;
  }
  for (int i = 1; i <= 100; ++i) EXPECT_NEAR(v(i), (i - 0.5) * 0.1 / 20, 1e-15) << i;
  for (int i = 101; i <= NN; ++i) EXPECT_EQ(v(i), 0.5) << i;

  // The same with a count that lies beyond the table.
  count = 1000;
  const Table<double, 1, NN> again = SampleNodeFunction(*m, count);
  EXPECT_TRUE(again == v);
  EXPECT_EQ(count, 1000);
}

// The price range can grow after the nodes were clicked: a last node that lay at KK then lies left
// of it and is closed again.
TEST(SampleNodeFunction, LargerPriceRangeClosesAgain) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  int count = 0;
  AddClickedNode(*m, count, 0, 0.2);
  AddClickedNode(*m, count, 20, 0.6);
  m->KK = 40;
  const Table<double, 1, NN> v = SampleNodeFunction(*m, count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(m->nodeX(3), 40);
  EXPECT_NEAR(v(50), 0.2 + 9.9 * 0.02, 1e-15);
  for (int i = 101; i <= NN; ++i) EXPECT_EQ(v(i), 0.6) << i;
}

}  // namespace
}  // namespace pricemaps
