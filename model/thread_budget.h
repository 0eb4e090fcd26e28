#pragma once
// How many threads a long piece of work may start. Everywhere the default is every core of the
// machine; a task of a sweep runs on one thread, whatever it runs (its independent chains and its
// linear algebra included), so that a sweep of many tasks never asks for more threads than there
// are cores. The sweep says so for the thread that runs a task with a OneThreadPerTask scope.

namespace pricemaps {

// The threads this thread's work may use when it is given no count of its own: the machine's
// cores (at least 1), or 1 inside a OneThreadPerTask scope.
int DefaultThreads();

// While it lives, work started on this thread uses one thread by default.
class OneThreadPerTask {
 public:
  OneThreadPerTask();
  ~OneThreadPerTask();
  OneThreadPerTask(const OneThreadPerTask&) = delete;
  OneThreadPerTask& operator=(const OneThreadPerTask&) = delete;

 private:
  bool before_;
};

}  // namespace pricemaps
