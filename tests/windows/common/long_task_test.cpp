/*
 * Checks what a LongTask does with a close that arrives while its window is working. The close is
 * refused and the work cancelled, then the window closes when its outermost task is destroyed. The
 * test window counts the closes it accepts, which tells a postponed close from a real one.
 */
#include "windows/common/long_task.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QWidget>
#include <memory>

namespace pricemaps::ui {
namespace {

// A window that, like the program's windows, puts off a close asked for during its own work.
class WorkingWindow : public QWidget {
 public:
  int closes = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Asking also cancels this window's running work, so a true answer must be followed by
    // ignore().
    if (LongTask::PostponeClose(this)) {
      event->ignore();
      return;
    }
    ++closes;
    event->accept();
  }
};

TEST(LongTask, AClosePutOffDuringWorkCancelsItAndGoesThroughWhenTheWorkEnds) {
  WorkingWindow window;
  window.show();
  {
    LongTask task(&window, "Working", 100);
    ASSERT_TRUE(task.Step(1));
    window.close();
    EXPECT_TRUE(window.isVisible()) << "the close waits for the work";
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(task.Cancelled());
    EXPECT_FALSE(task.Step(2));
  }
  // The task's destructor has closed the window again, and closeEvent, finding no work left,
  // counted it.
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.closes, 1);
}

TEST(LongTask, OnlyTheWorkOfTheClosingWindowIsCancelled) {
  WorkingWindow working;
  WorkingWindow other;
  working.show();
  other.show();
  LongTask task(&working, "Working", 100);
  EXPECT_FALSE(LongTask::PostponeClose(&other));
  other.close();
  EXPECT_FALSE(other.isVisible());
  EXPECT_EQ(other.closes, 1);
  EXPECT_FALSE(task.Cancelled());
  EXPECT_TRUE(working.isVisible());
}

TEST(LongTask, NestedWorkClosesTheWindowOnlyWhenTheOutermostEnds) {
  WorkingWindow window;
  window.show();
  // Held by pointer so that reset() can end the outer work while the window is still there to
  // check.
  auto outer = std::make_unique<LongTask>(&window, "Outer", 10);
  {
    LongTask inner(&window, "Inner", 10);
    // One request cancels both levels.
    EXPECT_TRUE(LongTask::PostponeClose(&window));
    EXPECT_TRUE(inner.Cancelled());
    EXPECT_TRUE(outer->Cancelled());
  }
  EXPECT_TRUE(window.isVisible()) << "the outer work still runs";
  outer.reset();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.closes, 1);
  EXPECT_FALSE(LongTask::PostponeClose(&window)) << "no work left to put a close off for";
}

}  // namespace
}  // namespace pricemaps::ui
