// Every figure of the windows, drawn from a model built with the start values and written as PNG,
// SVG and PDF: each file holds the drawing the plot shows.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "maps/map_evaluation.h"
#include "model/model_state.h"
#include "support/plot_files.h"
#include "plots/coefficient_plots.h"
#include "plots/figure_description.h"
#include "plots/density_plot.h"
#include "plots/map_graphs_plot.h"
#include "plots/palette.h"
#include "plots/plot.h"
#include "plots/price_path_plot.h"
#include "plots/target_plot.h"
#include "plots/node_piece_plot.h"
#include "plots/up_probability_plot.h"
#include "model/node_table.h"
#include "support/built_model.h"
#include "support/sanitized_build.h"
#include "support/window_pictures.h"

namespace pricemaps::plots {
namespace {

using pricemaps::testing::BuiltStartModel;

using testing::ListedStrokes;
using testing::ReadPdf;
using testing::ReadSvg;

// The picture sizes of the windows, in logical pixels.
using testing::kAlphaFunctionPicture;
using testing::kCoefficientPicture;
using testing::kDensityPicture;
using testing::kMapGraphsPicture;
using testing::kPricePicture;
using testing::kTargetPicture;
using testing::kUpProbabilityPicture;

// A path of `points` - 1 random steps from half the price range, in colour 13, as the price
// modelling window draws one.
void DrawPath(ModelState& m, Plot& plot, std::int64_t points) {
  m.iterations = static_cast<double>(points);
  SetPricePathScale(m, plot);
  double x = StartPoint(m, m.KK / 2);
  double previous = m.KK * x;
  for (std::int64_t i = 2; i <= points; ++i) {
    x = RandomStep(m, x);
    const double price = m.KK * x;
    DrawPricePathPiece(plot, i, previous, price, 13);
    previous = price;
  }
}

struct Figure {
  std::string name;
  QSize size;
  std::function<void(ModelState&, Plot&)> draw;
  long long lines;  // lines the figure holds at the start values
};

void PrintTo(const Figure& figure, std::ostream* os) { *os << figure.name; }

std::vector<Figure> Figures() {
  return {
      {"target_law", kTargetPicture,
       [](ModelState& m, Plot& plot) {
         EXPECT_EQ(DrawTargetPlot(m, plot), TargetDensity::kDrawn);
       },
       2 * 199},
      {"map_graphs", kMapGraphsPicture,
       [](ModelState& m, Plot& plot) {
         m.mapChoice = kBothMaps;
         m.minY = MaxOf(0, m.minX - m.s / 200.0);
         m.maxY = MinOf(1, m.maxX + m.s / 200.0);
         DrawMapGraphs(m, plot);
       },
       201 + 201 + 3 * kMapPieces},
      {"price_path", kPricePicture, [](ModelState& m, Plot& plot) { DrawPath(m, plot, 1000); },
       999},
      {"empirical_density", kDensityPicture,
       [](ModelState& m, Plot& plot) {
         double x = StartPoint(m, m.KK / 2);
         for (int n = 0; n < 30000; ++n) {
           const int j = UnitCell(x);
           m.empiricalDensity(j) = m.empiricalDensity(j) + 1;
           x = RandomStep(m, x);
         }
         for (int i = 1; i <= NN; ++i) m.empiricalMax = std::max(m.empiricalMax, m.empiricalDensity(i));
         SetDensityScale(m, plot);
         DrawDensityPlot(m, plot);
       },
       2 * 199},
      // The coefficient plots are drawn as a pair; each is checked on its own, with the other
      // drawn aside. The upper one: 10 grid lines, the 0.1 line and s + 1 column borders.
      {"c_coefficients", kCoefficientPicture,
       [](ModelState& m, Plot& plot) {
         Plot other(kCoefficientPicture);
         DrawCoefficientPlots(m, plot, other);
       },
       10 + 1 + 14},
      // The lower one: 11 grid lines, the 0.5 line and s + 1 column borders.
      {"d_coefficients", kCoefficientPicture,
       [](ModelState& m, Plot& plot) {
         Plot other(kCoefficientPicture);
         DrawCoefficientPlots(m, other, plot);
       },
       11 + 1 + 14},
      {"up_probability", kUpProbabilityPicture,
       [](ModelState& m, Plot& plot) {
         SetUpProbabilityScale(m, plot);
         DrawUpProbabilityPlot(m, plot);
       },
       5 + 3 * kUpProbabilityPieces},
      {"drawn_alpha_function", kAlphaFunctionPicture,
       [](ModelState& m, Plot& plot) {
         SetUpProbabilityScale(m, plot);
         DrawPlotFrame(m, plot);
         const double nodes[][2] = {{2, 0.9}, {8, 0.1}, {13, 0.6}, {20.05, 0.3}};
         for (const auto& node : nodes) {
           DrawNodePiece(m, plot, AddClickedNode(m, m.alphaNodeCount, node[0], node[1]).index);
         }
       },
       5 + 4},
  };
}

// The drawn pixels (those not of the background) of `a` that have no drawn pixel of `b` within
// one pixel.
long long DrawnPixelsApart(const QImage& a, const QImage& b) {
  const QRgb back = kPlotBackground.rgb();
  const auto drawn = [back](const QImage& image, int x, int y) {
    return image.valid(x, y) && image.pixel(x, y) != back;
  };
  long long apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if (!drawn(a, x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = drawn(b, x + dx, y + dy);
      apart += !near;
    }
  return apart;
}

class FigureFiles : public ::testing::TestWithParam<Figure> {
 protected:
  QString File(const char* extension) const {
    return dir.filePath(QString::fromStdString(GetParam().name) + QLatin1String(extension));
  }
  QTemporaryDir dir;
};

TEST_P(FigureFiles, PngSvgAndPdfHoldTheDrawing) {
  const Figure& figure = GetParam();
  const std::unique_ptr<ModelState> model = BuiltStartModel();
  ModelState& m = *model;
  Plot plot(figure.size);
  plot.SetBackColour(kPlotBackground);
  figure.draw(m, plot);
  ASSERT_EQ(plot.LineCount(), figure.lines);
  ASSERT_TRUE(plot.ListComplete());
  const testing::Strokes listed = ListedStrokes(plot);
  ASSERT_EQ(static_cast<long long>(listed.lines.size()), figure.lines);

  ASSERT_TRUE(plot.WritePng(File(".png")));
  ASSERT_TRUE(plot.WriteSvg(File(".svg")));
  ASSERT_TRUE(plot.WritePdf(File(".pdf")));

  // The PNG reads back with the image's pixels.
  const QImage png(File(".png"));
  ASSERT_EQ(png.size(), plot.Image().size());
  EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), plot.Image().convertToFormat(QImage::Format_RGB32));

