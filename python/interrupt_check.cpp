#include "python/interrupt_check.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <csignal>

namespace pricemaps::python {
namespace {

unsigned long mainThreadIdent = 0;

// Python's own C-level SIGINT handler, as found when the module was imported.
void (*pythonSigintHandler)(int) = nullptr;
std::atomic<bool> sigintArrived{false};
std::atomic<CancellationToken*> sigintCancels{nullptr};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");
static_assert(std::atomic<CancellationToken*>::is_always_lock_free, "a signal handler reads it");

extern "C" void NoteSigintForPython(int signal) {
  sigintArrived.store(true, std::memory_order_relaxed);
  if (CancellationToken* call = sigintCancels.load(std::memory_order_relaxed)) call->Cancel();
  pythonSigintHandler(signal);
}

// On the main thread: true when SIGINT reaches NoteSigintForPython, wrapping Python's handler
// again when Python has installed it anew.
bool SigintFlagged() {
  if (pythonSigintHandler == nullptr) return false;
  struct sigaction current {};
  if (::sigaction(SIGINT, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0) return false;
  if (current.sa_handler == NoteSigintForPython) return true;
  if (current.sa_handler != pythonSigintHandler) return false;
  struct sigaction wrapped = current;
  wrapped.sa_handler = NoteSigintForPython;
  return ::sigaction(SIGINT, &wrapped, nullptr) == 0;
}

}  // namespace

void NoteMainThread() {
  mainThreadIdent = pybind11::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
  // Python's handler is there when Python handles SIGINT, as it does unless told otherwise; it
  // is the only one of its kind, the same C function for every handler set from Python.
  struct sigaction current {};
  if (::sigaction(SIGINT, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
      current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN &&
      PyOS_getsig(SIGINT) == current.sa_handler) {
    pythonSigintHandler = current.sa_handler;
  }
}

bool MainThreadSeesSigint() { return PyThread_get_thread_ident() == mainThreadIdent && SigintFlagged(); }

void SetSigintCancels(CancellationToken* token) { sigintCancels.store(token); }

InterruptCheck::InterruptCheck()
    : token_(CurrentCancellation()),
      mainThread_(PyThread_get_thread_ident() == mainThreadIdent),
      sigintFlagged_(mainThread_ && SigintFlagged()),
      pollInterval_(sigintFlagged_ ? kOtherSignalsInterval : kSignalPollInterval),
      nextSignalPoll_(std::chrono::steady_clock::now() + pollInterval_) {}

bool InterruptCheck::operator()() {
  if (Interrupted()) return true;
  if (token_.Cancelled()) {
    cancelled_ = true;
    return true;
  }
  if (!mainThread_) return false;
  if (sigintFlagged_ && sigintArrived.exchange(false, std::memory_order_relaxed)) return LetPythonHandleSignals();
  const auto now = std::chrono::steady_clock::now();
  if (now < nextSignalPoll_) return false;
  nextSignalPoll_ = now + pollInterval_;
  return LetPythonHandleSignals();
}

bool InterruptCheck::LetPythonHandleSignals() {
  pybind11::gil_scoped_acquire lock;
  // The exception that a handler raised stays set on this thread's state until the call, with the
  // lock held again, turns it into a C++ exception.
  if (PyErr_CheckSignals() != 0) signalled_ = true;
  return signalled_;
}

void InterruptCheck::RaiseIfInterrupted() const {
  if (signalled_) throw pybind11::error_already_set();
  if (cancelled_) {
    PyErr_SetString(PyExc_KeyboardInterrupt, "stopped");
    throw pybind11::error_already_set();
  }
}

}  // namespace pricemaps::python
