#pragma once
// How sure a dynamics fit is, by the parametric bootstrap: series of the same length simulated
// from the fitted chain (from the series' first cell), each refitted with KK and s held as
// fitted, give percentile intervals of every parameter and the bootstrap p-value of the
// likelihood-ratio test against the free chain, a guide where sparse counts make the chi-square
// law a poor one.
//
// Replicate r (1..B) draws from the stream of place (task, r, 0) of the seed (model/random_streams.h),
// so the result depends on the seed alone, not on the number of threads or the order of work.

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/dynamics_fit.h"

namespace pricemaps::analysis {

// The most replicates a bootstrap takes.
inline constexpr int kMostBootstrapReplicates = 1000000;

// The refits of some replicates, in the order of their numbers: what one piece of a bootstrap
// spread over many machines brings back (a Dask task runs replicates first .. first + n - 1).
struct BootstrapReplicates {
  std::vector<std::vector<double>> estimates;  // per replicate, the refitted values in table order
  std::vector<double> statistics;              // per replicate, the likelihood-ratio statistic
  std::vector<char> converged;                 // per replicate, whether its refit converged
};

struct BootstrapOptions {
  int replicates = 0;         // B, at least 1
  std::uint64_t seed = 0;
  std::uint64_t task = 0;     // the task's place when the bootstrap runs inside a sweep
  unsigned threads = 0;       // 0: every core
  int starts = 2;             // searches per refit: the fitted point and one scattered start
  // The number of the first replicate run: replicates first .. first + B - 1, each on its own
  // stream, so that pieces of one bootstrap run anywhere give the replicates of the whole.
  std::uint64_t firstReplicate = 1;
  // The refits of all B replicates made elsewhere (replicates 1 .. B, in order): then none is
  // run here, and the summary is made of them, as of replicates run here.
  const BootstrapReplicates* given = nullptr;
};

struct DynamicsBootstrap {
  int replicates = 0;
  bool cancelled = false;
  // Per row of the fit's table: the 2.5% and 97.5% percentiles of the refitted values; empty for
  // a parameter the series does not determine.
  std::vector<std::optional<std::pair<double, double>>> intervals;
  // (1 + the replicates whose statistic is at least the series') / (B + 1).
  std::optional<double> pValue;
  std::vector<std::vector<double>> estimates;  // per replicate, the refitted values in table order
  std::vector<double> statistics;              // per replicate, the likelihood-ratio statistic
  std::vector<char> converged;                 // per replicate, whether its refit converged
  int notConverged = 0;                        // refits that ended by their count of evaluations
};

// The refits of replicates options.firstReplicate .. + options.replicates - 1, on every core;
// none when cancelled.
std::optional<BootstrapReplicates> RunBootstrapReplicates(const DynamicsLikelihood& data, const DynamicsFit& fit,
                                                          const BootstrapOptions& options,
                                                          const WorkControl& control = {});

// The series' simulated twin of replicate `replicate`: `transitions` steps of the fitted chain
// from `firstCell`, as cells.
std::vector<int> SimulateCells(const BandChain& chain, int firstCell, std::uint64_t transitions, RandomSource& random);

DynamicsBootstrap BootstrapDynamics(const DynamicsLikelihood& data, const DynamicsFit& fit,
                                    const BootstrapOptions& options, const WorkControl& control = {});

// The q-quantile (0 <= q <= 1) of values by linear interpolation between order statistics.
double Percentile(std::vector<double> values, double q);

}  // namespace pricemaps::analysis