  // The SVG and the PDF hold the same lines in the same colours, in the order they were drawn.
  const testing::SvgFigure svg = ReadSvg(File(".svg"));
  ASSERT_TRUE(svg.valid);
  EXPECT_EQ(svg.viewBox, QStringLiteral("0 0 %1 %2").arg(figure.size.width()).arg(figure.size.height()));
  EXPECT_EQ(svg.background, kPlotBackground);
  EXPECT_EQ(svg.strokes.lines, listed.lines);
  EXPECT_EQ(svg.strokes.images, 0);
  // Rendered again (smoothed, as the SVG renderer draws), the SVG covers the pixels the image
  // covers: every drawn pixel of either has a drawn pixel of the other at most one pixel away.
  QImage rendered(plot.Image().size(), QImage::Format_RGB32);
  {
    QSvgRenderer renderer(File(".svg"));
    ASSERT_TRUE(renderer.isValid());
    QPainter painter(&rendered);
    renderer.render(&painter);
  }
  EXPECT_LE(DrawnPixelsApart(png, rendered), 0.001 * png.width() * png.height());
  EXPECT_LE(DrawnPixelsApart(rendered, png), 0.001 * png.width() * png.height());

  const testing::PdfFigure pdf = ReadPdf(File(".pdf"));
  EXPECT_EQ(pdf.header, "%PDF-");
  EXPECT_TRUE(pdf.endsWithEof);
  EXPECT_EQ(pdf.pages, 1);
  EXPECT_EQ(pdf.mediaBox,
            QStringLiteral("[0 0 %1 %2]").arg(figure.size.width()).arg(figure.size.height()));
  EXPECT_EQ(pdf.strokes.lines, listed.lines);
  EXPECT_EQ(pdf.strokes.images, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, FigureFiles, ::testing::ValuesIn(Figures()),
                         [](const auto& info) { return info.param.name; });

// The order of the drawing calls shows in the list: the target law alternates yellow and white
// cell by cell; the map graphs draw the grid first, then per piece up, down and the diagonal; the
// density draws every count before the first blue segment.
TEST(FigureOrder, EachFigureDrawsInItsOrder) {
  const std::unique_ptr<ModelState> model = BuiltStartModel();
  ModelState& m = *model;
  const std::vector<Figure> figures = Figures();
  std::vector<std::vector<int>> colours;
  for (const Figure& figure : figures) {
    Plot plot(figure.size);
    figure.draw(m, plot);
    std::vector<int> c;
    for (const Primitive& p : plot.Primitives()) c.push_back(p.colour);
    colours.push_back(c);
  }
  const auto& target = colours[0];
  for (std::size_t k = 0; k < target.size(); ++k) EXPECT_EQ(target[k], k % 2 == 0 ? 14 : 15) << k;
  const auto& maps = colours[1];
  for (std::size_t k = 0; k < 402; ++k) ASSERT_EQ(maps[k], 9) << k;
  for (std::size_t k = 402; k < maps.size(); ++k) {
    constexpr int kPieceColours[] = {14, 15, 12};
    ASSERT_EQ(maps[k], kPieceColours[(k - 402) % 3]) << k;
  }
  const auto& density = colours[3];
  for (std::size_t k = 0; k < density.size(); ++k) EXPECT_EQ(density[k], k < 199 ? 14 : 9) << k;
}

// Each coefficient plot draws its grid, red, then the magenta line, then the red column borders,
// and only then its yellow points, with a pen 3 pixels wide that is given back afterwards. A
// moved point is erased in the background colour before the new one is drawn.
TEST(FigureOrder, TheCoefficientPlotsDrawGridThenPoints) {
  const std::unique_ptr<ModelState> model = BuiltStartModel();
  ModelState& m = *model;
  Plot c(kCoefficientPicture);
  Plot d(kCoefficientPicture);
  DrawCoefficientPlots(m, c, d);
  const auto expect = [&](const Plot& plot, int horizontal, const char* which) {
    std::vector<std::pair<Primitive::Kind, int>> expected;
    for (int k = 0; k < horizontal; ++k) expected.emplace_back(Primitive::Kind::kLine, 12);
    expected.emplace_back(Primitive::Kind::kLine, 13);
    for (int i = 0; i <= m.s; ++i) expected.emplace_back(Primitive::Kind::kLine, 12);
    for (int i = 1; i <= m.s; ++i) expected.emplace_back(Primitive::Kind::kPoint, 14);
    std::vector<std::pair<Primitive::Kind, int>> drawn;
    for (const Primitive& p : plot.Primitives()) drawn.emplace_back(p.kind, p.colour);
    EXPECT_EQ(drawn, expected) << which;
    for (const Primitive& p : plot.Primitives()) {
      EXPECT_EQ(p.penWidth, p.kind == Primitive::Kind::kPoint ? 3 : 1) << which;
    }
    EXPECT_EQ(plot.DrawWidth(), 1) << which;
  };
  expect(c, 10, "c");
  expect(d, 11, "d");

  MoveCoefficientPoint(c, 3, 0.2, 0.25);
  const std::vector<Primitive>& moved = c.Primitives();
  ASSERT_GE(moved.size(), 2u);
  EXPECT_EQ(moved[moved.size() - 2].kind, Primitive::Kind::kBackPoint);
  EXPECT_EQ(moved[moved.size() - 2].from, c.ToPixel(2.5, 0.2f));
  EXPECT_EQ(moved.back().kind, Primitive::Kind::kPoint);
  EXPECT_EQ(moved.back().colour, 14);
  EXPECT_EQ(moved.back().from, c.ToPixel(2.5, 0.25f));
  EXPECT_EQ(c.DrawWidth(), 1);
}

// The target law's ends in user units: the first yellow segment starts at (1, targetProb(1)),
// the white one at (1, 0), since the density at price 0 is 0.
TEST(FigureOrder, TheTargetLawStartsAtTheFirstCell) {
  const std::unique_ptr<ModelState> model = BuiltStartModel();
  ModelState& m = *model;
  Plot plot(kTargetPicture);
  DrawTargetPlot(m, plot);
  const auto& drawn = plot.Primitives();
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].from, plot.ToPixel(1, static_cast<float>(m.targetProb(1))));
  EXPECT_EQ(drawn[1].from, plot.ToPixel(1, 0));
  EXPECT_EQ(drawn.back().to.x(), plot.ToPixel(200, 0).x());
  // With no density above 0 only the yellow segments are drawn, and the routine says so.
  m.densityMax = 0;
  plot.Clear();
  EXPECT_EQ(DrawTargetPlot(m, plot), TargetDensity::kNotScalable);
  EXPECT_EQ(plot.LineCount(), 199);
}

