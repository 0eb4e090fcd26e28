// Counts over independent chains: the same counts on any number of threads, one chain the
// one-chain count bit for bit, every chain its own stream, a stop that ends them all.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "maps/independent_chains.h"
#include "maps/map_evaluation.h"
#include "model/random_streams.h"
#include "support/built_model.h"
#include "support/sanitized_build.h"

namespace pricemaps {
namespace {

using pricemaps::testing::BuiltStartModel;
using ChainCounts = Table<double, 1, NN>;

const std::uint64_t kSteps = pricemaps::testing::kSanitizedBuild ? 200003 : 2000003;

double CountedSteps(const ChainCounts& c) {
  double total = 0;
  for (int j = 1; j <= NN; ++j) total += c(j);
  return total;
}

TEST(IndependentChains, TheCountsAndTheModelsSequenceAfterAreTheSameForEveryThreadCount) {
  for (const int chains : {2, 7, 15}) {
    auto reference = BuiltStartModel();
    ChainCounts once;
    ASSERT_TRUE(CountVisitsOfChains(*reference, 10, kSteps, chains, 1, once));
    EXPECT_EQ(CountedSteps(once), static_cast<double>(kSteps));
    for (const int threads : {2, 8, 64}) {
      auto m = BuiltStartModel();
      ChainCounts counts;
      ASSERT_TRUE(CountVisitsOfChains(*m, 10, kSteps, chains, threads, counts));
      for (int j = 1; j <= NN; ++j) ASSERT_EQ(counts(j), once(j)) << chains << " chains, " << threads << " threads, cell " << j;
      EXPECT_TRUE(m->random == reference->random) << chains << " chains, " << threads << " threads";
    }
  }
}

TEST(IndependentChains, OneChainIsTheOneChainCountBitForBit) {
  auto a = BuiltStartModel();
  auto b = BuiltStartModel();
  ChainCounts byChains, byCount;
  ASSERT_TRUE(CountVisitsOfChains(*a, 7.5, 100000, 1, 8, byChains));
  ASSERT_TRUE(CountVisits(*b, 7.5, 100000, byCount));
  for (int j = 1; j <= NN; ++j) ASSERT_EQ(byChains(j), byCount(j)) << j;
  EXPECT_TRUE(a->random == b->random);
}

// Each chain, stepped by hand from its own stream, gives its share of the counts: chain 0 from
// the model's sequence after the one draw W, chain k from the stream at chain level k below W.
TEST(IndependentChains, EveryChainDrawsFromItsOwnStreamByTheRule) {
  const int chains = 3;
  const std::uint64_t steps = 30001;
  auto m = BuiltStartModel();
  ChainCounts counts;
  ASSERT_TRUE(CountVisitsOfChains(*m, 12, steps, chains, 2, counts));

  auto byHand = BuiltStartModel();
  const std::uint64_t w = byHand->random.NextWord();
  ChainCounts expected;
  for (int k = 0; k < chains; ++k) {
    RandomSource own(ChildSeed(w, StreamLevel::kChain, static_cast<std::uint64_t>(k)));
    RandomSource& random = k == 0 ? byHand->random : own;
    double x = StartPoint(*byHand, 12);
    EXPECT_EQ(StepsOfChain(steps, chains, k), k == 0 ? 10001u : 10000u);
    for (std::uint64_t i = 0; i < StepsOfChain(steps, chains, k); ++i) {
      const int j = UnitCell(x);
      expected(j) = expected(j) + 1;
      x = RandomStep(*byHand, random, x);
    }
  }
  for (int j = 1; j <= NN; ++j) ASSERT_EQ(counts(j), expected(j)) << j;
  EXPECT_TRUE(m->random == byHand->random) << "the model's sequence stands where chain 0 left it";
}

TEST(IndependentChains, AStopEndsEveryChainAndIsAskedAsOftenAsOneChainWouldAskIt) {
  auto m = BuiltStartModel();
  ChainCounts counts;
  int asked = 0;
  EXPECT_FALSE(CountVisitsOfChains(*m, 10, 50 * kStopCheckSteps, 4, 4, counts, [&asked] {
    ++asked;
    return asked == 3;
  }));
  EXPECT_EQ(asked, 3);
  EXPECT_LT(CountedSteps(counts), 50.0 * kStopCheckSteps);

  auto n = BuiltStartModel();
  int asks = 0;
  ASSERT_TRUE(CountVisitsOfChains(*n, 10, 10 * kStopCheckSteps + 5, 4, 3, counts, [&asks] {
    ++asks;
    return false;
  }));
  EXPECT_EQ(asks, 10);
}

}  // namespace
}  // namespace pricemaps
