// The replicate study of the dynamics fit, too long for the test suite: series simulated from
// known settings are fitted again and again, and the study prints, for each parameter, the mean
// standard error over the spread of the estimates (goal 0.7 to 1.4), the share of replicates whose
// estimate lies within 2 standard errors of the truth (about 95%), the share in which the
// likelihood-ratio test rejects the true model at the 5% level (about 5%), and whether the fitted
// log-likelihood ever fell below the truth's (never); then the level of the test's bootstrap
// p-value beside the chi-square one. Build: the target pricemaps_fit_study of a
// Release build; run: build/bench/pricemaps_fit_study [replicates] (every core).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/dynamics_bootstrap.h"
#include "analysis/dynamics_fit.h"
#include "model/random_streams.h"

namespace pricemaps::analysis {
namespace {

struct Case {
  const char* what;
  DynamicsShape shape;
  double mu, sigma, KK;
  int s;
  double c, d;
  std::uint64_t transitions;
  bool standardErrors;
};

DynamicsParameters Truth(const Case& k) {
  DynamicsParameters p;
  p.mu = k.mu;
  p.sigma = k.sigma;
  p.s = k.s;
  for (int i = 1; i <= k.s; ++i) {
    p.c(i) = k.c * (k.shape == DynamicsShape::Free ? 1.5 - static_cast<double>(i) / k.s : 1.0);
    p.d(i) = k.d;
  }
  return p;
}

void Study(const Case& k, int replicates) {
  const DynamicsParameters truth = Truth(k);
  BandChain chain;
  DynamicsLikelihood(CountTransitions({1}), k.KK).BuildChain(truth, chain);
  std::vector<DynamicsFit> fits(replicates);
  std::vector<double> truthLikelihood(replicates);
  std::vector<double> pValues(replicates, std::nan(""));
  RunInParallel(
      static_cast<std::size_t>(replicates), 0,
      [&](std::size_t r, const std::atomic<bool>&) {
        RandomSource random = StreamSource(20270104, {0, r + 1, 0});
        const DynamicsLikelihood data(CountTransitions(SimulateCells(chain, 100, k.transitions, random)), k.KK);
        DynamicsFitOptions options;
        options.shape = k.shape;
        options.s = k.s;
        options.start.mu = k.mu + k.sigma / 3;  // away from the truth
        options.start.sigma = k.sigma * 1.25;
        options.standardErrors = k.standardErrors;
        options.threads = 1;
        fits[r] = FitDynamics(data, options);
        truthLikelihood[r] = data.LogLikelihood(truth);
        const TransitionCounts& counts = data.counts();
        // The test of the true model itself against the free chain.
        pValues[r] = TestAgainstFreeChain(truthLikelihood[r], ModelParameters(k.shape, k.s),
                                          FreeChainLogLikelihood(counts), FreeChainParameters(counts))
                         .pValue.value_or(std::nan(""));
      },
      {});

  int below = 0;
  double worst = 0;
  int notConverged = 0;
  for (int r = 0; r < replicates; ++r) {
    const double gap = fits[r].logLikelihood - truthLikelihood[r];
    if (gap < 0) ++below;
    worst = std::min(worst, gap);
    if (fits[r].status != DynamicsFit::Status::Converged) ++notConverged;
  }
  int rejected = 0, tested = 0;
  for (double p : pValues) {
    if (std::isnan(p)) continue;
    ++tested;
    if (p < 0.05) ++rejected;
  }
  std::printf("\n%s: %d replicates of %llu transitions\n", k.what, replicates,
              static_cast<unsigned long long>(k.transitions));
  std::printf("  fitted log-likelihood below the truth's: %d (worst gap %.4g); not converged: %d\n", below, worst,
              notConverged);
  std::printf("  the true model rejected by the test at 5%%: %d of %d (%.1f%%)\n", rejected, tested,
              tested ? 100.0 * rejected / tested : 0.0);
  if (!k.standardErrors) return;
  const std::vector<std::string> names = ParameterNames(k.shape, k.s);
  const std::vector<double> exact = {truth.mu, truth.sigma, truth.c(1), truth.d(1)};
  std::printf("  | parameter | truth | mean estimate | spread (sd) | mean stderr | stderr / spread | within 2 stderr | fits with stderr | not determined |\n");
  for (std::size_t j = 0; j < names.size() && j < exact.size(); ++j) {
    std::vector<double> values, errors;
    int within = 0, undetermined = 0;
    for (const DynamicsFit& fit : fits) {
      if (j >= fit.table.size()) continue;
      if (!fit.table[j].determined) {
        ++undetermined;
        continue;
      }
      values.push_back(fit.table[j].value);
      if (fit.table[j].standardError) {
        errors.push_back(*fit.table[j].standardError);
        if (std::fabs(fit.table[j].value - exact[j]) <= 2 * *fit.table[j].standardError) ++within;
      }
    }
    if (values.size() < 2) {
      std::printf("  | %s | %.6g | - | - | - | - | - | %zu | %d |\n", names[j].c_str(), exact[j], errors.size(),
                  undetermined);
      continue;
    }
    double mean = 0;
    for (double v : values) mean += v / values.size();
    double var = 0;
    for (double v : values) var += (v - mean) * (v - mean) / (values.size() - 1);
    double meanError = 0;
    for (double e : errors) meanError += e / errors.size();
    std::printf("  | %s | %.6g | %.6g | %.4g | %.4g | %.3f | %.1f%% | %zu | %d |\n", names[j].c_str(), exact[j], mean,
                std::sqrt(var), errors.empty() ? NAN : meanError,
                errors.empty() ? NAN : meanError / std::sqrt(var), errors.empty() ? NAN : 100.0 * within / errors.size(),
                errors.size(), undetermined);
  }
}

// The level of the bootstrap's p-value: at the truth, the share of series whose bootstrap p-value
// of B replicates falls below 5% (about 5%, where the chi-square law's is far above).
void BootstrapLevel(const Case& k, int series, int replicates) {
  const DynamicsParameters truth = Truth(k);
  BandChain chain;
  DynamicsLikelihood(CountTransitions({1}), k.KK).BuildChain(truth, chain);
  std::vector<double> bootstrapP(series, std::nan("")), chiSquareP(series, std::nan(""));
  RunInParallel(
      static_cast<std::size_t>(series), 0,
      [&](std::size_t r, const std::atomic<bool>&) {
        RandomSource random = StreamSource(7, {r + 1, 0, 0});
        const DynamicsLikelihood data(CountTransitions(SimulateCells(chain, 100, k.transitions, random)), k.KK);
        DynamicsFitOptions options;
        options.shape = k.shape;
        options.s = k.s;
        options.start.mu = k.mu;
        options.start.sigma = k.sigma;
        options.standardErrors = false;
        const DynamicsFit fit = FitDynamics(data, options);
        BootstrapOptions bootstrap;
        bootstrap.replicates = replicates;
        bootstrap.seed = 7;
        bootstrap.task = r + 1;
        bootstrap.threads = 1;
        bootstrapP[r] = BootstrapDynamics(data, fit, bootstrap).pValue.value_or(std::nan(""));
        const TransitionCounts& counts = data.counts();
        chiSquareP[r] = TestAgainstFreeChain(fit.logLikelihood, fit.parameterCount, FreeChainLogLikelihood(counts),
                                             FreeChainParameters(counts)).pValue.value_or(std::nan(""));
      },
      {});
  int bootstrapRejects = 0, chiSquareRejects = 0;
  for (int r = 0; r < series; ++r) {
    bootstrapRejects += bootstrapP[r] < 0.05 ? 1 : 0;
    chiSquareRejects += chiSquareP[r] < 0.05 ? 1 : 0;
  }
  std::printf("\n%s: the fitted model's test at 5%%, %d series of %llu transitions, %d bootstrap replicates each\n",
              k.what, series, static_cast<unsigned long long>(k.transitions), replicates);
  std::printf("  rejected by the chi-square p-value: %d of %d (%.1f%%); by the bootstrap p-value: %d of %d (%.1f%%)\n",
              chiSquareRejects, series, 100.0 * chiSquareRejects / series, bootstrapRejects, series,
              100.0 * bootstrapRejects / series);
}

}  // namespace
}  // namespace pricemaps::analysis

