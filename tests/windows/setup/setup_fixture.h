#pragma once
// What the tests of the set-up windows share: a model with the start values, a registry over it,
// typing into boxes, and ways to look at a picture's pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "windows/common/form.h"
#include "windows/common/geometry.h"
#include "plots/palette.h"

namespace pricemaps::ui::testing {

class SetupTest : public ::testing::Test {
 protected:
  SetupTest() { SetStartValues(state); }
  ~SetupTest() override {
    // Closed windows finish going before the registry and the state do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  ModelState state;
  WindowRegistry windows{state};
};

// Replaces a box's text by typing: select all, then type `text` key by key (an empty text
// deletes the selection), as a user does. Every keystroke runs the box's change handler.
inline void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Delete);
  } else {
    QTest::keyClicks(box, text);
  }
}

// Replaces a box's whole text at once, as pasting over a selection does: the change handler runs
// once, on the whole text (typing key by key would have it judge every prefix, "1" before "14").
inline void PasteInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Delete);
  } else {
    box->insert(text);
  }
}

// One row of a window's control table: caption (nullptr for a box, whose content is checked on
// its own), place and size in twips, font ("MS Sans Serif" at `points`, bold or not) and the
// colour of its face (an invalid colour when the row leaves it to the system).
struct ControlRow {
  QWidget* widget;
  const char* caption;
  int left, top, width, height;
  double points;
  bool bold;
  QColor back;
};

// The window's default font: 8.25 points, not bold.
inline constexpr double kDefaultPoints = 8.25;

inline void ExpectControlTable(const std::vector<ControlRow>& rows) {
  for (const ControlRow& row : rows) {
    QWidget* w = row.widget;
    const std::string name = w->metaObject()->className() + std::string(" at ") +
                             std::to_string(row.left) + "," + std::to_string(row.top);
    if (row.caption != nullptr) {
      QString caption;
      if (auto* label = qobject_cast<QLabel*>(w)) caption = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) caption = button->text();
      EXPECT_EQ(caption, QString::fromUtf8(row.caption)) << name;
    }
    const int x = TwipsToPixels(row.left);
    const int y = TwipsToPixels(row.top);
    EXPECT_EQ(w->geometry(), QRect(x, y, TwipsToPixels(row.left + row.width) - x,
                                   TwipsToPixels(row.top + row.height) - y))
        << name;
    EXPECT_DOUBLE_EQ(w->font().pointSizeF(), row.points) << name;
    EXPECT_EQ(w->font().bold(), row.bold) << name;
    EXPECT_EQ(w->font().families().value(0), "MS Sans Serif") << name;
    if (row.back.isValid()) {
      if (qobject_cast<QLineEdit*>(w)) {
        EXPECT_EQ(w->palette().color(QPalette::Base), row.back) << name;
      } else {
        EXPECT_TRUE(w->autoFillBackground()) << name;
        EXPECT_EQ(w->palette().color(QPalette::Window), row.back) << name;
      }
    }
  }
}

inline int CountPixels(const QImage& image, const QColor& colour) {
  const QRgb wanted = colour.rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == wanted ? 1 : 0;
  return count;
}

// The topmost pixel of the picture in `colour`, or (-1, -1).
inline QPoint TopmostPixel(const QImage& image, const QColor& colour) {
  const QRgb wanted = colour.rgb();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == wanted) return {x, y};
  return {-1, -1};
}

// True when the program would end after `action`: runs the event loop with quit-on-last-window
// on, for at most a short while.
inline bool ProgramEndsAfter(const std::function<void()>& action) {
  QApplication::setQuitOnLastWindowClosed(true);
  QTimer::singleShot(0, action);
  QTimer::singleShot(800, [] { QCoreApplication::exit(1); });
  const int code = QCoreApplication::exec();
  QApplication::setQuitOnLastWindowClosed(false);
  return code == 0;
}

}  // namespace pricemaps::ui::testing
