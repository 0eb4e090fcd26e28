#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "maps/map_evaluation.h"
#include "maps/rebuild_model.h"
#include "model/model_state.h"
#include "model/target_distribution.h"

namespace pricemaps {
namespace {

// A digest of the bits of every point of a path (FNV-1a over the 64-bit patterns).
struct PathDigest {
  std::uint64_t hash = 0xcbf29ce484222325u;
  double last = 0;
  void Add(double x) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    for (int byte = 0; byte < 8; ++byte, bits >>= 8) hash = (hash ^ (bits & 0xffu)) * 0x100000001b3u;
    last = x;
  }
};

// The paths that runs, saved files and studies were made of stay the same paths, step for step
// and bit for bit, whatever is done to make a step faster: 4000 steps of the start model and of
// a wide band, from two seeds and two prices, against the digests of the first implementation.
TEST(RandomStepGolden, PathsStayBitForBitTheSame) {
  struct Case {
    int s;
    std::uint64_t seed;
    double price;
    std::uint64_t hash;
    double last;
  } cases[] = {
      {13, RandomSource::kStartSeed, 10, 0xa7ace9c739afb4e7u, 0x1.792d64e63b527p-2},
      {13, 7, 2.5, 0xd7a0674c62a33a49u, 0x1.f7718f0d28387p-1},
      {50, RandomSource::kStartSeed, 10, 0xfb6e78bdf7c31beau, 0x1.53175cb316702p-2},
      {50, 7, 17.25, 0x547628388faa5925u, 0x1.2d3e9ca03fbbap-1},
  };
  for (const Case& c : cases) {
    auto m = std::make_unique<ModelState>();
    SetStartValues(*m);
    if (c.s != m->s) {
      m->s = c.s;
      for (int i = 1; i <= c.s; ++i) m->c(i) = 0.95 / c.s;
    }
    ASSERT_TRUE(BuildTargetDistribution(*m));
    RebuildModel(*m);
    m->random = RandomSource(c.seed);
    PathDigest digest;
    double x = StartPoint(*m, c.price);
    for (int step = 0; step < 4000; ++step) digest.Add(x = RandomStep(*m, x));
    EXPECT_EQ(digest.hash, c.hash) << "s = " << c.s << ", seed " << c.seed;
    EXPECT_EQ(digest.last, c.last) << "s = " << c.s << ", seed " << c.seed;
  }
}

}  // namespace
}  // namespace pricemaps
