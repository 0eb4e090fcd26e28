// A plot keeps what was drawn twice, as an image and as a list, and writes either to files; the
// two must always tell the same drawing.

#include "plots/plot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "plots/palette.h"
#include "support/plot_files.h"
#include "support/window_pictures.h"

namespace pricemaps::plots {
namespace {

using testing::DifferingPixels;

using testing::ListedStrokes;
using testing::ReadPdf;
using testing::ReadSvg;

// The number of pixels in which two images differ; images of different sizes differ everywhere.
// A 200 × 100 plot over 0..200 across and 0..100 up, with a little of everything drawn on it:
// lines in several colours and widths, a point, lines partly and wholly outside.
void DrawSampler(Plot& plot) {
  plot.SetBackColour(kPlotBackground);
  plot.SetScale(0, 100, 200, 0);
  plot.Line(10, 50, 60, 50, 14);
  plot.Line(0, 0, 200, 100, 12);
  plot.Line(-50, 10, 250, 90, 11);
  plot.Line(300, 300, 400, 400, 13);
  plot.SetDrawWidth(3);
  plot.Line(20, 80, 180, 70, 15);
  plot.Point(150, 20, 10);
  plot.SetDrawWidth(1);
  plot.Point(30, 30, 9);
}

class PlotTest : public ::testing::Test {
 protected:
  QString File(const QString& name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  Plot plot{QSize(200, 100)};
};

TEST_F(PlotTest, ListsWhatWasDrawnAtThePixelsOfTheImage) {
  DrawSampler(plot);
  const auto& drawn = plot.Primitives();
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_EQ(plot.LineCount(), 5);
  EXPECT_TRUE(plot.ListComplete());
  EXPECT_EQ(drawn[0].kind, Primitive::Kind::kLine);
  EXPECT_EQ(drawn[0].colour, 14);
  EXPECT_EQ(drawn[0].from, QPointF(10, 50));
  EXPECT_EQ(drawn[0].to, QPointF(60, 50));
  EXPECT_EQ(drawn[4].penWidth, 3);
  EXPECT_EQ(drawn[5].kind, Primitive::Kind::kPoint);
  EXPECT_EQ(drawn[5].from, QPointF(150, 80));
  EXPECT_EQ(drawn[6].penWidth, 1);
  // The image shows the same things where the list puts them.
  EXPECT_EQ(plot.PixelColour(35, 50), PaletteColour(14));
  EXPECT_EQ(plot.PixelColour(150, 80), PaletteColour(10));
  EXPECT_EQ(plot.PixelColour(30, 70), PaletteColour(9));

  plot.Clear();
  EXPECT_TRUE(plot.Primitives().empty());
  EXPECT_EQ(plot.LineCount(), 0);
}

TEST_F(PlotTest, SkippedLinesAreNeitherPaintedNorListed) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  plot.SetScale(0, 100, 200, 0);
  plot.Line(nan, 0, 10, 10, 15);
  plot.Line(0, 0, 10, inf, 15);
  plot.Line(3e38f, 0, 0, 0, 15);  // beyond the pixel limit
  plot.Point(nan, 1, 15);
  EXPECT_TRUE(plot.Primitives().empty());
  EXPECT_EQ(plot.LineCount(), 0);
}

TEST_F(PlotTest, PressesComeBackInSinglePrecisionAndStayFinite) {
  plot.SetScale(-0.005, 1, 1.005, 0);
  const UserPoint p = plot.PressAt(QPointF(100, 25));
  EXPECT_FLOAT_EQ(p.x, static_cast<float>(-0.005 + 100.0 / 200.0 * 1.01));
  EXPECT_FLOAT_EQ(p.y, 0.75f);
  plot.SetScale(-1e308, 1e308, 1e308, -1e308);
  const UserPoint corner = plot.PressAt(QPointF(0, 0));
  EXPECT_EQ(corner.x, -std::numeric_limits<float>::max());
  EXPECT_EQ(corner.y, std::numeric_limits<float>::max());
}

// The files are painted by the code that paints the image: replayed at twice the size, the list
// gives pixel for pixel what the image of a plot at device pixel ratio 2 holds.
TEST_F(PlotTest, AReplayAtAnySizeIsTheImageAtThatSize) {
  DrawSampler(plot);
  ASSERT_TRUE(plot.WritePng(File("own.png")));
  EXPECT_EQ(DifferingPixels(QImage(File("own.png")), plot.Image()), 0);

  Plot sharp(QSize(200, 100), 2);
  DrawSampler(sharp);
  ASSERT_EQ(sharp.Image().size(), QSize(400, 200));
  ASSERT_TRUE(plot.WritePng(File("double.png"), QSize(400, 200)));
  EXPECT_EQ(DifferingPixels(QImage(File("double.png")), sharp.Image()), 0);
}

TEST_F(PlotTest, WhatAResizeCutOffStaysCutOffInTheFiles) {
  plot.SetBackColour(kPlotBackground);
  plot.SetScale(0, 100, 200, 0);
  plot.Line(0, 50, 200, 50, 14);  // the whole width
  plot.Resize(QSize(100, 100), 1);
  plot.Resize(QSize(300, 100), 1);
  plot.SetScale(0, 100, 300, 0);
  plot.Line(0, 20, 300, 20, 15);
  ASSERT_EQ(plot.PixelColour(150, 50), kPlotBackground);  // lost at the narrowing
  ASSERT_EQ(plot.PixelColour(50, 50), PaletteColour(14));
  ASSERT_TRUE(plot.WritePng(File("cut.png"), QSize(300, 100)));
  ASSERT_TRUE(plot.WritePng(File("cut2.png"), QSize(600, 200)));
  Plot same(QSize(300, 100));
  same.SetBackColour(kPlotBackground);
  same.SetScale(0, 100, 300, 0);
  same.Line(0, 50, 99, 50, 14);
  same.Line(0, 20, 300, 20, 15);
  EXPECT_EQ(DifferingPixels(QImage(File("cut.png")), same.Image()), 0);
  const QImage twice(File("cut2.png"));
  EXPECT_EQ(twice.pixelColor(100, 100), PaletteColour(14));
  EXPECT_EQ(twice.pixelColor(300, 100), kPlotBackground);
  EXPECT_EQ(twice.pixelColor(500, 160), PaletteColour(15));
}

TEST_F(PlotTest, VectorFilesHoldTheListedStrokesInOrder) {
  DrawSampler(plot);
  const testing::Strokes listed = ListedStrokes(plot);
  ASSERT_TRUE(plot.WriteSvg(File("s.svg")));
  ASSERT_TRUE(plot.WritePdf(File("s.pdf"), QSize(400, 200)));
  const testing::SvgFigure svg = ReadSvg(File("s.svg"));
  ASSERT_TRUE(svg.valid);
  EXPECT_EQ(svg.viewBox, "0 0 200 100");
  EXPECT_EQ(svg.background, kPlotBackground);
  EXPECT_EQ(svg.strokes.lines, listed.lines);
  EXPECT_EQ(svg.strokes.points, listed.points);
  const testing::PdfFigure pdf = ReadPdf(File("s.pdf"));
  EXPECT_EQ(pdf.header, "%PDF-");
  EXPECT_EQ(pdf.pages, 1);
  EXPECT_EQ(pdf.mediaBox, "[0 0 400 200]");
  EXPECT_EQ(pdf.strokes.lines, listed.lines);
  EXPECT_EQ(pdf.strokes.points, listed.points);
}

TEST_F(PlotTest, AFixedPictureIsListedAndWrittenAsAPicture) {
  QImage picture(50, 20, QImage::Format_RGB32);
  picture.fill(kPaleYellow);
  plot.SetBackColour(kWindowGreen);
  plot.DrawPicture(picture);
  ASSERT_EQ(plot.Pictures().size(), 1u);
  EXPECT_EQ(plot.PixelColour(49, 19), kPaleYellow);
  EXPECT_EQ(plot.PixelColour(50, 19), kWindowGreen);
  ASSERT_TRUE(plot.WritePng(File("p.png"), QSize(400, 200)));
  EXPECT_EQ(QImage(File("p.png")).pixelColor(99, 39), kPaleYellow);
  EXPECT_EQ(QImage(File("p.png")).pixelColor(101, 41), kWindowGreen);
  ASSERT_TRUE(plot.WriteSvg(File("p.svg")));
  EXPECT_EQ(ReadSvg(File("p.svg")).strokes.images, 1);
}

// A file that cannot be written says so and why, and leaves nothing behind.
TEST_F(PlotTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
  DrawSampler(plot);
  const QString missing = File("no-such-folder/plot");
  for (const auto& write : {&Plot::WritePng, &Plot::WriteSvg, &Plot::WritePdf}) {
    const Outcome written = (plot.*write)(missing, QSize());
    EXPECT_FALSE(written);
    EXPECT_NE(written.reason.find("Cannot write " + missing.toStdString() + ": "), std::string::npos)
        << written.reason;
    EXPECT_FALSE(QFile::exists(missing));
    const Outcome empty = (plot.*write)(File("empty"), QSize(0, 10));
    EXPECT_FALSE(empty);
    EXPECT_FALSE(QFile::exists(File("empty")));
  }
  // A folder of that name in the way.
  QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
  const Outcome refused = plot.WritePng(File("folder.png"));
  EXPECT_FALSE(refused);
  EXPECT_FALSE(refused.reason.empty());
}

// A figure is saved as a run file is: a link is written through and stays a link, a file keeps
// its mode, and a pipe of that name is never replaced by a plain file.
TEST_F(PlotTest, FilesAreReplacedAsARunFileIs) {
  DrawSampler(plot);
  const auto mode = [](const QString& path) {
    struct stat info {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode;
  };
  for (const auto& write : {&Plot::WritePng, &Plot::WriteSvg, &Plot::WritePdf}) {
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    ASSERT_EQ(symlink("drawn", QFile::encodeName(File("link")).constData()), 0);
    ASSERT_TRUE((plot.*write)(File("link"), QSize()));
    EXPECT_TRUE(S_ISLNK(mode(File("link"))));
    EXPECT_GT(QFileInfo(File("drawn")).size(), 0);

    QFile kept(File("kept"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    ASSERT_EQ(chmod(QFile::encodeName(File("kept")).constData(), 0640), 0);
    ASSERT_TRUE((plot.*write)(File("kept"), QSize()));
    EXPECT_EQ(mode(File("kept")) & 07777, 0640u);
    EXPECT_GT(QFileInfo(File("kept")).size(), 0);

    ASSERT_EQ(mkfifo(QFile::encodeName(File("pipe")).constData(), 0644), 0);
    const Outcome refused = (plot.*write)(File("pipe"), QSize());
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.shortReason, "Not saved: not a regular file");
    EXPECT_TRUE(S_ISFIFO(mode(File("pipe"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 4)
        << "a temporary file was left behind";
  }
}

}  // namespace
}  // namespace pricemaps::plots
