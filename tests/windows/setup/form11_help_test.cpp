/*
 * Checks a help window at three levels: the text lines it holds, the image drawn from them, and
 * the open window that shows the image. The first three tests call static functions of the form;
 * the last two open it through the fixture. TextRows finds the inked rows of both the drawn image
 * and the one on show.
 */
#include "windows/setup/form11_help.h"

#include <gtest/gtest.h>

#include "plots/palette.h"
#include "support/setup_messages.h"
#include "support/window_test.h"
#include "windows/common/text_picture.h"

namespace pricemaps::ui {
namespace {

using testing::kHelpCream;
using testing::kHelpDarkGreen;

TEST(Form11Help, HoldsTheEightHelpLinesWithTheSeventhWrappedAfterTheUseOf) {
  const QStringList expected = {
      "To change s to  larger than 13 and continue click  command  \"Larger s....\"",
      "Possibilities:",
      "Change s to any value between 1 and 13;",
      "Change any value of  parameters c and d , their role and restrictions on them are given in "
      "yellow windows;",
      "One can also change all c values or all d values using windows at the bottom.",
      "Any incorrect input will not be accepted, a warning will show in the largest white window.",
      "Change value of alpha coefficient (if the alpha or probability \"up\" was changed "
      "graphically before, the use of",
      "this option will erase these functions).",
      "To go to the next screen click \"Done\".",
  };
  EXPECT_EQ(Form11::PictureLines(), expected);
}

TEST(Form11Help, EveryLineFitsThePictureUnwrapped) {
  // A line wider than 872 pixels would come back as several entries, so equality with the input
  // means that none wraps.
  EXPECT_EQ(TextPictureLines({Form11::PictureLines(), QSize(872, 207), kHelpCream, kHelpDarkGreen}),
            Form11::PictureLines());
}

// Rows of the picture that hold dark green text.
std::vector<int> TextRows(const QImage& image) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // One match is enough for a row, so the list is ascending without repeats, which the band
      // count relies on.
      if (image.pixelColor(x, y) == kHelpDarkGreen) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST(Form11Help, DrawsDarkGreenLinesOnCreamThatFitThePicture) {
  const QImage picture = Form11::HelpPicture();
  ASSERT_EQ(picture.size(), QSize(872, 207));
  const std::vector<int> rows = TextRows(picture);
  ASSERT_FALSE(rows.empty());
  // Nine bands of text separated by blank rows, all inside the picture.
  int bands = 1;
  // A jump of more than one row starts a new band: rows 5, 6, 9 give two. Counting from 1 needs a
  // non-empty list, hence the assertion above.
  for (std::size_t i = 1; i < rows.size(); ++i) bands += rows[i] > rows[i - 1] + 1 ? 1 : 0;
  EXPECT_EQ(bands, 9);
  EXPECT_EQ(picture.pixelColor(0, 206), kHelpCream);
  EXPECT_EQ(picture.pixelColor(871, 0), kHelpCream);
  // Bold type: a good share of the lines' area is ink.
  EXPECT_GT(testing::CountPixels(picture, kHelpDarkGreen), 8000);
}

class Form11Window : public testing::WindowTest {};

TEST_F(Form11Window, ShowsThePictureOnAPaleYellowBox) {
  Form11& f = windows.Show<Form11>();
  EXPECT_EQ(f.windowTitle(), "HELP");
  EXPECT_EQ(f.size(), QSize(880, 278));
  EXPECT_EQ(f.Picture1->geometry(), QRect(0, 0, 881, 281));
  EXPECT_EQ(f.Picture1->PixelColour(2, 205), kHelpCream);
  // Column 876 lies right of the picture's 872 columns, and row 240 below its 207 rows, so both
  // show the box's own colour.
  EXPECT_EQ(f.Picture1->PixelColour(876, 100), kPaleYellow);
  EXPECT_EQ(f.Picture1->PixelColour(100, 240), kPaleYellow);
  EXPECT_FALSE(TextRows(f.Picture1->Image()).empty());
}

TEST_F(Form11Window, ControlsHaveTheirCaptionsPlacesFontsAndColours) {
  Form11& f = Open<Form11>();
  testing::ExpectWindow(f, "HELP", 13200, 4170);
  // These measures are twips, 15 to the pixel: 13215 by 4215 is the 881 by 281 checked above.
  testing::ExpectControlTable({
      {f.Picture1, nullptr, 0, 0, 13215, 4215, testing::kDefaultPoints, false, kPaleYellow},
  });
}

}  // namespace
}  // namespace pricemaps::ui
