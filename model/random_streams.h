#pragma once
// Random streams for many units of work at once. A piece of work that runs many units (the rows of
// a sweep, the replicates of a bootstrap, the independent chains of one long count) takes one seed
// S, and every unit draws from a stream of its own that depends only on S and on the unit's place:
// (task, replicate, chain), nested in that order. So the results are the same on one thread, on
// many threads, in many processes or on a cluster, in whatever order the units finish.
//
// The rule. A place's seed is found from S one level at a time, task, then replicate, then chain:
//
//     child(parent, level, 0) = parent
//     child(parent, level, i) = mix(parent ^ mix(i + (level + 1) * 0x9E3779B97F4A7C15))   (i > 0)
//
// where level is 0 for the task, 1 for the replicate and 2 for the chain, all arithmetic is on
// unsigned 64-bit words (wrapping), and mix is SplitMix64's finaliser:
//
//     z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9
//     z = (z ^ (z >> 27)) * 0x94D049BB133111EB
//     mix(z) = z ^ (z >> 31)
//
// The stream of the place is the model's own random source started from that seed,
// RandomSource(seed), the same generator as everywhere else. Index 0 at every level is its
// parent itself: place (0, 0, 0) of seed S is RandomSource(S), the very sequence of a lone model
// seeded S, so a one-chain run keeps its sequence bit for bit. Work whose units should all differ
// from a lone model's run numbers them from 1. The level enters the mix, so that task 1 and
// replicate 1 of task 0 are different streams.
//
// With no seed given, S is drawn from the system's entropy (EntropySeed) and reported with the
// result, so that any run can be repeated.

#include <cstdint>

#include "model/random_source.h"

namespace pricemaps {

// Where a unit of work stands in the work of one seed.
struct StreamPlace {
  std::uint64_t task = 0;
  std::uint64_t replicate = 0;
  std::uint64_t chain = 0;
};

// The levels of a place, in their nesting order.
enum class StreamLevel : std::uint64_t { kTask = 0, kReplicate = 1, kChain = 2 };

// SplitMix64's finaliser: a bijection of 64-bit words that mixes every input bit into every
// output bit.
std::uint64_t MixSeedBits(std::uint64_t z);

// The seed of unit `index` at `level` below the unit whose seed is `parent`.
std::uint64_t ChildSeed(std::uint64_t parent, StreamLevel level, std::uint64_t index);

// The seed of the unit at `place` in the work of seed `seed`.
std::uint64_t StreamSeed(std::uint64_t seed, const StreamPlace& place);

// The random source of the unit at `place` in the work of seed `seed`.
inline RandomSource StreamSource(std::uint64_t seed, const StreamPlace& place) {
  return RandomSource(StreamSeed(seed, place));
}

// A seed drawn from the system's entropy (the kernel's random source), for work given no seed.
std::uint64_t EntropySeed();

}  // namespace pricemaps
