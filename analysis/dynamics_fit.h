#pragma once
// The maximum-likelihood fit of the model's dynamics to a series: mu, sigma, c and d together,
// for a given s or the s of least BIC, on cells fixed before the fit (KK given).
//
// The likelihood is not smooth, nor even continuous: an up entry switches between c's share of its
// row, t, and the d fallback, which is d t at the threshold, as c, mu or sigma cross it. So the fit
// uses derivative-free simplex searches (NLopt's Nelder-Mead from several starts, the best point
// polished by its Subplex and Nelder-Mead again), which step over such jumps where a search that
// models the function as a smooth quadratic (BOBYQA) stalls on them, on a parametrisation in which
// every point of the search box obeys the model's input rules: mu, ln(sigma), c = u / s for the
// constant shape or c(i) = u(i) (1 - 1e-9 - c(1) - ... - c(i-1)) for the free one, u in [0, 1],
// and d in [1e-9, 1 - 1e-9].
//
// The stopping rule: a local search ends when a step improves the log-likelihood by less than
// 1e-12 of it, or moves the point by less than 1e-9 of its size, or after 300 + 100 p evaluations
// (p the parameters); the best point of the starts is then searched again, by Subplex and then
// Nelder-Mead, round after round, until a round gains less than 0.001 of log-likelihood (at most
// 4 rounds, 12 for the free shape). The fit has converged when its last round gained less than
// that; a fit still gaining after its last round has not.

#include <optional>
#include <string>
#include <vector>

#include "analysis/chain_likelihood.h"
#include "analysis/dynamics_likelihood.h"
#include "analysis/parallel_work.h"

namespace pricemaps::analysis {

// A parameter whose log-likelihood changes by less than this over its whole range, the others
// held at the optimum, is not determined by the series (a d(i) that no up entry uses).
inline constexpr double kFlatProfile = 1e-6;

// The largest s a fit tries, and the size of the coefficient tables.
inline constexpr int kLargestFittedS = kMaxS;

struct DynamicsFitOptions {
  DynamicsShape shape = DynamicsShape::Constant;
  int s = 0;                       // 1..50, or 0 for the s of least BIC
  int largestS = kLargestFittedS;  // the largest s that the choice of s tries
  // Where the searches start: its mu and sigma always (today's lognormal calibration); its c and
  // d too when `startCoefficients` (a refit near a known fit), else from the series' jumps.
  DynamicsParameters start;
  bool startCoefficients = false;
  int starts = 0;                  // searches from different starts; 0: 6
  bool standardErrors = true;
  unsigned threads = 0;            // for the choice of s: 0 is every core
};

struct FittedParameter {
  std::string name;  // mu, sigma, c, d, or c1..cS, d1..dS
  double value = 0;  // for a parameter not determined: the value the fitted model keeps
  bool determined = true;
  bool onBound = false;
  std::optional<double> standardError;
};

struct DynamicsFit {
  enum class Status { Converged, NotConverged, Cancelled };
  Status status = Status::Converged;
  DynamicsParameters parameters;
  DynamicsShape shape = DynamicsShape::Constant;
  std::vector<FittedParameter> table;  // mu, sigma, then the c and d of the shape
  double logLikelihood = 0;
  int parameterCount = 0;
  InformationCriteria criteria;
  int evaluations = 0;
  // Sentences for the user: parameters on a bound, a median outside [0, KK], parameters not
  // determined, why there are no standard errors.
  std::vector<std::string> notes;
  bool onBound = false;
  bool medianOutsideRange = false;
  std::string standardErrorNote;       // empty when the standard errors were computed
  std::vector<std::pair<int, double>> bicOfS;  // for the choice of s: every s tried, its BIC
};

// The fit. The series must hold at least one transition and s must hold its widest jump (else
// std::invalid_argument). The control's cancel check is asked while it runs (Status::Cancelled),
// on the calling thread: a fit of one s runs there, the fits of a choice of s on `threads` threads.
DynamicsFit FitDynamics(const DynamicsLikelihood& likelihood, const DynamicsFitOptions& options,
                        const WorkControl& control = {});

// The names of the parameters of a shape at s, in the table's order.
std::vector<std::string> ParameterNames(DynamicsShape shape, int s);

}  // namespace pricemaps::analysis
