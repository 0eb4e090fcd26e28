#pragma once
// The interpreter lock released for a stretch of C++ work, safely at the interpreter's exit too.
//
// Python ends a daemon thread that takes the lock back after the interpreter began to finalise by
// ending the thread where it stands (pthread_exit): inside pybind11's gil_scoped_release destructor,
// which may not throw, that is std::terminate and an abort. So the module counts the stretches
// that run without the lock, and at the exit (an atexit handler, which runs while daemon threads
// still live) it sets the process's cancellation token, which the long loops read, and waits a
// little for the running stretches to finish. A stretch that ends once the exit has begun never
// takes the lock back: it parks its thread, with nothing left to clean up, until the process is
// gone. Long work stops at the token and cleans up (a save removes its temporary file) before its
// stretch ends, so nothing is left behind.
//
// On the main thread a Ctrl+C also cancels a token of the stretch's own, current on the thread for
// its lifetime, so that work which polls only its token (the analyses, which then throw
// WorkCancelled) stops at a Ctrl+C too; the module turns WorkCancelled into the exception that
// Python's signal handler raised (KeyboardInterrupt).
//
// Use it wherever gil_scoped_release would stand:
//     { WithoutInterpreterLock unlocked; ...C++ work... }

#include <optional>

#include "model/cancellation.h"

namespace pricemaps::python {

class WithoutInterpreterLock {
 public:
  // With the lock held: releases it.
  WithoutInterpreterLock();
  // Takes the lock back, or parks the thread for good when the interpreter is exiting.
  ~WithoutInterpreterLock();
  WithoutInterpreterLock(const WithoutInterpreterLock&) = delete;
  WithoutInterpreterLock& operator=(const WithoutInterpreterLock&) = delete;

 private:
  void* state_;
  // On the main thread: the token a Ctrl+C cancels, and the scope that makes it current.
  std::optional<CancellationToken> sigintToken_;
  std::optional<CancellationScope> sigintScope_;
};

// True once the interpreter's exit has begun.
bool InterpreterExiting();

// Registers the exit handler with Python's atexit; called once when the module is imported.
void RegisterInterpreterExit();

}  // namespace pricemaps::python
