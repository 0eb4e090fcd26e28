/*
 * Chains three seed derivations, each level's result being the next one's parent, with no state
 * kept between calls.
 */
#include "model/random_streams.h"

#include <random>

namespace pricemaps {

std::uint64_t MixSeedBits(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

std::uint64_t ChildSeed(std::uint64_t parent, StreamLevel level, std::uint64_t index) {
  if (index == 0) return parent;
  const std::uint64_t levelNumber = static_cast<std::uint64_t>(level) + 1;
  // Adding, xor and the mix are each reversible, so different nonzero indices under one parent and
  // level never share a seed.
  return MixSeedBits(parent ^ MixSeedBits(index + levelNumber * 0x9E3779B97F4A7C15u));
}

std::uint64_t StreamSeed(std::uint64_t seed, const StreamPlace& place) {
  const std::uint64_t task = ChildSeed(seed, StreamLevel::kTask, place.task);
  const std::uint64_t replicate = ChildSeed(task, StreamLevel::kReplicate, place.replicate);
  return ChildSeed(replicate, StreamLevel::kChain, place.chain);
}

std::uint64_t EntropySeed() {
  // Two 32-bit words of the kernel's entropy (libstdc++'s random_device reads getrandom or
  // /dev/urandom on Linux).
  std::random_device entropy;
  // Widened to 64 bits first, since shifting a 32-bit word by 32 is undefined.
  const std::uint64_t high = entropy();
  const std::uint64_t low = entropy();
  return (high << 32) | (low & 0xFFFFFFFFu);
}

}  // namespace pricemaps
