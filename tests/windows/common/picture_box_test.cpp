/*
 * Checks a widget that draws into an image of its own and keeps it through repaints, hiding and
 * resizing. SetScale fixes how user coordinates map to pixels; Line and Point draw through that
 * mapping, and mouse presses travel it backwards to the handler. The tests draw, then read the
 * result back through PixelColour, Image and LineCount. The fixture sets a background and a
 * one-to-one scale first, so that expected pixels follow directly from the arguments.
 */
#include "windows/common/picture_box.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

#include "plots/palette.h"
#include "support/window_test.h"

namespace pricemaps::ui {
namespace {

// A 201 × 101 picture with user coordinates 0..200 across and 100 (top) .. 0 (bottom), so one
// user unit is one pixel across and one pixel up.
class PictureBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.resize(200, 100);
    box.SetBackColour(kPlotBackground);
    // The arguments are left, top, right, bottom. With the top at 100 and the bottom at 0, y grows
    // upwards: user (50, 25) lies at pixel (50, 75).
    box.SetScale(0, 100, 200, 0);
  }
  QColor At(int x, int y) const { return box.PixelColour(x, y); }
  int CountColour(const QColor& colour) const { return testing::CountPixels(box.Image(), colour); }
  PictureBox box;
};

TEST_F(PictureBoxTest, MapsUserCoordinatesLikeTheClassicPictureBox) {
  EXPECT_EQ(box.ToPixel(0, 100), QPointF(0, 0));
  // The right and bottom ends of the scale fall on column 200 and row 100, one past the last pixel
  // of a box 200 by 100.
  EXPECT_EQ(box.ToPixel(200, 0), QPointF(200, 100));
  EXPECT_EQ(box.ToPixel(50, 25), QPointF(50, 75));
  EXPECT_EQ(box.ToUser(QPointF(50, 75)), QPointF(50, 25));

  // An offset, reversed scale: left 10, right -10 maps x = 0 to the middle.
  box.SetScale(10, 1, -10, -1);
  // (0 - 10) / (-10 - 10) is 0.5, half of the 200 pixels; for y, (0 - 1) / (-1 - 1) gives half of
  // 100 in the same way.
  EXPECT_DOUBLE_EQ(box.ToPixel(0, 0).x(), 100);
  EXPECT_DOUBLE_EQ(box.ToPixel(0, 0).y(), 50);
  EXPECT_DOUBLE_EQ(box.ToPixel(-10, -1).x(), 200);
  EXPECT_DOUBLE_EQ(box.ToPixel(-10, -1).y(), 100);
}

TEST_F(PictureBoxTest, AZeroWidthScaleDoesNotDivideByZero) {
  box.SetScale(5, 3, 5, 3);
  const QPointF p = box.ToPixel(7, 1);
  // With no extent in either direction a user point lands on the origin, so the line below shrinks
  // to a dot there but still counts as a line.
  EXPECT_EQ(p, QPointF(0, 0));
  box.Line(5, 3, 7, 1, 15);
  EXPECT_EQ(box.LineCount(), 1);
  EXPECT_EQ(At(0, 0), PaletteColour(15));
}

TEST_F(PictureBoxTest, DrawsLinesAndPointsInPaletteColoursWithoutBlending) {
  box.Line(10, 50, 60, 50, 14);  // horizontal, pixel row 50
  EXPECT_EQ(At(10, 50), PaletteColour(14));
  EXPECT_EQ(At(35, 50), PaletteColour(14));
  EXPECT_EQ(At(59, 50), PaletteColour(14));
  EXPECT_EQ(At(35, 49), kPlotBackground);
  EXPECT_EQ(At(35, 51), kPlotBackground);
  EXPECT_EQ(At(70, 50), kPlotBackground);
  // Antialiasing off: only background and the line colour occur.
  box.Line(0, 0, 200, 100, 12);
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x) {
      const QColor c = At(x, y);
      ASSERT_TRUE(c == kPlotBackground || c == PaletteColour(14) || c == PaletteColour(12))
          << x << "," << y;
    }
  box.Point(150, 20, 10);
  EXPECT_EQ(At(150, 80), PaletteColour(10));
  // Point painted a pixel but left the count at the two lines.
  EXPECT_EQ(box.LineCount(), 2);
}