QImage RenderedSvg(const QString& file, QSize size) {
  QImage rendered(size, QImage::Format_RGB32);
  rendered.fill(Qt::white);
  QSvgRenderer renderer(file);
  EXPECT_TRUE(renderer.isValid());
  QPainter painter(&rendered);
  renderer.render(&painter);
  return rendered;
}

// A million lines drawn one by one outgrow the list: the list is given up at its bound instead of
// growing without end, every line still reaches the image, and the files hold the image itself:
// the PNG its pixels, scaled when asked for another size; the SVG and the PDF its pixels as
// vertical lines, one for each run of a colour down a column, which render as the PNG.
TEST(FigureBound, AMillionLinesKeepTheListBoundedAndTheFilesHoldTheImage) {
  const std::unique_ptr<ModelState> model = BuiltStartModel();
  ModelState& m = *model;
  Plot plot(kPricePicture);
  plot.SetBackColour(kPlotBackground);
  DrawPath(m, plot, 1000000);
  EXPECT_EQ(plot.LineCount(), 999999);
  EXPECT_FALSE(plot.ListComplete());
  EXPECT_TRUE(plot.Primitives().empty());
  EXPECT_LE(plot.Primitives().capacity(), Plot::kMaxPrimitives);

  QTemporaryDir dir;
  ASSERT_TRUE(plot.WritePng(dir.filePath("path.png")));
  ASSERT_TRUE(plot.WritePng(dir.filePath("path2.png"), plot.Image().size() * 2));
  ASSERT_TRUE(plot.WriteSvg(dir.filePath("path.svg")));
  ASSERT_TRUE(plot.WritePdf(dir.filePath("path.pdf")));
  const QImage image = plot.Image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(QImage(dir.filePath("path.png")).convertToFormat(QImage::Format_RGB32), image);
  const QImage twice = QImage(dir.filePath("path2.png")).convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7)
      ASSERT_EQ(twice.pixel(2 * x + 1, 2 * y + 1), image.pixel(x, y)) << x << "," << y;
  const testing::SvgFigure svg = ReadSvg(dir.filePath("path.svg"));
  ASSERT_TRUE(svg.valid);
  EXPECT_EQ(svg.strokes.images, 0);
  EXPECT_GE(svg.strokes.lines.size(), static_cast<std::size_t>(image.width())) << "a line a column at least";
  for (const QColor& line : svg.strokes.lines) EXPECT_EQ(line, PaletteColour(13));
  EXPECT_EQ(RenderedSvg(dir.filePath("path.svg"), image.size()), image);
  const testing::PdfFigure pdf = ReadPdf(dir.filePath("path.pdf"));
  EXPECT_EQ(pdf.pages, 1);
  EXPECT_EQ(pdf.strokes.images, 0);
  EXPECT_EQ(pdf.strokes.lines, svg.strokes.lines);

  // A Clear starts a complete list again.
  plot.Clear();
  EXPECT_TRUE(plot.ListComplete());
  DrawPath(m, plot, 1000);
  EXPECT_EQ(plot.Primitives().size(), 999u);
}

