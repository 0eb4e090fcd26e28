// The empirical density window on real widgets: the scale it fixes at load, the two curves it
// draws at the same peak height, and a reshow while it is open.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "support/window_test.h"
#include "plots/palette.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"

namespace pricemaps::ui::testing {
namespace {

constexpr int kCounts = 14, kTarget = 9;

class Form5Test : public BuiltModelTest {
 protected:
  // Counts shaped as a tent over cells 120..180 with its top, `peak`, at cell 150: well away from
  // the peak of the target law, so neither curve hides the other's top.
  void TentCounts(double peak) {
    for (int i = 1; i <= NN; ++i) {
      const double distance = std::abs(i - 150);
      state.empiricalDensity(i) = distance < 30 ? peak * (30 - distance) / 30 : 0;
    }
  }
};

TEST_F(Form5Test, LoadTakesTheLargestCountForItsScaleAndDrawsNothing) {
  TentCounts(1234);
  Form5& form = Open<Form5>();
  EXPECT_EQ(state.empiricalMax, 1234);
  EXPECT_EQ(form.Picture1->ScaleLeft(), -1);
  EXPECT_EQ(form.Picture1->ScaleTop(), 1239);
  EXPECT_EQ(form.Picture1->ScaleRight(), 201);
  EXPECT_EQ(form.Picture1->ScaleBottom(), -1);
  EXPECT_EQ(form.Picture1->LineCount(), 0);
}

TEST_F(Form5Test, BothCurvesPeakAtTheSameHeightFiveCountsBelowTheTop) {
  TentCounts(5000);
  Form5& form = Open<Form5>();
  Click(form.Command1);
  EXPECT_EQ(form.Picture1->LineCount(), 2 * 199);
  const QImage image = form.Picture1->Image();
  const int peakRow = static_cast<int>(form.Picture1->ToPixel(150, 5000).y());
  EXPECT_NEAR(TopRowOf(image, kCounts), peakRow, 1);
  EXPECT_NEAR(TopRowOf(image, kTarget), peakRow, 1);

  // The polylines run from cell 1 to cell 200 and no further.
  int leftmost = image.width(), rightmost = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == PaletteColour(kCounts).rgb() || pixel == PaletteColour(kTarget).rgb()) {
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
    }
  }
  EXPECT_NEAR(leftmost, form.Picture1->ToPixel(1, 0).x(), 1.0);
  EXPECT_NEAR(rightmost, form.Picture1->ToPixel(200, 0).x(), 1.0);

  // "Draw" again draws the same lines over the old ones.
  Click(form.Command1);
  EXPECT_EQ(form.Picture1->LineCount(), 4 * 199);
  EXPECT_EQ(form.Picture1->Image(), image);
}

TEST_F(Form5Test, SimulatedCountsAndTheTargetShareTheirPeakHeight) {
  Form4& prices = windows.Show<Form4>();
  Click(prices.Command6);
  Form5& form = windows.Show<Form5>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Click(form.Command1);
  const QImage image = form.Picture1->Image();
  const int peakRow = static_cast<int>(form.Picture1->ToPixel(0, state.empiricalMax).y());
  EXPECT_NEAR(TopRowOf(image, kTarget), peakRow, 1);
  // Where both peaks share a cell the blue curve lies over the yellow one.
  EXPECT_LE(TopRowOf(image, kCounts), peakRow + 2);
  EXPECT_GE(TopRowOf(image, kCounts), peakRow - 1);
}

TEST_F(Form5Test, ShownAgainWhileOpenItKeepsItsScaleAndClosedItLoadsAfresh) {
  Form4& prices = windows.Show<Form4>();
  Click(prices.Command6);
  Form5* form = windows.Find<Form5>();
  ASSERT_NE(form, nullptr);
  const double firstMax = state.empiricalMax;
  EXPECT_GT(firstMax, 0);

  Click(prices.Command6);
  EXPECT_EQ(windows.Find<Form5>(), form) << "the open window is not loaded again";
  EXPECT_EQ(state.empiricalMax, firstMax);
  EXPECT_EQ(form->Picture1->ScaleTop(), firstMax + 5);
  // The larger counts now reach above the old scale, and the blue curve keeps the old peak.
  Click(form->Command1);
  const QImage image = form->Picture1->Image();
  EXPECT_EQ(TopRowOf(image, kCounts), 0);
  EXPECT_NEAR(TopRowOf(image, kTarget), form->Picture1->ToPixel(0, firstMax).y(), 1);

  Click(form->Command2);
  QApplication::processEvents();
  EXPECT_FALSE(windows.IsLoaded<Form5>());
  Click(prices.Command6);
  double largest = 0;
  for (int i = 1; i <= NN; ++i) largest = std::max(largest, state.empiricalDensity(i));
  EXPECT_EQ(state.empiricalMax, largest);
  EXPECT_GT(state.empiricalMax, firstMax);
  EXPECT_EQ(windows.Get<Form5>().Picture1->ScaleTop(), largest + 5);
}

// The fit figure after "Draw", against a case worked out by hand: a target law of four cells
// .1 .4 .4 .1 and counts 0 3 0 1, whose law 0 .75 0 .25 differs by .1 .35 .4 .15 (sum 1, halved
// .5). Before "Draw" the label is not there; it covers none of the window's own controls.
TEST_F(Form5Test, DrawShowsTheStepsCountedAndTheTotalVariationDistance) {
  for (int i = 1; i <= NN; ++i) {
    state.targetProb(i) = 0;
    state.empiricalDensity(i) = 0;
  }
  const double target[] = {0.1, 0.4, 0.4, 0.1};
  for (int i = 1; i <= 4; ++i) state.targetProb(i) = target[i - 1];
  state.probMax = 0.4;
  state.empiricalDensity(2) = 3;
  state.empiricalDensity(4) = 1;
  Form5& form = Open<Form5>();
  EXPECT_TRUE(form.Label2->isHidden());
  Click(form.Command1);
  EXPECT_TRUE(form.Label2->isVisible());
  EXPECT_EQ(form.Label2->text(), QStringLiteral(" 4 steps counted,  total variation distance 0.5000"));
  const QRect fit = form.Label2->geometry();
  for (QWidget* control : {static_cast<QWidget*>(form.Picture1), static_cast<QWidget*>(form.Command1),
                           static_cast<QWidget*>(form.Command2), static_cast<QWidget*>(form.Label1)}) {
    EXPECT_FALSE(fit.intersects(control->geometry())) << control->objectName().toStdString();
  }
  EXPECT_TRUE(form.rect().contains(fit));
}

}  // namespace
}  // namespace pricemaps::ui::testing
