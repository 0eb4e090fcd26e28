// The map graphs window on real widgets: its x-range from the boxes and the mouse, the y-range and
// the grid it derives, the colours of the three curves, and what does not redraw.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "maps/map_evaluation.h"
#include "support/window_test.h"
#include "windows/common/number_text.h"
#include "plots/palette.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"

namespace pricemaps::ui::testing {
namespace {

constexpr int kGrid = 9, kUp = 14, kDown = 15, kDiagonal = 12;

class Form3Test : public BuiltModelTest {
 protected:
  static void Draw(Form3& form) { Click(form.Command1); }

  // Pixel columns (rows) that are grid-blue over most of the picture's height (width): the
  // vertical (horizontal) grid lines, which run across the whole plotted range.
  static int GridColumns(const QImage& image) {
    int lines = 0;
    for (int x = 0; x < image.width(); ++x) {
      int blue = 0;
      for (int y = 0; y < image.height(); ++y) blue += image.pixel(x, y) == PaletteColour(kGrid).rgb();
      lines += blue > image.height() * 8 / 10;
    }
    return lines;
  }
  static int GridRows(const QImage& image) {
    int lines = 0;
    for (int y = 0; y < image.height(); ++y) {
      int blue = 0;
      for (int x = 0; x < image.width(); ++x) blue += image.pixel(x, y) == PaletteColour(kGrid).rgb();
      lines += blue > image.width() * 8 / 10;
    }
    return lines;
  }
};

TEST_F(Form3Test, LoadFillsTheBoxesSelectsBothAndDrawsNothing) {
  state.minX = 0.25;
  state.maxX = 0.75;
  Form3& form = Open<Form3>();
  EXPECT_EQ(form.Text3->text(), "0.25");
  EXPECT_EQ(form.Text1->text(), "0.75");
  EXPECT_TRUE(form.Option1->isChecked());
  EXPECT_FALSE(form.Option2->isChecked());
  EXPECT_EQ(state.mapChoice, "Both");
  EXPECT_EQ(form.Picture1->LineCount(), 0);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleLeft(), 0.245);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleTop(), 1.005);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleRight(), 0.755);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleBottom(), -0.005);
  EXPECT_TRUE(form.Command3->isEnabled());
}

struct RangeCase {
  const char* minText;
  const char* maxText;
  double minY, maxY;
  int vertical, horizontal;  // grid lines drawn
  // A vertical line at exactly max x + 0.005 is drawn on the right edge, just outside the image.
  int verticalOnRightEdge = 0;
};

class Form3RangeTest : public Form3Test, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(Form3RangeTest, TheValueRangeAndTheGridFollowTheTypedRange) {
  const RangeCase& c = GetParam();
  Form3& form = Open<Form3>();
  TypeInto(form.Text3, c.minText);
  TypeInto(form.Text1, c.maxText);
  EXPECT_DOUBLE_EQ(state.minX, ReadNumber(c.minText));
  EXPECT_DOUBLE_EQ(state.maxX, ReadNumber(c.maxText));
  Draw(form);

  EXPECT_NEAR(state.minY, c.minY, 1e-12);
  EXPECT_NEAR(state.maxY, c.maxY, 1e-12);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleTop(), state.maxY + 0.005);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleBottom(), state.minY - 0.005);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleLeft(), state.minX - 0.005);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleRight(), state.maxX + 0.005);
  // Both maps and the diagonal, 2000 pieces each, over the grid.
  EXPECT_EQ(form.Picture1->LineCount(), c.vertical + c.horizontal + 3 * Form3::kPieces);
  const QImage image = form.Picture1->Image();
  EXPECT_EQ(GridColumns(image), c.vertical - c.verticalOnRightEdge);
  EXPECT_EQ(GridRows(image), c.horizontal);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, Form3RangeTest,
    ::testing::Values(RangeCase{"0", "1", 0, 1, 201, 201},
                      RangeCase{"0.401", "0.499", 0.336, 0.564, 20, 46},
                      // Every bound met with equality: the lines at 0.2 and 0.135 (the lower
                      // ends, no margin) and at 0.5 and 0.565 (the upper ends plus 0.005) count.
                      RangeCase{"0.2", "0.495", 0.135, 0.56, 61, 87, 1}),
    [](const auto& info) { return TestNameOf(std::string(info.param.minText) + " to " + info.param.maxText); });

