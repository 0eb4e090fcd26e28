#pragma once
// How many steps a count typed into a box or given on a command line stands for. Counts are kept
// as doubles (a fraction means "up to its whole part"); the loops that take the steps count them
// in whole numbers.

#include <cstdint>

namespace pricemaps {

// Far beyond what any run takes in a lifetime, and far below where a 64-bit counter ends.
inline constexpr std::uint64_t kMostWholeSteps = std::uint64_t{1} << 62;

// The whole part of `count`: 0 for a count below 1 or for NaN, at most kMostWholeSteps. A path of
// `iterations` points reaches step number WholeSteps(iterations); a save writes
// WholeSteps(saveCount) steps.
std::uint64_t WholeSteps(double count);

}  // namespace pricemaps
