#pragma once
// What every window test shares: a model with the start values (or built as "Continue" of the
// lognormal window builds it) and a window registry over it; opening a window, typing, pasting
// and clicking as a user does; counting and finding colours in pictures; whether the program
// would end; the check of a window's control table; saving screenshots; and pressing "Cancel" on
// long work.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "windows/common/form.h"

class QAbstractButton;
class QLineEdit;
class QProgressDialog;
class QWidget;

namespace pricemaps::ui::testing {

// Lets windows that closed themselves go, as the event loop would once the handler returns.
void LetClosedWindowsGo();

// A model with the start values and a registry of windows over it.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest();
  ~WindowTest() override;

  // Shows window F (loading it when it is not loaded) and waits until it is on the screen.
  template <class F>
  F& Open() {
    F& form = windows.Show<F>();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    return form;
  }

  ModelState state;
  WindowRegistry windows{state};
};

// The model as "Continue" of the lognormal window leaves it: the target law and the whole chain
// up to the maps built from the start values. The windows after the lognormal one start here.
class BuiltModelTest : public WindowTest {
 protected:
  BuiltModelTest();
};

// A parameterised test's name made of the text it types: letters and digits kept, anything else
// an underscore, an empty text "Empty" (so that a case keeps its name when others are added).
std::string TestNameOf(const std::string& text);

// Replaces a box's text by typing: select all, then type `text` key by key (an empty text
// deletes the selection), as a user does. Every keystroke runs the box's change handler.
void TypeInto(QLineEdit* box, const QString& text);

// Replaces a box's whole text at once, as pasting over a selection does: the change handler runs
// once, on the whole text (typing key by key would have it judge every prefix, "1" before "14").
void PasteInto(QLineEdit* box, const QString& text);

// A left click on a button; a window that the click closed goes, as after a real click.
void Click(QAbstractButton* button);

// Pixels of `image` in exactly `colour`, or in palette colour number `paletteColour`.
int CountPixels(const QImage& image, const QColor& colour);
int CountPixels(const QImage& image, int paletteColour);

// The topmost pixel of the picture in `colour` (the leftmost of its row), or (-1, -1).
QPoint TopmostPixel(const QImage& image, const QColor& colour);
// The first pixel row from the top holding palette colour `paletteColour`; -1 when there is none.
int TopRowOf(const QImage& image, int paletteColour);

// Pixel rows in which most of the picture's width is in palette colour `colour`: the horizontal
// lines of that colour.
int FullRows(const QImage& image, int colour);
// Pixel columns in which most of the picture's height is in `colour`: the vertical lines.
int FullColumns(const QImage& image, int colour);
// The separate patches of `colour` (pixels joined by their sides): the points drawn in it.
int Patches(const QImage& image, int colour);

// Whether a pixel within `radius` pixels of `at` has `colour` (or palette colour `paletteColour`).
bool ColourNear(const QImage& image, QPointF at, const QColor& colour, int radius = 1);
bool ColourNear(const QImage& image, QPointF at, int paletteColour, int radius = 1);

// True when the program would end after `action`: runs the event loop with quit-on-last-window
// on until the action has run and what it posted has gone through.
bool ProgramEndsAfter(const std::function<void()>& action);

// Lines of a text file, each ended by carriage return and line feed; -1 when it cannot be read.
long long CountLines(const QString& path);
// A file's bytes; none when it cannot be read.
QByteArray FileContents(const QString& path);

// Twips to logical pixels as the designs mean them, 15 twips a pixel rounded to the nearest,
// worked out here rather than by the program so that the check does not rest on what it checks.
int PixelsOfTwips(int twips);
// A control's rectangle in its parent; right and bottom edges are rounded like left and top.
QRect RectOfTwips(int left, int top, int width, int height);

// The windows' default font: 8.25 points, not bold.
inline constexpr double kDefaultPoints = 8.25;

// One row of a window's control table: the caption (nullptr for a control without one: a text
// box, whose content is checked on its own, a picture or a frame), place and size in twips
// relative to the parent, the font ("MS Sans Serif" at `points`, bold or not), and the colours
// of its face and of its text (invalid where the row leaves them to the system).
struct ControlRow {
  QWidget* widget;
  const char* caption;
  int left, top, width, height;
  double points;
  bool bold;
  QColor back = {};
  QColor text = {};
};

// A window's caption, client size in twips, and its green background, set and (where no control
// covers its top left corner) on the screen.
void ExpectWindow(QWidget& window, const char* title, int widthTwips, int heightTwips);

// Each control is visible and has the caption, place, size, font and colours of its row; a face
// colour other than a button's is also checked on the screen, near the control's bottom right
// corner (inside the border of a frame or a box).
void ExpectControlTable(const std::vector<ControlRow>& rows);

// The folder named by PRICEMAPS_SCREENSHOT_DIR, or an empty text when no screenshots are asked
// for. Screenshots are taken on a real display, e.g.
//   PRICEMAPS_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a
//     -s "-screen 0 1600x1200x24" build/test_windows_explore --gtest_filter='Screenshots*'
QString ScreenshotFolder();

// Saves the window as the user sees it, as `name`.png in the screenshot folder; does nothing when
// no screenshots are asked for.
void SaveScreenshot(QWidget& window, const QString& name);

// Presses "Cancel" on the progress dialog of `window` (or runs `action` on it) once it has been
// on the screen for a moment; `seen` tells afterwards whether it ever appeared. Work whose dialog
// never comes is cancelled after a while, so the test fails instead of hanging.
class CancelWhenProgressShows {
 public:
  explicit CancelWhenProgressShows(QWidget* window,
                                   std::function<void(QProgressDialog&)> action = {});
  bool seen() const { return seen_; }

 private:
  void Look();

  static constexpr int kGiveUpMs = 30000;
  QElapsedTimer clock_;
  QWidget* window_;
  std::function<void(QProgressDialog&)> action_;
  QTimer timer_;
  int looks_ = 0;
  bool seen_ = false;
};

}  // namespace pricemaps::ui::testing
