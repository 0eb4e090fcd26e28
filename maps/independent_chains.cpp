#include "maps/independent_chains.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "maps/map_evaluation.h"
#include "model/random_streams.h"
#include "model/thread_budget.h"

namespace pricemaps {
namespace {

using Counts = Table<double, 1, NN>;

// What the threads of one count share.
struct SharedCount {
  explicit SharedCount(const ModelState& model) : m(model) {}
  const ModelState& m;
  double start = 0;            // the start point of every chain
  std::uint64_t steps = 0;     // of all chains
  int chains = 1;
  int threads = 1;
  std::uint64_t streamsSeed = 0;  // W: the seed below which chains 1.. draw
  RandomSource* modelRandom = nullptr;  // chain 0's sequence
  std::atomic<std::uint64_t> done{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable finished;
  int running = 0;
};

// One chain being stepped: its sequence (its own, or the model's for chain 0), where it stands
// and the steps it has left.
struct RunningChain {
  std::optional<RandomSource> own;
  RandomSource* random = nullptr;
  double x = 0;
  std::uint64_t left = 0;
};

void StartChain(SharedCount& shared, int k, RunningChain& chain) {
  if (k == 0) {
    chain.random = shared.modelRandom;
  } else {
    chain.own.emplace(ChildSeed(shared.streamsSeed, StreamLevel::kChain, static_cast<std::uint64_t>(k)));
    chain.random = &*chain.own;
  }
  chain.x = shared.start;
  chain.left = StepsOfChain(shared.steps, shared.chains, k);
}

// Steps one chain alone until it is done or the count stops; true when it is done.
bool StepAlone(SharedCount& shared, RunningChain& a, Counts& counts) {
  const ModelState& m = shared.m;
  while (a.left > 0) {
    const std::uint64_t run = std::min<std::uint64_t>(a.left, kStopCheckSteps);
    for (std::uint64_t i = 0; i < run; ++i) {
      const int j = UnitCell(a.x);
      counts(j) = counts(j) + 1;
      a.x = RandomStep(m, *a.random, a.x);
    }
    a.left -= run;
    shared.done.fetch_add(run, std::memory_order_relaxed);
    if (shared.stop.load(std::memory_order_relaxed)) return false;
  }
  return true;
}

// Steps two chains in turn, one step each, while both have steps left: neither waits on the
// other, so the processor overlaps their steps. Then the longer one goes on alone.
bool StepInterleaved(SharedCount& shared, RunningChain& a, RunningChain& b, Counts& counts) {
  const ModelState& m = shared.m;
  while (a.left > 0 && b.left > 0) {
    const std::uint64_t run = std::min({a.left, b.left, kStopCheckSteps});
    for (std::uint64_t i = 0; i < run; ++i) {
      const int ja = UnitCell(a.x);
      const int jb = UnitCell(b.x);
      counts(ja) = counts(ja) + 1;
      counts(jb) = counts(jb) + 1;
      a.x = RandomStep(m, *a.random, a.x);
      b.x = RandomStep(m, *b.random, b.x);
    }
    a.left -= run;
    b.left -= run;
    shared.done.fetch_add(2 * run, std::memory_order_relaxed);
    if (shared.stop.load(std::memory_order_relaxed)) return false;
  }
  return StepAlone(shared, a, counts) && StepAlone(shared, b, counts);
}

// Thread t takes the chains t, t + T, t + 2T, ..., two at a time.
void RunThread(SharedCount& shared, int t, Counts& counts) {
  std::vector<int> mine;
  for (int k = t; k < shared.chains; k += shared.threads) mine.push_back(k);
  for (std::size_t i = 0; i < mine.size(); i += 2) {
    RunningChain a;
    StartChain(shared, mine[i], a);
    bool goOn = false;
    if (i + 1 < mine.size()) {
      RunningChain b;
      StartChain(shared, mine[i + 1], b);
      goOn = StepInterleaved(shared, a, b, counts);
    } else {
      goOn = StepAlone(shared, a, counts);
    }
    if (!goOn) break;
  }
  std::lock_guard lock(shared.mutex);
  --shared.running;
  shared.finished.notify_all();
}

}  // namespace

std::uint64_t StepsOfChain(std::uint64_t steps, int chains, int k) {
  const auto K = static_cast<std::uint64_t>(chains);
  return steps / K + (static_cast<std::uint64_t>(k) < steps % K ? 1 : 0);
}

bool CountVisitsOfChains(ModelState& m, double initialPrice, std::uint64_t steps, int chains,
                         int threads, Counts& counts, const StopCheck& stop) {
  if (chains <= 1) return CountVisits(m, initialPrice, steps, counts, stop);
  chains = std::min(chains, kMostChains);
  if (threads <= 0) threads = DefaultThreads();
  threads = std::clamp(threads, 1, std::min(chains, kMostThreads));

  SharedCount shared(m);
  shared.start = StartPoint(m, initialPrice);
  shared.steps = steps;
  shared.chains = chains;
  shared.threads = threads;
  shared.streamsSeed = m.random.NextWord();
  shared.modelRandom = &m.random;
  shared.running = threads;

  std::vector<Counts> threadCounts(static_cast<std::size_t>(threads));
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(threads));
  try {
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back(RunThread, std::ref(shared), t,
                           std::ref(threadCounts[static_cast<std::size_t>(t)]));
    }
  } catch (...) {
    // The system would not give every thread: the ones started stop, and the count is refused
    // rather than run with chains left out.
    shared.stop.store(true);
    for (auto& worker : workers) worker.join();
    throw;
  }

  // The calling thread asks the stop check as a one-chain count would: once for every 65536
  // steps, here of all chains together.
  std::uint64_t asked = 0;
  bool stopped = false;
  for (;;) {
    bool allFinished = false;
    {
      std::unique_lock lock(shared.mutex);
      allFinished = shared.finished.wait_for(lock, std::chrono::milliseconds(20),
                                             [&] { return shared.running == 0; });
    }
    const std::uint64_t due = shared.done.load(std::memory_order_relaxed) / kStopCheckSteps;
    while (!stopped && asked < due) {
      ++asked;
      if (stop && stop()) {
        stopped = true;
        shared.stop.store(true, std::memory_order_relaxed);
      }
    }
    if (allFinished) break;
  }
  for (auto& worker : workers) worker.join();
  // Whole numbers below 2^53 add exactly in any order.
  for (const Counts& c : threadCounts) {
    for (int j = 1; j <= NN; ++j) counts(j) = counts(j) + c(j);
  }
  return !stopped;
}

}  // namespace pricemaps