int main(int argc, char** argv) {
  using namespace pricemaps::analysis;
  const int replicates = argc > 1 ? std::atoi(argv[1]) : 200;
  const Case cases[] = {
      {"constant, s = 13, the start values' law (d unused)", DynamicsShape::Constant, 2.3, 1.0, 20, 13, 0.04, 0.91,
       100000, true},
      {"constant, s = 3, a steep law (sigma 0.2)", DynamicsShape::Constant, 1.0, 0.2, 20, 3, 0.2, 0.5,
       100000, true},
      {"constant, s = 30", DynamicsShape::Constant, 2.3, 1.0, 20, 30, 0.015, 0.8, 100000, true},
      {"constant, s = 13, 10^6 transitions", DynamicsShape::Constant, 2.3, 1.0, 20, 13, 0.04, 0.91, 1000000, true},
      {"free, s = 13", DynamicsShape::Free, 2.3, 0.6, 20, 13, 0.03, 0.7, 20000, false},
      {"free, s = 13, steep law", DynamicsShape::Free, 1.0, 0.2, 20, 13, 0.04, 0.5, 20000, false},
      {"free, s = 30", DynamicsShape::Free, 2.3, 1.0, 20, 30, 0.015, 0.8, 20000, false},
  };
  // A second argument keeps the cases whose name holds it (e.g. "steep"), and leaves out the
  // bootstrap's level unless it holds "bootstrap".
  const std::string only = argc > 2 ? argv[2] : "";
  for (const Case& k : cases) {
    if (!only.empty() && std::string(k.what).find(only) == std::string::npos) continue;
    const bool free = k.shape == DynamicsShape::Free;
    Study(k, free ? std::max(8, replicates / 10) : replicates);
    std::fflush(stdout);
  }
  if (!only.empty() && only != "bootstrap") return 0;
  BootstrapLevel({"constant, s = 13, the start values' law", DynamicsShape::Constant, 2.3, 1.0, 20, 13, 0.04, 0.91,
                  10000, false},
                 std::max(20, replicates / 2), 39);
  return 0;
}
