#pragma once
// Long calls run without the interpreter lock, so that other Python threads go on meanwhile. Every
// so many steps they take the lock back for a moment and let Python handle pending signals; a
// Ctrl+C then stops the call, and the KeyboardInterrupt that Python's handler raised is what the
// call ends with.

#include <pybind11/pybind11.h>

namespace pricemaps::python {

class InterruptCheck {
 public:
  // Called while the interpreter lock is released. True when Python's signal handlers raised an
  // exception: the work stops, and the exception stays pending for RaiseIfInterrupted.
  bool operator()();

  bool Interrupted() const { return interrupted_; }

  // With the lock held again: throws the pending exception when the work was stopped.
  void RaiseIfInterrupted() const;

 private:
  bool interrupted_ = false;
};

}  // namespace pricemaps::python
