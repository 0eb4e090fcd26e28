// A drawn up probability or alpha function, whatever the user drew, gives a chain whose two parts
// are probability matrices that mix back into the n-band chain, and maps and random steps that
// stay within [0, 1].
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "maps/map_evaluation.h"
#include "model/drawn_functions.h"
#include "model/node_table.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "model/up_down_split.h"
#include "support/built_model.h"

namespace pricemaps {
namespace {

constexpr double kRounding = 1e-14;

struct Node {
  double x, y;
};

enum class Drawn { ProbUp, Alpha };

struct DrawingCase {
  const char* name;
  Drawn what;
  std::vector<Node> nodes;
  bool stateFiftyNeverStays;  // row 50 of the chain without its diagonal
};

const DrawingCase kDrawings[] = {
    {"ProbUpCornerToCorner", Drawn::ProbUp, {{0, 1}, {20, 0}}, false},
    {"ProbUpTopMargin", Drawn::ProbUp, {{10, 1.005}}, false},
    {"ProbUpBottomMargin", Drawn::ProbUp, {{10, -0.005}}, false},
    {"ProbUpZigzag",
     Drawn::ProbUp,
     {{2, -0.005}, {6, 1.005}, {10, -0.005}, {14, 1.005}, {18, 0.2}, {20.1, 0.9}},
     false},
    {"ProbUpNoNode", Drawn::ProbUp, {}, false},
    {"ProbUpStateThatNeverStays", Drawn::ProbUp, {{0, 0.9}, {20, 0.1}}, true},
    {"AlphaMargins", Drawn::Alpha, {{0, 1.005}, {20, -0.005}}, false},
    {"AlphaZigzag", Drawn::Alpha, {{3, -0.005}, {9, 1.005}, {15, -0.005}}, false},
    {"AlphaStateThatNeverStays", Drawn::Alpha, {{10, 0.7}}, true},
};

class DrawnFunctionChain : public ::testing::TestWithParam<DrawingCase> {
 protected:
  void SetUp() override {
    m = testing::BuiltStartModel();
    if (GetParam().stateFiftyNeverStays) {
      m->transMatrix(50, 51) = m->transMatrix(50, 51) + m->transMatrix(50, 50);
      m->transMatrix(50, 50) = 0;
      SplitUpDown(*m);
    }
  }
  std::unique_ptr<ModelState> m;
};

TEST_P(DrawnFunctionChain, ChainAndMapsStaySound) {
  const DrawingCase& t = GetParam();
  int& count = t.what == Drawn::ProbUp ? m->upNodeCount : m->alphaNodeCount;
  for (const Node& n : t.nodes) ASSERT_TRUE(AddClickedNode(*m, count, n.x, n.y).accepted);
  if (t.what == Drawn::ProbUp) {
    CalculateProbUpFunction(*m);
    RebuildModel(*m, RebuildFrom::UpDownMatrices);
  } else {
    CalculateAlphaFunction(*m);
    RebuildModel(*m, RebuildFrom::SplitUpDown);
  }

  const auto& P = m->transMatrix;
  for (int i = 1; i <= NN; ++i) {
    ASSERT_GE(m->probUp(i), 0) << i;
    ASSERT_LE(m->probUp(i), 1) << i;
    ASSERT_TRUE(std::isfinite(m->alphaN(i))) << i;
    double upSum = 0;
    double downSum = 0;
    for (int j = 1; j <= NN; ++j) {
      const double up = m->upMatrix(i, j);
      const double down = m->downMatrix(i, j);
      // A value at a bound empties a diagonal, to 0 up to the rounding of 1 − (row sum), as alpha
      // 0 or 1 does; beyond a bound it would be negative by the overshoot.
      ASSERT_GE(up, -kRounding) << i << "," << j;
      ASSERT_LE(up, 1 + kRounding) << i << "," << j;
      ASSERT_GE(down, -kRounding) << i << "," << j;
      ASSERT_LE(down, 1 + kRounding) << i << "," << j;
      upSum = upSum + up;
      downSum = downSum + down;
      // Where both chains can be chosen, they mix back into the n-band chain.
      if (m->probUp(i) > 0 && m->probDown(i) > 0) {
        EXPECT_NEAR(m->probUp(i) * up + m->probDown(i) * down, P(i, j), 1e-12) << i << "," << j;
      }
    }
    EXPECT_NEAR(upSum, 1, 1e-12) << i;
    EXPECT_NEAR(downSum, 1, 1e-12) << i;
  }

  for (int k = 0; k <= 2000; ++k) {
    const double x = k / 2000.0;
    const double up = UpMap(*m, x);
    const double down = DownMap(*m, x);
    ASSERT_GE(up, 0) << x;
    ASSERT_LE(up, 1) << x;
    ASSERT_GE(down, 0) << x;
    ASSERT_LE(down, 1) << x;
  }
  double x = StartPoint(*m, m->KK / 2);
  for (int step = 0; step < 20000; ++step) {
    x = RandomStep(*m, x);
    ASSERT_GE(x, 0) << step;
    ASSERT_LE(x, 1) << step;
  }
}

// The drawn up probability lives on in alphaN: a later split of the same chain gives it back.
TEST_P(DrawnFunctionChain, LaterSplitGivesTheSameUpProbability) {
  const DrawingCase& t = GetParam();
  if (t.what != Drawn::ProbUp) return;
  for (const Node& n : t.nodes) ASSERT_TRUE(AddClickedNode(*m, m->upNodeCount, n.x, n.y).accepted);
  CalculateProbUpFunction(*m);
  const auto drawn = std::make_unique<ModelState>(*m);
  SplitUpDown(*m);
  for (int i = 1; i <= NN; ++i) EXPECT_NEAR(m->probUp(i), drawn->probUp(i), 1e-12) << i;
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawnFunctionChain, ::testing::ValuesIn(kDrawings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pricemaps
