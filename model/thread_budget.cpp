/*
 * A per-thread flag, set and restored by scopes, caps the default thread count.
 */
#include "model/thread_budget.h"

#include <algorithm>
#include <thread>

namespace pricemaps {
namespace {

thread_local bool oneThreadPerTask = false;

}  // namespace

int DefaultThreads() {
  if (oneThreadPerTask) return 1;
  // hardware_concurrency may return 0.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

OneThreadPerTask::OneThreadPerTask() : before_(oneThreadPerTask) { oneThreadPerTask = true; }

// Restoring, not clearing, keeps an enclosing scope in force.
OneThreadPerTask::~OneThreadPerTask() { oneThreadPerTask = before_; }

}  // namespace pricemaps
