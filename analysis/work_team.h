#pragma once
// A few threads kept for the length of one question, which hand out the units of many short
// rounds of work among themselves and the calling thread: the products of a chain's squarings,
// each a few tens of microseconds, where starting threads for each would cost more than the
// product. Between rounds the threads spin a short while, then sleep until the next round or the
// end of the team. No thread outlives the team, and no team is shared between questions: the
// Python module runs under workers that fork, and a thread left waiting in a forked process
// would never wake.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace pricemaps::analysis {

class WorkTeam {
 public:
  // The calling thread and threads - 1 more (0 or 1: the calling thread alone), started by the
  // first round of more than one unit: a question that needs no round starts none. The calling
  // thread starts one, which starts the others while the first rounds run, each joining the
  // round that runs when it is ready: the rounds wait for no thread to start. A thread the system
  // refuses to start leaves its share of the work to the others.
  explicit WorkTeam(unsigned threads) : threads_(threads < 1 ? 1 : threads) {}
  ~WorkTeam();
  WorkTeam(const WorkTeam&) = delete;
  WorkTeam& operator=(const WorkTeam&) = delete;

  // Runs work(unit) for unit = 0..units-1 (at most kMostUnits), each once, on the team's threads
  // and the calling thread, in no fixed order and on no fixed thread: a unit's result must not
  // depend on either. Returns when every unit is done; the first exception a unit threw is
  // rethrown then. One round at a time, from the thread that made the team.
  template <class Work>
  void Run(std::size_t units, Work& work) {
    RunUnits(units, [](void* context, std::size_t unit) { (*static_cast<Work*>(context))(unit); }, &work);
  }

  static constexpr std::size_t kMostUnits = 0xFFFF;

 private:
  using Call = void (*)(void* context, std::size_t unit);

  void RunUnits(std::size_t units, Call call, void* context);
  void StartWorkers();
  void StartOthersAndServe();
  void Serve();
  // Claims and runs units of the round that `claim` (a value of claim_) names until none is left
  // in it or the round has moved on.
  void RunClaimed(std::uint64_t claim);

  // The round in the high 32 bits, the units of the round in the next 16 and the next unit to
  // hand out in the low 16: one word, so that a thread claims a unit of the round it saw or none.
  std::atomic<std::uint64_t> claim_{0};
  std::atomic<std::size_t> done_{0};  // units of the current round done
  // Set before the round's claim word is published, read only by a thread that has claimed a unit
  // of that round: no round's call is replaced before all its units are done.
  Call call_ = nullptr;
  void* context_ = nullptr;
  std::atomic<bool> closing_{false};  // set before the last round, which tells the threads to end

  std::mutex mutex_;
  std::condition_variable roundStarted_;
  std::condition_variable roundDone_;
  std::exception_ptr failure_;  // under mutex_
  unsigned threads_;
  bool started_ = false;
  std::thread first_;                // the one the calling thread starts, and joins
  std::vector<std::thread> others_;  // started and joined by first_
};

}  // namespace pricemaps::analysis
