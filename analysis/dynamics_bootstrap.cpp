/*
 * Draws artificial series from a fitted chain, fits each one again and turns the spread of the
 * refits into intervals and a p-value. BootstrapDynamics takes the series' own test statistic
 * first, then gets the replicates from RunBootstrapReplicates or from options.given, and
 * summarizes both in the same way. In a run, each worker goes from SimulateCells through
 * CountTransitions and FitDynamics to the slot of its own replicate, while the fitted chain is
 * shared among the workers for reading.
 */
#include "analysis/dynamics_bootstrap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "model/random_streams.h"

namespace pricemaps::analysis {

// Each step spends one draw u and takes the first cell at which the running sum of the row exceeds
// it. With entries 0.2, 0.5, 0.3 for k-1, k, k+1 and u = 0.6, the sums 0.2 and 0.7 stop it at k.
// The result holds transitions + 1 cells, the first being firstCell.
std::vector<int> SimulateCells(const BandChain& chain, int firstCell, std::uint64_t transitions, RandomSource& random) {
  const int s = chain.s();
  std::vector<int> cells;
  cells.reserve(static_cast<std::size_t>(transitions) + 1);
  int k = firstCell;
  cells.push_back(k);
  for (std::uint64_t t = 0; t < transitions; ++t) {
    const double u = random.Next();
    const int low = std::max(1, k - s);
    const int high = std::min(NN, k + s);
    double cumulative = 0;
    int next = 0;
    // Starting at k, this leaves the series where it is if the row has no possible entry in the
    // band.
    int lastPossible = k;
    for (int j = low; j <= high; ++j) {
      const double p = chain(k, j);
      // Skipped before lastPossible is set, so that the fallback cannot end in a cell of
      // probability 0.
      if (p <= 0) continue;
      lastPossible = j;
      cumulative += p;
      if (u < cumulative) {
        next = j;
        break;
      }
    }
    // A row whose entries sum to a rounding below the draw ends in its last possible cell.
    k = next != 0 ? next : lastPossible;
    cells.push_back(k);
  }
  return cells;
}

// Takes a copy because it sorts. Of the values 1, 2, 3, 10 the 0.5-quantile sits at 0.5 · 3 = 1.5,
// halfway between 2 and 3, hence 2.5. Without values the answer is NaN.
double Percentile(std::vector<double> values, double q) {
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  const double at = q * static_cast<double>(values.size() - 1);
  const std::size_t below = static_cast<std::size_t>(std::floor(at));
  // At q = 1, below is already the last index; the minimum keeps above inside the array.
  const std::size_t above = std::min(values.size() - 1, below + 1);
  const double share = at - static_cast<double>(below);
  return values[below] + share * (values[above] - values[below]);
}

std::optional<BootstrapReplicates> RunBootstrapReplicates(const DynamicsLikelihood& data, const DynamicsFit& fit,
                                                          const BootstrapOptions& options,
                                                          const WorkControl& control) {
  if (options.replicates < 1) throw std::invalid_argument("a bootstrap needs at least 1 replicate");
  BandChain chain;
  if (!data.BuildChain(fit.parameters, chain)) throw std::invalid_argument("the fitted law cannot be built");
  const TransitionCounts& counts = data.counts();
  const std::size_t B = static_cast<std::size_t>(options.replicates);
  BootstrapReplicates done;
  // Sized before the workers start, so that each writes to a slot of its own without a lock.
  done.estimates.resize(B);
  done.statistics.assign(B, std::nan(""));
  done.converged.assign(B, 1);
  const bool finished = RunInParallel(
      B, options.threads,
      [&](std::size_t r, const std::atomic<bool>& stop) {
        // The stream follows the replicate's number, not its slot: with firstReplicate = 101, slot
        // 0 draws as replicate 101.
        RandomSource random = StreamSource(options.seed, {options.task, options.firstReplicate + r, 0});
        const std::vector<int> cells = SimulateCells(chain, counts.firstCell, counts.transitions, random);
        const DynamicsLikelihood replicate(CountTransitions(cells), data.KK());
        DynamicsFitOptions refit;
        refit.shape = fit.shape;
        // A fixed s gives FitDynamics a single candidate, which it fits on the calling thread
        // instead of starting workers inside a worker.
        refit.s = fit.parameters.s;
        refit.start = fit.parameters;
        // Makes FirstStart begin at the fitted c and d rather than guess them from the simulated
        // jumps.
        refit.startCoefficients = true;
        refit.starts = options.starts;
        refit.standardErrors = false;
        WorkControl inner;  // the refit runs on this worker's thread and reads the bootstrap's stop
        inner.cancelled = [&stop] { return stop.load(std::memory_order_relaxed); };
        const DynamicsFit again = FitDynamics(replicate, refit, inner);
        if (again.status == DynamicsFit::Status::Cancelled) return;
        for (const FittedParameter& row : again.table) done.estimates[r].push_back(row.value);
        done.converged[r] = again.status == DynamicsFit::Status::Converged;
        const TransitionCounts& simulated = replicate.counts();
        done.statistics[r] = TestAgainstFreeChain(again.logLikelihood, again.parameterCount,
                                                  FreeChainLogLikelihood(simulated), FreeChainParameters(simulated))
                                 .statistic;
      },
      control);
  if (!finished) return std::nullopt;
  return done;
}

DynamicsBootstrap BootstrapDynamics(const DynamicsLikelihood& data, const DynamicsFit& fit,
                                    const BootstrapOptions& options, const WorkControl& control) {
  // Checked here too, as replicates that are given never pass through RunBootstrapReplicates.
  if (options.replicates < 1) throw std::invalid_argument("a bootstrap needs at least 1 replicate");
  const TransitionCounts& counts = data.counts();
  const double observed =
      TestAgainstFreeChain(fit.logLikelihood, fit.parameterCount, FreeChainLogLikelihood(counts),
                           FreeChainParameters(counts)).statistic;
  const std::size_t B = static_cast<std::size_t>(options.replicates);

  DynamicsBootstrap result;
  result.replicates = options.replicates;
  std::optional<BootstrapReplicates> run;
  if (options.given != nullptr) {
    if (options.given->estimates.size() != B || options.given->statistics.size() != B ||
        options.given->converged.size() != B) {
      throw std::invalid_argument("the replicates given are not the bootstrap's " + std::to_string(B));
    }
  } else {
    run = RunBootstrapReplicates(data, fit, options, control);
    if (!run) {
      result.cancelled = true;
      return result;
    }
  }
  const BootstrapReplicates& replicates = options.given != nullptr ? *options.given : *run;
  result.estimates = replicates.estimates;
  result.statistics = replicates.statistics;
  result.converged = replicates.converged;
  for (char c : replicates.converged) result.notConverged += c ? 0 : 1;
  for (std::size_t j = 0; j < fit.table.size(); ++j) {
    // The empty interval keeps the list aligned with the rows of the fit's table.
    if (!fit.table[j].determined) {
      result.intervals.emplace_back();
      continue;
    }
    std::vector<double> values;
    for (const std::vector<double>& e : replicates.estimates) {
      // Refits share the fit's shape and s, so entry j is the same parameter in each; a replicate
      // without estimates adds nothing.
      if (j < e.size()) values.push_back(e[j]);
    }
    result.intervals.emplace_back(std::make_pair(Percentile(values, 0.025), Percentile(values, 0.975)));
  }
  std::size_t atLeast = 0;
  for (double statistic : replicates.statistics) atLeast += statistic >= observed ? 1 : 0;
  // Counting the series itself keeps the p-value above 0: with B = 99 and 4 replicates at or above
  // the observed statistic it is 5/100 = 0.05. A NaN statistic compares false and is not counted.
  result.pValue = static_cast<double>(1 + atLeast) / static_cast<double>(B + 1);
  return result;
}

}  // namespace pricemaps::analysis