TEST_F(PictureBoxTest, PenWidthThickensLines) {
  box.Line(20, 50, 80, 50, 15);
  const int thin = CountColour(PaletteColour(15));
  box.Clear();
  box.SetDrawWidth(3);
  box.Line(20, 50, 80, 50, 15);
  const int thick = CountColour(PaletteColour(15));
  // A pen of 3 covers three rows, less a few pixels of slack at the ends: a thin line of 61 pixels
  // asks for at least 177.
  EXPECT_GE(thick, 3 * thin - 6);
  EXPECT_EQ(At(50, 49), PaletteColour(15));
  EXPECT_EQ(At(50, 51), PaletteColour(15));
  box.SetDrawWidth(0);
  EXPECT_EQ(box.DrawWidth(), 1);
}

TEST_F(PictureBoxTest, SkipsLinesWithNonFiniteEnds) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The last entry is finite as a float but lies some 3e38 pixels out on this scale, and it is
  // refused like the others.
  const std::vector<std::array<float, 4>> bad = {
      {nan, 0, 10, 10}, {0, nan, 10, 10}, {0, 0, inf, 10}, {0, 0, 10, -inf}, {3e38f, 0, 0, 0}};
  for (const auto& l : bad) box.Line(l[0], l[1], l[2], l[3], 15);
  box.Point(nan, 5, 15);
  EXPECT_EQ(box.LineCount(), 0);
  EXPECT_EQ(CountColour(kPlotBackground), box.width() * box.height());
  // A scale made of NaN draws nothing either.
  box.SetScale(std::nan(""), 1, 0, 0);
  box.Line(1, 1, 2, 2, 15);
  EXPECT_EQ(box.LineCount(), 0);
}

TEST_F(PictureBoxTest, ClearRestartsTheDrawingAndTheCount) {
  box.Line(0, 50, 200, 50, 15);
  ASSERT_EQ(box.LineCount(), 1);
  box.Clear();
  EXPECT_EQ(box.LineCount(), 0);
  EXPECT_EQ(CountColour(kPlotBackground), box.width() * box.height());
}

TEST_F(PictureBoxTest, KeepsItsDrawingWhenRepaintedAndResized) {
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  box.Line(10, 50, 60, 50, 14);
  box.repaint();
  const QImage shown = box.grab().toImage();
  EXPECT_EQ(shown.pixelColor(30, 50), PaletteColour(14));
  EXPECT_EQ(shown.pixelColor(30, 20), kPlotBackground);
  box.hide();
  box.show();
  box.repaint();
  EXPECT_EQ(box.grab().toImage().pixelColor(30, 50), PaletteColour(14));
  box.resize(300, 150);
  // The old drawing stays at its pixels instead of being stretched, and (250, 120), outside the
  // former 200 by 100, is filled with the background.
  EXPECT_EQ(box.PixelColour(30, 50), PaletteColour(14));
  EXPECT_EQ(box.PixelColour(250, 120), kPlotBackground);
}

TEST_F(PictureBoxTest, DrawingBeforeTheFirstShowIsKept) {
  PictureBox hidden;
  hidden.setGeometry(0, 0, 120, 80);  // never shown: Qt delays its resize event
  hidden.SetBackColour(kPlotBackground);
  hidden.SetScale(0, 80, 120, 0);
  hidden.Line(0, 40, 120, 40, 14);
  EXPECT_EQ(hidden.Image().size(), QSize(120, 80) * hidden.devicePixelRatioF());
  EXPECT_EQ(hidden.PixelColour(60, 40), PaletteColour(14));
}

