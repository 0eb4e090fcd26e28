#pragma once
// One way to ask long work to stop. Every long loop (a count of visits, a path, a save, an
// analysis, a refit) reads a CancellationToken now and then and stops when it is set. Reading it
// is one relaxed load of a lock-free atomic: no lock, no interpreter lock, safe on any thread, and
// setting it is safe in a signal handler.
//
// Tokens nest: a token made under a parent is cancelled when it or any token above it is. Every
// token sits under the process's token (ProcessCancellation), which a stop signal (Ctrl+C) or the
// end of the hosting program sets; a sweep makes a token of its own for its tasks and sets it when
// the sweep stops, which stops its tasks and nothing else.
//
// The token a long call reads is its thread's current one (CurrentCancellation): the process's
// token unless a CancellationScope on that thread names another (as a sweep does around each task).

#include <atomic>

namespace pricemaps {

class CancellationToken {
 public:
  // A token under the process's token.
  CancellationToken();
  // A token under `parent`, which must outlive it; nullptr makes a token under none.
  explicit constexpr CancellationToken(const CancellationToken* parent) : parent_(parent) {}

  CancellationToken(const CancellationToken&) = delete;
  CancellationToken& operator=(const CancellationToken&) = delete;

  // Asks the work that reads this token, or any token under it, to stop. Async-signal-safe.
  void Cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
  // Takes the request back (for a token that is used again, as the process's after a handled
  // Ctrl+C).
  void Reset() noexcept { cancelled_.store(false, std::memory_order_relaxed); }

  // True when this token or one above it has been cancelled.
  bool Cancelled() const noexcept {
    for (const CancellationToken* token = this; token != nullptr; token = token->parent_) {
      if (token->cancelled_.load(std::memory_order_relaxed)) return true;
    }
    return false;
  }

 private:
  static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the token");
  std::atomic<bool> cancelled_{false};
  const CancellationToken* parent_ = nullptr;
};

// The token of the whole process, under none: set by a stop signal or by the end of the program
// that hosts the work (the Python interpreter's exit). It is initialised before the program starts
// and never destroyed, so that a signal handler and threads still running at the exit may use it.
CancellationToken& ProcessCancellation();

// The token that long work started on this thread reads: the innermost CancellationScope's, or the
// process's when there is none.
const CancellationToken& CurrentCancellation();

// Makes `token` this thread's current token for the scope's lifetime.
class CancellationScope {
 public:
  explicit CancellationScope(const CancellationToken& token);
  ~CancellationScope();
  CancellationScope(const CancellationScope&) = delete;
  CancellationScope& operator=(const CancellationScope&) = delete;

 private:
  const CancellationToken* outer_;
};

}  // namespace pricemaps
