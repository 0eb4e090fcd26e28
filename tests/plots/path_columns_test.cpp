// A price path drawn through its pixel columns is the path drawn piece by piece: the same pixels,
// the same count of lines, at every length, for several paths over each other in every colour,
// at the window's size, shrunk (a window fitted to a small screen) and on screens that zoom, and
// for a path that goes on from where the last one ended. And the path's own rasteriser draws
// what its rule says.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "maps/map_evaluation.h"
#include "model/model_state.h"
#include "plots/palette.h"
#include "plots/path_columns.h"
#include "plots/plot.h"
#include "plots/price_path_plot.h"
#include "plots/thin_path_line.h"
#include "support/built_model.h"
#include "support/sanitized_build.h"
#include "support/window_pictures.h"

namespace pricemaps::plots {
namespace {

using testing::DifferingPixels;

using pricemaps::testing::BuiltStartModel;

constexpr bool kSanitized = pricemaps::testing::kSanitizedBuild;

long long PixelsOf(const QImage& image, int colour) {
  const QImage x = image.convertToFormat(QImage::Format_RGB32);
  const QRgb wanted = PaletteColour(colour).rgb();
  long long n = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) n += x.pixel(column, row) == wanted;
  return n;
}

struct PathCase {
  std::string name;
  std::uint64_t steps;        // of each path
  std::vector<int> colours;   // one path each, drawn in this order
  QSize size;                 // logical pixels
  double ratio;               // device pixels per logical pixel
  bool continues = false;     // each path after the first from the last one's end, on a cleared plot
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

const QSize kWindow(929, 361);
const QSize kShrunk(611, 237);

std::vector<PathCase> Cases() {
  std::vector<PathCase> cases = {
      {"Steps1e3", 1000, {13}, kWindow, 1},
      {"Steps1e4ThreePaths", 10000, {11, 12, 13}, kWindow, 1},
      {"Steps1e5", 100000, {9}, kWindow, 1},
      {"Steps1e6ThreePaths", 1000000, {2, 14, 5}, kWindow, 1},
      {"EveryColour", 20000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, kWindow, 1},
      {"Shrunk", 300000, {13, 10}, kShrunk, 1},
      {"FewerStepsThanColumns", 400, {13}, kWindow, 1},
      {"Zoomed2", 200000, {12, 3}, kWindow, 2},
      {"Zoomed1_5", 200000, {12}, kShrunk, 1.5},
      {"Zoomed1_25Shrunk", 100000, {14}, kShrunk, 1.25},
      {"Continued", 300000, {13, 12, 12}, kWindow, 1, true},
  };
  // Ten million steps drawn piece by piece take a while; the sanitizers make it much longer.
  cases.push_back({"Steps1e7", kSanitized ? 2000000 : 10000000, {13}, kWindow, 1});
  return cases;
}

class PathColumnsDrawing : public ::testing::TestWithParam<PathCase> {};

// The price modelling window's paths: each from half the price range, or from the last end.
TEST_P(PathColumnsDrawing, IsThePathDrawnPieceByPiece) {
  const PathCase& c = GetParam();
  const std::unique_ptr<ModelState> start = BuiltStartModel();
  start->iterations = static_cast<double>(c.steps) + 1;
  auto piecewise = std::make_unique<ModelState>(*start);
  auto columns = std::make_unique<ModelState>(*start);
  Plot byPieces(c.size, c.ratio);
  Plot byColumns(c.size, c.ratio);
  for (Plot* plot : {&byPieces, &byColumns}) {
    plot->SetBackColour(kPlotBackground);
    SetPricePathScale(*start, *plot);
  }
  double pieceStart = start->KK / 2;
  double columnStart = start->KK / 2;
  for (int colour : c.colours) {
    if (c.continues) {
      byPieces.Clear();
      byColumns.Clear();
    }
    double pieceEnd = 0;
    {
      // Piece by piece, as the window drew a path before.
      double x = StartPoint(*piecewise, pieceStart);
      double previous = piecewise->KK * x;
      for (std::uint64_t i = 2; i <= c.steps + 1; ++i) {
        x = RandomStep(*piecewise, x);
        const double price = piecewise->KK * x;
        DrawPricePathPiece(byPieces, static_cast<std::int64_t>(i), previous, price, colour);
        previous = price;
      }
      pieceEnd = previous;
      if (c.continues) pieceStart = previous;
    }
    const PricePathEnd end = DrawPricePath(*columns, byColumns, columnStart, c.steps, colour);
    EXPECT_EQ(end.steps, c.steps);
    if (c.continues) columnStart = end.price;
    EXPECT_EQ(end.price, pieceEnd) << "the same steps";
  }
  EXPECT_EQ(DifferingPixels(byColumns.Image(), byPieces.Image()), 0);
  EXPECT_EQ(byColumns.Image().size(), (QSizeF(c.size) * c.ratio).toSize());
  // Each path shows: two blank pictures would prove nothing.
  for (int colour : c.colours) {
    if (!c.continues || colour == c.colours.back()) {
      EXPECT_GT(PixelsOf(byColumns.Image(), colour), 0) << colour;
    }
  }
  EXPECT_EQ(byColumns.LineCount(), byPieces.LineCount());
  // The list keeps a few points a half column, whatever the length.
  if (byColumns.ListComplete()) {
    EXPECT_LE(byColumns.Primitives().size(),
              c.colours.size() * (4 * PathColumns::kPerPixel * static_cast<std::size_t>(c.size.width()) + 4));
  }
  EXPECT_TRUE(byColumns.ListComplete() || c.colours.size() * 4 * PathColumns::kPerPixel * c.size.width() > Plot::kMaxPrimitives);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathColumnsDrawing, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A path whose scale or size changes, or whose plot is cleared, while it is drawn; and points
// beyond what the picture or single precision can hold.
TEST(PathColumnsDrawing, FollowsTheScaleTheSizeAndClearsAndLeavesOutUndrawablePoints) {
  const std::vector<double> ys = [] {
    std::vector<double> v;
    for (int k = 0; k < 30000; ++k) v.push_back(50 + 40 * std::sin(k * 0.37) * std::cos(k * 0.0011));
    v[7000] = std::nan("");
    v[7001] = 1e300;
    v[12000] = 1e9;  // beyond the picture's reach
    v[12002] = std::numeric_limits<double>::infinity();
    return v;
  }();
  auto draw = [&](Plot& plot, auto&& add) {
    plot.SetBackColour(kPlotBackground);
    plot.SetScale(0, 100, 30000, 0);
    for (std::size_t k = 0; k < ys.size(); ++k) {
      if (k == 9000) plot.SetScale(0, 120, 25000, -10);
      if (k == 15000) plot.Resize(QSize(500, 180), 1);
      if (k == 20000) plot.Clear();
      if (k == 24000) plot.Resize(QSize(700, 300), 1);
      add(plot, k);
    }
  };
  Plot byPieces(QSize(600, 240));
  draw(byPieces, [&](Plot& plot, std::size_t k) {
    if (k == 0) return;
    const double y1 = ys[k - 1], y2 = ys[k];
    // As PlotLine leaves a line out.
    const auto fits = [](double v) { return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max(); };
    if (!fits(y1) || !fits(y2)) {
      if (!std::isfinite(y1) || !std::isfinite(y2)) plot.CountNonFiniteCall();
      return;
    }
    plot.PathPiece(static_cast<float>(k - 1), static_cast<float>(y1), static_cast<float>(k),
                   static_cast<float>(y2), 12);
  });
  Plot byColumns(QSize(600, 240));
  {
    PathColumns path(byColumns, 12);
    draw(byColumns, [&](Plot&, std::size_t k) { path.Add(static_cast<double>(k), ys[k]); });
  }
  EXPECT_EQ(DifferingPixels(byColumns.Image(), byPieces.Image()), 0);
  EXPECT_GT(PixelsOf(byColumns.Image(), 12), 1000);
  EXPECT_EQ(byColumns.LineCount(), byPieces.LineCount());
  EXPECT_EQ(byColumns.NonFiniteCalls(), 4);
}

// The rasteriser's rule, on a small image: every pixel a piece passes through, no other.
TEST(ThinPathLine, SetsThePixelsThePiecePassesThrough) {
  struct Case {
    QPointF a, b;
    double ratio;
    std::vector<QPoint> pixels;  // device pixels set
  };
  const Case cases[] = {
      {{1.5, 1.5}, {1.5, 1.5}, 1, {{1, 1}}},
      {{0.2, 2.5}, {3.8, 2.5}, 1, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
      {{2.5, 0.1}, {2.6, 3.9}, 1, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
      // 45 degrees through pixel corners: both rows at every corner.
      {{0, 0}, {2, 2}, 1, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}},
      // Either direction draws the same.
      {{2, 2}, {0, 0}, 1, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}},
      // Beyond the image on every side: only what lies on it.
      {{-3.5, 1.5}, {1.5, 1.5}, 1, {{0, 1}, {1, 1}}},
      {{4.5, -2}, {4.5, 9}, 1, {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {{7, 1}, {9, 1}, 1, {}},
      // A logical pixel is its block of device pixels.
      {{0.5, 0.5}, {0.5, 0.5}, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {{1.2, 0.4}, {1.2, 1.6}, 2, {{2, 0}, {3, 0}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}}},
  };
  for (const Case& c : cases) {
    QImage image(QSize(5, 5) * c.ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(c.ratio);
    image.fill(Qt::black);
    DrawThinPathLine(image, c.a, c.b, qRgb(255, 255, 255));
    std::vector<QPoint> set;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == qRgb(255, 255, 255)) set.emplace_back(x, y);
    auto order = [](const QPoint& p, const QPoint& q) { return std::make_pair(p.y(), p.x()) < std::make_pair(q.y(), q.x()); };
    std::vector<QPoint> wanted = c.pixels;
    std::sort(wanted.begin(), wanted.end(), order);
    EXPECT_EQ(set, wanted) << c.a.x() << "," << c.a.y() << " to " << c.b.x() << "," << c.b.y() << " at " << c.ratio;
  }
}

}  // namespace
}  // namespace pricemaps::plots
