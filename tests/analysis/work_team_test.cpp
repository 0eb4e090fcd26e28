// A team of threads for the rounds of one question: every unit of every round runs once and the
// round is over when Run returns, whatever the threads and the units; a unit's exception comes
// back to the caller once its round is over, and the team goes on.
#include "analysis/work_team.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace pricemaps::analysis {
namespace {

TEST(WorkTeam, EveryUnitOfEveryRoundRunsOnceBeforeRunReturns) {
  for (const unsigned threads : {0u, 1u, 2u, 8u}) {
    WorkTeam team(threads);
    // Rounds of a few units and of more than the threads, none and one among them, many in a
    // row: a thread late to one round must take nothing of the next.
    for (int round = 0; round < 400; ++round) {
      const std::size_t units = static_cast<std::size_t>((round * 7) % 30);
      std::vector<std::atomic<int>> runs(units);
      auto work = [&](std::size_t unit) {
        // A few microseconds a unit, so that the other threads take units of the round too.
        volatile double x = 1;
        for (int i = 0; i < 2000; ++i) x = x * 1.0000001;
        runs[unit].fetch_add(1, std::memory_order_relaxed);
      };
      team.Run(units, work);
      for (std::size_t unit = 0; unit < units; ++unit) {
        ASSERT_EQ(runs[unit].load(), 1) << threads << " threads, round " << round << ", unit " << unit;
      }
    }
  }
}

// A team that ends after one round ends while its threads are still being started: each ends,
// whether it started before the end or after it.
TEST(WorkTeam, ATeamEndsWhileItsThreadsStart) {
  for (int team = 0; team < 50; ++team) {
    WorkTeam threads(8);
    std::atomic<int> done{0};
    auto work = [&](std::size_t) { done.fetch_add(1, std::memory_order_relaxed); };
    threads.Run(20, work);
    ASSERT_EQ(done.load(), 20) << "team " << team;
  }
}

TEST(WorkTeam, AUnitsExceptionReachesTheCallerAfterItsRoundAndTheTeamGoesOn) {
  WorkTeam team(4);
  std::atomic<int> done{0};
  auto failing = [&](std::size_t unit) {
    if (unit == 5) throw std::runtime_error("unit 5");
    done.fetch_add(1);
  };
  EXPECT_THROW(team.Run(12, failing), std::runtime_error);
  EXPECT_EQ(done.load(), 11) << "the other units of the round ran to their end";
  std::atomic<int> next{0};
  auto counting = [&](std::size_t) { next.fetch_add(1); };
  team.Run(12, counting);
  EXPECT_EQ(next.load(), 12);
  EXPECT_THROW(team.Run(WorkTeam::kMostUnits + 1, counting), std::invalid_argument);
}

}  // namespace
}  // namespace pricemaps::analysis
