/*
 * Lets tests use windows as a user would and check what they show. Input helpers type, paste and
 * click; pixel helpers look for exact colours in a picture, a palette number being turned into its
 * colour first. The layout checks take places and sizes in twips and compare them in pixels. Since
 * closed windows may be deleted only later, Click, ProgramEndsAfter and the fixture's destructor
 * all send the pending deletions themselves.
 */
#include "support/window_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressDialog>
#include <cctype>
#include <cmath>
#include <string>

#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "windows/common/long_task.h"
#include "plots/palette.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui::testing {

// Qt holds deferred deletions back until control returns to the event loop, and processEvents does
// not deliver them. A test body that runs outside a loop has to send them by hand.
void LetClosedWindowsGo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

WindowTest::WindowTest() { SetStartValues(state); }

WindowTest::~WindowTest() {
  // Closed windows finish going before the registry and the state do.
  QApplication::processEvents();
  LetClosedWindowsGo();
}

// The law is built before the maps. Its failure is reported without ending the constructor, so the
// rebuild runs all the same.
BuiltModelTest::BuiltModelTest() {
  const Outcome law = BuildTargetDistribution(state);
  EXPECT_TRUE(law.ok) << law.reason;
  RebuildModel(state);
}

// GoogleTest takes only letters, digits and underscores in a parameter's name, and no empty one.
// "0.5" becomes "0_5", and so does "0,5", so texts within one suite must still differ after the
// change.
std::string TestNameOf(const std::string& text) {
  if (text.empty()) return "Empty";
  std::string name = text;
  for (char& c : name) {
    // isalnum is undefined for negative values, which a plain char can hold; hence the cast.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// Sends real key presses, so a validator sees the text grow one character at a time. The first key
// replaces the selected old text; an empty text has no keys, so Delete clears the box.
void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Delete);
  } else {
    QTest::keyClicks(box, text);
  }
}

void PasteInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Delete);
  } else {
    // insert replaces the selection in one step, so a validator judges the whole text and not its
    // unfinished beginnings.
    box->insert(text);
  }
}

void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
  // A window that the click closed is gone when Click returns, if its deletion was pending.
  LetClosedWindowsGo();
}

int CountPixels(const QImage& image, const QColor& colour) {
  // rgb() is fully opaque and the comparison exact, so pixels blended by smoothing do not count.
  const QRgb wanted = colour.rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == wanted ? 1 : 0;
  }
  return count;
}

int CountPixels(const QImage& image, int paletteColour) {
  return CountPixels(image, PaletteColour(paletteColour));
}

// Searches row by row from the top and gives the leftmost match of the first row that has one, or
// (-1, -1) when the colour is absent.
QPoint TopmostPixel(const QImage& image, const QColor& colour) {
  const QRgb wanted = colour.rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == wanted) return {x, y};
    }
  }
  return {-1, -1};
}

// Gives -1 when the colour does not occur.
int TopRowOf(const QImage& image, int paletteColour) {
  return TopmostPixel(image, PaletteColour(paletteColour)).y();
}

bool ColourNear(const QImage& image, QPointF at, const QColor& colour, int radius) {
  const QRgb wanted = colour.rgb();
  // The cast drops the fraction: around (10.7, 5.2) with radius 1 the columns 9 to 11 and the rows
  // 4 to 6 are searched. The part of the square outside the picture is skipped.
  const int cx = static_cast<int>(at.x());
  const int cy = static_cast<int>(at.y());
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (image.valid(x, y) && image.pixel(x, y) == wanted) return true;
    }
  }
  return false;
}

bool ColourNear(const QImage& image, QPointF at, int paletteColour, int radius) {
  return ColourNear(image, at, PaletteColour(paletteColour), radius);
}

// Pixel rows in which most of the picture's width is in palette colour `colour`: the horizontal
// lines of that colour.
int FullRows(const QImage& image, int colour) {
  const QRgb wanted = PaletteColour(colour).rgb();
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    int n = 0;
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == wanted;
    // A line may be broken by other drawing and still count, as long as more than half is left:
    // 321 pixels at a width of 641. A line two pixels thick counts as two rows.
    rows += n > image.width() / 2;
  }
  return rows;
}

// Pixel columns in which most of the picture's height is in `colour`: the vertical lines.
int FullColumns(const QImage& image, int colour) {
  const QRgb wanted = PaletteColour(colour).rgb();
  int columns = 0;
  for (int x = 0; x < image.width(); ++x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) n += image.pixel(x, y) == wanted;
    columns += n > image.height() / 2;
  }
  return columns;
}

