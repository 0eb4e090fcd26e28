/*
 * Hands out unit indices from a shared atomic counter to a pool of threads, while the calling
 * thread sleeps on a condition variable and wakes to report progress and ask about cancellation. A
 * worker's exception or a cancellation sets one stop flag, which workers read before taking
 * another unit and which running units receive. The pool is joined before the outcome is decided.
 */
#include "analysis/parallel_work.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "model/thread_budget.h"

namespace pricemaps::analysis {

unsigned ThreadsFor(unsigned threads) {
  if (threads > 0) return threads;
  // Every core, or one inside a task of a sweep (model/thread_budget.h).
  return static_cast<unsigned>(DefaultThreads());
}

bool RunInParallel(std::size_t count, unsigned threads,
                   const std::function<void(std::size_t unit, const std::atomic<bool>& stop)>& work,
                   const WorkControl& control) {
  std::atomic<bool> stop{false};
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex mutex;
  std::condition_variable changed;
  std::exception_ptr failure;
  bool cancelled = false;

  auto worker = [&] {
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return;
      // The atomic increment gives each index to one worker only; an index at or past count ends
      // that worker.
      const std::size_t unit = next.fetch_add(1);
      if (unit >= count) return;
      try {
        work(unit, stop);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!failure) failure = std::current_exception();
        stop = true;
      }
      {
        // Under the lock, so that the calling thread cannot miss the change between its check and its wait.
        std::lock_guard<std::mutex> lock(mutex);
        done.fetch_add(1);
      }
      changed.notify_one();
    }
  };

  // No more threads than units: 3 units on 8 threads start 3. A count of 0 still starts one, which
  // returns at once.
  const unsigned n = static_cast<unsigned>(std::min<std::size_t>(ThreadsFor(threads), std::max<std::size_t>(count, 1)));
  std::vector<std::thread> pool;
  pool.reserve(n);
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);

  if (control.progress) control.progress(0, count);
  auto lastProgress = std::chrono::steady_clock::now();
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (done.load() < count && !(stop.load() && failure)) {
      // The timeout lets cancellation be asked even while no unit finishes.
      changed.wait_for(lock, std::chrono::milliseconds(50));
      if (stop.load() && (failure || cancelled)) break;
      // Released so that workers can record finished units while the callbacks run.
      lock.unlock();
      if (control.cancelled && control.cancelled()) {
        cancelled = true;
        stop = true;
      }
      const auto now = std::chrono::steady_clock::now();
      if (control.progress && now - lastProgress >= std::chrono::milliseconds(100)) {
        control.progress(done.load(), count);
        lastProgress = now;
      }
      lock.lock();
    }
  }
  // The workers hold references to this function's locals, so they must end before it returns or
  // throws.
  for (std::thread& thread : pool) thread.join();
  // A failure takes precedence over a cancellation.
  if (failure) std::rethrow_exception(failure);
  if (cancelled) return false;
  if (control.progress) control.progress(done.load(), count);
  return true;
}

}  // namespace pricemaps::analysis
