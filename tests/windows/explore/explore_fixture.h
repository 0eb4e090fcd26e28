#pragma once
// What the tests of the map graphs, price modelling and empirical density windows share: a model
// built with the start values, a window registry over it, typing and clicking as a user does, and
// a few ways to look at a picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <functional>

#include "model/model_state.h"
#include "maps/rebuild_model.h"
#include "model/target_distribution.h"
#include "windows/common/form.h"
#include "windows/common/long_task.h"
#include "windows/common/palette.h"
#include "windows/common/picture_box.h"

namespace pricemaps::ui::testing {

class ExploreTest : public ::testing::Test {
 protected:
  ExploreTest() {
    SetStartValues(state);
    const Outcome law = BuildTargetDistribution(state);
    EXPECT_TRUE(law.ok) << law.reason;
    RebuildModel(state);
  }
  ~ExploreTest() override {
    // Let closed windows finish going before the registry and the state do.
    QApplication::processEvents();
  }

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

// Replaces a box's text as a user does: select all, delete, then type `text` key by key. The
// box's change handler runs on every keystroke.
inline void Type(QLineEdit* box, const QString& text) {
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

inline void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Number of pixels of the picture in exactly palette colour `colour`.
inline int CountPixels(const QImage& image, int colour) {
  const QRgb wanted = PaletteColour(colour).rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) == wanted) ? 1 : 0;
  }
  return count;
}

// Whether a pixel within `radius` pixels of (x, y) has palette colour `colour`.
inline bool ColourNear(const QImage& image, QPointF at, int colour, int radius = 1) {
  const QRgb wanted = PaletteColour(colour).rgb();
  const int cx = static_cast<int>(at.x());
  const int cy = static_cast<int>(at.y());
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (image.valid(x, y) && image.pixel(x, y) == wanted) return true;
    }
  }
  return false;
}

// The first pixel row from the top holding palette colour `colour`; -1 when there is none.
inline int TopRowOf(const QImage& image, int colour) {
  const QRgb wanted = PaletteColour(colour).rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == wanted) return y;
    }
  }
  return -1;
}

// Presses "Cancel" on the progress dialog of `window` once it has been on the screen for a
// moment; `seen` tells afterwards whether it ever appeared.
class CancelWhenProgressShows {
 public:
  CancelWhenProgressShows(QWidget* window, std::function<void(QProgressDialog&)> action = {})
      : window_(window), action_(std::move(action)) {
    clock_.start();
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  bool seen() const { return seen_; }

 private:
  void Look() {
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
    timer_.stop();
    if (action_) {
      action_(*dialog);
    } else {
      dialog->cancel();
    }
  }

  static constexpr int kGiveUpMs = 30000;
  QElapsedTimer clock_;
  QWidget* window_;
  std::function<void(QProgressDialog&)> action_;
  QTimer timer_;
  int looks_ = 0;
  bool seen_ = false;
};

}  // namespace pricemaps::ui::testing
