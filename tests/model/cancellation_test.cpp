/*
 * Cancellation runs down a chain of tokens: one reads as cancelled once it or a token above it is
 * set. The tests follow that chain, the current token that nested scopes replace and restore per
 * thread, and a cancel made in a signal handler.
 */
#include "model/cancellation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace pricemaps {
namespace {

// The process's token is shared by the whole test program: every test that sets it resets it.
struct ProcessTokenReset {
  ~ProcessTokenReset() { ProcessCancellation().Reset(); }
};

TEST(Cancellation, ACancelReachesEveryTokenBelowAndNoneAbove) {
  ProcessTokenReset reset;
  CancellationToken sweep;
  CancellationToken task(&sweep);
  // Without a parent argument the token hangs below the process's token, so only the later process
  // cancel reaches it.
  CancellationToken other;
  task.Cancel();
  EXPECT_TRUE(task.Cancelled());
  EXPECT_FALSE(sweep.Cancelled());
  sweep.Cancel();
  EXPECT_TRUE(sweep.Cancelled());
  EXPECT_FALSE(other.Cancelled());
  ProcessCancellation().Cancel();
  EXPECT_TRUE(other.Cancelled());
  // An explicit null parent keeps the token out of the process's chain, whose cancel is still set
  // here.
  CancellationToken unrelated(nullptr);
  EXPECT_FALSE(unrelated.Cancelled());
}

TEST(Cancellation, EachThreadReadsItsOwnScope) {
  CancellationToken outer;
  CancellationToken inner;
  EXPECT_EQ(&CurrentCancellation(), &ProcessCancellation());
  {
    CancellationScope first(outer);
    EXPECT_EQ(&CurrentCancellation(), &outer);
    {
      CancellationScope second(inner);
      EXPECT_EQ(&CurrentCancellation(), &inner);
      const CancellationToken* seenElsewhere = nullptr;
      // Open scopes bind only their own thread; joining first makes the written pointer safe to
      // read.
      std::thread([&] { seenElsewhere = &CurrentCancellation(); }).join();
      EXPECT_EQ(seenElsewhere, &ProcessCancellation());
    }
    EXPECT_EQ(&CurrentCancellation(), &outer);
  }
  EXPECT_EQ(&CurrentCancellation(), &ProcessCancellation());
}

extern "C" void CancelTheProcess(int) { ProcessCancellation().Cancel(); }

// A loop on another thread stops when a signal handler sets the process's token.
TEST(Cancellation, ASignalStopsALoopOnAnotherThread) {
  ProcessTokenReset reset;
  CancellationToken call;
  std::atomic<bool> started{false};
  std::thread loop([&] {
    started = true;
    while (!call.Cancelled()) std::this_thread::yield();
  });
  while (!started) std::this_thread::yield();
  const auto previous = std::signal(SIGUSR1, CancelTheProcess);
  // The handler runs on this thread before raise returns, and call sees the cancel through its
  // default parent.
  std::raise(SIGUSR1);
  loop.join();
  std::signal(SIGUSR1, previous);
  EXPECT_TRUE(call.Cancelled());
}

}  // namespace
}  // namespace pricemaps
