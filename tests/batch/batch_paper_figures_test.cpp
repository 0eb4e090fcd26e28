// The plot command's paper theme: every figure on white at 300 dots per inch and 6 x 4 inches,
// its lines apart in greyscale, text and lines in points so that the resolution changes the
// pixels and not the look, and vector files of a few hundred kilobytes at most.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <string>
#include <vector>

#include "plots/figure_description.h"
#include "plots/palette.h"
#include "support/batch_run.h"
#include "support/framed_files.h"

namespace pricemaps::batch {
namespace {

struct PaperCase {
  std::vector<std::string> args;  // after "plot", before the file
  const char* picture;            // the window's name of the picture, which names its legend
  QStringList drawn;              // legend meanings whose lines the figure must show
};

std::vector<PaperCase> PaperCases() {
  return {
      {{"target"}, "lognormal", {"cell probability", "lognormal density at the cell's left end, scaled to the same peak"}},
      {{"maps"}, "map_graphs", {"up map", "down map", "diagonal"}},
      {{"path", "500"}, "price_paths", {"price path"}},
      {{"density", "20000"}, "empirical_density", {"visits counted", "target probability, scaled to the counts' peak"}},
      {{"upprob"}, "up_probability", {"probUp", "smallest and largest admissible up probability"}},
      {{"coefficients"}, "c_coefficients", {"c of the column", "c = 0.1"}},
      {{"coefficients", "--coefficients", "d"}, "d_coefficients", {"d of the column", "d = 0.5"}},
  };
}

class BatchPaperFigures : public ::testing::Test {
 protected:
  std::string File(const QString& name) { return dir.filePath(name).toStdString(); }
  // Runs the plot command on the case with the options after the file.
  QImage Plot(const PaperCase& c, const QString& name, const std::vector<std::string>& options) {
    std::vector<std::string> args{"plot"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(File(name));
    args.insert(args.end(), options.begin(), options.end());
    const auto run = pricemaps::testing::RunBatchOn(args);
    EXPECT_EQ(run.status, 0) << c.picture << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.picture;
    return QImage(dir.filePath(name));
  }
  QTemporaryDir dir;
};

const std::vector<std::string> kPaper300{"--axes", "--theme", "paper", "--dpi", "300", "--size", "6x4in"};

// The frame's left side, as a fraction of the width: the first column whose dark ink (smoothed
// at its edges) runs down a third of the figure.
double FrameLeft(const QImage& image) {
  for (int x = 0; x < image.width(); ++x) {
    int run = 0;
    for (int y = image.height() / 10; y < image.height() * 6 / 10; ++y) run += qGray(image.pixel(x, y)) < 100;
    if (run > image.height() / 3) return static_cast<double>(x) / image.width();
  }
  return -1;
}

class EveryPaperFigure : public BatchPaperFigures, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(EveryPaperFigure, HasItsLinesApartInGreyOnAWhitePlotArea) {
  const PaperCase& c = GetParam();
  const QImage image = Plot(c, QStringLiteral("paper.png"), kPaper300).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), QSize(1800, 1200)) << c.picture;
  EXPECT_EQ(image.dotsPerMeterX(), 11811) << c.picture;  // 300 dots per inch
  // The upper part of the figure, where the drawing lies and the legend does not, every
  // other pixel each way (a line is four pixels wide).
  const plots::FigureLook paper{.theme = &plots::kPaperTheme, .xInPrice = {}, .dotsPerInch = 0, .textPoints = 0, .linePoints = 0};
  const plots::FigureAxes axes = plots::AxesOf(QString::fromLatin1(c.picture), paper, 20);
  std::unordered_map<QRgb, int> counts;
  for (const plots::LegendEntry& e : axes.legend) counts[e.paper.colour.rgb()] = 0;
  int light = 0, dark = 0, seen = 0, windowBlue = 0;
  for (int y = 0; y < image.height() * 7 / 10; y += 2) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); x += 2) {
      const QRgb colour = row[x];
      const int grey = qGray(colour);
      ++seen;
      light += grey >= 200;
      dark += grey < 128;
      windowBlue += colour == kPlotBackground.rgb();
      if (const auto it = counts.find(colour); it != counts.end()) ++it->second;
    }
  }
  // White around the lines and under them: no dark plot area, nothing of the windows' blue.
  EXPECT_GT(light, seen / 2) << c.picture;
  EXPECT_LT(dark, seen / 5) << c.picture;
  EXPECT_EQ(windowBlue, 0) << c.picture;
  // Each line that matters in its own colour, wide enough at 300 dpi to show it whole, and
  // apart from every other in grey.
  std::vector<int> greys;
  for (const QString& meaning : c.drawn) {
    const plots::LegendEntry* entry = nullptr;
    for (const plots::LegendEntry& e : axes.legend) {
      if (e.meaning == meaning && (entry == nullptr || e.colour == 13)) entry = &e;
    }
    ASSERT_NE(entry, nullptr) << c.picture << ": " << meaning.toStdString();
    EXPECT_GE(counts[entry->paper.colour.rgb()], 15) << c.picture << ": " << meaning.toStdString();
    greys.push_back(qGray(entry->paper.colour.rgb()));
  }
  for (std::size_t a = 0; a < greys.size(); ++a) {
    for (std::size_t b = a + 1; b < greys.size(); ++b) {
      EXPECT_GE(std::abs(greys[a] - greys[b]), 30) << c.picture << ": " << c.drawn[a].toStdString()
                                                   << " and " << c.drawn[b].toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryPaperFigure, ::testing::ValuesIn(PaperCases()),
                         [](const auto& info) { return std::string(info.param.picture); });

// Text and lines are in points: at half the resolution the figure is half the pixels and its
// frame stands in the same place; a size in pixels keeps its pixels and carries the resolution.
TEST_F(BatchPaperFigures, TheResolutionChangesThePixelsNotTheLook) {
  const PaperCase target = PaperCases().front();
  const QImage fine = Plot(target, QStringLiteral("fine.png"), kPaper300);
  const QImage coarse = Plot(target, QStringLiteral("coarse.png"),
                             {"--axes", "--theme", "paper", "--dpi", "150", "--size", "6x4in"});
  ASSERT_EQ(coarse.size(), QSize(900, 600));
  const double fineLeft = FrameLeft(fine);
  EXPECT_GT(fineLeft, 0.05);
  EXPECT_NEAR(FrameLeft(coarse), fineLeft, 0.004);
  // Pixels asked for stay, and the resolution sizes the points: 1200 x 800 at 200 dpi is 6 x 4
  // inches too.
  const QImage pixels = Plot(target, QStringLiteral("pixels.png"),
                             {"--axes", "--theme", "paper", "--dpi", "200", "--size", "1200x800"});
  EXPECT_EQ(pixels.size(), QSize(1200, 800));
  EXPECT_EQ(pixels.dotsPerMeterX(), 7874);
  EXPECT_NEAR(FrameLeft(pixels), fineLeft, 0.004);
  // A PDF's page is the size in inches at any resolution.
  for (const char* dpi : {"150", "300"}) {
    Plot(target, QStringLiteral("inches.pdf"), {"--axes", "--theme", "paper", "--dpi", dpi, "--size", "6x4in"});
    QFile pdf(dir.filePath(QStringLiteral("inches.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains("/MediaBox [0 0 432.000000 288.000000]")) << dpi;
  }
  // Larger text asked for takes more room on the left for the numbers.
  const QImage large = Plot(target, QStringLiteral("large.png"),
                            {"--axes", "--theme", "paper", "--dpi", "150", "--size", "6x4in", "--font-size", "14"});
  EXPECT_GT(FrameLeft(large), fineLeft + 0.02);
}

// The maps figure in the paper theme: every line of the drawing in its SVG, joined where lines
// meet, so that the file stays small; its PDF embeds the figures' font.
TEST_F(BatchPaperFigures, TheMapsFigureStaysSmallWithEveryLine) {
  const PaperCase maps = PaperCases()[1];
  ASSERT_EQ(pricemaps::testing::RunBatchOn({"plot", "maps", File(QStringLiteral("plain.svg"))}).status, 0);
  Plot(maps, QStringLiteral("paper.svg"), {"--axes", "--theme", "paper"});
  Plot(maps, QStringLiteral("paper.pdf"), {"--axes", "--theme", "paper"});
  EXPECT_LT(QFile(dir.filePath(QStringLiteral("paper.svg"))).size(), 200 * 1000);
  EXPECT_LT(QFile(dir.filePath(QStringLiteral("paper.pdf"))).size(), 200 * 1000);
  // The plain figure writes each line as a polyline of its own; the paper one holds at least as
  // many pieces, in far fewer polylines.
  const auto segments = [&](const QString& name) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    static const QRegularExpression polyline(QStringLiteral("<polyline[^>]* points=\"([^\"]*)\""));
    std::pair<long, long> counted{0, 0};
    for (auto it = polyline.globalMatch(svg); it.hasNext();) {
      const QStringList points = it.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      ++counted.first;
      counted.second += points.size() - 1;
    }
    return counted;
  };
  const auto plain = segments(QStringLiteral("plain.svg"));
  const auto paper = segments(QStringLiteral("paper.svg"));
  EXPECT_GT(plain.first, 6000);
  EXPECT_GE(paper.second, plain.second);
  EXPECT_LT(paper.first, plain.first / 5);
  EXPECT_EQ(plots::testing::ParseSvg(dir.filePath(QStringLiteral("paper.svg"))).error, QString());
  const auto fonts = plots::testing::PdfFonts(dir.filePath(QStringLiteral("paper.pdf")));
  ASSERT_FALSE(fonts.empty());
  for (const auto& font : fonts) {
    EXPECT_TRUE(font.embedded) << font.name.toStdString();
    EXPECT_TRUE(font.name.contains(QStringLiteral("DejaVuSans"))) << font.name.toStdString();
  }
}

// The window theme is the default, and keeps the windows' look; the look's options want axes
// and a value of their own kind.
TEST_F(BatchPaperFigures, TheWindowThemeIsTheDefaultAndTheOptionsAreChecked) {
  const PaperCase target = PaperCases().front();
  const QImage window = Plot(target, QStringLiteral("window.png"), {"--axes", "--theme", "window"});
  const QImage standard = Plot(target, QStringLiteral("default.png"), {"--axes"});
  EXPECT_EQ(window, standard);
  EXPECT_EQ(window.pixelColor(window.width() * 3 / 5, window.height() / 3), kPlotBackground);
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"plot", "target", File(QStringLiteral("t.png")), "--theme", "paper"}, "belong to a figure with --axes"},
      {{"plot", "target", File(QStringLiteral("t.png")), "--axes", "--theme", "ink"}, "one of window, paper"},
      {{"plot", "target", File(QStringLiteral("t.png")), "--axes", "--x", "log"}, "one of price, cell"},
      {{"plot", "target", File(QStringLiteral("t.png")), "--dpi", "5"}, "from 10 to 2400"},
      {{"plot", "target", File(QStringLiteral("t.png")), "--axes", "--font-size", "0"}, "above 0"},
      {{"plot", "target", File(QStringLiteral("t.png")), "--axes", "--line-width", "x"}, "above 0"},
      {{"plot", "target", File(QStringLiteral("t.png")), "--size", "30x20in", "--dpi", "300"}, "from 1 to 8000 pixels"},
      {{"plot", "target", File(QStringLiteral("t.png")), "--size", "0x4in"}, "WIDTHxHEIGHTin"},
  };
  for (const auto& c : cases) {
    const auto run = pricemaps::testing::RunBatchOn(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// The x axis of a figure over the price cells is in price in the paper theme, in cells on
// request, and the probabilities start at 0.
TEST_F(BatchPaperFigures, TheTargetIsOverPriceFromZeroUnlessCellsAreAsked) {
  const PaperCase target = PaperCases().front();
  Plot(target, QStringLiteral("price.svg"), {"--axes", "--theme", "paper"});
  Plot(target, QStringLiteral("cells.svg"), {"--axes", "--theme", "paper", "--x", "cell"});
  const QStringList price = plots::testing::SvgTexts(dir.filePath(QStringLiteral("price.svg")));
  const QStringList cells = plots::testing::SvgTexts(dir.filePath(QStringLiteral("cells.svg")));
  EXPECT_TRUE(price.contains(QStringLiteral("price"))) << price.join('|').toStdString();
  EXPECT_TRUE(price.contains(QStringLiteral("20"))) << price.join('|').toStdString();  // KK
  EXPECT_FALSE(price.contains(QStringLiteral("200")));
  EXPECT_TRUE(cells.contains(QStringLiteral("200"))) << cells.join('|').toStdString();
  for (const QStringList& texts : {price, cells}) {
    EXPECT_TRUE(texts.contains(QStringLiteral("0")));
    EXPECT_FALSE(texts.contains(QStringLiteral("-0.005"))) << texts.join('|').toStdString();
  }
}

}  // namespace
}  // namespace pricemaps::batch
