// The controls of the up-probability and alpha-function windows and of their description
// windows as they were designed: caption, place and size (in twips, relative to the parent),
// font and colours, with the window's own caption, client size, place and background.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "support/window_test.h"
#include "windows/upprob/form10_alpha_function_description.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form7_up_probability_description.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui::testing {
namespace {

// QColor equality has no tolerance, so a shade one step off fails. These constants stand both for
// colours set on widgets and, for the dark green, for a pixel read from a picture.
const QColor kDarkBlue{0, 0, 64};
const QColor kRed{255, 0, 0};
const QColor kBlue{0, 0, 255};
const QColor kDarkGreen{0, 128, 0};
const QColor kYellow{255, 255, 0};

using UpProbabilityControls = BuiltModelTest;

// Opens the window on a built model and compares it before any button is pressed, so the expected
// values are those of a freshly loaded window.
TEST_F(UpProbabilityControls, UpProbabilityWindow) {
  Form6& f = Open<Form6>();
  ExpectWindow(f, "Probability of choosing \"up\" map", 9900, 7395);
  // Places are given in twips, 1440 to the inch: at 96 pixels an inch 555 and 840 twips come to 37
  // and 56 pixels.
  EXPECT_EQ(f.pos(), QPoint(PixelsOfTwips(555), PixelsOfTwips(840)));
  // Blanks inside the quotes, such as the four before "Blue lines", belong to the captions, so
  // trimming them changes what is expected. Rows with nullptr have no caption to compare.
  ExpectControlTable({
      {f.Picture1, nullptr, 120, 120, 9615, 5655, 8.25, false, kDarkBlue},
      {f.Command3, "Change alpha to", 120, 5880, 1815, 495, 8.25, true},
      {f.Text1, nullptr, 2040, 5880, 1095, 375, 8.25, false},
      {f.Label1, "    Blue lines - 0.0, 0.5, 1.0 level", 3600, 5880, 3495, 375, 9.75, true,
       kDarkBlue, kBlue},
      {f.Command1, "Draw", 8160, 5880, 1695, 615, 9.75, true},
      {f.Label2, "  Red lines - maximal and minimal possible up probability", 2040, 6360, 6015,
       375, 9.75, true, kDarkBlue, kRed},
      {f.Command2, "Close", 120, 6720, 1695, 615, 9.75, true},
      {f.Command6, "alpha funct. design", 2160, 6840, 1935, 495, 8.25, true},
      {f.Command4, "Input \"prob. up\" function", 4440, 6840, 2415, 495, 8.25, true},
      {f.Command5, "Calculate \"prob. up\" function", 6960, 6840, 2895, 495, 8.25, true},
  });
  // The message place has no row in the table, as it must stay hidden until there is something to
  // say. A child of a hidden window also counts as not visible, so this tells something only while
  // f is shown.
  EXPECT_FALSE(f.NodeWarning->isVisible());
}

TEST_F(UpProbabilityControls, AlphaFunctionWindow) {
  Form9& f = Open<Form9>();
  ExpectWindow(f, "  Graphical design of the \"alpha function\"", 9900, 6045);
  EXPECT_EQ(f.pos(), QPoint(PixelsOfTwips(8100), PixelsOfTwips(675)));
  // The members are named as in Form6 but laid out differently: Command2 starts at left 0 instead
  // of 120, and Command3 has 9.75 points instead of 8.25, so rows cannot be copied between the two
  // tables.
  ExpectControlTable({
      {f.Picture1, nullptr, 120, 120, 9615, 4215, 8.25, false, kDarkBlue},
      {f.Command2, "Close", 0, 4560, 1695, 615, 9.75, true},
      {f.Label1, "    Blue lines - 0.0, 0.5, 1.0 level", 3480, 4680, 3495, 375, 9.75, true,
       kDarkBlue, kBlue},
      {f.Command1, "Draw", 7920, 4560, 1695, 615, 9.75, true},
      {f.Command3, "Change alpha to", 0, 5400, 2175, 495, 9.75, true},
      {f.Text1, nullptr, 2280, 5400, 1095, 375, 8.25, false},
      {f.Command4, "Input \"alpha\" function", 4320, 5400, 2415, 495, 8.25, true},
      {f.Command5, "Calculate \"alpha\" function", 6840, 5400, 2895, 495, 8.25, true},
  });
  EXPECT_FALSE(f.NodeWarning->isVisible());
}

// The two descriptions, word for word with their runs of blanks.
const char kUpDescription[] =
    " You can graphically input a piecewise linear \"probability up\" function. Click the mouse "
    "where you want the nodes of the function to be. Make sure that for each consecutive click "
    "the x value  increases. Make sure that your function stays between the red lines of maximal "
    "and minimal probability up.                  When done click  the \"Calculate \"prob. up\" "
    "function\" button.  Otherwise your work will be lost. You can return to the original "
    "probability up by clicking any \"Change alpha to\" button.";
// Adjacent literals are joined with nothing between them, so the blank that ends a piece is the
// one between two words. Rewrapping the text must keep each blank, or the label comparison and the
// length check fail.
const char kAlphaDescription[] =
    "You can design a piecelinear \"alpha function\" (instead of one alpha value - different "
    "value for every subinterval of the partition) by clicking the mouse where you want the nodes "
    "of the function to be. Make sure that every consecutive value of x is greater than the "
    "previous one.  When done click \"Calculate alpha function\" button - otherwise your work "
    "will be lost.  The \"Draw\" button produces the graph of the \"up probability\" on another "
    "form. Note: the smaller the alpha the larger the probability of choosing the \"up\" map.";

// The description windows have a dark green background, which ExpectWindow does not take.
void ExpectDescriptionWindow(QWidget& window, const char* title, int widthTwips,
                             int heightTwips) {
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(title));
  EXPECT_EQ(window.size(), QSize(PixelsOfTwips(widthTwips), PixelsOfTwips(heightTwips)));
  // The palette tells which colour was set; the next check tells that it is really painted.
  EXPECT_EQ(window.palette().color(QPalette::Window), kDarkGreen);
  // Pixel (2, 2) lies in the margin left of and above the label, which starts 120 twips in (8
  // pixels at 96 an inch), so it shows the window's own background.
  EXPECT_EQ(window.grab().toImage().pixelColor(2, 2), kDarkGreen);
}

TEST_F(UpProbabilityControls, UpProbabilityDescription) {
  Form7& f = Open<Form7>();
  ExpectDescriptionWindow(f, "Input \"probability up\"  description", 4710, 1995);
  ExpectControlTable({
      {f.Label1, kUpDescription, 120, 120, 4455, 1815, kDefaultPoints, false, kYellow},
  });
  // The length is a second check, independent of the literal above: a blank lost in both the
  // window's text and the literal would still change the count.
  EXPECT_EQ(Form7::Description().size(), 499);
}

TEST_F(UpProbabilityControls, AlphaFunctionDescription) {
  Form10& f = Open<Form10>();
  ExpectDescriptionWindow(f, "    Input \"alpha function\"  description", 6720, 1920);
  EXPECT_EQ(f.pos(), QPoint(PixelsOfTwips(10560), PixelsOfTwips(2145)));
  // Unlike the label of Form7, this one is bold.
  ExpectControlTable({
      {f.Label1, kAlphaDescription, 120, 120, 6495, 1695, 8.25, true, kYellow},
  });
  // Counts the whole text, runs of blanks included; a deliberate change of wording has to update
  // this number along with the literal.
  EXPECT_EQ(Form10::Description().size(), 526);
}

}  // namespace
}  // namespace pricemaps::ui::testing
