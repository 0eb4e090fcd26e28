// The controls of the map graphs, price modelling and empirical density windows as they were
// designed: caption, place and size (in twips, relative to the parent), font, and colours, with
// the window's own caption, client size and background.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <optional>
#include <vector>

#include "explore_fixture.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"

namespace pricemaps::ui::testing {
namespace {

int Pixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// A control's rectangle in its parent; right and bottom edges are rounded like left and top.
QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(QPoint(Pixels(left), Pixels(top)),
               QPoint(Pixels(left + width) - 1, Pixels(top + height) - 1));
}

const QColor kGreen{0, 192, 0};
const QColor kBrightGreen{0, 255, 0};
const QColor kPale{255, 255, 192};
const QColor kDarkBlue{0, 0, 64};
const QColor kRed{255, 0, 0};
const QColor kYellow{255, 255, 0};
const QColor kBlue{0, 0, 255};

struct Control {
  const char* name;
  QWidget* widget;
  const char* caption;  // nullptr: a control without a caption (text box, picture)
  int left, top, width, height;
  double points;  // the font size; bold exactly when the design names the size
  bool bold;
  std::optional<QColor> back = std::nullopt;
  std::optional<QColor> text = std::nullopt;
};

QString CaptionOf(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return QString();
}

QColor BackOf(QWidget* widget) {
  if (auto* picture = qobject_cast<PictureBox*>(widget)) return picture->BackColour();
  if (qobject_cast<QAbstractButton*>(widget)) return widget->palette().color(QPalette::Button);
  return widget->palette().color(QPalette::Window);
}

QColor TextOf(QWidget* widget) {
  if (qobject_cast<QAbstractButton*>(widget)) return widget->palette().color(QPalette::ButtonText);
  return widget->palette().color(QPalette::WindowText);
}

void CheckWindow(QWidget& window, const char* title, int width, int height) {
  EXPECT_EQ(window.windowTitle(), title);
  EXPECT_EQ(window.size(), QSize(Pixels(width), Pixels(height)));
  EXPECT_EQ(window.palette().color(QPalette::Window), kGreen);
  EXPECT_EQ(window.grab().toImage().pixelColor(2, 2), kGreen);
}

void CheckControls(QWidget& window, const std::vector<Control>& controls) {
  const QImage shot = window.grab().toImage();
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.widget, nullptr);
    EXPECT_TRUE(c.widget->isVisible());
    if (c.caption != nullptr) {
      EXPECT_EQ(CaptionOf(c.widget), QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(c.widget->geometry(), TwipsRect(c.left, c.top, c.width, c.height));
    const QFont font = c.widget->font();
    EXPECT_EQ(font.family(), "MS Sans Serif");
    EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
    EXPECT_EQ(font.bold(), c.bold);
    if (c.back) {
      EXPECT_EQ(BackOf(c.widget), *c.back);
      // Labels and frames show their colour on the screen, near their bottom right corner (inside
      // the border of a frame).
      if (!qobject_cast<QAbstractButton*>(c.widget)) {
        const QPoint corner =
            c.widget->mapTo(&window, QPoint(c.widget->width() - 5, c.widget->height() - 5));
        EXPECT_EQ(shot.pixelColor(corner), *c.back);
      }
    }
    if (c.text) {
      EXPECT_EQ(TextOf(c.widget), *c.text);
    }
  }
}

using ControlTablesTest = ExploreTest;

TEST_F(ControlTablesTest, MapGraphsWindow) {
  Form3& f = Open<Form3>();
  CheckWindow(f, "     Graphs of functions and probabilities", 10890, 9360);
  EXPECT_EQ(f.pos(), QPoint(Pixels(390), Pixels(675)));
  CheckControls(
      f, {
             {"Picture1", f.Picture1, nullptr, 120, 120, 10695, 7815, 8.25, false, kDarkBlue},
             {"Command1", f.Command1, "Draw \"up\" and \"down\" functions", 120, 8160, 2295, 855,
              12, true},
             {"Option1", f.Option1, "  Both", 2520, 8040, 975, 375, 8.25, true},
             {"Option2", f.Option2, "   Up", 2520, 8400, 975, 375, 8.25, true},
             {"Option3", f.Option3, " Down", 2520, 8760, 975, 375, 8.25, true},
             {"Command4", f.Command4, "Go back to the original min x and max x", 4200, 8040,
              3495, 255, 8.25, false},
             {"Label3", f.Label3, " 0 <=  min x ", 3600, 8400, 1215, 375, 9.75, true, kPale},
             {"Text3", f.Text3, nullptr, 4920, 8400, 855, 375, 8.25, false},
             {"Label1", f.Label1, "  max  x  <= 1", 6000, 8400, 1335, 375, 9.75, true, kPale},
             {"Text1", f.Text1, nullptr, 7440, 8400, 855, 375, 8.25, false},
             {"Label2", f.Label2, "  Red line - the diagonal", 4440, 8880, 2655, 375, 9.75,
              true, kDarkBlue, kRed},
             {"Command3", f.Command3, "Draw \"up\" probability", 8640, 8040, 2175, 615, 9.75,
              true},
             {"Command2", f.Command2, "Continue", 8640, 8760, 2175, 495, 12, true},
         });
}

TEST_F(ControlTablesTest, PriceModellingWindow) {
  Form4& f = Open<Form4>();
  CheckWindow(f, "     Price Modelling", 14940, 8430);
  CheckControls(
      f, {
             {"Picture1", f.Picture1, nullptr, 720, 120, 13935, 5415, 8.25, false, kDarkBlue},
             {"Label2", f.Label2, "20", 120, 120, 615, 375, 8.25, false, kGreen},
             {"Label3", f.Label3, "0", 120, 5160, 615, 375, 8.25, false, kGreen},
             {"Label1", f.Label1, "  Initial value", 840, 5640, 1455, 375, 9.75, true,
              kBrightGreen},
             {"Text1", f.Text1, nullptr, 2400, 5640, 1215, 375, 8.25, false},
             {"Label4", f.Label4, "  Number of        iterartions", 840, 6120, 1455, 615, 9.75,
              true, kBrightGreen},
             {"Text2", f.Text2, nullptr, 2400, 6240, 1215, 375, 8.25, false},
             {"Option1", f.Option1, "  one color ?", 9720, 5640, 1695, 495, 8.25, true},
             {"Option2", f.Option2, " more colors ?", 9720, 6120, 1695, 495, 8.25, true},
             {"Command1", f.Command1, "Draw", 12000, 5640, 2175, 495, 12, true, kYellow},
             {"Command2", f.Command2, "Continue drawing", 12000, 6240, 2175, 735, 12, true,
              kYellow},
             {"Frame1", f.Frame1, nullptr, 3360, 6720, 8895, 975, 8.25, false, kGreen},
             {"Command4", f.Command4, "Save", 240, 360, 1455, 375, 9.75, true},
             {"Text3", f.Text3, nullptr, 1800, 360, 1215, 375, 8.25, false},
             {"Label5", f.Label5, "   iterations and input        data to the file", 3120, 240,
              2295, 615, 9.75, true, kGreen},
             {"Label6", f.Label6, "", 8280, 240, 495, 375, 8.25, false, kGreen, kYellow},
             {"Text4", f.Text4, nullptr, 8880, 7080, 2655, 375, 8.25, false},
             {"Command6", f.Command6, "Empirical density      (takes a moment)", 120, 7560, 2775,
              735, 12, true, kYellow},
             {"Command3", f.Command3, "Start again from the beginning", 5520, 7800, 4455, 495,
              12, true, kYellow},
             {"Command5", f.Command5, "Clear image", 12600, 7800, 2175, 495, 12, true, kYellow},
         });
  // The four save controls sit in the frame; the file name box does not.
  for (QWidget* inFrame : {static_cast<QWidget*>(f.Command4), static_cast<QWidget*>(f.Text3),
                           static_cast<QWidget*>(f.Label5), static_cast<QWidget*>(f.Label6)}) {
    EXPECT_EQ(inFrame->parentWidget(), f.Frame1);
  }
  EXPECT_EQ(f.Text4->parentWidget(), &f);
}

TEST_F(ControlTablesTest, EmpiricalDensityWindow) {
  Form5& f = Open<Form5>();
  CheckWindow(f, "Empirical density", 9900, 6750);
  CheckControls(f, {
                       {"Picture1", f.Picture1, nullptr, 120, 120, 9615, 5655, 9.75, true,
                        kDarkBlue},
                       {"Command2", f.Command2, "Close", 240, 6000, 1695, 615, 9.75, true},
                       {"Label1", f.Label1, "  Blue line - theoretical density", 3360, 6240,
                        3375, 375, 9.75, true, kDarkBlue, kBlue},
                       {"Command1", f.Command1, "Draw", 7920, 6000, 1695, 615, 9.75, true},
                   });
}

}  // namespace
}  // namespace pricemaps::ui::testing
