#pragma once
// Progress and cancel for work that can run long on user input (many iterations, many saved
// steps). The work runs on the one thread of the program, inside the handler that started it, and
// reports each step here. The window stays responsive: every few milliseconds the pending events
// are processed, and once the work has taken longer than half a second a progress dialog with a
// "Cancel" button appears. The dialog is modal to the whole program, so no other button can start
// work on the model meanwhile; before it appears, user input waits in the queue.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <cstdint>

class QProgressDialog;
class QWidget;

namespace pricemaps::ui {

class LongTask {
 public:
  // Work shorter than this shows no dialog.
  static constexpr int kShowAfterMs = 500;

  // `window` is the window whose work this is, `what` the text the dialog shows, `totalSteps`
  // the number of steps the work will report (any non-negative number, however large).
  LongTask(QWidget* window, const QString& what, double totalSteps);
  ~LongTask();
  LongTask(const LongTask&) = delete;
  LongTask& operator=(const LongTask&) = delete;

  // Reports that `stepsDone` steps are done. Cheap enough to call on every step: a call reads the
  // clock, and only every few milliseconds does it do more (events, progress). Returns false once
  // the user has cancelled.
  bool Step(double stepsDone);

  // Stops the work as if the user had pressed "Cancel".
  void Cancel() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }

  // For a window asked to close while work of its own runs: that work is cancelled as by
  // "Cancel", and the window is closed once the work has ended and its task is gone. Returns true
  // when there was such work; the window then ignores this close. A window calls it first thing
  // in its close event.
  static bool PostponeClose(QWidget* window);

  // The task of the program that is running now, if any (at most one runs at a time).
  static LongTask* Running() { return running_; }

 private:
  void Refresh(double stepsDone);

  QPointer<QWidget> window_;
  QString what_;
  double total_;
  QPointer<QProgressDialog> dialog_;
  QElapsedTimer clock_;
  std::int64_t lastRefreshMs_ = 0;
  bool cancelled_ = false;
  bool closeWindowAtEnd_ = false;  // the window was asked to close during the work
  LongTask* outer_ = nullptr;
  static inline LongTask* running_ = nullptr;
};

}  // namespace pricemaps::ui