// The separate patches of `colour` (pixels joined by their sides): the points drawn in it.
int Patches(const QImage& image, int colour) {
  // A flood fill: each pixel of the colour not yet seen starts a new patch, and `open` holds the
  // pixels whose neighbours are still to be looked at.
  const QRgb wanted = PaletteColour(colour).rgb();
  std::vector<char> seen(static_cast<std::size_t>(image.width()) * image.height(), 0);
  const auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * image.width() + x; };
  int patches = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (seen[index(x, y)] || image.pixel(x, y) != wanted) continue;
      ++patches;
      std::vector<QPoint> open{{x, y}};
      seen[index(x, y)] = 1;
      while (!open.empty()) {
        const QPoint p = open.back();
        open.pop_back();
        // Only the four sides join, so two pixels that touch at a corner are two patches.
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + step;
          if (!image.valid(q) || seen[index(q.x(), q.y())] || image.pixel(q) != wanted) continue;
          // Marked when put on the list, not when taken off, so no pixel is listed twice.
          seen[index(q.x(), q.y())] = 1;
          open.push_back(q);
        }
      }
    }
  return patches;
}

bool ProgramEndsAfter(const std::function<void()>& action) {
  // The program ends when its last window closes: Qt says lastWindowClosed and then quits the
  // event loop. When the action and what it posted (closes, windows that go) have run without
  // that signal, the program goes on. The time limit only guards a quit that was announced but
  // never came. What is still pending when the loop ends goes with `context`.
  QApplication::setQuitOnLastWindowClosed(true);
  bool lastClosed = false;
  int code = 1;
  {
    QObject context;
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &context, [&lastClosed] { lastClosed = true; });
    // The action runs from inside the loop, since a quit asked for before exec() starts would be
    // lost.
    QTimer::singleShot(0, &context, [&] {
      action();
      // Set only after the action has returned. Posted events and deletions are sent before
      // `lastClosed` is read, as they may close the last window. Code 1 stands for a program that
      // goes on.
      QTimer::singleShot(0, &context, [&lastClosed] {
        QCoreApplication::sendPostedEvents();
        LetClosedWindowsGo();
        if (!lastClosed) QCoreApplication::exit(1);
      });
    });
    QTimer::singleShot(10000, &context, [] { QCoreApplication::exit(1); });
    code = QCoreApplication::exec();
  }
  // Set back, or a later test that closes its last window would ask the application to quit.
  QApplication::setQuitOnLastWindowClosed(false);
  return code == 0;
}

// Counts CR LF pairs, so a last line without one is not counted; -1 means the file could not be
// opened.
long long CountLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  return file.readAll().count("\r\n");
}

QByteArray FileContents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A twip is 1/1440 inch, which makes 15 to a pixel at 96 dpi; 100 twips round to 7 pixels.
int PixelsOfTwips(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Rounds the edges and not the size, so neighbouring controls meet without a gap. Left 100 and
// width 100 give edges at 7 and 13, thus 6 pixels, though 100 twips alone round to 7. The 1 is
// taken off because QRect's second corner belongs to the rectangle.
QRect RectOfTwips(int left, int top, int width, int height) {
  return QRect(QPoint(PixelsOfTwips(left), PixelsOfTwips(top)),
               QPoint(PixelsOfTwips(left + width) - 1, PixelsOfTwips(top + height) - 1));
}

namespace {

const QColor kDesignGreen{0, 192, 0};

QString CaptionOf(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return QString();
}

// The palette role that holds the background depends on the kind of control, so the kind is asked
// first; a PictureBox tells its own colour.
QColor BackOf(QWidget* widget) {
  if (auto* picture = qobject_cast<PictureBox*>(widget)) return picture->BackColour();
  if (qobject_cast<QLineEdit*>(widget)) return widget->palette().color(QPalette::Base);
  if (qobject_cast<QAbstractButton*>(widget)) return widget->palette().color(QPalette::Button);
  return widget->palette().color(QPalette::Window);
}

QColor TextOf(QWidget* widget) {
  if (qobject_cast<QLineEdit*>(widget)) return widget->palette().color(QPalette::Text);
  if (qobject_cast<QAbstractButton*>(widget)) return widget->palette().color(QPalette::ButtonText);
  return widget->palette().color(QPalette::WindowText);
}

// How a failure names the row: its kind of control, its place and its caption.
std::string NameOf(const ControlRow& row) {
  std::string name = std::string(row.widget->metaObject()->className()) + " at " +
                     std::to_string(row.left) + "," + std::to_string(row.top) + " twips";
  if (row.caption != nullptr) name += std::string(" \"") + row.caption + "\"";
  return name;
}

}  // namespace

void ExpectWindow(QWidget& window, const char* title, int widthTwips, int heightTwips) {
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8(title));
  EXPECT_EQ(window.size(), QSize(PixelsOfTwips(widthTwips), PixelsOfTwips(heightTwips)));
  EXPECT_EQ(window.palette().color(QPalette::Window), kDesignGreen);
  // On the screen too, near the top left corner, unless a control covers it (the help picture
  // covers its whole window).
  if (window.childAt(2, 2) == nullptr) {
    EXPECT_EQ(window.grab().toImage().pixelColor(2, 2), kDesignGreen);
  }
}

