#pragma once
// How a long call learns that it should stop: from its thread's cancellation token (a sweep that
// stops, the interpreter's exit), and, on the main thread, from a Ctrl+C. Reading the token takes
// no lock, so a call on a worker thread never touches the interpreter lock until it returns.
//
// Only on the main thread, where Python runs its signal handlers, the check takes the lock back to
// let Python handle a pending signal: a Ctrl+C then stops the call, and the KeyboardInterrupt that
// Python's handler raised is what the call ends with. It knows of a Ctrl+C without the lock: the
// module wraps Python's own C-level SIGINT handler in one that also sets a flag (Python's handler
// still runs, so Python sees every signal as before; a handler that Python installs again later,
// as signal.signal does, is wrapped again at the next long call). So the lock is taken at once
// after a Ctrl+C, and otherwise only every kOtherSignalsInterval, for the handlers of other
// signals. When SIGINT is not Python's (ignored, or another program's handler), the check takes
// the lock every kSignalPollInterval instead. A busy Python thread beside the call thus costs it
// almost nothing.
//
//     InterruptCheck interrupt;                 // with the lock held
//     { WithoutInterpreterLock unlocked; ...loop: if (interrupt()) break; ...clean up... }
//     interrupt.RaiseIfInterrupted();           // with the lock held again

#include <chrono>

#include "model/cancellation.h"

namespace pricemaps::python {

// How often a long call on the main thread lets Python run its signal handlers when it cannot
// tell a Ctrl+C from its flag, and when it can.
inline constexpr std::chrono::milliseconds kSignalPollInterval{100};
inline constexpr std::chrono::milliseconds kOtherSignalsInterval{1000};

class InterruptCheck {
 public:
  // With the interpreter lock held, on the thread that runs the call: reads the thread's token.
  InterruptCheck();

  // Called while the interpreter lock is released, as often as the loop likes (the token is one
  // atomic load; the flag and the clock are read only on the main thread). True when the work
  // should stop; a Python exception raised by a signal handler stays pending for
  // RaiseIfInterrupted.
  bool operator()();

  bool Interrupted() const { return signalled_ || cancelled_; }

  // With the lock held again: throws the pending exception when a signal stopped the work, or
  // KeyboardInterrupt when the token did.
  void RaiseIfInterrupted() const;

 private:
  bool LetPythonHandleSignals();

  const CancellationToken& token_;
  bool mainThread_;
  bool sigintFlagged_ = false;  // a Ctrl+C sets the flag
  std::chrono::milliseconds pollInterval_;
  std::chrono::steady_clock::time_point nextSignalPoll_;
  bool signalled_ = false;
  bool cancelled_ = false;
};

// Notes which thread is Python's main thread and Python's SIGINT handler; called once, with the
// interpreter lock held, when the module is imported.
void NoteMainThread();

// With the interpreter lock held: true on Python's main thread when a Ctrl+C is known from the flag
// (Python's SIGINT handler wrapped, again if Python installed it anew).
bool MainThreadSeesSigint();

// The token that a Ctrl+C cancels besides raising Python's KeyboardInterrupt: the token of the
// main thread's call running without the interpreter lock (nullptr: none). Work that polls only
// a token (the analyses) stops at it.
void SetSigintCancels(CancellationToken* token);

}  // namespace pricemaps::python