TEST_F(PictureBoxTest, ReportsMousePressesInUserCoordinates) {
  box.SetScale(-0.005, 1, 1.005, 0);
  struct Press {
    Qt::MouseButton button;
    float x, y;
  };
  std::vector<Press> presses;
  box.SetMouseDownHandler([&](Qt::MouseButton b, float x, float y) { presses.push_back({b, x, y}); });
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(100, 25));
  QTest::mouseClick(&box, Qt::RightButton, Qt::NoModifier, QPoint(0, 100));
  // A click is a press and a release, so two entries for two clicks show that releases are not
  // reported.
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0].button, Qt::LeftButton);
  // Column 100 of 200 is halfway along a scale 1.01 wide: -0.005 + 0.505 = 0.5.
  EXPECT_FLOAT_EQ(presses[0].x, static_cast<float>(-0.005 + 100.0 / 200.0 * 1.01));
  EXPECT_FLOAT_EQ(presses[0].y, 0.75f);
  EXPECT_EQ(presses[1].button, Qt::RightButton);
  EXPECT_FLOAT_EQ(presses[1].x, -0.005f);
  EXPECT_FLOAT_EQ(presses[1].y, 0.0f);
}

// A scale of enormous numbers puts a press beyond what single precision holds: the handler gets
// the largest float of that sign, never an undefined conversion.
TEST_F(PictureBoxTest, PressesBeyondSinglePrecisionReachTheHandlerAsTheLargestFloat) {
  // The span of 2e308 is itself beyond the largest double, about 1.8e308. Subtracting the ends
  // directly would give infinity, and infinity times the fraction 0 at the first pixel is NaN.
  box.SetScale(-1e308, 1e308, 1e308, -1e308);
  std::vector<float> xs, ys;
  box.SetMouseDownHandler([&](Qt::MouseButton, float x, float y) {
    xs.push_back(x);
    ys.push_back(y);
  });
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(0, 0));
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(199, 99));
  ASSERT_EQ(xs.size(), 2u);
  constexpr float kMax = std::numeric_limits<float>::max();
  EXPECT_EQ(xs[0], -kMax);
  EXPECT_EQ(ys[0], kMax);
  EXPECT_EQ(xs[1], kMax);
  EXPECT_EQ(ys[1], -kMax);
}

// A read-out wider than its picture breaks its lines where its fields part, so that the whole of
// it stays on the picture; what it tells is unchanged.
TEST_F(PictureBoxTest, AReadOutWiderThanThePictureBreaksBetweenItsFields) {
  const QString told = QStringLiteral(
      "cell 100   count 1490   counted probability 0.004966666666666667   target probability "
      "0.005298620058564071\npointer: cell 100   count 1002");
  box.SetFigure(QStringLiteral("wide"),
                [&told](const plots::Plot&, const plots::PointerPoint&) { return told; },
                PictureBox::FigureMenu::kShortcutsOnly);
  // As narrow as the fields allow: the longest field alone is some 200 pixels wide.
  box.resize(360, 100);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QTest::mouseMove(&box, QPoint(20, 50));
  EXPECT_EQ(box.ShownReadOut(), told);
  const auto* label = box.findChild<QLabel*>(QStringLiteral("readOut"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(box.rect().contains(label->geometry())) << label->geometry().width();
  QString joined = label->text();
  // The told text has one line break of its own, so more than one means that breaks were added.
  EXPECT_GT(joined.count(QLatin1Char('\n')), 1);
  // An added break takes the place of the three blanks between fields and indents the next line by
  // two. The break before "pointer:" has no blanks after it and survives the replacement, so
  // undoing the others must give the told text again.
  joined.replace(QStringLiteral("\n  "), QStringLiteral("   "));
  EXPECT_EQ(joined, told);
  // A read-out that fits keeps its two lines.
  box.resize(1200, 100);
  QTest::mouseMove(&box, QPoint(30, 50));
  EXPECT_EQ(label->text(), told);
}

}  // namespace
}  // namespace pricemaps::ui
