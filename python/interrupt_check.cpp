#include "python/interrupt_check.h"

namespace pricemaps::python {

bool InterruptCheck::operator()() {
  if (interrupted_) return true;
  pybind11::gil_scoped_acquire lock;
  // The exception that a handler raised stays set on this thread's state until the call, with the
  // lock held again, turns it into a C++ exception.
  if (PyErr_CheckSignals() != 0) interrupted_ = true;
  return interrupted_;
}

void InterruptCheck::RaiseIfInterrupted() const {
  if (interrupted_) throw pybind11::error_already_set();
}

}  // namespace pricemaps::python
