#include "plots/framed_figure.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "plots/figure_description.h"
#include "plots/palette.h"
#include "plots/plot.h"
#include "support/framed_files.h"

namespace pricemaps::plots {
namespace {

using testing::ParseSvg;
using testing::ParsedSvg;

// The numbers of a path of a trillion steps are thirteen digits wide: fewer of them stand along
// the bottom, and they do not run into each other.
TEST(FramedFigure, WideTickLabelsThinOutInsteadOfOverlapping) {
  for (const double last : {1000.0, 1e6, 1e12}) {
    Plot plot(QSize(600, 300));
    plot.SetScale(-0.005, 20.005, last + 0.005, -0.005);
    const FrameTicks ticks = TicksOfFrame(plot, AxesOf(QStringLiteral("price_paths")), QSizeF(600, 300));
    ASSERT_GE(ticks.x.size(), 2u) << last;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);  // the figure's font at 600 x 300: 300 / 35
    const QFontMetricsF fm(font);
    double widths = 0;
    for (const AxisTick& t : ticks.x) widths += fm.horizontalAdvance(t.label) + fm.height();
    EXPECT_LE(widths, 600) << last;
    EXPECT_EQ(ticks.x.back().label, last == 1e12 ? QStringLiteral("1000000000000") : ticks.x.back().label);
  }
}

// However small the figure, every format is written and nothing breaks.
TEST(FramedFigure, AnySizeIsWritten) {
  QTemporaryDir dir;
  Plot plot(QSize(200, 100));
  plot.SetBackColour(kPlotBackground);
  plot.SetScale(0, 1, 1, 0);
  plot.Line(0, 0, 1, 1, 14);
  FigureAxes axes = AxesOf(QStringLiteral("map_graphs"));
  axes.title = QStringLiteral("small");
  for (const QSize size : {QSize(1, 1), QSize(40, 30), QSize(3000, 80), QSize(80, 3000)}) {
    for (const char* name : {"f.png", "f.svg", "f.pdf"}) {
      const QString path = dir.filePath(QString::fromLatin1(name));
      const Outcome written = WriteFramedFigure(plot, axes, path, size);
      EXPECT_TRUE(written.ok) << name << " " << size.width() << "x" << size.height() << ": " << written.reason;
      EXPECT_GT(QFile(path).size(), 0) << name;
    }
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("f.png"))).size(), size);
  }
  // Another extension writes nothing and says why.
  EXPECT_FALSE(WriteFramedFigure(plot, axes, dir.filePath(QStringLiteral("f.txt"))).ok);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("f.txt"))));
}

// Any title, and any file name, leaves the SVG well-formed XML: what XML cannot hold is drawn as
// the replacement character, what it can is written so that a parser reads it back as given.
TEST(FramedFigure, TheSvgIsWellFormedWhateverTheTitleAndName) {
  QTemporaryDir dir;
  Plot plot(QSize(300, 200));
  plot.SetBackColour(kPlotBackground);
  plot.SetScale(0, 1, 1, 0);
  plot.Line(0, 0, 1, 1, 14);
  const QString r{QChar(QChar::ReplacementCharacter)};
  const struct {
    QString title, shown;
  } cases[] = {
      {QStringLiteral("a\x01" "b"), QStringLiteral("a") + r + QStringLiteral("b")},
      {QString(QChar(0)) + QChar(8) + QChar(0xb) + QChar(0xc) + QChar(0x1f), r + r + r + r + r},
      {QStringLiteral("<b> & \"q\" 'a' ]]>"), QStringLiteral("<b> & \"q\" 'a' ]]>")},
      {QString::fromUtf16(u"x\uFFFE\uFFFFy"), QStringLiteral("x") + r + r + QStringLiteral("y")},
      {QStringLiteral("half ") + QChar(0xD800) + QStringLiteral(" pair"), QStringLiteral("half ") + r + QStringLiteral(" pair")},
      {QString::fromUtf16(u"whole \U0001F600 pair"), QString::fromUtf16(u"whole \U0001F600 pair")},
  };
  for (const auto& c : cases) {
    FigureAxes axes = AxesOf(QStringLiteral("map_graphs"));
    axes.title = c.title;
    axes.x.title = c.title;
    const std::string path = dir.path().toStdString() + "/name &<\x01>.svg";
    ASSERT_TRUE(WriteFramedFigure(plot, axes, path).ok);
    const ParsedSvg svg = ParseSvg(QString::fromStdString(path));
    EXPECT_EQ(svg.error, QString()) << c.shown.toStdString();
    EXPECT_EQ(svg.title, QStringLiteral("name &<") + r + QStringLiteral(">"));
    EXPECT_EQ(svg.texts.count(c.shown), 2) << c.shown.toStdString() << " in " << svg.texts.join('|').toStdString();
  }
}

}  // namespace
}  // namespace pricemaps::plots
