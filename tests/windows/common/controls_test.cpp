#include "windows/common/controls.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <vector>

#include "support/window_test.h"
#include "windows/common/geometry.h"
#include "windows/common/text_box.h"

namespace pricemaps::ui {
namespace {

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    window.resize(400, 300);
    window.setFont(SansFont(8.25, false));
  }
  QWidget window;
};

TEST_F(ControlsTest, EveryMakerPlacesItsControlInTwipsAndDressesIt) {
  const QColor pale(255, 255, 192), red(255, 0, 0), blue(0, 0, 64);
  QWidget* label = NewLabel(&window, " mu", {240, 240, 855, 375}, {.back = pale, .text = red});
  QWidget* box = NewTextBox(&window, {1200, 240, 855, 375}, {.font = SansFont(9.75), .back = pale});
  QWidget* button = NewButton(&window, "Redraw", {7, 8, 1815, 615}, {.font = SansFont(12)}, {});
  QWidget* option = NewOptionButton(&window, "  Both", {2520, 8040, 975, 375}, {}, {});
  QWidget* picture = NewPicture(&window, {120, 840, 1500, 1500}, blue);
  QWidget* frame = NewFrame(&window, {3360, 3000, 1000, 975}, {.back = pale});
  const struct {
    QWidget* control;
    QRect place;
    double points;
    bool bold;
  } rows[] = {
      {label, testing::RectOfTwips(240, 240, 855, 375), 8.25, false},
      {box, testing::RectOfTwips(1200, 240, 855, 375), 9.75, true},
      {button, testing::RectOfTwips(7, 8, 1815, 615), 12, true},
      {option, testing::RectOfTwips(2520, 8040, 975, 375), 8.25, false},
      {picture, testing::RectOfTwips(120, 840, 1500, 1500), 8.25, false},
      {frame, testing::RectOfTwips(3360, 3000, 1000, 975), 8.25, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.control->metaObject()->className());
    EXPECT_EQ(row.control->parentWidget(), &window);
    EXPECT_EQ(row.control->geometry(), row.place);
    EXPECT_DOUBLE_EQ(row.control->font().pointSizeF(), row.points);
    EXPECT_EQ(row.control->font().bold(), row.bold);
    EXPECT_EQ(row.control->font().families().value(0), "MS Sans Serif");
  }
  EXPECT_EQ(static_cast<CaptionLabel*>(label)->text(), " mu");
  EXPECT_EQ(label->palette().color(QPalette::Window), pale);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), red);
  EXPECT_EQ(box->palette().color(QPalette::Base), pale);
  EXPECT_EQ(static_cast<PictureBox*>(picture)->BackColour(), blue);
  EXPECT_EQ(frame->palette().color(QPalette::Window), pale);
  EXPECT_EQ(static_cast<CaptionButton*>(button)->text(), "Redraw");
  // A button without a colour of its own is left to the style.
  EXPECT_FALSE(static_cast<CaptionButton*>(button)->FaceColour().isValid());
}

TEST_F(ControlsTest, HandlersRunOnTheirEvents) {
  int changes = 0, clicks = 0, optionClicks = 0;
  std::vector<QPointF> presses;
  QLineEdit* box = NewTextBox(&window, {0, 0, 900, 375}, {}, [&] { ++changes; });
  CaptionButton* button = NewButton(&window, "Go", {0, 600, 900, 375}, {}, [&] { ++clicks; });
  QRadioButton* first = NewOptionButton(&window, "one", {0, 1200, 900, 375}, {},
                                        [&] { ++optionClicks; });
  QRadioButton* second = NewOptionButton(&window, "two", {0, 1800, 900, 375}, {}, {});
  PictureBox* picture =
      NewPicture(&window, {1500, 0, 3000, 1500}, QColor(0, 0, 64),
                 [&](Qt::MouseButton pressed, float x, float y) {
                   if (pressed == Qt::RightButton) presses.emplace_back(x, y);
                 });
  picture->SetScale(0, 10, 200, 0);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QTest::keyClicks(box, "12");
  EXPECT_EQ(changes, 2);
  SetBoxText(box, "12");  // set by the program, even to the same text
  EXPECT_EQ(changes, 3);

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  first->setChecked(true);  // switched on by the program
  EXPECT_EQ(optionClicks, 1);
  QTest::mouseClick(second, Qt::LeftButton);  // switches the first off
  EXPECT_FALSE(first->isChecked());
  EXPECT_EQ(optionClicks, 1);
  QTest::mouseClick(first, Qt::LeftButton);
  EXPECT_EQ(optionClicks, 2);

  QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(50, 25));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_FLOAT_EQ(presses[0].x(), 50.0f);
  EXPECT_FLOAT_EQ(presses[0].y(), 7.5f);
}

// A button with a face colour shows that colour flat over most of its face, with a bevel that
// sinks while it is pressed and a frame while it has the focus.
TEST_F(ControlsTest, AColouredButtonShowsItsColourFlat) {
  const QColor yellow(255, 255, 0);
  CaptionButton* button = NewButton(&window, "Draw", {300, 300, 2175, 495},
                                    {.font = SansFont(12), .back = yellow}, [] {});
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(button->FaceColour(), yellow);
  EXPECT_EQ(button->palette().color(QPalette::Button), yellow);

  const QImage up = button->grab().toImage();
  const int area = up.width() * up.height();
  EXPECT_GT(testing::CountPixels(up, yellow), area * 7 / 10);
  // The bevel: the face colour does not reach the edges.
  EXPECT_NE(up.pixelColor(0, 0), yellow);
  EXPECT_NE(up.pixelColor(up.width() - 1, up.height() - 1), yellow);

  button->setDown(true);
  const QImage down = button->grab().toImage();
  button->setDown(false);
  EXPECT_GT(testing::CountPixels(down, yellow), area * 7 / 10);
  EXPECT_NE(down.pixel(0, 0), up.pixel(0, 0));  // the bevel is turned round
  EXPECT_NE(down, up);

  // The focus frame shows when the focus came by the keyboard, as on the style's own buttons.
  QTest::keyClick(&window, Qt::Key_Tab);
  ASSERT_TRUE(button->hasFocus());
  const QImage focused = button->grab().toImage();
  EXPECT_NE(focused, up);
  EXPECT_LT(testing::CountPixels(focused, yellow), testing::CountPixels(up, yellow));
  EXPECT_GT(testing::CountPixels(focused, yellow), area * 7 / 10);  // a frame, not a tint of the face
}

}  // namespace
}  // namespace pricemaps::ui
