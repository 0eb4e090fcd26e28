// The price modelling window's paths on each virtual screen (at its design size, shrunk to fit a
// small screen, and at a display scale of 2, where the shrunk window's plot has 1.797 device
// pixels to the logical one): "Draw" of long paths, several over each other, and "Continue
// drawing" show the picture of every piece drawn one by one on a plot of the window's size and
// device pixel ratio.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <vector>

#include "maps/map_evaluation.h"
#include "plots/palette.h"
#include "plots/plot.h"
#include "plots/price_path_plot.h"
#include "support/sanitized_build.h"
#include "support/window_pictures.h"
#include "support/window_test.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form4_price_modelling.h"

namespace pricemaps::ui::testing {
namespace {

using plots::testing::DifferingPixels;

constexpr const char* kLongIterations = pricemaps::testing::kSanitizedBuild ? "100001" : "1000001";

// A path piece by piece from `startPrice` with the model's random steps, as the window drew one
// before it drew through the columns; returns the price it ended at.
double DrawPieceByPiece(ModelState& m, plots::Plot& plot, double startPrice, int colour) {
  plots::SetPricePathScale(m, plot);
  double x = StartPoint(m, startPrice);
  double previous = m.KK * x;
  const auto last = static_cast<std::int64_t>(m.iterations);
  for (std::int64_t i = 2; i <= last; ++i) {
    x = RandomStep(m, x);
    const double price = m.KK * x;
    plots::DrawPricePathPiece(plot, i, previous, price, colour);
    previous = price;
  }
  return previous;
}

TEST_F(BuiltModelTest, PricePathsAreTheirPiecesDrawnOneByOne) {
  Form4& form = Open<Form4>();
  TypeInto(form.Text2, kLongIterations);
  const plots::Plot& shown = form.Picture1->plot();
  auto model = std::make_unique<ModelState>(state);
  plots::Plot reference(shown.LogicalSize(), shown.DevicePixelRatio());
  reference.SetBackColour(kPlotBackground);

  // Three paths over each other, each in the next colour, from the initial value.
  std::vector<int> colours;
  for (int k = 0; k < 3; ++k) {
    Click(form.Command1);
    colours.push_back(state.drawColor);
    DrawPieceByPiece(*model, reference, model->initialValue, state.drawColor);
  }
  EXPECT_EQ(DifferingPixels(shown.Image(), reference.Image()), 0) << "Draw";
  for (int colour : colours) EXPECT_GT(CountPixels(shown.Image(), colour), 0) << colour;

  // "Continue drawing" carries on from the last price, on a cleared picture, and again.
  for (int k = 0; k < 2; ++k) {
    const double from = state.currentValue;
    Click(form.Command2);
    reference.Clear();
    const double end = DrawPieceByPiece(*model, reference, from, 12);
    EXPECT_EQ(state.currentValue, end);
    EXPECT_EQ(DifferingPixels(shown.Image(), reference.Image()), 0) << "Continue drawing " << k;
  }
  EXPECT_GT(CountPixels(shown.Image(), 12), 0);
  EXPECT_EQ(form.Picture1->LineCount(), reference.LineCount());
}

}  // namespace
}  // namespace pricemaps::ui::testing
