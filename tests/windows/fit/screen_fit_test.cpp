// Windows that fit the screen. These tests run once on each of the virtual screens that the build
// registers them for (a desktop screen, 1024 x 700, 1366 x 768, and 1920 x 1080 at display scale
// 2, which leaves 960 x 540 logical pixels): every window lies on the screen with all its
// controls, at its design size where it fits and shrunk as a whole where it does not, and a
// press in a plot lands on the same user point either way.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <functional>

#include "support/window_test.h"
#include "windows/common/picture_box.h"
#include "windows/common/screen_fit.h"
#include "windows/explore/form3_map_graphs.h"
#include "windows/explore/form4_price_modelling.h"
#include "windows/explore/form5_empirical_density.h"
#include "windows/setup/form11_help.h"
#include "windows/setup/form12_help.h"
#include "windows/setup/form1_nband_parameters.h"
#include "windows/setup/form2_lognormal.h"
#include "windows/setup/form8_cd_design.h"
#include "windows/upprob/form10_alpha_function_description.h"
#include "windows/upprob/form6_up_probability.h"
#include "windows/upprob/form7_up_probability_description.h"
#include "windows/upprob/form9_alpha_function.h"

namespace pricemaps::ui::testing {
namespace {

TEST(FitFactor, OneWhereTheWindowAndItsFrameFitElseTheTighterOfTheTwoWays) {
  const QMargins frame(8, 31, 8, 8);
  struct Case {
    QSize window, available;
    double factor;
  } cases[] = {
      {{600, 400}, {1920, 1080}, 1},
      {{1904, 1041}, {1920, 1080}, 1},                     // exactly, with the frame
      {{996, 562}, {1024, 700}, 1},                         // the price modelling window
      {{996, 562}, {960, 540}, 540.0 / 601},                // ... at display scale 2 on 1920 x 1080
      {{726, 624}, {960, 540}, 540.0 / 663},                // the map graphs there
      {{1200, 300}, {960, 540}, 960.0 / 1216},              // too wide only
      {{996, 562}, {0, 0}, 1},                              // no screen to fit
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FitFactor(c.window, c.available, frame), c.factor)
        << c.window.width() << "x" << c.window.height() << " in " << c.available.width() << "x"
        << c.available.height();
  }
}

struct WindowCase {
  const char* name;
  int widthTwips, heightTwips;  // the design's client size
  std::function<QWidget&(WindowRegistry&)> open;
};

template <class F>
std::function<QWidget&(WindowRegistry&)> Opener() {
  return [](WindowRegistry& windows) -> QWidget& {
    F& form = windows.Show<F>();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
  };
}

const WindowCase kWindows[] = {
    {"Form1", 9510, 7230, Opener<Form1>()},   {"Form2", 9150, 7305, Opener<Form2>()},
    {"Form3", 10890, 9360, Opener<Form3>()},  {"Form4", 14940, 8430, Opener<Form4>()},
    {"Form5", 9900, 6750, Opener<Form5>()},   {"Form6", 9900, 7395, Opener<Form6>()},
    {"Form7", 4710, 1995, Opener<Form7>()},   {"Form8", 11400, 7635, Opener<Form8>()},
    {"Form9", 9900, 6045, Opener<Form9>()},   {"Form10", 6720, 1920, Opener<Form10>()},
    {"Form11", 13200, 4170, Opener<Form11>()}, {"Form12", 13200, 4170, Opener<Form12>()},
};

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The factor the window must shrink by on this screen, worked out from the design size.
double Expected(const WindowCase& c) {
  return FitFactor(QSize(PixelsOfTwips(c.widthTwips), PixelsOfTwips(c.heightTwips)),
                   Available().size());
}

TEST_F(BuiltModelTest, EveryWindowIsOnTheScreenWithAllItsControls) {
  const QRect available = Available();
  for (const WindowCase& c : kWindows) {
    QWidget& window = c.open(windows);
    const double factor = Expected(c);
    const QSize design(PixelsOfTwips(c.widthTwips), PixelsOfTwips(c.heightTwips));
    EXPECT_DOUBLE_EQ(ShrinkFactorOf(&window), factor) << c.name;
    if (factor == 1) {
      EXPECT_EQ(window.size(), design) << c.name;
    } else {
      EXPECT_NEAR(window.width(), design.width() * factor, 1) << c.name;
      EXPECT_NEAR(window.height(), design.height() * factor, 1) << c.name;
      // Fonts shrink with the window: its own, 8.25 points at the design size (or 9.75 where the
      // whole window takes that), is now smaller in proportion.
      EXPECT_LT(window.font().pointSizeF(), 9.75 * factor + 1e-9) << c.name;
    }
    // The window with its frame lies on the screen, also one that its code places itself; and
    // every button and box lies wholly in the window (a picture or a label may reach beyond its
    // edge by design, but starts inside it).
    const QRect outer = window.frameGeometry();
    EXPECT_TRUE(available.contains(outer)) << c.name << " at " << outer.x() << "," << outer.y() << " "
                                           << outer.width() << "x" << outer.height();
    for (QWidget* control : window.findChildren<QWidget*>()) {
      if (!control->isVisibleTo(&window) || control->isWindow()) continue;
      const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
      const bool operated = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control);
      EXPECT_TRUE(operated ? window.rect().contains(place) : window.rect().contains(place.topLeft()))
          << c.name << ": " << control->metaObject()->className() << " at " << place.x() << ","
          << place.y() << " " << place.width() << "x" << place.height();
    }
    // A shrunk picture shows its whole drawing in its smaller place, a device pixel an image pixel.
    for (PictureBox* picture : window.findChildren<PictureBox*>()) {
      EXPECT_DOUBLE_EQ(picture->ShrinkFactor(), factor) << c.name;
      // Within the one logical pixel that rounding the edges can add or take.
      const double ratio = picture->devicePixelRatioF();
      const QSizeF devicePixels = QSizeF(picture->size()) * ratio;
      EXPECT_NEAR(picture->Image().width(), devicePixels.width(), ratio + 0.5) << c.name;
      EXPECT_NEAR(picture->Image().height(), devicePixels.height(), ratio + 0.5) << c.name;
    }
    window.close();
    LetClosedWindowsGo();
  }
}

