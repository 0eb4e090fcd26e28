#pragma once
// A long count of visits shared out over K independent chains. One chain of N steps waits on
// each step before it can take the next, so it runs on one core at one step's speed; K chains of
// about N/K steps each, all from the same start, run side by side on every core, two of them
// interleaved on each thread, whose steps the processor then overlaps.
//
// What K chains change against one long chain: each chain starts afresh from the initial price,
// so the counts hold K starts instead of one. While a chain is long against the time the chain
// takes to forget its start (many times the relaxation time that `check` reports), the counts
// are as good a picture of the law as one chain's; a short chain leaves its start in the counts.
//
// The streams. Chain 0 is the model's own random sequence, as a one-chain count uses it; the
// other chains draw from streams of their own by the one rule of random streams
// (model/random_streams.h): the run takes one 64-bit draw W of the model's sequence, and chain k
// (k = 1 .. K-1) draws from the stream at chain level k below W. So the counts depend on the
// model's sequence, its settings, N and K only, the same for every thread count; the model's
// sequence then stands where chain 0 left it. One chain (K = 1) is the one-chain count, bit for
// bit, and takes no extra draw.

#include <cstdint>

#include "maps/visit_count.h"
#include "model/input_rules.h"  // kMostChains, kMostThreads
#include "model/model_state.h"

namespace pricemaps {

// The steps of chain k (0-based) of `chains` sharing `steps`: steps/chains each, one more for the
// first steps % chains.
std::uint64_t StepsOfChain(std::uint64_t steps, int chains, int k);

// CountVisits over `chains` independent chains from `initialPrice` sharing `steps`, on `threads`
// threads (0: DefaultThreads()), at most one a chain. The counts are added to `counts`; `stop`
// is asked on the calling thread once for every 65536 steps done in all (as CountVisits asks
// it), and when it says stop every chain ends and false is returned. The model is only read but
// for its random sequence.
bool CountVisitsOfChains(ModelState& m, double initialPrice, std::uint64_t steps, int chains,
                         int threads, Table<double, 1, NN>& counts, const StopCheck& stop = {});

}  // namespace pricemaps
