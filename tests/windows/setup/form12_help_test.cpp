/*
 * Checks a help window whose text is stored as whole paragraphs and broken into lines only when
 * laid out for the picture's width. The first three tests take the paragraphs, their wrapping and
 * the drawn image from static functions, without a window. The last one opens the window and
 * probes the same image inside its larger box.
 */
#include "windows/setup/form12_help.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "plots/palette.h"
#include "support/setup_messages.h"
#include "support/window_test.h"
#include "windows/common/text_picture.h"

namespace pricemaps::ui {
namespace {

using testing::kHelpCream;
using testing::kHelpDarkGreen;
const QSize kPicture{873, 260};

TEST(Form12Help, HoldsTheEightParagraphsWithAnEmptySixth) {
  const QStringList expected = {
      "Possibilities:",
      "To change s to any value between 1 and 50. Click \"Change s\" for the change to take effect.",
      "To graphically set the values of the parameters c and d . Their role and the restriction on "
      "them are given in yellow windows. Incorrect input will not be accepted. A warning will show "
      "in the white window at the bottom.",
      "The top blue window is used to choose c parameters: The vertical scale is from 0 to 1 and is "
      "UNEVEN. The bottom half corresponds to values between 0 and 0.1.",
      "The lower blue window is used to choose parameters d. Values of graphically chosen "
      "parameters c or d show in small white windows on the right.",
      "",
      "Change value of alpha coefficient (if the alpha or probability \"up\" was changed "
      "graphically before, the use of this option will erase these functions).",
      "To go to the next screen click \"Done\".",
  };
  EXPECT_EQ(Form12::PictureParagraphs(), expected);
}

// The long paragraphs wrap at blanks onto further lines, none wider than the picture, and the
// words stay in their order.
TEST(Form12Help, TheParagraphsWrapAtThePicturesWidth) {
  const TextPicture text{Form12::PictureParagraphs(), kPicture, kHelpCream, kHelpDarkGreen};
  const QStringList lines = TextPictureLines(text);
  // The empty paragraph is one of the eight entries, so a larger count means that at least one
  // long paragraph was split.
  EXPECT_GT(lines.size(), Form12::PictureParagraphs().size());
  // Joining and simplifying turns each run of blanks into one, so the empty paragraph and the line
  // breaks drop out. Only the words and their order are compared; where a line breaks is left
  // open.
  EXPECT_EQ(lines.join(' ').simplified(), Form12::PictureParagraphs().join(' ').simplified());
  EXPECT_EQ(lines.first(), "Possibilities:");
  EXPECT_EQ(lines.last(), "To go to the next screen click \"Done\".");
}

TEST(Form12Help, DrawsDarkGreenBoldTextOnCream) {
  const QImage picture = Form12::HelpPicture();
  // Stops the test on a wrong size, since the reads below at column 872 and row 259 are valid only
  // for the full 873 by 260.
  ASSERT_EQ(picture.size(), kPicture);
  EXPECT_EQ(picture.pixelColor(0, 259), kHelpCream);
  EXPECT_EQ(picture.pixelColor(872, 0), kHelpCream);
  EXPECT_GT(testing::CountPixels(picture, kHelpDarkGreen), 8000);
  // The text stays inside the picture: no ink in its last column or row.
  for (int y = 0; y < picture.height(); ++y) EXPECT_NE(picture.pixelColor(872, y), kHelpDarkGreen) << y;
  for (int x = 0; x < picture.width(); ++x) EXPECT_NE(picture.pixelColor(x, 259), kHelpDarkGreen) << x;
}

class Form12Window : public testing::WindowTest {};

TEST_F(Form12Window, ShowsThePictureOnAPaleYellowBox) {
  Form12& f = Open<Form12>();
  testing::ExpectWindow(f, "HELP", 13200, 4170);
  testing::ExpectControlTable({
      {f.Picture1, nullptr, 0, 0, 13215, 4215, testing::kDefaultPoints, false, kPaleYellow},
  });
  // Row 258 is the picture's last but one. Column 877 and row 265 in the next two checks lie
  // beyond its 873 columns and 260 rows, where the box shows through.
  EXPECT_EQ(f.Picture1->PixelColour(2, 258), kHelpCream);
  EXPECT_EQ(f.Picture1->PixelColour(877, 100), kPaleYellow);
  EXPECT_EQ(f.Picture1->PixelColour(100, 265), kPaleYellow);
  EXPECT_GT(testing::CountPixels(f.Picture1->Image(), kHelpDarkGreen), 8000);
  testing::SaveScreenshot(f, "Form12");
}

}  // namespace
}  // namespace pricemaps::ui
