#include "python/without_interpreter_lock.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "model/cancellation.h"
#include "python/interrupt_check.h"

namespace py = pybind11;

namespace pricemaps::python {
namespace {

std::atomic<bool> exiting{false};
// The stretches running without the lock, parked ones not counted.
std::atomic<int> running{0};

// How long the exit waits for running stretches: long loops look at the token every few
// milliseconds; work that does not (a build, a linear solve) is not waited for past this.
constexpr auto kExitWait = std::chrono::seconds(5);

[[noreturn]] void Park() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

void BeginExit() {
  exiting.store(true);
  ProcessCancellation().Cancel();
  py::gil_scoped_release unlocked;  // still safe here: the interpreter is not finalising yet
  const auto until = std::chrono::steady_clock::now() + kExitWait;
  while (running.load() > 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

WithoutInterpreterLock::WithoutInterpreterLock() {
  if (MainThreadSeesSigint()) {
    sigintToken_.emplace(&CurrentCancellation());
    sigintScope_.emplace(*sigintToken_);
    SetSigintCancels(&*sigintToken_);
  }
  running.fetch_add(1);
  state_ = PyEval_SaveThread();
}

WithoutInterpreterLock::~WithoutInterpreterLock() {
  if (exiting.load()) {
    running.fetch_sub(1);
    Park();
  }
  PyEval_RestoreThread(static_cast<PyThreadState*>(state_));
  running.fetch_sub(1);
  if (sigintToken_) SetSigintCancels(nullptr);
}

bool InterpreterExiting() { return exiting.load(); }

void RegisterInterpreterExit() {
  py::module_::import("atexit").attr("register")(py::cpp_function(&BeginExit));
}

}  // namespace pricemaps::python
