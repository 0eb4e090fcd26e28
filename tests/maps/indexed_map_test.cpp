// The maps look the slot of a point up in their index; the plain walk over every slot of the cell
// is the reference. Both must agree to the last bit on every point, for every kind of chain the
// program can build, and the random step must follow the same path draw for draw.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "maps/map_evaluation.h"
#include "maps/map_tables.h"
#include "maps/rebuild_model.h"
#include "model/drawn_functions.h"
#include "model/node_table.h"
#include "model/target_distribution.h"
#include "model/up_down_split.h"
#include "support/built_model.h"
#include "support/sanitized_build.h"

namespace pricemaps {
namespace {

// The sanitizer build runs many times slower: it compares a tenth of the points and steps.
constexpr int kCountDivisor = pricemaps::testing::kSanitizedBuild ? 10 : 1;
constexpr int kRandomPoints = 300000 / kCountDivisor;
constexpr int kRandomSteps = 10000000 / kCountDivisor;

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

struct ModelCase {
  std::string name;
  std::function<void(ModelState&)> shape;  // changes the start values and builds the model
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

void Build(ModelState& m) {
  ASSERT_TRUE(BuildTargetDistribution(m));
  RebuildModel(m);
}

void WideBand(ModelState& m, int s) {
  m.s = s;
  for (int i = 1; i <= s; ++i) {
    m.c(i) = 0.95 / s;
    m.d(i) = 0.91;
  }
  Build(m);
}

void DrawnProbUp(ModelState& m, const std::vector<std::pair<double, double>>& nodes) {
  Build(m);
  for (const auto& [x, y] : nodes) ASSERT_TRUE(AddClickedNode(m, m.upNodeCount, x, y).accepted);
  CalculateProbUpFunction(m);
  RebuildModel(m, RebuildFrom::UpDownMatrices);
}

void DrawnAlpha(ModelState& m, const std::vector<std::pair<double, double>>& nodes) {
  Build(m);
  for (const auto& [x, y] : nodes) ASSERT_TRUE(AddClickedNode(m, m.alphaNodeCount, x, y).accepted);
  CalculateAlphaFunction(m);
  RebuildModel(m, RebuildFrom::SplitUpDown);
}

const ModelCase kModels[] = {
    {"StartValues", [](ModelState& m) { Build(m); }},
    {"NarrowestBand",
     [](ModelState& m) {
       m.s = 1;
       m.c(1) = 0.5;
       Build(m);
     }},
    {"WidestBand", [](ModelState& m) { WideBand(m, 50); }},
    {"SteepLaw",
     [](ModelState& m) {
       m.sigma = 0.08;
       Build(m);
     }},
    {"AlphaHigh",
     [](ModelState& m) {
       m.alpha = 0.8;
       m.alphaN.Fill(0.8);
       Build(m);
     }},
    {"DrawnProbUpInside", [](ModelState& m) { DrawnProbUp(m, {{0, 0.9}, {8, 0.2}, {20, 0.6}}); }},
    {"DrawnProbUpBeyondItsBounds", [](ModelState& m) { DrawnProbUp(m, {{10, 1.005}}); }},
    {"DrawnProbUpBelowItsBounds", [](ModelState& m) { DrawnProbUp(m, {{10, -0.005}}); }},
    {"DrawnAlphaZigzag",
     [](ModelState& m) { DrawnAlpha(m, {{3, -0.005}, {9, 1.005}, {15, -0.005}}); }},
    {"AlphaOutsideTheUnitInterval",
     [](ModelState& m) {
       Build(m);
       for (int j = 1; j <= NN; ++j) m.alphaN(j) = j % 3 == 0 ? 1.4 : (j % 3 == 1 ? -0.3 : 0.5);
       RebuildModel(m, RebuildFrom::SplitUpDown);
     }},
    {"HandSetRowsWithNegativeAndZeroEntries",
     [](ModelState& m) {
       Build(m);
       // A negative width inside a row pulls the following ends back: that cell is walked.
       m.upMatrix(40, 41) = -0.1;
       m.upMatrix(40, 42) = 0.6;
       m.downMatrix(90, 89) = 0;  // the left falling block starts past 2A - 1
       m.downMatrix(120, 119) = 1e-300;  // a slot too narrow to move its end
       m.upMatrix(150, 150) = 0;
       BuildUpMap(m);
       BuildDownMap(m);
     }},
};

// Every point the comparison visits: random ones, each cell boundary (as h·k and as k/200) with
// its neighbours, each running slot end of both maps with its neighbours, and the ends of the
// interval and beyond.
std::vector<double> ComparisonPoints(const ModelState& m) {
  std::vector<double> points;
  auto around = [&points](double v, int steps) {
    points.push_back(v);
    double below = v, above = v;
    for (int k = 0; k < steps; ++k) {
      below = std::nextafter(below, -1.0);
      above = std::nextafter(above, 2.0);
      points.push_back(below);
      points.push_back(above);
    }
  };
  RandomSource source(99);
  for (int k = 0; k < kRandomPoints; ++k) points.push_back(source.Next());
  for (int k = 0; k <= NN; ++k) {
    around(m.h * k, 3);
    around(k / 200.0, 3);
  }
  for (const auto* W : {&m.upBranchWidth, &m.downBranchWidth}) {
    const auto& first = W == &m.upBranchWidth ? m.upFirstBranch : m.downFirstBranch;
    const auto& last = W == &m.upBranchWidth ? m.upLastBranch : m.downLastBranch;
    for (int j = 1; j <= NN; ++j) {
      double right = m.h * (j - 1);
      for (int i = first(j); i >= 1 && i <= last(j); ++i) {
        right = right + m.h * (*W)(j, i);
        around(right, 2);
      }
    }
  }
  for (double v : {0.0, -0.0, 1.0, -1e-300, 1.5, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    around(v, 2);
  }
  return points;
}

class IndexedMaps : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    m = std::make_unique<ModelState>();
    SetStartValues(*m);
    GetParam().shape(*m);
  }
  std::unique_ptr<ModelState> m;
};

TEST_P(IndexedMaps, GiveTheWalksValueAtEveryPoint) {
  ASSERT_EQ(m->upIndex.h, m->h) << "the build indexes the maps";
  int mismatches = 0;
  for (double x : ComparisonPoints(*m)) {
    const double up = UpMap(*m, x), walkedUp = WalkUpMap(*m, x);
    const double down = DownMap(*m, x), walkedDown = WalkDownMap(*m, x);
    if (Bits(up) != Bits(walkedUp) || Bits(down) != Bits(walkedDown)) {
      if (++mismatches <= 5) {
        ADD_FAILURE() << std::hexfloat << "x = " << x << ": up " << up << " walk " << walkedUp
                      << ", down " << down << " walk " << walkedDown;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_P(IndexedMaps, RandomStepFollowsTheWalkDrawForDraw) {
  auto walked = std::make_unique<ModelState>(*m);
  double x = StartPoint(*m, m->KK / 2);
  double y = x;
  const int steps = GetParam().name == "StartValues" ? kRandomSteps : kRandomSteps / 20;
  for (int step = 0; step < steps; ++step) {
    x = RandomStep(*m, x);
    y = WalkRandomStep(*walked, y);
    ASSERT_EQ(Bits(x), Bits(y)) << "step " << step;
  }
  // The two generators are still in step.
  EXPECT_EQ(m->random.Next(), walked->random.Next());
}

INSTANTIATE_TEST_SUITE_P(Chains, IndexedMaps, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return info.param.name; });

// Every cell of a chain built from the start values is looked up; a cell whose running ends go
// back is walked, and one whose slots cover nothing keeps its points.
TEST(IndexedMapCells, AreLookedUpUnlessTheirEndsGoBack) {
  auto m = testing::BuiltStartModel();
  for (int j = 1; j <= NN; ++j) {
    EXPECT_EQ(m->upIndex.cells[j].mode, MapIndex::CellMode::kIndexed) << j;
    EXPECT_EQ(m->downIndex.cells[j].mode, MapIndex::CellMode::kIndexed) << j;
  }
  m->upMatrix(40, 41) = -0.1;
  m->upMatrix(40, 42) = 0.6;
  for (int k = 1; k <= NN; ++k) m->downMatrix(70, k) = k == 70 ? 1e-320 : 0;
  BuildUpMap(*m);
  BuildDownMap(*m);
  EXPECT_EQ(m->upIndex.cells[40].mode, MapIndex::CellMode::kWalk);
  EXPECT_EQ(m->upIndex.cells[41].mode, MapIndex::CellMode::kIndexed);
  EXPECT_EQ(m->downIndex.cells[70].mode, MapIndex::CellMode::kStill);
  for (double x : {m->h * 69, m->h * 69.5, std::nextafter(m->h * 70, 0.0)}) {
    EXPECT_EQ(Bits(DownMap(*m, x)), Bits(x));
    EXPECT_EQ(Bits(WalkDownMap(*m, x)), Bits(x));
  }
}

// Tables the index was not built from (never built, or cleared) are walked.
TEST(IndexedMapsWithoutIndex, AreWalked) {
  auto m = testing::BuiltStartModel();
  auto bare = std::make_unique<ModelState>(*m);
  bare->upIndex = MapIndex{};
  bare->downIndex = MapIndex{};
  for (double x : {0.0, 0.123, 0.5, 0.77, 0.9975, 1.0}) {
    EXPECT_EQ(Bits(UpMap(*bare, x)), Bits(UpMap(*m, x))) << x;
    EXPECT_EQ(Bits(DownMap(*bare, x)), Bits(DownMap(*m, x))) << x;
  }
  bare->downIndex = m->downIndex;  // one map indexed is not enough for the random step
  double x = StartPoint(*m, m->KK / 2);
  double y = x;
  for (int step = 0; step < 10000; ++step) {
    x = RandomStep(*m, x);
    y = RandomStep(*bare, y);
    ASSERT_EQ(Bits(x), Bits(y)) << "step " << step;
  }
}

}  // namespace
}  // namespace pricemaps
