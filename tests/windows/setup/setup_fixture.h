#pragma once
// What the tests of the set-up windows share: a model with the start values, a registry over it,
// typing into boxes, and ways to look at a picture's pixels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "model/model_state.h"
#include "windows/common/form.h"
#include "windows/common/palette.h"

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