TEST_F(Form3Test, AReversedRangeDrawsRightToLeftAndAnEmptyOneDrawsPoints) {
  Form3& form = Open<Form3>();
  TypeInto(form.Text3, "0.6");
  TypeInto(form.Text1, "0.4");
  Draw(form);
  // min x right of max x: the scale runs from right to left and no grid line passes the tests.
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleLeft(), 0.595);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleRight(), 0.405);
  EXPECT_EQ(form.Picture1->LineCount(), 3 * Form3::kPieces);
  QImage image = form.Picture1->Image();
  EXPECT_TRUE(ColourNear(image, form.Picture1->ToPixel(0.5, 0.5), kDiagonal));
  EXPECT_GT(CountPixels(image, kUp), 0);

  TypeInto(form.Text3, "0.5");
  TypeInto(form.Text1, "0.5");
  Draw(form);
  EXPECT_NEAR(form.Picture1->ScaleRight() - form.Picture1->ScaleLeft(), 0.01, 1e-15);
  // The grid lines at 0.5 and 0.505 across, the 27 from 0.435 to 0.565 along, and 2000 pieces of
  // each curve that are single points.
  EXPECT_EQ(form.Picture1->LineCount(), 2 + 27 + 3 * Form3::kPieces);
  image = form.Picture1->Image();
  // The maps fix the cell boundary 0.5, so all three curves are the one point (0.5, 0.5), in the
  // colour of the diagonal drawn last.
  EXPECT_EQ(UpMap(state, 0.5), 0.5);
  EXPECT_EQ(DownMap(state, 0.5), 0.5);
  EXPECT_TRUE(ColourNear(image, form.Picture1->ToPixel(0.5, 0.5), kDiagonal));
  EXPECT_EQ(CountPixels(image, kUp) + CountPixels(image, kDown), 0);
  // The vertical grid line at 0.5 stands in the middle of the picture.
  const int middle = static_cast<int>(form.Picture1->ToPixel(0.5, 0.5).x());
  int blue = 0;
  for (int y = 0; y < image.height(); ++y) blue += image.pixel(middle, y) == PaletteColour(kGrid).rgb();
  EXPECT_GT(blue, image.height() / 2);
}

struct PressCase {
  Qt::MouseButton button;
  bool setsMin;
  bool setsMax;
};

class Form3PressTest : public Form3Test, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Form3PressTest, APressSetsTheRangeEndOfItsButtonThroughItsBox) {
  const PressCase& c = GetParam();
  Form3& form = Open<Form3>();
  const QPoint at(300, 200);
  const float x = static_cast<float>(form.Picture1->ToUser(QPointF(at)).x());
  const QString text = SingleNumberText(x);
  // Twice at the same place: the second press finds the text already in the box.
  for (int press = 0; press < 2; ++press) {
    QTest::mouseClick(form.Picture1, c.button, {}, at);
    EXPECT_EQ(form.Text3->text(), c.setsMin ? text : "0");
    EXPECT_EQ(form.Text1->text(), c.setsMax ? text : "1");
    // The field holds what the box shows, not the unrounded single-precision value.
    EXPECT_EQ(state.minX, c.setsMin ? ReadNumber(text) : 0.0);
    EXPECT_EQ(state.maxX, c.setsMax ? ReadNumber(text) : 1.0);
  }
  EXPECT_EQ(form.Picture1->LineCount(), 0) << "a press does not draw";
}

INSTANTIATE_TEST_SUITE_P(Buttons, Form3PressTest,
                         ::testing::Values(PressCase{Qt::LeftButton, true, false},
                                           PressCase{Qt::RightButton, false, true},
                                           PressCase{Qt::MiddleButton, false, false}),
                         [](const auto& info) {
                           return std::string(info.param.setsMin   ? "Left"
                                              : info.param.setsMax ? "Right"
                                                                   : "Middle");
                         });

