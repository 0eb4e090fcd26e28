// A drawing made inside a Plot::Batch (one painter, runs of thin lines rasterised together) must
// be the drawing made line by line, each with a painter of its own: the same pixels, the same
// list, the same count. Each case draws the same thing on two plots, one of them batched.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "model/model_state.h"
#include "model/target_distribution.h"
#include "plots/map_graphs_plot.h"
#include "plots/palette.h"
#include "plots/plot.h"
#include "plots/price_path_plot.h"
#include "support/window_pictures.h"

namespace pricemaps::plots {
namespace {

// The picture sizes of the price modelling and the map graphs windows, in logical pixels.
using testing::kMapGraphsPicture;
using testing::kPricePicture;

std::unique_ptr<ModelState> BuiltModel(int s) {
  auto m = std::make_unique<ModelState>();
  SetStartValues(*m);
  m->s = s;
  if (s > 20) {
    for (int i = 1; i <= s; ++i) m->c(i) = 0.95 / s;
  }
  EXPECT_TRUE(BuildTargetDistribution(*m));
  RebuildModel(*m);
  return m;
}

// Paths of `points` - 1 steps in each colour, one after the other from where the last ended, as
// "Draw" and "Continue drawing" lay them over each other.
void DrawPaths(ModelState& m, Plot& plot, std::int64_t points, std::initializer_list<int> colours) {
  m.iterations = static_cast<double>(points);
  SetPricePathScale(m, plot);
  double x = StartPoint(m, m.KK / 2);
  for (int colour : colours) {
    double previous = m.KK * x;
    for (std::int64_t i = 2; i <= points; ++i) {
      x = RandomStep(m, x);
      const double price = m.KK * x;
      DrawPricePathPiece(plot, i, previous, price, colour);
      previous = price;
    }
  }
}

void DrawMaps(int s, Plot& plot) {
  const auto m = BuiltModel(s);
  m->mapChoice = kBothMaps;
  m->minY = MaxOf(0, m->minX - m->s / 200.0);
  m->maxY = MinOf(1, m->maxX + m->s / 200.0);
  DrawMapGraphs(*m, plot);
}

// Everything else a batch meets: wide lines and points between thin lines, an erased point, a
// line wholly outside, a new scale, a picture, a resize, and lines that share their ends.
void DrawMixture(Plot& plot) {
  plot.SetScale(0, 100, 200, 0);
  for (int k = 0; k < 300; ++k) {
    const auto t = static_cast<float>(k);
    plot.Line(t * 0.5f, 50, t * 0.5f + 3, 50 + (k % 7) * 5.0f, k % 3 == 0 ? 14 : 12);
  }
  plot.SetDrawWidth(3);
  plot.Line(20, 80, 180, 70, 15);
  plot.Point(150, 20, 10);
  plot.ErasePoint(60, 50);
  plot.SetDrawWidth(1);
  plot.Point(30, 30, 9);
  plot.Line(300, 300, 400, 400, 13);
  plot.SetScale(0, 10, 10, 0);
  for (int k = 0; k < 50; ++k) plot.Line(k * 0.2f, 0, k * 0.2f + 0.2f, (k % 5) * 2.0f, 11);
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(PaletteColour(4));
  plot.DrawPicture(picture);
  plot.Line(0, 0, 10, 10, 10);
  plot.Resize(QSize(150, 120), 1);
  plot.Line(0, 10, 10, 0, 13);
  plot.Line(10, 0, 0, 5, 13);
}

struct Drawing {
  std::string name;
  QSize size;
  std::function<void(Plot&)> draw;
};

void PrintTo(const Drawing& drawing, std::ostream* os) { *os << drawing.name; }

const Drawing kDrawings[] = {
    {"TwoPathsOverEachOther", kPricePicture,
     [](Plot& plot) { DrawPaths(*BuiltModel(13), plot, 20000, {11, 12}); }},
    // Past the list's bound: the list is given up alike, the image still takes every line.
    {"PathBeyondTheListsBound", kPricePicture,
     [](Plot& plot) { DrawPaths(*BuiltModel(50), plot, 70000, {13}); }},
    {"MapGraphs", kMapGraphsPicture, [](Plot& plot) { DrawMaps(13, plot); }},
    {"MapGraphsOfTheWidestBand", kMapGraphsPicture, [](Plot& plot) { DrawMaps(50, plot); }},
    {"Mixture", QSize(200, 100), DrawMixture},
};

bool SameEntries(const Primitive& a, const Primitive& b) {
  return a.kind == b.kind && a.colour == b.colour && a.picture == b.picture &&
         a.penWidth == b.penWidth && a.from == b.from && a.to == b.to;
}

class BatchedDrawing : public ::testing::TestWithParam<Drawing> {};

TEST_P(BatchedDrawing, IsTheDrawingLineByLine) {
  const Drawing& drawing = GetParam();
  Plot single(drawing.size);
  Plot batched(drawing.size);
  for (Plot* plot : {&single, &batched}) plot->SetBackColour(kPlotBackground);
  drawing.draw(single);
  {
    Plot::Batch batch(batched);
    drawing.draw(batched);
  }
  const QImage a = single.Image().convertToFormat(QImage::Format_RGB32);
  const QImage b = batched.Image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(a.size(), b.size());
  long long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  EXPECT_EQ(differing, 0);
  // The drawing is not empty: a comparison of two blank images would prove nothing.
  EXPECT_NE(a, QImage(a.size(), QImage::Format_RGB32)) << "drawn";

  EXPECT_EQ(batched.LineCount(), single.LineCount());
  EXPECT_EQ(batched.ListComplete(), single.ListComplete());
  ASSERT_EQ(batched.Primitives().size(), single.Primitives().size());
  for (std::size_t k = 0; k < single.Primitives().size(); ++k) {
    ASSERT_TRUE(SameEntries(batched.Primitives()[k], single.Primitives()[k])) << "entry " << k;
  }
  EXPECT_EQ(batched.Pictures().size(), single.Pictures().size());
}

INSTANTIATE_TEST_SUITE_P(Drawings, BatchedDrawing, ::testing::ValuesIn(kDrawings),
                         [](const auto& info) { return info.param.name; });

// A read in the middle of a batch sees every line drawn so far, and the batch carries on after it;
// a Clear in the middle drops what was waiting.
TEST(BatchedDrawingReads, SeeTheDrawingSoFar) {
  Plot plot(QSize(100, 100));
  plot.SetBackColour(kPlotBackground);
  plot.SetScale(0, 100, 100, 0);
  Plot::Batch batch(plot);
  plot.Line(10, 50, 90, 50, 14);
  EXPECT_EQ(plot.PixelColour(50, 50), PaletteColour(14));
  plot.Line(50, 10, 50, 90, 12);
  EXPECT_EQ(plot.Image().pixelColor(50, 30), PaletteColour(12));
  plot.Line(10, 20, 90, 20, 11);
  plot.Clear();
  EXPECT_EQ(plot.PixelColour(50, 80), kPlotBackground);
  plot.Line(10, 20, 90, 20, 11);
  EXPECT_EQ(plot.PixelColour(50, 80), PaletteColour(11));
}

}  // namespace
}  // namespace pricemaps::plots
