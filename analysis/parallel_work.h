#pragma once
// Many independent units of work on every core, with the calling thread free to report progress
// and to notice a request to stop: the fits of a choice of s and the replicates of a bootstrap.

#include <atomic>
#include <cstddef>
#include <functional>

namespace pricemaps::analysis {

struct WorkControl {
  // Called on the calling thread with the units done so far, at the start, about every 100 ms
  // and at the end.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // Asked on the calling thread about every 50 ms; true stops the work.
  std::function<bool()> cancelled;
};

// The number of threads `threads` asks for: itself, or when 0 the default of model/thread_budget.h
// (every core; one inside a task of a sweep).
unsigned ThreadsFor(unsigned threads);

// Runs work(i, stop) for i = 0..count-1 on ThreadsFor(threads) threads, each unit once, in no
// fixed order (a unit's result must not depend on the order: give it its own random stream). A
// unit should return soon after `stop` is set. The first exception a unit throws stops the rest
// and is rethrown here. Returns false when the work was cancelled.
bool RunInParallel(std::size_t count, unsigned threads,
                   const std::function<void(std::size_t unit, const std::atomic<bool>& stop)>& work,
                   const WorkControl& control);

}  // namespace pricemaps::analysis
