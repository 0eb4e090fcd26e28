// The controls of the map graphs, price modelling and empirical density windows as they were
// designed: caption, place and size (in twips, relative to the parent), font, and colours, with
// the window's own caption, client size and background.

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "support/window_test.h"
#include "windows/common/picture_box.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"

namespace pricemaps::ui::testing {
namespace {

// The colours are spelled out as red, green and blue, so the tables do not follow a change made in
// the windows. A label that names a line pairs kDarkBlue with that line's colour: kRed in Form3,
// kBlue in Form5.
const QColor kGreen{0, 192, 0};
const QColor kBrightGreen{0, 255, 0};
const QColor kPale{255, 255, 192};
const QColor kDarkBlue{0, 0, 64};
const QColor kRed{255, 0, 0};
const QColor kYellow{255, 255, 0};
const QColor kBlue{0, 0, 255};

using ControlTablesTest = BuiltModelTest;

TEST_F(ControlTablesTest, MapGraphsWindow) {
  Form3& f = Open<Form3>();
  // At 15 twips to a pixel (96 dots per inch) the client area is 726 by 624 pixels. The blanks at
  // the start belong to the caption.
  ExpectWindow(f, "     Graphs of functions and probabilities", 10890, 9360);
  EXPECT_EQ(f.pos(), QPoint(PixelsOfTwips(390), PixelsOfTwips(675)));
  // Rows without a caption are the picture and the text boxes, whose text comes from the model's
  // range on loading. The picture and the buttons at the right share one edge: 120 + 10695 and
  // 8640 + 2175 both give 10815. The option buttons are 375 high but only 360 apart, so neighbours
  // overlap by 15 twips.
  ExpectControlTable({
      {f.Picture1, nullptr, 120, 120, 10695, 7815, 8.25, false, kDarkBlue},
      {f.Command1, "Draw \"up\" and \"down\" functions", 120, 8160, 2295, 855, 12, true},
      {f.Option1, "  Both", 2520, 8040, 975, 375, 8.25, true},
      {f.Option2, "   Up", 2520, 8400, 975, 375, 8.25, true},
      {f.Option3, " Down", 2520, 8760, 975, 375, 8.25, true},
      {f.Command4, "Go back to the original min x and max x", 4200, 8040, 3495, 255, 8.25, false},
      {f.Label3, " 0 <=  min x ", 3600, 8400, 1215, 375, 9.75, true, kPale},
      {f.Text3, nullptr, 4920, 8400, 855, 375, 8.25, false},
      {f.Label1, "  max  x  <= 1", 6000, 8400, 1335, 375, 9.75, true, kPale},
      {f.Text1, nullptr, 7440, 8400, 855, 375, 8.25, false},
      {f.Label2, "  Red line - the diagonal", 4440, 8880, 2655, 375, 9.75, true, kDarkBlue, kRed},
      {f.Command3, "Draw \"up\" probability", 8640, 8040, 2175, 615, 9.75, true},
      {f.Command2, "Continue", 8640, 8760, 2175, 495, 12, true},
  });
}

TEST_F(ControlTablesTest, PriceModellingWindow) {
  Form4& f = Open<Form4>();
  ExpectWindow(f, "     Price Modelling", 14940, 8430);
  // Command4, Text3, Label5 and Label6 are placed relative to Frame1, which starts at (3360,
  // 6720). Text4 is placed relative to the window yet stands on the frame's area: its top, 7080,
  // is the frame's 6720 plus the 360 of Command4, and it fits between Label5, ending at 8775, and
  // Label6, starting at 11640.
  ExpectControlTable({
      {f.Picture1, nullptr, 720, 120, 13935, 5415, 8.25, false, kDarkBlue},
      {f.Label2, "20", 120, 120, 615, 375, 8.25, false, kGreen},
      {f.Label3, "0", 120, 5160, 615, 375, 8.25, false, kGreen},
      {f.Label1, "  Initial value", 840, 5640, 1455, 375, 9.75, true, kBrightGreen},
      {f.Text1, nullptr, 2400, 5640, 1215, 375, 8.25, false},
      {f.Label4, "  Number of        iterartions", 840, 6120, 1455, 615, 9.75, true, kBrightGreen},
      {f.Text2, nullptr, 2400, 6240, 1215, 375, 8.25, false},
      {f.Option1, "  one color ?", 9720, 5640, 1695, 495, 8.25, true},
      {f.Option2, " more colors ?", 9720, 6120, 1695, 495, 8.25, true},
      {f.Command1, "Draw", 12000, 5640, 2175, 495, 12, true, kYellow},
      {f.Command2, "Continue drawing", 12000, 6240, 2175, 735, 12, true, kYellow},
      {f.Frame1, nullptr, 3360, 6720, 8895, 975, 8.25, false, kGreen},
      {f.Command4, "Save", 240, 360, 1455, 375, 9.75, true},
      {f.Text3, nullptr, 1800, 360, 1215, 375, 8.25, false},
      {f.Label5, "   iterations and input        data to the file", 3120, 240, 2295, 615, 9.75,
       true, kGreen},
      {f.Label6, "", 8280, 240, 495, 375, 8.25, false, kGreen, kYellow},
      {f.Text4, nullptr, 8880, 7080, 2655, 375, 8.25, false},
      {f.Command6, "Empirical density      (takes a moment)", 120, 7560, 2775, 735, 12, true,
       kYellow},
      {f.Command3, "Start again from the beginning", 5520, 7800, 4455, 495, 12, true, kYellow},
      {f.Command5, "Clear image", 12600, 7800, 2175, 495, 12, true, kYellow},
  });
  // The four save controls sit in the frame; the file name box does not.
  for (QWidget* inFrame : {static_cast<QWidget*>(f.Command4), static_cast<QWidget*>(f.Text3),
                           static_cast<QWidget*>(f.Label5), static_cast<QWidget*>(f.Label6)}) {
    // The parent decides what a position means: with the window as parent, (240, 360) would put
    // Command4 over the upper left part of the picture.
    EXPECT_EQ(inFrame->parentWidget(), f.Frame1);
  }
  EXPECT_EQ(f.Text4->parentWidget(), &f);
}

TEST_F(ControlTablesTest, EmpiricalDensityWindow) {
  Form5& f = Open<Form5>();
  ExpectWindow(f, "Empirical density", 9900, 6750);
  // The buttons stand 120 twips inside the picture's edges on both sides: Close starts at 240
  // against 120, and Draw ends at 7920 + 1695 = 9615 against 120 + 9615 = 9735.
  ExpectControlTable({
      {f.Picture1, nullptr, 120, 120, 9615, 5655, 9.75, true, kDarkBlue},
      {f.Command2, "Close", 240, 6000, 1695, 615, 9.75, true},
      {f.Label1, "  Blue line - theoretical density", 3360, 6240, 3375, 375, 9.75, true, kDarkBlue,
       kBlue},
      {f.Command1, "Draw", 7920, 6000, 1695, 615, 9.75, true},
  });
}

}  // namespace
}  // namespace pricemaps::ui::testing