TEST_F(Form3Test, PickingBothEndsWithTheMouseZoomsIn) {
  Form3& form = Open<Form3>();
  const QPointF left = form.Picture1->ToPixel(0.3, 0.5);
  const QPointF right = form.Picture1->ToPixel(0.35, 0.5);
  QTest::mouseClick(form.Picture1, Qt::LeftButton, {}, left.toPoint());
  QTest::mouseClick(form.Picture1, Qt::RightButton, {}, right.toPoint());
  Draw(form);
  EXPECT_NEAR(state.minX, 0.3, 0.002);
  EXPECT_NEAR(state.maxX, 0.35, 0.002);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleLeft(), state.minX - 0.005);
  EXPECT_DOUBLE_EQ(form.Picture1->ScaleRight(), state.maxX + 0.005);
}

TEST_F(Form3Test, ResettingTheRangeAndChoosingMapsDoNotRedraw) {
  Form3& form = Open<Form3>();
  TypeInto(form.Text3, "0.2");
  TypeInto(form.Text1, "0.3");
  Draw(form);
  const QImage before = form.Picture1->Image().copy();
  const long long lines = form.Picture1->LineCount();

  Click(form.Command4);
  EXPECT_EQ(state.minX, 0);
  EXPECT_EQ(state.maxX, 1);
  EXPECT_EQ(form.Text3->text(), "0");
  EXPECT_EQ(form.Text1->text(), "1");
  Click(form.Option2);
  EXPECT_EQ(state.mapChoice, "Up");
  Click(form.Option3);
  EXPECT_EQ(state.mapChoice, "Down");
  EXPECT_FALSE(form.Option1->isChecked());
  EXPECT_FALSE(form.Option2->isChecked());
  EXPECT_TRUE(form.Option3->isChecked());

  EXPECT_EQ(form.Picture1->LineCount(), lines);
  EXPECT_EQ(form.Picture1->Image(), before);
}

struct ColourCase {
  QRadioButton* Form3::*option;
  bool up;
  bool down;
};

class Form3ColourTest : public Form3Test, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(Form3ColourTest, EachChosenMapHasItsColourAndTheDiagonalLiesOverThem) {
  const ColourCase& c = GetParam();
  Form3& form = Open<Form3>();
  // A stretch where the maps stand well away from the diagonal and from each other, and whose
  // last grid line lies inside the picture.
  TypeInto(form.Text3, "0.401");
  TypeInto(form.Text1, "0.451");
  Click(form.*c.option);
  Draw(form);
  const QImage image = form.Picture1->Image();
  EXPECT_EQ(CountPixels(image, kUp) > 0, c.up);
  EXPECT_EQ(CountPixels(image, kDown) > 0, c.down);
  EXPECT_EQ(form.Picture1->LineCount() - (c.up ? Form3::kPieces : 0) -
                (c.down ? Form3::kPieces : 0) - Form3::kPieces,
            GridColumns(image) + GridRows(image));

  // Along the plot, the diagonal is red wherever it is, and each drawn map shows its colour
  // where it lies at least three pixels away from the diagonal and the other map.
  int checkedUp = 0, checkedDown = 0;
  for (int k = 1; k < 50; ++k) {
    const double x = 0.4 + 0.001 * k + 0.0003;
    const QPointF diagonal = form.Picture1->ToPixel(x, x);
    EXPECT_TRUE(ColourNear(image, diagonal, kDiagonal)) << "x = " << x;
    const QPointF up = form.Picture1->ToPixel(x, UpMap(state, x));
    const QPointF down = form.Picture1->ToPixel(x, DownMap(state, x));
    const bool upApart = std::abs(up.y() - diagonal.y()) > 3 && std::abs(up.y() - down.y()) > 3;
    const bool downApart =
        std::abs(down.y() - diagonal.y()) > 3 && std::abs(up.y() - down.y()) > 3;
    if (c.up && upApart) {
      EXPECT_TRUE(ColourNear(image, up, kUp)) << "x = " << x;
      ++checkedUp;
    }
    if (c.down && downApart) {
      EXPECT_TRUE(ColourNear(image, down, kDown)) << "x = " << x;
      ++checkedDown;
    }
  }
  EXPECT_EQ(checkedUp > 10, c.up);
  EXPECT_EQ(checkedDown > 10, c.down);
}

INSTANTIATE_TEST_SUITE_P(Choices, Form3ColourTest,
                         ::testing::Values(ColourCase{&Form3::Option1, true, true},
                                           ColourCase{&Form3::Option2, true, false},
                                           ColourCase{&Form3::Option3, false, true}),
                         [](const auto& info) {
                           return std::string(info.param.up && info.param.down ? "Both"
                                              : info.param.up                  ? "UpOnly"
                                                                               : "DownOnly");
                         });

