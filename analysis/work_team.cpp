#include "analysis/work_team.h"

#include <chrono>
#include <stdexcept>
#include <system_error>

namespace pricemaps::analysis {
namespace {

std::uint32_t RoundOf(std::uint64_t claim) { return static_cast<std::uint32_t>(claim >> 32); }
std::size_t UnitsOf(std::uint64_t claim) { return static_cast<std::size_t>((claim >> 16) & 0xFFFF); }
std::size_t NextOf(std::uint64_t claim) { return static_cast<std::size_t>(claim & 0xFFFF); }
std::uint64_t Claim(std::uint32_t round, std::size_t units) {
  return (std::uint64_t{round} << 32) | (std::uint64_t{units} << 16);
}

// How long a thread spins on a change before it sleeps: longer than the gaps between the
// products of one question (a law times a power, a rescaling), far shorter than a question.
constexpr auto kSpin = std::chrono::microseconds(200);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Spins until ready() or kSpin has passed; whether ready() came true.
template <class Ready>
bool SpinUntil(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      if (ready()) return true;
      Pause();
    }
    if (std::chrono::steady_clock::now() >= until) return ready();
  }
}

}  // namespace

void WorkTeam::StartWorkers() {
  started_ = true;
  try {
    first_ = std::thread([this] { StartOthersAndServe(); });
  } catch (const std::system_error&) {
    // The calling thread runs every unit.
  }
}

void WorkTeam::StartOthersAndServe() {
  try {
    others_.reserve(threads_ - 2);
    for (unsigned t = 2; t < threads_ && !closing_.load(std::memory_order_acquire); ++t) {
      others_.emplace_back([this] { Serve(); });
    }
  } catch (const std::exception&) {
    // The threads started run the rounds, the calling one always among them.
  }
  Serve();
  for (std::thread& other : others_) other.join();
}

WorkTeam::~WorkTeam() {
  if (!first_.joinable()) return;
  closing_.store(true, std::memory_order_relaxed);
  claim_.store(Claim(RoundOf(claim_.load(std::memory_order_relaxed)) + 1, 0), std::memory_order_release);
  { const std::lock_guard<std::mutex> lock(mutex_); }
  roundStarted_.notify_all();
  first_.join();
}

void WorkTeam::RunUnits(std::size_t units, Call call, void* context) {
  if (units > kMostUnits) throw std::invalid_argument("a round of more units than a team hands out");
  if (units == 0) return;
  if (!started_ && units > 1 && threads_ > 1) StartWorkers();
  if (!first_.joinable() || units == 1) {
    for (std::size_t unit = 0; unit < units; ++unit) call(context, unit);
    return;
  }
  call_ = call;
  context_ = context;
  done_.store(0, std::memory_order_relaxed);
  const std::uint64_t claim = Claim(RoundOf(claim_.load(std::memory_order_relaxed)) + 1, units);
  claim_.store(claim, std::memory_order_release);
  // A thread that found no new round under the lock is waiting by now, and hears this.
  { const std::lock_guard<std::mutex> lock(mutex_); }
  roundStarted_.notify_all();

  RunClaimed(claim);
  const auto finished = [&] { return done_.load(std::memory_order_acquire) == units; };
  if (!SpinUntil(finished)) {
    std::unique_lock<std::mutex> lock(mutex_);
    roundDone_.wait(lock, finished);
  }
  std::exception_ptr failure;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    failure.swap(failure_);
  }
  if (failure) std::rethrow_exception(failure);
}

void WorkTeam::RunClaimed(std::uint64_t claim) {
  const std::uint32_t round = RoundOf(claim);
  const std::size_t units = UnitsOf(claim);
  std::uint64_t seen = claim;
  while (RoundOf(seen) == round && NextOf(seen) < units) {
    if (!claim_.compare_exchange_weak(seen, seen + 1, std::memory_order_acquire, std::memory_order_acquire)) {
      continue;  // `seen` is the word as it is now
    }
    try {
      call_(context_, NextOf(seen));
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
    }
    if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == units) {
      const std::lock_guard<std::mutex> lock(mutex_);
      roundDone_.notify_one();
    }
    seen = claim_.load(std::memory_order_acquire);
  }
}

void WorkTeam::Serve() {
  // Round 0 is the team's start: a thread that starts late joins whatever round runs by then.
  std::uint32_t seen = 0;
  for (;;) {
    const auto started = [&] { return RoundOf(claim_.load(std::memory_order_acquire)) != seen; };
    if (!SpinUntil(started)) {
      std::unique_lock<std::mutex> lock(mutex_);
      roundStarted_.wait(lock, started);
    }
    // The word first, then the end: a thread that read the end's round reads that the team ends
    // (it was set before that round was published). Read the other way round, the last round
    // could begin between the two, be taken as seen, and leave the thread waiting for good.
    const std::uint64_t claim = claim_.load(std::memory_order_acquire);
    if (closing_.load(std::memory_order_relaxed)) return;
    seen = RoundOf(claim);
    RunClaimed(claim);
  }
}

}  // namespace pricemaps::analysis
