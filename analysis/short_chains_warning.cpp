#include "analysis/short_chains_warning.h"

#include <cmath>
#include <cstdio>

#include "analysis/spectral_gap.h"
#include "maps/independent_chains.h"

namespace pricemaps::analysis {
namespace {

// A time of the warning in three digits: it says how long, not the last bit.
std::string ThreeDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

}  // namespace

std::string ShortChainsWarning(const ModelState& m, std::uint64_t steps, int chains) {
  if (chains <= 1) return {};
  // The shortest chain is the last one.
  const std::uint64_t shortest = StepsOfChain(steps, chains, chains - 1);
  const double relaxation = ReversibleSpectralGap(m.transMatrix, m.targetProb).relaxationTime;
  if (!std::isfinite(relaxation) || static_cast<double>(shortest) >= kRelaxationTimesPerChain * relaxation) {
    return {};
  }
  return "each of the " + std::to_string(chains) + " chains takes " +
         (shortest == StepsOfChain(steps, chains, 0) ? "" : "at least ") + std::to_string(shortest) +
         " steps, fewer than " + ThreeDigits(kRelaxationTimesPerChain) +
         " times the relaxation time of the chain (" + ThreeDigits(relaxation) +
         " steps): the counts still show where the chains started";
}

}  // namespace pricemaps::analysis
