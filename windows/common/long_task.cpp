#include "windows/common/long_task.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "windows/common/number_text.h"

namespace pricemaps::ui {

namespace {

// How often the pending events are looked at while the work runs: often enough that the window
// repaints and "Cancel" answers at once, rarely enough to cost nothing next to the work.
constexpr std::int64_t kRefreshEveryMs = 30;
constexpr int kPermille = 1000;

}  // namespace

LongTask::LongTask(QWidget* window, const QString& what, double totalSteps)
    : window_(window),
      what_(what),
      total_(std::isfinite(totalSteps) && totalSteps > 0 ? totalSteps : 0),
      outer_(running_) {
  running_ = this;
  clock_.start();
}

LongTask::~LongTask() {
  delete dialog_.data();
  running_ = outer_;
  // The task is gone, so the close that was put off now goes through.
  if (closeWindowAtEnd_ && window_ != nullptr) window_->close();
}

bool LongTask::PostponeClose(QWidget* window) {
  // Work may nest; the close waits for the outermost work of this window.
  LongTask* outermost = nullptr;
  for (LongTask* task = running_; task != nullptr; task = task->outer_) {
    if (task->window_ != window) continue;
    task->Cancel();
    outermost = task;
  }
  if (outermost == nullptr) return false;
  outermost->closeWindowAtEnd_ = true;
  return true;
}

bool LongTask::Step(double stepsDone) {
  if (cancelled_) return false;
  // Reading the clock costs a few nanoseconds; a step of the work costs far more.
  if (clock_.elapsed() - lastRefreshMs_ >= kRefreshEveryMs) Refresh(stepsDone);
  return !cancelled_;
}

void LongTask::Refresh(double stepsDone) {
  lastRefreshMs_ = clock_.elapsed();
  if (dialog_ == nullptr && lastRefreshMs_ >= kShowAfterMs) {
    dialog_ = new QProgressDialog(what_, QStringLiteral("Cancel"), 0, kPermille, window_.data());
    dialog_->setWindowTitle(what_);
    // Modal to the whole program: while the work runs no other button may touch the model.
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    dialog_->setMinimumWidth(320);
    dialog_->show();
  }
  if (dialog_ != nullptr) {
    const double share = total_ > 0 ? std::clamp(stepsDone / total_, 0.0, 1.0) : 0.0;
    dialog_->setValue(static_cast<int>(share * kPermille));
    dialog_->setLabelText(what_ + QStringLiteral("\n") + NumberText(stepsDone) +
                          QStringLiteral(" of ") + NumberText(total_) + QStringLiteral(" steps"));
    QCoreApplication::processEvents();
    if (dialog_->wasCanceled()) cancelled_ = true;
  } else {
    // Until the dialog is up, let the windows repaint but keep clicks and keys waiting: no
    // button may run in the middle of this work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

}  // namespace pricemaps::ui