// Up to the bound everything is listed: a path of exactly that many pieces keeps its list.
TEST(FigureBound, APathUpToTheBoundIsListedWhole) {
  const std::unique_ptr<ModelState> model = BuiltStartModel();
  ModelState& m = *model;
  Plot plot(kPricePicture);
  DrawPath(m, plot, static_cast<std::int64_t>(Plot::kMaxPrimitives) + 1);
  EXPECT_TRUE(plot.ListComplete());
  EXPECT_EQ(plot.Primitives().size(), Plot::kMaxPrimitives);
  plot.Line(0, 0, 1, 1, 15);
  EXPECT_FALSE(plot.ListComplete());
}

constexpr std::uint64_t kLongPathSteps = pricemaps::testing::kSanitizedBuild ? 1000000 : 10000000;


// A path of ten million steps, drawn as the window draws it, is a few thousand lines in its
// list; its SVG and its PDF hold those lines and nothing else, stay small, and the SVG rendered
// again is the PNG but for the smoothing along the lines' edges, at the picture's size and at
// twice that.
TEST(FigureBound, ATenMillionStepPathIsLinesInItsVectorFiles) {
  const std::unique_ptr<ModelState> model = BuiltStartModel();
  ModelState& m = *model;
  m.iterations = static_cast<double>(kLongPathSteps) + 1;
  Plot plot(kPricePicture);
  plot.SetBackColour(kPlotBackground);
  const FigureOutcome drawn =
      DrawFigure(kPricePathFigure, m, plot, {.steps = kLongPathSteps, .startPrice = m.KK / 2, .colour = 13});
  ASSERT_EQ(drawn.end, FigureOutcome::End::kDrawn);
  EXPECT_EQ(plot.LineCount(), static_cast<long long>(kLongPathSteps));
  ASSERT_TRUE(plot.ListComplete());
  const testing::Strokes listed = ListedStrokes(plot);
  EXPECT_GT(listed.lines.size(), 1000u);

  QTemporaryDir dir;
  for (int times : {1, 2}) {
    const QSize size = kPricePicture * times;
    const QString png = dir.filePath(QStringLiteral("path%1.png").arg(times));
    const QString svg = dir.filePath(QStringLiteral("path%1.svg").arg(times));
    const QString pdf = dir.filePath(QStringLiteral("path%1.pdf").arg(times));
    ASSERT_TRUE(plot.WritePng(png, size));
    ASSERT_TRUE(plot.WriteSvg(svg, size));
    ASSERT_TRUE(plot.WritePdf(pdf, size));
    EXPECT_LT(QFileInfo(svg).size(), 1000000) << times;
    EXPECT_LT(QFileInfo(pdf).size(), 1000000) << times;

    const testing::SvgFigure svgFigure = ReadSvg(svg);
    ASSERT_TRUE(svgFigure.valid);
    EXPECT_EQ(svgFigure.strokes.images, 0);
    EXPECT_EQ(svgFigure.strokes.lines, listed.lines);
    const testing::PdfFigure pdfFigure = ReadPdf(pdf);
    EXPECT_EQ(pdfFigure.strokes.images, 0);
    EXPECT_EQ(pdfFigure.strokes.lines, listed.lines);

    const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), size);
    if (times == 1) {
      EXPECT_EQ(picture, plot.Image().convertToFormat(QImage::Format_RGB32));
    }
    const QImage rendered = RenderedSvg(svg, size);
    // Every drawn pixel of either lies at most one pixel from a drawn pixel of the other.
    EXPECT_EQ(DrawnPixelsApart(picture, rendered), 0) << times;
    EXPECT_EQ(DrawnPixelsApart(rendered, picture), 0) << times;
  }
}

}  // namespace
}  // namespace pricemaps::plots