TEST_F(Form3Test, LeftOfZeroTheMapsCoincideWithTheDiagonal) {
  Form3& form = Open<Form3>();
  // A left press in the left margin picks a min x below 0.
  QTest::mouseClick(form.Picture1, Qt::LeftButton, {}, QPoint(1, 100));
  ASSERT_LT(state.minX, 0);
  TypeInto(form.Text1, "0.02");
  Draw(form);
  EXPECT_EQ(state.minY, 0);
  const QImage image = form.Picture1->Image();
  // The columns left of x = 0 show the diagonal and nothing of the maps.
  const int zero = static_cast<int>(form.Picture1->ToPixel(0, 0).x());
  ASSERT_GT(zero, 10);
  for (int x = 0; x < zero - 1; ++x) {
    for (int y = 0; y < image.height(); ++y) {
      const QRgb pixel = image.pixel(x, y);
      ASSERT_NE(pixel, PaletteColour(kUp).rgb()) << x << "," << y;
      ASSERT_NE(pixel, PaletteColour(kDown).rgb()) << x << "," << y;
    }
  }
  EXPECT_TRUE(ColourNear(image, form.Picture1->ToPixel(state.minX / 2, state.minX / 2), kDiagonal));
  // Right of 0 the maps are drawn as usual.
  EXPECT_GT(CountPixels(image, kUp), 0);
  EXPECT_GT(CountPixels(image, kDown), 0);
}

TEST_F(Form3Test, AnEnormousRangeDrawsTheGridAndLeavesOutPiecesThatCannotBeShown) {
  Form3& form = Open<Form3>();
  TypeInto(form.Text3, "-1e308");
  TypeInto(form.Text1, "1e308");
  Draw(form);
  // The width of the range overflows, so no piece of the maps has a place on the screen.
  EXPECT_EQ(form.Picture1->LineCount(), 201 + 201);
  EXPECT_EQ(state.minY, 0);
  EXPECT_EQ(state.maxY, 1);

  // A press on such a scale lands on no number a single-precision box text can show; the range
  // ends still take what their boxes read, which is a finite number.
  for (const QPoint at : {QPoint(0, 10), QPoint(300, 200)}) {
    QTest::mouseClick(form.Picture1, Qt::LeftButton, {}, at);
    QTest::mouseClick(form.Picture1, Qt::RightButton, {}, at);
    EXPECT_TRUE(std::isfinite(state.minX)) << state.minX;
    EXPECT_TRUE(std::isfinite(state.maxX)) << state.maxX;
    EXPECT_EQ(state.minX, ReadNumber(form.Text3->text()));
    EXPECT_EQ(state.maxX, ReadNumber(form.Text1->text()));
  }
}

TEST_F(Form3Test, TheRangeOutlivesTheWindowUntilContinueResetsIt) {
  Form3& form = Open<Form3>();
  TypeInto(form.Text3, "0.401");
  TypeInto(form.Text1, "0.499");
  form.close();
  QApplication::processEvents();
  EXPECT_FALSE(windows.IsLoaded<Form3>());

  Form3& again = Open<Form3>();
  EXPECT_EQ(again.Text3->text(), "0.401");
  EXPECT_EQ(again.Text1->text(), "0.499");
  Click(again.Command2);
  QApplication::processEvents();
  EXPECT_EQ(state.minX, 0);
  EXPECT_EQ(state.maxX, 1);
  EXPECT_FALSE(windows.IsLoaded<Form3>());
  EXPECT_TRUE(windows.IsShown<Form4>());
}

TEST_F(Form3Test, ThePictureKeepsItsDrawingWhenCovered) {
  Form3& form = Open<Form3>();
  Draw(form);
  const QImage drawn = form.Picture1->Image().copy();
  form.hide();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::processEvents();
  EXPECT_EQ(form.Picture1->Image(), drawn);
  // What the screen shows is the drawing, too.
  EXPECT_EQ(form.Picture1->grab().toImage().convertToFormat(drawn.format()), drawn);
}

}  // namespace
}  // namespace pricemaps::ui::testing
