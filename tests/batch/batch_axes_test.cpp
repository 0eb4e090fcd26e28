// The plot command's figures with axes: their ticks, titles and legends as text in the SVG, the
// PDF's fonts embedded, the PNG at the size asked for, and the options refused where they do
// not belong.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "support/batch_run.h"
#include "plots/figure_description.h"
#include "support/framed_files.h"
#include "plots/palette.h"

namespace pricemaps::batch {
namespace {

using plots::testing::ParseSvg;
using plots::testing::PdfFonts;
using plots::testing::SvgTexts;

// One run of the plot command and the texts its SVG has to hold. The test adds the output file,
// --axes and a title to args, so a row gives only the kind and its own options.
struct AxesCase {
  std::vector<std::string> args;  // after "plot", before the file
  // This goes to plots::AxesOf and can differ from the word typed on the command line: "target"
  // draws the figure "lognormal", and "coefficients" draws "c_coefficients" unless option d is
  // given.
  const char* figure;             // the figure's name, which names its axes
  // A selection, not the full set: extra labels in the SVG do not fail the test. The labels of
  // both axes share this one list.
  QStringList ticks;              // tick labels the figure must show
  QStringList legend;             // legend meanings it must show
};

// A kind that takes a choice has a row for its default and one for a chosen value, so that the
// legend is seen to follow the choice: "maps" names both maps, "--maps up" only the up map and the
// diagonal.
std::vector<AxesCase> Cases() {
  return {
      {{"target"}, "lognormal", {"0", "50", "100", "150", "200", "0.005", "0.01"},
       {"cell probability"}},
      {{"maps"}, "map_graphs", {"0", "0.2", "0.4", "0.6", "0.8", "1"}, {"up map", "down map", "diagonal"}},
      {{"maps", "--maps", "up"}, "map_graphs", {"0", "0.2", "1"}, {"up map", "diagonal"}},
      {{"path", "500"}, "price_paths", {"0", "100", "200", "300", "400", "500", "5", "10", "15", "20"},
       {"price path"}},
      {{"density", "20000"}, "empirical_density", {"0", "50", "100", "150", "200"}, {"visits counted"}},
      {{"upprob"}, "up_probability", {"0", "5", "10", "15", "20", "0.2", "0.4", "1"},
       {"probUp", "smallest and largest admissible up probability"}},
      {{"coefficients"}, "c_coefficients", {"1", "0", "0.05", "0.1", "0.5", "1"}, {"c of the column"}},
      {{"coefficients", "--coefficients", "d"}, "d_coefficients", {"1", "0", "0.2", "0.6", "1"},
       {"d of the column"}},
  };
}

class BatchAxes : public ::testing::Test {
 protected:
  // The path as a std::string for the tool's arguments; the Qt readers take dir.filePath directly.
  // Each test has its own fixture and so its own directory, but runs within one test that use the
  // same name overwrite each other's file.
  std::string File(const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
  QTemporaryDir dir;
};

TEST_F(BatchAxes, TheSvgHoldsTheTicksTitlesAndLegendAsText) {
  for (const AxesCase& c : Cases()) {
    std::vector<std::string> args{"plot"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The title is a single argument with a comma and spaces in it, and has to arrive whole.
    args.insert(args.end(), {File("axes.svg"), "--axes", "--title", "A title, with commas"});
    const auto run = pricemaps::testing::RunBatchOn(args);
    // Every case writes axes.svg, so going on after a failed run could read the figure of the case
    // before.
    ASSERT_EQ(run.status, 0) << c.figure << ": " << run.err;
    EXPECT_EQ(run.out, "");
    const QStringList texts = SvgTexts(dir.filePath(QStringLiteral("axes.svg")));
    const plots::FigureAxes axes = plots::AxesOf(QString::fromLatin1(c.figure));
    // The list is searched for a whole text, not for a part of one: the tick "0" is not found in
    // "100".
    EXPECT_TRUE(texts.contains(axes.x.title)) << c.figure << ": " << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(axes.y.title)) << c.figure << ": " << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("A title, with commas"))) << c.figure;
    for (const QString& tick : c.ticks) {
      EXPECT_TRUE(texts.contains(tick)) << c.figure << ": tick " << tick.toStdString() << " in "
                                        << texts.join('|').toStdString();
    }
    for (const QString& meaning : c.legend) {
      EXPECT_TRUE(texts.contains(meaning)) << c.figure << ": " << meaning.toStdString();
    }
    // A colour the drawing does not use is not named.
    if (c.args.size() == 3 && c.args[2] == "up") {
      EXPECT_FALSE(texts.contains(QStringLiteral("down map")));
    }
  }
}

// A title typed with a control character in it leaves the SVG well-formed XML.
TEST_F(BatchAxes, ATitleWithAControlCharacterLeavesTheSvgWellFormed) {
  // The title holds a bell, which XML 1.0 does not allow even when escaped, and & and <, which
  // need escaping.
  const auto run = pricemaps::testing::RunBatchOn(
      {"plot", "target", File("control.svg"), "--axes", "--title", "bell\a & <b>"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto svg = ParseSvg(dir.filePath(QStringLiteral("control.svg")));
  EXPECT_EQ(svg.error, QString());
  // The parser has undone the escapes, so & and <b> read as typed, while the bell has become the
  // replacement character U+FFFD.
  EXPECT_TRUE(svg.texts.contains(QStringLiteral("bell\uFFFD & <b>"))) << svg.texts.join('|').toStdString();
}

TEST_F(BatchAxes, ThePlainFigureHasNoText) {
  const auto run = pricemaps::testing::RunBatchOn({"plot", "target", File("plain.svg")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(SvgTexts(dir.filePath(QStringLiteral("plain.svg"))).isEmpty());
}

TEST_F(BatchAxes, ThePdfEmbedsItsFontsAndThePngTakesTheSizeAskedFor) {
  for (const char* size : {"300x200", "1600x900", "601x153"}) {
    const auto pdf = pricemaps::testing::RunBatchOn(
        {"plot", "upprob", File("axes.pdf"), "--axes", "--size", size, "--title", "probUp"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const auto fonts = PdfFonts(dir.filePath(QStringLiteral("axes.pdf")));
    // Without this an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(fonts.empty()) << size << ": pdffonts lists no font";
    for (const auto& font : fonts) EXPECT_TRUE(font.embedded) << size << ": " << font.name.toStdString();

    const auto png = pricemaps::testing::RunBatchOn({"plot", "upprob", File("axes.png"), "--axes", "--size", size});
    ASSERT_EQ(png.status, 0) << png.err;
    const QImage image(dir.filePath(QStringLiteral("axes.png")));
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size, "%dx%d", &w, &h), 2);
    EXPECT_EQ(image.size(), QSize(w, h)) << size;
    // White paper around, the plot's own background within.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255)) << size;
    // The point must lie inside the axes and off every line at each size: for 300x200 it is (180,
    // 66), for 601x153 it is (360, 51).
    EXPECT_EQ(image.pixelColor(w * 3 / 5, h / 3), kPlotBackground) << size;
  }
}

TEST_F(BatchAxes, OptionsThatDoNotBelongAreRefused) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"plot", "target", "t.png", "--title", "x"}, "--title belongs to a figure with --axes"},
      {{"plot", "target", "t.png", "--axes=yes"}, "--axes takes no value"},
      {{"path", "5", "--axes"}, "an option of the plot command only"},
      {{"plot", "target", "t.png", "--axes", "--title"}, "missing value"},
  };
  for (const auto& c : cases) {
    const auto run = pricemaps::testing::RunBatchOn(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    // Only part of the error text is matched, so the wording around it is free to change.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // Before the command as well as after it.
  const auto before = pricemaps::testing::RunBatchOn({"--axes", "--title", "T", "plot", "target", File("b.svg")});
  EXPECT_EQ(before.status, 0) << before.err;
  // Finding the title shows that both --axes and --title took effect, since a title without --axes
  // is refused.
  EXPECT_TRUE(SvgTexts(dir.filePath(QStringLiteral("b.svg"))).contains(QStringLiteral("T")));
}

}  // namespace
}  // namespace pricemaps::batch