// The map graphs take both buttons: the left one sets min x, the right one max x.
TEST_F(BuiltModelTest, PressesInAShrunkPlotLandOnTheSameUserPoint) {
  Form3& form = windows.Show<Form3>();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  Click(form.Command1);
  PictureBox* picture = form.Picture1;
  // One pixel on the screen, in x: the plot's 1.01 across its design width, over the factor.
  const double pixel = 1.01 / PixelsOfTwips(10695) / picture->ShrinkFactor();
  QTest::mouseClick(picture, Qt::LeftButton, {}, picture->ToPixel(0.3, 0.5).toPoint());
  EXPECT_NEAR(state.minX, 0.3, pixel);
  QTest::mouseClick(picture, Qt::RightButton, {}, picture->ToPixel(0.7, 0.5).toPoint());
  EXPECT_NEAR(state.maxX, 0.7, pixel);

  // The read-out tells the same point as the press. The move is sent to the picture itself:
  // QTest's pointer moves miss by some pixels under QT_SCALE_FACTOR in Qt 6.4's offscreen
  // platform, in every window, shrunk or not.
  const QPointF at = picture->ToPixel(0.45, 0.6).toPoint();
  QMouseEvent move(QEvent::MouseMove, at, picture->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
  const QString pointerLine = picture->ShownReadOut().section(QLatin1Char('\n'), 1);
  const QStringList words = pointerLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  ASSERT_EQ(words.size(), 6) << picture->ShownReadOut().toStdString();
  EXPECT_EQ(words[0], QStringLiteral("pointer:"));
  EXPECT_NEAR(words[2].toDouble(), 0.45, 2 * pixel);
  EXPECT_NEAR(words[5].toDouble(), 0.6, 2 * 1.01 / PixelsOfTwips(7815) / picture->ShrinkFactor());
}

// On any screen: a window made at its design size (outside the registry, which would fit it to
// this screen) and fitted to 960 x 540 shrinks as a whole, once.
TEST_F(BuiltModelTest, AWindowFittedToASmallAreaShrinksOnce) {
  Form4 form(windows, state);
  EXPECT_EQ(form.size(), QSize(PixelsOfTwips(14940), PixelsOfTwips(8430)));
  const QRect button = form.Command1->geometry();
  const double points = form.Command1->font().pointSizeF();
  const QRect area(0, 0, 960, 540);
  FitToArea(&form, area);
  const double factor = 540.0 / (PixelsOfTwips(8430) + 39);
  EXPECT_DOUBLE_EQ(ShrinkFactorOf(&form), factor);
  EXPECT_NEAR(form.Command1->x(), button.x() * factor, 1);
  EXPECT_NEAR(form.Command1->width(), button.width() * factor, 1);
  EXPECT_DOUBLE_EQ(form.Command1->font().pointSizeF(), points * factor);
  EXPECT_DOUBLE_EQ(form.Picture1->ShrinkFactor(), factor);
  EXPECT_EQ(form.Picture1->plot().LogicalSize(), QSize(PixelsOfTwips(13935), PixelsOfTwips(5415)));
  const QSize shrunk = form.size();
  FitToArea(&form, QRect(0, 0, 480, 270));
  EXPECT_EQ(form.size(), shrunk);
  EXPECT_DOUBLE_EQ(form.Command1->font().pointSizeF(), points * factor);
}

// Pictures of every window as this screen shows it, shrunk or not, named after the screen's
// logical size. Taken only when PRICEMAPS_SCREENSHOT_DIR names a folder (see ScreenshotFolder).
TEST_F(BuiltModelTest, ScreenshotsOnThisScreen) {
  if (ScreenshotFolder().isEmpty()) GTEST_SKIP() << "PRICEMAPS_SCREENSHOT_DIR is not set";
  const QSize screen = Available().size();
  for (const WindowCase& c : kWindows) {
    QWidget& window = c.open(windows);
    SaveScreenshot(window, QStringLiteral("%1-on-%2x%3").arg(QLatin1String(c.name)).arg(screen.width()).arg(screen.height()));
    window.close();
    LetClosedWindowsGo();
  }
  // A shrunk plot, drawn.
  Form3& graphs = windows.Show<Form3>();
  Click(graphs.Command1);
  QTest::mouseMove(graphs.Picture1, graphs.Picture1->ToPixel(0.5, 0.5).toPoint());
  SaveScreenshot(graphs, QStringLiteral("Form3-drawn-on-%1x%2").arg(screen.width()).arg(screen.height()));
}

}  // namespace
}  // namespace pricemaps::ui::testing
