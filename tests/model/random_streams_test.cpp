#include "model/random_streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace pricemaps {
namespace {

// The first outputs of SplitMix64 started from 0, as its author publishes them: the finaliser of
// the rule is that generator's.
TEST(RandomStreams, TheMixIsSplitMix64sFinaliser) {
  std::uint64_t state = 0;
  for (const std::uint64_t published : {0xE220A8397B1DCDAFu, 0x6E789E6AA1B965F4u, 0x06C45D188009454Fu}) {
    state += 0x9E3779B97F4A7C15u;
    EXPECT_EQ(MixSeedBits(state), published);
  }
}

// The seeds of a few places, kept: a stored seed and place must give the same results in every
// later version.
TEST(RandomStreams, PlacesKeepTheirSeeds) {
  struct Case {
    std::uint64_t seed;
    StreamPlace place;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {20061222u, {1, 0, 0}, 0xDEEEC3744F209020u},
      {20061222u, {0, 1, 0}, 0xF251AF59EDD2AA86u},
      {20061222u, {0, 0, 1}, 0xF2B3DA6CB5E8873Cu},
      {7u, {3, 2, 1}, 0x64EE1484F96BFB7Fu},
      {UINT64_MAX, {47, 9, 3}, 0x8C3F8425AC679439u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StreamSeed(c.seed, c.place), c.expected)
        << c.seed << " (" << c.place.task << ", " << c.place.replicate << ", " << c.place.chain << ")";
  }
}

TEST(RandomStreams, TheFirstPlaceIsTheLoneModelsSequence) {
  for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{RandomSource::kStartSeed}, UINT64_MAX}) {
    RandomSource stream = StreamSource(seed, {});
    RandomSource lone(seed);
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(stream.Next(), lone.Next());
  }
}

TEST(RandomStreams, NestingFollowsTheLevels) {
  const std::uint64_t seed = 12345;
  const std::uint64_t task = ChildSeed(seed, StreamLevel::kTask, 5);
  const std::uint64_t replicate = ChildSeed(task, StreamLevel::kReplicate, 2);
  EXPECT_EQ(StreamSeed(seed, {5, 2, 7}), ChildSeed(replicate, StreamLevel::kChain, 7));
}

// Every place of a grid larger than any test's has a seed of its own, and the same index at
// another level is another stream.
TEST(RandomStreams, PlacesDiffer) {
  std::set<std::uint64_t> seeds;
  int places = 0;
  for (std::uint64_t task = 0; task < 64; ++task)
    for (std::uint64_t replicate = 0; replicate < 16; ++replicate)
      for (std::uint64_t chain = 0; chain < 8; ++chain, ++places) seeds.insert(StreamSeed(99, {task, replicate, chain}));
  EXPECT_EQ(seeds.size(), static_cast<std::size_t>(places));
  EXPECT_NE(StreamSeed(99, {1, 0, 0}), StreamSeed(100, {1, 0, 0}));
  RandomSource first = StreamSource(99, {1, 0, 0});
  RandomSource second = StreamSource(99, {2, 0, 0});
  int same = 0;
  for (int k = 0; k < 1000; ++k) same += first.Next() == second.Next() ? 1 : 0;
  EXPECT_EQ(same, 0);
}

TEST(RandomStreams, EntropySeedsDiffer) {
  std::set<std::uint64_t> seeds;
  for (int k = 0; k < 8; ++k) seeds.insert(EntropySeed());
  EXPECT_EQ(seeds.size(), 8u);
}

}  // namespace
}  // namespace pricemaps
