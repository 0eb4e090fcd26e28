// The up-probability plot and the pieces of a drawn function, read back from the list of what was
// drawn: the order and colours of the lines, and where the curves lie in user units.

#include "plots/up_probability_plot.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/node_table.h"
#include "plots/node_piece_plot.h"
#include "plots/plot.h"
#include "support/built_model.h"
#include "support/window_pictures.h"

namespace pricemaps::plots {
namespace {

using pricemaps::testing::BuiltStartModel;

using testing::kUpProbabilityPicture;

TEST(UpProbabilityPlot, FrameThenThreeCurvesPieceByPiece) {
  const auto model = BuiltStartModel();
  ModelState& m = *model;
  Plot plot(kUpProbabilityPicture);
  SetUpProbabilityScale(m, plot);
  EXPECT_DOUBLE_EQ(plot.ScaleLeft(), -0.01);
  EXPECT_DOUBLE_EQ(plot.ScaleTop(), 1.005);
  EXPECT_DOUBLE_EQ(plot.ScaleRight(), m.KK + 0.1);
  EXPECT_DOUBLE_EQ(plot.ScaleBottom(), -0.005);
  plot.Line(0, 0, 1, 1, 15);  // an earlier drawing, cleared by the plot
  DrawUpProbabilityPlot(m, plot);

  ASSERT_EQ(plot.LineCount(), 5 + 3 * kUpProbabilityPieces);
  const auto& drawn = plot.Primitives();
  ASSERT_EQ(drawn.size(), 5u + 3 * kUpProbabilityPieces);
  // The frame: the verticals at KK and 0, then the levels 0, 0.5 and 1.
  const double frame[5][4] = {{20, 0, 20, 1}, {0, 0, 0, 1}, {0, 0, 20, 0}, {0, 0.5, 20, 0.5},
                              {0, 1, 20, 1}};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(drawn[k].colour, 9);
    EXPECT_EQ(drawn[k].from, plot.ToPixel(frame[k][0], frame[k][1]));
    EXPECT_EQ(drawn[k].to, plot.ToPixel(frame[k][2], frame[k][3]));
  }
  for (std::size_t k = 5; k < drawn.size(); ++k) {
    constexpr int kColours[] = {14, 12, 12};
    ASSERT_EQ(drawn[k].colour, kColours[(k - 5) % 3]) << k;
  }
  // The first piece starts at KK/3000, in cell 1; the last ends at KK·3001/3000, in cell 200.
  const double step = 1.0 / 3000;
  const auto at = [&](double price, double value) {
    return plot.ToPixel(static_cast<float>(price), static_cast<float>(value));
  };
  EXPECT_EQ(drawn[5].from, at(step * 1 * 20, m.probUp(1)));
  EXPECT_EQ(drawn[6].from, at(step * 1 * 20, m.upMass(1)));
  EXPECT_EQ(drawn[7].from, at(step * 1 * 20, 1 - m.downMass(1)));
  const std::size_t last = drawn.size() - 3;
  EXPECT_EQ(drawn[last].to, at(step * 3001 * 20, m.probUp(200)));
  EXPECT_EQ(drawn[last + 1].to, at(step * 3001 * 20, m.upMass(200)));
  EXPECT_EQ(drawn[last + 2].to, at(step * 3001 * 20, 1 - m.downMass(200)));
  // Piece 14 ends at KK·15/3000 = 0.1, the start of cell 2: the riser from cell 1 to cell 2.
  const std::size_t riser = 5 + 3 * 13;
  EXPECT_EQ(drawn[riser].from, at(step * 14 * 20, m.probUp(1)));
  EXPECT_EQ(drawn[riser].to, at(step * 15 * 20, m.probUp(2)));
  EXPECT_EQ(drawn[riser - 3].to, at(step * 14 * 20, m.probUp(1)));
}

TEST(UpProbabilityPlot, FrameAloneFollowsTheRange) {
  const auto model = BuiltStartModel();
  ModelState& m = *model;
  m.KK = 7.5;
  Plot plot(kUpProbabilityPicture);
  SetUpProbabilityScale(m, plot);
  DrawPlotFrame(m, plot);
  ASSERT_EQ(plot.LineCount(), 5);
  const auto& drawn = plot.Primitives();
  EXPECT_EQ(drawn[0].from, plot.ToPixel(7.5, 0));
  EXPECT_EQ(drawn[4].to, plot.ToPixel(7.5, 1));
}

struct PieceCase {
  const char* name;
  int index;
  bool drawn;
  double x1, y1, x2, y2;
};

// Nodes 1..3 at (4, 0.3), (9, 0.6), (6, 0.2): each piece ends at its node, the first starts at
// the left edge at the first node's height, and the order of x is not checked.
const PieceCase kPieces[] = {
    {"First", 1, true, 0, 0.3, 4, 0.3},
    {"Second", 2, true, 4, 0.3, 9, 0.6},
    {"BackwardsInX", 3, true, 9, 0.6, 6, 0.2},
    {"NodeZero", 0, false, 0, 0, 0, 0},
    {"BeyondTheTable", kMaxNodes + 1, false, 0, 0, 0, 0},
};

class NodePiece : public ::testing::TestWithParam<PieceCase> {};

TEST_P(NodePiece, EndsAtItsNodeInLightCyan) {
  const PieceCase& t = GetParam();
  const auto model = BuiltStartModel();
  ModelState& m = *model;
  int count = 0;
  AddClickedNode(m, count, 4, 0.3);
  AddClickedNode(m, count, 9, 0.6);
  AddClickedNode(m, count, 6, 0.2);
  Plot plot(kUpProbabilityPicture);
  SetUpProbabilityScale(m, plot);
  DrawNodePiece(m, plot, t.index);
  if (!t.drawn) {
    EXPECT_EQ(plot.LineCount(), 0);
    return;
  }
  ASSERT_EQ(plot.LineCount(), 1);
  const Primitive& p = plot.Primitives()[0];
  EXPECT_EQ(p.colour, 11);
  EXPECT_EQ(p.from, plot.ToPixel(static_cast<float>(t.x1), static_cast<float>(t.y1)));
  EXPECT_EQ(p.to, plot.ToPixel(static_cast<float>(t.x2), static_cast<float>(t.y2)));
}

INSTANTIATE_TEST_SUITE_P(Nodes, NodePiece, ::testing::ValuesIn(kPieces),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pricemaps::plots
