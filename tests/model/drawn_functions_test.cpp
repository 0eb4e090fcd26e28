#include "model/drawn_functions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/node_function.h"
#include "model/node_table.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "model/up_down_split.h"
#include "support/built_model.h"

namespace pricemaps {
namespace {

struct Node {
  double x, y;
};

// The default model, built as "Continue" in the lognormal window builds it.
class DrawnFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    m = testing::BuiltStartModel();
  }
  void Click(int& count, const std::vector<Node>& nodes) {
    for (const Node& n : nodes) ASSERT_TRUE(AddClickedNode(*m, count, n.x, n.y).accepted);
  }
  double Lowest(int i) const { return m->upMass(i); }
  double Highest(int i) const { return 1 - m->downMass(i); }
  std::unique_ptr<ModelState> m;
};

// Inside the red bounds the drawn values are taken as drawn, and alphaN is the alpha that makes
// the split give them back.
TEST_F(DrawnFunctions, ProbUpInsideTheBoundsIsTakenAsDrawn) {
  // 0.45..0.5 lies inside the bounds of the default chain for the cells 41..160.
  Click(m->upNodeCount, {{4, 0.5}, {16, 0.45}});
  CalculateProbUpFunction(*m);
  EXPECT_EQ(m->upNodeCount, 3);
  for (int i = 41; i <= 160; ++i) {
    const double drawn = 0.5 + (m->KK / 200 * (i - 0.5) - 4) * ((0.45 - 0.5) / 12);
    ASSERT_GT(drawn, Lowest(i)) << i;
    ASSERT_LT(drawn, Highest(i)) << i;
    EXPECT_NEAR(m->probUp(i), drawn, 1e-15) << i;
  }
  auto split = std::make_unique<ModelState>(*m);
  SplitUpDown(*split);
  for (int i = 1; i <= NN; ++i) {
    EXPECT_EQ(m->probDown(i), 1 - m->probUp(i)) << i;
    EXPECT_GE(m->alphaN(i), 0) << i;
    EXPECT_LE(m->alphaN(i), 1) << i;
    EXPECT_NEAR(split->probUp(i), m->probUp(i), 1e-15) << i;
  }
}

struct OutsideCase {
  const char* name;
  std::vector<Node> nodes;
};

// Drawings that leave the bounds, and [0, 1]: the plot reaches 0.005 beyond both ends.
const OutsideCase kOutside[] = {
    {"CornerToCorner", {{0, 1}, {20, 0}}},
    {"TopMargin", {{10, 1.005}}},
    {"BottomMargin", {{10, -0.005}}},
    {"Zigzag", {{2, -0.005}, {6, 1.005}, {10, -0.005}, {14, 1.005}, {18, 0.2}, {20.1, 0.9}}},
    {"NoNodeEver", {}},
};

TEST_F(DrawnFunctions, ProbUpBeyondTheBoundsIsTakenAtTheBound) {
  for (const OutsideCase& t : kOutside) {
    SetUp();
    Click(m->upNodeCount, t.nodes);
    auto sampled = std::make_unique<ModelState>(*m);
    const Table<double, 1, NN> drawn = [&] {
      int count = sampled->upNodeCount;
      return SampleNodeFunction(*sampled, count);
    }();
    CalculateProbUpFunction(*m);
    for (int i = 1; i <= NN; ++i) {
      const double expected =
          drawn(i) < Lowest(i) ? Lowest(i) : drawn(i) > Highest(i) ? Highest(i) : drawn(i);
      EXPECT_EQ(m->probUp(i), expected) << t.name << " " << i;
      EXPECT_GE(m->probUp(i), 0) << t.name << " " << i;
      EXPECT_LE(m->probUp(i), 1) << t.name << " " << i;
      EXPECT_EQ(m->probDown(i), 1 - m->probUp(i)) << t.name << " " << i;
      EXPECT_GE(m->alphaN(i), 0) << t.name << " " << i;
      EXPECT_LE(m->alphaN(i), 1) << t.name << " " << i;
      if (drawn(i) <= Lowest(i)) {
        EXPECT_EQ(m->alphaN(i), 1) << t.name << " " << i;
      }
    }
  }
}

// A state with no chance of staying where it is admits one up probability, which every alpha
// gives: the inversion has no result, and alphaN keeps its value, within [0, 1].
TEST_F(DrawnFunctions, StateThatNeverStaysKeepsItsAlpha) {
  const struct {
    double before, after;
  } alphas[] = {{0.35, 0.35}, {0, 0}, {1, 1}, {7, 1}, {-2, 0}};
  for (const auto& a : alphas) {
    SetUp();
    m->upMass(50) = 0.25;
    m->downMass(50) = 0.75;
    m->alphaN(50) = a.before;
    Click(m->upNodeCount, {{10, 0.6}});
    CalculateProbUpFunction(*m);
    EXPECT_EQ(m->probUp(50), 0.25) << a.before;
    EXPECT_EQ(m->probDown(50), 0.75) << a.before;
    EXPECT_EQ(m->alphaN(50), a.after) << a.before;
    EXPECT_EQ(m->probUp(51), 0.6);
  }
}

TEST_F(DrawnFunctions, AlphaFunctionAsDrawnWithinZeroAndOne) {
  const struct {
    const char* name;
    std::vector<Node> nodes;
    double cell1, cell100, cell200;
  } cases[] = {
      {"SingleNode", {{10, 0.2}}, 0.2, 0.2, 0.2},
      {"CornerToCorner", {{0, 1}, {20, 0}}, 0.9975, 0.5025, 0.0025},
      {"Margins", {{0, 1.005}, {20, -0.005}}, 1, 1.005 - 9.95 * (1.01 / 20), 0},
  };
  for (const auto& t : cases) {
    SetUp();
    m->alphaInputMode = 1;
    Click(m->alphaNodeCount, t.nodes);
    CalculateAlphaFunction(*m);
    EXPECT_EQ(m->alphaInputMode, 0) << t.name;
    EXPECT_NEAR(m->alphaN(1), t.cell1, 1e-15) << t.name;
    EXPECT_NEAR(m->alphaN(100), t.cell100, 1e-15) << t.name;
    EXPECT_NEAR(m->alphaN(200), t.cell200, 1e-15) << t.name;
    for (int i = 1; i <= NN; ++i) {
      EXPECT_GE(m->alphaN(i), 0) << t.name << " " << i;
      EXPECT_LE(m->alphaN(i), 1) << t.name << " " << i;
    }
  }
  // The margins are taken at 0 and 1 exactly, only where the drawing leaves [0, 1].
  EXPECT_EQ(m->alphaN(1), 1);
  EXPECT_EQ(m->alphaN(200), 0);
  EXPECT_LT(m->alphaN(2), 1);
}

// The alpha window counts its own nodes and leaves the up-probability window's count alone.
TEST_F(DrawnFunctions, EachCalculationClosesItsOwnWindowsNodes) {
  Click(m->upNodeCount, {{5, 0.6}, {8, 0.6}});
  Click(m->alphaNodeCount, {{10, 0.3}});
  CalculateAlphaFunction(*m);
  EXPECT_EQ(m->alphaNodeCount, 2);
  EXPECT_EQ(m->upNodeCount, 2);
  for (int i = 1; i <= NN; ++i) EXPECT_EQ(m->alphaN(i), 0.3) << i;
}

}  // namespace
}  // namespace pricemaps
