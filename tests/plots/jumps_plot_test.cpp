// The figure of a fit: the series' law of the move as bars at the moves it holds, the model's
// exact law as a line through its values, over the moves of the wider of the two.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/move_law.h"
#include "plots/jumps_plot.h"
#include "plots/plot.h"
#include "support/built_model.h"

namespace pricemaps::plots {
namespace {

TEST(JumpsPlot, TheSeriesBarsBesideTheModelsLine) {
  auto m = pricemaps::testing::BuiltStartModel();
  std::vector<double> series(kMoveLawSize, 0.0);
  series[kMaxS + 0] = 0.5;
  series[kMaxS - 20] = 0.25;  // a move wider than the model's band of 13
  series[kMaxS + 3] = 0.25;
  Plot plot(QSize(593, 377));
  DrawJumpsPlot(*m, series, plot);
  // The moves of the series reach -20: the scale runs one beyond, and up to 1.1 times the peak.
  EXPECT_EQ(plot.ScaleLeft(), -21);
  EXPECT_EQ(plot.ScaleRight(), 21);
  EXPECT_DOUBLE_EQ(plot.ScaleTop(), 0.55);
  const std::vector<double> model = ModelMoveLaw(*m);
  int bars = 0, modelPieces = 0;
  for (const Primitive& p : plot.Primitives()) {
    if (p.kind != Primitive::Kind::kLine) continue;
    const QPointF from = plot.ToUser(p.from);
    const QPointF to = plot.ToUser(p.to);
    if (p.colour == 12 && std::fabs(from.y() - to.y()) > 1e-6) {
      ++bars;
      const int move = static_cast<int>(std::lround(from.x()));
      EXPECT_NEAR(std::max(from.y(), to.y()), series[kMaxS + move], 1e-3) << move;
    }
    if (p.colour == 14) {
      ++modelPieces;
      const int move = static_cast<int>(std::lround(from.x()));
      EXPECT_NEAR(from.y(), model[kMaxS + move], 1e-3) << move;
    }
  }
  EXPECT_EQ(bars, 3 * 5);         // five lines a bar
  EXPECT_EQ(modelPieces, 2 * 20);  // from -20 to 20
}

}  // namespace
}  // namespace pricemaps::plots