void ExpectControlTable(const std::vector<ControlRow>& rows) {
  ASSERT_FALSE(rows.empty());
  QWidget* window = rows.front().widget->window();
  // One picture of the whole window serves all rows, so places in it are window coordinates.
  const QImage shot = window->grab().toImage();
  for (const ControlRow& row : rows) {
    ASSERT_NE(row.widget, nullptr);
    QWidget* w = row.widget;
    // NameOf reads the widget, so this has to follow the null check.
    SCOPED_TRACE(NameOf(row));
    EXPECT_EQ(w->window(), window);
    EXPECT_TRUE(w->isVisible());
    if (row.caption != nullptr) {
      EXPECT_EQ(CaptionOf(w), QString::fromUtf8(row.caption));
    }
    EXPECT_EQ(w->geometry(), RectOfTwips(row.left, row.top, row.width, row.height));
    const QFont font = w->font();
    // These tell the family that was asked for, not the font put in its place, so MS Sans Serif
    // need not be installed.
    EXPECT_EQ(font.families().value(0), "MS Sans Serif");
    EXPECT_EQ(font.family(), "MS Sans Serif");
    EXPECT_DOUBLE_EQ(font.pointSizeF(), row.points);
    EXPECT_EQ(font.bold(), row.bold);
    // An invalid colour in the row leaves this check out, as a null caption does above.
    if (row.back.isValid()) {
      EXPECT_EQ(BackOf(w), row.back);
      if (!qobject_cast<QAbstractButton*>(w)) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<PictureBox*>(w)) {
          // Without this flag a plain child widget shows its parent's background, whatever its own
          // palette says.
          EXPECT_TRUE(w->autoFillBackground());
        }
        // Five pixels in from the lower right corner, to miss the border.
        const QPoint corner = w->mapTo(window, QPoint(w->width() - 5, w->height() - 5));
        EXPECT_EQ(shot.pixelColor(corner), row.back);
      }
    }
    if (row.text.isValid()) {
      EXPECT_EQ(TextOf(w), row.text);
    }
  }
}

QString ScreenshotFolder() { return qEnvironmentVariable("PRICEMAPS_SCREENSHOT_DIR"); }

void SaveScreenshot(QWidget& window, const QString& name) {
  const QString folder = ScreenshotFolder();
  // With the variable unset nothing is saved, and the waits below are not paid for.
  if (folder.isEmpty()) return;
  ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << name.toStdString();
  QTest::qWait(200);
  const QImage shot = window.grab().toImage();
  ASSERT_FALSE(shot.isNull()) << name.toStdString();
  const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
  EXPECT_TRUE(shot.save(path)) << path.toStdString();
}

CancelWhenProgressShows::CancelWhenProgressShows(QWidget* window,
                                                 std::function<void(QProgressDialog&)> action)
    : window_(window), action_(std::move(action)) {
  clock_.start();
  timer_.setInterval(100);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
  timer_.start();
}

// Runs at each timer tick, so the task has to let events through. The dialog is looked for among
// the children of `window_`. On giving up, the task is cancelled directly and `seen_` is not set.
void CancelWhenProgressShows::Look() {
  auto* dialog = window_->findChild<QProgressDialog*>();
  if (dialog == nullptr || !dialog->isVisible()) {
    // A dialog that never comes must fail the test, not leave endless work running.
    if (clock_.elapsed() > kGiveUpMs && LongTask::Running() != nullptr) {
      timer_.stop();
      LongTask::Running()->Cancel();
    }
    return;
  }
  // Let it show some progress first, as a user would.
  if (++looks_ < 3) return;
  seen_ = true;
  // Stopped before the action, which may itself process events and would otherwise let another
  // tick in.
  timer_.stop();
  if (action_) {
    action_(*dialog);
  } else {
    dialog->cancel();
  }
}

}  // namespace pricemaps::ui::testing
