#pragma once
// Independent chains each start afresh from the initial price: while a chain is short against the
// time the chain takes to forget its start, the counts of K chains still show where they began,
// where one long chain would not. The batch tool and the Python module warn of it alike.

#include <cstdint>
#include <string>

#include "model/model_state.h"

namespace pricemaps::analysis {

// A chain shorter than this many relaxation times (1/(1 - |lambda2|), as `check` reports it)
// is warned of.
inline constexpr double kRelaxationTimesPerChain = 100;

// The warning for a count of `steps` shared by `chains` chains of the built model `m`, or an empty
// text when every chain is long enough (or there is one chain):
// "each of the 15 chains takes 66 steps, fewer than 100 times the relaxation time of the chain
// (12.3 steps): the counts still show where the chains started"
std::string ShortChainsWarning(const ModelState& m, std::uint64_t steps, int chains);

}  // namespace pricemaps::analysis
